#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// A passive overlay over an envelope point showing how far it may move at random: fading wedges
// above and below for the level range and left and right for the time range. No mouse input.
class RandomnessMarker : public DeclarativeUI::SmartComponent {
public:
    RandomnessMarker(const std::string& name, int index);

    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override {}

    // Centres the marker on an owner point, keeping its size.
    void CentreOn(juce::Point<int> centre) { setCentrePosition(centre); }
    void SetAmounts(float horizontal, float vertical);
    void SetHighlighted(bool highlighted);

    int mIndex;
    bool mHighlighted = false;
    juce::Colour mColour{0xFFFFFFFF}; // only red, green and blue are used
    int mMarkerSize = 0;              // diameter of the arcs at the centre; shorter ranges are not drawn
    float mHorizontalAmount = 0.0f;   // fraction of the width
    float mVerticalAmount = 0.0f;     // fraction of the height
};

} // namespace Ondrel::JuceOndrelLib
