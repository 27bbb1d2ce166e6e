/*
 * Converts a curve's dB values into the vertices and opacities its display mode needs. Build first
 * widens an automatic range, then maps dB to heights, and derives line, fill and gradient from the
 * result. The range is passed in and out, so the caller can carry it from one curve to the next.
 */
#include "widgets/spectra/SpectrumCurveGeometry.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

void SpectrumCurveGeometry::Reserve(size_t pointCount)
{
    mCurvePoints.reserve(pointCount);
    mGradientPoints.reserve(pointCount);
    // A stroke writes at most seven vertices per segment; the fill adds two corners.
    mLineStrip.reserve(14 * (pointCount + 1));
    mFillPolygon.reserve(2 * (pointCount + 2));
    mStrokeScratch.reserve(pointCount + 3);
}

// Runs from 0 to 1 in both forms. The order must not be 0, which would divide 0 by 0. With order
// 4, a level of 0.5 gives about 0.12.
float SpectrumCurveGeometry::Opacity(float x, bool exponential, float order)
{
    if (!exponential)
        return x;
    return (std::exp(x * order) - 1.0f) / (std::exp(order) - 1.0f);
}

void SpectrumCurveGeometry::Build(const std::vector<float>& db, const Style& style, DbRange& range)
{
    const size_t count = db.size();
    mCurvePoints.resize(count);
    mGradientPoints.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const float v = db[k];
        if (range.autoScale) {
            range.minDb = std::max(std::min(range.minDb, v), kLowestAutoDb);
            range.maxDb = std::min(std::max(range.maxDb, v), kHighestAutoDb);
        }
        mCurvePoints[k] = {static_cast<float>(k), v};
        mGradientPoints[k] = {static_cast<float>(k), v};
    }
    // An empty or single-valued range draws everything at the bottom edge, never at infinity.
    const float span = range.maxDb - range.minDb;
    // With -160 .. 0 dB and a height of 320 the scale is 2, so -60 dB lies at 200.
    const float scale = span > 0.0f ? style.height / span : 0.0f;
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const auto clamped = [&](float v) { return std::clamp(v, range.minDb, std::max(range.minDb, range.maxDb)); };
    if (style.mode != Gradient)
        for (auto& point : mCurvePoints)
            point.y = ((style.clipInBounds ? clamped(point.y) : point.y) - range.minDb) * scale;
    if (DrawsLine(style.mode))
        OpenGLGraphicalUtility::StrokePolyline(mCurvePoints, mLineStrip, style.lineWidth, mStrokeScratch);
    else
        mLineStrip.clear();
    mFillPolygon.clear();
    if (DrawsFill(style.mode)) {
        for (const auto& point : mCurvePoints)
            OpenGLGraphicalUtility::AddVertex(mFillPolygon, point);
        OpenGLGraphicalUtility::AddVertex(mFillPolygon, {static_cast<float>(count), 0.0f});
        OpenGLGraphicalUtility::AddVertex(mFillPolygon, {0.0f, 0.0f});
    }
    // Levels are clamped here even without clipping, since an opacity has to stay in 0 .. 1: -40
    // dB in -160 .. 0 gives 0.75.
    if (DrawsGradient(style.mode)) {
        const float unit = span > 0.0f ? 1.0f / span : 0.0f;
        for (auto& point : mGradientPoints)
            point.y = Opacity((clamped(point.y) - range.minDb) * unit, style.expAlphaMapping, style.alphaMappingOrder);
    }
}

} // namespace Ondrel::JuceOndrelLib
