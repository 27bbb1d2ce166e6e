/*
 * Draws a level meter as a vector bar and reads its look from XML. SetAttributes takes the node's
 * values, with the predefined style behind them, and turns thresholds into positions along the
 * bar, which two slots can move later. PaintContent clamps the level and peak, builds one Geometry
 * and passes it to the helpers, so that they work in the same pixels for either orientation. It
 * paints the unlit bar and the lit part below the first threshold, then each zone reached, then
 * the peak cursor and the stroke. Zones are walked in list order, so their positions must ascend.
 */
#include "widgets/meters/SoftVuMeter.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using XmlNode = rapidxml::xml_node<char>;

// The children named name of node, or of style when node has none.
std::vector<XmlNode*> ChildrenOfNodeOrStyle(const XmlNode* node, const XmlNode* style, std::string_view name)
{
    // The choice is all or nothing: a single matching child on the node hides every child of that
    // name in the style, and the two lists are never merged.
    auto children = XMLUtils::GetNamedChildren(node, name);
    if (children.empty() && style != nullptr)
        children = XMLUtils::GetNamedChildren(style, name);
    return children;
}

// Each channel moves toward white: trunc(255 - (255 - c) / (backlight + 1)); alpha stays.
juce::Colour Brightened(juce::Colour colour, float backlight)
{
    // With a backlight of 1, a channel of 55 becomes 255 - 200 / 2 = 155, and 255 stays 255. A
    // backlight of 0 divides by 1 and leaves the channel as it was.
    const auto channel = [backlight](uint8_t c) {
        return static_cast<uint8_t>(std::trunc(255.0f - (255.0f - static_cast<float>(c)) / (backlight + 1.0f)));
    };
    return juce::Colour(channel(colour.getRed()), channel(colour.getGreen()), channel(colour.getBlue()),
                        colour.getAlpha());
}

} // namespace

// Where the bar lies: its length along the axis, its cross size, and the band the bar fills across it.
struct SoftVuMeter::Geometry {
    bool vertical;
    bool flip; // positions count from the far end: vertical meters grow upwards
    float length;
    // The full extent across the meter, glow margins included; the bar itself is centred inside
    // it.
    float cross;
    float barStart; // across the meter
    float barThickness;

    // The rectangle spanning [a, b] pixels along the axis (after flipping) and [c0, c0 + c] across.
    juce::Rectangle<float> Along(float a, float b, float c0, float c) const
    {
        // The axis is y for a vertical meter and x for a horizontal one. Callers must pass a <= b,
        // since b - a becomes the size of the rectangle.
        return vertical ? juce::Rectangle<float>(c0, a, c, b - a) : juce::Rectangle<float>(a, c0, b - a, c);
    }
    juce::Rectangle<float> Bar() const { return Along(0.0f, length, barStart, barThickness); }
    // A gradient across the meter from c0 to c1.
    juce::ColourGradient Across(juce::Colour first, float c0, juce::Colour last, float c1) const
    {
        // Both end points share the same coordinate on the axis, so the colour varies across the
        // bar only and is constant along its length.
        return vertical ? juce::ColourGradient(first, c0, 0.0f, last, c1, 0.0f, false)
                        : juce::ColourGradient(first, 0.0f, c0, last, 0.0f, c1, false);
    }
};

SoftVuMeter::SoftVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         DeclarativeUI::ParamId id)
    : IVuMeter(name, generator, id)
{
}

SoftVuMeter::~SoftVuMeter() = default;

void SoftVuMeter::SetAttributes(const void* nodeData, const DeclarativeUI::SShared& shared)
{
    // The base reads its attributes before the zones are read, because their thresholds are
    // converted by functions inherited from it.
    IVuMeter::SetAttributes(nodeData, shared);
    const auto* node = static_cast<const XmlNode*>(nodeData);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The fallback passed below is the member's present value, so an attribute absent from both
    // node and style leaves the member unchanged.
    const auto number = [&](const char* name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, node, style, shared.mNumericConstants, fallback, FLT_MAX);
    };
    mBacklight = number("backlight", mBacklight);
    mGlow = number("glow", mGlow);
    mGlowAlpha = number("glow-alpha", mGlowAlpha);
    mSeparationThickness = number("separation-thickness", mSeparationThickness);
    ReadZones(node, style, shared);

    // Both slots take the new threshold first and the zone index second. They differ only in the
    // unit: this one takes decibels, the next one a level, and each is turned into a bar position
    // before it is stored.
    RegisterSlot("SetOptionalColorThresholdDB", DeclarativeUI::e_void_double_int,
                 std::function<void(double, int)>([this](double dB, int index) {
                     SetZonePosition(index, PositionFromDB(static_cast<float>(dB)));
                 }));
    RegisterSlot("SetOptionalColorThreshold", DeclarativeUI::e_void_double_int,
                 std::function<void(double, int)>([this](double level, int index) {
                     SetZonePosition(index, PositionOfValue(static_cast<float>(level)));
                 }));
}

void SoftVuMeter::ReadZones(const void* nodeData, const void* styleData, const DeclarativeUI::SShared& shared)
{
    const auto* node = static_cast<const XmlNode*>(nodeData);
    const auto* style = static_cast<const XmlNode*>(styleData);
    const std::string name = getName().toStdString();
    // Child attributes are looked up on the child alone, with no style behind them: the style was
    // already considered when the list of children was chosen.
    const auto readZone = [&](const XmlNode* child, float defaultDB) {
        ColourThreshold zone;
        zone.colour = AColour::GetRequiredColourAttribute("color", child, nullptr, shared, name).getARGB();
        zone.position = PositionFromDB(
            XMLUtils::GetAttribute<float>("threshold", child, nullptr, shared.mNumericConstants, defaultDB, FLT_MAX));
        // The flag is stored beside the colour because every 32-bit value is a valid colour, so
        // none could stand for a missing gradient.
        if (const auto gradient = AColour::GetOptionalColourAttribute("gradient-color", child, nullptr, shared)) {
            zone.gradientColour = gradient->getARGB();
            zone.hasGradient = true;
        }
        return zone;
    };
    // Zones keep their document order and are not sorted. That order is also the index the
    // threshold slots use. A zone without a threshold starts at 0 dB.
    for (const XmlNode* child : ChildrenOfNodeOrStyle(node, style, "optionalcolor"))
        mOptionalColours.push_back(readZone(child, 0.0f));
    // Only the first clipping element counts, and its threshold defaults to 1 dB rather than the 0
    // dB of the ordinary zones.
    const auto clipping = ChildrenOfNodeOrStyle(node, style, "optionalclippingcolor");
    if (!clipping.empty()) {
        mClippingColour = readZone(clipping.front(), 1.0f);
        mHasClippingColour = true;
    }
}

void SoftVuMeter::SetZonePosition(int index, float position)
{
    // The index comes from a signal, so one outside the list is ignored. The negative test comes
    // first because the cast would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= mOptionalColours.size())
        return;
    mOptionalColours[static_cast<std::size_t>(index)].position = position;
}

void SoftVuMeter::SetFloatAndRepaint(float& field, float value)
{
    // An unchanged value asks for no repaint, so that a binding which keeps writing the same
    // number costs nothing.
    if (value == field)
        return;
    field = value;
    RequestRepaint();
}

const AttributesMap& SoftVuMeter::GetAttributesMap() const
{
    // Built once, on the first call, and shared by all meters of this class. The accessors
    // therefore take the meter as an argument and hold only a member pointer; capturing this in
    // them would tie every meter to the first one.
    static const AttributesMap map = [this] {
        AttributesMap built("softvumeter", SmartComponent::GetAttributesMap());
        const auto define = [&built](const char* name, float SoftVuMeter::*field, float fallback) {
            built.DefAccessors(
                name, [field](const SoftVuMeter& m) { return m.*field; },
                [field](SoftVuMeter& m, float value) { m.SetFloatAndRepaint(m.*field, value); }, fallback);
        };
        // These defaults repeat the member initialisers in the header and must be changed together
        // with them.
        define("backlight", &SoftVuMeter::mBacklight, 0.0f);
        define("glow", &SoftVuMeter::mGlow, 0.0f);
        define("glow-alpha", &SoftVuMeter::mGlowAlpha, 0.2f);
        define("separation-thickness", &SoftVuMeter::mSeparationThickness, 1.0f);
        return built;
    }();
    return map;
}

bool SoftVuMeter::NeedsRepaint(bool, float oldPosition, float newPosition)
{
    // Reaching zero is always painted. On a 100 pixel meter a step from 0.004 to 0 stays within
    // pixel 0, and the test below would drop it.
    if (newPosition == 0.0f && oldPosition != 0.0f)
        return true;
    const auto length = static_cast<float>(MeterLength());
    // Only a change of whole pixel counts: over 100 pixels, 0.503 to 0.508 stays on pixel 50 and
    // is skipped, while 0.508 to 0.513 moves to pixel 51.
    if (std::trunc(oldPosition * length) == std::trunc(newPosition * length))
        return false;
    // Two positions on either side of a pixel boundary can still be almost equal; such jitter is
    // not worth a repaint.
    return std::fabs(oldPosition - newPosition) > 1e-5f;
}

bool SoftVuMeter::IsClipping() const
{
    // The larger of level and peak decides, so a held peak keeps the clipping colour on after the
    // level has dropped. As both are clamped to 1, a clipping position above 1 is never reached.
    const float level = std::clamp(mDisplayedLevel, 0.0f, 1.0f);
    const float peak = std::clamp(mPeakLevel, 0.0f, 1.0f);
    return mHasClippingColour && mClippingColour.position <= std::max(level, peak);
}

juce::ColourGradient SoftVuMeter::BacklightGradient(const Geometry& geometry, juce::Colour colour) const
{
    // The plain colour sits on both edges of the bar and the brightened one halfway between them,
    // which gives the look of a light behind the middle.
    juce::ColourGradient gradient =
        geometry.Across(colour, geometry.barStart, colour, geometry.barStart + geometry.barThickness);
    gradient.addColour(0.5, Brightened(colour, mBacklight));
    return gradient;
}

void SoftVuMeter::PaintContent(juce::Graphics& g)
{
    const float level = std::clamp(mDisplayedLevel, 0.0f, 1.0f);
    const float peak = std::clamp(mPeakLevel, 0.0f, 1.0f);
    const bool clipping = IsClipping();

    Geometry geometry{};
    geometry.vertical = mVertical;
    // Component y grows downwards, so an upright vertical meter has to flip. Inverting undoes that
    // for a vertical meter and introduces it for a horizontal one.
    geometry.flip = mVertical != mInvert;
    geometry.length = static_cast<float>(MeterLength());
    geometry.cross = static_cast<float>(mVertical ? getWidth() : getHeight());
    // The glow is a fraction of the cross size left free on each side. A glow of 0.1 across 40
    // pixels gives a bar of 32 starting at 4; from 0.5 upwards no bar is left, and the bound keeps
    // its size from going negative.
    geometry.barThickness = std::max(0.0f, (1.0f - 2.0f * mGlow) * geometry.cross);
    geometry.barStart = (geometry.cross - geometry.barThickness) * 0.5f;

    // The stretch below the first threshold is treated as a zone of its own, so that PaintSegment
    // handles it like the others. Its gradient runs from the foreground colour to the background
    // colour.
    ColourThreshold base;
    base.colour = Foreground().GetColour().getARGB();
    if (Foreground().IsGradientOn()) {
        base.gradientColour = Background().GetColour().getARGB();
        base.hasGradient = true;
    }
    // While clipping, the whole lit bar takes the clipping colour, not just the part above the
    // clipping threshold.
    const auto colours = [&](const ColourThreshold& zone) -> const ColourThreshold& {
        return clipping ? mClippingColour : zone;
    };

    // With thresholds at 0.5 and 0.7 and a level of 0.8, the segments are 0 to 0.5, 0.5 to 0.7 and
    // 0.7 to 0.8. This first call is made even at level 0, because it also paints the unlit bar.
    const float firstEnd = mOptionalColours.empty() ? level : std::min(level, mOptionalColours.front().position);
    PaintSegment(g, geometry, 0.0f, firstEnd, colours(base), true);
    // The loop ends at the first threshold the level has not passed, so a zone listed after a
    // higher one would be missed.
    for (std::size_t i = 0; i < mOptionalColours.size() && level > mOptionalColours[i].position; ++i) {
        const float next = i + 1 < mOptionalColours.size() ? mOptionalColours[i + 1].position : level;
        PaintSegment(g, geometry, mOptionalColours[i].position, std::min(next, level), colours(mOptionalColours[i]),
                     false);
    }
    // The cursor comes after the segments, since the first of them fills the whole bar with the
    // background colour.
    PaintPeakCursor(g, geometry, level, peak, clipping);
    PaintStroke(g);
}

void SoftVuMeter::PaintSegment(juce::Graphics& g, const Geometry& geometry, float from, float to,
                               const ColourThreshold& zone, bool first) const
{
    // Restores the clip on return, so the rounded corners set here do not affect later segments,
    // the cursor or the stroke.
    juce::Graphics::ScopedSaveState saved(g);
    const juce::Rectangle<float> bar = geometry.Bar();
    const float radius = GetCornerRadius() * GetScale();
    if (radius > 0.0f) {
        juce::Path clip;
        // The corners belong to the whole bar, not to the segment, so the joints between zones
        // stay straight.
        clip.addRoundedRectangle(bar, radius);
        g.reduceClipRegion(clip);
    }
    if (first) {
        g.setColour(Background().GetColour());
        g.fillRect(bar);
    }
    // Half the separation comes off each end, so that the unlit bar shows between zones.
    const float half = mSeparationThickness * 0.5f;
    // The first segment of a vertical meter starts flush with the end of the bar. Over 200 pixels
    // with a separation of 2, a zone from 0.5 to 0.7 covers 101 to 139.
    const float start = from * geometry.length + (first && geometry.vertical ? 0.0f : half);
    // A zone shorter than the separation collapses to an empty segment instead of one with a
    // negative size.
    const float end = std::max(start, to * geometry.length - half);
    // Flipping mirrors the pair and swaps its ends, which keeps a <= b: 101 to 139 out of 200
    // becomes 61 to 99.
    const float a = geometry.flip ? geometry.length - end : start;
    const float b = geometry.flip ? geometry.length - start : end;
    const juce::Rectangle<float> segment = geometry.Along(a, b, geometry.barStart, geometry.barThickness);
    const juce::Colour colour(zone.colour);
    // Backlight wins over the zone's own gradient; the two are not combined.
    if (mBacklight > 0.0f) {
        g.setGradientFill(BacklightGradient(geometry, colour));
    } else if (zone.hasGradient) {
        // From the zone colour at the top (vertical) or right (horizontal) end to the gradient colour at the other.
        const juce::Colour other(zone.gradientColour);
        // The gradient spans the lit segment rather than the full zone, so it is squeezed while
        // the level is still inside the zone.
        g.setGradientFill(geometry.vertical
                              ? juce::ColourGradient(colour, 0.0f, a, other, 0.0f, b, false)
                              : juce::ColourGradient(colour, b, 0.0f, other, a, 0.0f, false));
    } else {
        g.setColour(colour);
    }
    g.fillRect(segment);
    if (mGlow > 0.0f) {
        // Capped at the middle so that the stop at glow never passes the one at 1 - glow.
        const float glow = std::min(mGlow, 0.5f);
        // A colour alpha of 255 with a glow alpha of 0.2 gives 51. The bound comes before the
        // cast, since a glow alpha above 1 could exceed a byte.
        const auto alpha = static_cast<uint8_t>(
            std::min(255.0f, std::nearbyint(static_cast<float>(colour.getAlpha()) * mGlowAlpha)));
        const juce::Colour glowColour = colour.withAlpha(alpha);
        juce::ColourGradient band =
            geometry.Across(juce::Colours::transparentBlack, 0.0f, juce::Colours::transparentBlack, geometry.cross);
        band.addColour(glow, glowColour);
        band.addColour(1.0 - glow, glowColour);
        g.setGradientFill(band);
        // Laid over the segment and across the full width: it fades in from each outer edge and
        // reaches its full strength where the bar begins.
        g.fillRect(geometry.Along(a, b, 0.0f, geometry.cross));
    }
}

void SoftVuMeter::PaintPeakCursor(juce::Graphics& g, const Geometry& geometry, float level, float peak,
                                  bool clipping) const
{
    // The cursor shows only above the lit bar. The negated test also rejects a peak that is not a
    // number.
    if (!mPeakEnabled || !(peak > level))
        return;
    juce::Colour colour = Foreground().GetColour();
    if (clipping)
        colour = juce::Colour(mClippingColour.colour);
    else if (mHasPeakColour)
        colour = juce::Colour(mPeakColour);
    // Above the first threshold this choice replaces the one made above, the clipping colour
    // included.
    if (!mOptionalColours.empty() && peak > mOptionalColours.front().position) {
        if (mHasPeakColour) {
            colour = juce::Colour(mPeakColour);
        } else {
            // The last zone in the list below the peak gives the colour: with thresholds at 0.5
            // and 0.7, a peak of 0.6 takes the first zone's colour and 0.9 the second's.
            for (const ColourThreshold& zone : mOptionalColours)
                if (zone.position < peak)
                    colour = juce::Colour(zone.colour);
        }
    }
    // Sizes and centre are cut to whole pixels so that the cursor keeps sharp edges and a constant
    // length as it moves. On a flipped meter of 200 pixels, a fraction of 0.025 and a peak of 0.75
    // give length 5 and centre 50, hence 48 to 53.
    const float cursorLength = std::trunc(mPeakCursorFraction * geometry.length);
    const float p = geometry.flip ? 1.0f - peak : peak;
    const float centre = std::trunc(p * geometry.length);
    const float thickness = std::trunc(geometry.barThickness);
    const juce::Rectangle<float> cursor = geometry.Along(centre - std::trunc(cursorLength * 0.5f),
                                                         centre - std::trunc(cursorLength * 0.5f) + cursorLength,
                                                         (geometry.cross - thickness) * 0.5f, thickness);
    if (mBacklight > 0.0f)
        g.setGradientFill(BacklightGradient(geometry, colour));
    else
        g.setColour(colour);
    g.fillRect(cursor);
}

} // namespace Ondrel::JuceOndrelLib
