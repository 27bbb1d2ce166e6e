/*
 * Records run loop registrations and serves the live ones. The list only grows: dropping a handler
 * marks its entry dead, so Describe can still report it afterwards. Serve works in passes, each
 * copying the live entries, waiting in poll, then calling ready descriptors' handlers and due
 * timers. It makes those calls without holding mMutex, which is not recursive, so a handler may
 * register or unregister from inside its own callback.
 */
#include "RecordingRunLoop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Steinberg;

namespace {

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

void RecordingRunLoop::SetStage(const std::string& stage)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mStage = stage;
}

tresult PLUGIN_API RecordingRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;
    const std::lock_guard<std::mutex> lock(mMutex);
    mEntries.push_back({handler, fd, 0.0, 0.0, true, mStage, ""});
    return kResultOk;
}

tresult PLUGIN_API RecordingRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr)
        return kInvalidArgument;
    const std::lock_guard<std::mutex> lock(mMutex);
    // Anything below 1 ms is raised to 1 ms: a request of 0 becomes 0.001 s. A zero interval would
    // leave the timer due on every pass and keep Serve from ever sleeping.
    const double interval = std::max<double>(1.0, static_cast<double>(milliseconds)) / 1000.0;
    mEntries.push_back({handler, -1, interval, Now() + interval, true, mStage, ""});
    return kResultOk;
}

tresult PLUGIN_API RecordingRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    return Drop(handler, false);
}

tresult PLUGIN_API RecordingRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    return Drop(handler, true);
}

tresult RecordingRunLoop::Drop(FUnknown* handler, bool timer)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    bool found = false;
    // The loop runs on after a match, so a handler registered several times loses all its live
    // entries of that kind at once. An entry already dead does not match, so a second unregister
    // answers kInvalidArgument.
    for (Entry& entry : mEntries)
        if (entry.live && entry.handler == handler && (entry.fd < 0) == timer) {
            entry.live = false;
            entry.leftIn = mStage;
            found = true;
        }
    return found ? kResultOk : kInvalidArgument;
}

// Serve asks this just before each callback, because its copy of the entries may be stale: an
// earlier callback in the same pass may have unregistered the handler.
bool RecordingRunLoop::IsLive(FUnknown* handler, bool timer) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& entry) {
        return entry.live && entry.handler == handler && (entry.fd < 0) == timer;
    });
}

void RecordingRunLoop::Serve(double seconds)
{
    const double until = Now() + seconds;
    do {
        std::vector<Entry> now;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            for (const Entry& entry : mEntries)
                if (entry.live)
                    now.push_back(entry);
        }
        std::vector<pollfd> fds;
        // The wait ends at the earliest due timer or at the end of the span, whichever comes
        // first.
        double next = until;
        for (const Entry& entry : now) {
            if (entry.fd >= 0)
                fds.push_back({entry.fd, POLLIN, 0});
            else
                next = std::min(next, entry.due);
        }
        // Rounded up, so that 12.3 ms left waits 13 ms; rounding down would wake before the timer
        // is due and spin through empty passes. A due time already past gives 0 rather than a
        // negative number, which poll would take as no time limit.
        const int wait = seconds <= 0.0 ? 0 : std::max(0, static_cast<int>(std::ceil(1000.0 * (next - Now()))));
        // Hang-ups and errors are reported by poll without being asked for, and are passed to the
        // handler like readable data.
        if (poll(fds.data(), fds.size(), wait) > 0)
            for (const pollfd& ready : fds)
                if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                    for (const Entry& entry : now)
                        if (entry.fd == ready.fd && IsLive(entry.handler, false))
                            static_cast<Linux::IEventHandler*>(entry.handler)->onFDIsSet(entry.fd);
        const double time = Now();
        for (const Entry& entry : now) {
            if (entry.fd >= 0 || entry.due > time || !IsLive(entry.handler, true))
                continue;
            {
                // The next due time is set before onTimer runs and counts from this pass, so
                // missed ticks are not made up: a 10 ms timer due at 1.000 s but served at 1.035 s
                // is called once and is next due at 1.045 s.
                const std::lock_guard<std::mutex> lock(mMutex);
                for (Entry& held : mEntries)
                    if (held.live && held.handler == entry.handler && held.fd < 0)
                        held.due = time + held.interval;
            }
            static_cast<Linux::ITimerHandler*>(entry.handler)->onTimer();
        }
    } while (Now() < until);
}

int RecordingRunLoop::Live() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& entry) { return entry.live; }));
}

int RecordingRunLoop::Registrations() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(mEntries.size());
}

std::string RecordingRunLoop::Describe(bool liveOnly) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    std::string text;
    for (const Entry& entry : mEntries) {
        if (liveOnly && !entry.live)
            continue;
        if (!text.empty())
            text += ", ";
        text += entry.fd >= 0 ? "event handler on fd " + std::to_string(entry.fd) : std::string("timer");
        text += " (registered during " + entry.stage;
        text += entry.live ? ")" : ", unregistered during " + entry.leftIn + ")";
    }
    return text.empty() ? "none" : text;
}

tresult PLUGIN_API RecordingRunLoop::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
