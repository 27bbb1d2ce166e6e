/*
 * Gives a button a sliding knob: reads its six looks from XML, works out where the knob rests for
 * off and on, and paints the look that fits the button's state. SetAttributes does the setup,
 * linking the looks, reading them and then placing the off and on knobs through PlaceKnob.
 * LayoutChildren later follows the button's bounds and context, and PaintContent asks
 * GetCurrentKnob for the look and draws the shadow and then the knob. The button itself holds the
 * enabled, hover and toggle state, so nothing here has to be kept in step with it.
 */
#include "widgets/buttons/features/WithToggleSwitch.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "graphics/drawables/DrawableFlagParsers.h"
#include "widgets/buttons/IButton.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

// A one-letter side ("t", "b", "l", "r", "a") or a number; nothing else.
ADrawable::Sides ParseSide(const std::string& text)
{
    return GetSidesFromAttribute(text, "", 1);
}

} // namespace

WithToggleSwitch::WithToggleSwitch()
{
    // Opaque black with a zero radius holds until SetAttributes reads the "switch-drop-"
    // attributes.
    mDropShadow.colour = juce::Colour(0xff000000);
    mDropShadow.radius = 0.0f;
}

void WithToggleSwitch::AddAttributesToMap(AttributesMap& map)
{
    const ADrawable plain;
    const AttributesMap& drawable = plain.ADrawable::GetAttributesMap();
    map.DefSubMap("switch-", &WithToggleSwitch::mSwitch, drawable);
    map.DefSubMap("switch-hover-", &WithToggleSwitch::mSwitchHover, drawable);
    map.DefSubMap("switch-disable-", &WithToggleSwitch::mSwitchDisable, drawable);
    map.DefSubMap("switch-active-", &WithToggleSwitch::mSwitchActive, drawable);
    map.DefSubMap("switch-hover-active-", &WithToggleSwitch::mSwitchHoverActive, drawable);
    map.DefSubMap("switch-disable-active-", &WithToggleSwitch::mSwitchDisableActive, drawable);
    // Stored only: the knob moves at the next SetWidgetAttributes.
    map.DefReadWrite("switch-pos", &WithToggleSwitch::mSwitchPos, ADrawable::kLeft, &ParseSide);
    map.DefReadWrite("switch-active-pos", &WithToggleSwitch::mSwitchActivePos, ADrawable::kRight, &ParseSide);
}

void WithToggleSwitch::SetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                     DeclarativeUI::SShared& shared)
{
    DeclarativeUI::SmartComponent& button = GetComponent();
    // The links form two levels: hover and disable hang on the plain look, and the two "-active-"
    // variants hang on mSwitchActive, which itself hangs on mSwitch. They are set before any look
    // is read.
    mSwitchHover.SetParent(&mSwitch);
    mSwitchDisable.SetParent(&mSwitch);
    mSwitchActive.SetParent(&mSwitch);
    mSwitchHoverActive.SetParent(&mSwitchActive);
    mSwitchDisableActive.SetParent(&mSwitchActive);
    mSwitch.SetRepaintHandler(&button);
    mSwitch.SetBounds(button.getBounds().toFloat());

    mSwitch.ReadXmlAttributes(node, style, shared, "switch-", true);
    mSwitchHover.ReadXmlAttributes(node, style, shared, "switch-hover-", false);
    mSwitchDisable.ReadXmlAttributes(node, style, shared, "switch-disable-", false);
    mSwitchActive.ReadXmlAttributes(node, style, shared, "switch-active-", false);
    mSwitchHoverActive.ReadXmlAttributes(node, style, shared, "switch-hover-active-", false);
    mSwitchDisableActive.ReadXmlAttributes(node, style, shared, "switch-disable-active-", false);

    mDropShadow.ReadFromXml("switch-drop-", node, style, shared);
    // The size is passed because rapidxml names need not end in a zero byte. A null node gives an
    // empty tag.
    const std::string tag = node != nullptr ? std::string(node->name(), node->name_size()) : std::string();
    // An absent or empty attribute leaves the side as it was, which is left for off and right for
    // on unless it was set before.
    const std::string pos = XMLUtils::GetAttributeString(shared, "switch-pos", node, style, "");
    if (!pos.empty())
        mSwitchPos = GetSidesFromAttribute(pos, tag, 1);
    const std::string activePos = XMLUtils::GetAttributeString(shared, "switch-active-pos", node, style, "");
    if (!activePos.empty())
        mSwitchActivePos = GetSidesFromAttribute(activePos, tag, 1);

    const auto W = static_cast<float>(button.getWidth());
    const auto H = static_cast<float>(button.getHeight());
    // Just the off and on looks are placed; the hover and disable looks have one of these two as
    // parent.
    PlaceKnob(mSwitch, mSwitchPos, W, H);
    PlaceKnob(mSwitchActive, mSwitchActivePos, W, H);
}

void WithToggleSwitch::PlaceKnob(ADrawable& knob, ADrawable::Sides side, float width, float height)
{
    const juce::Rectangle<float> own = knob.GetResolvedRect();
    const float sw = own.getWidth();
    const float sh = own.getHeight();
    // The smaller of the two centring margins is used on both axes. A 20 x 20 knob in a 60 x 24
    // button gives min(20, 2) = 2, so left is (2, 2) and right is (60 - 20 - 2, 2) = (38, 2).
    const float m = std::min((width - sw) / 2.0f, (height - sh) / 2.0f);
    juce::Point<float> at;
    switch (side) {
    case ADrawable::kTop:
    case ADrawable::kLeft: at = {m, m}; break;
    case ADrawable::kBottom: at = {m, height - sh - m}; break;
    case ADrawable::kRight: at = {width - sw - m, m}; break;
    default: at = {0.0f, 0.0f}; break; // several sides or none: the top-left corner
    }
    knob.SetRelativeBounds({at.x, at.y, sw, sh});
}

void WithToggleSwitch::LayoutChildren()
{
    DeclarativeUI::SmartComponent& button = GetComponent();
    // The knob has no parent: its scale comes from the button's context.
    if (DeclarativeUI::OndrelContext* context = button.GetContext())
        mSwitch.SetContext(context);
    mSwitch.SetBounds(button.getBounds().toFloat());
}

ADrawable& WithToggleSwitch::GetCurrentKnob()
{
    const DeclarativeUI::SmartComponent& button = GetComponent();
    const bool on = GetButton().GetToggleState();
    if (!button.isEnabled())
        return on ? mSwitchDisableActive : mSwitchDisable;
    if (button.IsHovered())
        return on ? mSwitchHoverActive : mSwitchHover;
    return on ? mSwitchActive : mSwitch;
}

void WithToggleSwitch::PaintContent(juce::Graphics& g)
{
    // Shadow and knob use the same look, so the shadow has the outline of what is painted. It goes
    // first to lie beneath the knob.
    ADrawable& knob = GetCurrentKnob();
    mDropShadow.Paint(g, knob.GetContentShape(), knob.GetDrawingScale(), false);
    knob.Paint(g);
}

} // namespace Ondrel::JuceOndrelLib
