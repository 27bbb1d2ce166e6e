/*
 * Chooses, colours and places a button's icon for the state the button is in. SetAttributes links
 * the six looks to one another and reads their attributes; from then on BeforePaint and
 * PaintContent pick the current look anew at each call. BeforePaint has to come first, as it gives
 * that look the colour and bounds PaintContent draws with. The geometry sits in ComputeLayout,
 * which is static and works on plain numbers.
 */
#include "widgets/buttons/features/WithIcon.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/DrawableFlagParsers.h"
#include "widgets/buttons/IButton.h"

#include <algorithm>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

ADrawable::Sides ParseSide(const std::string& text)
{
    return GetSidesFromAttribute(text, "", 1);
}

} // namespace

// Example for the left side: W 100, icon 16, text 40 and gap 10 make a group of 66 and a margin m
// of 17. The icon spans 17 to 33 and the text 43 to 83, which leaves 17 on the right. Across the
// other axis both take the button's full extent.
WithIcon::Layout WithIcon::ComputeLayout(ADrawable::Sides side, float W, float H,
                                         const juce::Rectangle<float>& measuredIcon,
                                         const juce::Rectangle<float>& measuredText, float gap)
{
    const float iw = measuredIcon.getWidth();
    const float ih = measuredIcon.getHeight();
    const float tw = measuredText.getWidth();
    const float th = measuredText.getHeight();
    // This goes by the numeric value of the side, so renumbering the enum would swap the axes.
    const bool horizontal = side >= 3;
    const float length = horizontal ? W : H;
    const float group = horizontal ? iw + tw + gap : ih + th + gap;
    // A group longer than the button gets no margin, and the text pays for it: with W 60 in the
    // example above, the text starts at 26 and is cut from 40 to 34.
    const float m = std::max((length - group) * 0.5f, 0.0f);
    switch (side) {
    case ADrawable::kTop: return {{0.0f, m, W, ih}, {0.0f, m + ih + gap, W, std::min(H - m - ih - gap, th)}};
    case ADrawable::kBottom: return {{0.0f, H - m - ih, W, ih}, {0.0f, m, W, std::min(H - ih - 2.0f * m, th)}};
    case ADrawable::kLeft: return {{m, 0.0f, iw, H}, {m + iw + gap, 0.0f, std::min(W - m - iw - gap, tw), H}};
    case ADrawable::kRight: return {{W - m - iw, 0.0f, iw, H}, {m, 0.0f, std::min(W - iw - 2.0f * m, tw), H}};
    default: return {measuredIcon, measuredText};
    }
}

void WithIcon::AddAttributesToMap(AttributesMap& map)
{
    // A default text drawable supplies the attribute list that each look is registered with under
    // its own prefix.
    const TextDrawable plain;
    const AttributesMap& text = plain.TextDrawable::GetAttributesMap();
    map.DefSubMap("icon-", &WithIcon::mIcon, text);
    map.DefSubMap("icon-hover-", &WithIcon::mIconHover, text);
    map.DefSubMap("icon-disable-", &WithIcon::mIconDisable, text);
    map.DefSubMap("icon-active-", &WithIcon::mIconActive, text);
    map.DefSubMap("icon-hover-active-", &WithIcon::mIconHoverActive, text);
    map.DefSubMap("icon-disable-active-", &WithIcon::mIconDisableActive, text);
    // These defaults repeat the members' initial values in the header and have to change together
    // with them.
    map.DefReadWrite("icon-linked-text-colors", &WithIcon::mLinkedTextColors, true);
    map.DefReadWrite("icon-auto-position", &WithIcon::mAutoPosition, ADrawable::kLeft, &ParseSide);
    map.DefReadWrite("icon-auto-position-padding", &WithIcon::mAutoPositionPadding, 10.0f);
}

// An attribute missing from "icon-disable-active-" is looked for in "icon-active-", then "icon-",
// then the button's text. The active hover and disable looks do not pass through their inactive
// forms, so a value set only on "icon-hover-" does not reach a button that is on.
void WithIcon::LinkParents()
{
    mIcon.SetParent(&GetComponent().Text());
    mIconHover.SetParent(&mIcon);
    mIconDisable.SetParent(&mIcon);
    mIconActive.SetParent(&mIcon);
    mIconHoverActive.SetParent(&mIconActive);
    mIconDisableActive.SetParent(&mIconActive);
}

void WithIcon::SetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared)
{
    LinkParents();
    // The prefixes are the ones registered in AddAttributesToMap; a new look needs an entry in
    // both places and a link in LinkParents.
    const std::pair<const char*, TextDrawable*> looks[] = {
        {"icon-", &mIcon},
        {"icon-hover-", &mIconHover},
        {"icon-disable-", &mIconDisable},
        {"icon-active-", &mIconActive},
        {"icon-hover-active-", &mIconHoverActive},
        {"icon-disable-active-", &mIconDisableActive}};
    for (const auto& [prefix, icon] : looks)
        icon->ReadXmlAttributes(node, style, shared, prefix, true);
    const auto& constants = shared.mNumericConstants;
    if (const auto linked = XMLUtils::GetOptionalBoolAttribute("icon-linked-text-colors", node, style, constants))
        mLinkedTextColors = *linked;
    // An absent or empty side keeps the current one. All sides at once is refused because
    // ComputeLayout has no arrangement for it.
    if (const std::string side = XMLUtils::GetAttributeString(shared, "icon-auto-position", node, style, "");
        !side.empty()) {
        mAutoPosition = GetSidesFromAttribute(side, "", 1);
        if (mAutoPosition == ADrawable::kAllSides)
            throw CException("[WithIcon] Cannot use '1' as a valid icon-auto-position. Must either be 't', 'b', 'l' "
                             "or 'r'.",
                             "SetAttributes", __LINE__);
    }
    mAutoPositionPadding = XMLUtils::GetAttribute<float>("icon-auto-position-padding", node, style, constants,
                                                         mAutoPositionPadding, std::numeric_limits<float>::max());
}

TextDrawable& WithIcon::GetCurrentIcon()
{
    const DeclarativeUI::SmartComponent& button = GetComponent();
    const bool on = GetButton().GetToggleState();
    if (!button.isEnabled())
        return on ? mIconDisableActive : mIconDisable;
    if (button.IsHovered())
        return on ? mIconHoverActive : mIconHover;
    return on ? mIconActive : mIcon;
}

TextDrawable& WithIcon::GetCurrentText()
{
    // IButton chooses its look by the same rule.
    return GetComponent().GetCurrentDrawable()->Text();
}

void WithIcon::BeforePaint()
{
    // The link overwrites the colour read for this icon look, so an icon colour of its own shows
    // only with "icon-linked-text-colors" off.
    if (mLinkedTextColors)
        GetCurrentIcon().SetColour(GetCurrentText().GetColour()); // an equal colour changes nothing
    if (mAutoPosition != 0)
        LayOut();
}

void WithIcon::LayOut()
{
    DeclarativeUI::SmartComponent& button = GetComponent();
    TextDrawable& text = GetCurrentText();
    TextDrawable& icon = GetCurrentIcon();
    const juce::Rectangle<float> whole(0.0f, 0.0f, static_cast<float>(button.getWidth()),
                                       static_cast<float>(button.getHeight()));
    // The previous paint left both with the narrowed rectangles set at the end of this method, so
    // they go back to the whole button before being measured.
    text.SetRelativeBounds(whole);
    icon.SetRelativeBounds(whole);
    // The padding is in unscaled pixels: 10 at scale 1.5 gives a gap of 15. A negative padding
    // counts as 0.
    const float gap = std::max(mAutoPositionPadding * button.GetScale(), 0.0f);
    const Layout layout = ComputeLayout(mAutoPosition, whole.getWidth(), whole.getHeight(),
                                        icon.GetTextWidth(icon.GetText(), false),
                                        text.GetTextWidth(text.GetText(), false), gap);
    text.SetRelativeBounds(layout.text);
    icon.SetRelativeBounds(layout.icon);
}

void WithIcon::PaintContent(juce::Graphics& g)
{
    GetCurrentIcon().Paint(g);
}

} // namespace Ondrel::JuceOndrelLib
