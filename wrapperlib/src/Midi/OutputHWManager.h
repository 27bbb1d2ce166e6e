#pragma once

#include "Preset/PresetData.h"
#include "PresetBrowser/BrowsingDisplay.h"
#include "PresetBrowser/IHardwareBrowsingOutput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

class BaseController;
class MidiControllerBrowser;
class SysexComponent;
class SysexShared;

// TEMPORARY: the hardware controllers' output manager (display messages,
// LEDs, screens and their timers) comes with the MIDI output subsystem. Until
// then it keeps what the controller's preset notifications and the preset
// browser's hardware browsing hand it: the modified mark, the change signals
// of the controller screen (when there is one), the like-LED requests
// (counted), the last text the part commands show, and the browser's held
// preset, browsing display, browsing state, part and favourites indicator.
// The filter-category command of the hardware reaches the browser in full.
// The hardware rows of the controller hand it LED states, display buttons,
// soft-connect events, back events for the screen tree and preset requests,
// recorded, and the playlist position of the playlist screens; its part selection, key-range field and browser state are set
// from outside. The MIDI output's controller changes hand it the quit notice (counted) and the
// new controller's name (recorded).
class OutputHWManager : public JuceOndrelLib::IHardwareBrowsingOutput {
public:
    struct Screen {
        int changeSignals = 0;
        void EmitChanged() { ++changeSignals; }
        // The hardware events dispatched to the screen tree: (event type, pressed).
        std::vector<std::pair<int, bool>> events;
        void DispatchHardwareEvent(int type, bool pressed) { events.emplace_back(type, pressed); }
    };
    // The states of the hardware browser's state machine the controller enters.
    enum BrowserState : int { kBrowsingPresetsState = 0, kControllingPartState = 1, kBusyState = 3 };
    enum Led : int { kSaveLed = 0, kUndoLed = 1, kRedoLed = 2 };

    // `controller` may be null: then nothing is looked up through it.
    explicit OutputHWManager(BaseController* controller = nullptr);
    ~OutputHWManager() override;
    OutputHWManager(const OutputHWManager&) = delete;
    OutputHWManager& operator=(const OutputHWManager&) = delete;

    // --- The controller screen tree ---
    // Builds the screen file of the controller (reload: again, with the
    // current tree's name when name is empty). A controller without a screen
    // file has no tree and answers true; a failed build leaves no tree.
    bool BuildSysexBrowser(const std::string& controllerName, bool reload);
    // The root of the last build; null when there is none.
    SysexComponent* GetSysexRoot() const { return mSysexRoot.get(); }
    // The context of the last build (kept after a failed one until the next build).
    SysexShared* GetSysexShared() const { return mSysexShared.get(); }
    // Set by the browser while it is constructed; cleared by the builder.
    MidiControllerBrowser* GetControllerBrowser() const { return mControllerBrowser; }
    void SetControllerBrowser(MidiControllerBrowser* browser) { mControllerBrowser = browser; }
    // An encoder value: offered to the screen tree, else to the preset browsing.
    void HandleControllerValue(int steps, float fraction);
    // TEMPORARY: the removal of a part of the current preset (recorded).
    void RemoveSlotOnCurrentPreset(int slot) { mRemovedSlots.push_back(slot); }
    const std::vector<int>& GetRemovedSlots() const { return mRemovedSlots; }
    // TEMPORARY: the refresh of the browser state after a build (counted).
    void RefreshBrowserState() { ++mBrowserStateRefreshes; }
    int GetBrowserStateRefreshCount() const { return mBrowserStateRefreshes; }
    // TEMPORARY: the states the hardware-controller manager keeps for the screens.
    uint32_t mMulti = 0;
    uint32_t mCurrentInstrumentId = 0;
    uint32_t mFirstPartInstrumentId = 0;
    uint32_t mSecondPartInstrumentId = 0;
    bool mHighlightedPreset = false;
    bool mLoadedPresetModified = false;
    bool mFilterEntry = false;
    PresetData mStoredCurrentPreset;

    // The mapping manager's current slot changed: the part display follows (counted).
    void OnCurrentPartChanged() { ++mCurrentPartChanges; }
    int GetCurrentPartChanges() const { return mCurrentPartChanges; }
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
    // A message on the display (title, then text), as the last text shown.
    void ShowMessage(const std::string& title, const std::string& text) { mShown = title + " / " + text; }

    // --- What the controller's hardware rows hand the manager ---
    // Whether the MIDI output's current controller is exactly that one.
    bool IsCurrentController(const std::string& name) const;
    // The preset encoder's step: the screens are not offered it yet, the manager browses.
    void BrowsePresetStep(int step);
    void ValidatePreset(bool pressed);
    void LoadPresetRequest(const PresetDataId& preset) { mLoadRequests.push_back(preset.name); }
    const std::vector<std::string>& GetLoadRequests() const { return mLoadRequests; }
    void SetDisplayButton(int index, bool pressed) { mDisplayButtons.emplace_back(index, pressed); }
    const std::vector<std::pair<int, bool>>& GetDisplayButtons() const { return mDisplayButtons; }
    void UpdateLed(Led led, bool on) { mLeds[led] = on; }
    bool IsLedOn(Led led) const { return mLeds[led]; }
    void SendSoftConnect(int state) { mSoftConnectSent.push_back(state); }
    const std::vector<int>& GetSoftConnectsSent() const { return mSoftConnectSent; }
    void OnSoftConnect() { ++mSoftConnectsHandled; }
    int GetSoftConnectsHandled() const { return mSoftConnectsHandled; }
    void SwitchScreensToConnected() { mConnectedScreens = true; }
    bool AreScreensConnected() const { return mConnectedScreens; }
    // The part the part buttons edit while the part-control mode is on (0 or 1).
    void SetPartControl(bool on, int index) { mPartControl = on, mPartControlIndex = index; }
    bool IsPartControlOn() const { return mPartControl; }
    int GetPartControlIndex() const { return mPartControlIndex; }
    // Which key-range bound the encoder edits (0-3: part 1 low, high, part 2 low, high).
    void SetKeyRangeField(int field) { mKeyRangeField = field; }
    int GetKeyRangeField() const { return mKeyRangeField; }
    void Refresh() { ++mRefreshes; }
    int GetRefreshCount() const { return mRefreshes; }
    // Part 0 selected and its editing screen opened (the part button's long press).
    void EditFirstPart() { ++mFirstPartEdits; }
    int GetFirstPartEditCount() const { return mFirstPartEdits; }
    int GetBrowserState() const { return mBrowserState; }
    void SetBrowserState(int state) { mBrowserState = state; }
    // A state entered (counted); the state already current is not entered again.
    void EnterBrowserState(int state);
    int GetBrowserStateEntries() const { return mBrowserStateEntries; }

    // --- What the MIDI output's controller changes hand the manager ---
    // The quit notice to the controller about to be left: the display text "_Q" (kept) for the
    // "Petrel 3", counted here.
    void SendPetrel3Quit();
    int GetQuitNoticeCount() const { return mQuitNotices; }
    // The controller now current (its screens and lamps start again), recorded.
    void OnCurrentControllerChanged(const std::string& name) { mControllerChanges.push_back(name); }
    const std::vector<std::string>& GetControllerChanges() const { return mControllerChanges; }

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
    // Set from outside until the controller definitions tell it.
    bool ShowsPlaylists() const override { return mShowsPlaylists; }
    void SetShowsPlaylists(bool shows) { mShowsPlaylists = shows; }
    // The last playlist position handed over (preset text, song name).
    void SetPlaylistPosition(const std::string& presetText, const std::string& songName) override
    {
        mPlaylistPosition = {presetText, songName};
    }
    const std::pair<std::string, std::string>& GetPlaylistPosition() const { return mPlaylistPosition; }
    // Counted.
    void RefreshBrowser() override { ++mBrowserRefreshes; }
    int GetBrowserRefreshCount() const { return mBrowserRefreshes; }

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
    // The context goes before the tree it names (members are destroyed in reverse order).
    std::unique_ptr<SysexComponent> mSysexRoot;
    std::unique_ptr<SysexShared> mSysexShared;
    MidiControllerBrowser* mControllerBrowser = nullptr;
    int mBrowserStateRefreshes = 0;
    std::vector<int> mRemovedSlots;
    bool mModified = false;
    int mCurrentPartChanges = 0;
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
    std::vector<std::string> mLoadRequests;
    std::vector<std::pair<int, bool>> mDisplayButtons;
    bool mLeds[3] = {false, false, false};
    std::vector<int> mSoftConnectSent;
    int mSoftConnectsHandled = 0;
    bool mConnectedScreens = false;
    bool mPartControl = false;
    int mPartControlIndex = 0;
    int mKeyRangeField = 0;
    int mRefreshes = 0;
    int mFirstPartEdits = 0;
    int mBrowserState = kBrowsingPresetsState;
    int mBrowserStateEntries = 0;
    bool mShowsPlaylists = false;
    int mBrowserRefreshes = 0;
    int mQuitNotices = 0;
    std::vector<std::string> mControllerChanges;
    std::pair<std::string, std::string> mPlaylistPosition;
};

} // namespace Ondrel::WrapperLib
