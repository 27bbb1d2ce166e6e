/*
 * Converts a snapshot of function points into what is drawn: a list of curve vertices and the
 * square that marks a play position. Both go through the same curve evaluation and treat the last
 * segment as running to the first point one usable width on. Vertices have y flipped to a
 * bottom-left origin, while markers stay in screen coordinates.
 */
#include "widgets/sequencers/FunctionTrace.h"

#include "widgets/sequencers/FunctionCurve.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Below this an exponential segment is straight: its ends alone describe it.
constexpr float kStraight = 0.0001f;

} // namespace

float FunctionTrace::Evaluate(const Node& from, float x0, float y0, float x1, float y1, float x) const
{
    return FunctionCurve::Evaluate(x0, y0, x1, y1, x, from.curvature, sCurve, maxTension);
}

// Fewer than two nodes give a count of 0 and an output holding only the padding.
int FunctionTrace::BuildVertices(std::vector<float>& out) const
{
    out.clear();
    const std::size_t n = nodes.size();
    if (n >= 2) {
        const float top = margin;
        const float bottom = std::max(margin, height - margin);
        const auto emit = [&](float x, float y) {
            out.push_back(x);
            // The limits apply in screen coordinates before the flip: at height 240, y 50 becomes
            // 190.
            out.push_back(height - std::clamp(y, top, bottom));
        };
        // The segment (x0, y0) .. (x1, y1) per pixel from `start` while below `stop`, unless it is straight.
        const auto sample = [&](const Node& from, float x0, float y0, float x1, float y1, float start, float stop) {
            // An S-curve is sampled even at zero curvature; only the other shape may be reduced to
            // its ends.
            if (x0 == x1 || (!sCurve && std::abs(from.curvature) < kStraight))
                return;
            // The stop is excluded because the caller emits the end vertex itself, at its exact
            // position.
            for (float x = start; x < stop; x += 1.0f)
                emit(x, Evaluate(from, x0, y0, x1, y1, x));
        };
        const float usable = UsableWidth();
        const Node& first = nodes.front();
        const Node& last = nodes.back();
        // With margin 20, usable width 640, a last node at 600 and a first at 60, the segment
        // starts at -40 and only its part from 20 on is drawn.
        if (edgeContinuity && first.x > margin) {
            // The wrapping segment enters from the left margin.
            const float x0 = last.x - usable;
            emit(margin, x0 == first.x ? first.y : Evaluate(last, x0, last.y, first.x, first.y, margin));
            sample(last, x0, last.y, first.x, first.y, margin + 1.0f, first.x);
        }
        emit(first.x, first.y);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Node& from = nodes[i];
            const Node& to = nodes[i + 1];
            sample(from, from.x, from.y, to.x, to.y, from.x + 1.0f, to.x);
            emit(to.x, to.y);
        }
        const float right = width - margin;
        if (edgeContinuity && last.x < right) {
            // And leaves at the right margin towards the first point one period on.
            const float x1 = first.x + usable;
            // In the same example the segment heads for 700 and is cut at the right margin, 660.
            sample(last, last.x, last.y, x1, first.y, last.x + 1.0f, right);
            emit(right, Evaluate(last, last.x, last.y, x1, first.y, right));
        }
    }
    // Counted before the padding, so the zeros are not taken for vertices.
    const int count = static_cast<int>(out.size() / 2);
    out.resize(out.size() + kPaddingFloats, 0.0f);
    return count;
}

FunctionTrace::Marker FunctionTrace::ComputeMarker(int segment, float phase, float side) const
{
    Marker marker;
    const auto count = static_cast<int>(nodes.size());
    if (segment <= 0 || segment > count)
        return marker;
    const bool wraps = segment == count;
    const Node& from = nodes[static_cast<std::size_t>(segment - 1)];
    const Node& to = nodes[wraps ? 0 : static_cast<std::size_t>(segment)];
    const float x0 = from.x, y0 = from.y;
    const float x1 = wraps ? to.x + UsableWidth() : to.x;
    const float y1 = to.y;
    float x = x0 + (x1 - x0) * phase;
    // The height is found before x is folded back, since the curve is defined over the unfolded
    // range. At either end the node's own y is used directly.
    const float y = (x0 == x1 || x == x1) ? y1 : (x == x0 ? y0 : Evaluate(from, x0, y0, x1, y1, x));
    // For a wrapping segment from 600 to 740 in a 680 pixel area with margin 20, phase 0.5 gives
    // 670, past 660, so the marker shows at 30.
    if (x < margin)
        x += UsableWidth();
    else if (x > std::ceil(width - margin))
        x -= UsableWidth();
    marker = {x - side * 0.5f, y - side * 0.5f, side, side, true};
    return marker;
}

} // namespace Ondrel::JuceOndrelLib
