#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/PresetValidationReport.h"
#include "SoundDesignManager/CustomLabelListener.h"
#include "SoundDesignManager/SDLookAndFeel.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class GroupPresetToValidate;

// One result row of a group: its message, black on white when selected.
class LinePresetToValidate : public juce::Component {
public:
    LinePresetToValidate(GroupPresetToValidate& group, const PresetValidationReport::Entry& result, int row);

    void Update(const PresetValidationReport::Entry& result, int row, bool selected);
    void resized() override;

    const PresetValidationReport::Entry& GetResult() const { return mResult; }
    CustomLabelListener& GetLabel() { return mLabel; }

private:
    SDLookAndFeel mLookAndFeel;
    PresetValidationReport::Entry mResult;
    CustomLabelListener mLabel;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
