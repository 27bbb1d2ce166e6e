// The geometry and painting of ADrawable.
#include "ADrawable.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {
namespace {

// A visible border is never thinner than this.
constexpr float kThinnestBorder = 0.1f;
// Control points of a rounded corner, as a share of its radius from the corner.
constexpr float kCornerControl = 0.45f;

// RoundedCorners fills this by position, so the order of the members must match its initialiser
// list.
struct Corners {
    bool topLeft, topRight, bottomLeft, bottomRight;
};

// A corner needs just one of its two sides: kTop alone rounds both upper corners, and kTop with
// kLeft (5) rounds all but the bottom right.
Corners RoundedCorners(ADrawable::Sides flags)
{
    return {(flags & (ADrawable::kTop | ADrawable::kLeft)) != 0, (flags & (ADrawable::kTop | ADrawable::kRight)) != 0,
            (flags & (ADrawable::kBottom | ADrawable::kLeft)) != 0,
            (flags & (ADrawable::kBottom | ADrawable::kRight)) != 0};
}

// The shape's rectangle: the base rectangle, or the path's bounds when the base is empty.
ContentShape PathShape(const juce::Path& path, const juce::Rectangle<float>& base)
{
    const bool empty = base.getWidth() <= 0 || base.getHeight() <= 0;
    return {ContentShape::Path, path, empty ? path.getBounds() : base};
}

} // namespace

// Corners without a flag stay square. One radius serves both axes, and juce::Path limits it to
// half the width and half the height.
void ADrawable::AddRoundedRectangle(juce::Path& path, const juce::Rectangle<float>& r, float radius, Sides flags)
{
    const Corners c = RoundedCorners(flags);
    path.addRoundedRectangle(r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, c.topLeft, c.topRight,
                             c.bottomLeft, c.bottomRight);
}

float ADrawable::GetBorderWidth() const
{
    const float width = mBorder.GetThickness();
    return width > 0.0f ? std::max(width, kThinnestBorder) : width;
}

bool ADrawable::IsBorderPainted() const
{
    return IsBorderShown() && GetBorderSides() != 0 && !mBorder.IsInvisible();
}

ContentShape ADrawable::MakeContentShape(std::optional<juce::Rectangle<float>> rect) const
{
    const juce::Rectangle<float> base = rect.value_or(GetResolvedRect());
    float radius = GetCornerRadius();
    const Sides flags = GetCornerFlags();
    const float offset = GetBorderOffset();
    // Insets every side by the offset: a 100 by 40 base with offset 5 leaves 90 by 30. Sizes stop
    // at 0, so a large offset gives an empty shape and not a negative one.
    const juce::Rectangle<float> inner(base.getX() + offset, base.getY() + offset,
                                       std::max(base.getWidth() - 2 * offset, 0.0f),
                                       std::max(base.getHeight() - 2 * offset, 0.0f));
    if (flags == 0 || radius <= 0.0f)
        return ContentShape::FromRectangle(inner);

    // Inside a painted border the fill's corners follow the border's outer edge.
    if (IsBorderPainted())
        radius = std::max(radius - offset + GetBorderWidth(), 0.0f);
    juce::Path path;
    AddRoundedRectangle(path, inner, radius, flags);
    // The rectangle handed back is the base, while the path itself is inset, which is why
    // GetInnerShape measures the path and not the rectangle.
    return PathShape(path, base);
}

ContentShape ADrawable::GetContentShape() const
{
    return MakeContentShape();
}

ContentShape ADrawable::GetInnerShape() const
{
    const float d = IsBorderShown() ? GetBorderWidth() : 0.0f;
    ContentShape shape = GetContentShape();
    if (d == 0.0f)
        return shape;
    if (shape.kind != ContentShape::Path) {
        const juce::Rectangle<float>& r = shape.rect;
        shape.rect = {r.getX() + d, r.getY() + d, std::max(r.getWidth() - 2 * d, 0.0f),
                      std::max(r.getHeight() - 2 * d, 0.0f)};
        shape.path.clear();
        return shape;
    }
    // Shrunk about the path's own top-left corner, so a path away from the
    // origin is inset by d on every side too.
    const juce::Rectangle<float> bounds = shape.path.getBounds();
    // A path 100 wide with a border of 5 is scaled by 0.9 to 90 and then placed 5 further in. The
    // corner radii shrink in the same ratio. The lower limit of 1 prevents a division by zero for
    // an empty path.
    const float sx = 1.0f - 2 * d / std::max(bounds.getWidth(), 1.0f);
    const float sy = 1.0f - 2 * d / std::max(bounds.getHeight(), 1.0f);
    shape.path.applyTransform(juce::AffineTransform::translation(-bounds.getX(), -bounds.getY())
                                  .scaled(sx, sy)
                                  .translated(bounds.getX() + d, bounds.getY() + d));
    shape.rect = shape.path.getBounds();
    return shape;
}

ContentShape ADrawable::MakeBorderShape(std::optional<float> thickness, std::optional<juce::Rectangle<float>> rect) const
{
    const juce::Rectangle<float> base = rect.value_or(GetResolvedRect());
    const float r0 = GetCornerRadius();
    const Sides flags = GetCornerFlags();
    const float d = thickness.value_or(GetBorderWidth());
    const float x = base.getX(), y = base.getY();
    // The line runs half a thickness inside the base, so that the stroke's outer edge meets it. A
    // 100 by 40 base at the origin with thickness 4 gives X = Y = 2, W = 96, H = 36, R = 98 and B
    // = 38.
    const float X = x + d / 2, Y = y + d / 2;
    const float W = std::max(base.getWidth() - d, 0.0f), H = std::max(base.getHeight() - d, 0.0f);
    const float R = X + W, B = Y + H;
    const Sides sides = GetBorderSides();

    juce::Path path;
    if (sides == kAllSides) {
        if (flags != 0)
            AddRoundedRectangle(path, {X, Y, W, H}, r0, flags);
        else
            path.addRectangle(X, Y, W, H);
        return PathShape(path, base);
    }

    // Open pieces, side by side: top, right, bottom, left. A side whose
    // neighbour is not drawn reaches the border's outer edge.
    const Corners c = RoundedCorners(flags);
    const bool top = (sides & kTop) != 0, right = (sides & kRight) != 0;
    const bool bottom = (sides & kBottom) != 0, left = (sides & kLeft) != 0;
    // Radii are limited to half of each side so that two corners cannot overlap: with W = 96 a
    // radius of 60 becomes 48.
    const float t = std::min(W / 2, r0), o = std::min(H / 2, r0);
    const float k = kCornerControl;
    if (top) {
        // The end of a side depends on its corner: a rounded one stops short by the radius, a
        // square one meets the neighbour's centre line, and a square one without a neighbour runs
        // to the outer edge. In the example above, a lone top side runs from 0 to 100.
        const float x0 = c.topLeft ? X + t : (left ? X : x);
        const float x1 = c.topRight ? R - t : (right ? R : R + d / 2);
        path.startNewSubPath(x0, Y);
        path.lineTo(x1, Y);
        // The curve belongs to the side that comes first and is drawn only if the next side is
        // drawn too; otherwise the line just ends before the corner.
        if (c.topRight && right)
            path.cubicTo(R - k * t, Y, R, Y + k * o, R, Y + o);
    }
    if (right) {
        const float y0 = c.topRight ? Y + o : (top ? Y : y);
        const float y1 = c.bottomRight ? B - o : (bottom ? B : B + d / 2);
        // After a drawn top the pen already stands where this side begins, so the sub-path goes on
        // and the join has no gap. Bottom and left continue in the same way.
        if (!top)
            path.startNewSubPath(R, y0);
        path.lineTo(R, y1);
        if (c.bottomRight && bottom)
            path.cubicTo(R, B - k * o, R - k * t, B, R - t, B);
    }
    if (bottom) {
        const float x0 = c.bottomRight ? R - t : (right ? R : R + d / 2);
        const float x1 = c.bottomLeft ? X + t : (left ? X : x);
        if (!right)
            path.startNewSubPath(x0, B);
        path.lineTo(x1, B);
        if (c.bottomLeft && left)
            path.cubicTo(X + k * t, B, X, B - k * o, X, B - o);
    }
    if (left) {
        const float y0 = c.bottomLeft ? B - o : (bottom ? B : B + d / 2);
        const float y1 = c.topLeft ? Y + o : (top ? Y : y);
        if (!bottom)
            path.startNewSubPath(X, y0);
        path.lineTo(X, y1);
        // Ends where the top side began. The top was drawn first and cannot lead into this corner,
        // so the left side closes it.
        if (c.topLeft && top)
            path.cubicTo(X, Y + k * o, X + k * t, Y, X + t, Y);
    }
    return PathShape(path, base);
}

void ADrawable::Paint(juce::Graphics& g)
{
    PaintFill(g, mBackground);
    PaintText(g);
    PaintStroke(g);
    PaintFill(g, mForeground);
}

void ADrawable::PaintFill(juce::Graphics& g, const FilledDrawable& fill) const
{
    // A fill that would put nothing down costs no shape.
    if (!fill.PaintsOnlyTransparent())
        fill.PaintShape(g, MakeContentShape());
}

void ADrawable::PaintText(juce::Graphics& g)
{
    if (!IsTextShown() || mText.IsInvisible())
        return;
    // The text part's rectangle is relative to the composite's.
    const juce::Point<float> origin = GetResolvedRect().getTopLeft();
    if (origin.isOrigin()) {
        mText.Paint(g);
        return;
    }
    // Saves the state before the transform is added, so the shift ends with this method and the
    // stroke and foreground painted next are not moved.
    const juce::Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::translation(origin));
    mText.Paint(g);
}

void ADrawable::PaintStroke(juce::Graphics& g) const
{
    if (IsBorderPainted())
        mBorder.PaintShape(g, MakeBorderShape());
}

void ADrawable::FillWithColour(juce::Graphics& g, juce::Colour colour) const
{
    if (colour.getAlpha() == 0)
        return;
    g.setColour(colour);
    const ContentShape shape = MakeContentShape();
    if (shape.kind == ContentShape::Rectangle)
        g.fillRect(shape.rect);
    else
        g.fillPath(shape.ToPath());
}

void ADrawable::DrawBorderWithColour(juce::Graphics& g, juce::Colour colour, const juce::Rectangle<float>& rect,
                                     float thickness) const
{
    // A passing border part that inherits everything else (dashes, gradient) from ours.
    StrokeDrawable border;
    // The cast is needed because SetParent takes a non-const pointer and this method is const.
    // Colour and thickness are set on the local border, so the composite's own border keeps its
    // values.
    border.SetParent(const_cast<StrokeDrawable*>(&mBorder));
    border.SetColour(colour);
    border.SetThickness(thickness);
    const bool useRect = rect.getWidth() > 0 && rect.getHeight() > 0;
    // Passing the thickness keeps the centre line in step with the stroke and bypasses the minimum
    // of GetBorderWidth. Whether the border is shown is not asked here, but the chosen sides and
    // corners still apply.
    border.PaintShape(g, MakeBorderShape(thickness, useRect ? rect : GetResolvedRect()));
}

} // namespace Ondrel::JuceOndrelLib
