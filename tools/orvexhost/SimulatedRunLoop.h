#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <utility>
#include <vector>

// A Linux run loop as a host lends one to a plug-in (Ardour's component handler answers for its
// own): the descriptors and timers the plug-in registers are served on the host's thread, from
// the message pump (OfflineRenderer::PumpMessages), never from inside a call into the plug-in.
class SimulatedRunLoop : public Steinberg::Linux::IRunLoop {
public:
    SimulatedRunLoop();
    ~SimulatedRunLoop();
    SimulatedRunLoop(const SimulatedRunLoop&) = delete;
    SimulatedRunLoop& operator=(const SimulatedRunLoop&) = delete;

    // The loop the message pump serves, if any.
    static SimulatedRunLoop* Served();
    // Calls the handlers of readable descriptors and of due timers, without waiting.
    void Serve();
    // Whether the calling code runs inside Serve.
    bool Serving() const { return mServing; }

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct Timer {
        Steinberg::Linux::ITimerHandler* handler;
        double intervalSeconds;
        double due;
    };
    std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> mHandlers;
    std::vector<Timer> mTimers;
    bool mServing = false;
};
