/*
 * Declares a controller that gives the processor host fixed answers where no real instance exists,
 * and looks up parameter values by descriptor. One object serves both interfaces, so the host side
 * and the parameter binding see the same instrument id and descriptor proxy. It keeps no parameter
 * values of its own.
 */
#pragma once

#include "OndrelProcessor/content/IParametersModifier.h"
#include "OndrelProcessor/exchange/IProcessHostController.h"
#include "Midi/OutputMidiManager.h"
#include "Params/InstrumentParamDescProxy.h"

#include <cstdint>

namespace Ondrel::Tools {

// The few controller services the processor host asks for, answered as a
// plug-in instance with default values would answer them.
class ProbeController : public WrapperLib::IProcessHostController, public WrapperLib::IParametersModifier {
public:
    // The id selects the descriptor table that later lookups search.
    explicit ProbeController(uint32_t instrumentId);

    // IProcessHostController
    std::optional<uint32_t> GetReservedParamId(uint32_t index, uint32_t part) const override;
    std::optional<uint32_t> GetReservedInternalParamId(uint32_t index, uint32_t part) const override;
    uint32_t GetSlotEngineId(uint32_t slot) const override;
    const WrapperLib::ParameterDescriptor& GetParamDescriptor(uint32_t id) const override;
    // Points into this object, so the controller must outlive whoever keeps the pointer.
    WrapperLib::OutputMidiManager* GetOutputMidiManager() override { return &mOutputMidi; }
    WrapperLib::IParamMappingMgr* GetParamMappingMgr() override { return nullptr; }
    bool IsSmoothTransitionRunning() const override { return false; }
    float GetParamFloatValue(uint32_t id) const override;
    const void* GetParamData(uint32_t id, size_t& size) const override;
    // Written values are dropped: a later GetParamFloatValue still returns the default.
    void WriteSlotValue(uint32_t, float) override {}
    std::optional<WrapperLib::MidiAssignment> FindMidiAssignment(uint16_t, uint16_t) override { return std::nullopt; }
    bool IsMidiLearning() const override { return false; }
    bool ConvertControllerValue(uint16_t, uint16_t, int32_t, float&, float) override { return true; }
    bool IsClaimedByParameterSet(uint32_t) const override { return false; }
    // Constantly true, whether or not the mixer has been switched on.
    bool IsProcessing() const override { return true; }

    // IParametersModifier
    std::optional<float> GetNormalizedValue(uint32_t id, const WrapperLib::SlotBindingContext& context) const override;
    bool ShouldRefreshUnsavedOutputs(uint32_t) const override { return false; }
    bool IsPreviewMode() const override { return false; }
    std::vector<std::pair<uint32_t, float>> GetVoiceLimitValues(uint32_t) const override { return {}; }
    // The preview flag makes no difference; the call is passed on to the two-argument overload.
    std::optional<uint32_t> GetReservedParamId(uint32_t index, uint32_t part, bool preview) const override;
    // Returned by reference to a member, with the same lifetime rule as the MIDI manager.
    const WrapperLib::InstrumentParamDescProxy& GetParamDescProxy() const override { return mProxy; }

private:
    uint32_t mInstrumentId;
    // Built from the constructor's argument, not from mInstrumentId, so it doesn't depend on the
    // order of the members.
    WrapperLib::InstrumentParamDescProxy mProxy;
    WrapperLib::OutputMidiManager mOutputMidi;
};

} // namespace Ondrel::Tools
