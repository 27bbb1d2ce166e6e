#include "GUI/X11DisplayConnection.h"

#include "log/CLog.h"
#include "GUI/X11RequestBuffer.h"
#include "graphics/lookandfeel/ALookAndFeel.h"

#include "basics/JuceLinuxXWindowSystem.h"

#include <atomic>
#include <cstdlib>
#include <memory>

namespace Ondrel::WrapperLib {
namespace {

std::atomic<::Display*> gDisplay{nullptr};
std::atomic<bool> gLost{false};
// Set and read on JUCE's message thread, and read by Xlib's handlers.
XErrorHandler gPreviousErrorHandler = nullptr;
XIOErrorHandler gPreviousIOErrorHandler = nullptr;
bool gHandlersInstalled = false;

// Empties the queue of the lost connection while JUCE still makes requests on it.
class LostConnectionSweeper : public juce::Timer {
public:
    explicit LostConnectionSweeper(::Display* display) : mDisplay(display) { startTimer(100); }
    void timerCallback() override { X11RequestBuffer::DiscardPending(mDisplay); }

private:
    ::Display* mDisplay;
};
std::unique_ptr<LostConnectionSweeper> gSweeper;

bool IsOurs(::Display* display)
{
    return display != nullptr && display == gDisplay.load();
}

// On the message thread, once the server is gone: nothing watches or draws on it any more.
void StopUsing(::Display* display)
{
    juce::LinuxEventLoop::unregisterFdCallback(ConnectionNumber(display));
    gSweeper = std::make_unique<LostConnectionSweeper>(display);
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int index = desktop.getNumComponents(); --index >= 0;)
        if (juce::Component* component = desktop.getComponent(index))
            component->removeFromDesktop();
    X11RequestBuffer::DiscardPending(display);
}

int OnXError(::Display* display, XErrorEvent* event)
{
    if (!IsOurs(display))
        return gPreviousErrorHandler != nullptr ? gPreviousErrorHandler(display, event) : 0;
    // A window the host destroyed first, for one: logged, never the end of the host.
    char text[128] = {};
    XGetErrorText(display, event->error_code, text, sizeof(text));
    OLOG("gui", CLog::kError, "X error on the editor's display: ", text, " (request ",
         static_cast<int>(event->request_code), ")");
    return 0;
}

int OnIOError(::Display* display)
{
    if (!IsOurs(display))
        return gPreviousIOErrorHandler != nullptr ? gPreviousIOErrorHandler(display) : 0;
    if (!gLost.exchange(true)) {
        OLOG("gui", CLog::kError, "The X server of the editor's display is gone: the editor closes, the ",
             "instrument plays on");
        juce::MessageManager::callAsync([display] { StopUsing(display); });
    }
    return 0;
}

// Xlib ends the process once the I/O error handler returns, unless this returns. Expecting
// the end, it took the display's lock for this thread and kept it: released here, else every
// other thread that locks the display (JUCE's OpenGL renderer) would wait for ever.
void OnIOErrorExit(::Display* display, void* /*data*/)
{
    XUnlockDisplay(display);
}

void InstallHandlers(::Display* display)
{
    XSetIOErrorExitHandler(display, OnIOErrorExit, nullptr);
    if (gHandlersInstalled)
        return;
    gPreviousErrorHandler = XSetErrorHandler(OnXError);
    gPreviousIOErrorHandler = XSetIOErrorHandler(OnIOError);
    gHandlersInstalled = true;
}

} // namespace

bool X11DisplayConnection::Open()
{
    if (gLost.load()) {
        OLOG("gui", CLog::kError, "No editor: the X server of the plug-in's display is gone");
        return false;
    }
    if (gDisplay.load() != nullptr)
        return true;
    const char* named = std::getenv("DISPLAY");
    if (juce::XWindowSystem::getInstanceWithoutCreating() == nullptr && (named == nullptr || *named == '\0')) {
        // JUCE would try ":0.0", which may be another user's display.
        OLOG("gui", CLog::kError, "No editor: no X display is named (DISPLAY is empty)");
        return false;
    }
    JuceOndrelLib::ALookAndFeel::InstallAsJuceDefault();
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (X11RequestBuffer::IsBroken(display)) {
        OLOG("gui", CLog::kError, "No editor: the X server of the plug-in's display is gone");
        return false;
    }
    if (display == nullptr) {
        OLOG("gui", CLog::kError, "No editor: the X display ", named != nullptr ? named : "", " cannot be reached");
        return false;
    }
    InstallHandlers(display);
    gDisplay.store(display);
    return true;
}

_XDisplay* X11DisplayConnection::Display()
{
    return gLost.load() ? nullptr : gDisplay.load();
}

bool X11DisplayConnection::IsLost()
{
    return gLost.load();
}

void X11DisplayConnection::Close()
{
    gSweeper.reset();
    if (gHandlersInstalled) {
        // Handlers someone installed after ours stay.
        if (const XErrorHandler current = XSetErrorHandler(gPreviousErrorHandler); current != OnXError)
            XSetErrorHandler(current);
        if (const XIOErrorHandler current = XSetIOErrorHandler(gPreviousIOErrorHandler); current != OnIOError)
            XSetIOErrorHandler(current);
        gHandlersInstalled = false;
    }
    gDisplay.store(nullptr);
    gLost.store(false);
}

} // namespace Ondrel::WrapperLib
