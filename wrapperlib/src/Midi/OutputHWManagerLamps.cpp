// The hardware-controller manager's lamps: screen-button, part, save, undo
// and redo lamps, written into their reserved parameters.
#include "Midi/OutputHWManager.h"

#include "CLog.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Mapping/ParamMappingMgr.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "PresetManager/PresetManager.h"
#include "VST3/BaseController.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

constexpr size_t kScreenButtonLampItems = 4;
constexpr size_t kPartLampItems = 7;

} // namespace

void OutputHWManager::WriteLamp(const ParamInterface& lamp, float value)
{
    ParamValue written = ParamValue::FromFloat(value);
    mController->SetParamValue(BaseController::kSourceController, lamp.GetId(), written);
}

void OutputHWManager::SetHardwareScreenButtonLEDState(int index, int state)
{
    if (index < 0 || index >= static_cast<int>(mScreenButtons.size()))
        return;
    const ParamInterface* lamp = FindReservedParam("HardwareDisplayLEDControl" + std::to_string(index + 1));
    if (lamp == nullptr)
        return;
    if (lamp->GetItemCount() != kScreenButtonLampItems) {
        OLOG("midi", CLog::kError,
             "OutputHWManager hardware screen button LED States don't match with parameter values items nb for ",
             lamp->GetName());
        return;
    }
    WriteLamp(*lamp, static_cast<float>(state) / static_cast<float>(kScreenButtonLampItems));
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
    // TEMPORARY: the part-editing state of the essential keyboard's browser lights 4; until its
    // states exist a two-part preset shows the part selection.
    int state = 0;
    if (IsTwoPartPreset())
        state = GetPartSelection() + 1;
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
    if (presets != nullptr && presets->CanSavePreset(presets->GetCurrentPreset().id)
        && (presets->IsCurrentPresetModified() || presets->IsSoundDesignMode()))
        value = mModified ? (pressed ? 1.0f : 0.5f) : 0.0f;
    WriteLamp(*lamp, value);
}

void OutputHWManager::UpdateUndoRedoLED(int which, bool pressed)
{
    if (mController == nullptr || (which != kRedoLamp && which != kUndoLamp))
        return;
    const ParamInterface* lamp = FindReservedParam(which == kUndoLamp ? "HardwareUndoLEDControl" : "HardwareRedoLEDControl");
    if (lamp == nullptr)
        return;
    const JuceOndrelLib::IUndoSystem& undo = mController->GetUndoSystem();
    const bool possible = which == kUndoLamp ? undo.CanUndo() : undo.CanRedo();
    const int state = possible ? (pressed ? 2 : 1) : 0;
    int& held = mUndoRedoLampStates[static_cast<size_t>(which)];
    if (state == held)
        return;
    held = state;
    const size_t items = lamp->GetItemCount();
    WriteLamp(*lamp, items > 1 ? static_cast<float>(state) / static_cast<float>(items - 1) : 0.0f);
}

void OutputHWManager::UpdateUndoRedoLEDs()
{
    UpdateUndoRedoLED(kRedoLamp, false);
    UpdateUndoRedoLED(kUndoLamp, false);
}

void OutputHWManager::OnScreenButton(int index, bool pressed)
{
    if (mControllerBrowser != nullptr) {
        HardwareEvent event = HardwareEvent::Button(static_cast<uint32_t>(index), pressed);
        if (mControllerBrowser->DispatchHardwareEvent(event) || !IsEssentialController())
            return;
    } else if (!IsEssentialController()) {
        return;
    }
    // TEMPORARY: the essential keyboard's browser states act on their context buttons here once they exist.
    if (index < 0 || index >= static_cast<int>(mScreenButtons.size()))
        return;
    const int lit = mScreenButtons[static_cast<size_t>(index)].ledState;
    SetHardwareScreenButtonLEDState(index, pressed && lit != 0 ? 2 : lit);
}

void OutputHWManager::SelectFirstSlot()
{
    if (mController == nullptr)
        return;
    mController->GetParamMappingMgr().ProcessHwSelectSlotEvent(0, 0);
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
    return id.mode == 1 && (id.instrumentId == 60 || id.instrumentId == 1) && id.instrumentPart1 != 0
           && id.instrumentPart2 != 0;
}

int OutputHWManager::GetPartSelection() const
{
    const PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    if (presets == nullptr)
        return 0;
    return std::clamp(presets->GetSelectedPart(), 0, 2);
}

} // namespace Ondrel::WrapperLib
