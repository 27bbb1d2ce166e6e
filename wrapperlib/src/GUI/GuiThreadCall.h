#pragma once

#include <functional>

namespace Ondrel::WrapperLib {

// GUI work from a host thread: run at once on JUCE's message thread; handed to
// the thread that runs JUCE's loop (the plug-in's private thread or the host's
// loop; the caller waits); with no thread serving the loop, on the calling thread.
// The work is not run under JUCE's message lock: JUCE code
// that calls back to the message thread (its alert windows) would wait for the
// thread the lock holds. An exception of the work reaches the caller.
void RunOnGuiThread(const std::function<void()>& work);

} // namespace Ondrel::WrapperLib
