/*
 * Draws a waveform as bars in two stages. Layout builds mBarShape, the outline of a bar without
 * audio, centred on y = 0. When the points change, BuildGeometry places that outline once per bar,
 * pulls its upper and lower halves apart to fit the audio and stores triangles, which DrawWaveform
 * hands to the stencil pass. Both stages scale mBarWidth with GetScale() and must agree on the
 * result, or outlines and bar positions no longer match.
 */
#include "widgets/samples/DiscreteSampleViewer.h"

#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<DiscreteSampleViewer> DiscreteSampleViewer::Create(rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::MultiSampleMemory* memory,
                                                                   DeclarativeUI::SShared& shared)
{
    const uint64_t slot = DeclarativeUI::MultiSampleMemory::ReadListenSlot(node, shared);
    return std::make_unique<DiscreteSampleViewer>(name, memory, slot);
}

void DiscreteSampleViewer::SetWidgetAttributes(const rapidxml::xml_node<char>* node,
                                               const rapidxml::xml_node<char>* style, DeclarativeUI::SShared& shared)
{
    ISampleViewer::SetWidgetAttributes(node, style, shared);
    const auto& constants = shared.mNumericConstants;
    mBarWidth = XMLUtils::GetFloatAttribute("bar-width", node, style, constants, mBarWidth, FLT_MAX);
    mBarPadding = XMLUtils::GetFloatAttribute("bar-padding", node, style, constants, mBarPadding, FLT_MAX);
}

void DiscreteSampleViewer::LayoutChildren()
{
    ISampleViewer::LayoutChildren();
    const float width = mBarWidth * GetScale();
    const float half = 0.5f * width;
    // The cap at half the width keeps the two arcs of a side from crossing each other.
    const float radius = std::min(half - FLT_EPSILON, GetCornerRadius());
    mBarShape.clear();
    if (!(radius > 0.0f)) {
        // Square ends: the four corners.
        mBarShape = {{0.0f, half}, {0.0f, -half}, {width, -half}, {width, half}};
        return;
    }
    // The limit is applied as a float, before the cast, so a huge radius cannot overflow the
    // integer. A radius of 3 gives ceil(1.5) + 1 = 3 steps, thus 4 points per arc and 16 in all.
    const auto steps = static_cast<unsigned>(std::min(std::ceil(0.5f * radius) + 1.0f, static_cast<float>(kMaxArcSteps)));
    mBarShape.reserve(4 * steps + 4);
    const float step = 1.5707964f / static_cast<float>(steps);
    const float cosine = std::cos(step), sine = std::sin(step);
    // Arc centres, each with the direction of its first point. An arc makes a quarter turn from
    // there, and a straight edge joins its last point to the next arc's first.
    const std::array<std::pair<OpenGLGraphicalUtility::Point, OpenGLGraphicalUtility::Point>, 4> arcs{{
        {{radius, half - radius}, {0.0f, 1.0f}},
        {{radius, radius - half}, {-1.0f, 0.0f}},
        {{width - radius, radius - half}, {0.0f, -1.0f}},
        {{width - radius, half - radius}, {1.0f, 0.0f}},
    }};
    for (const auto& [centre, first] : arcs) {
        OpenGLGraphicalUtility::Point direction = first;
        for (unsigned k = 0; k <= steps; ++k) {
            mBarShape.push_back(centre + direction * radius);
            direction = {direction.x * cosine - direction.y * sine, direction.x * sine + direction.y * cosine};
        }
    }
}

unsigned DiscreteSampleViewer::BarCount(std::size_t columns, float barWidth, float padding)
{
    const float step = barWidth + padding;
    if (!(step > 0.0f) || !std::isfinite(step))
        return 0;
    // The last bar needs no padding after it, hence the added padding: 96 columns with width 6 and
    // padding 4 give 100 / 10 = 10 bars, which fill 10 * 6 + 9 * 4 = 96.
    const float count = (static_cast<float>(columns) + padding) / step;
    if (!(count > 0.0f))
        return 0;
    return static_cast<unsigned>(std::min(count, static_cast<float>(columns + 1)));
}

void DiscreteSampleViewer::BuildGeometry(const ChannelPoints& points)
{
    const auto height = static_cast<float>(getHeight());
    const float width = mBarWidth * GetScale();
    const float padding = mBarPadding * GetScale();
    const std::size_t columns = points[0].size();
    const float step = width + padding;
    const unsigned bars = BarCount(columns, width, padding);
    mBarVertices.clear();
    mBarVertices.reserve(static_cast<std::size_t>(bars) * mBarShape.size() * 6);
    // Half a bar width stays free above and below for the end caps: a draw height of 100 and a
    // width of 6 leave 47 for a sample value of 1.
    const float amplitude = (mDrawHeight - width) * 0.5f;
    const auto stretched = [](float y, float stretch) { return y + (y < 0.0f ? -stretch : stretch); };
    float end = 0.0f;
    for (unsigned b = 0; b < bars; ++b) {
        const float start = end;
        end += step;
        const auto first = static_cast<std::size_t>(std::max(start, 0.0f));
        // A bar also takes in the columns under its padding: with a step of 10 the second bar
        // reads columns 10 to 19.
        const std::size_t last = std::min(static_cast<std::size_t>(std::max(end, 0.0f)), columns);
        float low = FLT_MAX, high = -FLT_MAX;
        for (const PointList& list : points)
            for (std::size_t i = first; i < last && i < list.size(); ++i) {
                low = std::min(low, list[i].low);
                high = std::max(high, list[i].high);
            }
        // A bar over no column would be of negative, unbounded height.
        if (low > high)
            continue;
        const float x0 = start + mMarginX;
        // With height 100, amplitude 47, low -0.5 and high 1 the centre is 61.75 and the stretch
        // 35.25; with a half width of 3 the bar then runs from 23.5 to 100.
        const float centreY = (height + low * amplitude + high * amplitude) * 0.5f;
        const float stretch = (high * amplitude - low * amplitude) * 0.5f;
        for (std::size_t k = 0; k < mBarShape.size(); ++k) {
            // The first vertex pairs with the last, which closes the fan of triangles around the
            // centre.
            const auto& previous = mBarShape[k == 0 ? mBarShape.size() - 1 : k - 1];
            const auto& vertex = mBarShape[k];
            OpenGLGraphicalUtility::AddVertex(mBarVertices, {x0 + width * 0.5f, centreY});
            OpenGLGraphicalUtility::AddVertex(mBarVertices,
                                              {x0 + previous.x, centreY + stretched(previous.y, stretch)});
            OpenGLGraphicalUtility::AddVertex(mBarVertices, {x0 + vertex.x, centreY + stretched(vertex.y, stretch)});
        }
    }
}

void DiscreteSampleViewer::DrawWaveform()
{
    if (mBarVertices.empty())
        return;
    OpenGLGraphicalUtility::FillWithStencil(mBarVertices.data(), static_cast<int>(mBarVertices.size() / 2), 0, 8,
                                            [this] { FillBars(); }, juce::gl::GL_TRIANGLES);
}

void DiscreteSampleViewer::FillBars()
{
    OpenGLGraphicalUtility::FillRect({0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight())},
                                     GetCurrentCurveColour());
}

} // namespace Ondrel::JuceOndrelLib
