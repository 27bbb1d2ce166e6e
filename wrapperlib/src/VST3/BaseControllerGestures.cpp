// Edit gestures: a gesture on a parameter becomes one host gesture on the
// host parameter that stands for it.
#include "VST3/BaseController.h"

#include "Params/IParamListener.h"
#include "Params/ParamIds.h"
#include "VST3/ControllerLog.h"

namespace Ondrel::WrapperLib {
namespace {

// Only slot-0 host-visible parameters have host gestures.
bool HasHostGesture(uint32_t id)
{
    return !ParamIds::IsInternal(id) && ParamIds::GetPart(id) == 0;
}

} // namespace

void BaseController::BeginEdit(int32_t sourceTag, uint32_t id)
{
    // TEMPORARY: macros and mapped targets resolve to their destination once the mapping manager exists.
    const uint32_t host = id;
    // A state being restored opens no host gesture: the host records none of its values as edits.
    // Gestures are counted per id: a drag over two parameters keeps both open at the host.
    if (HasHostGesture(host) && !IsStateBeingApplied() && mHostGestures.Open(host)) {
        ControllerLog().LogArgs("parameters", CLog::kNotice, "[BeginEdit] ", host);
        beginEdit(host);
    }
    BeginUndoGesture(sourceTag, id);
}

void BaseController::EndEdit(int32_t sourceTag, uint32_t id)
{
    const uint32_t host = id;
    if (HasHostGesture(host)) {
        if (mHostGestures.IsOpen(host)) {
            if (mHostGestures.Close(host))
                EndHostGesture(host);
        } else if (!mHostGestures.IsEmpty()) {
            // Nothing of this id is open: the host gets nothing, the other gestures stay.
            ControllerLog().LogArgs("parameters", CLog::kError, "[EndEdit] Trying to end parameter ", host,
                                    " while the edited parameter is ", mHostGestures.MostRecent());
        }
    }
    EndUndoGesture(sourceTag, id);
}

void BaseController::EndHostGesture(uint32_t host)
{
    ControllerLog().LogArgs("parameters", CLog::kNotice, "[EndEdit] ", host);
    endEdit(host);
}

void BaseController::EndOpenHostGestures()
{
    // A host left with an open gesture keeps that parameter touched and stops reading its automation.
    for (const uint32_t host : mHostGestures.TakeAll())
        EndHostGesture(host);
}

bool BaseController::IsUnderHostGesture(uint32_t id) const
{
    return mHostGestures.IsOpen(id);
}

uint32_t BaseController::RegisterController(uint32_t id, IParamListener* listener)
{
    if (id != ParamIds::kInvalid && listener != nullptr && !listener->GetRegistrations().contains(id))
        mListenerRegistry.AddListener(id, listener);
    // Every call answers a new tag, also when nothing was registered.
    return static_cast<uint32_t>(mNextSourceTag++);
}

void BaseController::RemoveRegistration(uint32_t id, IParamListener* listener, const char* idName, int line,
                                        const char* function)
{
    const uint32_t part = ParamIds::GetPart(id);
    ParamInterface* parameter = nullptr;
    if (part < static_cast<uint32_t>(kSlotCount)) {
        SlotData slotData = MakeSlotData(LookupSlotTable(), static_cast<int>(part));
        parameter = GetParamFromId(slotData, id);
    }
    if (parameter == nullptr) {
        const std::string indexName = std::string("InternalParamIds::GetParamIndex(") + idName + ")";
        ControllerLog().LogArgs("internal", CLog::kError, "\n", "[LOG] ## ", idName, " = ", id, "\n", "[LOG] ## ",
                                indexName, " = ", ParamIds::WithoutInternalFlag(id), "BaseController", ":", line,
                                " [ ", function, " ] ");
        return;
    }
    if (listener != nullptr && listener->GetRegistrations().contains(id))
        mListenerRegistry.RemoveListener(id, listener);
}

void BaseController::UnregisterController(uint32_t id, IParamListener* listener)
{
    if (id == ParamIds::kInvalid)
        return;
    RemoveRegistration(id, listener, "inParamId", 4129,
                       "virtual void Ondrel::WrapperLib::BaseController::UnregisterController(uint32_t, "
                       "GuiParamController *)");
}

void BaseController::ChangeRegisteredController(IParamListener* listener, uint32_t oldId, uint32_t newId)
{
    if (oldId != ParamIds::kInvalid)
        RemoveRegistration(oldId, listener, "inOldParamId", __LINE__,
                           "virtual void Ondrel::WrapperLib::BaseController::ChangeRegisteredController("
                           "GuiParamController *, uint32_t, uint32_t)");
    if (newId != ParamIds::kInvalid && listener != nullptr && !listener->GetRegistrations().contains(newId))
        mListenerRegistry.AddListener(newId, listener);
}

} // namespace Ondrel::WrapperLib
