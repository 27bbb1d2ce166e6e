#pragma once

#include "widgets/scopes/Oscilloscope.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "opengl_oscilloscope": the oscilloscope drawn in the parent's OpenGL pass
// as a bright line with soft glow bands (an envelope of the trace's block
// extremes, a near glow and the line itself, each a vertical gradient).
class OpenGLOscilloscope : public Oscilloscope {
public:
    struct Point {
        float x;
        float y;
    };
    using Polyline = std::vector<Point>;
    // The eight polylines of one picture (y up, the middle at P = H / 2).
    struct Glow {
        Polyline upper, lower, middle;        // the envelope: block maxima + 0.3 P, minima − 0.3 P, and its middle
        Polyline nearAbove, nearBelow, trace; // the trace ± 0.1 P and the trace
        Polyline edgeAbove, edgeBelow;        // the trace ± the line's half-width along its normal
    };
    // A band: every segment of `from` to `to` one quad, `from` in the first colour and `to` in the second.
    struct Band {
        const Polyline Glow::*from;
        const Polyline Glow::*to;
        uint32_t first;
        uint32_t second;
    };
    static const std::array<Band, 6> kBands;

    static std::unique_ptr<OpenGLOscilloscope> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);
    OpenGLOscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<DeclarativeUI::ParamId>& ids);

    // The polylines for the trace points of a width x height picture with that zoom and line half-width.
    static void BuildGlow(const std::vector<float>& points, float zoom, int width, int height, float halfWidth,
                          Glow& glow);
    // The line's half-width at a drawing scale.
    static float HalfWidth(float scale);

    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;

protected:
    void RequestPicture() override { TriggerOpenGLRepaint(); }

private:
    Glow mGlow;
};

} // namespace Ondrel::JuceOndrelLib
