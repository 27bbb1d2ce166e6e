#pragma once

#include "widgets/buttons/ButtonControlled.h"

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// One key of the picture keyboard: a toggle button bound to the key's
// parameter, whose press and release are plain component events for the
// keyboard listening to it (no toggle, no gesture, no value written: the
// keyboard decides what a click plays). It shows its pressed picture while the
// parameter is above 0. Reports the click on mouse down; placed by scale.
class KeyboardKey : public ButtonControlled {
public:
    // Throws Ondrel::CException (context "KeyboardKey") for a discrete parameter: its top half would play
    // velocities below 0.5, which a discrete parameter reads as off.
    KeyboardKey(const std::string& name, uint32_t note, DeclarativeUI::IParameterControllerGenerator* generator,
                DeclarativeUI::ParamId paramId);
    ~KeyboardKey() override;

    uint32_t GetNote() const { return mNote; }

    // SmartComponent's handling only: the listeners and signals.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    uint32_t mNote;
};

} // namespace Ondrel::JuceOndrelLib
