#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

struct SaveRequest;

// What the browser controller asks of the preset toolbar; the toolbar
// attaches itself once it has its children and is never owned.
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
    // The preset loader's result: 0 a load starts, 1 not found, 2 too new.
    virtual void ShowPresetLoadStatus(int /*status*/) {}
    // Exports the bank (the bank tiles' menu).
    virtual void onExportPack(const std::string& /*bank*/) {}
    // Exports the playlist (the playlists' menus).
    virtual void onExportPlaylist(const std::string& /*playlist*/) {}
    // A notice about the preset database was posted after the panel opened (what the rebuild of a
    // set-aside file could not carry over): the open panel tells it now.
    virtual void TellLateDatabaseNotice() {}
    // Something the user asked for failed where no popup of its own shows it (a tag's change): the
    // panel's error popup tells it.
    virtual void TellFailure(const std::string& /*message*/) {}
};

} // namespace Ondrel::JuceOndrelLib
