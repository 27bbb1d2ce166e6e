/*
 * Produces a stereo reverb from one mono input, block by block. Each sample passes a feedback comb
 * with a colour filter and a pre-delay, then enters one long line per side, where allpass sections
 * rework stored samples in place and a damped loop feeds the line again. Configure derives the
 * delays and coefficients from the sample rate, and until it has acted Process writes silence.
 * Long silence is detected, after which only the positions move.
 */
#include "modules/effects/Reverb.h"
#include "modules/patching/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {

// Masking replaces a modulo and needs lengths that are powers of two: position 100 less a delay of
// 123 is -23, which becomes 4073.
constexpr int64_t kInputMask = Reverb::kInputLength - 1;
constexpr int64_t kLineMask = Reverb::kLineLength - 1;

// Delay tables in milliseconds.
constexpr float kInputTapMs[Reverb::kInputTapCount] = {2.8f, 5.8f, 9.3f};
constexpr float kInputTapGain[Reverb::kInputTapCount] = {0.1f, 0.15f, 0.2f};
constexpr float kPreDelayMs = 10.1f;
struct AllpassSpec {
    float firstMs;
    float secondMs;
    float coefficient;
};
// One row per side. Both sides receive the same signal, so the small differences between the rows,
// and between the damping and output times, are what sets left and right apart.
constexpr AllpassSpec kAllpass[2][Reverb::kAllpassCount] = {
    {{0.6f, 18.3f, 0.1f}, {0.7f, 4.1f, 0.2f}, {4.9f, 7.8f, 0.1f}, {8.9f, 16.8f, 0.1f}, {18.1f, 80.1f, 0.5f},
        {19.7f, 31.5f, 0.1f}, {41.8f, 59.5f, 0.1f}, {61.8f, 79.5f, 0.2f}},
    {{0.7f, 18.1f, 0.1f}, {0.8f, 4.3f, 0.2f}, {4.9f, 7.5f, 0.1f}, {7.9f, 16.5f, 0.1f}, {17.1f, 81.1f, 0.5f},
        {18.7f, 30.7f, 0.1f}, {42.3f, 58.9f, 0.1f}, {59.3f, 80.9f, 0.2f}},
};
constexpr float kDampingMs[2] = {125.7f, 126.7f};
constexpr float kOutputTapMs[2][Reverb::kOutputTapCount] = {{20.1f, 79.3f}, {21.3f, 80.1f}};
constexpr float kOutputTapGain[Reverb::kOutputTapCount] = {0.7f, 0.2f};

// Milliseconds to samples, limited to what the line can delay.
int64_t Samples(float ms, float samplesPerMs, int64_t lineLength, float sampleRate, double margin)
{
    const double longest = (static_cast<double>(lineLength) - margin) / sampleRate * 1000.0;
    const double limited = std::min(static_cast<double>(ms), longest);
    // Rounds to the nearest sample: 5.8 ms at 44.1 samples per ms is 255.78 and gives 256.
    return static_cast<int64_t>(limited * samplesPerMs + 0.5);
}

int64_t InputSamples(const Reverb& r, float ms)
{
    return Samples(ms, r.samplesPerMs, Reverb::kInputLength, r.sampleRate, 0.0002);
}

int64_t LineSamples(const Reverb& r, float ms)
{
    return Samples(ms, r.samplesPerMs, Reverb::kLineLength, r.sampleRate, 0.004);
}

// One side's contribution at write position w.
float SideOutput(Reverb::SideState& side, int64_t w)
{
    float* line = side.line.get();
    for (const Reverb::Allpass& ap : side.allpass) {
        const int64_t p = (w - ap.first) & kLineMask;
        const int64_t q = (w - ap.second) & kLineMask;
        const float d = line[p];
        const float e = line[q];
        // The order matters: line[p] below uses the value just stored in line[q]. With d = 1, e =
        // 0 and a coefficient of 0.5, line[q] becomes -0.5 and line[p] 0.75. What is left at p
        // reaches q after second - first samples, which makes the pair an allpass whose delay is
        // that difference.
        line[q] = e - ap.coefficient * d;
        line[p] = d + ap.coefficient * line[q];
    }
    // A two-pole lowpass on the sample one loop back. With the default gains a steady signal
    // returns at 0.6654375 / (1 - 0.05 + 0.000625) = 0.7 of its level, so the tail dies away.
    const double f = side.dampingGains[0] * line[(w - side.dampingDelay) & kLineMask]
        + side.dampingGains[1] * side.dampingPast[0] - side.dampingGains[2] * side.dampingPast[1];
    side.dampingPast[1] = side.dampingPast[0];
    side.dampingPast[0] = f;
    // Closes the loop by adding to the input that Process has already stored at w; the output taps
    // are read afterwards.
    line[w] += static_cast<float>(f);
    float out = 0.0f;
    for (const Reverb::Tap& tap : side.outputTaps)
        out += tap.gain * line[(w - tap.delay) & kLineMask];
    return out;
}

// Whether one step of silent input leaves every line, filter and loop as
// it is, holding +0: each product of a coefficient with +0 is a signed
// zero, and the sums of the colour filter and the damping must come out +0.
bool AtRest(const Reverb& r)
{
    // The comparisons are on bits, so a -0 or a tiny remainder left in a filter counts as not at
    // rest.
    if (!VectorOps::AllPlusZero(r.inputLine.get(), Reverb::kInputLength))
        return false;
    const double y = r.b0 * 0.0 + r.b1 * r.filterIn[0] + r.b2 * r.filterIn[1] - r.a1 * r.filterOut[0]
        - r.a2 * r.filterOut[1];
    for (double x : {y, r.filterIn[0], r.filterIn[1], r.filterOut[0], r.filterOut[1]})
        if (!VectorOps::SameBits(x, 0.0))
            return false;
    for (const Reverb::SideState& side : r.sides) {
        const double f = side.dampingGains[0] * 0.0f + side.dampingGains[1] * side.dampingPast[0]
            - side.dampingGains[2] * side.dampingPast[1];
        for (double x : {f, side.dampingPast[0], side.dampingPast[1]})
            if (!VectorOps::SameBits(x, 0.0))
                return false;
        if (!VectorOps::AllPlusZero(side.line.get(), Reverb::kLineLength))
            return false;
    }
    return true;
}

// Whether the block is to be skipped: the input is silent and the state,
// looked at once per line length of silence, holds +0.
bool Rests(Reverb& r, const float* input)
{
    if (r.restSkip == 0 || !VectorOps::AllZero(input, r.blockLength)) {
        // One block with sound ends the rest and restarts the count.
        r.silentBlocks = 0;
        r.resting = 0;
        return false;
    }
    if (r.resting != 0)
        return true;
    // With blocks of 44 the state is looked at after 1490 silent blocks, 65560 samples. If
    // something still rings, the count starts again, which keeps the scan of all the lines rare.
    if (++r.silentBlocks * r.blockLength < Reverb::kLineLength)
        return false;
    r.silentBlocks = 0;
    r.resting = AtRest(r) ? 1 : 0;
    return r.resting != 0;
}

} // namespace

int Reverb::Init(Reverb& reverb, const ModuleSetUp& setUp, int64_t kind, float sampleRate)
{
    const bool fromEngine = kind == kSetUpFromEngine;
    reverb.voiceCount = fromEngine ? setUp.voiceCount : 1;
    reverb.blockLength = fromEngine ? setUp.blockLength : 44;
    reverb.historyLength = fromEngine ? setUp.historyLength : 12;
    reverb.bufferLength = reverb.blockLength + reverb.historyLength;
    reverb.output.Allocate(2, reverb.historyLength, reverb.blockLength);
    for (int64_t side = 0; side < 2; ++side) {
        reverb.output[side].staticFlag = 0;
        reverb.output[side].sharedFlag = 1;
        reverb.sides[side].line = MakeZeroedArray<float>(kLineLength);
    }
    reverb.inputLine = MakeZeroedArray<float>(kInputLength);
    // The arrays were just made zeroed, so the Clear below can leave out filling them.
    reverb.linesZero = 1;
    reverb.on = reverb.clearPending = reverb.useCount = 0;
    // Configure acts only on selector 6, so a new reverb stays unconfigured until the selector is
    // set and Configure is called again.
    reverb.selector = 0;
    reverb.configured = 0;
    // The rate must be stored before Configure, which derives the delays and coefficients from it.
    SetSampleRate(reverb, sampleRate);
    Clear(reverb);
    Configure(reverb);
    return 0;
}

void Reverb::Configure(Reverb& reverb)
{
    if (reverb.selector != kConfigureSelector)
        return;
    reverb.resting = reverb.silentBlocks = 0; // new coefficients: the state is looked at again
    for (int64_t t = 0; t < kInputTapCount; ++t)
        reverb.inputTaps[t] = Tap{InputSamples(reverb, kInputTapMs[t]), kInputTapGain[t]};
    reverb.preDelay = InputSamples(reverb, kPreDelayMs);
    for (int64_t s = 0; s < 2; ++s) {
        SideState& side = reverb.sides[s];
        for (int64_t i = 0; i < kAllpassCount; ++i) {
            const AllpassSpec& spec = kAllpass[s][i];
            side.allpass[i] = Allpass{LineSamples(reverb, spec.firstMs), LineSamples(reverb, spec.secondMs),
                spec.coefficient, spec.firstMs, spec.secondMs};
        }
        side.dampingDelay = LineSamples(reverb, kDampingMs[s]);
        for (int64_t t = 0; t < kOutputTapCount; ++t)
            side.outputTaps[t] = Tap{LineSamples(reverb, kOutputTapMs[s][t]), kOutputTapGain[t]};
    }
    // Resonance at 560 Hz (Q 5) with a notch at 1120 Hz, bilinear transform
    // without prewarping.
    const double T = 1.0 / reverb.sampleRate;
    const double h = 0.5 / reverb.sampleRate;
    const double h2 = h * h;
    const double a0 = 69620280.0 * h2 + 1978.6449 * T + 5.623413;
    // All coefficients are divided by a0, so Process needs no division. At any rate the filter
    // passes a steady signal at 49521730 / 69620280, about 0.71, and the highest frequency at 1 /
    // 5.623413, about 0.18.
    reverb.b0 = reverb.b2 = (49521730.0 * h2 + 1.0) / a0;
    reverb.b1 = (99043460.0 * h2 - 2.0) / a0;
    reverb.a1 = (139240560.0 * h2 - 11.246826) / a0;
    reverb.a2 = (69620280.0 * h2 + 5.623413 - 1978.6449 * T) / a0;
    reverb.configured = 1;
}

void Reverb::SetSampleRate(Reverb& reverb, float sampleRate)
{
    reverb.sampleRate = sampleRate;
    reverb.samplesPerMs = sampleRate / 1000.0f;
    reverb.inverseSampleRate = 1.0f / sampleRate;
    // A configured reverb takes the new rate's delays and colouring at once: it ran on with the old
    // rate's until a reverb level moved (a preset loaded before the host set its rate kept a reverb
    // tuned for 44.1 kHz at 48 and 96 kHz, 1.5-3 dB apart from the same preset loaded after).
    if (reverb.configured != 0)
        Configure(reverb);
}

void Reverb::Clear(Reverb& reverb)
{
    reverb.output.ZeroAll();
    reverb.resting = reverb.silentBlocks = 0;
    // Skips refilling 4096 + 2 * 65536 floats when they are known to be zero. The filter memories
    // are small and are zeroed regardless.
    const bool clearLines = reverb.linesZero == 0;
    if (reverb.inputLine && clearLines)
        std::fill(reverb.inputLine.get(), reverb.inputLine.get() + kInputLength, 0.0f);
    for (SideState& side : reverb.sides) {
        if (side.line && clearLines)
            std::fill(side.line.get(), side.line.get() + kLineLength, 0.0f);
        side.dampingPast[0] = side.dampingPast[1] = 0.0;
    }
    // Set only when all three lines exist. The write positions stay where they are, since a zeroed
    // line reads the same from any of them.
    reverb.linesZero = reverb.inputLine && reverb.sides[0].line && reverb.sides[1].line ? 1 : 0;
    reverb.filterIn[0] = reverb.filterIn[1] = 0.0;
    reverb.filterOut[0] = reverb.filterOut[1] = 0.0;
}

void Reverb::Process(Reverb& reverb, const float* input)
{
    if (reverb.on == 0) {
        // A switched-off reverb clears once when asked; further blocks return at once and leave
        // the jacks untouched.
        if (reverb.clearPending != 0) {
            reverb.clearPending = 0;
            Clear(reverb);
        }
        return;
    }
    JackRecord& left = reverb.output[kLeft];
    JackRecord& right = reverb.output[kRight];
    left.ShiftHistory();
    right.ShiftHistory();
    const int64_t n = reverb.blockLength;
    // Silence is written without advancing anything, so a tail already in the lines stays frozen
    // until input returns.
    if (reverb.configured == 0 || input == nullptr) {
        std::fill(left.samples, left.samples + n, 0.0f);
        std::fill(right.samples, right.samples + n, 0.0f);
        return;
    }
    if (Rests(reverb, input)) {
        std::fill(left.samples, left.samples + n, 0.0f);
        std::fill(right.samples, right.samples + n, 0.0f);
        // The positions move on as if the block had been run.
        reverb.inputIndex = (reverb.inputIndex + n) & kInputMask;
        reverb.lineIndex = (reverb.lineIndex + n) & kLineMask;
        // Rests is true only after the lines were found to hold +0, so a later Clear need not fill
        // them.
        reverb.linesZero = 1;
        return;
    }
    reverb.linesZero = 0;
    float* line = reverb.inputLine.get();
    int64_t i = reverb.inputIndex;
    int64_t w = reverb.lineIndex;
    for (int64_t k = 0; k < n; ++k) {
        const float x = input[k];
        line[i] = x;
        double v = x;
        // The line holds filtered samples, so these taps feed back the coloured signal: at 44100
        // Hz from 123, 256 and 410 samples ago.
        for (const Tap& tap : reverb.inputTaps)
            v += tap.gain * line[(i - tap.delay) & kInputMask];
        const double y = reverb.b0 * v + reverb.b1 * reverb.filterIn[0] + reverb.b2 * reverb.filterIn[1]
            - reverb.a1 * reverb.filterOut[0] - reverb.a2 * reverb.filterOut[1];
        reverb.filterIn[1] = reverb.filterIn[0];
        reverb.filterIn[0] = v;
        reverb.filterOut[1] = reverb.filterOut[0];
        reverb.filterOut[0] = y;
        // Replaces the raw input stored above with the filter's output, which later taps and the
        // pre-delay read.
        line[i] = static_cast<float>(y);
        const float u = line[(i - reverb.preDelay) & kInputMask];
        // Overwrites the oldest sample on each side; this must come before SideOutput, which adds
        // the loop's return to the same place.
        reverb.sides[kLeft].line[w] = u;
        reverb.sides[kRight].line[w] = u;
        left.samples[k] = u + SideOutput(reverb.sides[kLeft], w);
        right.samples[k] = u + SideOutput(reverb.sides[kRight], w);
        w = (w + 1) & kLineMask;
        i = (i + 1) & kInputMask;
    }
    reverb.inputIndex = i;
    reverb.lineIndex = w;
}

void Reverb::Free(Reverb& reverb)
{
    // The configured flag and the coefficients stay set, so Init must make the lines again before
    // Process runs with an input.
    reverb.output.Free();
    reverb.inputLine.reset();
    for (SideState& side : reverb.sides)
        side.line.reset();
}

} // namespace Ondrel::Processor
