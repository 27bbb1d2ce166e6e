// The upgrade of records saved by older versions: the per-part rules, the
// macro destination routines and the slot clean-up.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Preset/data/MacroDestinations.h"
#include "Preset/data/PresetData.h"
#include "PresetTestSupport.h"

using namespace Ondrel;

namespace {

// Gives the stored form of a destination: the four raw bytes of the number in the machine's byte
// order, not its digits. The string is sized first, so zero bytes remain part of it.
std::string Id(uint32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The instrument, the version and the factory mark are what the upgrade rules choose by, so the
// cases vary these and add just the entries their rule reads.
PresetData Record(int32_t instrument, const std::string& version, bool factory = false)
{
    PresetData record;
    record.id.name = "Old";
    record.id.bank = "Bank";
    record.id.instrumentId = instrument;
    record.id.instrumentVersion = version;
    record.id.isFactory = factory;
    return record;
}

// One row of the table. The record is built by a function so that it is created after the log
// recorder of its own round, and check receives the upgraded record together with that recorder.
struct MigrationCase {
    const char* what;
    std::function<PresetData()> make;
    std::function<void(const PresetData&, const PresetLogRecorder&)> check;
};

} // namespace

TEST(PresetMigration, TableOfCases)
{
    constexpr uint32_t kInternal = MacroDestinations::kInternalBit;
    const MigrationCase cases[] = {
        {"own instrument, empty version: only reclassified",
         [] {
             // The type is cleared so that Lead can only have come from the category. Algorithm
             // and Vibrato_Depth are entries that the rules for 25 and 51 change, and here they
             // must stay as they are.
             PresetData r = Record(5, "");
             r.id.category = "Lead";
             r.id.type.clear();
             r.parameters = {{"Algorithm", 0.5F}, {"Vibrato_Depth", 0.5F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_EQ("Lead", r.id.type);
             EXPECT_EQ((std::map<std::string, float>{{"Algorithm", 0.5F}, {"Vibrato_Depth", 0.5F}}), r.parameters);
         }},
        {"51 at 0.90.1.B: compressor and vibrato",
         [] {
             PresetData r = Record(51, "0.90.1.B");
             // The FX2 gain is missing on purpose: the compressor rule has to create it with 0,
             // while the FX1 gain keeps its 0.5.
             r.parameters = {{"FX1_Compressor_InputGain", 0.5F}, {"Vibrato_Depth", 0.5F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_FLOAT_EQ(0.5F, r.parameters.at("FX1_Compressor_InputGain"));
             EXPECT_FLOAT_EQ(0.0F, r.parameters.at("FX2_Compressor_InputGain"));
             EXPECT_NEAR(0.8936, r.parameters.at("Vibrato_Depth"), 0.0001);
         }},
        {"51 at 0.90.2: vibrato only",
         [] {
             // Together with the rows before and after, this brackets two limits: the compressor
             // rule ends between 0.90.1.B and 0.90.2, the vibrato rule between 0.90.2 and 0.90.6.
             PresetData r = Record(51, "0.90.2");
             r.parameters = {{"FX1_Compressor_InputGain", 0.75F}, {"Vibrato_Depth", 0.25F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_FLOAT_EQ(0.75F, r.parameters.at("FX1_Compressor_InputGain"));
             EXPECT_NEAR(0.6023, r.parameters.at("Vibrato_Depth"), 0.0001);
         }},
        {"51 at 0.90.6: neither",
         [] {
             PresetData r = Record(51, "0.90.6");
             r.parameters = {{"FX1_Compressor_InputGain", 0.75F}, {"Vibrato_Depth", 0.25F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_EQ((std::map<std::string, float>{{"FX1_Compressor_InputGain", 0.75F}, {"Vibrato_Depth", 0.25F}}),
                       r.parameters);
         }},
        {"25: an Algorithm far outside 0..1 is brought onto the grid",
         [] {
             PresetData r = Record(25, "");
             // 3.0e38 is close to the largest float, so multiplying it by 31 in float arithmetic
             // gives infinity. The value has to be limited to end up at 1.
             r.parameters = {{"Algorithm", 3.0e38F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_NEAR(1.0, r.parameters.at("Algorithm"), 1e-6);
         }},
        {"host 4.89.9 moves its macros",
         [] {
             PresetData r = Record(60, "4.89.9");
             // The move renames keys and leaves values alone: the macro's float and its name text
             // both gain two leading underscores. This is the last version shown that moves;
             // 4.90.0 in the next row keeps the old keys.
             r.parameters = {{"Macro1", 0.3F}};
             r.textParameters = {{"Macro1_Name", "Cut"}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_EQ((std::map<std::string, float>{{"__Macro1", 0.3F}}), r.parameters);
             EXPECT_EQ((std::map<std::string, std::string>{{"__Macro1_Name", "Cut"}}), r.textParameters);
         }},
        {"host 4.90.0 keeps its macros",
         [] {
             PresetData r = Record(60, "4.90.0.B");
             r.parameters = {{"Macro1", 0.3F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) { EXPECT_EQ(1U, r.parameters.count("Macro1")); }},
        {"25: Algorithm onto the 31-step grid",
         [] {
             PresetData r = Record(25, "");
             // 0.5 times 31 is 15.5, halfway between two steps, and the upper one is expected:
             // 16/31, about 0.516. In the slots, 1.0 is already a grid point and reads the same
             // either way, but 0.3 would become 9/31, about 0.290, so its unchanged value shows
             // that the second slot's entry is left alone.
             r.parameters = {{"Algorithm", 0.5F}};
             r.slots.resize(2);
             r.slots[0].instrumentId = 25;
             r.parameters["_Slot1_Algorithm"] = 1.0F;
             r.slots[1].instrumentId = 25;
             r.parameters["_Slot2_Algorithm"] = 0.3F;
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_NEAR(16.0 / 31.0, r.parameters.at("Algorithm"), 1e-6);
             EXPECT_FLOAT_EQ(1.0F, r.parameters.at("_Slot1_Algorithm"));
             EXPECT_FLOAT_EQ(0.3F, r.parameters.at("_Slot2_Algorithm"));
         }},
        {"host multi without part 2 loses its slot-0 mappings",
         [] {
             PresetData r = Record(60, "5.0.0");
             r.id.mode = 1;
             r.id.instrumentPart1 = 5;
             // Fills 36 mappings for each of four macros, 144 in all. The upgrade has to remove
             // them while keeping the macro values and the name, and to log this once, not per
             // mapping.
             for (int j = 1; j <= 4; ++j) {
                 r.parameters["Macro" + std::to_string(j)] = 0.5F;
                 for (int k = 1; k <= 36; ++k)
                     r.textParameters[MacroDestinations::MappingKey("", "Macro" + std::to_string(j), k)] = Id(7);
             }
             r.textParameters["Macro1_Name"] = "Kept";
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder& log) {
             EXPECT_EQ((std::map<std::string, std::string>{{"Macro1_Name", "Kept"}}), r.textParameters);
             EXPECT_EQ(4U, r.parameters.size());
             EXPECT_EQ(1U, log.Count("Remove macros on slot 0 on polyvane single preset"));
         }},
        {"user preset of 11 at 2.5.1: host mappings marked",
         [] {
             PresetData r = Record(11, "2.5.1");
             // 120 is inside the range that is moved: it drops by 108 to 12 and gains the internal
             // bit. 133 is outside and keeps its bytes. The version decides too, since the next
             // row with 2.5.2 keeps 120.
             r.textParameters = {{"__Mapped__1", Id(120)}, {"__Mapped__2", Id(133)}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_EQ(Id(12 | kInternal), r.textParameters.at("__Mapped__1"));
             EXPECT_EQ(Id(133), r.textParameters.at("__Mapped__2"));
         }},
        {"user preset of 11 at 2.5.2: unchanged",
         [] {
             PresetData r = Record(11, "2.5.2");
             r.textParameters = {{"__Mapped__1", Id(120)}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) { EXPECT_EQ(Id(120), r.textParameters.at("__Mapped__1")); }},
        {"host effect rule doubles the dry/wet",
         [] {
             PresetData r = Record(60, "5.4.2");
             r.id.mode = 1;
             r.id.instrumentPart1 = 5;
             r.id.instrumentPart2 = 5;
             // FX2 has a selector but no dry/wet entry, and the rule must not create one while
             // looking it up.
             r.parameters = {{"FX1_SELECTOR", 0.7F}, {"FX1_Dry_Wet", 0.3F}, {"FX2_SELECTOR", 0.7F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_FLOAT_EQ(0.6F, r.parameters.at("FX1_Dry_Wet"));
             EXPECT_EQ(0U, r.parameters.count("FX2_Dry_Wet"));
         }},
        {"host effect rule stops at 1",
         [] {
             PresetData r = Record(60, "5.4.3.B");
             r.id.mode = 1;
             r.id.instrumentPart1 = 5;
             r.id.instrumentPart2 = 5;
             // Doubling 0.8 gives 1.6, which is limited to 1. The version 5.4.3.B still falls
             // under the rule.
             r.parameters = {{"FX1_SELECTOR", 0.7F}, {"FX1_Dry_Wet", 0.8F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) { EXPECT_FLOAT_EQ(1.0F, r.parameters.at("FX1_Dry_Wet")); }},
        {"35 in slot 1 at 1.4.0: macro 3 destinations remapped",
         [] {
             PresetData r = Record(60, "5.0.0");
             r.id.mode = 1;
             r.id.instrumentPart1 = 35;
             r.id.instrumentPart2 = 5;
             r.slots.resize(2);
             r.slots[0].instrumentId = 35;
             // The rule for a part goes by the version stored in its slot, 1.4.0 here, and not by
             // the 5.0.0 of the host record.
             r.slots[0].instrumentVersion = "1.4.0";
             // Neighbouring numbers show that the remap follows a list: 10466 turns into 24 and
             // keeps its internal bit, while 10467 is not listed and stays.
             r.textParameters = {{"_Slot1_Macro3_Mapped1", Id(10466 | kInternal)},
                                 {"_Slot1_Macro3_Mapped2", Id(10467 | kInternal)}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_EQ(Id(24 | kInternal), r.textParameters.at("_Slot1_Macro3_Mapped1"));
             EXPECT_EQ(Id(10467 | kInternal), r.textParameters.at("_Slot1_Macro3_Mapped2"));
         }},
        {"factory preset of 3: modulation routing into the last 0.8 slot",
         [] {
             PresetData r = Record(3, "1.0", true);
             // Two inputs hold 0.8, and the higher numbered one is rewritten, so 02 keeps its
             // value. The amount and output of 06 do not exist before the upgrade and are created
             // by it.
             r.parameters = {{"MODULATION02_INPUT", 0.8F}, {"MODULATION06_INPUT", 0.8F}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_FLOAT_EQ(0.53333336F, r.parameters.at("MODULATION06_INPUT"));
             EXPECT_FLOAT_EQ(0.5F, r.parameters.at("MODULATION06_AMOUNT"));
             EXPECT_FLOAT_EQ(0.31428573F, r.parameters.at("MODULATION06_OUTPUT"));
             EXPECT_FLOAT_EQ(0.8F, r.parameters.at("MODULATION02_INPUT"));
         }},
        {"single of 58 loses its slots before they migrate",
         [] {
             PresetData r = Record(58, "1.0");
             r.slots.resize(2);
             // Slot 0 holds a 25, but the record has no parameters for it, so the slots must be
             // gone before any step that works on them.
             r.slots[0].instrumentId = 25;
             r.slotGroups.resize(2);
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_TRUE(r.slots.empty());
             EXPECT_TRUE(r.slotGroups.empty());
         }},
        {"host multi with a 58 in slot 2 empties its group",
         [] {
             PresetData r = Record(60, "5.0.0");
             r.id.mode = 1;
             r.id.instrumentPart1 = 5;
             r.id.instrumentPart2 = 58;
             r.slots.resize(2);
             r.slots[0].instrumentId = 5;
             r.slots[1].instrumentId = 58;
             // The group of the 58 is emptied, not removed, so that group index and slot index
             // still match; the group of slot 1 keeps its one entry.
             r.slotGroups = {{PresetDataId{}}, {PresetDataId{}, PresetDataId{}}};
             return r;
         },
         [](const PresetData& r, const PresetLogRecorder&) {
             EXPECT_EQ(1U, r.slotGroups[0].size());
             EXPECT_TRUE(r.slotGroups[1].empty());
         }},
    };
    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew in each round and before the upgrade runs, so that the message counts
        // belong to this case alone.
        PresetLogRecorder log;
        PresetData record = c.make();
        // The unguarded upgrade is called, so an exception ends the test here and the remaining
        // rows do not run.
        PresetData::PostLoadUpgrade(record);
        c.check(record, log);
    }
}

// Stored values come from outside: the upgrade curves stay finite beyond 0..1.
TEST(PresetMigration, UpgradeCurvesKeepValuesOutsideTheirDomainFinite)
{
    // The results are the two ends of the curve: values below 0 give 0, values above 1 give 1. The
    // huge ones would overflow to infinity if the curve were computed before the limit.
    const std::pair<float, double> cases[] = {{-3.0e38F, 0.0}, {7.5F, 1.0}, {3.0e38F, 1.0}};
    for (const auto& [stored, expected] : cases) {
        PresetData record = Record(51, "0.90.2");
        record.parameters = {{"Vibrato_Depth", stored}};
        PresetData::PostLoadUpgrade(record);
        EXPECT_NEAR(expected, record.parameters.at("Vibrato_Depth"), 0.0001) << stored;
    }
}

TEST(PresetMigration, MacroDestinationRoutines)
{
    PresetData record;
    const uint32_t stored[] = {100, 135, 91, 400, 0x80000001U, MacroDestinations::kNoDestination};
    for (int k = 1; k <= 6; ++k)
        record.textParameters[MacroDestinations::MappingKey("", "Macro1", k)] = Id(stored[k - 1]);
    record.textParameters["Macro1_Mapped7"] = "\x01";
    // Each limit is compared with the value already shifted so far, not with the stored one. 135
    // passes 92 and becomes 137, which now passes 136 and ends at 138; 400 becomes 402, 403, 404
    // and 405. 91 is below the first limit and stays. The comparison is unsigned, so 0x80000001
    // passes all four limits and gains 5. The marker for no destination is kept, and so is
    // Macro1_Mapped7, whose single byte is no four-byte number.
    MacroDestinations::Shift(record, "", "Macro1", {92, 136, 269, 402}, {2, 1, 1, 1});
    const uint32_t shifted[] = {102, 138, 91, 405, 0x80000006U, MacroDestinations::kNoDestination};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(Id(shifted[k - 1]), record.textParameters.at(MacroDestinations::MappingKey("", "Macro1", k))) << k;
    EXPECT_EQ("\x01", record.textParameters.at("Macro1_Mapped7"));

    // Unequal lists change nothing.
    MacroDestinations::Shift(record, "", "Macro1", {1}, {1, 2});
    EXPECT_EQ(Id(102), record.textParameters.at("Macro1_Mapped1"));

    PresetData remapped;
    remapped.textParameters = {{"_Slot2_Macro4_Mapped1", Id(10453 | MacroDestinations::kInternalBit)},
                               {"_Slot2_Macro4_Mapped2", Id(10453)}};
    std::vector<uint32_t> ids;
    // Builds 36 numbers in twelve runs of three, with starts 9 apart, from 10444 to 10545. The
    // gaps matter: 10453 is fourth in the list but 9 above its first number, and 22 plus 9 gives
    // the expected 31.
    for (uint32_t g = 0; g < 12; ++g)
        for (uint32_t t = 0; t < 3; ++t)
            ids.push_back(10444 + 9 * g + t);
    MacroDestinations::Remap(remapped, "_Slot2_", "Macro4", ids, 22);
    EXPECT_EQ(Id(31 | MacroDestinations::kInternalBit), remapped.textParameters.at("_Slot2_Macro4_Mapped1"));
    // The same number without the internal bit is not remapped.
    EXPECT_EQ(Id(10453), remapped.textParameters.at("_Slot2_Macro4_Mapped2"));
}

// A 25 without its Algorithm entry makes the plain upgrade throw, and the part number 3 is refused
// with the same type. The guarded version turns the failure into false and a log message. The
// category Lead would normally set the type, so the empty type shows that work done before the
// failure is discarded as well.
TEST(PresetMigration, ErrorsReachTheCallerAndTheGuardedUpgradeKeepsTheRecord)
{
    PresetData record = Record(25, "");
    record.parameters = {{"Other", 0.5F}};
    EXPECT_THROW(PresetData::PostLoadUpgrade(record), std::out_of_range);
    EXPECT_THROW(PresetData::UpgradePart(record, 3), std::out_of_range);

    PresetLogRecorder log;
    PresetData guarded = Record(25, "");
    guarded.id.category = "Lead";
    EXPECT_FALSE(PresetData::TryPostLoadUpgrade(guarded));
    EXPECT_EQ("", guarded.id.type); // not even the classification is kept
    EXPECT_TRUE(log.Has("Could not upgrade preset "));
}
