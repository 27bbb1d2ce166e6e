/*
 * Takes the plug-in through start-up, play, terminate and release, naming the stage on the loop
 * before each step so that a registration is listed under the step that caused it. The result is 0
 * for a pass, 1 for a failure, or Open's own code.
 */
#include "RunLoopCheck.h"

#include "CheckOptions.h"
#include "CheckedPlugIn.h"
#include "PlainInstance.h"
#include "RecordingRunLoop.h"

#include <cstdio>

int RunRunLoopCheck(const CheckOptions& options)
{
    const bool offer = !options.Has("no-offer");
    const bool takeBack = !options.Has("keep-handler");
    // Declared before the plug-in so that it is destroyed after it.
    RecordingRunLoop loop;
    CheckedPlugIn plugIn(options.Bundle(), offer ? &loop : nullptr);
    PlainInstance& instance = plugIn.Instance();
    loop.SetStage("start-up");
    if (const int refused = plugIn.Open("RUNLOOP"))
        return refused;
    loop.SetStage("play");
    const double peak = instance.Play(1.0, [&loop](double seconds) { loop.Serve(seconds); });
    loop.SetStage("terminate");
    instance.StopAndTerminate(takeBack);
    // Read before Release, so that a handler dropped only on release still counts as left over.
    const int left = loop.Live();
    const std::string leftList = loop.Describe(true);
    loop.SetStage("release");
    instance.Release();
    plugIn.Close();
    const int registered = loop.Registrations();
    // Registrations counts dropped entries too, so a timer registered and properly unregistered
    // still fails the check.
    const bool good = registered == 0 && left == 0;
    std::printf("RUNLOOP %s: run loop %s by the host context (asked %d times); registered with no editor open: %s; "
                "terminate %s the handler taken back; still registered after terminate: %d%s%s; after release: %d; "
                "peak %.6f\n",
                good ? "PASS" : "FAIL", offer ? "offered" : "not offered", plugIn.Context().RunLoopAsked(),
                loop.Describe(false).c_str(), takeBack ? "after" : "without", left, left > 0 ? " = " : "",
                left > 0 ? leftList.c_str() : "", loop.Live(), peak);
    return good ? 0 : 1;
}
