#pragma once

#include <string>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::JuceOndrelLib {

struct BrowsingDisplay;

// TEMPORARY until the MIDI output subsystem: what the preset browser asks of
// the hardware controllers' output manager (their screens and indicators).
class IHardwareBrowsingOutput {
public:
    virtual ~IHardwareBrowsingOutput() = default;
    virtual void ShowPreset(const PresetData& preset, bool first, bool second) = 0;
    virtual void SendCurrentPreset(bool flag) = 0;
    virtual void ShowBrowsingDisplay(const BrowsingDisplay& display) = 0;
    virtual void SetBrowsingState(bool browsing) = 0;
    // The text shown beside a liked preset.
    virtual std::string GetLikedMarker() const = 0;
    virtual void SelectPart(int part) = 0;
    // Two commands the browser only passes on.
    virtual void ForwardFirstCommand() = 0;
    virtual void ForwardSecondCommand() = 0;
    virtual void SetFavoritesIndicator(bool on) = 0;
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
