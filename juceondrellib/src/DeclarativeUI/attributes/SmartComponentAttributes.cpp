// The attribute table of every XML-built component ("smartcomponent").
#include "AttributesMap.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <stdexcept>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using C = SmartComponent;
using J = juce::Component;
using Holder = AttributesHolder;

bool InterceptsClicks(const J& c)
{
    bool self = false;
    bool children = false;
    c.getInterceptsMouseClicks(self, children);
    return self;
}

bool AllowsClicksOnChildren(const J& c)
{
    bool self = false;
    bool children = false;
    c.getInterceptsMouseClicks(self, children);
    return children;
}

// A flex item value: stored as it is, read by the flex layout when it runs next.
void DefineFlexEntry(AttributesMap& m, std::string_view name, int32_t SmartComponent::FlexItem::*field, int defaultValue)
{
    m.DefAccessors(
        name, [field](const C& c) { return c.mFlexItem.*field; }, [field](C& c, int value) { c.mFlexItem.*field = value; },
        defaultValue);
}

void SetHoverColour(C& c, juce::Colour colour)
{
    // Transparent white is "no colour": the normal background shows again.
    const bool clear = colour == juce::Colours::transparentWhite;
    if (clear)
        c.GetHoverDrawable().Background().ClearColour();
    else
        c.GetHoverDrawable().Background().SetColour(colour);
    c.SetRepaintOnMouseActivity(!clear);
}

} // namespace

const AttributesMap& SmartComponent::GetAttributesMap() const
{
    static const AttributesMap map = BuildAttributesMap();
    return map;
}

void SmartComponent::RepaintWholePaintingArea()
{
    RepaintPaintBounds();
}

AttributesMap SmartComponent::BuildAttributesMap()
{
    // ADrawable's table, not the virtual call: this is the base of every widget's table.
    const ADrawable plain;
    const AttributesMap& drawable = plain.ADrawable::GetAttributesMap();
    AttributesMap m("smartcomponent", drawable);
    m.DefSubMap("hover-", &C::mHoverDrawable, drawable);
    m.DefSubMap("disable-", &C::mDisableDrawable, drawable);

    m.DefAccessors(
        "title", [](const C& c) -> const std::string& { return c.GetTitle(); },
        [](C& c, const std::string& title) {
            c.SetTitle(title);
            c.setName(juce::String::fromUTF8(title.data(), static_cast<int>(title.size())));
        },
        std::string(), AttributeFlags::NoCopy);
    m.DefAccessors(
        "x", [](const J& c) { return c.getX(); },
        [](J& c, int x) { c.setBounds(x, c.getY(), c.getWidth(), c.getHeight()); }, 0);
    m.DefAccessors(
        "y", [](const J& c) { return c.getY(); },
        [](J& c, int y) { c.setBounds(c.getX(), y, c.getWidth(), c.getHeight()); }, 0);
    m.DefAccessors(
        "w", [](const J& c) { return c.getWidth(); }, [](C& c, int w) { c.SetWidth(w); }, 0);
    m.DefAccessors(
        "h", [](const J& c) { return c.getHeight(); }, [](C& c, int h) { c.SetHeight(h); }, 0);
    m.DefImage<C>("bg-image", 0);
    m.DefImage<C>("bg-image-hover", 0);
    m.DefImage<C>("disable-bg-image", 0);
    m.DefReadWrite("bg-image-margin-x", &C::mBgImageMarginX, 0.0f);
    m.DefReadWrite("bg-image-margin-y", &C::mBgImageMarginY, 0.0f);
    m.DefReadWrite("bg-image-corners", &C::mBgImageCorners, false);
    m.DefAccessors(
        "hover-color", [](const C& c) { return c.mHoverDrawable.Background().GetColour(); }, &SetHoverColour,
        juce::Colours::transparentWhite);
    m.DefAccessors(
        "disable", [](const J& c) { return !c.isEnabled(); }, [](J& c, bool disabled) { c.setEnabled(!disabled); },
        false);
    m.DefReadWrite("tooltip", &C::mTooltip, std::string());
    m.DefReadWrite("react-to-mouse-when-disabled", &C::mReactToMouseWhenDisabled, false);
    m.DefAccessors(
        "bg-disable-color", [](const C& c) { return c.mDisableDrawable.Background().GetColour(); },
        [](C& c, juce::Colour colour) { c.mDisableDrawable.Background().SetColour(colour); },
        juce::Colours::transparentWhite);
    m.DefAccessors(
        "text-disable-color", [](const C& c) { return c.mDisableDrawable.GetTextColour(); },
        [](C& c, juce::Colour colour) { c.mDisableDrawable.SetTextColour(colour); }, juce::Colours::transparentWhite);
    m.DefAccessors(
        "border-disable-color", [](const C& c) { return c.mDisableDrawable.Border().GetColour(); },
        [](C& c, juce::Colour colour) { c.mDisableDrawable.Border().SetColour(colour); },
        juce::Colours::transparentWhite);
    m.DefAccessors(
        "url", [](const C& c) -> const std::string& { return c.mUrl; },
        [](C& c, const std::string& url) { c.SetUrl(url); }, std::string());
    m.DefReadWrite("tooltip", &C::mTooltip, std::string());
    m.DefReadWrite("tooltip-delay-ms", &C::mTooltipDelayMs, 350);
    m.DefReadWrite("check-bounds", &C::mCheckBounds, true);
    m.DefAccessors(
        "should-save-bounds", [](const C& c) { return c.GetBoolAttributeFlag(); },
        [](C& c, bool flag) { c.SetBoolAttributeFlag(flag); }, true);
    m.DefAccessors(
        "alpha-hit-test", [](const C& c) { return !c.mNoAlphaHitTest; },
        [](C& c, bool on) { c.mNoAlphaHitTest = !on; }, true);
    m.DefReadWrite("alpha-hit-test-threshold", &C::mAlphaHitTestThreshold, 64.0f / 255.0f);
    m.DefAccessors(
        "intercept-mouse", &InterceptsClicks,
        [](J& c, bool on) { c.setInterceptsMouseClicks(on, AllowsClicksOnChildren(c)); }, true);
    m.DefAccessors(
        "allow-click-on-children", &AllowsClicksOnChildren,
        [](J& c, bool on) { c.setInterceptsMouseClicks(InterceptsClicks(c), on); }, false);
    m.DefAccessors(
        "hide", [](const J& c) { return !c.isVisible(); }, [](C& c, bool hide) { c.CloseOrOpen(hide ? 1 : 0); },
        false);
    m.DefAccessors(
        "is-resizing", [](const C& c) { return c.mLayoutMode != Fixed; },
        [](C& c, bool on) { c.mLayoutMode = on ? RelativeToParent : Fixed; }, true);
    m.DefAccessors(
        "using-scale", [](const C& c) { return c.mLayoutMode == ByScale; },
        [](C& c, bool on) {
            if (on)
                c.mLayoutMode = ByScale;
        },
        false);
    m.DefAccessors(
        "using-desktop-scale", [](const C& c) { return c.mLayoutMode == ByDesktopScale; },
        [](C& c, bool on) {
            if (on)
                c.mLayoutMode = ByDesktopScale;
        },
        false);
    m.DefAccessors(
        "save-buffer-to-image", [](const J& c) { return c.getCachedComponentImage() != nullptr; },
        [](J& c, bool on) { c.setBufferedToImage(on); }, false);
    m.DefAccessors(
        "is-opaque", [](const J& c) { return c.isOpaque(); }, [](J& c, bool on) { c.setOpaque(on); }, false);
    m.DefAccessors("fit-height-to-text", &C::IsFittingHeightToText, &C::SetFitHeightToText, false);
    m.DefAccessors("fit-width-to-text", &C::IsFittingWidthToText, &C::SetFitWidthToText, false);
    m.DefReadWrite("padding-for-fit-to-text", &C::mPaddingForFitToText, 0);
    using F = FlexItem;
    DefineFlexEntry(m, "flex", &F::grow, -1);
    DefineFlexEntry(m, "flex-order", &F::order, 0);
    DefineFlexEntry(m, "flex-margin-left", &F::marginLeft, 0);
    DefineFlexEntry(m, "flex-margin-right", &F::marginRight, 0);
    DefineFlexEntry(m, "flex-margin-top", &F::marginTop, 0);
    DefineFlexEntry(m, "flex-margin-bottom", &F::marginBottom, 0);
    DefineFlexEntry(m, "min-width", &F::minWidth, 0);
    DefineFlexEntry(m, "max-width", &F::maxWidth, -1);
    DefineFlexEntry(m, "min-height", &F::minHeight, 0);
    DefineFlexEntry(m, "max-height", &F::maxHeight, -1);
    m.DefAccessors(
        "align-self", [](const C& c) { return c.mFlexItem.alignSelf; },
        [](C& c, int value) {
            // juce::FlexItem::AlignSelf has five values.
            if (value < 0 || value > 4)
                throw std::out_of_range("align-self " + std::to_string(value) + " is not between 0 and 4");
            c.mFlexItem.alignSelf = value;
        },
        0);
    m.DefAccessors(
        "force-scale-resize", [](const C& c) { return c.mForceScaleResize; },
        [](C& c, bool on) { c.mForceScaleResize = on; }, true);
    m.DefAccessors(
        "bring-to-front-on-click", [](const J& c) { return c.isBroughtToFrontOnMouseClick(); },
        [](J& c, bool on) { c.setBroughtToFrontOnMouseClick(on); }, false);
    m.DefAccessors("juceRepaintOnMouseActivity", &C::RepaintsOnMouseActivity, &C::SetRepaintOnMouseActivity, false);
    return m;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
