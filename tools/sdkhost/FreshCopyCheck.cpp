#include "FreshCopyCheck.h"

#include "CheckOptions.h"
#include "HostCallDepth.h"
#include "HostCopy.h"
#include "CheckedPlugIn.h"
#include "PlainInstance.h"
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
    RecordingRunLoop loop;
    CheckedPlugIn plugIn(options.Bundle(), &loop);
    PlainInstance& instance = plugIn.Instance();
    std::mutex copyMutex;
    std::map<Vst::ParamID, double> copy;
    std::vector<PlainInstance::ParameterSeen> listed;
    int rereads = 0;
    int edits = 0;
    const int refused = plugIn.Open("FRESHCOPY", [&](PlainInstance& inserted) {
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
    if (refused != 0)
        return refused;
    loop.Serve(1.0);
    std::map<Vst::ParamID, double> shown;
    {
        const std::lock_guard<std::mutex> lock(copyMutex);
        shown = copy;
    }
    instance.Handler().Listen(nullptr, nullptr);
    const CopyDifference difference = CompareWithPlugIn(instance.Controller(), listed, shown, 4);
    const int differing = difference.differing;
    const std::string& first = difference.firstFew;
    std::printf("FRESHCOPY %s: copy from %s, %d values-changed restarts and %d edits in 1 s; differs from the plug-in "
                "for %d of %zu%s%s\n",
                differing == 0 ? "PASS" : "FAIL", fromValues ? "getParamNormalized" : "the advertised defaults", rereads,
                edits, differing, listed.size(), differing > 0 ? ": " : "", first.c_str());
    plugIn.Close();
    return differing == 0 ? 0 : 1;
}
