#include "MidiLearn/MidiAssignable.h"

#include "DeclarativeUI/IParameterController.h"

#include "CException.h"
#include "DeclarativeUI/SmartComponent.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>

namespace Ondrel::JuceOndrelLib {

void MidiAssignable::Init(DeclarativeUI::SmartComponent* parent, DeclarativeUI::SmartComponent* owner)
{
    if (parent == nullptr)
        throw Ondrel::CException("Cannot have a parent null", __FILE__, __LINE__);
    mParent = parent;
    mOwner = owner;
}

void MidiAssignable::Init(IMidiConfigDimensions* manager, DeclarativeUI::SmartComponent* parent,
                          DeclarativeUI::IParameterController* controller)
{
    Init(parent, parent);
    mManager = manager;
    if (controller != nullptr)
        AttachParamController(controller);
}

bool MidiAssignable::IsHidden() const
{
    if (mParent == nullptr)
        return true;
    // juce's isEnabled() is false when an ancestor is disabled too.
    if (!mParent->isEnabled() && !mParent->mReactToMouseWhenDisabled)
        return true;
    return !mLearnMode && !mMapAssignMode;
}

juce::Colour MidiAssignable::GetOverlayColour() const
{
    const juce::Colour available(0x808A2BE2u);
    const juce::Colour assigned(0x80FF0000u);
    if (IsHidden())
        return juce::Colour(0x00FFFFFFu);
    juce::Colour colour(0x00FFFFFFu);
    if (mMapAssignMode)
        colour = mMapAssignTarget ? assigned : available;
    if (mLearnMode)
        colour = mMidiController == -1 ? available : assigned;
    return colour;
}

bool MidiAssignable::PaintMidiLearnOverlay(juce::Graphics& g) const
{
    if (IsHidden())
        return false;
    if (mSelected) {
        g.setColour(juce::Colours::black);
        g.drawRoundedRectangle(mParent->getLocalBounds().toFloat().reduced(1.0f), 1.0f, 2.0f);
    }
    g.setColour(GetOverlayColour());
    return true;
}

void MidiAssignable::AttachParamController(DeclarativeUI::IParameterController* controller)
{
    mController = controller;
    if (controller != nullptr)
        controller->AttachMidiAssignable(this);
}

void MidiAssignable::Set(bool& field, bool on)
{
    field = on;
    if (mOwner != nullptr)
        mOwner->repaint();
}

void MidiAssignable::SetLearnMode(bool on) { Set(mLearnMode, on); }
void MidiAssignable::SetSelected(bool on) { Set(mSelected, on); }
void MidiAssignable::SetMacroAssigned(bool on) { Set(mMacroAssigned, on); }
void MidiAssignable::SetMapAssignTarget(bool on) { Set(mMapAssignTarget, on); }
void MidiAssignable::SetMapAssignHighlight(bool on) { Set(mMapAssignHighlight, on); }
void MidiAssignable::SetMapAssignMode(bool on) { Set(mMapAssignMode, on); }
void MidiAssignable::SetParamTransferMode(bool on) { Set(mParamTransferMode, on); }
void MidiAssignable::SetParamTransferSource(bool on) { Set(mParamTransferSource, on); }

void MidiAssignable::SetMidiAssignment(const std::array<uint8_t, 8>& bytes)
{
    mAssignment = bytes;
    std::memcpy(&mMidiController, &bytes[0], 4);
    std::memcpy(&mChannel, &bytes[4], 4);
    if (mOwner != nullptr)
        mOwner->repaint();
}

} // namespace Ondrel::JuceOndrelLib
