// Preset browsing from the hardware controllers: the browser's selection moved
// by the encoder and the validate button with its long press.
#include "VST3/controller/BaseController.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundStore/SoundStoreController.h"
#include "PresetManager/PresetManager.h"
#include "Midi/OutputMidiManager.h"
#include "VST3/editor/ControllerEditorState.h"

#include <nlohmann/json.hpp>

namespace Ondrel::WrapperLib {

namespace {

constexpr const char* kUsageCategory = "HW";
// Spoken before the first preset name, and kept in lastBrowseAnnouncement to tell that it was.
constexpr const char* kBrowsingLead = "Browsing presets, ";
constexpr int kLongPressMs = 1000;
constexpr int kUsageRevision = 2;

} // namespace

bool BaseController::IsLikePending() const
{
    return Editor().likePending;
}

void BaseController::MarkLikePending()
{
    Editor().likePending = true;
}

// Toggles the favourite state of the current preset. When a long press brings it here, the timer
// is stopped so that it can't fire again, and the pending mark tells the button's coming release
// not to load a preset as well.
void BaseController::SetCurrentPresetLiked(bool fromLongPress)
{
    if (!mPresetManager)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    if (fromLongPress) {
        StopControllerTimer(kTimerPresetLiked);
        MarkLikePending();
    }
    // The controller's display has no like page of its own: the browser's like reaches the
    // display through its current-preset forward.
    browser.ToggleCurrentPresetFavorite();
}

// Moves the browser's selection without loading it; ValidatePresetFromHardware does the loading. A
// step of 0 still finishes the browser's initialization but moves, records and announces nothing.
void BaseController::BrowsePresetFromHardware(int step, float fraction)
{
    if (!mPresetManager)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    browser.FinishInitialization();
    if (step == 0)
        return;
    RecordHardwareUsage("Browse Preset");
    const PresetDataId selected = browser.MovePresetSelection({step, fraction});
    // With a playlist active the result is shown even if its name is empty, and nothing is
    // announced. Otherwise an empty name leaves the shown preset as it was.
    if (browser.IsPlaylistActive()) {
        browser.SetShownPreset(selected);
    } else if (!selected.name.empty()) {
        browser.SetShownPreset(selected);
        EditorState& editor = Editor();
        std::string text;
        // The lead is spoken once: a first turn says "Browsing presets, " and the name, and
        // further turns say the name alone for as long as lastBrowseAnnouncement still holds the
        // lead.
        if (editor.lastBrowseAnnouncement != kBrowsingLead) {
            editor.lastBrowseAnnouncement = kBrowsingLead;
            text = kBrowsingLead;
        }
        AnnounceForAccessibility(text + selected.name);
    }
    // A hidden information panel follows the moved selection.
    browser.UpdateHiddenPresetView();
}

// A press only starts the long-press timer; the release decides what the button did. Released
// before 1000 ms, the timer is stopped and the selection loads. If a long press has set
// likePending meanwhile, the release clears the mark and loads nothing.
void BaseController::ValidatePresetFromHardware(bool pressed)
{
    if (!mPresetManager)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    browser.FinishInitialization();
    EditorState& editor = Editor();
    editor.validatePressed = pressed;
    if (pressed) {
        StartControllerTimer(kTimerPresetLiked, kLongPressMs);
        return;
    }
    StopControllerTimer(kTimerPresetLiked);
    // The mark is good for one release: cleared here, it lets the next short press load again.
    if (editor.likePending) {
        editor.likePending = false;
        return;
    }
    RecordHardwareUsage("Validate Preset");
    // The base browser has no selected part (0), so the hardware manager's return to slot 0 for a
    // part's own preset (OutputHWManager::SelectFirstSlot) never applies: the selection is loaded.
    const PresetDataId selected = browser.MovePresetSelection({0, 0.0f});
    browser.LoadSelectedPreset();
    AnnounceForAccessibility("Load " + selected.name);
    // With a playlist active, the shown preset is set from the browser's current preset after the
    // load, not from the selection read before it.
    if (browser.IsPlaylistActive())
        browser.SetShownPreset(browser.GetCurrentPresetId());
}

// The three overloads differ only in the content they pass on, and drop the event when there is no
// preset manager, so callers need no check of their own.
void BaseController::RecordHardwareUsage(const char* event)
{
    if (mPresetManager)
        mPresetManager->AddStatisticsEvent(kUsageCategory, event, kUsageRevision);
}

void BaseController::RecordHardwareUsage(const char* event, const std::string& content)
{
    if (mPresetManager)
        mPresetManager->AddStatisticsEvent(kUsageCategory, event, content, kUsageRevision);
}

void BaseController::RecordHardwareUsage(const char* event, int content)
{
    if (mPresetManager)
        mPresetManager->AddStatisticsEvent(kUsageCategory, event, content, kUsageRevision);
}

// Without an output MIDI manager there is no toggle to apply, and the value passes through
// unchanged.
float BaseController::HardwareButtonValue(uint32_t id, float value) const
{
    return mOutputMidiManager ? ApplyButtonToggle(*mOutputMidiManager, id, value) : value;
}

bool BaseController::IsHardwareShiftHeld() const
{
    return Editor().hardwareShift;
}

bool BaseController::IsHardwarePresetStepPressed(bool next) const
{
    return next ? Editor().nextPressed : Editor().previousPressed;
}

// Unlike BrowsePresetFromHardware, a step of 0 returns before the browser is touched at all.
void BaseController::BrowseFilterFromHardware(int step, bool wrap)
{
    if (!mPresetManager || step == 0)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    browser.FinishInitialization();
    RecordHardwareUsage("Browse Filter");
    // While the store page shows, the encoder walks the store's packs.
    auto* store = dynamic_cast<JuceOndrelLib::SoundStoreController*>(&browser);
    // The cast yields null when the browser isn't a store controller, so that is tested before the
    // page is asked for. The wrap argument reaches only the ordinary browser; the store call gets
    // a fixed true.
    const JuceOndrelLib::BrowsingDisplay display = store != nullptr && store->IsStorePageShowing()
        ? store->BrowseStoreFilter(step, true)
        : browser.BrowseTurn({step, 0.0f}, wrap);
    browser.UpdateHiddenPresetView();
    browser.SendBrowsingDisplayToHardware(display);
}

// Acts on release, as the preset button does, and uses the same timer, so a press of either button
// starts the one kTimerPresetLiked.
void BaseController::ValidateBrowserFilterFromHardware(bool pressed)
{
    if (!mPresetManager)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    browser.FinishInitialization();
    if (pressed) {
        StartControllerTimer(kTimerPresetLiked, kLongPressMs);
        return;
    }
    StopControllerTimer(kTimerPresetLiked);
    RecordHardwareUsage("Validate Filter");
    const JuceOndrelLib::BrowsingDisplay display = browser.BrowsePress(true);
    // An empty label is not announced, but the display is still sent to the hardware.
    if (!display.label.empty())
        AnnounceForAccessibility(display.label);
    browser.SendBrowsingDisplayToHardware(display);
}

void BaseController::OpenPresetBrowserFilters()
{
    if (!mPresetManager)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    browser.ShowBrowserPage();
    browser.ShowFilterPanel();
}

// Repeats the present browsing state to the screen reader and the hardware without moving or
// recording anything. With an empty label neither gets anything, so the hardware keeps what it was
// last sent.
void BaseController::ShowBrowserSelection()
{
    if (!mPresetManager)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    const JuceOndrelLib::BrowsingDisplay display = browser.GetBrowsingDisplay();
    if (display.label.empty())
        return;
    AnnounceForAccessibility(display.label);
    browser.SendBrowsingDisplayToHardware(display);
}

} // namespace Ondrel::WrapperLib
