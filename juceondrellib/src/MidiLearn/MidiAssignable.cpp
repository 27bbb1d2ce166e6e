/*
 * Keeps the learn and mapping flags of one parameter and turns them into a tint and an outline on
 * its widget. Init stores the manager and the widget, then AttachParamController reads the
 * controller's capabilities, which later decide which setters may change a flag and which modes
 * give a colour. The setters only store and request a repaint; the drawing happens when the
 * widget's paint routine calls PaintMidiLearnOverlay.
 */
#include "MidiLearn/MidiAssignable.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Midi/IMidiAssignmentManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

void MidiAssignable::Init(IMidiAssignmentManager* manager, juce::Component* parent,
                          DeclarativeUI::IParameterController* controller)
{
    if (parent == nullptr)
        throw Ondrel::CException("Cannot have a parent null", __FILE__, __LINE__);
    // Both pointers must be stored before the attach below, which reads them to decide whether the
    // parameter is assignable and to look up its assignment.
    mManager = manager;
    mParent = parent;
    if (controller != nullptr)
        AttachParamController(controller);
}

// A null controller detaches: every capability becomes false, while the controller and channel
// last shown keep their values.
void MidiAssignable::AttachParamController(DeclarativeUI::IParameterController* controller)
{
    mController = controller;
    mMidiAssignable = controller != nullptr && mParent != nullptr && controller->IsMidiAssignable();
    if (controller != nullptr)
        controller->AttachMidiAssignable(this);
    if (mManager != nullptr && controller != nullptr)
        ShowStoredAssignment();
    if (mMidiAssignable)
        RepaintParent();
    // The mode flags are left as they are, so a parameter bound while MIDI learn is on can be
    // tinted without a further call.
    mMappingCapableA = controller != nullptr && controller->IsMappingCapableA();
    mMappingCapableB = controller != nullptr && controller->IsMappingCapableB();
    mSecondMappingCapable = controller != nullptr && controller->IsSecondMappingCapable();
    mMappingSourceSelected = false;
    mLearnTargetSelected = false;
}

// The parameter shows its exclusive controller: the first assignment that is
// not among the non-exclusive ones, or the first of all when every one is
// exclusive. When all are non-exclusive the shown one stays as it was.
void MidiAssignable::ShowStoredAssignment()
{
    // Needs both the controller and the manager; AttachParamController checks them before calling.
    const uint32_t id = mController->GetBoundParamId();
    const auto all = mManager->CollectParamAssignments(mManager->GetWorkingConfig(false), id, false);
    if (all.empty()) {
        mAssignedController = -1;
        mAssignedChannel = -1;
        return;
    }
    const auto kept = mManager->CollectParamAssignments(mManager->GetWorkingConfig(false), id, true);
    auto shown = all.begin();
    // If all holds (7, 1) and (10, 1) and kept holds (7, 1), the search stops at (10, 1), so
    // controller 10 on channel 1 is shown.
    if (!kept.empty())
        shown = std::find_if(all.begin(), all.end(), [&kept](const std::pair<int, int>& pair) {
            return std::find(kept.begin(), kept.end(), pair) == kept.end();
        });
    if (shown == all.end())
        return;
    mAssignedController = shown->first;
    mAssignedChannel = shown->second;
}

bool MidiAssignable::IsHidden() const
{
    if (mParent == nullptr)
        return true;
    // juce's isEnabled() is false when an ancestor is disabled too.
    if (!mParent->isEnabled()) {
        const auto* smart = dynamic_cast<const DeclarativeUI::SmartComponent*>(mParent);
        if (smart == nullptr || !smart->mReactToMouseWhenDisabled)
            return true;
    }
    return !mMidiLearnOn && !mMappingModeOn && !mMappingTargetModeOn && !mSecondMappingModeOn;
}

// Later cases overwrite earlier ones: the second mapping mode wins over MIDI learn, and MIDI learn
// over the first mapping modes. A mode that is on without its capability leaves the colour
// untinted.
juce::Colour MidiAssignable::GetOverlayColour() const
{
    if (IsHidden())
        return juce::Colour(kNoTint);
    const bool selected = mMappingTargetSelected || mMappingSourceSelected;
    uint32_t colour = kNoTint;
    if (mMappingCapableB && (mMappingModeOn || mMappingTargetModeOn))
        colour = selected ? kSelectedFill : kAvailableFill;
    if (mMidiLearnOn && mMidiAssignable)
        colour = mAssignedController == -1 ? kAvailableFill : kSelectedFill;
    if (mSecondMappingCapable && mSecondMappingModeOn)
        colour = mSecondMappingSelected ? kSelectedFill : kAvailableFill;
    return juce::Colour(colour);
}

bool MidiAssignable::PaintMidiLearnOverlay(juce::Graphics& g) const
{
    if (mManager == nullptr || IsHidden())
        return false;
    // The outline comes first because it needs its own colour on g, and the tint has to be the
    // colour left there for the widget's fill.
    if (mLearnTargetSelected || mMappingSourceSelected) {
        g.setColour(juce::Colour(kOutlineColour));
        const auto bounds = mParent->getLocalBounds().toFloat();
        // The 2 pixel stroke is centred on its path, so an inset of 1 keeps it inside the widget:
        // 100 by 40 gives a 98 by 38 rectangle at (1, 1).
        g.drawRoundedRectangle(1.0f, 1.0f, bounds.getWidth() - 2.0f, bounds.getHeight() - 2.0f, 1.0f, 2.0f);
    }
    g.setColour(GetOverlayColour());
    return true;
}

// Uses the same mode and capability pairs as GetOverlayColour, but does not ask IsHidden, so a
// disabled widget can still answer true.
bool MidiAssignable::IsAssignmentActive() const
{
    return (mMidiAssignable && mMidiLearnOn) || (mMappingCapableB && (mMappingModeOn || mMappingTargetModeOn)) ||
           (mSecondMappingCapable && mSecondMappingModeOn);
}

void MidiAssignable::RepaintParent() const
{
    if (mParent != nullptr)
        mParent->repaint();
}

void MidiAssignable::Set(bool& field, bool value, bool allowed)
{
    if (allowed)
        field = value;
    RepaintParent();
}

void MidiAssignable::SetMidiLearnOn(bool on) { Set(mMidiLearnOn, on, true); }
void MidiAssignable::SetLearnTargetSelected(bool selected) { Set(mLearnTargetSelected, selected, true); }

void MidiAssignable::SetAssignedController(int32_t controller, int32_t channel)
{
    mAssignedController = controller;
    mAssignedChannel = channel;
    RepaintParent();
}

// Either capability admits this flag, yet only mMappingCapableB gives it a tint in
// GetOverlayColour.
void MidiAssignable::SetMappingModeOn(bool on) { Set(mMappingModeOn, on, mMappingCapableA || mMappingCapableB); }
void MidiAssignable::SetMappingTargetModeOn(bool on) { Set(mMappingTargetModeOn, on, mMappingCapableB); }
void MidiAssignable::SetMappingSourceSelected(bool selected) { Set(mMappingSourceSelected, selected, mMappingCapableB); }
void MidiAssignable::SetMappingTargetSelected(bool selected) { Set(mMappingTargetSelected, selected, mMappingCapableB); }
void MidiAssignable::SetSecondMappingModeOn(bool on) { Set(mSecondMappingModeOn, on, mSecondMappingCapable); }
void MidiAssignable::SetSecondMappingSelected(bool selected)
{
    Set(mSecondMappingSelected, selected, mSecondMappingCapable);
}

} // namespace Ondrel::JuceOndrelLib
