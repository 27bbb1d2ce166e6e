/*
 * Reads the style of a result list from an XML node and its predefined style into a plain value.
 * GetResultListInfos looks up the style once, wraps it with the node in a StyleReader and fills
 * the fields one after another, so the first failing attribute ends the read with an exception.
 * The result holds its own strings and colours and does not point into the XML.
 */
#include "widgets/lists/ResultListInfos.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;

// The readers of one node and its style, in the order the fields are read
// (that order decides which error a broken style shows first).
struct StyleReader {
    // Borrowed pointers and references: a reader must not outlive the arguments of the call that
    // made it.
    const Node* node;
    const Node* style;
    const std::string& name;
    DeclarativeUI::SShared& shared;

    juce::Colour Colour(const char* attribute) const
    {
        const auto* found = XMLUtils::GetAttribute(attribute, node, style);
        // Has to come before the size test below, which dereferences found.
        XMLUtils::ThrowIfAttributeMissing(found, __FILE__, __LINE__, attribute, name);
        // A present but empty colour is the caller's fault, as the colour reader sees it.
        if (found->value_size() == 0)
            throw Ondrel::CException("Attribute color empty - should be tested before calling function", __FILE__,
                                     __LINE__);
        return AColour::GetColourFromAttribute(found, shared);
    }
    float Float(const char* attribute) const
    {
        return XMLUtils::GetRequiredAttribute<float>(attribute, node, style, shared.mNumericConstants,
                                                     std::numeric_limits<float>::max(), name);
    }
    // The lookup comes first because GetAttributeString takes a fallback instead of reporting a
    // missing attribute. A text that is present but empty is not rejected here, unlike an empty
    // colour.
    std::string RequiredText(const char* attribute) const
    {
        XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(attribute, node, style), __FILE__, __LINE__,
                                          attribute, name);
        return XMLUtils::GetAttributeString(shared, attribute, node, style, {});
    }
    std::string Text(const char* attribute, const std::string& fallback) const
    {
        return XMLUtils::GetAttributeString(shared, attribute, node, style, fallback);
    }
};

} // namespace

SResultListInfos GetResultListInfos(const rapidxml::xml_node<char>* node, const std::string& name,
                                    DeclarativeUI::SShared& shared)
{
    // first_attribute gives null for a node without the attribute, and GetStyle receives that
    // null.
    const Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const StyleReader in{node, style, name, shared};
    SResultListInfos infos;
    infos.titleColour = in.Colour("title-color");
    infos.headerColour = in.Colour("header-color");
    infos.barColour = in.Colour("bar-color");
    infos.fontName = in.RequiredText("font");
    // Must follow the read of "font", which is its fallback: without "font-title", titles use the
    // list's font.
    infos.titleFontName = in.Text("font-title", infos.fontName);
    infos.titleFontSize = in.Float("fontsize-title");
    infos.fontSize = in.Float("fontsize");
    infos.scrollBarWidth = in.Float("scrollbar-width");
    infos.rowHeight = in.Float("row-height");
    infos.bgHoverColour = in.Colour("bg-hover-color");
    infos.bgActiveColour = in.Colour("bg-active-color");
    infos.textHoverColour = in.Colour("text-hover-color");
    infos.textActiveColour = in.Colour("text-active-color");
    infos.textGreyColour = in.Colour("text-color-grey");
    infos.paddingX = XMLUtils::GetAttribute<float>("padding-x", node, style, shared.mNumericConstants, 0.0f,
                                                   std::numeric_limits<float>::max());
    infos.nonClickableIcon = in.Text("non-clickable-icon", {});
    // Read on the node itself only: a style does not decide whether a title shows.
    if (const auto* display = node->first_attribute("display-title"))
        infos.displayTitle = xml_tools::GetBoolAttribute(display, {node->name(), node->name_size()});
    return infos;
}

} // namespace Ondrel::JuceOndrelLib
