#include "XvfbSupport.h"

#include "basics/JuceLinuxEventLoopInternal.h"
#include "basics/JuceLinuxXWindowSystem.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace juce {
// JUCE's own message pump step (juce_linux_Messaging.cpp): the way to run the
// loop for a while when modal loops are off.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace OrvexTest {

bool InternWindowManagerAtoms()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const char* const names[] = {"WM_PROTOCOLS",     "WM_TAKE_FOCUS",   "WM_DELETE_WINDOW",
                                 "_NET_WM_PING",     "WM_CHANGE_STATE", "WM_STATE",
                                 "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                                 "_NET_WM_STATE",    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                                 "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                                 "_WIN_HINTS",       "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                 "_NET_WM_ALLOWED_ACTIONS"};
    for (const char* name : names)
        XInternAtom(display, name, False);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool HasXDisplay()
{
    static const bool answers = [] {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return false;
        XCloseDisplay(display);
        return true;
    }();
    return answers;
}

namespace {
// Never deleted at exit: JUCE would end after objects it still uses.
juce::ScopedJuceInitialiser_GUI* gStartedJuce = nullptr;
} // namespace

juce::ScopedJuceInitialiser_GUI& StartJuceOnce()
{
    if (gStartedJuce == nullptr) {
        ::setenv("JUCE_FONT_PATH", "/usr/share/fonts/truetype/dejavu", 1);
        InternWindowManagerAtoms();
        gStartedJuce = new juce::ScopedJuceInitialiser_GUI();
    }
    return *gStartedJuce;
}

void StopJuce()
{
    delete gStartedJuce;
    gStartedJuce = nullptr;
}

namespace {
// JUCE's loop runs its X handler only when the connection is readable; a round trip (JUCE asking
// where the pointer is, the render thread's swap) reads the events that came meanwhile into Xlib's
// queue and leaves it unreadable. The plug-in's loops hand those events on; so does this pump.
void HandleQueuedXEvents()
{
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system != nullptr && system->getDisplay() != nullptr)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(ConnectionNumber(system->getDisplay()));
}
} // namespace

bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        if (!juce::dispatchNextMessageOnSystemQueue(true)) {
            HandleQueuedXEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

OpenGLWindow::OpenGLWindow(int width, int height)
{
    setSize(width, height);
    setOpaque(true);
    mContext.setRenderer(this);
    mContext.setComponentPaintingEnabled(false);
    mContext.setContinuousRepainting(false);
    addToDesktop(0);
    setVisible(true);
}

OpenGLWindow::~OpenGLWindow()
{
    Close();
}

bool OpenGLWindow::Open()
{
    mCreated = false;
    mContext.attachTo(*this);
    return PumpMessagesUntil([this] { return mCreated.load(); });
}

void OpenGLWindow::Close()
{
    if (mContext.isAttached())
        mContext.detach();
}

void OpenGLWindow::openGLContextClosing()
{
    if (onClosing)
        onClosing();
}

bool OpenGLWindow::Run(const std::function<void()>& job)
{
    auto finished = std::make_shared<std::atomic<bool>>(false);
    mContext.executeOnGLThread(
        [job, finished](juce::OpenGLContext&) {
            job();
            *finished = true;
        },
        false);
    return PumpMessagesUntil([finished] { return finished->load(); });
}

} // namespace OrvexTest
