/*
 * Checks that controllers share one process-wide preset converter, and that converting a preset,
 * as a whole and then slot by slot, reports 0 and leaves its contents as they were.
 */
#include "Preset/VersionnedPresetConverter.h"

#include "Preset/data/PresetData.h"
#include "ProcessHostFakes.h"

#include <gtest/gtest.h>

using namespace Ondrel::WrapperLib;

namespace {

TEST(PresetConverter, EveryControllerSharesTheProcessConverter)
{
    const FakeProcessHostController first(5);
    const FakeProcessHostController second(7);
    // Addresses are compared: equal but separate converters would fail.
    EXPECT_EQ(&first.GetPresetConverter(), &second.GetPresetConverter());
    EXPECT_EQ(&first.GetPresetConverter(), &VersionnedPresetConverter::ProcessInstance());
}

TEST(PresetConverter, APresetOfThisProductComesOutUnchanged)
{
    Ondrel::PresetData preset;
    preset.parameters = {{"Osc1 Level", 0.25f}, {"_Slot1_Cutoff", 0.8f}};
    preset.textParameters = {{"Author", "someone"}};
    preset.id.name = "Pad";
    preset.slots.resize(2);
    const Ondrel::PresetData before = preset;

    const FakeProcessHostController controller;
    // Part 0 is the whole preset, with no key prefix and the preset's own identity. Parts count
    // from 1 but slots from 0: part 2 uses "_Slot2_" and slots[1].
    for (uint32_t part = 0; part < 3; ++part) {
        PresetConversionContext context;
        context.part = part;
        context.keyPrefix = part == 0 ? "" : "_Slot" + std::to_string(part) + "_";
        context.preset = &preset;
        context.identity = part == 0 ? &preset.id : &preset.slots[part - 1];
        EXPECT_EQ(controller.GetPresetConverter().Convert(context), 0) << part;
    }
    EXPECT_TRUE(preset.IsSameAs(before));
    EXPECT_EQ(preset.id.name, "Pad");
}

} // namespace
