#include "SoundDesignManager/LinePresetToValidate.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

LinePresetToValidate::LinePresetToValidate(GroupPresetToValidate& group, const PresetValidationReport::Entry& result,
                                           int row)
    : mResult(result), mLabel(group, row, result.file)
{
    mLabel.setText(juce::String::fromUTF8(result.message.c_str()), juce::dontSendNotification);
    mLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(mLabel);
}

void LinePresetToValidate::Update(const PresetValidationReport::Entry& result, int row, bool selected)
{
    mResult = result;
    mLabel.setText(juce::String::fromUTF8(result.message.c_str()), juce::dontSendNotification);
    mLabel.SetRow(row, result.file);
    mLabel.setColour(juce::Label::textColourId, selected ? juce::Colours::black : juce::Colours::white);
}

void LinePresetToValidate::resized() { mLabel.setBounds(getLocalBounds()); }

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
