#pragma once

#include "Midi/Controllers/ClaveroEssential/CVE3Browser.h"
#include "Midi/DisplayMessage.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/BrowsingDisplay.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "Undo/IUndoSystem.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class PresetBrowserController;
}

namespace Ondrel::WrapperLib {

class BaseController;
class ParamInterface;
class MidiControllerBrowser;
struct HardwareEvent;
class SysexComponent;
class SysexShared;

// The plug-in's contact with the maker's hardware keyboards beyond plain MIDI
// feedback: it writes display messages into "Hardware Display" and lamp states
// into reserved parameters (the output MIDI manager sends them as the current
// controller definition says), handles the soft-connect handshake, holds the
// root of the controller's screen tree and turns its requests into calls on
// the preset browser controller.
// It records the load requests of the active filter preset, the controllers
// made current and the preset browser's two forwarded commands; the playlist
// flag comes from its owner.
class OutputHWManager : public JuceOndrelLib::IOutputHWManager, public JuceOndrelLib::IUndoSystem::Listener {
public:
    // Reserved internal parameters the manager writes.
    static constexpr int kHardwareDisplayIndex = 9;
    static constexpr int kSendSoftConnectIndex = 22;
    // The held filter categories of the controller's filter buttons.
    enum FilterCategory : int { kFilterTypes = 0, kFilterGenres = 1, kFilterBanks = 2, kFilterInstruments = 3 };
    // The manager's timers.
    enum Timer : int {
        kRestoreTimer = 0,
        kPopupTimer = 1,
        kPopupTrailTimer = 2,
        kTooltipTimer = 3,
        kLikePageTimer = 5,
        kPageTimer = 6,
        kLampTimer = 7,
        kDelayedLoadTimer = 8,
        kFocusTimer = 9,
    };
    static constexpr int kRestoreMs = 2000;
    static constexpr int kFocusPeriodMs = 200;
    static constexpr int kAnnounceValueAfterMs = 300;
    static constexpr int kAnnounceNameAfterMs = 2000;
    static constexpr int kDelayedLoadMs = 300;
    static constexpr int kRefreshPeriodMs = 33;
    static constexpr int kLikePageMs = 2000;
    static constexpr int kLampPeriodMs = 100;
    static constexpr int kTooltipPeriodMs = 300;
    // The instrument parameters through which its engine publishes a parameter's value text:
    // the request takes the parameter's tooltip index, the text comes back as data.
    static constexpr const char* kTooltipUpdateName = "TOOLTIP_UPDATE";
    static constexpr const char* kTooltipTextName = "TOOLTIP_TEXT";
    // The controllers served on their own, by their definitions' names.
    static constexpr const char* kEssentialController = "Clavero Essential mk3";
    static constexpr const char* kClaveroMk3 = "Clavero mk3";
    static constexpr const char* kPetrel3 = "Petrel 3";
    // The browser's load mode that, with an empty path, removes a part of the current preset.
    static constexpr int kRemovePartMode = 3;
    // The maker's standalone application, which keeps the controller when released.
    static constexpr const char* kStandaloneHostName = "Standalone Ondrel";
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
    // An encoder value: offered to the screen tree, else the preset browsing moves and the
    // delayed load follows.
    void HandleControllerValue(int steps, float fraction);
    // The validate press: offered to the screen tree, then to the essential keyboard's state,
    // else the preset is validated.
    void OnValidatePreset(bool pressed);
    // Part 1 or 2 of the current preset goes; any other number is logged and removes nothing.
    void RemoveSlotOnCurrentPreset(int part);
    BaseController* GetController() const { return mController; }
    // Throws std::runtime_error when the preset manager holds no browser controller.
    JuceOndrelLib::PresetBrowserController& RequireBrowserController() const;
    // The browser controller's readiness (it only has to exist).
    bool IsBrowserReady() const override;
    // The display shows a browsed preset, not the loaded one.
    bool IsBrowsingElsewhere() const { return mBrowsingElsewhere; }
    // The browser entry that far from the selection, shown as browsed; with load the
    // delayed load restarts, so a run of quick steps loads only the last entry.
    void PreviewBrowserEntry(int position);
    void PreviewBrowserEntryAndLoad(int position, bool load);
    // The timers' work (driven directly by tests); a failure is logged, never thrown.
    void timerCallback(int timerId) override;
    bool IsTimerRunning(int timerId) const;
    // The bytes as "Hardware Display"'s data value, cut to its maximum length; nothing without it.
    void WriteHardwareDisplay(const std::vector<uint8_t>& bytes);
    // The mapping manager selects slot 0 and the part lamp follows.
    void SelectFirstSlot() override;
    // The hardware selects a slot: the mapping manager, then the browser's readiness.
    void SelectSlotFromHardware(int slot);
    // The display follows the preset browser: the browsed filter while filters are browsed from
    // the hardware, else the loaded preset (the screen tree re-sends its state first). Answers
    // the step; throws std::runtime_error without a browser controller.
    int SyncWithBrowser(int step) override;
    // --- What the screens read and write of the manager ---
    // The loaded preset's identity as the screens test it (multi flag, instrument and part
    // instruments); taken from every loaded preset shown.
    void SetPresetIdentity(const PresetDataId& id);
    // Multi flag 1, instrument 60 or 1, both part instruments set.
    bool HasTwoPartIdentity() const;
    // Raised by the keyboard's browser around the start of filter browsing.
    bool IsFilterEntry() const { return mFilterEntry; }
    void SetFilterEntry(bool entry) { mFilterEntry = entry; }
    // The preset browsing screen's second line: the first text, else the fallback.
    const std::string& GetBrowseText() const { return mBrowseText; }
    const std::string& GetBrowseFallbackText() const { return mBrowseFallbackText; }
    void SetBrowseTexts(const std::string& text, const std::string& fallback)
    {
        mBrowseText = text;
        mBrowseFallbackText = fallback;
    }
    // Set by the filter screen when its mode changes, consumed by it on the next filter signal.
    bool IsFilterListReset() const { return mFilterListReset; }
    void SetFilterListReset(bool reset) { mFilterListReset = reset; }
    // The last clicked filter name of each browser state (no name for the states from 5 on).
    static constexpr size_t kRememberedFilterStates = 5;
    const std::string& GetRememberedFilterName(uint32_t state) const;
    void SetRememberedFilterName(uint32_t state, const std::string& name);
    // The back button of a filter list: one level up when the browser is below its top list
    // (handled), else false. Throws std::runtime_error without a browser controller.
    bool HandleBack(const HardwareEvent& event);
    // Playlists are not activated from the keyboard in this system: only logged.
    void SetActivePlaylist(int index);
    // Whether the current controller definition lets the keyboard choose the filtering mode.
    bool CanSelectFilteringMode() const override;
    // The names still matching the filters changed: the screen tree's "RefreshFilters".
    void NotifyFiltersChanged() override { RefreshScreenFilters(); }
    void RefreshScreenFilters() override;

    // The mapping manager's current part changed: the screen tree hears the part selection; the
    // essential keyboard's part lamp and preset page follow (a part of a two-part preset is
    // announced as controlled). Throws std::runtime_error without a browser controller.
    void OnCurrentPartChanged() override;
    bool IsModified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }
    // --- The display (the bytes go out through "Hardware Display") ---
    // Nothing without that parameter; keep makes the message the resting one, sent
    // again when a popup's time is over.
    void SendHardwareDisplay(const DisplayMessage::Bytes& message, bool keep);
    const DisplayMessage::Bytes& GetRestingMessage() const { return mRestingMessage; }
    // The essential keyboard's three pages: sent at once, or when the page timer
    // fires if a set went out less than a period ago.
    void SendScreenPages(const std::array<DisplayMessage::Bytes, 3>& pages);
    void DisplaySplitPoint(uint8_t note, bool on) override;
    void PromptSplitPointSetting();
    // False when nothing was shown.
    bool DisplayLike(bool liked, const std::string& presetName) override;
    void ShowTwoLineMessage(const std::string& text1, const std::string& text2, int icon);
    // The text on the controller's message page; kept there when keep is set.
    void SendText(const std::string& text, bool keep);
    void DisplayPartTranspose(int part, const std::string& text, bool isTranspose, int value);
    void DisplayPartOctave(int part) override;
    void DisplayPartMidiChannel(int part) override;
    void PromptRemovePart2() override;
    // The essential keyboard's part ranges page with the bound under edit (0-3: part 1 low, high,
    // part 2 low, high); its title follows the bound and flag held before, which these become.
    void DisplayPartRanges(int bound, bool editing);
    void RedisplayPartRanges() override;
    int GetHeldRangeBound() const { return mRangeBound; }
    void SetHeldRangeBound(int bound) { mRangeBound = bound; }
    // The row-edit flag of the part-range page: the encoder moves the selected key bound.
    bool IsRangeEditing() const { return mEditingRange; }
    void SetRangeEditing(bool editing) { mEditingRange = editing; }
    bool IsEssentialController() const override;
    bool IsPetrel3() const override;
    bool IsClaveroMk3() const override;
    // --- The parameter popup ---
    // A hardware control moved a parameter (kind4: its assignment has mode 4; applied false:
    // the takeover is still pending). At most one popup per period, with a trailing one.
    void ShowParameterChange(uint32_t id, int control, bool kind4, bool applied, float value);
    const DisplayMessage::Bytes& GetPopupMessage() const { return mPopupMessage; }
    // The clock of the announcements' pauses (tests set their own).
    void SetClock(std::function<std::chrono::steady_clock::time_point()> clock);
    // The modulation wheel, expression, pedals, legato and pitch bend never pop up.
    static bool IsSilentControl(int control);

    // --- Lamps (their reserved parameters; nothing without them) ---
    enum UndoRedoLamp : int { kRedoLamp = 0, kUndoLamp = 1 };
    // A lamp of a screen button (index 0-3): state / 4 into "HardwareDisplayLEDControl" + (index + 1).
    void SetHardwareScreenButtonLEDState(int index, int state);
    // The essential keyboard's part lamp.
    void UpdatePartLEDState();
    // The part lamp and the four screen-button lamps of the essential keyboard's current state.
    void WriteEssentialLamps();
    int GetPartLedState() const { return mPartLedState; }
    // The Clavero mk3's save lamp: half lit for a modified preset that can be saved, full while pressed.
    void UpdateSaveLedParam(bool pressed);
    // 2 pressed, 1 possible, 0 otherwise; a lamp already in that state is not written again.
    void UpdateUndoRedoLED(int which, bool pressed);
    void UpdateUndoRedoLEDs() override;
    // The undo history changed: the undo and redo lamps follow.
    void OnUndoSystemChanged() override { UpdateUndoRedoLEDs(); }
    // A screen button: the screen tree, else the essential keyboard's context button and its lamp.
    void OnScreenButton(int index, bool pressed);
    // The current preset has two parts in use (0 whole, 1 part 1, 2 part 2 for the selection).
    bool IsTwoPartPreset() const;
    int GetPartSelection() const;
    // The essential keyboard's four context buttons as its current state fills them.
    std::array<ScreenButton, 4>& GetScreenButtons() { return mEssentialBrowser.GetButtons(); }
    // The essential keyboard's state machine (idle for other controllers).
    CVE3Browser& GetEssentialBrowser() { return mEssentialBrowser; }

    // --- What the controller's hardware rows hand the manager ---
    // Whether the MIDI output's current controller is exactly that one.
    bool IsCurrentController(const std::string& name) const;
    // The preset encoder's step: offered to the screen tree, then to the essential keyboard's
    // state, else the preset browsing moves.
    void BrowsePresetStep(int step);
    void ValidatePreset(bool pressed) override;
    void LoadPresetRequest(const PresetDataId& preset) { mLoadRequests.push_back(preset.name); }
    const std::vector<std::string>& GetLoadRequests() const { return mLoadRequests; }
    // Writes "HardwareSendSoftConnect"; released outside the maker's standalone
    // application, an unlocked port also soft-disconnects.
    void SendSoftConnect(bool active);
    // The keyboard asks for the handshake: answered, and the screen tree re-sends itself.
    void OnSoftConnect();
    void SwitchScreensToConnected() { mConnectedScreens = true; }
    bool AreScreensConnected() const { return mConnectedScreens; }
    // "SplitPointMode" 1 or 0: the split shortcut held on the keyboard.
    void SetSplitPointMode(bool on);
    // The Clavero mk3's part shortcuts: "ControlPartShortcuts" 1 or 0, the part (0 or 1) the
    // transpose and octave buttons then edit, and their lamp colours.
    void SetControlPartShortcuts(int part, bool on);
    bool IsPartControlOn() const { return mPartControl; }
    int GetPartControlIndex() const { return mPartControlIndex; }
    // The Clavero mk3's transpose and octave lamps show the controlled part's offsets.
    void UpdateTransposeLEDColors();
    // The part button's long press opens the essential keyboard's part-range page.
    void EditFirstPart();
    // The part button moved the controlled part (0 whole, 1, 2): the essential keyboard controls
    // that part, or browses presets again for the whole; not while a part is being added.
    void FollowControlledPart(int part);
    // Filter browsing left from the hardware (the Clavero mk3, and the essential keyboard from its
    // filter state): while the hardware walks the lists above a category's values it goes one
    // list up (true: handled); otherwise the essential keyboard browses presets again (false).
    // Throws std::runtime_error without a browser controller.
    bool LeaveFilterBrowsing();
    // A browser entry chosen from the hardware: selected and previewed, and the essential
    // keyboard leaves its filter state.
    void SelectBrowserEntry(int index) override;
    // The hardware's filter encoder and validate press, for the screens.
    void BrowseFilter(int step) const override;
    void ValidateFilter(bool pressed) const override;
    // The playlist controller's playlist names. Throws std::runtime_error without a browser controller.
    std::vector<std::string> GetPlaylistNames() const;
    // The playlist's texts for the displays: selected, the song and the highlighted entry's text;
    // else the loaded entry's song and, with entryText, the loaded entry's text, else its preset
    // name. Empty without a playlist controller; throws std::runtime_error without a browser controller.
    std::pair<std::string, std::string> GetPlaylistTexts(bool selected, bool entryText) const;

    // --- What the MIDI output's controller changes hand the manager ---
    // The quit notice to the controller about to be left: the display text "_Q" (kept), for the
    // "Petrel 3" only.
    void SendPetrel3Quit();
    // The controller now current (its screens and lamps start again), recorded.
    void OnCurrentControllerChanged(const std::string& name) { mControllerChanges.push_back(name); }
    const std::vector<std::string>& GetControllerChanges() const { return mControllerChanges; }

    // --- What the preset browser hands the hardware ---
    // Holds a copy of the preset and shows it: through the screen tree, as the essential
    // keyboard's pages, or as a field message. Throws std::runtime_error without a browser
    // controller when the preset is not the loaded one.
    void DisplayPreset(const PresetData& preset, bool resetBrowser, bool isLoaded) override;
    // The preset manager's current preset, shown as loaded; nothing without a preset manager.
    void DisplayCurrentPreset(bool resetBrowser) override;
    void DisplayFilter(const JuceOndrelLib::BrowsingDisplay& display) override;
    void SetFilterBrowsing(bool on) override;
    // The two characters shown before a liked preset's name.
    std::string GetFavouriteMark() const override { return "F "; }
    // Part 0 (the whole preset) shows the current preset again.
    void SelectPartForLoading(int part) override;
    void ForwardFirstCommand() override { ++mForwardedCommands[0]; }
    void ForwardSecondCommand() override { ++mForwardedCommands[1]; }
    // The screen tree follows the liked mode.
    void SetLikedMode(bool on) override;
    // The preset's name as the display shows it; "Browse to load" for none.
    std::string GetPresetDisplayName(const PresetData& preset) const;
    // Only the third-generation keyboard has a screen tree.
    bool IsThirdGenerationKeyboard() const override { return mControllerBrowser != nullptr; }
    // Set from outside until the controller definitions tell it.
    bool ShowsPlaylists() const override { return mShowsPlaylists; }
    void SetShowsPlaylists(bool shows) { mShowsPlaylists = shows; }
    // The last playlist position handed over (preset text, song name).
    void SetPlaylistPosition(const std::string& presetText, const std::string& songName) override
    {
        mPlaylistPosition = {presetText, songName};
    }
    const std::pair<std::string, std::string>& GetPlaylistPosition() const { return mPlaylistPosition; }
    // The browser's filtering changed (a playlist or browse-tree click): the screen tree lists its
    // filters again and the display follows the browser (SyncWithBrowser). Failures are logged.
    void RefreshBrowser() override;

    // The hardware's filter-category command (FilterCategory: 0 types, 1 genres, 2 sound
    // banks, 3 instruments): the browser clears its filters (refiltering
    // for genres) and browses that category. Throws std::runtime_error when
    // the preset manager has no browser controller.
    void SetFilterCategory(int category);
    int GetFilterCategory() const { return mFilterCategory; }

    // What the browser handed over last.
    const PresetData& GetHeldPreset() const { return mHeldPreset; }
    bool IsHeldPresetLoaded() const { return !mBrowsingElsewhere; }
    int GetShownPresetCount() const { return mShownPresets; }
    const JuceOndrelLib::BrowsingDisplay& GetBrowsingDisplay() const { return mBrowsingDisplay; }
    int GetBrowsingDisplayCount() const { return mBrowsingDisplays; }
    bool IsFilterBrowsing() const { return mFilterBrowsing; }
    int GetSelectedPart() const { return mSelectedPart; }
    // "Adding Part N" or "Replacing Part N" for the part last chosen for loading.
    const std::string& GetAddPartText() const { return mAddPartText; }
    bool IsLikedModeOn() const { return mLikedMode; }
    int GetForwardedCommandCount(int which) const { return mForwardedCommands[which == 0 ? 0 : 1]; }

private:
    // Offers the event to the screen tree. The screens' look-ups throw while the preset browser
    // controller does not exist, and the callers are MIDI and timer callbacks, where an escaping
    // exception would end the host: it is logged, and the event counts as consumed.
    bool DispatchToScreens(HardwareEvent& event);

    class Timers;
    // Null when the preset manager holds no browser controller.
    JuceOndrelLib::PresetBrowserController* FindBrowserController() const;
    bool CurrentDefinitionHasFlag(uint64_t flag) const;
    // A reserved parameter of part 0 by name; null when the instrument has none.
    ParamInterface* FindReservedParam(const std::string& name) const;
    void SendHeldPages();
    // Filter browsing ended: the screen tree and the essential keyboard browse presets.
    void ReturnToPresetBrowsing();
    // Timer 0: the display as it was before the popup.
    void RestoreDisplay();
    // Whether P is another preset than the loaded one.
    bool ComputeBrowsingElsewhere(const PresetData& preset, bool isLoaded) const;
    void DisplayPresetOnScreens(const PresetData& preset, bool resetBrowser);
    void DisplayPresetPages(const PresetData& preset, bool resetBrowser);
    void DisplayPresetFields(const PresetData& preset);
    void StopTimer(int timerId);
    void BuildPopup();
    // The part's instrument parameter of that name, with the part; none when it has no such one.
    std::optional<uint32_t> FindPartParamId(uint32_t part, const std::string& name) const;
    // Asks the shown parameter's engine for its value text (false when its instrument has no
    // request parameter); the answer parameter, when there is one, is held for the ticks.
    bool RequestEngineValueText(uint32_t shown, int32_t tooltipIndex);
    void WriteTooltipRequest();
    // The engine's published text up to its first NUL; empty without a text value.
    std::string ReadTooltipText() const;
    // A tick while the engine's text is awaited: asked again, read, and the popup rebuilt
    // with the shown parameter's current value.
    void RefreshTooltipPopup();
    void SendPopup();
    void PopupTick(int timerId);
    void WriteLamp(const ParamInterface& lamp, float value);
    void StartTimer(int timerId, int milliseconds);
    void DisplayPartProperty(int part, const std::string& property, const std::string& value);
    // The buttons page after the current state brought its buttons up to date (the browsing
    // states read the browser controller, so without one the records stay as they are).
    DisplayMessage::Bytes RefreshedButtonsPage();

    BaseController* mController;
    std::unique_ptr<Timers> mTimers;
    // The context goes before the tree it names (members are destroyed in reverse order).
    std::unique_ptr<SysexComponent> mSysexRoot;
    std::unique_ptr<SysexShared> mSysexShared;
    MidiControllerBrowser* mControllerBrowser = nullptr;
    // Set on the message thread, read where the lamps are lit.
    std::atomic<bool> mModified{false};
    DisplayMessage::Bytes mRestingMessage;
    std::array<DisplayMessage::Bytes, 3> mScreenPages;
    bool mPagesPending = false;
    int mPartLedState = 0;
    std::function<std::chrono::steady_clock::time_point()> mClock = [] { return std::chrono::steady_clock::now(); };
    uint32_t mShownParam = 0xFFFFFFFFu;
    int mPopupControl = -1;
    bool mPopupKind4 = false;
    std::string mPopupName;
    std::string mPopupValueText;
    float mPopupValue = 0.0f;
    bool mAnnounceName = true;
    bool mPopupEventValid = false;
    // The answer parameter of the shown parameter's engine text, -1 while none is awaited.
    int64_t mTooltipTextParam = -1;
    uint32_t mTooltipUpdateParam = 0;
    int32_t mTooltipIndex = -1;
    DisplayMessage::Bytes mPopupMessage;
    std::chrono::steady_clock::time_point mLastPopupTick = std::chrono::steady_clock::now();
    std::array<int, 2> mUndoRedoLampStates = {0, 0};
    int mFilterCategory = 0;
    PresetData mHeldPreset;
    bool mBrowsingElsewhere = false;
    int mShownPresets = 0;
    JuceOndrelLib::BrowsingDisplay mBrowsingDisplay;
    int mBrowsingDisplays = 0;
    bool mFilterBrowsing = false;
    int mSelectedPart = 0;
    std::string mAddPartText;
    bool mLikedMode = false;
    int mForwardedCommands[2] = {0, 0};
    std::vector<std::string> mLoadRequests;
    bool mConnectedScreens = false;
    bool mPartControl = false;
    int mPartControlIndex = 0;
    int mRangeBound = 0;
    bool mEditingRange = false;
    bool mShowsPlaylists = false;
    uint32_t mMulti = 0;
    uint32_t mCurrentInstrumentId = 0;
    uint32_t mFirstPartInstrumentId = 0;
    uint32_t mSecondPartInstrumentId = 0;
    bool mFilterEntry = false;
    std::string mBrowseText;
    std::string mBrowseFallbackText;
    bool mFilterListReset = false;
    std::array<std::string, kRememberedFilterStates> mRememberedFilterNames;
    bool mLampsPending = false;
    std::vector<std::string> mControllerChanges;
    std::pair<std::string, std::string> mPlaylistPosition;
    // Last: its first state reads the manager.
    CVE3Browser mEssentialBrowser;
};

} // namespace Ondrel::WrapperLib
