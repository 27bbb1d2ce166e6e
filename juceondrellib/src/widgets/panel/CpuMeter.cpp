/*
 * Turns a load value into a whole-percent text and paints it. UpdateViewFromModel does the
 * conversion and requests a repaint; PaintContent draws the background and the stored text, so
 * painting never reads the parameter.
 */
#include "widgets/panel/CpuMeter.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

CpuMeter::CpuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   DeclarativeUI::ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
}

std::unique_ptr<CpuMeter> CpuMeter::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return std::make_unique<CpuMeter>(name, shared.mGenerator, parameters.paramId);
}

void CpuMeter::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    // Without a controller the text and mLastPercent stay as they were.
    if (!HasController())
        return;
    const double scaled = static_cast<double>(GetParameterController(DeclarativeUI::kNoParamId).GetValue()) * 100.0;
    // A value the percentage cannot hold (NaN, huge) shows as 0 rather than overflowing.
    const bool representable = std::isfinite(scaled) && std::fabs(scaled) < std::numeric_limits<int32_t>::max();
    // Truncation drops the fraction: 0.379 becomes 37.9 and shows as "37%". The range check above
    // must come first, because casting an out-of-range double to int32_t is undefined.
    const auto percent = representable ? static_cast<int32_t>(std::trunc(scaled)) : 0;
    if (percent == mLastPercent)
        return;
    mLastPercent = percent;
    SetText(std::to_string(percent) + "%");
    repaint();
}

void CpuMeter::PaintContent(juce::Graphics& g)
{
    // The fill goes first, or it would cover the text.
    g.fillAll(Background().GetColour());
    PaintText(g);
}

} // namespace Ondrel::JuceOndrelLib
