#include "modules/mixers/VoltageProcessor.h"
#include "modules/patching/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {
constexpr double kGainTimeMs = 0.3;
constexpr float kSettled = 0.0001f;
constexpr int64_t kLagLanes = 4;
constexpr int64_t kLagGroups = 4;

float LagCoefficient(float timeMs, float samplesPerMs)
{
    if (timeMs == 0.0f)
        return 1.0f;
    return static_cast<float>(1.0 - std::exp(-1.0 / (static_cast<double>(timeMs) * samplesPerMs)));
}

// The jack a voice reads through an input slot array.
const JackRecord* Feed(JackRecord* const* slots, int64_t voice)
{
    return JackRecord::Source(slots, voice);
}

bool Reached(const VoltageProcessor& vp, int64_t unit)
{
    for (int64_t k = unit; k >= 0; --k) {
        if (vp.inUse[k] != 0)
            return true;
        if (vp.link[k] == 0)
            return false;
    }
    return false;
}
// Up to four times `kGroups` voices' lags y += (x - y) c in place over their
// unit's outputs, in groups of four lanes whose chains run side by side (lane
// by lane the scalar operations, no fused multiply-add). Lanes past the last
// voice repeat it and are not stored.
template <int64_t kGroups>
void RunLagGroups(VoltageProcessor& vp, int64_t u, const int64_t* voices, int64_t count, float c)
{
    using VectorOps::Float4;
    const int64_t n = vp.blockLength;
    float* x[kGroups][kLagLanes];
    Float4 y[kGroups];
    for (int64_t g = 0; g < kGroups; ++g)
        for (int64_t j = 0; j < kLagLanes; ++j) {
            const int64_t v = voices[std::min(g * kLagLanes + j, count - 1)];
            x[g][j] = vp.output[u][v].samples;
            y[g][j] = vp.lagState[u][v];
        }
    const Float4 cs = {c, c, c, c};
    Float4 ys[kGroups][kBlockLength];
    // The inputs four samples at a time, transposed: per sample one vector of
    // a group's lanes.
    int64_t k = 0;
    for (; k + 4 <= n; k += 4)
        for (int64_t g = 0; g < kGroups; ++g) {
            const Float4 r0 = VectorOps::Load(x[g][0] + k), r1 = VectorOps::Load(x[g][1] + k);
            const Float4 r2 = VectorOps::Load(x[g][2] + k), r3 = VectorOps::Load(x[g][3] + k);
            const Float4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
            const Float4 t1 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
            const Float4 t2 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
            const Float4 t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
            ys[g][k] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
            ys[g][k + 1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
            ys[g][k + 2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
            ys[g][k + 3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
        }
    for (; k < n; ++k)
        for (int64_t g = 0; g < kGroups; ++g)
            ys[g][k] = Float4{x[g][0][k], x[g][1][k], x[g][2][k], x[g][3][k]};
    for (k = 0; k < n; ++k)
#pragma GCC unroll 4
        for (int64_t g = 0; g < kGroups; ++g) {
            y[g] += (ys[g][k] - y[g]) * cs;
            ys[g][k] = y[g];
        }
    for (int64_t g = 0; g < kGroups && g * kLagLanes < count; ++g) {
        const int64_t lanes = std::min(kLagLanes, count - g * kLagLanes);
        k = 0;
        if (lanes == kLagLanes) {
            // Four samples at a time, transposed back.
            for (; k + 4 <= n; k += 4) {
                const Float4 t0 = __builtin_shufflevector(ys[g][k], ys[g][k + 1], 0, 4, 1, 5);
                const Float4 t1 = __builtin_shufflevector(ys[g][k], ys[g][k + 1], 2, 6, 3, 7);
                const Float4 t2 = __builtin_shufflevector(ys[g][k + 2], ys[g][k + 3], 0, 4, 1, 5);
                const Float4 t3 = __builtin_shufflevector(ys[g][k + 2], ys[g][k + 3], 2, 6, 3, 7);
                VectorOps::Store(x[g][0] + k, __builtin_shufflevector(t0, t2, 0, 1, 4, 5));
                VectorOps::Store(x[g][1] + k, __builtin_shufflevector(t0, t2, 2, 3, 6, 7));
                VectorOps::Store(x[g][2] + k, __builtin_shufflevector(t1, t3, 0, 1, 4, 5));
                VectorOps::Store(x[g][3] + k, __builtin_shufflevector(t1, t3, 2, 3, 6, 7));
            }
        }
        for (int64_t j = 0; j < lanes; ++j) {
            for (int64_t i = k; i < n; ++i)
                x[g][j][i] = ys[g][i][j];
            const int64_t v = voices[g * kLagLanes + j];
            vp.lagState[u][v] = std::isfinite(y[g][j]) ? y[g][j] : 0.0f;
        }
    }
}

// The lags of up to sixteen voices, in as many groups of four as they fill: a group no voice is in
// would only repeat the last voice's chain and store nothing.
void RunLags(VoltageProcessor& vp, int64_t u, const int64_t* voices, int64_t count, float c)
{
    static_assert(kLagGroups == 4, "one instance per count of groups");
    switch ((count + kLagLanes - 1) / kLagLanes) {
    case 1: RunLagGroups<1>(vp, u, voices, count, c); break;
    case 2: RunLagGroups<2>(vp, u, voices, count, c); break;
    case 3: RunLagGroups<3>(vp, u, voices, count, c); break;
    default: RunLagGroups<4>(vp, u, voices, count, c); break;
    }
}

} // namespace

namespace {

// Whether a voice held on the last block holds again for what HoldsItsBlock then found: the
// unit's values as they were (the caller's finding), the same sources, the modulation at its
// value and the input's block repeating.
[[gnu::always_inline]] inline bool HoldsAgain(
    const VoltageProcessor& vp, int64_t u, int64_t v, const JackRecord* in, const JackRecord* mod)
{
    if (in != vp.heldInput[u][v] || in->repeats == 0 || in->staticFlag == 0)
        return false;
    return mod == vp.heldModulation[u][v]
        && (mod == nullptr
            || (mod->samples != nullptr && mod->staticFlag != 0
                && VectorOps::SameBits(mod->samples[0], vp.heldModulationValue[u][v])));
}

// Whether every voice of `voices` (each held on the last block) holds again, no slot array
// shared; each voice found so has its chain head set to its jack (as its held block sets it).
bool AllHoldAgain(VoltageProcessor& vp, int64_t u, uint64_t voices, JackRecord* jacks)
{
    JackRecord* const* inputs = vp.input[u];
    JackRecord* const* modulations = vp.modulation[u];
    const JackRecord* const* heldInputs = vp.heldInput[u];
    const JackRecord* const* heldModulations = vp.heldModulation[u];
    const float* heldValues = vp.heldModulationValue[u];
    for (; voices != 0; voices &= voices - 1) {
        const int64_t v = __builtin_ctzll(voices);
        const JackRecord* in = inputs[v];
        const JackRecord* mod = modulations[v];
        if (in == nullptr || in != heldInputs[v] || mod != heldModulations[v] || in->repeats == 0 || in->staticFlag == 0)
            return false;
        if (mod != nullptr
            && (mod->samples == nullptr || mod->staticFlag == 0 || !VectorOps::SameBits(mod->samples[0], heldValues[v])))
            return false;
        vp.chainHead[v] = jacks + v;
    }
    return true;
}

// The jack every voice reads through a slot array (voice 0's, shared), or null.
// An idle voice's jack holds +0, cleared once: its gain starts again from the level. True when it
// had to be cleared.
inline bool QuietIdleVoice(VoltageProcessor& vp, int64_t u, int64_t v, JackRecord& jack)
{
    jack.staticFlag = 1;
    if (jack.samples[1] == 0.0f)
        return false;
    jack.Zero();
    vp.gainState[u][v] = vp.level[u];
    return true;
}

const JackRecord* SharedSource(JackRecord* const* slots)
{
    const JackRecord* first = slots[0];
    return first != nullptr && first->sharedFlag == 1 ? first : nullptr;
}

// Whether some voice of a unit has an input.
bool UnitFed(const VoltageProcessor& vp, int64_t u)
{
    // No slot patched (the most common finding) in one pass, four slots at a time.
    const JackRecord* const* slots = vp.input[u];
    uintptr_t any[4] = {};
    int64_t v = 0;
    for (; v + 4 <= vp.voiceCount; v += 4)
        for (int64_t k = 0; k < 4; ++k)
            any[k] |= reinterpret_cast<uintptr_t>(slots[v + k]);
    for (; v < vp.voiceCount; ++v)
        any[0] |= reinterpret_cast<uintptr_t>(slots[v]);
    if ((any[0] | any[1] | any[2] | any[3]) == 0)
        return false;
    for (int64_t v = 0; v < vp.voiceCount; ++v) {
        const JackRecord* in = Feed(vp.input[u], v);
        if (in != nullptr && in->samples != nullptr)
            return true;
    }
    return false;
}

} // namespace

int VoltageProcessor::Init(VoltageProcessor& vp, const VoltageProcessorControl& control, int64_t kind, float sampleRate)
{
    if (kind == kSetUpFromEngine) {
        vp.voiceCount = std::clamp<int64_t>(control.voiceCount, 1, kMaxVoices);
        vp.blockLength = std::clamp<int64_t>(control.blockLength, 0, kBlockLength);
        vp.historyLength = control.historyLength;
    }
    vp.bufferLength = vp.blockLength + vp.historyLength;
    vp.resting = 0;
    vp.settled = 0;
    for (int64_t u = 0; u < kUnits; ++u) {
        vp.output[u].Allocate(kMaxVoices, vp.historyLength, vp.blockLength);
        vp.inUse[u] = vp.useCount[u] = 0;
        vp.heldVoices[u] = 0;
        vp.zeroVoices[u] = 0;
        vp.activeVoices[u] = vp.cleanVoices[u] = 0;
        vp.needsClear[u] = 1;
        vp.sign[u] = 1.0f;
        vp.level[u] = 1.0f;
        vp.modulationTarget[u] = vp.modulationAmount[u] = 1.0f;
        vp.lagCoefficient[u] = 1.0f;
        vp.lagTime[u] = 0.0f;
        vp.link[u] = 0;
        for (int64_t v = 0; v < kMaxVoices; ++v) {
            vp.input[u][v] = vp.modulation[u][v] = nullptr;
            vp.voiceState[u][v] = kVoiceIdle;
            vp.gainState[u][v] = vp.lagState[u][v] = 0.0f;
        }
    }
    SetSampleRate(vp, sampleRate);
    return 0;
}

int VoltageProcessor::Update(VoltageProcessor& vp, const VoltageProcessorControl& control, int64_t code)
{
    const int64_t u = std::clamp<int64_t>(control.unit, 0, kUnits - 1);
    vp.settled = 0;
    switch (code) {
    case kUpdateVoiceCount: {
        const int64_t count = std::clamp<int64_t>(control.voiceCount, 1, kMaxVoices);
        for (int64_t unit = 0; unit < kUnits; ++unit)
            for (int64_t v = count; v < vp.voiceCount; ++v) {
                vp.voiceState[unit][v] = kVoiceIdle;
                vp.output[unit][v].Zero();
                vp.heldVoices[unit] &= ~(uint64_t{1} << v);
                vp.zeroVoices[unit] &= ~(uint64_t{1} << v);
                vp.activeVoices[unit] &= ~(uint64_t{1} << v);
                vp.cleanVoices[unit] &= ~(uint64_t{1} << v);
            }
        vp.voiceCount = count;
        break;
    }
    case kUpdateVoiceState: {
        const int64_t v = std::clamp<int64_t>(control.voice, 0, vp.voiceCount - 1);
        for (int64_t unit = 0; unit < kUnits; ++unit) {
            vp.voiceState[unit][v] = control.voiceState;
            if (control.voiceState == kVoiceActive)
                vp.activeVoices[unit] |= uint64_t{1} << v;
            else
                vp.activeVoices[unit] &= ~(uint64_t{1} << v);
        }
        break;
    }
    case kUpdateMix:
        vp.sign[u] = control.invert != 0 ? -1.0f : 1.0f;
        vp.level[u] = control.level;
        break;
    case kUpdateModulation:
        vp.modulationTarget[u] = control.value;
        break;
    case kUpdateLink:
        if (u >= 1)
            vp.link[u] = control.value != 0.0f ? 1 : 0;
        break;
    case kUpdateLag:
        vp.lagTime[u] = std::max(control.value, 0.0f);
        vp.lagCoefficient[u] = LagCoefficient(vp.lagTime[u], vp.samplesPerMs);
        break;
    default:
        break;
    }
    return 0;
}

void VoltageProcessor::SetSampleRate(VoltageProcessor& vp, float sampleRate)
{
    vp.sampleRate = sampleRate;
    vp.settled = 0;
    vp.samplesPerMs = sampleRate / 1000.0f;
    const double samples = kGainTimeMs * vp.samplesPerMs;
    vp.smoothingPerSample = static_cast<float>(1.0 - std::exp(-1.0 / samples));
    vp.smoothingPerBlock = static_cast<float>(1.0 - std::exp(-static_cast<double>(vp.blockLength) / samples));
    for (int64_t u = 0; u < kUnits; ++u)
        vp.lagCoefficient[u] = LagCoefficient(vp.lagTime[u], vp.samplesPerMs);
}

bool VoltageProcessor::IsNeeded(const VoltageProcessor& vp, int64_t unit)
{
    if (vp.inUse[unit] != 0)
        return true;
    return vp.link[unit] != 0 && unit > 0 && Reached(vp, unit - 1);
}

const JackRecord* VoltageProcessor::Source(const VoltageProcessor& vp, int64_t u, int64_t v, bool modulation)
{
    return Feed(modulation ? vp.modulation[u] : vp.input[u], v);
}

bool VoltageProcessor::HoldsNext(const VoltageProcessor& vp, int64_t u, int64_t v)
{
    using VectorOps::SameBits;
    const UnitValues& was = vp.heldValues[u];
    const float amount = vp.modulationAmount[u];
    if (vp.heldSkip == 0 || (vp.heldVoices[u] >> v & 1) == 0 || vp.link[u] != 0 || was.link != 0
        || !SameBits(vp.sign[u], was.sign) || !SameBits(vp.level[u], was.level) || !SameBits(amount, was.amount)
        || !SameBits(vp.lagTime[u], was.lagTime) || !SameBits(vp.lagCoefficient[u], was.lagCoefficient)
        || !SameBits(amount + (vp.modulationTarget[u] - amount) * vp.smoothingPerBlock, amount))
        return false;
    for (int64_t w = u + 1; w < kUnits && vp.link[w] != 0; ++w)
        if (UnitFed(vp, w))
            return false;
    return true;
}

void VoltageProcessor::ComputeUnitVoice(VoltageProcessor& vp, int64_t u, int64_t v)
{
    const JackRecord* in = Feed(vp.input[u], v);
    const JackRecord* mod = Feed(vp.modulation[u], v);
    const float* x = in->samples;
    float* out = vp.output[u][v].samples;
    const int64_t n = vp.blockLength;
    const float sign = vp.sign[u];
    const float level = vp.level[u];
    const float amount = vp.modulationAmount[u];
    const float c = vp.smoothingPerSample;
    float state = vp.gainState[u][v];
    if (mod != nullptr && mod->samples != nullptr && mod->staticFlag == 0) {
        const float* m = mod->samples;
        for (int64_t k = 0; k < n; ++k) {
            const float target = sign * std::max(level + amount * m[k], 0.0f);
            state += (target - state) * c;
            out[k] = state * x[k];
        }
    } else {
        const float target = mod != nullptr && mod->samples != nullptr
            ? sign * std::max(level + amount * mod->samples[0], 0.0f)
            : sign * level;
        if (std::fabs(state - target) > kSettled) {
            for (int64_t k = 0; k < n; ++k) {
                state += (target - state) * c;
                out[k] = state * x[k];
            }
        } else {
            state = target;
            // (Four products at a time, each as target x input: the same bits in either order.)
            if (n == kBlockLength)
                VectorOps::ScaleKnown<kBlockLength>(out, x, target);
            else
                VectorOps::Scale(out, x, target, n);
        }
    }
    // A non-finite input must not poison the gain for good.
    vp.gainState[u][v] = std::isfinite(state) ? state : 0.0f;
}

bool VoltageProcessor::HoldsItsBlock(const VoltageProcessor& vp, int64_t u, int64_t v, const bool* needed)
{
    using VectorOps::SameBits;
    const JackRecord* in = Feed(vp.input[u], v);
    if (vp.link[u] != 0 || in == nullptr || in->samples == nullptr || in->staticFlag == 0)
        return false;
    // The units after it that would add into it as their chain head.
    for (int64_t w = u + 1; w < kUnits && needed[w] && vp.link[w] != 0; ++w) {
        const JackRecord* added = Feed(vp.input[w], v);
        if (vp.voiceState[w][v] == kVoiceActive && added != nullptr && added->samples != nullptr)
            return false;
    }
    const JackRecord* mod = Feed(vp.modulation[u], v);
    const bool modulated = mod != nullptr && mod->samples != nullptr;
    if (modulated && mod->staticFlag == 0)
        return false;
    // The target as ComputeUnitVoice makes it, already reached.
    const float target = modulated ? vp.sign[u] * std::max(vp.level[u] + vp.modulationAmount[u] * mod->samples[0], 0.0f)
                                   : vp.sign[u] * vp.level[u];
    if (!std::isfinite(target) || !SameBits(vp.gainState[u][v], target))
        return false;
    const int64_t n = vp.blockLength;
    if (!(n == kBlockLength ? VectorOps::AllSameBits(in->samples, kBlockLength) : VectorOps::AllSameBits(in->samples, n)))
        return false;
    // The block each sample of which is the target times the input, then lagged.
    const float product = target * in->samples[0];
    float value = product;
    if (vp.lagTime[u] != 0.0f) {
        const float y = vp.lagState[u][v];
        if (!SameBits(y + (product - y) * vp.lagCoefficient[u], y))
            return false;
        value = y;
    }
    // (A jack whose last block was left as it was still holds one value throughout.)
    const JackRecord& jack = vp.output[u][v];
    const float* held = jack.samples - jack.history;
    return std::isfinite(value) && SameBits(held[0], value)
        && ((vp.heldVoices[u] >> v & 1) != 0 || VectorOps::AllSameBits(held, jack.history + n));
}


bool VoltageProcessor::ProcessUnfedLink(VoltageProcessor& vp, int64_t u, uint64_t& zeroed)
{
    // Every sounding voice's jack +0 throughout, every idle one's cleared: nothing to write.
    const uint64_t all = vp.voiceCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << vp.voiceCount) - 1;
    const uint64_t on = vp.activeVoices[u] & all;
    if ((on & ~vp.zeroVoices[u]) == 0 && (all & ~on & ~vp.cleanVoices[u]) == 0) {
        zeroed = on;
        return false;
    }
    bool wrote = false;
    uint64_t clean = 0;
    const int64_t n = vp.blockLength;
    JackBank& jacks = vp.output[u];
    for (int64_t v = 0; v < vp.voiceCount; ++v) {
        JackRecord& jack = jacks[v];
        const uint64_t bit = uint64_t{1} << v;
        if (vp.voiceState[u][v] != kVoiceActive) {
            wrote |= QuietIdleVoice(vp, u, v, jack);
            clean |= bit;
            continue;
        }
        if ((vp.zeroVoices[u] & bit) != 0) { // +0 over +0
            zeroed |= bit;
            continue;
        }
        jack.ShiftHistory();
        std::fill(jack.samples, jack.samples + n, 0.0f);
        wrote = true;
        if (VectorOps::AllPlusZero(jack.samples - jack.history, jack.history + n))
            zeroed |= bit;
    }
    vp.cleanVoices[u] = clean;
    return wrote;
}

void VoltageProcessor::Process(VoltageProcessor& vp)
{
    const int64_t n = vp.blockLength;
    // A unit is needed only where a unit at or before it is in use: with none
    // in use none is needed, and a pass after a pass of that kind writes the
    // same flags, chain heads and (already zero) outputs again.
    int64_t anyInUse = 0;
    for (int64_t u = 0; u < kUnits; ++u)
        anyInUse |= vp.inUse[u];
    if (anyInUse == 0 && vp.resting != 0) {
        vp.settled = 1;
        return;
    }
    bool needed[kUnits];
    bool anyNeeded = false;
    for (int64_t u = 0; u < kUnits; ++u) {
        needed[u] = IsNeeded(vp, u);
        anyNeeded = anyNeeded || needed[u];
    }
    bool settled = vp.resting == (anyNeeded ? 0 : 1);
    vp.resting = anyNeeded ? 0 : 1;
    uint64_t held[kUnits] = {}; // bit v: the voice's block left as it was (no lag to run either)
    uint64_t active[kUnits] = {}; // bit v: the voice sounds in the unit
    // The linked units no voice feeds, without a lag: each block of theirs writes +0.
    bool unfedLink[kUnits] = {};
    for (int64_t u = 1; u < kUnits; ++u)
        unfedLink[u] = needed[u] && vp.link[u] != 0 && vp.lagTime[u] == 0.0f && vp.heldSkip != 0 && !UnitFed(vp, u);

    for (int64_t u = 0; u < kUnits; ++u) {
        JackBank& jacks = vp.output[u];
        if (!needed[u]) {
            vp.heldVoices[u] = 0;
            vp.zeroVoices[u] = 0;
            vp.cleanVoices[u] = 0;
            if (vp.needsClear[u] != 0) {
                vp.needsClear[u] = 0;
                settled = false;
                for (int64_t v = 0; v < vp.voiceCount; ++v) {
                    jacks[v].Zero();
                    vp.gainState[u][v] = vp.level[u];
                }
            }
            for (int64_t v = 0; v < kMaxVoices; ++v) {
                vp.chainHead[v] = &jacks[v];
                jacks[v].staticFlag = 1;
            }
            continue;
        }
        vp.needsClear[u] = 1;
        const float amountWas = vp.modulationAmount[u];
        vp.modulationAmount[u] += (vp.modulationTarget[u] - vp.modulationAmount[u]) * vp.smoothingPerBlock;
        settled = settled && VectorOps::SameBits(vp.modulationAmount[u], amountWas);
        if (unfedLink[u]) {
            uint64_t zeroed = 0;
            const uint64_t wasZero = vp.zeroVoices[u];
            if (ProcessUnfedLink(vp, u, zeroed))
                settled = false;
            vp.heldBlocks += __builtin_popcountll(zeroed & wasZero);
            vp.heldVoices[u] = 0;
            vp.zeroVoices[u] = zeroed;
            continue;
        }
        // The units linked after this one into its chain all unfed: none adds into it.
        bool nothingAdds = true;
        for (int64_t w = u + 1; w < kUnits && needed[w] && vp.link[w] != 0; ++w)
            nothingAdds = nothingAdds && unfedLink[w];
        using VectorOps::SameBits;
        const UnitValues values{
            vp.sign[u], vp.level[u], vp.modulationAmount[u], vp.lagTime[u], vp.lagCoefficient[u], vp.link[u]};
        const UnitValues& was = vp.heldValues[u];
        // The voices held on the last block hold again while all they were found from stands.
        const bool steady = vp.heldSkip != 0 && vp.heldVoices[u] != 0 && values.link == 0 && was.link == 0
            && SameBits(values.sign, was.sign) && SameBits(values.level, was.level)
            && SameBits(values.amount, was.amount) && SameBits(values.lagTime, was.lagTime)
            && SameBits(values.lagCoefficient, was.lagCoefficient) && nothingAdds;
        vp.heldValues[u] = values;
        // (Found once for the unit: a slot array whose voice 0 shares its jack feeds every voice from it.)
        const JackRecord* sharedIn = SharedSource(vp.input[u]);
        const JackRecord* sharedMod = SharedSource(vp.modulation[u]);
        {
            // Every sounding voice held on the last block and holding again, every idle one's jack
            // cleared: the unit's block leaves its jacks as they are.
            const uint64_t all = vp.voiceCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << vp.voiceCount) - 1;
            const uint64_t on = vp.activeVoices[u] & all;
            if (steady && sharedIn == nullptr && sharedMod == nullptr && (on & ~vp.heldVoices[u]) == 0
                && (all & ~on & ~vp.cleanVoices[u]) == 0 && AllHoldAgain(vp, u, on, &jacks[0])) {
                held[u] = active[u] = on;
                vp.heldVoices[u] = on;
                vp.heldBlocks += __builtin_popcountll(on);
                vp.zeroVoices[u] = 0;
                continue;
            }
        }
        uint64_t clean = 0;
        for (int64_t v = 0; v < vp.voiceCount; ++v) {
            JackRecord& jack = jacks[v];
            const uint64_t bit = uint64_t{1} << v;
            if (vp.voiceState[u][v] != kVoiceActive) {
                if (QuietIdleVoice(vp, u, v, jack))
                    settled = false;
                clean |= bit;
                continue;
            }
            active[u] |= bit;
            const JackRecord* in = sharedIn != nullptr ? sharedIn : vp.input[u][v];
            const bool unfed = in == nullptr || in->samples == nullptr;
            if (steady && !unfed && (vp.heldVoices[u] & bit) != 0
                && HoldsAgain(vp, u, v, in, sharedMod != nullptr ? sharedMod : vp.modulation[u][v])) {
                jack.staticFlag = 1;
                vp.chainHead[v] = &jack;
                held[u] |= bit;
                continue;
            }
            if (vp.heldSkip != 0 && HoldsItsBlock(vp, u, v, needed)) {
                jack.staticFlag = 1;
                vp.chainHead[v] = &jack;
                held[u] |= bit;
                const JackRecord* mod = Feed(vp.modulation[u], v);
                vp.heldInput[u][v] = in;
                vp.heldModulation[u][v] = mod;
                vp.heldModulationValue[u][v] = mod != nullptr && mod->samples != nullptr ? mod->samples[0] : 0.0f;
                continue;
            }
            settled = false;
            jack.ShiftHistory();
            if (unfed) {
                std::fill(jack.samples, jack.samples + n, 0.0f);
                if (vp.link[u] == 0) {
                    vp.chainHead[v] = &jack;
                    jack.staticFlag = 1;
                }
                continue;
            }
            jack.staticFlag = in->staticFlag;
            ComputeUnitVoice(vp, u, v);
            JackRecord* head = vp.chainHead[v];
            if (vp.link[u] != 0 && head != nullptr && head != &jack && head->samples != nullptr) {
                if (head->staticFlag == 1)
                    head->staticFlag = in->staticFlag;
                for (int64_t k = 0; k < n; ++k)
                    head->samples[k] += jack.samples[k];
            } else {
                vp.chainHead[v] = &jack;
            }
        }
        vp.heldVoices[u] = held[u];
        vp.heldBlocks += __builtin_popcountll(held[u]);
        vp.zeroVoices[u] = 0;
        vp.cleanVoices[u] = clean;
    }

    for (int64_t u = 0; u < kUnits; ++u) {
        if (!needed[u] || vp.lagTime[u] == 0.0f)
            continue;
        // Four voices' lags side by side, and four such groups at a time:
        // each voice's chain in its own order, their latencies overlapping.
        const float c = vp.lagCoefficient[u];
        int64_t voices[kMaxVoices];
        int64_t count = 0;
        for (uint64_t lagged = active[u] & ~held[u]; lagged != 0; lagged &= lagged - 1)
            voices[count++] = __builtin_ctzll(lagged);
        settled = settled && count == 0;
        for (int64_t first = 0; first < count; first += kLagLanes * kLagGroups)
            RunLags(vp, u, voices + first, std::min(kLagLanes * kLagGroups, count - first), c);
    }
    vp.settled = settled ? 1 : 0;
}

void VoltageProcessor::Silence(VoltageProcessor& vp)
{
    vp.settled = 0;
    for (int64_t u = 0; u < kUnits; ++u) {
        vp.output[u].ZeroAll();
        vp.heldVoices[u] = 0;
        vp.zeroVoices[u] = 0;
        vp.cleanVoices[u] = 0;
        vp.modulationAmount[u] = 0.0f;
        for (int64_t v = 0; v < kMaxVoices; ++v)
            vp.gainState[u][v] = vp.lagState[u][v] = 0.0f;
    }
}

void VoltageProcessor::Free(VoltageProcessor& vp)
{
    for (JackBank& bank : vp.output)
        bank.Free();
}

} // namespace Ondrel::Processor
