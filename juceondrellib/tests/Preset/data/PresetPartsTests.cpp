// Single presets in and out of the parts of a multi-part host record.
#include <gtest/gtest.h>

#include <cstring>

#include "Preset/data/PresetData.h"
#include "PresetTestSupport.h"

using namespace Ondrel;

namespace {

std::string Mapping(int32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

PresetData Single(const std::string& name = "Lead", int32_t instrument = 5)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = "Bank " + name;
    record.id.instrumentId = instrument;
    record.id.variation = 2;
    record.id.instrumentVersion = "3.1.0";
    record.id.type = "Lead";
    record.parameters = {{"CUTOFF", 0.25F}};
    record.textParameters = {{"__HW_Mapped__1", Mapping(3)},
                             {"__HW_Mapped__2", Mapping(-1)},
                             {"__HW_Mapped__3", std::string("\x01\x02", 2)},
                             {"Macro1_Name", "Wide"}};
    record.slots.resize(1);
    record.slots[0].name = "child";
    return record;
}

// A full two-part multi: part 1 "Lead", part 2 "Bass".
PresetData Multi()
{
    PresetData host = Single("Lead");
    EXPECT_TRUE(host.ConvertPresetToPolyvaneSlot(1, 1));
    EXPECT_TRUE(host.ReplacePolyvaneSlotWithPluginSingle(Single("Bass", 7), 2));
    host.id.name = "Duo";
    host.id.bank = "Multis";
    return host;
}

} // namespace

TEST(PresetParts, SingleIntoPartTwoAndBack)
{
    PresetLogRecorder log;
    PresetData record = Single();
    ASSERT_TRUE(record.ConvertPresetToPolyvaneSlot(2, 1));
    EXPECT_EQ((std::map<std::string, float>{{"_Slot2_CUTOFF", 0.25F}}), record.parameters);
    EXPECT_EQ(Mapping(23), record.textParameters.at("_Slot2___HW_Mapped__1"));
    EXPECT_EQ(Mapping(19), record.textParameters.at("_Slot2___HW_Mapped__2"));
    EXPECT_EQ(0U, record.textParameters.count("_Slot2___HW_Mapped__3"));
    EXPECT_EQ("Wide", record.textParameters.at("_Slot2_Macro1_Name"));
    EXPECT_EQ(60, record.id.instrumentId);
    EXPECT_EQ(1, record.id.mode);
    EXPECT_EQ("5", record.id.instrumentVersion);
    EXPECT_EQ(5, record.id.instrumentPart2);
    EXPECT_EQ(2, record.id.part2VariationIdx);
    EXPECT_EQ("3.1.0", record.id.instVersionPart2);
    EXPECT_EQ(0, record.id.instrumentPart1);
    EXPECT_EQ("Lead", record.id.name); // name and metadata stay
    ASSERT_EQ(2U, record.slots.size());
    ASSERT_EQ(2U, record.slotGroups.size());
    EXPECT_EQ("Lead", record.slots[1].name);
    EXPECT_EQ("child", record.slotGroups[1].at(0).name);
    EXPECT_TRUE(record.slotGroups[0].empty());
    EXPECT_EQ(1U, log.Count("[ConvertPresetToPolyvaneSlot] VERSION_STRING not defined !"));

    // A stored -1 and a short value in part 2 come back as they are.
    record.textParameters["_Slot2___HW_Mapped__4"] = Mapping(-1);
    record.textParameters["_Slot2___HW_Mapped__5"] = "\x07";
    record.parameters["FX1_SELECTOR"] = 0.5F;
    ASSERT_TRUE(record.ConvertPolyvaneSlotToPluginSingle(2, false));
    EXPECT_EQ((std::map<std::string, float>{{"CUTOFF", 0.25F}}), record.parameters);
    EXPECT_EQ(Mapping(3), record.textParameters.at("__HW_Mapped__1"));
    EXPECT_EQ(Mapping(-1), record.textParameters.at("__HW_Mapped__2"));
    EXPECT_EQ(Mapping(-1), record.textParameters.at("__HW_Mapped__4"));
    EXPECT_EQ("\x07", record.textParameters.at("__HW_Mapped__5"));
    EXPECT_EQ(5, record.id.instrumentId);
    EXPECT_EQ("Lead", record.id.name);
    ASSERT_EQ(1U, record.slots.size());
    EXPECT_EQ("child", record.slots[0].name);
    EXPECT_EQ(1U, record.slotGroups.size());
}

TEST(PresetParts, PartOneKeepsHardwareMappings)
{
    PresetData record = Single();
    ASSERT_TRUE(record.ConvertPresetToPolyvaneSlot(1, 0));
    EXPECT_EQ(Mapping(3), record.textParameters.at("_Slot1___HW_Mapped__1"));
    EXPECT_EQ("\x01\x02", record.textParameters.at("_Slot1___HW_Mapped__3"));
    ASSERT_TRUE(record.ConvertPolyvaneSlotToPluginSingle(1, false));
    EXPECT_EQ(Single().textParameters, record.textParameters);
}

TEST(PresetParts, RefusalsLeaveTheRecordUnchanged)
{
    struct Case {
        const char* what;
        std::function<bool(PresetData&)> operation;
        const char* log;
    };
    const Case cases[] = {
        {"into part 0", [](PresetData& r) { return r.ConvertPresetToPolyvaneSlot(0, 1); },
         "Cannot load a preset on slot 0 p : Lead"},
        {"into part 3", [](PresetData& r) { return r.ConvertPresetToPolyvaneSlot(3, 1); },
         "[ConvertPresetToPolyvaneSlot] Cannot convert on slot bigger than 2 (polyvane slots nb)p : Lead"},
        {"part 0 out", [](PresetData& r) { return r.ConvertPolyvaneSlotToPluginSingle(0, false); },
         "Cannot convert slot 0 (Not supported) - p : Lead"},
        {"out of a single", [](PresetData& r) { return r.ConvertPolyvaneSlotToPluginSingle(1, false); },
         "Can convert ONLY polyvane - "},
        {"remove part 0", [](PresetData& r) { return r.RemoveSlot(0); },
         "This preset is a Single - cannot remove slot - "},
        {"remove from a single", [](PresetData& r) { return r.RemoveSlot(1); }, "Can remove slot ONLY on polyvane - "},
        {"replace in a single", [](PresetData& r) { return r.ReplacePolyvaneSlotWithPluginSingle(Single(), 1); },
         "Cannot replace a slot in a preset that is not an polyvane preset."},
    };
    for (const Case& c : cases) {
        PresetLogRecorder log;
        PresetData record = Single();
        EXPECT_FALSE(c.operation(record)) << c.what;
        EXPECT_TRUE(record.IsSameAs(Single()) && record.slotGroups.empty()) << c.what;
        EXPECT_TRUE(log.Has(c.log)) << c.what << "\n" << log.All();
    }

    // On host records.
    PresetData hostSingle = Single();
    ASSERT_TRUE(hostSingle.ConvertPresetToPolyvaneSlot(1, 0));
    const PresetData before = hostSingle;
    PresetLogRecorder log;
    EXPECT_FALSE(hostSingle.ConvertPolyvaneSlotToPluginSingle(2, false));
    EXPECT_TRUE(log.Has("Cannot convert slot 2 as the current slot is a Single - "));
    EXPECT_FALSE(hostSingle.ReplacePolyvaneSlotWithPluginSingle(Single(), 2));
    EXPECT_TRUE(log.Has("Polyvane presets must have eMode_Multi."));
    PresetData multi = Multi();
    EXPECT_FALSE(multi.ReplacePolyvaneSlotWithPluginSingle(Multi(), 1));
    EXPECT_TRUE(log.Has("Must replace an polyvane slot with a single instrument preset data source."));
    EXPECT_TRUE(hostSingle.IsSameAs(before));
    multi.slots.resize(1);
    EXPECT_FALSE(multi.ConvertPolyvaneSlotToPluginSingle(2, false));
    EXPECT_TRUE(log.Has("Trying to extract slot 2 to single when preset only has 1 children - "));
    EXPECT_FALSE(multi.RemoveSlot(2));
    EXPECT_TRUE(log.Has("Trying to remove slot 2 when preset only has 1 children - "));
}

TEST(PresetParts, KeepOwnNameOnlyOutsideAFullMulti)
{
    PresetData hostSingle = Single("Lead");
    ASSERT_TRUE(hostSingle.ConvertPresetToPolyvaneSlot(1, 0));
    hostSingle.id.name = "Host Name";
    hostSingle.id.bank = "";
    PresetData taken = hostSingle;
    ASSERT_TRUE(taken.ConvertPolyvaneSlotToPluginSingle(1, true));
    EXPECT_EQ("Host Name", taken.id.name);
    EXPECT_EQ("Bank Lead", taken.id.bank); // an empty bank is not kept
    taken = hostSingle;
    ASSERT_TRUE(taken.ConvertPolyvaneSlotToPluginSingle(1, false));
    EXPECT_EQ("Lead", taken.id.name);

    PresetData multi = Multi();
    ASSERT_TRUE(PresetData::IsMultiOfTwoParts(multi.id));
    ASSERT_TRUE(multi.ConvertPolyvaneSlotToPluginSingle(2, true));
    EXPECT_EQ("Bass", multi.id.name);
    EXPECT_EQ("Bank Bass", multi.id.bank);
    EXPECT_EQ(7, multi.id.instrumentId);
}

TEST(PresetParts, RemoveAndReplaceParts)
{
    PresetData multi = Multi();
    multi.parameters["MASTER"] = 1.0F;
    multi.parameters["_Slot2_ONLY_OLD"] = 0.5F;
    ASSERT_TRUE(multi.RemoveSlot(1));
    ASSERT_EQ(2U, multi.slots.size());
    EXPECT_EQ(PresetDataId{}, multi.slots[0]);
    EXPECT_EQ(0, multi.id.instrumentPart1);
    EXPECT_EQ(-1, multi.id.part1VariationIdx);
    EXPECT_EQ("", multi.id.instVersionPart1);
    EXPECT_EQ(0U, multi.parameters.count("_Slot1_CUTOFF"));
    EXPECT_EQ(1U, multi.parameters.count("_Slot2_CUTOFF"));

    PresetData replacement = Single("Pad", 9);
    replacement.parameters = {{"CUTOFF", 0.9F}, {"NEW", 0.1F}};
    ASSERT_TRUE(multi.ReplacePolyvaneSlotWithPluginSingle(replacement, 2));
    EXPECT_EQ(0.9F, multi.parameters.at("_Slot2_CUTOFF"));
    EXPECT_EQ(0.1F, multi.parameters.at("_Slot2_NEW"));
    EXPECT_EQ(0U, multi.parameters.count("_Slot2_ONLY_OLD"));
    EXPECT_EQ(1.0F, multi.parameters.at("MASTER"));
    // No hardware-mapping shift when replacing.
    EXPECT_EQ(Mapping(3), multi.textParameters.at("_Slot2___HW_Mapped__1"));
    EXPECT_EQ(9, multi.id.instrumentPart2);
    EXPECT_EQ("Pad", multi.slots[1].name);
    EXPECT_EQ("Duo", multi.id.name);
}

TEST(PresetParts, ChildToChild)
{
    PresetLogRecorder log;
    PresetData voices;
    voices.id.instrumentId = 13;
    voices.parameters = {{"Voice1_Osc", 0.5F}, {"Voice2_Osc", 0.25F}, {"Global", 1.0F}};
    voices.textParameters = {{"Voice1_Name", "A"}};
    PresetData same = voices;
    same.ConvertPresetChildXToChildY(0, 0);
    EXPECT_TRUE(same.IsSameAs(voices));
    EXPECT_TRUE(log.Has("Do not convert when src and dest are identical"));
    voices.ConvertPresetChildXToChildY(0, 2);
    EXPECT_EQ((std::map<std::string, float>{{"Voice3_Osc", 0.5F}}), voices.parameters);
    EXPECT_EQ((std::map<std::string, std::string>{{"Voice3_Name", "A"}}), voices.textParameters);

    PresetData host = Multi();
    const PresetData before = host;
    host.ConvertPresetChildXToChildY(0, 1);
    EXPECT_TRUE(host.IsSameAs(before));
    EXPECT_TRUE(log.Has("Cannot convert slot when no instrument specified - "));
}
