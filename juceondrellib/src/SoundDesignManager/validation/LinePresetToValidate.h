#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/manager/PresetValidationReport.h"
#include "SoundDesignManager/window/CustomLabelListener.h"
#include "SoundDesignManager/window/SDLookAndFeel.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class GroupPresetToValidate;

// One result row of a group: its message, black on white when selected.
class LinePresetToValidate : public juce::Component, public juce::Button::Listener {
public:
    static constexpr int kFixWidth = 30;

    LinePresetToValidate(GroupPresetToValidate& group, const PresetValidationReport::Entry& result, int row);
    ~LinePresetToValidate() override;

    void Update(const PresetValidationReport::Entry& result, int row, bool selected);
    void resized() override;
    // "Fix": the fix, then the save whatever the fix answered; refused while a task runs.
    void buttonClicked(juce::Button* button) override;
    juce::TextButton& GetFixButton() { return mFixButton; }

    const PresetValidationReport::Entry& GetResult() const { return mResult; }
    CustomLabelListener& GetLabel() { return mLabel; }

private:
    SDLookAndFeel mLookAndFeel;
    PresetValidationReport::Entry mResult;
    GroupPresetToValidate& mGroup;
    CustomLabelListener mLabel;
    juce::TextButton mFixButton;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
