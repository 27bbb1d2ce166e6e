/*
 * Turns a position on a 255-point curve into a smoothed control signal for each voice. Init must
 * come first; Configure and LoadCurve then set values that Process reads once per block. Process
 * advances one offset shared by the voices, adds each voice's scaled input, wraps the sum, looks
 * up the curve and glides the output towards the result. While the module is not in use, the
 * offset stands still.
 */
#include "modules/control/TrackingGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::Processor {

namespace {

constexpr float kTimeBaseDivisor = 100.0f;
// Without an input the indicator shows forward motion up to this rate.
constexpr float kVisibleRate = 7.0f;

// Direction of motion for the indicator: +1 forwards, -1 backwards, 0 when
// unknown; a jump across the ends of the curve is a wrap, not a reversal.
int64_t Direction(float p, float q, const TrackingGenerator::Marks& m, int64_t previous)
{
    const float low = static_cast<float>(m.low);
    const float high = static_cast<float>(m.high);
    if (p >= low) {
        if (p > high && q < low)
            return -1;
    } else if (q > high) {
        // With the marks 63 and 190, going from q = 250 to p = 3 passes the end and counts as
        // forwards, although p is smaller.
        return 1;
    }
    if (p > q)
        return 1;
    if (p < q)
        return -1;
    return previous;
}

float Indicator(float r, int64_t length, int64_t direction)
{
    // Each direction has its own band, so one float carries both facts: r = 127 of 254 gives x =
    // 1, shown as 100 forwards, -100 backwards and 0 when unknown.
    const float x = 2.0f * r / static_cast<float>(length);
    if (direction > 0)
        return x + 99.0f;
    if (direction < 0)
        return x - 101.0f;
    return x - 1.0f;
}

float CurveValue(const TrackingGenerator& gen, float r)
{
    if (gen.curve == nullptr)
        return 0.0f;
    // The clamp keeps i + 1 inside the 255 points, as i is at most 253.
    const int64_t i = std::clamp<int64_t>(static_cast<int64_t>(r), 0, TrackingGenerator::kCurvePoints - 2);
    const float f = r - static_cast<float>(i);
    if (f == 0.0f)
        return gen.curve[i];
    return gen.curve[i] + f * (gen.curve[i + 1] - gen.curve[i]);
}

} // namespace

float TrackingGenerator::Wrap(float position, int64_t length)
{
    if (!std::isfinite(position))
        return 0.0f;
    const float n = static_cast<float>(length);
    float r = position;
    if (r >= n || r < 0.0f) {
        // fmod keeps the sign, so -10 with N = 254 stays -10 and needs N added to give 244.
        r = std::fmod(r, n);
        if (r < 0.0f)
            r += n;
        if (r >= n)
            r = 0.0f; // a tiny negative rounded up to N
    }
    return r;
}

int TrackingGenerator::Init(TrackingGenerator& gen, const ModuleSetUp& setUp, float sampleRate)
{
    // The frame comes first because its block and history lengths size the jacks.
    gen.frame.Init(setUp, sampleRate, kTimeBaseDivisor);
    gen.output.Allocate(kMaxVoices, gen.frame.historyLength, gen.frame.blockLength);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        gen.output[v].staticFlag = 1;
        gen.rendering[v] = 1;
        gen.input[v] = nullptr;
        gen.lastPosition[v] = gen.outputValue[v] = 0.0f;
    }
    gen.curve = nullptr;
    gen.marks = kDefaultMarks;
    gen.amount = 1.0f;
    gen.rate = 0.1f;
    gen.offset = gen.indicator = 0.0f;
    gen.smoothing = 1.0f;
    SetSampleRate(gen, sampleRate);
    return 0;
}

void TrackingGenerator::SetSampleRate(TrackingGenerator& gen, float sampleRate)
{
    gen.frame.SetRate(sampleRate, kTimeBaseDivisor);
    gen.blockDuration = static_cast<float>(gen.frame.blockLength) / sampleRate;
}

void TrackingGenerator::Configure(TrackingGenerator& gen, float amount, float rate, float smoothingTime)
{
    gen.amount = amount;
    gen.rate = std::isfinite(rate) ? rate : 0.0f;
    // A coefficient of 1 makes the output reach its target on the first sample.
    gen.smoothing = smoothingTime != 0.0f ? gen.frame.Coefficient(smoothingTime) : 1.0f;
}

void TrackingGenerator::LoadCurve(TrackingGenerator& gen, const float* points)
{
    if (gen.curve == nullptr) {
        // The marks change together with the pointer, since positions must run over 254 once there
        // are points to read.
        gen.curve = gen.curveStorage;
        gen.marks = kCurveMarks;
    }
    std::memcpy(gen.curveStorage, points, sizeof(gen.curveStorage));
}

void TrackingGenerator::Process(TrackingGenerator& gen)
{
    const int64_t voices = gen.frame.Voices();
    if (gen.frame.inUse == 0) {
        if (gen.frame.TakeClear())
            for (int64_t v = 0; v < voices; ++v) {
                StopVoice(gen.rendering[v], gen.output[v]);
                gen.outputValue[v] = 0.0f;
            }
        return;
    }
    const Marks& m = gen.marks;
    const float length = static_cast<float>(m.length);
    // At 0.1 Hz, 44 samples at 44100 Hz move the offset by about 0.025 of 254 positions.
    if (gen.rate != 0.0f)
        gen.offset = Wrap(gen.offset + gen.rate * gen.blockDuration * length, m.length);
    else
        gen.offset = static_cast<float>(m.centre);

    // Starts unknown in each block and passes from voice to voice; a voice that has not moved
    // keeps the direction found before it.
    int64_t direction = 0;
    for (int64_t v = 0; v < voices; ++v) {
        JackRecord& jack = gen.output[v];
        if (!StartVoiceBlock(gen.frame.voiceState[v] == kVoiceActive, gen.rendering[v], jack,
                [&] { gen.outputValue[v] = 0.0f; }))
            continue;
        const JackRecord* source = JackRecord::Source(gen.input, v);
        float p = gen.offset;
        if (source != nullptr && source->samples != nullptr) {
            float x = source->samples[0];
            if (!std::isfinite(x))
                x = 0.0f;
            // With amount 1, the offset at 127 and N = 254, an input of 0.5 reads at 190.5, and -1
            // to 1 spans the curve once.
            p = static_cast<float>(m.centre) * (gen.amount * x) + gen.offset;
            direction = Direction(p, gen.lastPosition[v], m, direction);
        } else {
            direction = gen.rate <= kVisibleRate ? 1 : 0;
        }
        gen.lastPosition[v] = std::isfinite(p) ? p : 0.0f;
        const float r = Wrap(p, m.length);
        gen.indicator = Indicator(r, m.length, direction);
        const float target = CurveValue(gen, r);
        float out = gen.outputValue[v];
        for (int64_t k = 0; k < gen.frame.blockLength; ++k) {
            out += (target - out) * gen.smoothing;
            jack.samples[k] = out;
        }
        // A non-finite value must not be carried over, as the recursion would never recover from
        // it.
        gen.outputValue[v] = std::isfinite(out) ? out : 0.0f;
    }
}

void TrackingGenerator::Free(TrackingGenerator& gen)
{
    gen.output.Free();
    // The pointer refers to the object's own storage, so there is nothing to release.
    gen.curve = nullptr;
}

} // namespace Ondrel::Processor
