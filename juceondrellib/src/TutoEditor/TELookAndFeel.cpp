/*
 * Replaces the base look's button background with DrawFlatButtonBackground, passing the colour and
 * the hover and pressed states on unchanged; it overrides no other drawing.
 */
#include "TutoEditor/TELookAndFeel.h"

#include "graphics/lookandfeel/FlatButtonBackground.h"

namespace Ondrel::JuceOndrelLib::TutoEditor {

TELookAndFeel::~TELookAndFeel() = default;

void TELookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                         bool isMouseOver, bool isButtonDown)
{
    DrawFlatButtonBackground(g, button, background, isMouseOver, isButtonDown);
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
