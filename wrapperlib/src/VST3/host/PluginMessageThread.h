#pragma once

namespace Ondrel::WrapperLib {

// JUCE's message loop on Linux. A host serves it only through the editor's run
// loop, so from the first plug-in instance to the last a private thread owned by
// the plug-in dispatches timers and posted messages; while an editor offers the
// host's run loop, the host's thread drives the loop instead.
class PluginMessageThread {
public:
    // The first Acquire starts the private thread (JUCE must be initialised, and
    // stay so until the last Release: a JUCE shut down under the running thread
    // leaves it spinning and the join never returns); the last Release stops and joins it.
    static void Acquire();
    static void Release();
    // Stops and joins the private thread whatever the count (module unload).
    static void Shutdown();
    static bool IsRunning();
    // Some thread dispatches JUCE's messages: the private thread or a host's loop.
    static bool IsLoopServed();
    static int UserCount();

    // The calling (host) thread takes over the loop: the private thread stops.
    static void AttachHostLoop();
    // Dispatches everything pending on the calling (host) thread, X events Xlib holds included.
    static void DispatchPendingOnHostThread();
    // The host's loop goes away: the private thread takes over again when
    // instances remain.
    static void DetachHostLoop();
    // While deferred, a host loop that goes away leaves the loop unserved: the private thread takes
    // over only when the last deferral ends (a thread that served the loop finishes its work first).
    static void DeferStart();
    static void EndDeferral();

private:
    static void Start();
    static void Stop();
};

} // namespace Ondrel::WrapperLib
