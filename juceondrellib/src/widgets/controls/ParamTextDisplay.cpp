/*
 * Shows one parameter's value as the component's text. Model notifications and the explicit call
 * in Create both go through UpdateViewFromModel, which reads the text from the controller and
 * repaints.
 */
#include "widgets/controls/ParamTextDisplay.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

namespace Ondrel::JuceOndrelLib {

ParamTextDisplay::ParamTextDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   DeclarativeUI::ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
}

std::unique_ptr<ParamTextDisplay> ParamTextDisplay::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto display = std::make_unique<ParamTextDisplay>(name, shared.mGenerator, parameters.paramId);
    // Fills in the text at once, so that the display does not stay blank until the first
    // notification.
    display->UpdateViewFromModel(DeclarativeUI::kNoParamId);
    return display;
}

void ParamTextDisplay::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    // Without a controller the present text stays.
    if (!HasController())
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(DeclarativeUI::kNoParamId);
    // A data parameter shows its value as a string; other parameters show the controller's value
    // text.
    SetText(controller.IsDataParam() ? controller.GetValueAsString() : controller.GetValueText());
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
