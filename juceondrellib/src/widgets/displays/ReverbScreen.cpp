/*
 * Shows two parameter values as a box in perspective, the first setting its size and the second
 * the opacity of its fill. A model change copies both values into members and asks for a repaint;
 * painting then builds the box anew from those members and the current component size, so no
 * geometry is stored between paints. Create checks the parameter count before construction,
 * because the constructor already reads both controllers.
 */
#include "widgets/displays/ReverbScreen.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

ReverbScreen::ReverbScreen(const std::string& name, juce::Colour colour,
                           DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<DeclarativeUI::ParamId>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this), mParamIds(ids), mColour(colour)
{
    mClickOnMouseDown = true;
    // Loads the current values at once, so the first paint does not depend on a later change. The
    // id list must hold at least two entries by now.
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

std::unique_ptr<ReverbScreen> ReverbScreen::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const std::vector<DeclarativeUI::ParamId> ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    if (ids.size() < 2)
        throw CException("ReverbScreen " + name + ": needs a size and a fill param.", __FILE__, __LINE__);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const juce::Colour colour =
        AColour::GetOptionalColourAttribute("color", node, style, shared).value_or(juce::Colour(kDefaultColour));
    auto screen = std::make_unique<ReverbScreen>(name, colour, shared.mGenerator, ids);
    DeclarativeUI::AttachComponent(screen.get(), screen.get(), shared.mParamTooltipRegistry, parameters);
    return screen;
}

juce::uint8 ReverbScreen::FillAlpha(float fill)
{
    // A fill of 1 gives 0.5 * 255 = 127.5, which rounds to 128. The clamp keeps the result within
    // a byte for fills outside the expected range.
    const float alpha = std::clamp(0.5f * fill, 0.0f, 1.0f);
    return static_cast<juce::uint8>(std::nearbyint(alpha * 255.0f));
}

juce::Path ReverbScreen::MakeBox() const
{
    const int w = getWidth();
    const int h = getHeight();
    // Maps sizes 0 to 1 onto 0.5 to 1 of the component. At size 1 in 200 x 100 pixels, the front
    // face is 180 x 90 at (0, 10) and the back face 162 x 81 at (38, 0).
    const double k = 0.5 * static_cast<double>(mSize) + 0.5;
    const int w1 = static_cast<int>(w * k);
    const int h1 = static_cast<int>(h * k);
    const int dx = static_cast<int>(0.1 * w1);
    const int dy = static_cast<int>(0.1 * h1);
    const int x0 = (w - w1) / 2;
    const int y0 = (h - h1) / 2;
    const int a = w1 - dx;
    const int b = h1 - dy;
    const int a2 = static_cast<int>(0.9 * a);
    const int b2 = static_cast<int>(0.9 * b);
    const float backShare = 1.0f - 0.9f;
    // Moving the back face right by a tenth of the front width makes up for its being a tenth
    // narrower, so its right side meets the right side of the whole box, apart from rounding: 38 +
    // 162 = 200.
    const int x2 = static_cast<int>(backShare * static_cast<float>(a) + static_cast<float>(dx + x0));

    juce::Path path;
    const auto rectangle = [&path](int x, int y, int width, int height) {
        // Sorting the corners keeps the rectangle valid even for a negative width or height.
        path.addRectangle(juce::Rectangle<float>::leftTopRightBottom(
            static_cast<float>(std::min(x, x + width)), static_cast<float>(std::min(y, y + height)),
            static_cast<float>(std::max(x, x + width)), static_cast<float>(std::max(y, y + height))));
    };
    rectangle(x0, y0 + dy, a, b);
    rectangle(x2, y0, a2, b2);
    const auto edge = [&path](int xa, int ya, int xb, int yb) {
        const juce::Line<float> line(static_cast<float>(xa), static_cast<float>(ya), static_cast<float>(xb),
                                     static_cast<float>(yb));
        // The segment is added as a thin closed shape, so the edges take part in the fill as well
        // as in the outline.
        path.addLineSegment(line, 0.5f);
    };
    edge(x0, y0 + dy, x2, y0);
    edge(x0 + a, y0 + dy, x2 + a2, y0);
    // The front face ends at y0 + h1, because its height b is h1 less the dy it is moved down by.
    edge(x0, y0 + h1, x2, y0 + b2);
    edge(x0 + a, y0 + h1, x2 + a2, y0 + b2);
    return path;
}

void ReverbScreen::PaintContent(juce::Graphics& g)
{
    const juce::Path box = MakeBox();
    // withAlpha replaces the colour's own alpha, so an alpha given with the colour affects only
    // the outline. The outline is drawn last and stays visible when the fill is 0.
    g.setColour(mColour.withAlpha(FillAlpha(mFill)));
    g.fillPath(box);
    g.setColour(mColour);
    g.strokePath(box, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void ReverbScreen::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    // The id is ignored and both values are read again, so it does not matter which parameter
    // changed.
    mSize = GetParameterControllerAt(0).GetValue();
    mFill = GetParameterControllerAt(1).GetValue();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
