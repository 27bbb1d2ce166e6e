/*
 * Converts rectangles of logical units to whole pixels, for the clip and viewport stacks and for
 * the size of the CPU pixel buffer. Stack entries are scaled by the pixel scale, the buffer by the
 * GUI scale. A push adds one entry to both stacks, so it needs one pop to bring back the parent's
 * rectangles.
 */
#include "OndrelContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// A pixel coordinate from a floating value, saturated to the 32-bit range.
int SaturatedPixel(double value)
{
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    return value <= low ? std::numeric_limits<int>::min()
                        : value >= high ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

// The rectangle (x, y, w, h) scaled by s, widened to whole pixels.
juce::Rectangle<int> ScaledOutwards(double x, double y, double w, double h, double s)
{
    const int left = SaturatedPixel(std::floor(x * s));
    const int top = SaturatedPixel(std::floor(y * s));
    // The far edge is scaled and rounded by itself, not derived from a rounded width. With x 0.5,
    // w 1 and s 1.5 the edges 0.75 and 2.25 become 0 and 3; left plus ceil(1.5) would stop at 2
    // and cut the last part off.
    const int right = SaturatedPixel(std::ceil(x * s + w * s));
    const int bottom = SaturatedPixel(std::ceil(y * s + h * s));
    // Width and height in 64 bits first: saturated edges can be 2^32 apart.
    const auto width = static_cast<long long>(right) - left;
    const auto height = static_cast<long long>(bottom) - top;
    return {left, top, static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max())),
            static_cast<int>(std::min<long long>(height, std::numeric_limits<int>::max()))};
}

} // namespace


void OndrelContext::PushClipRegion(const juce::Rectangle<float>& area)
{
    const juce::Rectangle<int> pixels =
        ScaledOutwards(area.getX(), area.getY(), area.getWidth(), area.getHeight(), mPixelScale);
    // The viewport stays unclipped, so a partly hidden area keeps its full geometry and only the
    // scissor trims it.
    mViewportStack.push_back(pixels);
    if (mClipStack.empty()) {
        mClipStack.push_back(pixels);
        return;
    }
    const juce::Rectangle<int> clip = mClipStack.back().getIntersection(pixels);
    // Once this is empty, deeper pushes stay empty too, since they intersect with it.
    mClipStack.push_back(clip.isEmpty() ? juce::Rectangle<int>() : clip);
}

void OndrelContext::PopClipRegion()
{
    if (!mViewportStack.empty())
        mViewportStack.pop_back();
    if (!mClipStack.empty())
        mClipStack.pop_back();
}

void OndrelContext::UpdateFrameBuffer()
{
    if (!mFrameBufferWanted) {
        // The pixel access refers to the image, so it is released first, here and before a
        // reallocation.
        mPixelData.reset();
        mPixelBuffer = {};
        return;
    }
    if (mFrameBufferOwner == nullptr || mFrameBufferOwner->getWidth() <= 0 || mFrameBufferOwner->getHeight() <= 0)
        return;
    const juce::Rectangle<int> bounds = mFrameBufferOwner->getBounds();
    const juce::Rectangle<int> pixels =
        ScaledOutwards(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), mScale);
    // One short side is enough to reallocate, and both sides then take the current need.
    if (mPixelBuffer.isValid() && mPixelBuffer.getWidth() >= pixels.getWidth() &&
        mPixelBuffer.getHeight() >= pixels.getHeight())
        return;
    mPixelData.reset();
    mPixelBuffer = juce::Image(juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true,
                               juce::NativeImageType());
    mPixelData = std::make_unique<juce::Image::BitmapData>(mPixelBuffer, 0, 0, mPixelBuffer.getWidth(),
                                                            mPixelBuffer.getHeight(),
                                                            juce::Image::BitmapData::readWrite);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
