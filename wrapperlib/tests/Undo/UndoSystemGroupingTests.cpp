/*
 * Checks when successive changes share a transaction and when a new one starts. Timelines of
 * changes and gestures are replayed on the hand-moved clock and the transaction names compared; a
 * name shows which changes were grouped and the old and new value each was folded to. Further
 * tests cover what overrides the 120 ms window, namely explicit and continued transactions and
 * pending names. The last ones follow the undo-order flag, set directly or once the history is
 * idle.
 */
#include "UndoSystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::UndoSystem;

constexpr uint32_t P1 = FakeParamStore::kInternal | 1u;
constexpr uint32_t P2 = FakeParamStore::kInternal | 2u;

struct Event {
    enum class Kind { Change, GestureBegin, GestureEnd };
    Kind kind;
    // Counted from the start of the timeline, not from the previous event, so the events of a case
    // must be listed in ascending time.
    int64_t atMs;
    uint32_t param;
    float value = 0.0f;
};

Event C(int64_t atMs, uint32_t param, float value)
{
    return {Event::Kind::Change, atMs, param, value};
}
Event B(int64_t atMs, uint32_t param)
{
    return {Event::Kind::GestureBegin, atMs, param};
}
Event E(int64_t atMs, uint32_t param)
{
    return {Event::Kind::GestureEnd, atMs, param};
}

struct GroupingCase {
    const char* title;
    std::vector<Event> events;
    std::vector<std::string> transactions;
};

class UndoSystemGroupingTest : public UndoSystemFixture, public ::testing::WithParamInterface<GroupingCase> {};

TEST_P(UndoSystemGroupingTest, FormsTheTransactionsOfTheTimeline)
{
    int64_t elapsedMs = 0;
    for (const Event& event : GetParam().events) {
        environment.AdvanceMs(event.atMs - elapsedMs);
        elapsedMs = event.atMs;
        switch (event.kind) {
        case Event::Kind::Change: Change(event.param, event.value); break;
        case Event::Kind::GestureBegin: undo.OnParamGestureBegin(event.param); break;
        case Event::Kind::GestureEnd: undo.OnParamGestureEnd(event.param); break;
        }
    }
    EXPECT_EQ(TransactionNames(), GetParam().transactions) << GetParam().title;
    // With nothing undone the current index stands behind the last transaction, even when a
    // timeline leaves none and both are 0.
    EXPECT_EQ(undo.GetCurrentIndex(), undo.GetTransactionCount());
}

// A transaction without a name of its own shows the names of its changes joined by a bar.
const char* const kFirstTwo = "P1 : 0.000 > 0.100 | P2 : 0.000 > 0.200";

// The window is open at 119 ms and closed at 120 ms. A gesture holds its transaction open however
// long it lasts, and its end restarts the window: a change at 2100 ms joins a gesture ended at
// 2000 ms. A gesture without a change restarts nothing, so a change at 650 ms stands alone
// although that gesture ended at 600 ms, as the last change was at 0 ms.
INSTANTIATE_TEST_SUITE_P(
    Timelines, UndoSystemGroupingTest,
    ::testing::Values(
        GroupingCase{"changes 50 ms apart group, 200 ms later starts anew",
                     {C(0, P1, 0.1f), C(50, P2, 0.2f), C(250, P1, 0.3f)},
                     {kFirstTwo, "P1 : 0.100 > 0.300"}},
        GroupingCase{"119 ms still groups", {C(0, P1, 0.1f), C(119, P2, 0.2f)}, {kFirstTwo}},
        GroupingCase{"120 ms starts anew",
                     {C(0, P1, 0.1f), C(120, P2, 0.2f)},
                     {"P1 : 0.000 > 0.100", "P2 : 0.000 > 0.200"}},
        GroupingCase{"a parameter changed twice folds into its first change",
                     {C(0, P1, 0.1f), C(50, P2, 0.2f), C(100, P1, 0.4f)},
                     {"P1 : 0.000 > 0.400 | P2 : 0.000 > 0.200"}},
        GroupingCase{"a change folded back to its old value goes",
                     {C(0, P1, 0.1f), C(50, P2, 0.2f), C(100, P1, 0.0f)},
                     {"P2 : 0.000 > 0.200"}},
        GroupingCase{"a slow knob gesture is one change from its start to its end",
                     {B(0, P1), C(10, P1, 0.1f), C(600, P1, 0.2f), C(2000, P1, 0.3f), C(4000, P1, 0.5f),
                      E(4100, P1)},
                     {"P1 : 0.000 > 0.500"}},
        GroupingCase{"a gesture that ends where it started leaves no transaction",
                     {B(0, P1), C(10, P1, 0.3f), C(900, P1, 0.0f), E(1000, P1)},
                     {}},
        GroupingCase{"a gesture opened within the window joins the previous change",
                     {C(0, P2, 0.2f), B(50, P1), C(60, P1, 0.1f), C(900, P1, 0.3f), E(1000, P1)},
                     {"P2 : 0.000 > 0.200 | P1 : 0.000 > 0.300"}},
        GroupingCase{"a gesture opened later starts its own transaction",
                     {C(0, P2, 0.2f), B(500, P1), C(510, P1, 0.1f), C(900, P1, 0.3f), E(1000, P1)},
                     {"P2 : 0.000 > 0.200", "P1 : 0.000 > 0.300"}},
        GroupingCase{"the window restarts when the gesture ends",
                     {B(0, P1), C(10, P1, 0.1f), E(2000, P1), C(2100, P2, 0.2f), C(2300, P2, 0.4f)},
                     {kFirstTwo, "P2 : 0.200 > 0.400"}},
        GroupingCase{"overlapping gestures form one transaction",
                     {B(0, P1), C(10, P1, 0.1f), B(500, P2), C(600, P2, 0.2f), E(700, P1), C(1500, P2, 0.3f),
                      E(1600, P2)},
                     {"P1 : 0.000 > 0.100 | P2 : 0.000 > 0.300"}},
        GroupingCase{"a gesture without a change does not restart the window",
                     {C(0, P1, 0.1f), B(500, P2), E(600, P2), C(650, P1, 0.2f)},
                     {"P1 : 0.000 > 0.100", "P1 : 0.100 > 0.200"}}),
    [](const ::testing::TestParamInfo<GroupingCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(UndoSystemFixture, ChangingAfterAnUndoDropsTheRedoHistory)
{
    Change(P1, 0.1f);
    environment.AdvanceMs(500);
    Change(P1, 0.2f);
    undo.Undo();
    ASSERT_TRUE(undo.CanRedo());
    // The pause also gets past the quiet period after the undo, in which the change would be taken
    // for an echo and not recorded.
    environment.AdvanceMs(500);
    Change(P2, 0.3f);
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(TransactionNames(), (std::vector<std::string>{"P1 : 0.000 > 0.100", "P2 : 0.000 > 0.300"}));
}

TEST_F(UndoSystemFixture, ExplicitTransactionsKeepTheirNameAndOrder)
{
    // The false asks for undoing in recorded order, which the ids in the applied log confirm
    // below.
    undo.BeginTransaction("Randomize", false);
    for (uint32_t param : {P1, P2, FakeParamStore::kInternal | 3u}) {
        Change(param, 0.5f);
        environment.AdvanceMs(1000); // an open transaction ignores the window
    }
    undo.EndTransaction(true);
    ASSERT_EQ(TransactionNames(), std::vector<std::string>{"Randomize"});

    undo.Undo();
    ASSERT_EQ(store.applied.size(), 3u);
    EXPECT_EQ(store.applied[0].id, P1) << "undone from the first change to the last";
    EXPECT_EQ(store.applied[2].id, FakeParamStore::kInternal | 3u);
    // Puts the values back to 0.5, from which the changes below start. The redo is followed by a
    // quiet period, hence the 200 ms before recording goes on.
    undo.Redo();

    // EndTransaction(true): a change within the window still joins.
    environment.AdvanceMs(200);
    undo.BeginTransaction("Second", true);
    Change(P1, 0.6f);
    undo.EndTransaction(true);
    environment.AdvanceMs(100);
    Change(P2, 0.7f);
    // EndTransaction(false): the next change starts a new transaction even within the window.
    undo.BeginTransaction("Third", true);
    Change(P1, 0.8f);
    undo.EndTransaction(false);
    environment.AdvanceMs(10);
    Change(P2, 0.9f);
    // P2 appears as 0.7 to 0.9 because its change to 0.7, made 100 ms after "Second" was closed,
    // went into that transaction without altering its name.
    EXPECT_EQ(TransactionNames(), (std::vector<std::string>{"Randomize", "Second", "Third",
                                                            "P2 : 0.700 > 0.900"}));
}

TEST_F(UndoSystemFixture, APendingNameNamesOnlyAChangeWithinTheWindow)
{
    Change(P1, 0.1f);
    environment.AdvanceMs(10);
    // The name forces a new transaction: the change to P2 comes 60 ms after the one to P1 and
    // would otherwise have joined it.
    undo.SetPendingName("Pitch Random Generation");
    EXPECT_TRUE(undo.HasRecentName());
    EXPECT_FALSE(undo.WouldStartNewTransaction()) << "a pending name is not considered";
    environment.AdvanceMs(50);
    Change(P2, 0.2f);
    environment.AdvanceMs(50);
    Change(P2, 0.3f);
    // Only 100 ms have passed since the name was set, so it is gone because it was used and not
    // because it expired.
    EXPECT_FALSE(undo.HasRecentName()) << "a recorded change consumes the name";

    environment.AdvanceMs(500);
    undo.SetPendingName("Forgotten");
    environment.AdvanceMs(130);
    EXPECT_FALSE(undo.HasRecentName());
    Change(P1, 0.4f);
    EXPECT_EQ(TransactionNames(),
              (std::vector<std::string>{"P1 : 0.000 > 0.100", "Pitch Random Generation", "P1 : 0.100 > 0.400"}));
}

TEST_F(UndoSystemFixture, AnOpenTransactionIgnoresAPendingNameAndGroupsWithoutTime)
{
    undo.BeginTransaction("Track 3 Convert To Synthesis", false);
    undo.SetPendingName("Ignored");
    // The open transaction has a name already, so the pending one is not even reported.
    EXPECT_FALSE(undo.HasRecentName());
    Change(P1, 0.1f);
    environment.AdvanceMs(5000);
    EXPECT_FALSE(undo.WouldStartNewTransaction());
    Change(P2, 0.2f);
    undo.EndTransaction(true);
    EXPECT_EQ(TransactionNames(), std::vector<std::string>{"Track 3 Convert To Synthesis"});
    environment.AdvanceMs(5000);
    EXPECT_TRUE(undo.WouldStartNewTransaction());
}

TEST_F(UndoSystemFixture, ContinueTransactionAddsToTheLastOne)
{
    Change(P1, 0.1f);
    environment.AdvanceMs(1000);
    // Reopens the last transaction although its window closed long ago. It stays open until
    // EndTransaction, and its name is still built from its changes.
    undo.ContinueTransaction();
    Change(P2, 0.2f);
    undo.EndTransaction(true);
    EXPECT_EQ(TransactionNames(), std::vector<std::string>{kFirstTwo});
}

TEST_F(UndoSystemFixture, ReverseUndoOrderGoesToTheNextOrTheNewestTransaction)
{
    Change(P1, 0.1f);
    undo.BeginTransaction("Open", true);
    // The transaction begun above does not exist until its first change, so the flag waits for it
    // and replaces the true given to BeginTransaction.
    undo.SetReverseUndoOrder(false); // a new transaction is forced: it gets the flag
    Change(P2, 0.2f);
    undo.EndTransaction(true);
    // GetTransaction counts from 0 for the oldest transaction, whereas GetTransactionName has the
    // initial state at 0 and the oldest transaction at 1.
    EXPECT_TRUE(undo.GetTransaction(0).IsReverseUndoOrder());
    EXPECT_FALSE(undo.GetTransaction(1).IsReverseUndoOrder());

    undo.SetReverseUndoOrder(true); // nothing forced: the newest transaction
    EXPECT_TRUE(undo.GetTransaction(1).IsReverseUndoOrder());
}

} // namespace

namespace {

// A commit of the undo-order flag lands only when the history is idle: not
// within the grouping window of a change, not while recording is off, and not
// within 3 s of the last commit.
TEST_F(UndoSystemFixture, CommitIfIdleStoresTheFlagOnlyWhenTheHistoryIsIdle)
{
    const auto reversed = [this] { return undo.GetTransaction(0).IsReverseUndoOrder(); };
    Change(P1, 0.1f);
    ASSERT_EQ(undo.GetTransactionCount(), 1);
    // The starting flag is read rather than assumed, and each commit asks for the opposite of what
    // is stored, so a refused commit can be told from a stored one.
    const bool initial = reversed();
    undo.CommitIfIdle(initial ? 0 : 1);
    EXPECT_EQ(reversed(), initial) << "within the grouping window of the change";
    environment.AdvanceMs(200);
    undo.SetEnabled(false);
    undo.CommitIfIdle(initial ? 0 : 1);
    EXPECT_EQ(reversed(), initial) << "recording off";
    undo.SetEnabled(true);
    undo.CommitIfIdle(initial ? 0 : 1);
    EXPECT_EQ(reversed(), !initial) << "idle: stored";
    environment.AdvanceMs(1000);
    undo.CommitIfIdle(initial ? 1 : 0);
    EXPECT_EQ(reversed(), !initial) << "within 3 s of the last commit";
    // This is 3100 ms after the stored commit but 2100 ms after the refused one, so a refused
    // attempt does not restart the 3 s.
    environment.AdvanceMs(2100);
    undo.CommitIfIdle(initial ? 1 : 0);
    EXPECT_EQ(reversed(), initial) << "3 s later: stored again";
}

} // namespace
