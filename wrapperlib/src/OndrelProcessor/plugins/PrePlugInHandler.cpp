/*
 * Translates keys to the pre-processor's own indices by subtracting the offset, and turns away
 * keys below it before the processor is called. With an offset of 1000, key 1003 reaches the
 * processor as index 3, while key 998 is refused.
 */
#include "PrePlugInHandler.h"

#include "log/CLog.h"
#include "Params/ParameterDescriptor.h"

namespace Ondrel::WrapperLib {

bool PrePlugInHandler::ProcessPreProcessor(OndrelProcessData& data)
{
    return Process(data);
}

bool PrePlugInHandler::Init(bool plainInfoOnly)
{
    // Passes on the offset as it stands now, so SetIdOffset has to come before Init. The key
    // lookup below runs even if this fails; only this result is returned.
    const bool result = InitialiseCommon(mIdOffset, plainInfoOnly);
    mPresetLoadingKey = FindParameterKey("PresetLoading");
    return result;
}

bool PrePlugInHandler::SetParameterValue(const ParameterDescriptor& descriptor, float value)
{
    // The secondary key counts only when the first lies below the offset: with offset 1000, keys
    // 12 and 1003 set index 3.
    uint32_t key = descriptor.mEngineParamIndex;
    if (!OwnsKey(key)) {
        if (!descriptor.mSecondaryEngineParamIndex)
            return false;
        key = *descriptor.mSecondaryEngineParamIndex;
    }
    return SetKeyValue(key, value);
}

bool PrePlugInHandler::SetKeyValue(uint32_t key, float value)
{
    return CanCallProcessor() && OwnsKey(key) && GetProcessor()->SetParameterValue(key - mIdOffset, value);
}

bool PrePlugInHandler::GetParameterValue(uint32_t key, float* value)
{
    return CanCallProcessor() && OwnsKey(key) && GetProcessor()->GetParameterValue(key - mIdOffset, value);
}

bool PrePlugInHandler::SetParameterData(uint32_t key, const void* data, int32_t* size)
{
    return CanCallProcessor() && OwnsKey(key) && GetProcessor()->SetParameterData(key - mIdOffset, data, size);
}

bool PrePlugInHandler::GetParameterData(uint32_t key, void* buffer, int32_t* size)
{
    return CanCallProcessor() && OwnsKey(key) && GetProcessor()->GetParameterData(key - mIdOffset, buffer, size);
}

bool PrePlugInHandler::IsPreProcessorParameter(uint32_t key) const
{
    return OwnsKey(key);
}

bool PrePlugInHandler::ApplyParameterPacket(const ParameterPacket& packet)
{
    if (CanCallProcessor() && OwnsKey(packet.mParamKey))
        GetProcessor()->SetParameterValue(packet.mParamKey - mIdOffset, packet.mValue);
    // Tells whether the key is a transition trigger, not whether the value was set; keys below the
    // offset are asked about too.
    return IsTransitionTrigger(packet.mParamKey);
}

std::optional<uint32_t> PrePlugInHandler::GetPreProcessorParameterId(const std::string& name) const
{
    return FindParameterKey(name);
}

uint32_t PrePlugInHandler::GetPreProcessorValueCount(uint32_t key) const
{
    return HasNoValueCounts() ? 0 : GetValueCount(key);
}

} // namespace Ondrel::WrapperLib
