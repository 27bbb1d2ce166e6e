/*
 * Reads the look of the live playlist's rows from the XML node and its predefined style, and puts
 * it on row buttons. Read fills the members and ApplyTo copies them to one row, so Read has to
 * come first for the XML values to show. Positions are kept unscaled and multiplied by the scale
 * when they are applied.
 */
#include "widgets/playlists/PlaylistLiveItemAttributes.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>

namespace Ondrel::JuceOndrelLib {

void PlaylistLiveItemAttributes::Read(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    // Both helpers write only when the attribute is found; otherwise the member keeps the value it
    // had.
    const auto colour = [&](const char* name, juce::Colour& value) {
        if (const rapidxml::xml_attribute<char>* found = XMLUtils::GetAttribute(name, node, style))
            value = AColour::GetColourFromAttribute(found, shared);
    };
    const auto number = [&](const char* name, int& value) {
        if (const auto found = XMLUtils::GetOptionalIntAttribute(name, node, style, shared.mNumericConstants, INT_MAX))
            value = static_cast<int>(*found);
    };
    colour("item-text-color-active", mTextColourActive);
    colour("item-text-color-inactive", mTextColourInactive);
    colour("item-bg-color-active", mBackgroundColourActive);
    colour("item-hover-color", mHoverColour);
    number("item-height", mItemHeight);
    number("item-text-x-pos", mTextXPos);
}

float PlaylistLiveItemAttributes::FontHeight(int rowHeight)
{
    // A row 50 high gets a font height of 22. The lower bound keeps the height above zero for a
    // row of height 0.
    return std::clamp(0.44f * static_cast<float>(rowHeight), 0.1f, 10000.0f);
}

void PlaylistLiveItemAttributes::ApplyTo(Button& row, float scale) const
{
    row.SetTextColourOfState(false, mTextColourInactive);
    row.SetTextColourOfState(true, mTextColourActive);
    // Without a hover colour, the hover background is cleared and the row need not repaint as the
    // mouse enters and leaves.
    if (mHoverColour == kUnsetColour) {
        row.GetHoverDrawable().Background().ClearColour();
        row.SetRepaintOnMouseActivity(false);
    } else {
        row.GetHoverDrawable().Background().SetColour(mHoverColour);
        row.SetRepaintOnMouseActivity(true);
    }
    row.SetBackgroundColourOfState(true, mBackgroundColourActive);
    row.Text().SetJustification(juce::Justification::centredLeft);
    // An inset of 10 at scale 1.5 becomes 15.
    row.SetTextX(static_cast<float>(mTextXPos) * scale);
    // The whole row takes the click, also where its fill is transparent.
    row.mNoAlphaHitTest = true;
}

} // namespace Ondrel::JuceOndrelLib
