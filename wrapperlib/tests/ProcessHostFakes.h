/*
 * Answers the processor host's questions from public maps and flags that a test fills directly.
 * Lookups that miss give an empty result, such as nullopt, zero or null, and add nothing to the
 * maps. Descriptors are different: they come from the shared InstrumentParamDescArray singleton,
 * found through the engine id of the parameter's slot, so a test has to fill that table as well.
 * WriteSlotValue stores into the map that the value getters read, so a write is visible at once.
 */
#pragma once

#include "OndrelProcessor/content/IParamMappingMgr.h"
#include "OndrelProcessor/content/IParametersModifier.h"
#include "OndrelProcessor/exchange/IProcessHostController.h"
#include "Midi/OutputMidiManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"

#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// A small stand-in for the controller's services to the processor host: ids,
// values and assignments are whatever a test puts in its tables.
class FakeProcessHostController : public Ondrel::WrapperLib::IProcessHostController,
                                  public Ondrel::WrapperLib::IParametersModifier {
public:
    using ParameterDescriptor = Ondrel::WrapperLib::ParameterDescriptor;

    // relayEngineNotes: the output manager's construction-time switch (off in the plug-in).
    explicit FakeProcessHostController(uint32_t instrumentId = 5, bool relayEngineNotes = false)
        : mOutputMidi(Ondrel::JuceOndrelLib::MidiRPN::Format::Normalized, relayEngineNotes), mProxy(3, instrumentId)
    {
        // Only slot 0 has an engine at first; other slots report 0 until a test adds them.
        mSlotEngines[0] = instrumentId;
    }

    std::optional<uint32_t> GetReservedParamId(uint32_t index, uint32_t part) const override
    {
        return Find(mReserved, {index, part});
    }
    std::optional<uint32_t> GetReservedInternalParamId(uint32_t index, uint32_t part) const override
    {
        return Find(mReservedInternal, {index, part});
    }
    uint32_t GetSlotEngineId(uint32_t slot) const override
    {
        const auto found = mSlotEngines.find(slot);
        return found == mSlotEngines.end() ? 0 : found->second;
    }
    const ParameterDescriptor& GetParamDescriptor(uint32_t id) const override
    {
        using namespace Ondrel::WrapperLib;
        // Static, because the method returns a reference that must stay valid after the call. It
        // serves both an instrument without a table and an index past the end of the list.
        static const ParameterDescriptor kUnknown;
        // The id's part is used as the slot number. With the defaults, id 0x80000000 is part 0,
        // hence engine 5, and selects entry 0 of that table's internal descriptors.
        const ParameterDescriptors* table =
            CSingleton<InstrumentParamDescArray>::GetInstance()->Find(GetSlotEngineId(ParamIds::GetPart(id)));
        if (table == nullptr)
            return kUnknown;
        const uint32_t index = ParamIds::GetIndex(id);
        const auto& list = ParamIds::IsInternal(id) ? table->GetInternalDescriptors() : table->GetVstDescriptors();
        return index < list.size() ? list[index] : kUnknown;
    }
    Ondrel::WrapperLib::OutputMidiManager* GetOutputMidiManager() override { return &mOutputMidi; }
    Ondrel::WrapperLib::IParamMappingMgr* GetParamMappingMgr() override { return mMapping; }
    bool IsSmoothTransitionRunning() const override { return mSmoothTransition; }
    float GetParamFloatValue(uint32_t id) const override
    {
        // An id without a value reads as 0.0, which a caller cannot tell from a stored zero.
        const auto found = mValues.find(id);
        return found == mValues.end() ? 0.0f : found->second;
    }
    const void* GetParamData(uint32_t id, size_t& size) const override
    {
        // The returned pointer refers to the vector inside mData, so it holds only until a test
        // changes or removes that entry.
        const auto found = mData.find(id);
        if (found == mData.end()) {
            size = 0;
            return nullptr;
        }
        size = found->second.size();
        return found->second.data();
    }
    // Stores the value as given, with no range check and no notification.
    void WriteSlotValue(uint32_t id, float value) override { mValues[id] = value; }
    std::optional<Ondrel::WrapperLib::MidiAssignment> FindMidiAssignment(uint16_t channel, uint16_t controller) override
    {
        // Matches the exact pair, channel first; swapping the two when filling the map makes the
        // lookup miss.
        const auto found = mAssignments.find({channel, controller});
        return found == mAssignments.end() ? std::nullopt : std::optional(found->second);
    }
    bool IsMidiLearning() const override { return mLearning; }
    // Reports success but leaves the float passed by reference as the caller set it.
    bool ConvertControllerValue(uint16_t, uint16_t, int32_t, float&, float) override { return true; }
    bool IsClaimedByParameterSet(uint32_t) const override { return false; }

    // IParametersModifier
    std::optional<float> GetNormalizedValue(uint32_t id, const Ondrel::WrapperLib::SlotBindingContext&) const override
    {
        // The flag is the only way to get nullopt here: an id that is merely absent from mValues
        // still yields 0.0.
        if (mMissingValues)
            return std::nullopt;
        return GetParamFloatValue(id);
    }
    bool ShouldRefreshUnsavedOutputs(uint32_t) const override { return mRefreshUnsaved; }
    bool IsPreviewMode() const override { return false; }
    // The id is ignored, so different limiters get the same list.
    std::vector<std::pair<uint32_t, float>> GetVoiceLimitValues(uint32_t) const override { return mVoiceLimits; }
    std::optional<uint32_t> GetReservedParamId(uint32_t index, uint32_t part, bool) const override
    {
        // The extra bool has no effect: both overloads read mReserved.
        return GetReservedParamId(index, part);
    }
    const Ondrel::WrapperLib::InstrumentParamDescProxy& GetParamDescProxy() const override { return mProxy; }

    std::vector<std::pair<uint32_t, float>> mVoiceLimits; // a limiter's effective values
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mReserved;         // (index, part) -> id
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mReservedInternal; // (index, part) -> id
    std::map<uint32_t, uint32_t> mSlotEngines;
    std::map<uint32_t, float> mValues;
    std::map<uint32_t, std::vector<uint8_t>> mData;
    std::map<std::pair<uint16_t, uint16_t>, Ondrel::WrapperLib::MidiAssignment> mAssignments;
    Ondrel::WrapperLib::OutputMidiManager mOutputMidi;
    // Not owned: a test that sets it must keep the object alive while the fake is in use.
    Ondrel::WrapperLib::IParamMappingMgr* mMapping = nullptr;
    bool mSmoothTransition = false;
    bool mLearning = false;
    bool mMissingValues = false;
    bool mRefreshUnsaved = false;

private:
    // Shared by both reserved-id tables; uses find() so that a miss does not insert an id of 0.
    static std::optional<uint32_t> Find(const std::map<std::pair<uint32_t, uint32_t>, uint32_t>& table,
                                        std::pair<uint32_t, uint32_t> key)
    {
        const auto found = table.find(key);
        return found == table.end() ? std::nullopt : std::optional<uint32_t>(found->second);
    }

    Ondrel::WrapperLib::InstrumentParamDescProxy mProxy;
};
