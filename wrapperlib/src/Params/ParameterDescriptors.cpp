/*
 * Stores parameter records in two vectors, host-visible and internal, and finds them again by id,
 * current name or former name. Appending a record registers its name, stores it and sorts it by
 * its flags into derived lists. Those lists hold raw pointers into the vectors, so when a vector
 * may have reallocated, the pointers are rebuilt from the ids kept beside them. The MIDI tables
 * resolve parameters by name and so need the records added first. Engine binding changes fields in
 * place and moves no record.
 */
#include "Params/ParameterDescriptors.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "mapping/IPotardMappingCustom.h"
#include "Params/ParamIds.h"

#include <mutex>
#include <string>

namespace Ondrel::WrapperLib {

using LogDetail::LogValue;

// Constructor and destructor are defaulted here because the header only forward-declares
// IPotardMappingCustom, and the unique_ptr map needs the complete type to delete its entries.
ParameterDescriptors::ParameterDescriptors() = default;
ParameterDescriptors::~ParameterDescriptors() = default;

const ParameterDescriptor& ParameterDescriptors::GetDescriptor(uint32_t id) const
{
    if (ParamIds::IsInternal(id)) {
        const uint32_t param_idx = ParamIds::WithoutInternalFlag(id);
        if (param_idx < mInternalParamDescriptors.size())
            return mInternalParamDescriptors[param_idx];
        OLOG("internal", CLog::kError, "out of range internal param idx ", LogValue("param_idx", param_idx),
             LogValue("mInternalParamDescriptors.size()", mInternalParamDescriptors.size()));
        return mDefaultDescriptor;
    }
    if (id < mVstParamDescriptors.size())
        return mVstParamDescriptors[id];
    OLOG("internal", CLog::kError, "out of range vst param id ", LogValue("inId", id),
         LogValue("mVstParamDescriptors.size()", mVstParamDescriptors.size()));
    return mDefaultDescriptor;
}

// The result is writable, so a bad id throws instead of handing out the shared default record,
// where an edit would show up in later failed lookups. The reference lasts until its list
// reallocates.
ParameterDescriptor& ParameterDescriptors::GetDescriptorForOndrelMandatoryParameter(uint32_t id)
{
    std::vector<ParameterDescriptor>& list = ListOf(id);
    const uint32_t index = ParamIds::WithoutInternalFlag(id);
    if (index >= list.size())
        throw CException("GetDescriptorForOndrelMandatoryParameter", __FILE__, __LINE__);
    return list[index];
}

void ParameterDescriptors::Reserve(size_t vstCount, size_t internalCount)
{
    mVstParamDescriptors.reserve(vstCount);
    mInternalParamDescriptors.reserve(internalCount);
    mParamIdsByName.reserve(vstCount + internalCount);
    // Reserving may move the records already added.
    RepointLists();
}

void ParameterDescriptors::AddParameter(const ParameterDescriptor& record, uint32_t id)
{
    Append(record, id);
}

// The move happens only at push_back, so a wrong id or a duplicate name leaves the caller's record
// intact.
void ParameterDescriptors::AddParameter(ParameterDescriptor&& record, uint32_t id)
{
    Append(std::move(record), id);
}

template <typename Record>
void ParameterDescriptors::Append(Record&& record, uint32_t id)
{
    std::vector<ParameterDescriptor>& list = ListOf(id);
    // Ids are dense within each list: with 10 VST records the next id is 10, with 3 internal ones
    // it is 0x80000003.
    if (ParamIds::WithoutInternalFlag(id) != list.size()) {
        // Any other id would make the name index and the lists disagree with the records.
        throw CException(record.mName + ": parameter id " + std::to_string(id) + " is not the next index of its list.",
                         __FILE__, __LINE__);
    }
    // Both names are copied first because push_back may move the record's strings away, and they
    // are still needed afterwards, including in the catch block.
    const std::string name = record.mName;
    const std::string former = record.mFormerName;
    RegisterParameterName(name, id);
    // Must be read before the append: a full vector reallocates on push_back, which leaves the
    // pointers in the derived lists dangling.
    const bool relocates = list.size() == list.capacity();
    try {
        list.push_back(std::forward<Record>(record));
    } catch (...) {
        // Takes the registration back, so that the index holds no name without a record and the
        // same name can be added again.
        mParamIdsByName.erase(name);
        throw;
    }
    if (!former.empty())
        mIdsByFormerName.emplace(former, id);
    if (relocates)
        RepointLists();
    // Classifies the stored element, not the argument, because the lists keep its address.
    Classify(list.back(), id);
}

void ParameterDescriptors::RegisterParameterName(const std::string& name, uint32_t id)
{
    if (!mParamIdsByName.emplace(name, id).second)
        throw CException(name + ": duplicate parameter name.", __FILE__, __LINE__);
}

// A parameter renamed from "Old" to "New" is found under both names, until another record is
// registered as "Old"; that one then answers for it.
std::optional<uint32_t> ParameterDescriptors::FindParamId(std::string_view name) const
{
    const auto found = mParamIdsByName.find(name);
    if (found != mParamIdsByName.end())
        return found->second;
    // A key saved before its parameter was renamed (a current name always wins).
    const auto former = mIdsByFormerName.find(name);
    if (former == mIdsByFormerName.end())
        return std::nullopt;
    return former->second;
}

// Sorts the record by its fields as they are now. A later change to its flags or processor target
// does not move it between lists, so these must be final when the record is added.
void ParameterDescriptors::Classify(const ParameterDescriptor& record, uint32_t id)
{
    if ((record.mMappingFlags & MappingFlags::kAnyMappingRole) != 0)
        mMappingParams.emplace_back(id, &record);
    if (record.HasFlag(ParamFlags::kSavedInPrefFile))
        mPrefFileParams.emplace_back(id, &record);
    // Splits the records that presets leave out: those saved in the state go to the state-only
    // list, and those neither saved nor reset on load go to the unsaved list. A record that is
    // only reset on load enters neither.
    if (!record.HasFlag(ParamFlags::kSavedInPreset)) {
        if (record.HasFlag(ParamFlags::kSavedInState))
            mStateOnlyParamIds.push_back(id);
        else if (!record.HasFlag(ParamFlags::kResetOnLoad))
            mUnsavedParamIds.push_back(id);
    }
    if (record.HasFlag(ParamFlags::kOptimizedLoad))
        mOptimizeLoadParamIds.push_back(id);
    if (!record.mVersionedDefinitions.empty()) {
        // These two vectors grow together: entry i of the ids is what RepointLists uses to refresh
        // pointer i.
        mVersionedParams.push_back(&record);
        mVersionedParamIds.push_back(id);
    }
    if (record.mProcessorTarget != ProcessorTarget::kNotSent) {
        if (record.mEngineListener)
            mEngineListenerParams.emplace_back(id, &record);
        // VST records share one set of lists whatever their value type; internal records are split
        // by whether their default value is a float or a data block.
        SaveLists& lists = !ParamIds::IsInternal(id)        ? mVstSaveLists
                           : record.mDefaultValue.IsFloat() ? mInternalFloatSaveLists
                                                            : mInternalDataSaveLists;
        // Save lists keep the bare index, so internal id 0x80000005 is stored as 5 and needs its
        // flag back before it can serve as an id.
        const uint32_t index = ParamIds::WithoutInternalFlag(id);
        // A sample path enters both the state and the preset list, whatever its save and
        // ignore-on-load flags say.
        if (record.HasFlag(ParamFlags::kAudioSamplePath)) {
            lists.mState.emplace_back(index, &record);
            lists.mPreset.emplace_back(index, &record);
        } else if (!record.HasFlag(ParamFlags::kIgnoreOnLoad)) {
            if (record.HasFlag(ParamFlags::kSavedInState))
                lists.mState.emplace_back(index, &record);
            if (record.HasFlag(ParamFlags::kSavedInPreset))
                lists.mPreset.emplace_back(index, &record);
            // HasFlag is true when at least one bit of its argument is set, so the negated test
            // demands that neither save flag is present.
            if (record.HasFlag(ParamFlags::kResetOnLoad) &&
                !record.HasFlag(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset))
                lists.mReset.emplace_back(index, &record);
        }
    }
    if (record.mStream)
        mStreamParamIds.insert(id);
}

// Rebuilds each stored pointer from its id. A new derived list that holds record pointers must be
// added here as well, or it dangles after the next reallocation.
void ParameterDescriptors::RepointLists()
{
    for (std::vector<IdRecord>* list : {&mMappingParams, &mPrefFileParams, &mEngineListenerParams}) {
        for (IdRecord& entry : *list)
            entry.second = &RecordAt(entry.first);
    }
    for (size_t i = 0; i < mVersionedParams.size(); ++i)
        mVersionedParams[i] = &RecordAt(mVersionedParamIds[i]);
    const auto repointSaveLists = [this](SaveLists& lists, bool internal) {
        for (std::vector<IdRecord>* list : {&lists.mState, &lists.mPreset, &lists.mReset}) {
            // Restores the flag that Classify stripped; without it, internal index 5 would resolve
            // to VST record 5.
            for (IdRecord& entry : *list)
                entry.second = &RecordAt(internal ? (entry.first | ParamIds::kInternalFlag) : entry.first);
        }
    };
    repointSaveLists(mVstSaveLists, false);
    repointSaveLists(mInternalFloatSaveLists, true);
    repointSaveLists(mInternalDataSaveLists, true);
}

std::vector<ParameterDescriptor>& ParameterDescriptors::ListOf(uint32_t id)
{
    return ParamIds::IsInternal(id) ? mInternalParamDescriptors : mVstParamDescriptors;
}

// Does no range check: callers pass ids of records that are already stored.
const ParameterDescriptor& ParameterDescriptors::RecordAt(uint32_t id) const
{
    const std::vector<ParameterDescriptor>& list =
        ParamIds::IsInternal(id) ? mInternalParamDescriptors : mVstParamDescriptors;
    return list[ParamIds::WithoutInternalFlag(id)];
}

void ParameterDescriptors::AddCustomMapping(const std::string& name,
                                            std::unique_ptr<MappingTools::IPotardMappingCustom> mapping)
{
    if (mCustomMappings.find(name) != mCustomMappings.end())
        throw CException("Custom mapping '" + name + "' already defined", __FILE__, __LINE__);
    mCustomMappings.emplace(name, std::move(mapping));
}

// The registry keeps ownership of the mapping; null means that the name is unknown.
MappingTools::IPotardMappingCustom* ParameterDescriptors::FindCustomMapping(std::string_view name) const
{
    const auto found = mCustomMappings.find(name);
    return found != mCustomMappings.end() ? found->second.get() : nullptr;
}

ItemList* ParameterDescriptors::NewItemList()
{
    // Each list has its own heap allocation, so the pointers that descriptors keep to it stay
    // valid while this vector grows.
    return mItemLists.emplace_back(std::make_unique<ItemList>()).get();
}

// Builds the controller's table with the base parameter at entry 0 and "Channel1_" to "Channel16_"
// plus the name at entries 1 to 16. An unknown base name adds nothing.
void ParameterDescriptors::AddMidiChannelParams(const std::string& name, int controller)
{
    const std::optional<uint32_t> baseId = FindParamId(name);
    if (!baseId)
        return;
    std::vector<std::optional<uint32_t>>& entries = mMidiControllerParams[controller];
    entries.reserve(entries.size() + 17);
    entries.emplace_back(*baseId);
    for (int channel = 1; channel <= 16; ++channel) {
        const std::string channelName = "Channel" + std::to_string(channel) + "_" + name;
        const std::optional<uint32_t> channelId = FindParamId(channelName);
        if (!channelId) {
            // No parameter for channel 1 means that the controller has no per-channel set, which
            // is normal. A gap after that is logged and ends the table, so the remaining channels
            // fall back to the base entry.
            if (channel > 1)
                OLOG("parameters", CLog::kError, "A MIDI channel VST3 param is missing: ", channelName);
            break;
        }
        entries.emplace_back(*channelId);
    }
    if (!ParamIds::IsInternal(*baseId) && *baseId < mVstParamDescriptors.size()) {
        // The base parameter now stands for the controller: hidden from the host and from MIDI learn.
        ParameterDescriptor& base = mVstParamDescriptors[*baseId];
        base.mVstFlags = VstFlags::kNone;
        // Classify does not look at this flag, so clearing it after the record was added leaves
        // the derived lists correct.
        base.mFlags &= ~ParamFlags::kMidiAssignable;
        base.mIsMidiCCHelper = true;
    }
}

void ParameterDescriptors::AddMidiControllerParam(const std::string& name, int32_t channel, int32_t controller)
{
    // An unknown name is ignored, and a repeated channel and controller pair replaces the earlier
    // id.
    if (const std::optional<uint32_t> id = FindParamId(name))
        mMidiChannelControllerParams[{channel, controller}] = *id;
}

std::optional<uint32_t> ParameterDescriptors::GetMidiControllerParamId(int controller, uint16_t channel) const
{
    const auto found = mMidiControllerParams.find(controller);
    if (found == mMidiControllerParams.end() || found->second.empty())
        return std::nullopt;
    const std::vector<std::optional<uint32_t>>& entries = found->second;
    // Channels count from 0 here while entry 0 is the base: channel 0 reads entry 1 and channel 15
    // reads entry 16. In a full table of 17 entries, channel 16 is past the end and gets the base.
    const size_t entry = channel + size_t{1};
    if (channel == 17 || entry >= entries.size())
        return entries.front();
    return entries[entry];
}

bool ParameterDescriptors::IsReservedParamIndex(uint32_t id) const
{
    // Unsigned arithmetic on purpose: with fewer records than the reserved
    // count, the threshold wraps and nothing is reserved.
    if (ParamIds::IsInternal(id)) {
        // For example, with 200 internal records and no recorded start, indices from 137 (200 -
        // 63) are reserved.
        const uint32_t first = mFirstAutomaticInternalParam != kUnset
                                   ? mFirstAutomaticInternalParam
                                   : static_cast<uint32_t>(mInternalParamDescriptors.size()) - kAutomaticInternalCount;
        return ParamIds::WithoutInternalFlag(id) >= first;
    }
    // The reserved block sits just before the first helper. With the first helper at 500 and the
    // reserved end at 700, ids 406 to 699 qualify: 94 reserved parameters, then the helpers.
    const uint32_t end = mFirstMIDIHelper != kUnset ? mFirstMIDIHelper : GetReservedEnd();
    // The host-visible parameters added after the helpers are declared ones.
    return id >= end - kReservedVstCount && id < GetReservedEnd();
}

ParameterDescriptor* ParameterDescriptors::FindForBinding(uint32_t id)
{
    if (ParamIds::IsInternal(id)) {
        const uint32_t param_index = ParamIds::WithoutInternalFlag(id);
        if (param_index < mInternalParamDescriptors.size())
            return &mInternalParamDescriptors[param_index];
        OLOG("parameters", CLog::kError, "out of range internal param index ", LogValue("param_index", param_index));
        return nullptr;
    }
    if (id < mVstParamDescriptors.size())
        return &mVstParamDescriptors[id];
    OLOG("parameters", CLog::kError, "out of range vst param index ", LogValue("inParamId", id));
    return nullptr;
}

namespace {
// One lock for every binding change of the process: the records are shared by
// all plug-in instances.
std::mutex& BindingMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

// Fields are written only when they change, so that binding an instance to the
// same engine again leaves what other instances' audio threads read untouched.
bool ParameterDescriptors::SetDescriptorPlugInsBinding(uint32_t id, std::optional<uint32_t> secondary,
                                                       uint32_t engineIndex)
{
    // Held to the end, so the record and the engine index map change together under one lock.
    std::lock_guard<std::mutex> lock(BindingMutex());
    ParameterDescriptor* record = FindForBinding(id);
    if (record == nullptr)
        return false;
    // Keeps the way back from engine index to parameter id. Binding id 12 to engine index 40 with
    // secondary 41 maps both 40 and 41 to 12; if an index is bound again, the latest id wins.
    auto remember = [this, id](uint32_t index) {
        const auto found = mParamIdByEngineIndex.find(index);
        if (found == mParamIdByEngineIndex.end())
            mParamIdByEngineIndex.emplace(index, id);
        else if (found->second != id)
            found->second = id;
    };
    if (record->mEngineParamIndex != engineIndex)
        record->mEngineParamIndex = engineIndex;
    remember(engineIndex);
    if (secondary) {
        if (record->mSecondaryEngineParamIndex.Load() != secondary)
            record->mSecondaryEngineParamIndex = secondary;
        remember(*secondary);
    }
    return true;
}

bool ParameterDescriptors::SetShouldBeSentToEngine(uint32_t id, bool send)
{
    std::lock_guard<std::mutex> lock(BindingMutex());
    ParameterDescriptor* record = FindForBinding(id);
    if (record == nullptr)
        return false;
    const int32_t target = send ? ProcessorTarget::kProcessor : ProcessorTarget::kNotSent;
    if (record->mProcessorTarget != target)
        record->mProcessorTarget = target;
    return true;
}

// masterId is stored without being looked up, so kNoReverseMaster can be passed to remove the
// link.
bool ParameterDescriptors::SetReverseMasterId(uint32_t id, uint32_t masterId)
{
    ParameterDescriptor* record = FindForBinding(id);
    if (record == nullptr)
        return false;
    record->mReverseMasterId = masterId;
    return true;
}

} // namespace Ondrel::WrapperLib
