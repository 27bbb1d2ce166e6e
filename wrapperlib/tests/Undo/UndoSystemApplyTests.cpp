/*
 * Checks how an undo system moves through its history: values written back, changes refused during
 * and shortly after an application, retries, exceptions and preset loads. The tests record mostly
 * through the fixture's Change, which writes the new value to the store even when the undo system
 * refused the change, so the next change starts from that value. The clock moves by hand and
 * posted tasks run when RunPosted is called, so windows and retries are stepped explicitly.
 * Function changes and preset loads go to two separate logs.
 */
#include "UndoSystemTestSupport.h"

#include "Preset/data/PresetData.h"
#include "Undo/PresetUndoableChange.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Ondrel::PresetData;
using Ondrel::WrapperLib::IPresetUndoTarget;
using Ondrel::WrapperLib::PresetUndoableChange;
using Ondrel::WrapperLib::UndoableChange;
using Ondrel::WrapperLib::UndoSystem;

constexpr uint32_t P1 = FakeParamStore::kInternal | 1u;
constexpr uint32_t P2 = FakeParamStore::kInternal | 2u;

struct CountingListener : Ondrel::JuceOndrelLib::IUndoSystem::Listener {
    void OnUndoSystemChanged() override { ++calls; }
    int calls = 0;
};


class UndoSystemApplyTest : public UndoSystemFixture {
protected:
    // A change that logs its calls under its name.
    void AddLogged(const std::string& name)
    {
        undo.AddChange([this, name] { calls.push_back("redo " + name); return true; },
                       [this, name] { calls.push_back("undo " + name); return true; }, name);
    }
    // A preset load whose undo and redo land in the same call log.
    void AddPresetLoad(const std::string& before, const std::string& after)
    {
        // AddChange takes the pointer by reference, so the variable needs the base type. A stored
        // change leaves it null, which the assertion relies on.
        std::unique_ptr<UndoableChange> change =
            std::make_unique<PresetUndoableChange>(presetSide, Named(before), Named(after),
                                                   PresetUndoableChange::Marks{}, 0);
        undo.AddChange(change);
        ASSERT_EQ(change, nullptr) << "stored";
    }
    std::vector<std::string> PresetCalls() const
    {
        // Each load is logged between a save and a delete; those are left out so that the expected
        // lists name the loads alone.
        std::vector<std::string> loads;
        for (const std::string& entry : presetSide.log)
            if (entry.rfind("load ", 0) == 0)
                loads.push_back(entry);
        return loads;
    }
    void NextTransaction() { environment.AdvanceMs(500); }

    std::vector<std::string> calls;
    FakePresetSide presetSide;
    CountingListener listener;
};

TEST_F(UndoSystemApplyTest, UndoAndRedoApplyTheValuesAndTheirEchoesAreNotRecorded)
{
    Change(P1, 0.1f);
    NextTransaction();
    Change(P1, 0.2f);

    undo.Undo();
    EXPECT_EQ(store.Float(P1), 0.1f);
    EXPECT_FALSE(undo.IsApplying());
    EXPECT_EQ(undo.GetCurrentIndex(), 1);
    EXPECT_FALSE(undo.WouldStartNewTransaction()) << "the gate is closed after a step";

    environment.AdvanceMs(100);
    Change(P2, 0.5f); // an echo of the applied value within 120 ms
    EXPECT_EQ(undo.GetTransactionCount(), 2);
    EXPECT_TRUE(undo.CanRedo());

    environment.AdvanceMs(30);
    undo.Redo();
    EXPECT_EQ(store.Float(P1), 0.2f);
    undo.GoToTransaction(0);
    EXPECT_EQ(store.Float(P1), 0.0f);
    EXPECT_EQ(undo.GetCurrentIndex(), 0);
    undo.GoToTransaction(3); // beyond the history
    EXPECT_EQ(undo.GetCurrentIndex(), 0);

    environment.AdvanceMs(130);
    // P2 has held 0.5 since the unrecorded echo, so this change goes from 0.5 to 0.5. It still
    // forms a transaction, and with index 0 current it replaces both undone ones.
    Change(P2, 0.5f);
    EXPECT_EQ(undo.GetTransactionCount(), 1) << "a change after the quiet period drops the redo history";
}

TEST_F(UndoSystemApplyTest, ClearEmptiesTheHistoryAndRecordsNothingForThreeSeconds)
{
    undo.AddListener(&listener);
    Change(P1, 0.1f);
    listener.calls = 0;
    undo.Clear();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(undo.GetTransactionCount(), 0);
    // Index 0 names the state before the first transaction and survives a clear; an index beyond
    // the history gives an empty name.
    EXPECT_EQ(undo.GetTransactionName(0), "Initial State");
    EXPECT_EQ(undo.GetTransactionName(1), "");

    // The two steps reach 2999 ms and 3001 ms after the clear, one on each side of the limit.
    environment.AdvanceMs(2999);
    Change(P1, 0.2f);
    EXPECT_EQ(undo.GetTransactionCount(), 0);
    environment.AdvanceMs(2);
    Change(P1, 0.3f);
    EXPECT_EQ(undo.GetTransactionCount(), 1);
}

TEST_F(UndoSystemApplyTest, DisabledRecordsNothing)
{
    undo.SetEnabled(false);
    Change(P1, 0.1f);
    EXPECT_EQ(undo.GetTransactionCount(), 0);
    EXPECT_FALSE(undo.WouldStartNewTransaction());
    undo.SetEnabled(true);
    Change(P1, 0.2f);
    EXPECT_EQ(undo.GetTransactionCount(), 1);
}

TEST_F(UndoSystemApplyTest, AChangeThatCannotApplyYetIsRetriedOnLaterTurns)
{
    int asked = 0;
    // The undo function fails twice and succeeds on its third call, so the step needs the call
    // from Undo and two later turns.
    undo.AddChange([] { return true; }, [&asked] { return ++asked == 3; }, "late");
    undo.AddListener(&listener);

    undo.Undo();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(undo.IsApplying());
    NextTransaction();
    Change(P1, 0.5f);
    EXPECT_EQ(undo.GetTransactionCount(), 1) << "nothing is recorded while applying";
    // Both requests are dropped while the undo is unfinished: the next turn asks once more, and
    // the index ends at 0, not 1.
    undo.Redo();
    undo.GoToTransaction(1);

    // RunPosted takes the queue as it stands, so a retry posted during this turn waits for the
    // next one and the function is asked once per turn.
    environment.RunPosted();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(listener.calls, 0);
    environment.RunPosted();
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(undo.IsApplying());
    EXPECT_EQ(undo.GetCurrentIndex(), 0);
    EXPECT_EQ(listener.calls, 1) << "told once, at the end";
    environment.RunPosted();
    EXPECT_EQ(asked, 3);
}

TEST_F(UndoSystemApplyTest, ClearOrDestructionEndsADeferredApplication)
{
    int asked = 0;
    // Success would take six calls, so the application is still open when Clear comes, with its
    // retry left in the queue.
    undo.AddChange([] { return true; }, [&asked] { return ++asked > 5; }, "late");
    undo.Undo();
    undo.Clear();
    environment.RunPosted();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(undo.IsApplying());

    // A second system is needed because the fixture's own cannot be destroyed within a test and
    // records nothing for 3 s after Clear.
    auto owned = std::make_unique<UndoSystem>(environment.Clock(), environment.Poster());
    owned->AddChange([] { return true; }, [&asked] { return false; }, "never");
    owned->Undo();
    owned.reset();
    environment.RunPosted(); // the retry finds no undo system
    EXPECT_EQ(asked, 1);
}

TEST_F(UndoSystemApplyTest, AChangeThatThrowsEndsTheApplication)
{
    Change(P1, 0.1f);
    NextTransaction();
    // Empty functions are accepted here; it is calling one that throws.
    undo.AddChange(nullptr, nullptr, "empty");
    EXPECT_THROW(undo.Undo(), std::bad_function_call);
    EXPECT_FALSE(undo.IsApplying()) << "the history stays usable";
    EXPECT_EQ(undo.GetCurrentIndex(), 2);
    // The jump begins with the newest transaction, which throws again, so the undo of P1 is not
    // reached and P1 keeps 0.1.
    EXPECT_THROW(undo.GoToTransaction(0), std::bad_function_call);
    EXPECT_EQ(store.Float(P1), 0.1f);
}

struct PresetShortcutCase {
    bool reverseUndoOrder;
    // The function calls come first and the preset loads after them, because the test joins two
    // logs; the list does not tell the order between the two kinds.
    std::vector<std::string> undoCalls;
};

class UndoPresetShortcutTest : public UndoSystemApplyTest, public ::testing::WithParamInterface<PresetShortcutCase> {};

// Three transactions, the oldest holding a, a preset load, b; then c; then d.
TEST_P(UndoPresetShortcutTest, StepsOverWhatAPresetLoadMakesIrrelevant)
{
    undo.BeginTransaction("", GetParam().reverseUndoOrder);
    AddLogged("a");
    AddPresetLoad("Before", "After");
    AddLogged("b");
    undo.EndTransaction(false);
    NextTransaction();
    AddLogged("c");
    NextTransaction();
    AddLogged("d");
    ASSERT_EQ(undo.GetTransactionCount(), 3);

    // The undo passes d, then c, then the first transaction. What is undone before the load would
    // be overwritten by it and is skipped: d, c and b when the order is reversed, d, c and a when
    // it is not.
    undo.GoToTransaction(0);
    std::vector<std::string> undone = calls;
    for (const std::string& load : PresetCalls())
        undone.push_back(load);
    EXPECT_EQ(undone, GetParam().undoCalls);
    // Skipped changes count as undone too, so the redo below starts from the very beginning of the
    // history.
    for (uint32_t index = 0; index < 3; ++index)
        EXPECT_EQ(undo.GetTransaction(index).GetAppliedCount(), 0);

    calls.clear();
    presetSide.log.clear();
    environment.AdvanceMs(200);
    // Redo runs from the oldest change in both cases: a comes before the load and is skipped,
    // while b, c and d come after it and run.
    undo.GoToTransaction(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"redo b", "redo c", "redo d"})) << "a is never redone";
    EXPECT_EQ(PresetCalls(), std::vector<std::string>{"load /tmp/undo/After"});
    EXPECT_EQ(undo.GetCurrentIndex(), 3);
}

INSTANTIATE_TEST_SUITE_P(UndoOrders, UndoPresetShortcutTest,
                         ::testing::Values(PresetShortcutCase{true, {"undo a", "load /tmp/undo/Before"}},
                                           PresetShortcutCase{false, {"undo b", "load /tmp/undo/Before"}}));

TEST_F(UndoSystemApplyTest, APresetLoadIsOneStepWithItsName)
{
    AddPresetLoad("Init", "Warm Pad");
    EXPECT_EQ(undo.GetTransactionName(1), "Preset Load : Warm Pad");
    undo.Undo();
    EXPECT_EQ(presetSide.log, (std::vector<std::string>{"save Init", "load /tmp/undo/Init", "delete"}));
}

TEST_F(UndoSystemApplyTest, APresetThatIsNotLoadedBackKeepsItsStep)
{
    AddPresetLoad("Init", "Warm Pad");
    // The fake still logs the load but returns false, which the change turns into an exception.
    presetSide.loads = false;
    EXPECT_THROW(undo.Undo(), std::runtime_error);
    EXPECT_FALSE(undo.IsApplying()) << "the history stays usable";
    EXPECT_EQ(undo.GetCurrentIndex(), 1) << "the load's step is still to undo";
    EXPECT_EQ(presetSide.log, (std::vector<std::string>{"save Init", "load /tmp/undo/Init", "delete"}))
        << "not marked modified, and the temporary file gone";
    presetSide.loads = true;
    undo.Undo();
    EXPECT_EQ(undo.GetCurrentIndex(), 0);
}

struct PresetNameCase {
    // 0 stands for the whole preset. From 1 on it picks slots[part - 1], so part 2 reads Lead, and
    // part 3 of two slots gives an empty name.
    int32_t part;
    std::string explicitName;
    std::string expected;
};

class PresetUndoNameTest : public ::testing::TestWithParam<PresetNameCase> {};

TEST_P(PresetUndoNameTest, NamesTheLoad)
{
    FakePresetSide side;
    PresetData after = Named("Multi");
    after.slots.resize(2);
    after.slots[0].name = "Bass";
    after.slots[1].name = "Lead";
    const PresetUndoableChange change(side, Named("Old"), after, {}, GetParam().part, GetParam().explicitName);
    EXPECT_EQ(change.GetName(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Parts, PresetUndoNameTest,
                         ::testing::Values(PresetNameCase{0, "", "Preset Load : Multi"},
                                           PresetNameCase{1, "", "Preset Load (Part 1) : Bass"},
                                           PresetNameCase{2, "", "Preset Load (Part 2) : Lead"},
                                           PresetNameCase{3, "", "Preset Load (Part 3) : "},
                                           PresetNameCase{2, "Swap Parts", "Swap Parts"}));

TEST(PresetUndoableChangeTest, MarksModifiedAsToldAndCleansUpWithoutABrowser)
{
    FakePresetSide side;
    // The first mark belongs to the undo and the second to the redo, so the log has "modified 0"
    // after loading Old and nothing of the kind after loading New.
    PresetUndoableChange change(side, Named("Old"), Named("New"), {true, false}, 0);
    EXPECT_TRUE(change.Undo());
    EXPECT_TRUE(change.Redo());
    EXPECT_EQ(side.log, (std::vector<std::string>{"save Old", "load /tmp/undo/Old", "delete", "modified 0", "save New",
                                                  "load /tmp/undo/New", "delete"}));
    EXPECT_FALSE(change.MergeWith(change));
    EXPECT_FALSE(change.IsNoOp());

    side.log.clear();
    // The fake now throws before it logs a load, so the log shows the save followed directly by
    // the delete, which has to happen although the load failed.
    side.hasBrowser = false;
    EXPECT_THROW(change.Redo(), std::runtime_error);
    EXPECT_EQ(side.log, (std::vector<std::string>{"save New", "delete"})) << "the temporary file does not stay";
}

} // namespace
