#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The vertical grid and the frequency labels of a spectrum, in display-point
// units (point k at x = k). Logarithmic axis: lines at 2 .. 9 times each
// decade (80/90-style lines short, to leave room for the labels) and labels
// at 100 Hz, 1 kHz and 10 kHz; linear axis: a line every kHz and a label
// every 5 kHz in its place.
class SpectrumFrequencyGrid {
public:
    struct Line {
        float x = 0.0f;
        bool isShort = false;
    };
    struct Label {
        float x = 0.0f;
        std::string text;
    };

    // Nothing for fewer than two points or an empty range.
    void Build(bool logAxis, float lowFrequency, float highFrequency, size_t pointCount);

    const std::vector<Line>& GetLines() const { return mLines; }
    const std::vector<Label>& GetLabels() const { return mLabels; }

private:
    void BuildLog(float low, float high, size_t points);
    void BuildLinear(float low, float high, size_t points);

    std::vector<Line> mLines;
    std::vector<Label> mLabels;
};

} // namespace Ondrel::JuceOndrelLib
