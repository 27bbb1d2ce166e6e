#pragma once

#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <cstddef>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// One spectrum curve's drawable geometry, rebuilt from its dB values at every
// frame: the points (x = display point, y = height from the bottom edge), the
// triangle strip of the line, the polygon closing the area under the curve
// along the bottom edge, and (x, opacity) pairs for the gradient columns.
// Which parts are built depends on the display mode; nothing is allocated once
// Reserve has sized the lists for the point count.
class SpectrumCurveGeometry {
public:
    enum Mode : int { Curve = 0, Gradient = 1, PlainCurve = 2, CurveGradient = 3, PlainCurveOutlined = 4 };

    struct Style {
        int mode = Curve;
        float height = 0.0f;
        float lineWidth = 4.0f;
        bool clipInBounds = true;
        bool expAlphaMapping = false;
        float alphaMappingOrder = 4.0f;
    };

    // The dB range the curve is drawn in; with autoScale the build widens it
    // to hold every value, within -280 .. 36 dB.
    struct DbRange {
        float minDb = -160.0f;
        float maxDb = 0.0f;
        bool autoScale = false;
    };

    static constexpr float kLowestAutoDb = -280.0f;
    static constexpr float kHighestAutoDb = 36.0f;

    void Reserve(size_t pointCount);
    void Build(const std::vector<float>& db, const Style& style, DbRange& range);

    static bool DrawsLine(int mode) { return mode == Curve || mode == PlainCurveOutlined; }
    static bool DrawsFill(int mode) { return mode == PlainCurve || mode == CurveGradient || mode == PlainCurveOutlined; }
    static bool DrawsGradient(int mode) { return mode == Gradient || mode == CurveGradient; }

    const OpenGLGraphicalUtility::PointList& GetCurvePoints() const { return mCurvePoints; }
    const OpenGLGraphicalUtility::PointList& GetGradientPoints() const { return mGradientPoints; }
    const OpenGLGraphicalUtility::VertexList& GetLineStrip() const { return mLineStrip; }
    const OpenGLGraphicalUtility::VertexList& GetFillPolygon() const { return mFillPolygon; }

    // The opacity factor of a level x in 0 .. 1: x itself, or the
    // exponential curve (e^(x order) - 1) / (e^order - 1).
    static float Opacity(float x, bool exponential, float order);

private:
    OpenGLGraphicalUtility::PointList mCurvePoints;
    OpenGLGraphicalUtility::PointList mGradientPoints;
    OpenGLGraphicalUtility::VertexList mLineStrip;
    OpenGLGraphicalUtility::VertexList mFillPolygon;
    OpenGLGraphicalUtility::PointList mStrokeScratch;
};

} // namespace Ondrel::JuceOndrelLib
