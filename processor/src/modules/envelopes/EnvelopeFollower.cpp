/*
 * Tracks the loudness of each voice's input as a smoothed absolute value and writes it to that
 * voice's output jack. SetTime and SetSampleRate both derive the one coefficient that Process
 * applies to all voices, while the running level is kept per voice from block to block.
 */
#include "modules/envelopes/EnvelopeFollower.h"

#include <cmath>

namespace Ondrel::Processor {

int EnvelopeFollower::Init(EnvelopeFollower& follower, const ModuleSetUp& setUp, float sampleRate)
{
    // The frame comes first, since its history and block lengths size the output buffers.
    follower.frame.Init(setUp, sampleRate, kTimeBaseDivisor);
    follower.output.Allocate(kMaxVoices, follower.frame.historyLength, follower.frame.blockLength);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        follower.output[v].staticFlag = 1;
        follower.rendering[v] = 1;
        follower.input[v] = nullptr;
        follower.envelope[v] = 0.0f;
    }
    follower.smoothingTime = 20.0f;
    // With a coefficient of 1 the output equals the rectified input until a time or sample rate is
    // set.
    follower.smoothing = 1.0f;
    follower.followSourceRate = 0;
    return 0;
}

void EnvelopeFollower::SetSampleRate(EnvelopeFollower& follower, float sampleRate)
{
    // The rate must be set before the coefficient is asked for, as that comes from the frame's
    // time base.
    follower.frame.SetRate(sampleRate, kTimeBaseDivisor);
    follower.smoothing = follower.frame.Coefficient(follower.smoothingTime);
}

void EnvelopeFollower::SetTime(EnvelopeFollower& follower, float time)
{
    follower.smoothingTime = time;
    follower.smoothing = follower.frame.Coefficient(time);
    // A time of 5 gives 1, while exactly 10 gives 0.
    follower.followSourceRate = time < kControlRateTime ? 1 : 0;
}

void EnvelopeFollower::Process(EnvelopeFollower& f)
{
    if (f.frame.inUse == 0) {
        if (f.frame.TakeClear()) {
            for (int64_t v = 0; v < f.frame.Voices(); ++v) {
                StopVoice(f.rendering[v], f.output[v]);
                f.envelope[v] = 0.0f;
            }
        }
        return;
    }
    const int64_t n = f.frame.blockLength;
    for (int64_t v = 0; v < f.frame.Voices(); ++v) {
        JackRecord& jack = f.output[v];
        if (!StartVoiceBlock(f.frame.voiceState[v] == kVoiceActive, f.rendering[v], jack,
                [&] { f.envelope[v] = 0.0f; }))
            continue;
        const JackRecord* source = JackRecord::Source(f.input, v);
        if (source == nullptr || source->samples == nullptr)
            continue; // the block keeps what it held
        // The samples come from the resolved source, but the rate flag prefers the voice's own
        // input record where there is one.
        const JackRecord* own = f.input[v] != nullptr ? f.input[v] : source;
        jack.staticFlag = f.followSourceRate != 0 ? own->staticFlag : 1;
        float e = f.envelope[v];
        const float c = f.smoothing;
        const float* x = source->samples;
        for (int64_t k = 0; k < n; ++k) {
            // With c = 0.25 and e = 0, two samples of -0.8 give 0.2, then 0.35.
            e += (std::fabs(x[k]) - e) * c;
            jack.samples[k] = e;
        }
        // A NaN or infinity carried over would feed into every later sample, so the next block
        // starts from 0 instead.
        f.envelope[v] = std::isfinite(e) ? e : 0.0f;
    }
}

void EnvelopeFollower::Free(EnvelopeFollower& follower)
{
    follower.output.Free();
}

} // namespace Ondrel::Processor
