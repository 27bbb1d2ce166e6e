#include "window/XWindowClose.h"

#include "opengl/XvfbSupport.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>

namespace OrvexTest {

bool AskWindowToClose(juce::Component& window)
{
    juce::ComponentPeer* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    const auto closer = [](Display* display) { XCloseDisplay(display); };
    const std::unique_ptr<Display, decltype(closer)> display(XOpenDisplay(nullptr), closer);
    if (!display)
        return false;
    const auto handle = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(peer->getNativeHandle()));
    // The toolkit's own connection may not have sent the window to the server yet (its loop does):
    // a message to a window the server does not know would be an X error.
    const auto known = [&display, handle] {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        bool found = false;
        if (XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count; ++i)
                found = found || children[i] == handle;
            if (children != nullptr)
                XFree(children);
        }
        return found;
    };
    if (!PumpMessagesUntil(known, 5000))
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = handle;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // No event mask: the message goes to the window's own client, as a window manager sends it.
    const bool sent = XSendEvent(display.get(), handle, False, NoEventMask, &event) != 0;
    XSync(display.get(), False);
    return sent;
}

} // namespace OrvexTest
