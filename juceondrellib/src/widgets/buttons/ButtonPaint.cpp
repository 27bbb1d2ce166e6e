// The button's drawing: state image, SVG recolouring, hover tint, icon glyph and its layout, switch knob.
#include "widgets/buttons/Button.h"

#include "MidiLearn/MidiAssignable.h"
#include "images/OndrelImageManager.h"
#include "graphics/effects/ShadowRendering.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

bool IsSvgPath(const std::string& path)
{
    // The length test comes first because size() - 4 would wrap around for a shorter path. The
    // comparison is case-sensitive, so ".SVG" is refused.
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

juce::Rectangle<int> Truncated(const juce::Rectangle<float>& r)
{
    // Position and size are cut separately, so the right edge can move by more than the fraction
    // of x: x 3.6 and width 10.6 end at 14.2, but the result ends at 3 + 10 = 13.
    return {static_cast<int>(r.getX()), static_cast<int>(r.getY()), static_cast<int>(r.getWidth()),
            static_cast<int>(r.getHeight())};
}

} // namespace

void Button::PaintMidiLearnMask(juce::Graphics& g, const MidiAssignable& assignable) const
{
    // The result decides whether the button adds its own fill over its bounds; on false nothing
    // more is drawn here.
    if (!assignable.PaintMidiLearnOverlay(g))
        return;
    juce::Path whole;
    whole.addRectangle(getLocalBounds());
    FillLearnOverlay(g, GetStateImage(GetToggleState()), whole);
}

void Button::PaintContent(juce::Graphics& g)
{
    // Painted back to front: the state image lies beneath the component's content, then come the
    // glyph and the knob, and the disabled overlay covers them last.
    PaintStateImage(g);
    SmartComponent::PaintContent(g);
    if (mHasIcon && !mIconText.empty())
        PaintIcon(g);
    if (mSwitch.mIsSwitch)
        PaintSwitch(g);
    PaintDisabledOverlay(g);
}

void Button::PaintDisabledOverlay(juce::Graphics& g)
{
    // PaintStateImage has already dimmed a valid image, so the overlay would dim it twice. A
    // button showing an SVG or no image still gets the overlay.
    if (GetStateImage(mToggleState).isValid())
        return;
    SmartComponent::PaintDisabledOverlay(g);
}

void Button::PaintStateImage(juce::Graphics& g)
{
    const juce::Image image = GetStateImage(mToggleState);
    if (!image.isValid()) {
        PaintSvgImage(g, CurrentImageKey(mToggleState));
        return;
    }
    const int w = getWidth();
    const int h = getHeight();
    // Stretches the whole image over the button without keeping its proportions.
    g.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight(), false);
    const bool enabled = IsEnabledHere();
    // The tint gives way while a mouse button is down, and a disabled button gets the dimming
    // below instead.
    if (IsHovered() && !isMouseButtonDown() && enabled) {
        const juce::Colour hover = GetHoverDrawable().Background().GetOwnColour().value_or(kUnsetColour);
        if (hover.getAlpha() == 0)
            return;
        g.setColour(hover);
        // As a mask the image gives the tint its own shape. An image without visible pixels would
        // mask everything away, so the full area is filled instead.
        if (HasVisiblePixel(image))
            DrawImageAsMask(g, image);
        else
            g.fillRect(0, 0, w, h);
    } else if (!enabled) {
        // drawImage takes just the opacity from this colour, so the image is laid over itself that
        // strongly; the mask then adds the colour itself in the image's shape.
        g.setColour(mDisableColour);
        g.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight(), false);
        DrawImageAsMask(g, image);
    }
}

void Button::PaintSvgImage(juce::Graphics& g, const std::string& key)
{
    const std::string path = GetImagePathForKey(key);
    if (!IsSvgPath(path))
        return;
    juce::Drawable* cached = OndrelImageManager::GetInstance()->GetDrawable(path);
    if (cached == nullptr)
        return;
    // Recoloured on a copy: the cached drawable is shared by every user of the file.
    const std::unique_ptr<juce::Drawable> copy = cached->createCopy();
    const juce::Colour label = ResolvedTextColour();
    g.setColour(label);
    // Replaces exact black; other colours in the file stay as drawn.
    copy->replaceColour(juce::Colours::black, label);
    // The centred placement scales the drawing to fit while keeping its proportions, unlike the
    // stretched raster image.
    copy->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// --- icon glyph -------------------------------------------------------------------

juce::Rectangle<float> Button::GetIconBox() const
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const juce::Rectangle<float>& b = mIconLayout.mIconBounds;
    // The stored bounds are fractions of the button: on 100 x 40, {0.1, 0.45, 0.2, 0.5} becomes
    // {10, 18, 20, 20}.
    return {b.getX() * W, b.getY() * H, b.getWidth() * W, b.getHeight() * H};
}

juce::Colour Button::IconColour() const
{
    const juce::Colour label = ResolvedTextColour();
    if (!IsEnabledHere()) {
        const juce::Colour disabled = GetDisableDrawable().GetTextColour();
        // The disabled look's own text colour wins if it is set; either way the disable colour is
        // laid on top.
        return (disabled != kUnsetColour ? disabled : label).overlaidWith(mDisableColour);
    }
    // When text colours were set per state, a button that is on keeps its label colour under the
    // mouse.
    if (mTextColourHover != kUnsetColour && IsHovered() && !(mToggleState && mTextColoursSet))
        return mTextColourHover;
    return label;
}

void Button::PaintIcon(juce::Graphics& g)
{
    // Undoes the rotation, colour and font on return, so the knob and overlay painted later are
    // not turned with the glyph.
    const juce::Graphics::ScopedSaveState saved(g);
    const juce::Colour colour = IconColour();
    // Right alignment matches the horizontal automatic layout, where UpdateIconLayout makes the
    // leading margin part of the box.
    const juce::Justification justification = !mIconLayout.mAutoIconLayout || mIconLayout.mVerticalIcon
                                                  ? juce::Justification::centred
                                                  : juce::Justification::centredRight;
    const juce::Rectangle<float> box = GetIconBox();
    if (mIconLayout.mIconRotation > 0.0f)
        g.addTransform(juce::AffineTransform::rotation(mIconLayout.mIconRotation, box.getCentreX(), box.getCentreY()));
    if (Text().IsGlowOn()) {
        PaintIconGlow(g, colour, box, justification);
        return;
    }
    g.setColour(colour);
    g.setFont(mIconFont);
    g.drawText(juce::String::fromUTF8(mIconText.c_str()), Truncated(box), justification, false);
}

void Button::PaintIconGlow(juce::Graphics& g, juce::Colour colour, const juce::Rectangle<float>& box,
                           juce::Justification justification) const
{
    const auto H = static_cast<float>(getHeight());
    juce::GlyphArrangement glyphs;
    // Laid out at the origin and cut to the box width first, then moved into the box by the
    // justification below.
    glyphs.addCurtailedLineOfText(mIconFont, juce::String::fromUTF8(mIconText.c_str()), 0.0f, 0.0f,
                                  box.getWidth(), false);
    glyphs.justifyGlyphs(0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                         justification);
    juce::Path path;
    glyphs.createPath(path);
    // A button without height has no glow to spread (and 4k/H would divide by zero).
    if (H > 0.0f) {
        const int n = static_cast<int>(0.5f * H);
        float a = 0.0f;
        // Strokes from the widest to the narrowest, building up a bell-shaped falloff. Here a is
        // the coverage reached so far and v the share of the remainder needed to reach exp(-t *
        // t). With H = 40, k = 10 gives t = 1 and v of about 0.1, so alpha is 2; k = 0 gives v = 1
        // and alpha 18. The coverage reaches 1 on that last pass, after the final division by 1 -
        // a.
        for (int k = n; k >= 0; --k) {
            const float t = 4.0f * static_cast<float>(k) / H;
            const float v = (std::exp(-t * t) - a) / (1.0f - a);
            const int alpha = std::min(255, static_cast<int>(std::lround(18.0f * v)));
            g.setColour(colour.withAlpha(static_cast<juce::uint8>(std::max(0, alpha))));
            g.strokePath(path, juce::PathStrokeType(static_cast<float>(k + 1), juce::PathStrokeType::curved,
                                                    juce::PathStrokeType::rounded));
            a += v * (1.0f - a);
        }
    }
    // The glyph itself goes over the glow at the full colour, which is why PaintIcon returns after
    // this call.
    g.setColour(colour);
    g.fillPath(path);
}

void Button::UpdateIconLayout()
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    // The fractions below divide by the width, so a button not yet sized is left for a later call.
    if (!mHasIcon || W == 0.0f)
        return;
    ButtonIconLayout& layout = mIconLayout;
    if (layout.mAutoIconFontSize) {
        const float height = juce::jlimit(0.1f, 10000.0f, W * layout.mIconFontRatio);
        if (height != mIconFont.getHeight())
            mIconFont.setHeight(height);
    }
    // Pixel margins become fractions once, at the first usable width: 16 px on a width of 200
    // becomes 0.08. The flag prevents a second division on the next call; -1 means unset and is
    // kept.
    if (!layout.mIconMarginsRelative) {
        for (float* margin : {&layout.mIconMarginBefore, &layout.mIconMarginAfter})
            if (*margin != -1.0f)
                *margin /= W;
        layout.mIconMarginsRelative = true;
    }
    if (!layout.mAutoIconLayout)
        return;

    juce::Rectangle<float>& icon = layout.mIconBounds;
    // From here on the icon rectangle is in fractions of the button while the label rectangle is
    // in pixels, hence the factors W and H in the label's lines.
    icon = {0.0f, 0.0f, icon.getWidth(), 1.0f};
    juce::Rectangle<float> label = Text().GetResolvedRect();
    // The glyph width is rounded up to a whole pixel before it becomes a fraction.
    const float g = std::ceil(mIconFont.getStringWidthFloat(juce::String::fromUTF8(mIconText.c_str()))) / W;
    const float scale = GetScale();
    const float textMarginAfter = scale * layout.mTextMarginAfter;
    if (mIconText.empty()) {
        icon.setWidth(0.0f);
        label.setWidth(W - (label.getX() + textMarginAfter));
    } else if (GetText().empty()) {
        icon.setWidth(g);
        // Without a margin the lone glyph is centred: a width of 0.2 starts at 0.4.
        icon.setX(layout.mIconMarginBefore != -1.0f ? layout.mIconMarginBefore : 0.5f - g / 2.0f);
    } else if (layout.mVerticalIcon) {
        // The two boxes overlap on purpose of the numbers: the upper one spans 0.1 to 0.6 of the
        // height and the lower one 0.45 to 0.95. The text order just swaps them.
        icon = {0.5f - g / 2.0f, layout.mTextBeforeIcon ? 0.45f : 0.1f, g, 0.5f};
        label = {0.0f, (layout.mTextBeforeIcon ? 0.1f : 0.45f) * H, W, 0.5f * H};
    } else {
        const float mb = layout.mIconMarginBefore != -1.0f ? layout.mIconMarginBefore : 8.0f / W;
        const float ma = layout.mIconMarginAfter != -1.0f ? layout.mIconMarginAfter : 8.0f / W;
        if (layout.mTextBeforeIcon) {
            // With W = 200, g = 0.1 and margins of 8 px (0.04), the icon starts at 0.86 and the
            // label is (0.86 - 0.04) * 200 = 164 px wide.
            icon.setX(1.0f - (ma + g));
            icon.setWidth(g);
            label.setX(0.0f);
            label.setWidth((icon.getX() - mb) * W);
        } else {
            // The glyph is right-aligned in its box: it starts after the margin, or centred when the margin is larger.
            icon.setWidth(std::min(0.5f - g / 2.0f, mb) + g);
            // With the same numbers the icon box is 0.04 + 0.1 = 0.14 wide, so the label starts at
            // (0.14 + 0.04) * 200 = 36 px.
            label.setX((icon.getWidth() + ma) * W);
            label.setWidth(W - (label.getX() + textMarginAfter));
        }
    }
    Text().SetRelativeBounds(label);
    const juce::Rectangle<float> resolved = Text().GetResolvedRect();
    // The hover and disabled looks take over the label's rectangle, so the text keeps its place
    // when the look changes.
    for (ADrawable* look : {&GetHoverDrawable(), &GetDisableDrawable()})
        if (look->Text().GetResolvedRect() != resolved)
            look->Text().SetRelativeBounds(resolved);
}

// --- switch knob ------------------------------------------------------------------------

void Button::PaintSwitch(juce::Graphics& g)
{
    const ButtonSwitch& knob = mSwitch;
    const float s = GetScale();
    const juce::Point<float> size(s * knob.mSwitchWidth, s * knob.mSwitchHeight);
    const juce::Point<float> free(static_cast<float>(getWidth()) - size.x, static_cast<float>(getHeight()) - size.y);
    // Half the smaller free space gives an equal gap on the tight sides: a 20 x 20 knob in a 60 x
    // 30 button has 40 and 10 free, so the inset is 5 and the knob's x is 5 at the left or 35 at
    // the right.
    const float inset = std::min(free.x / 2.0f, free.y / 2.0f);
    juce::Point<float> origin;
    switch (mToggleState ? knob.mSwitchPositionActive : knob.mSwitchPosition) {
    case kTop:
    case kLeft:
        origin = {inset, inset};
        break;
    case kBottom:
        origin = {inset, free.y - inset};
        break;
    case kRight:
        origin = {free.x - inset, inset};
        break;
    default:
        break; // a corner or any other combination: no inset
    }
    const juce::Rectangle<float> area(origin.x, origin.y, size.x, size.y);
    const bool shadow = knob.mSwitchShadowRadius > 0.0f;
    // Built even when no shadow is drawn, and juce::DropShadow expects a positive radius, hence
    // the minimum of 1.
    const juce::DropShadow drop(knob.mSwitchShadowColour,
                                std::max(1, static_cast<int>(s * knob.mSwitchShadowRadius)),
                                {static_cast<int>(s * knob.mSwitchShadowX), static_cast<int>(s * knob.mSwitchShadowY)});
    const juce::Colour fill =
        knob.mSwitchInactiveColourSet && !mToggleState ? knob.mSwitchInactiveColour : knob.mSwitchColour;
    const float border = s * knob.mSwitchBorderThickness;
    const Sides corners = GetCornerFlags();
    if (corners != 0) {
        const float c = GetCornerRadius();
        juce::Path path;
        AddRoundedRectangle(path, area, c, corners);
        if (shadow) {
            // A square knob whose radius is at least half its side is a circle, such as 20 x 20
            // with radius 10, and takes the ellipse shadow.
            if (size.x == size.y && 2.0f * c >= size.x)
                drawShadowForEllipse(drop, g, area, false);
            else
                drawShadowForPath(drop, g, path, false);
        }
        g.setColour(fill);
        g.fillPath(path);
        if (border > 0.0f) {
            g.setColour(knob.mSwitchBorderColour);
            g.drawRoundedRectangle(area, c, border);
        }
        return;
    }
    // Without rounded corners the shadow, fill and border need no path.
    if (shadow)
        drawShadowForRectangle(drop, g, area, false);
    g.setColour(fill);
    g.fillRect(area);
    if (border > 0.0f) {
        g.setColour(knob.mSwitchBorderColour);
        g.drawRect(area, border);
    }
}

} // namespace Ondrel::JuceOndrelLib
