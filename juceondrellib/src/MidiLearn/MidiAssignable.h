#pragma once

#include <cstdint>

namespace juce {
class Colour;
class Component;
class Graphics;
} // namespace juce

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class IParameterController;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;

// The MIDI-learn state of one bound parameter of a widget: while MIDI learn
// (or one of the two parameter-mapping modes) is on, the widget is tinted to
// show whether its parameter already has a controller, and the learn target
// gets an outline. One object per entry of the widget's binding; the
// parameter's controller writes the mode and selection flags, the widget asks
// it to paint from its own paint routine. Message thread only.
class MidiAssignable {
public:
    // Fixed colours of the overlay (ARGB).
    static constexpr uint32_t kOutlineColour = 0xFF000000u;
    static constexpr uint32_t kAvailableFill = 0x808A2BE2u;
    static constexpr uint32_t kSelectedFill = 0x80FF0000u;
    static constexpr uint32_t kNoTint = 0x00FFFFFFu;

    MidiAssignable() = default;
    virtual ~MidiAssignable() = default;
    MidiAssignable(MidiAssignable&&) noexcept = default;
    MidiAssignable& operator=(MidiAssignable&&) noexcept = default;
    MidiAssignable(const MidiAssignable&) = delete;
    MidiAssignable& operator=(const MidiAssignable&) = delete;

    // Binds the object to the assignment store (may be null: no overlay is
    // then painted) and the widget that paints it; a null parent throws
    // "Cannot have a parent null" before anything is stored. With a
    // controller, attaches it.
    void Init(IMidiAssignmentManager* manager, juce::Component* parent,
              DeclarativeUI::IParameterController* controller);
    // (Re)binds a parameter: takes the controller's capabilities, points the
    // controller back at this object and works out which assignment to show.
    void AttachParamController(DeclarativeUI::IParameterController* controller);

    // False when nothing is shown (no store or widget, the widget disabled and
    // not reacting when disabled, or no mode on); otherwise outlines the learn
    // target, leaves the overlay colour set on g and answers true: the widget
    // then fills its own shape with it.
    bool PaintMidiLearnOverlay(juce::Graphics& g) const;
    juce::Colour GetOverlayColour() const;
    // Whether a learn or mapping mode applies to this parameter: widgets then
    // leave presses, drags and double clicks to the assignment.
    bool IsAssignmentActive() const;

    // Written by the parameter's controller when MIDI learn changes; each repaints the widget.
    void SetMidiLearnOn(bool on);
    void SetLearnTargetSelected(bool selected);
    void SetAssignedController(int32_t controller, int32_t channel);

    // The mapping modes; each changes its flag only when its capability
    // allows it, and repaints the widget either way.
    void SetMappingModeOn(bool on);
    void SetMappingTargetModeOn(bool on);
    void SetMappingSourceSelected(bool selected);
    void SetMappingTargetSelected(bool selected);
    void SetSecondMappingModeOn(bool on);
    void SetSecondMappingSelected(bool selected);

    DeclarativeUI::IParameterController* GetParamController() const { return mController; }
    juce::Component* GetParent() const { return mParent; }
    bool IsMidiAssignable() const { return mMidiAssignable; }
    bool IsMidiLearnOn() const { return mMidiLearnOn; }
    bool IsLearnTargetSelected() const { return mLearnTargetSelected; }
    int32_t GetAssignedController() const { return mAssignedController; }
    int32_t GetAssignedChannel() const { return mAssignedChannel; }
    bool IsMappingCapableA() const { return mMappingCapableA; }
    bool IsMappingCapableB() const { return mMappingCapableB; }
    bool IsSecondMappingCapable() const { return mSecondMappingCapable; }

private:
    bool IsHidden() const;
    void ShowStoredAssignment();
    void Set(bool& field, bool value, bool allowed);
    void RepaintParent() const;

    bool mMidiAssignable = false;
    bool mMappingCapableA = false;
    bool mMappingCapableB = false;
    bool mMappingSourceSelected = false;
    bool mMappingTargetSelected = false;
    bool mSecondMappingCapable = false;
    bool mSecondMappingSelected = false;
    IMidiAssignmentManager* mManager = nullptr;
    juce::Component* mParent = nullptr;
    bool mLearnTargetSelected = false;
    bool mMidiLearnOn = false;
    bool mMappingModeOn = false;
    bool mMappingTargetModeOn = false;
    bool mSecondMappingModeOn = false;
    int32_t mAssignedController = -1;
    int32_t mAssignedChannel = -1;
    // The attached controller (not owned); it points back at this object.
    DeclarativeUI::IParameterController* mController = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
