#pragma once

#include "JackRecord.h"

#include <cstdint>

namespace Ondrel::Processor {

class SynthEngine;

// The patch cables: connects module output jacks (sources 0..62) to module
// inputs (destinations 0..76) voice by voice, and keeps the use counts that
// switch modules on and off.
struct PatchBay {
    static constexpr int64_t kSourceCount = 63;
    static constexpr int64_t kDestinationCount = 77;

    enum Source : int64_t {
        kOscillator1Sine = 0, // five jacks per oscillator: sine, saw, triangle, pulse, sync
        kFilterOutput = 15,
        kAdsrOutput = 16,
        kArOutput = 17,
        kVcaOutput = 18,
        kReverbRight = 23,
        kFollowerOutput = 25,
        kRingModulatorOutput = 26,
        kNoiseOutput = 27,
        kSampleHoldClock = 28,
        kSampleHoldHeld = 29,
        kSwitchOutput = 30,
        kVoltageProcessor12 = 31, // 31..34: the first unit of each pair
        kLfoSine = 39,            // 39..43: sine, ramp, square, gate, triangle
        kTracking1 = 35,          // 35..38
        kSequencerFirst = 44,     // 44..53
    };
    enum Destination : int64_t {
        kOscillator1Fm1 = 0, // six inputs per oscillator: FM1..FM4, PWM, sync
        kFilterAudio1 = 18,
        kFilterFm1 = 23,
        kAdsrGate = 26,
        kArGate = 27,
        kVcaAudio1 = 28,
        kVcaAudio2 = 29,
        kVcaAmLinear = 30,
        kVcaAmExponential = 31,
        kMixerDirect = 32,
        kMixerInput1 = 33,
        kMixerInput2 = 34,
        kLeftOutput = 35,
        kRightOutput = 36,
        kExternalVibrato = 37,
        kReverbInput = 38,
        kFollowerInput = 39,
        kRingModulatorInput1 = 40,
        kRingModulatorInput2 = 41,
        kSampleHoldInput = 42,
        kSampleHoldClockInput = 43,
        kSwitchA = 44,
        kSwitchB = 45,
        kSwitchClock = 46,
        kVoltageProcessorInput1 = 47, // 47..54
        kTrackingInput1 = 55,         // 55..58
        kSequencerKeyboard = 59,      // 59..68
        kLfoAm = 70,
        kVoltageProcessorAm1 = 71,    // 71..74: units 1-2, 3-4, 5-6, 7
        kKeyboardTrigger = 69,
        kPortamentoTrigger = 75,
        kKeyboardLatch = 76,
    };

    // Marks the source in use for one voice and returns its jack for that
    // voice (null for a source outside 0..62 or a module not built).
    static JackRecord* OpenSource(SynthEngine& engine, int64_t source, int64_t voice);
    static void ConnectDestination(SynthEngine& engine, int64_t destination, JackRecord* jack, int64_t voice);
    // Undoes one OpenSource.
    static void ReleaseSource(SynthEngine& engine, int64_t source, int64_t voice);
    static void DisconnectDestination(SynthEngine& engine, int64_t destination, int64_t voice);

    // One cable for all voices: removes the destination's cable, then
    // connects the source to it.
    static void Connect(SynthEngine& engine, int64_t destination, int64_t source);
};

} // namespace Ondrel::Processor
