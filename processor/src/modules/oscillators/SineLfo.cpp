/*
 * Steps a phase through a shared sine table, one sample per call, and turns a sine into an
 * exponential factor through a second table. Init has to come first, because Next and Factor read
 * through the table pointers it sets. Changing the rate or the sample rate recomputes the step
 * that Next adds and leaves the phase alone, so the wave goes on without a jump.
 */
#include "modules/oscillators/SineLfo.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {
constexpr float kMinRate = 0.000001f;
constexpr double kTwoPi = 6.283185307179586;

struct Tables {
    std::unique_ptr<float[]> sine = std::make_unique<float[]>(SineLfo::kTableSize + 1);
    std::unique_ptr<float[]> exp = std::make_unique<float[]>(SineLfo::kExpSize);

    Tables()
    {
        for (int64_t i = 0; i < SineLfo::kTableSize; ++i)
            sine[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / SineLfo::kTableSize));
        sine[SineLfo::kTableSize] = sine[0];
        // Entry 0 is 2^-2 = 0.25, entry 4095 is 1 and entry 8190 is 4; entry 8191 is there for the
        // i + 1 read at position 8190.
        for (int64_t i = 0; i < SineLfo::kExpSize; ++i)
            exp[i] = static_cast<float>(std::exp2(4.0 * static_cast<double>(i) / SineLfo::kExpLastBase - 2.0));
    }
};

const Tables& SharedTables()
{
    static const Tables tables; // once per process
    return tables;
}

float Interpolate(const float* table, float position)
{
    const int64_t i = static_cast<int64_t>(position);
    const float f = position - static_cast<float>(i);
    return table[i] + f * (table[i + 1] - table[i]);
}
} // namespace

void SineLfo::Init(SineLfo& lfo, float sampleRate, float rate, bool withExpTable)
{
    const Tables& tables = SharedTables();
    lfo.sine = tables.sine.get();
    lfo.exp = withExpTable ? tables.exp.get() : nullptr;
    lfo.phase = 0.0f;
    lfo.value = 0.0f;
    SetSampleRate(lfo, sampleRate);
    SetRate(lfo, rate);
}

void SineLfo::SetSampleRate(SineLfo& lfo, float sampleRate)
{
    lfo.sampleRate = sampleRate;
    lfo.inverseSampleRate = 1.0f / sampleRate;
    SetRate(lfo, lfo.rate);
}

void SineLfo::SetRate(SineLfo& lfo, float rate)
{
    lfo.rate = rate >= kMinRate ? rate : kMinRate;
    lfo.step = static_cast<float>(kTableSize) * lfo.rate * lfo.inverseSampleRate;
}

float SineLfo::Next(SineLfo& lfo)
{
    constexpr float size = static_cast<float>(kTableSize);
    lfo.phase += lfo.step;
    if (lfo.phase >= 2.0f * size)
        lfo.phase = std::fmod(lfo.phase, size); // a rate far above the sample rate
    // Wrapping starts above 8191, so 8191.5 becomes -0.5: Interpolate truncates that to entry 0
    // with fraction -0.5, giving minus half of entry 1, as the sine's odd symmetry wants.
    while (lfo.phase > size - 1.0f)
        lfo.phase -= size;
    if (!(lfo.phase >= -1.0f))
        lfo.phase = 0.0f; // not a number
    lfo.value = Interpolate(lfo.sine, lfo.phase);
    return lfo.value;
}

float SineLfo::Factor(const SineLfo& lfo, float depth, float sine)
{
    float position = static_cast<float>(kExpCentre) * (1.0f + depth * sine);
    // Negated so that NaN also lands on 0 before the index is taken.
    if (!(position >= 0.0f))
        position = 0.0f;
    position = std::min(position, static_cast<float>(kExpLastBase));
    return Interpolate(lfo.exp, position);
}

void SineLfo::Free(SineLfo& lfo)
{
    lfo.sine = nullptr;
    lfo.exp = nullptr;
}

} // namespace Ondrel::Processor
