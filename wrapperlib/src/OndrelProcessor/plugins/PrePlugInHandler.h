#pragma once

#include "PlugInHandler.h"

namespace Ondrel::WrapperLib {

// The handler of the pre-processor that one plug-in instance keeps across
// engine changes. Its keys follow the slot processor's: pre-processor index i
// is key i + mIdOffset, which the active multi-processor handler sets.
class PrePlugInHandler : public PlugInHandler {
public:
    using PlugInHandler::PlugInHandler;

    bool ProcessPreProcessor(OndrelProcessData& data) override;
    bool Init(bool plainInfoOnly) override;
    bool SetParameterValue(const ParameterDescriptor& descriptor, float value) override;
    bool GetParameterValue(uint32_t key, float* value) override;
    bool SetParameterData(uint32_t key, const void* data, int32_t* size) override;
    bool GetParameterData(uint32_t key, void* buffer, int32_t* size) override;
    bool IsPreProcessorParameter(uint32_t key) const override;
    bool ApplyParameterPacket(const ParameterPacket& packet) override;
    std::optional<uint32_t> GetPreProcessorParameterId(const std::string& name) const override;
    uint32_t GetPreProcessorValueCount(uint32_t key) const override;

    // Sets a pre-processor parameter by key (key minus the offset reaches the processor).
    bool SetKeyValue(uint32_t key, float value);

    uint32_t GetIdOffset() const { return mIdOffset; }
    void SetIdOffset(uint32_t idOffset) { mIdOffset = idOffset; }
    std::optional<uint32_t> GetPresetLoadingKey() const { return mPresetLoadingKey; }

private:
    // Keys below the offset belong to the slot processor: they would reach
    // this processor with a wrapped index.
    bool OwnsKey(uint32_t key) const { return key >= mIdOffset; }

    uint32_t mIdOffset = 0;
    std::optional<uint32_t> mPresetLoadingKey;
};

} // namespace Ondrel::WrapperLib
