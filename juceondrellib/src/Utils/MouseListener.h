#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib {

// A juce::MouseListener that forwards enter, exit, down, drag and up to
// functions (moves, double clicks and the wheel are not forwarded).
class MouseListener : public juce::MouseListener {
public:
    using Callback = std::function<void(const juce::MouseEvent&)>;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    Callback mOnMouseEnter;
    Callback mOnMouseExit;
    Callback mOnMouseDown;
    Callback mOnMouseDrag;
    Callback mOnMouseUp;
};

} // namespace Ondrel::JuceOndrelLib
