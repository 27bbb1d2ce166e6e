#pragma once

#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "graphics/lookandfeel/StateColours.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The base of the widgets that draw one slot of a sample memory with OpenGL:
// it keeps the zoom window (fractions of the sample), reduces the slot's
// audio to one (low, high) point per pixel column when the window, the size
// or the sample changed, and announces the shown sample's length. Derived
// classes turn the points into geometry and draw it. Message thread, except
// the render pass, which the view runs with the message thread locked.
class ISampleViewer : public DeclarativeUI::SmartComponent, public DeclarativeUI::MultiSampleMemory::Listener {
public:
    // One pixel column: its index and the extremes of its frames (sample units).
    struct ColumnPoint {
        float x;
        float low;
        float high;
    };
    using PointList = std::vector<ColumnPoint>;
    using ChannelPoints = std::array<PointList, 2>;

    ISampleViewer(const std::string& name, DeclarativeUI::MultiSampleMemory* memory, uint64_t listenSlot);
    ~ISampleViewer() override;

    // The points of data's window [zoomStart, zoomEnd] over width columns:
    // extremes per column with at least one frame per column, else the
    // 4-point, 5th-order interpolated value as both extremes. Mono fills list 0 only.
    static void ComputePoints(const DeclarativeUI::SampleData* data, float drawWidth, double zoomStart,
                              double zoomEnd, ChannelPoints& out);
    // The 4-point, 5th-order, 2nd-order-osculating interpolation between y0 and y1 (t from 0 to 1).
    static float Interpolate(float ym1, float y0, float y1, float y2, float t);

    virtual void OnSampleChanged(uint64_t slot) override;
    void OnMemoryDestroyed() override {}

    void UpdateAfterChildrenLoading() override;
    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics&) override {}

    // Recomputes the points and the geometry when marked (the first step of the render pass).
    void UpdateGeometryIfDirty();
    // The colour the drawing uses now (hover and disabled looks).
    juce::Colour GetCurrentCurveColour() const { return mCurveColour.GetColour(); }

    // The slots.
    void NewZoom(double width, double start);
    void ListenSlot(int slot);
    void SetCurveColor(const std::string& text);

    const ChannelPoints& GetChannelPoints() const { return mChannelPoints; }
    const StateColours& GetCurveColours() const { return mCurveColour; }
    double GetZoomStart() const { return mZoomStart; }
    double GetZoomEnd() const { return mZoomEnd; }
    bool IsDirty() const { return mDirty; }
    float GetMarginX() const { return mMarginX; }
    float GetMarginY() const { return mMarginY; }
    float GetDrawWidth() const { return mDrawWidth; }
    float GetDrawHeight() const { return mDrawHeight; }

protected:
    virtual void BuildGeometry(const ChannelPoints& points) = 0;
    virtual void DrawWaveform() = 0;
    virtual void BeforeDraw() {}
    virtual void AfterDraw() {}
    virtual void GetMargins(float& marginX, float& marginY, float width, float height);

    float mMarginX = 0.0f;
    float mMarginY = 0.0f;
    float mDrawHeight = 0.0f;
    float mDrawWidth = 0.0f;
    ChannelPoints mChannelPoints;
    StateColours mCurveColour;
    bool mDirty = false;
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;

private:
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double, double)>> mZoomChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double)>> mLengthChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mSampleLength;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double, double)>> mSampleLengthAndSR;
};

} // namespace Ondrel::JuceOndrelLib
