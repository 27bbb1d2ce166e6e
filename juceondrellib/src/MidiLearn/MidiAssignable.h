#pragma once

#include <array>
#include <cstdint>

namespace juce {
class Colour;
class Graphics;
} // namespace juce

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class IParameterController;
class SmartComponent;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace Ondrel::JuceOndrelLib {

class IMidiConfigDimensions;

// The MIDI-learn state of one bound parameter of a widget: which MIDI
// assignment it shows and the learn, selection and macro flags.
// TEMPORARY: the binding to the widget, the attached controller, the flags
// the controller writes and a learn overlay from the learn, selection and
// map-assign flags alone; the assignment lookup in the MIDI configuration and
// the mapping-capability rules come with MIDI learn.
class MidiAssignable {
public:
    MidiAssignable() = default;
    virtual ~MidiAssignable() = default;
    MidiAssignable(MidiAssignable&&) noexcept = default;
    MidiAssignable& operator=(MidiAssignable&&) noexcept = default;
    MidiAssignable(const MidiAssignable&) = delete;
    MidiAssignable& operator=(const MidiAssignable&) = delete;

    // Binds the object to the widget; a null parent throws "Cannot have a parent null".
    void Init(DeclarativeUI::SmartComponent* parent, DeclarativeUI::SmartComponent* owner);
    // A widget binding its parameter: the MIDI assignment manager (may be
    // null), the widget (null throws "Cannot have a parent null") and the
    // parameter's controller (attached when given).
    void Init(IMidiConfigDimensions* manager, DeclarativeUI::SmartComponent* parent,
              DeclarativeUI::IParameterController* controller);
    // The controller of the parameter whose assignment is shown (not owned).
    void AttachParamController(DeclarativeUI::IParameterController* controller);

    // False when nothing is shown (no widget, the widget disabled and not
    // reacting when disabled, or neither learn nor map-assign mode on);
    // otherwise draws the selection outline when selected, leaves the overlay
    // colour set on g and answers true: the widget then fills its own shape.
    bool PaintMidiLearnOverlay(juce::Graphics& g) const;
    // Blue-violet while available, red when assigned or selected, transparent white when hidden.
    juce::Colour GetOverlayColour() const;

    DeclarativeUI::IParameterController* GetParamController() const { return mController; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }
    DeclarativeUI::SmartComponent* GetOwner() const { return mOwner; }
    bool IsLearnMode() const { return mLearnMode; }
    // Whether a learn mode that applies to this parameter is on: widgets then
    // leave presses, drags and double clicks to the assignment.
    // TEMPORARY: one learn mode, set only on MIDI-assignable parameters by
    // their controller from "MIDI Assign"; the four assignability kinds and
    // learn modes come with MIDI learn.
    bool IsAssignmentActive() const { return mLearnMode; }
    bool IsSelected() const { return mSelected; }
    int GetMidiChannel() const { return mChannel; }
    int GetMidiController() const { return mMidiController; }

    // The overlay states the parameter controller writes from the reserved
    // parameters; each write repaints the owner.
    void SetLearnMode(bool on);
    void SetSelected(bool on);
    // The 8 bytes of an assignment: controller then channel (int32 each).
    void SetMidiAssignment(const std::array<uint8_t, 8>& bytes);
    const std::array<uint8_t, 8>& GetMidiAssignment() const { return mAssignment; }
    void SetMacroAssigned(bool on);
    bool IsMacroAssigned() const { return mMacroAssigned; }
    void SetMapAssignTarget(bool on);
    bool IsMapAssignTarget() const { return mMapAssignTarget; }
    void SetMapAssignHighlight(bool on);
    bool IsMapAssignHighlight() const { return mMapAssignHighlight; }
    void SetMapAssignMode(bool on);
    bool IsMapAssignMode() const { return mMapAssignMode; }
    void SetParamTransferMode(bool on);
    bool IsParamTransferMode() const { return mParamTransferMode; }
    void SetParamTransferSource(bool on);
    bool IsParamTransferSource() const { return mParamTransferSource; }

private:
    bool IsHidden() const;

    IMidiConfigDimensions* mManager = nullptr;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    DeclarativeUI::SmartComponent* mOwner = nullptr;
    DeclarativeUI::IParameterController* mController = nullptr;
    bool mLearnMode = false;
    bool mSelected = false;
    bool mMacroAssigned = false;
    int32_t mChannel = -1;
    int32_t mMidiController = -1;
    std::array<uint8_t, 8> mAssignment{};
    bool mMapAssignTarget = false;
    bool mMapAssignHighlight = false;
    bool mMapAssignMode = false;
    bool mParamTransferMode = false;
    bool mParamTransferSource = false;

    void Set(bool& field, bool on);
};

} // namespace Ondrel::JuceOndrelLib
