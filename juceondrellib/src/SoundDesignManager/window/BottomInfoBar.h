#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ISoundDesignStatusDisplay.h"
#include "SDLookAndFeel.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The status line: polls the controller's message, progress and task state
// every 3 ms, draws the progress bar while a task runs, offers "CANCEL",
// winds up a finished task, and lets a message fade to black.
class BottomInfoBar : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Timer,
                      public ISoundDesignStatusDisplay {
public:
    static constexpr int kTickMs = 3;
    static constexpr float kFadeStep = 0.0075f;
    static constexpr float kFadeEnd = 0.75f;

    explicit BottomInfoBar(SoundDesignerModeController& controller);
    ~BottomInfoBar() override;

    // Kinds 0 to 4; others change nothing.
    void SetStatus(int kind, const juce::String& text);
    void ShowHelp(const juce::String& text);
    void HideHelp() override;
    void ShowHelpText(const std::string& text) override { ShowHelp(juce::String::fromUTF8(text.c_str())); }
    static juce::Colour StatusColour(int kind);

    void RestartDisplay() override;
    void timerCallback() override;
    void buttonClicked(juce::Button* button) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Label& GetLabel() { return mLabel; }
    juce::TextButton& GetCancelButton() { return mCancelButton; }
    juce::Colour GetStatusColour() const { return mStatusColour; }
    float GetFade() const { return mFade; }
    // The progress bar's width now (0 unless a task runs).
    int ProgressBarWidth() const;

private:
    void LayOut(bool running);

    juce::Colour mSavedColour{0xff000000};
    juce::String mSavedText;
    bool mHelp = false;
    SDLookAndFeel mLookAndFeel;
    float mFade = 0.0f;
    juce::Label mLabel;
    SoundDesignerModeController& mController;
    juce::Colour mStatusColour{0xff000000};
    juce::TextButton mCancelButton;
    juce::Colour mProgressColour;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
