/*
 * Gives both controls the same four parameter names and chooses the overview text from the split
 * shortcut and the preset's part count.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3KeyboardSettingsScreen.h"

#include "Midi/Controllers/Clavero3/Screens/CV3BrowsePresetsScreen.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/OutputHWManager.h"

namespace Ondrel::WrapperLib {

std::string_view CV3KeyboardSettingsScreen::GetParamName(std::size_t /*control*/, int param) const
{
    static constexpr std::string_view kNames[kParams] = {"LOW KEY", "HIGH KEY", "TRANSPOSE", "OCTAVE"};
    return param >= 1 && param <= kParams ? kNames[param - 1] : std::string_view();
}

std::string CV3KeyboardSettingsScreen::OverviewText() const
{
    // The split prompt takes precedence; otherwise control 1 of a two-part preset reads "EDITING
    // PART 2".
    if (mSplitShortcut)
        return CV3BrowsePresetsScreen::kSplitShortcutText;
    if (mControllerBrowser->GetManager().IsTwoPartPreset())
        return "EDITING PART " + std::to_string(mActiveControl + 1);
    return "EDITING PRESET";
}

} // namespace Ondrel::WrapperLib
