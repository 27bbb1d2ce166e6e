#pragma once

#include "SOpenGLSliderAttribute.h"
#include "Slider.h"

#include <array>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The rotary knob of the tag "opengl_knob": the strip slider's value
// handling, mouse, texts and timers, drawn with OpenGL inside its parent's
// OpenGL pass as ring sectors: a track ring with a gap, a value arc from the
// start of the range (or its centre when bipolar), two range dots, a centre
// dot when bipolar, a pointer wedge, a tint in the MIDI-learn overlay colour
// and an outline while MIDI learn targets its parameter.
class OpenGLSlider : public Slider, public SOpenGLSliderAttribute {
public:
    static constexpr juce::uint32 kTrackColour = 0xFF252525u;
    static constexpr juce::uint32 kGapColour = 0xFF373737u;

    // One ring sector of a frame, in the knob's own coordinates (y down, sizes in pixels).
    struct RingSector {
        int segments = 0;
        juce::Colour colourA;
        juce::Colour colourB;
        juce::Point<float> centre;
        float radiusA = 0.0f;
        float radiusB = 0.0f;
        float start = 0.0f;
        float end = 0.0f;
    };
    // Everything one frame draws, in drawing order; no allocation.
    struct Frame {
        std::array<RingSector, 9> sectors;
        int count = 0;
        bool outline = false;
        void Add(const RingSector& sector) { sectors[static_cast<std::size_t>(count++)] = sector; }
    };

    OpenGLSlider(const std::string& name, const ISliderAttribute& base, const SSliderAttribute& attribute,
                 const SOpenGLSliderAttribute& own, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<ParamId>& ids);

    // The builder's creator of "opengl_knob".
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 IMidiAssignmentManager* midiManager,
                                                                 DeclarativeUI::SShared& shared);

    // The pointer angle of the shown value v: v x 5pi/3 + 2pi/3.
    static float AngleOf(float v);
    // The frame of a knob width wide showing v (reverse applied), tinted by a
    // visible overlay colour.
    static Frame PlanFrame(float width, float v, bool bipolar, juce::Colour disc, juce::Colour overlay);
    // The value the knob shows (discrete steps, "style-reverse"); none without a controller.
    std::optional<float> ShownValue();
    // This knob's frame now; empty without a parameter controller.
    Frame CurrentFrame();

    void RenderOpenGLWithinParentContext() override;
    // The strip slider's update, then a repaint of the whole painted area, changed or not.
    void UpdateViewFromModel(ParamId id) override;
    void PaintContent(juce::Graphics&) override {}
    std::string_view GetViewTypeName() const override { return "opengl_knob"; }

private:
    // The main entry with its controller, or null.
    const Entry* MainEntry() const;
};

} // namespace Ondrel::JuceOndrelLib
