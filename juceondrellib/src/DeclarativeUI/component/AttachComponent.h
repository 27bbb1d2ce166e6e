#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class IParamTooltipRegistry;
class IViewControlled;
class SmartComponent;
namespace ParametersAttributes {
struct SParameterAttribute;
}

// Registers component, bound through binding, with the parameter tooltip
// manager (nothing without one or with "param-tooltip" off): the binding
// takes the attribute's popup (when given) and description flags; a
// component is entered and listened to once. Widget creators call it after
// binding their parameters.
void AttachComponent(SmartComponent* component, IViewControlled* binding, IParamTooltipRegistry* manager,
                     const ParametersAttributes::SParameterAttribute& attribute);

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
