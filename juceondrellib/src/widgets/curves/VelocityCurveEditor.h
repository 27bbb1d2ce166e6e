#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/curves/BasicCurveEditor.h"
#include "widgets/curves/FadeCounters.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "velocitycurveeditor": a polyline curve editor whose points live in parameters (a point count
// and an x and a y per point, on the 128 velocity steps), showing the velocities being played as
// thin bars under the curve that fade out in about 1.2 s. Parameter list: 128 feedback
// parameters, the point count, then x and y of each point. Message thread only.
class VelocityCurveEditor : public BasicCurveEditor, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr int kFeedbackCount = 128;
    static constexpr int kFreshBar = FadeCounters::kFresh;
    static constexpr int kFadeTickMs = FadeCounters::kTickMs;

    VelocityCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<DeclarativeUI::ParamId>& ids);
    ~VelocityCurveEditor() override;

    static std::unique_ptr<VelocityCurveEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    // The node's "param" list: 128 feedback ids, the count, then whole x-y pairs; throws otherwise.
    static std::vector<DeclarativeUI::ParamId> ReadParameterIds(rapidxml::xml_node<char>* node, const std::string& name,
                                                                DeclarativeUI::SShared& shared);
    // The ids when they are 128 feedback ids, the count and whole pairs; throws otherwise.
    static const std::vector<DeclarativeUI::ParamId>& CheckParameterIds(const std::vector<DeclarativeUI::ParamId>& ids);
    // The colour of a fading bar with `counter` ticks left.
    static juce::Colour BarColour(int counter);

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void OnPointDragged(int index, juce::Point<int> position) override;
    void OnPointPressed(int index, const juce::MouseEvent& e) override;
    using BasicCurveEditor::OnPointDragged;
    using BasicCurveEditor::OnPointPressed;
    virtual void OnParamChanged(DeclarativeUI::ParamId id);
    virtual void OnFadeTimer();

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override { OnParamChanged(id); }
    void timerCallback() override { OnFadeTimer(); }

    // Writes the point count and every point's x and y (no notification).
    void SendPointsToParameters();

    // Normalised (x, y) of a point centre, on the 128 velocity steps; and back to pixels.
    juce::Point<float> ToParameters(juce::Point<int> centre) const;
    juce::Point<int> ToPixels(float x, float y) const;

    int GetFadeCounter(int k) const { return mFadeCounters[static_cast<std::size_t>(k)]; }
    int GetMaxPointCount() const { return mMaxPoints; }

private:
    float ValueOf(DeclarativeUI::ParamId id);
    // The bar of velocity k: its x, and the curve's height there (its segment's line, extended past the ends).
    int BarX(int k) const;
    int CurveYAt(int x) const;

    DeclarativeUI::ParamId mCountId = DeclarativeUI::kNoParamId;
    std::vector<std::pair<DeclarativeUI::ParamId, DeclarativeUI::ParamId>> mPointIds;
    std::array<DeclarativeUI::ParamId, kFeedbackCount> mFeedbackIds{};
    FadeCounters mFadeCounters;
    std::vector<float> mFeedbackValues;
};

} // namespace Ondrel::JuceOndrelLib
