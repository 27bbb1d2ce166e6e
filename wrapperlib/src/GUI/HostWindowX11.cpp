#include "GUI/HostWindowX11.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <mutex>

namespace Ondrel::WrapperLib::HostWindowX11 {
namespace {

// A connection of our own for the visibility queries (JUCE keeps its display private).
Display* QueryDisplay()
{
    static std::once_flag opened;
    static Display* display = nullptr;
    std::call_once(opened, [] { display = XOpenDisplay(nullptr); });
    return display;
}

} // namespace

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
    Display* display = QueryDisplay();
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
