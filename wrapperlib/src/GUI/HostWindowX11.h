#pragma once

namespace juce {
class Component;
}

namespace Ondrel::WrapperLib::HostWindowX11 {

// The editor's window operations on Linux, where the host hands an X window id.

// Puts component on the desktop inside the host's X window parent, shows it
// without taking the focus and paints it at once; returns parent.
void* AttachToHostView(juce::Component& component, void* parent);
// The host resizes its own window after IPlugFrame::resizeView: nothing to do here.
void ResizeHostView(void* view, juce::Component& component, int width, int height);
// Whether component shows and its X window (handle) is viewable: false while
// the window or any ancestor (the host's window included) is unmapped.
bool IsHostWindowVisible(juce::Component& component, void* handle);
// Whether component or one of its descendants has the keyboard focus.
bool IsHostWindowKey(juce::Component& component, void* handle);

} // namespace Ondrel::WrapperLib::HostWindowX11
