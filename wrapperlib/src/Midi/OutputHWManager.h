#pragma once

#include "Preset/PresetData.h"
#include "PresetBrowser/BrowsingDisplay.h"
#include "PresetBrowser/IHardwareBrowsingOutput.h"

#include <string>

namespace Ondrel::WrapperLib {

class BaseController;

// TEMPORARY: the hardware controllers' output manager (display messages,
// LEDs, screens and their timers) comes with the MIDI output subsystem. Until
// then it keeps what the controller's preset notifications and the preset
// browser's hardware browsing hand it: the modified mark, the change signals
// of the controller screen (when there is one), the like-LED requests
// (counted), the last text the part commands show, and the browser's held
// preset, browsing display, browsing state, part and favourites indicator.
// The filter-category command of the hardware reaches the browser in full.
class OutputHWManager : public JuceOndrelLib::IHardwareBrowsingOutput {
public:
    struct Screen {
        int changeSignals = 0;
        void EmitChanged() { ++changeSignals; }
    };

    // `controller` may be null: then nothing is looked up through it.
    explicit OutputHWManager(BaseController* controller = nullptr) : mController(controller) {}

    bool IsModified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }
    // Null while no controller screen is shown.
    Screen* GetScreen() { return mHasScreen ? &mScreen : nullptr; }
    void SetScreenShown(bool shown) { mHasScreen = shown; }
    // Sets the like-button LED from the current preset's liked state (counted).
    void UpdatePresetLikeLedParam(int /*unused*/) { ++mLikeLedUpdates; }
    int GetLikeLedUpdates() const { return mLikeLedUpdates; }
    // The part commands' display: the last text shown.
    void ShowPartTranspose(int part, const std::string& text, bool transpose, int delta);
    void ShowEditingPart(int part, const std::string& text);
    const std::string& GetShownText() const { return mShown; }

    // --- What the preset browser hands the hardware ---
    // Holds a copy of the preset (the screens that show it come later).
    void ShowPreset(const PresetData& preset, bool resetBrowser, bool isLoaded) override;
    // The preset manager's current preset, shown as loaded; nothing without a preset manager.
    void SendCurrentPreset(bool resetBrowser) override;
    void ShowBrowsingDisplay(const JuceOndrelLib::BrowsingDisplay& display) override;
    void SetBrowsingState(bool browsing) override;
    // The two characters shown before a liked preset's name.
    std::string GetLikedMarker() const override { return "F "; }
    // Part 0 (the whole preset) shows the current preset again.
    void SelectPart(int part) override;
    void ForwardFirstCommand() override { ++mForwardedCommands[0]; }
    void ForwardSecondCommand() override { ++mForwardedCommands[1]; }
    void SetFavoritesIndicator(bool on) override;
    // The controller screen is built for the third-generation keyboard only.
    bool IsThirdGenerationKeyboard() const override { return mHasScreen; }

    // The hardware's filter-category command (0 types, 1 genres, 2 sound
    // banks, 3 instruments): the browser clears its filters (refiltering
    // for genres) and browses that category. Throws std::runtime_error when
    // the preset manager has no browser controller.
    void SetFilterCategory(int category);
    int GetFilterCategory() const { return mFilterCategory; }

    // What the browser handed over last.
    const PresetData& GetHeldPreset() const { return mHeldPreset; }
    bool IsHeldPresetLoaded() const { return mHeldPresetLoaded; }
    int GetShownPresetCount() const { return mShownPresets; }
    const JuceOndrelLib::BrowsingDisplay& GetBrowsingDisplay() const { return mBrowsingDisplay; }
    int GetBrowsingDisplayCount() const { return mBrowsingDisplays; }
    bool IsBrowsing() const { return mBrowsing; }
    int GetSelectedPart() const { return mSelectedPart; }
    bool IsFavoritesIndicatorOn() const { return mFavoritesIndicator; }
    int GetForwardedCommandCount(int which) const { return mForwardedCommands[which == 0 ? 0 : 1]; }

private:
    BaseController* mController;
    bool mModified = false;
    bool mHasScreen = false;
    Screen mScreen;
    int mLikeLedUpdates = 0;
    std::string mShown;
    int mFilterCategory = 0;
    PresetData mHeldPreset;
    bool mHeldPresetLoaded = false;
    int mShownPresets = 0;
    JuceOndrelLib::BrowsingDisplay mBrowsingDisplay;
    int mBrowsingDisplays = 0;
    bool mBrowsing = false;
    int mSelectedPart = 0;
    bool mFavoritesIndicator = false;
    int mForwardedCommands[2] = {0, 0};
};

} // namespace Ondrel::WrapperLib
