#include "XPointer.h"

#include "XvfbSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace OrvexTest {

namespace {
Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

XPointer::XPointer() : mDisplay(XOpenDisplay(nullptr)) {}

XPointer::~XPointer()
{
    if (mDisplay == nullptr)
        return;
    if (mPressed)
        Button(false);
    XCloseDisplay(AsDisplay(mDisplay));
}

void XPointer::MoveTo(juce::Component& component, juce::Point<int> local)
{
    const juce::Point<int> screen = component.localPointToGlobal(local);
    XTestFakeMotionEvent(AsDisplay(mDisplay), -1, screen.x, screen.y, CurrentTime);
    XFlush(AsDisplay(mDisplay));
    Settle();
}

void XPointer::Button(bool down)
{
    mPressed = down;
    XTestFakeButtonEvent(AsDisplay(mDisplay), 1, down ? True : False, CurrentTime);
    XFlush(AsDisplay(mDisplay));
    Settle();
}

void XPointer::Settle(int ms)
{
    PumpMessagesUntil([] { return false; }, ms);
}

} // namespace OrvexTest
