#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib {

// Hears every mouse event inside one window (a top-level component and all
// its descendants) and calls back, so that something that follows the
// pointer can stop polling while the pointer rests. Follows the window a
// component is in as the component moves between windows. Message thread only.
class PointerWatch : private juce::MouseListener {
public:
    explicit PointerWatch(std::function<void()> onEvent);
    ~PointerWatch() override;
    PointerWatch(const PointerWatch&) = delete;
    PointerWatch& operator=(const PointerWatch&) = delete;

    // Watches the window of component (its top-level component); null watches nothing.
    void Follow(juce::Component* component);
    juce::Component* GetWindow() const { return mWindow.getComponent(); }
    // Whether the toolkit last saw the main pointer over the watched window.
    bool IsPointerOverWindow() const;

private:
    void mouseMove(const juce::MouseEvent&) override { mOnEvent(); }
    void mouseEnter(const juce::MouseEvent&) override { mOnEvent(); }
    void mouseExit(const juce::MouseEvent&) override { mOnEvent(); }
    void mouseDown(const juce::MouseEvent&) override { mOnEvent(); }
    void mouseDrag(const juce::MouseEvent&) override { mOnEvent(); }
    void mouseUp(const juce::MouseEvent&) override { mOnEvent(); }
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { mOnEvent(); }
    void mouseMagnify(const juce::MouseEvent&, float) override { mOnEvent(); }

    std::function<void()> mOnEvent;
    juce::Component::SafePointer<juce::Component> mWindow;
};

} // namespace Ondrel::JuceOndrelLib
