/*
 * Adds a stereo echo onto buffers that already hold signal: the dry samples stay and the delayed
 * ones are summed in. Update only stores limited targets; Run, shared by both process calls, moves
 * the working values towards them and passes samples through the two lines. Init has to come
 * before processing, as it sizes the lines and sets the smoothing.
 */
#include "modules/effects/StereoDelay.h"
#include "modules/patching/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {

// At 48000 Hz the divisor is 0.144, giving a coefficient near 0.999: one sample covers almost the
// whole gap.
float Smoothing(float sampleRate)
{
    return static_cast<float>(1.0 - std::exp(-1.0 / (0.000003 * static_cast<double>(sampleRate))));
}

// x within [low, high]; a value that is not a number takes `high`.
float Limit(float x, float low, float high)
{
    // The negated test is also true for NaN, which x > high would let through.
    if (!(x <= high))
        return high;
    return x < low ? low : x;
}

// The knob time, or the tempo division when synchronised: n > 0 beats, or
// one beat divided by |n|.
float TimeTarget(float knobMs, int64_t division, const StereoDelayParameters& p)
{
    // At tempo 120 a beat is 500 ms: division 3 gives 1500, -4 gives 125, and 0 keeps the knob
    // time. Division 8 gives 4000, which the limit cuts to 3000. A zero tempo also keeps the knob
    // time, avoiding a division by zero.
    float ms = knobMs;
    if (p.syncOn != 0 && p.tempo != 0.0f) {
        const float beat = 60000.0f / p.tempo;
        if (division > 0)
            ms = beat * static_cast<float>(division);
        else if (division < 0)
            ms = beat / static_cast<float>(-division);
    }
    return Limit(ms, 0.0f, StereoDelay::kMaxTimeMs);
}

bool Settled(float current, float target) { return std::fabs(current - target) <= StereoDelay::kSettled; }

// One block; the input of each sample is read before its output is added,
// so the inputs may alias the outputs.
void Run(StereoDelay& d, const float* inLeft, const float* inRight, float* outLeft, float* outRight, int64_t count)
{
    // Must precede the settled test, so that a landing block finds no gap and runs without
    // smoothing.
    if (d.landing != 0) {
        d.landing = 0;
        d.wet = d.wetTarget;
        d.feedbackLeft = d.feedbackTargetLeft;
        d.feedbackRight = d.feedbackTargetRight;
        d.timeLeft = d.timeTargetLeft;
        d.timeRight = d.timeTargetRight;
    }
    const bool smooth = !Settled(d.wet, d.wetTarget) || !Settled(d.feedbackLeft, d.feedbackTargetLeft)
        || !Settled(d.feedbackRight, d.feedbackTargetRight);
    // Snapping removes the last difference of up to 0.0001, which would otherwise stay once the
    // glide stops.
    if (!smooth) {
        d.wet = d.wetTarget;
        d.feedbackLeft = d.feedbackTargetLeft;
        d.feedbackRight = d.feedbackTargetRight;
    }
    // Lines that hold only +0 fed with +0 read +0 and write +0 back: only
    // the glides and the write positions move, and each output adds +0.
    const bool atRest = d.restSkip != 0 && count > 0 && DelayLine::HoldsZeros(d.left)
        && DelayLine::HoldsZeros(d.right) && VectorOps::AllPlusZero(inLeft, count)
        && VectorOps::AllPlusZero(inRight, count);
    for (int64_t k = 0; k < count; ++k) {
        if (smooth) {
            d.wet += (d.wetTarget - d.wet) * d.smoothing;
            d.feedbackLeft += (d.feedbackTargetLeft - d.feedbackLeft) * d.smoothing;
            d.feedbackRight += (d.feedbackTargetRight - d.feedbackRight) * d.smoothing;
        }
        // The times glide in every block, at rest too. The step is per sample whatever the rate:
        // from 500 towards 600 ms the first sample moves 0.01 ms.
        d.timeLeft += (d.timeTargetLeft - d.timeLeft) * StereoDelay::kTimeGlide;
        d.timeRight += (d.timeTargetRight - d.timeRight) * StereoDelay::kTimeGlide;
        if (atRest) {
            // The addition is kept because it turns a -0 in the output into +0, just as the full
            // path does.
            outLeft[k] += d.wet * 0.0f;
            outRight[k] += d.wet * 0.0f;
            continue;
        }
        const float gL = DelayLine::Read(d.left, d.timeLeft);
        const float gR = DelayLine::Read(d.right, d.timeRight);
        // Both inputs are taken before either output changes: ProcessMono passes one buffer twice,
        // and if that were also outLeft, the right line would pick up the left echo.
        const float xL = inLeft[k];
        const float xR = inRight[k];
        DelayLine::Write(d.left, xL + d.feedbackLeft * gL);
        DelayLine::Write(d.right, xR + d.feedbackRight * gR);
        outLeft[k] += d.wet * gL;
        outRight[k] += d.wet * gR;
    }
    if (atRest) {
        DelayLine::WriteZeros(d.left, count);
        DelayLine::WriteZeros(d.right, count);
    }
}

} // namespace

int StereoDelay::Init(StereoDelay& delay, float sampleRate)
{
    delay.sampleRate = sampleRate;
    delay.smoothing = Smoothing(sampleRate);
    delay.wetTarget = delay.wet = 1.0f;
    delay.feedbackLeft = delay.feedbackRight = 1.0f;
    delay.feedbackTargetLeft = delay.feedbackTargetRight = 1.0f;
    delay.timeTargetLeft = delay.timeTargetRight = 1000.0f;
    delay.timeLeft = delay.timeRight = 1000.0f;
    // The first block jumps to whatever targets stand by then, so settings updated before it
    // replace these starting values unheard.
    delay.landing = 1;
    DelayLine::Init(delay.left, sampleRate, kLineMs, DelayLine::kPlain);
    DelayLine::Init(delay.right, sampleRate, kLineMs, DelayLine::kPlain);
    return 0;
}

void StereoDelay::SetSampleRate(StereoDelay& delay, float sampleRate)
{
    // Times are held in milliseconds and stay as they are; only the smoothing and the lines depend
    // on the rate.
    delay.sampleRate = sampleRate;
    delay.smoothing = Smoothing(sampleRate);
    DelayLine::SetUp(delay.left, sampleRate);
    DelayLine::SetUp(delay.right, sampleRate);
}

int StereoDelay::Update(StereoDelay& delay, const StereoDelayParameters& p, int64_t code)
{
    if (code != kUpdateSettings)
        return 0;
    delay.wetTarget = p.wet;
    // Keeping the magnitude below 1 makes repeats die away; a negative value flips the sign of
    // each pass.
    delay.feedbackTargetLeft = Limit(p.feedbackLeft, -kMaxFeedback, kMaxFeedback);
    delay.feedbackTargetRight = Limit(p.feedbackRight, -kMaxFeedback, kMaxFeedback);
    delay.timeTargetLeft = TimeTarget(p.timeLeft, p.divisionLeft, p);
    delay.timeTargetRight = TimeTarget(p.timeRight, p.divisionRight, p);
    return 0;
}

void StereoDelay::ProcessMono(StereoDelay& delay, const float* input, float* outLeft, float* outRight, int64_t count)
{
    // The same samples feed both lines, so the sides differ only through their own times and
    // feedback.
    Run(delay, input, input, outLeft, outRight, count);
}

void StereoDelay::ProcessStereo(StereoDelay& delay, const float* inLeft, const float* inRight, float* outLeft,
    float* outRight, int64_t count)
{
    Run(delay, inLeft, inRight, outLeft, outRight, count);
}

void StereoDelay::Free(StereoDelay& delay)
{
    DelayLine::Free(delay.left);
    DelayLine::Free(delay.right);
}

} // namespace Ondrel::Processor
