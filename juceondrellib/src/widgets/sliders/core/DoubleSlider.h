#pragma once

#include "Slider.h"

namespace Ondrel::JuceOndrelLib {

// The strip knob of the tag "double_knob", bound to two parameters: a plain
// gesture edits the first, a gesture with Shift, Ctrl or the right button the
// second (shown from press to release), a double click resets both.
class DoubleSlider : public Slider {
public:
    using Slider::Slider;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 IMidiAssignmentManager* midiManager,
                                                                 DeclarativeUI::SShared& shared);

    // Makes list entry index the current (shown and edited) parameter.
    void SelectParam(std::size_t index);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    // Without Ctrl the normal sensitivity (the right button alone does not fine-tune); with Ctrl the slider's rules.
    float GetDragSensitivity(const juce::MouseEvent& e, ParamId id) override;

private:
    // Selects the second parameter for a gesture with a modifier, telling MIDI learn of the press.
    void SelectForModifiers(const juce::MouseEvent& e);
};

} // namespace Ondrel::JuceOndrelLib
