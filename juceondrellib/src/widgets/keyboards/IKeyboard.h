#pragma once

namespace Ondrel::JuceOndrelLib {

// What every on-screen keyboard shares: its rule turning a point on a key
// into a MIDI velocity, and the colour of a note.
class IKeyboard {
public:
    // The single-precision 1/127 that turns a velocity into a normalised value.
    static constexpr float kVelocityStep = 0.007874016f;

    virtual ~IKeyboard() = default;
    // Velocity 1..127 for a point y pixels below the top of a key of the given height.
    virtual int GetVelocity(int blackKey, bool flag, const int& y, const int& height) = 0;

    // Black for 1, 3, 6, 8 and 10 modulo 12 (a negative note's negative remainder is white).
    static bool IsBlackNote(int note)
    {
        const int r = note % 12;
        return r == 1 || r == 3 || r == 6 || r == 8 || r == 10;
    }
    // The velocity of a share r of a key's height: r limited to 1/127..1, times 127, truncated.
    static int VelocityOfShare(float r)
    {
        r = r < kVelocityStep ? kVelocityStep : (r > 1.0f ? 1.0f : r);
        return static_cast<int>(r * 127.0f);
    }
};

} // namespace Ondrel::JuceOndrelLib
