/*
 * Draws a level meter from pictures: a strip with one frame per level step when the frame count is
 * 2 or more, otherwise a single picture uncovered in proportion to the level. SetAttributes must
 * read the frame count first, because path choice, loading and the peak table depend on it.
 * Position changes are turned into frame numbers that NeedsRepaint and the painting share.
 * mLevelFrame counts from 1, while mPeakFrame is one less than the zero-based frame, so -1 stands
 * for no peak. Painting draws the foreground and then a peak that lies above the shown level.
 */
#include "widgets/displays/ImageVuMeter.h"

#include "CException.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The part of image matching dest inside a component of size width x height, at least 1 pixel each way.
juce::Rectangle<int> SourceOf(const juce::Image& image, juce::Rectangle<int> dest, int width, int height)
{
    // The product is formed in 64 bits so large sizes cannot overflow, and the divisor is at least
    // 1 for a component without size. A value of 50 in a 200 pixel component maps to 50 * 80 / 200
    // = 20 in an 80 pixel image.
    const auto scale = [](int value, int imageSize, int size) {
        return static_cast<int>(static_cast<long long>(value) * imageSize / std::max(1, size));
    };
    const int x = scale(dest.getX(), image.getWidth(), width);
    const int y = scale(dest.getY(), image.getHeight(), height);
    // A one pixel band can scale to 1 * 80 / 200 = 0 image pixels, which would leave nothing to
    // stretch.
    return {x, y, std::max(1, scale(dest.getWidth(), image.getWidth(), width)),
            std::max(1, scale(dest.getHeight(), image.getHeight(), height))};
}

void DrawPart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> dest, juce::Rectangle<int> source)
{
    // A level of zero gives an empty destination and ends here.
    if (!image.isValid() || dest.isEmpty())
        return;
    g.drawImage(image, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), source.getX(), source.getY(),
                source.getWidth(), source.getHeight());
}

// The default peak strip path: the foreground's with the frame count before its extension.
std::string NumberedPath(const std::string& path, int count)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, not to an extension: "a.b/meter" with 8
    // becomes "a.b/meter8", while "a/meter.png" becomes "a/meter8.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + std::to_string(count);
    return path.substr(0, dot) + std::to_string(count) + path.substr(dot);
}

} // namespace

ImageVuMeter::ImageVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           DeclarativeUI::ParamId id)
    : IVuMeter(name, generator, id)
{
}

ImageVuMeter::~ImageVuMeter() = default;

void ImageVuMeter::SetAttributes(const void* nodeData, const DeclarativeUI::SShared& shared)
{
    IVuMeter::SetAttributes(nodeData, shared);
    const auto* node = static_cast<const rapidxml::xml_node<char>*>(nodeData);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    // Bounded: the frame count sizes the peak frame table.
    mFrameCount = XMLUtils::GetAttribute<int>("image-nb", node, style, constants, 0, 4096);
    const std::string foreground = XMLUtils::GetAttributeString(shared, kForegroundKey, node, style, {});
    const int overlap = XMLUtils::GetAttribute<int>("peak-image-overlap", node, style, constants, 0, INT_MAX);
    std::string peak = XMLUtils::GetAttributeString(shared, kPeakKey, node, style, {});
    // A single picture meter reuses its foreground as the peak; a strip meter looks for a
    // separately numbered file.
    if (peak.empty())
        peak = mFrameCount < 2 ? foreground : NumberedPath(foreground, mFrameCount);
    LoadImages(foreground, peak, overlap);
    // The image meters draw a peak whenever it holds, whatever its cursor size.
    mPeakEnabled = mPeakHoldTicks > 0;
}

// Empty paths are skipped, and a path that cannot be loaded throws. The peak is tried as a single
// picture before it is tried as a strip, and whether mPeakFrames is empty afterwards tells
// PaintPeak which of the two it has.
void ImageVuMeter::LoadImages(const std::string& foreground, const std::string& peak, int overlap)
{
    const std::string suffix = " for vumeter " + getName().toStdString();
    if (!foreground.empty()) {
        if (mFrameCount > 1) {
            if (!LoadImageForKey(kForegroundKey, foreground))
                throw CException("Can't find image strip " + foreground + suffix, __FILE__, __LINE__);
        } else if (!SetImagePath(kForegroundKey, foreground)) {
            throw CException("Can't find image " + foreground + suffix, __FILE__, __LINE__);
        }
    }
    if (peak.empty())
        return;
    if (SetImagePath(kPeakKey, peak) && GetImage(kPeakKey).isValid()) {
        mPeakFrames.clear();
        return;
    }
    // Clears what the single picture attempt left under the key before the same key is loaded as a
    // strip.
    EraseImage(kPeakKey);
    if (mFrameCount >= 2 && LoadImageForKey(kPeakKey, peak)) {
        BuildPeakFrames(overlap);
        // An empty table means the strip gave no usable frame sizes, which ends in the same
        // exception as a missing picture.
        if (!mPeakFrames.empty())
            return;
    }
    throw CException("Can't find image " + peak + suffix, __FILE__, __LINE__);
}

// Lays the frames end to end from the highest to the first, then divides by the total so the table
// fits any meter length. Three frames of 10 pixels with an overlap of 2 start at 0, 8 and 16, and
// the total is 26, so the offsets become 0, 8/26 and 16/26 and each size 10/26.
void ImageVuMeter::BuildPeakFrames(int overlap)
{
    // The lowest level step has no peak picture, hence one entry fewer than frames. The caller has
    // checked that the count is at least 2.
    mPeakFrames.assign(static_cast<size_t>(mFrameCount - 1), PeakFrame{});
    float sum = 0.0f;
    for (int n = mFrameCount - 1; n >= 1; --n) {
        int w = 0;
        int h = 0;
        if (!GetStripFrameSize(kPeakKey, n, w, h)) {
            mPeakFrames.clear();
            return;
        }
        const float frameLength = static_cast<float>(mVertical ? h : w);
        PeakFrame& entry = mPeakFrames[static_cast<size_t>(n - 1)];
        entry.image = GetImageFromStrip(kPeakKey, n);
        entry.offset = sum;
        entry.size = frameLength;
        // Nothing follows frame 1, so its full length counts towards the total.
        sum += frameLength - (n > 1 ? static_cast<float>(overlap) : 0.0f);
    }
    // An overlap longer than the frames can bring the total to zero or below, which cannot serve
    // as a divisor.
    if (!(sum > 0.0f)) {
        mPeakFrames.clear();
        return;
    }
    for (PeakFrame& entry : mPeakFrames) {
        entry.offset /= sum;
        entry.size /= sum;
    }
}

int ImageVuMeter::FrameOf(float position) const
{
    // With 16 frames, 0.5 gives frame 8, and 1.0 gives 16, which is held at 15. The range is
    // checked before the cast, so an oversized value never reaches it, and a NaN fails the
    // comparison and gives 0.
    const float frame = std::trunc(static_cast<float>(mFrameCount) * position);
    if (!(frame > 0.0f))
        return 0;
    return frame >= static_cast<float>(mFrameCount - 1) ? mFrameCount - 1 : static_cast<int>(frame);
}

bool ImageVuMeter::NeedsRepaint(bool isPeak, float oldPosition, float newPosition)
{
    // The -1 and +1 must match OnPeakChanged and OnLevelChanged. A strip ignores the old position
    // and compares frames: with 16 of them, a move from 0.50 to 0.55 stays in frame 8 and needs no
    // repaint.
    if (mFrameCount >= 2)
        return isPeak ? FrameOf(newPosition) - 1 != mPeakFrame : FrameOf(newPosition) + 1 != mLevelFrame;
    return std::abs(oldPosition - newPosition) > 1e-5f;
}

void ImageVuMeter::OnLevelChanged(float position)
{
    if (mFrameCount >= 2)
        mLevelFrame = FrameOf(position) + 1;
}

void ImageVuMeter::OnPeakChanged(float position)
{
    if (mFrameCount >= 2)
        mPeakFrame = FrameOf(position) - 1;
}

void ImageVuMeter::PaintContent(juce::Graphics& g)
{
    PaintForeground(g, std::clamp(mDisplayedLevel, 0.0f, 1.0f));
    if (mPeakEnabled && std::clamp(mPeakLevel, 0.0f, 1.0f) > mDisplayedLevel)
        PaintPeak(g);
}

void ImageVuMeter::PaintForeground(juce::Graphics& g, float level)
{
    const int w = getWidth();
    const int h = getHeight();
    if (mFrameCount >= 2) {
        const juce::Image& frame = GetImageFromStrip(kForegroundKey, mLevelFrame);
        // Without a valid picture the base content is not painted either.
        if (!frame.isValid())
            return;
        const juce::Image image = frame; // the reference is only kept until the next image call
        SmartComponent::PaintContent(g);
        DrawPart(g, image, getLocalBounds(), image.getBounds());
        return;
    }
    const juce::Image image = GetImage(kForegroundKey);
    if (!image.isValid())
        return;
    SmartComponent::PaintContent(g);
    juce::Rectangle<int> dest;
    if (mVertical) {
        // At level 0.25 a 200 pixel high meter shows 50 rows, from y 150 downwards, or from y 0
        // when inverted. SourceOf picks the matching part of the picture, so it is uncovered
        // rather than squeezed.
        const int rows = static_cast<int>(std::trunc(level * static_cast<float>(h)));
        dest = mInvert ? juce::Rectangle<int>(0, 0, w, rows) : juce::Rectangle<int>(0, h - rows, w, rows);
    } else {
        const int columns = static_cast<int>(std::trunc(level * static_cast<float>(w)));
        dest = mInvert ? juce::Rectangle<int>(w - columns, 0, columns, h) : juce::Rectangle<int>(0, 0, columns, h);
    }
    DrawPart(g, image, dest, SourceOf(image, dest, w, h));
}

juce::Rectangle<int> ImageVuMeter::PeakBand() const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float peak = std::clamp(mPeakLevel, 0.0f, 1.0f);
    // The single picture cursor ends at the peak when horizontal and starts there when vertical.
    // With a length of 160, a fraction of 0.125 and a peak of 0.5, it covers 60 to 80 across, or
    // 80 to 100 down.
    if (mFrameCount < 2) {
        if (!mVertical) {
            const float width = std::trunc(w * mPeakCursorFraction);
            return {static_cast<int>(std::trunc(peak * w - w * mPeakCursorFraction)), 0, static_cast<int>(width),
                    getHeight()};
        }
        return {0, static_cast<int>(std::trunc((1.0f - peak) * h)), getWidth(),
                static_cast<int>(std::trunc(h * mPeakCursorFraction))};
    }
    // mPeakFrame + 2 is the peak's frame in the numbering of mLevelFrame, so a peak in the level's
    // own frame or below it gets no band.
    if (mPeakFrame + 2 <= mLevelFrame || mPeakFrame < 0)
        return {};
    const float steps = static_cast<float>(mFrameCount - 1);
    const float step = static_cast<float>(mPeakFrame + 1);
    if (!mVertical)
        return {static_cast<int>(std::ceil(step * w / steps)), 0, static_cast<int>(std::ceil(w / steps)), getHeight()};
    // With 5 frames, a height of 200 and mPeakFrame 1, the band starts at (1 - 2/4) * 200 = 100
    // and is 200 / 4 = 50 high.
    return {0, static_cast<int>(std::ceil((1.0f - step / steps) * h)), getWidth(),
            static_cast<int>(std::ceil(h / steps))};
}

void ImageVuMeter::PaintPeak(juce::Graphics& g) const
{
    if (!mPeakFrames.empty()) {
        // The bounds test must come before the table access, since mPeakFrame is -1 while the peak
        // is in the lowest frame.
        if (mPeakFrame < 0 || mPeakFrame >= static_cast<int>(mPeakFrames.size()) || mPeakFrame + 2 <= mLevelFrame)
            return;
        const PeakFrame& entry = mPeakFrames[static_cast<size_t>(mPeakFrame)];
        const float length = static_cast<float>(MeterLength());
        const int start = static_cast<int>(std::trunc(entry.offset * length));
        // Rounding the size up while the start is rounded down keeps a short frame at least one
        // pixel long.
        const int size = static_cast<int>(std::ceil(entry.size * length));
        const juce::Rectangle<int> dest = mVertical ? juce::Rectangle<int>(0, start, getWidth(), size)
                                                    : juce::Rectangle<int>(start, 0, size, getHeight());
        DrawPart(g, entry.image, dest, entry.image.getBounds());
        return;
    }
    const juce::Image image = GetImage(kPeakKey);
    const juce::Rectangle<int> band = PeakBand();
    if (image.isValid() && !band.isEmpty())
        DrawPart(g, image, band, SourceOf(image, band, getWidth(), getHeight()));
}

} // namespace Ondrel::JuceOndrelLib
