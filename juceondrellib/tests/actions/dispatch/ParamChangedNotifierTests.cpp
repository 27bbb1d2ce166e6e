// The parameter-change notifier: its interval and its signal at most once
// per interval, with the real message loop and timer.
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "SignalTestOwner.h"
#include "UIBuilderTestSupport.h"
#include "actions/dispatch/ParamChangedNotifier.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace juce {
// JUCE's own pump of one queued message (its Linux message loop).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::MutableXml;

class ParamChangedNotifierTest : public ::testing::Test {
protected:
    ParamChangedNotifierTest()
    {
        for (const char* name : {"Cutoff", "Reso"})
            mTable.mParameters.push_back({name});
        mShared.mGenerator = &mTable;
        mShared.mParamIdResolver = [this](const std::string&, const std::string& name, bool&) {
            return mTable.Find(name);
        };
    }
    std::unique_ptr<ParamChangedNotifier> Create(const std::string& xml)
    {
        mXml.emplace(xml);
        return std::unique_ptr<ParamChangedNotifier>(ParamChangedNotifier::Create(mXml->Root(), "n", mShared));
    }

    OrvexTest::FakeParameterTable mTable;
    SShared mShared;
    std::optional<MutableXml> mXml;
};

TEST_F(ParamChangedNotifierTest, IntervalAndParameters)
{
    const auto truncated = Create("<param_changed_notifier param='Reso' timer-interval='250.9'/>");
    EXPECT_EQ(truncated->GetIntervalMs(), 250);
    EXPECT_EQ(truncated->name, "n");
    ASSERT_EQ(truncated->GetEntries().size(), 1u);
    EXPECT_EQ(truncated->GetEntries()[0].paramId, 1u);
    EXPECT_EQ(Create("<param_changed_notifier><multiple_params param='Cutoff'/><multiple_params param='Reso'/>"
                     "</param_changed_notifier>")
                  ->GetEntries()
                  .size(),
              2u);
    EXPECT_EQ(Create("<param_changed_notifier param='Cutoff'/>")->GetIntervalMs(), 1500);
    EXPECT_EQ(CExceptionMessage([&] { Create("<param_changed_notifier param='Cutoff' timer-interval='1+'/>"); })
                  .empty(),
              false);
}

// Runs the message loop until the predicate holds (60 s: a hang bound only).
bool DispatchUntil(const std::function<bool()>& done)
{
    // Dispatches by hand: stopping JUCE's dispatch loop would also stop its timer thread for every later
    // test of the program.
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < ceiling)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST_F(ParamChangedNotifierTest, SendsAtMostOncePerInterval)
{
    const auto notifier = Create("<param_changed_notifier param='Cutoff' timer-interval='250'/>");
    SignalTesting::Owner receiver;
    ASSERT_TRUE(SignalConnector(*notifier, receiver).Connect("oneParamChanged", "T0"));

    // Two changes inside the interval (the timer runs on this thread, which dispatches nothing between
    // them): one signal; once the timer has run out, a change sends again.
    std::vector<std::size_t> counts;
    const auto change = [&] {
        notifier->UpdateViewFromModel(0);
        counts.push_back(receiver.Calls().size());
    };
    change();
    change();
    EXPECT_TRUE(notifier->IsPending());
    ASSERT_TRUE(DispatchUntil([&] { return !notifier->IsPending(); })) << "the timer never ran out";
    EXPECT_EQ(receiver.Calls().size(), 1u) << "the timer's end sends nothing by itself";
    change();
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 2}));
    EXPECT_TRUE(notifier->IsPending());
}

} // namespace
