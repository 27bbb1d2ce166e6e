/*
 * Drives a controller's preset browser as a small state machine and keeps the device's single
 * global colour in step with it. State changes, whether from UI slots, hardware events or
 * SetState, go through EnterState, which records the new state and passes the move to PushState.
 * BuildStateScreen undoes what the state being left had set up, and ShowStateScreen sets up the
 * one being entered. Both finish in UpdateGlobalColor, which picks the colour from mState and the
 * stored colour fields. Handlers therefore change those fields first and call it afterwards.
 */
#include "Midi/Controllers/Clavero3/CV3Browser.h"

#include "log/CLog.h"
#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/OutputHWManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <cstdio>
#include <string>
#include <utility>

namespace Ondrel::WrapperLib {

namespace UI = JuceOndrelLib::DeclarativeUI;

CV3Browser::CV3Browser(const std::string& title, OutputHWManager& manager) : MidiControllerBrowser(title, manager)
{
    RegisterSlot<void(int)>("SetKeyboardSettingsSlot", UI::e_void_int, [this](int part) {
        // With two parts, part 0 gives orange and any other value green; with a single part the
        // argument has no effect and the colour is blue.
        mKeyboardSettingsColour = HasTwoParts() ? (part != 0 ? kGreen : kOrange) : kBlue;
        UpdateGlobalColor();
    });
    RegisterSlot<void(int)>("SetEditPresetControl", UI::e_void_int, [this](int control) {
        mEditPresetColour = control == 0 ? kOrange : control == 1 ? kGreen : kBlue;
        UpdateGlobalColor();
    });
    // The category is only stored here; ShowStateScreen hands it to the manager the next time
    // kBrowsingFilters is shown.
    RegisterSlot<void(int)>("SetCurrentFilterCategory", UI::e_void_int, [this](int category) {
        if (static_cast<uint32_t>(category) < kStateCount)
            mFilterCategory = static_cast<uint32_t>(category);
        else
            OLOG("controllers", CLog::kError, "[CV3Browser] Trying to set a filter category that does not exists. ",
                 category);
    });
    RegisterSlot<void(int)>("SplitShortcutPressed", UI::e_void_int,
                            [this](int pressed) { mManager.SetSplitPointMode(pressed > 0); });
    RegisterSlot<void(int, int)>("PartShortcutPressed", UI::e_void_int_int,
                                 [this](int part, int pressed) { mManager.SetControlPartShortcuts(part, pressed > 0); });
    RegisterSlot<void()>("EnterEditPresetState", UI::e_void_void, [this] { EnterState(kEditingPreset, false); });
    RegisterSlot<void()>("EnterKeyboardSettingsState", UI::e_void_void,
                         [this] { EnterState(kKeyboardSettings, false); });
}

uint32_t CV3Browser::GetSlotColour(int slot) const
{
    return slot == 1 ? kOrange : slot == 2 ? kGreen : kBlue;
}

bool CV3Browser::HasTwoParts() const
{
    return mManager.HasTwoPartIdentity();
}

// Sets the keyboard settings colour back to that of part 0, so a green chosen earlier through
// SetKeyboardSettingsSlot does not survive a change of preset identity.
void CV3Browser::UpdatePresetIdentity()
{
    mKeyboardSettingsColour = HasTwoParts() ? kOrange : kBlue;
    UpdateGlobalColor();
}

void CV3Browser::UpdateGlobalColor()
{
    // States without a branch below, such as kBrowsingPresets, show mDefaultColour, which
    // OnControlledSlotChanged maintains.
    uint32_t colour = mDefaultColour;
    if (mState == kBrowsingFilters)
        colour = GetSlotColour(GetHotswapSlot());
    else if (mState == kKeyboardSettings)
        colour = mKeyboardSettingsColour;
    else if (mState == kEditingPreset)
        colour = mEditPresetColour;
    // Callers may call this as often as they like, since a message goes out only when the colour
    // differs from the last one sent.
    if (colour == mSentGlobalColour)
        return;
    mSentGlobalColour = colour;
    char hex[8];
    // The mask drops the top byte, so the text is exactly six digits and fits the buffer with its
    // terminator.
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    OLOG("controllers", CLog::kDebug, "Set global color: ", hex);
    SendBytes(CV3Format::GlobalColorMsg(colour));
}

// The order of the tests is the priority: a hotswapped slot decides the colour first, then
// browsing elsewhere, then a one-part preset, and only then the slot passed in.
void CV3Browser::OnControlledSlotChanged(int slot)
{
    const int hotswap = GetHotswapSlot();
    int announced = slot;
    if (hotswap == 2) {
        mDefaultColour = kGreen;
    } else if (hotswap == 1) {
        mDefaultColour = kOrange;
    } else if (mManager.IsBrowsingElsewhere()) {
        mDefaultColour = kWhite;
        announced = 0;
    } else if (!HasTwoParts()) {
        mDefaultColour = kBlue;
    } else if (slot >= 0 && slot <= 2) {
        mDefaultColour = GetSlotColour(slot);
    } else {
        // mDefaultColour keeps its previous value in this case, and both signals below are still
        // emitted.
        OLOG("controllers", CLog::kError, "[CV3Browser] Slot does not exist ", slot);
    }
    UpdateGlobalColor();
    Emit(kControlledSlotChanged, announced);
    const uint32_t colour = slot == 0 || !HasTwoParts() ? kBlue : slot == 1 ? kOrange : kGreen;
    // Eight digits and a terminator: the whole 32-bit value is printed here, top byte included,
    // unlike the masked text in UpdateGlobalColor.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(colour));
    Emit(kControlledSlotColorChanged, std::string(hex));
}

// Sends state 0 for each button index. Without force this happens only while mChangingState is
// set.
void CV3Browser::ResendHardwareState(bool force)
{
    if (!force && !mChangingState)
        return;
    for (int index = 0; index < kButtonCount; ++index)
        SendBytes(CV3Format::ButtonStateMsg(index, 0));
}

void CV3Browser::SelectSlot(int slot)
{
    MidiControllerBrowser::SelectSlot(slot);
    if (slot >= 1)
        EnterState(kAddingOrReplacingPart, false);
}

void CV3Browser::BuildStateScreen(int64_t from, int64_t to, bool fromHistory)
{
    mTargetState = to;
    switch (from) {
    case kBrowsingFilters:
        // Ending filter browsing takes this browser back to presets (or parts) first.
        mManager.SetFilterBrowsing(false);
        // The hotswap slot is kept when moving on to kAddingOrReplacingPart, because that state
        // works on it.
        if (GetHotswapSlot() != 0 && to != kAddingOrReplacingPart)
            mManager.SelectFirstSlot();
        // Going back through history makes no new selection; only a forward move picks the first
        // result.
        if (to == kBrowsingPresets && !fromHistory)
            mManager.RequireBrowserController().SelectFirstResult();
        break;
    case kAddingOrReplacingPart:
        // Filtering while adding a part is a detour: the hotswap slot and the saved preset path
        // stay as they are.
        if (to == kBrowsingFilters)
            break;
        // Must be read before SelectFirstSlot moves the selection; the kRemovingPart2 case uses it
        // to return to the same slot.
        if (to == kRemovingPart2)
            mSavedHotswapSlot = GetHotswapSlot();
        mManager.SelectFirstSlot();
        // Backing out restores the preset that ShowStateScreen saved on entry. The swap empties
        // the member before the load starts, so one saved path is loaded at most once.
        if (fromHistory && to != kRemovingPart2 && !mSavedPresetPath.empty()) {
            std::string path;
            path.swap(mSavedPresetPath);
            mManager.RequireBrowserController().LoadPresetFromPath(1, 0, path, 3);
        }
        break;
    case kRemovingPart2:
        // SelectSlot calls EnterState for slots from 1 up. That call returns at once if mState is
        // already kAddingOrReplacingPart, as EnterState stores the state before it calls
        // PushState.
        if (fromHistory)
            SelectSlot(mSavedHotswapSlot);
        break;
    case kKeyboardSettings:
        SetKeyboardSettingsShown(false);
        break;
    case kEditingPreset:
        SetEditPresetShown(false);
        break;
    default:
        break;
    }
    UpdateGlobalColor();
}

void CV3Browser::ShowStateScreen(int64_t state)
{
    switch (state) {
    case kBrowsingPresets:
        if (PresetManager* presets = mManager.GetController() != nullptr ? mManager.GetController()->GetPresetManager()
                                                                          : nullptr) {
            mManager.SetModified(presets->GetCurrentPreset().modified);
            const PresetData held = mManager.GetHeldPreset();
            mManager.DisplayPreset(held, false, false);
        }
        break;
    case kBrowsingFilters: {
        // The flag is lowered even when the category cannot be opened.
        struct FilterEntry {
            OutputHWManager& manager;
            explicit FilterEntry(OutputHWManager& owner) : manager(owner) { manager.SetFilterEntry(true); }
            ~FilterEntry() { manager.SetFilterEntry(false); }
        } entry(mManager);
        // The entry object lives until the end of this block, so the flag is up during both calls.
        mManager.SetFilterBrowsing(true);
        mManager.SetFilterCategory(static_cast<int>(mFilterCategory));
        break;
    }
    case kAddingOrReplacingPart:
        // The current preset is saved only when a slot is being hotswapped; BuildStateScreen loads
        // it again if the user goes back.
        if (GetHotswapSlot() != 0) {
            if (PresetManager* presets = mManager.GetController() != nullptr
                                             ? mManager.GetController()->GetPresetManager()
                                             : nullptr)
                presets->SaveCurrentPresetToTmp(mSavedPresetPath);
        }
        break;
    case kKeyboardSettings:
        SetKeyboardSettingsShown(true);
        break;
    case kEditingPreset:
        SetEditPresetShown(true);
        break;
    default:
        break;
    }
    // kStateCount is one past the last state SetState accepts, so here it means that no move is
    // under way.
    mTargetState = kStateCount;
    UpdateGlobalColor();
}

// The base class gets each event first. What it leaves is handled only in kRemovingPart2, where
// the encoder confirms the removal.
bool CV3Browser::HandleHardwareEvent(HardwareEvent& event)
{
    if (MidiControllerBrowser::HandleHardwareEvent(event))
        return true;
    if (mState != kRemovingPart2)
        return false;
    // Turns are consumed without effect, so the encoder cannot scroll anything while the removal
    // awaits confirmation.
    if (event.kind == HardwareEvent::kEncoderTurn)
        return true;
    if (event.kind != HardwareEvent::kEncoderClick)
        return false;
    // The removal happens on release. The press is consumed too, but changes nothing.
    if (event.pressed == 0) {
        RemoveSlot(2);
        EnterState(kBrowsingPresets, false);
    }
    return true;
}

void CV3Browser::SetState(int64_t state, bool fromHistory)
{
    // The check has to come before the cast to 32 bits: 4294967296 would otherwise become 0 and
    // pass as a real state.
    if (state < 0 || state >= kStateCount) {
        OLOG("controllers", CLog::kError, "[CV3Browser] Trying to set a state that does not exists. ", state);
        return;
    }
    EnterState(static_cast<uint32_t>(state), fromHistory);
}

void CV3Browser::EnterState(uint32_t state, bool fromHistory)
{
    OLOG("controllers", CLog::kDebug, "Set state ", state);
    if (mState == state)
        return;
    const uint32_t previous = mState;
    // Stored before PushState, so code run from there that reads mState, such as
    // UpdateGlobalColor, sees the new state, and a nested request for the same state ends at the
    // test above.
    mState = state;
    PushState(previous, state, fromHistory);
}

} // namespace Ondrel::WrapperLib
