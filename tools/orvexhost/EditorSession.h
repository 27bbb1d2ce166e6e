#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The plug-in's editor in a window of the test host on an X display: opened
// through JUCE's VST3 hosting (which embeds the plug-in's X window and offers
// the host run loop), kept running for a while, and read back as pixels.
class EditorSession {
public:
    explicit EditorSession(juce::AudioPluginInstance& plugin);
    ~EditorSession();

    // Window-manager atoms interned before any window: a bare X server lacks them.
    static bool PrepareDisplay();
    // X errors seen since PrepareDisplay.
    static int XErrorCount();

    // Opens the editor in a top-level window; false when the plug-in has none.
    bool Open();
    void Close();
    bool IsOpen() const { return mWindow != nullptr; }
    // Runs the host's message loop (and with it the plug-in's) for a while. The
    // loop sleeps until an event comes, as a host's does: an idle plug-in costs
    // what it really costs.
    static void RunFor(double seconds);
    // Runs the loop until done() holds, at most for the given time; done() is
    // asked after each event and at least every 10 ms. Answers done().
    static bool RunUntil(const std::function<bool()>& done, double seconds);
    // Runs the loop until the plug-in's window has the editor's size (bounded).
    bool WaitUntilShown(double seconds) const;

    // Idle cost: the process's CPU time and the drawing X saw into the plug-in's
    // window (damaged rectangles) while the loop ran for the given time, once
    // the window has been quiet for half a second (at most 15 s of waiting).
    struct IdleCost {
        double seconds = 0.0;
        double cpuSeconds = 0.0;
        int repaints = 0;
        // The threads that ran meanwhile ("tid name") and their CPU seconds.
        std::vector<std::pair<std::string, double>> threads;
    };
    IdleCost MeasureIdle(double seconds) const;

    juce::Rectangle<int> EditorBounds() const;
    // The plug-in's own X window inside the host's: its size, {0, 0} when there is none.
    juce::Rectangle<int> PluginWindowBounds() const;
    // The plug-in's own X window inside the host's (0 when there is none): what input events aim at.
    unsigned long PluginWindowId() const;
    // The window's pixels as X holds them.
    juce::Image Snapshot() const;
    // The editor's area of the screen as a user sees it: also the menus and windows over it.
    juce::Image ScreenShot() const;
    // The image as a PNG file (replaced; relative to the working folder); false when it cannot be written.
    static bool WritePng(const juce::Image& image, const std::string& path);

private:
    class HostWindow;
    juce::AudioPluginInstance& mPlugin;
    std::unique_ptr<HostWindow> mWindow;
};
