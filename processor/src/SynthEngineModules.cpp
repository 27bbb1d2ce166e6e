// The engine's calls into its modules, one hook per role, in the order the
// engine makes them.
#include "SynthEngine.h"

#include "modules/patching/PatchBay.h"

#include <algorithm>
#include <iterator>

namespace Ondrel::Processor {

namespace {
constexpr int64_t kOscillatorSetUp = 2;
constexpr int64_t kFilterSetUp = 3;
constexpr int64_t kEnvelopeSetUp = Envelope::kSetUpFromEngine;
// Each Init below is given this rate, whatever the host runs at. ModulesSampleRate hands the
// modules the real rate later, so code that depends on the rate must not take its values from
// construction.
constexpr int kConstructionRate = 44100;
constexpr int64_t kSequencerSetUpCount = 16; // the sequencer is built for 16, not for the voice count
// Declared ahead because SilenceModules and ModulesSampleRate call it before its body appears
// further down. Both places are in this translation unit's unnamed namespace, so they name the
// same function.
void ResetEnvelopeVoices(EngineModules& m);

// The small per-voice modules of the patch, for what the engine does to
// all of them alike.
template <typename Modules, typename Visit>
void ForEachPatchModule(Modules& m, Visit visit)
{
    // The sample and hold comes up twice with the same frame, once for each of its two output
    // banks. A visitor must therefore stand being run twice on one frame, and must not change in
    // the first visit what the second one reads.
    visit(m.follower.frame, m.follower.output);
    visit(m.ringModulator.frame, m.ringModulator.output);
    visit(m.sampleHold.frame, m.sampleHold.held);
    visit(m.sampleHold.frame, m.sampleHold.clock);
    visit(m.electronicSwitch.frame, m.electronicSwitch.output);
    for (auto& gen : m.tracking)
        visit(gen.frame, gen.output);
}

// The ring modulator runs voice by voice: active voices render, the others
// are zeroed once; all are zeroed once when it goes out of use.
void ProcessRingModulator(RingModulator& ring)
{
    // The single clear on going out of use covers kMaxVoices rather than frame.Voices(), so that
    // voices beyond the present count are cleared too. After it, the blocks return here without
    // touching the outputs.
    if (ring.frame.inUse == 0) {
        if (ring.frame.TakeClear())
            for (int64_t v = 0; v < kMaxVoices; ++v)
                RingModulator::ClearVoice(ring, v);
        return;
    }
    for (int64_t v = 0; v < ring.frame.Voices(); ++v) {
        if (ring.frame.voiceState[v] == kVoiceActive)
            RingModulator::ProcessVoice(ring, v);
        else
            RingModulator::ClearVoice(ring, v);
    }
}
} // namespace

// Reads the voice count from mKeyboard, the block and history lengths from mTiming and the curves
// from mTables, so these three must be filled in first. Returns true when every Init returned 0.
bool SynthEngine::InitModules()
{
    // Oscillators 1..3 (set-up 2), filter (3), ADSR and AR (52), VCA,
    // stereo delay, chorus, voltage processor (116), noise (36), ring
    // modulator (35), sample and hold (52), electronic switch (52), tracking
    // generators (36), envelope follower (36), reverb (1), LFO (5),
    // sequencer (19), in this order.
    EngineModules& m = mModules;
    // UpdateVoiceState does not send a state that this record already shows as active. The record
    // is therefore reset together with the modules, which have been told nothing yet.
    std::fill(std::begin(mVoices.sentState), std::end(mVoices.sentState), 0);
    OscillatorControl& oc = m.oscillatorControl;
    oc.tableSize = EngineTables::kLargeSize;
    oc.sine = mTables.Sine().entries;
    oc.pow10 = mTables.Pow10();
    oc.exp4 = mTables.Exp4();
    oc.voiceCount = mKeyboard.voiceCount;
    bool ok = true;
    // The call stands to the left of "&& ok" here and in the lines below, so a failed Init does
    // not short-circuit the later ones: each module gets its Init, and one failure still makes the
    // result false. The oscillators are numbered from 1 here, though the array starts at 0.
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i)
        ok = Oscillator::Init(m.oscillators[i], oc, kConstructionRate, i + 1) == 0 && ok;

    FilterControl& fc = m.filterControl;
    fc.voiceCount = mKeyboard.voiceCount;
    fc.blockLength = mTiming.blockLength;
    fc.historyLength = mTiming.historyLength;
    fc.exp9 = mTables.Exp9();
    fc.exp3 = mTables.Exp3();
    fc.pow10 = mTables.Pow10();
    fc.tan = mTables.Tan();
    fc.sine = mTables.Sine();
    ok = Filter::Init(m.filter, fc, kFilterSetUp, kConstructionRate) == 0 && ok;

    EnvelopeControl& ec = m.envelopeControl;
    ec.voiceCount = mKeyboard.voiceCount;
    ec.blockLength = mTiming.blockLength;
    ec.historyLength = mTiming.historyLength;
    ok = Envelope::Init(m.adsr, ec, kEnvelopeSetUp, kConstructionRate) == 0 && ok;
    ok = Envelope::Init(m.ar, ec, kEnvelopeSetUp, kConstructionRate) == 0 && ok;

    ok = Vca::Init(m.vca, mKeyboard.voiceCount, mTiming.blockLength, mTiming.historyLength, kConstructionRate) == 0
        && ok;
    (void)kOscillatorSetUp;
    ok = StereoDelay::Init(m.delay, kConstructionRate) == 0 && ok;
    m.chorusSetUp = ChorusSetUp{static_cast<float>(kConstructionRate), mTiming.blockLength};
    ok = Chorus::Init(m.chorus, m.chorusSetUp) == 0 && ok;

    const ModuleSetUp setUp{mKeyboard.voiceCount, mTiming.blockLength, mTiming.historyLength};
    VoltageProcessorControl& vc = m.voltageControl;
    vc.voiceCount = setUp.voiceCount;
    vc.blockLength = setUp.blockLength;
    vc.historyLength = setUp.historyLength;
    ok = VoltageProcessor::Init(m.voltageProcessor, vc, VoltageProcessor::kSetUpFromEngine, kConstructionRate) == 0
        && ok;
    ok = NoiseGenerator::Init(m.noise, setUp, NoiseGenerator::kSetUpFromEngine, kConstructionRate) == 0 && ok;
    ok = RingModulator::Init(m.ringModulator, setUp, kConstructionRate) == 0 && ok;
    ok = SampleAndHold::Init(m.sampleHold, setUp, kConstructionRate) == 0 && ok;
    ok = ElectronicSwitch::Init(m.electronicSwitch, setUp, kConstructionRate) == 0 && ok;
    for (TrackingGenerator& gen : m.tracking)
        ok = TrackingGenerator::Init(gen, setUp, kConstructionRate) == 0 && ok;
    ok = EnvelopeFollower::Init(m.follower, setUp, kConstructionRate) == 0 && ok;
    ok = Reverb::Init(m.reverb, setUp, Reverb::kSetUpFromEngine, kConstructionRate) == 0 && ok;
    LfoControl& lc = m.lfoControl;
    lc.voiceCount = setUp.voiceCount;
    lc.blockLength = setUp.blockLength;
    lc.historyLength = setUp.historyLength;
    lc.sineTableSize = EngineTables::kLargeSize;
    lc.sine = mTables.Sine().entries;
    ok = Lfo::Init(m.lfo, lc, Lfo::kSetUpFromEngine, kConstructionRate) == 0 && ok;
    SequencerControl& sc = m.sequencerControl;
    // The difference from the other modules lasts until the first SetModuleVoiceCount, which sends
    // the sequencer the engine's voice count like the rest.
    sc.voiceCount = kSequencerSetUpCount;
    sc.blockLength = setUp.blockLength;
    sc.historyLength = setUp.historyLength;
    ok = Sequencer::Init(m.sequencer, sc, Sequencer::kSetUpFromEngine, kConstructionRate) == 0 && ok;
    return ok;
}

// Has a Free for each module that InitModules sets up, so a module added there needs its line here
// as well. InitModules goes on after a failure, which means that the remaining modules may have
// been set up even when it returned false.
void SynthEngine::FreeModules()
{
    EngineModules& m = mModules;
    Filter::Free(m.filter);
    for (Oscillator& osc : m.oscillators)
        Oscillator::Free(osc);
    Envelope::Free(m.adsr);
    Envelope::Free(m.ar);
    Vca::Free(m.vca);
    VoltageProcessor::Free(m.voltageProcessor);
    NoiseGenerator::Free(m.noise);
    Lfo::Free(m.lfo);
    Reverb::Free(m.reverb);
    Sequencer::Free(m.sequencer);
    EnvelopeFollower::Free(m.follower);
    RingModulator::Free(m.ringModulator);
    SampleAndHold::Free(m.sampleHold);
    ElectronicSwitch::Free(m.electronicSwitch);
    for (TrackingGenerator& gen : m.tracking)
        TrackingGenerator::Free(gen);
    StereoDelay::Free(m.delay);
    Chorus::Free(m.chorus);
}

void SynthEngine::ReadModuleUse() {}

// Runs before ProcessVoiceModules in a block, because the envelopeLeftOut flags written here tell
// that method which envelopes stood. In a still block the choices come from mStill, as
// ControlModulesStill found them; otherwise they are made afresh for each envelope. The LFO runs
// either way.
void SynthEngine::ProcessControlModules(bool still)
{
    Lfo::Process(mModules.lfo);
    if (still && mStill.sequencerRests != 0)
        ++mModules.sequencer.restedBlocks;
    else
        RunSequencer();
    Envelope* envelopes[2] = {&mModules.adsr, &mModules.ar};
    for (int64_t e = 0; e < 2; ++e) {
        Envelope& envelope = *envelopes[e];
        // Still: left out as found, or out of use (its block does nothing).
        const bool leftOut = still ? mStill.envelopeLeftOut[e] != 0 : EnvelopeStaysAtRest(envelope);
        // ControlModulesStill returns false for an envelope that is in use, or was until just now,
        // and cannot be left out. One that reaches this point in a still block is therefore out of
        // use: it needs neither a block nor a count of rested ones.
        if (still && !leftOut) {
            mSilenceRest.envelopeLeftOut[e] = 0;
            continue;
        }
        // Set before the envelope is skipped or run, and in both cases, so that a flag from an
        // earlier block cannot tell ProcessVoiceModules that a running envelope stood still.
        mSilenceRest.envelopeLeftOut[e] = leftOut ? 1 : 0;
        if (leftOut)
            ++envelope.restedBlocks;
        else
            Envelope::Process(envelope);
    }
}

// The sequencer is given the current cable generation before its block. ControlModulesStill later
// passes the same counter to Sequencer::Rests, so the two have to come from mCableGeneration
// alike.
void SynthEngine::RunSequencer()
{
    Sequencer& sequencer = mModules.sequencer;
    sequencer.cableGeneration = mCableGeneration;
    Sequencer::Process(sequencer);
}

// An envelope at rest whose gates are the keyboard's, all low this block,
// would only find every gate below its attack threshold.
bool SynthEngine::EnvelopeStaysAtRest(const Envelope& envelope)
{
    // Adds this block's gate state to the conditions of EnvelopeRestsWhileGatesLow. They are kept
    // apart because ControlModulesStill asks the second question alone, once KeyboardStill has
    // already established that the gates are low.
    return mSilenceRest.keyboardGatesLow != 0 && EnvelopeRestsWhileGatesLow(envelope);
}

bool SynthEngine::EnvelopeRestsWhileGatesLow(const Envelope& envelope)
{
    // An envelope that has more voices than the keyboard is not left out, since the keyboard's low
    // gates say nothing about the extra ones: 16 against 8 fails the test. GatesFromKeyboard comes
    // last because it may have to scan both envelopes' gate cables.
    return envelope.inUse != 0 && envelope.allAtRest != 0 && envelope.restChecks != 0
        && envelope.voiceCount <= mKeyboard.voiceCount && GatesFromKeyboard();
}

// With the keyboard's gates low (KeyboardStill), each envelope is left out
// or out of use (its block does nothing); the sequencer's block is left out
// as its stopped rest, or runs. The LFO runs.
bool SynthEngine::ControlModulesStill()
{
    // Fills mStill as it goes, so those fields count only when the result is true: if the ADSR
    // passes and the AR is still releasing, the first flag has been written and the method returns
    // false.
    const Envelope* envelopes[2] = {&mModules.adsr, &mModules.ar};
    for (int64_t e = 0; e < 2; ++e) {
        const Envelope& envelope = *envelopes[e];
        const bool leftOut = EnvelopeRestsWhileGatesLow(envelope);
        // An envelope just taken out of use has inUse at 0 but wasInUse still set. Its next block
        // has work to do, so it holds off stillness just as a sounding one does.
        if (!leftOut && (envelope.inUse != 0 || envelope.wasInUse != 0))
            return false;
        mStill.envelopeLeftOut[e] = leftOut ? 1 : 0;
    }
    // The sequencer cannot prevent a still block. This flag merely decides whether
    // ProcessControlModules counts a rested block for it or runs it.
    mStill.sequencerRests = Sequencer::Rests(mModules.sequencer, mCableGeneration) ? 1 : 0;
    return true;
}

// Whether the tracking generators, voltage processor, noise, ring
// modulator, sample and hold, switch and follower are out of use with
// their outputs cleared: each block of theirs would do nothing.
bool SynthEngine::PatchModulesIdle() const
{
    const EngineModules& m = mModules;
    // Noise and voltage processor are asked separately because ForEachPatchModule does not visit
    // them. A module that is out of use but still owes its clearing block is not idle: skipping
    // that block would leave its last samples standing in the outputs.
    bool idle = m.noise.enabled == 0 && m.noise.clearPending == 0 && VoltageProcessorStill();
    ForEachPatchModule(m, [&](const VoiceModuleFrame& frame, const JackBank&) {
        idle = idle && frame.inUse == 0 && frame.needsClear == 0;
    });
    return idle;
}

// There are two ways to be still. Either no unit is in use and the processor is resting, or it has
// settled and each source that an active voice of a needed unit reads keeps its samples through a
// still block. StandsInStill looks at mStill.lfoRests, so that flag must be up to date before this
// is called.
bool SynthEngine::VoltageProcessorStill() const
{
    const VoltageProcessor& vp = mModules.voltageProcessor;
    bool none = vp.resting != 0;
    for (int64_t inUse : vp.inUse)
        none = none && inUse == 0;
    if (none)
        return true;
    if (vp.settled == 0)
        return false;
    // Its sources: the engine's jacks, a resting LFO's, the envelopes' (left out in a still
    // block) or its own.
    const Envelope* envelopes[2] = {&mModules.adsr, &mModules.ar};
    const auto stands = [&](const JackRecord* jack) {
        // An input with no cable, or with a record that has no samples, has nothing that could
        // change, so it counts as standing.
        if (jack == nullptr || jack->samples == nullptr || StandsInStill(jack))
            return true;
        // Tests whether the record lies within the envelope's output array, the end excluded. Such
        // a jack stands because ControlModulesStill accepts an envelope only when it is left out
        // or out of use.
        for (const Envelope* envelope : envelopes)
            if (jack >= envelope->output && jack < envelope->output + kMaxVoices)
                return true;
        // One unit may feed another. Once the processor has settled and no outside source moves,
        // its own outputs stay as they are, so a cable from one of them does not count against
        // stillness.
        for (const JackBank& bank : vp.output)
            if (bank.Owns(jack))
                return true;
        return false;
    };
    for (int64_t u = 0; u < VoltageProcessor::kUnits; ++u) {
        if (!VoltageProcessor::IsNeeded(vp, u))
            continue;
        // Idle voices and units that are not needed are passed over, so a moving source patched to
        // them does not prevent rest. The last argument of Source picks one or the other of the
        // unit's two inputs.
        for (int64_t v = 0; v < vp.voiceCount; ++v)
            if (vp.voiceState[u][v] == kVoiceActive
                && (!stands(VoltageProcessor::Source(vp, u, v, false)) || !stands(VoltageProcessor::Source(vp, u, v, true))))
                return false;
    }
    return true;
}

// The answer is cached for one cable generation, so the scan of both envelopes and all voices runs
// once after a change of cables and not in each block. A change to a gate cable that left
// mCableGeneration as it was would keep the old answer in force.
bool SynthEngine::GatesFromKeyboard()
{
    if (mSilenceRest.gateGeneration != mCableGeneration) {
        mSilenceRest.gateGeneration = mCableGeneration;
        mSilenceRest.gatesFromKeyboard = 1;
        for (const Envelope* envelope : {&mModules.adsr, &mModules.ar})
            for (int64_t v = 0; v < kMaxVoices; ++v) {
                // A gate without a cable passes, and so does the keyboard's gate of the same
                // voice. Voice 3 reading the keyboard's gate of voice 2 does not. The flag is
                // shared: one foreign gate on the AR keeps the ADSR from being left out as well.
                const JackRecord* source = JackRecord::Source(envelope->gate, v);
                if (source != nullptr && source != &mGate.Jack(v))
                    mSilenceRest.gatesFromKeyboard = 0;
            }
    }
    return mSilenceRest.gatesFromKeyboard != 0;
}

// Runs the sound path of a block: tracking generators, oscillators, patch modules and filter, then
// the VCA last. ProcessControlModules must have run for this block already. A still block hands
// the work after the tracking generators to StillVoiceModules.
void SynthEngine::ProcessVoiceModules(bool still)
{
    EngineModules& m = mModules;
    // Still, with the patch's small modules out of use: their blocks would do nothing.
    const bool patchModules = !still || mStill.patchModulesIdle == 0;
    if (patchModules)
        ProcessTrackingGenerators();
    // The permission is renewed in each block, before anything reads it. The resting flag tested
    // just below is still the one the VCA left in its previous block, as the VCA runs last, and
    // this is why the modules feeding it follow one block later.
    m.vca.mayRest[0] = VoiceZeroMayRest() ? 1 : 0;
    // Voice 0's oscillators and ladder rest from the second block on which
    // its VCA does.
    const bool vcaRested = m.vca.mayRest[0] != 0 && m.vca.resting[0] != 0 && mVoiceRest.filterIntoVca != 0;
    // Taken after ProcessControlModules has brought the envelopeLeftOut flags up to date for this
    // block.
    const VoiceZeroRest::Sources sources = VoiceZeroSources(mSilenceRest.envelopeLeftOut);
    if (still) {
        mVoiceZeroRest.BeforeStillBlock(m, vcaRested, mCableGeneration, sources);
        StillVoiceModules(patchModules, StillOscillators::All(m), true);
        return;
    }
    mVoiceZeroRest.BeforeBlock(m, vcaRested, mCableGeneration, sources);
    // The running list decides both which oscillators get a block and in what order. One that is
    // missing from it is not processed, and the index order has no say.
    for (const int64_t i : m.oscillatorOrder.running)
        Oscillator::Process(m.oscillators[i]);
    // The patch's modules run before the filter unless one of them hears it: the filter then takes
    // their samples of the same block, the same stretch of time at every rate.
    if (!PatchHearsFilter()) {
        // With a ring modulator fed by the filter, for example, PatchHearsFilter selects the other
        // branch and the filter goes first. In both branches the VCA still comes after the two.
        ProcessPatchModules();
        Filter::Process(m.filter);
    } else {
        Filter::Process(m.filter);
        ProcessPatchModules();
    }
    Vca::Process(m.vca);
}

// Kept apart from ProcessPatchModules because the generators run ahead of the oscillators, while
// the other patch modules wait for the oscillators' block and may wait for the filter's.
void SynthEngine::ProcessTrackingGenerators()
{
    for (TrackingGenerator& gen : mModules.tracking)
        TrackingGenerator::Process(gen);
}

void SynthEngine::ProcessPatchModules()
{
    EngineModules& m = mModules;
    VoltageProcessor::Process(m.voltageProcessor);
    NoiseGenerator::Process(m.noise);
    ProcessRingModulator(m.ringModulator);
    SampleAndHold::Process(m.sampleHold);
    ElectronicSwitch::Process(m.electronicSwitch);
    EnvelopeFollower::Process(m.follower);
}

// Works out onlyHeard and filterIntoVca for the cables as they are.
void SynthEngine::FindVcaHearing()
{
    // The flags start at the answer for no cables and a cable can only turn one over.
    // filterIntoVca therefore means that the filter's output goes nowhere but to the VCA's audio
    // inputs, not that it is patched there: with the filter unpatched it stays 1. onlyHeard works
    // the same way for the VCA's output.
    mVoiceRest.generation = mCableGeneration;
    mVoiceRest.onlyHeard = 1;
    mVoiceRest.filterIntoVca = 1;
    mVoiceRest.patchHearsFilter = 0;
    for (int64_t destination = 0; destination < kDestinationCount; ++destination) {
        if (mCableSources[destination] == PatchBay::kFilterOutput && destination != PatchBay::kVcaAudio1
            && destination != PatchBay::kVcaAudio2)
            mVoiceRest.filterIntoVca = 0;
        // These ranges depend on the order of PatchBay's destination constants, so a constant
        // moved or added inside them changes the result. The second range stops short of
        // kTrackingInput1: the tracking generators run before the filter on either path, and a
        // cable from it to them gives no reason to change the order.
        const bool patchInput = (destination >= PatchBay::kFollowerInput && destination <= PatchBay::kSwitchClock)
            || (destination >= PatchBay::kVoltageProcessorInput1 && destination < PatchBay::kTrackingInput1)
            || (destination >= PatchBay::kVoltageProcessorAm1 && destination < PatchBay::kPortamentoTrigger);
        if (mCableSources[destination] == PatchBay::kFilterOutput && patchInput)
            mVoiceRest.patchHearsFilter = 1;
        // The VCA's output counts as merely heard while it goes to the mixer or the output jacks.
        // A cable to any other destination, such as a modulation input, clears onlyHeard because
        // another module then reads those samples.
        const bool heard = destination == PatchBay::kMixerDirect || destination == PatchBay::kMixerInput1
            || destination == PatchBay::kMixerInput2 || destination == PatchBay::kLeftOutput
            || destination == PatchBay::kRightOutput;
        if (mCableSources[destination] == PatchBay::kVcaOutput && !heard)
            mVoiceRest.onlyHeard = 0;
    }
}

void SynthEngine::SendVoiceState(int64_t voice, int64_t state)
{
    // Every per-voice module learns the state, so that a module patched
    // later starts from the voices' real states.
    EngineModules& m = mModules;
    // Recorded before the modules are told, and UpdateVoiceState relies on it to send an active
    // state once and not in each block. The envelopes are not told: the state is worked out from
    // them through EnvelopesIdle.
    mVoices.sentState[voice] = state;
    m.voltageControl.voice = voice;
    m.voltageControl.voiceState = state;
    VoltageProcessor::Update(m.voltageProcessor, m.voltageControl, VoltageProcessor::kUpdateVoiceState);
    m.vca.voiceState[voice] = state;
    m.noise.voiceState[voice] = state;
    ForEachPatchModule(m, [&](VoiceModuleFrame& frame, JackBank&) { frame.voiceState[voice] = state; });
    m.lfoControl.voice = voice;
    m.lfoControl.voiceState = state;
    Lfo::Update(m.lfo, m.lfoControl, Lfo::kUpdateVoiceState);
    m.filterControl.voice = voice;
    m.filterControl.voiceState = state;
    Filter::Update(m.filter, m.filterControl, Filter::kUpdateVoiceState);
    m.oscillatorControl.voice = voice;
    m.oscillatorControl.voiceState = state;
    for (Oscillator& osc : m.oscillators)
        Oscillator::Update(osc, m.oscillatorControl, Oscillator::kUpdateVoiceState);
}

// UpdateActiveVoice calls this after SetVoicePitch, and only when PitchAsPushed finds that
// something has changed. The frequencies are products, so detune and master tune scale the filter
// and the oscillators alike: with a master tune of 1 and a detune of 1.01, a cutoff of 1000 goes
// out as 1010.
void SynthEngine::PushVoiceToModules(int64_t voice)
{
    EngineModules& m = mModules;
    ++mValuesGeneration;
    const float detune = mVoices.detune[voice];
    // A filter out of use gets no values, and neither does an inactive oscillator below. One
    // patched in later depends on a new cable or event generation, which makes PitchAsPushed fail
    // and brings the voice here again.
    if (m.filter.inUse != 0) {
        FilterControl& fc = m.filterControl;
        fc.voice = voice;
        fc.cutoff = mSettings.masterTune * mSettings.filterValues[2] * detune;
        fc.resonance = mSettings.filterValues[0];
        fc.notchRatio = mSettings.filterValues[1];
        fc.type = mSettings.filterType;
        Filter::Update(m.filter, fc, Filter::kUpdateVoice);
    }
    OscillatorControl& oc = m.oscillatorControl;
    for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i) {
        if (m.oscillators[i].active == 0)
            continue;
        oc.voice = voice;
        oc.frequency = detune * mSettings.oscillatorFrequency[i] * mSettings.masterTune;
        oc.width = mSettings.oscillatorWidth[i];
        oc.syncMode = mSettings.oscillatorSync[i];
        // The same setting reaches the oscillator as lowFrequencyMode in the OscillatorTuning
        // event. Both have to come from oscillatorFree so that the two updates agree.
        oc.lowFrequencyJacks = mSettings.oscillatorFree[i];
        Oscillator::Update(m.oscillators[i], oc, Oscillator::kUpdateVoice);
    }
}

// Of the modules, the LFO alone is told about a new note. The voice goes in through the shared
// control block, so it must be set before the update.
void SynthEngine::RetriggerVoiceModules(int64_t voice)
{
    mModules.lfoControl.voice = voice;
    Lfo::Update(mModules.lfo, mModules.lfoControl, Lfo::kUpdateNoteStart);
}

// Acts on the ADSR and leaves the AR as it is. LatchEnvelope calls it when the voice's release
// flag is set and clears that flag afterwards, so a voice that was not released does not come
// here.
void SynthEngine::ClearEnvelopeLatch(int64_t voice)
{
    mModules.envelopeControl.voice = voice;
    Envelope::Update(mModules.adsr, mModules.envelopeControl, Envelope::kUpdateClearLatch);
}

// ChangeVoiceMode reaches this twice in a row, once through ResetKeyboard and once directly, so a
// stop must remain harmless when the sequencer has already been stopped.
void SynthEngine::StopSequencer()
{
    Sequencer::Update(mModules.sequencer, mModules.sequencerControl, Sequencer::kUpdateStop);
}

void SynthEngine::SetModuleVoiceCount(int64_t count)
{
    // Both counters move on so that values remembered from the old voice count are not taken as
    // current. PitchAsPushed, for one, then fails and the voices' values are pushed again.
    ++mEventGeneration;
    ++mValuesGeneration;
    EngineModules& m = mModules;
    mVoiceZeroRest.Stop(m);
    // With the record reset, a voice that goes on sounding has its active state sent again on its
    // next update.
    std::fill(std::begin(mVoices.sentState), std::end(mVoices.sentState), 0);
    // Limits the count from above only. The lower bound of 1 comes from SetVoiceCount, and a new
    // caller would have to keep to it.
    const int64_t voices = std::min<int64_t>(count, kMaxVoices);
    m.filterControl.voiceCount = voices;
    Filter::Update(m.filter, m.filterControl, Filter::kUpdateVoiceCount);
    m.oscillatorControl.voiceCount = voices;
    for (Oscillator& osc : m.oscillators)
        Oscillator::Update(osc, m.oscillatorControl, Oscillator::kUpdateVoiceCount);
    m.envelopeControl.voiceCount = voices;
    Envelope::Update(m.adsr, m.envelopeControl, Envelope::kUpdateVoiceCount);
    Envelope::Update(m.ar, m.envelopeControl, Envelope::kUpdateVoiceCount);
    // The loop needs the old count, so m.vca.voiceCount is overwritten after it. Going from 8
    // voices to 4 silences voices 4 to 7; going from 4 to 8 the loop does not run. The noise below
    // follows the same order.
    for (int64_t v = voices; v < m.vca.voiceCount; ++v) {
        m.vca.voiceState[v] = kVoiceIdle;
        m.vca.rendering[v] = 0;
        m.vca.output[v].Zero();
    }
    m.vca.voiceCount = voices;
    for (int64_t v = voices; v < m.noise.voiceCount; ++v) {
        m.noise.voiceState[v] = kVoiceIdle;
        m.noise.output[v].Zero();
    }
    m.noise.voiceCount = voices;
    m.lfoControl.voiceCount = voices;
    Lfo::Update(m.lfo, m.lfoControl, Lfo::kUpdateVoiceCount);
    m.voltageControl.voiceCount = voices;
    VoltageProcessor::Update(m.voltageProcessor, m.voltageControl, VoltageProcessor::kUpdateVoiceCount);
    m.sequencerControl.voiceCount = voices;
    Sequencer::Update(m.sequencer, m.sequencerControl, Sequencer::kUpdateVoiceCount);
    // The voices given up go idle with their outputs zeroed.
    ForEachPatchModule(m, [&](VoiceModuleFrame& frame, JackBank& outputs) {
        for (int64_t v = voices; v < frame.Voices(); ++v) {
            frame.voiceState[v] = kVoiceIdle;
            outputs[v].Zero();
        }
    });
    // A second pass, because the sample and hold is visited twice with one frame. Had the first
    // visit lowered the count from 8 to 4, the second would loop from 4 to 4 and leave the clock
    // outputs of voices 4 to 7 sounding on.
    ForEachPatchModule(m, [&](VoiceModuleFrame& frame, JackBank&) { frame.voiceCount = voices; });
}

// Voice states and voice counts stay as they are; outputs are zeroed and envelopes reset. The
// sequencer, reverb, delay and chorus are not touched here. SilenceVoices calls this first and
// then zeroes the engine's own jacks.
void SynthEngine::SilenceModules()
{
    ++mEventGeneration;
    ++mValuesGeneration;
    EngineModules& m = mModules;
    mVoiceZeroRest.Stop(m);
    for (Oscillator& osc : m.oscillators)
        Oscillator::Silence(osc);
    Filter::Silence(m.filter);
    Vca::Silence(m.vca);
    VoltageProcessor::Silence(m.voltageProcessor);
    m.noise.output.ZeroAll();
    Lfo::Silence(m.lfo);
    ForEachPatchModule(m, [](VoiceModuleFrame&, JackBank& outputs) { outputs.ZeroAll(); });
    ResetEnvelopeVoices(m);
}

namespace {
// Update 53 for all 32 voices of both envelopes.
void ResetEnvelopeVoices(EngineModules& m)
{
    // Goes through kMaxVoices whatever the voice count, so voices brought back by a higher count
    // start reset too. It leaves the last voice number in the shared control block, which is why
    // per-voice updates such as ClearEnvelopeLatch set the voice themselves.
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        m.envelopeControl.voice = v;
        Envelope::Update(m.adsr, m.envelopeControl, Envelope::kUpdateResetVoice);
        Envelope::Update(m.ar, m.envelopeControl, Envelope::kUpdateResetVoice);
    }
}
} // namespace

// The order matters: the modules are first brought to idle and cleared at the old rate, and only
// then given the new one. Switching first would run the clearing pass with the new rate over state
// built up at the old one.
void SynthEngine::ModulesSampleRate(float sampleRate)
{
    ++mEventGeneration;
    ++mValuesGeneration;
    EngineModules& m = mModules;
    mVoiceZeroRest.Drop(m);
    ResetEnvelopeVoices(m);
    // mVoices.state is left alone and only the record of what was sent turns idle. A voice that
    // still sounds therefore differs from its record, and UpdateVoiceState sends it as active
    // again.
    for (int64_t v = 0; v < kMaxVoices; ++v)
        SendVoiceState(v, kVoiceIdle);
    // One pass in the idle state clears every output.
    Sequencer::Process(m.sequencer);
    Envelope::Process(m.adsr);
    Envelope::Process(m.ar);
    for (Oscillator& osc : m.oscillators)
        Oscillator::Process(osc);
    Filter::Process(m.filter);
    VoltageProcessor::Process(m.voltageProcessor);
    NoiseGenerator::Process(m.noise);
    EnvelopeFollower::Process(m.follower);
    ProcessRingModulator(m.ringModulator);
    SampleAndHold::Process(m.sampleHold);
    ElectronicSwitch::Process(m.electronicSwitch);
    for (TrackingGenerator& gen : m.tracking)
        TrackingGenerator::Process(gen);
    Lfo::Process(m.lfo);
    Vca::Process(m.vca);

    // Reverb, delay and chorus take the rate below without having had a part in the clearing pass.
    // The LFO's parameters are sent again after its SetSampleRate, since sending them before would
    // work them out at the old rate.
    for (Oscillator& osc : m.oscillators)
        Oscillator::SetSampleRate(osc, sampleRate);
    Filter::SetSampleRate(m.filter, sampleRate);
    Envelope::SetSampleRate(m.adsr, sampleRate);
    Envelope::SetSampleRate(m.ar, sampleRate);
    Vca::SetSampleRate(m.vca, sampleRate);
    VoltageProcessor::SetSampleRate(m.voltageProcessor, sampleRate);
    NoiseGenerator::SetSampleRate(m.noise, sampleRate);
    Lfo::SetSampleRate(m.lfo, sampleRate);
    // The vibrato's delay and fade, counted in blocks and samples, at the new rate at once (they kept
    // the old rate's until an LFO setting moved: a preset loaded before the host set 96 kHz delayed
    // its vibrato less than half as long).
    Lfo::Update(m.lfo, m.lfoControl, Lfo::kUpdateParameters);
    Reverb::SetSampleRate(m.reverb, sampleRate);
    Sequencer::SetSampleRate(m.sequencer, sampleRate);
    EnvelopeFollower::SetSampleRate(m.follower, sampleRate);
    RingModulator::SetSampleRate(m.ringModulator, sampleRate);
    SampleAndHold::SetSampleRate(m.sampleHold, sampleRate);
    ElectronicSwitch::SetSampleRate(m.electronicSwitch, sampleRate);
    for (TrackingGenerator& gen : m.tracking)
        TrackingGenerator::SetSampleRate(gen, sampleRate);
    StereoDelay::SetSampleRate(m.delay, sampleRate);
    Chorus::SetSampleRate(m.chorus, sampleRate);
}

void SynthEngine::ProcessReverb(const float* input)
{
    // Runs while a reverb level is up; once switched off it still gets the
    // one call that clears its lines.
    Reverb& reverb = mModules.reverb;
    // With both levels at 0 the reverb runs only if it has been switched off and still owes its
    // clear. While it is on, levels of 0 mean that it gets no block at all.
    if (mSettings.reverbAmountLeft != 0.0f || mSettings.reverbAmountRight != 0.0f
        || (reverb.on == 0 && reverb.clearPending != 0))
        Reverb::Process(reverb, input);
}

// Neither argument is checked: the side picks the output and the index must lie within the block.
// In a block where ProcessReverb did not run the reverb, this reads whatever its last run left.
float SynthEngine::ReverbSample(int64_t side, int64_t index) const
{
    return mModules.reverb.output[side].samples[index];
}

void SynthEngine::HoldReverbOutput(int64_t side, bool hold)
{
    // Acts on changes only, so each source opened is released once: the calls true, true, false
    // give one open and one release. Without the early return a repeated call would open the
    // source again with nothing to release it.
    int64_t& held = side == 0 ? mSettings.reverbHoldsLeft : mSettings.reverbHoldsRight;
    if (hold == (held != 0))
        return;
    held = hold ? 1 : 0;
    // The engine's hold counts like a cable on the reverb's output.
    if (hold)
        PatchBay::OpenSource(*this, PatchBay::kReverbRight, 0);
    else
        PatchBay::ReleaseSource(*this, PatchBay::kReverbRight, 0);
}

void SynthEngine::LoadTrackingCurve(int64_t generator, const float* points)
{
    // A number out of range goes to the nearest generator instead of being refused, so -1 loads
    // the curve of generator 0. The points pointer is passed on unchecked.
    const int64_t n = std::clamp<int64_t>(generator, 0, EngineModules::kTrackingCount - 1);
    TrackingGenerator::LoadCurve(mModules.tracking[n], points);
}

void SynthEngine::LandValues()
{
    Chorus::Land(mModules.chorus);
    StereoDelay::Land(mModules.delay);
    // The mixer's levels, the pan and the master volume take their targets on the next block, as
    // after a silent one.
    mOutput.silentBefore = 1;
    // The first key after a load starts on its own pitch, as a new instance's first key does: its
    // portamento does not glide from a key let go before the load (a key still held glides on).
    mKeyboard.previousNote = 0;
    // A note of 0 or below marks a voice without a held key. With its flag cleared,
    // UpdateActiveVoice puts the glide straight on the next key's pitch and then sets the flag
    // again. Clearing previousNote is needed as well, because AssignPoly would otherwise set the
    // flag and start the glide from the old key.
    for (int64_t v = 0; v < kMaxVoices; ++v)
        if (mVoices.note[v] <= 0)
            mVoices.glideFromKey[v] = 0;
}

// The result tells whether left and right were written. With chorus and delay both off, the
// buffers keep what they held and the caller has to take the mono mix itself.
bool SynthEngine::ProcessEffects(float* left, float* right)
{
    // The chorus reads the mono mix; the delay then runs on its stereo
    // result in place, or on the mono mix when the chorus is off.
    EngineModules& m = mModules;
    const int64_t n = mTiming.blockLength;
    if (mSettings.chorusOn != 0) {
        Chorus::Process(m.chorus, mMonoMix.get(), left, right, n);
        if (mSettings.delayOn != 0)
            StereoDelay::ProcessStereo(m.delay, left, right, left, right, n);
    } else if (mSettings.delayOn != 0) {
        StereoDelay::ProcessMono(m.delay, mMonoMix.get(), left, right, n);
    }
    return mSettings.chorusOn != 0 || mSettings.delayOn != 0;
}

// Copies the event's fields into a module's control block or the module itself, then, where the
// module needs it, sends an update naming what changed. Event fields are reused between codes:
// mAttack is a lag time for the voltage processor and a follower time elsewhere. An unknown code
// changes nothing, and the result is 0 on every path.
int SynthEngine::HandleModuleEvent(EngineEvent& event, uint32_t code)
{
    EngineModules& m = mModules;
    EnvelopeControl& ec = m.envelopeControl;
    OscillatorControl& oc = m.oscillatorControl;
    switch (code) {
    case AdsrSettings:
        // ADSR and AR share this one control block, so each of the two cases writes all six
        // fields, the fixed ones included. Leaving out the decay in the AR case would give the AR
        // whatever decay the ADSR was last set to.
        ec.attack = event.mAttack;
        ec.decay = event.mDecay;
        ec.release = event.mRelease;
        ec.sustainLevel = event.mSustain;
        ec.peakLevel = 1.0f;
        ec.peakHold = 0.0f;
        Envelope::Update(m.adsr, ec, Envelope::kUpdateSettings);
        break;
    case ArSettings:
        ec.attack = event.mAttack;
        // No decay and a sustain at the peak level make the envelope rise, hold at 1 while the
        // gate is up, and then release.
        ec.decay = 0.0f;
        ec.release = event.mRelease;
        ec.sustainLevel = 1.0f;
        ec.peakLevel = 1.0f;
        ec.peakHold = 0.0f;
        Envelope::Update(m.ar, ec, Envelope::kUpdateSettings);
        break;
    case OscillatorTuning: {
        const int64_t i = std::clamp<int64_t>(event.mOscillator, 0, EngineModules::kOscillatorCount - 1);
        oc.invertSaw = event.mInvertSaw;
        // This comes from the stored setting and not from the event, so mSettings has to hold the
        // new value by the time the event arrives here.
        oc.lowFrequencyMode = mSettings.oscillatorFree[i];
        Oscillator::Update(m.oscillators[i], oc, Oscillator::kUpdateMode);
        break;
    }
    case OscillatorModulation: {
        Oscillator& osc = m.oscillators[std::clamp<int64_t>(event.mOscillator, 0, EngineModules::kOscillatorCount - 1)];
        std::copy(event.mAmounts, event.mAmounts + Oscillator::kFmInputs, oc.amounts);
        Oscillator::Update(osc, oc, Oscillator::kUpdateFmAmounts);
        // The pulse width amount travels in the same array's first slot. The FM update must come
        // before this line, or the first FM amount would be replaced by the event's fifth value.
        oc.amounts[0] = event.mAmounts[4];
        Oscillator::Update(osc, oc, Oscillator::kUpdatePwmAmount);
        break;
    }
    case FilterAudioLevels:
        std::copy(event.mAmounts, event.mAmounts + Filter::kAudioInputs, m.filterControl.audioAmounts);
        Filter::Update(m.filter, m.filterControl, Filter::kUpdateAudioAmounts);
        break;
    case FilterModulationLevels:
        std::copy(event.mAmounts, event.mAmounts + Filter::kFmInputs, m.filterControl.fmAmounts);
        Filter::Update(m.filter, m.filterControl, Filter::kUpdateFmAmounts);
        break;
    case VcaSettings:
        // The VCA has no update call: its fields are written directly and apply from its next
        // block.
        m.vca.audio1Amount = event.mAmounts[0];
        m.vca.audio2Amount = event.mAmounts[1];
        m.vca.am1Amount = event.mAmounts[2];
        m.vca.am2Amount = event.mAmounts[3];
        m.vca.am1Exponential = event.mSelector != 0 ? 1 : 0;
        m.vca.am2Exponential = event.mOption != 0 ? 1 : 0;
        break;
    case VoltageProcessorMix:
        m.voltageControl.unit = event.mSubUnit;
        m.voltageControl.level = event.mLevel;
        m.voltageControl.invert = event.mSelector;
        VoltageProcessor::Update(m.voltageProcessor, m.voltageControl, VoltageProcessor::kUpdateMix);
        break;
    case VoltageProcessorAm:
        m.voltageControl.unit = event.mSubUnit;
        m.voltageControl.value = event.mLevel;
        VoltageProcessor::Update(m.voltageProcessor, m.voltageControl, VoltageProcessor::kUpdateModulation);
        break;
    case VoltageProcessorOption:
        m.voltageControl.unit = event.mSubUnit;
        m.voltageControl.value = static_cast<float>(event.mOption);
        VoltageProcessor::Update(m.voltageProcessor, m.voltageControl, VoltageProcessor::kUpdateLink);
        break;
    case VoltageProcessorLag:
        m.voltageControl.unit = event.mSubUnit;
        m.voltageControl.value = event.mAttack;
        VoltageProcessor::Update(m.voltageProcessor, m.voltageControl, VoltageProcessor::kUpdateLag);
        break;
    case NoiseSettings:
        NoiseGenerator::SetColourAndLevel(m.noise, event.mAmounts[0], event.mAmounts[1]);
        break;
    case LfoSettings: {
        LfoControl& lc = m.lfoControl;
        // These fields must go on holding the last settings, because ModulesSampleRate sends the
        // same control block again without an event. The amplitude amount sits at index 2 of
        // mAmounts, not at the start.
        lc.rate = event.mRates[0];
        lc.skew = event.mRates[1];
        lc.delay = event.mRates[2];
        lc.fadeTime = event.mRates[3];
        lc.amAmount = event.mAmounts[2];
        lc.tempoSync = event.mTempoSync;
        lc.tempo = event.mTempo;
        lc.division = event.mDivision;
        Lfo::Update(m.lfo, lc, Lfo::kUpdateParameters);
        break;
    }
    case SequencerStepValue:
    case SequencerStepMode:
        m.sequencerControl.index = event.mStep;
        m.sequencerControl.editFlag = event.mSelector;
        // Step values and step switches share one float field, so the switch's mode is converted,
        // and the update code tells the sequencer how to read it.
        m.sequencerControl.value = code == SequencerStepValue ? event.mStepValue : static_cast<float>(event.mStepMode);
        Sequencer::Update(m.sequencer, m.sequencerControl,
            code == SequencerStepValue ? Sequencer::kUpdateStepValue : Sequencer::kUpdateStepSwitch);
        break;
    case SequencerSettings: {
        SequencerControl& sc = m.sequencerControl;
        sc.rate = event.mRates[0];
        sc.fmAmount = event.mAmounts[0];
        sc.pwmAmount = event.mAmounts[1];
        sc.tempoSync = event.mTempoSync;
        sc.tempo = event.mTempo;
        sc.division = event.mDivision;
        sc.sixteenSteps = event.mSelector;
        sc.randomOrder = event.mSequencerOption;
        sc.width = event.mWidth;
        sc.switchBehaviour = event.mStepMode;
        sc.onOffFollowsLevel = event.mOption;
        Sequencer::Update(m.sequencer, sc, Sequencer::kUpdateSettings);
        break;
    }
    case SequencerStep:
        m.sequencerControl.value = static_cast<float>(event.mSelector);
        Sequencer::Update(m.sequencer, m.sequencerControl, Sequencer::kUpdateStepButton);
        break;
    case SequencerReset:
        Sequencer::Update(m.sequencer, m.sequencerControl, Sequencer::kUpdateReset);
        break;
    case SequencerRun:
        Sequencer::Update(m.sequencer, m.sequencerControl, Sequencer::kUpdateOnOff);
        break;
    case ReverbSettings:
        m.reverb.selector = event.mSelector;
        Reverb::Configure(m.reverb);
        break;
    case DelaySettings: {
        StereoDelayParameters& p = m.delayParameters;
        p.timeLeft = event.mTimeLeft;
        p.timeRight = event.mTimeRight;
        p.feedbackLeft = event.mFeedbackLeft;
        p.feedbackRight = event.mFeedbackRight;
        p.divisionLeft = event.mDivision;
        p.divisionRight = event.mDivision2;
        p.syncOn = event.mTempoSync;
        p.tempo = event.mTempo;
        p.wet = event.mDryWet;
        StereoDelay::Update(m.delay, p, StereoDelay::kUpdateSettings);
        break;
    }
    case ChorusSettings:
        Chorus::Set(m.chorus, ChorusParameters{event.mDryWet, event.mChorusDepth, event.mChorusRate});
        break;
    case FollowerSettings:
        EnvelopeFollower::SetTime(m.follower, event.mAttack);
        break;
    case SampleHoldSettings: {
        // Free running, the rate knob sets the clock's square: twice as
        // many toggles. Synchronised, the tempo rate is the toggle rate.
        const float toggles = event.mTempoSync != 0 ? event.SyncedRate(0.0f) : 2.0f * event.mRates[0];
        // Free running at a rate of 5, the clock toggles 10 times a second and so makes 5 full
        // squares.
        SampleAndHold::Configure(m.sampleHold, toggles, event.mAmounts[0]);
        break;
    }
    case RingModulatorSettings:
        m.ringModulator.highQuality = event.mSelector != 0 ? 1 : 0;
        m.ringModulator.amount1 = event.mAmounts[0];
        m.ringModulator.amount2 = event.mAmounts[1];
        break;
    case TrackingSettings: {
        TrackingGenerator& gen = m.tracking[std::clamp<int64_t>(event.mSubUnit, 0, EngineModules::kTrackingCount - 1)];
        TrackingGenerator::Configure(gen, event.mAmounts[0], event.SyncedRate(event.mRates[0]), event.mAttack);
        break;
    }
    case VoiceDrift:
        // The filter is given the same smoothing and depth as the oscillators, read back from oc,
        // so these two lines must come first. A fine value of 0.2 gives a depth of 2.
        oc.driftSmoothing = 0.000002f;
        oc.driftDepth = event.mFine * 10.0f;
        for (Oscillator& osc : m.oscillators)
            Oscillator::Update(osc, oc, Oscillator::kUpdateDrift);
        m.filterControl.driftCoefficient = oc.driftSmoothing;
        m.filterControl.driftDepth = oc.driftDepth;
        Filter::Update(m.filter, m.filterControl, Filter::kUpdateDrift);
        break;
    default:
        break;
    }
    return 0;
}

// Covers kMaxVoices and not the present voice count, so connections of voices that have since been
// given up go too. The destination is disconnected for all voices before the source is released
// for the first, so no voice of it still reads a source already let go.
void SynthEngine::ReleaseCable(int64_t destination, int64_t source)
{
    for (int64_t v = 0; v < kMaxVoices; ++v)
        PatchBay::DisconnectDestination(*this, destination, v);
    for (int64_t v = 0; v < kMaxVoices; ++v)
        PatchBay::ReleaseSource(*this, source, v);
}

} // namespace Ondrel::Processor
