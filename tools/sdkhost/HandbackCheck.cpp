#include "HandbackCheck.h"

#include "CheckOptions.h"
#include "CheckedPlugIn.h"
#include "HostCallDepth.h"
#include "HostParameterChanges.h"
#include "PlainInstance.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace Steinberg;

namespace {

// However loaded the machine, a call that does not wait returns well within this.
constexpr std::chrono::seconds kReturnBound{60};

// Ends the process with a FAIL line unless disarmed within the bound: a hung host stays hung.
class Watchdog {
public:
    Watchdog(const char* line) : mThread([this, line] {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mChanged.wait_for(lock, kReturnBound, [this] { return mDisarmed; })) {
            std::printf("%s\n", line);
            std::fflush(stdout);
            std::_Exit(1);
        }
    })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mDisarmed = true;
        }
        mChanged.notify_all();
        mThread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mDisarmed = false;
    std::thread mThread;
};

} // namespace

int RunHandbackCheck(const CheckOptions& options)
{
    const bool viaTerminate = options.Text("call", "handler") == "terminate";
    const bool fromAudio = options.Text("from", "host") == "audio";
    CheckedPlugIn plugIn(options.Bundle(), nullptr);
    PlainInstance& instance = plugIn.Instance();
    if (const int refused = plugIn.Open("HANDBACK"))
        return refused;
    Vst::IEditController& controller = instance.Controller();
    Vst::ParamID trigger = static_cast<Vst::ParamID>(options.Number("set", 202, 0, 0x7fffffff));
    if (fromAudio && !options.Has("set")) {
        void* mapping = nullptr;
        Vst::ParamID mapped = Vst::kNoParamId;
        const HostCallDepth call;
        if (controller.queryInterface(Vst::IMidiMapping::iid, &mapping) != kResultOk || mapping == nullptr
            || static_cast<Vst::IMidiMapping*>(mapping)->getMidiControllerAssignment(0, 0, 74, mapped) != kResultTrue) {
            std::printf("HANDBACK FAIL: --from=audio needs the parameter the plug-in maps to CC 74, and it has none\n");
            plugIn.Close();
            return 1;
        }
        static_cast<Vst::IMidiMapping*>(mapping)->release();
        trigger = mapped;
    }
    std::mutex hostsLock;
    instance.Handler().WaitOffHostThreadFor(&hostsLock);
    std::unique_lock<std::mutex> held(hostsLock);
    if (fromAudio) {
        // An audio thread's real-time blocks: the controller steps between 1 and 0 every fourth block.
        long block = 0;
        PlainBlockHooks hooks;
        hooks.beforeBlock = [&](HostParameterChanges& changes) {
            if (block % 4 == 0)
                changes.Add(trigger, 0, (block / 4) % 2 == 0 ? 1.0 : 0.0);
            ++block;
        };
        instance.Play(1.0, nullptr, hooks);
    } else {
        for (int round = 0; round < 40; ++round) {
            const HostCallDepth call(HostCallDepth::Kind::kSet);
            controller.setParamNormalized(trigger, round % 2 == 0 ? 0.9 : 0.1);
        }
    }
    // The host's thread stays busy a while, holding its lock, as a host's does: a call the plug-in makes
    // from another thread meanwhile comes to wait for it.
    const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (instance.Handler().Waiting() == 0 && std::chrono::steady_clock::now() < busyUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int waiting = instance.Handler().Waiting();
    const char* call = viaTerminate ? "terminate" : "setComponentHandler(nullptr)";
    const std::string hung = std::string("HANDBACK FAIL: ") + call +
                             " on the host's thread did not return within " + std::to_string(kReturnBound.count()) +
                             " s while " + std::to_string(waiting) + " handler calls from other threads waited for it";
    const auto start = std::chrono::steady_clock::now();
    {
        const Watchdog watchdog(hung.c_str());
        instance.StopAndTerminate(!viaTerminate);
    }
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    held.unlock();
    instance.Handler().WaitOffHostThreadFor(nullptr);
    const int offHost = instance.Handler().OffHostThread();
    const bool good = offHost == 0;
    std::printf("HANDBACK %s: %s returned in %.1f ms after the notices came %s; handler calls %d, off the host's "
                "thread %d (waiting for it when taken back: %d)\n",
                good ? "PASS" : "FAIL", call, took, fromAudio ? "from an audio thread" : "from the host's sets",
                instance.Handler().Calls(), offHost, waiting);
    instance.Release();
    plugIn.Close();
    return good ? 0 : 1;
}
