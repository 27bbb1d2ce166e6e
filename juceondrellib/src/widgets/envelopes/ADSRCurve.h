#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

// The ADSR editor's curve as a polyline, shared by its software and OpenGL drawing: straight to the
// end of the delay, bent attack and decay, an optional sustain plateau, a bent release. Curved pieces
// are sampled once per whole pixel from the previous end, so a piece shorter than a pixel adds
// nothing and the next one starts where the last sample lies. Pure: runs on any thread.
namespace Ondrel::JuceOndrelLib::ADSRCurve {

// Pieces of the trace, in order.
enum Piece { kDelayPiece, kAttackPiece, kDecayPiece, kPlateauPiece, kReleasePiece, kPieceCount };

struct Shape {
    std::array<juce::Point<float>, 5> centres; // the five points, screen coordinates
    std::array<float, 3> bends{};              // attack, decay, release; 0 straight
    float plateau = 0.0f;                      // width of the sustain line, 0 without one
    float height = 0.0f;                       // widget height (the feedback level is measured from the bottom)
};

struct Trace {
    std::vector<juce::Point<float>> points;
    // Index in points of the vertex each piece starts from, and of its last vertex.
    std::array<int, kPieceCount> first{};
    std::array<int, kPieceCount> last{};
    std::optional<juce::Point<float>> feedback;
};

// What the voice reports: its phase (1 delay ... 5 release, anything else none) and either a level
// (pixels above the bottom) or a position within the phase (0 ... 1).
struct Feedback {
    int phase = 0;
    std::optional<float> level;
    float position = 0.0f;
};

// y of a piece bent by k at share t of its width (y0 at t = 0, y1 at t = 1).
float BentY(float y0, float y1, float k, float t);
Trace Build(const Shape& shape);
// The feedback point on a built trace; none outside the phases 1 ... 5.
std::optional<juce::Point<float>> FeedbackPoint(const Shape& shape, const Trace& trace, const Feedback& feedback);

} // namespace Ondrel::JuceOndrelLib::ADSRCurve
