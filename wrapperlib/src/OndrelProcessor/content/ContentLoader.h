#pragma once

#include "threads/MultiThreadLoader.h"
#include "Params/HashMap.h"
#include "mapping/PotardMappingVariant.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xml_tools {
class XmlDocument;
}

namespace Ondrel::WrapperLib {

struct BlockContext;
struct ItemList;
struct ParameterDescriptor;
class ParameterDescriptors;
struct ProcessorDescriptor;

// Reads one instrument's contents file (and the parameter files it includes)
// into the process-wide descriptor tables: the instrument's
// ParameterDescriptors and the ProcessorDescriptors. A file is read once per
// process through LoadSharedXml; later callers get the stored result.
//
// Content errors are thrown as Ondrel::CException by the element readers and
// caught once in ReadContent, which then fails the whole read. The element
// readers are static so that they can be used (and tested) on their own with
// a reading context.
class ContentLoader : public MultiThreadLoader {
public:
    using Node = rapidxml::xml_node<char>;
    using Attribute = rapidxml::xml_attribute<char>;
    using ConstantTable = HashMap<std::string, double>;
    using TextConstantTable = std::map<std::string, std::string>;

    static constexpr unsigned kReadSucceeded = 1;
    static constexpr unsigned kReadFailed = MultiThreadLoader::kStatusFailed;
    // Longest item text a list accepts.
    static constexpr size_t kMaxItemTextLength = 256;

    // The state the element readers share during the read of one contents file.
    struct SPredefinedInfo {
        SPredefinedInfo();
        ~SPredefinedInfo();
        SPredefinedInfo(const SPredefinedInfo&) = delete;
        SPredefinedInfo& operator=(const SPredefinedInfo&) = delete;

        std::unordered_map<std::string, ItemList*> mItemLists; // lists owned by the descriptors
        ConstantTable mArithmeticConstants;
        TextConstantTable mStringConstants;
        // Included files of the current read, by canonical path; emptied when the read ends.
        std::map<std::string, std::unique_ptr<xml_tools::XmlDocument>> mIncludedDocuments;
        // File whose elements are being read; included names resolve against its folder.
        std::string mCurrentFilePath;
        // Included files being read, outermost first (canonical paths): a file
        // met again here closes an include cycle.
        std::vector<std::string> mOpenIncludes;
        // block and if elements (and included files) being read inside each other.
        unsigned mNestingDepth = 0;
        // The contents file of the read: included files must stay below its folder
        // (or the resources folder). When empty, mCurrentFilePath's folder is the limit.
        std::string mContentsFilePath;
        ParameterDescriptors* mDescriptors = nullptr; // not owned
        ContentLoader* mLoader = nullptr;             // not owned; null for a bare context
    };

    // The seven attributes that describe a knob mapping on one element.
    struct MappingAttributes {
        std::string mTagName;
        const Attribute* mMapping = nullptr;
        const Attribute* mMin = nullptr;
        const Attribute* mMax = nullptr;
        const Attribute* mPrecision = nullptr;
        const Attribute* mPrecisionFineTune = nullptr;
        const Attribute* mFlipped = nullptr;
        const Attribute* mTable = nullptr;
    };

    // State of one pass over the vst and internal sections.
    class ParametersParsingHelper {
    public:
        ParametersParsingHelper(ParameterDescriptors* descriptors, bool addToVst, bool isMainInstrument,
                                bool allowAssignableInternalParam, bool midiAssignableByDefault);
        virtual ~ParametersParsingHelper();
        // Called with each declared parameter after it has been read; nothing here.
        virtual void OnParameterRead(ParameterDescriptor& descriptor, const Node* node);

        ParameterDescriptors* mDescriptors = nullptr; // not owned
        std::unordered_map<const Node*, unsigned> mCountMemo;
        bool mAddToVstList = true;
        bool mIsMainInstrument = false;
        bool mAutomatableAllowed = true;
        bool mAllowAssignableInternalParam = false;
        bool mMidiAssignableByDefault = true;
        std::string mMainProcessorName;
    };

    ContentLoader(uint32_t instrumentId, bool isMainInstrument, const std::vector<std::string>& controllerNames);
    ~ContentLoader() override;
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // The instrument's descriptors; throws std::out_of_range when it has none yet.
    ParameterDescriptors& GetParameterDescriptors();

    // The read of the file named by the loader's key (LoadSharedXml sets it):
    // 1 on success, 2 on failure. The argument (the host's name) is not used.
    virtual unsigned ReadContent(const std::string& argument);
    // Builds a knob-mapping curve from its name, over 0 to 1 with precision -1.
    virtual MappingTools::PotardMappingVariant CreatePotardMapping(const std::string& mappingName);
    // Hooks for loaders of other instruments; nothing here.
    virtual void OnPredefinedInfoRead(SPredefinedInfo& info);
    virtual void OnConstantsRead(ConstantTable& constants);
    // The main processor name is filled in by the caller.
    virtual std::unique_ptr<ParametersParsingHelper> CreateParametersParsingHelper(ParameterDescriptors* descriptors,
                                                                                   bool addToVst, bool isMainInstrument,
                                                                                   bool allowAssignableInternalParam,
                                                                                   bool midiAssignableByDefault);

    // Registers one processor element in the ProcessorDescriptors.
    void ReadProcessorNode(const Node* node, bool isMainDefault);

    uint32_t GetInstrumentId() const { return mInstrumentId; }
    bool IsMainInstrument() const { return mIsMainInstrument; }
    const std::vector<std::string>& GetControllerNames() const { return mControllerNames; }
    SPredefinedInfo& GetPredefinedInfo() { return mPredefinedInfo; }
    const std::string& GetMainProcessorName() const { return mMainProcessorName; }
    bool GetPolyvaneParams() const { return mPolyvaneParams; }
    bool GetAllowAssignableInternalParam() const { return mAllowAssignableInternalParam; }
    bool GetMidiAssignableByDefault() const { return mMidiAssignableByDefault; }

    // The engine library named by a processor element: libpath + "/lib" +
    // libname + the platform's library suffix. Throws when the result is not a
    // plain relative path (absolute, or climbing out with "..").
    static std::string MakeEngineLibraryPath(const std::string& libPath, const std::string& libName);

    // --- Constants -------------------------------------------------------------------------
    // Reads the first constants child of root. False after an unsupported child.
    static bool ParseConstants(const Node* root, SPredefinedInfo& info);
    // The "constant" of an if element, with the text constants replaced, as a
    // condition: truncated toward zero it must be 0 or 1.
    static bool EvaluateIfCondition(const Node* ifNode, const SPredefinedInfo& info);

    // --- Included files --------------------------------------------------------------------
    // Finds the "filename" attribute from firstAttribute on, loads (once per
    // read) the file it names relative to mCurrentFilePath and returns it; its
    // canonical path goes to canonicalPath. The returned document has a root.
    static xml_tools::XmlDocument& LoadIncludedXmlFile(const Attribute* firstAttribute, SPredefinedInfo& info,
                                                       std::string& canonicalPath);

    // --- Item lists and mapping tables -----------------------------------------------------
    static void ReadItemLists(const Node* parent, SPredefinedInfo& info, bool clear);
    static void ReadMappingTables(const Node* parent, SPredefinedInfo& info);
    // The list described by the children of node; name serves the messages.
    static ItemList* ReadUnversionnedItemList(const Node* node, SPredefinedInfo& info, const std::string& name,
                                              bool processorValuesRequired);
    static void AppendItemList(ItemList& target, const ItemList& source);
    static ItemList* GetPrecomputedFromToList(ItemList* target, const Node* node, const std::string& name,
                                              SPredefinedInfo& info, int32_t& counter);
    // Whether a param element describes its list per instrument version.
    static bool HasVersionedItemLists(const Node* paramNode);
    // Reads the versioned item_list children of a param element into the
    // descriptor's versioned entries; its item list becomes the newest one.
    static void ReadVersionedItemLists(const Node* paramNode, const std::string& fullName, SPredefinedInfo& info,
                                       ParameterDescriptor& descriptor);

    // --- Value mapping ---------------------------------------------------------------------
    static std::optional<MappingTools::PotardMappingVariant>
    BuildMapping(const MappingAttributes& attributes, const std::string& paramName, SPredefinedInfo& info);
    static std::optional<MappingTools::PotardMappingVariant>
    ReadMappingAttributes(const Node* element, const std::string& paramName, SPredefinedInfo& info);
    // The mapping children of a param element as versioned entries; the
    // descriptor's mapping becomes the newest. hasOwnMapping: the element had
    // mapping attributes of its own (then a mapping child is an error).
    static void ReadVersionedMappings(const Node* paramNode, const std::string& fullName, bool hasOwnMapping,
                                      SPredefinedInfo& info, ParameterDescriptor& descriptor);
    // A default given in the parameter's own units, through its mapping.
    static void ApplyMappedDefaultValue(std::string_view text, ParameterDescriptor& descriptor);
    // A default text in the units of mapping as a normalised value (limited
    // to the mapping's range and to 0..1); a text that is no finite number
    // throws, naming paramName.
    static float NormalizeMappedDefault(std::string_view text, const MappingTools::PotardMappingVariant& mapping,
                                        const std::string& paramName);
    // A value in the units of mapping as a normalised value (limited to the
    // mapping's range and to 0..1).
    static float NormalizeMappedValue(float value, const MappingTools::PotardMappingVariant& mapping);
    // The macro-mapping role attributes of a param element.
    static void ReadMappingRoles(const Node* paramNode, const std::string& fullName, SPredefinedInfo& info,
                                 ParameterDescriptor& descriptor);

    // --- Block index tokens ----------------------------------------------------------------
    // out = text with every "IDX_<block>" replaced by that block's number in
    // paramName (plus offset).
    static void ReplaceBlockIndexes(std::string& out, const std::string& text, const std::string& paramName,
                                    int offset);

    // --- Parameter sections ----------------------------------------------------------------
    using CountMemo = std::unordered_map<const Node*, unsigned>;
    // One param element as a descriptor, read with the context of its
    // enclosing blocks; not inserted.
    static ParameterDescriptor ReadParameterNode(const Node* node, SPredefinedInfo& info, bool isVst,
                                                 const BlockContext& block, const std::string& mainProcessorName,
                                                 bool allowAssignableInternalParam, bool midiAssignableByDefault);
    // Appends a descriptor to the section's table (its index is the table's
    // size); in the vst section automatable parameters must come first.
    static void InsertParameter(ParametersParsingHelper& helper, ParameterDescriptor&& descriptor);
    static void InsertParameter(ParametersParsingHelper& helper, const ParameterDescriptor& descriptor);
    // The program-change parameter of one MIDI channel (0 to 15).
    static ParameterDescriptor MakeProgramChangeParameter(ParametersParsingHelper& helper, int channel);
    // Walks the children of a section, block, condition or included root and
    // inserts the parameters they declare.
    static void ReadAndInsertParamsTags(const Node* element, SPredefinedInfo& info, ParametersParsingHelper& helper,
                                        const BlockContext& block);
    // The number of parameters the walk of element produces (memoized per
    // element); parses the constants of the files it includes.
    static unsigned CountParamsTags(const Node* element, CountMemo& countMemo, SPredefinedInfo& info);

protected:
    unsigned ReadContentsFile(const std::string& argument) override;

    // The vst and internal sections with their reserved and automatic parameters.
    virtual void ReadVstAndInternalParameters();
    // The internal parameters every instrument gets, after the declared ones.
    void AddAutomaticInternalParameters(ParametersParsingHelper& helper);
    const Node* GetRootNode() const { return mRootNode; }

private:
    // The main processor's descriptor; throws when there is none.
    const ProcessorDescriptor& FindMainProcessor() const;
    void AddReservedVstParameters(ParametersParsingHelper& helper);
    // The host-visible parameters added after the first layout, after every reserved one.
    void ReadAddedParameters(const Node& added, ParametersParsingHelper& helper);
    void ReadRootSettings(ParameterDescriptors& descriptors);
    void ReadProcessors();
    bool CheckOndrelMandatoryParameterDescriptors(ParameterDescriptors& descriptors) const;

    uint32_t mInstrumentId;
    bool mIsMainInstrument;
    std::vector<std::string> mControllerNames;
    SPredefinedInfo mPredefinedInfo;
    const Node* mRootNode = nullptr;
    std::string mMainProcessorName;
    bool mPolyvaneParams = true;
    bool mAllowAssignableInternalParam = false;
    bool mMidiAssignableByDefault = true;
};

} // namespace Ondrel::WrapperLib
