#pragma once

#include "SmartComponent.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A component whose image or drawable is painted over its children rather
// than under them (the overlay follows it).
class SmartComponentOver : public SmartComponent {
public:
    using SmartComponent::SmartComponent;
    ~SmartComponentOver() override;

    void PaintContent(juce::Graphics& g) override;
    void PaintOverlay(juce::Graphics& g) override;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
