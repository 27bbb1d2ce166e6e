#pragma once

#include "graphics/drawables/OpenGLGraphicalUtility.h"
#include "widgets/samples/ISampleViewer.h"

#include <array>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "sampleviewer": the slot's audio as a filled band between the lowest and
// the highest value of each pixel column, at least 4 x scale thick, both
// channels in the same band and colour. Filled through the stencil buffer,
// so the outline needs no triangulation.
class SampleViewer : public ISampleViewer {
public:
    using ISampleViewer::ISampleViewer;

    static std::unique_ptr<SampleViewer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::MultiSampleMemory* memory,
                                                DeclarativeUI::SShared& shared);

    // The band's outline of channel c: along the tops from left to right, back along the bottoms.
    const OpenGLGraphicalUtility::VertexList& GetFillVertices(int channel) const
    {
        return mFillVertices[static_cast<std::size_t>(channel)];
    }

    void GetMargins(float& marginX, float& marginY, float width, float height) override;

protected:
    void BuildGeometry(const ChannelPoints& points) override;
    void DrawWaveform() override;

private:
    std::array<OpenGLGraphicalUtility::VertexList, 2> mFillVertices;
};

} // namespace Ondrel::JuceOndrelLib
