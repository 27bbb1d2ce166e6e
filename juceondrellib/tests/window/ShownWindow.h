#pragma once

#include "opengl/XvfbSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrvexTest {

// A plain top-level component on the virtual display (its top left corner on
// the screen's, or where asked), shown from its construction (once the toolkit
// says so) until it goes.
class ShownWindow : public juce::Component {
public:
    ShownWindow(int width, int height, juce::Point<int> topLeft = {})
    {
        StartJuceOnce();
        setBounds(juce::Rectangle<int>(width, height).withPosition(topLeft));
        addToDesktop(0);
        setVisible(true);
        PumpMessagesUntil([this] { return isShowing(); }, 5000);
    }
    ~ShownWindow() override
    {
        removeAllChildren();
        removeFromDesktop();
    }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;
};

} // namespace OrvexTest
