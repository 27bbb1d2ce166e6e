/*
 * Keeps one voice's value and its text, and reports changes to the panel unless the panel itself
 * is refreshing the sliders.
 */
#include "widgets/panel/DispersionSlider.h"

#include "widgets/panel/DispersionPanel.h"

#include <cstdio>

namespace Ondrel::JuceOndrelLib {

DispersionSlider::DispersionSlider(const std::string& name, DispersionPanel* panel)
    : IUncontrolledSlider(name), mPanel(panel)
{
}

std::string DispersionSlider::Format(float value)
{
    char text[64];
    // The largest float needs 47 characters with its sign, so 64 always suffice.
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

void DispersionSlider::SetValue(float value)
{
    // Stored before the panel is called, which reads it back through GetValue.
    mValue = value;
    SetText(Format(value));
    repaint();
    if (mPanel != nullptr && !mPanel->IsUpdatingSliders())
        mPanel->WriteSelectedTarget();
}

void DispersionSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    SetValue(0.0f);
}

} // namespace Ondrel::JuceOndrelLib
