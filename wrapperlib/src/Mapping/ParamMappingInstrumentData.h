#pragma once

#include "xml/XmlForward.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

// How a mapping family picks the page that applies to a slot.
enum ParamMappingType : int32_t {
    kMappingTypeDest = 0,       // one page for every slot
    kMappingTypeInstrument = 1, // one page per catalogue id
    kMappingTypeSlot = 2,       // one page per slot index
};

// The curve texts of a destination or of one of its variants; evaluated when a slot's mappings load.
struct MappingCurveDesc {
    // At most 31 steps: an envelope has at most 32 points.
    static constexpr std::size_t kMaxEnvSteps = 31;

    std::string mMin;
    std::string mMax;
    std::string mEnvYMin;
    std::string mEnvXMid;
    std::string mEnvYMid;
    std::string mEnvYMax;
    std::vector<std::string> mEnvSteps;

    bool operator==(const MappingCurveDesc&) const = default;
};

// A conditional replacement of a destination parameter; -1.0 marks a value not given.
struct DestinationVariant {
    std::string mIfParam; // "1": applies without a test
    float mValue = -1.0f;
    float mGreaterThan = -1.0f;
    float mLessThan = -1.0f;
    float mDiscreteValue = -1.0f;
    float mNotDiscreteValue = -1.0f;
    bool mSampleActive = false;
    std::string mParam;
    std::string mDisplayName;
    std::string mAndIfParam;
    float mAndDiscreteValue = -1.0f;
    float mAndNotDiscreteValue = -1.0f;
    float mAndValue = -1.0f;
    float mAndNotValue = -1.0f;
    float mAndGreaterThan = -1.0f;
    float mAndLessThan = -1.0f;
    std::string mAnd2IfParam;
    float mAnd2Value = -1.0f;
    float mAnd2NotValue = -1.0f;
    float mAnd2DiscreteValue = -1.0f;
    float mAnd2NotDiscreteValue = -1.0f;
    std::string mElseParam;
    std::string mElseDisplayName;
    MappingCurveDesc mCurve;

    bool operator==(const DestinationVariant&) const = default;
};

// Which element of a hardware controller shows or drives a destination.
struct DestinationLayout {
    std::string mControllerName;
    std::string mParam;

    bool operator==(const DestinationLayout&) const = default;
};

struct MappingDestination {
    std::string mName;
    std::string mDisplayName;
    std::string mDisplayParamName;
    bool mSelectable = true;
    MappingCurveDesc mCurve;
    std::vector<DestinationVariant> mVariants;
    std::vector<DestinationLayout> mLayouts;

    bool operator==(const MappingDestination&) const = default;
};

// No destination with envelope steps follows a named destination without steps.
using MappingPage = std::vector<MappingDestination>;

struct MappingFamily {
    std::string mName;
    ParamMappingType mType = kMappingTypeDest;
    std::vector<MappingPage> mPages;
    bool mDefaultMapping = true;
    std::array<std::string, 3> mSlotPrefixes;
    int32_t mBlockIndex = -1;
    int32_t mDestSlot = -1; // -1: the current slot, -2: any slot
};

struct DefaultMappingMacro {
    MappingPage mPage;
    std::string mName;
    std::string mDisplayParamName;
};

struct ParamLink {
    std::string mName;
    std::string mLinkedParam;
    float mLinkedValue = 0.0f;
    float mLinkedIfValue = -1.0f;
    std::string mLinkedParam2;
    float mLinkedValue2 = 1.0f;
    float mLinkedIfValue2 = -1.0f;

    bool operator==(const ParamLink&) const = default;
};

struct ParamNameEntry {
    std::string mName;
    std::string mDisplayParamName;

    bool operator==(const ParamNameEntry&) const = default;
};

struct ParamDisplayEntry {
    std::string mParam;
    std::string mDisplayName;
    std::string mCondParam;
    int32_t mCondDiscreteValue = 0; // -1 on rows derived from destinations

    bool operator==(const ParamDisplayEntry&) const = default;
};

// The hint lists of one catalogue id, replaced whole each time a page of that id is read.
struct InstrumentMappingInfo {
    std::vector<ParamLink> mLinks;
    std::vector<ParamNameEntry> mParamNames;
    std::vector<ParamDisplayEntry> mDisplays;
    std::vector<std::string> mBipolarParams;

    bool operator==(const InstrumentMappingInfo&) const = default;
};

// One entry per instrument catalogue id.
inline constexpr std::size_t kMappingInstrumentCount = 105;
using DefaultMacroTable = std::array<std::vector<DefaultMappingMacro>, kMappingInstrumentCount>;
using InstrumentInfoTable = std::array<InstrumentMappingInfo, kMappingInstrumentCount>;

// The readers below a mapping family: destination pages with their variants,
// curves and layouts, the hint lists that travel with them, the Instrument form
// of a family and default macros. Description errors throw Ondrel::CException;
// the file's reader catches them and fails the whole file.
class ParamMappingInstrumentData {
public:
    using Node = rapidxml::xml_node<char>;

    // A "for" may not run more passes than this: each pass multiplies what follows it.
    static constexpr long kMaxLoopPasses = 1024;
    // A destination may not carry more variants, nor a page more destinations, nor a list more rows.
    static constexpr std::size_t kMaxVariants = 4096;
    static constexpr std::size_t kMaxPageDestinations = 4096;
    static constexpr std::size_t kMaxInfoRows = 65536;

    // Fills page from the "dest" children of element and rebuilds info's lists;
    // true when the page holds at least one destination.
    static bool LoadDefaultParams(const Node* element, MappingPage& page, InstrumentMappingInfo& info);
    // True when element defines a variant; -1 for idx or idx2 leaves that placeholder as written.
    static bool LoadDestinationVariant(const Node* element, DestinationVariant& variant, long idx, long idx2);
    // Sets the curve fields the element names and appends its steps.
    static void LoadCurveDesc(const Node* element, MappingCurveDesc& curve);
    // The default macros of one catalogue id (emptied first); element may be null.
    static void LoadDefaultMappingMacros(const Node* element, DefaultMacroTable& macros, InstrumentInfoTable& infos,
                                         uint32_t instrumentId);
    // The Instrument form of a family: 105 pages, one per catalogue id named by an "instrument" child.
    static bool LoadInstrumentParams(const Node* param, std::vector<MappingPage>& pages, DefaultMacroTable& macros,
                                     InstrumentInfoTable& infos);

    // The bounds of a "for" element; throws when "from" or "to" is missing or the span is too large.
    static std::pair<long, long> ReadLoopBounds(const Node* loop);
};

// text without its trailing digits; a text of digits only is returned as it is.
std::string TrimTrailingDigits(const std::string& text);

// An empty text gives defaultValue; with no variables a decimal; otherwise an
// arithmetic expression over the variables. An invalid text logs "Invalid formula" and gives -1.
float EvaluateMappingFormula(const std::string& text, const std::map<std::string, double>& variables,
                             float defaultValue);

} // namespace Ondrel::WrapperLib
