/*
 * Draws a value from 0 to 1 as a stroked arc centred in the widget, and falls back to text for a
 * value outside that range. Create builds the bar and has it read its radius and thickness;
 * PaintContent then reads the followed value afresh at each paint, while the polling base decides
 * when a repaint is due.
 */
#include "widgets/status/CircularStatusBar.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <limits>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<CircularStatusBar> CircularStatusBar::Create(const rapidxml::xml_node<char>* node,
                                                             const std::string& name, DeclarativeUI::SShared& shared)
{
    auto bar = std::make_unique<CircularStatusBar>(name);
    bar->ReadBarAttributes(node, shared);
    return bar;
}

void CircularStatusBar::ReadBarAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    constexpr float kMax = std::numeric_limits<float>::max();
    mRadius = XMLUtils::GetRequiredAttribute<float>("radius", node, style, shared.mNumericConstants, kMax, "");
    mThickness = XMLUtils::GetRequiredAttribute<float>("thickness", node, style, shared.mNumericConstants, kMax, "");
}

void CircularStatusBar::PaintContent(juce::Graphics& g)
{
    IStatusBar::PaintContent(g);
    // The pointer outlives Hide, so mActive must be checked too before it is read.
    if (mValueSource == nullptr || !mActive)
        return;
    const double value = *mValueSource;
    // NaN fails this test as well and is shown as text.
    if (!InRange(value)) {
        PaintText(g);
        return;
    }
    const float scale = GetScale();
    juce::Path arc;
    // JUCE measures these angles in radians clockwise from the top, so 0.25 ends at three o'clock.
    arc.addCentredArc(static_cast<float>(getWidth()) / 2.0f, static_cast<float>(getHeight()) / 2.0f, mRadius * scale,
                      mRadius * scale, 0.0f, 0.0f, static_cast<float>(value) * juce::MathConstants<float>::twoPi, true);
    g.setColour(Foreground().GetColour());
    g.strokePath(arc, juce::PathStrokeType(mThickness * scale, juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt));
}

} // namespace Ondrel::JuceOndrelLib
