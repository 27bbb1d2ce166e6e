/*
 * Holds the engine's modules by value in one object, through which PatchBay reaches their jacks,
 * input slots and use counts. Patching stores addresses of jacks reached through these members in
 * the input slots of others, so the object has to outlive the cables.
 */
#pragma once

#include "modules/effects/Chorus.h"
#include "modules/mixers/ElectronicSwitch.h"
#include "modules/envelopes/EnvelopeFollower.h"
#include "modules/envelopes/EnvelopeGenerator.h"
#include "modules/filters/Filter.h"
#include "modules/oscillators/Lfo.h"
#include "modules/oscillators/NoiseGenerator.h"
#include "modules/oscillators/Oscillator.h"
#include "modules/patching/OscillatorOrder.h"
#include "modules/effects/Reverb.h"
#include "modules/mixers/RingModulator.h"
#include "modules/control/SampleAndHold.h"
#include "modules/control/Sequencer.h"
#include "modules/effects/StereoDelay.h"
#include "modules/control/TrackingGenerator.h"
#include "modules/mixers/Vca.h"
#include "modules/mixers/VoltageProcessor.h"

namespace Ondrel::Processor {

// The module instances of the engine, each next to the small record through
// which the engine talks to it.
struct EngineModules {
    // PatchBay spreads 15 sources and 18 destinations over these three, and OscillatorOrder::Find
    // takes an array of exactly its own kCount, so the three must change together.
    static constexpr int64_t kOscillatorCount = 3;
    static constexpr int64_t kTrackingCount = 4;

    OscillatorControl oscillatorControl;
    Oscillator oscillators[kOscillatorCount];
    // Found again when PatchBay connects or disconnects a sync input.
    OscillatorOrder oscillatorOrder; // masters before the oscillators synced to them
    FilterControl filterControl;
    Filter filter;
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
