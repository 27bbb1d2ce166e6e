#include "Actions/ParamReseterOnLoad.h"

#include "DeclarativeUI/builder/SShared.h"
#include "Params/ParameterDescriptor.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {

ParamReseterOnLoad::ParamReseterOnLoad(uint32_t paramId, BaseController* controller)
    : PresetListenerAction(controller), mParamId(paramId)
{
}

std::unique_ptr<ParamReseterOnLoad> ParamReseterOnLoad::Create(const rapidxml::xml_node<char>& node,
                                                               const std::string& /*tag*/,
                                                               const ParamNameToId& nameToId,
                                                               BaseController* controller,
                                                               JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    // Substituted twice: a constant may hold the name of another constant.
    const std::string name = shared.ReplaceConstants(XMLUtils::GetRequiredAttributeString(shared, "param", &node));
    return std::make_unique<ParamReseterOnLoad>(nameToId(name), controller);
}

void ParamReseterOnLoad::OnCurrentPresetChanged()
{
    if (!mController->IsPresetLoadingFlag() || mController->IsStateBeingApplied())
        return;
    const float reset = mController->GetParamDescriptor(mParamId).mDefaultValue.GetFloat();
    // A parameter the load already left at its default is not written again: the
    // host would get an edit of a value that did not change.
    if (mController->GetParamNormalizedValue(mParamId) == reset)
        return;
    ParamValue value = ParamValue::FromFloat(reset);
    mController->SetParamValue(BaseController::kSourceController, mParamId, value);
}

} // namespace Ondrel::WrapperLib
