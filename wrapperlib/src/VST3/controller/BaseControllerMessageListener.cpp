/*
 * Carries posted messages and timer ticks to the bound controller's handlers. Both callbacks go
 * through one guard, which holds the handler mutex for the whole call, and Detach clears the
 * pointer under that same mutex. Once Detach returns to another thread, no handler is running and
 * none can start.
 */
#include "BaseControllerMessageListener.h"

#include "BaseController.h"
#include "ControllerLog.h"

#include <exception>

namespace Ondrel::WrapperLib {

void BaseControllerMessageListener::Detach()
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerMutex);
    mController = nullptr;
}

template <typename Job>
void BaseControllerMessageListener::RunGuarded(const char* what, Job&& job)
{
    std::lock_guard<std::recursive_mutex> lock(mHandlerMutex);
    // Tested under the lock, so the pointer can't be cleared between this test and the call.
    if (mController == nullptr)
        return;
    // An exception escaping into JUCE's dispatch loop would take the host down.
    try {
        job(*mController);
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, what, " : exception caught : ", error.what());
    } catch (...) {
        ControllerLog().LogArgs("internal", CLog::kError, what, " : unknown exception caught");
    }
}

void BaseControllerMessageListener::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const PostMessageToMessageQueue*>(&message);
    if (posted == nullptr)
        return;
    // Capturing the raw pointer is enough: the job ends before handleMessage returns.
    RunGuarded("handleMessage", [posted](BaseController& controller) {
        controller.HandleControllerMessage(posted->mKind, posted->mArg1, posted->mArg2, posted->mValue);
    });
}

void BaseControllerMessageListener::timerCallback(int timerId)
{
    RunGuarded("timerCallback", [timerId](BaseController& controller) { controller.HandleControllerTimer(timerId); });
}

} // namespace Ondrel::WrapperLib
