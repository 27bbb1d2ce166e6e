// Every engine module, driven with extreme and random inputs on all its
// inputs, keeps its outputs finite. One row per module in kModuleRows: a
// module added to the engine appends its row there.
#include "ModuleTestSupport.h"
#include "modules/effects/Chorus.h"
#include "modules/mixers/ElectronicSwitch.h"
#include "modules/envelopes/EnvelopeFollower.h"
#include "modules/envelopes/EnvelopeGenerator.h"
#include "modules/filters/Filter.h"
#include "modules/oscillators/Lfo.h"
#include "modules/oscillators/NoiseGenerator.h"
#include "modules/oscillators/Oscillator.h"
#include "modules/effects/Reverb.h"
#include "modules/mixers/RingModulator.h"
#include "modules/control/SampleAndHold.h"
#include "modules/control/Sequencer.h"
#include "modules/effects/StereoDelay.h"
#include "modules/control/TrackingGenerator.h"
#include "modules/mixers/Vca.h"
#include "modules/mixers/VoltageProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

// Voices that the per-voice rigs set up and read back, so their loops cover indices 0 to 2. More
// than one is needed for settings that differ by voice, such as the oscillator's 440, 880 and 1320
// or the filter's cutoffs of 500, 1000 and 1500.
constexpr int64_t kVoices = 3;

// A module built for the test, with every input patched to `input` (and,
// where it has one, its sync input to `sync`).
class ModuleRig {
public:
    // The rows hand out rigs as unique_ptr<ModuleRig>, so deletion goes through this base. Without
    // the virtual destructor the derived ones, which call the modules' Free, would not be run.
    virtual ~ModuleRig() = default;
    // Renders one block from whatever the input jacks hold at that moment. The test reads the
    // outputs after it and refills the inputs only then.
    virtual void Process() = 0;
    // Calls `check` for every output jack of every voice in use.
    virtual void ForEachOutput(const std::function<void(const JackRecord&)>& check) = 0;
};

using MakeRig = std::function<std::unique_ptr<ModuleRig>(JackRecord* input, JackRecord* sync)>;

// One line of the table: the name becomes the first part of a test's name, so it must be unique
// and hold only letters, digits and underscores, as GoogleTest requires.
struct ModuleRow {
    const char* name;
    // Called once per test, so no module state carries over from one signal to the next. The rig
    // keeps the raw jack pointers it is given, so their owner must outlive it.
    MakeRig make;
};

// --- Rows -------------------------------------------------------------------

class OscillatorBounds : public ModuleRig {
public:
    // Covers two rows of the table: the flag picks the audio or the low-frequency form of the same
    // oscillator, and the jacks are patched alike in both.
    OscillatorBounds(JackRecord* input, JackRecord* sync, bool lowFrequency)
    {
        // The mode has to be in the control before the Update below, which takes it from there;
        // the jacks flag is set after that call, so Update still sees its earlier value.
        mRig.Control().lowFrequencyMode = lowFrequency ? 1 : 0;
        Oscillator::Update(mRig.Osc(), mRig.Control(), Oscillator::kUpdateMode);
        mRig.Control().lowFrequencyJacks = lowFrequency ? 1 : 0;
        for (int64_t v = 0; v < kVoices; ++v) {
            for (int64_t kind : {Oscillator::kSaw, Oscillator::kPulse, Oscillator::kTriangle, Oscillator::kSine,
                     Oscillator::kSync})
                mRig.Open(kind, v);
            // All FM inputs of a voice share the one input jack, so their extremes fall on the
            // same sample and add up instead of cancelling.
            for (int64_t k = 0; k < Oscillator::kFmInputs; ++k)
                mRig.Osc().fm[k][v] = input;
            mRig.Osc().pwm[v] = input;
            // The one input that takes the second jack: it carries positions and a period beside
            // its samples, which the plain input jack is not given here.
            mRig.Osc().sync[v] = sync;
            // In the audio form the voices run at 440, 880 and 1320; in the low-frequency form all
            // three get 2.
            mRig.Play(lowFrequency ? 2.0f : 440.0f * static_cast<float>(v + 1), 0.3f, v, 1);
        }
    }
    void Process() override { Oscillator::Process(mRig.Osc()); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        const Oscillator& o = mRig.Osc();
        for (int64_t v = 0; v < kVoices; ++v)
            for (const JackRecord* jacks : {o.sawJack, o.pulseJack, o.triangleJack, o.sineJack})
                check(jacks[v]);
    }

private:
    OscillatorRig mRig;
};

class EnvelopeBounds : public ModuleRig {
public:
    explicit EnvelopeBounds(JackRecord* input)
    {
        // The three sizes must be in the control before Init, which is told to set itself up from
        // them.
        mControl.voiceCount = kVoices;
        mControl.blockLength = kBlockLength;
        mControl.historyLength = kHistoryLength;
        Envelope::Init(mEnv, mControl, Envelope::kSetUpFromEngine, 44100.0f);
        mControl.attack = 1.0f;
        mControl.decay = 10.0f;
        mControl.sustainLevel = 0.5f;
        mControl.release = 10.0f;
        // Init ran before the times and the level were written, so this call is what hands them to
        // the envelope.
        Envelope::Update(mEnv, mControl, Envelope::kUpdateSettings);
        // Both flags are raised together, so the first block finds an envelope that was in use
        // before and not one that has just been switched on.
        mEnv.inUse = mEnv.wasInUse = 1;
        for (int64_t v = 0; v < kVoices; ++v)
            mEnv.gate[v] = input;
    }
    // Pairs with the Init in the constructor. The members are destroyed after this body, so the
    // module is still whole when Free gets it.
    ~EnvelopeBounds() override { Envelope::Free(mEnv); }
    void Process() override { Envelope::Process(mEnv); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v)
            check(mEnv.output[v]);
    }

private:
    EnvelopeControl mControl;
    Envelope mEnv;
};

class VcaBounds : public ModuleRig {
public:
    explicit VcaBounds(JackRecord* input)
    {
        Vca::Init(mVca, kVoices, kBlockLength, kHistoryLength, 44100.0f);
        mVca.inUse = 1;
        // Full amounts everywhere, and below the same jack on both audio and both AM inputs, so
        // that nothing scales the extremes down on their way in.
        mVca.audio1Amount = mVca.audio2Amount = mVca.am1Amount = mVca.am2Amount = 1.0f;
        for (int64_t v = 0; v < kVoices; ++v) {
            // Set by hand because no note is played in this rig; the voices are marked active
            // before the first block.
            mVca.voiceState[v] = kVoiceActive;
            mVca.audio1[v] = mVca.audio2[v] = mVca.am1[v] = mVca.am2[v] = input;
        }
    }
    ~VcaBounds() override { Vca::Free(mVca); }
    void Process() override { Vca::Process(mVca); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v)
            check(mVca.output[v]);
    }

private:
    Vca mVca;
};

class FilterBounds : public ModuleRig {
public:
    // One rig for all filter types: the row chooses the type and a resonance for it, 20 for the
    // ladder, low pass and band pass, 5 for the high pass and 0 for the notch.
    FilterBounds(JackRecord* input, int64_t type, float resonance)
    {
        mControl = EngineFilterControl(kVoices);
        Filter::Init(mFilter, mControl, 3, 44100.0f);
        mFilter.inUse = 1;
        std::fill(std::begin(mControl.audioAmounts), std::end(mControl.audioAmounts), 1.0f);
        std::fill(std::begin(mControl.fmAmounts), std::end(mControl.fmAmounts), 1.0f);
        // The control carries all the settings, but an Update deals with the group its last
        // argument names, so the audio and FM amounts take a call each.
        Filter::Update(mFilter, mControl, Filter::kUpdateAudioAmounts);
        Filter::Update(mFilter, mControl, Filter::kUpdateFmAmounts);
        for (int64_t v = 0; v < kVoices; ++v) {
            for (int64_t k = 0; k < Filter::kAudioInputs; ++k)
                mFilter.audio[k][v] = input;
            for (int64_t k = 0; k < Filter::kFmInputs; ++k)
                mFilter.fmInputs[k][v] = input;
            // The control is reused as a message to one voice at a time: this index says which,
            // and it must be set before both Updates below.
            mControl.voice = v;
            mControl.voiceState = kVoiceActive;
            Filter::Update(mFilter, mControl, Filter::kUpdateVoiceState);
            mControl.type = type;
            // Cutoffs of 500, 1000 and 1500 for voices 0, 1 and 2, so one run covers three
            // settings of the same type.
            mControl.cutoff = 500.0f * static_cast<float>(v + 1);
            mControl.resonance = resonance;
            // Written for every type, which keeps the set-up free of a special case for the notch
            // row.
            mControl.notchRatio = 1.5f;
            Filter::Update(mFilter, mControl, Filter::kUpdateVoice);
        }
    }
    ~FilterBounds() override { Filter::Free(mFilter); }
    void Process() override { Filter::Process(mFilter); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v)
            check(mFilter.output[v]);
    }

private:
    FilterControl mControl;
    Filter mFilter;
};

// The generator has no input to patch, so its row drops both jacks and the five signals change
// nothing for this rig but the test's name.
class NoiseBounds : public ModuleRig {
public:
    NoiseBounds()
    {
        NoiseGenerator::Init(mNoise, ModuleSetUp{kVoices, kBlockLength, kHistoryLength},
            NoiseGenerator::kSetUpFromEngine, 44100.0f);
        NoiseGenerator::SetColourAndLevel(mNoise, 1.0f, 1.0f);
        mNoise.enabled = 1;
        std::fill(mNoise.voiceState, mNoise.voiceState + kVoices, kVoiceActive);
    }
    ~NoiseBounds() override { NoiseGenerator::Free(mNoise); }
    void Process() override { NoiseGenerator::Process(mNoise); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v)
            check(mNoise.output[v]);
    }

private:
    NoiseGenerator mNoise;
};

class LfoBounds : public ModuleRig {
public:
    explicit LfoBounds(JackRecord* input)
    {
        LfoControl control;
        control.voiceCount = kVoices;
        control.blockLength = kBlockLength;
        control.historyLength = kHistoryLength;
        // Size and table belong together: the size must be the number of entries behind the
        // pointer set next, or reads would run past the table. The table is borrowed from the
        // shared ones, so this rig does not free it.
        control.sineTableSize = EngineTables::kLargeSize;
        control.sine = SharedTables().Sine().entries;
        Lfo::Init(mLfo, control, Lfo::kSetUpFromEngine, 44100.0f);
        control.rate = 30.0f;
        control.amAmount = 1.0f;
        control.fadeTime = 0.0f;
        Lfo::Update(mLfo, control, Lfo::kUpdateParameters);
        mLfo.inUse = 1;
        mLfo.nonSineUse = 4;
        // Marks all outputs as used, since ForEachOutput reads every one of them for every voice;
        // an output left unmarked might pass the check without having been computed.
        std::fill(std::begin(mLfo.outputUse), std::end(mLfo.outputUse), 1);
        control.voiceState = kVoiceActive;
        for (int64_t v = 0; v < kVoices; ++v) {
            control.voice = v;
            Lfo::Update(mLfo, control, Lfo::kUpdateVoiceState);
            // The extreme signal enters through amplitude modulation, at the full amount set
            // above.
            mLfo.amSource[v] = input;
        }
    }
    ~LfoBounds() override { Lfo::Free(mLfo); }
    void Process() override { Lfo::Process(mLfo); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t output = 0; output < Lfo::kOutputCount; ++output)
            for (int64_t v = 0; v < kVoices; ++v)
                check(Lfo::Jack(mLfo, output, v));
    }

private:
    Lfo mLfo;
};

class VoltageProcessorBounds : public ModuleRig {
public:
    explicit VoltageProcessorBounds(JackRecord* input)
    {
        VoltageProcessorControl control;
        control.voiceCount = kVoices;
        control.blockLength = kBlockLength;
        control.historyLength = kHistoryLength;
        VoltageProcessor::Init(mVp, control, VoltageProcessor::kSetUpFromEngine, 44100.0f);
        control.voiceState = kVoiceActive;
        for (int64_t v = 0; v < kVoices; ++v) {
            control.voice = v;
            VoltageProcessor::Update(mVp, control, VoltageProcessor::kUpdateVoiceState);
        }
        // The same control now addresses units instead of voices. Its value field has no meaning
        // of its own: the selector passed to Update decides what it is.
        for (int64_t u = 0; u < VoltageProcessor::kUnits; ++u) {
            control.unit = u;
            // Unit 0 gets a lag of 5, unit 1 gets 0, unit 2 gets 5 again, so the paths with and
            // without lag both run in one test.
            control.value = u % 2 == 0 ? 5.0f : 0.0f; // lag on every other unit
            VoltageProcessor::Update(mVp, control, VoltageProcessor::kUpdateLag);
            // Must be written again between the two Updates, or the link would be given the lag of
            // 5 or 0 left over from the call before.
            control.value = 1.0f;
            VoltageProcessor::Update(mVp, control, VoltageProcessor::kUpdateLink);
            mVp.inUse[u] = 1;
            // Input and modulation share the jack, so a unit's signal and what modulates it reach
            // their extremes on the same sample.
            for (int64_t v = 0; v < kVoices; ++v)
                mVp.input[u][v] = mVp.modulation[u][v] = input;
        }
    }
    ~VoltageProcessorBounds() override { VoltageProcessor::Free(mVp); }
    void Process() override { VoltageProcessor::Process(mVp); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t u = 0; u < VoltageProcessor::kUnits; ++u)
            for (int64_t v = 0; v < kVoices; ++v)
                check(mVp.output[u][v]);
    }

private:
    VoltageProcessor mVp;
};

class SequencerBounds : public ModuleRig {
public:
    explicit SequencerBounds(JackRecord* input)
    {
        SequencerControl control;
        control.voiceCount = kVoices;
        control.blockLength = kBlockLength;
        control.historyLength = kHistoryLength;
        Sequencer::Init(mSeq, control, Sequencer::kSetUpFromEngine, 44100.0f);
        control.rate = 20.0f;
        control.fmAmount = 1.0f;
        control.randomOrder = 1;
        // The settings, random order among them, go in before the on/off update, so the sequencer
        // already has them when that call comes.
        Sequencer::Update(mSeq, control, Sequencer::kUpdateSettings);
        Sequencer::Update(mSeq, control, Sequencer::kUpdateOnOff);
        mSeq.active = 1;
        std::fill(std::begin(mSeq.outputUse), std::end(mSeq.outputUse), 1);
        // Patches the first three voices of each input. The reference matters if an element is
        // itself an array: a copy would leave the module's own slots untouched.
        for (auto& slots : mSeq.inputs)
            std::fill(slots, slots + kVoices, input);
    }
    ~SequencerBounds() override { Sequencer::Free(mSeq); }
    void Process() override { Sequencer::Process(mSeq); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        // The banks need not be of one size, so the loop stops at the smaller of the bank's size
        // and three: a bank of one jack is read at index 0 only, never past its end.
        for (JackBank& bank : mSeq.jacks)
            for (int64_t v = 0; v < std::min<int64_t>(bank.Size(), kVoices); ++v)
                check(bank[v]);
    }

private:
    Sequencer mSeq;
};

// The reverb takes samples and not a jack, and is set up for a single voice with a left and a
// right output, so this rig holds on to the input jack itself.
class ReverbBounds : public ModuleRig {
public:
    explicit ReverbBounds(JackRecord* input)
        : mInput(input)
    {
        Reverb::Init(mReverb, ModuleSetUp{1, kBlockLength, kHistoryLength}, Reverb::kSetUpFromEngine, 44100.0f);
        // The selector tells Configure what to do, so it must be set before the call.
        mReverb.selector = Reverb::kConfigureSelector;
        Reverb::Configure(mReverb);
        mReverb.on = 1;
    }
    ~ReverbBounds() override { Reverb::Free(mReverb); }
    // The sample pointer is fetched anew for each block, so the rig follows the jack even if its
    // samples were to move.
    void Process() override { Reverb::Process(mReverb, mInput->samples); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        check(mReverb.output[Reverb::kLeft]);
        check(mReverb.output[Reverb::kRight]);
    }

private:
    JackRecord* mInput;
    Reverb mReverb;
};

// The per-voice modules of the patch share one set-up: every voice active.
template <typename Module>
void MakeActive(Module& module)
{
    // Needs a module with a frame that holds the in-use flag and one state per voice. The rigs
    // call it after Init, so that set-up cannot overwrite what it sets.
    module.frame.inUse = 1;
    for (int64_t v = 0; v < kVoices; ++v)
        module.frame.voiceState[v] = kVoiceActive;
}

class EnvelopeFollowerBounds : public ModuleRig {
public:
    explicit EnvelopeFollowerBounds(JackRecord* input)
    {
        EnvelopeFollower::Init(mFollower, ModuleSetUp{kVoices, kBlockLength, kHistoryLength}, 44100.0f);
        EnvelopeFollower::SetTime(mFollower, 0.01f);
        MakeActive(mFollower);
        std::fill(mFollower.input, mFollower.input + kVoices, input);
    }
    ~EnvelopeFollowerBounds() override { EnvelopeFollower::Free(mFollower); }
    void Process() override { EnvelopeFollower::Process(mFollower); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v)
            check(mFollower.output[v]);
    }

private:
    EnvelopeFollower mFollower;
};

class RingModulatorBounds : public ModuleRig {
public:
    // The flag gives two rows, one for each quality setting; the patching is the same, so a
    // failure in just one of them points at that setting's path.
    RingModulatorBounds(JackRecord* input, bool highQuality)
    {
        RingModulator::Init(mRing, ModuleSetUp{kVoices, kBlockLength, kHistoryLength}, 44100.0f);
        MakeActive(mRing);
        mRing.highQuality = highQuality ? 1 : 0;
        mRing.amount1 = mRing.amount2 = 1.0f;
        std::fill(mRing.input1, mRing.input1 + kVoices, input);
        std::fill(mRing.input2, mRing.input2 + kVoices, input);
    }
    ~RingModulatorBounds() override { RingModulator::Free(mRing); }
    void Process() override
    {
        // This module is processed voice by voice, so the loop makes one Process of the rig a
        // whole block for all three voices, as in the other rigs.
        for (int64_t v = 0; v < kVoices; ++v)
            RingModulator::ProcessVoice(mRing, v);
    }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v)
            check(mRing.output[v]);
    }

private:
    RingModulator mRing;
};

class SampleAndHoldBounds : public ModuleRig {
public:
    // With `clocked` the test signal also drives the clock input; without it the clock slots stay
    // as Init left them.
    SampleAndHoldBounds(JackRecord* input, bool clocked)
    {
        SampleAndHold::Init(mSh, ModuleSetUp{kVoices, kBlockLength, kHistoryLength}, 44100.0f);
        SampleAndHold::SetSampleRate(mSh, 44100.0f);
        SampleAndHold::Configure(mSh, 500.0f, 1.0f);
        MakeActive(mSh);
        // Both outputs are marked as used because ForEachOutput reads both, the held value and the
        // clock.
        mSh.heldInUse = mSh.clockInUse = 1;
        std::fill(mSh.input, mSh.input + kVoices, input);
        if (clocked)
            std::fill(mSh.clockInput, mSh.clockInput + kVoices, input);
    }
    ~SampleAndHoldBounds() override { SampleAndHold::Free(mSh); }
    void Process() override { SampleAndHold::Process(mSh); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v) {
            check(mSh.held[v]);
            check(mSh.clock[v]);
        }
    }

private:
    SampleAndHold mSh;
};

class ElectronicSwitchBounds : public ModuleRig {
public:
    explicit ElectronicSwitchBounds(JackRecord* input)
    {
        ElectronicSwitch::Init(mSwitch, ModuleSetUp{kVoices, kBlockLength, kHistoryLength}, 44100.0f);
        ElectronicSwitch::SetSampleRate(mSwitch, 44100.0f);
        MakeActive(mSwitch);
        // Signal A, signal B and the clock all take the same jack, so the switching itself is
        // driven by the extremes and not only the audio that passes through.
        for (JackRecord** slots : {mSwitch.inputA, mSwitch.inputB, mSwitch.clock})
            std::fill(slots, slots + kVoices, input);
    }
    ~ElectronicSwitchBounds() override { ElectronicSwitch::Free(mSwitch); }
    void Process() override { ElectronicSwitch::Process(mSwitch); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v)
            check(mSwitch.output[v]);
    }

private:
    ElectronicSwitch mSwitch;
};

class TrackingGeneratorBounds : public ModuleRig {
public:
    explicit TrackingGeneratorBounds(JackRecord* input)
    {
        TrackingGenerator::Init(mGen, ModuleSetUp{kVoices, kBlockLength, kHistoryLength}, 44100.0f);
        MakeActive(mGen);
        float curve[TrackingGenerator::kCurvePoints];
        // A smooth curve within -1 and 1: point 0 is 0, point 1 about 0.0998. Large outputs
        // therefore cannot come from the curve's own points.
        for (int64_t i = 0; i < TrackingGenerator::kCurvePoints; ++i)
            curve[i] = std::sin(0.1f * static_cast<float>(i));
        TrackingGenerator::LoadCurve(mGen, curve);
        TrackingGenerator::Configure(mGen, 10.0f, 37.0f, 0.5f);
        std::fill(mGen.input, mGen.input + kVoices, input);
    }
    ~TrackingGeneratorBounds() override { TrackingGenerator::Free(mGen); }
    void Process() override { TrackingGenerator::Process(mGen); }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        for (int64_t v = 0; v < kVoices; ++v)
            check(mGen.output[v]);
    }

private:
    TrackingGenerator mGen;
};

// The output effects write a stereo pair, not jacks: the rig collects each
// block into two jacks of its own.
class OutputEffectBounds : public ModuleRig {
public:
    explicit OutputEffectBounds(JackRecord* input)
        : mInput(input)
    {
        // One jack for each side, with history like the modules' own jacks, so that the test can
        // check them with the same loop.
        mOutputs.Allocate(2, kHistoryLength, kBlockLength);
    }
    void Process() override
    {
        // Both sides start each block at zero, so nothing of the block before is left in the
        // result, whether an effect adds to its output buffers or overwrites them.
        mOutputs[0].Fill(0.0f);
        mOutputs[1].Fill(0.0f);
        Run(mInput->samples, mOutputs[0].samples, mOutputs[1].samples);
    }
    void ForEachOutput(const std::function<void(const JackRecord&)>& check) override
    {
        check(mOutputs[0]);
        check(mOutputs[1]);
    }

protected:
    // The derived rig's one task: run its effect over a block of kBlockLength samples, from the
    // input into both sides. It is called with cleared outputs, and the checks read the pair when
    // it returns.
    virtual void Run(const float* input, float* left, float* right) = 0;

private:
    // Not owned: it belongs to the test's signal source, which outlives the rig.
    JackRecord* mInput;
    JackBank mOutputs;
};

class StereoDelayBounds : public OutputEffectBounds {
public:
    explicit StereoDelayBounds(JackRecord* input)
        : OutputEffectBounds(input)
    {
        StereoDelayParameters p;
        // The two sides get times far apart, 1 and 3000, so a very short and a very long delay run
        // in the same test.
        p.timeLeft = 1.0f;
        p.timeRight = 3000.0f;
        // Above 1 on purpose of the test's extremes: taken as a plain gain, 1.2 makes each repeat
        // a fifth louder than the last, and a signal of 1e5 would leave the range of a float after
        // some 424 repeats.
        p.feedbackLeft = p.feedbackRight = 1.2f;
        p.wet = 1.0f;
        for (StereoDelay& delay : mDelays) {
            StereoDelay::Init(delay, 44100.0f);
            StereoDelay::Update(delay, p, StereoDelay::kUpdateSettings);
        }
    }
    ~StereoDelayBounds() override
    {
        for (StereoDelay& delay : mDelays)
            StereoDelay::Free(delay);
    }

private:
    // Both forms, one delay after the other (one delay fed its own output in place would be a
    // loop of gain 1 + feedback).
    void Run(const float* input, float* left, float* right) override
    {
        // This must come first: the buffers it writes are the input of the stereo delay below,
        // which then works in place on them.
        StereoDelay::ProcessMono(mDelays[0], input, left, right, kBlockLength);
        StereoDelay::ProcessStereo(mDelays[1], left, right, left, right, kBlockLength);
    }
    StereoDelay mDelays[2];
};

class ChorusBounds : public OutputEffectBounds {
public:
    explicit ChorusBounds(JackRecord* input)
        : OutputEffectBounds(input)
    {
        Chorus::Init(mChorus, ChorusSetUp{44100.0f, kBlockLength});
        // The values are matched to the fields of ChorusParameters by position, so a change in the
        // order of its fields changes what is tested here without a compile error.
        Chorus::Set(mChorus, ChorusParameters{1.0f, 1.0f, 30.0f});
    }
    ~ChorusBounds() override { Chorus::Free(mChorus); }

private:
    void Run(const float* input, float* left, float* right) override
    {
        Chorus::Process(mChorus, input, left, right, kBlockLength);
    }
    Chorus mChorus;
};

// The test takes its range from this table's size, so an appended row is run with all signals
// without further changes. Variants of a module are rows of their own that share a rig class.
// Lambdas leave unnamed the jacks they do not use.
const ModuleRow kModuleRows[] = {
    {"Oscillator", [](JackRecord* in, JackRecord* sync) { return std::make_unique<OscillatorBounds>(in, sync, false); }},
    {"OscillatorLowFrequency",
        [](JackRecord* in, JackRecord* sync) { return std::make_unique<OscillatorBounds>(in, sync, true); }},
    {"Envelope", [](JackRecord* in, JackRecord*) { return std::make_unique<EnvelopeBounds>(in); }},
    {"Vca", [](JackRecord* in, JackRecord*) { return std::make_unique<VcaBounds>(in); }},
    {"FilterLadder",
        [](JackRecord* in, JackRecord*) { return std::make_unique<FilterBounds>(in, Filter::kLadder, 20.0f); }},
    {"FilterLowPass",
        [](JackRecord* in, JackRecord*) { return std::make_unique<FilterBounds>(in, Filter::kLowPass, 20.0f); }},
    {"FilterHighPass",
        [](JackRecord* in, JackRecord*) { return std::make_unique<FilterBounds>(in, Filter::kHighPass, 5.0f); }},
    {"FilterBandPass",
        [](JackRecord* in, JackRecord*) { return std::make_unique<FilterBounds>(in, Filter::kBandPass, 20.0f); }},
    {"FilterNotch", [](JackRecord* in, JackRecord*) { return std::make_unique<FilterBounds>(in, Filter::kNotch, 0.0f); }},
    {"Noise", [](JackRecord*, JackRecord*) { return std::make_unique<NoiseBounds>(); }},
    {"Lfo", [](JackRecord* in, JackRecord*) { return std::make_unique<LfoBounds>(in); }},
    {"VoltageProcessor", [](JackRecord* in, JackRecord*) { return std::make_unique<VoltageProcessorBounds>(in); }},
    {"Sequencer", [](JackRecord* in, JackRecord*) { return std::make_unique<SequencerBounds>(in); }},
    {"Reverb", [](JackRecord* in, JackRecord*) { return std::make_unique<ReverbBounds>(in); }},
    {"EnvelopeFollower", [](JackRecord* in, JackRecord*) { return std::make_unique<EnvelopeFollowerBounds>(in); }},
    {"RingModulator", [](JackRecord* in, JackRecord*) { return std::make_unique<RingModulatorBounds>(in, false); }},
    {"RingModulatorHighQuality",
        [](JackRecord* in, JackRecord*) { return std::make_unique<RingModulatorBounds>(in, true); }},
    {"SampleAndHold", [](JackRecord* in, JackRecord*) { return std::make_unique<SampleAndHoldBounds>(in, false); }},
    {"SampleAndHoldClocked",
        [](JackRecord* in, JackRecord*) { return std::make_unique<SampleAndHoldBounds>(in, true); }},
    {"ElectronicSwitch", [](JackRecord* in, JackRecord*) { return std::make_unique<ElectronicSwitchBounds>(in); }},
    {"TrackingGenerator", [](JackRecord* in, JackRecord*) { return std::make_unique<TrackingGeneratorBounds>(in); }},
    {"StereoDelay", [](JackRecord* in, JackRecord*) { return std::make_unique<StereoDelayBounds>(in); }},
    {"Chorus", [](JackRecord* in, JackRecord*) { return std::make_unique<ChorusBounds>(in); }},
};

// --- Inputs -----------------------------------------------------------------

enum class Signal { kZero, kHuge, kHugeNegative, kNoise, kHugeNoise };

// These end up in test names, where GoogleTest allows no signs or dots, hence "Plus1e5" and
// "Minus1e5". A new signal needs its own case: the default would give it the name "HugeNoise" a
// second time, and test names must differ.
const char* SignalName(Signal s)
{
    switch (s) {
    case Signal::kZero: return "Zero";
    case Signal::kHuge: return "Plus1e5";
    case Signal::kHugeNegative: return "Minus1e5";
    case Signal::kNoise: return "Noise";
    default: return "HugeNoise";
    }
}

// The input signal block by block, and a sync stream of the same character.
class SignalSource {
public:
    explicit SignalSource(Signal signal)
        : mSignal(signal)
    {
        // Clears the whole array, which its declaration leaves uninitialised. Next writes from
        // kHistoryLength on, so the history part stays 0 for the whole test.
        std::fill(std::begin(mPositions), std::end(mPositions), 0);
        // Points past the history, so that index 0 is the block's first sample and negative
        // indices down to -kHistoryLength stay inside the array. The pointer leads into this very
        // object, so a source must not be copied or moved once built.
        mSync.positions = mPositions + kHistoryLength;
        mSync.syncFlag = 1;
        mSync.period = 1.0f / 300.0f;
        mSync.Attach(mSyncSamples, kHistoryLength, kBlockLength);
        // Fills the first block here, so a rig can process straight after it is built.
        Next();
    }
    // Rigs ask for the jacks once and keep the pointers, so Next must change what the jacks hold
    // and never hand out new ones.
    JackRecord* Input() { return mInput.Jack(); }
    JackRecord* Sync() { return &mSync; }
    void Next()
    {
        // The input, the positions and the period draw from one random stream in this order, so
        // reordering these steps changes the data of both noise signals.
        mInput.Next([this](int64_t) { return Sample(); });
        for (int64_t k = 0; k < kBlockLength; ++k)
            mPositions[kHistoryLength + k] = static_cast<int64_t>(Sample() * 512.0f);
        // The period follows the signal's size but stays above zero: for the zero signal it is
        // 1e-6, so a division by it remains finite.
        mSync.period = std::fabs(Sample()) + 1e-6f;
    }

private:
    float Sample()
    {
        switch (mSignal) {
        case Signal::kZero: return 0.0f;
        // Far beyond musical levels yet far from the limit of a float, about 3.4e38: even the
        // square, 1e10, is well inside it. A non-finite output therefore points to state that runs
        // away or to an invalid operation, not to the size of the input alone.
        case Signal::kHuge: return 1e5f;
        case Signal::kHugeNegative: return -1e5f;
        case Signal::kNoise: return mUniform(mRandom);
        default: return 1e5f * mUniform(mRandom);
        }
    }

    Signal mSignal;
    // The fixed seed gives the same noise in each test and on each run, so a failure can be
    // repeated with the same build.
    std::mt19937 mRandom{12345};
    std::uniform_real_distribution<float> mUniform{-1.0f, 1.0f};
    SignalJack mInput;
    JackRecord mSync;
    int64_t mPositions[kHistoryLength + kBlockLength];
    float mSyncSamples[kHistoryLength + kBlockLength] = {};
};

using BoundsParam = std::tuple<size_t, Signal>;

// Empty, as the parameter is all a test needs: the index of a row in kModuleRows and the signal to
// drive it with.
class ModuleBounds : public ::testing::TestWithParam<BoundsParam> {};

TEST_P(ModuleBounds, OutputsStayFinite)
{
    const auto [row, signal] = GetParam();
    // Declared before the rig so that it is destroyed after it; the rig holds pointers to the
    // source's jacks.
    SignalSource source(signal);
    std::unique_ptr<ModuleRig> rig = kModuleRows[row].make(source.Input(), source.Sync());
    // Many blocks instead of one, because feedback, filter states and envelopes may need time to
    // build up before they overflow.
    for (int block = 0; block < 200; ++block) {
        rig->Process();
        rig->ForEachOutput([&](const JackRecord& jack) {
            // Starts at the history in front of the block, which other modules may read too, so a
            // bad value there counts as well as one in the current block.
            for (int64_t k = -jack.history; k < jack.blockLength; ++k)
                ASSERT_TRUE(std::isfinite(jack.samples[k])) << "block " << block << " sample " << k;
        });
        // An ASSERT inside the lambda leaves just the lambda, and the rig would go on to its next
        // jack and block. This check ends the test at the first block that fails.
        if (HasFatalFailure())
            return;
        source.Next();
    }
}

INSTANTIATE_TEST_SUITE_P(AllModules, ModuleBounds,
    ::testing::Combine(::testing::Range<size_t>(0, std::size(kModuleRows)),
        ::testing::Values(Signal::kZero, Signal::kHuge, Signal::kHugeNegative, Signal::kNoise, Signal::kHugeNoise)),
    [](const ::testing::TestParamInfo<BoundsParam>& info) {
        // Row 0 with the zero signal, for example, is named "Oscillator_Zero", so a failing test
        // tells the module and the signal without a look at the indices.
        return std::string(kModuleRows[std::get<0>(info.param)].name) + "_" + SignalName(std::get<1>(info.param));
    });

} // namespace
