#include "GUI/HostWindowX11.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "GUI/X11DisplayConnection.h"

#include <X11/Xlib.h>

namespace Ondrel::WrapperLib::HostWindowX11 {

void* AttachToHostView(juce::Component& component, void* parent)
{
    component.addToDesktop(0, parent);
    component.setVisible(true);
    component.toFront(false);
    if (juce::ComponentPeer* peer = component.getPeer())
        peer->performAnyPendingRepaintsNow();
    return parent;
}

void ResizeHostView(void* /*view*/, juce::Component& /*component*/, int /*width*/, int /*height*/) {}

bool IsHostWindowVisible(juce::Component& component, void* handle)
{
    if (!component.isShowing())
        return false;
    // JUCE's connection, whose errors the plug-in handles (a window the host destroyed first)
    // and whose loss it survives: nothing is asked once it is gone.
    if (X11DisplayConnection::IsLost())
        return false;
    Display* display = X11DisplayConnection::Display();
    if (display == nullptr || handle == nullptr)
        return true;
    XWindowAttributes attributes{};
    const int ok = XGetWindowAttributes(display, static_cast<Window>(reinterpret_cast<uintptr_t>(handle)), &attributes);
    if (ok == 0)
        return false;
    return attributes.map_state == IsViewable;
}

bool IsHostWindowKey(juce::Component& component, void* /*handle*/)
{
    return component.hasKeyboardFocus(true);
}

} // namespace Ondrel::WrapperLib::HostWindowX11
