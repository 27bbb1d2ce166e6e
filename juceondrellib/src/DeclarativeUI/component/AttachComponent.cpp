/*
 * Copies the tooltip settings of an attribute onto a binding and only then registers the pair, so
 * the flags are already set when the registry receives the binding.
 */
#include "AttachComponent.h"

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/attributes/IParamTooltipRegistry.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

void AttachComponent(SmartComponent* component, IViewControlled* binding, IParamTooltipRegistry* manager,
                     const ParametersAttributes::SParameterAttribute& attribute)
{
    if (manager == nullptr || binding == nullptr || !attribute.tooltip)
        return;
    // 2 leaves mTooltipPopup as it was; 1 sets it to true, and other values such as 0 to false.
    if (attribute.tooltipPopup != 2)
        binding->mTooltipPopup = attribute.tooltipPopup == 1;
    binding->mTooltipDescription = attribute.tooltipDescription;
    // A component already entered keeps its first binding.
    manager->RegisterComponent(component, binding);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
