#include "CustomLabelListener.h"

#include "SoundDesignManager/validation/GroupPresetToValidate.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

CustomLabelListener::CustomLabelListener(GroupPresetToValidate& group, int row, std::string path)
    : mGroup(group), mRow(row), mPath(std::move(path))
{
}

void CustomLabelListener::SetRow(int row, std::string path)
{
    mRow = row;
    mPath = std::move(path);
}

void CustomLabelListener::mouseDown(const juce::MouseEvent& event)
{
    mGroup.GetList().selectRowsBasedOnModifierKeys(mRow, event.mods, false);
    if (event.getNumberOfClicks() == 2)
        mGroup.LoadPreset(mPath);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
