// The parameter block modifier: its families, ignore lists and groups from
// the declaration, and the reset, cut, copy and swap of module instances,
// over shared parameters.
#include "LogLines.h"
#include "actions/ParamStateTestSupport.h"

#include "actions/params/ParamBlockModifier.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ParamBlockModifier;

// 0-15 A<i>_<j> (i 1-4, j 0-3, defaults 0.5, resettable); 16-19 B1-B4; 20-23 CA_0, CA_1, CB_0, CB_1;
// 24-27 D1-D4 (data, 4 bytes, resettable); 28-29 P1_x, P2_x.
class ParamBlockModifierTest : public ::testing::Test {
protected:
    // Building the bench here means mBench is never null, even for a test that reads a value
    // before its first Build.
    ParamBlockModifierTest() { Fresh(); }
    // A new bench for each build: the builder keeps the actions it made for its own life.
    void Fresh()
    {
        // Replacing the bench destroys the old one with its store and its actions. A modifier
        // reference from an earlier Build must not be used afterwards, and values written through
        // it are gone.
        mBench = std::make_unique<ParamStateBench>();
        for (int i = 1; i <= 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // The ids follow the order of the Add calls, and the tests use them as plain
                // numbers. Moving or inserting an Add shifts them: A3_0 must land on 8, B1 on 16
                // and D1 on 24.
                const int id = mBench->Add("A" + std::to_string(i) + "_" + std::to_string(j), {}, 0.5f);
                mBench->Param(id).resettable = true;
                // The starting values run from 0.10 to 0.43 and all differ, so none equals the 0.5
                // default. A reset, a copy from the wrong block and an untouched parameter can
                // therefore be told apart.
                mBench->Param(id).p.value = Value(i, j);
            }
        for (int i = 1; i <= 4; ++i)
            mBench->Add("B" + std::to_string(i));
        for (const char* name : {"CA_0", "CA_1", "CB_0", "CB_1"})
            mBench->Add(name);
        for (int i = 1; i <= 4; ++i) {
            const int id = mBench->AddData("D" + std::to_string(i), 4);
            mBench->Param(id).resettable = true;
            // The first letter differs per block, 'b' for D1 up to 'e' for D4, so moved data shows
            // its source. The four characters match the size given to AddData.
            mBench->Param(id).p.data = {static_cast<char>('a' + i), 'x', 'y', 'z'};
        }
        // This family has names for blocks 1 and 2 only, so a declaration with four blocks can't
        // find a third one.
        mBench->Add("P1_x");
        mBench->Add("P2_x");
    }
    // Maps a block number from 1 and an offset from 0 to the parameter id: A(4, 1) is 3 * 4 + 1 =
    // 13. The slots count blocks from 0, so slot index 3 goes with A(4, j).
    static int A(int i, int j) { return (i - 1) * 4 + j; }
    // The starting value of a parameter, readable from its name: A3_2 gives 32 / 100 = 0.32.
    static float Value(int i, int j) { return static_cast<float>(i * 10 + j) / 100.0f; }
    // Wraps the attributes and children in one modifier element titled 'mod' and returns the
    // action built from it. The reference is good until the next Build or BuildError, since both
    // start with Fresh.
    ParamBlockModifier& Build(const std::string& attributes, const std::string& children = "")
    {
        Fresh();
        // A failed build becomes an exception carrying the builder's message, which ends a test
        // that expected success and gives BuildError its text.
        if (!mBench->BuildWith("", "<param_block_modifier title='mod' " + attributes + ">" + children +
                                      "</param_block_modifier>",
                              2))
            throw std::runtime_error(mBench->Error());
        return mBench->Action<ParamBlockModifier>("mod");
    }
    std::string BuildError(const std::string& attributes, const std::string& children = "")
    {
        try {
            Build(attributes, children);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        // Reached only when nothing was thrown, so a declaration accepted by mistake shows up as
        // "built" against the expected message.
        return "built";
    }
    // Turns a list of blocks into first id, size, first id, size, so one comparison covers the
    // list and its order. The ignore lists are left out and need their own checks.
    static std::vector<uint32_t> Flat(const std::vector<ParamBlockModifier::Block>& list)
    {
        std::vector<uint32_t> flat;
        for (const auto& block : list) {
            flat.push_back(block.mFirstParamId);
            flat.push_back(block.mSize);
        }
        return flat;
    }
    // Reads from the current bench's store, so after a new Build it no longer sees what the
    // previous modifier changed.
    float V(int id) { return mBench->mStore.Value(id); }

    std::unique_ptr<ParamStateBench> mBench;
};

TEST_F(ParamBlockModifierTest, DeclarationFamiliesIgnoreListsAndGroups)
{
    ParamBlockModifier& two = Build("max-block='4' block-start-param='A${BLOCK_IDX}_0,B${BLOCK_IDX}'");
    ASSERT_EQ(two.GetGroups().size(), 1u);
    // Index 0 holds one block per family, in the order declared. A1_0 is id 0 and A2_0 is id 4,
    // hence size 4; B1 and B2 are neighbours at 16 and 17, hence size 1.
    EXPECT_EQ(Flat(two.GetGroups()[0]), (std::vector<uint32_t>{0, 4, 16, 1}));
    EXPECT_FALSE(two.HasGroups());
    EXPECT_EQ(two.GetMaxIndex(), 3);
    // Four indexes times 4 + 1 parameters give 20 entries.
    EXPECT_EQ(two.GetEntries().size(), 20u);

    // CA_0 is id 20 and CB_0 is id 22, so the size is 2. With letters, the start value 12 is
    // accepted and the first block is still CA.
    EXPECT_EQ(Flat(Build("max-block='2' use-alphabetical-index='1' start-value='12' block-start-param='C${BLOCK_IDX}_0'")
                       .GetGroups()[0]),
              (std::vector<uint32_t>{20, 2}));
    // Ignore lists name their parameters with the digit, not the letter.
    ParamBlockModifier& letters =
        Build("max-block='2' use-alphabetical-index='true' block-start-param='C${BLOCK_IDX}_0'",
              "<copy_ignore block-start-param='C${BLOCK_IDX}_0'><multiple_params param='A${BLOCK_IDX}_2'/>"
              "<multiple_params param='A${BLOCK_IDX}_1'/></copy_ignore>");
    // Index 0 resolves to A1_2 and A1_1, declared in that order but expected as ascending ids. The
    // ignored parameters need not belong to the block's own family.
    EXPECT_EQ(letters.GetGroups()[0][0].mCopyIgnore, (std::vector<uint32_t>{1, 2}));

    struct Case {
        std::string attributes;
        std::string children;
        std::string error;
    };
    const std::string once = "mod: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE.";
    const std::string must =
        "mod: block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to compute the block size.";
    // Each row is a declaration that must be refused with exactly this text. The double comma
    // yields an empty name without the macro; A1_1 is refused because A1_0 precedes it in the
    // block; block-size 5 exceeds the 4 parameters available; the last group names two blocks
    // where only one family exists.
    const std::vector<Case> cases = {
        {"max-block='4' block-start-param='A${BLOCK_IDX}_${BLOCK_IDX}'", "", once},
        {"max-block='4' block-start-param='A${BLOCK_IDX}_0,,B${BLOCK_IDX}'", "", must},
        {"max-block='4'",
         "<copy_ignore block-start-param='P${BLOCK_IDX}_x'><multiple_params param='P1_x'/></copy_ignore>"
         "<block block-start-param='P${BLOCK_IDX}_x'/>",
         "P${BLOCK_IDX}_x is not a valid param name"},
        {"max-block='4' block-start-param='A${BLOCK_IDX}_0'",
         "<swap_ignore block-start-param='A${BLOCK_IDX}_0'/>",
         "No parameters found to add to the list of parameters to ignore"},
        {"max-block='4' block-start-param='A${BLOCK_IDX}_1'", "",
         "mod: block-start-param 'A${BLOCK_IDX}_1' is not the first param of the block. There's at least one "
         "parameter before: 'A1_0'"},
        {"max-block='4' block-size='5' block-start-param='A${BLOCK_IDX}_0'", "",
         "mod: param_block_modifier block-size is greater than the size of the block"},
        {"max-block='4' block-size='-2' block-start-param='A${BLOCK_IDX}_0'", "", "mod: invalid block-size"},
        {"max-block='4' block-start-param='A${BLOCK_IDX}_0'", "<group first-param-block-1='A2_0' first-param-block-2='B1'/>",
         "mod: group has more first-param-block- attributes than block families"},
        {"max-block='4' start-value='9' block-start-param='A${BLOCK_IDX}_0'", "",
         "mod: can't have a start value greater than 8 (the code needs to be changed)."},
        {"max-block='4'", "", "mod: param_block_modifier needs at least one block-start-param attribute."},
    };
    // Every row gets its own bench through Build, so a failed declaration can't affect the next.
    // The streamed attributes and children identify the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(BuildError(c.attributes, c.children), c.error) << c.attributes << c.children;

    // "block-size" turns the first-parameter check off.
    EXPECT_EQ(Flat(Build("max-block='4' block-size='2' block-start-param='A${BLOCK_IDX}_1'").GetGroups()[0]),
              (std::vector<uint32_t>{1, 4}));
    // "max-block" 0: nothing to bind, every operation only logs.
    ParamBlockModifier& none = Build("max-block='0' block-start-param='A${BLOCK_IDX}_0'");
    EXPECT_TRUE(none.GetEntries().empty());
    // With a highest index of -1, even index 0 is out of range, which is why both calls below are
    // refused.
    EXPECT_EQ(none.GetMaxIndex(), -1);
    {
        LogLines log({"gui"});
        // Emptied so that only writes made by the two slots can count.
        mBench->mStore.writes.clear();
        CallSlot<void(int)>(none, "ResetBlock", 0);
        CallSlot<void(int, int)>(none, "SwapBlock", 0, 1);
        EXPECT_TRUE(mBench->mStore.writes.empty());
        ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
        EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "CheckIndex", "Trying to reset slot: 0 whereas mMaxIndex=-1"));
    }

    // One group keeps the shifting by index; a group without its first attribute adds an empty list.
    ParamBlockModifier& single =
        Build("max-block='2' block-start-param='A${BLOCK_IDX}_0'", "<group first-param-block-1='A2_0'/>");
    EXPECT_FALSE(single.HasGroups());
    // The single group replaces the default start: index 0 now begins at A2_0, id 4, instead of
    // A1_0.
    EXPECT_EQ(Flat(single.GetGroups()[0]), (std::vector<uint32_t>{4, 4}));
    ParamBlockModifier& groups =
        Build("max-block='3' block-start-param='A${BLOCK_IDX}_0'",
              "<swap_ignore block-start-param='A${BLOCK_IDX}_0'><multiple_params param='A1_1'/></swap_ignore>"
              "<group first-param-block-1='A3_0'/><group first-param-block-1='A1_0'/><group/>");
    ASSERT_EQ(groups.GetGroups().size(), 3u);
    EXPECT_TRUE(groups.HasGroups());
    EXPECT_EQ(Flat(groups.GetGroups()[0]), (std::vector<uint32_t>{8, 4}));
    // The ignore entry names A1_1, which is offset 1 in its block. Applied to the block that
    // starts at A3_0, id 8, it becomes id 9.
    EXPECT_EQ(groups.GetGroups()[0][0].mSwapIgnore, std::vector<uint32_t>{9});
    // The empty group still takes up an index, so later groups would not move up into its place.
    EXPECT_TRUE(groups.GetGroups()[2].empty());
}

TEST_F(ParamBlockModifierTest, ResetCutCopyAndTheirSignals)
{
    ParamBlockModifier& modifier =
        Build("max-block='4' block-start-param='A${BLOCK_IDX}_0,D${BLOCK_IDX}'",
              "<copy_ignore block-start-param='A${BLOCK_IDX}_0'><multiple_params param='A${BLOCK_IDX}_1'/>"
              "</copy_ignore>");
    SignalJournal journal;
    journal.Watch<>(modifier, "BeforePaste");
    journal.Watch<>(modifier, "AfterPaste");
    DUI::SignalInfo info;
    // Resetting has no signal of its own to watch, unlike pasting and swapping.
    EXPECT_FALSE(modifier.GetSignal("BeforeReset", info));

    LogLines log({"gui"});
    CallSlot<void(int, int)>(modifier, "CopyPasteBlock", 1, 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "PasteBlock", "inSrcIdx: 1must be different than inDestIdx:1"));
    // The two values just outside the valid range 0 to 3.
    for (const auto& [index, text] : {std::pair{4, "Trying to reset slot: 4 whereas mMaxIndex=3"},
                                      std::pair{-1, "Trying to reset slot: -1 whereas mMaxIndex=3"}}) {
        log.Clear();
        CallSlot<void(int)>(modifier, "ResetBlock", index);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "CheckIndex", text));
    }
    // None of the refused calls may announce a paste, so listeners never see a BeforePaste for
    // work that doesn't happen.
    EXPECT_TRUE(journal.Take().empty());

    // Copy: the ignored parameter stays, the data value comes along.
    CallSlot<void(int, int)>(modifier, "CopyPasteBlock", 0, 3);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"BeforePaste()", "AfterPaste()"}));
    EXPECT_FLOAT_EQ(V(A(4, 0)), Value(1, 0));
    // A4_1 keeps its 0.41 because offset 1 is on the copy ignore list, while its neighbours take
    // 0.10 and 0.13 from block 1.
    EXPECT_FLOAT_EQ(V(A(4, 1)), Value(4, 1));
    EXPECT_FLOAT_EQ(V(A(4, 3)), Value(1, 3));
    EXPECT_EQ(mBench->mStore.Data(27), mBench->mStore.Data(24));
    // A plain copy leaves the source as it was; only the cut below resets it.
    EXPECT_FLOAT_EQ(V(A(1, 0)), Value(1, 0));

    // Cut: no signals; every resettable source parameter is reset, the ignored one too.
    CallSlot<void(int, int)>(modifier, "CutPasteBlock", 1, 2);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_FLOAT_EQ(V(A(3, 0)), Value(2, 0));
    EXPECT_FLOAT_EQ(V(A(3, 1)), Value(3, 1));
    // A2_1 is reset although its 0.21 was not pasted into A3_1, so after a cut an ignored value is
    // in neither block.
    for (int j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(V(A(2, j)), 0.5f) << j;
    // Resetting a data parameter leaves it empty.
    EXPECT_EQ(mBench->mStore.Data(25), "");

    // Reset covers the ignore lists' parameters too.
    CallSlot<void(int)>(modifier, "ResetBlock", 3);
    // The block held a mix of copied values and its own 0.41 before this, so reaching 0.5
    // throughout shows that the ignore list plays no part in a reset.
    for (int j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(V(A(4, j)), 0.5f) << j;
    EXPECT_EQ(mBench->mStore.Data(27), "");

    // Every parameter ignored: the signals still come.
    ParamBlockModifier& ignored =
        Build("max-block='4' block-start-param='B${BLOCK_IDX}'",
              "<copy_ignore block-start-param='B${BLOCK_IDX}'><multiple_params param='B1'/></copy_ignore>");
    // The new Build made a different modifier, so the journal has to be attached again.
    journal.Watch<>(ignored, "BeforePaste");
    journal.Watch<>(ignored, "AfterPaste");
    mBench->mStore.writes.clear();
    CallSlot<void(int, int)>(ignored, "CopyPasteBlock", 0, 1);
    EXPECT_TRUE(mBench->mStore.writes.empty());
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"BeforePaste()", "AfterPaste()"}));
}

TEST_F(ParamBlockModifierTest, SwapsBlockSizesAndGroups)
{
    ParamBlockModifier& modifier = Build("max-block='4' block-start-param='A${BLOCK_IDX}_0,D${BLOCK_IDX}'");
    SignalJournal journal;
    journal.Watch<>(modifier, "BeforeSwap");
    journal.Watch<>(modifier, "AfterSwap");
    // Copies taken before the swap, since the store's contents change under it. Ids 24 and 26 are
    // D1 and D3, the data of indexes 0 and 2.
    const std::string left = mBench->mStore.Data(24);
    const std::string right = mBench->mStore.Data(26);
    CallSlot<void(int, int)>(modifier, "SwapBlock", 0, 2);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"BeforeSwap()", "AfterSwap()"}));
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(V(A(1, j)), Value(3, j)) << j;
        EXPECT_FLOAT_EQ(V(A(3, j)), Value(1, j)) << j;
    }
    EXPECT_EQ(mBench->mStore.Data(24), right);
    EXPECT_EQ(mBench->mStore.Data(26), left);

    // Only the first two parameters of each block.
    ParamBlockModifier& two = Build("max-block='4' block-size='2' block-start-param='A${BLOCK_IDX}_0'");
    // Four indexes times the two parameters that block-size lets in.
    EXPECT_EQ(two.GetEntries().size(), 8u);
    CallSlot<void(int, int)>(two, "SwapBlock", 1, 3);
    EXPECT_FLOAT_EQ(V(A(2, 0)), Value(4, 0));
    EXPECT_FLOAT_EQ(V(A(2, 1)), Value(4, 1));
    // Offset 2 lies beyond the block size, so A2_2 keeps 0.22 while offsets 0 and 1 take 0.40 and
    // 0.41.
    EXPECT_FLOAT_EQ(V(A(2, 2)), Value(2, 2));
    CallSlot<void(int)>(two, "ResetBlock", 3);
    EXPECT_FLOAT_EQ(V(A(4, 1)), 0.5f);
    // The reset obeys the same limit: A4_1 returns to its default and A4_2 keeps 0.42.
    EXPECT_FLOAT_EQ(V(A(4, 2)), Value(4, 2));

    // Groups: each index its own list; an index without a list is refused; the swap-ignored pair stays.
    ParamBlockModifier& groups =
        Build("max-block='4' block-start-param='A${BLOCK_IDX}_0'",
              "<swap_ignore block-start-param='A${BLOCK_IDX}_0'><multiple_params param='A1_1'/></swap_ignore>"
              "<group first-param-block-1='A3_0'/><group first-param-block-1='A1_0'/>");
    LogLines log({"gui"});
    CallSlot<void(int, int)>(groups, "SwapBlock", 0, 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Index 2 is below the maximum of 3, which follows from max-block, but only two groups exist.
    // With groups, an index needs a list as well as being in range.
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "error", "CheckIndex", "Trying to reset slot: 2 whereas mMaxIndex=3"));
    CallSlot<void(int, int)>(groups, "SwapBlock", 0, 1);
    // Index 0 stands for A3 and index 1 for A1, so 0.10 and 0.30 change places.
    EXPECT_FLOAT_EQ(V(A(3, 0)), Value(1, 0));
    EXPECT_FLOAT_EQ(V(A(1, 0)), Value(3, 0));
    EXPECT_FLOAT_EQ(V(A(1, 1)), Value(1, 1));
    EXPECT_FLOAT_EQ(V(A(3, 1)), Value(3, 1));

    // Lists of different lengths pair up to the shorter one.
    ParamBlockModifier& uneven = Build("max-block='2' block-start-param='A${BLOCK_IDX}_0,B${BLOCK_IDX}'",
                                       "<group first-param-block-1='A1_0' first-param-block-2='B1'/>"
                                       "<group first-param-block-1='A2_0'/>");
    // Gives B1 a value that differs from B2's 0, otherwise an unwanted copy between them would go
    // unnoticed.
    mBench->mStore.WriteFromOutside(16, 0.25f);
    CallSlot<void(int, int)>(uneven, "CopyPasteBlock", 0, 1);
    EXPECT_FLOAT_EQ(V(A(2, 3)), Value(1, 3));
    // Index 1 has no second block to pair with B1, so B2, id 17, is not written even though it is
    // the next B by number.
    EXPECT_FLOAT_EQ(V(17), 0.0f);
    CallSlot<void(int, int)>(uneven, "SwapBlock", 1, 0);
    // The same pair with the shorter list first: B1 must stay untouched whichever side is shorter.
    EXPECT_FLOAT_EQ(V(16), 0.25f);
}

} // namespace
