/*
 * Turns the rounded positions of a rope's particles into a polyline and strokes it as a shaded
 * tube. SetPoints fits the bounds, rebuilds the polyline in component coordinates and drops the
 * kept picture. PaintContent then strokes the passes, or, once a paint has gone by without a new
 * move, copies the picture that MakeRestingPicture drew. SetColour fills the shade table the
 * passes index, and SetWidth decides how many passes there are. Colour, thickness and points are
 * all baked into the picture, so a change to one of them goes through ForgetRestingPicture.
 */
#include "widgets/patching/CableStyle.h"

#include "widgets/patching/CableParticle.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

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
        // m falls from 1 at entry 0 (dark) to 0 at entry 255 (light). The cast in blend cuts the
        // difference towards zero: with light 200, dark 100 and i = 100, the difference 60.78
        // becomes 60 and the entry 140.
        const double m = (255 - i) / 255.0;
        mShades[static_cast<size_t>(i)] =
            juce::Colour(blend(light.getRed(), dark.getRed(), m), blend(light.getGreen(), dark.getGreen(), m),
                         blend(light.getBlue(), dark.getBlue(), m), light.getAlpha());
    }
    ForgetRestingPicture();
}

void CableStyle::SetWidth(int thickness)
{
    // Compared before the new value is stored, so that setting the same thickness again keeps the
    // picture.
    if (thickness != mThickness)
        ForgetRestingPicture();
    mThickness = thickness;
}

// Stroke k is k pixels narrower than the outline. Thickness 5 gives k = 0, 1, 2 with widths 3.33,
// 2.33 and 1.33 and shades 0, 170 and 255 (341 clamped). A thickness of 0 or less gives no
// strokes, so nothing is drawn.
std::vector<CableStyle::Pass> CableStyle::PassesFor(int thickness)
{
    std::vector<Pass> passes;
    const float T = static_cast<float>(thickness);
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
    // The first paint after a move clears the flag but still strokes; the picture is made at the
    // next paint, if no SetPoints came in between.
    const bool moving = std::exchange(mMovedSincePaint, false);
    const bool tooLarge = static_cast<int64_t>(getWidth()) * getHeight() > kMaxRestingPicturePixels;
    // A picture is blended pixel for pixel: only at the scale it was drawn at.
    if (moving || tooLarge || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f) {
        DrawTube(g);
        return;
    }
    if (!mRestingPictureValid)
        MakeRestingPicture();
    // One blit per run: JUCE turns a clip of many rectangles into an edge
    // table over the whole picture, far slower than a few plain copies.
    g.setOpacity(1.0f);
    for (const juce::Rectangle<int>& run : mRestingRuns)
        g.drawImage(mRestingPicture, run.getX(), run.getY(), run.getWidth(), run.getHeight(), run.getX(), run.getY(),
                    run.getWidth(), run.getHeight());
}

void CableStyle::DrawTube(juce::Graphics& g) const
{
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::beveled;
    for (const Pass& pass : PassesFor(mThickness)) {
        // With a cable alpha of 204 the outline gets (204 * 128 + 127) / 255 = 102; the inner
        // strokes keep 204.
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

void CableStyle::MakeRestingPicture()
{
    const int width = getWidth(), height = getHeight();
    // An image of the right size is wiped and used again, which saves an allocation each time the
    // cable comes to rest.
    if (mRestingPicture.getWidth() == width && mRestingPicture.getHeight() == height)
        mRestingPicture.clear(mRestingPicture.getBounds());
    else
        mRestingPicture = juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    mRestingRuns.clear();
    // Set before the early return, so that an empty component does not try again at every paint;
    // its run list stays empty.
    mRestingPictureValid = true;
    if (width <= 0 || height <= 0)
        return;
    {
        // The block ends this Graphics object before the pixels are read below.
        juce::Graphics pictureGraphics(mRestingPicture);
        DrawTube(pictureGraphics);
    }
    // Tiles of kTile x kTile pixels holding any of the tube; neighbours in a
    // band of tiles join into one run.
    constexpr int kTile = 8;
    const juce::Image::BitmapData pixels(mRestingPicture, juce::Image::BitmapData::readOnly);
    // Rounded up: a width of 20 gives 3 columns, the last one 4 pixels wide.
    const int columns = (width + kTile - 1) / kTile;
    std::vector<bool> covered(static_cast<size_t>(columns));
    for (int bandTop = 0; bandTop < height; bandTop += kTile) {
        const int bandHeight = std::min(kTile, height - bandTop);
        std::fill(covered.begin(), covered.end(), false);
        for (int y = bandTop; y < bandTop + bandHeight; ++y) {
            const auto* row = reinterpret_cast<const juce::PixelARGB*>(pixels.getLinePointer(y));
            for (int x = 0; x < width; ++x)
                if (row[x].getAlpha() != 0) {
                    covered[static_cast<size_t>(x / kTile)] = true;
                    x = (x / kTile + 1) * kTile - 1; // the rest of this tile's row tells nothing new
                }
        }
        for (int column = 0; column < columns;) {
            if (!covered[static_cast<size_t>(column)]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && covered[static_cast<size_t>(column)])
                ++column;
            const int left = first * kTile;
            // Tiles 1 and 2 of a picture 20 wide give left 8 and width min(24, 20) - 8 = 12, so a
            // run stays inside the picture.
            mRestingRuns.emplace_back(left, bandTop, std::min(column * kTile, width) - left, bandHeight);
        }
    }
}

void CableStyle::ForgetRestingPicture()
{
    mRestingPictureValid = false;
}

void CableStyle::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    // A hidden cable gives its picture's memory back.
    if (!isVisible()) {
        mRestingPicture = {};
        mRestingRuns.clear();
        mRestingPictureValid = false;
    }
}

juce::Rectangle<int> CableStyle::SegmentArea() const
{
    juce::Rectangle<int> area;
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) {
        // The widest stroke reaches a third of the thickness to each side of the line, so a margin
        // of the whole thickness holds it with its round ends.
        const juce::Rectangle<int> box =
            juce::Rectangle<int>(mPoints[i], mPoints[i + 1]).expanded(mThickness, mThickness);
        area = area.isEmpty() ? box : area.getUnion(box);
    }
    return area;
}

void CableStyle::SetPoints(const std::vector<CableParticle>& particles)
{
    // Taken before mPoints is overwritten, because the place the tube leaves must be repainted
    // too. Until the first call mPoints holds only zero points, hence the mHasPolyline test.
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
    // Without particles the bounds, the polyline and the picture stay as they were.
    if (mPoints.empty())
        return;
    const juce::Rectangle<int> bounds = getBounds();
    if (std::abs(left - bounds.getX()) > kBoundsTolerance || std::abs(top - bounds.getY()) > kBoundsTolerance ||
        std::abs(right - bounds.getRight()) > kBoundsTolerance ||
        std::abs(bottom - bounds.getBottom()) > kBoundsTolerance)
        setBounds(left - kBoundsMargin, top - kBoundsMargin, right - left + 2 * kBoundsMargin,
                  bottom - top + 2 * kBoundsMargin);

    // Read after setBounds, which may have moved the component; with the old position the polyline
    // would be off by that move.
    const juce::Point<float> origin = getPosition().toFloat();
    mPolyline.clear();
    mPolyline.startNewSubPath(mPoints.front().toFloat() - origin);
    for (size_t i = 1; i < mPoints.size(); ++i)
        mPolyline.lineTo(mPoints[i].toFloat() - origin);
    mHasPolyline = true;
    mMovedSincePaint = true;
    ForgetRestingPicture();

    const juce::Rectangle<int> newArea = SegmentArea();
    const juce::Rectangle<int> changed = oldArea.isEmpty() ? newArea : oldArea.getUnion(newArea);
    mLastRepaintArea = {};
    if (isVisible()) {
        // The rectangles are shifted by the component's position before the repaint. A hidden
        // cable leaves the area empty and asks for no repaint.
        mLastRepaintArea = (changed - getPosition()).getIntersection(GetPaintBounds() - getPosition());
        if (!mLastRepaintArea.isEmpty())
            repaint(mLastRepaintArea);
    }
}

} // namespace Ondrel::JuceOndrelLib
