#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

class LooperPin;

// The look of a loop between two pins, read from an owner's XML.
struct LooperPinAttributes {
    float mPinSize = 0.07f;                  // "pin-size": side of a pin, fraction of the owner's height
    juce::Colour mPinColour{0xFFFFFFFF};     // "pin-color": lines and triangles
    juce::Colour mLoopColour{0xFFFF0000};    // "loop-color": fill of the loop region
    bool mSupportEmptyLoop = false;          // "support-empty-loop": start may equal end
    bool mLoopOnLastPoint = false;           // "loop-on-last-point": the sustain point may be the last one
    float mPinLineSize = 1.77f;              // "pin-line-size": thickness of the vertical lines
};

// Reads the six attributes (node, else its style); absent ones keep their value.
void ReadLooperPinAttributes(LooperPinAttributes& attributes, const rapidxml::xml_node<char>* node,
                             DeclarativeUI::SShared& shared);

// A loop start (type 0) or end (type 1) pin at the top of a loop-capable editor. It only takes
// the mouse and reports to its owner, which places it and draws the loop (DrawLoopRegion).
class LooperPin : public DeclarativeUI::SmartComponent {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void OnLooperPinPressed(int pinType) = 0;
        virtual void OnLooperPinReleased(int pinType) = 0;
        // position: the proposed top-left of the pin, owner coordinates.
        virtual void OnLooperPinDragged(int pinType, juce::Point<int> position) = 0;
    };

    LooperPin(const std::string& name, int pinType, Owner* owner);

    int GetPinType() const { return mPinType; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // The loop region between the pins: the fill, two vertical lines and two triangles.
    static void DrawLoopRegion(const LooperPinAttributes& attributes, const LooperPin& startPin, const LooperPin& endPin,
                               juce::Graphics& g, int height, int yOffset);

private:
    int mPinType;
    Owner* mOwner;
    juce::Point<int> mPressPosition;
};

} // namespace Ondrel::JuceOndrelLib
