// Preset browsing from the hardware controllers: the browser's selection moved
// by the encoder and the validate button with its long press.
#include "VST3/BaseController.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/ControllerEditorState.h"

namespace Ondrel::WrapperLib {

namespace {

constexpr const char* kUsageCategory = "HW";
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

void BaseController::BrowsePresetFromHardware(int step)
{
    if (!mPresetManager)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    browser.FinishInitialization();
    if (step == 0)
        return;
    mPresetManager->AddStatisticsEvent(kUsageCategory, "Browse Preset", kUsageRevision);
    const PresetDataId selected = browser.MovePresetSelection({step, 0.0f});
    // TEMPORARY: the browser's shown preset and its preset view's update signal come with the browser page.
    if (browser.IsPlaylistActive() || selected.name.empty())
        return;
    EditorState& editor = Editor();
    std::string text;
    if (editor.lastBrowseAnnouncement != kBrowsingLead) {
        editor.lastBrowseAnnouncement = kBrowsingLead;
        text = kBrowsingLead;
    }
    AnnounceForAccessibility(text + selected.name);
}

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
    if (editor.likePending) {
        editor.likePending = false;
        return;
    }
    mPresetManager->AddStatisticsEvent(kUsageCategory, "Validate Preset", kUsageRevision);
    // The base browser has no selected part (0): the selection is loaded.
    // TEMPORARY: the hardware manager's return to slot 0 for a part's own preset comes with that manager.
    const PresetDataId selected = browser.MovePresetSelection({0, 0.0f});
    browser.LoadSelectedPreset();
    AnnounceForAccessibility("Load " + selected.name);
}

} // namespace Ondrel::WrapperLib
