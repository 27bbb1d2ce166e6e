/*
 * Copies the look of a list component into a style record and applies that record to the rows.
 * ReadFromList fills the colours and the justification and then calls ReadScaledFromList for the
 * font and the measures, which can also be read again alone. ReadSelectedColours adds the
 * selection colours from the XML node. Absent values travel as markers, kNoColour for the hover
 * and 0 for border and corners, and ApplyTo tests for them.
 */
#include "SampleBrowser/SampleItemStyle.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "widgets/buttons/Button.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <optional>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kThinnestBorder = 0.1f;

} // namespace

void SampleItemStyle::ReadFromList(const DeclarativeUI::SmartComponent& list)
{
    const TextDrawable& text = list.Text();
    // Unset, the drawable answers centred.
    justification = text.GetJustification();
    textColour = text.GetColour();
    const std::optional<juce::Colour>& hover = list.GetHoverDrawable().Background().GetOwnColour();
    // The hover colour is optional on the list; kNoColour records its absence, and ApplyTo then
    // clears the row's hover background.
    hoverColour = hover.value_or(juce::Colour(kNoColour));
    borderColour = list.Border().GetColour();
    ReadScaledFromList(list);
}

void SampleItemStyle::ReadScaledFromList(const DeclarativeUI::SmartComponent& list)
{
    font = list.Text().GetFont();
    textIndent = static_cast<int>(list.GetTextX());
    borderThickness = ListBorderThickness(list);
    cornerRadius = list.GetCornerRadius();
}

void SampleItemStyle::ReadSelectedColours(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // A missing attribute leaves the field as it was, so earlier values or defaults survive.
    if (const auto colour = AColour::GetOptionalColourAttribute("text-color-selected", node, style, shared))
        selectedTextColour = *colour;
    if (const auto colour = AColour::GetOptionalColourAttribute("border-color-selected", node, style, shared))
        selectedBorderColour = *colour;
}

float SampleItemStyle::ListBorderThickness(const DeclarativeUI::SmartComponent& list)
{
    if (!list.IsBorderShown())
        return 0.0f;
    const float thickness = list.Border().GetThickness();
    // Zero and negative values mean no border, while a thin one is raised to the minimum: 0.05
    // gives 0.1.
    return thickness > 0.0f ? std::max(thickness, kThinnestBorder) : 0.0f;
}

void SampleItemStyle::ApplyTo(DeclarativeUI::SmartComponent& item, Button* removeButton, int iconWidth) const
{
    item.SetTextColour(textColour);
    item.Text().SetBaseFont(font);
    // Font heights are stored at design size: the item's own scale is divided out.
    item.Text().SetFontSize(font.getHeight());
    item.Text().SetJustification(justification);

    if (hoverColour != juce::Colour(kNoColour)) {
        item.GetHoverDrawable().Background().SetColour(hoverColour);
        // Repainting on mouse activity goes with the hover colour; without one the row would be
        // redrawn for no visible change.
        item.SetRepaintOnMouseActivity(true);
    } else {
        item.GetHoverDrawable().Background().ClearColour();
        item.SetRepaintOnMouseActivity(false);
    }
    // Zero leaves the row's own border untouched, and likewise its corners below.
    if (borderThickness > 0.0f) {
        item.Border().SetThickness(borderThickness);
        item.SetBorderShown(true);
    }
    if (cornerRadius > 0.0f) {
        item.SetCornerFlags(ADrawable::kAllSides);
        item.SetCornerRadius(cornerRadius);
    }
    int removeWidth = 0;
    if (removeButton != nullptr) {
        ColourRemoveButton(*removeButton, textColour, 0x1A);
        removeWidth = removeButton->getWidth();
    }
    // The row and its remove button need their final widths by now. With a row of 200, an indent
    // of 8, an icon of 24 and a button of 24, the text starts at 32 and is 144 wide; a row too
    // narrow for them gets 0, not a negative width.
    item.SetTextX(static_cast<float>(textIndent + iconWidth));
    item.SetTextWidth(static_cast<float>(std::max(0, item.getWidth() - (removeWidth + iconWidth + textIndent))));
}

void SampleItemStyle::ColourRemoveButton(Button& button, juce::Colour colour, juce::uint8 normalAlpha)
{
    button.SetTextColourOfState(true, colour);
    // withAlpha replaces the colour's own alpha: ApplyTo passes 0x1A, 26 of 255, so the button is
    // about a tenth opaque in this state.
    button.SetTextColourOfState(false, colour.withAlpha(normalAlpha));
    // Over and down show the hover look.
    button.GetHoverDrawable().SetTextColour(colour);
}

} // namespace Ondrel::JuceOndrelLib
