/*
 * Reads the look of a loop from XML, turns mouse gestures on a pin into owner callbacks, and
 * paints the region between two pins. A pin does not move itself: press, drag and release go to
 * the owner with the pin type, and a drag carries a proposed position the owner may change or
 * ignore. Painting is static and takes its horizontal extent from the bounds the owner gave the
 * two pins.
 */
#include "widgets/envelopes/LooperPin.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>

namespace Ondrel::JuceOndrelLib {

void ReadLooperPinAttributes(LooperPinAttributes& attributes, const rapidxml::xml_node<char>* node,
                             DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    const auto& constants = shared.mNumericConstants;
    // The current value is passed in as the fallback, so defaults set earlier in the struct
    // survive a missing attribute.
    attributes.mPinSize = XMLUtils::GetAttribute<float>("pin-size", node, style, constants, attributes.mPinSize, kFloatMax);
    attributes.mPinLineSize =
        XMLUtils::GetAttribute<float>("pin-line-size", node, style, constants, attributes.mPinLineSize, kFloatMax);
    if (const auto* colour = XMLUtils::GetAttribute("pin-color", node, style))
        attributes.mPinColour = AColour::GetColourFromAttribute(colour, shared);
    if (const auto* colour = XMLUtils::GetAttribute("loop-color", node, style))
        attributes.mLoopColour = AColour::GetColourFromAttribute(colour, shared);
    if (const auto* flag = XMLUtils::GetAttribute("support-empty-loop", node, style))
        attributes.mSupportEmptyLoop = XMLUtils::ReadBoolAttribute(flag, "support-empty-loop", shared);
    if (const auto* flag = XMLUtils::GetAttribute("loop-on-last-point", node, style))
        attributes.mLoopOnLastPoint = XMLUtils::ReadBoolAttribute(flag, "loop-on-last-point", shared);
}

LooperPin::LooperPin(const std::string& name, int pinType, Owner* owner)
    : SmartComponent(name), mPinType(pinType), mOwner(owner)
{
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

void LooperPin::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // Stored before the owner is told, so that nothing it does in the callback can shift the base
    // of the drag.
    mPressPosition = getPosition();
    mOwner->OnLooperPinPressed(mPinType);
}

void LooperPin::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    // The offset counts from the press, not from the last event, so it is added to the press
    // position. A pin pressed at x 40 and dragged 3, then 5 pixels in total is proposed at 43,
    // then 45; adding to the current position would accumulate to 48.
    const juce::Point<float> offset = e.position - e.mouseDownPosition;
    mOwner->OnLooperPinDragged(mPinType, mPressPosition + offset.roundToInt());
}

void LooperPin::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    mOwner->OnLooperPinReleased(mPinType);
}

void LooperPin::DrawLoopRegion(const LooperPinAttributes& attributes, const LooperPin& startPin, const LooperPin& endPin,
                               juce::Graphics& g, int height, int yOffset)
{
    const int sx = startPin.getX();
    const int sw = startPin.getWidth();
    const int sh = startPin.getHeight();
    const int half = sh / 2;
    // The region ends at the right edge of the end pin, using the start pin's width for both. The
    // maximum keeps the fill from getting a negative width: start x 100, end x 80 and width 10
    // give 100, not 90.
    const int right = std::max(endPin.getX() + sw, sx);
    g.setColour(attributes.mLoopColour);
    g.fillRect(sx, yOffset + half, right - sx, height);
    g.setColour(attributes.mPinColour);
    // The lines end level with the fill when yOffset equals half.
    const float bottom = static_cast<float>(2 * yOffset + height);
    for (const int x : {sx, right})
        g.drawLine(static_cast<float>(x), static_cast<float>(yOffset), static_cast<float>(x), bottom,
                   attributes.mPinLineSize);
    juce::Path marks;
    marks.addTriangle(static_cast<float>(sx), static_cast<float>(yOffset), static_cast<float>(sx + sw),
                      static_cast<float>(yOffset + half), static_cast<float>(sx), static_cast<float>(yOffset + sh));
    marks.addTriangle(static_cast<float>(right), static_cast<float>(yOffset), static_cast<float>(right),
                      static_cast<float>(yOffset + sh), static_cast<float>(right - sw), static_cast<float>(yOffset + half));
    g.fillPath(marks);
}

} // namespace Ondrel::JuceOndrelLib
