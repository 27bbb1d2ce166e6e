#pragma once

#include "widgets/sliders/core/IUncontrolledSlider.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

class DispersionPanel;

// One voice's offset in a DispersionPanel: a vertical bipolar bar (-1..1)
// showing its value with six decimals. Every change the user makes writes
// the panel's selected target (all voices at once); a double click resets it
// to 0. Message thread only.
class DispersionSlider : public IUncontrolledSlider {
public:
    DispersionSlider(const std::string& name, DispersionPanel* panel);

    float GetValue() override { return mValue; }
    void SetValue(float value) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // The value as the slider shows it: fixed notation, six decimals.
    static std::string Format(float value);

private:
    DispersionPanel* mPanel;
};

} // namespace Ondrel::JuceOndrelLib
