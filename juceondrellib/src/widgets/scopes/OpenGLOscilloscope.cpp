/*
 * Turns the base oscilloscope's resampled trace into eight polylines and draws them as six
 * colour-graded bands of quads. Ticks, trigger search and resampling stay in the base class. A
 * finished picture asks for an OpenGL frame, and the render pass rebuilds mGlow from the display
 * points, zoom and scale before it draws. Polylines paired in the band table need equal lengths,
 * which BuildGlow ensures by extending them in step.
 */
#include "widgets/scopes/OpenGLOscilloscope.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/builder/SShared.h"

#include <juce_opengl/juce_opengl.h>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {

// Same RGB as the other band colours but with alpha 0, so a gradient fades in opacity alone and
// does not darken on the way.
constexpr uint32_t kGlowClear = 0x0046ffc6;

void SetColour(uint32_t argb)
{
    const juce::Colour colour(argb);
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
}

void DrawBand(const OpenGLOscilloscope::Polyline& a, const OpenGLOscilloscope::Polyline& b, uint32_t first,
              uint32_t second)
{
    // Vertices are paired by index, so lists of different lengths, or too short for one segment,
    // draw nothing.
    if (a.size() != b.size() || a.size() < 2)
        return;
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        SetColour(first);
        glVertex2f(a[i + 1].x, a[i + 1].y);
        glVertex2f(a[i].x, a[i].y);
        SetColour(second);
        glVertex2f(b[i].x, b[i].y);
        glVertex2f(b[i + 1].x, b[i + 1].y);
    }
    glEnd();
}

} // namespace

// Drawn in this order, so the opaque line lands over the faint glow. The outer polyline comes
// first in a row and the inner one second; two rows sharing an inner polyline form the upper and
// lower half of one glow.
const std::array<OpenGLOscilloscope::Band, 6> OpenGLOscilloscope::kBands{{
    {&Glow::upper, &Glow::middle, kGlowClear, 0x1446ffc6},
    {&Glow::lower, &Glow::middle, kGlowClear, 0x1446ffc6},
    {&Glow::nearAbove, &Glow::trace, kGlowClear, 0x3346ffc6},
    {&Glow::nearBelow, &Glow::trace, kGlowClear, 0x3346ffc6},
    {&Glow::edgeAbove, &Glow::trace, 0x0d46ffc6, 0xff46ffc6},
    {&Glow::edgeBelow, &Glow::trace, 0x0d46ffc6, 0xff46ffc6},
}};

std::unique_ptr<OpenGLOscilloscope> OpenGLOscilloscope::Create(rapidxml::xml_node<char>* node,
                                                               const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    auto scope = std::make_unique<OpenGLOscilloscope>(name, shared.mGenerator, ReadParameterIds(node, name, shared));
    scope->ReadZoom(node);
    return scope;
}

OpenGLOscilloscope::OpenGLOscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<DeclarativeUI::ParamId>& ids)
    : Oscilloscope(name, generator, ids)
{
    mUsesOpenGL = true;
}

float OpenGLOscilloscope::HalfWidth(float scale)
{
    // The floor takes over below a scale of about 0.44: scale 1 gives 3.4, scale 0.25 gives 1.5
    // instead of 0.85.
    return std::max(3.4f * scale, 1.5f);
}

void OpenGLOscilloscope::BuildGlow(const std::vector<float>& points, float zoom, int width, int height, float l,
                                   Glow& glow)
{
    const auto p = static_cast<float>(height / 2);
    glow.upper.assign(1, {0.0f, 1.3f * p});
    glow.lower.assign(1, {0.0f, 0.7f * p});
    glow.middle.assign(1, {0.0f, p});
    glow.nearAbove.assign(1, {0.0f, 1.1f * p});
    glow.nearBelow.assign(1, {0.0f, 0.9f * p});
    glow.trace.assign(1, {0.0f, p});
    glow.edgeAbove.assign(1, {0.0f, p + l});
    glow.edgeBelow.assign(1, {0.0f, p - l});
    // Blocks of at least one column (narrow widgets included).
    const int block = std::max(width / 15, 1);
    // Half a block, to centre the envelope point: at width 300 the block is 20 and the shift 10,
    // so the block closing at column 19 puts its point at x = 9.
    const int back = width / 30;
    const auto value = [&](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < points.size() ? points[static_cast<std::size_t>(i)] : 0.0f;
    };
    float low = p;
    float high = p;
    for (int i = 1; i <= width - 2; ++i) {
        const float a = value(i) * zoom * p + p;
        const float k = (value(i + 1) - value(i)) * zoom * p;
        const auto x = static_cast<float>(i);
        glow.nearAbove.push_back({x, a + 0.1f * p});
        glow.nearBelow.push_back({x, a - 0.1f * p});
        glow.trace.push_back({x, a});
        // (-k, 1) is perpendicular to slope k; dividing by its length keeps steep parts as thick
        // as flat ones. With k = 1 and l = 3.4 the offset is about (-2.4, 2.4).
        const float norm = std::sqrt(k * k + 1.0f);
        const float nx = -k * l / norm;
        const float ny = l / norm;
        glow.edgeAbove.push_back({x + nx, a + ny});
        glow.edgeBelow.push_back({x - nx, a - ny});
        low = std::min(low, a);
        high = std::max(high, a);
        if (i % block == block - 1) {
            const auto bx = static_cast<float>(i - back);
            glow.upper.push_back({bx, high + 0.3f * p});
            glow.lower.push_back({bx, low - 0.3f * p});
            glow.middle.push_back({bx, value(i - back) * p * zoom + p});
            // The next block starts from this column's height, not from the middle, so its
            // extremes cover just the trace it spans.
            low = high = a;
        }
    }
    const auto end = static_cast<float>(width - 1);
    glow.upper.push_back({end, high + 0.3f * p});
    glow.lower.push_back({end, low - 0.3f * p});
    glow.middle.push_back({end, (low + high) * 0.5f});
}

void OpenGLOscilloscope::PaintContent(juce::Graphics& g)
{
    // Bypasses the base oscilloscope's painting, which would add its texts and a second trace
    // drawn by JUCE.
    SmartComponent::PaintContent(g);
}

void OpenGLOscilloscope::RenderOpenGLWithinParentContext()
{
    const int width = getWidth();
    const int height = getHeight();
    glOrtho(0.0, width, 0.0, height, -10.0, 10.0);
    const float scale = GetContext() != nullptr ? GetContext()->GetScale() : 1.0f;
    BuildGlow(GetDisplayPoints(), GetZoom(), width, height, HalfWidth(scale), mGlow);
    for (const Band& band : kBands)
        DrawBand(mGlow.*band.from, mGlow.*band.to, band.first, band.second);
}

} // namespace Ondrel::JuceOndrelLib
