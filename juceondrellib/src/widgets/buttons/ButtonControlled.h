#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonTimerReset.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;

namespace DeclarativeUI::ParametersAttributes {
struct SParameterAttribute;
}

// What the XML of a parameter-bound button says about its values.
struct ButtonControlledAttributes {
    bool mInvert = false;         // the on state writes the off value; the off value shows on
    float mStateOnValue = 1.0f;   // normalized value of the on state
    float mStateOffValue = 0.0f;  // normalized value of the off state
    bool mMidiOnly = false;       // the state is only announced, never written
};

// The button of "buttoncontrolled" and "icon-buttoncontrolled": its state
// and one plug-in parameter follow each other. A change of state (click,
// slot, tab group) writes the state's value inside an edit gesture; a change
// of the parameter sets the state without writing back, fading the button
// out first when "automatic-reset-ms" asks for it. Message thread only.
class ButtonControlled : public Button, public DeclarativeUI::IViewControlled, public ButtonControlledAttributes {
public:
    ButtonControlled(const std::string& name, int toggleMode, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamId paramId);
    // Bound to several parameters; the first is the one the state writes.
    ButtonControlled(const std::string& name, int toggleMode, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<DeclarativeUI::ParamId>& paramIds);
    ~ButtonControlled() override;

    // The creator of "buttoncontrolled" and "icon-buttoncontrolled".
    static std::unique_ptr<ButtonControlled> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    IMidiAssignmentManager* midiAssignment,
                                                    DeclarativeUI::SShared& shared);
    // The XML set-up shared with the buttons that derive from this one.
    void InitFromXml(rapidxml::xml_node<char>* node, const std::string& name, IMidiAssignmentManager* midiAssignment,
                     DeclarativeUI::SShared& shared, const ButtonAttributes& toggleRecord,
                     const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters, bool rebuildEntries);

    // Button's update, then the state's value written to the parameter.
    void SetToggleState(bool on) override;
    // The state follows the parameter (the id is not used: the button has one parameter).
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // Writes the current state's value (nothing when the parameter holds it already).
    virtual void UpdateModelFromView();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    const AttributesMap& GetAttributesMap() const override;

    ButtonTimerReset& GetResetTimer() { return mResetTimer; }
    // The value the state writes (inversion applied) and the one it announces.
    float GetValueOfState(bool on) const;
    float GetAnnouncedValueOfState(bool on) const { return on ? mStateOnValue : mStateOffValue; }

protected:
    // The press and the release once the parameter controller (MIDI learn) has declined them.
    void PressAfterController(const juce::MouseEvent& e);
    void ReleaseAfterController(const juce::MouseEvent& e);

private:
    // The parameter's value clamped to 0..1.
    float GetClampedValue();
    // Whether the parameter's value means on (before inversion).
    bool ParameterSaysOn();

    ButtonTimerReset mResetTimer;
    bool mMouseDownTakenByController = false;
    // The last UpdateModelFromView wrote or announced (a release writes once).
    bool mStateSent = false;
};

// Reads "invert", "automatic-reset-ms", the state values and "midi-only" into
// the button; errors throw Ondrel::CException starting "buttoncontrolled ".
void SetButtonControlledAttributes(ButtonControlled& button, rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

} // namespace Ondrel::JuceOndrelLib
