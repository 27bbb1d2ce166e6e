#include "Actions/ParamForcer.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Params/ParamIds.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"

#include <cmath>
#include <cstdlib>

namespace Ondrel::WrapperLib {

ParamForcer::ParamForcer(float value, std::vector<uint32_t> paramIds, BaseController* controller)
    : mValue(value), mParamIds(std::move(paramIds)), mController(controller),
      mSourceTag(static_cast<uint32_t>(controller->TakeSourceTag()))
{
    for (const uint32_t id : mParamIds)
        mController->GetParamInterface(id, this);
}

std::vector<uint32_t> ParamForcer::ReadParamList(const rapidxml::xml_node<char>& node, const ParamNameToId& nameToId,
                                                 JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    std::vector<uint32_t> ids;
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        const_cast<rapidxml::xml_node<char>*>(&node), shared, "multiple_params",
        [&](rapidxml::xml_node<char>* child) {
            const uint32_t id = nameToId(XMLUtils::GetRequiredAttributeString(shared, "param", child));
            if (id == ParamIds::kInvalid)
                throw CException("ParamForcer: unknown param ", __FILE__, __LINE__);
            ids.push_back(id);
        },
        0);
    return ids;
}

std::unique_ptr<ParamForcer> ParamForcer::Create(const rapidxml::xml_node<char>& node, const std::string& /*tag*/,
                                                 const ParamNameToId& nameToId, BaseController* controller,
                                                 JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    std::vector<uint32_t> ids = ReadParamList(node, nameToId, shared);
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute("val");
    if (attribute == nullptr)
        throw CException("ParamForcer: you must specify a val ", __FILE__, __LINE__);
    // As written, no constants: the longest leading decimal number, 0 for none.
    const auto value = static_cast<float>(std::strtod(std::string(attribute->value(), attribute->value_size()).c_str(),
                                                      nullptr));
    if (!(value >= 0.0f && value <= 1.0f))
        throw CException("ParamForcer: val attribute's value must be 0 <= x <= 1, but is " + std::to_string(value),
                         __FILE__, __LINE__);
    return std::make_unique<ParamForcer>(value, std::move(ids), controller);
}

void ParamForcer::ParamChangedNotification(uint32_t id, const ParamValue& /*value*/, uint32_t source)
{
    if (source == mSourceTag)
        return;
    // Also when the value is already the forced one: the write is what the forcer promises.
    ParamValue forced = ParamValue::FromFloat(mValue);
    mController->SetParamValue(static_cast<int32_t>(mSourceTag), id, forced);
}

} // namespace Ondrel::WrapperLib
