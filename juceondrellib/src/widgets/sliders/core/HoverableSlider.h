#pragma once

#include "Slider.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The strip knob of the tag "hoverable_knob": a second strip ("hover-image")
// shown while the pointer is over it, the normal strip drawn centred at its
// width relative to the hover strip, and clicks taken only inside a circle.
class HoverableSlider : public Slider {
public:
    static constexpr const char* kHoverImageKey = "hover-image";

    using Slider::Slider;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 IMidiAssignmentManager* midiManager,
                                                                 DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void PaintContent(juce::Graphics& g) override;

    const std::string& GetCurrentImageKey() const { return mCurrentImageKey; }
    float GetHitRadius() const { return mHitRadius; }

private:
    std::string mCurrentImageKey = kImageKey;
    float mHitRadius = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib
