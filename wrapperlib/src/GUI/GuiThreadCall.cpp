#include "GUI/GuiThreadCall.h"

#include "VST3/host/MessageThreadHold.h"
#include "VST3/host/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <exception>

namespace Ondrel::WrapperLib {
namespace {

struct Call {
    const std::function<void()>* work;
    std::exception_ptr error;
};

void* RunCall(void* data)
{
    auto* call = static_cast<Call*>(data);
    try {
        (*call->work)();
    } catch (...) {
        call->error = std::current_exception();
    }
    return nullptr;
}

} // namespace

void RunOnGuiThread(const std::function<void()>& work)
{
    // A thread keeping the message thread still hands the work to it there.
    if (MessageThreadHold::RunOnParkedThread(work))
        return;
    auto* messageManager = juce::MessageManager::getInstance();
    if (messageManager->isThisTheMessageThread()) {
        work();
        return;
    }
    // No thread serves JUCE's loop: nothing can run concurrently, the work runs here. A host's
    // loop (an open editor) serves it as the private thread does: the work waits for it there.
    if (!PluginMessageThread::IsLoopServed()) {
        work();
        return;
    }
    Call call{&work, nullptr};
    messageManager->callFunctionOnMessageThread(RunCall, &call);
    if (call.error)
        std::rethrow_exception(call.error);
}

} // namespace Ondrel::WrapperLib
