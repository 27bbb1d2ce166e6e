// One rendered block: keyboard, modules, mixer, DC blocker, pan, effects and
// master volume.
#include "SynthEngine.h"

#include "DenormalFlush.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Ondrel::Processor {

namespace {
constexpr float kSettled = 0.0001f;
constexpr float kReferenceFrequency = 440.0f;
constexpr float kReferenceAmplitude = 0.25f;

bool Settled(float level, float target)
{
    return std::fabs(level - target) <= kSettled;
}

bool KeepsPositiveZero(float gain)
{
    return !std::signbit(gain) && std::isfinite(gain);
}
} // namespace

// The mixer, DC blocker, reverb, pan, output inputs, effects and master
// volume: true when the outputs are left as the caller's zeros. Part of
// Render (its only caller), and compiled into it.
[[gnu::always_inline]] inline bool SynthEngine::RenderOutputStage(float* leftOut, float* rightOut)
{
    RenderMixerChannels();
    // Each stage below says whether it wrote anything: while nothing has, the
    // mono mix and the outputs hold exact +0 and the stages after it are left
    // out where their result is known to be that silence.
    const bool toneWritten = RenderReferenceTone();
    const bool voicesWritten = MixVoices();
    const bool mixSilent = BlockDc(mSilenceRest.enabled != 0 && !toneWritten && !voicesWritten);

    const JackRecord* reverbSource = mInputs[kInputReverb][0];
    if (reverbSource != nullptr && reverbSource->samples != nullptr) {
        std::memcpy(mReverbInput.get(), reverbSource->samples, sizeof(float) * static_cast<size_t>(mTiming.blockLength));
        mInputs[kInputReverb][0]->sharedFlag = 0;
        ProcessReverb(mReverbInput.get());
    } else {
        ProcessReverb(mMonoMix.get());
    }

    bool written = PanToStereo(leftOut, rightOut, mixSilent);
    written = AddOutputInputs(leftOut, rightOut) || written;
    written = AddReverb(leftOut, rightOut) || written;
    written = ProcessEffects(leftOut, rightOut) || written;

    if (mLeftOutputJack.Track()) {
        JackRecord& jack = mLeftOutputJack.Jack(0);
        jack.ShiftHistory();
        std::memcpy(jack.samples, leftOut, sizeof(float) * static_cast<size_t>(jack.blockLength));
    }
    if (mRightOutputJack.Track()) {
        JackRecord& jack = mRightOutputJack.Jack(0);
        jack.ShiftHistory();
        std::memcpy(jack.samples, rightOut, sizeof(float) * static_cast<size_t>(jack.blockLength));
    }

    const bool outputsSilent = mSilenceRest.enabled != 0 && !written;
    ApplyMasterVolume(leftOut, rightOut, outputsSilent);
    const int64_t block = mTiming.blockLength;
    mOutput.silentBefore =
        outputsSilent || (VectorOps::AllZero(leftOut, block) && VectorOps::AllZero(rightOut, block)) ? 1 : 0;
    return outputsSilent;
}

bool SynthEngine::Render(const float* leftIn, const float* rightIn, float* leftOut, float* rightOut)
{
    (void)rightIn;
    if (mInitialised == 0)
        return false;
    const DenormalFlush flush;

    mKeyboard.renderingStarted = true;
    // A still block leaves out the keyboard, voice and controller steps:
    // each would find what the finding found and change nothing.
    const bool still = StillBlockNow();
    if (!still)
        DrainNoteRing();
    ++mKeyboard.noteTimer;
    const int64_t voices = mKeyboard.voiceCount;
    const RestRule rest = RestRuleOfThisRender();
    if (still) {
        mSilenceRest.keyboardGatesLow = 1;
        ++mStill.blocks;
    } else {
        ReadModuleUse();
        UpdateControllerJacks();
        int64_t moving = 0;
        for (int64_t v = 0; v < voices; ++v)
            if (!GateAndTriggerAtRest(rest, v)) {
                UpdateGateAndTrigger(v);
                ++moving;
            }
        mSilenceRest.keyboardGatesLow = rest.keyboardTrigger && moving == 0 ? 1 : 0;
    }
    ProcessControlModules(still);
    if (!still) {
        RenderExternalInput(leftIn);
        const bool pressureInUse = mPressure.Track();
        int64_t others = 0; // voices but 0 that do not stay idle
        for (int64_t v = 0; v < voices; ++v) {
            if (StaysIdle(rest, v))
                continue;
            others += v > 0 ? 1 : 0;
            UpdateVoiceState(v);
            if (mVoices.state[v] == kVoiceActive)
                UpdateActiveVoice(v, pressureInUse);
        }
        mStill.othersIdle = others == 0 ? 1 : 0;
    }
    ProcessVoiceModules(still);
    // Voice 0's VCA at rest: the output stage was found to hold its silence.
    if (still && mModules.vca.resting[0] != 0) {
        ++mSilenceRest.silentBlocks;
        mOutput.silentBefore = 1;
        return true;
    }
    const bool outputsSilent = RenderOutputStage(leftOut, rightOut);
    for (int64_t v = 0; v < voices; ++v)
        mVoices.release[v] = 0;
    if (outputsSilent)
        ++mSilenceRest.silentBlocks;
    ArmStillBlock();
    return outputsSilent;
}

void SynthEngine::RenderExternalInput(const float* leftIn)
{
    if (!mExternalInputJack.Track()) {
        mSettings.externalSignal = 0;
        return;
    }
    if (leftIn == nullptr)
        return;
    JackRecord& jack = mExternalInputJack.Jack(0);
    jack.ShiftHistory();
    for (int64_t i = 0; i < jack.blockLength; ++i)
        jack.samples[i] = leftIn[i] * mSettings.externalInputGain;
    const float level = std::fabs(jack.samples[0]);
    if (level > 0.1f)
        mSettings.externalSignal = 1;
    else if (level < 0.01f)
        mSettings.externalSignal = 0;
}

void SynthEngine::RenderMixerChannels()
{
    const bool channel1 = mMixerChannel1.Track();
    const bool channel2 = mMixerChannel2.Track();
    if (!channel1 && !channel2)
        return;
    const float levels[2] = {mSettings.mixerAmount1, mSettings.mixerAmount2};
    EngineOutput* channels[2] = {&mMixerChannel1, &mMixerChannel2};
    JackRecord* const* inputs[2] = {mInputs[kInputMixer1], mInputs[kInputMixer2]};
    for (int64_t v = 0; v < mKeyboard.voiceCount; ++v) {
        if (mVoices.state[v] != kVoiceActive)
            continue;
        for (int64_t c = 0; c < 2; ++c) {
            JackRecord& out = channels[c]->Jack(v);
            const JackRecord* in = JackRecord::Source(inputs[c], v);
            if (in == nullptr || in->samples == nullptr) {
                if (out.First() != 0.0f || out.samples[out.blockLength - 1] != 0.0f)
                    out.Zero();
                continue;
            }
            out.ShiftHistory();
            for (int64_t i = 0; i < out.blockLength; ++i)
                out.samples[i] = in->samples[i] * levels[c];
        }
    }
}

bool SynthEngine::RenderReferenceTone()
{
    float* mix = mMonoMix.get();
    const int64_t block = mTiming.blockLength;
    // A mix left silent by the last block still holds its +0s.
    if (mOutput.mixHoldsZeros == 0)
        std::fill(mix, mix + block, 0.0f);
    mOutput.mixHoldsZeros = 0;
    if (mSettings.referenceTone == 0)
        return false;
    const LookupTable& sine = mTables.Sine();
    const auto size = static_cast<float>(sine.count);
    const float step = kReferenceFrequency * size * mTiming.inverseSampleRate;
    float phase = mSettings.referencePhase;
    for (int64_t i = 0; i < block; ++i) {
        const auto index = static_cast<int64_t>(phase);
        const float fraction = phase - static_cast<float>(index);
        mix[i] = kReferenceAmplitude *
                 ((1.0f - fraction) * sine.entries[index] + fraction * sine.entries[index + 1]);
        phase += step;
        if (phase >= size)
            phase -= size;
    }
    mSettings.referencePhase = phase;
    return true;
}

// Whether adding `samples` x `level` to the mix may change it: with the rest
// on, an input holding only zeros (or -0s) at a finite level adds nothing
// (the mix starts at +0 and sums never turn it into -0).
bool SynthEngine::Adds(int64_t voice, const float* samples, float level) const
{
    // Voices other than 0 that reach the mixer are sounding: not worth a look.
    if (voice != 0 || mSilenceRest.enabled == 0 || !(std::fabs(level) <= std::numeric_limits<float>::max()))
        return true;
    // Voice 0's resting VCA holds zeros in its output (no need to look).
    const Vca& vca = mModules.vca;
    if (samples == vca.output[0].samples && vca.resting[0] != 0)
        return false;
    return !VectorOps::AllZero(samples, mTiming.blockLength);
}

bool SynthEngine::MixVoices()
{
    float* mix = mMonoMix.get();
    const int64_t block = mTiming.blockLength;
    // The engine's block through loops of its known length, laid out in full.
    const bool known = block == kBlockLength;
    const auto add = [&](const float* in) {
        if (known)
            VectorOps::AddKnown<kBlockLength>(mix, in);
        else
            VectorOps::Add(mix, in, block);
    };
    const auto addScaled = [&](const float* in, float gain) {
        if (known)
            VectorOps::AddScaledKnown<kBlockLength>(mix, in, gain);
        else
            VectorOps::AddScaled(mix, in, gain, block);
    };
    const float t1 = mSettings.mixerAmount1;
    const float t2 = mSettings.mixerAmount2;
    const float c = mOutput.smooth10ms;
    bool written = false;
    for (int64_t v = 0; v < mKeyboard.voiceCount; ++v) {
        if (mVoices.state[v] != kVoiceActive)
            continue;
        const JackRecord* direct = JackRecord::Source(mInputs[kInputMixerDirect], v);
        if (direct != nullptr && direct->samples != nullptr) {
            if (Adds(v, direct->samples, 1.0f)) {
                add(direct->samples);
                written = true;
            }
            continue;
        }
        const JackRecord* in1 = JackRecord::Source(mInputs[kInputMixer1], v);
        const JackRecord* in2 = JackRecord::Source(mInputs[kInputMixer2], v);
        float& l1 = mVoices.mixerLevel1[v];
        float& l2 = mVoices.mixerLevel2[v];
        if (mOutput.silentBefore != 0) {
            l1 = t1;
            l2 = t2;
        }
        const bool settled1 = Settled(l1, t1);
        const bool settled2 = Settled(l2, t2);
        // Each input plays whenever it is cabled, whatever the other one's
        // cable and amount are.
        const bool firstPath = in1 != nullptr && (t1 != 0.0f || !settled1);
        if (firstPath && (in2 == nullptr || (t2 == 0.0f && settled2))) {
            if (Adds(v, in1->samples, t1)) {
                addScaled(in1->samples, t1);
                written = true;
            }
            l1 = t1;
        } else if (firstPath) {
            if (!settled1 || !settled2) {
                for (int64_t i = 0; i < block; ++i) {
                    l1 += (t1 - l1) * c;
                    l2 += (t2 - l2) * c;
                    mix[i] += in1->samples[i] * l1 + in2->samples[i] * l2;
                }
                written = true;
            } else {
                if (Adds(v, in1->samples, t1) || Adds(v, in2->samples, t2)) {
                    if (known)
                        VectorOps::AddScaledPairKnown<kBlockLength>(mix, in1->samples, t1, in2->samples, t2);
                    else
                        VectorOps::AddScaledPair(mix, in1->samples, t1, in2->samples, t2, block);
                    written = true;
                }
                l1 = t1;
                l2 = t2;
            }
        } else if (in2 != nullptr && (t2 != 0.0f || !settled2)) {
            if (Adds(v, in2->samples, t2)) {
                addScaled(in2->samples, t2);
                written = true;
            }
            l2 = t2;
        }
    }
    return written;
}

bool SynthEngine::BlockDc(bool mixSilent)
{
    float* mix = mMonoMix.get();
    const float c = mOutput.dcCoefficient;
    const float complement = mOutput.dcComplement;
    float memory = mOutput.dcMemory;
    // Silence leaves a blocker at rest (+0) and the silence as they are, bit
    // for bit. A memory that silence only wears down is taken to rest at once
    // below 1e-30 (its output, below that, stays unheard): without flushed
    // denormals it would end on the smallest one, never reaching +0.
    if (std::fabs(memory) < 1.0e-30f && (mixSilent || VectorOps::AllZero(mix, mTiming.blockLength))) {
        mOutput.dcMemory = 0.0f;
        mOutput.mixHoldsZeros = mixSilent ? 1 : 0;
        return mixSilent;
    }
    for (int64_t i = 0; i < mTiming.blockLength; ++i) {
        memory = mix[i] * complement + memory * c;
        mix[i] -= memory;
    }
    mOutput.dcMemory = memory;
    return false;
}

void SynthEngine::PanTargets(float& targetLeft, float& targetRight) const
{
    targetLeft = 1.0f - mSettings.pan;
    targetRight = mSettings.pan;
    if (mSettings.delayOn != 0) {
        targetLeft *= mSettings.delayDry;
        targetRight *= mSettings.delayDry;
    }
    if (mSettings.chorusOn != 0) {
        targetLeft *= mSettings.chorusDry;
        targetRight *= mSettings.chorusDry;
    }
}

bool SynthEngine::PanToStereo(float* left, float* right, bool mixSilent)
{
    const float* mix = mMonoMix.get();
    float targetLeft = 0.0f;
    float targetRight = 0.0f;
    PanTargets(targetLeft, targetRight);
    float& gainLeft = mOutput.panGainLeft;
    float& gainRight = mOutput.panGainRight;
    const int64_t block = mTiming.blockLength;
    if (mOutput.silentBefore == 0 &&
        (std::fabs(gainLeft - targetLeft) > kSettled || std::fabs(gainRight - targetRight) > kSettled)) {
        const float c = mOutput.smooth10ms;
        for (int64_t i = 0; i < block; ++i) {
            gainLeft += (targetLeft - gainLeft) * c;
            gainRight += (targetRight - gainRight) * c;
            left[i] = mix[i] * gainLeft;
            right[i] = mix[i] * gainRight;
        }
        return true;
    }
    gainLeft = targetLeft;
    gainRight = targetRight;
    // +0 times a finite gain without a sign bit is the caller's +0.
    if (mixSilent && KeepsPositiveZero(gainLeft) && KeepsPositiveZero(gainRight))
        return false;
    VectorOps::Scale(left, mix, gainLeft, block);
    VectorOps::Scale(right, mix, gainRight, block);
    return true;
}

bool SynthEngine::AddOutputInputs(float* left, float* right)
{
    bool written = false;
    const int64_t block = mTiming.blockLength;
    const EngineInput inputs[2] = {kInputLeftOutput, kInputRightOutput};
    float* outputs[2] = {left, right};
    for (int64_t side = 0; side < 2; ++side) {
        JackRecord* const* slots = mInputs[inputs[side]];
        if (slots[0] == nullptr)
            continue;
        for (int64_t v = 0; v < mKeyboard.voiceCount; ++v) {
            if (mVoices.state[v] != kVoiceActive)
                continue;
            const JackRecord* source = JackRecord::Source(slots, v);
            if (source == nullptr || source->samples == nullptr)
                continue;
            written = true;
            if (v == 0)
                std::memcpy(outputs[side], source->samples, sizeof(float) * static_cast<size_t>(block));
            else
                for (int64_t i = 0; i < block; ++i)
                    outputs[side][i] += source->samples[i];
        }
    }
    return written;
}

bool SynthEngine::AddReverb(float* left, float* right)
{
    const float amounts[2] = {mSettings.reverbAmountLeft, mSettings.reverbAmountRight};
    if (amounts[0] == 0.0f && amounts[1] == 0.0f && mSettings.reverbHoldsLeft == 0 && mSettings.reverbHoldsRight == 0)
        return false; // off and not holding the reverb's output: nothing to do
    float* outputs[2] = {left, right};
    bool written = false;
    for (int64_t side = 0; side < 2; ++side) {
        HoldReverbOutput(side, amounts[side] != 0.0f);
        if (amounts[side] == 0.0f)
            continue;
        written = true;
        for (int64_t i = 0; i < mTiming.blockLength; ++i)
            outputs[side][i] += amounts[side] * ReverbSample(side, i);
    }
    return written;
}

void SynthEngine::ApplyMasterVolume(float* left, float* right, bool outputsSilent)
{
    const float target = mSettings.masterVolumeTarget;
    float& gain = mSettings.masterGain;
    const int64_t block = mTiming.blockLength;
    if (mOutput.silentBefore == 0 && std::fabs(gain - target) > kSettled) {
        const float c = mOutput.smoothMaster10ms;
        for (int64_t i = 0; i < block; ++i) {
            gain += (target - gain) * c;
            left[i] *= gain;
            right[i] *= gain;
        }
        return;
    }
    gain = target;
    // Silence scaled by a gain of 0 or more stays the same silence, bit for bit.
    if (gain >= 0.0f && std::isfinite(gain)
        && (outputsSilent || (VectorOps::AllZero(left, block) && VectorOps::AllZero(right, block))))
        return;
    VectorOps::Scale(left, left, gain, block);
    VectorOps::Scale(right, right, gain, block);
}

// With voice 0's VCA resting, the output stage's block leaves every state
// as it is and the outputs as the caller's zeros: the mix holds its zeros
// with the DC blocker at rest and no tone, it hears voice 0's VCA alone, no
// reverb, effect, output cable or mixer channel is in use, and pan and
// master volume sit on their targets with gains that keep +0.
bool SynthEngine::OutputStageStill() const
{
    using VectorOps::SameBits;
    const Settings& s = mSettings;
    const OutputStage& o = mOutput;
    if (s.referenceTone != 0 || o.mixHoldsZeros == 0 || !SameBits(o.dcMemory, 0.0f) || !mMixerChannel1.Idle()
        || !mMixerChannel2.Idle() || !MixHearsVcaZeroAlone())
        return false;
    const JackRecord* reverbSource = mInputs[kInputReverb][0];
    const Reverb& reverb = mModules.reverb;
    if ((reverbSource != nullptr && reverbSource->samples != nullptr) || s.reverbAmountLeft != 0.0f
        || s.reverbAmountRight != 0.0f || s.reverbHoldsLeft != 0 || s.reverbHoldsRight != 0
        || (reverb.on == 0 && reverb.clearPending != 0))
        return false;
    if (s.delayOn != 0 || s.chorusOn != 0 || mInputs[kInputLeftOutput][0] != nullptr
        || mInputs[kInputRightOutput][0] != nullptr || !mLeftOutputJack.Idle() || !mRightOutputJack.Idle())
        return false;
    float targetLeft = 0.0f;
    float targetRight = 0.0f;
    PanTargets(targetLeft, targetRight);
    return SameBits(o.panGainLeft, targetLeft) && SameBits(o.panGainRight, targetRight)
        && KeepsPositiveZero(o.panGainLeft) && KeepsPositiveZero(o.panGainRight)
        && SameBits(s.masterGain, s.masterVolumeTarget) && s.masterGain >= 0.0f && std::isfinite(s.masterGain);
}

// MixVoices adds nothing and moves no level while voice 0's VCA rests:
// every input it would add is that VCA's resting output at a finite level
// already reached; any other is not cabled, or at 0 with its level settled.
bool SynthEngine::MixHearsVcaZeroAlone() const
{
    const float* vcaOutput = mModules.vca.output[0].samples;
    const JackRecord* direct = JackRecord::Source(mInputs[kInputMixerDirect], 0);
    if (direct != nullptr && direct->samples != nullptr)
        return direct->samples == vcaOutput;
    const JackRecord* inputs[2] = {JackRecord::Source(mInputs[kInputMixer1], 0),
        JackRecord::Source(mInputs[kInputMixer2], 0)};
    const float targets[2] = {mSettings.mixerAmount1, mSettings.mixerAmount2};
    const float levels[2] = {mVoices.mixerLevel1[0], mVoices.mixerLevel2[0]};
    for (int64_t k = 0; k < 2; ++k) {
        const bool unheard = inputs[k] == nullptr || (targets[k] == 0.0f && Settled(levels[k], targets[k]));
        const bool resting = inputs[k] != nullptr && inputs[k]->samples == vcaOutput
            && std::fabs(targets[k]) <= std::numeric_limits<float>::max() && VectorOps::SameBits(levels[k], targets[k]);
        if (!unheard && !resting)
            return false;
    }
    return true;
}

} // namespace Ondrel::Processor
