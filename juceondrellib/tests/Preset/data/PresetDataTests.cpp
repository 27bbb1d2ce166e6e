/*
 * Checks how a preset record is compared, built from another record, kept in step with its
 * variation parameter, stamped with a version and written as log text. The comparison and
 * construction tests start from the same small record and change what the case is about, so a
 * failure points at one field. The variation tests depend on the instrument catalogue: the fixture
 * class fills in two instruments, while the plain tests after it run without those entries. The
 * comparison log is read from standard output, so the logger is set up before the capture begins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/data/PresetData.h"

using namespace Ondrel;

namespace {

PresetData Record()
{
    PresetData record;
    record.id.name = "Pad";
    record.id.bank = "User";
    record.id.instrumentId = 5;
    record.parameters = {{"Cutoff", 0.5F}, {"Res", 0.25F}};
    // The length is given because the value contains zero bytes: without it the string would end
    // after the first byte, and the case below that changes byte 3 would write outside the
    // four-byte value.
    record.textParameters = {{"Macro1_Mapped1", std::string("\x01\x00\x00\x00", 4)}};
    record.slots.resize(2);
    record.slotGroups = {{PresetDataId{}}};
    return record;
}

// Returns what the comparison printed and hands its result back through same. The console output
// and the info level must be set first, or a missing message would prove nothing. The logger
// instance is destroyed at the end so that these settings do not reach later tests.
std::string CompareAndCaptureLog(const PresetData& a, const PresetData& b, bool& same)
{
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("preset", CLog::kInfo);
    testing::internal::CaptureStdout();
    same = a.IsSameAs(b);
    const std::string log = testing::internal::GetCapturedStdout();
    CSingleton<CLog>::DestroyInstance();
    return log;
}

} // namespace

TEST(PresetDataCompare, Cases)
{
    struct Case {
        const char* name;
        std::function<void(PresetData&)> change;
        bool same;
    };
    // Floats count as equal while they differ by less than 0.00001: 0.500009 is 0.000009 away from
    // 0.5 and passes, while 0.50001 stored as a float is about 0.50001001 and just fails. The
    // renamed entry keeps the number of entries equal, so it is noticed only if the keys are
    // compared as well.
    const Case cases[] = {
        {"unchanged", [](PresetData&) {}, true},
        {"float within 0.00001", [](PresetData& r) { r.parameters["Cutoff"] = 0.500009F; }, true},
        {"float 0.00001 apart", [](PresetData& r) { r.parameters["Cutoff"] = 0.50001F; }, false},
        {"extra float entry", [](PresetData& r) { r.parameters["Zzz"] = 0.0F; }, false},
        {"missing float entry", [](PresetData& r) { r.parameters.erase("Res"); }, false},
        {"renamed float entry", [](PresetData& r) { r.parameters.erase("Res"); r.parameters["Rez"] = 0.25F; }, false},
        {"text one byte", [](PresetData& r) { r.textParameters["Macro1_Mapped1"][3] = '\x01'; }, false},
        {"tags and category", [](PresetData& r) { r.id.tags = {"x"}; r.id.category = "Other"; }, true},
        {"not compared identity fields",
         [](PresetData& r) {
             r.id.variation = 3;
             r.id.storeProductIds = {1};
             r.id.extraInfo = "e";
             r.id.playlistPreset = 1;
             r.id.instrumentPart1 = 4;
             r.id.originalPackName = "P";
             r.id.defaultType = "Pad";
             r.id.convertedFromSingle = 1;
         },
         true},
        {"flagA", [](PresetData& r) { r.id.flagA = 1; }, false},
        {"artist", [](PresetData& r) { r.id.artist = "A"; }, false},
        {"characteristics order of values",
         [](PresetData& r) { r.id.characteristics = {{"Styles", {"Soft", "Dark"}}}; }, false},
        {"timestamp", [](PresetData& r) { r.id.timestamp = 1; }, false},
        {"slot identity", [](PresetData& r) { r.slots[1].name = "B"; }, false},
        {"slot count", [](PresetData& r) { r.slots.pop_back(); }, false},
        {"slot group identity", [](PresetData& r) { r.slotGroups[0][0].mode = 1; }, false},
        {"slot group count", [](PresetData& r) { r.slotGroups.emplace_back(); }, false},
        {"modified mark", [](PresetData& r) { r.modified = true; }, true},
    };
    PresetData base = Record();
    base.id.characteristics = {{"Styles", {"Dark", "Soft"}}};
    for (const Case& c : cases) {
        PresetData other = base;
        c.change(other);
        // Both directions are checked, because a comparison that walks through the entries of one
        // side alone would miss an extra entry on the other.
        EXPECT_EQ(c.same, base.IsSameAs(other)) << c.name;
        EXPECT_EQ(c.same, other.IsSameAs(base)) << c.name;
    }
}

TEST(PresetDataCompare, LogsTheFirstDifferingFloat)
{
    PresetData a = Record();
    PresetData b = Record();
    b.parameters["Cutoff"] = 0.50001F;
    // Res differs as well, yet its name must not appear in the log: the comparison stops at
    // Cutoff, which comes first in key order.
    b.parameters["Res"] = 1.0F / 3.0F;
    bool same = true;
    std::string log = CompareAndCaptureLog(a, b, same);
    EXPECT_FALSE(same);
    EXPECT_THAT(log, testing::HasSubstr("Preset are different Cutoff : 0.5 =/= Cutoff : 0.50001"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Res")));

    b = Record();
    b.parameters["Res"] = 1.0F / 3.0F;
    log = CompareAndCaptureLog(a, b, same);
    EXPECT_THAT(log, testing::HasSubstr("Preset are different Res : 0.25 =/= Res : 0.333333"));

    b = Record();
    b.parameters["Extra"] = 1.0F;
    log = CompareAndCaptureLog(a, b, same);
    EXPECT_FALSE(same);
    EXPECT_EQ("", log) << "a different entry count is not logged";
}

TEST(PresetDataCompare, ARecordIsItself)
{
    PresetData record = Record();
    // NaN is not equal to itself, so comparing value by value with == would call this record
    // different from itself.
    record.parameters["Broken"] = NAN;
    EXPECT_TRUE(record.IsSameAs(record));
}

// Part 2 addresses slot index 1, which receives the identity unchanged. The record around it
// becomes a 60: instrument 5 moves to instrumentPart1, version 3.0.0 to instVersionPart1, and
// 1.4.0 becomes the record's own instrumentVersion. The parameters are dropped, and the 99 passed
// as instrument does not show up in the record's id.
TEST(PresetDataConstruct, PartOfASingleBecomesAHostRecord)
{
    PresetData source = Record();
    PresetDataId identity;
    identity.name = "New";
    identity.bank = "Mine";
    identity.instrumentId = 5;
    identity.instrumentVersion = "3.0.0";
    identity.polyvaneVersionLast = "1.4.0";
    identity.convertedFromMulti = 1;
    const PresetData record(identity, source, 2, 99);
    EXPECT_TRUE(record.parameters.empty());
    EXPECT_TRUE(record.textParameters.empty());
    EXPECT_EQ("New", record.id.name);
    EXPECT_EQ(60, record.id.instrumentId);
    EXPECT_EQ(5, record.id.instrumentPart1);
    EXPECT_EQ("3.0.0", record.id.instVersionPart1);
    EXPECT_EQ("1.4.0", record.id.instrumentVersion);
    EXPECT_EQ(0, record.id.mode);
    EXPECT_EQ(0, record.id.convertedFromMulti);
    EXPECT_TRUE(record.slots.at(1) == identity);
    EXPECT_TRUE(record.slots.at(0) == source.slots.at(0));
    EXPECT_EQ(source.slotGroups.size(), record.slotGroups.size());

    // Part 2 needs slot index 1, so an empty slot list has to end in an exception and not in a
    // record with a missing slot. The message is compared too; it is the text libc++ gives for a
    // bad vector index.
    source.slots.clear();
    try {
        PresetData failed(identity, source, 2, 5);
        ADD_FAILURE() << "a part beyond the slots was accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ("vector", error.what());
    }
}

TEST(PresetDataConstruct, PartOfAMultiReplacesOnlyTheSlot)
{
    PresetData source = Record();
    source.id.mode = 1;
    source.id.instrumentId = 60;
    PresetDataId identity;
    identity.name = "Part";
    const PresetData record(identity, source, 1, 5);
    EXPECT_TRUE(record.id == source.id);
    EXPECT_TRUE(record.slots.at(0) == identity);
}

// Part 0 takes over the whole preset. The source has three slots, and the instrument decides
// whether the list is kept, cut or extended: 26 ends with ten, 13 with twelve, 1 in mode 1 with
// two. For 26 the mode also changes from 0 to 1. Instrument 60 cuts the list to two without
// retyping the slots.
TEST(PresetDataConstruct, WholePresetByInstrument)
{
    struct Case {
        int instrument;
        int sourceMode;
        int mode;
        size_t slots;
        bool slotsRetyped;
    };
    const Case cases[] = {
        {5, 1, 1, 3, false},  {26, 0, 1, 10, true}, {1, 1, 1, 2, true},   {1, 0, 0, 3, false},
        {60, 1, 1, 2, false}, {13, 1, 1, 12, true}, {7, 1, 1, 2, true},   {61, 1, 1, 3, false},
    };
    for (const Case& c : cases) {
        PresetData source = Record();
        source.slots.resize(3);
        // Slot 2 gets an instrument and a mode that no case uses for its slots, so a retyped slot
        // and an untouched one can be told apart.
        source.slots[2].instrumentId = 77;
        source.slots[2].mode = 1;
        PresetDataId identity;
        identity.name = "Whole";
        identity.mode = c.sourceMode;
        const PresetData record(identity, source, 0, c.instrument);
        EXPECT_EQ(c.instrument, record.id.instrumentId) << c.instrument;
        EXPECT_EQ(c.mode, record.id.mode) << c.instrument;
        // Has to stop the test on a mismatch, because slots[2] is read further down.
        ASSERT_EQ(c.slots, record.slots.size()) << c.instrument;
        for (const PresetDataId& slot : record.slots)
            if (c.slotsRetyped) {
                EXPECT_EQ(0, slot.mode) << c.instrument;
                EXPECT_EQ(c.instrument, slot.instrumentId) << c.instrument;
            }
        if (!c.slotsRetyped && c.slots == 3) {
            EXPECT_EQ(77, record.slots[2].instrumentId) << c.instrument;
        }
    }
}

class PresetDataVariation : public testing::Test {
protected:
    void SetUp() override
    {
        mCatalogue.SetVariation(12, {"Variations", {"A", "B", "C", "D"}});
        mCatalogue.SetVariation(26, {"Kit", {"One", "Two"}});
    }
    InstrumentCatalogueFixture mCatalogue;
};

TEST_F(PresetDataVariation, IndexFromTheParameter)
{
    PresetData record;
    record.id.instrumentId = 12;
    EXPECT_FALSE(record.UpdateVariationFromParameter(0)) << "no parameter";
    // The results fit the value times the four names, truncated and limited to 0..3: 0.74 gives
    // 2.96 and so 2, while 1.0 gives 4 and is limited to 3.
    const std::pair<float, int> cases[] = {{0.0F, 0}, {0.3F, 1}, {0.74F, 2}, {0.99F, 3}, {1.0F, 3}, {7.0F, 3}, {-1.0F, 0}};
    for (const auto& [value, index] : cases) {
        record.parameters["Variations"] = value;
        EXPECT_TRUE(record.UpdateVariationFromParameter(0));
        EXPECT_EQ(index, record.id.variation) << value;
        EXPECT_TRUE(record.IsVariationConsistent(0)) << value;
    }
    // The parameter still holds -1.0 from the last case, which stands for index 0, so a stored 2
    // contradicts it.
    record.id.variation = 2;
    EXPECT_FALSE(record.IsVariationConsistent(0));
    record.id.instrumentId = 13;
    EXPECT_TRUE(record.UpdateVariationFromParameter(0)) << "no entry for the instrument";
    EXPECT_TRUE(record.IsVariationConsistent(0));
}

// Parts count from 1 while slots count from 0: part 1 reads _Slot1_Variations and writes both
// part1VariationIdx and slots[0]. With 0.5 and four names the index is 2. The check passes only
// while both copies agree with the parameter.
TEST_F(PresetDataVariation, PartsOfAHostRecord)
{
    PresetData record;
    record.id.instrumentId = 60;
    record.id.mode = 1;
    record.id.instrumentPart1 = 12;
    record.id.instrumentPart2 = 26;
    record.slots.resize(1);
    record.parameters["_Slot1_Variations"] = 0.5F;
    EXPECT_TRUE(record.UpdateVariationFromParameter(1));
    EXPECT_EQ(2, record.id.part1VariationIdx);
    EXPECT_EQ(2, record.slots[0].variation);
    EXPECT_TRUE(record.IsVariationConsistent(1));
    record.slots[0].variation = 1;
    EXPECT_FALSE(record.IsVariationConsistent(1)) << "slot disagrees";

    EXPECT_FALSE(record.IsVariationConsistent(2)) << "instrument 26 without its parameter in a two-part multi";
    record.id.instrumentPart1 = 0;
    EXPECT_TRUE(record.IsVariationConsistent(2)) << "instrument 26 without its parameter elsewhere";
    // 0.9 times two names is 1.8, so index 1. The record has a single slot, so the part 2 update
    // must not touch slots[1].
    record.parameters["_Slot2_Kit"] = 0.9F;
    EXPECT_TRUE(record.UpdateVariationFromParameter(2)) << "no second slot: only the identity";
    EXPECT_EQ(1, record.id.part2VariationIdx);
    EXPECT_TRUE(record.IsVariationConsistent(2));

    EXPECT_TRUE(PresetData::IsValidVariationIndex(13, -1)) << "an instrument without variations";
    EXPECT_FALSE(PresetData::IsValidVariationIndex(12, -1));
    EXPECT_FALSE(PresetData::IsValidVariationIndex(12, 4));
    EXPECT_TRUE(PresetData::IsValidVariationIndex(12, 3));
}

TEST(PresetDataVariationWithoutTable, EveryCheckPasses)
{
    PresetData record;
    record.id.instrumentId = 12;
    // Without an entry for instrument 12 there is no range to test against, so 7 and even -1 are
    // accepted; with the four names of the fixture, -1 is refused.
    record.id.variation = 7;
    for (int which = 0; which < 3; ++which) {
        EXPECT_TRUE(record.UpdateVariationFromParameter(which));
        EXPECT_TRUE(record.IsVariationConsistent(which));
    }
    EXPECT_TRUE(PresetData::IsValidVariationIndex(12, -1));
}

// An effect of the shipped table: two variations, the index truncated and limited.
TEST(PresetDataVariationShipped, IndexOfAStereoMonoEffect)
{
    PresetData record;
    record.id.instrumentId = 30;
    const std::pair<float, int> cases[] = {{0.5F, 1}, {1.0F, 1}, {0.49F, 0}};
    for (const auto& [value, index] : cases) {
        record.parameters["Variations"] = value;
        EXPECT_TRUE(record.UpdateVariationFromParameter(0));
        EXPECT_EQ(index, record.id.variation) << value;
    }
}

// The flag chooses the field: false writes the first version, true the last one, and the later
// stamp leaves the first version alone. The empty last version checked after the second call also
// proves that the call for instrument 5 wrote nothing.
TEST(PresetDataPolyvaneVersion, StampsHostRecordsOnly)
{
    PresetDataId id;
    id.isFactory = true;
    PresetData::SetPolyvaneVersion(5, id, true, "3.0.0.1");
    EXPECT_EQ("", id.polyvaneVersionFirst);
    PresetData::SetPolyvaneVersion(60, id, false, "3.0.0.1");
    EXPECT_EQ("3.0.0.1", id.polyvaneVersionFirst);
    EXPECT_EQ("", id.polyvaneVersionLast);
    PresetData::SetPolyvaneVersion(60, id, true, "3.1");
    EXPECT_EQ("3.0.0.1", id.polyvaneVersionFirst);
    EXPECT_EQ("3.1", id.polyvaneVersionLast);
}

TEST(PresetDataLog, SlotsFollowTheIdentity)
{
    PresetData record = Record();
    record.slots[0].name = "First";
    const std::string text = record.ToLogString();
    // Position 0 is required, so the identity has to open the text; the slots come after it, on
    // lines of their own.
    EXPECT_EQ(0U, text.find("p : Pad sd :  pk : User i : Orvex -1"));
    EXPECT_THAT(text, testing::HasSubstr("\n Single - p : First"));
}
