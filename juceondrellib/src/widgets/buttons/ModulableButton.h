#pragma once

#include "actions/params/ModulationManagerDest.h"
#include "widgets/buttons/ButtonControlled.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The button of "modbutton": an on/off button for its first parameter that
// is also a modulation destination. In modulation mode (set by the
// modulation manager) a click switches the second parameter, the on/off
// modulation amount of the selected source, fills the button with
// "mod-color" while the amount is on and reports it as "HasModulation". An
// optional third parameter gives a four-state feedback (off, assigned off,
// assigned on, on): the two assigned states disable the button outside
// modulation mode and show "img-assigned-off" / "img-assigned-on".
// Message thread only.
class ModulableButton : public ButtonControlled, public ModulationManagerDest {
public:
    // Feedback indexes of the third parameter.
    enum Feedback : int { kOff = 0, kAssignedOff = 1, kAssignedOn = 2, kOn = 3 };

    ModulableButton(const std::string& name, int toggleMode, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<DeclarativeUI::ParamId>& paramIds);
    ~ModulableButton() override;

    // The creator of "modbutton"; errors throw Ondrel::CException.
    static std::unique_ptr<ModulableButton> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   IMidiAssignmentManager* midiAssignment,
                                                   DeclarativeUI::SShared& shared);

    // --- ModulationManagerDest ---------------------------------------------------
    int GetModAmountParamIndex() override { return kAmountIndex; }
    float GetNeutralAmount() override { return 0.0f; }
    void SetModulationActive(bool on) override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    // The assigned states show their own images.
    juce::Image GetStateImage(bool state) const override;

    bool IsModulationMode() const { return mModulationMode; }
    int GetFeedbackState() const { return mFeedbackState; }
    juce::Colour GetModColour() const { return mModColour; }

private:
    static constexpr int kAmountIndex = 1;
    static constexpr int kFeedbackIndex = 2;

    bool AmountIsOn();
    // Writes 0 when the amount is on, else 1 (no edit gesture: the manager's parameter).
    void ToggleAmount();
    // Enabled in modulation mode and in the two unassigned feedback states.
    void UpdateEnablement();

    bool mMouseDownTakenByController = false;
    bool mModulationMode = false;
    bool mHasFeedbackParam = false;
    juce::Colour mModColour{0xFFE88723u};
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mHasModulationSignal;
    int mFeedbackState = kOff;
};

} // namespace Ondrel::JuceOndrelLib
