// Readers of the button nodes: the toggle, icon and switch records.
#include "widgets/buttons/ButtonAttributes.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/DrawableFlagParsers.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kNoLimit = std::numeric_limits<float>::max();
constexpr float kPi = 3.14159265358979323846f;

// The lookups of one node and its style, with the build's constants.
class NodeReader {
public:
    // The style name is looked up on the node alone, with nullptr as its style. The lookup uses
    // the parameter shared and not mShared, because members are initialised in declaration order
    // and mShared is bound last. The reader only borrows the node and shared, so both must outlive
    // it.
    NodeReader(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
        : mNode(node),
          mStyle(DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node,
                                                                                          nullptr))),
          mShared(shared)
    {
    }

    // Looks only at presence, so an attribute set to false still counts as given.
    bool Has(const char* name) const { return XMLUtils::GetAttribute(name, mNode, mStyle) != nullptr; }
    // Constants substituted.
    std::string Text(const char* name, const std::string& defaultText = {}) const
    {
        return XMLUtils::GetAttributeString(mShared, name, mNode, mStyle, defaultText);
    }
    std::string Raw(const char* name) const { return XMLUtils::GetStringAttribute(name, mNode, mStyle, {}); }
    // An empty result means not given, which lets callers tell it apart from an explicit false and
    // chain their own defaults with value_or.
    std::optional<bool> Bool(const std::string& name) const
    {
        return XMLUtils::GetOptionalBoolAttribute(name, mNode, mStyle, mShared.mNumericConstants);
    }
    float Number(const char* name, float defaultValue, float maximum = kNoLimit) const
    {
        return XMLUtils::GetAttribute<float>(name, mNode, mStyle, mShared.mNumericConstants, defaultValue, maximum);
    }
    std::optional<juce::Colour> Colour(const char* name) const
    {
        return AColour::GetOptionalColourAttribute(name, mNode, mStyle, mShared);
    }
    // rapidxml names need not end in a zero byte, so the length is passed along.
    std::string Tag() const { return {mNode->name(), mNode->name_size()}; }
    const DeclarativeUI::SShared& Shared() const { return mShared; }

private:
    const rapidxml::xml_node<char>* mNode;
    const rapidxml::xml_node<char>* mStyle;
    DeclarativeUI::SShared& mShared;
};

// Goes from general to specific, each step overwriting the one before: img-path derives four
// names, img-on and img-off replace a normal image with its hover twin, and the hover attributes
// come last. Moving the hover reads up would let img-on erase an img-hover-on given beside it.
void ReadImagePaths(const NodeReader& in, ButtonAttributes& rec)
{
    // With img-path "a/Play" the names are a/PlayOn.png, a/PlayOff.png, a/PlayHoverOn.png and
    // a/PlayHoverOff.png; with no-hover-img true the hover names equal the plain ones. No disabled
    // image is derived, so that one needs img-disable.
    if (in.Has("img-path")) {
        const std::string path = in.Text("img-path");
        const std::string hover = in.Bool("no-hover-img").value_or(false) ? "" : "Hover";
        rec.mImgOn = path + "On.png";
        rec.mImgOff = path + "Off.png";
        rec.mImgHoverOn = path + hover + "On.png";
        rec.mImgHoverOff = path + hover + "Off.png";
    }
    if (in.Has("img-on"))
        rec.mImgOn = rec.mImgHoverOn = in.Text("img-on");
    if (in.Has("img-off"))
        rec.mImgOff = rec.mImgHoverOff = in.Text("img-off");
    if (in.Has("img-disable"))
        rec.mImgDisable = in.Text("img-disable");
    if (in.Has("img-hover-off"))
        rec.mImgHoverOff = in.Text("img-hover-off");
    if (in.Has("img-hover-on"))
        rec.mImgHoverOn = in.Text("img-hover-on");
}

// A present colour may not be transparent white: that is the "unset" value.
void ReadStateColour(const NodeReader& in, const char* name, juce::Colour& colour)
{
    const std::optional<juce::Colour> read = in.Colour(name);
    if (!read)
        return;
    // Only this exact value is refused, since a later comparison with kUnsetColour could not tell
    // it from an absent colour. Other fully transparent colours, such as 0x00000000, pass.
    if (*read == kUnsetColour)
        throw CException(std::string("Cannot use transparentwhite colour for attribute ") + name + " on component " +
                             in.Tag() + " as it is the default value",
                         "GetToggleAttribute", __LINE__);
    colour = *read;
}

// Effects are numbered from 1 without gaps: with fx1 and fx3 but no fx2, reading stops after fx1.
// An effect attribute that is present but empty ends the list too.
void ReadEffectStates(const NodeReader& in, std::vector<ButtonFxState>& states)
{
    for (int n = 1;; ++n) {
        const std::string effect = "fx" + std::to_string(n);
        if (in.Text(effect.c_str()).empty())
            return;
        const std::string flag = effect + "-on";
        const bool byDefault = in.Bool(flag).value_or(true);
        // The off state falls back to fxN-on and then to true, and the on state falls back to the
        // off state, not to fxN-on. So fx1-on true with fx1-on-state-off false and no
        // fx1-on-state-on gives 0 and 0.
        const bool off = in.Bool(flag + "-state-off").value_or(byDefault);
        const bool on = in.Bool(flag + "-state-on").value_or(off);
        states.push_back({static_cast<uint8_t>(off), static_cast<uint8_t>(on)});
    }
}

} // namespace

ButtonAttributes GetToggleAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const NodeReader in(node, shared);
    ButtonAttributes rec;
    ReadImagePaths(in, rec);
    if (in.Has("monostable")) {
        const bool monostable =
            XMLUtils::ResolveConstantReference(in.Text("monostable"), "monostable", in.Tag(), shared.mNumericConstants);
        // A monostable button also gets the mouse-down trigger as its default. Without the
        // attribute the record keeps mode 1 and no such trigger.
        rec.mToggleMode = monostable ? 0 : 1;
        if (monostable)
            rec.mTrigOnMouseDown = true;
    }
    rec.mRightClickOnly = in.Bool("right-click-only").value_or(false);
    rec.mLeftClickOnly = in.Bool("left-click-only").value_or(false);
    if (rec.mRightClickOnly && rec.mLeftClickOnly)
        throw CException("Does not support both left-click-only and right-click-only used together.",
                         "GetToggleAttribute", __LINE__);
    // Must follow the monostable step, whose result is the fallback here: monostable alone gives
    // true, monostable with istrigonmousedown false gives false.
    rec.mTrigOnMouseDown = in.Bool("istrigonmousedown").value_or(rec.mTrigOnMouseDown);
    rec.mTextActive = in.Text("text-active");
    rec.mIconTextActive = in.Raw("icon-text-active");
    rec.mTextGlowActive = in.Bool("text-glow-active").value_or(false);
    ReadStateColour(in, "text-color-active", rec.mTextColourActive);
    ReadStateColour(in, "text-color-hover", rec.mTextColourHover);
    ReadStateColour(in, "text-color-hover-active", rec.mTextColourHoverActive);
    rec.mHoverText = in.Text("hover-text");
    ReadStateColour(in, "bg-active-color", rec.mBgColourActive);
    ReadStateColour(in, "border-active-color", rec.mBorderColourActive);
    ReadStateColour(in, "border-hover-color", rec.mBorderColourHover);
    ReadStateColour(in, "border-hover-active-color", rec.mBorderColourHoverActive);
    ReadStateColour(in, "hover-active-color", rec.mHoverActiveColour);
    ReadEffectStates(in, rec.mFxStates);
    return rec;
}

// Works in one of two modes: automatic layout steered by margins and flags, or a box given by any
// of icon-x, icon-y, icon-w and icon-h. Mixing the two throws. Lengths keep the units of the XML
// here; nothing is divided by the button's size yet.
IconAttribute GetIconAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const NodeReader in(node, shared);
    IconAttribute rec;
    ButtonIconLayout& layout = rec.mLayout;
    rec.mIconFontName = in.Text("icon-font", rec.mIconFontName);
    rec.mIconFontSize = in.Number("icon-fontsize", 0.0f);
    rec.mIconText = in.Text("icon-text");
    const bool margin = in.Has("icon-margin");
    const bool marginBefore = in.Has("icon-margin-before");
    const bool marginAfter = in.Has("icon-margin-after");
    const bool vertical = in.Has("vertical-icon");
    const bool textBefore = in.Has("text-before-icon");
    const bool explicitBox = in.Has("icon-x") || in.Has("icon-y") || in.Has("icon-w") || in.Has("icon-h");
    const std::string tag = in.Tag();
    if (!explicitBox) {
        if (margin) {
            if (marginBefore || marginAfter)
                throw CException(tag + ": Can't set icon-margin if icon-margin-before or icon-margin-after is set.",
                                 "GetIconAttribute", __LINE__);
            layout.mIconMarginBefore = layout.mIconMarginAfter = in.Number("icon-margin", -1.0f);
            layout.mIconMarginsRelative = false;
        } else {
            // Each side can be given alone; the other then keeps -1, which means not given.
            if (marginBefore) {
                layout.mIconMarginBefore = in.Number("icon-margin-before", -1.0f);
                layout.mIconMarginsRelative = false;
            }
            if (marginAfter) {
                layout.mIconMarginAfter = in.Number("icon-margin-after", -1.0f);
                layout.mIconMarginsRelative = false;
            }
            layout.mTextMarginAfter = in.Number("text-margin-after", 0.0f);
        }
        layout.mVerticalIcon = in.Bool("vertical-icon").value_or(false);
        layout.mTextBeforeIcon = in.Bool("text-before-icon").value_or(false);
    } else {
        // Presence alone is the conflict: vertical-icon="false" next to icon-x throws as well.
        if (margin || marginBefore || marginAfter || vertical || textBefore)
            throw CException(tag + ": icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon.",
                             "GetIconAttribute", __LINE__);
        layout.mAutoIconLayout = false;
        // Coordinates left out become 0, so icon-x 4 and icon-w 20 alone give a box of height 0 at
        // (4, 0).
        layout.mIconBounds = {in.Number("icon-x", 0.0f), in.Number("icon-y", 0.0f), in.Number("icon-w", 0.0f),
                              in.Number("icon-h", 0.0f)};
    }
    // Degrees become radians, with 360 passed as the maximum: 90 * pi / 180 is about 1.571.
    layout.mIconRotation = in.Number("icon-rotation", 0.0f, 360.0f) * kPi / 180.0f;
    return rec;
}

void GetSwitchAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared, SwitchAttribute& rec)
{
    const NodeReader in(node, shared);
    rec.mIsSwitch = in.Bool("switch").value_or(false);
    if (!rec.mIsSwitch)
        return;
    // Absent numbers are written as 0, replacing whatever rec held, while the colours and
    // positions below are assigned only when given.
    rec.mSwitchWidth = in.Number("switch-w", 0.0f);
    rec.mSwitchHeight = in.Number("switch-h", 0.0f);
    if (const auto colour = in.Colour("switch-color"))
        rec.mSwitchColour = *colour;
    if (const auto colour = in.Colour("switch-inactive-color")) {
        // Transparent white is accepted here, since the value does not pass through
        // ReadStateColour; the flag, not the colour, tells that one was given.
        rec.mSwitchInactiveColour = *colour;
        rec.mSwitchInactiveColourSet = true;
    }
    const std::string name(node->name(), node->name_size());
    // Absent or empty text keeps the side already in rec: 4 in a default record, and 8 for the
    // active side below.
    if (const std::string side = in.Text("switch-position"); !side.empty())
        rec.mSwitchPosition = GetSidesFromAttribute(side, name, 2);
    if (const std::string side = in.Text("switch-position-active"); !side.empty())
        rec.mSwitchPositionActive = GetSidesFromAttribute(side, name, 2);
    rec.mSwitchShadowRadius = in.Number("switch-shadow-radius", 0.0f);
    rec.mSwitchShadowX = in.Number("switch-shadow-x", 0.0f);
    rec.mSwitchShadowY = in.Number("switch-shadow-y", 0.0f);
    if (const auto colour = in.Colour("switch-shadow-color"))
        rec.mSwitchShadowColour = *colour;
    rec.mSwitchBorderThickness = in.Number("switch-border-thickness", 0.0f);
    if (const auto colour = in.Colour("switch-border-color"))
        rec.mSwitchBorderColour = *colour;
}

} // namespace Ondrel::JuceOndrelLib
