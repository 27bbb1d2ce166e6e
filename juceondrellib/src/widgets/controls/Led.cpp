/*
 * Paints one parameter's value as the brightness of a lamp. A model notification marks the lamp
 * ready, requests a repaint and passes the value on; PaintContent then reads the value afresh from
 * the controller, so no copy is kept here. A valid image takes precedence over the two ellipses.
 */
#include "widgets/controls/Led.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kImageKey = "image";

} // namespace

Led::Led(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
}

std::unique_ptr<Led> Led::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                 DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // The node's own attribute: a style's image would light every lamp of that style alike.
    const std::string image = XMLUtils::GetAttributeString(shared, kImageKey, node, nullptr, {});
    auto led = std::make_unique<Led>(name, shared.mGenerator, parameters.paramId);
    // No image attribute is fine and selects the ellipses; a path that cannot be loaded stops the
    // build of the lamp.
    if (!image.empty() && !led->SetImagePath(kImageKey, image))
        throw Ondrel::CException("Can't find image " + image + " for Led " + name, __FILE__, __LINE__);
    return led;
}

juce::Rectangle<float> Led::InnerEllipse(float width, float height)
{
    // The margin comes from the width for both axes: a 100 by 60 lamp gives {15, 15, 70, 30}.
    const float margin = 0.15f * width;
    return {margin, margin, 0.7f * width, height - 2.0f * margin};
}

uint8_t Led::InnerAlpha(float v)
{
    // The negated comparison also catches NaN, whose conversion to an integer below would be
    // undefined.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128.
    return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
}

float Led::CurrentValue()
{
    return HasController() ? GetParameterController(DeclarativeUI::kNoParamId).GetValue() : 0.0f;
}

void Led::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    mReady = true;
    repaint();
    EmitParameterValueChanged(static_cast<double>(CurrentValue()));
}

void Led::PaintContent(juce::Graphics& g)
{
    if (!mReady)
        return;
    const float v = CurrentValue();
    const juce::Image& image = GetImage(kImageKey);
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (image.isValid()) {
        // The inherited content is painted first, so the opacity set next applies to the image
        // alone. The image is stretched to the full bounds without keeping its proportions.
        SmartComponent::PaintContent(g);
        // A value of 0 or below (or NaN) draws the image fully transparent.
        g.setOpacity(v > 0.0f ? std::min(v, 1.0f) : 0.0f);
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight(), false);
        return;
    }
    g.setColour(Background().GetColour());
    g.fillEllipse(0.0f, 0.0f, w, h);
    // withAlpha replaces the alpha of the foreground colour instead of scaling it. InnerAlpha
    // returns uint8_t, which selects the 0 to 255 overload, not the float one.
    g.setColour(Foreground().GetColour().withAlpha(InnerAlpha(v)));
    g.fillEllipse(InnerEllipse(w, h));
}

} // namespace Ondrel::JuceOndrelLib
