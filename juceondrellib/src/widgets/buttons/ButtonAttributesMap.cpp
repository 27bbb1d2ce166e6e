// The attribute map "button": SmartComponent's entries and the button's own.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "widgets/buttons/Button.h"

namespace Ondrel::JuceOndrelLib {

// Builds the map on the first call and shares it between all buttons, which works because the
// entries take the button as an argument and capture none. The base map is asked for by qualified
// name, so the call does not dispatch virtually back to this function.
const AttributesMap& Button::GetAttributesMap() const
{
    static const AttributesMap map = BuildAttributesMap(SmartComponent::GetAttributesMap());
    return map;
}

// Plain members are bound by pointer. Accessors are used where the stored form differs from the
// attribute's, where a write must go through a setter, or where it must refresh the icon layout.
AttributesMap Button::BuildAttributesMap(const AttributesMap& base)
{
    using B = Button;
    using Colour = juce::Colour;
    AttributesMap m("button", base);
    for (const char* key : {"img-on", "img-off", "img-disable", "img-hover-on", "img-hover-off"})
        m.DefImage<B>(key, 0);
    // The attribute is the inverse of the stored mode: true writes 0, false writes 1. A write here
    // leaves mClickOnMouseDown alone, whereas GetToggleAttribute also makes the mouse-down trigger
    // the default for a monostable button.
    m.DefAccessors(
        "monostable", [](const B& b) { return b.mToggleMode == 0; },
        [](B& b, bool on) { b.mToggleMode = on ? 0 : 1; }, false);
    m.DefAccessors(
        "istrigonmousedown", [](const B& b) { return b.mClickOnMouseDown; },
        [](B& b, bool on) { b.mClickOnMouseDown = on; }, false);
    m.DefReadWrite("right-click-only", &B::mRightClickOnly, false);
    m.DefReadWrite("left-click-only", &B::mLeftClickOnly, false);
    // Reads take element 1, the colour of the on state, straight from the array, while writes go
    // through SetTextColourOfState.
    m.DefAccessors(
        "text-color-active", [](const B& b) { return b.mTextColours[1]; },
        [](B& b, Colour c) { b.SetTextColourOfState(true, c); }, kUnsetColour);
    m.DefAccessors(
        "text-active", [](const B& b) -> const std::string& { return b.mTextActive; },
        [](B& b, const std::string& text) { b.SetStateTextMember(true, text); }, std::string());
    m.DefReadWrite("text-color-hover", &B::mTextColourHover, kUnsetColour);
    m.DefReadWrite("text-color-hover-active", &B::mTextColourHoverActive, kUnsetColour);
    m.DefAccessors(
        "bg-active-color", [](const B& b) { return b.mBgColourActive; },
        [](B& b, Colour c) { b.SetBackgroundColourOfState(true, c); }, kUnsetColour);
    m.DefReadWrite("border-hover-color", &B::mBorderColourHover, kUnsetColour);
    m.DefAccessors(
        "border-active-color", [](const B& b) { return b.mBorderColourActive; },
        [](B& b, Colour c) { b.SetBorderColourOfState(true, c); }, kUnsetColour);
    m.DefReadWrite("border-hover-active-color", &B::mBorderColourHoverActive, kUnsetColour);
    m.DefReadWrite("hover-active-color", &B::mHoverActiveColour, kUnsetColour);
    m.DefReadWrite("hover-text", &B::mHoverText, std::string());
    m.DefReadWrite("is-icon", &B::mHasIcon, false);
    m.DefAccessors(
        "icon-text", [](const B& b) -> const std::string& { return b.mIconText; },
        [](B& b, const std::string& text) { b.SetIconText(text); },
        std::string());
    m.DefReadWrite("icon-text-active", &B::mIconTextActive, std::string());
    m.DefAccessors(
        "icon-font", [](const B& b) -> const std::string& { return b.mIconFontName; },
        [](B& b, const std::string& name) { b.SetIconFont(name); }, std::string());
    m.DefAccessors(
        "icon-fontsize",
        [](const B& b) {
            const auto width = static_cast<float>(b.getWidth());
            // The size is kept as a fraction of the width, so it grows with the button: 20 set at
            // width 200 is stored as 0.1 and reads as 30 at width 300. With no width the stored
            // number is returned unchanged.
            return width > 0.0f ? width * b.mIconLayout.mIconFontRatio : b.mIconLayout.mIconFontRatio;
        },
        [](B& b, float size) {
            const auto width = static_cast<float>(b.getWidth());
            b.mIconLayout.mIconFontRatio = width > 0.0f ? size / width : size;
            b.UpdateIconLayout();
        },
        14.0f);
    // A margin reads and writes in pixels; it is kept as a fraction of the width once there is one.
    for (float ButtonIconLayout::*margin : {&ButtonIconLayout::mIconMarginBefore, &ButtonIconLayout::mIconMarginAfter})
        m.DefAccessors(
            margin == &ButtonIconLayout::mIconMarginBefore ? "icon-margin-before" : "icon-margin-after",
            [margin](const B& b) {
                const auto width = static_cast<float>(b.getWidth());
                const float stored = b.mIconLayout.*margin;
                return b.mIconLayout.mIconMarginsRelative && width > 0.0f ? stored * width : stored;
            },
            [margin](B& b, float value) {
                const auto width = static_cast<float>(b.getWidth());
                ButtonIconLayout& layout = b.mIconLayout;
                // There are three cases. While the flag says pixels, the value is stored as is; as
                // a fraction, 10 at width 200 becomes 0.05; and without a width the pixels are
                // stored and the flag is cleared, so that the getter does not multiply them.
                if (!layout.mIconMarginsRelative)
                    layout.*margin = value;
                else if (width > 0.0f)
                    layout.*margin = value / width;
                else {
                    layout.*margin = value;
                    layout.mIconMarginsRelative = false;
                }
                b.UpdateIconLayout();
            },
            -1.0f);
    m.DefAccessors(
        "vertical-icon", [](const B& b) { return b.mIconLayout.mVerticalIcon; },
        [](B& b, bool on) {
            // The flag feeds the icon layout, so the layout is refreshed right after the write.
            b.mIconLayout.mVerticalIcon = on;
            b.UpdateIconLayout();
        },
        false);
    m.DefAccessors(
        "text-before-icon", [](const B& b) { return b.mIconLayout.mTextBeforeIcon; },
        [](B& b, bool on) {
            b.mIconLayout.mTextBeforeIcon = on;
            b.UpdateIconLayout();
        },
        false);
    // The switch fields sit inside mSwitch, and a pointer to a member of Button cannot name a
    // field of a nested struct, hence the accessors. These writes set the field alone, without a
    // layout refresh.
    m.DefAccessors(
        "switch-inactive-color", [](const B& b) { return b.mSwitch.mSwitchInactiveColour; },
        [](B& b, Colour c) { b.mSwitch.mSwitchInactiveColour = c; }, kUnsetColour);
    m.DefAccessors(
        "switch-border-thickness", [](const B& b) { return b.mSwitch.mSwitchBorderThickness; },
        [](B& b, float thickness) { b.mSwitch.mSwitchBorderThickness = thickness; }, 0.0f);
    m.DefAccessors(
        "switch-border-color", [](const B& b) { return b.mSwitch.mSwitchBorderColour; },
        [](B& b, Colour c) { b.mSwitch.mSwitchBorderColour = c; }, kUnsetColour);
    return m;
}

} // namespace Ondrel::JuceOndrelLib
