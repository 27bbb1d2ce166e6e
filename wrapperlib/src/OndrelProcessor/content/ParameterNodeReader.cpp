/*
 * Turns one XML parameter element into a ParameterDescriptor. Read first files the known
 * attributes in a table indexed by Attr, then runs a fixed sequence of steps that look them up
 * there and fill mDescriptor. The steps talk to each other through that descriptor: its name goes
 * into error texts, its processor target decides which data and list settings are allowed, and
 * later steps overwrite defaults and flags set by earlier ones. Contradictory attributes end the
 * read with a CException. The finished descriptor is moved out, so a reader serves for one Read.
 */
#include "ParameterNodeReader.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "ContentReading.h"
#include "ProcessorDescriptors.h"
#include "Params/HashMap.h"
#include "Params/ParamIds.h"
#include "Params/ParamFlags.h"
#include "Samples/ISamplesManager.h"
#include "text/StringUtils.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace Ondrel::WrapperLib {

using namespace ContentReading;

namespace {

constexpr const char* kCategory = "description";
// The default of an audio-sample path parameter: an empty path record.
constexpr size_t kAudioSamplePathSize = 260;
constexpr int kMaxByteValue = 255;

// Joins a block prefix and a name: "osc" and "gain" give "osc_gain" with the underscore and
// "oscgain" without. An empty text gives the bare prefix, with no trailing underscore. Callers
// test for an empty prefix themselves, since here it would give "_gain".
std::string JoinPrefix(const std::string& prefix, bool underscore, const std::string& text)
{
    if (text.empty())
        return prefix;
    return prefix + (underscore ? "_" : "") + text;
}

// True for what an integer cast would turn into 0, so 0.9 and -0.5 count as zero. NaN fails both
// comparisons and counts as not zero.
bool IsZeroWhenTruncated(double value)
{
    return value > -1.0 && value < 1.0;
}

} // namespace

ParameterNodeReader::ParameterNodeReader(const ContentLoader::Node& node, ContentLoader::SPredefinedInfo& info,
                                         const ParameterNodeContext& context) :
    mNode(node), mInfo(info), mContext(context)
{
}

// The position found doubles as the Attr value, so kAttributeNames must keep the same order as the
// Attr enumeration; one entry out of place would file attributes under the wrong key.
std::optional<size_t> ParameterNodeReader::FindAttributePosition(std::string_view name)
{
    // Built once per process (thread-safe static initialisation), read-only afterwards.
    static const HashMap<std::string, size_t> positions = [] {
        HashMap<std::string, size_t> table;
        for (size_t position = 0; position < kAttributeNames.size(); ++position)
            table.emplace(std::string(kAttributeNames[position]), position);
        return table;
    }();
    const auto found = positions.find(name);
    if (found == positions.end())
        return std::nullopt;
    return found->second;
}

ParameterDescriptor ParameterNodeReader::Read()
{
    // Everything below reads the table this fills, and ReadNames follows at once because the later
    // steps put mDescriptor.mName into their messages.
    RememberAttributes();
    ReadNames();
    if (Has(kTextDesc))
        mDescriptor.mTextDesc = Text(kTextDesc);
    ReadProcessor();
    // Must come before ReadValueKind and ReadAudioSample, which test mProcessorTarget to refuse
    // variable-size data that is sent to the processor.
    ReadTransmission();
    ReadValueKind();
    // std::stoi throws a standard exception, not a CException, when the text does not start with a
    // number or the number does not fit an int.
    if (Has(kSingleId))
        mDescriptor.mSingleId = std::stoi(IndexedText(kSingleId, -1), nullptr, 10);
    ReadTooltipIndex();
    ReadMidiAssignability();
    if (Has(kMidiPrefixName))
        mDescriptor.mMidiPrefixName = Text(kMidiPrefixName);
    ContentLoader::ReadMappingRoles(&mNode, mDescriptor.mName, mInfo, mDescriptor);
    ReadKnobMapping();
    // Runs after the list and the mapping are read: a declared default replaces the one taken from
    // default_item, and a mapped default is applied to a descriptor that already has its mapping.
    ReadDefaultValue();
    if (Has(kResetable))
        mDescriptor.mResetable = Bool(kResetable);
    // Comes after ReadDefaultValue, which also writes mResetValueNorm. With defaultvalnorm="0.5"
    // and resetvalnorm="0" the parameter starts at 0.5 and resets to 0.
    if (Has(kResetValNorm))
        mDescriptor.mResetValueNorm = Normalised(kResetValNorm, std::atof(Text(kResetValNorm).c_str()));
    // Comes before ReadSaveFlags because a meter value clears the saved flags here, and an
    // explicit savedinstate or savedinpreset can then set them again.
    ReadHostFlags();
    if (Has(kUnit)) {
        const std::string unit = Text(kUnit);
        mDescriptor.mUnit = unit == "noUnit" ? std::string() : unit;
    }
    if (Has(kFormerName))
        mDescriptor.mFormerName = Text(kFormerName);
    ReadSaveFlags();
    // Needs the ignore-on-load flag that ReadSaveFlags has just settled.
    ReadOptimizedFlags();
    // The presence of the attribute makes the parameter a stream, so a value of "0" means stream
    // 0, not "no stream".
    if (Has(kStream)) {
        mDescriptor.mStream = true;
        mDescriptor.mStreamId = std::stoi(Text(kStream), nullptr, 10);
    }
    ReadFlag(kHideOnMono, ParamFlags::kHiddenInMono);
    // Near the end on purpose: for audio samples it replaces whatever default value the earlier
    // steps left.
    ReadAudioSample();
    if (Has(kRpnScaleFactor)) {
        const auto factor = static_cast<float>(std::atof(Text(kRpnScaleFactor).c_str()));
        if (!std::isfinite(factor))
            Fail(mDescriptor.mName + ": rpnscalefactor `" + Text(kRpnScaleFactor) + "` is not a finite number.",
                 __LINE__);
        // A factor of 0, which is also what atof returns for text that is no number, keeps the
        // descriptor's initial factor.
        if (factor != 0.0f)
            mDescriptor.mRpnScaleFactor = factor;
    }
    ReadConstantFlag(kRealTimeMidi, ParamFlags::kRealTimeMidi);
    ReadConstantFlag(kParamTransferTarget, ParamFlags::kParamTransferTarget);
    // A member is not moved implicitly on return, so without std::move the whole descriptor would
    // be copied.
    return std::move(mDescriptor);
}

// --- Attribute access ------------------------------------------------------------------------

void ParameterNodeReader::RememberAttributes()
{
    // A repeated attribute overwrites the earlier pointer, so the last one counts. Unknown names
    // are skipped without a message. The table holds pointers into the XML document, which must
    // outlive the reader.
    for (const ContentLoader::Attribute* attribute = mNode.first_attribute(); attribute;
         attribute = attribute->next_attribute()) {
        if (const std::optional<size_t> position = FindAttributePosition(NameOf(attribute)))
            mAttributes[*position] = attribute;
    }
}

// Call it only after Has(attribute), since ValueOf dereferences the pointer. The copy also gives
// atof and stoi the terminated string they need, which a view does not promise.
std::string ParameterNodeReader::Text(Attr attribute) const
{
    return std::string(ValueOf(Get(attribute)));
}

std::string ParameterNodeReader::IndexedText(Attr attribute, int offset) const
{
    std::string text;
    ContentLoader::ReplaceBlockIndexes(text, Text(attribute), mDescriptor.mName, offset);
    return text;
}

bool ParameterNodeReader::Bool(Attr attribute) const
{
    return xml_tools::GetBoolAttributeValue(ValueOf(Get(attribute)), mDescriptor.mName, kAttributeNames[attribute]);
}

// Unlike Bool, this resolves the text against the numeric constants, so the attribute may refer to
// a constant of the contents file.
bool ParameterNodeReader::ConstantBool(Attr attribute) const
{
    return XMLUtils::ResolveConstantReference(Text(attribute), kAttributeNames[attribute], mDescriptor.mName,
                                              mInfo.mArithmeticConstants);
}

void ParameterNodeReader::ReadTooltipIndex()
{
    if (!Has(kTooltipIndex))
        return;
    // The index is written into the instrument's "TOOLTIP_UPDATE" parameter: a whole number of
    // the instrument's own parameter range, nothing else.
    const double index = Expression(kTooltipIndex);
    // The range test is written negated so that NaN, which fails every comparison, is refused too.
    // It also keeps the later cast to int32_t within range. An index of 3.5 passes the range but
    // not the floor test.
    if (!(index >= 0.0 && index < static_cast<double>(ParamIds::kPartStride)) || index != std::floor(index))
        Fail("Param " + mDescriptor.mName + ": tooltip_index `" + Text(kTooltipIndex) +
                 "` must be a whole number from 0 to " + std::to_string(ParamIds::kPartStride - 1) + ".",
             __LINE__);
    mDescriptor.mTooltipIndex = static_cast<int32_t>(index);
}

double ParameterNodeReader::Expression(Attr attribute) const
{
    return Evaluate(ValueOf(Get(attribute)), mInfo);
}

// The caller chooses how the number is parsed and passes it in; the attribute serves only for the
// message. The negated test refuses NaN along with values outside 0 to 1.
float ParameterNodeReader::Normalised(Attr attribute, double value) const
{
    if (!(value >= 0.0 && value <= 1.0))
        Fail("Param " + mDescriptor.mName + ": " + std::string(kAttributeNames[attribute]) + " `" + Text(attribute) +
                 "` must be a number from 0 to 1.",
             __LINE__);
    return static_cast<float>(value);
}

// The flag may be a mask of several bits, which are then all set or all cleared while the other
// bits stay as they are.
void ParameterNodeReader::SetFlag(uint64_t flag, bool on)
{
    if (on)
        mDescriptor.mFlags |= flag;
    else
        mDescriptor.mFlags &= ~flag;
}

// An absent attribute and a false one differ: absent leaves the bit as the descriptor has it,
// false clears it.
void ParameterNodeReader::ReadFlag(Attr attribute, uint64_t flag)
{
    if (Has(attribute))
        SetFlag(flag, Bool(attribute));
}

void ParameterNodeReader::ReadConstantFlag(Attr attribute, uint64_t flag)
{
    if (Has(attribute))
        SetFlag(flag, ConstantBool(attribute));
}

// Never returns, and callers rely on that: code after a call to it may assume that the tested
// condition holds. The caller passes its own __LINE__, otherwise every message would point here.
void ParameterNodeReader::Fail(const std::string& message, int line) const
{
    throw CException(message, __FILE__, line);
}

// --- Names, processor, transmission ------------------------------------------------------------

void ParameterNodeReader::ReadNames()
{
    XMLUtils::ThrowIfAttributeMissing(Get(kName), __FILE__, __LINE__, "name", "");
    const BlockContext& block = mContext.mBlock;
    const std::string name = Text(kName);
    // The attribute must exist but may be empty; inside a block named "osc" an empty name gives
    // the parameter the name "osc".
    mDescriptor.mName = block.mBlockNodeName.empty() ? name : JoinPrefix(block.mBlockNodeName, block.mUnderscore, name);

    // Falls back to the name as written in the XML, without the block's prefix, because the
    // block's display name is put in front below: "Osc 1" and "Gain" give "Osc 1 Gain".
    const std::string display = Has(kDisplayName) ? IndexedText(kDisplayName, 0) : name;
    if (block.mBlockDisplayName.empty())
        mDescriptor.mDisplayName = display;
    else
        mDescriptor.mDisplayName = display.empty() ? block.mBlockDisplayName : block.mBlockDisplayName + " " + display;

    if (Has(kShortDisplayName))
        mDescriptor.mShortDisplayName = IndexedText(kShortDisplayName, 0);
    if (Has(kParentGroupName))
        mDescriptor.mParentGroupName = Text(kParentGroupName);
    if (Has(kGroupName))
        mDescriptor.mGroupName = Text(kGroupName);
    // The block's group names fill in only what is still empty, so an attribute that is present
    // but empty inherits from the block as well.
    if (mDescriptor.mParentGroupName.empty())
        mDescriptor.mParentGroupName = block.mParentGroupName;
    if (mDescriptor.mGroupName.empty())
        mDescriptor.mGroupName = block.mGroupName;
}

void ParameterNodeReader::ReadProcessor()
{
    // The attribute is optional only when the context names a main processor to fall back on.
    if (mContext.mMainProcessorName.empty())
        XMLUtils::ThrowIfAttributeMissing(Get(kProcessorInstance), __FILE__, __LINE__, "processor_instance", "");
    const std::string instance = Has(kProcessorInstance) ? Text(kProcessorInstance) : mContext.mMainProcessorName;
    const ProcessorDescriptors& processors = *CSingleton<ProcessorDescriptors>::GetInstance();
    const ProcessorDescriptor* processor = processors.FindByInstanceName(instance);
    // An unknown instance name does not stop the read: it is logged as an error and the fallback
    // descriptor is used. Only a descriptor without an instance name makes the read fail.
    if (processor == nullptr) {
        CSingleton<CLog>::GetInstance()->LogArgs(kCategory, CLog::kError,
                                                 "ProcessorDescriptors: processor not found: ", instance);
        processor = &processors.GetFallback();
    }
    if (processor->mInstanceName.empty())
        Fail("Processor name not defined " + instance, __LINE__);
    mDescriptor.mProcessorInstance = processor->mId;
}

void ParameterNodeReader::ReadTransmission()
{
    const std::string& name = mDescriptor.mName;
    int32_t target = mDescriptor.mProcessorTarget;
    // A parameter that is not sent gets no engine name here, and its processor_paramname and
    // preset-change attributes are not looked at.
    if (Has(kTransmittedToProcessor) && !Bool(kTransmittedToProcessor)) {
        target = ProcessorTarget::kNotSent;
    } else {
        mDescriptor.mProcessorParamName = name;
        if (Has(kProcessorParamName)) {
            const BlockContext& block = mContext.mBlock;
            const std::string text = Text(kProcessorParamName);
            // The prefix of the engine name is chosen in order: the block's own processor name,
            // then the block's node name unless mProcNameNoPrefix is set, then none. With node
            // name "osc", the underscore and the text "vol" the engine sees "osc_vol". Without
            // processor_paramname it sees the parameter's full name.
            if (!block.mBlockProcName.empty())
                mDescriptor.mProcessorParamName = JoinPrefix(block.mBlockProcName, block.mUnderscore, text);
            else if (!block.mProcNameNoPrefix && !block.mBlockNodeName.empty())
                mDescriptor.mProcessorParamName = JoinPrefix(block.mBlockNodeName, block.mUnderscore, text);
            else
                mDescriptor.mProcessorParamName = text;
        }
        if (Has(kUpdatePresetChangeFromEngine))
            mDescriptor.mUpdatePresetChangeFromEngine = Bool(kUpdatePresetChangeFromEngine);
    }

    if (Has(kPreprocessor)) {
        // Tested before the value is read, so even preprocessor="0" is refused on a parameter that
        // is not sent.
        if (target == ProcessorTarget::kNotSent)
            Fail(name + ": `preprocessor` param MUST have transmittedtoprocessor=\"1\"", __LINE__);
        if (Bool(kPreprocessor))
            target = ProcessorTarget::kPreProcessor;
    }
    if (Has(kSharedByPreAndProcessor)) {
        if (target == ProcessorTarget::kNotSent)
            Fail(name + ": `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\"", __LINE__);
        if (Bool(kSharedByPreAndProcessor)) {
            if (target == ProcessorTarget::kPreProcessor)
                Fail(name + ": `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive", __LINE__);
            target = ProcessorTarget::kShared;
        }
    }
    // Presence alone counts for these two.
    if (Has(kSendToPreproDuringTransition)) {
        // Looks at the target worked out above, so the two attributes that can set it must have
        // been handled first.
        if (target != ProcessorTarget::kPreProcessor && target != ProcessorTarget::kShared)
            Fail(name + ": `send_to_prepro_during_transition=\"1\"` requires to have `preprocessor=\"1\"` or "
                        "`shared_by_pre_and_processor=\"1\"`",
                 __LINE__);
        mDescriptor.mSendToPreproDuringTransition = true;
    }
    if (Has(kTriggerTransition)) {
        if (target == ProcessorTarget::kNotSent)
            Fail(name + ": `trigger_transition=\"1\"` requires to be sent to processor or preprocessor", __LINE__);
        mDescriptor.mTriggerTransition = true;
    }
    // Stored only once all the checks have passed; the checks above work on the local copy.
    mDescriptor.mProcessorTarget = target;
}

// --- Value kind: data, list or float -------------------------------------------------------------

void ParameterNodeReader::ReadValueKind()
{
    const std::string type = Has(kDataInitType) ? Text(kDataInitType) : "float";
    // A datasize makes the parameter a data parameter whatever its type. Without datainittype the
    // type is then "float", and a datainitval is read as a float to repeat over the buffer.
    if (type == "string" || Has(kDataSize)) {
        ReadDataValue(type);
        ReadVariableSize();
        return;
    }
    // Only direct children make a list: items inside if elements alone do not.
    if (mNode.first_node("item") != nullptr || mNode.first_node("item_list") != nullptr)
        ReadItemList();
}

void ParameterNodeReader::ReadDataValue(const std::string& type)
{
    const std::string& name = mDescriptor.mName;
    if (mContext.mIsVst)
        Fail("Param Data not allowed in vst params " + name, __LINE__);
    // A string's size comes from its text, without a terminator; datasize is not read for it.
    // Without datainitval the data is empty.
    if (type == "string") {
        const std::string text = Has(kDataInitVal) ? Text(kDataInitVal) : std::string();
        mDescriptor.mDefaultValue = ParamValue::FromData(text.data(), text.size());
        return;
    }
    const double sizeValue = Expression(kDataSize);
    // A negative size would wrap to an enormous one; a huge one is a typing error.
    if (!(sizeValue > -1.0 && sizeValue < kMaxDataSize + 1.0))
        Fail(name + ": datasize must be between 0 and " + std::to_string(static_cast<int>(kMaxDataSize)) + ".",
             __LINE__);
    // Truncation explains the open bounds of the test above: -0.5 becomes 0 and a fraction above
    // kMaxDataSize becomes kMaxDataSize. The cast must stay after the test, because converting a
    // negative or NaN value to size_t is undefined.
    const auto size = static_cast<size_t>(std::trunc(sizeValue));
    std::vector<uint8_t> buffer(size, 0);
    // Without datainitval the buffer stays all zero, and the type name is not checked either.
    if (Has(kDataInitVal))
        FillDataBuffer(type, size, buffer);
    mDescriptor.mDefaultValue = ParamValue::FromData(buffer.data(), buffer.size());
}

void ParameterNodeReader::FillDataBuffer(const std::string& type, size_t size, std::vector<uint8_t>& buffer) const
{
    const std::string& name = mDescriptor.mName;
    const std::string text = Text(kDataInitVal);
    // The byte messages say 0 to 255: negative values are refused too.
    const auto readByte = [&](std::string_view piece, const char* message) {
        const int value = StringUtils::ToIntLikeAtoi(piece);
        if (value < 0 || value > kMaxByteValue)
            Fail(name + message, __LINE__);
        return static_cast<uint8_t>(value);
    };
    if (type == "byte") {
        std::fill(buffer.begin(), buffer.end(), readByte(text, ": byte datainitval must be between 0 and 255."));
    } else if (type == "float") {
        // The copy loop writes four bytes at a time, so a size that is not a multiple would run
        // past the buffer. A datasize of 8 with the value 0.5 stores 0.5 twice.
        if (size % sizeof(float) != 0)
            Fail(name + ": When using datainitval, the datasize should be a multiple of " +
                     std::to_string(sizeof(float)),
                 __LINE__);
        const auto value = static_cast<float>(std::atof(text.c_str()));
        if (!std::isfinite(value))
            Fail(name + ": float datainitval `" + text + "` is not a finite number.", __LINE__);
        for (size_t offset = 0; offset < size; offset += sizeof(float))
            std::memcpy(buffer.data() + offset, &value, sizeof(float));
    } else if (type == "bytes") {
        std::vector<std::string_view> pieces;
        StringUtils::SplitToViews(text, pieces, ",", false);
        // The counts must match exactly before the loop indexes both sides: "1,2,3" needs a
        // datasize of 3. The pieces are views into text, which therefore has to stay alive and
        // unchanged until the loop ends.
        if (pieces.size() != size)
            Fail(name + ": you need to provide as many values as there are bytes in the data. Expected `" +
                     std::to_string(size) + "` but found `" + std::to_string(pieces.size()) + "`",
                 __LINE__);
        for (size_t i = 0; i < size; ++i)
            buffer[i] = readByte(pieces[i], ": bytes datainitval must be between 0 and 255.");
    } else {
        Fail(name + ": unknown value `" + type + "` for attribute `datainittype`", __LINE__);
    }
}

void ParameterNodeReader::ReadVariableSize()
{
    if (!Has(kVariableSize) || !Bool(kVariableSize))
        return;
    // Only a true variablesize reaches this test; variablesize="0" is accepted on a parameter that
    // is sent.
    if (mDescriptor.mProcessorTarget != ProcessorTarget::kNotSent)
        Fail(mDescriptor.mName + ": variablesize param MUST have transmittedtoprocessor=\"0\"", __LINE__);
    mDescriptor.mFlags |= ParamFlags::kVariableSizeData;
}

void ParameterNodeReader::ReadItemList()
{
    const std::string& name = mDescriptor.mName;
    mDescriptor.mHasItemList = true;
    mDescriptor.mItemList = nullptr;
    // Cleared before any versioned definition is read. ReadKnobMapping, which may add versioned
    // mappings, runs later in Read, so its entries are not lost.
    mDescriptor.mVersionedDefinitions.clear();
    if (ContentLoader::HasVersionedItemLists(&mNode)) {
        mDescriptor.mVersionedDefinitions.reserve(3);
        ContentLoader::ReadVersionedItemLists(&mNode, name, mInfo, mDescriptor);
    } else {
        mDescriptor.mItemList = ContentLoader::ReadUnversionnedItemList(
            &mNode, mInfo, name, mDescriptor.mProcessorTarget != ProcessorTarget::kNotSent);
    }

    // Without a plain list the count is 0 and the default becomes 0, in which case default_item is
    // not checked at all.
    const size_t count = mDescriptor.mItemList ? mDescriptor.mItemList->mItemNames.size() : 0;
    // The first default_item counts, unlike the other attributes.
    const ContentLoader::Attribute* defaultItem = FindAttribute(&mNode, "default_item");
    if (defaultItem == nullptr || count == 0) {
        mDescriptor.mDefaultValue = ParamValue::FromFloat(0.0f);
        return;
    }
    // The index may be an expression and is truncated, so 2.7 selects item 2.
    const double index = std::trunc(Evaluate(ValueOf(defaultItem), mInfo));
    if (!(index >= 0.0 && index < static_cast<double>(count))) {
        // Converting a double beyond the range of long long is undefined, so NaN, infinite and
        // huge indexes are shown as the attribute's own text.
        const std::string indexText = std::isfinite(index) && std::fabs(index) < 1e15
                                          ? std::to_string(static_cast<long long>(index))
                                          : std::string(ValueOf(defaultItem));
        Fail(name + ": default_item " + indexText + " invalid. Parameter has " + std::to_string(count) +
                 " discrete values.",
             __LINE__);
    }
    // Items are spread evenly over 0 to 1: index 2 of 5 items gives 2 / 4 = 0.5. A single item is
    // handled apart, as it would divide 0 by 0.
    const float value = count == 1 ? 0.0f : static_cast<float>(index / static_cast<double>(count - 1));
    mDescriptor.mDefaultValue = ParamValue::FromFloat(value);
    mDescriptor.mResetValueNorm = value;
}

// --- MIDI, mapping, default value ----------------------------------------------------------------

void ParameterNodeReader::ReadMidiAssignability()
{
    // For an internal parameter the mere presence of midiassignable is an error, even with the
    // value "0", unless the context allows assignable internal parameters.
    if (!mContext.mIsVst && !mContext.mAllowAssignableInternalParam) {
        if (Has(kMidiAssignable))
            Fail("An internal parameter cannot be midiassignable : " + mDescriptor.mName, __LINE__);
        SetFlag(ParamFlags::kMidiAssignable, false);
        return;
    }
    // An explicit attribute wins over the context's default. When the context's default is
    // assignable, the descriptor's initial flag is kept.
    if (Has(kMidiAssignable))
        SetFlag(ParamFlags::kMidiAssignable, Bool(kMidiAssignable));
    else if (!mContext.mMidiAssignableByDefault)
        SetFlag(ParamFlags::kMidiAssignable, false);
}

void ParameterNodeReader::ReadKnobMapping()
{
    ContentLoader::MappingAttributes attributes;
    attributes.mTagName = std::string(NameOf(&mNode));
    attributes.mMapping = Get(kMapping);
    attributes.mMin = Get(kMappingMin);
    attributes.mMax = Get(kMappingMax);
    attributes.mPrecision = Get(kMappingPrecision);
    attributes.mPrecisionFineTune = Get(kMappingPrecisionFineTune);
    attributes.mFlipped = Get(kMappingFlipped);
    attributes.mTable = Get(kMappingTable);
    std::optional<MappingTools::PotardMappingVariant> mapping =
        ContentLoader::BuildMapping(attributes, mDescriptor.mName, mInfo);
    // Moving the content out leaves the optional engaged, so mapping.has_value() below still tells
    // whether the element had a mapping of its own.
    if (mapping)
        mDescriptor.mMapping = std::move(*mapping);
    else if (mNode.first_node("mapping") != nullptr)
        mDescriptor.mVersionedDefinitions.reserve(3);
    ContentLoader::ReadVersionedMappings(&mNode, mDescriptor.mName, mapping.has_value(), mInfo, mDescriptor);
}

void ParameterNodeReader::ReadDefaultValue()
{
    const std::string& name = mDescriptor.mName;
    // The three ways to give a default exclude each other; the two tests together cover every
    // pair.
    if (Has(kDefaultValNorm) && Has(kDefaultValNormEval))
        Fail("Param " + name + ": can't have both defaultvalnorm and defaultvalnormeval.", __LINE__);
    if ((Has(kDefaultValNorm) || Has(kDefaultValNormEval)) && Has(kDefaultValMapped))
        Fail("Param " + name + ": can't have both defaultvalnorm and defaultvalmapped.", __LINE__);

    if (Has(kDefaultValMapped)) {
        ContentLoader::ApplyMappedDefaultValue(ValueOf(Get(kDefaultValMapped)), mDescriptor);
        return;
    }
    // Without any of the three, a default set by a list or by data stays in place.
    if (!Has(kDefaultValNorm) && !Has(kDefaultValNormEval))
        return;
    // defaultvalnorm goes through atof, which reads "1/2" as 1; only defaultvalnormeval is
    // evaluated as an expression with the file's constants.
    const float value = Has(kDefaultValNorm) ? Normalised(kDefaultValNorm, std::atof(Text(kDefaultValNorm).c_str()))
                                             : Normalised(kDefaultValNormEval, Expression(kDefaultValNormEval));
    mDescriptor.mDefaultValue = ParamValue::FromFloat(value);
    mDescriptor.mResetValueNorm = value;
}

// --- Host flags ----------------------------------------------------------------------------------

void ParameterNodeReader::ReadHostFlags()
{
    const std::string& name = mDescriptor.mName;
    int exclusive = 0;
    // Presence counts here, whatever the value. automatable is the exception: it counts only as 1,
    // so automatable="0" may stand next to one of the others.
    for (const Attr attribute : {kBypass, kVstNoFlag, kMidiCc, kIsMeterValue, kIsProgramChange})
        exclusive += Has(attribute) ? 1 : 0;
    if (Has(kAutomatable) && StringUtils::ToIntLikeAtoi(ValueOf(Get(kAutomatable))) == 1)
        ++exclusive;
    if (exclusive > 1)
        Fail("Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.", __LINE__);

    int32_t& flags = mDescriptor.mVstFlags;
    if (!mContext.mIsVst) {
        if (exclusive > 0)
            Fail("Internal parameter " + name + " can't have vst flags.", __LINE__);
        flags = VstFlags::kNone;
    }
    if (Has(kVstNoFlag)) {
        // Compared as text, so only the exact value "1" is accepted. The midicc and metervalue
        // tests below are looser and refuse only "0".
        if (Text(kVstNoFlag) != "1")
            Fail("Useless parameters vstnoflag", __LINE__);
        flags = VstFlags::kNone;
    }
    if (Has(kBypass)) {
        if (Text(kBypass) != "1")
            Fail("Useless parameters bypass", __LINE__);
        flags = VstFlags::kBypass | VstFlags::kCanAutomate;
    }
    if (Has(kAutomatable)) {
        // A non-zero value changes nothing and is only logged. Zero makes the parameter read-only,
        // except in Studio One, where just the automation bit is removed and the other flags stay.
        if (!IsZeroWhenTruncated(Expression(kAutomatable)))
            CSingleton<CLog>::GetInstance()->LogArgs(kCategory, CLog::kNotice,
                                                     "Useless parameters CanAutomate for param ", name);
        else if (mContext.mHostType == kStudioOneHostType)
            flags &= ~VstFlags::kCanAutomate;
        else
            flags = VstFlags::kReadOnly;
    }
    if (Has(kMidiCc)) {
        if (Text(kMidiCc) == "0")
            Fail("Useless parameters IsMidiCCHelper", __LINE__);
        flags = VstFlags::kMidiController;
    }
    if (Has(kIsMeterValue)) {
        if (Text(kIsMeterValue) == "0")
            Fail("Useless parameters metervalue", __LINE__);
        flags = VstFlags::kMeter;
        // A meter is an output, so it is kept out of states and presets and does not mark the
        // preset as modified.
        SetFlag(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset, false);
        SetFlag(ParamFlags::kNotSetModified, true);
    }
    // A false value leaves the flags alone, although the attribute has already been counted as
    // exclusive above.
    if (Has(kIsProgramChange) && Bool(kIsProgramChange))
        flags = VstFlags::kProgramChange;
}

// --- Save, load and history flags --------------------------------------------------------------

void ParameterNodeReader::ReadSaveFlags()
{
    constexpr uint64_t kSaved = ParamFlags::kSavedInState | ParamFlags::kSavedInPreset;
    // Order matters in this method: the broad attributes come first and the precise ones after
    // them. savedinpreffile="1" with savedinpreset="1" ends up saved in the preference file and
    // the preset, but not in the state.
    if (Has(kSavedInPrefFile)) {
        if (ConstantBool(kSavedInPrefFile)) {
            SetFlag(kSaved, false);
            SetFlag(ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified, true);
        } else {
            SetFlag(ParamFlags::kSavedInPrefFile, false);
        }
    }
    if (Has(kNotSetModified)) {
        if (ConstantBool(kNotSetModified)) {
            SetFlag(kSaved, false);
            SetFlag(ParamFlags::kNotSetModified, true);
        } else {
            // Gives back only this one bit. After savedinpreffile="1", notsetmodified="0" makes
            // changes count as modifications again, but the state and preset bits stay cleared.
            SetFlag(ParamFlags::kNotSetModified, false);
        }
    }
    ReadConstantFlag(kSavedInState, ParamFlags::kSavedInState);
    ReadConstantFlag(kSavedInPreset, ParamFlags::kSavedInPreset);
    ReadConstantFlag(kSavedInPresetIfUserChangeMacro, ParamFlags::kSavedInPresetOnMacroChange);
    ReadConstantFlag(kHistoryIgnoreFromUi, ParamFlags::kGuiChangesOutOfUndo);
    ReadConstantFlag(kHistoryIgnoreFromProcessor, ParamFlags::kEngineChangesOutOfUndo);
    ReadFlag(kIgnoreOnLoad, ParamFlags::kIgnoreOnLoad);
    ReadFlag(kResetOnLoad, ParamFlags::kResetOnLoad);
    if (Has(kEngineListener))
        mDescriptor.mEngineListener = Bool(kEngineListener);
    if (Has(kCanLoseMessageFromProcessor))
        mDescriptor.mCanLoseMessageFromProcessor = Bool(kCanLoseMessageFromProcessor);
}

void ParameterNodeReader::ReadOptimizedFlags()
{
    const std::string& name = mDescriptor.mName;
    // Tests the flag, not the attribute, so a flag the descriptor had from the start counts too.
    const bool ignoredOnLoad = mDescriptor.HasFlag(ParamFlags::kIgnoreOnLoad);
    if (!Has(kOptimizeSaveLoad)) {
        ReadFlag(kOptimizeSave, ParamFlags::kOptimizedSave);
        if (Has(kOptimizeLoad)) {
            // Presence decides: optimizeload="0" is refused as well on a parameter ignored on
            // load. optimizesave has no such conflict.
            if (ignoredOnLoad)
                Fail(name + ": Can't have optimizeload and ignoreonload on a parameter.", __LINE__);
            SetFlag(ParamFlags::kOptimizedLoad, Bool(kOptimizeLoad));
        }
        return;
    }
    if (Has(kOptimizeSave))
        Fail(name + ": Can't have optimizesave if optimizesaveload is present.", __LINE__);
    if (Has(kOptimizeLoad))
        Fail(name + ": Can't have optimizeload if optimizesaveload is present.", __LINE__);
    if (ignoredOnLoad)
        Fail(name + ": Can't have optimizeload and ignoreonload on a parameter.", __LINE__);
    // One value drives both bits, which is why the two separate attributes are refused above
    // instead of being merged.
    SetFlag(ParamFlags::kOptimizedSave | ParamFlags::kOptimizedLoad, Bool(kOptimizeSaveLoad));
}

void ParameterNodeReader::ReadAudioSample()
{
    const std::string& name = mDescriptor.mName;
    if (Has(kIsAudioSampleObject) && Bool(kIsAudioSampleObject)) {
        using JuceOndrelLib::ISamplesManager;
        // A declared default is relative to samples folder 0; without one the path is empty and absolute.
        constexpr int32_t kDeclaredDefault = 0;
        constexpr int32_t kNoDefault = 255;
        const ISamplesManager::AudioSample sample =
            Has(kDefaultSamplePath)
                ? ISamplesManager::AudioSample(Text(kDefaultSamplePath), kDeclaredDefault, 0)
                : ISamplesManager::AudioSample("", kNoDefault, ISamplesManager::kAbsolutePath);
        // The default is stored in serialised form, so its size depends on the path; that is why
        // the variable-size flag is set along with the object flag.
        const std::string bytes = ISamplesManager::SerializeAudioSample(sample);
        mDescriptor.mDefaultValue = ParamValue::FromData(bytes.data(), bytes.size());
        SetFlag(ParamFlags::kAudioSampleObject | ParamFlags::kVariableSizeData, true);
        // The same rule that ReadVariableSize applies, repeated because the flag is set here
        // without passing through that method.
        if (mDescriptor.mProcessorTarget != ProcessorTarget::kNotSent)
            Fail(name + ": audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"",
                 __LINE__);
        return;
    }
    // Reached only when the parameter is not a sample object; if both attributes are true, the
    // object wins and this one is not read.
    if (Has(kIsAudioSamplePath) && Bool(kIsAudioSamplePath)) {
        if (Has(kDefaultSamplePath))
            Fail(name + ": default_sample_path must be on the audio_sample_object, not on the audio_sample_path.",
                 __LINE__);
        SetFlag(ParamFlags::kAudioSamplePath, true);
        // The path record has a fixed size, so no variable-size flag is set and the parameter may
        // be sent to the processor.
        mDescriptor.mDefaultValue = ParamValue::FromData(nullptr, kAudioSamplePathSize);
    }
}

} // namespace Ondrel::WrapperLib
