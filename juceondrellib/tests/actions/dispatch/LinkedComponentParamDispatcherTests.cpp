// The leader and its followers: relative, keep-difference and absolute moves
// clamped to 0..1, offsets renewed by values that come back, status changes,
// the signal mode, and the ignored calls, over shared parameters.
#include "actions/ParamStateTestSupport.h"

#include "actions/dispatch/LinkedComponentParamDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::LinkedComponentParamDispatcher;

// 0 "pad"; 1-3 "Level1"-"Level3".
class LinkedDispatcherTest : public ::testing::Test {
protected:
    LinkedComponentParamDispatcher& Build(const std::string& attributes)
    {
        mBench = std::make_unique<ParamStateBench>();
        mBench->Add("pad");
        for (int k = 1; k <= 3; ++k)
            mBench->Add("Level" + std::to_string(k));
        if (!mBench->BuildWith("", "<linkedcompparamdispatcher title='d' param_prefix='Level' params_count='3' " +
                                       attributes + "/>"))
            throw std::runtime_error(mBench->Error());
        auto& dispatcher = mBench->Action<LinkedComponentParamDispatcher>("d");
        mJournal = std::make_unique<SignalJournal>();
        mJournal->Watch<int, float>(dispatcher, "lcpd_updateparam");
        return dispatcher;
    }
    // Leader Level1 at 0.5, followers Level2 at 0.2 and Level3 at 0.9.
    LinkedComponentParamDispatcher& Linked(const std::string& attributes)
    {
        auto& dispatcher = Build(attributes);
        Values(0.5f, 0.2f, 0.9f);
        Status(dispatcher, 0, 3);
        Status(dispatcher, 1, 1);
        Status(dispatcher, 2, 1);
        mBench->mStore.writes.clear();
        return dispatcher;
    }
    void Values(float a, float b, float c)
    {
        mBench->Param(1).p.value = a;
        mBench->Param(2).p.value = b;
        mBench->Param(3).p.value = c;
    }
    static void Status(LinkedComponentParamDispatcher& d, int index, int status)
    {
        CallSlot<void(int, int)>(d, "LinkedComponentParamDispatcherStatus", index, status);
    }
    void Lead(LinkedComponentParamDispatcher& d, float value, int id = 1)
    {
        mBench->Param(id).p.value = value;
        CallSlot<void(int, float)>(d, "lcpdParamChanged", id, value);
    }
    void ExpectFollowers(float second, float third)
    {
        EXPECT_NEAR(mBench->mStore.Value(2), second, 1e-6f);
        EXPECT_NEAR(mBench->mStore.Value(3), third, 1e-6f);
    }

    std::unique_ptr<ParamStateBench> mBench;
    std::unique_ptr<SignalJournal> mJournal;
};

TEST_F(LinkedDispatcherTest, RelativeMovesLoseTheClampedPart)
{
    auto& d = Linked("");
    EXPECT_EQ(d.GetLeader(), 1u);
    Lead(d, 0.7f);
    ExpectFollowers(0.4f, 1.0f);
    Lead(d, 0.5f);
    ExpectFollowers(0.2f, 0.8f);
}

TEST_F(LinkedDispatcherTest, KeepDiffRenewsAnOffsetThatComesBack)
{
    auto& d = Linked("keep_diff='1'");
    Lead(d, 0.7f);
    ExpectFollowers(0.4f, 1.0f);
    Lead(d, 0.5f);
    ExpectFollowers(0.2f, 0.9f);

    auto& back = Linked("keep_diff='1'");
    Lead(back, 0.7f);
    back.UpdateViewFromModel(3);
    EXPECT_NEAR(back.GetFollowers().at(3), -0.3f, 1e-6f);
    Lead(back, 0.5f);
    ExpectFollowers(0.2f, 0.8f);
}

TEST_F(LinkedDispatcherTest, AbsoluteUnchangedAndStatusRules)
{
    auto& d = Linked("absolute_link='1' keep_diff='1'");
    Lead(d, 0.6f);
    ExpectFollowers(0.6f, 0.6f);
    mBench->mStore.writes.clear();
    Lead(d, 0.6f); // followers already there: neither written
    EXPECT_TRUE(mBench->mStore.writes.empty());

    // A second status 1 keeps the first offset; status 3 on a follower makes it the leader.
    auto& s = Linked("keep_diff='1'");
    mBench->Param(2).p.value = 0.0f;
    Status(s, 1, 1);
    EXPECT_NEAR(s.GetFollowers().at(2), 0.3f, 1e-6f);
    Status(s, 2, 3);
    EXPECT_EQ(s.GetLeader(), 3u);
    EXPECT_EQ(s.GetFollowers().count(3), 0u);
    Status(s, 1, 0);
    EXPECT_TRUE(s.GetFollowers().empty());
    // Outside the family and unknown statuses: ignored.
    Status(s, 3, 3);
    Status(s, -1, 1);
    Status(s, 0, 2);
    EXPECT_EQ(s.GetLeader(), 3u);
    EXPECT_TRUE(s.GetFollowers().empty());
}

TEST_F(LinkedDispatcherTest, SignalModeAndIgnoredCalls)
{
    auto& d = Linked("update-mode='signal'");
    Lead(d, 0.7f);
    EXPECT_TRUE(mBench->mStore.writes.empty());
    auto calls = mJournal->Take();
    std::sort(calls.begin(), calls.end());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("lcpd_updateparam(2,0.4", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "lcpd_updateparam(3,1.000000)");

    auto& none = Build("");
    Values(0.5f, 0.2f, 0.9f);
    Status(none, 1, 1);
    Lead(none, 0.7f);
    EXPECT_TRUE(mBench->mStore.writes.empty());
    Status(none, 0, 3);
    Lead(none, 0.8f, 2); // not the leader
    EXPECT_TRUE(mBench->mStore.writes.empty());

    mBench = std::make_unique<ParamStateBench>();
    EXPECT_FALSE(mBench->BuildWith("", "<linkedcompparamdispatcher title='d' params_count='3'/>"));
    EXPECT_EQ(mBench->Error(), "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix");
}

} // namespace
