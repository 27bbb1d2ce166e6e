#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrvexTest {

// The X pointer, moved and pressed through the X test extension as a user
// would; each step then runs the message loop for a while so that JUCE has
// handled the events it caused. X headers stay in the source (their macros
// clash with JUCE names).
class XPointer {
public:
    XPointer();
    ~XPointer();
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    // Moves to a point of the component.
    void MoveTo(juce::Component& component, juce::Point<int> local);
    // Presses or releases the first button.
    void Button(bool down);

    // Runs the message loop for ms milliseconds.
    static void Settle(int ms = 60);

private:
    void* mDisplay;
    bool mPressed = false;
};

} // namespace OrvexTest
