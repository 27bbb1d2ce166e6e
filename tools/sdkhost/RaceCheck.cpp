#include "RaceCheck.h"

#include "CheckOptions.h"
#include "HostCallDepth.h"
#include "PlainHostContext.h"
#include "PlainInstance.h"
#include "PlainModule.h"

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
    if (kind != "all" && kind != "automatable" && kind != "hidden" && kind != "program") {
        std::printf("RACE usage: --flood=all|automatable|hidden|program\n");
        return 2;
    }
    PlainModule module(options.Bundle());
    if (!module.Loaded()) {
        std::printf("RACE the module does not load: %s\n", module.Failure().c_str());
        return 3;
    }
    PlainHostContext context(nullptr);
    PlainInstance instance(module, context);
    if (instance.Make() != PlainInstance::Made::kMade) {
        std::printf("RACE the plug-in gave no instance\n");
        return 4;
    }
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
    instance.Handler().Listen(
        [&](int32 flags) {
            if ((flags & Vst::kParamValuesChanged) == 0)
                return;
            ++restarts[phase.load()];
            readAll();
        },
        nullptr);
    const auto set = [&](Vst::ParamID id, double value) {
        {
            const std::lock_guard<std::recursive_mutex> lock(copyMutex);
            copy[id] = value;
        }
        const HostCallDepth call;
        controller.setParamNormalized(id, value);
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
    if (fromHost) {
        floodAll();
    } else {
        std::thread worker(floodAll);
        worker.join();
    }
    phase.store(1);
    for (const Vst::ParamID id : automatable)
        set(id, kSetValue);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    phase.store(2);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The copy as the host shows it now, before it asks the plug-in anything again.
    std::map<Vst::ParamID, double> shown;
    {
        const std::lock_guard<std::recursive_mutex> lock(copyMutex);
        shown = copy;
    }
    instance.Handler().Listen(nullptr, nullptr);
    int differing = 0;
    std::string first;
    for (const auto& parameter : listed) {
        const double held = controller.getParamNormalized(parameter.id);
        if (std::fabs(held - shown[parameter.id]) <= 1e-6)
            continue;
        if (differing < 3) {
            char line[200];
            std::snprintf(line, sizeof line, "%sid %u \"%s\": host %.6f, plug-in %.6f", differing > 0 ? "; " : "",
                          static_cast<unsigned>(parameter.id), parameter.title.c_str(), shown[parameter.id], held);
            first += line;
        }
        ++differing;
    }
    const int inside = instance.Handler().InsideHostCalls();
    const bool good = differing == 0 && inside == 0;
    std::printf("RACE %s: %zu parameters flooded (%s) %d times from %s, then %zu automatable set to %.6f; "
                "values-changed restarts %d / %d / %d (flood / set / after); handler calls from inside the host's "
                "calls %d; host copy differs from the plug-in for %d of %zu%s%s\n",
                good ? "PASS" : "FAIL", flood.size(), kind.c_str(), steps,
                fromHost ? "the host's thread" : "a second thread", automatable.size(), kSetValue, restarts[0],
                restarts[1], restarts[2], inside, differing, listed.size(), differing > 0 ? ": " : "", first.c_str());
    instance.StopAndTerminate();
    instance.Release();
    module.Release();
    return good ? 0 : 1;
}
