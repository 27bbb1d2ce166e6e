/*
 * Adds a stereo chorus of one mono input to two output buffers. Init prepares the lines and sines,
 * Set stores targets, and Process glides towards them sample by sample while the two sines move
 * the read times. Both lines receive the same input, so left and right differ only through the
 * side offsets.
 */
#include "modules/effects/Chorus.h"
#include "modules/patching/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {
constexpr float kInitialLfoRate = 0.015f;

float Smoothing(float sampleRate)
{
    // One-pole coefficient for a time constant of 0.3 ms: 13.23 samples at 44100 Hz, which gives
    // about 0.073 per sample.
    return static_cast<float>(1.0 - std::exp(-1.0 / (0.0003 * static_cast<double>(sampleRate))));
}
} // namespace

int Chorus::Init(Chorus& chorus, const ChorusSetUp& setUp)
{
    chorus.sampleRate = setUp.sampleRate;
    chorus.smoothing = Smoothing(setUp.sampleRate);
    chorus.wetTarget = chorus.wet = 1.0f;
    DelayLine::Init(chorus.line1, setUp.sampleRate, kLineMs, DelayLine::kQuadratic);
    DelayLine::Init(chorus.line2, setUp.sampleRate, kLineMs, DelayLine::kQuadratic);
    SineLfo::Init(chorus.lfoA, setUp.sampleRate, kInitialLfoRate, true);
    SineLfo::Init(chorus.lfoB, setUp.sampleRate, kInitialLfoRate, false);
    chorus.depth = 0.5f;
    chorus.depthTarget = 0.0f;
    chorus.baseTimeTarget = 0.0f;
    chorus.baseTime = 5.0f;
    chorus.multiplier = 0.0f;
    chorus.sideAmplitude = 0.1f;
    chorus.offsetLeft = chorus.offsetRight = 0.0f;
    // The first block jumps to the targets, so the starting depth, wet and base time above are
    // replaced before they are used.
    chorus.landing = 1;
    return 0;
}

void Chorus::SetSampleRate(Chorus& chorus, float sampleRate)
{
    chorus.sampleRate = sampleRate;
    chorus.smoothing = Smoothing(sampleRate);
    DelayLine::SetUp(chorus.line1, sampleRate);
    DelayLine::SetUp(chorus.line2, sampleRate);
    SineLfo::SetSampleRate(chorus.lfoA, sampleRate);
    SineLfo::SetSampleRate(chorus.lfoB, sampleRate);
}

void Chorus::Set(Chorus& chorus, const ChorusParameters& settings)
{
    chorus.wetTarget = settings.wet;
    // With depth held to 1 the factor 2^(2 depth) is at most 4, so the 20 ms base time reaches 80
    // ms at most, well inside the 1000 ms lines.
    chorus.depthTarget = std::min(settings.depth, 1.0f);
    chorus.baseTimeTarget = kBaseTimeMs;
    SineLfo::SetRate(chorus.lfoA, settings.rate);
    SineLfo::SetRate(chorus.lfoB, kSideLfoRate);
    chorus.sideAmplitude = kSideAmplitude;
}

void Chorus::Process(Chorus& c, const float* input, float* outLeft, float* outRight, int64_t count)
{
    if (c.landing != 0) {
        // The request is used up by this block, even an empty one.
        c.landing = 0;
        c.wet = c.wetTarget;
        c.depth = c.depthTarget;
        c.baseTime = c.baseTimeTarget;
    }
    // Lines that hold only +0 fed with +0 read +0 (the quadratic read of
    // +0 entries is +0): the glides and the sines move on, each output adds
    // +0, and the lines only advance.
    const bool atRest = c.restSkip != 0 && count > 0 && DelayLine::HoldsZeros(c.line1)
        && DelayLine::HoldsZeros(c.line2) && VectorOps::AllPlusZero(input, count);
    for (int64_t k = 0; k < count; ++k) {
        // The glides run at rest too, so that sound returning later meets the same values as if
        // the lines had been running.
        c.wet += (c.wetTarget - c.wet) * c.smoothing;
        c.depth += (c.depthTarget - c.depth) * c.smoothing;
        c.baseTime += (c.baseTimeTarget - c.baseTime) * c.smoothing;
        float gL = 0.0f, gR = 0.0f;
        if (!atRest) {
            DelayLine::Write(c.line1, input[k]);
            DelayLine::Write(c.line2, input[k]);
            // m and the offsets are those of the previous sample.
            const float base = c.multiplier * c.baseTime;
            gL = DelayLine::Read(c.line1, base + c.offsetLeft);
            gR = DelayLine::Read(c.line2, base + c.offsetRight);
        }
        c.multiplier = SineLfo::Factor(c.lfoA, c.depth, SineLfo::Next(c.lfoA));
        outLeft[k] += c.wet * gL;
        outRight[k] += c.wet * gR;
        const float sB = SineLfo::Next(c.lfoB);
        const float g = kSideScale * c.sideAmplitude;
        // With g = 3.125 ms, sB = 0.5 gives 4.6875 ms left and 1.5625 ms right; the two add up to
        // 6.25 ms and neither goes below 0.
        c.offsetLeft = g + g * sB;
        c.offsetRight = g - g * sB;
    }
    if (atRest) {
        // The loop stored nothing, so the positions move here by the whole count and the next
        // write lands where it would have.
        DelayLine::WriteZeros(c.line1, count);
        DelayLine::WriteZeros(c.line2, count);
    }
}

void Chorus::Free(Chorus& chorus)
{
    DelayLine::Free(chorus.line1);
    DelayLine::Free(chorus.line2);
    SineLfo::Free(chorus.lfoA);
    SineLfo::Free(chorus.lfoB);
}

} // namespace Ondrel::Processor
