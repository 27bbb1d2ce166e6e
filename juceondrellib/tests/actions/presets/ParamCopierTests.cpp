// The parameter copier: its bound list of blocks, copies into its clipboard
// by selector, pastes by destination or into the selected blocks, one undo
// step per "PasteFirst" ... "PasteLast", and data values, over shared parameters.
#include "LogLines.h"
#include "actions/ParamStateTestSupport.h"

#include "actions/presets/ParamCopier.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ParamCopier;

// 0-3 the selectors S0-S3; 4 "Dest" (items none, 1 ... 4); 200-237 four blocks of eight B<k>_<j>, ten ids
// apart (the gaps named "gap"); 240 "Sel" and 241 "Data" (1281 bytes) for the data copier.
class ParamCopierTest : public ::testing::Test {
protected:
    // Gives mBench a bench from the start. Build and BuildNode replace it, so values set before
    // them do not reach the copier they return.
    ParamCopierTest() { Fresh(); }
    // A new bench for each build: the builder keeps the actions it made for its own life.
    void Fresh()
    {
        mBench = std::make_unique<ParamStateBench>();
        for (int i = 0; i < 4; ++i)
            mBench->Add("S" + std::to_string(i));
        mBench->Add("Dest", {"none", "1", "2", "3", "4"});
        // Fills ids 5 to 199, so that the first block starts at 200, the base used by Id.
        while (mBench->mStore.params.size() < 200)
            mBench->Add("pad");
        // Eight parameters and two gaps take ten ids, the stride of Id; the gaps are what jump='2'
        // steps over. The 0.5 is the default that the reset test expects back.
        for (int k = 0; k < 4; ++k) {
            for (int j = 0; j < 8; ++j)
                mBench->Add("B" + std::to_string(k) + "_" + std::to_string(j), {}, 0.5f);
            mBench->Add("gap");
            mBench->Add("gap");
        }
        mBench->Add("Sel");
        mBench->AddData("Data", 1281);
        // Overwrites the values but not the defaults, so a copied default and a copied value can
        // be told apart.
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 8; ++j)
                mBench->mStore.params[static_cast<std::size_t>(Id(k, j))].p.value = Original(k, j);
    }
    static int Id(int k, int j) { return 200 + 10 * k + j; }
    // Runs from 0.01 (block 0, index 0) to 0.32 (block 3, index 7): no two alike and none 0 or
    // 0.5, so a value tells where it came from.
    static float Original(int k, int j) { return static_cast<float>(k * 8 + j + 1) / 100.0f; }
    ParamCopier& Build(const std::string& attributes)
    {
        // The list is read by position: four selectors, the first and last parameter of block 0,
        // then the destination. Blocks 1 to 3 are not named; they follow from block 0 and the
        // jump.
        const std::string params = "<multiple_params param='S0'/><multiple_params param='S1'/>"
                                   "<multiple_params param='S2'/><multiple_params param='S3'/>"
                                   "<multiple_params param='B0_0'/><multiple_params param='B0_7'/>"
                                   "<multiple_params param='Dest'/>";
        return BuildNode("<param_copier title='pc' selectors_count='4' jump='2' " + attributes + ">" + params +
                         "</param_copier>");
    }
    ParamCopier& BuildNode(const std::string& xml)
    {
        // Destroys the previous bench, so a copier reference from an earlier build must not be
        // used after this call.
        Fresh();
        // Throws because GoogleTest's ASSERT macros need a function returning void, and this one
        // returns a reference.
        if (!mBench->BuildWith("", xml))
            throw std::runtime_error(mBench->Error());
        mJournal = std::make_unique<SignalJournal>();
        ParamCopier& copier = mBench->Action<ParamCopier>("pc");
        mJournal->Watch<int>(copier, "CopySignal");
        mJournal->Watch<int>(copier, "PasteSignal");
        mJournal->Watch<>(copier, "CopySignalVoid");
        mJournal->Watch<>(copier, "PasteSignalVoid");
        return copier;
    }
    void Set(int id, float value) { mBench->mStore.WriteFromOutside(id, value); }
    // Five items make four steps: item 1 is 0.25, item 4 is 1.0. Without not-empty, item n stands
    // for block n - 1.
    void Destination(int item) { Set(4, static_cast<float>(item) / 4.0f); }
    // Whether block k holds block source's original values.
    ::testing::AssertionResult Holds(int k, int source)
    {
        // Exact comparison works, since a paste carries the float over unchanged and Original
        // computes the same float each time.
        for (int j = 0; j < 8; ++j)
            if (mBench->mStore.Value(Id(k, j)) != Original(source, j))
                return ::testing::AssertionFailure() << "B" << k << "_" << j << " = " << mBench->mStore.Value(Id(k, j));
        return ::testing::AssertionSuccess();
    }
    // Empties the journal as it reads it, so a bare call drops signals a test does not check.
    std::vector<std::string> Signals() { return mJournal->Take(); }

    std::unique_ptr<ParamStateBench> mBench;
    std::unique_ptr<SignalJournal> mJournal;
};

TEST_F(ParamCopierTest, WorkedExampleCopiesTwoBlocksAndPastesThemFromBlockZero)
{
    ParamCopier& copier = Build("");
    // 4 selectors + 4 * 8 block parameters + 1 destination = 37. Position 12 holds 210 and not 208
    // because of the jump, and the destination comes last although its id is 4.
    ASSERT_EQ(copier.GetParamIds().size(), 37u);
    EXPECT_EQ(copier.GetParamIds()[4], 200u);
    EXPECT_EQ(copier.GetParamIds()[12], 210u);
    EXPECT_EQ(copier.GetParamIds()[35], 237u);
    EXPECT_EQ(copier.GetParamIds()[36], 4u);
    // Selected blocks are packed into the clipboard in block order, with no hole for the others:
    // block 1, then block 3.
    Set(1, 1.0f);
    Set(3, 1.0f);
    CallSlot<void()>(copier, "Copy");
    EXPECT_EQ(copier.GetCopiedCount(), 16);
    EXPECT_EQ(Signals(), (std::vector<std::string>{"CopySignal(1)", "CopySignal(3)", "CopySignalVoid()"}));
    // Item 1 is block 0, so block 1 lands on 0 and block 3 on 1. CopySignal carried the source
    // block; PasteSignal carries the destination.
    Destination(1);
    CallSlot<void()>(copier, "Paste");
    EXPECT_TRUE(Holds(0, 1));
    EXPECT_TRUE(Holds(1, 3));
    EXPECT_TRUE(Holds(2, 2));
    EXPECT_TRUE(Holds(3, 3));
    EXPECT_EQ(Signals(), (std::vector<std::string>{"PasteSignal(0)", "PasteSignal(1)", "PasteSignalVoid()"}));
}

TEST_F(ParamCopierTest, EmptyClipboardsSelectedBlocksAndBlocksWithoutRoom)
{
    ParamCopier& copier = Build("");
    // 0.5 does not select a block for copying, though it does for paste-in-selected below. The
    // void signal is sent even when nothing was copied.
    Set(2, 0.5f);
    CallSlot<void()>(copier, "Copy");
    EXPECT_EQ(copier.GetCopiedCount(), 0);
    EXPECT_EQ(Signals(), std::vector<std::string>{"CopySignalVoid()"});
    mBench->mStore.writes.clear();
    CallSlot<void()>(copier, "Paste");
    CallSlot<void(int)>(copier, "PasteAtIndex", 1);
    EXPECT_TRUE(mBench->mStore.writes.empty());
    EXPECT_EQ(Signals(), std::vector<std::string>{"PasteSignalVoid()"});

    // Selected blocks (any value but 0) receive the clipboard's first block: zeros before any copy.
    ParamCopier& selected = Build("paste-in-selected='1'");
    Set(2, 0.5f);
    // S2 decides the destination here, not the index 0 passed: block 2 is written and PasteSignal
    // carries 2.
    CallSlot<void(int)>(selected, "PasteAtIndex", 0);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(mBench->mStore.Value(Id(2, j)), 0.0f);
    EXPECT_TRUE(Holds(1, 1));
    EXPECT_EQ(Signals(), (std::vector<std::string>{"PasteSignal(2)", "PasteSignalVoid()"}));

    // Destination item 0 without "not-empty": block -1, so only a second copied block lands (on block 0).
    ParamCopier& noRoom = Build("");
    Set(2, 0.0f);
    Set(1, 1.0f);
    CallSlot<void()>(noRoom, "Copy");
    Destination(0);
    CallSlot<void()>(noRoom, "Paste");
    EXPECT_TRUE(Holds(0, 0));
    Set(3, 1.0f);
    // The clipboard now holds blocks 1 and 3, aimed at -1 and 0. The first is skipped but keeps
    // its place, so block 3 lands on 0 and block 1 stays as it was.
    CallSlot<void()>(noRoom, "Copy");
    CallSlot<void()>(noRoom, "Paste");
    EXPECT_TRUE(Holds(0, 3));
    EXPECT_TRUE(Holds(1, 1));
    Signals();
    // Two blocks pasted at the last block: the second has no room.
    Destination(4);
    // Item 4 is block 3, so the second clipboard block would go to 4, past the end. It does not
    // wrap round and gets no PasteSignal.
    CallSlot<void()>(noRoom, "Paste");
    EXPECT_TRUE(Holds(3, 1));
    EXPECT_TRUE(Holds(2, 2));
    EXPECT_EQ(Signals(), (std::vector<std::string>{"PasteSignal(3)", "PasteSignalVoid()"}));

    // Indexes outside the blocks are logged and ignored.
    LogLines log({"parameters"});
    // 4 is the first index past the blocks. A refused call keeps the 16 copied values and sends
    // not even a void signal.
    CallSlot<void(int)>(noRoom, "CopyAtIndex", 4);
    CallSlot<void(int)>(noRoom, "PasteAtIndex", -1);
    CallSlot<void(int)>(noRoom, "CopyAtIndexAsReset", 7);
    EXPECT_EQ(noRoom.GetCopiedCount(), 16);
    EXPECT_TRUE(Signals().empty());
    ASSERT_EQ(log.Lines().size(), 3u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "parameters", "error", "InRange", "[Param Copier] : block index out of range : 4"));
    EXPECT_TRUE(LineIs(log.Lines()[1], "parameters", "error", "InRange", "[Param Copier] : block index out of range : -1"));
}

TEST_F(ParamCopierTest, PastesBetweenFirstAndLastAreOneUndoStep)
{
    ParamCopier& copier = Build("transaction_name='Paste @ into slot @'");
    Set(0, 1.0f);
    Set(3, 1.0f);
    CallSlot<void()>(copier, "Copy");
    Destination(2);
    // Only the first @ is replaced, by the text of the destination's item; the second stays.
    EXPECT_EQ(copier.TransactionTitle(), "Paste 2 into slot @");
    mBench->Later();
    const int before = mBench->Undo().GetTransactionCount();
    CallSlot<void()>(copier, "PasteFirst");
    CallSlot<void()>(copier, "PasteLast");
    EXPECT_TRUE(Holds(1, 0));
    EXPECT_TRUE(Holds(2, 3));
    ASSERT_EQ(mBench->Undo().GetTransactionCount(), before + 1);
    EXPECT_EQ(mBench->Undo().GetTransactionName(static_cast<uint32_t>(before + 1)), "Paste 2 into slot @");
    // One undo has to bring back both pasted blocks, 16 values; the loop also checks blocks 0 and
    // 3, which the pastes left alone.
    mBench->Undo().Undo();
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Holds(k, k)) << k;

    // Without a name the transaction takes the action's; "reset" copies the resettable defaults.
    ParamCopier& reset = Build("reset='1' not-empty='1'");
    EXPECT_EQ(reset.TransactionTitle(), "pc");
    // Marked before the copy, which picks the defaults. Block 1 then gets 0.5 from B0_0 and the
    // current 0.02 from B0_1, which is not marked.
    mBench->Param(Id(0, 0)).resettable = true;
    CallSlot<void(int)>(reset, "CopyAtIndex", 0);
    // With not-empty, item 1 is block 1 rather than block 0.
    Destination(1);
    CallSlot<void()>(reset, "Paste");
    EXPECT_FLOAT_EQ(mBench->mStore.Value(Id(1, 0)), 0.5f);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(Id(1, 1)), Original(0, 1));
}

TEST_F(ParamCopierTest, DataValuesCountsAndFlags)
{
    // Data is both first and last parameter, which makes a block of a single parameter.
    const std::string data = "<param_copier title='pc' selectors_count='1' is_data='1'><multiple_params param='Sel'/>"
                             "<multiple_params param='Data'/><multiple_params param='Data'/>"
                             "<multiple_params param='Dest'/></param_copier>";
    ParamCopier& copier = BuildNode(data);
    // 1280 bytes is the largest size that is copied. The parameter itself takes 1281, so the
    // refusal further down comes from the copier.
    const std::string bytes(1280, 'x');
    mBench->mStore.WriteDataFromOutside(241, bytes);
    CallSlot<void(int)>(copier, "CopyAtIndex", 0);
    EXPECT_EQ(Signals(), (std::vector<std::string>{"CopySignal(0)", "CopySignalVoid()"}));
    mBench->mStore.WriteDataFromOutside(241, "other");
    CallSlot<void(int)>(copier, "PasteAtIndex", 0);
    EXPECT_EQ(mBench->mStore.Data(241), bytes);
    Signals();

    LogLines log({"parameters"});
    mBench->mStore.WriteDataFromOutside(241, std::string(1281, 'y'));
    CallSlot<void(int)>(copier, "CopyAtIndex", 0);
    EXPECT_TRUE(Signals().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(LineIs(log.Lines()[0], "parameters", "error", "CopyOne",
                       "[Param Copier] : param data is bigger than max allowed : 1281"));

    // "true" is not 1: a float copier stops at the data parameter.
    std::string asText = data;
    asText.replace(asText.find("is_data='1'"), 11, "is_data='true'");
    ParamCopier& floats = BuildNode(asText);
    // Unlike a Copy with no selector on, a copy that stops on a parameter sends no void signal
    // either.
    CallSlot<void(int)>(floats, "CopyAtIndex", 0);
    EXPECT_EQ(floats.GetCopiedCount(), 0);
    EXPECT_TRUE(Signals().empty());

    // Calls BuildWith directly, since BuildNode would turn the expected failure into an exception.
    EXPECT_FALSE(mBench->BuildWith("", "<param_copier title='pc' selectors_count='4'><multiple_params param='S0'/>"
                                      "<multiple_params param='S1'/><multiple_params param='S2'/>"
                                      "<multiple_params param='S3'/><multiple_params param='B0_0'/></param_copier>"));
    EXPECT_EQ(mBench->Error(), "[ParamCopier] invalid number of parameters :5");
    // Four parameters for one selector is a valid count, so this description gets as far as the
    // order check: 207 comes before 200.
    EXPECT_FALSE(mBench->BuildWith("", "<param_copier title='pc' selectors_count='1'><multiple_params param='S0'/>"
                                      "<multiple_params param='B0_7'/><multiple_params param='B0_0'/>"
                                      "<multiple_params param='Dest'/></param_copier>"));
    EXPECT_EQ(mBench->Error(), "[ParamCopier] invalid block: the last parameter comes before the first");
}

} // namespace
