#pragma once

namespace juce {
class Component;
}

namespace Ondrel::JuceOndrelLib::BrowserShowing {

// Whether a browser part is on screen: juce's isShowing. Without a display no component has a window, so
// headless tests switch to the visibility of the component and all of its parents instead (each switch-on
// is undone by one switch-off).
bool IsShowing(const juce::Component& component);
void UseVisibilityChain(bool on);

} // namespace Ondrel::JuceOndrelLib::BrowserShowing
