/*
 * Turns one parameter value into a picture of a clipping curve. A model update stores the raw
 * value and asks for a repaint; painting then fills four quadrants, maps the value to a steepness
 * and strokes a freshly built path over them. Nothing is cached between paints except the raw
 * value and the scaled margin, which layout sets.
 */
#include "widgets/displays/DistortionScreen.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

DistortionScreen::DistortionScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   DeclarativeUI::ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
    // Reads the value once up front, so the first paint already has the parameter's drive instead
    // of the initial 0.
    UpdateViewFromModel(id);
}

std::unique_ptr<DistortionScreen> DistortionScreen::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return std::make_unique<DistortionScreen>(name, shared.mGenerator, parameters.paramId);
}

float DistortionScreen::DriveOf(float value)
{
    // The negated test also catches NaN, which would otherwise reach the table index below.
    if (!(value >= 0.0f))
        return kDriveTable.front();
    if (value >= 1.0f)
        return kDriveTable.back();
    // Ten equal intervals lie between the 11 entries: 0.25 gives 2.5, so index 2, fraction 0.5 and
    // 1.5 + 0.3 * 0.5 = 1.65. Values of 1 and above have returned already, so index + 1 stays
    // within the table.
    const float scaled = 10.0f * value;
    const auto index = static_cast<std::size_t>(std::floor(scaled));
    const float fraction = scaled - static_cast<float>(index);
    return kDriveTable[index] + (kDriveTable[index + 1] - kDriveTable[index]) * fraction;
}

void DistortionScreen::LayoutChildren()
{
    // The curve and the gaps keep their look at every scale; the children are not laid out.
    if (const DeclarativeUI::OndrelContext* context = GetContext())
        mMargin = kMarginAtScaleOne * context->GetScale();
}

juce::Path DistortionScreen::MakeCurve() const
{
    juce::Path path;
    const int width = getWidth();
    if (width <= 0)
        return path;
    const float drive = DriveOf(mDrive);
    const float half = static_cast<float>(getHeight() - static_cast<int>(std::floor(mMargin))) * 0.5f;
    // The input falls from 1 at the left edge towards -1 at the right. As y grows downwards, this
    // draws the curve rising from bottom left to top right.
    const float step = 1.0f / static_cast<float>(width) + 1.0f / static_cast<float>(width);
    const auto y = [&](int i) {
        return (std::tanh(drive * (1.0f - static_cast<float>(i) * step)) + 1.0f) * half + mMargin;
    };
    path.startNewSubPath(0.0f, y(0));
    for (int i = 1; i < width; ++i)
        path.lineTo(static_cast<float>(i), y(i));
    return path;
}

void DistortionScreen::PaintContent(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float m = mMargin;
    // With a width of 103 and a margin of 3, each quadrant is 50 wide and the right one starts at
    // 53, leaving a cross as wide as the curve's stroke.
    const float qw = (w - m) / 2.0f;
    const float qh = (h - m) / 2.0f;
    g.setColour(Background().GetColour());
    g.fillRect(0.0f, 0.0f, qw, qh);
    g.fillRect((w + m) / 2.0f, 0.0f, qw, qh);
    g.fillRect((w + m) / 2.0f, (h + m) / 2.0f, qw, qh);
    g.fillRect(0.0f, (h + m) / 2.0f, qw, qh);
    g.setColour(Foreground().GetColour());
    const juce::Path curve = MakeCurve();
    if (!curve.isEmpty())
        g.strokePath(curve, juce::PathStrokeType(m, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void DistortionScreen::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    mDrive = GetParameterController(GetParamIdFromIdx(0)).GetValue();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
