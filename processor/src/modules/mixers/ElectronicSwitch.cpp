#include "modules/mixers/ElectronicSwitch.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {

bool Patched(const JackRecord* jack) { return jack != nullptr && jack->samples != nullptr; }

void ForgetVoice(ElectronicSwitch& sw, int64_t v)
{
    sw.outputValue[v] = sw.selected[v] = 0.0f;
    ElectronicSwitch::ResetClockRange(sw, v);
}

// The output takes the rate and sharing flags of the patched inputs.
void TakeFlags(JackRecord& out, const JackRecord* a, const JackRecord* b)
{
    if (Patched(a) && Patched(b)) {
        out.staticFlag = a->staticFlag != 0 && b->staticFlag != 0 ? 1 : 0;
        out.sharedFlag = a->sharedFlag == 1 && b->sharedFlag == 1 ? 1 : 0;
        return;
    }
    const JackRecord* one = Patched(a) ? a : b;
    out.staticFlag = one->staticFlag;
    out.sharedFlag = one->sharedFlag;
}

} // namespace

int ElectronicSwitch::Init(ElectronicSwitch& sw, const ModuleSetUp& setUp, float sampleRate)
{
    sw.frame.Init(setUp, sampleRate, 1000.0f);
    sw.output.Allocate(kMaxVoices, sw.frame.historyLength, sw.frame.blockLength);
    sw.smoothingTime = kSmoothingTime;
    sw.smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (0.00001 * static_cast<double>(sampleRate))));
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        sw.rendering[v] = 1;
        sw.inputA[v] = sw.inputB[v] = sw.clock[v] = nullptr;
        sw.outputValue[v] = sw.selected[v] = 0.0f;
        ResetClockRange(sw, v);
    }
    return 0;
}

void ElectronicSwitch::SetSampleRate(ElectronicSwitch& sw, float sampleRate)
{
    sw.frame.SetRate(sampleRate, 100.0f);
    sw.smoothing = sw.frame.Coefficient(sw.smoothingTime);
}

void ElectronicSwitch::ResetClockRange(ElectronicSwitch& sw, int64_t voice)
{
    sw.clockMinimum[voice] = 1.0f;
    sw.clockMaximum[voice] = -1.0f;
}

void ElectronicSwitch::Process(ElectronicSwitch& sw)
{
    const int64_t voices = sw.frame.Voices();
    if (sw.frame.inUse == 0) {
        if (sw.frame.TakeClear())
            for (int64_t v = 0; v < voices; ++v) {
                StopVoice(sw.rendering[v], sw.output[v]);
                ForgetVoice(sw, v);
            }
        return;
    }
    const int64_t n = sw.frame.blockLength;
    for (int64_t v = 0; v < voices; ++v) {
        const JackRecord* a = JackRecord::Source(sw.inputA, v);
        const JackRecord* b = JackRecord::Source(sw.inputB, v);
        const JackRecord* clock = JackRecord::Source(sw.clock, v);
        const bool renders = sw.frame.voiceState[v] == kVoiceActive && Patched(clock) && (Patched(a) || Patched(b));
        JackRecord& jack = sw.output[v];
        if (!StartVoiceBlock(renders, sw.rendering[v], jack, [&] { ForgetVoice(sw, v); }))
            continue;
        const float* c = clock->samples;
        // Non-finite clock samples would stick in the range for good.
        if (std::isfinite(c[0])) {
            sw.clockMaximum[v] = std::max(sw.clockMaximum[v], c[0]);
            sw.clockMinimum[v] = std::min(sw.clockMinimum[v], c[0]);
        }
        const float mid = 0.5f * (sw.clockMinimum[v] + sw.clockMaximum[v]);
        const float high = mid + kHysteresis;
        const float low = mid - kHysteresis;
        TakeFlags(jack, a, b);
        const float* inA = Patched(a) ? a->samples : nullptr;
        const float* inB = Patched(b) ? b->samples : nullptr;
        float sel = sw.selected[v];
        float out = sw.outputValue[v];
        for (int64_t k = 0; k < n; ++k) {
            if (c[k] > high)
                sel = inA != nullptr ? inA[k] : 0.0f;
            else if (c[k] < low)
                sel = inB != nullptr ? inB[k] : 0.0f;
            out += (sel - out) * sw.smoothing;
            jack.samples[k] = out;
        }
        sw.selected[v] = sel;
        sw.outputValue[v] = std::isfinite(out) ? out : 0.0f;
    }
}

void ElectronicSwitch::Free(ElectronicSwitch& sw)
{
    sw.output.Free();
}

} // namespace Ondrel::Processor
