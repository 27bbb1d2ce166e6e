/*
 * Turns the pack chooser's text into the controller's preset scope and starts validation of that
 * scope. Both routes, a new choice and the button, end in StartValidation, which hands
 * ValidatePack to the controller's task runner. The controller holds the scope as two flags and a
 * pack name, so ApplySource must write all three before it counts presets or notifies the
 * observers.
 */
#include "ToolbarSoundDesigner.h"

#include <exception>

#include "graphics/lookandfeel/ALookAndFeel.h"
#include "SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

ToolbarSoundDesigner::ToolbarSoundDesigner(SoundDesignerModeController& controller)
    : mController(controller), mPackChooser(controller)
{
    mValidateButton.setButtonText("Refresh Validation");
    mValidateButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff008000));
    mValidateButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff0000ff));
    mValidateButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    mValidateButton.setLookAndFeel(&mLookAndFeel);
    mValidateButton.addListener(this);
    addAndMakeVisible(mValidateButton);
    addAndMakeVisible(mPackChooser);
    mPackChooser.addListener(this);
    mPackChooser.setLookAndFeel(CSingleton<ALookAndFeel>::GetInstance());
}

ToolbarSoundDesigner::~ToolbarSoundDesigner()
{
    // Both children drop their look-and-feel pointers while the objects behind them still exist.
    mValidateButton.setLookAndFeel(nullptr);
    mPackChooser.setLookAndFeel(nullptr);
}

void ToolbarSoundDesigner::StartValidation()
{
    mController.RunTask([this] { mController.ValidatePack(); }, true);
}

void ToolbarSoundDesigner::buttonClicked(juce::Button* button)
{
    if (button == &mValidateButton && mController.mCurrentTab == 0)
        StartValidation();
}

void ToolbarSoundDesigner::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &mPackChooser)
        ApplySource(mPackChooser.getText());
}

void ToolbarSoundDesigner::ApplySource(const juce::String& text)
{
    // A running task keeps the source it started with: the choice is
    // refused before anything changes, and the chooser shows the source in use.
    if (mController.RefuseWhileTaskRuns()) {
        // Restored without notification, since a change message would come back through
        // comboBoxChanged into ApplySource.
        mPackChooser.setText(mAppliedText, juce::dontSendNotification);
        return;
    }
    mAppliedText = text;
    const std::string name = text.toStdString();
    // The selection counts as a result list too: kFromSelection sets both flags, kFullResultList
    // only the first, and a pack name neither. In the first two cases mSelectedPack becomes
    // kFullResultList.
    const bool selection = name == ComboBoxSoundDesigner::kFromSelection;
    const bool resultList = selection || name == SoundDesignerModeController::kFullResultList;
    mController.mUseResultList = resultList;
    mController.mUseResultListSelection = selection;
    mController.mSelectedPack = resultList ? SoundDesignerModeController::kFullResultList : name;
    bool found = false;
    try {
        found = !mController.GetSelectedPresets().empty();
        mController.SetStatus((found ? "Selected Pack " : "No Preset in bank ") + name, found ? Success : Error);
    } catch (const std::exception& error) {
        // The browser may be gone: said in the status line, not thrown into JUCE.
        mController.SetStatus(error.what(), Error);
    }
    // Reached after an empty result or an error as well, because the scope has already changed and
    // the observers must follow it.
    mController.NotifySelectionChanged();
    mController.ShowProgress();
    if (mController.mCurrentTab == 0)
        StartValidation();
}

void ToolbarSoundDesigner::resized()
{
    const int half = getWidth() / 2;
    mPackChooser.setBounds(0, 0, half, getHeight());
    mValidateButton.setBounds(half, 0, half, getHeight());
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
