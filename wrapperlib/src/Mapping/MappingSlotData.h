#pragma once

#include "Mapping/ParamMappingInstrumentData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::WrapperLib {

class IMappingSelector;

// The amount-envelope parameters of one mapping index: fixed capacity, so that
// the audio thread can read them without allocating.
struct EnvelopeParamIds {
    static constexpr std::size_t kMaxPoints = 32;

    int32_t mLastActivePointIndexParamId = -1;
    std::array<int32_t, kMaxPoints> mPointXParamIds{};
    std::array<int32_t, kMaxPoints> mPointYParamIds{};
    std::size_t mPointXCount = 0;
    std::size_t mPointYCount = 0;
    std::size_t mPointCount = 0;    // points the envelope expects
    std::size_t mReceivedCount = 0; // parameters it has been given

    bool IsComplete() const { return mReceivedCount >= 2 * mPointCount + 1; }
};

// The model of one mapped-parameter name: parallel lists indexed by mapping index.
struct MappedParameterModel {
    // "__Mapped__" and "__HW_Mapped__" have no family.
    static constexpr int32_t kTypeWithoutFamily = 3;
    static constexpr const char* kMappedName = "__Mapped__";
    static constexpr const char* kHardwareMappedName = "__HW_Mapped__";

    std::vector<int32_t> mModelParamIds;
    std::vector<int32_t> mDestinationIds;
    std::vector<int32_t> mSourceIds;
    std::vector<int32_t> mAmountParamIds;
    std::vector<int32_t> mBaseValueParamIds;
    std::vector<int32_t> mTotalValueParamIds;
    std::vector<int32_t> mMinValueParamIds;
    std::vector<int32_t> mMaxValueParamIds;
    std::vector<EnvelopeParamIds> mEnvelopes;
    uint64_t mEnvelopePointCount = 0;
    int32_t mType = kTypeWithoutFamily;
    // Stored destinations of a "__Mapped__" model that its family's page does not list.
    std::set<std::string> mExtraDestinationNames;
};

// One mapping seen from its destination: the source and the display parameters of its index.
struct DestinationMapping {
    int32_t mSourceId = -1;
    float mSourceValueOverride = -1.0f; // -1: the source parameter's own value
    int32_t mBaseValueParamId = -1;
    int32_t mTotalValueParamId = -1;
    int32_t mMinValueParamId = -1;
    int32_t mMaxValueParamId = -1;
    int32_t mAmountParamId = -1; // -1: a direct mapping
    EnvelopeParamIds mEnvelope;
};

// Where a mapping index lives: a model of a slot record and a position in its lists.
struct MappingModelPosition {
    const MappedParameterModel* mModel = nullptr;
    std::size_t mIndex = 0;
};

// A destination a mapping source may be given, as the destination menus list it.
struct SelectableDestination {
    int32_t mNumber = 0;
    std::string mDisplayName;
    std::string mName;

    bool operator==(const SelectableDestination&) const = default;
};

// A mapped destination of the working slot as the selectors show it.
struct MappedDestinationEntry {
    int32_t mSource = -1;
    int32_t mDestination = -1;
    int32_t mSecondDestination = -1; // what the destination itself drives; -1 for none
    int32_t mIndex = 0;

    bool operator==(const MappedDestinationEntry&) const = default;
};

// A mapping a source drives: its destination and the amount parameter of its index (-1: direct).
struct SourceMapping {
    int32_t mDestinationId = -1;
    int32_t mAmountParamId = -1;
};

// Fixed capacity, so that it can be filled wherever a parameter changes without allocating.
template <typename Entry, std::size_t Capacity>
class FixedMappingList {
public:
    static constexpr std::size_t kCapacity = Capacity;

    // False, nothing added, when full.
    bool Add(const Entry& entry)
    {
        if (mCount == kCapacity)
            return false;
        mEntries[mCount++] = entry;
        return true;
    }
    void Clear() { mCount = 0; }
    bool Empty() const { return mCount == 0; }
    std::size_t Size() const { return mCount; }
    const Entry& operator[](std::size_t index) const { return mEntries[index]; }
    Entry& operator[](std::size_t index) { return mEntries[index]; }
    const Entry* begin() const { return mEntries.data(); }
    const Entry* end() const { return mEntries.data() + mCount; }
    Entry* begin() { return mEntries.data(); }
    Entry* end() { return mEntries.data() + mCount; }

private:
    std::array<Entry, kCapacity> mEntries{};
    std::size_t mCount = 0;
};

using SourceMappingList = FixedMappingList<SourceMapping, 36>;
// The mappings reaching one destination.
using DestinationMappingList = FixedMappingList<DestinationMapping, 36>;

// A mappable parameter of a slot.
struct MappableInfo {
    const MappingFamily* mFamily = nullptr; // into the manager's families, not owned
    std::string mName;
    std::string mMappingParam;
    uint64_t mNbMapping = 1;
    int32_t mSlot = 0; // -1: any slot
};

// A model parameter the manager listens to.
struct ModelParamRef {
    std::string mModelName;
    uint64_t mIndex = 0;
    int32_t mSlot = 0;
    int32_t mDestSlot = 0; // -2: the stored destinations are absolute ids
};

// The tables of one slot (part) of the instrument.
struct MappingSlotData {
    int32_t mSlotIndex = 3; // 3 before the manager is initialised
    int32_t mInstrumentId = 0;
    bool mPartButtonHeld = false;
    std::map<std::string, MappedParameterModel> mModels;
    std::vector<int32_t> mMacroParamIds;
    std::vector<int32_t> mMacroNameParamIds; // -1 where a macro has no name parameter
    std::vector<std::string> mMacroNames;
    std::unordered_map<int32_t, MappableInfo> mMappables;
    // The selectors showing each mappable parameter's mapping (the macro panel adds them).
    std::map<int32_t, std::vector<IMappingSelector*>> mMappingWidgets;
    std::set<int32_t> mListenedDestinationIds;
    std::unordered_map<int32_t, ModelParamRef> mModelParamRefs;
};

} // namespace Ondrel::WrapperLib
