#pragma once

#include "widgets/sliders/core/ISlider.h"
#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The statistics of a feedback history as the views draw them: low, high,
// mean, and how recent the low and the high are (1: the newest value).
using FeedbackRange = ISlider::ValueTrail;

// The feature mix-in that shows what the engine reports back through the
// parameter titled "feedback": its value, or the low/high range and mean of
// a window of recent values read from a data parameter. A parameter titled
// "assigned" switches the display (and optionally the slider) on and off.
// It decides what to show; the view draws it through its value hooks.
class WithFeedback : public SliderFeature {
public:
    enum FeedbackDataType : int32_t { Float = 0, Byte = 1 };

    static void AddAttributesToMap(AttributesMap& map);
    // "float" or "byte"; any other text throws "<context>: feedback-data-type unknown: <text>".
    static FeedbackDataType ParseFeedbackDataType(const std::string& text, const std::string& context);

    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void OnParamChanged(int paramId);
    void Paint(juce::Graphics& g);
    // The body of the show/hide slots: a hidden history starts afresh.
    void SetShowFeedback(bool show);

    const FeedbackRange& GetFeedbackRange() const { return mRange; }
    const std::vector<float>& GetHistory() const { return mHistory; }
    bool IsFeedbackShown() const { return mShowFeedback; }

    bool mReverse = false;
    bool mHideMainParam = false;
    uint32_t mSmoothWindow = 0;
    bool mOverModulation = false;
    FeedbackDataType mDataType = Float;
    std::size_t mDataOffset = 0;
    std::size_t mCurrentDataOffset = 0;
    std::size_t mDataSize = 0;
    std::size_t mHistorySize = 0;
    juce::Colour mColour{0xFFFF0000u};
    bool mHideSliderIfNotAssigned = false;
    bool mShowFeedback = true;
    bool mDisplaySpan = false;
    bool mSmoothSpan = false;
    int mFeedbackParamIndex = -1;
    int mAssignedParamIndex = -1;
    FeedbackRange mRange{};
    std::vector<float> mHistory;
    bool mUseAssignParamAsData = false;
    std::size_t mAssignedDataIndex = 0;

protected:
    // Moves the data window (the modulation display's destination index does);
    // the history collected from the old window is dropped.
    void MoveDataWindow(std::size_t offset);
    // Paints value v, or the history's statistics, as the feature shows them.
    void PaintFeedback(juce::Graphics& g);

private:
    static constexpr float kNoStatistics = -1.0f;

    DeclarativeUI::ParamId FeedbackParamId() const;
    void ClearStatistics();
    void ApplyShown(bool shown);
    void OnFeedbackChanged(DeclarativeUI::ParamId id);
    void OnAssignedChanged(DeclarativeUI::ParamId id);
    void AppendWindow(const uint8_t* bytes, std::size_t size);
    void AppendValue(float value);
    FeedbackRange ComputeStatistics() const;
    // The last value of the data window (0 when there is no data).
    float LastWindowValue(DeclarativeUI::ParamId id);
    void PaintSingleValue(juce::Graphics& g, DeclarativeUI::ParamId id, float value, float base);
};

} // namespace Ondrel::JuceOndrelLib
