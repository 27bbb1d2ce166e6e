#pragma once

namespace Ondrel::JuceOndrelLib {

// The 18 scales of the free piano roll as pitch-class masks, and the snapping
// of a placed pitch to the scale. An index outside the table acts as the
// chromatic scale 0.
class FreePianoRollScale {
public:
    static constexpr int kScaleCount = 18;

    // Snap modes: 0 down, 3 up, others the nearer (a tie goes up in mode 2, down otherwise).
    static int Snap(int pitch, int scaleIndex, int mode);
    static bool Contains(int scaleIndex, int pitch);
    // The pitch classes 1, 3, 6, 8 and 10 (the black keys).
    static bool IsBlackKey(int pitch);
};

} // namespace Ondrel::JuceOndrelLib
