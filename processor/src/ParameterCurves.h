#pragma once

#include <cstdint>
#include <initializer_list>

namespace Ondrel::Processor {

// A knob's value curve: linear interpolation in a table of N + 1 points
// spread evenly over 0..1, with the end points held outside.
class ValueCurve {
public:
    static constexpr int kMaxPoints = 21;

    constexpr ValueCurve(std::initializer_list<float> points)
    {
        for (float p : points)
            mPoints[mCount++] = p;
    }

    float operator()(float x) const;
    // The x for which the curve gives y (for rising curves).
    float Inverse(float y) const;

private:
    float mPoints[kMaxPoints] = {};
    int mCount = 0;
};

namespace Curves {
extern const ValueCurve Amount;
extern const ValueCurve FineTune;
extern const ValueCurve LowFrequency;
extern const ValueCurve PulseWidth;
extern const ValueCurve Cutoff;
extern const ValueCurve Notch;
extern const ValueCurve Resonance;
extern const ValueCurve SteepResonance;
extern const ValueCurve Attack;
extern const ValueCurve Decay;
extern const ValueCurve Linear;
extern const ValueCurve Lag;
extern const ValueCurve NoiseColour;
extern const ValueCurve Rate;
extern const ValueCurve Bipolar;
extern const ValueCurve DelayTime;
extern const ValueCurve Mix;
extern const ValueCurve Volume;
extern const ValueCurve SequencerWidth;
} // namespace Curves

// Where three-position selectors switch.
inline constexpr float kOneThird = 1.0f / 3.0f;
inline constexpr float kTwoThirds = 2.0f / 3.0f;

// The signed tempo division of a rate knob: -8 .. -2 divide the tempo,
// 1 .. 9 multiply it (there is no -1 and no 0).
int64_t TempoDivision(float x);

} // namespace Ondrel::Processor
