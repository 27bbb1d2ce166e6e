#include "PluginMessageThread.h"

#include "MessageLoopTurn.h"

#include "GUI/XQueuedEvents.h"

#include "basics/JuceLinuxEventLoopInternal.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace juce {
// JUCE's Linux message queue: dispatches one message, false when none was pending.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Ondrel::WrapperLib {
namespace {

// Wakes the private thread's wait: when it must stop, and when JUCE's set of
// watched descriptors changes (a descriptor added meanwhile is not waited on yet).
class LoopWaker : private juce::LinuxEventLoopInternal::Listener {
public:
    LoopWaker() : mFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~LoopWaker() override
    {
        if (mFd >= 0)
            close(mFd);
    }
    LoopWaker(const LoopWaker&) = delete;
    LoopWaker& operator=(const LoopWaker&) = delete;

    // Registered while the private thread runs (on the thread that starts and stops it).
    void Listen()
    {
        mFdsChanged.store(true);
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
    }
    void StopListening() { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this); }

    void Wake()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(mFd, &one, sizeof(one));
    }
    void Drain()
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(mFd, &count, sizeof(count));
    }
    int Fd() const { return mFd; }
    // Whether JUCE's set of descriptors changed since the last call (true at first).
    bool TakeFdsChanged() { return mFdsChanged.exchange(false); }

private:
    void fdCallbacksChanged() override
    {
        mFdsChanged.store(true);
        Wake();
    }

    int mFd;
    std::atomic<bool> mFdsChanged{true};
};

struct ThreadState {
    std::mutex mutex;
    std::thread thread;
    std::atomic<bool> stopRequested{false};
    LoopWaker waker;
    int users = 0;
    int hostLoops = 0;
    int deferrals = 0;
};

// Never destroyed: a host may end its process with instances alive (a scanner giving up, a quick
// quit), and a running thread's object must not end the process from a static destructor.
ThreadState& State()
{
    static ThreadState* const state = new ThreadState;
    return *state;
}

// Sleeps until one of JUCE's descriptors (its message queue, an X display) or
// the waker is readable: an idle plug-in costs no wake-ups. No bound: JUCE
// reports every descriptor added or removed to the waker, also one changed
// between the list below and the wait.
void WaitForEvents(LoopWaker& waker, std::vector<pollfd>& fds)
{
    constexpr int kNoTimeout = -1;
    fds.clear();
    fds.push_back({waker.Fd(), POLLIN, 0});
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        fds.push_back({fd, POLLIN, 0});
    if (poll(fds.data(), static_cast<nfds_t>(fds.size()), kNoTimeout) > 0 && fds.front().revents != 0)
        waker.Drain();
}

// JUCE's loop runs a descriptor's handler only when it is readable, and a round trip leaves the X
// connection unreadable with events in Xlib's queue: without this a click waits for the next input.
void HandleQueuedXEvents()
{
    XQueuedEvents::Handle(XQueuedEvents::Connections());
}

void RunLoop(std::promise<void> started)
{
    // Named for debuggers, profilers and hosts' thread lists.
    pthread_setname_np(pthread_self(), "Orvex messages");
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.set_value();
    // Everything this thread runs is the plug-in's own turn: no host calls in on it.
    const MessageLoopTurn turn;
    ThreadState& state = State();
    std::vector<pollfd> fds;
    // Asked again only when JUCE's descriptors change (its X connection opens with the first window):
    // a wake-up with no editor open asks nothing of the descriptors.
    std::vector<int> xConnections;
    while (!state.stopRequested.load()) {
        while (!state.stopRequested.load() && juce::dispatchNextMessageOnSystemQueue(true)) {
        }
        if (state.stopRequested.load())
            break;
        if (state.waker.TakeFdsChanged())
            xConnections = XQueuedEvents::Connections();
        XQueuedEvents::Handle(xConnections);
        // What those events posted makes the message queue readable: the wait returns at once.
        WaitForEvents(state.waker, fds);
    }
}

} // namespace

// Called with the state's mutex held.
void PluginMessageThread::Start()
{
    ThreadState& state = State();
    if (state.thread.joinable())
        return;
    state.stopRequested.store(false);
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    state.thread = std::thread(RunLoop, std::move(started));
    ready.wait(); // the message manager now answers for the new thread
    // Only now does JUCE's loop surely exist to take the listener (the thread may have made it);
    // a descriptor added before this is found by the wake.
    state.waker.Listen();
    state.waker.Wake();
}

// Called with the state's mutex held.
void PluginMessageThread::Stop()
{
    ThreadState& state = State();
    if (!state.thread.joinable())
        return;
    state.stopRequested.store(true);
    state.waker.Wake();
    state.thread.join();
    state.thread = std::thread();
    state.waker.StopListening();
}

void PluginMessageThread::Acquire()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.users++ == 0 && state.hostLoops == 0)
        Start();
}

void PluginMessageThread::Release()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.users > 0 && --state.users == 0)
        Stop();
}

void PluginMessageThread::Shutdown()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    Stop();
}

bool PluginMessageThread::IsRunning()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.thread.joinable();
}

bool PluginMessageThread::IsLoopServed()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.thread.joinable() || state.hostLoops > 0;
}

int PluginMessageThread::UserCount()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.users;
}

void PluginMessageThread::AttachHostLoop()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.hostLoops;
    Stop();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void PluginMessageThread::DispatchPendingOnHostThread()
{
    // Rewriting the role on every dispatch would race with threads asking for it.
    juce::MessageManager* messages = juce::MessageManager::getInstance();
    if (!messages->isThisTheMessageThread())
        messages->setCurrentThreadAsMessageThread();
    const MessageLoopTurn turn;
    while (juce::dispatchNextMessageOnSystemQueue(true)) {
    }
    HandleQueuedXEvents();
    while (juce::dispatchNextMessageOnSystemQueue(true)) {
    }
}

void PluginMessageThread::DetachHostLoop()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.hostLoops > 0 && --state.hostLoops == 0 && state.users > 0 && state.deferrals == 0)
        Start();
}

void PluginMessageThread::DeferStart()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.deferrals;
}

void PluginMessageThread::EndDeferral()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.deferrals > 0 && --state.deferrals == 0 && state.hostLoops == 0 && state.users > 0)
        Start();
}

} // namespace Ondrel::WrapperLib
