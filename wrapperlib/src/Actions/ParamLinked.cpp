#include "Actions/ParamLinked.h"

#include "log/CException.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "PresetManager/PresetManager.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <utility>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;

bool Flag(const Node& node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute(name);
    return attribute != nullptr &&
           xml_tools::GetBoolAttributeValue(attribute->value(), std::string_view(node.name(), node.name_size()), name);
}

[[noreturn]] void Fail(const std::string& message)
{
    throw CException(message, __FILE__, __LINE__);
}

// The processor host sends the host's changes of a reversed member of part 1 or 2 to its
// master as 1 - v: the member's record (shared by every part holding the instrument, so
// kept without the part) names the master.
void RecordReverseMaster(BaseController& controller, uint32_t member, uint32_t master)
{
    ParameterDescriptors* table = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(
        controller.GetSlotEngineId(ParamIds::GetPart(member)));
    if (table == nullptr)
        return;
    const auto withinInstrument = [](uint32_t id) {
        return ParamIds::Make(0, ParamIds::GetIndex(id), ParamIds::IsInternal(id));
    };
    table->SetReverseMasterId(withinInstrument(member), withinInstrument(master));
}

// The master of a reversed member of part 1 or 2, none for any other member.
std::optional<uint32_t> CheckMember(const ParamLinked::LinkedParam& member,
                                    const std::vector<ParamLinked::LinkedParam>& before, BaseController& controller)
{
    const ParameterDescriptor& descriptor = controller.GetParamDescriptor(member.mParamId);
    const uint32_t part = ParamIds::GetPart(member.mParamId);
    if (part >= 1 && member.mReverse) {
        if (descriptor.mProcessorTarget != ProcessorTarget::kNotSent)
            Fail("Reversed ParamLinked must be used with vst non transmitted to processor only");
        if ((descriptor.mVstFlags & VstFlags::kCanAutomate) != 0)
            Fail("Reversed ParamLinked must be used with vst non automatable only");
        const auto master =
            std::find_if(before.begin(), before.end(), [](const auto& entry) { return entry.mMaster; });
        if (master == before.end())
            Fail("Reversed ParamLinked must be associated with a master parameter");
        return master->mParamId;
    }
    if (part == 0 && !ParamIds::IsInternal(member.mParamId))
        Fail("ParamLinked must be used with internal parameters only");
    return std::nullopt;
}

} // namespace

ParamLinked::ParamLinked(std::vector<LinkedParam> params, uint32_t linkParamId, bool unidirectional,
                         BaseController* controller)
    : mLinkParamId(linkParamId), mParams(std::move(params)), mController(controller),
      mLinkActive(linkParamId == ParamIds::kInvalid), mUnidirectional(unidirectional)
{
    if (mLinkParamId != ParamIds::kInvalid)
        mController->GetParamInterface(mLinkParamId, this);
    for (const LinkedParam& member : mParams)
        mController->GetParamInterface(member.mParamId, this);
}

std::unique_ptr<ParamLinked> ParamLinked::Create(const rapidxml::xml_node<char>& node, const std::string& /*tag*/,
                                                 const ParamNameToId& nameToId, BaseController* controller,
                                                 JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    if (Flag(node, "polyvane"))
        return nullptr;
    uint32_t link = ParamIds::kInvalid;
    if (const rapidxml::xml_attribute<char>* linkName = node.first_attribute("link")) {
        link = nameToId(shared.ReplaceConstants(linkName->value()));
        if (link == ParamIds::kInvalid || !controller->GetParamDescriptor(link).mDefaultValue.IsFloat())
            Fail("[ParamLinked] Link param must be a float param");
    }
    const bool unidirectional =
        XMLUtils::GetOptionalBoolAttribute("unidirectional", &node, nullptr, shared.mNumericConstants)
            .value_or(false);
    std::vector<LinkedParam> params;
    std::vector<std::pair<uint32_t, uint32_t>> reverseMasters; // (member, master)
    for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        if (tag != "param")
            Fail("[ParamLinked] Unknown node " + tag);
        const std::string name = XMLUtils::GetRequiredAttributeString(shared, "name", child);
        const LinkedParam member{nameToId(name), Flag(*child, "reverse"), Flag(*child, "master")};
        if (member.mParamId == ParamIds::kInvalid)
            Fail("[ParamLinked] param not found: " + name);
        const std::optional<uint32_t> master = CheckMember(member, params, *controller);
        if (member.mReverse && link != ParamIds::kInvalid)
            Fail("[ParamLinked] reverse and link_param does not work well together");
        if (master)
            reverseMasters.emplace_back(member.mParamId, *master);
        params.push_back(member);
    }
    if (params.empty())
        Fail("[ParamLinked] Found no parameters to link ");
    // Only a group that is built tells the processor host of its reversed members.
    for (const auto& [member, master] : reverseMasters)
        RecordReverseMaster(*controller, member, master);
    return std::make_unique<ParamLinked>(std::move(params), link, unidirectional, controller);
}

const ParamLinked::LinkedParam* ParamLinked::FirstEntry(uint32_t id) const
{
    const auto found =
        std::find_if(mParams.begin(), mParams.end(), [&](const LinkedParam& entry) { return entry.mParamId == id; });
    return found != mParams.end() ? &*found : nullptr;
}

void ParamLinked::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    // The action's own writes come back here, and so does anything they set off.
    if (mBusyParamId)
        return;
    const LinkedParam* entry = FirstEntry(id);
    if (mUnidirectional && entry != nullptr && !entry->mMaster)
        return;
    mBusyParamId = id;
    PresetManager* manager = mController->GetPresetManager();
    // A load's first step writes the preset's values one by one: the members must not drive
    // the group there either, or the last of them would win over the master.
    const bool loading = manager != nullptr && (manager->IsPresetLoading() || manager->IsPresetLoadStep1Running());
    if (loading && id == mLinkParamId)
        mLinkActive = value.GetFloat() > 0.0f;
    if (!loading || (entry != nullptr && entry->mMaster)) {
        if (id == mLinkParamId)
            SwitchLink(value, source);
        else if (mLinkActive)
            Propagate(id, value, source);
    }
    mBusyParamId.reset();
}

void ParamLinked::SwitchLink(const ParamValue& value, uint32_t source)
{
    if (!value.IsFloat()) {
        value.GetFloat(); // logs the data value
        mLinkActive = false;
        return;
    }
    const bool active = value.GetFloat() > 0.0f;
    if (active == mLinkActive)
        return;
    mLinkActive = active;
    if (!active)
        return;
    // Switched on: the group takes the first member's value, reversed members as it is.
    const float first = mController->GetParamNormalizedValue(mParams.front().mParamId);
    for (const LinkedParam& member : mParams) {
        mController->BeginEdit(BaseController::kSourceController, member.mParamId);
        ParamValue written = ParamValue::FromFloat(first);
        mController->SetParamValue(static_cast<int32_t>(source), member.mParamId, written);
        mController->EndEdit(BaseController::kSourceController, member.mParamId);
    }
}

void ParamLinked::Propagate(uint32_t id, const ParamValue& value, uint32_t source)
{
    const auto last = std::find_if(mParams.rbegin(), mParams.rend(),
                                   [&](const LinkedParam& entry) { return entry.mParamId == id; });
    const bool reverse = last != mParams.rend() && last->mReverse;
    // Loads, states, restored values and display writes are no gesture of the user's.
    const bool quiet = mController->IsPresetLoadingFlag() || mController->IsBusy() ||
                       source == static_cast<uint32_t>(BaseController::kSourceStoreOnly) ||
                       source == static_cast<uint32_t>(BaseController::kSourceLockedRestore) ||
                       source == static_cast<uint32_t>(BaseController::kSourcePropagation);
    const float moved = value.GetFloat();
    for (const LinkedParam& member : mParams) {
        if (member.mParamId == id)
            continue;
        if (!quiet)
            mController->BeginEdit(BaseController::kSourceController, member.mParamId);
        ParamValue written = ParamValue::FromFloat(member.mReverse != reverse ? 1.0f - moved : moved);
        mController->SetParamValueIfChanged(static_cast<int32_t>(source), member.mParamId, written);
        if (!quiet)
            mController->EndEdit(BaseController::kSourceController, member.mParamId);
    }
}

void ParamLinked::ReapplyLinks()
{
    for (const LinkedParam& member : mParams)
        ParamChangedNotification(member.mParamId,
                                 ParamValue::FromFloat(mController->GetParamNormalizedValue(member.mParamId)),
                                 static_cast<uint32_t>(BaseController::kSourceLockedRestore));
}

} // namespace Ondrel::WrapperLib
