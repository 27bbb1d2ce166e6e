#include "MultiPlugInHandler.h"

#include "PrePlugInHandler.h"
#include "Params/ParameterDescriptor.h"

#include <cstring>

namespace Ondrel::WrapperLib {

void MultiPlugInHandler::ResetProcessing()
{
    PlugInHandler::ResetProcessing();
    if (Drives())
        mPreProcessorHandler->ResetProcessing();
}

void MultiPlugInHandler::SilenceCarriedOutput()
{
    PlugInHandler::SilenceCarriedOutput();
    if (Drives())
        mPreProcessorHandler->SilenceCarriedOutput();
}

const PlugInHandler::ParameterInfoMap& MultiPlugInHandler::GetParameterInfoMap(int32_t target) const
{
    if (target != ProcessorTarget::kPreProcessor)
        return OwnParameterInfos();
    return mPreProcessorHandler ? mPreProcessorHandler->GetParameterInfoMap(target) : mEmptyParameterInfos;
}

bool MultiPlugInHandler::ProcessPreProcessor(OndrelProcessData& data)
{
    return Drives() && mPreProcessorHandler->Process(data);
}

bool MultiPlugInHandler::SetUpProcessing(float* sampleRate)
{
    if (Drives())
        mPreProcessorHandler->SetUpProcessing(sampleRate);
    return PlugInHandler::SetUpProcessing(sampleRate);
}

bool MultiPlugInHandler::SetFixedHostBlockSize(std::optional<uint32_t> hostBlockSize)
{
    if (Drives())
        mPreProcessorHandler->SetFixedHostBlockSize(hostBlockSize);
    return PlugInHandler::SetFixedHostBlockSize(hostBlockSize);
}

bool MultiPlugInHandler::Init(bool plainInfoOnly)
{
    // Without a processor the own part fails (and logs) but the pre-processor is still set up.
    bool result = PlugInHandler::Init(plainInfoOnly);
    if (Drives()) {
        mPreProcessorHandler->SetIdOffset(static_cast<uint32_t>(OwnParameterInfos().size()));
        const bool preProcessorResult = mPreProcessorHandler->Init(plainInfoOnly);
        result = result && preProcessorResult;
    }
    if (mPreProcessorHandler) {
        const size_t count = mPreProcessorHandler->GetParameterInfoMap(ProcessorTarget::kProcessor).size();
        mPendingPreProcessorValues.reserve(count);
        mPendingPreProcessorData.reserve(count);
    }
    return result;
}

bool MultiPlugInHandler::Terminate()
{
    if (!PlugInHandler::Terminate())
        return false;
    // The pre-processor is terminated here only while this handler drives it;
    // otherwise its owner does, and this handler's own termination succeeded.
    return Drives() ? mPreProcessorHandler->Terminate() : true;
}

bool MultiPlugInHandler::SetParameterValue(const ParameterDescriptor& descriptor, float value)
{
    bool result = true;
    if (descriptor.mProcessorTarget != ProcessorTarget::kPreProcessor) {
        result = PlugInHandler::SetParameterValue(descriptor, value);
        if (descriptor.mProcessorTarget != ProcessorTarget::kShared)
            return result;
    }
    if (Drives()) {
        const bool sent = mPreProcessorHandler->SetParameterValue(descriptor, value);
        return result && sent;
    }
    const uint32_t key = descriptor.mSecondaryEngineParamIndex.value_or(descriptor.mEngineParamIndex);
    if (mPreProcessorHandler && descriptor.mSendToPreproDuringTransition) {
        mPendingPreProcessorValues.erase(key);
        const bool sent = mPreProcessorHandler->SetParameterValue(descriptor, value);
        return result && sent;
    }
    mPendingPreProcessorValues[key] = value;
    return result;
}

bool MultiPlugInHandler::ApplyParameterPacket(const ParameterPacket& packet)
{
    if (IsOwnKey(packet.mParamKey))
        return PlugInHandler::ApplyParameterPacket(packet);
    if (Drives())
        return mPreProcessorHandler->ApplyParameterPacket(packet);
    if (SendsDuringTransition(packet.mParamKey)) {
        mPendingPreProcessorValues.erase(packet.mParamKey);
        return mPreProcessorHandler->ApplyParameterPacket(packet);
    }
    mPendingPreProcessorValues[packet.mParamKey] = packet.mValue;
    return false;
}

bool MultiPlugInHandler::SetParameterData(uint32_t key, const void* data, int32_t* size)
{
    if (IsOwnKey(key))
        return PlugInHandler::SetParameterData(key, data, size);
    if (Drives())
        return mPreProcessorHandler->SetParameterData(key, data, size);
    if (SendsDuringTransition(key)) {
        mPendingPreProcessorData.erase(key);
        return mPreProcessorHandler->SetParameterData(key, data, size);
    }
    PendingData& pending = mPendingPreProcessorData[key];
    pending.mSize = size ? *size : 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    pending.mBytes.assign(bytes, bytes && pending.mSize > 0 ? bytes + pending.mSize : bytes);
    return true;
}

bool MultiPlugInHandler::GetParameterValue(uint32_t key, float* value)
{
    if (IsOwnKey(key))
        return PlugInHandler::GetParameterValue(key, value);
    return mPreProcessorHandler && mPreProcessorHandler->GetParameterValue(key, value);
}

bool MultiPlugInHandler::GetParameterData(uint32_t key, void* buffer, int32_t* size)
{
    if (IsOwnKey(key))
        return PlugInHandler::GetParameterData(key, buffer, size);
    return mPreProcessorHandler && mPreProcessorHandler->GetParameterData(key, buffer, size);
}

bool MultiPlugInHandler::IsPreProcessorParameter(uint32_t key) const
{
    return !IsOwnKey(key);
}

std::optional<uint32_t> MultiPlugInHandler::GetPreProcessorParameterId(const std::string& name) const
{
    return Drives() ? mPreProcessorHandler->GetPreProcessorParameterId(name) : std::nullopt;
}

void MultiPlugInHandler::SetSharedParameterLink(uint32_t key, uint32_t linkedKey)
{
    if (Drives())
        mPreProcessorHandler->SetSharedParameterLink(key, linkedKey);
    else
        PlugInHandler::SetSharedParameterLink(key, linkedKey);
}

const PlugInHandler::ParameterLinkMap& MultiPlugInHandler::GetSharedParameterLinks() const
{
    return Drives() ? mPreProcessorHandler->GetSharedParameterLinks() : PlugInHandler::GetSharedParameterLinks();
}

bool MultiPlugInHandler::IsPreProcessorActive() const
{
    return mPreProcessorActive;
}

uint32_t MultiPlugInHandler::GetPreProcessorValueCount(uint32_t key) const
{
    return mPreProcessorHandler ? mPreProcessorHandler->GetPreProcessorValueCount(key) : 0;
}

void MultiPlugInHandler::SetPreProcessorHandler(PrePlugInHandler* handler)
{
    mPreProcessorHandler = handler;
}

void MultiPlugInHandler::ActivatePreProcessor(bool on)
{
    mPreProcessorActive = on && mPreProcessorHandler != nullptr;
    if (!mPreProcessorActive)
        return;
    // The waiting values go out inside a "PresetLoading" pulse.
    const std::optional<uint32_t> presetLoading = mPreProcessorHandler->GetPresetLoadingKey();
    if (presetLoading)
        mPreProcessorHandler->SetKeyValue(*presetLoading, 1.0f);
    for (const auto& [key, value] : mPendingPreProcessorValues)
        mPreProcessorHandler->SetKeyValue(key, value);
    mPendingPreProcessorValues.clear();
    for (auto& [key, pending] : mPendingPreProcessorData) {
        int32_t size = pending.mSize;
        mPreProcessorHandler->SetParameterData(key, pending.mBytes.data(), &size);
    }
    mPendingPreProcessorData.clear();
    if (presetLoading)
        mPreProcessorHandler->SetKeyValue(*presetLoading, 0.0f);
}

void MultiPlugInHandler::AddSendToPreProcessorDuringTransition(uint32_t key)
{
    mSendToPreProcessorDuringTransitionIds.insert(key);
}

void MultiPlugInHandler::AddTransitionTrigger(uint32_t key)
{
    if (IsOwnKey(key))
        PlugInHandler::AddTransitionTrigger(key);
    else if (mPreProcessorHandler)
        mPreProcessorHandler->AddTransitionTrigger(key);
}

bool MultiPlugInHandler::SendsDuringTransition(uint32_t key) const
{
    return mPreProcessorHandler != nullptr && mSendToPreProcessorDuringTransitionIds.count(key) != 0;
}

} // namespace Ondrel::WrapperLib
