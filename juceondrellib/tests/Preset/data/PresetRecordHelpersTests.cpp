// Look-ups over the parts of a record, the host's part fields and effect
// selectors, the statistics description and the validation report update.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Preset/data/PresetRecordHelpers.h"
#include "Preset/manager/PresetValidationReport.h"
#include "PresetTestSupport.h"

using namespace Ondrel;

TEST(PresetRecordHelpers, SlotLookUpsAndPartFields)
{
    PresetLogRecorder log;
    PresetData record;
    record.id.instrumentId = 60;
    record.slots.resize(2);
    record.slots[0].instrumentId = 5;
    record.slots[0].instrumentVersion = "1.2.3.4.5";
    record.slots[1].instrumentId = 7;
    EXPECT_EQ(60, GetSlotInstrumentId(record, 0));
    EXPECT_EQ(7, GetSlotInstrumentId(record, 2));
    EXPECT_EQ(0, GetSlotInstrumentId(record, 3));
    EXPECT_TRUE(log.Has("Cannot get instrument on slot 3 - only 2 slots availables"));
    EXPECT_EQ(VersionNumber(1, 2, 3), GetSlotInstrumentVersionNumber(record, 1));
    EXPECT_EQ(VersionNumber(), GetSlotInstrumentVersionNumber(record, 2));
    EXPECT_EQ((std::vector<int32_t>{60, 5, 7}), PresetData::GetInstrumentIds(record));

    PresetData host;
    host.id.instrumentId = 60;
    host.slots.resize(1);
    host.slots[0].instrumentId = 5;
    host.slots[0].variation = -1;
    SetSlotInstrumentFields(host);
    EXPECT_EQ(5, host.id.instrumentPart1);
    EXPECT_EQ(0, host.id.part1VariationIdx);
    EXPECT_EQ(0, host.id.instrumentPart2);
    EXPECT_EQ(-1, host.id.part2VariationIdx);

    PresetData single = host;
    single.id = PresetDataId{};
    single.id.instrumentId = 5;
    const PresetDataId before = single.id;
    SetSlotInstrumentFields(single);
    EXPECT_EQ(before.instrumentPart1, single.id.instrumentPart1);
    EXPECT_EQ(before.part1VariationIdx, single.id.part1VariationIdx);
}

TEST(PresetRecordHelpers, EffectSelectorsFromTheFirstPart)
{
    PresetData host;
    host.id.instrumentId = 60;
    host.slots.resize(2);
    EXPECT_TRUE(PresetData::SetFxSelectorsFromSlots(host));
    EXPECT_EQ(0.0F, host.parameters.at("FX1_SELECTOR"));
    EXPECT_EQ(0.0F, host.parameters.at("FX2_SELECTOR"));
    host.slots[0].instrumentId = 5;
    EXPECT_TRUE(PresetData::SetFxSelectorsFromSlots(host));
    EXPECT_EQ(5.0F * 0.083333336F, host.parameters.at("FX1_SELECTOR"));
    EXPECT_EQ(7.0F * 0.083333336F, host.parameters.at("FX2_SELECTOR"));

    PresetData other = host;
    other.id.instrumentId = 50;
    other.parameters.clear();
    EXPECT_FALSE(PresetData::SetFxSelectorsFromSlots(other));
    EXPECT_TRUE(other.parameters.empty());
}

TEST(PresetRecordHelpers, DescriptionJson)
{
    PresetDataId user;
    user.name = "Warm";
    user.bank = "Pads";
    user.type = "Pad";
    user.instrumentId = 5;
    const nlohmann::json expected = {{"path", "Orvex V3/User/Pads/Warm"},
                                     {"preset_name", "Warm"},
                                     {"type_name", "Pad"},
                                     {"instrument_name", "Orvex"},
                                     {"preset_modified", "1"}};
    EXPECT_EQ(expected, MakePresetDescriptionJson(user, true));

    PresetDataId factory = user;
    factory.isFactory = true;
    EXPECT_EQ((nlohmann::json{{"path", "Orvex V3/Factory/Pads/Warm"}}), MakePresetDescriptionJson(factory, false));
    const nlohmann::json description = MakePresetDescriptionJson(user, true);
    for (const auto& [key, value] : description.items())
        EXPECT_TRUE(value.is_string()) << key;
}

TEST(PresetRecordHelpers, ResolveEntry)
{
    PresetData broken;
    broken.id.name = "Lead";
    broken.id.bank = "Bank";
    broken.id.instrumentId = 5;
    PresetData other = broken;
    other.id.name = "Other";
    PresetValidationReport report("A");
    report.AddEntry(3, "bad type", broken);
    report.AddEntry(7, "bad tag", broken);
    report.AddEntry(7, "bad tag", other);
    EXPECT_EQ("A/Orvex V3/User/Bank/Lead", report.Entries().at(3)[0].file);

    PresetValidationReport::Entry corrected = report.Entries().at(3)[0];
    corrected.record.id.type = "Lead";
    PresetValidationReport::ResolveEntry(report, corrected);
    EXPECT_EQ(0U, report.Entries().count(3));
    ASSERT_EQ(2U, report.Entries().at(7).size());
    EXPECT_EQ("Lead", report.Entries().at(7)[0].record.id.type);
    EXPECT_EQ("", report.Entries().at(7)[1].record.id.type);
}
