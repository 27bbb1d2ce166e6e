/*
 * Fills the tutorial text styles from XML, looking up one child element per style name and reading
 * its font, size, colour, spacing and case. Each attribute lookup gets the child and its
 * predefined style as fallback, so shared values can live in the predefined style. Constants in
 * the values are resolved through the shared UI state.
 */
#include "Tutorials/TutorialTextStyle.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <string_view>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

// Sizes and offsets are integers in the XML and become floats here, so "26" gives 26.0f.
float RequiredInteger(const char* name, const rapidxml::xml_node<char>& node, const rapidxml::xml_node<char>* fallback,
                      const DeclarativeUI::SShared& shared)
{
    return static_cast<float>(
        XMLUtils::GetRequiredAttribute<int>(name, &node, fallback, shared.mNumericConstants, INT_MAX, {}));
}

// Fields are assigned as they are read: a missing "text-y" throws after font, size and colour of
// target have already changed.
void ReadOneStyle(const rapidxml::xml_node<char>& node, DeclarativeUI::SShared& shared, TutorialTextStyle& target,
                  bool withTextX)
{
    const rapidxml::xml_node<char>* fallback =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node.first_attribute("predefined-style"));
    const auto* font = XMLUtils::GetAttribute("font", &node, fallback);
    XMLUtils::ThrowIfAttributeMissing(font, __FILE__, __LINE__, "font", {});
    target.font = AFont::GetInstance()->GetFont(shared.ReplaceConstants({font->value(), font->value_size()}));
    target.fontsize = RequiredInteger("fontsize", node, fallback, shared);
    const auto* colour = XMLUtils::GetAttribute("text-color", &node, fallback);
    XMLUtils::ThrowIfAttributeMissing(colour, __FILE__, __LINE__, "text-color", {});
    target.colour = AColour::GetColourFromAttribute(colour, shared);
    target.textY = RequiredInteger("text-y", node, fallback, shared);
    // Without withTextX the attribute is not looked at and textX keeps its earlier value, -4 by
    // default.
    if (withTextX)
        target.textX = RequiredInteger("text-x", node, fallback, shared);
    const auto* uppercase = XMLUtils::GetAttribute("uppercase", &node, fallback);
    // Unlike the others this attribute is optional, and its absence sets false.
    target.uppercase = uppercase != nullptr && XMLUtils::ReadBoolAttribute(uppercase, node.name(), shared);
}

} // namespace

void ReadTutorialTextStyles(const rapidxml::xml_node<char>& node, DeclarativeUI::SShared& shared,
                            TutorialTextStyles& styles, bool withTextX)
{
    // The index ties kNames[style] to styles[style], so both must keep the same order and kNames
    // needs at least kCount entries.
    for (std::size_t style = 0; style < TutorialTextStyle::kCount; ++style) {
        const std::string_view styleName = ::Ondrel::JuceOndrelLib::TextStyle::kNames[style];
        if (const auto* child = node.first_node(styleName.data(), styleName.size()))
            ReadOneStyle(*child, shared, styles[style], withTextX);
    }
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
