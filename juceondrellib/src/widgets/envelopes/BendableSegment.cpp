/*
 * Turns vertical pointer travel into a bend value and paints the handle as a dot with an arrow
 * above and below. Press, drag and release are passed on to the owner; dragging alone does not
 * alter the bend, which moves when ApplyVerticalDrag is called. That method measures from
 * mLastDragY, so mouseDown or StartDragAt must set it first.
 */
#include "widgets/envelopes/BendableSegment.h"

#include "widgets/envelopes/EnvelopeShape.h"

namespace Ondrel::JuceOndrelLib {

namespace {

juce::Colour Brightened(juce::Colour colour)
{
    return juce::Colour(static_cast<juce::uint8>(EnvelopeShape::Brighter(colour.getRed())),
                        static_cast<juce::uint8>(EnvelopeShape::Brighter(colour.getGreen())),
                        static_cast<juce::uint8>(EnvelopeShape::Brighter(colour.getBlue())), colour.getAlpha());
}

} // namespace

BendableSegment::BendableSegment(const std::string& name, Owner* owner, int index)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setBounds(0, 0, kWidth, kHeight);
}

void BendableSegment::ApplyVerticalDrag(bool fine, float dragY)
{
    // Screen y grows downwards, so an upward move gives a positive delta: going from 0 to -10
    // yields 10, a step of 0.2, or 0.02 when fine.
    const float delta = mLastDragY - dragY;
    mLastDragY = dragY;
    float step = static_cast<float>(static_cast<double>(delta) / (fine ? 500.0 : 50.0));
    // A segment whose end lies lower on screen than its start bends the other way, so that
    // moving up always bends the curve up.
    if (mOwner->GetPointY(mIndex) < mOwner->GetPointY(mIndex + 1))
        step = -step;
    mBend = EnvelopeShape::Bend(mBend, step, mOwner->GetMaxBend());
}

void BendableSegment::SetSelected(bool selected)
{
    if (mSelected == selected)
        return;
    mSelected = selected;
    repaint();
}

// PaintContent asks isMouseOver, so entering and leaving must both repaint for the arrows to
// appear and vanish.
void BendableSegment::mouseEnter(const juce::MouseEvent&) { repaint(); }

void BendableSegment::mouseExit(const juce::MouseEvent&) { repaint(); }

void BendableSegment::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    e.source.enableUnboundedMouseMovement(true, false);
    // Zero at a press. It is set before the owner is told, so a StartDragAt made from
    // OnSegmentPressed is not overwritten.
    mLastDragY = static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y));
    mOwner->OnSegmentPressed(this, mIndex, {e.x, e.y}, e);
}

void BendableSegment::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    mOwner->OnSegmentDragged(this, mIndex, {e.x, e.y}, e);
}

void BendableSegment::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    SetMouseScreenPosition(e, localPointToGlobal(getLocalBounds().getCentre()), true);
    mOwner->OnSegmentReleased(this, mIndex, {e.x, e.y}, e);
}

void BendableSegment::mouseDoubleClick(const juce::MouseEvent&)
{
    const float limit = mOwner->GetMaxBend();
    mBend = std::clamp(0.0f, -limit, limit);
    // ApplyBend must come first: UpdateSegment refreshes the handle from the model and would
    // otherwise bring the old bend back.
    mOwner->ApplyBend(mIndex);
    mOwner->UpdateSegment(mIndex);
    mOwner->OnBendEditEnded(mIndex, true);
}

void BendableSegment::PaintContent(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    g.setColour(Brightened(mColour));
    // Sizes on both axes derive from the width, so the dot stays round: 26 pixels give a diameter
    // of 7.5.
    g.fillEllipse(w / 2.0f - 0.144231f * w, h / 2.0f - 0.144231f * w, 0.288462f * w, 0.288462f * w);
    if (mArrowsOnHoverOnly && !isMouseOver(true) && !mSelected)
        return;
    juce::Path arrows;
    arrows.addTriangle(0.5f * w, h / 2.0f + 0.494231f * w, 0.375f * w, h / 2.0f + 0.269231f * w, 0.625f * w,
                       h / 2.0f + 0.269231f * w);
    arrows.addTriangle(0.5f * w, h / 2.0f - 0.494231f * w, 0.375f * w, h / 2.0f - 0.269231f * w, 0.625f * w,
                       h / 2.0f - 0.269231f * w);
    g.setColour(mSelected ? Brightened(mColour) : mColour);
    g.fillPath(arrows);
}

} // namespace Ondrel::JuceOndrelLib
