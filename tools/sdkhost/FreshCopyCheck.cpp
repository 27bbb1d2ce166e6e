#include "FreshCopyCheck.h"

#include "CheckOptions.h"
#include "HostCallDepth.h"
#include "PlainHostContext.h"
#include "PlainInstance.h"
#include "PlainModule.h"
#include "RecordingRunLoop.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace Steinberg;

int RunFreshCopyCheck(const CheckOptions& options)
{
    const bool fromValues = options.Has("from-values");
    PlainModule module(options.Bundle());
    if (!module.Loaded()) {
        std::printf("FRESHCOPY the module does not load: %s\n", module.Failure().c_str());
        return 3;
    }
    RecordingRunLoop loop;
    PlainHostContext context(&loop);
    PlainInstance instance(module, context);
    std::mutex copyMutex;
    std::map<Vst::ParamID, double> copy;
    std::vector<PlainInstance::ParameterSeen> listed;
    int rereads = 0;
    int edits = 0;
    const PlainInstance::Made made = instance.Make([&](PlainInstance& inserted) {
        listed = inserted.Parameters();
        const std::lock_guard<std::mutex> lock(copyMutex);
        for (const auto& parameter : listed)
            copy[parameter.id] = fromValues ? inserted.Controller().getParamNormalized(parameter.id)
                                            : parameter.advertisedDefault;
        inserted.Handler().Listen(
            [&](int32 flags) {
                if ((flags & Vst::kParamValuesChanged) == 0)
                    return;
                const std::lock_guard<std::mutex> relock(copyMutex);
                const HostCallDepth call;
                ++rereads;
                for (const auto& each : listed)
                    copy[each.id] = inserted.Controller().getParamNormalized(each.id);
            },
            [&](Vst::ParamID id, Vst::ParamValue value) {
                const std::lock_guard<std::mutex> relock(copyMutex);
                ++edits;
                copy[id] = value;
            });
    });
    if (made != PlainInstance::Made::kMade) {
        std::printf("FRESHCOPY the plug-in gave no instance\n");
        return 4;
    }
    loop.Serve(1.0);
    std::map<Vst::ParamID, double> shown;
    {
        const std::lock_guard<std::mutex> lock(copyMutex);
        shown = copy;
    }
    instance.Handler().Listen(nullptr, nullptr);
    int differing = 0;
    std::string first;
    for (const auto& parameter : listed) {
        const double held = instance.Controller().getParamNormalized(parameter.id);
        if (std::fabs(held - shown[parameter.id]) <= 1e-6)
            continue;
        if (differing < 4) {
            char line[200];
            std::snprintf(line, sizeof line, "%sid %u \"%s\": host %.6f, plug-in %.6f", differing > 0 ? "; " : "",
                          static_cast<unsigned>(parameter.id), parameter.title.c_str(), shown[parameter.id], held);
            first += line;
        }
        ++differing;
    }
    std::printf("FRESHCOPY %s: copy from %s, %d values-changed restarts and %d edits in 1 s; differs from the plug-in "
                "for %d of %zu%s%s\n",
                differing == 0 ? "PASS" : "FAIL", fromValues ? "getParamNormalized" : "the advertised defaults", rereads,
                edits, differing, listed.size(), differing > 0 ? ": " : "", first.c_str());
    instance.StopAndTerminate();
    instance.Release();
    module.Release();
    return differing == 0 ? 0 : 1;
}
