// The data dispatcher: a blob cut into float, byte and data blocks (and too
// short for them), changed-value checks, the forward mode on discrete steps,
// and the rebuild of the blob from its destinations, over shared parameters.
#include "LogLines.h"
#include "actions/ParamStateTestSupport.h"

#include "actions/dispatch/DataDispatcher.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DataDispatcher;

// 0 "Blob" (17 bytes); 1 "A"; 2 "B"; 3 "C" (8 bytes); 4 "Src" and 5 "Dst" of 5 steps; 6 "Cont".
class DataDispatcherTest : public ::testing::Test {
protected:
    static constexpr const char* kBlocks = "<data_block forward_to='A'/><data_block skip='4'/>"
                                           "<data_block forward_to='B' block_size='1'/>"
                                           "<data_block forward_to='C' block_size='8'/>";
    DataDispatcher& Build(const std::string& attributes, const std::string& children = kBlocks)
    {
        if (!Try(attributes, children))
            throw std::runtime_error(mBench->Error());
        mBench->mStore.writes.clear();
        return mBench->Action<DataDispatcher>("dd");
    }
    bool Try(const std::string& attributes, const std::string& children)
    {
        mBench = std::make_unique<ParamStateBench>();
        mBench->AddData("Blob", 17);
        mBench->Add("A");
        mBench->Add("B");
        mBench->AddData("C", 8);
        const std::vector<std::string> steps{"0", "1", "2", "3", "4"};
        mBench->Add("Src", steps);
        mBench->Add("Dst", steps);
        mBench->Add("Cont");
        return mBench->BuildWith("", "<data_dispatcher title='dd' " + attributes + ">" + children +
                                         "</data_dispatcher>");
    }
    static std::string Blob(float a, const std::string& gap, unsigned char b, const std::string& c)
    {
        std::string bytes(sizeof a, '\0');
        std::memcpy(bytes.data(), &a, sizeof a);
        return bytes + gap + static_cast<char>(b) + c;
    }
    float FloatAt(const std::string& bytes, std::size_t position)
    {
        float value = 0.0f;
        std::memcpy(&value, bytes.data() + position, sizeof value);
        return value;
    }
    std::vector<std::string> Writes() { return std::exchange(mBench->mStore.writes, {}); }

    std::unique_ptr<ParamStateBench> mBench;
};

TEST_F(DataDispatcherTest, SplitsTheBlobIntoItsBlocks)
{
    Build("param='Blob'");
    mBench->mStore.WriteDataFromOutside(0, Blob(0.25f, "gapg", 51, "12345678"));
    EXPECT_FLOAT_EQ(mBench->mStore.Value(1), 0.25f);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(2), 0.2f);
    EXPECT_EQ(mBench->mStore.Data(3), "12345678");

    Build("param='Blob'");
    LogLines log({"parameters"});
    mBench->mStore.WriteDataFromOutside(0, Blob(0.5f, "gapg", 255, "123"));
    EXPECT_FLOAT_EQ(mBench->mStore.Value(1), 0.5f);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(2), 1.0f);
    EXPECT_EQ(mBench->mStore.Data(3), std::string(8, '\0'));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "parameters", "error", "SplitSource",
                       "Data Dispatcher : there is more target blocks than available data !"));
}

TEST_F(DataDispatcherTest, CheckValueSkipsUnchangedFloats)
{
    const std::string block = "<data_block forward_to='A' check_value='1'/>";
    Build("param='Blob'", block);
    mBench->Param(1).p.value = 0.25f;
    mBench->mStore.WriteDataFromOutside(0, Blob(0.25f, "", 0, ""));
    EXPECT_TRUE(Writes().empty());
    Build("param='Blob'", "<data_block forward_to='A' check_value='0'/>");
    mBench->Param(1).p.value = 0.25f;
    mBench->mStore.WriteDataFromOutside(0, Blob(0.25f, "", 0, ""));
    EXPECT_EQ(Writes(), std::vector<std::string>{"1=" + std::to_string(0.25f)});
}

TEST_F(DataDispatcherTest, ForwardModeOnDiscreteSteps)
{
    Build("param='Src' forward_to='Dst' dest_offset='1'", "");
    mBench->mStore.WriteFromOutside(4, 0.5f); // step 2
    EXPECT_FLOAT_EQ(mBench->mStore.Value(5), 0.75f);

    Build("param='Src' forward_to='Dst' dest_offset='1' if_dest_equals='0'", "");
    mBench->mStore.WriteFromOutside(5, 0.25f);
    mBench->mStore.WriteFromOutside(4, 0.5f);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(5), 0.25f);
    mBench->mStore.WriteFromOutside(5, 0.0f);
    mBench->mStore.WriteFromOutside(4, 0.5f);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(5), 0.75f);

    Build("param='Src' forward_to='Cont'", "");
    mBench->mStore.WriteFromOutside(4, 0.25f);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(6), 0.25f);
}

TEST_F(DataDispatcherTest, RebuildWritesEachBlockAtItsBytesOnce)
{
    Build("param='Blob'");
    const std::string original = Blob(0.25f, "gapg", 51, "12345678");
    mBench->mStore.WriteDataFromOutside(0, original);
    Writes();
    mBench->mStore.WriteFromOutside(1, 0.75f);
    EXPECT_EQ(mBench->mStore.Data(0), original);
    EXPECT_TRUE(Writes().empty());

    Build("param='Blob' build_data_when_children_changed='1'");
    mBench->mStore.WriteDataFromOutside(0, original);
    Writes();
    mBench->mStore.WriteFromOutside(2, 0.4f); // byte 102
    mBench->mStore.WriteDataFromOutside(3, "abcdefgh");
    EXPECT_EQ(Writes(), (std::vector<std::string>{"0:data", "0:data"}));
    const std::string rebuilt = mBench->mStore.Data(0);
    ASSERT_EQ(rebuilt.size(), 17u);
    EXPECT_FLOAT_EQ(FloatAt(rebuilt, 0), 0.25f);
    EXPECT_EQ(rebuilt.substr(4, 4), "gapg");
    EXPECT_EQ(static_cast<unsigned char>(rebuilt[8]), 102);
    EXPECT_EQ(rebuilt.substr(9), "abcdefgh");
    // A split of the rebuilt blob gives the destinations their own values back.
    mBench->mStore.WriteDataFromOutside(0, rebuilt);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(2), 0.4f);
    EXPECT_EQ(mBench->mStore.Data(3), "abcdefgh");
}

TEST_F(DataDispatcherTest, DeclarationErrors)
{
    EXPECT_FALSE(Try("param='Blob'", "<foo/>"));
    EXPECT_EQ(mBench->Error(), "[DATA DISPATCHER] Unknown node foo");
    EXPECT_FALSE(Try("param='Blob'", "<data_block forward_to='A' check_value='256'/>"));
    EXPECT_FALSE(Try("param='Blob'", "<data_block forward_to='A' block_size='-3'/>"));
    EXPECT_FALSE(Try("param='Blob'", "<data_block block_size='4'/>"));
    EXPECT_FALSE(Try("param='Src' if_dest_equals='x' forward_to='Dst'", ""));
}

} // namespace
