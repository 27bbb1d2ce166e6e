// The builder's calls into the component set-up and the template reader.
#include "ComponentTemplate.h"
#include "DeclarativeUI/attributes/GetSmartComponentAttribute.h"
#include "UIBuilder.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

void UIBuilder::ApplyCommonAttributes(rapidxml::xml_node<char>* node, SmartComponent& component)
{
    GetSmartComponentAttribute(node, component, mShared);
}

void UIBuilder::LoadTemplatesNode(rapidxml::xml_node<char>* node)
{
    ComponentTemplate::LoadTemplates(node, mShared,
                                     [this](rapidxml::xml_node<char>* file) { LoadTemplateXmlFile(file); });
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
