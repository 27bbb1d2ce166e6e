#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The lamp of "led": one parameter's value as brightness, either its
// "image" drawn at the value's opacity, or two ellipses in the background
// and foreground fill colours, the inner one at the value's alpha. Nothing is
// painted before the parameter's first notification. Display only.
class Led : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    Led(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId id);

    // Errors throw Ondrel::CException ("Can't find image <path> for Led <name>").
    static std::unique_ptr<Led> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);

    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The inner ellipse of a lamp of that size: margins of 0.15 of the width on every side.
    static juce::Rectangle<float> InnerEllipse(float width, float height);
    // The inner ellipse's alpha for value v: 0 at or below 0 (NaN too), 255 at or above 1.
    static uint8_t InnerAlpha(float v);

private:
    float CurrentValue();

    bool mReady = false;
};

} // namespace Ondrel::JuceOndrelLib
