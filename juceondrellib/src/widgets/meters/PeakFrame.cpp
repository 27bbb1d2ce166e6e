/*
 * Holds the loading, geometry and drawing of image meters, working on an ImageMeterView and not on
 * a meter class. LoadImageMeterImages decides between a single peak image and a strip, and an
 * empty frame list is how later calls recognise the single image. Strip frames carry their place
 * as fractions of the meter's length, so a resize needs no rebuild. PaintImageMeterPeak then draws
 * the chosen frame or crops the single image to the band from PeakImageBand.
 */
#include "widgets/meters/PeakFrame.h"

#include "log/CException.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The part of image matching dest inside a component of size width x height, at least 1 pixel each way.
juce::Rectangle<int> SourceOf(const juce::Image& image, juce::Rectangle<int> dest, int width, int height)
{
    // The product is formed in long long so that large sizes do not overflow, and a size of 0
    // divides by 1. For example, x 50 in a 200 pixel meter maps to 100 in a 400 pixel image.
    const auto scale = [](int value, int imageSize, int size) {
        return static_cast<int>(static_cast<long long>(value) * imageSize / std::max(1, size));
    };
    const int x = scale(dest.getX(), image.getWidth(), width);
    const int y = scale(dest.getY(), image.getHeight(), height);
    return {x, y, std::max(1, scale(dest.getWidth(), image.getWidth(), width)),
            std::max(1, scale(dest.getHeight(), image.getHeight(), height))};
}

void DrawPart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> dest, juce::Rectangle<int> source)
{
    if (!image.isValid() || dest.isEmpty())
        return;
    g.drawImage(image, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), source.getX(), source.getY(),
                source.getWidth(), source.getHeight());
}

// Peak frames from the peak strip, loudest first along the meter: frame n
// (frameCount - 1 down to 1) at the running sum of the lengths before it,
// less the overlap after every frame but the first; fractions of the total.
// Empty when a frame's size cannot be read or the frames total nothing.
std::vector<PeakFrame> BuildPeakFrames(const DeclarativeUI::SmartComponent& meter, const char* peakKey,
                                       int frameCount, bool vertical, int overlap)
{
    // Needs a frameCount of at least 2, which the caller checks. Frame n goes into slot n - 1, the
    // index that ImageMeterView::peakFrame uses.
    std::vector<PeakFrame> frames(static_cast<size_t>(frameCount - 1));
    float sum = 0.0f;
    for (int n = frameCount - 1; n >= 1; --n) {
        int w = 0;
        int h = 0;
        if (!meter.GetStripFrameSize(peakKey, n, w, h))
            return {};
        const float frameLength = static_cast<float>(vertical ? h : w);
        PeakFrame& entry = frames[static_cast<size_t>(n - 1)];
        entry.image = meter.GetImageFromStrip(peakKey, n);
        entry.offset = sum;
        entry.size = frameLength;
        // With 3 frames of length 20 and an overlap of 4, frame 2 starts at 0 and frame 1 at 16,
        // for a total of 36. The last frame laid down keeps its full length, so it ends exactly at
        // the total.
        sum += frameLength - (n > 1 ? static_cast<float>(overlap) : 0.0f);
    }
    // An overlap larger than the frames can make the total negative, so this guards the sign as
    // well as the division.
    if (!(sum > 0.0f))
        return {};
    for (PeakFrame& entry : frames) {
        entry.offset /= sum;
        entry.size /= sum;
    }
    return frames;
}

} // namespace

int StripFrameOf(int frameCount, float position)
{
    // With 10 frames, position 0.55 gives 5, while 1.0 would give 10 and is held at 9. NaN and
    // negative positions give 0, and the limit is tested as a float so that a huge value never
    // reaches the cast.
    const float frame = std::trunc(static_cast<float>(frameCount) * position);
    if (!(frame > 0.0f))
        return 0;
    return frame >= static_cast<float>(frameCount - 1) ? std::max(0, frameCount - 1) : static_cast<int>(frame);
}

std::vector<PeakFrame> LoadImageMeterImages(DeclarativeUI::SmartComponent& meter, const char* foregroundKey,
                                            const std::string& foreground, const char* peakKey,
                                            const std::string& peak, int frameCount, bool vertical, int overlap)
{
    const std::string suffix = " for vumeter " + meter.getName().toStdString();
    // An empty foreground path is accepted and simply loads nothing; just a path that fails to
    // load throws.
    if (!foreground.empty()) {
        if (frameCount > 1) {
            if (!meter.LoadImageForKey(foregroundKey, foreground))
                throw CException("Can't find image strip " + foreground + suffix, __FILE__, __LINE__);
        } else if (!meter.SetImagePath(foregroundKey, foreground)) {
            throw CException("Can't find image " + foreground + suffix, __FILE__, __LINE__);
        }
    }
    if (peak.empty())
        return {};
    // A strip file does not decode as a single image and falls through to the strip load.
    if (meter.SetImagePath(peakKey, peak) && meter.GetImage(peakKey).isValid())
        return {};
    // Clears what the failed single-image attempt may have left under the key before the strip is
    // loaded under the same one.
    meter.EraseImage(peakKey);
    if (frameCount >= 2 && meter.LoadImageForKey(peakKey, peak)) {
        auto frames = BuildPeakFrames(meter, peakKey, frameCount, vertical, overlap);
        // A strip whose frames cannot be measured counts as a failed load and reaches the throw
        // below, because an empty list would be read as a single peak image.
        if (!frames.empty())
            return frames;
    }
    throw CException("Can't find image " + peak + suffix, __FILE__, __LINE__);
}

void RefreshPeakFrameImages(const DeclarativeUI::SmartComponent& meter, const char* peakKey,
                            std::vector<PeakFrame>& frames)
{
    // Offsets and sizes stay as they are, being fractions; an entry whose new frame is invalid
    // keeps its previous image.
    for (size_t i = 0; i < frames.size(); ++i) {
        const juce::Image& image = meter.GetImageFromStrip(peakKey, static_cast<int>(i) + 1);
        if (image.isValid())
            frames[i].image = image;
    }
}

juce::Rectangle<int> LitBounds(const ImageMeterView& view, float level)
{
    const int w = view.width;
    const int h = view.height;
    if (view.frameCount >= 2)
        return {0, 0, w, h};
    if (view.vertical) {
        // The level is expected within 0 to 1, since nothing is clamped here. At 0.25 on a height
        // of 200, 50 rows are lit, starting at y 150, or at y 0 when inverted.
        const int rows = static_cast<int>(std::trunc(level * static_cast<float>(h)));
        return view.invert ? juce::Rectangle<int>(0, 0, w, rows) : juce::Rectangle<int>(0, h - rows, w, rows);
    }
    const int columns = static_cast<int>(std::trunc(level * static_cast<float>(w)));
    return view.invert ? juce::Rectangle<int>(w - columns, 0, columns, h) : juce::Rectangle<int>(0, 0, columns, h);
}

juce::Rectangle<int> PeakImageBand(const ImageMeterView& view)
{
    const float w = static_cast<float>(view.width);
    const float h = static_cast<float>(view.height);
    const float peak = std::clamp(view.peakLevel, 0.0f, 1.0f);
    if (view.frameCount < 2) {
        if (!view.vertical) {
            // The horizontal band ends at the peak: width 200, fraction 0.1 and peak 0.5 give x 80
            // to 100. The vertical one starts at the peak's row and extends downward, y 100 to 120
            // for the same numbers.
            const float width = std::trunc(w * view.peakCursorFraction);
            return {static_cast<int>(std::trunc(peak * w - w * view.peakCursorFraction)), 0, static_cast<int>(width),
                    view.height};
        }
        return {0, static_cast<int>(std::trunc((1.0f - peak) * h)), view.width,
                static_cast<int>(std::trunc(h * view.peakCursorFraction))};
    }
    // As levelFrame is its index plus one and peakFrame its index minus one, this hides the peak
    // unless its strip index is above the level's.
    if (view.peakFrame + 2 <= view.levelFrame || view.peakFrame < 0)
        return {};
    // Frame 0 has no band, so the length is shared by frameCount - 1 steps: 11 frames, height 200
    // and peakFrame 4 give step 5 of 10, a band at y 100 that is 20 high.
    const float steps = static_cast<float>(view.frameCount - 1);
    const float step = static_cast<float>(view.peakFrame + 1);
    if (!view.vertical)
        return {static_cast<int>(std::ceil(step * w / steps)), 0, static_cast<int>(std::ceil(w / steps)),
                view.height};
    return {0, static_cast<int>(std::ceil((1.0f - step / steps) * h)), view.width,
            static_cast<int>(std::ceil(h / steps))};
}

void DrawImageCrop(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> dest, int width, int height)
{
    if (image.isValid())
        DrawPart(g, image, dest, SourceOf(image, dest, width, height));
}

bool PaintImageMeterPeak(juce::Graphics& g, const ImageMeterView& view, const std::vector<PeakFrame>& frames,
                         const juce::Image& peakImage)
{
    if (!frames.empty()) {
        // Returns true although nothing is drawn, because the frames own the peak and the caller
        // must not paint a band instead.
        if (view.peakFrame < 0 || view.peakFrame >= static_cast<int>(frames.size()) ||
            view.peakFrame + 2 <= view.levelFrame)
            return true;
        const PeakFrame& entry = frames[static_cast<size_t>(view.peakFrame)];
        const float length = static_cast<float>(view.vertical ? view.height : view.width);
        // The start rounds down and the size up, so rounding cannot shrink a frame: offset 0.25
        // and size 0.375 on 150 pixels give start 37 and size 57.
        const int start = static_cast<int>(std::trunc(entry.offset * length));
        const int size = static_cast<int>(std::ceil(entry.size * length));
        const juce::Rectangle<int> dest = view.vertical ? juce::Rectangle<int>(0, start, view.width, size)
                                                        : juce::Rectangle<int>(start, 0, size, view.height);
        DrawPart(g, entry.image, dest, entry.image.getBounds());
        return true;
    }
    if (!peakImage.isValid())
        return false;
    const juce::Rectangle<int> band = PeakImageBand(view);
    if (!band.isEmpty())
        DrawImageCrop(g, peakImage, band, view.width, view.height);
    // An empty band still counts as handled, as the image exists and the peak is just hidden at
    // the moment.
    return true;
}

} // namespace Ondrel::JuceOndrelLib
