#pragma once

// Input as a window receives it: mouse presses and keys handed to the peer of the
// editor's window, which hit-tests and routes them the way it routes the X server's
// events (a covered or click-through component never gets them).
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace PanelTest {

// A clock a second apart per click, so that two clicks on one spot are never a double click.
inline juce::int64 NextClickTime()
{
    static juce::int64 last = 0;
    last = std::max(juce::Time::currentTimeMillis(), last + 1000);
    return last;
}

// A left click at a point of the component (its centre by default), with the keys held; false without
// a window.
inline bool ClickThroughPeer(juce::Component& component, juce::Point<int> local,
                             juce::ModifierKeys keys = juce::ModifierKeys())
{
    juce::ComponentPeer* peer = component.getPeer();
    if (peer == nullptr)
        return false;
    const juce::Point<float> at = peer->getComponent().getLocalPoint(&component, local).toFloat();
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const float pressure = juce::MouseInputSource::defaultPressure;
    // The pointer itself goes there first: widgets ask the live pointer whether it is over them.
    const juce::Point<int> onScreen = component.localPointToGlobal(local);
    juce::Desktop::setMousePosition(onScreen);
    if (juce::Desktop::getMousePosition() != onScreen)
        return false;
    const juce::int64 time = NextClickTime();
    // The window system keeps the modifier state the widgets read beside each event.
    const auto send = [&](juce::ModifierKeys mods, juce::int64 at_time) {
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent(mouse, at, mods, pressure, 0.0f, at_time);
    };
    send(keys, time);
    send(keys.withFlags(juce::ModifierKeys::leftButtonModifier), time + 1);
    send(keys, time + 2);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    return true;
}

inline bool ClickThroughPeer(juce::Component& component)
{
    return ClickThroughPeer(component, component.getLocalBounds().getCentre());
}

// A key typed into the window: it reaches the component with the keyboard focus.
inline bool TypeThroughPeer(juce::Component& anyInWindow, const juce::KeyPress& key)
{
    juce::ComponentPeer* peer = anyInWindow.getPeer();
    return peer != nullptr && peer->handleKeyPress(key);
}

// Text typed key by key.
inline void TypeThroughPeer(juce::Component& anyInWindow, const juce::String& text)
{
    for (const juce::juce_wchar c : text)
        TypeThroughPeer(anyInWindow, juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
}

} // namespace PanelTest
