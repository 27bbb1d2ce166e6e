// The controller's undo history: the setter's recording step, the gestures,
// the recording switch and the preset-load captures.
#include "VST3/controller/BaseController.h"

#include "Params/ParamInterface.h"
#include "Undo/ControllerUndo.h"
#include "ControllerPresetUndoTarget.h"
#include "ControllerUndoTarget.h"

namespace Ondrel::WrapperLib {

// Feeds parameter edits, gestures and preset loads into one undo history and hands that history to
// its listeners. The setter's step gathers the old value, the new value and their context into a
// change, and the history decides whether to keep it. Edits, gestures and captures all pass along
// whether a host state is being applied. The two targets are declared before the history because
// members are built in declaration order and its initialiser takes both.
struct BaseController::UndoState {
    explicit UndoState(BaseController& controller) : target(controller), presetTarget(controller) {}

    ControllerUndoTarget target;
    ControllerPresetUndoTarget presetTarget;
    ControllerUndo undo{target, &presetTarget};
};

// Defined here because UndoState is complete only in this file, and delete needs the complete type
// to run its destructor.
void BaseController::UndoStateDeleter::operator()(UndoState* state) const
{
    delete state;
}

BaseController::UndoState* BaseController::NewUndoState()
{
    return new UndoState(*this);
}

void BaseController::RecordParamChangeForUndo(int32_t sourceTag, uint32_t id, const ParamValue& newValue)
{
    if (mTerminating.load())
        return;
    uint32_t slot = 0;
    if (!CheckSlotOfParamId(id, slot))
        return; // logged; without a slot there is no descriptor to judge the change by
    const ParamInterface* parameter = FindParamForSetter(id, slot);
    if (parameter == nullptr)
        return;
    // A mapping source whose destination may be edited names that destination.
    uint32_t editable = ControllerUndo::kNoParam;
    // Stays -1 when no destination is found. Cast unchecked, -1 would become 4294967295 and pass
    // for a parameter id; a destination of 42 gives editable 42.
    int32_t destination = -1;
    if (mParamMappingMgr.MappedDestinationIsEditable(id)
        && mParamMappingMgr.GetMappedDestinationParamIdAt(id, destination, 0) && destination != -1)
        editable = static_cast<uint32_t>(destination);
    // The old value is read from the parameter at this point, so this must run before the setter
    // stores newValue, or both would be equal.
    const ControllerUndo::Change change{
        sourceTag,
        id,
        parameter->GetValue(),
        newValue,
        SetterDescriptorOf(id, slot),
        mSlotTables[static_cast<size_t>(LookupSlotTable())][slot].mInstrumentId,
        true,
        IsStateBeingApplied(),
        editable,
    };
    if (mUndo->undo.Record(change))
        OnParamValueRecorded(sourceTag, id, newValue);
}

void BaseController::OnParamValueRecorded(int32_t /*sourceTag*/, uint32_t /*id*/, const ParamValue& /*newValue*/) {}

void BaseController::BeginUndoGesture(int32_t sourceTag, uint32_t id)
{
    uint32_t slot = 0;
    // The order matters: the slot check fills slot before the descriptor is looked up with it.
    if (!mTerminating.load() && CheckSlotOfParamId(id, slot))
        mUndo->undo.GestureBegin(sourceTag, id, SetterDescriptorOf(id, slot), IsStateBeingApplied());
}

void BaseController::EndUndoGesture(int32_t sourceTag, uint32_t id)
{
    uint32_t slot = 0;
    if (!mTerminating.load() && CheckSlotOfParamId(id, slot))
        mUndo->undo.GestureEnd(sourceTag, id, SetterDescriptorOf(id, slot), IsStateBeingApplied());
}

void BaseController::ClearUndoHistory()
{
    // Also the last step of applying a host state, so no undo step reaches back past a restore.
    mUndo->undo.GetSystem().Clear();
}

void BaseController::SetUndoRecording(bool on, bool clearWhenOff)
{
    mUndo->undo.SetRecording(on, clearWhenOff);
}

bool BaseController::IsUndoRecording() const
{
    return mUndo->undo.IsRecording();
}

void BaseController::BeginPresetLoadCapture(int32_t part)
{
    mUndo->undo.BeginPresetLoadCapture(part, IsStateBeingApplied(), mIsInitialised);
}

void BaseController::EndPresetLoadCapture()
{
    mUndo->undo.EndPresetLoadCapture(IsStateBeingApplied(), mIsInitialised);
}

JuceOndrelLib::IUndoSystem& BaseController::GetUndoSystem()
{
    return mUndo->undo.GetSystem();
}

void BaseController::AddUndoSystemListener(JuceOndrelLib::IUndoSystem::Listener* listener)
{
    mUndo->undo.GetSystem().AddListener(listener);
}

void BaseController::RemoveUndoSystemListener(JuceOndrelLib::IUndoSystem::Listener* listener)
{
    mUndo->undo.GetSystem().RemoveListener(listener);
}

} // namespace Ondrel::WrapperLib
