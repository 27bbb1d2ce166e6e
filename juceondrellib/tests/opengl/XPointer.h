#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace OrvexTest {

// The X pointer, moved and pressed through the X test extension as a user
// would; each step runs the message loop until JUCE has handled the event it
// caused (however long a busy machine takes), then a little longer for what
// that event set off. X headers stay in the source (their macros clash with
// JUCE names).
class XPointer {
public:
    XPointer();
    ~XPointer();
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    // Moves to a point of the component; false when JUCE never saw the move.
    bool MoveTo(juce::Component& component, juce::Point<int> local);
    // Moves in steps from where the pointer is to a point of the component,
    // each step seen by the window before the next, as a hand glides.
    bool GlideTo(juce::Component& component, juce::Point<int> local, int steps = 12);
    // Presses or releases a button (1 the first, 3 the right one); false when JUCE never saw it.
    bool Button(bool down, int button = 1);
    // Moves to a point of the component (its centre when none is given) and clicks the first button
    // there; false when JUCE missed a step.
    bool Click(juce::Component& component, juce::Point<int> local);
    bool Click(juce::Component& component) { return Click(component, component.getLocalBounds().getCentre()); }
    bool IsPressed() const { return mPressed; }
    // Where the X server has the pointer (also after the program moved it).
    juce::Point<int> Position() const { return ServerPosition(); }

    // Runs the message loop for ms milliseconds.
    static void Settle(int ms = 60);

    // How long a step waits for JUCE to handle its event.
    static constexpr int kEventTimeoutMs = 10000;

private:
    // Every mouse event JUCE dispatches in the window, seen after the
    // component's own handlers (not the desktop's polled moves, which come
    // from the live pointer rather than from a handled event).
    struct EventWatcher : juce::MouseListener {
        void mouseMove(const juce::MouseEvent& e) override { Saw(e); }
        void mouseDrag(const juce::MouseEvent& e) override { Saw(e); }
        void mouseEnter(const juce::MouseEvent& e) override { Saw(e); }
        void mouseExit(const juce::MouseEvent& e) override { Saw(e); }
        void mouseDown(const juce::MouseEvent& e) override { ++downs; Saw(e); }
        void mouseUp(const juce::MouseEvent& e) override { ++ups; Saw(e); }
        void Saw(const juce::MouseEvent& e) { last = e.getScreenPosition(); ++events; }
        juce::Point<int> last;
        int events = 0;
        int downs = 0;
        int ups = 0;
    };
    // The pointer where the X server has it.
    juce::Point<int> ServerPosition() const;
    // Watches the window of the component (the last one moved over).
    void Watch(juce::Component* component);
    // Sends an X event and runs the message loop until seen() or the time runs out.
    bool SendAndWait(const std::function<void(void*)>& send, const std::function<bool()>& seen);

    void* mDisplay;
    bool mPressed = false;
    int mPressedButton = 1;
    EventWatcher mWatcher;
    juce::Component::SafePointer<juce::Component> mWindow;
};

} // namespace OrvexTest
