/*
 * Tests pitches against 12-bit scale masks and moves a pitch outside the scale to a neighbour
 * inside it. Snap and Contains both go through MaskOf and PitchClass, which make any scale index
 * and any pitch usable.
 */
#include "widgets/pianorolls/FreePianoRollScale.h"

#include <array>

namespace Ondrel::JuceOndrelLib {

namespace {

// Bit k: the pitch class k semitones above C belongs to the scale.
constexpr std::array<int, FreePianoRollScale::kScaleCount> kMasks{
    4095, 2741, 1453, 2477, 2733, 2773, 1717, 1709, 1451, 1387, 661, 1193, 1257, 129, 397, 2509, 2483, 1459};

int MaskOf(int scaleIndex)
{
    return scaleIndex >= 0 && scaleIndex < FreePianoRollScale::kScaleCount
               ? kMasks[static_cast<std::size_t>(scaleIndex)]
               : kMasks[0];
}

// The remainder keeps the sign of the pitch in C++, so -1 gives -1 and is moved to 11; a negative
// shift count in the callers would be undefined.
int PitchClass(int pitch)
{
    const int c = pitch % 12;
    return c < 0 ? c + 12 : c;
}

} // namespace

bool FreePianoRollScale::Contains(int scaleIndex, int pitch)
{
    return (MaskOf(scaleIndex) >> PitchClass(pitch) & 1) != 0;
}

bool FreePianoRollScale::IsBlackKey(int pitch)
{
    return (0x54A >> PitchClass(pitch) & 1) != 0; // classes 1, 3, 6, 8, 10
}

// With scale 1 (mask 2741), pitch 61 has class 1, which is not in the mask. The searches find 60
// and 62: mode 0 gives 60, mode 3 gives 62, and the tie gives 62 in mode 2.
int FreePianoRollScale::Snap(int pitch, int scaleIndex, int mode)
{
    if (Contains(scaleIndex, pitch))
        return pitch;
    // Note 0 and note 127 end the searches without being tested.
    int down = 0;
    for (int p = pitch - 1; p >= 1; --p)
        if (Contains(scaleIndex, p)) {
            down = p;
            break;
        }
    int up = pitch;
    if (pitch < 127) {
        up = 127;
        for (int p = pitch + 1; p < 127; ++p)
            if (Contains(scaleIndex, p)) {
                up = p;
                break;
            }
    }
    if (mode == 0)
        return down;
    if (mode == 3)
        return up;
    const int below = pitch - down;
    const int above = up - pitch;
    if (below != above)
        return below < above ? down : up;
    return mode == 2 ? up : down;
}

} // namespace Ondrel::JuceOndrelLib
