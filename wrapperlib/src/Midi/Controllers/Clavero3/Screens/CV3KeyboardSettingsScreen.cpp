#include "Midi/Controllers/Clavero3/Screens/CV3KeyboardSettingsScreen.h"

#include "Midi/Controllers/Clavero3/Screens/CV3BrowsePresetsScreen.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/OutputHWManager.h"

namespace Ondrel::WrapperLib {

namespace {

constexpr uint16_t kSettingsIcon = 66;

std::string BeforeLineFeed(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

void CV3KeyboardSettingsScreen::SetActiveControlIndex(std::size_t control)
{
    if (control < kControls)
        mActiveControl = static_cast<int32_t>(control);
}

int CV3KeyboardSettingsScreen::GetControlActiveParam(std::size_t control) const
{
    return control < kControls ? mActiveParam[control] : kParams + 1;
}

void CV3KeyboardSettingsScreen::SetControlActiveParamIndex(std::size_t control, std::size_t param)
{
    if (control < kControls && param <= kParams)
        mActiveParam[control] = static_cast<int32_t>(param);
}

bool CV3KeyboardSettingsScreen::IsControlIdle(std::size_t control) const
{
    return control < kControls && mActiveParam[control] == 0;
}

std::string CV3KeyboardSettingsScreen::GetControlValueText(std::size_t control) const
{
    return control < kControls ? mValueText[control] : std::string();
}

void CV3KeyboardSettingsScreen::SetControlValueText(std::size_t control, const std::string& text)
{
    if (control >= kControls || text == mValueText[control])
        return;
    mValueText[control] = text;
    if (static_cast<int32_t>(control) == mActiveControl)
        mLine1.text = BeforeLineFeed(text);
    Display(false);
}

std::string_view CV3KeyboardSettingsScreen::GetParamName(std::size_t /*control*/, int param) const
{
    static constexpr std::string_view kNames[kParams] = {"LOW KEY", "HIGH KEY", "TRANSPOSE", "OCTAVE"};
    return param >= 1 && param <= kParams ? kNames[param - 1] : std::string_view();
}

void CV3KeyboardSettingsScreen::UpdateScreenContent(bool display)
{
    if (mActiveControl < 0 || mActiveControl >= kControls)
        return;
    const int32_t param = mActiveParam[static_cast<std::size_t>(mActiveControl)];
    if (param > 0) {
        mLeftIcon.reset();
        mLine1 = {BeforeLineFeed(mValueText[static_cast<std::size_t>(mActiveControl)]), std::nullopt};
        mLine2 = {BeforeLineFeed(std::string(GetParamName(static_cast<std::size_t>(mActiveControl), param))),
                  mDefaultLine2Colour};
        mParamPage = true;
    } else {
        mLeftIcon = kSettingsIcon;
        mLine1 = {"KEYBOARD SETTINGS", mDefaultLine1Colour};
        std::string second = "EDITING PRESET";
        if (mSplitShortcut)
            second = CV3BrowsePresetsScreen::kSplitShortcutText;
        else if (mControllerBrowser->GetManager().IsTwoPartPreset())
            second = "EDITING PART " + std::to_string(mActiveControl + 1);
        mLine2 = {second, std::nullopt};
        mParamPage = false;
    }
    if (display)
        Display(false);
}

} // namespace Ondrel::WrapperLib
