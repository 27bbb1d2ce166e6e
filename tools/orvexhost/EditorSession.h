#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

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
    // Runs the host's message loop (and with it the plug-in's) for a while.
    static void RunFor(double seconds);

    juce::Rectangle<int> EditorBounds() const;
    // The plug-in's own X window inside the host's: its size, {0, 0} when there is none.
    juce::Rectangle<int> PluginWindowBounds() const;
    // The window's pixels as X holds them.
    juce::Image Snapshot() const;

private:
    class HostWindow;
    juce::AudioPluginInstance& mPlugin;
    std::unique_ptr<HostWindow> mWindow;
};
