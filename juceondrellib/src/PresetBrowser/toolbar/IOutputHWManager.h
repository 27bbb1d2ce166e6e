#pragma once

#include <cstdint>
#include <string>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::JuceOndrelLib {

struct BrowsingDisplay;

// The hardware controllers' manager as the UI library and the controller
// screens reach it: what the controller's display shows, the requests its
// buttons and encoders make, the part chosen for loading, the liked mode and
// the tests of the connected model. Message thread only. The operations with a
// body do nothing (or answer "none") for a manager without such hardware.
class IOutputHWManager {
public:
    virtual ~IOutputHWManager() = default;
    // The preset shown (resetBrowser: the controller goes back to preset browsing;
    // isLoaded: it is the loaded preset, not a browsed one).
    virtual void DisplayPreset(const PresetData& preset, bool resetBrowser, bool isLoaded) = 0;
    // The preset manager's current preset, shown as loaded.
    virtual void DisplayCurrentPreset(bool resetBrowser) = 0;
    virtual void DisplayFilter(const BrowsingDisplay& display) = 0;
    virtual void DisplaySplitPoint(uint8_t /*note*/, bool /*on*/) {}
    // False when the like was not shown.
    virtual bool DisplayLike(bool /*liked*/, const std::string& /*presetName*/) { return false; }
    // The part ranges again, with the bound under edit held.
    virtual void RedisplayPartRanges() {}
    virtual void DisplayPartOctave(int /*part*/) {}
    virtual void DisplayPartMidiChannel(int /*part*/) {}
    virtual void PromptRemovePart2() {}
    // The hardware's validate-preset, browse-filter and validate-filter requests.
    virtual void ValidatePreset(bool /*pressed*/) {}
    virtual void BrowseFilter(int /*step*/) const {}
    virtual void ValidateFilter(bool /*pressed*/) const {}
    // The controlled part changed.
    virtual void OnCurrentPartChanged() {}
    virtual bool IsBrowserReady() const { return true; }
    virtual void SetFilterBrowsing(bool on) = 0;
    // The text shown beside a liked preset.
    virtual std::string GetFavouriteMark() const = 0;
    // 0 the whole preset, 1 or 2 a part.
    virtual void SelectPartForLoading(int part) = 0;
    // The mapping manager goes back to the first slot.
    virtual void SelectFirstSlot() {}
    // A filter entry chosen from the hardware.
    virtual void SelectBrowserEntry(int /*index*/) {}
    virtual void SetLikedMode(bool on) = 0;
    // The connected model (false when none is).
    virtual bool IsEssentialController() const { return false; }
    virtual bool IsPetrel3() const { return false; }
    virtual bool IsClaveroMk3() const { return false; }
    virtual bool CanSelectFilteringMode() const { return false; }
    // The display follows the browser again; answers the step.
    virtual int SyncWithBrowser(int step) { return step; }
    // The controller's filter screens list their names again.
    virtual void RefreshScreenFilters() {}
    // The manager's timers.
    virtual void timerCallback(int /*timerId*/) {}
    virtual void UpdateUndoRedoLEDs() {}

    // Two commands the browser only passes on.
    virtual void ForwardFirstCommand() = 0;
    virtual void ForwardSecondCommand() = 0;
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
};

} // namespace Ondrel::JuceOndrelLib
