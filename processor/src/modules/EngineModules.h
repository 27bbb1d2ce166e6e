/*
 * Holds the engine's modules by value in one aggregate, so that they are built and destroyed
 * together and a single reference, as VoiceZeroRest takes, reaches them all.
 */
#pragma once

#include "modules/Chorus.h"
#include "modules/ElectronicSwitch.h"
#include "modules/EnvelopeFollower.h"
#include "modules/EnvelopeGenerator.h"
#include "modules/Filter.h"
#include "modules/Lfo.h"
#include "modules/NoiseGenerator.h"
#include "modules/Oscillator.h"
#include "modules/Reverb.h"
#include "modules/RingModulator.h"
#include "modules/SampleAndHold.h"
#include "modules/Sequencer.h"
#include "modules/StereoDelay.h"
#include "modules/TrackingGenerator.h"
#include "modules/Vca.h"
#include "modules/VoltageProcessor.h"

namespace Ondrel::Processor {

// The module instances of the engine, each next to the small record through
// which the engine talks to it.
struct EngineModules {
    // Also sizes VoiceZeroRest's kept oscillator states and its list of held sources, so a change
    // here grows those too.
    static constexpr int64_t kOscillatorCount = 3;
    static constexpr int64_t kTrackingCount = 4;

    OscillatorControl oscillatorControl;
    Oscillator oscillators[kOscillatorCount];
    FilterControl filterControl;
    Filter filter;
    // One record can serve both envelopes in turn: Envelope::Init and Update copy what they need
    // from it and keep no pointer to it.
    EnvelopeControl envelopeControl;
    Envelope adsr;
    Envelope ar;
    Vca vca;
    VoltageProcessorControl voltageControl;
    VoltageProcessor voltageProcessor;
    NoiseGenerator noise;
    Reverb reverb;
    LfoControl lfoControl;
    Lfo lfo;
    SequencerControl sequencerControl;
    Sequencer sequencer;
    EnvelopeFollower follower;
    RingModulator ringModulator;
    SampleAndHold sampleHold;
    ElectronicSwitch electronicSwitch;
    TrackingGenerator tracking[kTrackingCount];
    StereoDelayParameters delayParameters;
    StereoDelay delay;
    ChorusSetUp chorusSetUp;
    Chorus chorus;
};

} // namespace Ondrel::Processor
