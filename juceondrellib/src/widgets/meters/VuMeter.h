#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/meters/MeterRepaints.h"
#include "widgets/meters/PeakFrame.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "vumeter": a level shown as a cropped image, a strip frame or a plain
// colour, with its own ballistics: every rise falls back to zero over a fixed
// time (or the level is shown as it comes), an optional peak that holds and
// then falls, and a coloured edge at the moving end of the lit bar. Ticks
// of 40 ms on a message-thread timer.
class VuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr int kTickMs = 40;
    static constexpr const char* kForegroundKey = "fg-image";
    static constexpr const char* kPeakKey = "peak-image";

    VuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
            DeclarativeUI::ParamId id);
    ~VuMeter() override;

    static std::unique_ptr<VuMeter> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;

    float GetDisplayedLevel() const { return mDisplayedLevel; }
    float GetPeakLevel() const { return mPeakLevel; }
    int GetTimeToZeroTicks() const { return mTimeToZeroTicks; }
    int GetTimeShowPeakTicks() const { return mTimeShowPeakTicks; }
    bool IsGoingBackToZero() const { return mGoBackToZero; }
    bool IsShowingPeak() const { return mShowPeak; }
    int GetFrameCount() const { return mFrameCount; }
    int GetLevelFrame() const { return mLevelFrame; }
    int GetPeakFrame() const { return mPeakFrame; }
    int GetEdgeThickness() const { return mEdgeThickness; }
    const std::vector<PeakFrame>& GetPeakFrames() const { return mPeakFrames; }
    // Where the peak is drawn without peak frames; empty when it shows no band.
    juce::Rectangle<int> PeakBand() const;
    int GetRepaintRequests() const { return mRepaints.Count(); }
    void SetShowingOverride(std::optional<bool> showing) { mRepaints.SetShowingOverride(showing); }

private:
    // The parameter's value as a position: PPM of a linear level, or through the parameter's own mapping.
    float MappedValue();
    void Update(bool fromTimer);
    void FollowIncoming();
    void UpdateLevelFrame(float old);
    void CatchPeak();
    void FollowParameter();
    void FallPeak();
    ImageMeterView View() const;
    void PaintEdge(juce::Graphics& g, juce::Rectangle<int> lit) const;

    bool mVertical = true;
    bool mInvert = false;
    float mIncomingLevel = 0.0f;
    float mDisplayedLevel = 0.0f;
    float mPeakLevel = 0.0f;
    float mFallStep = 0.0f;
    bool mGoBackToZero = true;
    int mTimeToZeroTicks = 10;
    int mFallCountdown = 0;
    int mPeakCountdown = 0;
    bool mShowPeak = false;
    int mPeakCursorSize = 3;
    int mTimeShowPeakTicks = 10;
    int mFrameCount = 0;
    int mLevelFrame = 1;
    float mPeakCursorFraction = 0.1f;
    std::vector<PeakFrame> mPeakFrames;
    int mPeakFrame = -1;
    bool mUseParamMapping = false;
    int mEdgeSize = 4;
    int mEdgeThickness = 0;
    uint32_t mEdgeColour = 0x00FFFFFF;
    MeterRepaints mRepaints{*this};
};

} // namespace Ondrel::JuceOndrelLib
