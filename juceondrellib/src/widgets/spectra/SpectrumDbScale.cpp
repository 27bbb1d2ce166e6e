/*
 * Settles which dB range is shown and which levels get a label. The range from DisplayedRange is
 * meant to be passed on to the label functions, so labels and grid lines agree.
 */
#include "widgets/spectra/SpectrumDbScale.h"

#include <algorithm>
#include <cfloat>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kHighestTop = 36.0f;
constexpr float kLowestBottom = -280.0f;

} // namespace

SpectrumDbScale::Range SpectrumDbScale::DisplayedRange(float minDb, float maxDb)
{
    // These exact extremes mark an automatic range that has not seen a value yet.
    if (maxDb == -FLT_MAX || minDb == FLT_MAX)
        return {-180.0f, -220.0f};
    return {std::min(maxDb, kHighestTop), std::max(minDb, kLowestBottom)};
}

// Collects the visited labels: for 0 .. -160 dB in steps of 12 they run from -12 to -156, provided
// -12 clears the text height.
std::vector<SpectrumDbScale::Label> SpectrumDbScale::AmplitudeLabels(Range range, int step, float height,
                                                                      float textHeight)
{
    std::vector<Label> labels;
    ForEachAmplitudeLabel(range, step, height, textHeight, [&labels](const Label& label) { labels.push_back(label); });
    return labels;
    const int top = static_cast<int>(range.top);
    const int bottom = static_cast<int>(range.bottom);
    for (int level = top - top % step; level > bottom; level -= step) {
        const float y = (range.top - static_cast<float>(level)) * height / (range.top - range.bottom);
        if (level != top && y > 1.1f * textHeight)
            labels.push_back({level, y});
    }
    return labels;
}

} // namespace Ondrel::JuceOndrelLib
