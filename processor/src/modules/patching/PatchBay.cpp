/*
 * Translates patch-bay numbers into output jacks and input slots, and keeps the modules' use
 * counts and in-use flags in step with the cables. Connect takes off the old cable, records the
 * new source, then for each voice opens the source and stores the jack it returns in the
 * destination's slot. Opening counts once per voice, so a source needs as many calls of
 * ReleaseSource as it had openings. A changed sync input also has the oscillators' running order
 * found again.
 */
#include "modules/patching/PatchBay.h"

#include "SynthEngine.h"

#include <algorithm>

namespace Ondrel::Processor {

namespace {

// Division gives the oscillator and the remainder its jack or input: source 7 is the triangle of
// oscillator 1 (7 / 5 = 1, 7 % 5 = 2), and destination 11 is the sync input of oscillator 1 (11 /
// 6 = 1, 11 % 6 = 5).
constexpr int64_t kJacksPerOscillator = 5;
constexpr int64_t kInputsPerOscillator = 6;
// Three oscillators times the per-oscillator counts above, 3 x 5 and 3 x 6; the products are
// written out, so they do not follow a change there.
constexpr int64_t kOscillatorSources = 15;
constexpr int64_t kOscillatorDestinations = 18;
constexpr int64_t kPwmInput = 4;
constexpr int64_t kSyncInput = 5;
// Patch-bay order of an oscillator's jacks: sine, saw, triangle, pulse, sync.
constexpr int64_t kOscillatorKinds[kJacksPerOscillator] = {
    Oscillator::kSine, Oscillator::kSaw, Oscillator::kTriangle, Oscillator::kPulse, Oscillator::kSync};

// Counts one open cable of a module whose output is a single per-voice jack.
template <typename Module>
void OpenModule(Module& module, int64_t& enabled, int64_t& clearPending)
{
    ++module.useCount;
    enabled = 1;
    clearPending = 1;
}

// Undoes one OpenModule. A count of 2 drops to 1 and the module stays enabled; a count of 1 or 0
// ends at 0, so a surplus release cannot drive it negative.
template <typename Module>
void ReleaseModule(Module& module, int64_t& enabled)
{
    if (module.useCount <= 1) {
        module.useCount = 0;
        enabled = 0; // the clear-pending flag stays: the module clears its buffers once
    } else {
        --module.useCount;
    }
}

// Counts one open cable of a module of the patch's small per-voice kind.
JackRecord* OpenFrame(VoiceModuleFrame& frame, JackRecord& jack)
{
    OpenModule(frame, frame.inUse, frame.needsClear);
    return &jack;
}

// Returns the first voice's slot, to be indexed by voice. Whatever is not one of the three named
// inputs gets am2, so callers check IsVcaInput first.
JackRecord** VcaSlots(Vca& vca, int64_t destination)
{
    switch (destination) {
    case PatchBay::kVcaAudio1: return vca.audio1;
    case PatchBay::kVcaAudio2: return vca.audio2;
    case PatchBay::kVcaAmLinear: return vca.am1;
    default: return vca.am2;
    }
}

constexpr int64_t kVoltagePairs = 4;
constexpr int64_t kLfoOutputs = 5;
// Also the length of the input table below, and the width of the sequencer's range in both the
// sources and the destinations.
constexpr int64_t kSequencerOutputs = 10;
// Patch-bay order of the sequencer's outputs, by the module's own numbers.
constexpr int64_t kSequencerOutputOf[kSequencerOutputs] = {Sequencer::kSwitchOff, Sequencer::kSwitchOne,
    Sequencer::kSwitchTwo, Sequencer::kMaskedGate, Sequencer::kGate, Sequencer::kFirstStep, Sequencer::kPitchA,
    Sequencer::kPitchB, Sequencer::kValueA, Sequencer::kValueB};
// Patch-bay order of the sequencer's inputs.
constexpr int64_t kSequencerInputOf[kSequencerOutputs] = {Sequencer::kKey, Sequencer::kClockFm, Sequencer::kClockPwm,
    Sequencer::kInputA, Sequencer::kInputB, Sequencer::kOnInput, Sequencer::kOffInput, Sequencer::kOnOffInput,
    Sequencer::kStepInput, Sequencer::kResetInput};

bool InRange(int64_t index, int64_t first, int64_t count)
{
    return index >= first && index < first + count;
}

// The second voltage-processor unit that an AM input also feeds, or null.
JackRecord** SecondAmSlot(EngineModules& m, int64_t destination, int64_t voice)
{
    // For the second AM input pair is 1: PlainSlot gives the slot of unit 2 and this the slot of
    // unit 3. The last of the four pairs has no second unit to feed, hence the bound of
    // kVoltagePairs - 1.
    const int64_t pair = destination - PatchBay::kVoltageProcessorAm1;
    if (pair < 0 || pair >= kVoltagePairs - 1)
        return nullptr;
    return &m.voltageProcessor.modulation[2 * pair + 1][voice];
}

// A pair is heard through its even unit: pair 1 counts, marks and returns unit 2, while unit 3 is
// neither counted nor marked here.
JackRecord* OpenVoltageProcessor(VoltageProcessor& vp, int64_t pair, int64_t voice)
{
    const int64_t unit = 2 * pair;
    ++vp.useCount[unit];
    vp.inUse[unit] = 1;
    return &vp.output[unit][voice];
}

// Here inUse is itself a count, not a flag. It moves together with the count of the output and,
// for anything but the sine, with nonSineUse, so ReleaseLfo must be given the same output that was
// opened.
JackRecord* OpenLfo(Lfo& lfo, int64_t output, int64_t voice)
{
    ++lfo.inUse;
    ++lfo.outputUse[output];
    if (output != Lfo::kSine)
        ++lfo.nonSineUse;
    lfo.needsClear = 1;
    return &Lfo::Jack(lfo, output, voice);
}

void ReleaseLfo(Lfo& lfo, int64_t output)
{
    lfo.outputUse[output] = std::max<int64_t>(lfo.outputUse[output] - 1, 0);
    if (output != Lfo::kSine)
        lfo.nonSineUse = std::max<int64_t>(lfo.nonSineUse - 1, 0);
    lfo.inUse = lfo.inUse <= 1 ? 0 : lfo.inUse - 1;
}

JackRecord* OpenSequencer(Sequencer& seq, int64_t output, int64_t voice)
{
    ++seq.outputUse[output];
    seq.active = seq.needsClear = 1;
    JackBank& jacks = seq.jacks[output];
    // A bank may hold fewer jacks than there are voices; voices past its end share the last one,
    // so with a single jack every voice gets jack 0. The bank must be allocated by now, as a size
    // of 0 would give index -1.
    return &jacks[std::min<int64_t>(voice, jacks.Size() - 1)];
}

void ReleaseSequencer(Sequencer& seq, int64_t output)
{
    seq.outputUse[output] = std::max<int64_t>(seq.outputUse[output] - 1, 0);
    // The flag is worked out afresh from all the outputs, since another one may still be open: a
    // single count above 0 sets it, and the later zeros keep it.
    seq.active = 0;
    for (int64_t use : seq.outputUse)
        seq.active = use > 0 ? 1 : seq.active;
}

// The engine-core input slot group of a destination, or -1.
int64_t EngineInput(int64_t destination)
{
    switch (destination) {
    case PatchBay::kMixerDirect: return SynthEngine::kInputMixerDirect;
    case PatchBay::kMixerInput1: return SynthEngine::kInputMixer1;
    case PatchBay::kMixerInput2: return SynthEngine::kInputMixer2;
    case PatchBay::kLeftOutput: return SynthEngine::kInputLeftOutput;
    case PatchBay::kRightOutput: return SynthEngine::kInputRightOutput;
    case PatchBay::kExternalVibrato: return SynthEngine::kInputExternalVibrato;
    case PatchBay::kReverbInput: return SynthEngine::kInputReverb;
    case PatchBay::kKeyboardTrigger: return SynthEngine::kInputKeyboardTrigger;
    case PatchBay::kPortamentoTrigger: return SynthEngine::kInputPortamentoTrigger;
    case PatchBay::kKeyboardLatch: return SynthEngine::kInputKeyboardLatch;
    default: return -1;
    }
}

// The input slot of a destination for one voice, for destinations whose
// slot is a plain pointer; null for the others.
JackRecord** PlainSlot(SynthEngine& engine, int64_t destination, int64_t voice)
{
    EngineModules& m = engine.Modules();
    if (destination >= 0 && destination < kOscillatorDestinations) {
        Oscillator& osc = m.oscillators[destination / kInputsPerOscillator];
        const int64_t input = destination % kInputsPerOscillator;
        if (input < Oscillator::kFmInputs)
            return &osc.fm[input][voice];
        if (input == kPwmInput)
            return &osc.pwm[voice];
        return &osc.sync[voice];
    }
    // Each range ends at the first number of the next group, so the filter's audio inputs, its FM
    // inputs and the ADSR gate have to stay in this order in the enumeration, with nothing between
    // them.
    if (destination >= PatchBay::kFilterAudio1 && destination < PatchBay::kFilterFm1)
        return &m.filter.audio[destination - PatchBay::kFilterAudio1][voice];
    if (destination >= PatchBay::kFilterFm1 && destination < PatchBay::kAdsrGate)
        return &m.filter.fmInputs[destination - PatchBay::kFilterFm1][voice];
    if (destination == PatchBay::kAdsrGate)
        return &m.adsr.gate[voice];
    if (destination == PatchBay::kArGate)
        return &m.ar.gate[voice];
    const int64_t input = EngineInput(destination);
    if (input >= 0)
        return &engine.InputSlots(static_cast<SynthEngine::EngineInput>(input))[voice];
    if (InRange(destination, PatchBay::kVoltageProcessorInput1, VoltageProcessor::kUnits))
        return &m.voltageProcessor.input[destination - PatchBay::kVoltageProcessorInput1][voice];
    if (InRange(destination, PatchBay::kSequencerKeyboard, kSequencerOutputs))
        return &m.sequencer.inputs[kSequencerInputOf[destination - PatchBay::kSequencerKeyboard]][voice];
    if (destination == PatchBay::kLfoAm)
        return &m.lfo.amSource[voice];
    // The even unit of the pair only; ConnectDestination and DisconnectDestination write the odd
    // one through SecondAmSlot.
    if (InRange(destination, PatchBay::kVoltageProcessorAm1, kVoltagePairs))
        return &m.voltageProcessor.modulation[2 * (destination - PatchBay::kVoltageProcessorAm1)][voice];
    switch (destination) {
    case PatchBay::kFollowerInput: return &m.follower.input[voice];
    case PatchBay::kRingModulatorInput1: return &m.ringModulator.input1[voice];
    case PatchBay::kRingModulatorInput2: return &m.ringModulator.input2[voice];
    case PatchBay::kSampleHoldInput: return &m.sampleHold.input[voice];
    case PatchBay::kSampleHoldClockInput: return &m.sampleHold.clockInput[voice];
    case PatchBay::kSwitchA: return &m.electronicSwitch.inputA[voice];
    case PatchBay::kSwitchB: return &m.electronicSwitch.inputB[voice];
    case PatchBay::kSwitchClock: return &m.electronicSwitch.clock[voice];
    default: break;
    }
    if (InRange(destination, PatchBay::kTrackingInput1, EngineModules::kTrackingCount))
        return &m.tracking[destination - PatchBay::kTrackingInput1].input[voice];
    // Numbers that match no range end here, and callers take null to mean there is nothing to
    // write.
    return nullptr;
}

// These inputs go through VcaSlots instead of PlainSlot, because connecting and disconnecting them
// also moves the VCA's connectedInputs. The test needs the VCA's numbers to be contiguous.
bool IsVcaInput(int64_t destination)
{
    return destination >= PatchBay::kVcaAudio1 && destination <= PatchBay::kVcaAmExponential;
}

// True for 5, 11 and 17. The range check matters, as later destinations can leave the same
// remainder, such as 23.
bool IsSyncInput(int64_t destination)
{
    return destination >= 0 && destination < kOscillatorDestinations
        && destination % kInputsPerOscillator == kSyncInput;
}

} // namespace

// Each call that yields a jack is one opening, to be matched by one ReleaseSource for the same
// source and voice. A number outside the sources, such as -1, returns null and counts nothing.
JackRecord* PatchBay::OpenSource(SynthEngine& engine, int64_t source, int64_t voice)
{
    if (source < 0 || source >= kSourceCount)
        return nullptr;
    const int64_t v = std::clamp<int64_t>(voice, 0, kMaxVoices - 1);
    EngineModules& m = engine.Modules();
    if (source < kOscillatorSources)
        return Oscillator::OpenOutput(m.oscillators[source / kJacksPerOscillator],
            kOscillatorKinds[source % kJacksPerOscillator], v);
    switch (source) {
    case kFilterOutput:
        OpenModule(m.filter, m.filter.inUse, m.filter.clearPending);
        return &m.filter.output[v];
    case kAdsrOutput:
        OpenModule(m.adsr, m.adsr.inUse, m.adsr.wasInUse);
        return &m.adsr.output[v];
    case kArOutput:
        OpenModule(m.ar, m.ar.inUse, m.ar.wasInUse);
        return &m.ar.output[v];
    case kVcaOutput:
        ++m.vca.useCount;
        // Without a connected input the VCA is counted but not switched on; ConnectDestination
        // switches it on when an input arrives.
        if (m.vca.connectedInputs > 0)
            m.vca.inUse = m.vca.needsClear = 1;
        return &m.vca.output[v];
    case kReverbRight:
        ++m.reverb.useCount;
        m.reverb.on = m.reverb.clearPending = 1;
        // All voices share this one jack, yet the opening of each is counted.
        return &Reverb::Jack(m.reverb, Reverb::kRight);
    case kNoiseOutput:
        OpenModule(m.noise, m.noise.enabled, m.noise.clearPending);
        return &m.noise.output[v];
    case kFollowerOutput:
        return OpenFrame(m.follower.frame, m.follower.output[v]);
    case kRingModulatorOutput:
        return OpenFrame(m.ringModulator.frame, m.ringModulator.output[v]);
    case kSampleHoldClock:
        // The two outputs share the frame's count and flag, and each also has a count of its own,
        // so that closing one does not hide that the other is still open.
        ++m.sampleHold.clockInUse;
        return OpenFrame(m.sampleHold.frame, m.sampleHold.clock[v]);
    case kSampleHoldHeld:
        ++m.sampleHold.heldInUse;
        return OpenFrame(m.sampleHold.frame, m.sampleHold.held[v]);
    case kSwitchOutput:
        return OpenFrame(m.electronicSwitch.frame, m.electronicSwitch.output[v]);
    default:
        break;
    }
    if (InRange(source, kTracking1, EngineModules::kTrackingCount)) {
        TrackingGenerator& gen = m.tracking[source - kTracking1];
        return OpenFrame(gen.frame, gen.output[v]);
    }
    if (InRange(source, kVoltageProcessor12, kVoltagePairs))
        return OpenVoltageProcessor(m.voltageProcessor, source - kVoltageProcessor12, v);
    if (InRange(source, kLfoSine, kLfoOutputs))
        return OpenLfo(m.lfo, source - kLfoSine, v);
    if (InRange(source, kSequencerFirst, kSequencerOutputs))
        return OpenSequencer(m.sequencer, kSequencerOutputOf[source - kSequencerFirst], v);
    // What no module above has claimed is looked up among the engine's own outputs, which are
    // counted per output and also in one total.
    if (EngineOutput* core = engine.CoreOutput(source)) {
        core->AddUse();
        ++engine.CoreCableCount();
        return &core->Jack(v);
    }
    return nullptr;
}

void PatchBay::ConnectDestination(SynthEngine& engine, int64_t destination, JackRecord* jack, int64_t voice)
{
    const int64_t v = std::clamp<int64_t>(voice, 0, kMaxVoices - 1);
    EngineModules& m = engine.Modules();
    // The slot is found before anything is changed, so an unknown destination leaves every count
    // and flag as it was.
    JackRecord** slot = IsVcaInput(destination) ? &VcaSlots(m.vca, destination)[v] : PlainSlot(engine, destination, v);
    if (slot == nullptr)
        return;
    if (IsSyncInput(destination) && (jack == nullptr || jack->syncFlag != 1))
        jack = nullptr; // a sync input follows only a sync jack
    *slot = jack;
    if (IsVcaInput(destination)) {
        // Counts calls, one per voice, rather than cables; DisconnectDestination takes one off per
        // call.
        ++m.vca.connectedInputs;
        m.vca.inUse = m.vca.needsClear = 1;
    }
    // The latch's cable drives the portamento trigger as well, overwriting whatever jack that slot
    // held for this voice; DisconnectDestination clears both.
    if (destination == kKeyboardLatch)
        engine.InputSlots(SynthEngine::kInputPortamentoTrigger)[v] = jack;
    if (destination == kSwitchClock)
        ElectronicSwitch::ResetClockRange(m.electronicSwitch, v); // the range is learned afresh
    if (JackRecord** second = SecondAmSlot(m, destination, v))
        *second = jack;
}

// Takes back one opening made by OpenSource. The voice matters to the oscillators alone; the other
// modules count openings without regard to which voice made them.
void PatchBay::ReleaseSource(SynthEngine& engine, int64_t source, int64_t voice)
{
    if (source < 0 || source >= kSourceCount)
        return;
    const int64_t v = std::clamp<int64_t>(voice, 0, kMaxVoices - 1);
    EngineModules& m = engine.Modules();
    if (source < kOscillatorSources) {
        Oscillator::ReleaseOutput(m.oscillators[source / kJacksPerOscillator],
            kOscillatorKinds[source % kJacksPerOscillator], v);
        return;
    }
    switch (source) {
    case kFilterOutput:
        ReleaseModule(m.filter, m.filter.inUse);
        return;
    case kAdsrOutput:
        ReleaseModule(m.adsr, m.adsr.inUse);
        return;
    case kArOutput:
        ReleaseModule(m.ar, m.ar.inUse);
        return;
    case kVcaOutput:
        // connectedInputs is left as it is, so that the next opening can switch the VCA on again
        // at once.
        ReleaseModule(m.vca, m.vca.inUse);
        return;
    case kReverbRight:
        ReleaseModule(m.reverb, m.reverb.on);
        return;
    case kNoiseOutput:
        ReleaseModule(m.noise, m.noise.enabled);
        return;
    case kFollowerOutput:
        ReleaseModule(m.follower.frame, m.follower.frame.inUse);
        return;
    case kRingModulatorOutput:
        ReleaseModule(m.ringModulator.frame, m.ringModulator.frame.inUse);
        return;
    case kSampleHoldClock:
    case kSampleHoldHeld: {
        int64_t& outputUse = source == kSampleHoldClock ? m.sampleHold.clockInUse : m.sampleHold.heldInUse;
        outputUse = std::max<int64_t>(outputUse - 1, 0);
        ReleaseModule(m.sampleHold.frame, m.sampleHold.frame.inUse);
        return;
    }
    case kSwitchOutput:
        ReleaseModule(m.electronicSwitch.frame, m.electronicSwitch.frame.inUse);
        return;
    default:
        break;
    }
    if (InRange(source, kTracking1, EngineModules::kTrackingCount)) {
        TrackingGenerator& gen = m.tracking[source - kTracking1];
        ReleaseModule(gen.frame, gen.frame.inUse);
        return;
    }
    if (InRange(source, kVoltageProcessor12, kVoltagePairs)) {
        VoltageProcessor& vp = m.voltageProcessor;
        const int64_t unit = 2 * (source - kVoltageProcessor12);
        vp.useCount[unit] = std::max<int64_t>(vp.useCount[unit] - 1, 0);
        // The flag follows the count just lowered: from 2 to 1 it stays 1, from 1 to 0 it drops.
        vp.inUse[unit] = vp.useCount[unit] > 0 ? 1 : 0;
        return;
    }
    if (InRange(source, kLfoSine, kLfoOutputs)) {
        ReleaseLfo(m.lfo, source - kLfoSine);
        return;
    }
    if (InRange(source, kSequencerFirst, kSequencerOutputs)) {
        ReleaseSequencer(m.sequencer, kSequencerOutputOf[source - kSequencerFirst]);
        return;
    }
    if (EngineOutput* core = engine.CoreOutput(source)) {
        core->ReleaseUse();
        engine.CoreCableCount() = std::max<int64_t>(engine.CoreCableCount() - 1, 0);
    }
}

void PatchBay::DisconnectDestination(SynthEngine& engine, int64_t destination, int64_t voice)
{
    const int64_t v = std::clamp<int64_t>(voice, 0, kMaxVoices - 1);
    EngineModules& m = engine.Modules();
    if (IsVcaInput(destination)) {
        VcaSlots(m.vca, destination)[v] = nullptr;
        // The last input to go switches the VCA off even while its output is still open. Its
        // useCount is kept, since the cable at the output has not been released.
        if (m.vca.connectedInputs <= 1) {
            m.vca.connectedInputs = 0;
            m.vca.inUse = 0;
        } else {
            --m.vca.connectedInputs;
        }
        return;
    }
    if (IsSyncInput(destination)) {
        Oscillator::DisconnectSync(m.oscillators[destination / kInputsPerOscillator], v);
        // Find reads the sync inputs, so it has to come after the change.
        m.oscillatorOrder.Find(m.oscillators);
        return;
    }
    if (JackRecord** slot = PlainSlot(engine, destination, v))
        *slot = nullptr;
    if (destination == kKeyboardLatch)
        engine.InputSlots(SynthEngine::kInputPortamentoTrigger)[v] = nullptr;
    if (JackRecord** second = SecondAmSlot(m, destination, v))
        *second = nullptr;
}

void PatchBay::Connect(SynthEngine& engine, int64_t destination, int64_t source)
{
    if (destination < 0 || destination >= kDestinationCount)
        return;
    // The old cable comes off before its recorded source is overwritten by the new one.
    engine.DisconnectDestination(destination);
    engine.SetCableSource(destination, source);
    // A source outside the range gives null for each voice, which leaves the destination's slots
    // empty.
    for (int64_t v = 0; v < kMaxVoices; ++v)
        ConnectDestination(engine, destination, OpenSource(engine, source, v), v);
    // Once, after all voices are set: MasterOf goes through the voices' sync slots, and Find marks
    // the cycles again from scratch.
    if (IsSyncInput(destination))
        engine.Modules().oscillatorOrder.Find(engine.Modules().oscillators);
}

} // namespace Ondrel::Processor
