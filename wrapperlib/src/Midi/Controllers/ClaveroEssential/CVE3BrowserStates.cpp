/*
 * Decides what the context buttons, the validate button and the browse encoder do in each state.
 * Handlers act through the manager or the controller and change state with the holder's GoTo,
 * which runs the old state's OnExit, then the new one's OnEnter and ShowButtons. Work that must be
 * undone or finished on leaving therefore sits in OnExit. The controller can be null, so steps
 * that need it are skipped while the event still counts as handled.
 */
#include "Midi/Controllers/ClaveroEssential/CVE3BrowserStates.h"

#include "Midi/OutputHWManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {

namespace {

// The fixed button sets: every lamp pushed, no highlight.
void WriteFixedButtons(CVE3Browser& holder, const std::array<ScreenButton, 4>& buttons)
{
    for (int index = 0; index < 4; ++index)
        holder.WriteButton(index, buttons[static_cast<size_t>(index)], false);
}

// Buttons 2 and 3 of the browsing states: the previous and next entry, loaded once the steps pause.
bool StepBrowserEntry(CVE3Browser& holder, int index)
{
    // False leaves the press to the calling state; true means it was used up, so callers return at
    // once.
    if (index != 2 && index != 3)
        return false;
    holder.GetManager().PreviewBrowserEntryAndLoad(index == 2 ? -1 : 1, true);
    return true;
}

} // namespace

void BrowsingPresetsState::OnEnter(const State* previous)
{
    // When coming from the add or replace state, that state's exit hook has already run
    // SelectFirstSlot, and the zero-step preview is left out.
    if (previous == nullptr || previous->GetId() != CVE3Browser::kAddingOrReplacingPart)
        Holder().GetManager().PreviewBrowserEntry(0);
}

void BrowsingPresetsState::OnContextButton(int index, bool pressed)
{
    // The order matters: releases and foreign indexes stop at the first test, so the step helper
    // sees only real presses. Only buttons 0 and 1 get past this line.
    if (!IsContextPress(index, pressed) || StepBrowserEntry(Holder(), index))
        return;
    if (index == 0) {
        Holder().GoTo<BrowsingFiltersState>();
    } else if (BaseController* controller = Holder().GetController()) {
        controller->SetCurrentPresetLiked(false);
    }
}

void BrowsingFiltersState::OnEnter(const State* previous)
{
    // Paired with the reset in OnExit, so the manager's filter mode lasts exactly as long as this
    // state is current.
    Holder().GetManager().SetFilterBrowsing(true);
}

void BrowsingFiltersState::OnExit(const State& next)
{
    // Leaving by any route other than button 0 reports false to the controller before filter mode
    // is switched off.
    if (!mValidated)
        if (BaseController* controller = Holder().GetController())
            controller->ValidateBrowserFilterFromHardware(false);
    Holder().GetManager().SetFilterBrowsing(false);
}

bool BrowsingFiltersState::OnValidateButton(bool pressed)
{
    if (BaseController* controller = Holder().GetController())
        controller->ValidateBrowserFilterFromHardware(pressed);
    // Handled even without a controller, which keeps the manager from running its own validate
    // action while filters are browsed.
    return true;
}

bool BrowsingFiltersState::OnBrowseKnob(int steps, float fraction)
{
    if (BaseController* controller = Holder().GetController())
        controller->BrowseFilterFromHardware(steps, true);
    return true;
}

void BrowsingFiltersState::OnContextButton(int index, bool pressed)
{
    if (!IsContextPress(index, pressed))
        return;
    OutputHWManager& manager = Holder().GetManager();
    switch (index) {
    case 0:
        // Set before the call below, so that if it changes state, OnExit already sees the filter
        // as validated.
        mValidated = true;
        manager.LeaveFilterBrowsing();
        break;
    case 1:
        // Clears the mark an earlier press of button 0 may have left while this state stayed
        // current; otherwise OnExit would skip its call to the controller.
        mValidated = false;
        Holder().GoTo<BrowsingPresetsState>();
        break;
    default:
        // Button 2 steps back and button 3 forward. BrowseTurn returns the filter to show, so the
        // display follows the browser's result rather than a count kept here.
        manager.DisplayFilter(manager.RequireBrowserController().BrowseTurn({index == 2 ? -1 : 1, 0.0f}, true));
        break;
    }
}

void BrowsingFiltersState::ShowButtons()
{
    WriteFixedButtons(Holder(), {ScreenButton{"", 2, 0, 1}, ScreenButton{"", 61, 0, 1}, ScreenButton{"", 59, 0, 1},
                                 ScreenButton{"", 60, 0, 1}});
}

void ControllingPartState::OnContextButton(int index, bool pressed)
{
    if (!IsContextPress(index, pressed) || StepBrowserEntry(Holder(), index))
        return;
    // Buttons 2 and 3 were used up above, so the else branch is button 1 alone.
    if (index == 0)
        Holder().GoTo<BrowsingFiltersState>();
    else
        Holder().GoTo<AddingOrReplacingPartState>();
}

void AddingOrReplacingPartState::OnEnter(const State* previous)
{
    OutputHWManager& manager = Holder().GetManager();
    const int part = Holder().GetControlledPart();
    BaseController* controller = Holder().GetController();
    // The slot event needs an initialised controller; the preset steps below run regardless of
    // that.
    if (controller != nullptr && controller->IsInitialised())
        controller->GetParamMappingMgr().ProcessHwSelectSlotEvent(part, part);
    if (controller != nullptr)
        if (const PresetManager* presets = controller->GetPresetManager()) {
            manager.RequireBrowserController();
            // The modified flag is set before the preset is drawn, so the redraw at the end can
            // take it into account.
            manager.SetModified(presets->IsCurrentPresetModified());
        }
    manager.DisplayPreset(manager.GetHeldPreset(), false, false);
}

void AddingOrReplacingPartState::OnExit(const State& next)
{
    // Going to the filters keeps the part's slot selected, so it is still the one in use while
    // filtering; any other target returns to the first slot.
    if (next.GetId() != CVE3Browser::kBrowsingFilters)
        Holder().GetManager().SelectFirstSlot();
}

void AddingOrReplacingPartState::OnContextButton(int index, bool pressed)
{
    if (!IsContextPress(index, pressed) || StepBrowserEntry(Holder(), index))
        return;
    if (index == 0)
        Holder().GoTo<BrowsingFiltersState>();
    else
        Holder().GoTo<BrowsingPresetsState>();
}

void EditingPartsState::OnEnter(const State* previous)
{
    Holder().GetManager().RedisplayPartRanges();
}

bool EditingPartsState::OnValidateButton(bool pressed)
{
    // Only the press toggles range editing, but the release is reported as handled too, so the
    // manager does not act on it.
    if (pressed) {
        OutputHWManager& manager = Holder().GetManager();
        manager.SetRangeEditing(!manager.IsRangeEditing());
        manager.RedisplayPartRanges();
    }
    return true;
}

bool EditingPartsState::OnBrowseKnob(int steps, float fraction)
{
    OutputHWManager& manager = Holder().GetManager();
    // The knob has two jobs: in range editing it moves the key range, otherwise it picks one of
    // four bounds, 0 to 3. The added 4 makes a negative remainder positive: from bound 1, six
    // steps back give -5, then -1, then 3.
    if (manager.IsRangeEditing()) {
        if (BaseController* controller = Holder().GetController())
            controller->StepPartKeyRange(steps);
    } else {
        // Steps of one fold below 0 to 3 and from 4 to 0; longer turns wrap the same way.
        manager.SetHeldRangeBound(((manager.GetHeldRangeBound() + steps) % 4 + 4) % 4);
    }
    manager.RedisplayPartRanges();
    return true;
}

void EditingPartsState::OnContextButton(int index, bool pressed)
{
    if (!IsContextPress(index, pressed))
        return;
    switch (index) {
    case 0:
        Holder().GoTo<BrowsingPresetsState>();
        break;
    // The button's index doubles as the part number handed to the new state, so button 1 opens
    // part 1 and button 2 opens part 2.
    case 1:
    case 2:
        Holder().GoTo<EditingPartState>(index);
        break;
    default:
        Holder().GoTo<RemovePart2State>();
        break;
    }
}

void EditingPartsState::ShowButtons()
{
    WriteFixedButtons(Holder(), {ScreenButton{"", 2, 0, 1}, ScreenButton{"P1", 39, 0, 1}, ScreenButton{"P2", 39, 0, 1},
                                 ScreenButton{"P2", 10, 0, 1}});
}

void EditingPartState::OnEnter(const State* previous)
{
    // Shows the value of whichever mode the state was created with, matching what the knob will
    // change.
    if (mMode == kMidiChannel)
        Holder().GetManager().DisplayPartMidiChannel(mPart);
    else
        Holder().GetManager().DisplayPartOctave(mPart);
}

void EditingPartState::OnExit(const State& next)
{
    Holder().GetManager().RequireBrowserController();
}

bool EditingPartState::OnBrowseKnob(int steps, float fraction)
{
    BaseController* controller = Holder().GetController();
    if (mMode == kMidiChannel) {
        if (controller != nullptr)
            controller->StepPartMidiChannel(mPart, steps);
        // Handled even when no controller is there to take the steps.
        return true;
    }
    // A mode other than the two known ones leaves the knob to the manager's own handling.
    if (mMode != kOctave)
        return false;
    if (controller != nullptr)
        controller->StepPartTranspose(mPart, steps, false);
    // Drawn after the step so that the display can show the new octave.
    Holder().GetManager().DisplayPartOctave(mPart);
    return true;
}

void EditingPartState::OnContextButton(int index, bool pressed)
{
    if (!IsContextPress(index, pressed))
        return;
    OutputHWManager& manager = Holder().GetManager();
    switch (index) {
    case 0:
        Holder().GoTo<EditingPartsState>();
        break;
    case 1:
        // The part is selected before the change of state, because the next state's OnEnter reads
        // the controlled part and sends its own slot event for it.
        if (BaseController* controller = Holder().GetController(); controller != nullptr && controller->IsInitialised())
            controller->GetParamMappingMgr().ProcessHwSelectSlotEvent(mPart, mPart);
        Holder().GoTo<AddingOrReplacingPartState>();
        break;
    case 2:
        // Pressing the button of the mode already active does nothing, which avoids a needless
        // redraw. mMode also decides what the next knob turn changes.
        if (mMode != kOctave) {
            mMode = kOctave;
            manager.DisplayPartOctave(mPart);
        }
        break;
    default:
        if (mMode != kMidiChannel) {
            mMode = kMidiChannel;
            manager.DisplayPartMidiChannel(mPart);
        }
        break;
    }
}

void RemovePart2State::OnEnter(const State* previous)
{
    Holder().GetManager().PromptRemovePart2();
}

void RemovePart2State::OnContextButton(int index, bool pressed)
{
    if (!IsContextPress(index, pressed))
        return;
    // Button 0 goes back to part editing and button 1 confirms; presses of the two blank buttons
    // are ignored and leave the question open.
    if (index == 0) {
        Holder().GoTo<EditingPartsState>();
    } else if (index == 1) {
        // Removal goes through the preset loading call, told apart by kRemovePartMode. The test
        // uses the manager's controller, not the holder's pointer; without one nothing is removed,
        // yet the state still changes to preset browsing.
        if (Holder().GetManager().GetController() != nullptr)
            Holder().GetManager().RequireBrowserController().LoadPresetFromPath(0, 2, "", OutputHWManager::kRemovePartMode);
        Holder().GoTo<BrowsingPresetsState>();
    }
}

void RemovePart2State::ShowButtons()
{
    WriteFixedButtons(Holder(), {ScreenButton{"No", 0, 0, 1}, ScreenButton{"Yes", 0, 0, 1}, ScreenButton{"", 0, 0, 0},
                                 ScreenButton{"", 0, 0, 0}});
}

} // namespace Ondrel::WrapperLib
