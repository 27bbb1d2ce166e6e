#include "Utils/MessageLoopTimer.h"

#include "Utils/MessageLoopTimerQueue.h"

#include <algorithm>
#include <utility>

namespace Ondrel::JuceOndrelLib {
namespace {

// Deletes itself after its one call.
class DelayedCall : public MessageLoopTimer {
public:
    explicit DelayedCall(std::function<void()> call) : mCall(std::move(call)) {}
    void timerCallback() override
    {
        stopTimer();
        const std::function<void()> call = std::move(mCall);
        delete this;
        if (call)
            call();
    }

private:
    std::function<void()> mCall;
};

} // namespace

MessageLoopTimer::~MessageLoopTimer()
{
    // Gone on another thread, a timer whose callback was just picked on the message thread would
    // be called freed.
    stopTimerAndWait();
}

void MessageLoopTimer::startTimer(int periodMs)
{
    MessageLoopTimerQueue::Start(*this, std::max(1, periodMs));
}

void MessageLoopTimer::stopTimer()
{
    MessageLoopTimerQueue::Stop(*this);
}

void MessageLoopTimer::stopTimerAndWait()
{
    MessageLoopTimerQueue::StopAndWait(*this);
}

void MessageLoopTimer::callAfterDelay(int delayMs, std::function<void()> call)
{
    (new DelayedCall(std::move(call)))->startTimer(delayMs);
}

} // namespace Ondrel::JuceOndrelLib
