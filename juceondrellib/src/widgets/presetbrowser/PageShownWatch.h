#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib {

// Calls back each time the component starts showing: it or any of its parents became visible
// (a page opened through whichever of its ways). Message thread only.
class PageShownWatch : private juce::ComponentMovementWatcher {
public:
    PageShownWatch(juce::Component& component, std::function<void()> shown);
    PageShownWatch(const PageShownWatch&) = delete;
    PageShownWatch& operator=(const PageShownWatch&) = delete;

private:
    void componentMovedOrResized(bool /*moved*/, bool /*resized*/) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    juce::Component& mComponent;
    std::function<void()> mShown;
    bool mWasShowing;
};

} // namespace Ondrel::JuceOndrelLib
