#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Ondrel::WrapperLib {

class IParamMappingMgr;
class ParamValue;
struct HostControllerValue;
class OutputMidiManager;
struct ParameterDescriptor;

// An assignment of a MIDI controller to a parameter.
struct MidiAssignment {
    uint32_t mTargetId = 0;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
    int32_t mMode = 0;
    bool mRelative = false;
    bool mOnlyIfChanged = false; // a value equal to the target's current one is not applied
};

// The controller's services that the process data manager uses (the
// controller implements them; tests use a small fake). Calls marked "audio
// side" come from the thread that processes a slot and must neither allocate
// nor lock.
class IProcessHostController {
public:
    virtual ~IProcessHostController() = default;

    // An entry of the controller's common reserved table ("KeyboardNote1" is 0), for part 0 to 2.
    virtual std::optional<uint32_t> GetReservedParamId(uint32_t index, uint32_t part) const = 0;
    virtual std::optional<uint32_t> GetReservedInternalParamId(uint32_t index, uint32_t part) const = 0;
    // The instrument id of the engine in the slot, 0 when the slot is empty (audio side).
    virtual uint32_t GetSlotEngineId(uint32_t slot) const = 0;
    // A record with an empty name when id is unknown (audio side).
    virtual const ParameterDescriptor& GetParamDescriptor(uint32_t id) const = 0;
    virtual OutputMidiManager* GetOutputMidiManager() = 0;
    // Null when the controller has no parameter mappings.
    virtual IParamMappingMgr* GetParamMappingMgr() = 0;
    // Whether a smooth transition between two engines is under way (audio side).
    virtual bool IsSmoothTransitionRunning() const = 0;

    // The current float value (any thread: reads one float).
    virtual float GetParamFloatValue(uint32_t id) const = 0;
    // The current data of an internal parameter (message thread).
    // Its bytes and size, null when none.
    virtual const void* GetParamData(uint32_t id, size_t& size) const = 0;
    // Writes a value into the controller's per-slot value arrays (audio side).
    virtual void WriteSlotValue(uint32_t id, float value) = 0;

    // MIDI assignments (audio side). Nothing when the controller is not assigned.
    virtual std::optional<MidiAssignment> FindMidiAssignment(uint16_t channel, uint16_t controller) = 0;
    virtual bool IsMidiLearning() const = 0;
    // Slot 0's program-change parameter of MIDI channel 1 (the 15 others follow it; audio side).
    virtual std::optional<uint32_t> GetProgramChangeParamId() const { return std::nullopt; }
    // The parameter an RPN (nrpn false) or NRPN number on a channel drives (audio side).
    virtual std::optional<uint32_t> FindNumberAssignment(bool /*nrpn*/, uint16_t /*number*/, uint16_t /*channel*/)
    {
        return std::nullopt;
    }
    // Whether a controller value is applied; it may change value (modes other than relative).
    virtual bool ConvertControllerValue(uint16_t controller, uint16_t channel, int32_t mode, float& value,
                                        float current) = 0;
    // A MIDI CC helper value the host gave the processor (message thread): one the audio side
    // applied is followed (the controller's copy, the shown position); any other is learnt, picked up
    // and applied as the helper values the host gives the edit controller are.
    virtual void TakeProcessorHelperValue(const HostControllerValue& /*value*/) {}
    // The message thread took a run of those values (after the last of the run).
    virtual void ProcessorHelperValuesTaken() {}
    // The host's hand-overs doubted after a report's edit (HostSetsTaken) that the blocks since settle.
    virtual void SettleHostHandOvers() {}
    // Whether the controller's own parameter set claims id (its translations are not applied on slots 1 and 2).
    virtual bool IsClaimedByParameterSet(uint32_t id) const = 0;

    // Message-thread exchange with the engines.
    // Whether the host processes audio: values are then queued, not applied.
    virtual bool IsProcessing() const { return false; }
    // Whether nothing can reach the exchange until the controller wakes it
    // (ProcessDataManager::WakeUp) or a block does (WakeFromAudio): nothing
    // waits for a tick. Message thread.
    virtual bool IsExchangeIdle() const { return !IsProcessing(); }
    // The part of an id; false (with a log) when it is not one of the controller's parts.
    virtual bool GetSlotIdFromParamId(uint32_t id, uint32_t& slot) const
    {
        slot = (id & 0x7FFFFFFFu) / 1000000u;
        return slot < 3;
    }
    // A value the engine sent, with its source tag (3: the engine).
    virtual void SetParamValue(uint32_t /*id*/, const ParamValue& /*value*/, int32_t /*source*/) {}
    // Once per exchange tick, after the queues are drained.
    virtual void ApplyEngineOutputValues() {}
};

} // namespace Ondrel::WrapperLib
