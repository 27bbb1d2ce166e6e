/*
 * Forwards a click from code to the component, reading its attribute map only when it is disabled.
 */
#include "ClickComponent.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "SmartComponent.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

bool ReactsToMouseWhenDisabled(const SmartComponent& component)
{
    // An absent attribute, or one without a getter, counts as false, so a disabled component
    // ignores the click by default.
    const AttributesMap::Attribute* flag = component.GetAttributesMap().Find("react-to-mouse-when-disabled");
    return flag != nullptr && flag->getter && flag->getter(component).ToBool();
}

} // namespace

void ClickComponent(SmartComponent* component)
{
    if (component == nullptr || (!component->isEnabled() && !ReactsToMouseWhenDisabled(*component)))
        return;
    component->SimulateMouseClick();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
