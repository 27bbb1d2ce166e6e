#pragma once

namespace Ondrel::JuceOndrelLib::Performance {

// One OpenGL frame of the view. Times in seconds; the two instants are
// counted from the module's load. JUCE composites the software-painted
// widgets and swaps after the view's own drawing, so the swap and the
// presentation of a frame are only known when the next one starts.
struct FrameStatistics {
    double frameStart = 0.0;
    double renderTime = 0.0;
    // The previous frame's composite and buffer swap.
    double swapTime = 0.0;
    // When the previous frame was on screen; 0 until one was.
    double presentationTime = 0.0;
};

} // namespace Ondrel::JuceOndrelLib::Performance
