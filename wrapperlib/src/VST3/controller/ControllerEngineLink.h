#pragma once

#include "OndrelProcessor/content/IParametersModifier.h"
#include "OndrelProcessor/exchange/IProcessHostController.h"
#include "Params/InstrumentParamDescProxy.h"
#include "memory/HugePageResident.h"

#include <cstdint>
#include <vector>

namespace Ondrel::WrapperLib {

class BaseController;
class ControllerAudioPath;

// What the processor host asks of the controller, answered from the
// controller's slots and parameters: the controller's side of the processor
// host's two interfaces. The calls marked "audio side" in the interfaces read
// only and neither allocate nor lock.
class ControllerEngineLink : public IProcessHostController, public IParametersModifier, public HugePageResident {
public:
    ControllerEngineLink(BaseController& controller, ControllerAudioPath& audio);

    // IProcessHostController
    std::optional<uint32_t> GetReservedParamId(uint32_t index, uint32_t part) const override;
    std::optional<uint32_t> GetReservedInternalParamId(uint32_t index, uint32_t part) const override;
    uint32_t GetSlotEngineId(uint32_t slot) const override;
    const ParameterDescriptor& GetParamDescriptor(uint32_t id) const override;
    OutputMidiManager* GetOutputMidiManager() override;
    // The controller's macro and mapping manager.
    IParamMappingMgr* GetParamMappingMgr() override;
    bool IsSmoothTransitionRunning() const override;
    float GetParamFloatValue(uint32_t id) const override;
    const void* GetParamData(uint32_t id, size_t& size) const override;
    // Into the controller's per-slot value arrays; an id they do not keep is dropped.
    void WriteSlotValue(uint32_t id, float value) override;
    // The store's published snapshot and its audio bank of pick-up states.
    std::optional<MidiAssignment> FindMidiAssignment(uint16_t channel, uint16_t controller) override;
    bool IsMidiLearning() const override;
    std::optional<uint32_t> FindNumberAssignment(bool nrpn, uint16_t number, uint16_t channel) override;
    std::optional<uint32_t> GetProgramChangeParamId() const override;
    bool ConvertControllerValue(uint16_t controller, uint16_t channel, int32_t mode, float& value,
                                float current) override;
    bool IsClaimedByParameterSet(uint32_t /*id*/) const override { return false; }
    void TakeProcessorHelperValue(const HostControllerValue& value) override;
    void ProcessorHelperValuesTaken() override;
    void SettleHostHandOvers() override;
    bool IsProcessing() const override;
    // No engine swap, processor release, note report or changed engine value waiting for a tick
    // (blocks that leave none do not keep the timer running).
    bool IsExchangeIdle() const override;
    bool GetSlotIdFromParamId(uint32_t id, uint32_t& slot) const override;
    void SetParamValue(uint32_t id, const ParamValue& value, int32_t source) override;
    void ApplyEngineOutputValues() override;

    // IParametersModifier
    std::optional<float> GetNormalizedValue(uint32_t id, const SlotBindingContext& context) const override;
    bool ShouldRefreshUnsavedOutputs(uint32_t part) const override;
    bool IsPreviewMode() const override { return false; }
    std::vector<std::pair<uint32_t, float>> GetVoiceLimitValues(uint32_t part) const override;
    std::optional<uint32_t> GetReservedParamId(uint32_t index, uint32_t part, bool preview) const override;
    const InstrumentParamDescProxy& GetParamDescProxy() const override { return mProxy; }

private:
    BaseController& mController;
    ControllerAudioPath& mAudio;
    InstrumentParamDescProxy mProxy;
};

} // namespace Ondrel::WrapperLib
