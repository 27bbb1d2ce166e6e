#include "SmartComponentOver.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

SmartComponentOver::~SmartComponentOver() = default;

void SmartComponentOver::PaintContent(juce::Graphics&)
{
    // Painted after the children, in PaintOverlay.
}

void SmartComponentOver::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    SmartComponent::PaintOverlay(g);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
