#pragma once

namespace Ondrel::JuceOndrelLib {

// The shape of one segment of a function editor's curve, shared by its handles,
// its OpenGL curve and its play-position marker.
struct FunctionCurve {
    // Curvatures at or beyond these hold the start level (+) or jump to the end level (-).
    static constexpr float kHoldCurvature = 1000.0f;

    // The curve through (x0, y0) and (x1, y1) at x for a curvature: exponential
    // (0 linear, positive bends towards the start level, negative towards the
    // end level; the result stays between the two levels), or with sCurve an
    // S-shaped half cosine whose steepness follows curvature / maxTension.
    static float Evaluate(float x0, float y0, float x1, float y1, float x, float curvature, bool sCurve,
                          float maxTension);
};

} // namespace Ondrel::JuceOndrelLib
