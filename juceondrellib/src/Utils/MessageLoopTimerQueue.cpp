/*
 * Runs the process's timers from one Linux timerfd. Start and Stop change the entries under one
 * lock, and Arm sets the descriptor to the earliest due time. When it fires, JUCE's message loop
 * calls Dispatch, which picks one due timer at a time under the lock and calls it with the lock
 * released. The timer being called is noted in InFlight, which lets StopAndWait on another thread
 * sleep until CallbackScope signals the return.
 */
#include "Utils/MessageLoopTimerQueue.h"

#include "Utils/MessageLoopTimer.h"

#include <juce_events/juce_events.h>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {
namespace {

// As JUCE's timers: a round of callbacks that takes longer than this leaves the rest to the next
// pass of the loop, so that other messages are not held up.
constexpr auto kRoundLimit = std::chrono::milliseconds(100);

} // namespace

// Marks the callback under way as returned when it leaves (also by an exception).
struct MessageLoopTimerQueue::CallbackScope {
    CallbackScope() = default;
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
    ~CallbackScope()
    {
        {
            // Cleared under the lock so that a waiter can't test InFlight, miss this change and
            // then sleep through the signal.
            const std::lock_guard<std::mutex> guard(Lock());
            InFlight() = nullptr;
        }
        CallbackReturned().notify_all();
    }
};

namespace {

} // namespace

// The lock, like the other shared state below, is a function's static and not a member, so it
// still works before a queue is made and after it has gone.
std::mutex& MessageLoopTimerQueue::Lock()
{
    static std::mutex lock;
    return lock;
}

const MessageLoopTimer*& MessageLoopTimerQueue::InFlight()
{
    static const MessageLoopTimer* timer = nullptr;
    return timer;
}

std::condition_variable& MessageLoopTimerQueue::CallbackReturned()
{
    static std::condition_variable returned;
    return returned;
}

MessageLoopTimerQueue*& MessageLoopTimerQueue::Instance()
{
    static MessageLoopTimerQueue* instance = nullptr;
    return instance;
}

// The monotonic clock matches steady_clock on Linux, so due times can be handed over as absolute
// times. If creation fails mFd is negative, which Arm and RegisterOutsideLock check for.
MessageLoopTimerQueue::MessageLoopTimerQueue() : mFd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    mEntries.reserve(32);
}

MessageLoopTimerQueue::~MessageLoopTimerQueue()
{
    bool registered = false;
    {
        const std::lock_guard<std::mutex> guard(Lock());
        // Once the instance is cleared, a late Dispatch finds no queue and returns.
        if (Instance() == this)
            Instance() = nullptr;
        // Timers still running stop with JUCE: started again later, they join the next queue.
        for (const Entry& entry : mEntries)
            entry.timer->mPeriodMs.store(0);
        mEntries.clear();
        registered = mRegistered;
    }
    // Unregistered before the close, so that the loop never watches a closed descriptor or a
    // reused number. The lock is already released here.
    if (registered)
        juce::LinuxEventLoop::unregisterFdCallback(mFd);
    if (mFd >= 0)
        close(mFd);
}

MessageLoopTimerQueue& MessageLoopTimerQueue::Made()
{
    MessageLoopTimerQueue*& instance = Instance();
    // Not owned by a smart pointer: the DeletedAtShutdown base has JUCE delete it.
    if (instance == nullptr)
        instance = new MessageLoopTimerQueue();
    return *instance;
}

// JUCE's loop exists from the message manager on; a queue made before that is handed to it with
// a later start.
void MessageLoopTimerQueue::RegisterOutsideLock()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    int fd = -1;
    {
        const std::lock_guard<std::mutex> guard(Lock());
        MessageLoopTimerQueue* queue = Instance();
        if (queue == nullptr || queue->mRegistered || queue->mFd < 0)
            return;
        // Set under the lock before the actual registration, so two threads starting timers at
        // once register the descriptor only once.
        queue->mRegistered = true;
        fd = queue->mFd;
    }
    // The callback holds no pointer to the queue; Dispatch looks the instance up again.
    juce::LinuxEventLoop::registerFdCallback(fd, [](int) { Dispatch(); });
}

void MessageLoopTimerQueue::Start(MessageLoopTimer& timer, int periodMs)
{
    bool registered = false;
    {
        const std::lock_guard<std::mutex> guard(Lock());
        MessageLoopTimerQueue& queue = Made();
        timer.mPeriodMs.store(periodMs);
        const Clock::time_point due = Clock::now() + std::chrono::milliseconds(periodMs);
        const auto found = queue.Find(timer);
        // A restart moves the existing entry, so a timer is never queued twice.
        if (found == queue.mEntries.end())
            queue.mEntries.push_back({&timer, due});
        else
            found->due = due;
        queue.Arm();
        registered = queue.mRegistered;
    }
    // Comes after the block because RegisterOutsideLock takes the same non-recursive mutex.
    if (!registered)
        RegisterOutsideLock();
}

void MessageLoopTimerQueue::Stop(MessageLoopTimer& timer)
{
    const std::lock_guard<std::mutex> guard(Lock());
    Remove(timer);
}

void MessageLoopTimerQueue::StopAndWait(MessageLoopTimer& timer)
{
    std::unique_lock<std::mutex> guard(Lock());
    // Removed before the wait, so Dispatch can't pick the timer again and only a call already
    // picked is left to wait for.
    Remove(timer);
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
        return; // a callback under way here is our caller
    // Returns at once unless this very timer is being called. The wait releases the lock, which
    // CallbackScope needs to report the return.
    CallbackReturned().wait(guard, [&] { return InFlight() != &timer; });
}

void MessageLoopTimerQueue::Remove(MessageLoopTimer& timer)
{
    // The period is cleared even without a queue, since isTimerRunning reads nothing else.
    timer.mPeriodMs.store(0);
    MessageLoopTimerQueue* queue = Instance();
    if (queue == nullptr)
        return;
    const auto found = queue->Find(timer);
    if (found == queue->mEntries.end())
        return;
    queue->mEntries.erase(found);
    queue->Arm();
}

size_t MessageLoopTimerQueue::RunningCount()
{
    const std::lock_guard<std::mutex> guard(Lock());
    const MessageLoopTimerQueue* queue = Instance();
    return queue == nullptr ? 0 : queue->mEntries.size();
}

bool MessageLoopTimerQueue::IsArmed()
{
    const std::lock_guard<std::mutex> guard(Lock());
    const MessageLoopTimerQueue* queue = Instance();
    itimerspec when{};
    // The kernel reports the time left, and zero in both fields means disarmed.
    if (queue == nullptr || timerfd_gettime(queue->mFd, &when) != 0)
        return false;
    return when.it_value.tv_sec != 0 || when.it_value.tv_nsec != 0;
}

void MessageLoopTimerQueue::Dispatch()
{
    // Fixed for the whole round: a timer called at 2 ms into it with a period of 5 ms is next due
    // at 7 ms, later than the round's start, so it can't run again in this round.
    const Clock::time_point round = Clock::now();
    bool first = true;
    for (;;) {
        MessageLoopTimer* due = nullptr;
        {
            const std::lock_guard<std::mutex> guard(Lock());
            // Looked up anew on each pass, as the callback before may have stopped timers or ended
            // the queue.
            MessageLoopTimerQueue* queue = Instance();
            if (queue == nullptr)
                return;
            if (first) {
                // Reading clears the expiry; left unread, the descriptor would stay ready and wake
                // the loop again at once. It is non-blocking, so a read with nothing to fetch
                // returns.
                uint64_t expirations = 0;
                [[maybe_unused]] const ssize_t read = ::read(queue->mFd, &expirations, sizeof(expirations));
                queue->mArmedFor = Clock::time_point::max(); // fired: arm again below
                first = false;
            }
            const Clock::time_point now = Clock::now();
            auto earliest = std::min_element(queue->mEntries.begin(), queue->mEntries.end(),
                                             [](const Entry& a, const Entry& b) { return a.due < b.due; });
            // Timers left over by the time limit are already due, so arming for them makes the
            // descriptor fire immediately and the loop comes back for them.
            if (earliest == queue->mEntries.end() || earliest->due > round || now - round > kRoundLimit) {
                queue->Arm();
                return;
            }
            // The next period counts from this call, so each timer runs once a round.
            earliest->due = now + std::chrono::milliseconds(std::max(1, earliest->timer->mPeriodMs.load()));
            due = earliest->timer;
            // Noted in the same locked step as the pick, so StopAndWait can't slip in between the
            // two.
            InFlight() = due;
            // Armed before the call, so the next timer is set even if the callback throws or runs
            // a message loop of its own.
            queue->Arm();
        }
        const CallbackScope scope;
        // The timer is not touched after this, because a callback may delete it, as DelayedCall
        // does.
        due->timerCallback();
    }
}

std::vector<MessageLoopTimerQueue::Entry>::iterator MessageLoopTimerQueue::Find(const MessageLoopTimer& timer)
{
    return std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& entry) { return entry.timer == &timer; });
}

void MessageLoopTimerQueue::Arm()
{
    Clock::time_point next = Clock::time_point::max();
    for (const Entry& entry : mEntries)
        next = std::min(next, entry.due);
    // Saves the system call when the earliest time is unchanged. After a firing with no entries
    // left both are max, and the one-shot descriptor is already disarmed.
    if (next == mArmedFor || mFd < 0)
        return;
    // All zero disarms, which is what is sent when no timer is left. The interval stays zero, so
    // each arming fires once.
    itimerspec when{};
    if (next != Clock::time_point::max()) {
        const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(next.time_since_epoch()).count();
        // An absolute time of zero would disarm: never the case for a monotonic clock's now.
        when.it_value.tv_sec = static_cast<time_t>(since / 1000000000);
        // The rest below a second: 5250000000 ns becomes 5 s and 250000000 ns.
        when.it_value.tv_nsec = static_cast<long>(since % 1000000000);
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
            when.it_value.tv_nsec = 1;
    }
    timerfd_settime(mFd, TFD_TIMER_ABSTIME, &when, nullptr);
    mArmedFor = next;
}

} // namespace Ondrel::JuceOndrelLib
