/*
 * Keeps the plug-in's descriptor and timer registrations in two lists and calls back those that
 * are ready when Serve runs. It has no thread and never waits, so a timer fires at the first Serve
 * at or after its due time. Handlers are held as plain pointers without a reference, so they must
 * outlive their registration.
 */
#include "SimulatedRunLoop.h"

#include <poll.h>

#include <chrono>

using namespace Steinberg;

namespace {

SimulatedRunLoop* gServed = nullptr;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

SimulatedRunLoop::SimulatedRunLoop()
{
    gServed = this;
}

SimulatedRunLoop::~SimulatedRunLoop()
{
    // A loop built later may have taken over, and its registration must survive this one's end.
    if (gServed == this)
        gServed = nullptr;
}

SimulatedRunLoop* SimulatedRunLoop::Served()
{
    return gServed;
}

void SimulatedRunLoop::Serve()
{
    mServing = true;
    // Copies: a handler may register or unregister while it runs.
    const auto handlers = mHandlers;
    for (const auto& [handler, fd] : handlers) {
        pollfd polled{fd, POLLIN, 0};
        if (poll(&polled, 1, 0) > 0 && (polled.revents & POLLIN) != 0)
            handler->onFDIsSet(fd);
    }
    const double now = Now();
    const auto timers = mTimers;
    for (const Timer& timer : timers) {
        if (timer.due > now)
            continue;
        // The next due time is set before the callback, so changes onTimer makes to its
        // registration stand. It counts from now: a 20 ms timer served 70 ms late fires once, then
        // 20 ms later.
        for (Timer& held : mTimers)
            if (held.handler == timer.handler)
                held.due = now + timer.intervalSeconds;
        timer.handler->onTimer();
    }
    mServing = false;
}

tresult PLUGIN_API SimulatedRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;
    mHandlers.emplace_back(handler, fd);
    return kResultOk;
}

tresult PLUGIN_API SimulatedRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    // Drops every descriptor registered with this handler; an unknown handler is still answered
    // with kResultOk.
    std::erase_if(mHandlers, [handler](const auto& held) { return held.first == handler; });
    return kResultOk;
}

tresult PLUGIN_API SimulatedRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    const double interval = static_cast<double>(milliseconds) / 1000.0;
    mTimers.push_back({handler, interval, Now() + interval});
    return kResultOk;
}

tresult PLUGIN_API SimulatedRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    std::erase_if(mTimers, [handler](const Timer& held) { return held.handler == handler; });
    return kResultOk;
}

tresult PLUGIN_API SimulatedRunLoop::queryInterface(const TUID iid, void** object)
{
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *object = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}
