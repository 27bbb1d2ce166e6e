#pragma once

#include "Params/HashMap.h"
#include "Params/ItemList.h"
#include "Params/ParameterDescriptor.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ondrel::MappingTools {
class IPotardMappingCustom;
}

namespace Ondrel::WrapperLib {

// The description of every parameter of one instrument: the host-visible
// (VST) and internal records, their name index, the derived lists that state,
// preset, preference and engine code walk, the MIDI controller tables and the
// binding to engine parameter indices. Filled once by the contents loader and
// bound once to the engine; read-only afterwards.
//
// Records are addressed without their part: a VST record by its index, an
// internal record by its index with bit 31 set.
class ParameterDescriptors {
public:
    using IdRecord = std::pair<uint32_t, const ParameterDescriptor*>;
    // The records a state save and a preset save walk (indices without bit 31).
    struct SaveLists {
        std::vector<IdRecord> mState;
        std::vector<IdRecord> mPreset;
        // Saved in neither but set back to their reset value by every load (held
        // requests): the engine hears of that value too.
        std::vector<IdRecord> mReset;
    };
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;
    // The loader appends 94 VST parameters (program change, reserved, MPE)
    // after the declared ones, before the MIDI controller helpers.
    static constexpr uint32_t kReservedVstCount = 94;
    // Automatic internal parameters of a full read, used while the loader has
    // not recorded where they begin.
    static constexpr uint32_t kAutomaticInternalCount = 63;

    ParameterDescriptors();
    ~ParameterDescriptors();
    // Derived lists point into the record vectors: never copied.
    ParameterDescriptors(const ParameterDescriptors&) = delete;
    ParameterDescriptors& operator=(const ParameterDescriptors&) = delete;

    // Out of range: logs and returns the default record.
    const ParameterDescriptor& GetDescriptor(uint32_t id) const;
    // Out of range throws.
    ParameterDescriptor& GetDescriptorForOndrelMandatoryParameter(uint32_t id);

    void Reserve(size_t vstCount, size_t internalCount);
    // Appends a record under id (bit 31 selects the internal list; the index
    // must be the list's size). A duplicate name throws before anything changes.
    void AddParameter(const ParameterDescriptor& record, uint32_t id);
    void AddParameter(ParameterDescriptor&& record, uint32_t id);
    void RegisterParameterName(const std::string& name, uint32_t id);
    std::optional<uint32_t> FindParamId(std::string_view name) const;

    void AddCustomMapping(const std::string& name, std::unique_ptr<MappingTools::IPotardMappingCustom> mapping);
    MappingTools::IPotardMappingCustom* FindCustomMapping(std::string_view name) const;
    ItemList* NewItemList();

    void AddMidiChannelParams(const std::string& name, int controller);
    void AddMidiControllerParam(const std::string& name, int32_t channel, int32_t controller);
    // Channel 17 selects the base entry; channel c the entry of channel c + 1
    // when there is one, else the base entry.
    std::optional<uint32_t> GetMidiControllerParamId(int controller, uint16_t channel) const;

    // Whether id is one of the parameters the loader adds after the declared ones.
    bool IsReservedParamIndex(uint32_t id) const;

    bool SetDescriptorPlugInsBinding(uint32_t id, std::optional<uint32_t> secondary, uint32_t engineIndex);
    bool SetShouldBeSentToEngine(uint32_t id, bool send);
    // Records masterId (both without their part) as the reverse master of id.
    bool SetReverseMasterId(uint32_t id, uint32_t masterId);

    // Set by the loader.
    void SetFirstMIDIHelper(uint32_t vstIndex) { mFirstMIDIHelper = vstIndex; }
    uint32_t GetFirstMIDIHelper() const { return mFirstMIDIHelper; }
    // Where the host-visible parameters added after the first layout begin: after every reserved
    // parameter and MIDI CC helper, so that no earlier host id moves (unset: none).
    void SetFirstAddedHostParam(uint32_t vstIndex) { mFirstAddedHostParam = vstIndex; }
    // Past the reserved parameters and the helpers.
    uint32_t GetReservedEnd() const
    {
        return mFirstAddedHostParam != kUnset ? mFirstAddedHostParam : static_cast<uint32_t>(mVstParamDescriptors.size());
    }
    void SetFirstAutomaticInternalParam(uint32_t internalIndex) { mFirstAutomaticInternalParam = internalIndex; }
    uint32_t GetFirstAutomaticInternalParam() const { return mFirstAutomaticInternalParam; }
    void SetVersion(uint8_t major, uint8_t minor, uint8_t patch) { mVersion = {major, minor, patch}; }
    const std::array<uint8_t, 3>& GetVersion() const { return mVersion; }
    void SetInstrumentVersionGenerated(std::string text) { mInstrumentVersionGenerated = std::move(text); }
    const std::string& GetInstrumentVersionGenerated() const { return mInstrumentVersionGenerated; }

    const std::vector<ParameterDescriptor>& GetVstDescriptors() const { return mVstParamDescriptors; }
    const std::vector<ParameterDescriptor>& GetInternalDescriptors() const { return mInternalParamDescriptors; }
    const ParameterDescriptor& GetDefaultDescriptor() const { return mDefaultDescriptor; }

    const std::vector<IdRecord>& GetMappingParams() const { return mMappingParams; }
    const std::vector<IdRecord>& GetPrefFileParams() const { return mPrefFileParams; }
    const std::vector<const ParameterDescriptor*>& GetVersionedParams() const { return mVersionedParams; }
    const std::vector<uint32_t>& GetStateOnlyParamIds() const { return mStateOnlyParamIds; }
    const std::vector<uint32_t>& GetUnsavedParamIds() const { return mUnsavedParamIds; }
    const std::vector<uint32_t>& GetOptimizeLoadParamIds() const { return mOptimizeLoadParamIds; }
    const std::vector<IdRecord>& GetEngineListenerParams() const { return mEngineListenerParams; }
    const SaveLists& GetInternalFloatSaveLists() const { return mInternalFloatSaveLists; }
    const SaveLists& GetInternalDataSaveLists() const { return mInternalDataSaveLists; }
    const SaveLists& GetVstSaveLists() const { return mVstSaveLists; }
    const std::set<uint32_t>& GetStreamParamIds() const { return mStreamParamIds; }
    const std::vector<std::unique_ptr<ItemList>>& GetItemLists() const { return mItemLists; }
    const std::map<int, std::vector<std::optional<uint32_t>>>& GetMidiControllerParams() const
    {
        return mMidiControllerParams;
    }
    const std::map<std::pair<int32_t, int32_t>, uint32_t>& GetMidiChannelControllerParams() const
    {
        return mMidiChannelControllerParams;
    }
    const HashMap<std::string, uint32_t>& GetParamIdsByName() const { return mParamIdsByName; }
    const std::map<uint32_t, uint32_t>& GetParamIdByEngineIndex() const { return mParamIdByEngineIndex; }

private:
    template <typename Record>
    void Append(Record&& record, uint32_t id);
    void Classify(const ParameterDescriptor& record, uint32_t id);
    void RepointLists();
    std::vector<ParameterDescriptor>& ListOf(uint32_t id);
    const ParameterDescriptor& RecordAt(uint32_t id) const;
    // The record of id for a change requested by the engine binding; logs and
    // answers null when out of range.
    ParameterDescriptor* FindForBinding(uint32_t id);

    std::vector<ParameterDescriptor> mVstParamDescriptors;
    std::map<int, std::vector<std::optional<uint32_t>>> mMidiControllerParams;
    std::map<std::pair<int32_t, int32_t>, uint32_t> mMidiChannelControllerParams;
    std::vector<ParameterDescriptor> mInternalParamDescriptors;
    std::vector<IdRecord> mMappingParams;
    std::vector<IdRecord> mPrefFileParams;
    std::vector<const ParameterDescriptor*> mVersionedParams;
    std::vector<uint32_t> mVersionedParamIds; // ids of mVersionedParams, to re-point them
    std::vector<uint32_t> mStateOnlyParamIds;
    std::vector<uint32_t> mUnsavedParamIds;
    std::vector<uint32_t> mOptimizeLoadParamIds;
    std::vector<IdRecord> mEngineListenerParams;
    SaveLists mInternalFloatSaveLists;
    SaveLists mInternalDataSaveLists;
    SaveLists mVstSaveLists;
    std::set<uint32_t> mStreamParamIds;
    std::vector<std::unique_ptr<ItemList>> mItemLists;
    HashMap<std::string, std::unique_ptr<MappingTools::IPotardMappingCustom>> mCustomMappings;
    std::string mInstrumentVersionGenerated;
    ParameterDescriptor mDefaultDescriptor;
    uint32_t mFirstMIDIHelper = kUnset;
    uint32_t mFirstAddedHostParam = kUnset;
    uint32_t mFirstAutomaticInternalParam = kUnset;
    std::array<uint8_t, 3> mVersion{0, 0, 0};
    HashMap<std::string, uint32_t> mParamIdsByName;
    HashMap<std::string, uint32_t> mIdsByFormerName;
    std::map<uint32_t, uint32_t> mParamIdByEngineIndex;
};

} // namespace Ondrel::WrapperLib
