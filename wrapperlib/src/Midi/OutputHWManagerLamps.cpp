// The hardware-controller manager's lamps: screen-button, part, save, undo
// and redo lamps, written into their reserved parameters.
#include "Midi/OutputHWManager.h"

#include "log/CLog.h"
#include "Midi/Controllers/ClaveroEssential/CVE3BrowserStates.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Mapping/ParamMappingMgr.h"
#include "Params/ItemList.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParamValue.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

// Serves both as the item count the parameter must have and as the divisor that turns a state into
// a value: state 2 is written as 2 / 4 = 0.5.
constexpr size_t kScreenButtonLampItems = 4;
// Used in the same two ways for the part lamp: state 4 is written as 4 / 7, about 0.57.
constexpr size_t kPartLampItems = 7;

} // namespace

// Uses mController unchecked. Callers pass a parameter obtained from FindReservedParam, which
// returns one only when the controller exists.
void OutputHWManager::WriteLamp(const ParamInterface& lamp, float value)
{
    ParamValue written = ParamValue::FromFloat(value);
    mController->SetParamValue(BaseController::kSourceController, lamp.GetId(), written);
}

void OutputHWManager::SetHardwareScreenButtonLEDState(int index, int state)
{
    if (index < 0 || index >= static_cast<int>(GetScreenButtons().size()))
        return;
    // Button indices start at 0 but the parameter names start at 1, so index 0 drives
    // "HardwareDisplayLEDControl1".
    const ParamInterface* lamp = FindReservedParam("HardwareDisplayLEDControl" + std::to_string(index + 1));
    if (lamp == nullptr)
        return;
    // The value is a fraction of the item count, so with another count the same state would select
    // a different item. Nothing is written in that case.
    if (lamp->GetItemCount() != kScreenButtonLampItems) {
        OLOG("midi", CLog::kError,
             "OutputHWManager hardware screen button LED States don't match with parameter values items nb for ",
             lamp->GetName());
        return;
    }
    WriteLamp(*lamp, static_cast<float>(state) / static_cast<float>(kScreenButtonLampItems));
}

// Only the part lamp tests the controller type; the button lamps are skipped just when their
// parameter is missing or has the wrong item count.
void OutputHWManager::WriteEssentialLamps()
{
    UpdatePartLEDState();
    for (int index = 0; index < static_cast<int>(GetScreenButtons().size()); ++index)
        SetHardwareScreenButtonLEDState(index, GetScreenButtons()[static_cast<size_t>(index)].ledState);
}

void OutputHWManager::UpdatePartLEDState()
{
    if (mController == nullptr || !IsEssentialController())
        return;
    const ParamInterface* lamp = FindReservedParam("HardwarePartLEDControl");
    if (lamp == nullptr)
        return;
    if (lamp->GetItemCount() != kPartLampItems) {
        OLOG("midi", CLog::kError, "OutputHWManager Part button LED States don't match with parameter values items nb for ",
             lamp->GetName());
        return;
    }
    // The browser never has a target part here, so part editing lights 4.
    int state = 0;
    // Part editing outranks the selection. Otherwise a two-part preset gives 1 for "Live", 2 for
    // "Part 1" and 3 for "Part 2", and any other preset gives 0.
    if (mEssentialBrowser.GetCurrentState()->IsEditingParts())
        state = 4;
    else if (IsTwoPartPreset())
        state = GetPartSelection() + 1;
    // Recorded only after the checks above, so it holds the last state that was written to the
    // lamp.
    mPartLedState = state;
    WriteLamp(*lamp, static_cast<float>(state) / static_cast<float>(kPartLampItems));
}

void OutputHWManager::UpdateSaveLedParam(bool pressed)
{
    if (mController == nullptr || !IsClaveroMk3())
        return;
    const ParamInterface* lamp = FindReservedParam("HardwareSaveLEDControl");
    if (lamp == nullptr)
        return;
    PresetManager* presets = mController->GetPresetManager();
    float value = 0.0f;
    // The lamp lights only if the preset can be saved, is modified or in sound design mode, and
    // mModified is also set. It is then 0.5 at rest and 1.0 while pressed; in all other cases 0 is
    // written and a press changes nothing.
    if (presets != nullptr && presets->CanSavePreset(presets->GetCurrentPreset().id)
        && (presets->IsCurrentPresetModified() || presets->IsSoundDesignMode()))
        value = mModified ? (pressed ? 1.0f : 0.5f) : 0.0f;
    WriteLamp(*lamp, value);
}

void OutputHWManager::UpdateUndoRedoLED(int which, bool pressed)
{
    // The check also protects the array access below, since the lamp number is used as its index.
    if (mController == nullptr || (which != kRedoLamp && which != kUndoLamp))
        return;
    const ParamInterface* lamp = FindReservedParam(which == kUndoLamp ? "HardwareUndoLEDControl" : "HardwareRedoLEDControl");
    if (lamp == nullptr)
        return;
    const JuceOndrelLib::IUndoSystem& undo = mController->GetUndoSystem();
    const bool possible = which == kUndoLamp ? undo.CanUndo() : undo.CanRedo();
    const int state = possible ? (pressed ? 2 : 1) : 0;
    int& held = mUndoRedoLampStates[static_cast<size_t>(which)];
    // An unchanged state is not written again. The held value is updated only once the parameter
    // is known to exist.
    if (state == held)
        return;
    held = state;
    const size_t items = lamp->GetItemCount();
    // Here the divisor is the last index, not the count: with three items, state 1 gives 0.5 and
    // state 2 gives 1.0. The test for more than one item avoids a division by zero.
    WriteLamp(*lamp, items > 1 ? static_cast<float>(state) / static_cast<float>(items - 1) : 0.0f);
}

// Refreshes both lamps as not pressed, so a lamp held at 2 falls back to 1 or 0.
void OutputHWManager::UpdateUndoRedoLEDs()
{
    UpdateUndoRedoLED(kRedoLamp, false);
    UpdateUndoRedoLED(kUndoLamp, false);
}

void OutputHWManager::OnScreenButton(int index, bool pressed)
{
    if (mControllerBrowser != nullptr) {
        HardwareEvent event = HardwareEvent::Button(static_cast<uint32_t>(index), pressed);
        // A screen that handles the event ends the work here. An unhandled one goes on to the
        // essential keyboard's own browser state, and to no other controller.
        if (DispatchToScreens(event) || !IsEssentialController())
            return;
    } else if (!IsEssentialController()) {
        return;
    }
    // The state receives the index before the range check below. The buttons are read only
    // afterwards because this call may change them.
    mEssentialBrowser.GetCurrentState()->OnContextButton(index, pressed);
    if (index < 0 || index >= static_cast<int>(GetScreenButtons().size()))
        return;
    const int lit = GetScreenButtons()[static_cast<size_t>(index)].ledState;
    // A lit button shows 2 while pressed and its own state again on release. With a state of 1
    // that writes 0.5, then 0.25; an unlit button stays dark when pressed.
    SetHardwareScreenButtonLEDState(index, pressed && lit != 0 ? 2 : lit);
}

void OutputHWManager::SetSplitPointMode(bool on)
{
    if (const ParamInterface* mode = FindReservedParam("SplitPointMode"))
        WriteLamp(*mode, on ? 1.0f : 0.0f);
}

void OutputHWManager::SetControlPartShortcuts(int part, bool on)
{
    if (mController == nullptr || !IsClaveroMk3())
        return;
    // Written before UpdateTransposeLEDColors() is called below, because that method reads this
    // parameter and returns at once unless it is above 0.5. Switching the shortcuts off therefore
    // leaves the colour lamps at their last values.
    if (const ParamInterface* shortcuts = FindReservedParam("ControlPartShortcuts"))
        WriteLamp(*shortcuts, on ? 1.0f : 0.0f);
    mPartControl = on;
    // Any other part number keeps the part chosen earlier, so the index stays 0 or 1.
    if (part == 0 || part == 1)
        mPartControlIndex = part;
    UpdateTransposeLEDColors();
}

void OutputHWManager::UpdateTransposeLEDColors()
{
    if (mController == nullptr || !IsClaveroMk3())
        return;
    const ParamInterface* shortcuts = FindReservedParam("ControlPartShortcuts");
    if (shortcuts == nullptr || !shortcuts->GetValue().IsFloat() || shortcuts->GetValue().GetFloat() <= 0.5f)
        return;
    const std::string slot = mPartControlIndex == 1 ? "Slot2_" : "Slot1_";
    struct Lamp {
        const char* colour;
        const char* value;
        bool plus;
    };
    static const Lamp kLamps[] = {{"HWOctaveMinusLEDColor", "TransposeOctave", false},
                                  {"HWOctavePlusLEDColor", "TransposeOctave", true},
                                  {"HWTransposeMinusLEDColor", "Transpose", false},
                                  {"HWTransposePlusLEDColor", "Transpose", true}};
    for (const Lamp& lamp : kLamps) {
        const ParamInterface* colour = FindReservedParam(lamp.colour);
        const ParamInterface* value = FindReservedParam(slot + lamp.value);
        // Skips just this lamp and goes on with the others. The item count is tested because it is
        // the divisor below.
        if (colour == nullptr || value == nullptr || colour->GetItemCount() == 0 || !value->GetValue().IsFloat())
            continue;
        // Lit on the side of the offset from the item named "0"; never without one.
        const ItemList* items = mController->GetParamDescriptor(value->GetId()).mItemList;
        const int count = items != nullptr ? static_cast<int>(items->mItemNames.size()) : 0;
        bool lit = false;
        if (count > 0) {
            // With nine items from "-4" to "4", a value of 0.75 gives position 6 while "0" is at
            // 4, so the plus lamp lights and the minus lamp does not. A value of 1.0 would give 9
            // and is clamped to 8.
            const int position =
                std::clamp(static_cast<int>(value->GetValue().GetFloat() * static_cast<float>(count)), 0, count - 1);
            const auto zero = std::find(items->mItemNames.begin(), items->mItemNames.end(), "0");
            if (zero != items->mItemNames.end()) {
                const int zeroIndex = static_cast<int>(zero - items->mItemNames.begin());
                lit = lamp.plus ? zeroIndex < position : position < zeroIndex;
            }
        }
        // The colour item combines both facts: 0 or 1 is unlit for part 1 or 2, and 2 or 3 is lit.
        // With four items, lit for part 2 is written as 3 / 4 = 0.75.
        WriteLamp(*colour, static_cast<float>((lit ? 2 : 0) + mPartControlIndex)
                               / static_cast<float>(colour->GetItemCount()));
    }
}

void OutputHWManager::OnCurrentPartChanged()
{
    // Comes before the controller check so that the browser learns of the change on other
    // keyboards too.
    if (mControllerBrowser != nullptr)
        mControllerBrowser->OnControlledSlotChanged(GetPartSelection());
    if (mController == nullptr || !IsEssentialController())
        return;
    // The lamp is worked out from the browser state as it is before the GoTo below.
    UpdatePartLEDState();
    const PresetManager* presets = mController->GetPresetManager();
    mModified = presets != nullptr && presets->GetCurrentPreset().modified;
    const int selection = GetPartSelection();
    // The browser's target part is always the whole preset here.
    if (selection > 0 && IsTwoPartPreset()) {
        mEssentialBrowser.GoTo<ControllingPartState>();
        DisplayPreset(mHeldPreset, false, false);
        // Sent after DisplayPreset so that the hint is the last message out and the one kept as
        // resting.
        SendHardwareDisplay(DisplayMessage::PageMessage(DisplayMessage::kMessagePage,
                                                        {{1, "Controlling P" + std::to_string(selection)},
                                                         {2, "Long press to edit"}},
                                                        false),
                            true);
        return;
    }
    DisplayPreset(mHeldPreset, false, false);
}

void OutputHWManager::SelectFirstSlot()
{
    if (mController == nullptr)
        return;
    mController->GetParamMappingMgr().ProcessHwSelectSlotEvent(0, 0);
    // Redraws the part lamp, which depends on the selection just requested.
    UpdatePartLEDState();
}

void OutputHWManager::SelectSlotFromHardware(int slot)
{
    if (mController == nullptr || !mController->IsInitialised())
        return;
    mController->GetParamMappingMgr().ProcessHwSelectSlotEvent(slot, slot);
    IsBrowserReady();
}

bool OutputHWManager::IsTwoPartPreset() const
{
    const PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    if (presets == nullptr)
        return false;
    const PresetDataId& id = presets->GetCurrentPreset().id;
    // Both parts must hold an instrument; a preset of the right mode and instrument with one part
    // at 0 counts as a single part.
    return id.mode == 1 && (id.instrumentId == 60 || id.instrumentId == 1) && id.instrumentPart1 != 0
           && id.instrumentPart2 != 0;
}

int OutputHWManager::GetPartSelection() const
{
    // The part button's value: "Live", "Part 1", "Part 2".
    // The preset manager has no controlled-part answer of its own: the button's value is read here.
    const ParamInterface* tab = FindReservedParam("MapControllerTab");
    if (tab == nullptr || !tab->GetValue().IsFloat())
        return 0;
    // Three equal steps: 0.0 gives 0, 0.5 gives 1, and 1.0 would give 3 and is clamped to 2. A
    // missing or non-float value has already been answered as 0, "Live".
    return std::clamp(static_cast<int>(tab->GetValue().GetFloat() * 3.0f), 0, 2);
}

} // namespace Ondrel::WrapperLib
