// The stream feedback tracer's drawing half: the layout, the per-column
// reduction of the display buffers (only the columns that scrolled in), the
// geometry and the fixed-function OpenGL drawing.
#include "widgets/scopes/StreamFeedbackTracer.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {

void SetColour(juce::Colour colour)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
}

// Scales the alpha and caps it at 255, since a larger product would not fit the 8-bit value. Full
// alpha times 0.4 gives 102.
juce::Colour AlphaTimes(uint32_t argb, float factor)
{
    const juce::Colour colour(argb);
    return colour.withAlpha(
        static_cast<juce::uint8>(std::min(255.0f, std::round(static_cast<float>(colour.getAlpha()) * factor))));
}

// One GL_QUAD_STRIP over (0, 0)-(w, h) through rows of (y, left factor, right factor).
void GradientCover(uint32_t argb, float w, std::initializer_list<std::array<float, 3>> rows)
{
    glBegin(GL_QUAD_STRIP);
    for (const auto& row : rows) {
        // The current colour applies to the vertex that follows it, so it is set before each one.
        // OpenGL blends colours between the rows, which is why a third row can put a turning point
        // at mid height.
        SetColour(AlphaTimes(argb, row[1]));
        glVertex2f(0.0f, row[0]);
        SetColour(AlphaTimes(argb, row[2]));
        glVertex2f(w, row[0]);
    }
    glEnd();
}

void DrawStrip(const std::vector<float>& vertices, juce::Colour colour)
{
    // An audio stream without an edge line arrives here with no vertices.
    if (vertices.empty())
        return;
    SetColour(colour);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    // Two floats make one vertex, so the count is half the vector's size.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Reads the buffer between samples with a quintic curve that passes through both neighbours.
// ComputeStream uses it when there are fewer samples than columns. Neighbours beyond either end
// count as 0, which bends the curve near the edges.
float Interpolated(const boost::circular_buffer<float>& buffer, double pos)
{
    const auto n = static_cast<long>(buffer.size());
    const auto k = static_cast<long>(std::floor(pos));
    const auto x = static_cast<float>(pos - static_cast<double>(k));
    const auto at = [&](long i) { return i < 0 || i >= n ? 0.0f : buffer[static_cast<std::size_t>(i)]; };
    const float ym = at(k - 1), y0 = at(k), y1 = at(k + 1), y2 = at(k + 2);
    const float d = y1 - y0;
    const float e = y2 - ym;
    const float c1 = (y1 - ym) / 2.0f;
    const float c2 = (ym + y1) / 2.0f - y0;
    const float c3 = 4.5f * d - 1.5f * e;
    const float c4 = 2.5f * e - 7.5f * d;
    const float c5 = 3.0f * d - e;
    return ((((c5 * x + c4) * x + c3) * x + c2) * x + c1) * x + y0;
}

} // namespace

// Sizes the points for the new width and marks all columns as new, because points kept from
// another width cannot be scrolled. ComputeStream does nothing until the sizes set here match the
// width.
void StreamFeedbackTracer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const auto h = static_cast<float>(getHeight());
    const auto w = static_cast<std::size_t>(std::max(getWidth(), 0));
    mTopPadding = mYRelativePadding * h;
    mDrawableHeight = h - 2.0f * mYRelativePadding * h;
    mNewColumns = w;
    for (std::size_t s = 0; s < GetStreamCount(); ++s) {
        const bool audio = s < mAudioStreamCount;
        // An audio stream stores its upper edge left to right, then its lower edge right to left,
        // so the points trace one outline.
        mPoints[s].resize(audio ? 2 * w : w);
        if (audio) {
            // The outline has 2w points plus a repeated first one, at 2 floats each: 1202 floats
            // for 300 pixels.
            mVertices[s].reserve(4 * w + 2);
            mLineVertices[s].reserve(4 * w + 2);
        }
    }
}

void StreamFeedbackTracer::ComputeColumns()
{
    for (std::size_t s = 0; s < GetStreamCount(); ++s) {
        ComputeStream(s);
        BuildGeometry(s);
    }
    // Reset only after the loop, because each stream must scroll by the same number of columns.
    mNewColumns = 0;
}

// Scrolls the existing points left by the new columns, then computes only those columns at the
// right end from the display buffer.
void StreamFeedbackTracer::ComputeStream(std::size_t s)
{
    const boost::circular_buffer<float>* buffer = mDisplayBuffers[s].get();
    if (buffer == nullptr)
        return;
    if (buffer->capacity() == 0) {
        mVertices[s].clear();
        return;
    }
    const bool audio = s < mAudioStreamCount;
    const auto w = static_cast<std::size_t>(std::max(getWidth(), 0));
    std::vector<juce::Point<float>>& p = mPoints[s];
    if (p.size() != (audio ? 2 * w : w) || w == 0)
        return;
    const std::size_t n = std::min(mNewColumns, w);
    if (n < w) {
        // The upper edge moves towards the front, while the reversed lower edge moves towards the
        // back. With w = 5 and n = 2, points 2 to 4 go to 0 to 2 and points 5 to 7 go to 7 to 9.
        // The overlap of the second move requires copying backwards.
        std::move(p.begin() + static_cast<std::ptrdiff_t>(n), p.begin() + static_cast<std::ptrdiff_t>(w), p.begin());
        if (audio)
            std::move_backward(p.begin() + static_cast<std::ptrdiff_t>(w),
                               p.begin() + static_cast<std::ptrdiff_t>(2 * w - n), p.end());
        for (auto& point : p)
            point.x -= static_cast<float>(n);
    }
    const auto h = static_cast<float>(getHeight());
    const float d = mDrawableHeight;
    // OpenGL's y grows upwards here. With h = 200 and d = 180, bipolar values -1 to 1 map to 10 to
    // 190, and unipolar values 0 to 1 map to 0 to 180. Values outside the range are clamped.
    const auto y = [&](float v) {
        return mBipolar ? std::clamp(v, -1.0f, 1.0f) * d / 2.0f + h / 2.0f : std::clamp(v, 0.0f, 1.0f) * d;
    };
    const std::size_t count = buffer->size();
    const double spp = static_cast<double>(count) / static_cast<double>(w);
    const float minimumHeight = DrawingScale() * mLineThicknesses[s];
    double pos = 0.0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < w; ++i, pos += spp) {
        // Each column starts where the last one ended, so no sample is skipped or used twice. At
        // 2.5 samples per column the ends are 2, 5, 7 and 10.
        const std::size_t end = std::min(count, static_cast<std::size_t>(pos + spp));
        const std::size_t from = begin;
        begin = end;
        // Old columns are skipped only after begin has advanced, or the first new column would
        // take in all samples before it.
        if (i < w - n)
            continue;
        float lo = 0.0f;
        float hi = 0.0f;
        float v = 0.0f;
        if (spp >= 1.0) {
            float m = 0.0f;
            float big = 0.0f;
            if (from < end) {
                const auto [low, high] = std::minmax_element(buffer->begin() + static_cast<std::ptrdiff_t>(from),
                                                             buffer->begin() + static_cast<std::ptrdiff_t>(end));
                m = *low;
                big = *high;
            }
            // The envelope is stretched to include 0, so it always reaches the zero line.
            hi = std::max(big, 0.0f);
            lo = std::min(m, 0.0f);
            const int32_t type = mValueComputingTypes[s];
            // For samples between 0.2 and 0.6 this gives 0.2, 0.6 or the middle, 0.4.
            v = type == kMin ? m : type == kMax ? big : (m + big) / 2.0f;
        } else {
            v = Interpolated(*buffer, pos);
            hi = std::max(v, 0.0f);
            lo = std::min(v, 0.0f);
        }
        const auto x = static_cast<float>(i);
        if (audio) {
            p[i] = {x, y(hi)};
            // Silence would give an envelope of no height, so the lower edge is kept at least one
            // line thickness below the upper.
            p[2 * w - 1 - i] = {x, std::min(y(lo), y(hi) - minimumHeight)};
        } else {
            p[i] = {x, y(v)};
        }
    }
}

// Turns the points into vertex lists: a closed outline for audio, a stroked line for values, and
// the optional gradient area or edge line.
void StreamFeedbackTracer::BuildGeometry(std::size_t s)
{
    const bool audio = s < mAudioStreamCount;
    const std::vector<juce::Point<float>>& p = mPoints[s];
    const float width = DrawingScale() * mLineThicknesses[s];
    if (mDisplayBuffers[s] != nullptr && mDisplayBuffers[s]->capacity() > 0) {
        if (audio) {
            mVertices[s].clear();
            for (const auto& point : p) {
                mVertices[s].push_back(point.x);
                mVertices[s].push_back(point.y);
            }
            if (!p.empty()) {
                mVertices[s].push_back(p.front().x);
                mVertices[s].push_back(p.front().y);
            }
        } else {
            OpenGLGraphicalUtility::StrokePolyline(p, mVertices[s], width);
        }
    }
    const auto w = static_cast<float>(getWidth());
    const float baseline = mBipolar ? static_cast<float>(getHeight()) / 2.0f : 0.0f;
    if (!audio && mGradient[s]) {
        std::vector<float>& g = mGradientVertices[s];
        g.clear();
        for (const auto& point : p) {
            g.push_back(point.x);
            g.push_back(point.y);
        }
        // The two baseline corners, right then left, close the area between the line and the
        // baseline.
        g.push_back(w);
        g.push_back(baseline);
        g.push_back(p.empty() ? 0.0f : p.front().x);
        g.push_back(baseline);
    }
    if (audio && juce::Colour(mLineColours[s]).getAlpha() != 0) {
        const std::size_t half = p.size() / 2;
        // Reused: the render pass allocates nothing once the buffers have grown.
        mEdge.assign(p.begin(), mBipolar ? p.end() : p.begin() + static_cast<std::ptrdiff_t>(half));
        OpenGLGraphicalUtility::StrokePolyline(mEdge, mLineVertices[s], width);
    }
}

void StreamFeedbackTracer::RenderOpenGLWithinParentContext()
{
    if (GetContext() == nullptr || !IsDisplayed())
        return;
    // Must precede the drawing, which only reads the vertex lists built here.
    ComputeColumns();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    const float g = DrawingScale();
    SetColour(Border().GetColour());
    // The baseline bar is 2g thick in both cases: centred at mid height for bipolar, resting on
    // the bottom edge otherwise.
    if (mBipolar)
        glRectf(0.0f, h / 2.0f - g, w, h / 2.0f + g);
    else
        glRectf(0.0f, 0.0f, w, 2.0f * g);
    for (std::size_t s = 0; s < GetStreamCount(); ++s) {
        if (mShown[s] == 0)
            continue;
        DrawStream(s);
        if (mMirror[s]) {
            glPushMatrix();
            // glOrtho multiplies the current matrix, so the upright projection is cleared before
            // the flipped one is set. The pop restores it for the streams that follow.
            glLoadIdentity();
            glOrtho(0.0, w, h, 0.0, -1.0, 1.0);
            DrawStream(s);
            glPopMatrix();
        }
    }
}

// Fills come before lines, so a line stays visible on top of its own fill.
void StreamFeedbackTracer::DrawStream(std::size_t s) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const uint32_t colour = mColours[s];
    if (s < mAudioStreamCount) {
        const std::vector<float>& outline = mVertices[s];
        if (!outline.empty()) {
            const int count = static_cast<int>(outline.size() / 2);
            if (mPlain[s]) {
                OpenGLGraphicalUtility::FillPath(outline, {0.0f, 0.0f, w, h}, juce::Colour(colour),
                                                 OpenGLGraphicalUtility::kTriangleFan);
            } else {
                const auto cover = [&] {
                    if (mBipolar)
                        GradientCover(colour, w, {{0.0f, 0.4f, 0.8f}, {h / 2.0f, 0.5f, 1.0f}, {h, 0.4f, 0.8f}});
                    else
                        GradientCover(colour, w, {{0.0f, 0.5f, 1.0f}, {h, 0.4f, 0.8f}});
                };
                OpenGLGraphicalUtility::FillWithStencil(outline.data(), count, 0, 0, cover,
                                                        OpenGLGraphicalUtility::kTriangleFan);
            }
        }
        DrawStrip(mLineVertices[s], juce::Colour(mLineColours[s]));
        return;
    }
    const std::vector<float>& gradient = mGradientVertices[s];
    if (mGradient[s] && !gradient.empty()) {
        const float r = mGradientAlphas[s];
        const auto cover = [&] {
            if (mBipolar)
                GradientCover(colour, w, {{0.0f, r, r}, {h / 2.0f, 0.0f, 0.0f}, {h, r, r}});
            else
                GradientCover(colour, w, {{0.0f, r, r}, {h, 0.0f, 0.0f}});
        };
        OpenGLGraphicalUtility::FillWithStencil(gradient.data(), static_cast<int>(gradient.size() / 2), 0, 0, cover,
                                                OpenGLGraphicalUtility::kTriangleFan);
    }
    DrawStrip(mVertices[s], juce::Colour(colour));
}

} // namespace Ondrel::JuceOndrelLib
