#include "RunLoopCheck.h"

#include "CheckOptions.h"
#include "PlainHostContext.h"
#include "PlainInstance.h"
#include "PlainModule.h"
#include "RecordingRunLoop.h"

#include <cstdio>

int RunRunLoopCheck(const CheckOptions& options)
{
    const bool offer = !options.Has("no-offer");
    const bool takeBack = !options.Has("keep-handler");
    PlainModule module(options.Bundle());
    if (!module.Loaded()) {
        std::printf("RUNLOOP the module does not load: %s\n", module.Failure().c_str());
        return 3;
    }
    RecordingRunLoop loop;
    PlainHostContext context(offer ? &loop : nullptr);
    PlainInstance instance(module, context);
    loop.SetStage("start-up");
    if (instance.Make() != PlainInstance::Made::kMade) {
        std::printf("RUNLOOP the plug-in gave no instance\n");
        return 4;
    }
    loop.SetStage("play");
    const double peak = instance.Play(1.0, [&loop](double seconds) { loop.Serve(seconds); });
    loop.SetStage("terminate");
    instance.StopAndTerminate(takeBack);
    const int left = loop.Live();
    const std::string leftList = loop.Describe(true);
    loop.SetStage("release");
    instance.Release();
    module.Release();
    const int registered = loop.Registrations();
    const bool good = registered == 0 && left == 0;
    std::printf("RUNLOOP %s: run loop %s by the host context (asked %d times); registered with no editor open: %s; "
                "terminate %s the handler taken back; still registered after terminate: %d%s%s; after release: %d; "
                "peak %.6f\n",
                good ? "PASS" : "FAIL", offer ? "offered" : "not offered", context.RunLoopAsked(),
                loop.Describe(false).c_str(), takeBack ? "after" : "without", left, left > 0 ? " = " : "",
                left > 0 ? leftList.c_str() : "", loop.Live(), peak);
    return good ? 0 : 1;
}
