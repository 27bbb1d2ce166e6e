// An instance on a DAW's track costs nothing while nothing plays: set up as a DAW sets up a track
// (bus arrangements, processing set-up, buses on, active, processing), the process's threads sleep
// while no block comes, while processing is paused, and while the blocks of a silent track come.
// Each window counts how often the threads of the whole process, every one but the test's own, woke
// (per thread from /proc; a thread put back on a CPU after a busy machine took it away has not woken), JUCE's "JUCE Timer" thread included: once any juce::Timer
// has started it wakes ten times a second whether or not a timer is due, so the timers that run
// without an editor must not be juce::Timers. A timer of 50 Hz on the message thread would pass the
// bound many times over, and a thread that sleeps on its condition is not woken more often on a
// loaded machine. A program of its own, so that the process has no threads but the host's and the
// plug-in's.
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "../benchmarks/SdkInstance.h"
#include "../benchmarks/SdkModule.h"
#include "../benchmarks/TaskWakeups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <memory>
#include <thread>
#include <vector>
#include "BuildTreePath.h"

namespace {

using Clock = std::chrono::steady_clock;

// Over a window of four seconds, fewer than two wake-ups a second in all: JUCE's timer thread alone
// wakes 40 times, a 50 Hz timer 200 times and more. The preset browser's idle poll (one per 5 s) fits.
constexpr auto kWindow = std::chrono::seconds(4);
constexpr long long kFewWakeups = 8;
constexpr int kSettleWindows = 8;

// The threads that woke in the last counted window, with how often, and the windows counted so far.
std::string gLastWindow;
std::string gWindows;

// The plug-in's wake-ups while `during` fills a window.
long long WakeupsDuring(const std::function<void(Clock::time_point)>& during, Clock::duration window = kWindow)
{
    const auto before = OtherTasksWakeups();
    during(Clock::now() + window);
    const auto after = OtherTasksWakeups();
    std::ostringstream threads;
    for (const auto& [id, task] : after) {
        const auto earlier = before.find(id);
        const long long wakeups = WakeupsBetween(earlier == before.end() ? nullptr : &earlier->second, task);
        if (wakeups > 0)
            threads << " \"" << task.name << "\" " << wakeups << ";";
    }
    gLastWindow = threads.str();
    const long long wakeups = WakeupsBetween(before, after);
    gWindows += (gWindows.empty() ? "" : ", ") + std::to_string(wakeups);
    return wakeups;
}

void Sleep(Clock::time_point end)
{
    std::this_thread::sleep_until(end);
}

// What the set-up or the first blocks left to do is given some windows to end. The start-up's work
// has lulls (an instance waiting for another's fill notices its end only at its next poll), so one
// quiet window does not prove it over: windows pass until two in a row are under the bound, then one
// more is counted. The message names every window's count.
long long SettledWakeups(const std::function<void(Clock::time_point)>& during, Clock::duration window = kWindow,
                         long long few = kFewWakeups)
{
    gWindows.clear();
    long long previous = WakeupsDuring(during, window);
    long long wakeups = WakeupsDuring(during, window);
    for (int settle = 2; settle < kSettleWindows && (previous >= few || wakeups >= few); ++settle) {
        previous = wakeups;
        wakeups = WakeupsDuring(during, window);
    }
    const long long counted = WakeupsDuring(during, window);
    gLastWindow = " windows " + gWindows + "; the last:" + gLastWindow;
    return counted;
}

// The module is loaded once for the program, as a host keeps it.
class ActiveIdleInstance : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sHost = new NamedHostApplication(u"Active Idle Instance Test");
        sModule = new SdkModule(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    }
    static void TearDownTestSuite()
    {
        delete sModule;
        delete sHost;
    }
    void SetUp() override
    {
        ASSERT_NE(sModule->Factory(), nullptr);
        mInstance = std::make_unique<SdkInstance>(*sModule->Factory(), sHost);
        ASSERT_TRUE(mInstance->Started());
        ASSERT_TRUE(mInstance->Activate());
    }
    void TearDown() override { mInstance.reset(); }

    static inline NamedHostApplication* sHost = nullptr;
    static inline SdkModule* sModule = nullptr;
    std::unique_ptr<SdkInstance> mInstance;
};

TEST_F(ActiveIdleInstance, ThePlugInSleepsWhileNoBlockComesAndWhileProcessingIsPaused)
{
    EXPECT_LT(SettledWakeups(Sleep), kFewWakeups) << "activated and processing, no process calls:" << gLastWindow;
    ASSERT_EQ(mInstance->Processor()->setProcessing(false), Steinberg::kResultOk);
    EXPECT_LT(SettledWakeups(Sleep), kFewWakeups) << "processing paused:" << gLastWindow;
    // Processing again: blocks are still taken and rendered.
    ASSERT_EQ(mInstance->Processor()->setProcessing(true), Steinberg::kResultOk);
    mInstance->RenderSilence();
}

TEST_F(ActiveIdleInstance, ThePlugInSleepsWhileTheBlocksOfASilentTrackCome)
{
    // Blocks of 512 frames at 44.1 kHz, from this thread (left out of the count), paced as a
    // device would ask for them: 172 blocks in a window.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(SdkInstance::kBlockFrames / SdkInstance::kSampleRate));
    const auto silentTrack = [&](Clock::time_point end) {
        for (Clock::time_point next = Clock::now(); next < end; next += period) {
            mInstance->RenderSilence();
            std::this_thread::sleep_until(next + period);
        }
    };
    EXPECT_LT(SettledWakeups(silentTrack), kFewWakeups) << gLastWindow;
}

// Many instances wake the process hardly more often than one: the preset browsers' idle status polls
// (one per 5 s each) run on one timer of the process. Over ten seconds, 32 polls of their own would
// wake the message thread 64 times, JUCE's timer thread alone 100 times.
TEST_F(ActiveIdleInstance, ThirtyTwoInstancesWakeThePlugInsThreadsHardlyMoreThanOne)
{
    std::vector<std::unique_ptr<SdkInstance>> more;
    for (int index = 1; index < 32; ++index) {
        more.push_back(std::make_unique<SdkInstance>(*sModule->Factory(), sHost));
        ASSERT_TRUE(more.back()->Started());
        ASSERT_TRUE(more.back()->Activate());
    }
    constexpr auto kLongWindow = std::chrono::seconds(10);
    // The 32 set-ups' first work (their preset browsers' fills) may take windows on a busy machine:
    // the windows are let pass until one is under the bound, then one more must be.
    constexpr long long kFewForTen = 5 * kFewWakeups / 4;
    EXPECT_LT(SettledWakeups(Sleep, kLongWindow, kFewForTen), kFewForTen) << gLastWindow;
}

} // namespace
