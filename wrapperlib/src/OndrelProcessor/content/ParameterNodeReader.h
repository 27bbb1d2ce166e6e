#pragma once

#include "OndrelProcessor/exchange/BlockContext.h"
#include "ContentLoader.h"
#include "Params/ParameterDescriptor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

// Everything a param element is read with besides the element itself.
struct ParameterNodeContext {
    bool mIsVst = true; // the vst section (host-visible parameters), else the internal one
    BlockContext mBlock;
    std::string mMainProcessorName; // the section's default processor instance
    bool mAllowAssignableInternalParam = false;
    bool mMidiAssignableByDefault = true;
    int mHostType = 0; // host kind of the host detection
};

// Turns one param element into one parameter descriptor. Every attribute of
// the element is looked up once in a table of the 81 known names and
// remembered by position (a repeated attribute: the later one counts); the
// rules then apply in a fixed order, so the order decides which message a
// faulty element gives. Every fault throws Ondrel::CException naming the
// parameter's full name.
class ParameterNodeReader {
public:
    static constexpr size_t kAttributeCount = 83;
    // The host kind under which a read-only parameter only loses "can automate".
    static constexpr int kStudioOneHostType = 38;
    // Data parameters larger than this are a typing error in the file.
    static constexpr double kMaxDataSize = 1 << 20;

    ParameterNodeReader(const ContentLoader::Node& node, ContentLoader::SPredefinedInfo& info,
                        const ParameterNodeContext& context);
    ParameterNodeReader(const ParameterNodeReader&) = delete;
    ParameterNodeReader& operator=(const ParameterNodeReader&) = delete;

    ParameterDescriptor Read();

    // Position of an attribute name in the table; empty for names it ignores.
    static std::optional<size_t> FindAttributePosition(std::string_view name);

private:
    enum Attr : uint8_t {
        kName, kDisplayName, kShortDisplayName, kGroupName, kParentGroupName, kTextDesc, kProcessorInstance,
        kProcessorParamName, kUnit, kResetable, kResetValNorm, kDefaultValNorm, kDefaultValNormEval,
        kDefaultValMapped, kDefaultItem, kMidiAssignable, kMidiPrefixName, kMappable, kMappingParam, kNbMapping,
        kMappedSlot, kMapAssignable, kIsMappingParam, kIsMappingAmountParam, kIsMappingAmountEnvParam,
        kIsMappingBaseValueParam, kIsMappingTotalValueParam, kIsMappingMinValueParam, kIsMappingMaxValueParam,
        kMappableParam, kMappingIndex, kIsMacroNameParam, kIgnoreOnLoad, kResetOnLoad, kNotSetModified,
        kSendAtEndLoading, kSingleId, kEngineListener, kCanLoseMessageFromProcessor, kStream, kOptimizeSave,
        kOptimizeLoad, kOptimizeSaveLoad, kHideOnMono, kDataSize, kVariableSize, kDataInitVal, kDataInitType,
        kVstNoFlag, kBypass, kAutomatable, kMidiCc, kIsMeterValue, kIsProgramChange, kSavedInState, kSavedInPreset,
        kSavedInPrefFile, kSavedInPresetIfUserChangeMacro, kTransmittedToProcessor, kUpdatePresetChangeFromEngine,
        kHistoryIgnoreFromUi, kHistoryIgnoreFromProcessor, kIsFileIndexer, kIndexerMaxPathsCount,
        kIsAudioSampleObject, kDefaultSamplePath, kIsAudioSamplePath, kRpnScaleFactor, kRealTimeMidi, kMapping,
        kMappingMin, kMappingMax, kMappingPrecision, kMappingPrecisionFineTune, kMappingFlipped, kMappingTable,
        kParamTransferTarget, kPreprocessor, kSharedByPreAndProcessor, kSendToPreproDuringTransition,
        kTriggerTransition, kTooltipIndex, kFormerName,
    };
    static_assert(kFormerName + 1 == kAttributeCount, "one position per attribute name");
    static constexpr std::array<std::string_view, kAttributeCount> kAttributeNames{
        "name", "display_name", "short_display_name", "group_name", "parent_group_name", "text_desc",
        "processor_instance", "processor_paramname", "unit", "resetable", "resetvalnorm", "defaultvalnorm",
        "defaultvalnormeval", "defaultvalmapped", "default_item", "midiassignable", "midiprefixname", "mappable",
        "mapping_param", "nb_mapping", "mapped_slot", "map_assignable", "is_mapping_param", "is_mapping_amount_param",
        "is_mapping_amount_env_param", "is_mapping_basevalue_param", "is_mapping_totalvalue_param",
        "is_mapping_minvalue_param", "is_mapping_maxvalue_param", "mappable_param", "mapping_index",
        "is_macro_name_param", "ignoreonload", "resetonload", "notsetmodified", "sendatendloading", "singleid",
        "enginelistener", "can-lose-message-from-processor", "stream", "optimizesave", "optimizeload",
        "optimizesaveload", "hide-on-mono", "datasize", "variablesize", "datainitval", "datainittype", "vstnoflag",
        "bypass", "automatable", "midicc", "ismetervalue", "isprogramchange", "savedinstate", "savedinpreset",
        "savedinpreffile", "savedinpresetifuserchangemacro", "transmittedtoprocessor", "updatepresetchangefromengine",
        "historyignorefromUI", "historyignorefromprocessor", "is_file_indexer", "indexer_max_paths_count",
        "is_audio_sample_object", "default_sample_path", "is_audio_sample_path", "rpnscalefactor", "realtimemidi",
        "mapping", "mapping-min", "mapping-max", "mapping-precision", "mapping-precision-finetune", "mapping-flipped",
        "mapping-table", "param-transfer-target", "preprocessor", "shared_by_pre_and_processor",
        "send_to_prepro_during_transition", "trigger_transition", "tooltip_index", "former_name",
    };

    const ContentLoader::Attribute* Get(Attr attribute) const { return mAttributes[attribute]; }
    bool Has(Attr attribute) const { return mAttributes[attribute] != nullptr; }
    std::string Text(Attr attribute) const;
    // The text with its IDX_ tokens replaced against the full name.
    std::string IndexedText(Attr attribute, int offset) const;
    bool Bool(Attr attribute) const;
    // A bool that may also be written as a numeric constant's name.
    bool ConstantBool(Attr attribute) const;
    double Expression(Attr attribute) const;
    // A normalised value (defaults, reset values): a finite number from 0 to
    // 1, else the load error of the attribute.
    float Normalised(Attr attribute, double value) const;
    void SetFlag(uint64_t flag, bool on);
    // A present bool attribute sets or clears its flag.
    void ReadFlag(Attr attribute, uint64_t flag);
    void ReadConstantFlag(Attr attribute, uint64_t flag);
    [[noreturn]] void Fail(const std::string& message, int line) const;

    void RememberAttributes();
    void ReadNames();
    void ReadProcessor();
    void ReadTransmission();
    void ReadValueKind();
    void ReadDataValue(const std::string& type);
    void FillDataBuffer(const std::string& type, size_t size, std::vector<uint8_t>& buffer) const;
    void ReadVariableSize();
    void ReadItemList();
    void ReadMidiAssignability();
    void ReadKnobMapping();
    void ReadDefaultValue();
    void ReadHostFlags();
    void ReadSaveFlags();
    void ReadOptimizedFlags();
    void ReadAudioSample();
    void ReadTooltipIndex();

    const ContentLoader::Node& mNode;
    ContentLoader::SPredefinedInfo& mInfo;
    const ParameterNodeContext& mContext;
    std::array<const ContentLoader::Attribute*, kAttributeCount> mAttributes{};
    ParameterDescriptor mDescriptor;
};

} // namespace Ondrel::WrapperLib
