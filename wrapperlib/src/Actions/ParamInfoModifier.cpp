#include "Actions/ParamInfoModifier.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"

#include <cmath>
#include <cstdlib>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;

const char* Text(const Node& node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute(name);
    return attribute != nullptr ? attribute->value() : nullptr;
}

// The mapping reader of the contents file over a copy of the build's constants.
class MappingReadContext {
public:
    MappingReadContext(const JuceOndrelLib::DeclarativeUI::SShared& shared, BaseController& controller)
    {
        for (const auto& [name, value] : shared.mNumericConstants)
            mInfo.mArithmeticConstants[name] = value;
        for (const auto& [name, value] : shared.mStringConstants)
            mInfo.mStringConstants[name] = value;
        // Tables named by "mapping-table" are the part's instrument's.
        mInfo.mDescriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(
            controller.GetSlotEngineId(static_cast<uint32_t>(shared.mSlotIndex)));
    }
    std::optional<MappingTools::PotardMappingVariant> Read(const Node& child, const std::string& name)
    {
        return ContentLoader::ReadMappingAttributes(&child, name, mInfo);
    }

private:
    ContentLoader::SPredefinedInfo mInfo;
};

ParamInfoModifier::ParamInfo ReadChild(const Node& child, JuceOndrelLib::DeclarativeUI::SShared& shared,
                                       MappingReadContext& mappings)
{
    ParamInfoModifier::ParamInfo info;
    info.mName = XMLUtils::GetRequiredAttributeString(shared, "name", &child);
    info.mResetOnChange = child.first_attribute("reset_on_change") != nullptr;
    info.mMapping = mappings.Read(child, info.mName);
    const char* normalised = Text(child, "defaultvalnorm");
    const char* mapped = Text(child, "defaultvalmapped");
    if (normalised != nullptr && mapped != nullptr)
        throw CException("Param " + info.mName + ": can't have both defaultvalnorm and defaultvalmapped.", __FILE__,
                         __LINE__);
    if (mapped != nullptr) {
        if (!info.mMapping)
            throw CException("Param " + info.mName + ": can't defaultvalmapped without a mapping.", __FILE__,
                             __LINE__);
        info.mDefaultValue = ContentLoader::NormalizeMappedDefault(mapped, *info.mMapping, info.mName);
    } else if (normalised != nullptr) {
        info.mDefaultValue = static_cast<float>(std::atof(normalised));
    }
    if (const char* unit = Text(child, "unit"))
        info.mUnit = unit;
    return info;
}

} // namespace

ParamInfoModifier::ParamInfoModifier(uint32_t sourceId, uint32_t destinationId, std::vector<ParamInfo> infos,
                                     BaseController* controller)
    : mInfos(std::move(infos)), mController(controller), mParamIds{sourceId, destinationId}
{
    mController->GetParamInterface(sourceId, this);
}

std::unique_ptr<ParamInfoModifier> ParamInfoModifier::Create(const rapidxml::xml_node<char>& node,
                                                             const std::string& /*tag*/,
                                                             const ParamNameToId& nameToId,
                                                             BaseController* controller,
                                                             JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    const uint32_t source = nameToId(XMLUtils::GetRequiredAttributeString(shared, "src", &node));
    const std::string destinationName = XMLUtils::GetRequiredAttributeString(shared, "dest", &node);
    const uint32_t destination = nameToId(destinationName);
    if (destination == ParamIds::kInvalid)
        throw CException("[DISCRETE PARAM CONVERTER] Unknown param " + destinationName, __FILE__, __LINE__);
    MappingReadContext mappings(shared, *controller);
    std::vector<ParamInfo> infos;
    // The children as written: one per item of the source, no control elements.
    for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        if (tag != "child")
            throw CException("[DISCRETE PARAM CONVERTER] Unknown node " + tag, __FILE__, __LINE__);
        infos.push_back(ReadChild(*child, shared, mappings));
    }
    return std::make_unique<ParamInfoModifier>(source, destination, std::move(infos), controller);
}

const ParamInfoModifier::ParamInfo* ParamInfoModifier::SelectInfo(const ParamValue& value)
{
    const ParameterDescriptor& descriptor = mController->GetParamDescriptor(mParamIds[0]);
    const size_t items = descriptor.mItemList != nullptr ? descriptor.mItemList->mItemNames.size() : 0;
    const float position = (static_cast<float>(items) - 1.0f) * value.GetFloat();
    // Truncated toward zero; a position with no integer counts as past the children.
    const long long index = std::isfinite(position) && std::fabs(position) < 1e15f
                                ? static_cast<long long>(position)
                                : static_cast<long long>(mInfos.size());
    if (index >= 0 && index < static_cast<long long>(mInfos.size()))
        return &mInfos[static_cast<size_t>(index)];
    if (mReportedIndexes.insert(index).second)
        OLOG("parameters", CLog::kError, "[DISCRETE PARAM CONVERTER] no child for index ", index);
    return nullptr;
}

void ParamInfoModifier::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t /*source*/)
{
    if (mController == nullptr || mParamIds.size() != 2 || id != mParamIds[0])
        return;
    const ParamInfo* info = SelectInfo(value);
    if (info == nullptr)
        return;
    const uint32_t destination = mParamIds[1];
    mController->SetParamDisplayName(destination, info->mName);
    if (info->mMapping)
        mController->SetParamMapping(destination, *info->mMapping);
    if (info->mUnit)
        mController->SetParamUnits(destination, *info->mUnit);
    if (info->mDefaultValue)
        mController->SetParamDefaultValue(destination, *info->mDefaultValue);
    if (info->mResetOnChange && info->mDefaultValue) {
        ParamValue reset = ParamValue::FromFloat(*info->mDefaultValue);
        mController->SetParamValue(BaseController::kSourceController, destination, reset);
    }
}

} // namespace Ondrel::WrapperLib
