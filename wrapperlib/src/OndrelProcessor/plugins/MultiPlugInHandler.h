#pragma once

#include "PlugInHandler.h"

#include <unordered_set>
#include <vector>

namespace Ondrel::WrapperLib {

class PrePlugInHandler;

// The handler of a slot whose library also makes a pre-processor: drives its
// own processor and routes the pre-processor's parameter traffic to the shared
// pre-processor handler. While the pre-processor is inactive its values wait
// here (the newest per key) and are sent when it is activated.
class MultiPlugInHandler : public PlugInHandler {
public:
    using PlugInHandler::PlugInHandler;

    void ResetProcessing() override;
    void SilenceCarriedOutput() override;
    const ParameterInfoMap& GetParameterInfoMap(int32_t target) const override;
    bool ProcessPreProcessor(OndrelProcessData& data) override;
    bool SetUpProcessing(float* sampleRate) override;
    bool SetFixedHostBlockSize(std::optional<uint32_t> hostBlockSize) override;
    bool Init(bool plainInfoOnly) override;
    bool Terminate() override;
    bool SetParameterValue(const ParameterDescriptor& descriptor, float value) override;
    bool GetParameterValue(uint32_t key, float* value) override;
    bool SetParameterData(uint32_t key, const void* data, int32_t* size) override;
    bool GetParameterData(uint32_t key, void* buffer, int32_t* size) override;
    bool IsPreProcessorParameter(uint32_t key) const override;
    bool ApplyParameterPacket(const ParameterPacket& packet) override;
    std::optional<uint32_t> GetPreProcessorParameterId(const std::string& name) const override;
    void SetSharedParameterLink(uint32_t key, uint32_t linkedKey) override;
    bool IsPreProcessorActive() const override;
    uint32_t GetPreProcessorValueCount(uint32_t key) const override;
    void SetPreProcessorHandler(PrePlugInHandler* handler) override;
    void ActivatePreProcessor(bool on) override;
    void AddSendToPreProcessorDuringTransition(uint32_t key) override;
    void AddTransitionTrigger(uint32_t key) override;
    const ParameterLinkMap& GetSharedParameterLinks() const override;

    const HashMap<uint32_t, float>& GetPendingPreProcessorValues() const { return mPendingPreProcessorValues; }
    size_t GetPendingPreProcessorDataCount() const { return mPendingPreProcessorData.size(); }

private:
    struct PendingData {
        std::vector<uint8_t> mBytes;
        int32_t mSize = 0;
    };

    bool IsOwnKey(uint32_t key) const { return key < OwnParameterInfos().size(); }
    bool Drives() const { return mPreProcessorActive && mPreProcessorHandler != nullptr; }
    bool SendsDuringTransition(uint32_t key) const;

    PrePlugInHandler* mPreProcessorHandler = nullptr; // owned by the plug-ins manager
    HashMap<uint32_t, float> mPendingPreProcessorValues;
    HashMap<uint32_t, PendingData> mPendingPreProcessorData;
    bool mPreProcessorActive = false;
    ParameterInfoMap mEmptyParameterInfos;
    std::unordered_set<uint32_t> mSendToPreProcessorDuringTransitionIds;
};

} // namespace Ondrel::WrapperLib
