#pragma once

#include <vector>

namespace Ondrel::JuceOndrelLib {

// The vertical dB scale of a spectrum: the displayed range (the automatic
// range shows -180 .. -220 dB until a value arrives; otherwise capped to
// +36 .. -280 dB) and where the amplitude labels go.
class SpectrumDbScale {
public:
    struct Range {
        float top = 0.0f;
        float bottom = 0.0f;
    };
    struct Label {
        int level = 0; // dB
        float y = 0.0f; // from the top edge, unflipped
    };

    static Range DisplayedRange(float minDb, float maxDb);
    // Levels every step dB below the top (never the top itself), above the
    // bottom, and at least 1.1 text heights below the top edge. Nothing for a
    // step below 1 or an empty range.
    static std::vector<Label> AmplitudeLabels(Range range, int step, float height, float textHeight);
    // The same labels handed to visit one by one (the render pass allocates nothing).
    template <class Visit>
    static void ForEachAmplitudeLabel(Range range, int step, float height, float textHeight, Visit&& visit)
    {
        if (step < 1 || !(range.top > range.bottom))
            return;
        const int top = static_cast<int>(range.top);
        const int bottom = static_cast<int>(range.bottom);
        for (int level = top - top % step; level > bottom; level -= step) {
            const float y = (range.top - static_cast<float>(level)) * height / (range.top - range.bottom);
            if (level != top && y > 1.1f * textHeight)
                visit(Label{level, y});
        }
    }
};

} // namespace Ondrel::JuceOndrelLib
