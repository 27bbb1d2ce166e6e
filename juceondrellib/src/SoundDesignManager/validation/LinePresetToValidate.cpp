/*
 * Draws one result as a label filling the row, with a "Fix" button on top in fixable groups. The
 * list reuses a line for other results, so Update replaces whatever depends on the row. A click
 * repairs a copy of the result and commits it through the controller.
 */
#include "LinePresetToValidate.h"

#include <exception>

#include "GroupPresetToValidate.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

LinePresetToValidate::LinePresetToValidate(GroupPresetToValidate& group, const PresetValidationReport::Entry& result,
                                           int row)
    : mResult(result), mGroup(group), mLabel(group, row, result.file)
{
    mLabel.setText(juce::String::fromUTF8(result.message.c_str()), juce::dontSendNotification);
    mLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(mLabel);
    if (group.IsFixable()) {
        mFixButton.setButtonText("Fix");
        mFixButton.addListener(this);
        mFixButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff47464d));
        mFixButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        mFixButton.setLookAndFeel(&mLookAndFeel);
        addAndMakeVisible(mFixButton);
    }
}

// The button must let go of mLookAndFeel before that member is destroyed.
LinePresetToValidate::~LinePresetToValidate() { mFixButton.setLookAndFeel(nullptr); }

void LinePresetToValidate::buttonClicked(juce::Button* button)
{
    if (button != &mFixButton)
        return;
    // Fetched into a local reference because the error path below may run after this line is gone,
    // when mGroup can no longer be read.
    SoundDesignerModeController& controller = mGroup.GetController();
    if (controller.RefuseWhileTaskRuns())
        return;
    // The commit rebuilds the tab, which deletes this line: work on a copy.
    PresetValidationReport::Entry result = mResult;
    try {
        controller.ApplyPresetFix(result);
        controller.CommitPresetFix(result, true);
    } catch (const std::exception& error) {
        controller.SetStatus(error.what(), Error);
        controller.ShowProgress();
    }
}

// Also resets the text colour, since a reused line may still carry the black of a selected row.
void LinePresetToValidate::Update(const PresetValidationReport::Entry& result, int row, bool selected)
{
    mResult = result;
    mLabel.setText(juce::String::fromUTF8(result.message.c_str()), juce::dontSendNotification);
    mLabel.SetRow(row, result.file);
    mLabel.setColour(juce::Label::textColourId, selected ? juce::Colours::black : juce::Colours::white);
}

void LinePresetToValidate::resized()
{
    mLabel.setBounds(getLocalBounds());
    // The button was added after the label and so lies over its right end. In a row 25 high it
    // starts at 25 / 16 = 1 and is 25 - 25 / 8 = 22 high.
    if (mGroup.IsFixable())
        mFixButton.setBounds(getWidth() - kFixWidth, getHeight() / 16, kFixWidth, getHeight() - getHeight() / 8);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
