#include "MidiLearn/MidiAssignable.h"

#include "DeclarativeUI/IParameterController.h"

#include "CException.h"
#include "DeclarativeUI/SmartComponent.h"

#include <cstring>

namespace Ondrel::JuceOndrelLib {

void MidiAssignable::Init(DeclarativeUI::SmartComponent* parent, DeclarativeUI::SmartComponent* owner)
{
    if (parent == nullptr)
        throw Ondrel::CException("Cannot have a parent null", __FILE__, __LINE__);
    mParent = parent;
    mOwner = owner;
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
