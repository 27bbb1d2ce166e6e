/*
 * Shows a parameter value as the bend of one quadratic curve. The XML attributes fix direction,
 * margin and line width, and the direction also sets mReverse. At each paint GetCurve() reads the
 * controller afresh and places the control point on a diagonal of a centred square, then
 * PaintContent() strokes the result, so no curve is kept between paints.
 */
#include "widgets/sliders/views/CurveSlopeSlider.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/core/DragCursor.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>

namespace Ondrel::JuceOndrelLib {

const AttributesMap& CurveSlopeSlider::GetAttributesMap() const
{
    // Built once, on the first call, and shared by all instances: it holds member pointers and
    // defaults, not one slider's values.
    static const AttributesMap map = [this] {
        AttributesMap m("curveslopeslider", ISlider::GetAttributesMap());
        m.DefReadWrite("curve-size", &CurveSlopeSlider::mCurveSize, 4.0f);
        m.DefReadWrite("margin", &CurveSlopeSlider::mMargin, 6.0f);
        m.DefReadWrite("rising", &CurveSlopeSlider::mRising, true);
        return m;
    }();
    return map;
}

void CurveSlopeSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    if (node != nullptr) {
        const rapidxml::xml_node<char>* style =
            DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
        const auto& constants = shared.mNumericConstants;
        mRising = XMLUtils::GetOptionalBoolAttribute("rising", node, style, constants).value_or(true);
        mMargin = XMLUtils::GetAttribute<float>("margin", node, style, constants, 6.0f, FLT_MAX);
        mCurveSize = XMLUtils::GetAttribute<float>("curve-size", node, style, constants, 4.0f, FLT_MAX);
    }
    // Rising, an upward drag lowers the control point's share of the square: the value is mirrored.
    mReverse = mRising;
}

void CurveSlopeSlider::UpdateAfterChildrenLoading()
{
    setMouseCursor(DragCursor(IsMouseBlocked()));
}

void CurveSlopeSlider::enablementChanged()
{
    setMouseCursor(DragCursor(IsMouseBlocked()));
    ISlider::enablementChanged();
}

CurveSlopeSlider::Curve CurveSlopeSlider::GetCurve()
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float s = GetScale();
    // The shorter side decides the square: at 100 by 60 with scale 1 and margin 6, side is 48, x0
    // is 26 and y0 is 6.
    const float side = std::min(w, h) - 2.0f * s * mMargin;
    const float x0 = (w - side) / 2.0f;
    const float y0 = (h - side) / 2.0f;
    float v = GetParameterController(DeclarativeUI::kNoParamId).GetValue();
    if (mReverse)
        v = 1.0f - v;
    Curve curve;
    curve.thickness = mCurveSize * s;
    if (mRising) {
        // With mReverse on, the two mirrorings cancel and r is the raw value: 0.25 puts the
        // control point a quarter of the way from the top-left corner to the bottom-right. At 0.5
        // it lies on the line from start to end.
        const float r = 1.0f - v;
        curve.start = {x0, y0 + side};
        curve.end = {x0 + side, y0};
        curve.control = {x0 + r * side, y0 + r * side};
    } else {
        const float r = v;
        curve.start = {x0, y0};
        curve.end = {x0 + side, y0 + side};
        curve.control = {x0 + r * side, y0 + (1.0f - r) * side};
    }
    return curve;
}

void CurveSlopeSlider::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    // GetCurve() reads the parameter controller, so without one only the base content is painted.
    if (!HasController())
        return;
    const Curve curve = GetCurve();
    juce::Path path;
    path.startNewSubPath(curve.start);
    path.quadraticTo(curve.control, curve.end);
    g.setColour(GetCurrentDrawable()->GetTextColour());
    g.strokePath(path, juce::PathStrokeType(curve.thickness, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::butt));
}

} // namespace Ondrel::JuceOndrelLib
