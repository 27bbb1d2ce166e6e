#pragma once

namespace Ondrel::JuceOndrelLib::Performance {

// One OpenGL frame of the view, in milliseconds. Fields the view cannot
// measure stay 0. `gpu` carries the presentation time of the previous frame
// (seconds since the module's load, 0 until a frame was on screen): JUCE 7
// has no GPU timer query, and the first non-zero value marks the first
// painted frame.
struct FrameStatistics {
    float sincePrevious = 0.0f;
    float frame = 0.0f;
    float messageManagerLock = 0.0f;
    float repaint = 0.0f;
    float renderOpenGL = 0.0f;
    float swapBuffers = 0.0f;
    float gpu = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib::Performance
