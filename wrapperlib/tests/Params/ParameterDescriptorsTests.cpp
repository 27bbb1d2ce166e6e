/*
 * Checks the parameter table as callers see it: records are appended, then read back by id, by
 * name and through the lists the table derives from flags and roles. A record lives in a VST or an
 * internal list, and its id is the index in that list, with a flag bit added for internal ones.
 * Names are shared between the two lists. The derived lists hold ids or indices together with
 * pointers into the table, so several tests compare addresses rather than contents. Rejected
 * additions are checked for leaving the table as it was.
 */
#include "Params/ParameterDescriptors.h"

#include "log/CException.h"
#include "mapping/IPotardMappingCustom.h"
#include "Params/ParamIds.h"
#include "ParamsLogRecorder.h"
#include "ParamsTestRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Ondrel::WrapperLib;
using testing::HasSubstr;

namespace {

// An internal id is this bit combined with the index, so kInternal alone is the first internal
// record and kInternal | 1 the second.
constexpr uint32_t kInternal = ParamIds::kInternalFlag;

ParameterDescriptor Record(const std::string& name, uint64_t flags = ParamFlags::kDefault)
{
    return ParamsTestRecords::Named(name, flags);
}

// The last argument picks the list: false appends to the VST records, true in the helper below to
// the internal ones. The returned id is what the table's lookups expect, flag included.
uint32_t AddVst(ParameterDescriptors& table, ParameterDescriptor record)
{
    return ParamsTestRecords::Append(table, std::move(record), false);
}

uint32_t AddInternal(ParameterDescriptors& table, ParameterDescriptor record)
{
    return ParamsTestRecords::Append(table, std::move(record), true);
}

// This overload searches lists of id and record pairs, the next one lists of bare ids. Both
// compare the number as stored, so the caller has to know whether a list keeps the internal flag.
bool Holds(const std::vector<ParameterDescriptors::IdRecord>& list, uint32_t id)
{
    return std::any_of(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; });
}

bool Holds(const std::vector<uint32_t>& list, uint32_t id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

// Pins the values of a record nobody has filled in. Code that sets a few fields relies on the rest
// having these values, so a changed default shows up here first.
TEST(ParameterDescriptorTest, DefaultsAreThoseEveryReaderStartsFrom)
{
    const ParameterDescriptor record;
    EXPECT_TRUE(record.mName.empty());
    EXPECT_TRUE(record.mDisplayName.empty());
    EXPECT_EQ(record.mMappingFlags, 0u);
    EXPECT_EQ(record.mNbMapping, 1u);
    EXPECT_EQ(record.mMappedSlot, -1);
    EXPECT_EQ(record.mMappingIndex, -1);
    EXPECT_FALSE(record.mHasItemList);
    EXPECT_FALSE(record.mIsMidiCCHelper);
    EXPECT_EQ(record.mRpnScaleFactor, 1.0f);
    EXPECT_EQ(record.mItemList, nullptr);
    EXPECT_TRUE(record.mVersionedDefinitions.empty());
    EXPECT_TRUE(record.mDefaultValue == 0.5f);
    EXPECT_FALSE(record.mResetable);
    EXPECT_EQ(record.mResetValueNorm, 0.5f);
    EXPECT_EQ(record.mVstFlags, 1);
    EXPECT_EQ(record.mSingleId, -1);
    EXPECT_EQ(record.mFlags, (1u << 0) | (1u << 1) | (1u << 16));
    EXPECT_FALSE(record.mEngineListener);
    EXPECT_FALSE(record.mCanLoseMessageFromProcessor);
    EXPECT_FALSE(record.mStream);
    EXPECT_EQ(record.mStreamId, -1);
    EXPECT_EQ(record.mProcessorInstance, -1);
    // The engine index is unsigned, so its unset value is the largest 32-bit number, while the
    // signed ids and slots above use -1.
    EXPECT_EQ(record.mEngineParamIndex, 0xFFFFFFFFu);
    EXPECT_FALSE(record.mSecondaryEngineParamIndex.has_value());
    EXPECT_EQ(record.mProcessorTarget, 0);
    EXPECT_FALSE(record.mSendToPreproDuringTransition);
    EXPECT_FALSE(record.mTriggerTransition);
    EXPECT_FALSE(record.mUpdatePresetChangeFromEngine);

    // A mapping nobody has set already spans 0 to 1, so normalized and plain values share the same
    // ends.
    EXPECT_EQ(record.mMapping.Alternative(), 1);
    EXPECT_EQ(record.mMapping.GetMin(), 0.0f);
    EXPECT_EQ(record.mMapping.GetMax(), 1.0f);

    const VersionedDefinition versioned("1.2.3");
    EXPECT_EQ(versioned.mVersion, VersionNumber(1, 2, 3));
    EXPECT_EQ(versioned.mItemList, nullptr);
    EXPECT_EQ(versioned.mMapping.Alternative(), 1);

    const ParameterDescriptors table;
    EXPECT_EQ(table.GetFirstMIDIHelper(), 0xFFFFFFFFu);
    EXPECT_EQ(table.GetVersion(), (std::array<uint8_t, 3>{0, 0, 0}));
}

// A bad id is logged and answered with the shared default record instead of an exception. The
// mandatory lookup at the end is the stricter one and throws.
TEST(ParameterDescriptorsTest, OutOfRangeIdsLogAndGiveTheDefaultRecord)
{
    ParameterDescriptors table;
    AddVst(table, Record("A"));
    AddInternal(table, Record("B"));
    ParamsLogRecorder log({"internal"});

    // One internal record exists, at index 0, so index 1 is the first one past the end. The log
    // shows the index without the flag bit, hence param_idx = 1.
    const ParameterDescriptor& internal = table.GetDescriptor(kInternal | 1);
    // Comparing addresses proves that the table's own default record came back; an equal copy
    // would fail here.
    EXPECT_EQ(&internal, &table.GetDefaultDescriptor());
    EXPECT_TRUE(internal.mDisplayName.empty());
    EXPECT_TRUE(internal.mDefaultValue == 0.5f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("ParameterDescriptors.cpp:"));
    EXPECT_THAT(log.Lines()[0], HasSubstr(" [GetDescriptor] out of range internal param idx \n[LOG] ## param_idx = 1\n"
                                          "[LOG] ## mInternalParamDescriptors.size() = 1"));

    EXPECT_EQ(&table.GetDescriptor(5), &table.GetDefaultDescriptor());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[1],
                HasSubstr("out of range vst param id \n[LOG] ## inId = 5\n[LOG] ## mVstParamDescriptors.size() = 1"));

    // Lookups that succeed must log nothing, so the line count stays at the two failures above.
    EXPECT_EQ(table.GetDescriptor(0).mName, "A");
    EXPECT_EQ(table.GetDescriptor(kInternal).mName, "B");
    EXPECT_EQ(log.Lines().size(), 2u);

    EXPECT_EQ(table.GetDescriptorForOndrelMandatoryParameter(kInternal).mName, "B");
    // The inner handler checks the message and rethrows, because EXPECT_THROW has to see the
    // exception itself to pass.
    EXPECT_THROW(
        {
            try {
                // Id 1 lacks the internal flag and also lies beyond the single VST record, and the
                // call throws rather than handing out the default record.
                table.GetDescriptorForOndrelMandatoryParameter(1);
            } catch (const Ondrel::CException& error) {
                EXPECT_THAT(error.what(), HasSubstr("GetDescriptorForOndrelMandatoryParameter"));
                throw;
            }
        },
        Ondrel::CException);
}

// The second "Cutoff" goes to the other list and is still refused, so a name must be unique across
// both. The refusal has to come before a record or a derived list is touched: the preference list
// keeps its one entry and the name still leads to id 0.
TEST(ParameterDescriptorsTest, DuplicateNameThrowsAndAddsNothing)
{
    ParameterDescriptors table;
    AddVst(table, Record("Cutoff", ParamFlags::kDefault | ParamFlags::kSavedInPrefFile));
    try {
        AddInternal(table, Record("Cutoff", ParamFlags::kDefault | ParamFlags::kSavedInPrefFile));
        // FAIL returns from the test, so the checks after the handler run just when the exception
        // was thrown.
        FAIL() << "no exception";
    } catch (const Ondrel::CException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Cutoff: duplicate parameter name."));
    }
    EXPECT_TRUE(table.GetInternalDescriptors().empty());
    EXPECT_EQ(table.GetPrefFileParams().size(), 1u);
    EXPECT_TRUE(table.GetInternalFloatSaveLists().mState.empty());
    EXPECT_EQ(table.FindParamId("Cutoff"), 0u);
}

// Ids are handed in by the caller but must equal the next free index of their list. On an empty
// table that is 0, so 1 and kInternal | 3 are refused, while kInternal, which is index 0 with the
// flag, is accepted.
TEST(ParameterDescriptorsTest, AnIdThatIsNotTheNextIndexIsRefused)
{
    ParameterDescriptors table;
    EXPECT_THROW(table.AddParameter(Record("A"), 1), Ondrel::CException);
    EXPECT_THROW(table.AddParameter(Record("A"), kInternal | 3), Ondrel::CException);
    // A refused record must not leave its name behind, or the valid addition below would fail as a
    // duplicate.
    EXPECT_FALSE(table.FindParamId("A").has_value());
    table.AddParameter(Record("A"), kInternal);
    EXPECT_EQ(table.FindParamId("A"), kInternal);
}

// Runs one record per case through a fresh table and checks which of the three pairs of save lists
// it lands in, and that it lands in no other.
TEST(ParameterDescriptorsTest, SaveListsFollowTheFlags)
{
    using namespace ParamFlags;
    struct Case {
        const char* what;
        bool internal;
        bool dataDefault;
        uint64_t flags;
        int32_t target;
        bool inState;
        bool inPreset;
    };
    // The rows show which rule wins. Ignoring on load cancels both save flags, yet a sample path
    // is listed in both even with that flag and without save flags. Target 3 keeps a VST record
    // out altogether, sample path or not, while target 2 does not keep an internal data record
    // out.
    const Case cases[] = {
        {"vst state and preset", false, false, kSavedInState | kSavedInPreset, 0, true, true},
        {"vst state only", false, false, kSavedInState, 0, true, false},
        {"vst preset only", false, false, kSavedInPreset, 0, false, true},
        {"ignored on load", false, false, kSavedInState | kSavedInPreset | kIgnoreOnLoad, 0, false, false},
        {"sample path overrides", false, false, kAudioSamplePath | kIgnoreOnLoad, 0, true, true},
        {"not sent to the engine", false, false, kSavedInState | kSavedInPreset | kAudioSamplePath, 3, false, false},
        {"internal float", true, false, kSavedInState | kSavedInPreset, 0, true, true},
        {"internal data", true, true, kSavedInState | kSavedInPreset, 2, true, true},
    };
    for (const Case& c : cases) {
        ParameterDescriptors table;
        ParameterDescriptor record = Record("X", c.flags);
        record.mProcessorTarget = c.target;
        // Giving the default value data instead of a number is what moves an internal record from
        // the float lists to the data lists.
        if (c.dataDefault)
            record.mDefaultValue.SetData(nullptr, 24);
        const uint32_t id = c.internal ? AddInternal(table, record) : AddVst(table, record);
        ASSERT_EQ(ParamIds::WithoutInternalFlag(id), 0u);

        // The save lists store the index without the internal flag, which is why 0 is looked up
        // below for internal records too.
        const auto& lists = !c.internal       ? table.GetVstSaveLists()
                            : c.dataDefault ? table.GetInternalDataSaveLists()
                                            : table.GetInternalFloatSaveLists();
        EXPECT_EQ(Holds(lists.mState, 0), c.inState) << c.what;
        EXPECT_EQ(Holds(lists.mPreset, 0), c.inPreset) << c.what;
        if (!lists.mState.empty()) {
            EXPECT_EQ(lists.mState[0].second, &table.GetDescriptor(id)) << c.what;
        }
        // Nothing leaks into the other pairs.
        const size_t total = table.GetVstSaveLists().mState.size() + table.GetVstSaveLists().mPreset.size() +
                             table.GetInternalFloatSaveLists().mState.size() +
                             table.GetInternalFloatSaveLists().mPreset.size() +
                             table.GetInternalDataSaveLists().mState.size() +
                             table.GetInternalDataSaveLists().mPreset.size();
        // The two booleans count as 0 or 1: a record expected in state and preset must give
        // exactly 2 entries over the six lists, so a stray copy in a wrong pair is caught.
        EXPECT_EQ(total, size_t{c.inState} + size_t{c.inPreset}) << c.what;
    }
}

// Each record carries the flags or roles for particular lists, and the checks compare whole lists
// or their sizes, so a record that slips into a wrong one fails the test.
TEST(ParameterDescriptorsTest, DerivedListsFollowFlagsAndRoles)
{
    using namespace ParamFlags;
    ParameterDescriptors table;
    const uint32_t stateOnly = AddVst(table, Record("StateOnly", kSavedInState));
    const uint32_t unsaved = AddVst(table, Record("Unsaved", 0));
    // Neither saved in state nor in preset, but still not counted as unsaved, because resetting on
    // load already settles its value.
    const uint32_t resetOnLoad = AddVst(table, Record("ResetOnLoad", kResetOnLoad));
    const uint32_t everywhere = AddVst(table, Record("Everywhere", kSavedInState | kSavedInPreset | kSavedInPrefFile |
                                                                      kOptimizedLoad));
    ParameterDescriptor listener = Record("Listener");
    listener.mEngineListener = true;
    listener.mStream = true;
    listener.mMappingFlags = MappingFlags::kMacroNameParam;
    listener.mVersionedDefinitions.emplace_back();
    const uint32_t listenerId = AddInternal(table, listener);
    // Differs from the listener in its target: wanting engine messages is not enough when the
    // record is marked as not sent, so it stays out of the listener list.
    ParameterDescriptor deaf = Record("Deaf");
    deaf.mEngineListener = true;
    deaf.mProcessorTarget = ProcessorTarget::kNotSent;
    deaf.mMappingFlags = 1u << 10; // not a mapping role
    const uint32_t deafId = AddInternal(table, deaf);

    EXPECT_EQ(table.GetStateOnlyParamIds(), std::vector<uint32_t>{stateOnly});
    EXPECT_EQ(table.GetUnsavedParamIds(), std::vector<uint32_t>{unsaved});
    EXPECT_FALSE(Holds(table.GetUnsavedParamIds(), resetOnLoad));
    EXPECT_EQ(table.GetOptimizeLoadParamIds(), std::vector<uint32_t>{everywhere});
    ASSERT_EQ(table.GetPrefFileParams().size(), 1u);
    EXPECT_EQ(table.GetPrefFileParams()[0].first, everywhere);
    ASSERT_EQ(table.GetEngineListenerParams().size(), 1u);
    // Unlike the save lists, this list keeps the full id with the internal flag, as do the mapping
    // and stream lists below.
    EXPECT_EQ(table.GetEngineListenerParams()[0].first, listenerId);
    EXPECT_FALSE(Holds(table.GetEngineListenerParams(), deafId));
    ASSERT_EQ(table.GetMappingParams().size(), 1u);
    EXPECT_EQ(table.GetMappingParams()[0].first, listenerId);
    ASSERT_EQ(table.GetVersionedParams().size(), 1u);
    EXPECT_EQ(table.GetVersionedParams()[0], &table.GetDescriptor(listenerId));
    EXPECT_EQ(table.GetStreamParamIds(), std::set<uint32_t>{listenerId});
}

// The derived lists hold pointers to records, so records must keep their addresses while the table
// grows. Room is reserved for one of each kind and 41 of each are added; storage that moved its
// elements would leave the first entries pointing at old memory.
TEST(ParameterDescriptorsTest, ListsStillPointAtTheRecordsWhenAddingBeyondTheReservation)
{
    ParameterDescriptors table;
    table.Reserve(1, 1);
    const uint32_t first = AddVst(table, Record("First", ParamFlags::kDefault | ParamFlags::kSavedInPrefFile));
    const uint32_t firstInternal = AddInternal(table, Record("FirstInternal"));
    ParamsTestRecords::AppendNumbered(table, "P", 40, false);
    ParamsTestRecords::AppendNumbered(table, "I", 40, true);
    EXPECT_EQ(table.GetPrefFileParams()[0].second, &table.GetDescriptor(first));
    EXPECT_EQ(table.GetVstSaveLists().mState[0].second, &table.GetDescriptor(first));
    EXPECT_EQ(table.GetInternalFloatSaveLists().mPreset[0].second, &table.GetDescriptor(firstInternal));
    EXPECT_EQ(table.GetInternalFloatSaveLists().mPreset[0].second->mName, "FirstInternal");
}

// Starting from a base name, the table looks for Channel1_, Channel2_ and so on and stops at the
// first gap. The result holds the base id at position 0 and channel n at position n.
TEST(ParameterDescriptorsTest, MidiChannelHelpersCollectTheChannelParameters)
{
    ParamsLogRecorder log({"parameters"});
    ParameterDescriptors table;
    const uint32_t x = AddVst(table, Record("X"));
    const uint32_t channel1 = AddVst(table, Record("Channel1_X"));
    const uint32_t channel2 = AddVst(table, Record("Channel2_X"));
    const uint32_t channel3 = AddVst(table, Record("Channel3_X"));
    const uint32_t y = AddVst(table, Record("Y"));
    AddVst(table, Record("Channel2_Y"));

    table.AddMidiChannelParams("X", 1);
    // There is no Channel1_Y, so the search ends at once: Channel2_Y is not collected, and no
    // missing channel is logged. For X three channels were found, so the absent fourth is
    // reported. An unknown base name adds no controller and no log line.
    table.AddMidiChannelParams("Y", 129);
    table.AddMidiChannelParams("Missing", 2);

    const auto& controllers = table.GetMidiControllerParams();
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(controllers.at(1), (std::vector<std::optional<uint32_t>>{x, channel1, channel2, channel3}));
    EXPECT_EQ(controllers.at(129), (std::vector<std::optional<uint32_t>>{y}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("A MIDI channel VST3 param is missing: Channel4_X"));
    EXPECT_THAT(log.Lines()[0], HasSubstr("| error "));

    // The base parameters become helpers: they lose their VST flags and can no longer be assigned
    // to MIDI. The channel parameters keep their own flags.
    for (const uint32_t base : {x, y}) {
        const ParameterDescriptor& record = table.GetDescriptor(base);
        EXPECT_EQ(record.mVstFlags, 0);
        EXPECT_FALSE(record.HasFlag(ParamFlags::kMidiAssignable));
        EXPECT_TRUE(record.mIsMidiCCHelper);
    }
    EXPECT_EQ(table.GetDescriptor(channel1).mVstFlags, 1);

    struct Lookup {
        int controller;
        uint16_t channel;
        std::optional<uint32_t> expected;
    };
    // Channels are counted from 0 here, so channel 2 reads position 3 of the list, channel3.
    // Channel 5 would need position 6 of a list of four and falls back to the base parameter; a
    // controller without an entry gives no id.
    const Lookup lookups[] = {
        {1, 2, channel3}, {1, 0, channel1}, {1, 5, x}, {1, 17, x}, {129, 3, y}, {7, 0, std::nullopt},
    };
    for (const Lookup& l : lookups)
        EXPECT_EQ(table.GetMidiControllerParamId(l.controller, l.channel), l.expected) << l.controller << "/" << l.channel;
}

// Entries are keyed by channel and controller together. A and B both claim {-1, 74} and the later
// B stays; the unknown name "Nobody" adds nothing, which leaves two entries.
TEST(ParameterDescriptorsTest, MidiControllerParamsKeepTheLastIdPerChannelAndController)
{
    ParameterDescriptors table;
    AddVst(table, Record("A"));
    const uint32_t b = AddInternal(table, Record("B"));
    table.AddMidiControllerParam("A", -1, 74);
    table.AddMidiControllerParam("B", -1, 74);
    table.AddMidiControllerParam("A", 3, 129);
    table.AddMidiControllerParam("Nobody", 4, 129);
    const auto& entries = table.GetMidiChannelControllerParams();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at({-1, 74}), b);
    EXPECT_EQ(entries.at({3, 129}), 0u);
}

// The 94 indices before the end of the ordinary parameters are reserved. That end is the first
// MIDI helper if one is set, otherwise the size of the list: 100 - 94 = 6 and 104 - 94 = 10.
// Whatever lies from there to the end of the list, helpers included, counts as reserved too.
TEST(ParameterDescriptorsTest, ReservedVstIndicesEndAtTheMidiHelpersOrTheList)
{
    struct Case {
        size_t vstCount;
        uint32_t firstMidiHelper;
        uint32_t firstReserved;
    };
    const Case cases[] = {
        {100, ParameterDescriptors::kUnset, 6},
        {2184, 104, 10},
        {50, ParameterDescriptors::kUnset, 0xFFFFFFFFu}, // fewer than 94: nothing reserved
    };
    for (const Case& c : cases) {
        ParameterDescriptors table;
        table.Reserve(c.vstCount, 0);
        ParamsTestRecords::AppendNumbered(table, "P", c.vstCount, false);
        table.SetFirstMIDIHelper(c.firstMidiHelper);
        for (uint32_t index = 0; index < c.vstCount; ++index)
            ASSERT_EQ(table.IsReservedParamIndex(index), index >= c.firstReserved) << c.vstCount << ":" << index;
    }
}

// With 70 internal records and no recorded start, the last 63 are reserved, from 70 - 63 = 7. A
// recorded start takes precedence: 47 leaves 23 reserved and frees 46.
TEST(ParameterDescriptorsTest, ReservedInternalIndicesStartAtTheFirstAutomaticParameter)
{
    ParameterDescriptors table;
    ParamsTestRecords::AppendNumbered(table, "I", 70, true);
    // Without the recorded start: the last 63.
    EXPECT_FALSE(table.IsReservedParamIndex(kInternal | 6));
    EXPECT_TRUE(table.IsReservedParamIndex(kInternal | 7));
    EXPECT_TRUE(table.IsReservedParamIndex(kInternal | 69));
    // A read that added only 23 automatic parameters records where they begin.
    table.SetFirstAutomaticInternalParam(47);
    EXPECT_FALSE(table.IsReservedParamIndex(kInternal | 46));
    EXPECT_TRUE(table.IsReservedParamIndex(kInternal | 47));
    // Too few records for the fallback: nothing reserved.
    ParameterDescriptors small;
    AddInternal(small, Record("Only"));
    EXPECT_FALSE(small.IsReservedParamIndex(kInternal));
}

// A binding is stored on the record and in a map from engine index back to parameter id. The
// second argument is the optional secondary index, the third the primary one.
TEST(ParameterDescriptorsTest, EngineBindingRecordsBothWaysAndRefusesUnknownIds)
{
    ParamsLogRecorder log({"parameters"});
    ParameterDescriptors table;
    const uint32_t a = AddVst(table, Record("A"));
    const uint32_t b = AddInternal(table, Record("B"));

    EXPECT_TRUE(table.SetDescriptorPlugInsBinding(a, std::nullopt, 7));
    EXPECT_TRUE(table.SetDescriptorPlugInsBinding(b, 9u, 7));
    EXPECT_EQ(table.GetDescriptor(a).mEngineParamIndex, 7u);
    EXPECT_FALSE(table.GetDescriptor(a).mSecondaryEngineParamIndex.has_value());
    EXPECT_EQ(table.GetDescriptor(b).mSecondaryEngineParamIndex, 9u);
    // Both parameters were bound to engine index 7. The map keeps the later one, b, while a's
    // record still says 7; b's secondary index 9 gets an entry of its own.
    EXPECT_EQ(table.GetParamIdByEngineIndex(), (std::map<uint32_t, uint32_t>{{7, b}, {9, b}}));

    EXPECT_TRUE(table.SetShouldBeSentToEngine(a, false));
    EXPECT_EQ(table.GetDescriptor(a).mProcessorTarget, 3);
    EXPECT_TRUE(table.SetShouldBeSentToEngine(a, true));
    EXPECT_EQ(table.GetDescriptor(a).mProcessorTarget, 0);
    EXPECT_TRUE(log.Lines().empty());

    // The single VST record has index 0, so id 1 is refused: the call returns false, logs, and
    // must not add engine index 8 to the map.
    EXPECT_FALSE(table.SetDescriptorPlugInsBinding(1, std::nullopt, 8));
    EXPECT_FALSE(table.SetShouldBeSentToEngine(kInternal | 4, true));
    EXPECT_EQ(table.GetParamIdByEngineIndex().count(8), 0u);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("out of range vst param index \n[LOG] ## inParamId = 1"));
    EXPECT_THAT(log.Lines()[1], HasSubstr("out of range internal param index \n[LOG] ## param_index = 4"));
}

// The table hands out plain pointers and keeps the owning ones in creation order, so callers must
// neither delete a list nor use it after the table is gone.
TEST(ParameterDescriptorsTest, ItemListsAreOwnedByTheTable)
{
    ParameterDescriptors table;
    ItemList* first = table.NewItemList();
    ItemList* second = table.NewItemList();
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->mItemNames.empty());
    EXPECT_TRUE(first->mItemValues.empty());
    EXPECT_TRUE(first->mAutoValues);
    ASSERT_EQ(table.GetItemLists().size(), 2u);
    EXPECT_EQ(table.GetItemLists()[1].get(), second);
}

namespace {
// An identity curve that satisfies the interface. The test below looks at its address, not at what
// it maps.
class FixedCurve : public Ondrel::MappingTools::IPotardMappingCustom {
public:
    float Map(float position) const override { return position; }
    float Unmap(float value) const override { return value; }
    float GetFirstValue() const override { return 0.0f; }
    float GetLastValue() const override { return 1.0f; }
};
} // namespace

TEST(ParameterDescriptorsTest, CustomMappingsAreNamedOnce)
{
    ParameterDescriptors table;
    auto curve = std::make_unique<FixedCurve>();
    // Taken before the move, since the local owner is empty afterwards and the test still needs
    // the address to compare.
    const auto* added = curve.get();
    table.AddCustomMapping("Table", std::move(curve));
    EXPECT_EQ(table.FindCustomMapping("Table"), added);
    EXPECT_EQ(table.FindCustomMapping("Other"), nullptr);
    try {
        // The second curve under the same name is refused with an exception, and the first must
        // stay registered at its old address.
        table.AddCustomMapping("Table", std::make_unique<FixedCurve>());
        FAIL() << "no exception";
    } catch (const Ondrel::CException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Custom mapping 'Table' already defined"));
    }
    EXPECT_EQ(table.FindCustomMapping("Table"), added);
}
