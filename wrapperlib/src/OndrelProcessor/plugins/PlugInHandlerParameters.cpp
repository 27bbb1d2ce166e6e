// PlugInHandler: parameter values, their scaling and the packets sent to the processor.
#include "PlugInHandler.h"

#include "log/CLog.h"
#include "mapping/CheckedConversion.h"
#include "Params/ParameterDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {

namespace {

using LogDetail::LogValue;
using LogDetail::SourceTag;

CLog& Logger()
{
    return *CSingleton<CLog>::GetInstance();
}

// The position these messages carry: "PlugInHandler:<line> [<function>] ".
SourceTag Position(int line, const char* function)
{
    return SourceTag{"PlugInHandler", line, function};
}

// Index of value * count truncated toward zero, kept within 0 .. count - 1 (0 without items).
int64_t IndexOf(float value, int64_t count)
{
    // Without items the clamp below would get the range 0 .. -1, so 0 is answered at once.
    if (count < 1)
        return 0;
    // Undoes the i / (count - 1) spacing used by both scalings: i / (count - 1) * count is i plus
    // a fraction, which truncates to i. With 4 items, 2/3 * 4 = 2.67 gives 2, while 1.0 gives 4
    // and needs the clamp to become 3.
    return ClampedToInt<int64_t>(value * static_cast<float>(count), 0, count - 1);
}

const ItemList& ListOf(const ParameterDescriptor& descriptor)
{
    // Static because the function returns a reference, which has to outlive the call.
    static const ItemList kNoItems;
    return descriptor.mItemList ? *descriptor.mItemList : kNoItems;
}

} // namespace

// Key and sample offset are written before the checks, so a refused call leaves the packet with
// these two set and its value untouched. The packet is only filled here; nothing reaches the
// processor.
bool PlugInHandler::CreateParameterPacket(const ParameterDescriptor& descriptor, ParameterPacket& packet,
                                          float normalised)
{
    packet.mParamKey = descriptor.mEngineParamIndex;
    packet.mSampleOffset = 0;
    if (!mInitialised) {
        Logger().LogArgs("internal", CLog::kError, " The Pluginhandler is not initialized ",
                         Position(__LINE__, "CreateParameterPacket"));
        return false;
    }
    // Goes through the virtual lookup so that an override can answer with another map for the
    // descriptor's target.
    const ParameterInfoMap& infos = GetParameterInfoMap(descriptor.mProcessorTarget);
    const auto found = infos.find(packet.mParamKey);
    if (found == infos.end()) {
        Logger().LogArgs("internal", CLog::kError, Position(__LINE__, "CreateParameterPacket"), "processor param id ",
                         packet.mParamKey, " (", descriptor.mName, ") not found on audio engine (map size is ",
                         infos.size(), ") '", mName, "'");
        return false;
    }
    // A table entry with an empty name counts as unknown, even though its key was found.
    if (found->second.mName[0] == '\0') {
        Logger().LogArgs("process", CLog::kError, Position(__LINE__, "CreateParameterPacket"), "error paramid unknown");
        return false;
    }
    // The -1 never reaches the packet: the scaling stores the normalised value in its result
    // before it tests anything.
    float value = -1.0f;
    if (!ScaleParamValueToIProcessor(descriptor, found->second.mValueCount, &value, normalised))
        Logger().LogArgs("parameters", CLog::kError, Position(__LINE__, "CreateParameterPacket"), "couldnot map");
    packet.mValue = value; // a failed scaling sends the normalised value
    return true;
}

// Goes from item position to stored value to a fraction of the processor's value range. Four items
// with the values 0, 2, 5, 7 and a valueCount of 8: 0.5 picks position 2, which stores 5, and the
// result is 5 / 7 = 0.714. On false, *result holds the normalised value unchanged.
bool PlugInHandler::ScaleParamValueToIProcessor(const ParameterDescriptor& descriptor, uint32_t valueCount,
                                                float* result, float normalised)
{
    *result = normalised;
    if (!descriptor.mHasItemList)
        return true;
    const ItemList& list = ListOf(descriptor);
    const int64_t itemCount = static_cast<int64_t>(list.mItemNames.size());
    // Direct means the item position is itself the processor's value, with no lookup in
    // mItemValues.
    const bool direct = descriptor.mItemList == nullptr || list.mAutoValues;
    int64_t index = IndexOf(normalised, itemCount);
    if (!direct) {
        // Names and values are separate vectors and the position was clamped to the names, so the
        // values need their own bounds check.
        if (index >= static_cast<int64_t>(list.mItemValues.size())) {
            Logger().LogArgs("parameters", CLog::kError, "wrong value to map", LogValue("desc_value_mapped", index),
                             LogValue("processor_values_size", list.mItemValues.size()));
            return false;
        }
        index = list.mItemValues[static_cast<size_t>(index)];
    }
    const uint32_t count = valueCount != 0 ? valueCount : static_cast<uint32_t>(itemCount);
    // The unsigned cast also catches negative stored values: -1 becomes 4294967295. An empty list
    // with valueCount 0 ends here too, as 0 >= 0, which keeps count - 1 below from wrapping.
    if (static_cast<uint32_t>(index) >= count) {
        Logger().LogArgs("parameters", CLog::kError, Position(__LINE__, "ScaleParamValueToIProcessor"),
                         "wrong value to map", LogValue("desc.mName", descriptor.mName),
                         LogValue("desc_value_mapped", index), LogValue("inProcessorValueNb", count));
        return false;
    }
    *result = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    return true;
}

// The inverse of ScaleParamValueToIProcessor: with the values 0, 2, 5, 7 and a valueCount of 8,
// 0.714 * 8 = 5.71 gives 5, found at position 2, so the result is 2 / 3. Scaling that forward
// again picks position 2.
float PlugInHandler::ScaleIProcessorValueToParam(const ParameterDescriptor& descriptor, int32_t valueCount,
                                                 float processorValue)
{
    if (!descriptor.mHasItemList)
        return processorValue;
    const ItemList& list = ListOf(descriptor);
    const int64_t itemCount = static_cast<int64_t>(list.mItemNames.size());
    const int64_t count = valueCount != 0 ? valueCount : itemCount;
    const int64_t value = IndexOf(processorValue, count);
    // The stored values are searched whatever mAutoValues says.
    const auto found = std::find(list.mItemValues.begin(), list.mItemValues.end(), value);
    if (found == list.mItemValues.end()) {
        Logger().LogArgs("parameters", CLog::kError, Position(__LINE__, "ScaleIProcessorValueToParam"),
                         "wrong value to map", LogValue("inDesc.mName", descriptor.mName),
                         LogValue("processor_values_size", list.mItemValues.size()), LogValue("processor_int", value),
                         LogValue("inProcessorValueNb", valueCount));
        return 0.0f;
    }
    // If a value is stored twice, the first position is the one reported. A single item is
    // answered with 0, since itemCount - 1 would be a zero divisor.
    const auto position = found - list.mItemValues.begin();
    return itemCount == 1 ? 0.0f : static_cast<float>(position) / static_cast<float>(itemCount - 1);
}

bool PlugInHandler::ScaleValueForProcessor(const ParameterDescriptor& descriptor, float* value) const
{
    if (!descriptor.mHasItemList)
        return true;
    // Stays 0 when the table carries no value counts, which makes the scaling fall back to the
    // item count.
    uint32_t count = 0;
    if (descriptor.mProcessorTarget == ProcessorTarget::kPreProcessor)
        count = GetPreProcessorValueCount(descriptor.mEngineParamIndex);
    else if (!mParameterTable->noValueCounts)
        count = GetValueCount(descriptor.mEngineParamIndex);
    // Input and output may share one variable because the normalised value is passed by copy.
    return ScaleParamValueToIProcessor(descriptor, count, value, *value);
}

// The target is ignored here: every target gets this handler's own table.
const PlugInHandler::ParameterInfoMap& PlugInHandler::GetParameterInfoMap(int32_t) const
{
    return mParameterTable->infos;
}

bool PlugInHandler::SetParameterValue(const ParameterDescriptor& descriptor, float value)
{
    // CanCallProcessor comes first so that mProcessor is not dereferenced before initialisation or
    // without a processor; the three accessors below rely on the same short circuit.
    return CanCallProcessor() && mProcessor->SetParameterValue(descriptor.mEngineParamIndex, value);
}

bool PlugInHandler::GetParameterValue(uint32_t key, float* value)
{
    return CanCallProcessor() && mProcessor->GetParameterValue(key, value);
}

bool PlugInHandler::SetParameterData(uint32_t key, const void* data, int32_t* size)
{
    return CanCallProcessor() && mProcessor->SetParameterData(key, data, size);
}

bool PlugInHandler::GetParameterData(uint32_t key, void* buffer, int32_t* size)
{
    return CanCallProcessor() && mProcessor->GetParameterData(key, buffer, size);
}

bool PlugInHandler::ApplyParameterPacket(const ParameterPacket& packet)
{
    if (!CanCallProcessor())
        return false;
    // The processor's answer is dropped: the return value tells whether the key is a transition
    // trigger, not whether the value was taken.
    mProcessor->SetParameterValue(packet.mParamKey, packet.mValue);
    return IsTransitionTrigger(packet.mParamKey);
}

void PlugInHandler::AddTransitionTrigger(uint32_t key)
{
    // The keys form a set, so adding one twice changes nothing.
    mTransitionTriggerIds.insert(key);
}

} // namespace Ondrel::WrapperLib
