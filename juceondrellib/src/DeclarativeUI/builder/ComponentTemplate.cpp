#include "ComponentTemplate.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "SShared.h"
#include "UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;

std::string_view NameOf(const Node* node)
{
    return {node->name(), node->name_size()};
}

// A required attribute of a template element, with the string constants substituted.
std::string RequiredText(const Node* node, std::string_view name, std::string_view context, const SShared& shared)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, nullptr);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, context);
    return shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()));
}

TemplateAttributeType TypeFromText(const std::string& type)
{
    if (type == "double")
        return TemplateAttributeType::Double;
    if (type == "string")
        return TemplateAttributeType::String;
    if (type == "color")
        return TemplateAttributeType::Color;
    if (type == "index")
        return TemplateAttributeType::Index;
    throw Ondrel::CException("<attribute>: type " + type + " is not supported. Supported types: 'double', 'string', 'color'",
                             __FILE__, __LINE__);
}

} // namespace

void ComponentTemplate::LoadTemplates(const Node* templates, SShared& shared, const TemplateFileLoader& loadTemplateFile)
{
    if (templates == nullptr)
        return;
    for (Node* child = templates->first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view tag = NameOf(child);
        if (tag == "template-xml-file") {
            if (!loadTemplateFile)
                throw Ondrel::CException("template-xml-file: no template file loader is available here",
                                         __FILE__, __LINE__);
            loadTemplateFile(child);
            continue;
        }
        if (tag != "template")
            throw Ondrel::CException("templates can only have template children", __FILE__, __LINE__);
        LoadTemplate(child, shared);
    }
}

void ComponentTemplate::LoadTemplate(const Node* node, SShared& shared)
{
    std::string id = RequiredText(node, "id", "template", shared);
    if (const auto colon = id.find(':'); colon != std::string::npos) {
        LoadDerivedTemplate(node, id.substr(0, colon), id.substr(colon + 1), shared);
        return;
    }
    // The first definition of an id wins.
    if (shared.mComponentTemplates.find(id) != shared.mComponentTemplates.end())
        return;
    std::vector<TemplateAttribute> attributes = ReadDeclarations(node, shared);
    shared.mComponentTemplates.emplace(std::move(id), ComponentTemplate(node, std::move(attributes)));
}

void ComponentTemplate::LoadDerivedTemplate(const Node* node, const std::string& id, const std::string& baseId,
                                            SShared& shared)
{
    const auto base = shared.mComponentTemplates.find(baseId);
    if (base == shared.mComponentTemplates.end())
        throw Ondrel::CException("template: trying to inherit from undefined template \"" + baseId + "\"", __FILE__,
                                 __LINE__);
    ComponentTemplate derived = base->second;
    if (const auto* styleName = node->first_attribute("predefined-style"))
        derived.ApplyInheritedDefaults(UIBuilderUtils::GetStyle(shared, styleName));
    derived.ApplyInheritedDefaults(node);
    for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            throw Ondrel::CException(
                "Template: defining extra XML nodes is not supported when inheriting from a base template.", __FILE__,
                __LINE__);
    shared.mComponentTemplates.emplace(id, std::move(derived));
}

std::vector<TemplateAttribute> ComponentTemplate::ReadDeclarations(const Node* node, SShared& shared)
{
    std::vector<TemplateAttribute> attributes;
    for (const Node* child = node->first_node("attribute"); child != nullptr;
         child = child->next_sibling("attribute")) {
        TemplateAttribute attribute;
        attribute.type = TypeFromText(RequiredText(child, "type", "attribute", shared));
        attribute.name = RequiredText(child, "name", "attribute", shared);
        if (attribute.name == "predefined-style")
            throw Ondrel::CException("Template: attribute name '" + attribute.name + "' is not allowed.", __FILE__,
                                     __LINE__);
        if (const auto* defaultValue = child->first_attribute("default"))
            attribute.defaultValue =
                shared.ReplaceConstants(std::string(defaultValue->value(), defaultValue->value_size()));
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

void ComponentTemplate::ApplyInheritedDefaults(const Node* node)
{
    if (node == nullptr)
        return;
    for (const auto* attribute = node->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute()) {
        const std::string_view name(attribute->name(), attribute->name_size());
        if (name == "id" || name == "predefined-style" || name == "title")
            continue;
        bool found = false;
        for (TemplateAttribute& declared : mAttributes)
            if (declared.name == name) {
                declared.defaultValue.assign(attribute->value(), attribute->value_size());
                found = true;
            }
        if (!found)
            CLog::GetInstance()->LogArgs("gui", CLog::kWarning, "Inherited template defines an attribute \"", name,
                                         "\" but this attribute is not defined in the base template.");
    }
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
