/*
 * Provides a JUCE message thread for plug-in instances whose host runs no message loop for them.
 * Acquire and Release count the users: the first starts the thread, the last stops it. While a
 * host loop is attached the thread stays down and the host's thread dispatches the messages
 * instead. Detaching the last host loop brings the thread back if users remain. One shared state,
 * guarded by a mutex, holds both counts.
 */
#include "VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace juce {
// JUCE's Linux message queue: dispatches one message, false when none was pending.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Ondrel::WrapperLib {
namespace {

// The mutex guards the thread and both counts. The stop flag is atomic because the loop reads it
// without the mutex, which also lets Stop join the thread while holding the lock.
struct ThreadState {
    std::mutex mutex;
    std::thread thread;
    std::atomic<bool> stopRequested{false};
    int users = 0;
    int hostLoops = 0;
};

ThreadState& State()
{
    static ThreadState state;
    return state;
}

void RunLoop(std::promise<void> started)
{
    // Has to run on the new thread itself, and before the promise is set, since Start returns on
    // that signal.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.set_value();
    while (!State().stopRequested.load()) {
        // Sleeps just when the queue is empty, so a burst of messages is handled without pauses.
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

// Called with the state's mutex held.
void PluginMessageThread::Start()
{
    ThreadState& state = State();
    if (state.thread.joinable())
        return;
    // Cleared before the thread exists; a request left from an earlier Stop would end the new loop
    // at once.
    state.stopRequested.store(false);
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    state.thread = std::thread(RunLoop, std::move(started));
    ready.wait(); // the message manager now answers for the new thread
}

// Called with the state's mutex held.
void PluginMessageThread::Stop()
{
    ThreadState& state = State();
    if (!state.thread.joinable())
        return;
    state.stopRequested.store(true);
    // Waits for the message being dispatched to finish, so that message must not wait for the
    // state's mutex.
    state.thread.join();
    state.thread = std::thread();
}

void PluginMessageThread::Acquire()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The user is counted even when a host loop keeps the thread down, so that DetachHostLoop
    // knows to start it.
    if (state.users++ == 0 && state.hostLoops == 0)
        Start();
}

void PluginMessageThread::Release()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A surplus Release is ignored and cannot push the count below zero.
    if (state.users > 0 && --state.users == 0)
        Stop();
}

void PluginMessageThread::Shutdown()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Stops the thread whatever the user count, which is kept.
    Stop();
}

bool PluginMessageThread::IsRunning()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.thread.joinable();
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
    // Joins the own loop before this thread takes the message role, so the two never dispatch side
    // by side.
    Stop();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void PluginMessageThread::DispatchPendingOnHostThread()
{
    // Rewriting the role on every dispatch would race with threads asking for it.
    juce::MessageManager* messages = juce::MessageManager::getInstance();
    if (!messages->isThisTheMessageThread())
        messages->setCurrentThreadAsMessageThread();
    // Empties the queue, including messages posted meanwhile, before returning to the host.
    while (juce::dispatchNextMessageOnSystemQueue(true)) {
    }
}

void PluginMessageThread::DetachHostLoop()
{
    ThreadState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.hostLoops > 0 && --state.hostLoops == 0 && state.users > 0)
        Start();
}

} // namespace Ondrel::WrapperLib
