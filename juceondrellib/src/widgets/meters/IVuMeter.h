#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/meters/MeterRepaints.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The base of the level meters: one float parameter shown as a position
// (0 empty, 1 full) on the fixed PPM scale or on the parameter's own scale,
// with linear release ballistics and a peak that holds and falls, counted in
// 40 ms ticks of a message-thread timer. Subclasses draw and decide when a
// change needs a repaint.
class IVuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr int kTickMs = 40;

    IVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             DeclarativeUI::ParamId id);
    ~IVuMeter() override;

    void UpdateAfterChildrenLoading() override;
    virtual void SetAttributes(const void* node, const DeclarativeUI::SShared& shared);
    // Whether a move of the level (or of the peak) from oldPosition to newPosition shows.
    virtual bool NeedsRepaint(bool isPeak, float oldPosition, float newPosition) = 0;
    virtual void OnLevelChanged(float /*position*/) {}
    virtual void OnPeakChanged(float /*position*/) {}
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;

    // The PPM position of a linear level: piecewise linear in dB, 0 dB at 1, below -70 dB at 0.
    static float PpmPosition(float level);
    // The position of a level in dB on the meter's scale.
    float PositionFromDB(float dB);

    float GetDisplayedLevel() const { return mDisplayedLevel; }
    float GetPeakLevel() const { return mPeakLevel; }
    float GetTargetLevel() const { return mTargetLevel; }
    bool IsPeakEnabled() const { return mPeakEnabled; }
    int GetReleaseTicks() const { return mReleaseTicks; }
    int GetPeakReleaseTicks() const { return mPeakReleaseTicks; }
    // Whole-meter repaints the meter asked for so far.
    int GetRepaintRequests() const { return mRepaints.Count(); }
    // Tests answer isShowing() here: headless components are never on screen.
    void SetShowingOverride(std::optional<bool> showing) { mRepaints.SetShowingOverride(showing); }

protected:
    enum Mapping { kPpm = 0, kParam = 1 };
    // The meter's length in pixels along its axis.
    int MeterLength() const { return mVertical ? getHeight() : getWidth(); }
    // The meter's position of a linear level (PPM) or of a parameter value (param).
    float PositionOfValue(float value) const;
    // Repaints the whole meter, counted.
    void RequestRepaint() { mRepaints.Request(); }

    int mMapping = kPpm;
    bool mVertical = true;
    int mReleaseTicks = 0;
    int mPeakHoldTicks = 0;
    int mPeakReleaseTicks = 0;
    int mPeakCursorSize = 0;
    bool mInvert = false;
    float mTargetLevel = 0.0f;
    float mDisplayedLevel = 0.0f;
    float mPeakLevel = 0.0f;
    int mHoldCounter = 0;
    bool mPeakEnabled = false;
    float mPeakCursorFraction = 0.1f;
    bool mInfinitePeak = false;
    uint32_t mPeakColour = 0;
    bool mHasPeakColour = false;

private:
    void Tick();

    MeterRepaints mRepaints{*this};
};

} // namespace Ondrel::JuceOndrelLib
