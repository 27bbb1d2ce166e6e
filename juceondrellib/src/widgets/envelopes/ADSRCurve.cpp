/*
 * Turns an envelope shape given by five centre points into a polyline, and finds the place of a
 * moving feedback point on it. Build records where each piece begins and ends in the polyline, and
 * FeedbackPoint searches those ranges when it has to find a level on a bent piece, so it needs the
 * trace built from the same shape. A bend of 0 means a straight line throughout.
 */
#include "widgets/envelopes/ADSRCurve.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::ADSRCurve {

namespace {

// From the trace's end to `end`, bent by k: one sample per whole pixel, or a straight line.
void AppendPiece(std::vector<juce::Point<float>>& points, juce::Point<float> end, float k)
{
    const juce::Point<float> from = points.back();
    const float dx = end.x - from.x;
    // expm1(0) is 0 and would be a zero divisor below, and a piece without width has no pixels to
    // sample.
    if (k == 0.0f || dx <= 0.0f) {
        points.push_back(end);
        return;
    }
    // A width of 10.5 gives 10 samples, the last one 10 pixels from the start; the next piece
    // continues from that sample.
    const int n = static_cast<int>(dx);
    const float a = (end.y - from.y) / std::expm1(k);
    for (int i = 1; i <= n; ++i)
        points.emplace_back(from.x + static_cast<float>(i),
                            from.y + a * std::expm1(k * static_cast<float>(i) / dx));
}

struct PhaseSpan {
    int start, end;
    Piece piece; // the piece that ends at the end point
};

// Indexed by phase - 1. Phase 4 starts and ends at centre 3, so it does not move sideways.
constexpr std::array<PhaseSpan, 5> kPhases{{{0, 1, kDelayPiece},
                                            {1, 2, kAttackPiece},
                                            {2, 3, kDecayPiece},
                                            {3, 3, kDecayPiece},
                                            {3, 4, kReleasePiece}}};

float BendOf(const Shape& shape, Piece piece)
{
    switch (piece) {
    case kAttackPiece: return shape.bends[0];
    case kDecayPiece: return shape.bends[1];
    case kReleasePiece: return shape.bends[2];
    default: return 0.0f;
    }
}

} // namespace

float BentY(float y0, float y1, float k, float t)
{
    if (k == 0.0f)
        return y0 + (y1 - y0) * t;
    // The quotient runs from 0 at t = 0 to 1 at t = 1, so both ends are met for any bend. With k =
    // 2 and t = 0.5 it is 1.718 / 6.389, about 0.27 of the way.
    return y0 + (y1 - y0) * std::expm1(k * t) / std::expm1(k);
}

Trace Build(const Shape& shape)
{
    Trace trace;
    auto& points = trace.points;
    points.reserve(static_cast<std::size_t>(std::max(0.0f, shape.centres[4].x - shape.centres[0].x)) + 8);
    points.push_back(shape.centres[0]);
    const auto piece = [&](Piece p, juce::Point<float> end, float k) {
        // A piece begins at the point that ended the previous one, so neighbours share an index.
        // Without a plateau, nothing is added and first equals last.
        trace.first[p] = static_cast<int>(points.size()) - 1;
        if (p != kPlateauPiece || shape.plateau > 0.0f)
            AppendPiece(points, end, k);
        trace.last[p] = static_cast<int>(points.size()) - 1;
    };
    piece(kDelayPiece, shape.centres[1], 0.0f);
    piece(kAttackPiece, shape.centres[2], shape.bends[0]);
    piece(kDecayPiece, shape.centres[3], shape.bends[1]);
    piece(kPlateauPiece, {shape.centres[3].x + shape.plateau, shape.centres[3].y}, 0.0f);
    piece(kReleasePiece, shape.centres[4], shape.bends[2]);
    return trace;
}

std::optional<juce::Point<float>> FeedbackPoint(const Shape& shape, const Trace& trace, const Feedback& feedback)
{
    if (feedback.phase < 1 || feedback.phase > 5)
        return std::nullopt;
    const PhaseSpan span = kPhases[static_cast<std::size_t>(feedback.phase - 1)];
    const juce::Point<float> s = shape.centres[static_cast<std::size_t>(span.start)];
    const juce::Point<float> e = shape.centres[static_cast<std::size_t>(span.end)];
    // The release starts after the plateau. From x 100 to 200 with a plateau of 20, position 0.5
    // lies at 120 + 80 * 0.5 = 160.
    const float o = feedback.phase == 5 ? shape.plateau : 0.0f;
    const float k = feedback.phase == 1 ? 0.0f : BendOf(shape, span.piece);
    if (!feedback.level) {
        const float p = feedback.position;
        return juce::Point<float>(s.x + o + (e.x - s.x - o) * p, BentY(s.y, e.y, k, p));
    }
    // Levels count upwards and y downwards: level 30 in a height of 100 is y 70.
    const float fy = shape.height - *feedback.level;
    if (feedback.phase == 4)
        return juce::Point<float>(s.x, fy);
    if (k == 0.0f) {
        // A level stage (start and end at one height) has no crossing: the point sits at its end.
        const float share = e.y != s.y ? (fy - s.y) / (e.y - s.y) : 1.0f;
        return juce::Point<float>(s.x + o + (e.x - s.x - o) * share, fy);
    }
    const int first = trace.first[span.piece];
    const int last = trace.last[span.piece];
    float previous = trace.points[static_cast<std::size_t>(first)].y;
    // Limits the search to the heights between the stage's start and end, while the returned point
    // keeps the unlimited fy.
    const float target = std::clamp(fy, std::min(previous, e.y), std::max(previous, e.y));
    float fx = e.x;
    for (int i = first + 1; i <= last; ++i) {
        const float y = trace.points[static_cast<std::size_t>(i)].y;
        // The first test catches a crossing with growing y, the second one with falling y. A
        // target equal to the end of a growing piece matches neither and keeps the end's x.
        if ((previous <= target && target < y) || (previous > target && target >= y))
            fx = trace.points[static_cast<std::size_t>(i)].x;
        previous = y;
    }
    return juce::Point<float>(fx, fy);
}

} // namespace Ondrel::JuceOndrelLib::ADSRCurve
