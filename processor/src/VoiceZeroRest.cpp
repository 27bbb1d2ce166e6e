#include "VoiceZeroRest.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Ondrel::Processor {

namespace {

// The samples at a replay's start that hold what the cleared rings and
// input delay put there: the look-ahead already rendered, twice over.
constexpr int64_t kFirstSamples = 2 * Oscillator::kLookAhead + Filter::kInputDelay + 2 * kBlockLength;
constexpr int64_t kShortestReplay = 1024;

int64_t ReplaySamples(const Filter& f)
{
    const int64_t settling = Filter::SettlingSamples(f, 0);
    if (settling > VoiceZeroRest::kLongestReplay)
        return settling;
    return std::max(settling + kFirstSamples, kShortestReplay);
}

// The ring entries that keep the newest state at least `replay` samples
// old among them: kept every kKeepEvery blocks, it lies at most
// (blocks - 1) / kKeepEvery entries behind the newest, `blocks` the replay's
// length in blocks (rounded up).
constexpr int64_t EntriesBehind(int64_t replay)
{
    const int64_t blocks = (replay + kBlockLength - 1) / kBlockLength;
    return (blocks - 1 + VoiceZeroRest::kKeepEvery - 1) / VoiceZeroRest::kKeepEvery;
}
static_assert(EntriesBehind(VoiceZeroRest::kLongestReplay) < VoiceZeroRest::kKeptCount, "the ring reaches the longest replay");

int64_t RingEntries(int64_t replay)
{
    return std::clamp<int64_t>(EntriesBehind(replay) + 2, 1, VoiceZeroRest::kKeptCount);
}

// The VCA's values its rest for voice 0 reads (the amounts first, in the
// order of the finding's inputs).
void VcaValues(const Vca& vca, float (&values)[VoiceZeroRest::kVcaValues])
{
    const float all[] = {vca.am1Amount, vca.am2Amount, vca.audio1Amount, vca.audio2Amount, vca.smoothing,
        vca.am1Glides.amount, vca.am1Glides.state[0], vca.am1Glides.input[0], vca.am1Glides.target[0],
        vca.am2Glides.amount, vca.am2Glides.state[0], vca.am2Glides.input[0], vca.am2Glides.target[0]};
    static_assert(std::size(all) == VoiceZeroRest::kVcaValues);
    std::copy(std::begin(all), std::end(all), values);
}

} // namespace

bool VoiceZeroRest::OscillatorUsed(const Oscillator& osc)
{
    const Oscillator::Voice& v = osc.voices[0];
    return osc.active != 0 && v.voiceState == kVoiceActive
        && (v.sawCount != 0 || v.pulseCount != 0 || v.sineCount != 0 || v.triangleCount != 0 || v.syncCount != 0);
}

bool VoiceZeroRest::Holds(const EngineModules& m, uint64_t cableGeneration, uint64_t valuesGeneration) const
{
    const Filter& f = m.filter;
    if (f.voiceState[0] != kVoiceActive)
        return false;
    // Every voice module learns each voice's state at once: the filter's tell.
    for (int64_t v = 1; v < f.voiceCount; ++v)
        if (f.voiceState[v] == kVoiceActive)
            return false;
    if (mResting != 0) {
        // The patch is as the rest found it (the cables, and the voice's own
        // state frozen but for its phase machinery): only the played-from
        // values and the held inputs can have moved.
        if (cableGeneration != mCableGeneration)
            return false;
        // Values found the same and not changed since need no second look.
        const bool valuesStand = valuesGeneration == mValuesChecked;
        if (!valuesStand && !Filter::SameValues(f, 0, mStart.filter))
            return false;
        for (int64_t k = 0; k < mHeldCount; ++k) {
            // A source the engine fills with a constant: its fill knows.
            const bool holds = mHeldFills[k] != nullptr
                ? mHeldFills[k]->Holds(mHeldValues[k])
                : mHeld[k]->HoldsOneValue() && VectorOps::SameBits(mHeld[k]->samples[0], mHeldValues[k]);
            if (!holds)
                return false;
        }
        for (int64_t i = 0; i < EngineModules::kOscillatorCount && !valuesStand; ++i)
            if (mUsed[i] != 0 && !Oscillator::SameValues(m.oscillators[i], 0, mStart.oscillators[i]))
                return false;
        return true;
    }
    // The replay a rest needs is worked out as it begins: the cutoff and
    // resonance it comes from hold while it lasts.
    if (!Filter::PlainLadder(f, 0) || ReplaySamples(f) > kLongestReplay)
        return false;
    // The filter hears nothing but voice 0's oscillators, which feed nothing else.
    int64_t heard[EngineModules::kOscillatorCount] = {};
    for (int64_t k = 0; k < Filter::kAudioInputs; ++k) {
        const JackRecord* in = JackRecord::Source(f.audio[k], 0);
        if (in == nullptr)
            continue;
        bool known = false;
        for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i) {
            const Oscillator& osc = m.oscillators[i];
            if (in == &osc.sawJack[0] || in == &osc.pulseJack[0]) {
                ++heard[i];
                known = true;
            }
        }
        if (!known && in->samples != nullptr && f.audioAmounts[k] != 0.0f)
            return false;
    }
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i) {
        const Oscillator& osc = m.oscillators[i];
        if (osc.active == 0)
            continue;
        for (int64_t v = 1; v < osc.voiceCount; ++v)
            if (osc.voices[v].voiceState == kVoiceActive)
                return false;
        if (OscillatorUsed(osc)
            && (!Oscillator::PlainVoice(osc, 0) || osc.voices[0].sawCount + osc.voices[0].pulseCount != heard[i]))
            return false;
    }
    return true;
}

// `whole` false (a ring entry): the moving states alone. The values and held
// inputs stand as at the rest's start while it lasts (each rested block finds
// the values the same and every held source holding the value it held then,
// the patch as it was; a still block changes none of them): Stop takes them
// from `mStart`.
void VoiceZeroRest::Keep(const EngineModules& m, Kept& kept, bool whole) const
{
    kept.block = mBlock;
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i) {
        if (mUsed[i] == 0)
            continue;
        if (whole)
            Oscillator::KeepVoice(m.oscillators[i], 0, kept.oscillators[i]);
        else
            Oscillator::KeepState(m.oscillators[i], 0, kept.oscillators[i]);
    }
    if (whole)
        Filter::KeepVoice(m.filter, 0, kept.filter);
    else
        Filter::KeepState(m.filter, 0, kept.filter);
}

void VoiceZeroRest::KeepHeldSources(const EngineModules& m, const Sources& engine)
{
    // Each source once, however many inputs read it.
    mHeldCount = 0;
    mHeldAllFilled = 1;
    const auto add = [&](const JackRecord* in) {
        if (in == nullptr || std::find(mHeld, mHeld + mHeldCount, in) != mHeld + mHeldCount)
            return;
        const HeldFill* fill = nullptr;
        for (const EngineOutput* output : engine.constants)
            if (fill == nullptr && output != nullptr)
                fill = output->FillOf(in);
        mHeld[mHeldCount] = in;
        mHeldFills[mHeldCount] = fill;
        mHeldAllFilled = fill != nullptr ? mHeldAllFilled : 0;
        mHeldValues[mHeldCount++] = in->samples[0];
    };
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i) {
        if (mUsed[i] == 0)
            continue;
        const JackRecord* sources[Oscillator::kFmInputs + 1];
        Oscillator::HeldSources(m.oscillators[i], 0, sources);
        for (const JackRecord* in : sources)
            add(in);
    }
    const JackRecord* sources[Filter::kFmInputs];
    Filter::HeldSources(m.filter, 0, sources);
    for (const JackRecord* in : sources)
        add(in);
}

void VoiceZeroRest::FindVca(const Vca& vca, VcaFinding& finding)
{
    finding.inputs[0] = JackRecord::Source(vca.am1, 0);
    finding.inputs[1] = JackRecord::Source(vca.am2, 0);
    finding.inputs[2] = vca.audio1[0];
    finding.inputs[3] = vca.audio2[0];
    VcaValues(vca, finding.values);
    finding.flags[0] = static_cast<int32_t>(vca.am1Exponential);
    finding.flags[1] = static_cast<int32_t>(vca.am2Exponential);
    finding.flags[2] = 0;
}

namespace {

// The envelopes (bit e) whose outputs `jack` is one of.
unsigned EnvelopeOf(const EngineModules& m, const JackRecord* jack)
{
    const Envelope* envelopes[2] = {&m.adsr, &m.ar};
    unsigned bits = 0;
    for (unsigned e = 0; e < 2; ++e)
        if (jack >= envelopes[e]->output && jack < envelopes[e]->output + kMaxVoices)
            bits |= 1u << e;
    return bits;
}

} // namespace

int64_t VoiceZeroRest::UnitOf(const VoltageProcessor& vp, const JackRecord* jack)
{
    for (int64_t u = 0; u < VoltageProcessor::kUnits; ++u)
        if (vp.output[u].IsAllocated() && jack == &vp.output[u][0])
            return u;
    return -1;
}

bool VoiceZeroRest::FindUnit(const EngineModules& m, int64_t unit, const Sources& sources,
    UnitFinding (&findings)[kMaxUnitFindings], int64_t& count, unsigned& envelopes)
{
    const VoltageProcessor& vp = m.voltageProcessor;
    for (int64_t k = 0; k < count; ++k)
        if (findings[k].unit == unit)
            return true; // found already
    if (count == kMaxUnitFindings || !VoltageProcessor::HoldsNext(vp, unit, 0))
        return false;
    UnitFinding& finding = findings[count++];
    finding.unit = unit;
    for (int64_t k = 0; k < 2; ++k) {
        const JackRecord* in = VoltageProcessor::Source(vp, unit, 0, k == 1);
        finding.sources[k] = in;
        finding.fills[k] = nullptr;
        finding.values[k] = 0.0f;
        if (in == nullptr || in->samples == nullptr)
            continue;
        if (const unsigned bits = EnvelopeOf(m, in); bits != 0) {
            envelopes |= bits;
            continue;
        }
        // Another unit's voice-0 jack: it stands where that unit's block does.
        if (const int64_t source = UnitOf(vp, in); source >= 0) {
            if (!FindUnit(m, source, sources, findings, count, envelopes))
                return false;
            continue;
        }
        const HeldFill* fill = nullptr;
        for (const EngineOutput* output : sources.constants)
            if (fill == nullptr && output != nullptr)
                fill = output->FillOf(in);
        if (fill == nullptr || !fill->Holds(in->samples[0]))
            return false;
        finding.fills[k] = fill;
        finding.values[k] = in->samples[0];
    }
    return true;
}

namespace {

// Whether a module that runs after the rest is decided, before the VCA, writes `jack`: its samples
// there are last block's.
bool WrittenAfterTheFinding(const EngineModules& m, const JackRecord* jack)
{
    const auto within = [jack](const JackRecord (&jacks)[kMaxVoices]) {
        return jack >= &jacks[0] && jack < &jacks[0] + kMaxVoices;
    };
    for (const Oscillator& osc : m.oscillators)
        if (within(osc.sawJack) || within(osc.pulseJack) || within(osc.triangleJack) || within(osc.sineJack)
            || within(osc.syncJack))
            return true;
    const JackBank* banks[] = {&m.noise.output, &m.ringModulator.output, &m.sampleHold.held, &m.sampleHold.clock,
        &m.electronicSwitch.output, &m.follower.output};
    for (const JackBank* bank : banks)
        if (bank->Owns(jack))
            return true;
    for (const JackBank& bank : m.voltageProcessor.output)
        if (bank.Owns(jack))
            return true;
    return within(m.filter.output) || within(m.vca.output);
}

} // namespace

bool VoiceZeroRest::VcaInputsKnown(const EngineModules& m, const Sources& sources)
{
    const Vca& vca = m.vca;
    const JackRecord* inputs[4] = {JackRecord::Source(vca.am1, 0), JackRecord::Source(vca.am2, 0), vca.audio1[0],
        vca.audio2[0]};
    const float amounts[4] = {vca.am1Amount, vca.am2Amount, vca.audio1Amount, vca.audio2Amount};
    UnitFinding findings[kMaxUnitFindings];
    int64_t count = 0;
    unsigned envelopes = 0;
    for (int64_t k = 0; k < 4; ++k) {
        const JackRecord* in = inputs[k];
        // The resting ladder's output is the rest's own input.
        if (in == nullptr || in->samples == nullptr || amounts[k] == 0.0f || in == &m.filter.output[0])
            continue;
        if (const int64_t unit = UnitOf(m.voltageProcessor, in); unit >= 0) {
            if (!FindUnit(m, unit, sources, findings, count, envelopes))
                return false;
            continue;
        }
        if (WrittenAfterTheFinding(m, in))
            return false;
    }
    return (envelopes & ~LeftOut(sources)) == 0;
}

// Keeps what the VCA's rest for voice 0, just found true, read: it holds
// while all of that is as it was and each input it reads is left alone
// (the resting filter's output; an envelope left out, checked each block;
// a voltage processor unit holding on sources that stand); any other input
// is looked at again.
void VoiceZeroRest::KeepVca(const EngineModules& m, const Sources& sources)
{
    FindVca(m.vca, mVca);
    mVcaKnown = 1;
    mVcaEnvelopes = 0;
    mVcaUnitCount = 0;
    for (int64_t k = 0; k < 4; ++k) {
        const JackRecord* in = mVca.inputs[k];
        if (in == nullptr || in->samples == nullptr || mVca.values[k] == 0.0f || in == &m.filter.output[0])
            continue;
        if (const unsigned bits = EnvelopeOf(m, in); bits != 0) {
            mVcaEnvelopes |= bits;
            continue;
        }
        const int64_t unit = UnitOf(m.voltageProcessor, in);
        if (unit < 0 || !FindUnit(m, unit, sources, mVcaUnits, mVcaUnitCount, mVcaEnvelopes))
            mVcaKnown = 0;
    }
}

bool VoiceZeroRest::VcaStillRests(const EngineModules& m, const Sources& sources) const
{
    const Vca& vca = m.vca;
    if (mVcaKnown == 0 || vca.inUse == 0 || vca.voiceState[0] != kVoiceActive || vca.mayRest[0] == 0)
        return false;
    if ((mVcaEnvelopes & ~LeftOut(sources)) != 0)
        return false;
    for (int64_t k = 0; k < mVcaUnitCount; ++k) {
        const UnitFinding& unit = mVcaUnits[k];
        if (!VoltageProcessor::HoldsNext(m.voltageProcessor, unit.unit, 0))
            return false;
        for (int64_t s = 0; s < 2; ++s)
            if (VoltageProcessor::Source(m.voltageProcessor, unit.unit, 0, s == 1) != unit.sources[s]
                || (unit.fills[s] != nullptr && !unit.fills[s]->Holds(unit.values[s])))
                return false;
    }
    float values[kVcaValues];
    VcaValues(vca, values);
    return std::memcmp(values, mVca.values, sizeof values) == 0 && JackRecord::Source(vca.am1, 0) == mVca.inputs[0]
        && JackRecord::Source(vca.am2, 0) == mVca.inputs[1] && vca.audio1[0] == mVca.inputs[2]
        && vca.audio2[0] == mVca.inputs[3] && vca.am1Exponential == mVca.flags[0]
        && vca.am2Exponential == mVca.flags[1];
}

void VoiceZeroRest::SetFlags(EngineModules& m, int64_t on) const
{
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i)
        Oscillator::SetPhaseOnly(m.oscillators[i], 0, mUsed[i] != 0 && on != 0);
    m.filter.resting[0] = on;
}

void VoiceZeroRest::BeforeBlock(EngineModules& m, bool vcaRested, uint64_t cableGeneration, const Sources& sources)
{
    // A patch found unfit is looked at again a few blocks later only: a
    // rest that begins a little later leaves the sound as it is.
    if (mResting == 0 && mRetryIn > 0) {
        --mRetryIn;
        return;
    }
    bool vcaRests = vcaRested && mResting != 0 && VcaStillRests(m, sources);
    if (vcaRested && !vcaRests) {
        // (The modules that run after this leave last block's samples in their jacks: read only
        // where they stand.)
        vcaRests = Vca::WillRest(m.vca, 0) && VcaInputsKnown(m, sources);
        mVcaKnown = 0;
        if (vcaRests && mResting != 0)
            KeepVca(m, sources);
    }
    const bool holds = vcaRests && Holds(m, cableGeneration, sources.valuesGeneration);
    mValuesChecked = holds ? sources.valuesGeneration : 0;
    if (mResting == 0 && !holds && vcaRested)
        mRetryIn = kRetryEvery;
    if (mResting != 0 && !holds)
        Stop(m);
    if (mResting == 0 && holds) {
        mResting = 1;
        mBlock = 0;
        mCableGeneration = cableGeneration;
        mReplay = ReplaySamples(m.filter);
        mRingCount = RingEntries(mReplay);
        for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i)
            mUsed[i] = OscillatorUsed(m.oscillators[i]) ? 1 : 0;
        Keep(m, mStart, true);
        KeepHeldSources(m, sources);
        KeepVca(m, sources);
        SetFlags(m, 1);
    }
    mStillHolds = 0;
    if (mResting == 0)
        return;
    mStillHolds = mHeldAllFilled != 0 && mVcaKnown != 0 ? 1 : 0;
    RestBlock(m);
}

// In a still block the fills are not written, the VCA's values and inputs
// stand (its resting voice leaves its glides alone), as do the patch, the
// voices' states and, with the values generation, voice 0's values: of
// BeforeBlock's checks only the envelopes left out can differ.
void VoiceZeroRest::BeforeStillBlock(
    EngineModules& m, bool vcaRested, uint64_t cableGeneration, const Sources& sources)
{
    if (!StillBlockMovesOn(vcaRested, sources)) {
        BeforeBlock(m, vcaRested, cableGeneration, sources);
        return;
    }
    RestBlock(m);
}

void VoiceZeroRest::KeepInRing(const EngineModules& m)
{
    Keep(m, mRing[(mBlock / kKeepEvery) % mRingCount], false);
}

void VoiceZeroRest::Stop(EngineModules& m)
{
    if (mResting == 0)
        return;
    // The newest kept state far enough back; else the rest's start.
    const int64_t needed = mReplay;
    const Kept* from = &mStart;
    const int64_t newest = (mBlock - 1) / kKeepEvery;
    for (int64_t index = newest; index >= 0 && index > newest - mRingCount; --index) {
        const Kept& kept = mRing[index % mRingCount];
        if (index > 0 && (mBlock - kept.block) * kBlockLength >= needed) {
            from = &kept;
            break;
        }
    }
    const bool fromStart = from == &mStart;

    Kept live;
    Keep(m, live, true);
    SetFlags(m, 0);
    // The state kept then, the values and held inputs of the rest's start.
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i)
        if (mUsed[i] != 0)
            Oscillator::RestoreVoice(m.oscillators[i], 0, from->oscillators[i], mStart.oscillators[i], !fromStart);
    Filter::RestoreVoice(m.filter, 0, from->filter, mStart.filter, !fromStart);
    // The blocks again, their static inputs as they were then (put back in
    // the reverse order, should two inputs read one source).
    Oscillator::HeldInputs oscillatorInputs[EngineModules::kOscillatorCount];
    Filter::HeldInputs filterInputs;
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i)
        if (mUsed[i] != 0)
            Oscillator::PutHeldInputs(m.oscillators[i], 0, mStart.oscillators[i].heldInputs, oscillatorInputs[i]);
    Filter::PutHeldInputs(m.filter, 0, mStart.filter.heldInputs, filterInputs);
    for (int64_t block = from->block; block < mBlock; ++block) {
        for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i)
            if (mUsed[i] != 0)
                Oscillator::ProcessVoice(m.oscillators[i], 0);
        Filter::ProcessVoice(m.filter, 0);
    }
    Filter::TakeBackHeldInputs(m.filter, 0, filterInputs);
    for (int64_t i = EngineModules::kOscillatorCount - 1; i >= 0; --i)
        if (mUsed[i] != 0)
            Oscillator::TakeBackHeldInputs(m.oscillators[i], 0, oscillatorInputs[i]);
    // Values that moved at this block are the live ones again.
    bool same = true;
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i) {
        if (mUsed[i] == 0)
            continue;
        Oscillator::RestoreValues(m.oscillators[i], 0, live.oscillators[i]);
        same = same && Oscillator::SameVoice(m.oscillators[i], 0, live.oscillators[i]);
    }
    Filter::RestoreValues(m.filter, 0, live.filter);
    same = same && Filter::SameVoice(m.filter, 0, live.filter);
    ++mCounts.replays;
    mCounts.fromStart += fromStart ? 1 : 0;
    mCounts.longestReplay = std::max(mCounts.longestReplay, (mBlock - from->block) * kBlockLength);
    if (!same)
        ++mCounts.mismatches;
    mResting = 0;
    mVcaKnown = 0;
    mStillHolds = 0;
}

void VoiceZeroRest::Drop(EngineModules& m)
{
    if (mResting != 0)
        SetFlags(m, 0);
    mResting = 0;
    mVcaKnown = 0;
    mStillHolds = 0;
}

} // namespace Ondrel::Processor
