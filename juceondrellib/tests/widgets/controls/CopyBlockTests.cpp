// The block copy button: its "Copy to" menu, the copy signals inside one
// undo transaction, the block order translation and its build errors.
#include "ComboboxTestSupport.h"
#include "UndoTestSupport.h"

#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "widgets/controls/CopyBlockComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CopyBlockComponent;

// Records the transactions: "begin <name>", "end".
class RecordingUndo : public NullUndoSystem {
public:
    // Only the name and the order of calls are recorded; the flag is ignored here and in
    // EndTransaction.
    void BeginTransaction(const std::string& name, bool) override
    {
        calls.push_back("begin " + name);
        open = true;
    }
    void EndTransaction(bool) override
    {
        calls.push_back("end");
        open = false;
    }
    // Lets the button find out whether it has to open a transaction of its own or can join the
    // current one.
    bool IsTransactionOpen() const override { return open; }
    std::vector<std::string> calls;
    // Public so that a test can pretend a transaction was begun elsewhere, without adding a call
    // to the record.
    bool open = false;
};

// Hands the recording undo system to whatever is built with this manager, so the transactions of a
// copy can be read back by the tests.
class UndoPresetManager : public Ondrel::IPresetManager {
public:
    UndoPresetManager() : IPresetManager(std::make_unique<Ondrel::PresetLoader>()) {}
    Ondrel::JuceOndrelLib::IUndoSystem* GetUndoSystem() override { return &undo; }
    RecordingUndo undo;
};

// Joins two records, the transactions from the preset manager and the signals from the journal,
// which Events empties together.
class CopyBlockTest : public ::testing::Test {
protected:
    // Each build of one bench names its button anew.
    CopyBlockComponent& Build(const std::string& attributes, const std::string& name = "copy")
    {
        // Throws because the method returns a reference: the fatal assertions of the test library
        // need a function returning void.
        if (!mBench.Build("<copyblockcomp title='" + name + "' x='0' y='0' w='20' h='20' " + attributes + "/>"))
            throw std::runtime_error(mBench.Error());
        auto& copy = mBench.Get<CopyBlockComponent>(name);
        // Both signals are watched as soon as the button exists, before a test can press it.
        mJournal.Watch<int, int>(copy, "PerformCopyPaste");
        mJournal.Watch<>(copy, "CopyItemClickedVoid");
        return copy;
    }
    // What one press shows, then the answer's signals and transactions.
    std::vector<std::string> Press(CopyBlockComponent& copy, int answer)
    {
        // The answer has to be queued before the press, as the menu is shown and answered during
        // mouseDown. An answer of 0 stands for a dismissed menu.
        MenuRecorder menus;
        menus.Answer(answer);
        copy.mouseDown(MouseAt(copy));
        return menus.Last();
    }
    // Empties both records, so each call returns just what happened since the previous one. An
    // expected order within the result says nothing about whether a signal came before the end of
    // a transaction.
    std::vector<std::string> Events()
    {
        std::vector<std::string> events = mPresets.undo.calls;
        mPresets.undo.calls.clear();
        for (const std::string& signal : mJournal.Take())
            events.push_back(signal);
        return events;
    }

    // Declared before the bench, which is given its address: it is built first and destroyed last.
    UndoPresetManager mPresets;
    ButtonBench mBench{&mPresets};
    SignalJournal mJournal;
};

TEST_F(CopyBlockTest, MenuOfTheOtherBlocksAndOneTransactionPerCopy)
{
    // The index attribute counts from 1, so this button belongs to block B. Its own block is left
    // out of the menu, and the ids are block numbers counted from 1, which leaves 1 for A and 3
    // for C. The signal counts from 0: choosing 3 from B gives (1,2).
    CopyBlockComponent& copy = Build("index='2' nb-blocks='3' use-letters='true' block-name='X'");
    EXPECT_EQ(Press(copy, 3), (std::vector<std::string>{"1:Copy to X A", "3:Copy to X C"}));
    // The journal records signals as they come; transactions are listed first, then the signals.
    EXPECT_EQ(Events(), (std::vector<std::string>{"begin Copy X B into X C", "end", "PerformCopyPaste(1,2)",
                                                  "CopyItemClickedVoid()"}));
    EXPECT_FALSE(mPresets.undo.open);

    Press(copy, 0); // dismissed
    EXPECT_TRUE(Events().empty()) << "no signal, no transaction";

    mPresets.undo.open = true; // a copy inside a transaction already open joins it
    // The second argument is the id of the first menu item, so the chosen block is the difference:
    // 1 - 1 = 0.
    copy.OnCopyMenuItemChosen(1, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"PerformCopyPaste(1,0)", "CopyItemClickedVoid()"}));
    EXPECT_TRUE(mPresets.undo.open) << "not closed by the copy";
    // 4 - 1 = 3 lies outside blocks 0 to 2 and is ignored, while 7 - 5 = 2 is valid. The single
    // pair of signals expected afterwards comes from the second call, again without a transaction
    // because one is still open.
    copy.OnCopyMenuItemChosen(4, 1); // a foreign id
    copy.OnCopyMenuItemChosen(7, 5); // below its first id... c = 2 is ours
    EXPECT_EQ(Events(), (std::vector<std::string>{"PerformCopyPaste(1,2)", "CopyItemClickedVoid()"}));
}

TEST_F(CopyBlockTest, BlockLabels)
{
    CopyBlockComponent& letters = Build("index='1' nb-blocks='30' use-letters='1' block-name='L'");
    // Letters cover blocks 0 to 25. Past Z, or below zero, the label is "0" even when the block
    // exists, as block 26 does here.
    const std::pair<int, const char*> labels[] = {{0, "A"}, {25, "Z"}, {26, "0"}, {29, "0"}, {-1, "0"}};
    for (const auto& [block, label] : labels)
        EXPECT_EQ(letters.GetBlockLabel(block), label) << block;
    CopyBlockComponent& numbers = Build("index='1' nb-blocks='3' block-name='Part'", "numbers");
    EXPECT_EQ(Press(numbers, 0), (std::vector<std::string>{"2:Copy to Part 2", "3:Copy to Part 3"}));
    // Index names are separated by commas and menu names by semicolons. The empty piece between
    // two commas is dropped, so three names remain for three blocks and block 2 is "Noise".
    CopyBlockComponent& named = Build("index='1' nb-blocks='3' block-name='Osc' index-names='Sub,Main,,Noise' "
                                      "menu-item-names='One;Two;Three'", "named");
    EXPECT_EQ(named.GetBlockLabel(2), "Noise");
    EXPECT_EQ(Press(named, 0), (std::vector<std::string>{"2:Two", "3:Three"})) << "exact names, no prefix";

    // Fewer names than blocks through the slot: the menu stops at their end.
    CallSlot<void(const std::string&)>(named, "SetMenuItemNames", std::string("Only;Two"));
    // Block 1 is the button's own and block 3 has no name left, so one item remains, still with id
    // 2. The slot accepts a count that the build would refuse.
    EXPECT_EQ(Press(named, 0), (std::vector<std::string>{"2:Two"}));
}

TEST_F(CopyBlockTest, DestinationThroughTheBlockOrder)
{
    // The order needs one byte per block, so its size matches the nb-blocks of 3 below.
    mBench.mParameters = {FakeParameter{"Order"}};
    mBench.mParameters[0].dataSize = 3;
    mBench.mParameters[0].data = {0, 1, 2};
    CopyBlockComponent& copy = Build("param='Order' index='1' nb-blocks='3' block-name='Fx'");
    EXPECT_EQ(copy.GetOrder(), (std::vector<uint8_t>{0, 1, 2})) << "the identity after loading";
    struct Case {
        std::vector<char> order;
        int index;
        int chosenBlock; // c
        int destination;
    };
    // The chosen block is first turned into its place among the other blocks, then looked up in
    // the order with the own block removed. For order 2, 0, 1 seen from block 0 the others are 2,
    // 1: block 1 is the first place and gives 2, block 2 is the second and gives 1. With an empty
    // order the place itself is the destination.
    const Case cases[] = {
        {{2, 0, 1}, 1, 1, 2}, // r = 0, others 2, 1
        {{2, 0, 1}, 1, 2, 1},
        {{}, 1, 2, 1},        // an empty order: r
        {{}, 2, 0, 0},
        {{1, 0, 2}, 2, 2, 2}, // r = 1: others 0, 2
        {{0, 1}, 1, 2, 0},    // a short order: filler 0 equals the own block: the own place's byte
    };
    for (const Case& c : cases) {
        // The new order reaches the button only in two steps: the controller is given the bytes,
        // then the view is told to read them. Both come before the choice that uses them.
        ButtonBench::ControllerOf(copy).SetDataFromHost(c.order);
        copy.UpdateViewFromModel(-1);
        CallSlot<void(int)>(copy, "SetIndex", c.index);
        copy.OnCopyMenuItemChosen(c.chosenBlock + 1, 1);
        const auto events = Events();
        // The first two events are the begin and end of the transaction, so the copy signal is the
        // third. The count is a fatal check because the next line indexes into the list.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events[2], "PerformCopyPaste(" + std::to_string(c.index - 1) + "," + std::to_string(c.destination) +
                                 ")")
            << c.index << " " << c.chosenBlock;
    }
}

TEST_F(CopyBlockTest, BuildErrors)
{
    // "Value" carries no data bytes and "Big" has four for three blocks, one for each of the two
    // parameter errors.
    mBench.mParameters = {FakeParameter{"Value"}, FakeParameter{"Big"}};
    mBench.mParameters[1].dataSize = 4;
    mBench.mParameters[1].data = {0, 1, 2, 3};
    const std::pair<const char*, const char*> cases[] = {
        {"param='Value' index='1' nb-blocks='3' block-name='X'", "CopyBlockComponent: parameter should be a data."},
        {"param='Big' index='1' nb-blocks='3' block-name='X'",
         "CopyBlockComponent: parameter data size > number of slot. Should be 3 bytes."},
        {"index='1' nb-blocks='3' block-name='X' index-names='a,b'",
         "CopyBlockComponent: index names must contain as many indexes as the number of blocks"},
        {"index='1' nb-blocks='3' block-name='X' menu-item-names='a;b'",
         "The number of item names (2) must be the same than the number of block (3)"},
        {"nb-blocks='3' block-name='X'", "Attribute (index) required not defined"},
        {"index='1' nb-blocks='3'", "Attribute (block-name) required not defined"},
    };
    for (const auto& [attributes, error] : cases) {
        EXPECT_FALSE(mBench.Build(std::string("<copyblockcomp title='copy' x='0' y='0' w='20' h='20' ") + attributes +
                                  "/>"))
            << attributes;
        // The whole message is compared, so each case must fail for its own reason and not for an
        // earlier check.
        EXPECT_EQ(mBench.Error(), error) << attributes;
    }
}

} // namespace
