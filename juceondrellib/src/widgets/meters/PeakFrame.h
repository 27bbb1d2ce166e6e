#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
}

// One frame of a peak image strip laid along a meter: drawn whole into the
// band that starts at offset and is size long, both fractions of the meter's length.
struct PeakFrame {
    juce::Image image;
    float offset = 0.0f;
    float size = 0.0f;
};

// What the image meters' painting needs of a meter: its size, axis and
// current level and peak frames (strip frames count from 1, peak frames from 0, -1 for none).
struct ImageMeterView {
    int width = 0;
    int height = 0;
    bool vertical = true;
    bool invert = false;
    int frameCount = 0;
    int levelFrame = 1;
    int peakFrame = -1;
    float peakLevel = 0.0f;
    float peakCursorFraction = 0.1f;
};

// The strip frame index (0 to frameCount - 1) of a position; 0 without frames.
int StripFrameOf(int frameCount, float position);

// Loads the foreground (a strip with two frames or more, else a single image)
// and the peak (a single image, else with two frames or more a strip) of a
// meter under foregroundKey and peakKey; returns the peak frames, empty for a
// single peak image. Unloadable images throw Ondrel::CException naming the
// path and the meter.
std::vector<PeakFrame> LoadImageMeterImages(DeclarativeUI::SmartComponent& meter, const char* foregroundKey,
                                            const std::string& foreground, const char* peakKey,
                                            const std::string& peak, int frameCount, bool vertical, int overlap);

// Takes every peak frame's image again from the peak strip (entry i - 1 from frame i), after a scale change.
void RefreshPeakFrameImages(const DeclarativeUI::SmartComponent& meter, const char* peakKey,
                            std::vector<PeakFrame>& frames);

// The part of the meter the level lights: the whole meter for a strip, else
// the level's share from the bottom (vertical) or the left, from the other end when inverted.
juce::Rectangle<int> LitBounds(const ImageMeterView& view, float level);

// The band the single peak image is drawn into; empty when the peak shows none.
juce::Rectangle<int> PeakImageBand(const ImageMeterView& view);

// Draws the part of image matching dest inside a meter of width x height (nothing for an invalid image).
void DrawImageCrop(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> dest, int width, int height);

// Paints the peak: the current peak frame, or the single peak image cropped
// to its band. False when there are neither peak frames nor a peak image, so
// that the caller may paint the band itself.
bool PaintImageMeterPeak(juce::Graphics& g, const ImageMeterView& view, const std::vector<PeakFrame>& frames,
                         const juce::Image& peakImage);

} // namespace Ondrel::JuceOndrelLib
