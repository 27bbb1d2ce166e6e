// The visible side of the spectrum: labels painted by JUCE, grid and curves
// drawn in the parent's OpenGL pass (which runs under the message thread's
// lock, so the tables and values the message thread writes stay still).
#include "widgets/spectra/Spectrum.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"
#include "widgets/spectra/SpectrumDbScale.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;
namespace GL = OpenGLGraphicalUtility;

namespace {

int Truncate(float value)
{
    return static_cast<int>(value);
}

} // namespace

float Spectrum::GetLabelTextHeight() const
{
    return Text().GetFont().getHeight();
}

// The outline has its own colour, so in the outlined mode a transparent curve colour does not hide
// the curve.
bool Spectrum::IsCurveDrawn(size_t curve) const
{
    return mAnalysis.HasData(curve) && mAnalysis.IsDisplayed(curve) &&
        (mDisplayMode == SpectrumCurveGeometry::PlainCurveOutlined || mColours[curve].getAlpha() != 0);
}

void Spectrum::RequestRedraw()
{
    if (mDisplayMode == SpectrumCurveGeometry::Gradient || !mShowAmplitudeLabels) {
        TriggerOpenGLRepaint();
        return;
    }
    // Three text heights is also the width of the label boxes in PaintContent, and the two must
    // stay equal or old label text would remain.
    const int strip = Truncate(3.0f * GetLabelTextHeight());
    repaint(getLocalBounds().getIntersection({0, 0, strip, getHeight()}));
}

void Spectrum::mouseDown(const juce::MouseEvent& /*e*/)
{
    if (!mDbAutoScale)
        return;
    // Turned inside out, so the first value that arrives becomes both minimum and maximum. Until
    // then DisplayedRange recognises the pair and supplies its default.
    mMinDb = FLT_MAX;
    mMaxDb = -FLT_MAX;
    RequestRedraw();
}

void Spectrum::PaintContent(juce::Graphics& g)
{
    const float h = GetLabelTextHeight();
    const auto H = static_cast<float>(getHeight());
    g.setFont(Text().GetFont());
    if (mShowFrequencyLabels) {
        g.setColour(mGridHighlightColour);
        // Each text is centred in a box 100 wide around its line: a label at x = 200 fills 150 to
        // 250.
        for (const SpectrumFrequencyGrid::Label& label : mFrequencyGrid.GetLabels()) {
            const juce::String text = juce::String::fromUTF8(label.text.c_str());
            if (mFrequencyLabelsOnTop)
                g.drawText(text, Truncate(label.x - 50.0f), 0, 100, Truncate(h), juce::Justification::centred, false);
            else
                g.drawText(text, Truncate(label.x - 50.0f), Truncate(H - 0.8f * h), 100, Truncate(h),
                           juce::Justification::centredBottom, false);
        }
    }
    if (mDisplayMode == SpectrumCurveGeometry::Gradient || !mShowAmplitudeLabels)
        return;
    g.setColour(mAmplitudeLabelsColour);
    const auto range = SpectrumDbScale::DisplayedRange(mMinDb, mMaxDb);
    for (const SpectrumDbScale::Label& label : SpectrumDbScale::AmplitudeLabels(range, mDbLinesInterval, H, h)) {
        // Centres the text on its level. With H = 320, h = 14 and a label at 24, the box starts at
        // 17, or at 289 when flipped.
        const float top = mFlipCurve ? H - label.y - 0.5f * h : label.y - 0.5f * h;
        g.drawText(std::to_string(label.level) + "dB", 0, Truncate(top), Truncate(3.0f * h), Truncate(h),
                   juce::Justification::centredRight, false);
    }
}

// Needs display values for the curve and is run before each draw, as the height, scale or range
// may have changed.
void Spectrum::BuildCurveGeometry(size_t curve)
{
    SpectrumCurveGeometry::Style style;
    style.mode = mDisplayMode;
    style.height = static_cast<float>(getHeight());
    style.lineWidth = GetScale() * mCurveThickness;
    style.clipInBounds = mClipCurveInBounds;
    style.expAlphaMapping = mExpAlphaMapping;
    style.alphaMappingOrder = mAlphaMappingOrder;
    SpectrumCurveGeometry::DbRange range{mMinDb, mMaxDb, mDbAutoScale};
    mGeometry[curve].Build(mAnalysis.GetDbValues(curve), style, range);
    // Written back so that an automatic range grows over all drawn curves. The grid is drawn
    // before them and uses the new range in the next pass.
    mMinDb = range.minDb;
    mMaxDb = range.maxDb;
}

// Runs while y still points up from the bottom edge, before the flipped projection is set, so the
// dB lines mirror themselves. The x coordinates are display points.
void Spectrum::DrawGrid(float height, float h, float s) const
{
    const auto P = static_cast<float>(mAnalysis.GetPointCount());
    if (mDisplayMode != SpectrumCurveGeometry::Gradient) {
        GL::SetColour(mGridColour);
        // Starts just right of the label boxes, which are three text heights wide.
        const float left = mShowAmplitudeLabels ? 3.2f * h : 0.0f;
        const auto range = SpectrumDbScale::DisplayedRange(mMinDb, mMaxDb);
        // The lines sit where the amplitude labels would: below the top's 1.1 text heights.
        SpectrumDbScale::ForEachAmplitudeLabel(range, mDbLinesInterval, height, h, [&](const SpectrumDbScale::Label& line) {
            const float y = height - line.y;
            if (mFlipCurve)
                glRectf(left, height - y, P, height - y - s);
            else
                glRectf(left, y, P, y + s);
        });
    }
    if (!mShowVerticalLines)
        return;
    const float t = mShowFrequencyLabels ? h : 0.0f;
    GL::SetColour(mGridColour);
    for (const SpectrumFrequencyGrid::Line& line : mFrequencyGrid.GetLines()) {
        // Short lines stop before the row of frequency labels, and long ones run through it.
        const float cut = line.isShort ? t : 0.0f;
        if (mFrequencyLabelsOnTop)
            glRectf(line.x, 0.0f, line.x + s, height - cut);
        else
            glRectf(line.x, cut, line.x + s, height);
    }
    GL::SetColour(mBoldLinesColour);
    // The lines that carry a label always leave its row free and are twice as thick.
    for (const SpectrumFrequencyGrid::Label& label : mFrequencyGrid.GetLabels()) {
        if (mFrequencyLabelsOnTop)
            glRectf(label.x, 0.0f, label.x + 2.0f * s, height - t);
        else
            glRectf(label.x, t, label.x + 2.0f * s, height);
    }
}

void Spectrum::DrawCurve(size_t curve, float width, float height)
{
    BuildCurveGeometry(curve);
    const SpectrumCurveGeometry& geometry = mGeometry[curve];
    const juce::Colour colour = mColours[curve];
    const auto gradientColumns = [&geometry, colour, height] {
        for (const GL::Point& point : geometry.GetGradientPoints()) {
            // An opacity of 0.75 on an alpha of 255 gives 191. The cap keeps the value within the
            // eight bits it is cast to.
            const float alpha = std::min(255.0f, std::round(static_cast<float>(colour.getAlpha()) * point.y));
            GL::SetColour(colour.withAlpha(static_cast<juce::uint8>(alpha)));
            glRectf(point.x, 0.0f, point.x + 1.0f, height);
        }
    };
    const auto fill = [&] {
        const GL::VertexList& polygon = geometry.GetFillPolygon();
        if (!mFillPrettyAlpha) {
            GL::FillPath(polygon, {0.0f, 0.0f, width, height}, colour, GL::kTriangleFan);
            return;
        }
        // Full colour along the top edge, fading out towards the bottom one.
        const auto cover = [colour, width, height] {
            glBegin(GL_QUADS);
            GL::SetColour(colour);
            glVertex2f(0.0f, height);
            glVertex2f(width, height);
            GL::SetColour(colour.withAlpha(static_cast<juce::uint8>(0)));
            glVertex2f(width, 0.0f);
            glVertex2f(0.0f, 0.0f);
            glEnd();
        };
        // The polygon holds two floats per vertex, hence the halved size. The cover spans the
        // whole widget, and the polygon confines it to the area under the curve.
        GL::FillWithStencil(polygon.data(), static_cast<int>(polygon.size() / 2), 0, 0, cover, GL::kTriangleFan);
    };
    switch (mDisplayMode) {
    case SpectrumCurveGeometry::Curve:
        GL::DrawVertices(geometry.GetLineStrip(), colour, GL::kTriangleStrip);
        break;
    case SpectrumCurveGeometry::Gradient:
        gradientColumns();
        break;
    case SpectrumCurveGeometry::PlainCurve:
        fill();
        break;
    case SpectrumCurveGeometry::CurveGradient: {
        const GL::VertexList& polygon = geometry.GetFillPolygon();
        // The gradient columns reach over the full height, so here too the polygon limits them to
        // the area under the curve.
        GL::FillWithStencil(polygon.data(), static_cast<int>(polygon.size() / 2), 0, 0, gradientColumns,
                            GL::kTriangleFan);
        break;
    }
    case SpectrumCurveGeometry::PlainCurveOutlined:
        fill();
        // Drawn after the fill so that the line lies on top of it.
        GL::DrawVertices(geometry.GetLineStrip(), mOutlineColours[curve], GL::kTriangleStrip);
        break;
    default:
        break;
    }
}

void Spectrum::RenderOpenGLWithinParentContext()
{
    if (GetContext() == nullptr)
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    // Maps one unit to one pixel with the origin at the bottom left, the layout the curve geometry
    // is built for.
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    DrawGrid(height, GetLabelTextHeight(), GetScale());
    if (mFlipCurve) {
        // glOrtho multiplies onto the current matrix, so the first projection has to be cleared
        // before the one with top and bottom swapped is set. The curves then hang from the top
        // edge with unchanged geometry.
        glLoadIdentity();
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    }
    // Curves with a higher index are painted over lower ones, and all of them over the grid.
    for (size_t c = 0; c < mGeometry.size(); ++c)
        if (IsCurveDrawn(c))
            DrawCurve(c, width, height);
}

} // namespace Ondrel::JuceOndrelLib
