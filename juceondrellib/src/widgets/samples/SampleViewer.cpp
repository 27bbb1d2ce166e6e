/*
 * Turns the high and low values of two channels into closed outlines and fills them in the current
 * curve colour. BuildGeometry replaces the vertex lists and DrawWaveform just reads them, so a
 * draw shows what the last build left. Both work in component pixels: the build centres on the
 * component height and the draw passes the full component size as its area.
 */
#include "widgets/samples/SampleViewer.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<SampleViewer> SampleViewer::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::MultiSampleMemory* memory,
                                                   DeclarativeUI::SShared& shared)
{
    const uint64_t slot = DeclarativeUI::MultiSampleMemory::ReadListenSlot(node, shared);
    return std::make_unique<SampleViewer>(name, memory, slot);
}

void SampleViewer::GetMargins(float& marginX, float& marginY, float, float height)
{
    marginX = 0.0f;
    marginY = 0.05f * height;
}

void SampleViewer::BuildGeometry(const ChannelPoints& points)
{
    const float centre = static_cast<float>(getHeight()) * 0.5f;
    const float scale = mDrawHeight * 0.5f;
    const float thickness = 4.0f * GetScale();
    for (std::size_t c = 0; c < 2; ++c) {
        const PointList& list = points[c];
        const std::size_t n = list.size();
        OpenGLGraphicalUtility::VertexList& vertices = mFillVertices[c];
        // Room for 2n points of two floats; the bottoms are stored from the far end so that the
        // outline closes on itself. With n = 3, column 0 puts its top in floats 0 and 1 and its
        // bottom in floats 10 and 11.
        vertices.assign(4 * n, 0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            const float x = mMarginX + list[i].x;
            const float top = list[i].high * scale + centre;
            const float bottom = std::min(top - thickness, list[i].low * scale + centre);
            vertices[2 * i] = x;
            vertices[2 * i + 1] = top;
            vertices[2 * (2 * n - 1 - i)] = x;
            vertices[2 * (2 * n - 1 - i) + 1] = bottom;
        }
    }
}

void SampleViewer::DrawWaveform()
{
    const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    const juce::Colour colour = GetCurrentCurveColour();
    for (const auto& vertices : mFillVertices)
        if (!vertices.empty())
            OpenGLGraphicalUtility::FillPath(vertices, area, colour, OpenGLGraphicalUtility::kTriangleFan);
}

} // namespace Ondrel::JuceOndrelLib
