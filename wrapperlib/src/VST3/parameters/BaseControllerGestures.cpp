// Edit gestures: a gesture on a parameter becomes one host gesture on the
// host parameter that stands for it.
#include "VST3/controller/BaseController.h"

#include "Params/IParamListener.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParamIds.h"
#include "VST3/controller/ControllerLog.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "Params/VstParam.h"

#include <algorithm>

namespace Ondrel::WrapperLib {
namespace {

// Only slot-0 host-visible parameters have host gestures, and none of them that the host may only read.
bool HasHostGesture(uint32_t id, const ParameterDescriptor& descriptor)
{
    return !ParamIds::IsInternal(id) && ParamIds::GetPart(id) == 0 && (descriptor.mVstFlags & VstFlags::kReadOnly) == 0;
}

} // namespace

uint32_t BaseController::ResolveGestureParamId(uint32_t id) const
{
    if (id == ParamIds::kInvalid)
        return id;
    const ParameterDescriptor& descriptor = GetParamDescriptor(id);
    int32_t result = -1;
    // A source with a single free destination is edited as that destination.
    if (IsSingleDestinationSource(descriptor))
        mParamMappingMgr.GetMappedDestinationParamId(id, result);
    auto candidate = static_cast<int32_t>(id);
    constexpr uint64_t kRangeFlags =
        MappingFlags::kMappingAmountEnvelope | MappingFlags::kMappingMinimum | MappingFlags::kMappingMaximum;
    if ((descriptor.mMappingFlags & kRangeFlags) != 0) {
        result = -1;
        if (!mParamMappingMgr.GetDestinationOfMappableParam(
                descriptor.mMappableParamName, result,
                static_cast<uint64_t>(std::max(descriptor.mMappingIndex, 0))))
            result = -1;
        candidate = result;
    }
    if (candidate != -1 && ParamIds::GetPart(static_cast<uint32_t>(candidate)) >= 1) {
        // A part's mapped target: the gesture stands for what it drives directly.
        SourceMappingList driven;
        mParamMappingMgr.OnSourceParamChanged(static_cast<uint32_t>(candidate), driven);
        for (const SourceMapping& mapping : driven)
            if (mapping.mDestinationId != -1 && mapping.mAmountParamId == -1)
                result = mapping.mDestinationId;
    }
    return static_cast<uint32_t>(result != -1 ? result : candidate);
}

bool BaseController::IsSingleDestinationSource(const ParameterDescriptor& descriptor)
{
    return (descriptor.mMappingFlags & MappingFlags::kMappable) != 0 && descriptor.mNbMapping == 1
        && descriptor.mMappedSlot == -1;
}

void BaseController::BeginEdit(int32_t sourceTag, uint32_t id)
{
    const uint32_t host = ResolveGestureParamId(id);
    // A state being restored opens no host gesture: the host records none of its values as edits.
    // Gestures are counted per id: a drag over two parameters keeps both open at the host.
    if (HasHostGesture(host, GetParamDescriptor(host)) && !IsStateBeingApplied() && mHostGestures.Open(host)) {
        ControllerLog().LogArgs("parameters", CLog::kNotice, "[BeginEdit] ", host);
        beginEdit(host);
    }
    BeginUndoGesture(sourceTag, id);
}

void BaseController::EndEdit(int32_t sourceTag, uint32_t id)
{
    const uint32_t host = ResolveGestureParamId(id);
    if (HasHostGesture(host, GetParamDescriptor(host))) {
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

void BaseController::NoteMidiMove(uint32_t id, const ParameterDescriptor& descriptor)
{
    // A restored state's values and a mapped source's are told the host their own way.
    if (!HasHostGesture(id, descriptor) || IsStateBeingApplied() || IsSingleDestinationSource(descriptor))
        return;
    if (std::find(mMidiMoves.begin(), mMidiMoves.end(), id) == mMidiMoves.end())
        mMidiMoves.push_back(id);
}

void BaseController::TellHostOfAudioMove(uint32_t tag, double value)
{
    // On the host's own thread the host hears of the move now, as an edit that goes out as this call
    // ends: hosts record edits (Ardour records no output change), and the message thread's follow-up
    // may come after the host's last call. Told as the edit of a controller move is.
    if (!mHostHandler->OnHostsThread() || ParamIds::IsInternal(tag))
        return;
    const ParameterDescriptor& descriptor = GetParamDescriptor(tag);
    if (!HasHostGesture(tag, descriptor) || IsStateBeingApplied() || IsSingleDestinationSource(descriptor))
        return;
    const double told = std::clamp(value, 0.0, 1.0);
    if (ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr)
        manager->ExpectHostEcho(tag, static_cast<float>(told));
    mHostHandler->ToldValueEdit(tag, told, !mHostGestures.IsOpen(tag));
}

void BaseController::TellHostOfMidiMoves()
{
    // A move within a gesture of the user's on the parameter joins that gesture.
    for (const uint32_t id : mMidiMoves)
        mHostHandler->CurrentValueEdit(id, !mHostGestures.IsOpen(id));
    mMidiMoves.clear();
}

double BaseController::MidiEditValue(uint32_t id)
{
    const VstParam* parameter = FindVstParameter(id);
    const double value = parameter ? std::clamp(static_cast<double>(parameter->GetHostFloat()), 0.0, 1.0) : 0.0;
    // The host sends the edited value back to the processor: the audio side passes it over.
    if (ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr)
        manager->ExpectHostEcho(id, static_cast<float>(value));
    return value;
}

} // namespace Ondrel::WrapperLib
