/*
 * Decides from one comparison, the main parameter's raw value against its raw default, whether the
 * slider is covered or faded out. The two modes exclude each other: with mHideComponentMode set,
 * OnParamChanged switches the component's alpha and Paint draws nothing; otherwise Paint lays the
 * cover and the alpha is left alone. InterceptMouseEvent supplies the pressed state that Paint
 * checks first.
 */
#include "WithHideOnDefaultValue.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

void WithHideOnDefaultValue::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("hidding-color", &WithHideOnDefaultValue::mHiddingColour, juce::Colour(0xFF555555u));
}

void WithHideOnDefaultValue::SetAttributes(const rapidxml::xml_node<char>* node, const std::string&,
                                           DeclarativeUI::SShared& shared,
                                           const DeclarativeUI::ParametersAttributes::SParameterAttribute&)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mHiddingColour = AColour::GetOptionalColourAttribute("hidding-color", node, style, shared).value_or(mHiddingColour);
    // Unlike the colour, which keeps its current value when no attribute is found, the mode falls
    // back to false.
    mHideComponentMode =
        XMLUtils::GetBoolAttribute("hide-component-mode", node, style, false, shared.mNumericConstants);
}

bool WithHideOnDefaultValue::IsAtDefault()
{
    ISlider& slider = GetSlider();
    const DeclarativeUI::IParameterController& main = slider.GetParameterController(slider.GetMainParamId());
    // Mirroring with "reverse" changes both alike: the raw values decide.
    return main.GetValue() == main.GetDefaultValue();
}

void WithHideOnDefaultValue::OnParamChanged(int)
{
    if (!mHideComponentMode)
        return;
    // JUCE tells the component only when the stored opacity changes.
    GetSlider().setAlpha(IsAtDefault() ? 0.0f : 1.0f);
}

bool WithHideOnDefaultValue::InterceptMouseEvent(int kind, const juce::MouseEvent&, int*)
{
    if (kind == ISlider::kPress)
        mPressed = true;
    else if (kind == ISlider::kRelease)
        mPressed = false;
    return false;
}

void WithHideOnDefaultValue::Paint(juce::Graphics& g)
{
    if (mHideComponentMode)
        return;
    ISlider& slider = GetSlider();
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // isParentOf looks through every level of children but not at the slider itself, so a focused
    // text editor inside it lifts the cover while focus on the slider alone does not.
    const bool editing = mPressed || (focused != nullptr && slider.isParentOf(focused));
    if (editing || !IsAtDefault())
        return;
    float border = slider.IsBorderShown() ? slider.Border().GetThickness() : 0.0f;
    // A border that is shown insets the cover by at least 0.1, while a thickness of 0 stays 0 and
    // lets the cover reach the edges.
    if (border > 0.0f)
        border = std::max(border, 0.1f);
    const juce::Rectangle<float> area =
        slider.getLocalBounds().toFloat().reduced(border);
    const float corner = slider.GetCornerRadius();
    g.setColour(mHiddingColour);
    if (corner > 0.0f)
        g.fillRoundedRectangle(area, corner);
    else
        g.fillRect(area);
}

} // namespace Ondrel::JuceOndrelLib
