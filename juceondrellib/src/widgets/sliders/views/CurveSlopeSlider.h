#pragma once

#include "widgets/sliders/core/ISlider.h"

#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "curveslopeslider": the value as the bend of a quadratic
// curve across a square centred in the slider, rising from bottom-left to
// top-right (or falling from top-left to bottom-right); a straight diagonal
// at mid value. A rising curve turns the slider's "reverse" on, so that an
// upward drag always bends the curve towards the top.
class CurveSlopeSlider : public ISlider {
public:
    using ISlider::ISlider;

    // The curve's three points in local coordinates.
    struct Curve {
        juce::Point<float> start;
        juce::Point<float> end;
        juce::Point<float> control;
        float thickness = 0.0f;
    };

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "curveslopeslider"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    // Only the mouse cursor: an up-down arrow while the slider takes the mouse.
    void UpdateAfterChildrenLoading() override;
    void enablementChanged() override;
    void PaintContent(juce::Graphics& g) override;

    // The curve for the main parameter's current value.
    Curve GetCurve();

    bool mRising = true;
    float mMargin = 6.0f;
    float mCurveSize = 4.0f;
};

} // namespace Ondrel::JuceOndrelLib
