#include "EngineParameters.h"

#include "log/CLog.h"
#include "ParameterCurves.h"
#include "ParameterTable.h"
#include "StateBlockLayout.h"
#include "SynthEngine.h"
#include "modules/patching/PatchBay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace Ondrel::Processor {

namespace {

constexpr uint32_t kFirstCurve = 256;
constexpr uint32_t kLastCurve = 259;
constexpr uint32_t kTooltipText = 296;
constexpr int32_t kTooltipBytes = 256;
constexpr uint32_t kEffectsFlap = 260;
constexpr uint32_t kCanCloseTracking = 261;
constexpr uint32_t kFirstLed = 262;
constexpr uint32_t kLastLed = 277;
constexpr uint32_t kClockLed = 278;
constexpr uint32_t kExternalLed = 279;
constexpr uint32_t kFirstTrackingActive = 287; // TRACKING_ACTIVE1 .. TRACKING_ACTIVE4
constexpr uint32_t kFirstTrackingPosition = 283;
constexpr uint32_t kLastTrackingActive = 290;
constexpr uint32_t kAftertouch = 291;
constexpr uint32_t kHoldControl = 292;
constexpr uint32_t kAllNotesOff = 293;
constexpr int64_t kCut = -2;
constexpr int64_t kHighestSource = PatchBay::kSourceCount - 1;
constexpr int64_t kFirstTrackingInput = 55;
constexpr int64_t kFirstTrackingSource = 35;
constexpr int64_t kTrackingCount = 4;

// Stored form of a cable value v: the source number 64v - 2.
float CableToSource(float value)
{
    const float source = 64.0f * value - 2.0f;
    // A value that is not a number would later become an array index.
    return std::isfinite(source) ? source : static_cast<float>(kCut);
}

} // namespace

EngineParameters::EngineParameters(uint8_t* stateBlock, EngineEvent& event, SynthEngine& engine)
    : mState(stateBlock)
    , mEvent(event)
    , mEngine(engine)
{
}

float EngineParameters::Stored(uint32_t index) const
{
    return StateBlockLayout::ReadSlot(mState, static_cast<int32_t>(index));
}

void EngineParameters::Store(uint32_t index, float value)
{
    StateBlockLayout::WriteSlot(mState, static_cast<int32_t>(index), value);
}

void EngineParameters::Send(uint32_t code)
{
    mEngine.HandleEvent(mEvent, code);
}

int64_t EngineParameters::CableSource(int64_t jack) const
{
    return mEngine.CableSource(jack);
}

void EngineParameters::Disconnect(int64_t jack)
{
    if (CableSource(jack) != -1)
        mEngine.DisconnectDestination(jack);
}

// The parameters that act on every voice at once: the envelopes' manual gate opens or closes every
// voice's gate, the keyboard hold's switch and the hold pedal select the one keyboard hold, the
// voice mode, the voice count and the keyboard repeat (through the voice count) let every key go,
// and the voice detune draws every voice's detune and place in the stereo field anew. Which one the
// parameter is, and the state a value selects.
std::optional<EngineParameters::SwitchState> EngineParameters::KeyboardSwitch(uint32_t index, float value)
{
    const float knob = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    const int64_t third = knob < kOneThird ? 0 : (knob < kTwoThirds ? 1 : 2);
    switch (index) {
    case 125: return SwitchState{0, knob > 0.5f ? 1 : 0};
    case 172: return SwitchState{1, knob < 0.5f ? 1 : 0};
    case kHoldControl: return SwitchState{6, knob > 0.5f ? 1 : 0};
    case 253: return SwitchState{2, third};
    case 255: return SwitchState{3, third};
    case kVoiceCountParameter: return SwitchState{4, static_cast<int64_t>(9.0f * knob + 0.5f)};
    case 171: {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return SwitchState{5, static_cast<int64_t>(bits)};
    }
    default: return std::nullopt;
    }
}

void EngineParameters::Set(uint32_t index, float value)
{
    // Set again to the state it was last applied at, such a parameter keeps its value and does
    // nothing: a host hands every value over again now and then (on its real-time start, from an
    // automation lane in play), which let go of the keys being played and of those the pedal held,
    // and moved every voice's detune and place. The keyboard hold's switch and the hold pedal select
    // one hold between them: set again, neither lets go of a hold the other took, but either takes
    // the hold whenever it asks for it, whatever the other did since it was last set.
    if (const auto state = KeyboardSwitch(index, value); state && mSwitchStates[state->which] == state->state
                                                         && !(IsHold(state->which) && state->state == 1)) {
        if (index == kVoiceCountParameter)
            mVoiceCountKnob = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        else if (index == kHoldControl)
            mEvent.mPressure = mHoldControl = value;
        else
            Store(index, value);
        return;
    }
    Apply(index, value);
}

void EngineParameters::Apply(uint32_t index, float value)
{
    if (const auto state = KeyboardSwitch(index, value))
        mSwitchStates[state->which] = state->state;
    if (index == kVoiceCountParameter) {
        VoiceGroup(index, value);
        return;
    }
    if (index == kSequencerFmParameter) {
        SequencerGroup(index, value);
        return;
    }
    Store(index, ParameterTable::InputJack(index) >= 0 ? CableToSource(value) : value);
    ApplyGroup(index, value);
}

float EngineParameters::Get(uint32_t index)
{
    if (index == kSequencerFmParameter)
        return mSequencerFmKnob;
    if (index == kVoiceCountParameter)
        return mVoiceCountKnob;
    if (index < kFirstCurve || index == kEffectsFlap
        || (index >= 280 && index <= 282)) {
        const float stored = Stored(index);
        return ParameterTable::InputJack(index) >= 0 ? stored / 64.0f + 1.0f / 32.0f : stored;
    }
    if (index >= kFirstLed && index <= kLastLed)
        return SequencerLed(index);
    switch (index) {
    case kClockLed: {
        Sequencer& seq = mEngine.Modules().sequencer;
        const float count = static_cast<float>(seq.clockLampCount);
        seq.clockLampCount = 0;
        return count;
    }
    case kExternalLed:
        return static_cast<float>(mEngine.TakeExternalSignal());
    case kAftertouch:
        return mEvent.mPressure;
    case kHoldControl:
        return mHoldControl;
    case kAllNotesOff:
        return mAllNotesOff;
    default:
        break;
    }
    if (index >= kFirstTrackingPosition && index < kFirstTrackingPosition + EngineModules::kTrackingCount)
        return mEngine.Modules().tracking[index - kFirstTrackingPosition].indicator;
    if (index >= kFirstTrackingActive && index < kFirstTrackingActive + EngineModules::kTrackingCount)
        return mEngine.Modules().tracking[index - kFirstTrackingActive].frame.inUse != 0 ? 1.0f : 0.0f;
    return 0.0f;
}

float EngineParameters::SequencerLed(uint32_t index) const
{
    const Sequencer& seq = mEngine.Modules().sequencer;
    const int64_t lamp = static_cast<int64_t>(index - kFirstLed); // n - 1
    const int64_t step = seq.currentStep;
    if (seq.sixteenSteps != 0)
        return step == lamp ? 1.0f : 0.0f;
    // Two rows of eight: the upper eight lamps repeat the lower eight.
    return step == lamp || step == lamp - 8 ? 1.0f : 0.0f;
}

bool EngineParameters::SetData(uint32_t index, const void* data, int32_t* size)
{
    const int32_t bytes = size != nullptr ? *size : 0;
    const bool curve = index >= kFirstCurve && index <= kLastCurve;
    if (!curve && index != kTooltipText)
        return false;
    const int32_t expected = curve ? kCurveBytes : kTooltipBytes;
    if (bytes != expected || (curve && data == nullptr)) {
        CSingleton<CLog>::GetInstance()->LogArgs("dsp", CLog::kError, "Set Parameter size failed for paramId ", index,
            "\n", "[LOG] ## ", "inByteSize", " = ", bytes);
        return false;
    }
    if (curve) {
        const int64_t k = index - kFirstCurve;
        std::memcpy(mState + StateBlockLayout::kCurvesOffset + k * StateBlockLayout::kCurveSize, data, kCurveBytes);
    }
    Set(index, 1.0f);
    return true;
}

bool EngineParameters::GetData(uint32_t index, void* buffer, int32_t* size) const
{
    if (index >= kFirstCurve && index <= kLastCurve) {
        const int64_t k = index - kFirstCurve;
        if (buffer != nullptr)
            std::memcpy(buffer, mState + StateBlockLayout::kCurvesOffset + k * StateBlockLayout::kCurveSize,
                kCurveBytes);
        if (size != nullptr)
            *size = kCurveBytes;
        return true;
    }
    if (size != nullptr)
        *size = 0;
    return index == kTooltipText;
}

void EngineParameters::CopyCurve(int64_t generator)
{
    float curve[kCurveBytes / sizeof(float)];
    std::memcpy(curve, mState + StateBlockLayout::kCurvesOffset + generator * StateBlockLayout::kCurveSize,
        sizeof curve);
    mEngine.LoadTrackingCurve(generator, curve);
}

bool EngineParameters::TrackingCanClose() const
{
    // Asked after every block: the cables are looked through only once they changed.
    const uint64_t generation = mEngine.CableGeneration();
    if (generation == mTrackingGeneration)
        return mTrackingCanClose;
    mTrackingGeneration = generation;
    mTrackingCanClose = true;
    for (int64_t k = 0; k < kTrackingCount; ++k)
        if (CableSource(kFirstTrackingInput + k) != -1)
            mTrackingCanClose = false;
    for (int64_t jack = 0; jack < ParameterTable::kDestinationCount; ++jack) {
        const int64_t source = CableSource(jack);
        if (source >= kFirstTrackingSource && source < kFirstTrackingSource + kTrackingCount)
            mTrackingCanClose = false;
    }
    return mTrackingCanClose;
}

bool EngineParameters::OutputChanges(OutputParameterChange** records, int32_t* count)
{
    int32_t n = 0;
    const float flap = Stored(kEffectsFlap);
    if (flap != mLastReported[0]) {
        mOutputChanges[n++] = OutputParameterChange{static_cast<int32_t>(kEffectsFlap), 0, flap};
        mLastReported[0] = flap;
    }
    const float canClose = TrackingCanClose() ? 1.0f : 0.0f;
    if (canClose != mLastReported[1]) {
        mOutputChanges[n++] = OutputParameterChange{static_cast<int32_t>(kCanCloseTracking), 0, canClose};
        mLastReported[1] = canClose;
    }
    if (records != nullptr)
        *records = mOutputChanges;
    if (count != nullptr)
        *count = n;
    return true;
}

bool EngineParameters::OutputChangePending() const
{
    return Stored(kEffectsFlap) != mLastReported[0] || (TrackingCanClose() ? 1.0f : 0.0f) != mLastReported[1];
}

void EngineParameters::Reapply()
{
    for (uint32_t index = 0; index <= kLastReapplied; ++index)
        Apply(index, Get(index));
}

void EngineParameters::PatchJack(int64_t jack, float source, float amount)
{
    if (jack < 0 || jack >= ParameterTable::kDestinationCount)
        return;
    // Sources above the last jack, and values that are not numbers, cut.
    int64_t n = kCut;
    if (std::isfinite(source) && std::trunc(source) <= static_cast<float>(kHighestSource))
        n = std::trunc(source) < -3.0f ? -3 : static_cast<int64_t>(std::trunc(source));
    if (amount == 0.0f) {
        Disconnect(jack);
        return;
    }
    if (n >= 0) {
        if (CableSource(jack) == n)
            return;
        Disconnect(jack);
        if (CableSource(jack) == -1)
            PatchBay::Connect(mEngine, jack, n);
        return;
    }
    if (n == kCut) {
        Disconnect(jack);
        return;
    }
    const int64_t normalled = ParameterTable::NormalledSource(jack);
    if (CableSource(jack) == normalled)
        return;
    Disconnect(jack);
    if (normalled >= 0 && CableSource(jack) == -1)
        PatchBay::Connect(mEngine, jack, normalled);
}

} // namespace Ondrel::Processor
