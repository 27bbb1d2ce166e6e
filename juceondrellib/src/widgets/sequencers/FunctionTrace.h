#pragma once

#include <vector>

namespace Ondrel::JuceOndrelLib {

// What a function editor's OpenGL pass draws its curve from: the point
// centres in pixels (screen coordinates, y downwards) with the curvature of
// the segment leaving each, and the drawing area. The message thread fills
// one when the function changes; the render thread samples it.
struct FunctionTrace {
    // The shader reads the vertices in windows of this many pairs; so many zero floats pad the list.
    static constexpr int kPaddingFloats = 128;

    struct Node {
        float x = 0.0f;
        float y = 0.0f;
        float curvature = 0.0f; // already clamped to +-maxTension
    };

    // A play-position marker: the square centred on the position (screen coordinates).
    struct Marker {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool valid = false;
    };

    std::vector<Node> nodes;
    float width = 0.0f;
    float height = 0.0f;
    float margin = 0.0f;
    bool edgeContinuity = true;
    bool sCurve = false;
    float maxTension = 1000.0f;

    float UsableWidth() const { return width - 2.0f * margin; }

    // The curve as x, y pairs in OpenGL pixels (origin bottom left), one per pixel column
    // between the points (straight segments only at their ends), each y kept within the
    // margins, then kPaddingFloats zeros; the number of pairs. Reuses the storage of out.
    int BuildVertices(std::vector<float>& out) const;

    // The marker of segment number s (1 .. count; count is the wrapping segment) at phase
    // within it, of side `side`; invalid for 0 or a number above the count.
    Marker ComputeMarker(int segment, float phase, float side) const;

private:
    float Evaluate(const Node& from, float x0, float y0, float x1, float y1, float x) const;
};

} // namespace Ondrel::JuceOndrelLib
