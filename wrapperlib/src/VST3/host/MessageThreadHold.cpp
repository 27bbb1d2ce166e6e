#include "MessageThreadHold.h"

#include "MessageThreadRole.h"
#include "PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace Ondrel::WrapperLib {

struct MessageThreadHold::Parked {
    enum class Stage { kWaiting, kParked, kReleased };

    std::mutex mutex;
    std::condition_variable changed;
    Stage stage = Stage::kWaiting;
    const std::function<void()>* work = nullptr;
    bool workDone = false;
    std::exception_ptr error;
};

namespace {

thread_local MessageThreadHold::Parked* tHeld = nullptr;

// Runs on the message thread: stays there, running the holder's work, until the hold ends.
class ParkMessage : public juce::CallbackMessage {
public:
    explicit ParkMessage(std::shared_ptr<MessageThreadHold::Parked> parked) : mParked(std::move(parked)) {}

    void messageCallback() override
    {
        using Stage = MessageThreadHold::Parked::Stage;
        MessageThreadHold::Parked& parked = *mParked;
        std::unique_lock<std::mutex> lock(parked.mutex);
        if (parked.stage == Stage::kReleased)
            return; // the holder went on without us
        parked.stage = Stage::kParked;
        parked.changed.notify_all();
        for (;;) {
            parked.changed.wait(lock, [&] { return parked.stage == Stage::kReleased || (parked.work && !parked.workDone); });
            if (parked.stage == Stage::kReleased)
                return;
            const std::function<void()>* work = parked.work;
            lock.unlock();
            std::exception_ptr error;
            try {
                (*work)();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            parked.error = error;
            parked.workDone = true;
            parked.changed.notify_all();
        }
    }

private:
    std::shared_ptr<MessageThreadHold::Parked> mParked;
};

} // namespace

MessageThreadHold::MessageThreadHold()
{
    if (tHeld != nullptr)
        return; // held already
    // The message thread or a holder of its lock: nothing else runs meanwhile, unless a host loop
    // this thread serves goes away during the hold and the private thread takes over.
    if (MessageThreadRole::ActsForMessageThread()) {
        PluginMessageThread::DeferStart();
        mDefersStart = true;
        return;
    }
    if (!PluginMessageThread::IsLoopServed())
        return;
    auto parked = std::make_shared<Parked>();
    // JUCE frees the message after handling it, or when the loop discards it.
    if (!(new ParkMessage(parked))->post())
        return;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(parked->mutex);
            if (parked->changed.wait_for(lock, std::chrono::milliseconds(10),
                                         [&] { return parked->stage == Parked::Stage::kParked; }))
                break;
        }
        // A loop nobody serves any more runs nothing: the message, if ever run, returns at once.
        if (!PluginMessageThread::IsLoopServed()) {
            const std::lock_guard<std::mutex> lock(parked->mutex);
            if (parked->stage == Parked::Stage::kWaiting) {
                parked->stage = Parked::Stage::kReleased;
                return;
            }
            break;
        }
    }
    mParked = std::move(parked);
    tHeld = mParked.get();
}

MessageThreadHold::~MessageThreadHold()
{
    if (mDefersStart)
        PluginMessageThread::EndDeferral();
    if (!mParked)
        return;
    tHeld = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mParked->mutex);
        mParked->stage = Parked::Stage::kReleased;
    }
    mParked->changed.notify_all();
}

bool MessageThreadHold::RunOnParkedThread(const std::function<void()>& work)
{
    Parked* parked = tHeld;
    if (parked == nullptr)
        return false;
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(parked->mutex);
        parked->work = &work;
        parked->workDone = false;
        parked->changed.notify_all();
        parked->changed.wait(lock, [&] { return parked->workDone; });
        parked->work = nullptr;
        error = std::exchange(parked->error, nullptr);
    }
    if (error)
        std::rethrow_exception(error);
    return true;
}

} // namespace Ondrel::WrapperLib
