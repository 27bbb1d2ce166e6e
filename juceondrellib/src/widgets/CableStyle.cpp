/*
 * Turns rope particles into a painted cable. SetPoints rounds the positions, places the component
 * around them, rebuilds the polyline in component coordinates and requests a repaint; PaintContent
 * then strokes that polyline once per entry of PassesFor, coloured from the shade table. SetColour
 * and SetWidth only store their results and request no repaint themselves. Points and segment
 * areas are in parent coordinates, so the component's position is subtracted before drawing or
 * repainting.
 */
#include "widgets/CableStyle.h"

#include "widgets/CableParticle.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

// The initial points all sit at (0, 0); mHasPolyline stays false until SetPoints has run, which
// keeps them out of the first repaint area.
CableStyle::CableStyle(const std::string& name)
    : SmartComponent(name), mPoints(kPointCount)
{
    setInterceptsMouseClicks(false, false);
}

CableStyle::~CableStyle() = default;

void CableStyle::SetColour(juce::Colour base)
{
    const float hue = base.getHue();
    const float saturation = base.getSaturation();
    const float brightness = base.getBrightness();
    const juce::uint8 alpha = base.getAlpha();
    const juce::Colour dark =
        juce::Colour::fromHSV(hue, saturation, std::min(1.0f, brightness * 0.5f), 1.0f).withAlpha(alpha);
    const juce::Colour bright =
        juce::Colour::fromHSV(hue, saturation, std::min(1.0f, brightness * 2.0f), 1.0f).withAlpha(alpha);
    const juce::Colour light = bright.withSaturation(std::min(1.0f, bright.getSaturation() * 0.5f));
    const auto blend = [](int lightValue, int darkValue, double m) {
        return static_cast<juce::uint8>(lightValue - static_cast<int>((lightValue - darkValue) * m));
    };
    for (int i = 0; i < 256; ++i) {
        // m runs from 1 at entry 0 (dark) to 0 at entry 255 (light). A channel with light 200 and
        // dark 100 gives 100 at entry 0, 151 at 128 and 200 at 255.
        const double m = (255 - i) / 255.0;
        mShades[static_cast<size_t>(i)] =
            juce::Colour(blend(light.getRed(), dark.getRed(), m), blend(light.getGreen(), dark.getGreen(), m),
                         blend(light.getBlue(), dark.getBlue(), m), light.getAlpha());
    }
}

void CableStyle::SetWidth(int thickness)
{
    mThickness = thickness;
}

std::vector<CableStyle::Pass> CableStyle::PassesFor(int thickness)
{
    std::vector<Pass> passes;
    const float T = static_cast<float>(thickness);
    // Thickness 5 gives three strokes of widths 3.33, 2.33 and 1.33 with shades 0, 170 and 255.
    // Since k stays below T / 2, each width stays above T / 6; thickness 0 gives no strokes.
    for (int k = 0; static_cast<float>(k) < T / 2.0f; ++k) {
        int shade = 255;
        if (thickness != 2) { // 0 / 0 at thickness 2: the light core
            const float index = 512.0f * static_cast<float>(k) / (T - 2.0f);
            shade = std::clamp(static_cast<int>(index), 0, 255);
        }
        passes.push_back({2.0f * T / 3.0f - static_cast<float>(k), shade, k == 0});
    }
    return passes;
}

void CableStyle::PaintContent(juce::Graphics& g)
{
    if (mPolyline.isEmpty())
        return;
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::beveled;
    for (const Pass& pass : PassesFor(mThickness)) {
        juce::Colour colour = mShades[static_cast<size_t>(pass.shade)];
        // The outline is half as opaque as the cable: a transparent cable stays invisible.
        if (pass.halfAlpha)
            colour = colour.withAlpha(static_cast<juce::uint8>((colour.getAlpha() * 128 + 127) / 255));
        if (colour.getAlpha() == 0)
            continue;
        g.setColour(colour);
        g.strokePath(mPolyline, juce::PathStrokeType(pass.width, joint, juce::PathStrokeType::rounded));
    }
}

juce::Rectangle<int> CableStyle::SegmentArea() const
{
    juce::Rectangle<int> area;
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) {
        // A level or upright segment has an empty box until it is enlarged, and JUCE leaves empty
        // rectangles out of a union. Points (3, 7) and (9, 7) at thickness 5 cover x -2 to 14 and
        // y 2 to 12.
        const juce::Rectangle<int> box =
            juce::Rectangle<int>(mPoints[i], mPoints[i + 1]).expanded(mThickness, mThickness);
        area = area.isEmpty() ? box : area.getUnion(box);
    }
    return area;
}

void CableStyle::SetPoints(const std::vector<CableParticle>& particles)
{
    // Must run before mPoints is overwritten, or the cable's old place would not be repainted.
    const juce::Rectangle<int> oldArea = mHasPolyline ? SegmentArea() : juce::Rectangle<int>();
    mPoints.resize(particles.size());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (size_t i = 0; i < particles.size(); ++i) {
        const juce::Point<int> point(static_cast<int>(particles[i].x + 0.5), static_cast<int>(particles[i].y + 0.5));
        mPoints[i] = point;
        left = std::min(left, point.x);
        top = std::min(top, point.y);
        right = std::max(right, point.x);
        bottom = std::max(bottom, point.y);
    }
    if (mPoints.empty())
        return;
    const juce::Rectangle<int> bounds = getBounds();
    if (std::abs(left - bounds.getX()) > kBoundsTolerance || std::abs(top - bounds.getY()) > kBoundsTolerance ||
        std::abs(right - bounds.getRight()) > kBoundsTolerance ||
        std::abs(bottom - bounds.getBottom()) > kBoundsTolerance)
        setBounds(left - kBoundsMargin, top - kBoundsMargin, right - left + 2 * kBoundsMargin,
                  bottom - top + 2 * kBoundsMargin);

    // Read after setBounds, which may move the component: with the origin at (100, 30), point
    // (120, 40) becomes (20, 10).
    const juce::Point<float> origin = getPosition().toFloat();
    mPolyline.clear();
    mPolyline.startNewSubPath(mPoints.front().toFloat() - origin);
    for (size_t i = 1; i < mPoints.size(); ++i)
        mPolyline.lineTo(mPoints[i].toFloat() - origin);
    mHasPolyline = true;

    const juce::Rectangle<int> newArea = SegmentArea();
    const juce::Rectangle<int> changed = oldArea.isEmpty() ? newArea : oldArea.getUnion(newArea);
    mLastRepaintArea = {};
    if (isVisible()) {
        mLastRepaintArea = (changed - getPosition()).getIntersection(GetPaintBounds() - getPosition());
        if (!mLastRepaintArea.isEmpty())
            repaint(mLastRepaintArea);
    }
}

} // namespace Ondrel::JuceOndrelLib
