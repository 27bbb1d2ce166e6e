/*
 * Draws soft shadows in three ways. drawShadowForPath rasterises a mask, blurs it and tints it,
 * which works for any outline; the rectangle and ellipse versions need no mask and imitate the
 * blur with gradients whose alpha follows a square law. Those two share MakeFrame, which places
 * the fading band around the moved shape. The clip keeps a drop shadow out of the shape and an
 * inner one within it, and the caller's clip is restored on return.
 */
#include "ShadowRendering.h"

#include "StackBlur.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {
namespace {

// Rounds outward to keep partly covered edge pixels: 1.2 to 4.1 becomes 1 to 5. A plain cast would
// turn -0.5 into 0 and lose a column.
juce::Rectangle<int> OuterIntegerBounds(const juce::Rectangle<float>& r)
{
    const int left = static_cast<int>(std::floor(r.getX()));
    const int top = static_cast<int>(std::floor(r.getY()));
    const int right = static_cast<int>(std::ceil(r.getRight()));
    const int bottom = static_cast<int>(std::ceil(r.getBottom()));
    return {left, top, right - left, bottom - top};
}

juce::Rectangle<int> Enlarged(const juce::Rectangle<int>& r, int delta)
{
    return {r.getX() - delta, r.getY() - delta, std::max(0, r.getWidth() + 2 * delta),
            std::max(0, r.getHeight() + 2 * delta)};
}

// Rectangles that only touch count as not meeting; the empty result sits at 0,0.
juce::Rectangle<int> IntersectionOrEmpty(const juce::Rectangle<int>& a, const juce::Rectangle<int>& b)
{
    const int left = std::max(a.getX(), b.getX());
    const int top = std::max(a.getY(), b.getY());
    const int right = std::min(a.getRight(), b.getRight());
    const int bottom = std::min(a.getBottom(), b.getBottom());
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// An empty rectangle at 0,0 must not stretch the result to the origin, so it is left out.
juce::Rectangle<int> UnionIgnoringEmpty(const juce::Rectangle<int>& a, const juce::Rectangle<int>& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.getUnion(b);
}

// The shadow colour with its alpha multiplied by k, rounded, at most 255.
juce::Colour Faded(juce::Colour colour, float k)
{
    const long alpha = std::lround(static_cast<float>(colour.getAlpha()) * k);
    return colour.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0L, 255L)));
}

// Position and size are rounded separately: x 1.4 with width 2.4 gives 1 to 3, although the right
// edge lies at 3.8.
juce::Rectangle<int> RoundedToIntegers(const juce::Rectangle<float>& r)
{
    return {juce::roundToInt(r.getX()), juce::roundToInt(r.getY()), juce::roundToInt(r.getWidth()),
            juce::roundToInt(r.getHeight())};
}

// Calls fn with the ten fade steps 0.05, 0.15 ... 0.95, accumulated in single
// precision as the shadow tables were tuned with.
template <class Fn>
void ForEachFadeStep(Fn&& fn)
{
    for (float i = 0.05f; i < 1.0f; i += 0.1f)
        fn(i);
}

struct ShadowFrame {
    float r = 0; // negative for an inner shadow
    juce::Rectangle<float> area;
    juce::Rectangle<float> outer;
};

// The band is 1.5 radii wide, from half a radius inside the moved edge to a full radius outside.
// Radius 8 on a 100 by 60 rectangle at 0,0 without offset gives area 4,4,92,52 and outer
// -8,-8,116,76. For an inner shadow the negated r mirrors this: area is -4,-4,108,68 and outer
// 8,8,84,44, so outer then lies inside area.
ShadowFrame MakeFrame(const juce::DropShadow& shadow, const juce::Rectangle<float>& rect, bool inner)
{
    ShadowFrame f;
    f.r = inner ? -static_cast<float>(shadow.radius) : static_cast<float>(shadow.radius);
    const float e = 1.5f * f.r;
    f.area = {rect.getX() + static_cast<float>(shadow.offset.x) + f.r / 2,
              rect.getY() + static_cast<float>(shadow.offset.y) + f.r / 2, std::max(0.0f, rect.getWidth() - f.r),
              std::max(0.0f, rect.getHeight() - f.r)};
    f.outer = {f.area.getX() - e, f.area.getY() - e, std::max(0.0f, f.area.getWidth() + 3 * f.r),
               std::max(0.0f, f.area.getHeight() + 3 * f.r)};
    return f;
}

juce::Point<float> RelativePoint(const juce::Rectangle<float>& r, float u, float v)
{
    return {r.getX() + r.getWidth() * u, r.getY() + r.getHeight() * v};
}

// A piece cut with a negative amount has a negative extent: flip it onto the
// positive side before filling.
juce::Rectangle<float> Normalised(juce::Rectangle<float> r)
{
    if (r.getWidth() < 0)
        r = {r.getX() + r.getWidth(), r.getY(), -r.getWidth(), r.getHeight()};
    if (r.getHeight() < 0)
        r = {r.getX(), r.getY() + r.getHeight(), r.getWidth(), -r.getHeight()};
    return r;
}

} // namespace

void drawShadowForPath(const juce::DropShadow& shadow, juce::Graphics& g, const juce::Path& path, bool inner)
{
    const juce::Rectangle<int> shapeBounds = OuterIntegerBounds(path.getBounds());
    const juce::Rectangle<int> moved = Enlarged(shapeBounds.translated(shadow.offset.x, shadow.offset.y), shadow.radius + 1);
    // The clip is enlarged as well, because parts of the shape just outside it still blur into
    // view.
    const juce::Rectangle<int> visible = Enlarged(g.getClipBounds(), shadow.radius + 1);
    juce::Rectangle<int> area = IntersectionOrEmpty(moved, visible);
    // An inner shadow needs a mask over the whole shape, including the side that the offset
    // uncovers.
    if (inner)
        area = UnionIgnoringEmpty(area, shapeBounds);
    if (area.getWidth() < 3 || area.getHeight() < 3)
        return;

    juce::Image mask(juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        // The scope ends this context before the blur works on the image.
        juce::Graphics maskGraphics(mask);
        maskGraphics.setColour(juce::Colours::white);
        // Applies the shadow offset and shifts the outline into the mask's coordinates, where
        // area's top left is 0,0.
        const auto toMask = juce::AffineTransform::translation(static_cast<float>(shadow.offset.x - area.getX()),
                                                               static_cast<float>(shadow.offset.y - area.getY()));
        if (inner) {
            // Under the even-odd rule the rectangle plus the moved outline leaves everything but
            // the shape, so the blur bleeds from the surroundings into the hole.
            juce::Path outside;
            outside.addRectangle(0.0f, 0.0f, static_cast<float>(area.getWidth()), static_cast<float>(area.getHeight()));
            outside.addPath(path, toMask);
            outside.setUsingNonZeroWinding(false);
            maskGraphics.reduceClipRegion(outside);
            maskGraphics.fillAll();
        } else {
            maskGraphics.fillPath(path, toMask);
        }
    }
    StackBlur::BlurSingleChannelImage(mask, shadow.radius);

    juce::Graphics::ScopedSaveState state(g);
    // The mask carries only coverage; the shadow's colour comes from here when it is drawn.
    g.setColour(shadow.colour);
    if (inner) {
        g.reduceClipRegion(path);
    } else {
        // Even-odd again: the shape is cut out of the area, so a translucent shape does not show
        // its own shadow beneath it.
        juce::Path areaMinusShape;
        areaMinusShape.addRectangle(area.toFloat());
        areaMinusShape.addPath(path);
        areaMinusShape.setUsingNonZeroWinding(false);
        g.reduceClipRegion(areaMinusShape);
    }
    if (!g.isClipEmpty())
        g.drawImageAt(mask, area.getX(), area.getY(), true);
}

void drawShadowForRectangle(const juce::DropShadow& shadow, juce::Graphics& g, const juce::Rectangle<float>& rect,
                            bool inner)
{
    juce::ColourGradient fade;
    fade.addColour(0.0, shadow.colour);
    fade.addColour(1.0, Faded(shadow.colour, 0.0f));
    // Position 0 is solid and 1 is clear; in between, i near 0.95 puts about 90 % alpha at 0.05,
    // and i near 0.05 about 0.25 % at 0.95.
    ForEachFadeStep([&](float i) { fade.addColour(1.0 - static_cast<double>(i), Faded(shadow.colour, i * i)); });

    const ShadowFrame frame = MakeFrame(shadow, rect, inner);
    const float e = 1.5f * frame.r;
    const juce::Rectangle<int> shape = RoundedToIntegers(rect);

    juce::Graphics::ScopedSaveState state(g);
    if (inner)
        g.reduceClipRegion(shape);
    else
        g.excludeClipRegion(shape);

    // The corners come off the top and bottom bands first, so rest keeps only the rows between
    // them. For an inner shadow e is negative and the cuts run outward: with e -12 and outer at y
    // 8, the top band has height -12 and covers -4 to 8.
    juce::Rectangle<float> rest = frame.outer;
    juce::Rectangle<float> topBand = rest.removeFromTop(e);
    juce::Rectangle<float> bottomBand = rest.removeFromBottom(e);
    const juce::Rectangle<float> topLeft = topBand.removeFromLeft(e);
    const juce::Rectangle<float> topRight = topBand.removeFromRight(e);
    const juce::Rectangle<float> bottomLeft = bottomBand.removeFromLeft(e);
    const juce::Rectangle<float> bottomRight = bottomBand.removeFromRight(e);
    const juce::Rectangle<float> leftEdge = rest.removeFromLeft(e);
    const juce::Rectangle<float> rightEdge = rest.removeFromRight(e);
    const juce::Rectangle<float> centre = rest;

    // The gradient runs from u1,v1 (solid) to u2,v2 (clear), given as fractions of the piece. In
    // the drop example topLeft spans -8 to 4, so its radial fade is centred on 4,4 and ends at
    // -8,4. Negative extents flip the fractions too, which lets one table serve both kinds.
    struct Piece {
        juce::Rectangle<float> rect;
        bool radial;
        float u1, v1, u2, v2;
    };
    const Piece pieces[] = {
        {topLeft, true, 1, 1, 0, 1},     {topRight, true, 0, 1, 1, 1},   {topBand, false, 0, 1, 0, 0},
        {bottomLeft, true, 1, 0, 0, 0},  {bottomRight, true, 0, 0, 1, 0}, {bottomBand, false, 0, 0, 0, 1},
        {leftEdge, false, 1, 0, 0, 0},   {rightEdge, false, 0, 0, 1, 0},
    };
    for (const Piece& piece : pieces) {
        juce::ColourGradient gradient = fade;
        gradient.point1 = RelativePoint(piece.rect, piece.u1, piece.v1);
        gradient.point2 = RelativePoint(piece.rect, piece.u2, piece.v2);
        gradient.isRadial = piece.radial;
        g.setGradientFill(gradient);
        // Flipped only now, as the gradient points above need the signed extents.
        g.fillRect(Normalised(piece.rect));
    }

    g.setColour(shadow.colour);
    if (inner) {
        // The centre is the frame's area, so only the strip that the offset uncovers is filled: an
        // x offset of 10 moves area's left edge from -4 to 6, and columns 0 to 5 become solid.
        g.excludeClipRegion(RoundedToIntegers(centre));
        g.fillRect(rect);
    } else {
        // The shape is clipped away, so this solid part shows only where the offset pushes it past
        // the shape.
        g.fillRect(frame.area);
    }
}

void drawShadowForEllipse(const juce::DropShadow& shadow, juce::Graphics& g, const juce::Rectangle<float>& bounds,
                          bool inner)
{
    const ShadowFrame frame = MakeFrame(shadow, bounds, inner);
    // Gradient position 1 has to be the band's far edge, which is outer for a drop shadow and area
    // for an inner one.
    const juce::Rectangle<float> box = inner ? frame.area : frame.outer;
    const juce::Point<float> centre = box.getCentre();
    juce::ColourGradient gradient(juce::Colour(), centre, juce::Colour(), {centre.x, box.getBottom()}, true);
    gradient.clearColours();

    // The band as a fraction of the gradient radius, for a circular box: radius 8 and width 116
    // give 24 / 116, about 0.207, which is 12 pixels of the 58 from centre to edge.
    const double band = box.getWidth() > 0 ? 3.0 * shadow.radius / box.getWidth() : 0.0;
    const juce::Colour solid = shadow.colour;
    const juce::Colour clear = Faded(shadow.colour, 0.0f);
    gradient.addColour(0.0, inner ? clear : solid);
    gradient.addColour(1.0, inner ? solid : clear);
    ForEachFadeStep([&](float i) {
        // An inner shadow gains alpha toward the edge, a drop shadow loses it.
        const float k = inner ? 1.0f - i * i : i * i;
        gradient.addColour(1.0 - static_cast<double>(i) * band, Faded(shadow.colour, k));
    });
    gradient.addColour(1.0 - band, inner ? clear : solid);

    juce::Path ellipse;
    ellipse.addEllipse(bounds);
    juce::Path clip;
    if (inner) {
        clip = ellipse;
    } else {
        // The even-odd rule removes the ellipse from the frame; any part of it outside the frame
        // stays unpainted because the fill below covers only the frame.
        clip.addRectangle(frame.outer);
        clip.addPath(ellipse);
        clip.setUsingNonZeroWinding(false);
    }

    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(clip);
    g.setGradientFill(gradient);
    g.fillRect(inner ? bounds : frame.outer);
}

} // namespace Ondrel::JuceOndrelLib
