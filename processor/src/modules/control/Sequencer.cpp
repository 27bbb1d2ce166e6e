/*
 * Advances a step position at most once per clock tick and turns it into smoothed values,
 * quantised pitches, gates and switch signals, block by block. Process reads the keys, applies
 * requests and trigger inputs, runs the clock, lets the step's switch reset or skip, and only then
 * writes the outputs, so they show the step reached in that block. Update stores settings and
 * flags requests for the next processed block. Constant outputs are tracked per jack to avoid
 * rewriting them, and a stopped sequencer whose block changed nothing skips whole blocks. Code
 * that zeroes jacks or changes settings must therefore also drop those records.
 */
#include "modules/control/Sequencer.h"
#include "modules/control/TempoSync.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::Processor {

namespace {

constexpr float kGateThreshold = 0.1f;
constexpr double kMinSyncedRate = 0.00001;
constexpr double kMinFreeRate = 0.000001;
constexpr int64_t kRowLength = 8;

// Clock multipliers of the FM amount's detents: (low, high, factor).
struct Detent {
    float low;
    float high;
    float factor;
};
// Around these amounts the exponential in RunClock gives nearly the listed factor: 2^(6 * 0.1667)
// is 2 and 2^(6 * 0.5) is 8. Inside a window the exact factor can replace it. The bounds are
// exclusive, and an amount outside every window keeps the factor 1.
constexpr Detent kDetents[] = {
    {0.16166668f, 0.17166667f, 2.0f},
    {0.25916f, 0.26916f, 3.0f},
    {0.32833335f, 0.33833334f, 4.0f},
    {0.425827f, 0.435827f, 6.0f},
    {0.495f, 0.505f, 8.0f},
    {0.6616667f, 0.6716667f, 16.0f},
};

bool IsShared(JackRecord* const* slots)
{
    return slots[0] != nullptr && slots[0]->sharedFlag == 1;
}

bool IsConnected(const Sequencer& seq, int64_t input)
{
    // Checked for several inputs every block: no early exit, two slots at a time.
    return VectorOps::AnyNonNull(reinterpret_cast<const void* const*>(seq.inputs[input]), kMaxVoices);
}

// A gate-type input: high when the shared source, or any voice's source,
// starts its block above the threshold.
int64_t GateLevel(const Sequencer& seq, int64_t input)
{
    JackRecord* const* slots = seq.inputs[input];
    if (IsShared(slots))
        return slots[0]->First() > kGateThreshold ? 1 : 0;
    for (int64_t v = 0; v < seq.voiceCount; ++v)
        if (slots[v] != nullptr && slots[v]->First() > kGateThreshold)
            return 1;
    return 0;
}

// A continuous input: the shared source's first sample, else the sum over
// the voices.
float ContinuousValue(const Sequencer& seq, int64_t input)
{
    JackRecord* const* slots = seq.inputs[input];
    if (IsShared(slots))
        return slots[0]->First();
    float sum = 0.0f;
    for (int64_t v = 0; v < seq.voiceCount; ++v)
        if (slots[v] != nullptr)
            sum += slots[v]->First();
    return sum;
}

void Latch(Sequencer& seq)
{
    // Pitch offsets follow the keys only through this copy, so a key that moves in the middle of a
    // step is not heard until the next latch.
    std::copy(std::begin(seq.currentKey), std::end(seq.currentKey), std::begin(seq.latchedKey));
}

// Returns to step 0 with a whole period ahead and the gate raised. It leaves the running state
// alone: after a reset of a stopped sequencer, RunClock lowers the gate in the same block unless a
// step trigger is present.
void Restart(Sequencer& seq)
{
    seq.currentStep = 0;
    seq.elapsed = 0.0;
    seq.gate = 1;
    Latch(seq);
}

int64_t StepCount(const Sequencer& seq)
{
    return seq.sixteenSteps != 0 ? Sequencer::kSteps : kRowLength;
}

int64_t NextStep(Sequencer& seq)
{
    if (seq.randomOrder != 0) {
        // A logistic map. With rate factor 1 the initial 0.0001 becomes 4 * 0.0001 * 0.9999 =
        // 0.00039996, and each state follows from the one before, so the same series follows every
        // Init.
        double x = 4.0 * static_cast<double>(seq.randomRateFactor) * seq.randomState * (1.0 - seq.randomState);
        // 0 maps to itself and 1 maps to 0, so either would freeze the series; both are nudged
        // back inside the interval.
        if (x == 0.0)
            x = 1e-11;
        else if (x == 1.0)
            x = 0.99999999999;
        seq.randomState = x;
        // Rounds x onto 0 to count - 1: with 16 steps, x = 0.5 gives 7.5 + 0.5, step 8, and x just
        // under 1 gives step 15. The current step can come up again.
        return static_cast<int64_t>(static_cast<double>(StepCount(seq) - 1) * x + 0.5);
    }
    return (seq.currentStep + 1) % StepCount(seq);
}

// Begins a step for the clock or a trigger. Elapsed time is zeroed here, so a remainder to be
// carried over has to be stored after the call.
void StartStep(Sequencer& seq)
{
    seq.gate = 1;
    seq.elapsed = 0.0;
    Latch(seq);
    seq.currentStep = NextStep(seq);
    ++seq.clockLampCount;
}

// Whether either row's switch of the current step equals `position`.
bool SwitchIs(const Sequencer& seq, int64_t position)
{
    const int64_t s = seq.currentStep;
    if (seq.sixteenSteps != 0)
        return seq.stepSwitch[s] == position;
    // With two rows the current step stays below 8, which keeps the second index at 15 or less.
    // One row in the position is enough here, whereas SwitchSet asks for both.
    return seq.stepSwitch[s] == position || seq.stepSwitch[s + kRowLength] == position;
}

// The step's switch is set: with two rows, both rows' switches.
bool SwitchSet(const Sequencer& seq)
{
    const int64_t s = seq.currentStep;
    if (seq.sixteenSteps != 0)
        return seq.stepSwitch[s] != 0;
    return seq.stepSwitch[s] != 0 && seq.stepSwitch[s + kRowLength] != 0;
}

// The output's jacks were zeroed: their next constants are written.
void ForgetHeld(Sequencer& seq, int64_t output)
{
    for (HeldFill& held : seq.held[output])
        held.Forget();
}

// Whether the output is written this block; an output that stops being
// used has its buffers zeroed once.
bool Track(Sequencer& seq, int64_t output)
{
    if (seq.outputUse[output] > 0) {
        seq.wasWritten[output] = 1;
        return true;
    }
    if (seq.wasWritten[output] != 0) {
        seq.wasWritten[output] = 0;
        seq.jacks[output].ZeroAll();
        // Zeroing goes around the held-constant record, which would otherwise still claim the old
        // constant and let the next fill of the same value be skipped.
        ForgetHeld(seq, output);
    }
    return false;
}

// Fills a jack of an output with a constant (left alone while it holds it).
void FillHeld(Sequencer& seq, int64_t output, int64_t voice, float value)
{
    HeldFill& held = seq.held[output][voice];
    if (seq.heldSkip == 0)
        held.Forget();
    held.Fill(seq.jacks[output][voice], value);
}

void WriteConstant(Sequencer& seq, int64_t output, float value)
{
    // Outputs other than the two pitches have a single jack, so voice 0 is the whole output.
    FillHeld(seq, output, 0, value);
}

// Smooths one row's value into its output block; returns the first sample.
float WriteSmoothed(Sequencer& seq, int64_t output, float& smoothed, float target, bool write)
{
    JackRecord& jack = seq.jacks[output][0];
    // Compares bits rather than the distance to the target: once the increment rounds away, the
    // float cannot move any more and a constant fill equals running the loop. That resting value
    // may lie slightly off the target.
    if (seq.blockLength > 0 && VectorOps::SameBits(smoothed + (target - smoothed) * seq.smoothing, smoothed)) {
        // At its fixed point: every step of the block would give this value again.
        if (write)
            FillHeld(seq, output, 0, smoothed);
        return smoothed;
    }
    if (write) {
        // The block will vary from sample to sample, so the constant on record no longer describes
        // the jack.
        seq.held[output][0].Forget();
        jack.ShiftHistory();
    }
    float first = 0.0f;
    // Runs even when nothing is written: the state has to keep moving, and the first sample
    // returned feeds the pitch output.
    for (int64_t k = 0; k < seq.blockLength; ++k) {
        smoothed += (target - smoothed) * seq.smoothing;
        if (k == 0)
            first = smoothed;
        if (write)
            jack.samples[k] = smoothed;
    }
    return first;
}

void WritePitch(Sequencer& seq, int64_t output, int64_t input, float firstValue)
{
    const bool connected = IsConnected(seq, input);
    for (int64_t v = 0; v < seq.voiceCount; ++v) {
        JackRecord& jack = seq.jacks[output][v];
        // A cable is quantised sample by sample; without one, the first smoothed step value is
        // quantised and held for the block. The latched key is added after quantising, so it is
        // not snapped to the grid itself.
        const JackRecord* source = connected ? JackRecord::Source(seq.inputs[input], v) : nullptr;
        if (source != nullptr && source->samples != nullptr) {
            seq.held[output][v].Forget();
            jack.ShiftHistory();
            for (int64_t k = 0; k < seq.blockLength; ++k)
                jack.samples[k] = Sequencer::Quantise(source->samples[k]) + seq.latchedKey[v];
        } else {
            FillHeld(seq, output, v, Sequencer::Quantise(firstValue) + seq.latchedKey[v]);
        }
    }
}

// The order settles conflicts: panel requests come first and the Off input last, so a block in
// which On and Off both rise ends stopped. Inputs react to a change against the level stored when
// they were last read.
void HandleRequestsAndTriggers(Sequencer& seq)
{
    if (seq.onOffRequest != 0) {
        seq.onOffRequest = 0;
        seq.running = seq.running != 0 ? 0 : 1;
        if (seq.running == 0)
            seq.elapsed = 0.0;
        // Starting raises the gate for the current step straight away, and stopping lowers it.
        seq.gate = seq.runningIndicator = seq.running;
    }
    if (seq.resetRequest != 0) {
        seq.resetRequest = 0;
        Restart(seq);
    }
    seq.stepTrigger = seq.stepButton;
    if (IsConnected(seq, Sequencer::kStepInput)) {
        const int64_t level = GateLevel(seq, Sequencer::kStepInput);
        // A cable acts only in the block where its level changes: a rise triggers for one block,
        // and a fall clears the trigger even with the button down. A steady level leaves the
        // button's state in force.
        if (level != seq.lastStep)
            seq.stepTrigger = level;
        seq.lastStep = level;
    }
    if (IsConnected(seq, Sequencer::kResetInput)) {
        const int64_t level = GateLevel(seq, Sequencer::kResetInput);
        if (level != 0 && seq.lastReset == 0)
            Restart(seq);
        seq.lastReset = level;
    }
    if (IsConnected(seq, Sequencer::kOnOffInput)) {
        const int64_t level = GateLevel(seq, Sequencer::kOnOffInput);
        if (level != seq.lastOnOff) {
            if (seq.onOffFollowsLevel != 0)
                seq.running = level;
            else if (level != 0)
                seq.running = seq.running != 0 ? 0 : 1;
            if (seq.running == 0)
                seq.elapsed = 0.0;
            seq.gate = seq.runningIndicator = seq.running;
        }
        seq.lastOnOff = level;
    }
    if (IsConnected(seq, Sequencer::kOnInput)) {
        const int64_t level = GateLevel(seq, Sequencer::kOnInput);
        if (level != 0 && seq.lastOn == 0)
            seq.running = seq.gate = seq.runningIndicator = 1;
        seq.lastOn = level;
    }
    if (IsConnected(seq, Sequencer::kOffInput)) {
        const int64_t level = GateLevel(seq, Sequencer::kOffInput);
        if (level != 0 && seq.lastOff == 0) {
            seq.running = seq.gate = seq.runningIndicator = 0;
            seq.elapsed = 0.0;
        }
        seq.lastOff = level;
    }
}

// Works in milliseconds, one block per call. While the gate is high only its end is looked for;
// once it is low, a trigger or the end of the period starts the next step. The early return of the
// first phase means that no step starts while the gate is high.
void RunClock(Sequencer& seq)
{
    double period = seq.stepPeriod;
    if (IsConnected(seq, Sequencer::kClockFm)) {
        const float m = ContinuousValue(seq, Sequencer::kClockFm);
        if (m != 0.0f && seq.clockFmAmount != 0.0f) {
            // At amount 0.17 and a control of 1 the exponential would give 2^1.02 = 2.03 times the
            // rate; the detent gives exactly 2. Below 1 the curve applies: amount 0.5 and control
            // 0.5 give 2^1.5 = 2.83.
            if (seq.clockMultiplier != 1.0f && m >= 1.0f)
                period = seq.stepPeriod / seq.clockMultiplier;
            else
                period = 1000.0 / (seq.rate * std::exp2(6.0 * seq.clockFmAmount * m));
        }
    }
    double width = seq.width;
    if (IsConnected(seq, Sequencer::kClockPwm)) {
        const double p = ContinuousValue(seq, Sequencer::kClockPwm);
        // With width 0.5 and amount 1, a control of 0.4 gives 0.4 * 0.5 + 0.5 = 0.7. The clamp
        // keeps the width strictly between 0 and 1.
        width = std::clamp(p * 0.5 * seq.pwmAmount + seq.width, 0.001, 0.999);
    }
    // A strongly negative control can bring the exponential to 0 and the period to infinity, and a
    // NaN control makes it NaN; the unmodulated period then takes over.
    if (!std::isfinite(period))
        period = seq.stepPeriod;
    if (seq.gate != 0) {
        if (seq.running != 0) {
            seq.elapsed += seq.msPerBlock;
            // The gate lasts until at least two blocks' worth of time has elapsed, however short
            // the period. With 44-sample blocks at 44100 Hz and half of 1000 ms, counting from
            // zero, it ends in the block that reaches 500.86 ms.
            if (seq.elapsed >= std::max(2.0 * seq.msPerBlock, width * period))
                seq.gate = 0;
        } else if (seq.stepTrigger == 0) {
            // While stopped, the gate lasts as long as the trigger: one block for a cable's rise,
            // until release for the button.
            seq.gate = 0;
        }
        return;
    }
    if (seq.stepTrigger != 0) {
        StartStep(seq);
    } else if (seq.running != 0) {
        seq.elapsed += seq.msPerBlock;
        // Counted from zero, 44-sample blocks at 44100 Hz pass a 1000 ms period at 1000.73 ms, so
        // 0.73 ms is carried and the average rate holds.
        if (seq.elapsed >= period) {
            // The remainder carries into the new step; a period shorter
            // than a block must not eat the new step's gate time.
            const double rest = std::fmod(seq.elapsed - period, period);
            StartStep(seq);
            seq.elapsed = rest;
        }
    }
}

// Whether a block after this one, with the same settings and cables, would
// leave every state and output as it is: stopped with no gate, step or
// request, no input that could start or step it, both rows' smoothing at its
// fixed point and every used output a held constant the last fill left
// alone (an output given up was zeroed already).
bool ChangesNothingWhileStopped(const Sequencer& seq)
{
    if (seq.running != 0 || seq.stepTrigger != 0 || seq.gate != 0 || seq.stepButton != 0 || seq.onOffRequest != 0
        || seq.resetRequest != 0 || seq.heldSkip == 0)
        return false;
    // The other inputs need no check: FM and PWM act only in RunClock, which a stopped sequencer
    // without gate or trigger does not reach, and the key and pitch inputs matter only while a
    // pitch output is in use, which Process rules out itself.
    for (const int64_t input : {Sequencer::kStepInput, Sequencer::kResetInput, Sequencer::kOnOffInput,
                                Sequencer::kOnInput, Sequencer::kOffInput})
        if (IsConnected(seq, input))
            return false;
    const auto fixed = [&](float smoothed, float target) {
        return VectorOps::SameBits(smoothed + (target - smoothed) * seq.smoothing, smoothed);
    };
    if (seq.blockLength <= 0 || !fixed(seq.smoothedA, seq.targetA) || !fixed(seq.smoothedB, seq.targetB))
        return false;
    for (int64_t output = 0; output < Sequencer::kOutputCount; ++output) {
        // Looking at voice 0 suffices because the pitch outputs, the only ones with a jack per
        // voice, are not in use when this result counts.
        if (seq.outputUse[output] > 0 ? !seq.held[output][0].Skipped() : seq.wasWritten[output] != 0)
            return false;
    }
    return true;
}

} // namespace

float Sequencer::Quantise(float x)
{
    // Truncation goes towards zero, so the half takes the sign of x and both signs round alike:
    // 0.3 gives 7.2 + 0.5, truncated to 7, hence 7/48 = 0.146, and -0.3 gives -7/48.
    const float half = x > 0.0f ? 0.5f : (x < 0.0f ? -0.5f : 0.0f);
    return std::trunc(24.0f * x + half) / 48.0f;
}

int Sequencer::Init(Sequencer& seq, const SequencerControl& control, int64_t kind, float sampleRate)
{
    // Any other kind keeps the sizes already stored and resets the rest. In Update the same
    // number, 19, is a change of voice count.
    if (kind == kSetUpFromEngine) {
        seq.voiceCount = std::clamp<int64_t>(control.voiceCount, 1, kMaxVoices);
        seq.blockLength = control.blockLength;
        seq.historyLength = control.historyLength;
    }
    seq.bufferLength = seq.blockLength + seq.historyLength;
    for (int64_t output = 0; output < kOutputCount; ++output) {
        const bool perVoice = output == kPitchA || output == kPitchB;
        // The pitch banks cover the maximum voice count, so Update can raise the count without
        // allocating.
        seq.jacks[output].Allocate(perVoice ? kMaxVoices : 1, seq.historyLength, seq.blockLength);
        for (int64_t v = 0; v < seq.jacks[output].Size(); ++v) {
            seq.jacks[output][v].staticFlag = 1;
            seq.jacks[output][v].sharedFlag = perVoice ? 0 : 1;
        }
        seq.outputUse[output] = seq.wasWritten[output] = 0;
        ForgetHeld(seq, output);
    }
    for (auto& slots : seq.inputs)
        std::fill(std::begin(slots), std::end(slots), nullptr);
    std::fill(std::begin(seq.stepValue), std::end(seq.stepValue), 0.0f);
    // All switches start set, which keeps the masked gate low until they are cleared.
    std::fill(std::begin(seq.stepSwitch), std::end(seq.stepSwitch), 1);
    std::fill(std::begin(seq.latchedKey), std::end(seq.latchedKey), 0.0f);
    std::fill(std::begin(seq.currentKey), std::end(seq.currentKey), 0.0f);
    seq.active = seq.needsClear = 0;
    seq.running = seq.runningIndicator = seq.onOffRequest = seq.resetRequest = 0;
    seq.stepButton = seq.stepTrigger = 0;
    seq.clockFmAmount = 0.0f;
    seq.clockMultiplier = 1.0f;
    seq.pwmAmount = 1.0f;
    seq.stepPeriod = 1000.0;
    seq.width = 0.5;
    seq.gate = 0;
    seq.sixteenSteps = 1;
    seq.randomOrder = 0;
    seq.randomState = 0.0001;
    seq.randomRateFactor = 1.0f;
    seq.elapsed = 0.0;
    seq.rate = 1.0;
    seq.currentStep = 0;
    seq.switchBehaviour = kIgnoreTwo;
    seq.smoothedA = seq.smoothedB = seq.targetA = seq.targetB = 0.0f;
    seq.lastOff = seq.lastOn = seq.lastOnOff = seq.lastStep = seq.lastReset = 0;
    seq.onOffFollowsLevel = 1;
    seq.clockLampCount = 0;
    // Has to follow the block length taken over above, from which the time per block is computed.
    SetSampleRate(seq, sampleRate);
    return 0;
}

int Sequencer::Update(Sequencer& seq, const SequencerControl& control, int64_t code)
{
    // An update may alter what a block would produce, so the rest ends here, before the code is
    // even looked at.
    seq.stoppedRest = 0;
    switch (code) {
    case kUpdateStepButton:
        seq.stepButton = control.value != 0.0f ? 1 : 0;
        break;
    case kUpdateReset:
        // Only flagged here; the next block that is processed carries the request out once and
        // clears it.
        seq.resetRequest = 1;
        break;
    case kUpdateOnOff:
        seq.onOffRequest = 1;
        break;
    case kUpdateVoiceCount:
        seq.voiceCount = std::clamp<int64_t>(control.voiceCount, 1, kMaxVoices);
        break;
    case kUpdateStop:
        seq.running = 0;
        seq.elapsed = 0.0;
        // This gate falls in the next processed block if the sequencer is still stopped and no
        // step trigger is present.
        seq.gate = 1;
        seq.runningIndicator = 0;
        break;
    case kUpdateStepValue: {
        if (control.index < 0 || control.index >= kSteps)
            break;
        const int64_t i = control.index;
        seq.stepValue[i] = control.value;
        // Editing a step while stopped selects it, so its value reaches the outputs. With two
        // rows, index 10 selects step 2.
        if (seq.running == 0 && control.editFlag == 0)
            seq.currentStep = seq.sixteenSteps != 0 || i < kRowLength ? i : i - kRowLength;
        break;
    }
    case kUpdateStepSwitch:
        if (control.index >= 0 && control.index < kSteps)
            seq.stepSwitch[control.index] = static_cast<int64_t>(control.value);
        break;
    case kUpdateSettings: {
        // The floors keep the division below finite for a zero or negative rate; the synced one
        // corresponds to a period of 1e8 ms.
        const double rate = control.tempoSync != 0
            ? std::max(TempoSyncedRate(control.tempo, control.division), kMinSyncedRate)
            : std::max(static_cast<double>(control.rate), kMinFreeRate);
        seq.rate = rate;
        seq.stepPeriod = 1000.0 / rate;
        seq.width = control.width;
        seq.clockFmAmount = control.fmAmount;
        seq.pwmAmount = control.pwmAmount;
        seq.clockMultiplier = 1.0f;
        for (const Detent& d : kDetents)
            if (control.fmAmount > d.low && control.fmAmount < d.high)
                seq.clockMultiplier = d.factor;
        seq.sixteenSteps = control.sixteenSteps != 0 ? 1 : 0;
        seq.randomOrder = control.randomOrder != 0 ? 1 : 0;
        seq.switchBehaviour = control.switchBehaviour;
        seq.onOffFollowsLevel = control.onOffFollowsLevel != 0 ? 1 : 0;
        // Two-row code also reads currentStep + 8, so the step must be below 8 before the next
        // block: step 13 becomes 5.
        if (seq.sixteenSteps == 0 && seq.currentStep >= kRowLength)
            seq.currentStep -= kRowLength;
        break;
    }
    default:
        break;
    }
    return 0;
}

void Sequencer::SetSampleRate(Sequencer& seq, float sampleRate)
{
    seq.stoppedRest = 0;
    seq.sampleRate = sampleRate;
    seq.samplesPerMs = 0.001f * sampleRate;
    seq.inverseSampleRate = 1.0f / sampleRate;
    seq.blocksPerSecond = static_cast<double>(sampleRate) / static_cast<double>(seq.blockLength);
    seq.msPerBlock = static_cast<double>(seq.blockLength) * 1000.0 / sampleRate;
    // A time constant of 0.1 ms: 4.41 samples at 44100 Hz, which gives a coefficient of about
    // 0.203.
    seq.smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (0.0001 * sampleRate)));
}

void Sequencer::Process(Sequencer& seq)
{
    if (seq.active == 0) {
        if (seq.needsClear != 0) {
            seq.needsClear = 0;
            Silence(seq);
        }
        return;
    }
    if (Rests(seq, seq.cableGeneration)) {
        ++seq.restedBlocks;
        return;
    }
    const bool pitchInUse = seq.outputUse[kPitchA] > 0 || seq.outputUse[kPitchB] > 0;
    // Read ahead of the requests because a restart latches these values. With a pitch output in
    // use but no key cable, the last values stay.
    if (pitchInUse && IsConnected(seq, kKey)) {
        for (int64_t v = 0; v < kMaxVoices; ++v) {
            const JackRecord* source = JackRecord::Source(seq.inputs[kKey], v);
            seq.currentKey[v] = source != nullptr ? source->First() : 0.0f;
        }
    } else if (!pitchInUse) {
        std::fill(std::begin(seq.currentKey), std::end(seq.currentKey), 0.0f);
    }

    HandleRequestsAndTriggers(seq);
    if (seq.running != 0 || seq.stepTrigger != 0 || seq.gate != 0)
        RunClock(seq);

    // Placed after the clock so that a step just reached is acted on before its value is written:
    // in sequential order, a 2 on step 5 with reset behaviour loops steps 0 to 4. Skipping leaves
    // gate and elapsed time alone, so the step timing is kept.
    if ((seq.running != 0 || seq.stepTrigger != 0) && SwitchIs(seq, 2)) {
        if (seq.switchBehaviour == kResetOnTwo) {
            Restart(seq);
        } else if (seq.switchBehaviour == kSkipTwo) {
            Latch(seq);
            seq.currentStep = NextStep(seq);
        }
    }

    seq.targetA = seq.stepValue[seq.currentStep];
    seq.targetB = seq.sixteenSteps != 0 ? seq.targetA : seq.stepValue[seq.currentStep + kRowLength];

    const float firstA = WriteSmoothed(seq, kValueA, seq.smoothedA, seq.targetA, Track(seq, kValueA));
    const float firstB = WriteSmoothed(seq, kValueB, seq.smoothedB, seq.targetB, Track(seq, kValueB));
    if (Track(seq, kPitchA))
        WritePitch(seq, kPitchA, kInputA, firstA);
    if (Track(seq, kPitchB))
        WritePitch(seq, kPitchB, kInputB, firstB);
    const float gate = seq.gate != 0 ? 1.0f : 0.0f;
    if (Track(seq, kGate))
        WriteConstant(seq, kGate, gate);
    // With one row a set switch mutes this gate; with two rows both switches of the step have to
    // be set.
    if (Track(seq, kMaskedGate))
        WriteConstant(seq, kMaskedGate, SwitchSet(seq) ? 0.0f : gate);
    if (Track(seq, kFirstStep))
        WriteConstant(seq, kFirstStep, seq.currentStep == 0 ? 1.0f : 0.0f);
    const bool running = seq.running != 0;
    if (Track(seq, kSwitchOff))
        WriteConstant(seq, kSwitchOff, running && !SwitchSet(seq) ? 1.0f : 0.0f);
    if (Track(seq, kSwitchOne))
        WriteConstant(seq, kSwitchOne, running && SwitchIs(seq, 1) ? 1.0f : 0.0f);
    if (Track(seq, kSwitchTwo))
        WriteConstant(seq, kSwitchTwo, running && SwitchIs(seq, 2) ? 1.0f : 0.0f);
    // Judged after the outputs because it reads what their fills did in this block. The generation
    // and use counts stored next let Rests notice a changed cable or output.
    seq.stoppedRest = !pitchInUse && ChangesNothingWhileStopped(seq) ? 1 : 0;
    seq.restGeneration = seq.cableGeneration;
    std::copy(std::begin(seq.outputUse), std::end(seq.outputUse), std::begin(seq.restUse));
}

// Drops the rest and the constant records along with the zeroing; if either survived, later blocks
// could leave the jacks at zero where a constant belongs.
void Sequencer::Silence(Sequencer& seq)
{
    seq.stoppedRest = 0;
    for (JackBank& bank : seq.jacks)
        bank.ZeroAll();
    for (int64_t output = 0; output < kOutputCount; ++output)
        ForgetHeld(seq, output);
}

// Releases only the jack banks, which Process writes through, so Init has to allocate them again
// before further processing.
void Sequencer::Free(Sequencer& seq)
{
    for (JackBank& bank : seq.jacks)
        bank.Free();
}

} // namespace Ondrel::Processor
