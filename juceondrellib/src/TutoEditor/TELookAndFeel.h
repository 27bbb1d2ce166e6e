#pragma once

#include "graphics/lookandfeel/ALookAndFeel.h"

namespace Ondrel::JuceOndrelLib::TutoEditor {

// The tutorial editor's look: the plug-in's own, with flat text-button
// backgrounds and a thin outline. Each editor widget owns one instance.
class TELookAndFeel : public ALookAndFeel {
public:
    ~TELookAndFeel() override;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                              bool isMouseOver, bool isButtonDown) override;
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
