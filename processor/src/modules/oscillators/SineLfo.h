#pragma once

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// A table-driven sine oscillator of the chorus: 8192 steps per turn, read
// with linear interpolation. The modulating one also reads the table of
// 2^(2x) for x in [-1, 1] that turns its sine into a delay-time factor. Both
// tables are computed once per process and shared.
struct SineLfo {
    static constexpr int64_t kTableSize = 8192;
    static constexpr int64_t kExpSize = 8192;
    static constexpr int64_t kExpCentre = 4095;
    static constexpr int64_t kExpLastBase = 8190;

    float sampleRate = 0.0f;
    float inverseSampleRate = 0.0f;
    float rate = 0.0f; // Hz
    float step = 0.0f; // table steps per sample
    float phase = 0.0f;
    const float* sine = nullptr; // kTableSize + 1 entries, the last equal to the first
    const float* exp = nullptr;  // only when built with the exponential table
    float value = 0.0f;            // latest sine

    static void Init(SineLfo& lfo, float sampleRate, float rate, bool withExpTable);
    static void SetSampleRate(SineLfo& lfo, float sampleRate);
    // Rates below 0.000001 Hz (or not a number) are raised to 0.000001 Hz.
    static void SetRate(SineLfo& lfo, float rate);
    // Advances one sample and returns the new sine value.
    static float Next(SineLfo& lfo);
    // 2^(2 x depth x sine): the exponential table read at 4095 (1 + depth x sine).
    static float Factor(const SineLfo& lfo, float depth, float sine);
    static void Free(SineLfo& lfo);
};

} // namespace Ondrel::Processor
