// Macro automation evaluated on the audio thread: the processor host asks the
// mapping manager, which reads a snapshot the message thread published.
#include "MacroEvaluationHost.h"

#include "Mapping/FixedIdTable.h"
#include "Mapping/SnapshotExchange.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace MacroEvaluationTesting;

// Tests drive the evaluation in two ways: through whole host blocks of mHost, checking the
// resulting engine packets, or directly through Evaluate, checking the list it produces. Mappings
// and values are prepared first, and a snapshot has to be published before they count, because the
// evaluation reads the snapshot and not the live values.
class MacroEvaluation : public ::testing::Test {
protected:
    // A macro point in a host block, at offset.
    static void Automate(FakeHostBlock& block, int32_t id, int32_t offset, double value)
    {
        block.changes.mQueues.emplace_back(static_cast<Steinberg::Vst::ParamID>(id),
                                           std::vector<std::pair<Steinberg::int32, double>>{{offset, value}});
    }
    // Order counts as well as content. The size is asserted first because the loop indexes list by
    // the expected length.
    static void ExpectPairs(const MappingValueList& list, const std::vector<std::pair<int32_t, float>>& expected)
    {
        ASSERT_EQ(list.Size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(list[i].first, expected[i].first) << i;
            EXPECT_NEAR(list[i].second, expected[i].second, 1e-6f) << i;
        }
    }
    // The audio thread's evaluation of a source change, from scratch lists.
    MappingValueList& Evaluate(int32_t source, float value)
    {
        mHost.mMapping.TakeResetFlag();
        // Both lists must start empty: CopyBaseValues appends, so base values of an earlier run
        // would otherwise stay in front of the new ones. The two caches are not emptied here, so a
        // repeated call in one test meets what the last one left in them.
        mChanges->Clear();
        mBases->Clear();
        mHost.mMapping.CopyBaseValues(*mBases);
        mHost.mMapping.ProcessSourceChangeForProcessor(source, ParamValue::FromFloat(value), &mHost.mMapping.mTables,
                                                       *mChanges, *mBases, *mMappings, *mDestinations);
        return *mChanges;
    }

    // Declared first because the initialisers of the ids below read it, and members are
    // initialised in declaration order.
    MacroEvaluationHost mHost;
    int32_t mCutoff = mHost.mEngine[0];
    int32_t mResonance = mHost.mEngine[1];
    std::unique_ptr<MappingValueList> mChanges = std::make_unique<MappingValueList>();
    std::unique_ptr<MappingValueList> mBases = std::make_unique<MappingValueList>();
    std::unique_ptr<DestinationMappingsCache> mMappings = std::make_unique<DestinationMappingsCache>();
    std::unique_ptr<SourceDestinationsCache> mDestinations = std::make_unique<SourceDestinationsCache>();
};

TEST_F(MacroEvaluation, HostAutomationOfAMacroReachesItsDestinationAtThePointsOffsetInTheSameBlock)
{
    ASSERT_TRUE(mHost.Map(0, mCutoff));
    mHost.mMapping.Set(mCutoff, 0.2f);
    // Set changes a value on the message thread's side; publishing is what lets the block see the
    // base 0.2.
    mHost.mMapping.PublishEvaluationSnapshot();
    FakeHostBlock block(64);
    Automate(block, mHost.mMacro1, 17, 0.5);
    ASSERT_TRUE(mHost.Block(block));
    const auto packets = mHost.PacketsOf(0);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].mSampleOffset, 17);
    EXPECT_NEAR(packets[0].mValue, 0.7f, 1e-6f) << "base 0.2 + macro 0.5 x amount +1";
    EXPECT_NEAR(mHost.mMapping.GetDestinationValue(static_cast<uint32_t>(mCutoff)), 0.7f, 1e-6f);
    EXPECT_TRUE(mHost.PacketsOf(1).empty());
}

TEST_F(MacroEvaluation, AMacroChangeRightAfterAMappingEditUsesFreshlyRebuiltCaches)
{
    // The first block fills the caches with Macro1 driving Cutoff. Map then moves the same
    // position to Resonance with no publish called by hand: the mapping store itself has to bring
    // the new tables to the second block.
    ASSERT_TRUE(mHost.Map(0, mCutoff));
    FakeHostBlock first(64);
    Automate(first, mHost.mMacro1, 0, 0.25);
    ASSERT_TRUE(mHost.Block(first));
    ASSERT_EQ(mHost.PacketsOf(0).size(), 1u);

    ASSERT_TRUE(mHost.Map(0, mResonance)); // message thread, between two blocks
    FakeHostBlock second(64);
    Automate(second, mHost.mMacro1, 5, 0.75);
    ASSERT_TRUE(mHost.Block(second));
    EXPECT_TRUE(mHost.PacketsOf(0).empty()) << "the old destination does not move";
    ASSERT_EQ(mHost.PacketsOf(1).size(), 1u);
    EXPECT_EQ(mHost.PacketsOf(1)[0].mSampleOffset, 5);
}

TEST_F(MacroEvaluation, TheResetFlagIsRaisedOnceAfterEachMappingStore)
{
    // Uses up whatever the set-up raised, so that the flags seen in the loop come from its own
    // stores.
    mHost.mMapping.TakeResetFlag();
    EXPECT_FALSE(mHost.mMapping.TakeResetFlag());
    for (const int32_t destination : {mCutoff, mResonance, -1}) {
        // Storing -1 removes the mapping. Map need not return true for it, but the flag still has
        // to be raised.
        ASSERT_TRUE(mHost.Map(1, destination) || destination == -1);
        EXPECT_TRUE(mHost.mMapping.TakeResetFlag()) << destination;
        EXPECT_FALSE(mHost.mMapping.TakeResetFlag()) << destination;
    }
}

TEST_F(MacroEvaluation, CopyBaseValuesAppendsEveryPairInOrder)
{
    // Resonance goes first although Cutoff is the earlier engine parameter, so the expected order
    // can only be that of insertion. The pair with id 99 put in beforehand shows that the copy
    // appends and does not replace.
    mHost.mMapping.ApplyDestinationValue(8, mResonance, 0.4f);
    mHost.mMapping.ApplyDestinationValue(8, mCutoff, 0.3f);
    mHost.mMapping.PublishEvaluationSnapshot();
    mHost.mMapping.TakeResetFlag();
    MappingValueList& out = *mBases;
    out.Add({99, 0.5f});
    mHost.mMapping.CopyBaseValues(out);
    ExpectPairs(out, {{99, 0.5f}, {mResonance, 0.4f}, {mCutoff, 0.3f}});
}

TEST_F(MacroEvaluation, AMacroMovesItsDestinationsFromTheirMinimumThroughTheBipolarAmount)
{
    ASSERT_TRUE(mHost.Map(0, mCutoff));
    ASSERT_TRUE(mHost.Map(1, mResonance));
    // The minimum serves as the base here: Cutoff gets 0.2 + 0.5 * 1 = 0.7 and Resonance 0.9 + 0.5
    // * (2 * 0 - 1) = 0.4.
    mHost.mMapping.Set(mHost.mMin[0], 0.2f);
    mHost.mMapping.Set(mHost.mMin[1], 0.9f);
    mHost.mMapping.Set(mHost.mAmount[1], 0.0f); // bipolar -1
    mHost.mMapping.PublishEvaluationSnapshot();
    ExpectPairs(Evaluate(mHost.mMacro1, 0.5f), {{mCutoff, 0.7f}, {mResonance, 0.4f}});
    // The base values found are kept in the copy for the rest of the evaluation.
    ExpectPairs(*mBases, {{mCutoff, 0.2f}, {mResonance, 0.9f}});
}

// A value the evaluation reads changes with no mapping edit: the snapshot published for it reaches
// the next block although no reset is raised.
TEST_F(MacroEvaluation, AValueChangedWithoutAMappingEditReachesTheNextBlock)
{
    ASSERT_TRUE(mHost.Map(0, mCutoff));
    mHost.mMapping.Set(mHost.mMin[0], 0.2f);
    mHost.mMapping.PublishEvaluationSnapshot();
    // Fills the caches and takes the reset the mapping raised, so the loop below runs with filled
    // caches and no reset.
    ExpectPairs(Evaluate(mHost.mMacro1, 0.5f), {{mCutoff, 0.7f}});
    for (const float minimum : {0.1f, 0.3f}) {
        // The value is set before the notification that gets it published. With the macro at 0.5
        // the minimum 0.1 must give 0.6 and 0.3 must give 0.8, where a stale 0.2 would give 0.7.
        mHost.mMapping.Set(mHost.mMin[0], minimum);
        mHost.mMapping.ParamChangedNotification(static_cast<uint32_t>(mHost.mMin[0]), ParamValue::FromFloat(minimum), 1);
        EXPECT_FALSE(mHost.mMapping.TakeResetFlag()) << minimum;
        ExpectPairs(Evaluate(mHost.mMacro1, 0.5f), {{mCutoff, minimum + 0.5f}});
    }
}

TEST_F(MacroEvaluation, ADestinationThatIsItselfAMacroProducesItsOwnDestinationsInTheSameCall)
{
    // Position 0 belongs to Macro1 and position 2 to Macro2. Macro2 becomes 0.1 + 0.5 = 0.6, and
    // that new value, not the published one, feeds Cutoff. The macro in between is listed before
    // what it drives.
    ASSERT_TRUE(mHost.Map(0, mHost.mMacro2));
    ASSERT_TRUE(mHost.Map(2, mCutoff));
    mHost.mMapping.Set(mHost.mMin[0], 0.1f);
    mHost.mMapping.Set(mHost.mMin[2], 0.2f);
    mHost.mMapping.PublishEvaluationSnapshot();
    // Cutoff: 0.2 + Macro2's new 0.6.
    ExpectPairs(Evaluate(mHost.mMacro1, 0.5f), {{mHost.mMacro2, 0.6f}, {mCutoff, 0.8f}});
}

TEST_F(MacroEvaluation, MacrosMappedOntoEachOtherEndAtTheDepthLimit)
{
    ASSERT_TRUE(mHost.Map(0, mHost.mMacro2));
    ASSERT_TRUE(mHost.Map(2, mHost.mMacro1));
    mHost.mMapping.PublishEvaluationSnapshot();
    // The cycle would go on for ever without a limit. More than two results show that it was
    // followed beyond one round, fewer than twenty that it was cut off, and the overflow counter
    // records the cut. The exact depth is left open.
    const std::size_t produced = Evaluate(mHost.mMacro1, 0.5f).Size();
    EXPECT_GT(produced, 2u);
    EXPECT_LT(produced, 20u);
    EXPECT_GT(mHost.mMapping.GetEvaluationOverflowCount(), 0u);
}

TEST_F(MacroEvaluation, ADirectMappingOnADestinationMakesItsSourceFollowTheBase)
{
    ASSERT_TRUE(mHost.Map(0, mCutoff));
    ASSERT_TRUE(mHost.MapKnob(mCutoff));
    mHost.mMapping.Set(mHost.mMin[0], 0.2f);
    mHost.mMapping.PublishEvaluationSnapshot();
    // The knob gets the base 0.2 and not the total 0.7, since the macro's share comes on top of
    // what the knob stands at.
    ExpectPairs(Evaluate(mHost.mMacro1, 0.5f), {{mCutoff, 0.7f}, {mHost.mKnob, 0.2f}});
}

TEST_F(MacroEvaluation, ADirectSourceTranslatesToItsDestination)
{
    ASSERT_TRUE(mHost.Map(0, mCutoff));
    ASSERT_TRUE(mHost.MapKnob(mCutoff));
    // The macro's value counts only in the second case: slot -1 gives back the knob's 0.3, and
    // slot 0 adds the macro's 0.5 at amount +1, giving 0.8.
    mHost.mMapping.mTables.Write(static_cast<uint32_t>(mHost.mMacro1), 0.5f);
    const struct {
        int32_t mappedSlot;
        float expected;
    } cases[] = {
        {-1, 0.3f}, // passes straight through
        {0, 0.8f},  // with the macro's contribution
    };
    for (const auto& c : cases) {
        const_cast<ParameterDescriptor&>(MacroEvaluationHost::Table().GetDescriptor(static_cast<uint32_t>(mHost.mKnob)))
            .mMappedSlot = c.mappedSlot;
        mHost.mMapping.PublishEvaluationSnapshot();
        mHost.mMapping.TakeResetFlag();
        const auto translated = mHost.mMapping.TranslateParam(0, static_cast<uint32_t>(mHost.mKnob), 0.3f);
        ASSERT_TRUE(translated.has_value()) << c.mappedSlot;
        EXPECT_EQ(translated->first, static_cast<uint32_t>(mCutoff));
        EXPECT_NEAR(translated->second, c.expected, 1e-6f) << c.mappedSlot;
    }
    // An empty result means there is nothing to translate: Macro1 is a source but not a direct
    // one, and Cutoff is only a destination.
    EXPECT_FALSE(mHost.mMapping.TranslateParam(0, static_cast<uint32_t>(mHost.mMacro1), 0.3f).has_value());
    EXPECT_FALSE(mHost.mMapping.TranslateParam(0, static_cast<uint32_t>(mCutoff), 0.3f).has_value());
}

TEST(FixedIdTable, FullTablesShareASpareEntryAndCountTheOverflow)
{
    // A capacity of 8 takes six ids here; the seventh overflows and is given a spare entry. That
    // entry is reported as inserted but cannot be found again by its id, and writing 7 to it must
    // leave the six real entries as they were.
    FixedIdTable<int, 8> table;
    bool inserted = false;
    for (int32_t id = 0; id < 6; ++id)
        table.FindOrInsert(id * 1000000, inserted) = id;
    EXPECT_EQ(table.Size(), 6u);
    EXPECT_EQ(table.Overflows(), 0u);
    table.FindOrInsert(-5, inserted) = 7;
    EXPECT_TRUE(inserted);
    EXPECT_EQ(table.Overflows(), 1u);
    EXPECT_EQ(table.Find(-5), nullptr);
    for (int32_t id = 0; id < 6; ++id) {
        ASSERT_NE(table.Find(id * 1000000), nullptr);
        EXPECT_EQ(*table.Find(id * 1000000), id);
        EXPECT_EQ(table.FindOrInsert(id * 1000000, inserted), id);
        EXPECT_FALSE(inserted);
    }
    table.Clear();
    EXPECT_EQ(table.Find(0), nullptr);
}

// The process's resident memory, in bytes, counted from its page tables (the kernel's running
// counters are approximate).
double ResidentBytes()
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    // The line reads like "Rss: 1234 kB": stod skips the blanks after the colon and stops at the
    // unit, and 1024 turns kB into bytes. If the file cannot be read the result is 0.
    while (std::getline(rollup, line))
        if (line.rfind("Rss:", 0) == 0)
            return 1024.0 * std::stod(line.substr(4));
    return 0.0;
}

// An instance whose mapping tables stay empty does not pay for their pages; an inserted entry's
// value is still a fresh one, and mapping the pages in ahead keeps what the table holds.
TEST(FixedIdTable, ValuesTakeMemoryOnlyOnceInsertedOrPopulated)
{
    // The allocator hands its free pages back, so that the values' block is fresh from the kernel
    // whether or not it reuses memory earlier tests freed, as at a plug-in's start.
    malloc_trim(0);
    using Big = FixedMappingList<int32_t, 8000>;
    using Table = FixedIdTable<Big, 256>;
    // About 8 MB: 256 entries of 8000 four-byte values each. One inserted entry may therefore add
    // no more than about 1 MB below, while Populate must bring in at least 90 percent of the
    // whole.
    constexpr double kValuesBytes = sizeof(Big) * Table::kCapacity;
    const double before = ResidentBytes();
    auto table = std::make_unique<Table>();
    bool inserted = false;
    table->FindOrInsert(1, inserted).Add(5);
    EXPECT_LT(ResidentBytes() - before, kValuesBytes / 8);

    Big& second = table->FindOrInsert(2, inserted);
    EXPECT_TRUE(inserted);
    EXPECT_TRUE(second.Empty());
    second.Add(7);
    table->Populate();
    EXPECT_GT(ResidentBytes() - before, kValuesBytes * 0.9);
    ASSERT_NE(table->Find(2), nullptr);
    EXPECT_EQ(table->Find(2)->Size(), 1u);
    EXPECT_EQ((*table->Find(2))[0], 7);
    EXPECT_EQ((*table->Find(1))[0], 5);
    EXPECT_EQ(table->Find(3), nullptr);
}

TEST(SnapshotExchange, TheReaderKeepsItsSnapshotUntilANewerOneIsPublished)
{
    SnapshotExchange<int> exchange;
    // Null until something is published. Later, TakeNewest repeats the current snapshot when
    // nothing newer has come, as the second call after the 2 shows.
    EXPECT_EQ(exchange.TakeNewest(), nullptr);
    exchange.Publish(std::make_unique<int>(1));
    exchange.Publish(std::make_unique<int>(2)); // the first one was never taken
    ASSERT_NE(exchange.TakeNewest(), nullptr);
    EXPECT_EQ(*exchange.Current(), 2);
    EXPECT_EQ(*exchange.TakeNewest(), 2);
    // More snapshots than the reader can hand back before the publisher frees them.
    for (int n = 3; n < 3 + 3 * static_cast<int>(SnapshotExchange<int>::kRetiredCapacity); ++n) {
        // Each take retires the snapshot before it. At three times the retired capacity the loop
        // only gets through if those places are freed along the way.
        exchange.Publish(std::make_unique<int>(n));
        EXPECT_EQ(*exchange.TakeNewest(), n);
    }
    EXPECT_FALSE(exchange.Pending());
}

} // namespace
