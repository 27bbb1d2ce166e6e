/*
 * Computes one low-frequency cycle for all voices, one value per block, and writes each waveform
 * in use as a constant block scaled by the amplitude modulation and the voice's depth. Process
 * steps the sine's phase and the ramp's separately, fills the jacks, then lets FadeDepths move the
 * depths for the next block. While LeavesOutputsAlone holds, RestBlocks can stand in for a run of
 * Process calls, so the two must keep the same arithmetic. Init comes first: it allocates the
 * jacks and derives the slopes and coefficients through Update.
 */
#include "modules/oscillators/Lfo.h"
#include "modules/control/TempoSync.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {
// Floors for kUpdateParameters, which divides by the rate and by the skew: a zero in either would
// leave infinite or NaN values in the ramp's slopes and limit.
constexpr float kMinRate = 0.00001f;
constexpr float kMinSkew = 0.000001f;

// Every voice's jack of one output becomes a constant block. A jack whose
// history and block are already zero stays as it is while its value is zero
// (a voice at rest has depth 0): filling it again would change nothing.
void FillVoices(Lfo& lfo, int64_t output, float value)
{
    for (int64_t v = 0; v < lfo.voiceCount; ++v) {
        int64_t& zeroBlocks = lfo.zeroBlocks[output][v];
        const float x = value * lfo.depth[v];
        // It takes two zero fills: after the first, the history still holds the end of the block
        // before; the second shifts zeros into it. A nonzero value starts the count again.
        if (zeroBlocks >= 2 && x == 0.0f)
            continue;
        JackRecord& jack = lfo.jacks[output][v];
        jack.ShiftHistory();
        jack.Fill(x);
        zeroBlocks = x == 0.0f ? zeroBlocks + 1 : 0;
    }
}
} // namespace

int Lfo::Init(Lfo& lfo, const LfoControl& control, int64_t kind, float sampleRate)
{
    // With another kind, the voice count and lengths already in `lfo` stay and size the jacks
    // allocated below.
    if (kind == kSetUpFromEngine) {
        lfo.voiceCount = std::clamp<int64_t>(control.voiceCount, 1, kMaxVoices);
        lfo.blockLength = control.blockLength;
        lfo.historyLength = control.historyLength;
    }
    lfo.bufferLength = lfo.blockLength + lfo.historyLength;
    lfo.sineTableSize = control.sineTableSize;
    lfo.sineLastIndex = control.sineTableSize - 1;
    lfo.sine = control.sine;
    for (int64_t output = 0; output < kOutputCount; ++output) {
        const bool shared = output == kGate;
        lfo.jacks[output].Allocate(shared ? 1 : kMaxVoices, lfo.historyLength, lfo.blockLength);
        for (int64_t v = 0; v < lfo.jacks[output].Size(); ++v) {
            lfo.jacks[output][v].staticFlag = 1;
            lfo.jacks[output][v].sharedFlag = shared ? 1 : 0;
        }
        lfo.outputUse[output] = 0;
    }
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        lfo.depth[v] = 0.0f;
        lfo.voiceState[v] = kVoiceIdle;
        lfo.blockCounter[v] = 0;
        lfo.amSource[v] = nullptr;
    }
    lfo.rate = 0.1f;
    lfo.inverseRate = 10.0f;
    lfo.rising = 0;
    lfo.sinePhase = 0.0f;
    lfo.rampValue = lfo.triangleValue = 0.0;
    lfo.needsClear = lfo.inUse = lfo.nonSineUse = 0;
    lfo.amAmount = 0.0f;
    // Must precede the Update below, which derives the delay and fade from the sample rate and
    // blocksPerMs. That Update forces a free 0.1 Hz but takes skew, fade, delay and AM amount from
    // `control`.
    SetSampleRate(lfo, sampleRate);
    LfoControl defaults = control;
    defaults.rate = 0.1f;
    defaults.tempoSync = 0;
    Update(lfo, defaults, kUpdateParameters);
    return 0;
}

int Lfo::Update(Lfo& lfo, const LfoControl& control, int64_t code)
{
    switch (code) {
    case kUpdateParameters: {
        const float rate = control.tempoSync != 0
            ? static_cast<float>(TempoSyncedRate(control.tempo, control.division))
            : control.rate;
        lfo.rate = std::max(rate, kMinRate);
        lfo.inverseRate = 1.0f / lfo.rate;
        lfo.skew = std::max(control.skew, kMinSkew);
        const double skew = lfo.skew;
        lfo.fallSlope = 2.0 * lfo.rate / (1.0 - skew);
        lfo.riseSlope = 2.0 * lfo.rate / skew;
        lfo.bottom = -1.0;
        // Where the ramp stands when the rise ends. At 1 Hz and skew 0.25 the ramp falls 2.667 per
        // second, so after the 0.25 s rise it has gone from 1 to 0.333; the triangle, at 8 per
        // second, has climbed from -1 to 1 meanwhile.
        lfo.rampLimit = 1.0 - skew * static_cast<double>(lfo.inverseRate) * lfo.fallSlope;
        // Truncated to whole blocks: 500 ms at 44100 Hz with 44-sample blocks is 501.1, so 501.
        lfo.delayBlocks = static_cast<int64_t>(lfo.blocksPerMs * control.delay);
        // A zero fade time would divide by zero; coefficient 1 instead takes the depth to full in
        // one step.
        lfo.fadeCoefficient = control.fadeTime == 0.0f
            ? 1.0f
            : static_cast<float>(1.0 - std::exp(-1000.0 / (static_cast<double>(control.fadeTime) * lfo.sampleRate)));
        lfo.amAmount = control.amAmount;
        break;
    }
    case kUpdateVoiceState: {
        const int64_t v = std::clamp<int64_t>(control.voice, 0, kMaxVoices - 1);
        lfo.voiceState[v] = static_cast<int32_t>(control.voiceState == kVoiceActive ? kVoiceActive : kVoiceIdle);
        // Only an explicit idle resets the fade. Turning a voice active leaves its count and depth
        // alone; kUpdateNoteStart is what restarts them.
        if (control.voiceState == kVoiceIdle) {
            lfo.blockCounter[v] = 0;
            lfo.depth[v] = 0.0f;
        }
        break;
    }
    case kUpdateVoiceCount: {
        const int64_t count = std::clamp<int64_t>(control.voiceCount, 1, kMaxVoices);
        // Runs only when the count shrinks. The dropped voices' jacks are zeroed here because
        // FillVoices no longer reaches them; the gate is skipped because its bank holds a single
        // jack.
        for (int64_t v = count; v < lfo.voiceCount; ++v) {
            lfo.voiceState[v] = kVoiceIdle;
            for (int64_t output = 0; output < kOutputCount; ++output)
                if (output != kGate)
                    lfo.jacks[output][v].Zero();
        }
        lfo.voiceCount = count;
        break;
    }
    // Restarts this voice's delay and fade only; the phase is shared, so a new note does not reset
    // it.
    case kUpdateNoteStart: {
        const int64_t v = std::clamp<int64_t>(control.voice, 0, kMaxVoices - 1);
        lfo.blockCounter[v] = 0;
        lfo.depth[v] = 0.0f;
        break;
    }
    default:
        break;
    }
    return 0;
}

void Lfo::SetSampleRate(Lfo& lfo, float sampleRate)
{
    lfo.sampleRate = sampleRate;
    lfo.inverseSampleRate = 1.0f / sampleRate;
    lfo.blocksPerMs = sampleRate / (1000.0f * static_cast<float>(lfo.blockLength));
}

float Lfo::Amplitude(const Lfo& lfo)
{
    const JackRecord* first = lfo.amSource[0];
    // Voice 0's source decides for the whole input: if it is null, the other voices' sources are
    // not looked at.
    if (first == nullptr)
        return 1.0f;
    float sum = 0.0f;
    if (first->sharedFlag == 1) {
        sum = first->First();
    } else {
        // Four voices at 0.25 with an amount of 0.5 give 0.5. A shared jack is read once above, so
        // its value is not multiplied by the voice count.
        for (int64_t v = 0; v < lfo.voiceCount; ++v)
            if (lfo.amSource[v] != nullptr)
                sum += lfo.amSource[v]->First();
    }
    return lfo.amAmount * sum;
}

namespace {
double BlockTime(const Lfo& lfo) { return static_cast<double>(lfo.blockLength) * lfo.inverseSampleRate; }

// The table check also protects AdvanceSine: with a table size of 0 its wrapping loop would
// subtract nothing and never end.
bool SineRuns(const Lfo& lfo) { return lfo.outputUse[Lfo::kSine] > 0 && lfo.sine != nullptr; }

// The sine's phase one block on.
void AdvanceSine(Lfo& lfo, double blockTime)
{
    const float size = static_cast<float>(lfo.sineTableSize);
    lfo.sinePhase += static_cast<float>(blockTime * size * lfo.rate);
    // The phase counts table entries and wraps above the last index, not at the size, so it can
    // turn slightly negative: with 1024 entries, 1023.5 becomes -0.5. It is a loop because a fast
    // rate may step over more than one table.
    while (lfo.sinePhase > static_cast<float>(lfo.sineLastIndex))
        lfo.sinePhase -= size;
}

// The sine's phase one block on: its value there.
float StepSine(Lfo& lfo, double blockTime)
{
    AdvanceSine(lfo, blockTime);
    // A phase of -0.5 truncates to entry 0 and is extrapolated backwards from entries 0 and 1. A
    // phase exactly on the last index reads the guard entry as i + 1.
    const int64_t i = std::clamp<int64_t>(static_cast<int64_t>(lfo.sinePhase), 0, lfo.sineLastIndex);
    const float t0 = lfo.sine[i];
    return t0 + (lfo.sinePhase - static_cast<float>(i)) * (lfo.sine[i + 1] - t0);
}

// The ramp, triangle and square one block on.
void StepRamp(Lfo& lfo, double blockTime)
{
    lfo.rampValue -= lfo.fallSlope * blockTime;
    if (lfo.rising != 0) {
        lfo.triangleValue += lfo.riseSlope * blockTime;
        if (lfo.rampValue < lfo.rampLimit) {
            lfo.rising = 0;
            // Carries the overshoot into the fall: with a limit of -1, a ramp at -1.01 restarts
            // both at 0.99, so the period does not drift.
            lfo.rampValue = lfo.triangleValue = 1.0 - lfo.rampLimit + lfo.rampValue;
        }
    } else {
        lfo.triangleValue = lfo.rampValue;
        if (lfo.triangleValue < lfo.bottom) {
            lfo.rising = 1;
            // The triangle keeps its value just below the bottom and climbs from there, while the
            // ramp jumps back up to near 1.
            lfo.rampValue += 2.0;
        }
    }
}

// Counts stop at 2^30 blocks (about twelve days), far beyond any delay.
constexpr int32_t kCountLimit = 1 << 30;

int32_t DelayBlocks(const Lfo& lfo)
{
    // Capped at the limit where the counters stop, so even an oversized delay is eventually
    // reached.
    return static_cast<int32_t>(std::clamp<int64_t>(lfo.delayBlocks, 0, kCountLimit));
}

// One block of the depths' fade-in after the delay, four voices at a time: a
// lane fades once its voice is sounding and its delay has passed. Returns
// whether the block changed no depth with every sounding lane past its delay:
// then every later block only counts.
bool FadeDepths(Lfo& lfo)
{
    using namespace VoiceLanes;
    const Float4 c = Splat4(lfo.fadeCoefficient);
    const Mask4 limit = {kCountLimit, kCountLimit, kCountLimit, kCountLimit};
    const int32_t delay = DelayBlocks(lfo);
    const Mask4 delayBlocks = {delay, delay, delay, delay};
    const auto count = static_cast<int32_t>(lfo.voiceCount);
    const Mask4 voiceCount = {count, count, count, count};
    Mask4 moved = {};
    for (int64_t g = 0; g < GroupCount(lfo.voiceCount); ++g) {
        Mask4 state, counter;
        __builtin_memcpy(&state, lfo.voiceState.Group(g), sizeof(state));
        __builtin_memcpy(&counter, lfo.blockCounter.Group(g), sizeof(counter));
        // Lanes past the voice count (the last group's padding) stay as they are.
        const Mask4 voices = Mask4{0, 1, 2, 3} + static_cast<int32_t>(g * kLanes);
        const Mask4 active = (state == static_cast<int32_t>(kVoiceActive)) & (voices < voiceCount);
        // The count is compared before it is raised: with a delay of 3, three blocks pass and the
        // fourth fades.
        const Mask4 fades = active & (counter >= delayBlocks);
        const Float4 d = LoadGroup(lfo.depth, g);
        // Moves the depth towards 1 by a fixed share of what remains: with c = 0.25 it goes 0,
        // 0.25, 0.4375.
        const Float4 faded = Select(fades, (Splat4(1.0f) - c) * d + c, d);
        Mask4 dBits, fadedBits;
        __builtin_memcpy(&dBits, &d, sizeof(dBits));
        __builtin_memcpy(&fadedBits, &faded, sizeof(fadedBits));
        // Compares bits, so a depth counts as settled only when rounding leaves it exactly as it
        // was. A voice still in its delay also counts as moving, since its fade is yet to start.
        moved |= (dBits != fadedBits) | (active & ~fades);
        StoreGroup(lfo.depth, g, faded);
        counter -= active & (counter < limit); // true is -1
        __builtin_memcpy(lfo.blockCounter.Group(g), &counter, sizeof(counter));
    }
    return !Any(moved);
}

// `blocks` blocks that only count: every sounding voice's count moves on.
void CountBlocks(Lfo& lfo, int64_t blocks)
{
    for (int64_t v = 0; v < lfo.voiceCount; ++v) {
        int32_t& counter = lfo.blockCounter[v];
        // The sum is taken in 64 bits and capped before narrowing, so a long rest cannot overflow
        // the 32-bit counter.
        if (lfo.voiceState[v] == static_cast<int32_t>(kVoiceActive) && counter < kCountLimit)
            counter = static_cast<int32_t>(std::min<int64_t>(counter + blocks, kCountLimit));
    }
}
} // namespace

void Lfo::Process(Lfo& lfo)
{
    // With no output in use, phases, depths and counts all stand still; the jacks are zeroed once,
    // when needsClear asks for it.
    if (lfo.inUse == 0) {
        if (lfo.needsClear != 0) {
            lfo.needsClear = 0;
            Silence(lfo);
        }
        return;
    }
    const double blockTime = BlockTime(lfo);
    const float a = Amplitude(lfo);

    if (SineRuns(lfo))
        FillVoices(lfo, kSine, StepSine(lfo, blockTime) * a);

    if (lfo.nonSineUse > 0) {
        StepRamp(lfo, blockTime);
        const float square = lfo.rising != 0 ? 1.0f : 0.0f;
        if (lfo.outputUse[kRamp] > 0)
            FillVoices(lfo, kRamp, a * static_cast<float>(lfo.rampValue));
        if (lfo.outputUse[kSquare] > 0)
            FillVoices(lfo, kSquare, a * square);
        if (lfo.outputUse[kTriangle] > 0)
            FillVoices(lfo, kTriangle, a * static_cast<float>(lfo.triangleValue));
        // The gate takes the bare square, without amplitude or depth, since one jack serves all
        // voices.
        if (lfo.outputUse[kGate] > 0) {
            JackRecord& gate = lfo.jacks[kGate][0];
            gate.ShiftHistory();
            gate.Fill(square);
        }
    }
    // Comes after the fills, so a block sounds with the depths the previous one left: the first
    // block after a note start is silent even without delay or fade.
    FadeDepths(lfo);
}

bool Lfo::LeavesOutputsAlone(const Lfo& lfo)
{
    // Out of use, Process moves nothing, whereas RestBlocks would still move the depths, so that
    // case must not qualify. The gate ignores the amplitude and would keep switching.
    if (lfo.inUse == 0 || lfo.outputUse[kGate] > 0 || Amplitude(lfo) != 0.0f)
        return false;
    for (int64_t output = 0; output < kOutputCount; ++output) {
        if (output == kGate || lfo.outputUse[output] == 0)
            continue;
        for (int64_t v = 0; v < lfo.voiceCount; ++v)
            if (lfo.zeroBlocks[output][v] < 2)
                return false;
    }
    return true;
}

void Lfo::RestBlocks(Lfo& lfo, int64_t blocks)
{
    const double blockTime = BlockTime(lfo);
    // The sine's and the ramp's phases move apart from each other, each by the same step every
    // block: AdvanceSine and StepRamp block after block, their values in locals.
    if (SineRuns(lfo)) {
        const float size = static_cast<float>(lfo.sineTableSize);
        const float step = static_cast<float>(blockTime * size * lfo.rate);
        const auto last = static_cast<float>(lfo.sineLastIndex);
        float phase = lfo.sinePhase;
        for (int64_t b = 0; b < blocks; ++b) {
            // Added block by block because a single multiplied step would round differently and
            // leave the phase off from what Process reaches.
            phase += step;
            while (phase > last)
                phase -= size;
        }
        lfo.sinePhase = phase;
    }
    if (lfo.nonSineUse > 0) {
        const double fall = lfo.fallSlope * blockTime;
        const double rise = lfo.riseSlope * blockTime;
        const double limit = lfo.rampLimit;
        const double bottom = lfo.bottom;
        double ramp = lfo.rampValue;
        double triangle = lfo.triangleValue;
        int64_t rising = lfo.rising;
        for (int64_t b = 0; b < blocks; ++b) {
            ramp -= fall;
            if (rising != 0) {
                triangle += rise;
                if (ramp < limit) {
                    rising = 0;
                    ramp = triangle = 1.0 - limit + ramp;
                }
            } else {
                triangle = ramp;
                if (triangle < bottom) {
                    rising = 1;
                    ramp += 2.0;
                }
            }
        }
        lfo.rampValue = ramp;
        lfo.triangleValue = triangle;
        lfo.rising = rising;
    }
    for (int64_t b = 0; b < blocks; ++b)
        if (FadeDepths(lfo)) {
            // Block b has already been counted by FadeDepths: if the depths hold at b = 3 of 10
            // blocks, 6 remain to count.
            CountBlocks(lfo, blocks - b - 1);
            break;
        }
}

bool Lfo::Owns(const Lfo& lfo, const JackRecord* jack)
{
    // A range test on addresses, which relies on a bank's jacks lying in one contiguous run; the
    // size check keeps an empty bank from being indexed.
    for (const JackBank& bank : lfo.jacks)
        if (bank.Size() > 0 && jack >= &bank[0] && jack <= &bank[bank.Size() - 1])
            return true;
    return false;
}

void Lfo::Silence(Lfo& lfo)
{
    for (JackBank& bank : lfo.jacks)
        bank.ZeroAll();
}

JackRecord& Lfo::Jack(Lfo& lfo, int64_t output, int64_t voice)
{
    JackBank& bank = lfo.jacks[std::clamp<int64_t>(output, 0, kOutputCount - 1)];
    // The gate's bank has size 1, so any voice lands on its jack 0. The bank must be allocated: at
    // size 0 the upper bound would fall below the lower.
    return bank[std::clamp<int64_t>(voice, 0, bank.Size() - 1)];
}

void Lfo::Free(Lfo& lfo)
{
    for (JackBank& bank : lfo.jacks)
        bank.Free();
}

} // namespace Ondrel::Processor
