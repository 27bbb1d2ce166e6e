#pragma once

#include "graphics/drawables/OpenGLGraphicalUtility.h"
#include "widgets/samples/ISampleViewer.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "discretesampleviewer": the slot's audio as a row of bars with rounded ends
// ("bar-width", "bar-padding", the drawable's "rounded-corners-size"), each as
// high as the extremes of the columns it covers. The bars mark the stencil
// buffer; one rectangle in the curve colour then covers them.
class DiscreteSampleViewer : public ISampleViewer {
public:
    // The most vertices a corner arc gets: a hostile radius stays bounded.
    static constexpr unsigned kMaxArcSteps = 256;

    using ISampleViewer::ISampleViewer;

    static std::unique_ptr<DiscreteSampleViewer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::MultiSampleMemory* memory,
                                                        DeclarativeUI::SShared& shared);

    void LayoutChildren() override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;

    // Bars over columns for a bar step (width + padding, scaled): none for a
    // step that is not positive, never more than one per column and one more.
    static unsigned BarCount(std::size_t columns, float barWidth, float padding);

    const OpenGLGraphicalUtility::VertexList& GetBarVertices() const { return mBarVertices; }
    const OpenGLGraphicalUtility::PointList& GetBarShape() const { return mBarShape; }
    float GetBarWidth() const { return mBarWidth; }
    float GetBarPadding() const { return mBarPadding; }
    void SetBarWidth(float width) { mBarWidth = width; }
    void SetBarPadding(float padding) { mBarPadding = padding; }

protected:
    void BuildGeometry(const ChannelPoints& points) override;
    void DrawWaveform() override;
    virtual void FillBars();

private:
    OpenGLGraphicalUtility::VertexList mBarVertices;
    OpenGLGraphicalUtility::PointList mBarShape;
    float mBarWidth = 6.0f;
    float mBarPadding = 4.0f;
};

} // namespace Ondrel::JuceOndrelLib
