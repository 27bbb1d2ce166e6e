// The vst and internal sections of a contents file, with the reserved and
// automatic parameters added around the declared ones in a fixed order, so
// that every instrument's parameter ids follow the same layout.
#include "ContentLoader.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "OndrelProcessor/exchange/BlockContext.h"
#include "ContentReading.h"
#include "ProcessorDescriptors.h"
#include "ReservedParameters.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptors.h"
#include "files/PathUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <sstream>
#include <string>

namespace Ondrel::WrapperLib {

using namespace ContentReading;

namespace {

constexpr const char* kCategory = "description";
// The instrument whose two preset-step parameters are unused.
constexpr const char* kUnusedPresetStepsInstrument = "Ivorine V";
constexpr int kPitchBend = 129;
constexpr int kAfterTouch = 128;
constexpr int kBrightness = 74;
constexpr int kAllChannels = -1;
// Host-visible parameters added after the first layout: their host ids follow every reserved and
// helper parameter's.
constexpr const char* kAddedSection = "vst_added";
constexpr const char* kFirstHostIdAttribute = "first_host_id";

CLog& Logger()
{
    return *CSingleton<CLog>::GetInstance();
}

// The section's node if the file has one; never repeated.
const ContentLoader::Node* OptionalSingleNode(const ContentLoader::Node* root, const char* name)
{
    const ContentLoader::Node* node = root->first_node(name);
    if (node != nullptr && node->next_sibling(name) != nullptr)
        throw CException(std::string("Only one ") + name + " node is allowed", __FILE__, __LINE__);
    return node;
}

// The section's single node: required, and never repeated.
const ContentLoader::Node* RequireSingleNode(const ContentLoader::Node* root, const char* name)
{
    const ContentLoader::Node* node = OptionalSingleNode(root, name);
    xml_tools::CheckMandatoryNode(node, __FILE__, __LINE__, name, "");
    return node;
}

// The host-visible parameters up to the first one the host cannot automate.
void LogAutomatableParameters(const ParameterDescriptors& descriptors)
{
    if (!Logger().IsEnabled("parameters", CLog::kInfo))
        return;
    std::ostringstream lines;
    lines << "VST Parameters:\n";
    const std::vector<ParameterDescriptor>& parameters = descriptors.GetVstDescriptors();
    for (size_t index = 0; index < parameters.size(); ++index) {
        if ((parameters[index].mVstFlags & VstFlags::kCanAutomate) == 0)
            break;
        lines << index << ": " << parameters[index].mDisplayName << "\n";
    }
    Logger().LogArgs("parameters", CLog::kInfo, lines.str());
}

} // namespace

void ContentLoader::ReadVstAndInternalParameters()
{
    const Node* vst = RequireSingleNode(mRootNode, "vst");
    const Node* added = OptionalSingleNode(mRootNode, kAddedSection);
    const Node* internal = RequireSingleNode(mRootNode, "internal");

    ParameterDescriptors& descriptors = GetParameterDescriptors();
    std::unique_ptr<ParametersParsingHelper> helper = CreateParametersParsingHelper(
        &descriptors, true, mIsMainInstrument, mAllowAssignableInternalParam, mMidiAssignableByDefault);
    helper->mMainProcessorName = mMainProcessorName;

    const uint64_t reservedVst = ParameterDescriptors::kReservedVstCount +
                                 (mIsMainInstrument ? ReservedParameters::kMidiHelperCount : 0);
    uint64_t vstCount = reservedVst + CountParamsTags(vst, helper->mCountMemo, mPredefinedInfo);
    if (added != nullptr)
        vstCount += CountParamsTags(added, helper->mCountMemo, mPredefinedInfo);
    const uint64_t internalCount = ParameterDescriptors::kAutomaticInternalCount +
                                   CountParamsTags(internal, helper->mCountMemo, mPredefinedInfo);
    // Indices at or above the part stride would read as another part's ids.
    if (vstCount > ParamIds::kPartStride || internalCount > ParamIds::kPartStride)
        throw CException("Too many parameters: more than " + std::to_string(ParamIds::kPartStride) + " in a section",
                         __FILE__, __LINE__);
    descriptors.Reserve(vstCount, internalCount);

    ReadAndInsertParamsTags(vst, mPredefinedInfo, *helper, BlockContext{});
    if (mIsMainInstrument)
        LogAutomatableParameters(descriptors);

    Logger().LogArgs(kCategory, CLog::kInfo, "[XML] Init Vst Reserved parameters.");
    AddReservedVstParameters(*helper);
    const ReservedParameters::Insert insert = [&](const ParameterDescriptor& descriptor) {
        InsertParameter(*helper, descriptor);
    };
    ReservedParameters::AddMpeParameters(FindMainProcessor().mId, descriptors, insert);
    if (mIsMainInstrument) {
        descriptors.SetFirstMIDIHelper(static_cast<uint32_t>(descriptors.GetVstDescriptors().size()));
        ReservedParameters::AddMidiControllerHelpers(insert);
    }
    Logger().LogArgs(kCategory, CLog::kInfo, "[XML] Init Vst Reserved parameters done.");
    if (added != nullptr)
        ReadAddedParameters(*added, *helper);

    // The parameters MIDI controllers drive, wherever in the list they are.
    for (const auto& [name, controller] : ReservedParameters::MidiControllerHelperNames())
        descriptors.AddMidiChannelParams(name, controller);
    descriptors.AddMidiControllerParam("MPE_GlobalBrightness", kAllChannels, kBrightness);
    descriptors.AddMidiControllerParam("VST3_PitchBend", kAllChannels, kPitchBend);
    descriptors.AddMidiControllerParam("VST3_AfterTouch", kAllChannels, kAfterTouch);

    helper->mAddToVstList = false;
    helper->mAutomatableAllowed = true;
    ReadAndInsertParamsTags(internal, mPredefinedInfo, *helper, BlockContext{});
    AddAutomaticInternalParameters(*helper);
}

void ContentLoader::ReadAddedParameters(const Node& added, ParametersParsingHelper& helper)
{
    // The file names the host id its first added parameter takes: a layout that would move it (and
    // with it every id a host saved for them) is refused.
    ParameterDescriptors& descriptors = *helper.mDescriptors;
    const auto first = static_cast<uint32_t>(descriptors.GetVstDescriptors().size());
    const rapidxml::xml_attribute<>* stated = added.first_attribute(kFirstHostIdAttribute);
    if (stated == nullptr || std::string(stated->value()) != std::to_string(first))
        throw CException(std::string("The ") + kAddedSection + " parameters begin at host id " + std::to_string(first) +
                             ", the file states " + (stated != nullptr ? stated->value() : "none"),
                         __FILE__, __LINE__);
    descriptors.SetFirstAddedHostParam(first);
    ReadAndInsertParamsTags(&added, mPredefinedInfo, helper, BlockContext{});
}

void ContentLoader::AddReservedVstParameters(ParametersParsingHelper& helper)
{
    for (int channel = 0; channel < ReservedParameters::kChannelCount; ++channel)
        InsertParameter(helper, MakeProgramChangeParameter(helper, channel));
    const std::string baseName = PathUtils::RemoveExtension(PathUtils::GetFileName(mPredefinedInfo.mContentsFilePath));
    ReservedParameters::AddReservedVstParameters(
        baseName == kUnusedPresetStepsInstrument,
        [&](const ParameterDescriptor& descriptor) { InsertParameter(helper, descriptor); });
}

void ContentLoader::AddAutomaticInternalParameters(ParametersParsingHelper& helper)
{
    ParameterDescriptors& descriptors = *helper.mDescriptors;
    // Where the automatic parameters begin, however many the file declared.
    descriptors.SetFirstAutomaticInternalParam(static_cast<uint32_t>(descriptors.GetInternalDescriptors().size()));

    ReservedParameters::AutomaticSettings settings;
    settings.mMainProcessorId = FindMainProcessor().mId;
    settings.mPolyvaneParams = mPolyvaneParams;
    settings.mControllerNames = mControllerNames;
    ReservedParameters::AddAutomaticInternalParameters(
        settings, descriptors, [&](const ParameterDescriptor& descriptor) { InsertParameter(helper, descriptor); });
}

const ProcessorDescriptor& ContentLoader::FindMainProcessor() const
{
    const ProcessorDescriptors& processors = *CSingleton<ProcessorDescriptors>::GetInstance();
    const ProcessorDescriptor* main = processors.FindByInstanceName(mMainProcessorName);
    if (main == nullptr) {
        Logger().LogArgs(kCategory, CLog::kError, "ProcessorDescriptors: processor not found: ", mMainProcessorName);
        main = &processors.GetFallback();
    }
    if (main->mInstanceName.empty())
        throw CException("No main processor !", __FILE__, __LINE__);
    return *main;
}

} // namespace Ondrel::WrapperLib
