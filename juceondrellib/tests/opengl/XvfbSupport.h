#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>

namespace OrvexTest {

// Without a window manager the window-manager atoms do not exist, and JUCE's
// X11 code, which only looks them up, would send None (BadAtom). Interning
// them first makes a bare Xvfb (started with -noreset) behave like a desktop.
// False when there is no X display.
bool InternWindowManagerAtoms();
// Whether an X server answers on DISPLAY (a test run gives every program not under xvfb-run a DISPLAY
// that names no server); asked once.
bool HasXDisplay();

// JUCE started once for the whole process, with the fonts pinned to DejaVu
// and, when there is an X display, the window-manager atoms interned first
// (JUCE looks them up once, when it first opens the display).
juce::ScopedJuceInitialiser_GUI& StartJuceOnce();
// Ends the JUCE that StartJuceOnce started (its timer and message threads with
// it), so that none of them still runs while the program's statics go.
void StopJuce();

// Dispatches JUCE messages until done() or the time runs out; done()'s last answer.
bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// A window on the desktop with an OpenGL context (JUCE's default, a
// compatibility context) that runs jobs on its render thread.
class OpenGLWindow : public juce::Component, private juce::OpenGLRenderer {
public:
    OpenGLWindow(int width, int height);
    ~OpenGLWindow() override;

    // Attaches the context and waits for it to be created; false on timeout.
    bool Open();
    // Detaches the context (its closing callback runs on the render thread).
    void Close();
    // Runs job on the render thread with the context current, pumping
    // messages meanwhile; false when it did not run in time.
    bool Run(const std::function<void()>& job);

    juce::OpenGLContext& Context() { return mContext; }
    std::function<void()> onClosing;

private:
    void newOpenGLContextCreated() override { mCreated = true; }
    void renderOpenGL() override {}
    void openGLContextClosing() override;

    juce::OpenGLContext mContext;
    std::atomic<bool> mCreated{false};
};

} // namespace OrvexTest
