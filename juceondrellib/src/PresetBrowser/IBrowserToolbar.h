#pragma once

namespace Ondrel::JuceOndrelLib {

struct SaveRequest;

// TEMPORARY until the preset toolbar exists: what the browser controller
// asks of it; the toolbar attaches itself and is never owned.
class IBrowserToolbar {
public:
    virtual ~IBrowserToolbar() = default;
    // Shows the current (or newly selected) preset again.
    virtual void RefreshPresetDisplay() = 0;
    // One of its two pop-ups is on screen.
    virtual bool IsPopupShowing() const = 0;
    // Runs the save or save-as flow for the current preset.
    virtual void SaveCurrentPreset(const SaveRequest& /*request*/) {}
    // The child "Toolbar_Preset_Favorite": its toggle shows the current preset's favourite flag.
    virtual void SetFavoriteToggle(bool /*on*/) {}
    // Clicks the child "Toolbar_Preset_Lib", which opens the browser page.
    virtual void ClickLibraryButton() {}
};

} // namespace Ondrel::JuceOndrelLib
