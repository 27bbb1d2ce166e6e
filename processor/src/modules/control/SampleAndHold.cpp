/*
 * Renders a sample and hold one block at a time for each voice: an internal or patched clock
 * decides when the input is captured, and the captured value is smoothed and scaled into the held
 * jack. Process drives this and advances a voice's internal clock before the held pass, which may
 * read the clock jack written in that same block. Init, SetSampleRate and Configure derive the
 * period and the smoothing coefficient from the shared frame, so Process only reads them. Edge
 * state, held value and smoother carry over between blocks and are cleared for voices that are
 * inactive or have nothing to sample.
 */
#include "modules/control/SampleAndHold.h"

#include <cmath>

namespace Ondrel::Processor {

namespace {

constexpr float kMinToggles = 1e-6f;

void SetTogglePeriod(SampleAndHold& sh)
{
    // At 44100 Hz, 10 toggles per second and 44-sample blocks, the period is 4410 samples and the
    // reduced one 4366. They must change together: RunClock chooses its fast path by the second
    // and wraps by the first.
    sh.togglePeriod = sh.frame.sampleRate / sh.rate;
    sh.togglePeriodLessBlock = sh.togglePeriod - static_cast<float>(sh.frame.blockLength);
}

void ResetVoice(SampleAndHold& sh, int64_t v)
{
    sh.smoothed[v] = sh.heldValue[v] = 0.0f;
    // State 0 counts as high, so the first clock sample below the low threshold captures the input
    // at once.
    sh.clockLow[v] = 0;
}

// The voice's internal clock for one block: whole blocks at once while the
// next toggle is farther away than a block.
void RunClock(SampleAndHold& sh, int64_t v)
{
    JackRecord& jack = sh.clock[v];
    jack.ShiftHistory();
    float& phase = sh.clockPhase[v];
    const int64_t n = sh.frame.blockLength;
    // Below this bound phase + n stays short of the period, so no sample of the block can toggle:
    // a phase of 4365 ends at 4409 of 4410.
    if (phase < sh.togglePeriodLessBlock) {
        phase += static_cast<float>(n);
        jack.Fill(sh.clockLevel[v]);
        return;
    }
    for (int64_t k = 0; k < n; ++k) {
        phase += 1.0f;
        if (phase >= sh.togglePeriod) {
            phase -= sh.togglePeriod;
            sh.clockLevel[v] = sh.clockLevel[v] != 0.0f ? 0.0f : 1.0f;
        }
        jack.samples[k] = sh.clockLevel[v];
    }
}

// Samples `input` on both clock edges (with hysteresis) into the held jack.
void RunHeld(SampleAndHold& sh, int64_t v, const float* input, const float* clock)
{
    JackRecord& jack = sh.held[v];
    jack.ShiftHistory();
    sh.heldRendering[v] = 1;
    float held = sh.heldValue[v];
    float s = sh.smoothed[v];
    int64_t low = sh.clockLow[v];
    for (int64_t k = 0; k < sh.frame.blockLength; ++k) {
        const float c = clock[k];
        if (c > SampleAndHold::kClockHigh && low != 0) {
            low = 0;
            held = input[k];
        } else if (c < SampleAndHold::kClockLow && low == 0) {
            low = 1;
            held = input[k];
        }
        s += (held - s) * sh.smoothing;
        jack.samples[k] = sh.level * s;
    }
    sh.heldValue[v] = held;
    // A NaN or infinity would feed back through the smoother for good; from zero the voice
    // recovers once a finite value is held.
    sh.smoothed[v] = std::isfinite(s) ? s : 0.0f;
    sh.clockLow[v] = low;
}

} // namespace

int SampleAndHold::Init(SampleAndHold& sh, const ModuleSetUp& setUp, float sampleRate)
{
    sh.frame.Init(setUp, sampleRate, 1000.0f);
    sh.held.Allocate(kMaxVoices, sh.frame.historyLength, sh.frame.blockLength);
    sh.clock.Allocate(kMaxVoices, sh.frame.historyLength, sh.frame.blockLength);
    sh.rate = 10.0f;
    sh.smoothingTime = 0.01f;
    sh.smoothing = sh.frame.Coefficient(sh.smoothingTime);
    sh.level = 0.0f;
    sh.heldInUse = sh.clockInUse = 0;
    SetTogglePeriod(sh);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        sh.clock[v].staticFlag = 1;
        sh.clock[v].syncFlag = 2;
        sh.heldRendering[v] = 1;
        sh.input[v] = sh.clockInput[v] = nullptr;
        sh.clockLevel[v] = 0.0f;
        ResetVoice(sh, v);
        // Needs the period set above. At 44100 Hz voice 3 starts 300 samples in and toggles 300
        // samples before voice 0.
        sh.clockPhase[v] = std::fmod(static_cast<float>(v * kClockStagger), sh.togglePeriod);
    }
    return 0;
}

void SampleAndHold::SetSampleRate(SampleAndHold& sh, float sampleRate)
{
    sh.frame.SetRate(sampleRate, 100.0f);
    sh.smoothing = sh.frame.Coefficient(sh.smoothingTime);
    SetTogglePeriod(sh);
}

void SampleAndHold::Configure(SampleAndHold& sh, float togglesPerSecond, float level)
{
    // NaN fails the comparison and so also ends at the minimum, which keeps the period's divisor
    // above zero.
    sh.rate = togglesPerSecond >= kMinToggles ? togglesPerSecond : kMinToggles;
    sh.smoothingTime = kSmoothingTime;
    sh.smoothing = sh.frame.Coefficient(kSmoothingTime);
    sh.level = level;
    SetTogglePeriod(sh);
}

void SampleAndHold::Process(SampleAndHold& sh)
{
    const int64_t voices = sh.frame.Voices();
    if (sh.frame.inUse == 0) {
        if (sh.frame.TakeClear()) {
            for (int64_t v = 0; v < voices; ++v) {
                sh.held[v].Zero();
                sh.heldRendering[v] = 0;
                ResetVoice(sh, v);
            }
        }
        return;
    }
    // The clock is needed for its own output, or for the held output while voice 0's clock input
    // has no cable.
    const bool clockRuns = sh.clockInUse > 0 || (sh.heldInUse > 0 && sh.clockInput[0] == nullptr);
    const JackRecord* firstInput = sh.input[0];
    const bool sharedInput = firstInput != nullptr && firstInput->sharedFlag == 1;
    for (int64_t v = 0; v < voices; ++v) {
        if (clockRuns)
            RunClock(sh, v);
        else
            sh.clockPhase[v] = 0.0f;

        JackRecord& held = sh.held[v];
        const JackRecord* input = JackRecord::Source(sh.input, v);
        if (sh.frame.voiceState[v] == kVoiceActive && sh.heldInUse > 0 && input != nullptr
            && input->samples != nullptr) {
            held.sharedFlag = sharedInput ? 1 : 0;
            if (sharedInput && v > 0)
                continue; // every voice reads voice 0
            const JackRecord* clockSource = JackRecord::Source(sh.clockInput, v);
            if (clockSource != nullptr && clockSource->samples != nullptr) {
                held.staticFlag = clockSource->staticFlag;
                RunHeld(sh, v, input->samples, clockSource->samples);
            } else {
                held.staticFlag = 1;
                RunHeld(sh, v, input->samples, sh.clock[v].samples);
            }
            continue;
        }
        // The flag makes the zeroing happen once when a voice stops rendering; later idle blocks
        // skip the write.
        if (sh.heldRendering[v] != 0) {
            held.Zero();
            sh.heldRendering[v] = 0;
        }
        ResetVoice(sh, v);
    }
}

void SampleAndHold::Free(SampleAndHold& sh)
{
    sh.held.Free();
    sh.clock.Free();
}

} // namespace Ondrel::Processor
