/*
 * Keeps the builder's table of predefined styles: styles are read from XML, merged with the parent
 * they name, and removed again by name. Reading a style stores a pointer in mPredefinedStyles,
 * either to the defining element itself or to a merged copy held by a document in mStyleDocuments.
 * A parent is looked up while its child is being read, so parents must be read first. Removal
 * works the name out again from the same title, so titles must stay on the defining elements.
 */
#include "log/CException.h"
#include "UIBuilder.h"
#include "UIBuilderUtils.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;

// The title of a style definition with the string constants substituted.
std::string StyleTitle(const Node* node, const SShared& shared)
{
    const auto* title = node->first_attribute("title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", {});
    return shared.BasicShared::ReplaceConstants({title->value(), title->value_size()});
}

// Own attributes replace inherited ones of the same name and follow the others.
void CopyAttributesOver(xml_tools::Document& document, const Node* from, Node* to)
{
    for (const auto* attribute = from->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute()) {
        // With inherited w=10 h=20 and own w=30, the old w is taken out before the new one is
        // added, giving h=20 w=30. Without the removal the element would hold w twice.
        if (auto* inherited = to->first_attribute(attribute->name(), attribute->name_size()))
            to->remove_attribute(inherited);
        xml_tools::AddAttribute(document, to, {attribute->name(), attribute->name_size()},
                                {attribute->value(), attribute->value_size()});
    }
}

} // namespace

void UIBuilder::ReadPredefinedStyle(Node* node)
{
    const std::string title = StyleTitle(node, mShared);
    const std::size_t colon = title.find(':');
    // For "big:base" this gives "big" and the parent is "base"; with no colon, substr(0, npos)
    // yields the whole title.
    const std::string own = title.substr(0, colon);
    // A style without a parent is stored as the file's own element, so that element must outlive
    // its table entry.
    Node* style = node;
    if (colon != std::string::npos) {
        const std::string parent = title.substr(colon + 1);
        const auto found = mShared.mPredefinedStyles.find(parent);
        if (found == mShared.mPredefinedStyles.end())
            throw Ondrel::CException("Style    " + parent + " not found in predefined styles so " + own +
                                         " can't inherits from",
                                     __FILE__, __LINE__);
        // The merged style lives in a document of its own, as long as the builder.
        auto& document = *mStyleDocuments.emplace_back(std::make_unique<xml_tools::Document>());
        // The parent was itself merged when it was read, so one copy brings in its whole chain of
        // ancestors.
        const Node* parentStyle = found->second;
        style = xml_tools::CopyNode(document, {parentStyle->name(), parentStyle->name_size()}, &document, parentStyle);
        // The defining node keeps its attributes: removing the file's styles later reads its title again.
        CopyAttributesOver(document, node, style);
        // Unlike attributes, child elements are not matched against inherited ones of the same
        // name.
        for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
            if (child->type() == rapidxml::node_element)
                xml_tools::CopyNode(document, {child->name(), child->name_size()}, style, child);
        if (auto* inheritedTitle = style->first_attribute("title"))
            style->remove_attribute(inheritedTitle);
    }
    if (mShared.mPredefinedStyles.count(own) != 0)
        throw Ondrel::CException("Style    " + own + " already found    in predefined styles", __FILE__, __LINE__);
    mShared.mPredefinedStyles.emplace(own, style);
}

void UIBuilder::CleanPredefinedStylesFromNode(Node* node)
{
    UIBuilderUtils::ForEachChildNode(
        node, mShared, {},
        [this](Node* child) {
            const std::string_view tag(child->name(), child->name_size());
            if (tag == "predefined-style") {
                const std::string title = StyleTitle(child, mShared);
                // Erasing an absent name does nothing. Just the table entry goes; a merged copy
                // stays in mStyleDocuments.
                mShared.mPredefinedStyles.erase(title.substr(0, title.find(':')));
            } else if (tag != "predef-xml-file") {
                // Siblings handled before the unknown tag have already lost their entries when
                // this throws.
                throw Ondrel::CException("predefined-styles    - Node not existing    " + std::string(tag), __FILE__,
                                         __LINE__);
            }
        },
        0);
}

Node* UIBuilder::CopyNodeWithConstants(xml_tools::Document& document, std::string_view tag, Node* parent,
                                       const Node* source, const std::map<std::string, std::string>& constants,
                                       bool braceSyntax)
{
    Node* copy = xml_tools::AddNode(document, tag, parent);
    for (const auto* attribute = source->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
        xml_tools::AddAttribute(
            document, copy, {attribute->name(), attribute->name_size()},
            XMLUtils::SubstituteConstants({attribute->value(), attribute->value_size()}, constants, braceSyntax));
    // Child elements are followed recursively; text and comments are left out, and constants are
    // applied to attribute values, not to names.
    for (const Node* child = source->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            CopyNodeWithConstants(document, {child->name(), child->name_size()}, copy, child, constants, braceSyntax);
    return copy;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
