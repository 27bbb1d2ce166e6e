/*
 * Runs one instance through blocks while two things press on it at once: the processing thread
 * asks for controller assignments inside the block's lock, and a second thread sets
 * non-automatable parameters. A listener on the handler plays the host's restart, which has to get
 * that same lock. The lock, the processing thread's id and the counters are locals shared by
 * reference between the threads, so the setting thread is joined and the listener removed before
 * the verdict is printed. The result is 0 for a pass, 1 for a fail, 4 without a MIDI mapping, or
 * the code Open refused with.
 */
#include "MappingCheck.h"

#include "CheckOptions.h"
#include "HostCallDepth.h"
#include "CheckedPlugIn.h"
#include "PlainInstance.h"
#include "HostParameterChanges.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace Steinberg;

int RunMappingCheck(const CheckOptions& options)
{
    const int seconds = options.Number("seconds", 2, 1, 60);
    const bool bounce = options.Text("process-on", "audio") == "host";
    CheckedPlugIn plugIn(options.Bundle(), nullptr);
    PlainInstance& instance = plugIn.Instance();
    if (const int refused = plugIn.Open("MAPPING"))
        return refused;
    void* mapping = nullptr;
    if (instance.Controller().queryInterface(Vst::IMidiMapping::iid, &mapping) != kResultOk || mapping == nullptr) {
        std::printf("MAPPING the plug-in offers no MIDI mapping\n");
        return 4;
    }
    auto* midi = static_cast<Vst::IMidiMapping*>(mapping);
    std::vector<Vst::ParamID> changed;
    for (const auto& parameter : instance.Parameters())
        if ((parameter.flags & Vst::ParameterInfo::kCanAutomate) == 0)
            changed.push_back(parameter.id);
    // The processing thread holds this while it readies and runs a block; a restart waits for it.
    std::timed_mutex block;
    std::atomic<int> waitedForItself{0};
    std::atomic<int> restarts{0};
    // Holds no thread's id until the first block stores one, so a restart before that is never
    // taken for the processing thread's own.
    std::atomic<std::thread::id> processing{};
    instance.Handler().Listen(
        [&](int32) {
            ++restarts;
            // The id is compared first because a thread that already owns a timed_mutex may not
            // try to lock it again. A restart from another thread that can't get the lock within
            // five seconds is counted the same way.
            if (std::this_thread::get_id() == processing.load() || !block.try_lock_for(std::chrono::seconds(5))) {
                ++waitedForItself;
                return;
            }
            block.unlock();
        },
        nullptr);
    const Vst::CtrlNumber controllers[] = {Vst::kCtrlModWheel, Vst::kCtrlSustainOnOff, Vst::kPitchBend, 74};
    std::atomic<bool> playing{true};
    std::thread host([&] {
        std::mt19937 random(1234);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        while (playing.load()) {
            // Sets one parameter in seven, from the first: with 20 of them, indexes 0, 7 and 14,
            // the three that (20 + 6) / 7 gives in the report.
            for (size_t index = 0; index < changed.size(); index += 7) {
                const HostCallDepth call;
                instance.Controller().setParamNormalized(changed[index], uniform(random));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    PlainBlockHooks hooks;
    long blockNumber = 0;
    hooks.blockLock = &block;
    // Each block moves the channel's controllers a step (a sweep up and down), handed over as
    // changes of the parameters the plug-in assigned them to.
    hooks.beforeBlock = [&](HostParameterChanges& changes) {
        processing.store(std::this_thread::get_id());
        // Goes from 1 down to 0 and back over 200 blocks: block 0 gives 1.0, block 50 gives 0.5,
        // block 100 gives 0.0, block 150 gives 0.5.
        const double swept = std::fabs(static_cast<double>(blockNumber++ % 200) / 100.0 - 1.0);
        for (int16 channel = 0; channel < 16; ++channel)
            for (const Vst::CtrlNumber controller : controllers) {
                Vst::ParamID id = Vst::kNoParamId;
                const HostCallDepth call;
                // The assignments of 16 channels are asked for, 64 questions a block, but changes
                // are added for channel 0 alone.
                if (midi->getMidiControllerAssignment(0, channel, controller, id) == kResultTrue && channel == 0)
                    changes.Add(id, 0, swept);
            }
    };
    if (bounce)
        instance.Bounce(seconds, hooks);
    else
        instance.Play(seconds, nullptr, hooks);
    playing.store(false);
    host.join();
    // The plug-in's late notices have their turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The listener refers to locals of this function, so it goes before they do.
    instance.Handler().Listen(nullptr, nullptr);
    const int inside = instance.Handler().InsideHostCalls();
    const int onAudio = instance.Handler().OnAudioThread();
    const int offHost = instance.Handler().OffHostThread();
    const bool good = inside == 0 && onAudio == 0 && offHost == 0 && waitedForItself.load() == 0;
    std::printf("MAPPING %s: %d s of blocks %s, asking %zu assignments each, %zu parameters set meanwhile; handler calls %d "
                "(restarts %d), from inside the host's calls %d, on the processing thread %d, off the host's thread %d, restarts that would wait "
                "for their own block %d\n",
                good ? "PASS" : "FAIL", seconds,
                bounce ? "bounced offline on the host's own thread" : "played on an audio thread", sizeof controllers / sizeof controllers[0] * 16, (changed.size() + 6) / 7,
                instance.Handler().Calls(), restarts.load(), inside, onAudio, offHost, waitedForItself.load());
    midi->release();
    plugIn.Close();
    return good ? 0 : 1;
}
