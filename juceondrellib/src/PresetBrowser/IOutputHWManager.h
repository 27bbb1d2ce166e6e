#pragma once

#include <string>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::JuceOndrelLib {

struct BrowsingDisplay;

// The hardware controllers' manager as the preset browser reaches it: the
// preset and filter shown on the controller's display, the filter browsing
// from the hardware, the part chosen for loading and the liked mode.
class IOutputHWManager {
public:
    virtual ~IOutputHWManager() = default;
    // The preset shown (resetBrowser: the controller goes back to preset browsing;
    // isLoaded: it is the loaded preset, not a browsed one).
    virtual void DisplayPreset(const PresetData& preset, bool resetBrowser, bool isLoaded) = 0;
    // The preset manager's current preset, shown as loaded.
    virtual void DisplayCurrentPreset(bool resetBrowser) = 0;
    virtual void DisplayFilter(const BrowsingDisplay& display) = 0;
    virtual void SetFilterBrowsing(bool on) = 0;
    // The text shown beside a liked preset.
    virtual std::string GetFavouriteMark() const = 0;
    // 0 the whole preset, 1 or 2 a part.
    virtual void SelectPartForLoading(int part) = 0;
    // Two commands the browser only passes on.
    virtual void ForwardFirstCommand() = 0;
    virtual void ForwardSecondCommand() = 0;
    virtual void SetLikedMode(bool on) = 0;
    virtual bool IsThirdGenerationKeyboard() const = 0;
    // The names still matching the filters changed (the hardware's filter
    // screens show them; nothing to do without such a screen).
    virtual void NotifyFiltersChanged() {}
    // Whether the connected controller's screens show playlists.
    virtual bool ShowsPlaylists() const { return false; }
    // The playlist position for those screens: the numbered text of the
    // selected preset and the name of its song.
    virtual void SetPlaylistPosition(const std::string& /*presetText*/, const std::string& /*songName*/) {}
    // Filters the hardware browser again and returns to browsing.
    virtual void RefreshBrowser() {}
    // The two controller models whose screens mark the loaded playlist entry
    // their own way (false when neither is connected).
    virtual bool IsEssentialController() const { return false; }
    virtual bool IsPetrel3() const { return false; }
};

} // namespace Ondrel::JuceOndrelLib
