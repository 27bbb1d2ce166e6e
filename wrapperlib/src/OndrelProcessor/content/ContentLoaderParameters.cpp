// The parameter sections of contents files: the walk over param, block, if
// and xmlfile_parameters elements, its counting pass, and the insertion of
// parameters into the instrument's tables.
#include "ContentLoader.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "OndrelProcessor/exchange/BlockContext.h"
#include "ContentReading.h"
#include "OndrelProcessor/exchange/ParameterBlock.h"
#include "ParameterNodeReader.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptors.h"
#include "VST3/host/HostDetection.h"
#include "xml/XmlDocument.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

using namespace ContentReading;

namespace {

constexpr const char* kCategory = "description";
constexpr int kProgramCount = 128;

CLog& Logger()
{
    return *CSingleton<CLog>::GetInstance();
}

// The host does not change during the process.
int CurrentHostType()
{
    static const int hostType = HostDetection::GetHostType();
    return hostType;
}

// Counts beyond the id layout's part stride cannot be addressed; refusing them
// here also keeps a block count from multiplying into an endless walk.
unsigned CheckedCount(uint64_t count, const Node* element)
{
    if (count > ParamIds::kPartStride)
        throw CException("Too many parameters under " + std::string(NameOf(element)) + ": more than " +
                             std::to_string(ParamIds::kPartStride),
                         __FILE__, __LINE__);
    return static_cast<unsigned>(count);
}

} // namespace

ParameterDescriptor ContentLoader::ReadParameterNode(const Node* node, SPredefinedInfo& info, bool isVst,
                                                     const BlockContext& block, const std::string& mainProcessorName,
                                                     bool allowAssignableInternalParam, bool midiAssignableByDefault)
{
    ParameterNodeContext context;
    context.mIsVst = isVst;
    context.mBlock = block;
    context.mMainProcessorName = mainProcessorName;
    context.mAllowAssignableInternalParam = allowAssignableInternalParam;
    context.mMidiAssignableByDefault = midiAssignableByDefault;
    context.mHostType = CurrentHostType();
    return ParameterNodeReader(*node, info, context).Read();
}

void ContentLoader::InsertParameter(ParametersParsingHelper& helper, ParameterDescriptor&& descriptor)
{
    if (descriptor.mDisplayName.empty())
        descriptor.mDisplayName = descriptor.mName;
    ParameterDescriptors& descriptors = *helper.mDescriptors;
    if (!helper.mAddToVstList) {
        const auto index = static_cast<uint32_t>(descriptors.GetInternalDescriptors().size());
        descriptors.AddParameter(std::move(descriptor), ParamIds::kInternalFlag | index);
        return;
    }
    const bool automatable = (descriptor.mVstFlags & VstFlags::kCanAutomate) != 0;
    if (automatable && !helper.mAutomatableAllowed)
        throw CException("Parameter " + descriptor.mName +
                             " can't be automatable because the previous parameter  is non automatable.",
                         __FILE__, __LINE__);
    if (!automatable)
        helper.mAutomatableAllowed = false;
    descriptors.AddParameter(std::move(descriptor), static_cast<uint32_t>(descriptors.GetVstDescriptors().size()));
}

void ContentLoader::InsertParameter(ParametersParsingHelper& helper, const ParameterDescriptor& descriptor)
{
    InsertParameter(helper, ParameterDescriptor(descriptor));
}

ParameterDescriptor ContentLoader::MakeProgramChangeParameter(ParametersParsingHelper& helper, int channel)
{
    ParameterDescriptor descriptor;
    descriptor.mName = "VST_ProgramChange_" + std::to_string(channel);
    descriptor.mDisplayName = descriptor.mName;
    descriptor.mDefaultValue = ParamValue::FromFloat(0.0f);
    descriptor.mVstFlags = VstFlags::kProgramChange;
    descriptor.mProcessorTarget = ProcessorTarget::kNotSent;
    descriptor.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable);
    descriptor.mFlags |= ParamFlags::kIgnoreOnLoad;
    descriptor.mHasItemList = true;
    // Owned by the descriptors from the start, then filled.
    ItemList* programs = helper.mDescriptors->NewItemList();
    programs->mItemNames.reserve(kProgramCount);
    for (int program = 0; program < kProgramCount; ++program)
        programs->mItemNames.push_back(std::to_string(program));
    descriptor.mItemList = programs;
    return descriptor;
}

void ContentLoader::ReadAndInsertParamsTags(const Node* element, SPredefinedInfo& info, ParametersParsingHelper& helper,
                                            const BlockContext& block)
{
    Logger().LogArgs(kCategory, CLog::kInfo, "ReadAndInsertParamsTags ", NameOf(element),
                     ", inBlockNodeName:", block.mBlockNodeName);
    const NestingScope nesting(info, NameOf(element));
    for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
        const std::string_view tag = NameOf(child);
        if (tag == "param") {
            ParameterDescriptor descriptor =
                ReadParameterNode(child, info, helper.mAddToVstList, block, helper.mMainProcessorName,
                                  helper.mAllowAssignableInternalParam, helper.mMidiAssignableByDefault);
            if (descriptor.mName == "PluginEnabled")
                Logger().LogArgs(kCategory, CLog::kWarning,
                                 "Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider "
                                 "removing it.");
            helper.OnParameterRead(descriptor, child);
            InsertParameter(helper, std::move(descriptor));
        } else if (tag == "block") {
            const ParameterBlock repeated(*child, info);
            for (int instance = 0; instance < repeated.GetInstanceCount(); ++instance)
                ReadAndInsertParamsTags(child, info, helper, repeated.MakeInstanceContext(instance, block));
        } else if (tag == "if") {
            if (EvaluateIfCondition(child, info))
                ReadAndInsertParamsTags(child, info, helper, block);
        } else if (tag == "xmlfile_parameters") {
            std::string canonicalPath;
            const xml_tools::XmlDocument& included = LoadIncludedXmlFile(child->first_attribute(), info, canonicalPath);
            const CurrentFilePathScope scope(info, canonicalPath);
            ReadItemLists(included.Root(), info, false);
            ReadMappingTables(included.Root(), info);
            ReadAndInsertParamsTags(included.Root(), info, helper, block);
        } else if (tag != "constants" && tag != "item_list" && tag != "mapping-table") {
            // Read only at the root of a file, never inside a section.
            throw CException("Node not enabled " + std::string(tag) + " under parent " + std::string(NameOf(element)),
                             __FILE__, __LINE__);
        }
    }
}

unsigned ContentLoader::CountParamsTags(const Node* element, CountMemo& countMemo, SPredefinedInfo& info)
{
    // An element counted before (an included file met again) has had its constants read already.
    if (const auto known = countMemo.find(element); known != countMemo.end())
        return known->second;
    const NestingScope nesting(info, NameOf(element));
    uint64_t count = 0;
    for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
        const std::string_view tag = NameOf(child);
        if (tag == "param") {
            ++count;
        } else if (tag == "block") {
            const auto instances = static_cast<uint64_t>(ParameterBlock::ReadInstanceCount(*child, info));
            // Each instance is walked even when it holds nothing: it counts as
            // one at least, so that an empty block cannot ask for an endless walk.
            // Both factors are below 2^32: the product fits.
            count += instances * std::max<uint64_t>(CountParamsTags(child, countMemo, info), 1);
        } else if (tag == "if") {
            if (EvaluateIfCondition(child, info))
                count += CountParamsTags(child, countMemo, info);
        } else if (tag == "xmlfile_parameters") {
            std::string canonicalPath;
            const xml_tools::XmlDocument& included = LoadIncludedXmlFile(child->first_attribute(), info, canonicalPath);
            const CurrentFilePathScope scope(info, canonicalPath);
            // An unsupported constant in an included file only ends that file's constants.
            ParseConstants(included.Root(), info);
            count += CountParamsTags(included.Root(), countMemo, info);
        }
        CheckedCount(count, element);
    }
    const unsigned total = CheckedCount(count, element);
    countMemo[element] = total;
    return total;
}

} // namespace Ondrel::WrapperLib
