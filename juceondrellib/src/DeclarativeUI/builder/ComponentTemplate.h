#pragma once

#include "xml/XmlForward.h"

#include <functional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// The declared type of a template parameter, which decides the kind of
// constant an instance defines for it.
enum class TemplateAttributeType : int { Double = 0, String = 1, Color = 2, Index = 3 };

// One declared parameter of a template.
struct TemplateAttribute {
    std::string name;
    std::string defaultValue;
    TemplateAttributeType type = TemplateAttributeType::Double;
};

// A reusable block of GUI XML with typed parameters: its content node (the
// "template" element, or the base's for a derived template) and its declared
// parameters. Instantiating it is the work of TemplateInstance and the
// builder's child walker; templates have no run-time object of their own.
class ComponentTemplate {
public:
    // Reads a "template-xml-file" element (the UI builder's file loader).
    using TemplateFileLoader = std::function<void(rapidxml::xml_node<char>*)>;

    ComponentTemplate(const rapidxml::xml_node<char>* node, std::vector<TemplateAttribute> attributes)
        : mNode(node), mAttributes(std::move(attributes))
    {
    }

    // The node whose children are the content.
    const rapidxml::xml_node<char>* GetNode() const { return mNode; }
    const std::vector<TemplateAttribute>& GetAttributes() const { return mAttributes; }

    // Reads every child of a "templates" element into the build's template
    // map, in document order ("template" and "template-xml-file" children
    // only; the first definition of an id wins). Without a loader a
    // "template-xml-file" child fails. Throws Ondrel::CException.
    static void LoadTemplates(const rapidxml::xml_node<char>* templates, SShared& shared,
                              const TemplateFileLoader& loadTemplateFile);

    // New defaults from the attributes of a derived template's node (or its
    // style): each attribute names a declared parameter; an unknown one logs
    // a warning and is ignored. "id", "predefined-style" and "title" are skipped.
    void ApplyInheritedDefaults(const rapidxml::xml_node<char>* node);

private:
    static void LoadTemplate(const rapidxml::xml_node<char>* node, SShared& shared);
    static void LoadDerivedTemplate(const rapidxml::xml_node<char>* node, const std::string& id,
                                    const std::string& baseId, SShared& shared);
    static std::vector<TemplateAttribute> ReadDeclarations(const rapidxml::xml_node<char>* node, SShared& shared);

    const rapidxml::xml_node<char>* mNode;
    std::vector<TemplateAttribute> mAttributes;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
