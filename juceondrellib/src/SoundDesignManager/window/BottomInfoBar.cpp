/*
 * Shows the controller's status text on a coloured background that fades out, or a progress bar
 * while a task runs. RestartDisplay() starts the timer, and each tick copies the status into the
 * label and then acts on the task state. A finished task is wound up; once the state is neither
 * finished nor running, the cancel button goes and the fade advances until the timer stops. The
 * bar registers with the controller as its status display and withdraws in the destructor.
 */
#include "BottomInfoBar.h"

#include <algorithm>
#include <cmath>

#include "SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {
const juce::Colour kHelpColour(0xffdaa520);
}

BottomInfoBar::BottomInfoBar(SoundDesignerModeController& controller)
    : mController(controller), mProgressColour(juce::Colour::fromString("FF03bcfa"))
{
    mLabel.setText("Please select a Pack and press Validate", juce::dontSendNotification);
    mLabel.setJustificationType(juce::Justification::centred);
    mLabel.setFont(juce::Font(20.0f, juce::Font::plain));
    mLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(mLabel);
    addAndMakeVisible(mCancelButton);
    mCancelButton.setButtonText("CANCEL");
    // addAndMakeVisible() has just shown the button; it stays hidden until RestartDisplay().
    mCancelButton.setVisible(false);
    mCancelButton.setColour(juce::TextButton::buttonColourId, mProgressColour);
    mCancelButton.setColour(juce::TextButton::buttonOnColourId, mProgressColour);
    mCancelButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    mCancelButton.setLookAndFeel(&mLookAndFeel);
    mCancelButton.addListener(this);
    mController.SetStatusDisplay(this);
}

BottomInfoBar::~BottomInfoBar()
{
    // Stopped first, so that no tick reaches a bar that is being taken down.
    stopTimer();
    mController.SetStatusDisplay(nullptr);
    mCancelButton.setLookAndFeel(nullptr);
}

juce::Colour BottomInfoBar::StatusColour(int kind)
{
    switch (kind) {
    case Error:
        return juce::Colour(0xffff0000);
    case Success:
        return juce::Colour(0xff008000);
    case Warning:
        return juce::Colour(0xffff8c00);
    case Info:
        return juce::Colour(0xff0000ff);
    case Help:
        return kHelpColour;
    default:
        return juce::Colour();
    }
}

// Does not repaint the background; ShowHelp() and the timer tick do that after calling it.
void BottomInfoBar::SetStatus(int kind, const juce::String& text)
{
    if (kind < Error || kind > Help)
        return;
    mLabel.setText(text, juce::dontSendNotification);
    mStatusColour = StatusColour(kind);
}

void BottomInfoBar::ShowHelp(const juce::String& text)
{
    // Saved before SetStatus() overwrites them, so that HideHelp() can bring both back.
    mSavedColour = mStatusColour;
    mSavedText = mLabel.getText();
    SetStatus(Help, text);
    mHelp = true;
    repaint();
}

void BottomInfoBar::HideHelp()
{
    mHelp = false;
    mLabel.setText(mSavedText, juce::dontSendNotification);
    mStatusColour = mSavedColour;
    repaint();
}

// Both shares are rounded down: a width of 1001 gives the label 750 and the button 250.
void BottomInfoBar::LayOut(bool running)
{
    const int width = getWidth();
    const int labelWidth = static_cast<int>(std::floor(0.75 * width));
    if (running) {
        mLabel.setBounds(0, 0, labelWidth, getHeight());
        mCancelButton.setBounds(labelWidth, 0, static_cast<int>(std::floor(0.25 * width)), getHeight());
    } else {
        mLabel.setBounds(getLocalBounds());
    }
}

void BottomInfoBar::RestartDisplay()
{
    mCancelButton.setVisible(true);
    LayOut(true);
    // A fade of 0 shows the status colour in full.
    mFade = 0.0f;
    stopTimer();
    startTimer(kTickMs);
}

void BottomInfoBar::timerCallback()
{
    const auto [text, kind] = mController.GetStatus();
    // A plain juce::String constructor expects ASCII, so the text is decoded as UTF-8.
    SetStatus(kind, juce::String::fromUTF8(text.c_str()));
    switch (mController.GetTaskState()) {
    case Finished:
        mController.WindUpFinishedTask();
        break;
    case Running:
        break;
    default:
        mCancelButton.setVisible(false);
        mLabel.setBounds(getLocalBounds());
        // About 100 steps of 0.0075 reach 0.75, roughly 0.3 s at 3 ms a tick. The fade then jumps
        // to 1, and the status is no longer polled until the next RestartDisplay().
        mFade += kFadeStep;
        if (mFade >= kFadeEnd) {
            mFade = 1.0f;
            stopTimer();
        }
        break;
    }
    repaint();
}

void BottomInfoBar::buttonClicked(juce::Button* button)
{
    if (button == &mCancelButton)
        mController.RequestCancel();
}

// At a width of 400, progress 0.5 gives 150. The clamp holds the bar within the label's share:
// progress 1.2 would give 360 and is cut to 300.
int BottomInfoBar::ProgressBarWidth() const
{
    if (mController.GetTaskState() != Running)
        return 0;
    const double most = std::round(0.75 * getWidth());
    return static_cast<int>(std::clamp(std::round(0.75 * getWidth() * mController.GetProgress()), 0.0, most));
}

void BottomInfoBar::paint(juce::Graphics& g)
{
    if (mController.GetTaskState() == Running) {
        g.fillAll(juce::Colours::black);
        g.setColour(mProgressColour);
        g.fillRect(0, 0, ProgressBarWidth(), getHeight());
        return;
    }
    // The fade becomes the opacity of a layer over the status colour, black or, during help, the
    // help colour: 0.2 gives 51 of 255, and 1 covers the status colour fully.
    const int alpha = mFade <= 0.0f ? 0 : mFade >= 1.0f ? 255 : static_cast<int>(std::lround(255.0f * mFade));
    const juce::Colour base = (mHelp ? kHelpColour : juce::Colours::black).withAlpha(static_cast<juce::uint8>(alpha));
    g.fillAll(mStatusColour.overlaidWith(base));
}

void BottomInfoBar::resized() { LayOut(mController.GetTaskState() == Running); }

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
