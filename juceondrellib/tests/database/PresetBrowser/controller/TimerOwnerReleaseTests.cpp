// An owner of a message-loop timer that goes on another thread (the host's thread releasing the
// plug-in while its message thread runs on) while the timer's callback is under way on the message
// thread: the release returns only once the callback has, for a bare timer, for the preset browser
// taken down whole and for the browser's timer ended as the preset manager ends it before its own
// members go. The callback holds on until it sees the release returned or asleep, never for a set
// time: a release that does not wait returns while the callback still runs.
#include "TemporaryFolder.h"

#include "ProcessThreads.h"
#include "MessageLoopServing.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/MessageLoopTimer.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::MessageLoopTimer;
using Ondrel::JuceOndrelLib::PresetBrowserController;

// What a callback under way saw of the release another thread made meanwhile.
struct Release {
    std::atomic<int> callbacks{0};
    std::atomic<pid_t> releaser{0};
    std::atomic<bool> returned{false};
    std::atomic<bool> returnedWhileCallbackRan{true};
    std::atomic<bool> callbackDone{false};
    std::function<void()> release;
    std::thread thread;

    // On the message thread, inside the owner's callback (which touches nothing of the owner after
    // the release began): releases on another thread, then holds on until the release returned or
    // sleeps.
    void DuringCallback()
    {
        if (callbacks.fetch_add(1) > 0)
            return;
        thread = std::thread([this] {
            releaser.store(static_cast<pid_t>(syscall(SYS_gettid)));
            release();
            returned.store(true);
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!returned.load() && std::chrono::steady_clock::now() < end) {
            const pid_t id = releaser.load();
            if (id != 0 && OrvexTest::ThreadSleeps(id))
                break;
            std::this_thread::yield();
        }
        returnedWhileCallbackRan.store(returned.load());
        callbackDone.store(true);
    }
};

bool ServeLoopUntil(const std::function<bool()>& done)
{
    return OrvexTest::ServeMessageLoopUntil(done, std::chrono::seconds(60), 100);
}

class HeldTimer : public MessageLoopTimer {
public:
    explicit HeldTimer(Release& release) : mRelease(release) {}
    void timerCallback() override
    {
        Release& release = mRelease;
        release.DuringCallback();
    }

private:
    Release& mRelease;
};

// A browser over its own database whose timer's callback holds on; its population (which starts
// the timer) fills an empty folder.
class HeldBrowser : public PresetBrowserController {
public:
    HeldBrowser(const std::string& path, Release& release)
        : PresetBrowserController(path, std::vector<std::string>{"Orvex V3"}), mRelease(release)
    {
    }
    void timerCallback(int) override
    {
        Release& release = mRelease;
        release.DuringCallback();
    }

private:
    Release& mRelease;
};

struct Case {
    const char* name;
    // Starts the owner's timer; sets the release (on the other thread) and what follows it here.
    std::function<void(Release&, const std::string& folder, std::function<void()>& after)> start;
};

const Case kCases[] = {
    {"a bare timer deleted",
     [](Release& release, const std::string&, std::function<void()>&) {
         auto* timer = new HeldTimer(release);
         release.release = [timer] { delete timer; };
         timer->startTimer(1);
     }},
    {"the preset browser deleted",
     [](Release& release, const std::string& folder, std::function<void()>&) {
         auto* browser = new HeldBrowser(folder + "/db.db3", release);
         release.release = [browser] { delete browser; };
         browser->Initialize(true, true, false);
     }},
    {"the preset browser's timer ended, as its preset manager does",
     [](Release& release, const std::string& folder, std::function<void()>& after) {
         auto browser = std::make_shared<HeldBrowser>(folder + "/db.db3", release);
         release.release = [browser] { browser->EndTimer(); };
         after = [browser]() mutable { browser.reset(); };
         browser->Initialize(true, true, false);
     }},
};

class TimerOwnerReleaseTest : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }
    juce::ScopedJuceInitialiser_GUI mJuce;
    TemporaryFolder mFolder;
};

TEST_P(TimerOwnerReleaseTest, AReleaseOnAnotherThreadReturnsOnlyAfterTheCallbackUnderWay)
{
    const Case& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    Release release;
    std::function<void()> after;
    c.start(release, mFolder.Path(), after);
    ASSERT_TRUE(ServeLoopUntil([&] { return release.returned.load() && release.callbackDone.load(); }))
        << "the callback never came, or the release never returned";
    release.thread.join();
    EXPECT_FALSE(release.returnedWhileCallbackRan.load()) << "the release returned while the callback ran";
    EXPECT_EQ(release.callbacks.load(), 1) << "a callback came after the release";
    if (after)
        after();
}

INSTANTIATE_TEST_SUITE_P(Owners, TimerOwnerReleaseTest, ::testing::Range<size_t>(0, std::size(kCases)));

} // namespace
