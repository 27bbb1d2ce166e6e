// Values crossing between the engines and the controller: the engines'
// reported values and the data streams handed to their stream parameters.
#include "BaseController.h"

#include "OndrelProcessor/exchange/EngineOutputTable.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "ControllerAudioPath.h"
#include "ControllerLog.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace Ondrel::WrapperLib {
namespace {

// A stream parameter's value: the address of its buffer in this process, or eight zero bytes.
ParamValue AddressValue(const void* address)
{
    std::array<unsigned char, sizeof(void*)> bytes{};
    static_assert(sizeof(void*) == 8);
    std::copy_n(reinterpret_cast<const unsigned char*>(&address), bytes.size(), bytes.begin());
    return ParamValue::FromData(bytes.data(), bytes.size());
}

bool IsIndexInTables(const ParameterDescriptors& descriptors, uint32_t index)
{
    const uint32_t position = ParamIds::WithoutInternalFlag(index);
    const auto& list = ParamIds::IsInternal(index) ? descriptors.GetInternalDescriptors() : descriptors.GetVstDescriptors();
    return position < list.size();
}

} // namespace

void BaseController::RefreshFromEngineValues()
{
    if (!mAudio)
        return;
    std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
    // A tick that waited for the lock while the processor host was taken down finds nothing to do.
    if (mAudio->Manager() == nullptr)
        return;
    ApplyNoteActivity();
    CompleteEngineSwaps();
    // While a preset load applies its values, the engine's reports would undo them.
    if (IsPresetLoadingFlag())
        return;
    std::vector<EngineOutputTable>& tables = mAudio->Manager()->SwapOutputTables();
    const InstrumentParamDescArray& descriptorTable = *CSingleton<InstrumentParamDescArray>::GetInstance();
    for (uint32_t slot = 0; slot < static_cast<uint32_t>(kSlotCount) && slot < tables.size(); ++slot) {
        const uint32_t instrumentId = mSlotTables[0][slot].mInstrumentId;
        const ParameterDescriptors* descriptors = descriptorTable.Find(instrumentId);
        if (instrumentId == 0 || descriptors == nullptr)
            continue;
        const auto apply = [&](const std::vector<EngineOutputEntry>& entries) {
            for (const EngineOutputEntry& entry : entries) {
                const uint32_t id = ParamIds::AddPart(entry.mParamId, slot);
                if (!entry.mValue.IsFloat()) {
                    ParamValue data = entry.mValue;
                    SetParamValue(kSourceEngine, id, data);
                    continue;
                }
                if (!IsIndexInTables(*descriptors, entry.mParamId))
                    continue;
                const float value = PlugInHandler::ScaleIProcessorValueToParam(
                    descriptors->GetDescriptor(entry.mParamId), entry.mValueCount, entry.mValue.GetFloat());
                // Only a change reaches the setter: an idle engine costs one comparison per value.
                if (value < GetParamNormalizedValue(id) || value > GetParamNormalizedValue(id)) {
                    ParamValue changed = ParamValue::FromFloat(value);
                    SetParamValue(kSourceEngine, id, changed);
                }
            }
        };
        apply(tables[slot].mSavedEntries);
        if (IsSlotGuiVisible(slot))
            apply(tables[slot].mUnsavedEntries);
    }
}

void BaseController::EngineStreamTransfer(uint32_t instrumentId, uint32_t slot)
{
    const ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(instrumentId);
    if (descriptors == nullptr || !mAudio || mAudio->DataManager() == nullptr || slot >= static_cast<uint32_t>(kSlotCount))
        return;
    std::vector<int32_t> streamsSeen;
    for (const uint32_t index : descriptors->GetStreamParamIds()) {
        if (!IsIndexInTables(*descriptors, index)) {
            ControllerLog().LogArgs("parameters", CLog::kError, "Can't send engine value to controller: param ", index,
                                    " doesn't exist in slot ", slot);
            return;
        }
        const int32_t stream = descriptors->GetDescriptor(index).mStreamId;
        // Two parameters naming one stream: the first keeps it, the other gets nothing.
        if (std::find(streamsSeen.begin(), streamsSeen.end(), stream) != streamsSeen.end()) {
            ControllerLog().LogArgs("parameters", CLog::kError,
                                    "Multiple streams define the same id for their \"stream\" attribute.",
                                    " Parameter ", index, " skipped.");
            continue;
        }
        streamsSeen.push_back(stream);
        const uint32_t id = ParamIds::AddPart(index, slot);
        SlotData slotData = MakeSlotData(0, static_cast<int>(slot));
        const ParamInterface* parameter = GetParamFromId(slotData, id);
        if (parameter == nullptr || parameter->GetValue().IsFloat())
            continue;
        FeedbackBuffers& buffers = mAudio->DataManager()->GetFeedbackBuffers(slot);
        if (stream < 0 || static_cast<size_t>(stream) >= buffers.size())
            continue;
        ParamValue address = AddressValue(buffers[static_cast<size_t>(stream)].get());
        SetParamValue(kSourceEngine, id, address);
    }
}

void BaseController::ResetEngineStreams(uint32_t instrumentId, uint32_t slot)
{
    const ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(instrumentId);
    if (descriptors == nullptr)
        return;
    for (const uint32_t index : descriptors->GetStreamParamIds()) {
        if (!IsIndexInTables(*descriptors, index))
            continue;
        ParamValue none = AddressValue(nullptr);
        SetParamValue(kSourceEngine, ParamIds::AddPart(index, slot) | ParamIds::kInternalFlag, none);
    }
}

} // namespace Ondrel::WrapperLib
