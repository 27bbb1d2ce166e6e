#pragma once

#include "Params/AtomicField.h"
#include "Params/AtomicOptionalIndex.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParamValue.h"
#include "mapping/PotardMappingVariant.h"
#include "files/VersionNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::WrapperLib {

// One version of a parameter's item list or knob mapping.
struct VersionedDefinition {
    VersionedDefinition() = default;
    // No item list and the default linear mapping.
    explicit VersionedDefinition(std::string_view versionText) : mVersion(versionText) {}

    VersionNumber mVersion;
    ItemList* mItemList = nullptr; // null for a mapping entry
    MappingTools::PotardMappingVariant mMapping;
};

// Everything known about one parameter before any parameter object exists.
struct ParameterDescriptor {
    std::string mMidiPrefixName;
    uint64_t mMappingFlags = 0;
    std::string mMappingParamName;
    uint64_t mNbMapping = 1;
    int32_t mMappedSlot = -1;
    int32_t mMappingIndex = -1;
    std::string mMappableParamName;
    bool mHasItemList = false;
    bool mIsMidiCCHelper = false;
    float mRpnScaleFactor = 1.0f;
    ItemList* mItemList = nullptr; // not owned; the newest versioned list when versioned
    std::vector<VersionedDefinition> mVersionedDefinitions; // ordered by version
    ParamValue mDefaultValue = ParamValue::FromFloat(0.5f);
    bool mResetable = false;
    float mResetValueNorm = 0.5f;
    int32_t mVstFlags = VstFlags::kCanAutomate;
    std::string mName; // unique; key of the name index
    std::string mDisplayName;
    std::string mShortDisplayName;
    std::string mUnit;
    // The key the parameter bore before it was renamed: presets, states and MIDI configurations saved
    // then name it so (empty: never renamed).
    std::string mFormerName;
    std::string mTextDesc;
    std::string mParentGroupName;
    std::string mGroupName;
    MappingTools::PotardMappingVariant mMapping; // linear over 0 to 1
    int32_t mSingleId = -1;
    // The number the instrument's "TOOLTIP_UPDATE" parameter takes to publish this parameter's
    // value text in "TOOLTIP_TEXT" (the hardware displays show that text); -1: none.
    int32_t mTooltipIndex = -1;
    uint64_t mFlags = ParamFlags::kDefault;
    bool mEngineListener = false;
    bool mCanLoseMessageFromProcessor = false;
    bool mStream = false;
    int32_t mStreamId = -1;
    int32_t mProcessorInstance = -1; // id of the owning processor descriptor
    std::string mProcessorParamName;
    // Written by the engine binding while other instances' audio threads read
    // them (the records are shared by the process): atomic fields.
    AtomicField<uint32_t> mEngineParamIndex = 0xFFFFFFFFu;
    AtomicOptionalIndex mSecondaryEngineParamIndex;
    AtomicField<int32_t> mProcessorTarget = ProcessorTarget::kProcessor;
    // A reversed member of a linked group, of part 1 or 2: its master, addressed
    // within the instrument like the records (the part is the member's own). The
    // processor host sends the host's changes of the member to it as 1 - v.
    static constexpr uint32_t kNoReverseMaster = 0xFFFFFFFFu;
    AtomicField<uint32_t> mReverseMasterId = kNoReverseMaster;
    bool mSendToPreproDuringTransition = false;
    bool mTriggerTransition = false;
    bool mUpdatePresetChangeFromEngine = false;

    bool HasFlag(uint64_t flag) const { return (mFlags & flag) != 0; }
};

} // namespace Ondrel::WrapperLib
