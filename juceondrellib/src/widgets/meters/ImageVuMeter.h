#pragma once

#include "widgets/meters/IVuMeter.h"
#include "widgets/meters/PeakFrame.h"

#include <vector>

namespace Ondrel::JuceOndrelLib {

// "imagevumeter": a level meter drawn by cropping a foreground image or by
// choosing one frame of a foreground strip, with its peak drawn from a peak
// image cropped to a band or from peak strip frames laid along the meter.
class ImageVuMeter : public IVuMeter {
public:
    static constexpr const char* kForegroundKey = "fg-image";
    static constexpr const char* kPeakKey = "peak-image";

    ImageVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 DeclarativeUI::ParamId id);
    ~ImageVuMeter() override;

    void PaintContent(juce::Graphics& g) override;
    void SetAttributes(const void* node, const DeclarativeUI::SShared& shared) override;
    bool NeedsRepaint(bool isPeak, float oldPosition, float newPosition) override;
    void OnLevelChanged(float position) override;
    void OnPeakChanged(float position) override;

    int GetFrameCount() const { return mFrameCount; }
    int GetLevelFrame() const { return mLevelFrame; }
    int GetPeakFrame() const { return mPeakFrame; }
    const std::vector<PeakFrame>& GetPeakFrames() const { return mPeakFrames; }
    // Where the peak image is drawn, empty when the peak shows no band; without peak frames.
    juce::Rectangle<int> PeakBand() const;

private:
    // The strip frame index (0 to frameCount - 1) of a position.
    int FrameOf(float position) const;
    ImageMeterView View() const;
    void PaintForeground(juce::Graphics& g, float level);
    void PaintPeak(juce::Graphics& g) const;

    int mFrameCount = 0;
    int mLevelFrame = 1;
    std::vector<PeakFrame> mPeakFrames;
    int mPeakFrame = -1;
};

} // namespace Ondrel::JuceOndrelLib
