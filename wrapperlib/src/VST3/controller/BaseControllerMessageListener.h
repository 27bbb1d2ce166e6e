#pragma once

#include "Params/ParamValue.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <mutex>

namespace Ondrel::WrapperLib {

class BaseController;

// The controller's mailbox on the message thread: posted parameter changes and
// controller jobs run here in posting order, and the controller's timers tick
// here. While no controller is bound, messages and ticks are dropped.
class BaseControllerMessageListener : public juce::MessageListener, public juce::MultiTimer {
public:
    // One posted job; a data value it holds is freed with it.
    class PostMessageToMessageQueue : public juce::Message {
    public:
        PostMessageToMessageQueue(int32_t kind, int32_t arg1, uint32_t arg2, ParamValue&& value)
            : mKind(kind), mArg1(arg1), mArg2(arg2), mValue(std::move(value))
        {
        }

        const int32_t mKind;
        const int32_t mArg1;
        const uint32_t mArg2;
        // JUCE hands the message over as const; its value is moved on from there.
        mutable ParamValue mValue;
    };

    explicit BaseControllerMessageListener(BaseController* controller) : mController(controller) {}

    // Unbinds the controller: later messages and ticks are dropped. Waits for a
    // message or tick being handled on the message thread.
    void Detach();

    void handleMessage(const juce::Message& message) override;
    void timerCallback(int timerId) override;

private:
    // Runs job with the bound controller; what it throws is logged, never passed to JUCE.
    template <typename Job>
    void RunGuarded(const char* what, Job&& job);

    // Held while a message or tick runs, so Detach can wait for it (recursive:
    // a handler may take its own controller down).
    std::recursive_mutex mHandlerMutex;
    BaseController* mController;
};

} // namespace Ondrel::WrapperLib
