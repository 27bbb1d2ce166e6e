#include "RaceCheck.h"

#include "CheckOptions.h"
#include "HostCallDepth.h"
#include "HostCopy.h"
#include "CheckedPlugIn.h"
#include "PendingHandOver.h"
#include "PlainInstance.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace {

constexpr double kSetValue = 0.338971;
// How long the host waits for the restarts that bring its copy level with the plug-in.
constexpr int kSettleSeconds = 60;

bool IsProgramChange(int32 flags)
{
    return (flags & Vst::ParameterInfo::kIsProgramChange) != 0;
}

bool IsAutomatable(int32 flags)
{
    return (flags & Vst::ParameterInfo::kCanAutomate) != 0 && !IsProgramChange(flags);
}

} // namespace

int RunRaceCheck(const CheckOptions& options)
{
    const std::string kind = options.Text("flood", "all");
    const bool fromHost = options.Text("from", "worker") == "host";
    const int steps = options.Number("steps", 300, 0, 100000);
    // A host that defers its sets as JUCE's VST 3 hosting does (PendingHandOver), every this many ms.
    const int deferMs = options.Number("defer-ms", 0, 0, 1000);
    if (kind != "all" && kind != "automatable" && kind != "hidden" && kind != "program") {
        std::printf("RACE usage: --flood=all|automatable|hidden|program\n");
        return 2;
    }
    CheckedPlugIn plugIn(options.Bundle(), nullptr);
    PlainInstance& instance = plugIn.Instance();
    if (const int refused = plugIn.Open("RACE"))
        return refused;
    const std::vector<PlainInstance::ParameterSeen> listed = instance.Parameters();
    std::vector<Vst::ParamID> flood;
    std::vector<Vst::ParamID> automatable;
    for (const auto& parameter : listed) {
        const bool chosen = kind == "all" || (kind == "automatable" && IsAutomatable(parameter.flags)) ||
                            (kind == "program" && IsProgramChange(parameter.flags)) ||
                            (kind == "hidden" && !IsAutomatable(parameter.flags) && !IsProgramChange(parameter.flags));
        if (chosen)
            flood.push_back(parameter.id);
        if (IsAutomatable(parameter.flags))
            automatable.push_back(parameter.id);
    }
    Vst::IEditController& controller = instance.Controller();
    std::recursive_mutex copyMutex;
    std::map<Vst::ParamID, double> copy;
    const auto readAll = [&] {
        const std::lock_guard<std::recursive_mutex> lock(copyMutex);
        const HostCallDepth call;
        for (const auto& parameter : listed)
            copy[parameter.id] = controller.getParamNormalized(parameter.id);
    };
    readAll();
    std::atomic<int> phase{0};
    int restarts[3] = {0, 0, 0};
    PendingHandOver handOver(controller, deferMs);
    // A deferring host takes an edit as a value of its own (JUCE: setValueNotifyingHost): into its copy,
    // and handed back to the controller in the same way.
    RecordedHandler::OnEdit edit = nullptr;
    if (deferMs > 0)
        edit = [&](Vst::ParamID id, Vst::ParamValue value) {
            const std::lock_guard<std::recursive_mutex> lock(copyMutex);
            copy[id] = value;
            handOver.Give(id, value);
        };
    instance.Handler().Listen(
        [&](int32 flags) {
            if ((flags & Vst::kParamValuesChanged) == 0)
                return;
            ++restarts[phase.load()];
            readAll();
        },
        edit);
    // The host's copy takes the value with the call, under one lock: a values-changed restart on the
    // plug-in's thread re-reads either before the value is set or after the plug-in has it, never in
    // between (re-reading there would copy the value the call is about to replace).
    // A deferring host writes its copy at once and hands the value over later (a restart in between
    // re-reads what the plug-in held before).
    const auto set = [&](Vst::ParamID id, double value) {
        const std::lock_guard<std::recursive_mutex> lock(copyMutex);
        copy[id] = value;
        handOver.Give(id, value);
    };
    std::mt19937 random(0x1a2b3c4);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const auto floodAll = [&] {
        for (int step = 0; step < steps; ++step) {
            for (const Vst::ParamID id : flood)
                set(id, uniform(random));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    // The host's thread serves its hand-over's timer while a worker floods, as a message loop runs beside
    // a validator's test thread.
    const auto serve = [&] {
        handOver.Serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(handOver.IntervalMs(), 1)));
    };
    if (fromHost) {
        floodAll();
    } else {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            floodAll();
            done.store(true);
        });
        while (!done.load())
            serve();
        worker.join();
        // A turn of the loop between the flood and the host's next step.
        serve();
    }
    phase.store(1);
    for (const Vst::ParamID id : automatable)
        set(id, kSetValue);
    phase.store(2);
    // The plug-in's values-changed restarts come in its own turn, however late on a busy machine: the
    // copy as the host shows it (never asking the plug-in but for the comparison) is awaited until it
    // matches, within a generous bound.
    const auto shownCopy = [&] {
        const std::lock_guard<std::recursive_mutex> lock(copyMutex);
        return copy;
    };
    const auto compare = [&] {
        const HostCallDepth call;
        return CompareWithPlugIn(controller, listed, shownCopy(), 3);
    };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kSettleSeconds);
    CopyDifference difference = compare();
    while (difference.differing > 0 && std::chrono::steady_clock::now() < limit) {
        for (int turn = 0; turn < 4; ++turn)
            serve();
        difference = compare();
    }
    instance.Handler().Listen(nullptr, nullptr);
    const int differing = difference.differing;
    const std::string& first = difference.firstFew;
    const int inside = instance.Handler().InsideHostCalls();
    const int offHost = instance.Handler().OffHostThread();
    const bool good = differing == 0 && inside == 0 && offHost == 0;
    const std::string deferred =
        deferMs > 0 ? ", handed over every " + std::to_string(deferMs) + " ms as a deferring host does" : "";
    std::printf("RACE %s: %zu parameters flooded (%s) %d times from %s%s, then %zu automatable set to %.6f; "
                "values-changed restarts %d / %d / %d (flood / set / after); handler calls from inside the host's "
                "calls %d, off the host's thread %d; host copy differs from the plug-in for %d of %zu%s%s%s\n",
                good ? "PASS" : "FAIL", flood.size(), kind.c_str(), steps,
                fromHost ? "the host's thread" : "a second thread", deferred.c_str(), automatable.size(), kSetValue, restarts[0],
                restarts[1], restarts[2], inside, offHost, differing, listed.size(),
                differing > 0 ? (" after " + std::to_string(kSettleSeconds) + " s of waiting for restarts").c_str() : "",
                differing > 0 ? ": " : "", first.c_str());
    plugIn.Close();
    return good ? 0 : 1;
}
