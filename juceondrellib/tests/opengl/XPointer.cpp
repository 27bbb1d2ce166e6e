/*
 * Sends pointer requests to the X server and holds the caller until JUCE has dispatched their
 * effect. Moves and button changes share one path: send, synchronise, pump messages until a
 * condition holds, then settle. The condition compares the counters of a listener on the watched
 * top-level window with values taken before sending. A move selects that window, so a button
 * change should follow a move; glides and clicks are built from these steps.
 */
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
    if (mDisplay != nullptr) {
        // A button still held would stay down on the server after this connection closes, so it is
        // released first.
        if (mPressed)
            Button(false, mPressedButton);
        XCloseDisplay(AsDisplay(mDisplay));
    }
    Watch(nullptr);
}

void XPointer::Watch(juce::Component* component)
{
    juce::Component* window = component != nullptr ? component->getTopLevelComponent() : nullptr;
    if (window == mWindow.getComponent())
        return;
    // The safe pointer turns null when the window is deleted, so a listener is never removed from
    // a dead window.
    if (mWindow != nullptr)
        mWindow->removeMouseListener(&mWatcher);
    mWindow = window;
    if (window != nullptr)
        window->addMouseListener(&mWatcher, true);
}

juce::Point<int> XPointer::ServerPosition() const
{
    Display* display = AsDisplay(mDisplay);
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

bool XPointer::SendAndWait(const std::function<void(void*)>& send, const std::function<bool()>& seen)
{
    send(mDisplay);
    // The round trip: the server has handled the request and sent its events.
    XSync(AsDisplay(mDisplay), False);
    const bool handled = PumpMessagesUntil(seen, kEventTimeoutMs);
    Settle();
    return handled;
}

bool XPointer::MoveTo(juce::Component& component, juce::Point<int> local)
{
    Watch(&component);
    const juce::Point<int> screen = component.localPointToGlobal(local);
    // A move to where the pointer is makes no event to wait for.
    const bool moves = ServerPosition() != screen;
    const int before = mWatcher.events;
    return SendAndWait(
        [screen](void* display) { XTestFakeMotionEvent(AsDisplay(display), -1, screen.x, screen.y, CurrentTime); },
        [&] { return !moves || (mWatcher.events > before && mWatcher.last == screen); });
}

bool XPointer::GlideTo(juce::Component& component, juce::Point<int> local, int steps)
{
    const juce::Point<float> start = component.getLocalPoint(nullptr, ServerPosition()).toFloat();
    const juce::Point<float> target = local.toFloat();
    for (int step = 1; step <= steps; ++step) {
        // From 0 to 120 in 12 steps, step 3 gives 30. The last fraction is exactly 1, so the glide
        // ends on the target.
        const juce::Point<float> at = start + (target - start) * (static_cast<float>(step) / static_cast<float>(steps));
        if (!MoveTo(component, at.roundToInt()))
            return false;
    }
    return true;
}

bool XPointer::Button(bool down, int button)
{
    // Recorded before sending, so a press that was never seen is still released by the destructor.
    mPressed = down;
    mPressedButton = button;
    // A reference, so the condition below sees the counter rise; the copy keeps the old value.
    const int& count = down ? mWatcher.downs : mWatcher.ups;
    const int before = count;
    return SendAndWait(
        [down, button](void* display) {
            XTestFakeButtonEvent(AsDisplay(display), static_cast<unsigned>(button), down ? True : False, CurrentTime);
        },
        // The toolkit's buttons as the event left them tell it was handled also when its listeners were not
        // called (the component under the pointer went in its own handler).
        [&] {
            return mWindow == nullptr || count > before
                   || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() == down;
        });
}

bool XPointer::Click(juce::Component& component, juce::Point<int> local)
{
    return MoveTo(component, local) && Button(true) && Button(false);
}

void XPointer::Settle(int ms)
{
    PumpMessagesUntil([] { return false; }, ms);
}

} // namespace OrvexTest
