// Combo boxes of BaseLookAndFeel.
#include "BaseLookAndFeel.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

void BaseLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int buttonY, int, int buttonH,
                                   juce::ComboBox& box)
{
    const float p = GetNumericSetting("combo-txt-padding");
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(p, p, static_cast<float>(width) - 2.0f * p, static_cast<float>(height) - 2.0f * p,
                           GetNumericSetting("combo-roundedcorner"));
    if (!box.isEnabled())
        return;
    const auto H = static_cast<float>(buttonH);
    const auto Y = static_cast<float>(buttonY);
    juce::Path arrows;
    arrows.addTriangle(0.5f * H, Y + 0.75f * H, 0.7f * H, Y + 0.55f * H, 0.3f * H, Y + 0.55f * H);
    if (GetNumericSetting("combo-two-triangles") != 0.0f)
        arrows.addTriangle(0.5f * H, Y + 0.25f * H, 0.7f * H, Y + 0.45f * H, 0.3f * H, Y + 0.45f * H);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrows);
}

juce::Font BaseLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    return juce::Font(std::min(17.0f, 0.85f * static_cast<float>(box.getHeight())));
}

void BaseLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The arrows take the left edge.
    label.setBounds(15, 1, box.getWidth() - 15, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

} // namespace Ondrel::JuceOndrelLib
