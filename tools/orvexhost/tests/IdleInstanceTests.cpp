// An idle instance costs nothing: loaded as a plain VST 3 host loads it (no JUCE in the host, no
// editor, no audio calls, nothing queued), none of the process's threads is put on a CPU for a second,
// JUCE's "JUCE Timer" thread included (once any juce::Timer has started it wakes ten times a second
// whether or not a timer is due: what runs without an editor uses no juce::Timer). The program holds
// this one test so that the process has no threads but the host's and the plug-in's.
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "../benchmarks/SdkInstance.h"
#include "../benchmarks/SdkModule.h"
#include "../benchmarks/TaskWakeups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include "BuildTreePath.h"

namespace {

// The threads that woke or ran during one second, with how often.
std::string ThreadsRunningOverASecond()
{
    const std::map<std::string, TaskWakeups> before = OtherTasksWakeups();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::ostringstream ran;
    for (const auto& [id, task] : OtherTasksWakeups()) {
        const auto earlier = before.find(id);
        const long long wakeups = WakeupsBetween(earlier == before.end() ? nullptr : &earlier->second, task);
        if (wakeups > 0)
            ran << " \"" << task.name << "\" " << wakeups << " times;";
    }
    return ran.str();
}

TEST(IdleInstance, NoThreadOfThePlugInRunsWhileNothingIsPending)
{
    NamedHostApplication host(u"Idle Instance Test");
    SdkModule module(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    ASSERT_NE(module.Factory(), nullptr);
    SdkInstance instance(*module.Factory(), &host);
    ASSERT_TRUE(instance.Started());
    // What the start-up left to do in the background (a first database look, deferred tasks) is
    // given up to a minute to end, as long as a busy machine may take; then two seconds in a row are
    // quiet, so that a thread waking periodically, however seldom within a second, cannot pass.
    std::string ran = ThreadsRunningOverASecond();
    for (int second = 1; second < 60 && !ran.empty(); ++second)
        ran = ThreadsRunningOverASecond();
    ASSERT_EQ(ran, "") << "the start-up's work never ended";
    EXPECT_EQ(ThreadsRunningOverASecond(), "");
}

} // namespace
