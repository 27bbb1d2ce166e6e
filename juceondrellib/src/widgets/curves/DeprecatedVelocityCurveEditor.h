#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/curves/DeprecatedBasicCurveEditor.h"
#include "widgets/curves/FadeCounters.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "velocitycurveeditor" in the slot views of the older instrument: the
// first-generation curve editor whose points live in parameter pairs (x and y
// of each point's handle corner, y growing upwards), whose point count is a
// discrete parameter, and which shows played velocities as light bars under
// the curve fading over 20 ticks of 60 ms. Parameter list: 128 feedback
// parameters, the count, then the pairs. Every user edit writes all points.
// Message thread only.
class DeprecatedVelocityCurveEditor : public DeprecatedBasicCurveEditor,
                                      public DeclarativeUI::IViewControlled,
                                      public juce::Timer {
public:
    static constexpr int kFeedbackCount = 128;
    // (x, y) of each handle corner, 0..1 from the left and from the bottom.
    using Points = std::vector<std::pair<float, float>>;

    DeprecatedVelocityCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<DeclarativeUI::ParamId>& ids);
    ~DeprecatedVelocityCurveEditor() override;

    static std::unique_ptr<DeprecatedVelocityCurveEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void MovePoint(int index, int x, int y) override;
    void OnPointClicked(int index, const juce::MouseEvent& e) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;

    // The count as count / max, then each point's x and y (no notification).
    void WritePointsToParameters();
    // The curve of a profile (values clamped to 0..1); no parameter is
    // written. Throws Ondrel::CException beyond `mMaxPoints`, changing nothing.
    void LoadPoints(const Points& points);
    // The points as a profile stores them.
    Points GetPointValues() const;

    int GetFadeCounter(int k) const { return mFeedbackFade[static_cast<std::size_t>(k)]; }
    float GetFeedbackValue(int k) const { return mFeedbackValues[static_cast<std::size_t>(k)]; }
    // The top of the bar of velocity k (its x, and the curve's height there).
    juce::Point<float> BarTop(int k) const;

private:
    float ValueOf(DeclarativeUI::ParamId id);
    // The handle's pixel span in x and y (at least 1).
    juce::Point<int> HandleSpan() const;

    DeclarativeUI::ParamId mNumPointsParamId = DeclarativeUI::kNoParamId;
    std::vector<DeclarativeUI::ParamId> mPointParamIds;
    std::vector<DeclarativeUI::ParamId> mFeedbackParamIds;
    FadeCounters mFeedbackFade;
    std::vector<float> mFeedbackValues;
};

} // namespace Ondrel::JuceOndrelLib
