// What the EQ spectrum draws over the spectrum: the response curves with
// their fades, the fills between curve pairs, the simple pass band, the
// control points (OpenGL pass) and the dB legend (JUCE painting).
#include "widgets/spectra/EQSpectrum.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "mapping/PotardMappingVariant.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"
#include "widgets/spectra/EQResponseCurves.h"
#include "widgets/spectra/SpectrumDbScale.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;
namespace GL = OpenGLGraphicalUtility;

// The curve gets one value per entry of mFilterPoints[0], so that list must exist and have its
// width before this runs; with no entries the old curve stays. The ids come in threes per band
// (low, bell, high), ordered frequency, gain, shape. Only curve 0 is written, and DrawFilterCurves
// later turns its dB values into pixels.
void EQSpectrum::ComputeEqCurve()
{
    const size_t columns = mFilterPoints[0].size();
    if (columns == 0)
        return;
    EQResponseCurves::EqBands bands;
    bands.lowFrequency = DisplayValue(mEqParamIds[0]);
    bands.lowGain = DisplayValue(mEqParamIds[1]);
    bands.lowCurve = NormalisedValue(mEqParamIds[2]);
    bands.bellFrequency = DisplayValue(mEqParamIds[3]);
    bands.bellGain = DisplayValue(mEqParamIds[4]);
    // Shape parameters are read as normalised positions, not display values. The bell's position
    // becomes a Q here, while those of the low and high bands are passed on as they are.
    bands.bellQ = EQResponseCurves::BellQ(NormalisedValue(mEqParamIds[5]));
    bands.highFrequency = DisplayValue(mEqParamIds[6]);
    bands.highGain = DisplayValue(mEqParamIds[7]);
    bands.highCurve = NormalisedValue(mEqParamIds[8]);
    EQResponseCurves::ComputeEq(bands, GetAnalysis().GetBandEdges(), columns, mFilterCurves[0]);
}

// Fills curve 0 under the same size rule as ComputeEqCurve. The ids come in pairs of frequency and
// resonance, low-pass first.
void EQSpectrum::ComputeFilterCurve()
{
    const size_t columns = mFilterPoints[0].size();
    if (columns == 0)
        return;
    EQResponseCurves::PassFilters filters;
    filters.lowPassFrequency = DisplayValue(mFilterParamIds[0]);
    filters.lowPassQ = EQResponseCurves::ResonanceQ(NormalisedValue(mFilterParamIds[1]));
    filters.highPassFrequency = DisplayValue(mFilterParamIds[2]);
    filters.highPassQ = EQResponseCurves::ResonanceQ(NormalisedValue(mFilterParamIds[3]));
    const auto* lowPass = FindParameterController(mFilterParamIds[0]);
    const auto* highPass = FindParameterController(mFilterParamIds[2]);
    // At the end of its range a section is taken as off: the flat line the user expects.
    filters.lowPassOn = lowPass == nullptr || filters.lowPassFrequency < lowPass->GetMapping().GetMax();
    // The comparison is strict: if the range starts at 20 Hz, a cutoff of exactly 20 Hz turns the
    // high-pass off and 21 Hz turns it on. Without a controller there is no range to compare with,
    // so the section counts as on.
    filters.highPassOn = highPass == nullptr || filters.highPassFrequency > highPass->GetMapping().GetMin();
    EQResponseCurves::ComputeFilters(filters, GetAnalysis().GetBandEdges(), columns, mFilterCurves[0]);
}

std::vector<std::pair<int, float>> EQSpectrum::LegendLevels(float height, float textHeight) const
{
    std::vector<std::pair<int, float>> levels;
    // Written as a negation so that a NaN limit, like an equal or reversed range, gives no labels.
    if (!(mFilterMaxDb > mFilterMinDb))
        return levels;
    for (const auto& label : SpectrumDbScale::AmplitudeLabels({mFilterMaxDb, mFilterMinDb}, GetDbLinesInterval(),
                                                              height, textHeight))
        levels.emplace_back(label.level, label.y);
    return levels;
}

void EQSpectrum::PaintContent(juce::Graphics& g)
{
    Spectrum::PaintContent(g);
    const float hf = GetLabelTextHeight();
    g.setColour(mLegendColour);
    g.setFont(Text().GetFont());
    const auto w = static_cast<float>(getWidth());
    // Each label box is three text heights wide, flush with the right edge and centred on its
    // level. With a width of 400, a text height of 10 and y at 50, it covers x 370 to 400 and y 45
    // to 55.
    for (const auto& [level, y] : LegendLevels(static_cast<float>(getHeight()), hf))
        g.drawText(std::to_string(level) + "dB", juce::Rectangle<float>(w - 3.0f * hf, y - hf / 2.0f, 3.0f * hf, hf),
                   juce::Justification::centredRight, false);
}

// The dB span is a divisor below, so the caller must rule out equal limits first.
void EQSpectrum::DrawFilterCurves(float width, float height)
{
    const auto w = static_cast<size_t>(width);
    const float span = mFilterMaxDb - mFilterMinDb;
    for (size_t i = 0; i < GetFilterCount(); ++i) {
        const std::vector<float>& curve = mFilterCurves[i];
        ColourFade& fade = mFilterFades[i];
        // A curve whose length differs from the current width is skipped, since the loop below
        // indexes both lists up to w. A hidden curve is still drawn while its fade runs, so that
        // it can fade out.
        if (curve.size() != w || mFilterPoints[i].size() != w || !mFilterValid[i] ||
            !(mFilterShown[i] || fade.IsRunning()))
            continue;
        fade.Advance();
        // Maps dB to OpenGL pixels, y up. With limits of -30 and 20 and a height of 500, 0 dB
        // lands at 500 * 30 / 50 = 300. Values beyond the limits are not clamped and fall outside
        // the widget's height.
        for (size_t j = 0; j < w; ++j)
            mFilterPoints[i][j] = {static_cast<float>(j), height * (curve[j] - mFilterMinDb) / span};
        GL::StrokePolyline(mFilterPoints[i], mFilterStripVertices[i], GetScale() * mFilterThickness[i], mStrokeScratch);
        GL::DrawVertices(mFilterStripVertices[i], fade.current, GL::kTriangleStrip);
    }
}

// Reuses the pixel positions DrawFilterCurves last stored in mFilterPoints, so it has to run after
// that method to match the curves of the same pass.
void EQSpectrum::DrawFills()
{
    for (const auto& [a, b] : mFillPairs) {
        if (!mFilterValid[a] || !mFilterValid[b] || !((mFilterShown[a] && mFilterShown[b]) || mFillFade.IsRunning()))
            continue;
        mFillFade.Advance();
        GL::SetColour(mFillFade.current);
        const auto& pa = mFilterPoints[a];
        const auto& pb = mFilterPoints[b];
        const size_t n = std::min(pa.size(), pb.size());
        glBegin(GL_QUADS);
        // Writing the bound as k + 1 < n keeps it correct for n = 0, where n - 1 would wrap
        // around; n points give n - 1 quads. The corners run forward along a and back along b, so
        // they follow the quad's outline.
        for (size_t k = 0; k + 1 < n; ++k) {
            glVertex2f(pa[k].x, pa[k].y);
            glVertex2f(pa[k + 1].x, pa[k + 1].y);
            glVertex2f(pb[k + 1].x, pb[k + 1].y);
            glVertex2f(pb[k].x, pb[k].y);
        }
        glEnd();
    }
}

// Builds an open line from the bottom edge up to the high-pass point, across to the low-pass point
// and back down. Each slope is d wide, the same padding GetControlPointPosition adds to x, so a
// point at column 0 still has its foot at x = 0.
void EQSpectrum::BuildPassBand(std::vector<juce::Point<float>>& out) const
{
    out.clear();
    const float highPass = DisplayValue(mHpLpParamIds[0]);
    const float lowPass = DisplayValue(mHpLpParamIds[1]);
    const juce::Point<float> p0 = GetControlPointPosition(0);
    const juce::Point<float> p1 = GetControlPointPosition(1);
    const float d = static_cast<float>(getWidth()) * GetPaddingRatio();
    out.push_back({p0.x - d, 0.0f});
    if (highPass < lowPass) {
        out.push_back(p0);
        out.push_back(p1);
    } else if (highPass == lowPass) {
        // At equal cutoffs both points coincide, so one is enough and the line has no zero-length
        // segment.
        out.push_back(p0);
    } else {
        // The two slopes cross below the points: the band is their triangle.
        const float a = p0.x - d;
        const float b = p1.x + d;
        const float sum = p0.y + p1.y;
        // Intersection of the rising line from (a, 0) to p0 with the falling line from p1 to (b,
        // 0). With p0 = (200, 160), p1 = (180, 160) and d = 40, a is 160 and b is 220, which gives
        // (190, 120).
        out.push_back({(b * p1.y + a * p0.y) / sum, p0.y * p1.y * (b - a) / (d * sum)});
    }
    out.push_back({p1.x + d, 0.0f});
}

void EQSpectrum::DrawPassBand()
{
    BuildPassBand(mPassBandPoints);
    GL::StrokePolyline(mPassBandPoints, mPassBandStrip, GetScale() * mFilterThickness[0], mStrokeScratch);
    GL::DrawVertices(mPassBandStrip, mFilterColours[0], GL::kTriangleStrip);
}

void EQSpectrum::DrawControlPoints()
{
    const float s = GetScale();
    for (int i = 0; i < GetControlPointCount(); ++i) {
        const juce::Point<float> p = GetControlPointPosition(i);
        // Hover is tested for each point on its own, so two overlapping points can both show as
        // hovered although a press takes just one.
        const bool hovered = HitTestControlPoint(i);
        const bool edited = i == mEditedBand;
        if (mPointStyle == SimpleCircle) {
            if (edited) {
                GL::DrawEllipse(hovered ? mSelectedPointFillColour : mSelectedPointFillColour.withMultipliedBrightness(0.5f),
                                p, 16.0f * s, 16.0f * s);
                GL::DrawEllipseOutline(mSelectedPointBorderColour, p, 16.0f * s, 16.0f * s, 2.0f * s);
            } else {
                const float r = (hovered ? 16.0f : 9.0f) * s;
                GL::DrawEllipse(mControlPointsColour, p, r, r);
            }
        } else if (hovered || edited) {
            GL::DrawEllipseOutline(mControlPointsColour, p, 20.0f * s, 20.0f * s, 2.0f * s);
            GL::DrawEllipse(mControlPointsColour, p, 8.0f * s, 8.0f * s);
        } else {
            GL::DrawEllipseOutline(mControlPointsColour, p, 14.0f * s, 14.0f * s, 2.0f * s);
            GL::DrawEllipseOutline(mControlPointsColour, p, 8.0f * s, 8.0f * s, 2.0f * s);
        }
    }
}

// Order decides what covers what: the spectrum lies at the bottom and the control points on top.
// The fills also need the positions computed by the curves before them.
void EQSpectrum::RenderOpenGLWithinParentContext()
{
    if (GetContext() == nullptr)
        return;
    Spectrum::RenderOpenGLWithinParentContext();
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    if (mFilterMaxDb != mFilterMinDb)
        DrawFilterCurves(width, height);
    DrawFills();
    if (mCurveType == SimpleHpLp)
        DrawPassBand();
    DrawControlPoints();
}

} // namespace Ondrel::JuceOndrelLib
