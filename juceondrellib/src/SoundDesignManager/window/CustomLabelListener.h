#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class GroupPresetToValidate;

// A result row's text: a click selects the row in its group, a double click
// loads the preset.
class CustomLabelListener : public juce::Label {
public:
    CustomLabelListener(GroupPresetToValidate& group, int row, std::string path);

    void SetRow(int row, std::string path);
    void mouseDown(const juce::MouseEvent& event) override;

private:
    GroupPresetToValidate& mGroup;
    int mRow;
    std::string mPath;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
