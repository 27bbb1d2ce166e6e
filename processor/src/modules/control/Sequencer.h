#pragma once

#include "EngineConstants.h"
#include "HeldFill.h"
#include "modules/patching/JackBank.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Ondrel::Processor {

// The engine's parameter record of the step sequencer.
struct SequencerControl {
    int64_t voiceCount = 1;
    int64_t blockLength = 44;
    int64_t historyLength = 9;
    int64_t index = 0;     // step (21, 22)
    int64_t editFlag = 0;  // 1 while a preset loads: a step edit does not move the current step
    float value = 0.0f;    // button level (16), step value (21), step switch (22)
    float rate = 1.0f;     // Hz when free
    int64_t tempoSync = 0;
    float tempo = 120.0f;
    int64_t division = 1;
    float width = 0.5f;
    float fmAmount = 0.0f;
    float pwmAmount = 1.0f;
    int64_t sixteenSteps = 1;
    int64_t randomOrder = 0;
    int64_t switchBehaviour = 1;
    int64_t onOffFollowsLevel = 1;
};

// Sixteen steps (or two rows of eight advancing together) clocked once per
// block from an internal rate or tempo division, with trigger inputs, panel
// buttons and ten output jacks.
struct Sequencer {
    static constexpr int64_t kSteps = 16;
    enum Code : int64_t {
        kSetUpFromEngine = 19,
        kUpdateStepButton = 16,
        kUpdateReset = 17,
        kUpdateOnOff = 18,
        kUpdateVoiceCount = 19,
        kUpdateStop = 20,
        kUpdateStepValue = 21,
        kUpdateStepSwitch = 22,
        kUpdateSettings = 23,
    };
    // Output jacks by the module's own numbers.
    enum Output : int64_t {
        kValueA, kValueB, kPitchA, kPitchB, kGate, kMaskedGate, kFirstStep, kSwitchOff, kSwitchOne, kSwitchTwo,
        kOutputCount
    };
    enum Input : int64_t {
        kClockFm, kClockPwm, kInputA, kInputB, kKey, kOnOffInput, kOnInput, kOffInput, kStepInput, kResetInput,
        kInputCount
    };
    enum SwitchBehaviour : int64_t { kResetOnTwo = 0, kIgnoreTwo = 1, kSkipTwo = 2 };

    float samplesPerMs = 44.1f;
    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    int64_t voiceCount = 1;
    int64_t blockLength = 44;
    double blocksPerSecond = 0.0;
    double msPerBlock = 0.0;
    int64_t historyLength = 9;
    int64_t bufferLength = 53;
    int64_t active = 0;
    int64_t needsClear = 0;
    int64_t outputUse[kOutputCount] = {}; // open cables per output (patch bay)
    int64_t wasWritten[kOutputCount] = {};
    int64_t running = 0;
    int64_t runningIndicator = 0;
    int64_t onOffRequest = 0;
    int64_t resetRequest = 0;
    int64_t stepButton = 0;
    int64_t stepTrigger = 0;
    float clockFmAmount = 0.0f;
    float clockMultiplier = 1.0f;
    float pwmAmount = 1.0f;
    double stepPeriod = 1000.0;
    double width = 0.5;
    int64_t gate = 0;
    int64_t sixteenSteps = 1;
    int64_t randomOrder = 0;
    double randomState = 0.0001;
    float randomRateFactor = 1.0f;
    double elapsed = 0.0;
    double rate = 1.0;
    int64_t currentStep = 0;
    float stepValue[kSteps] = {};
    int64_t stepSwitch[kSteps] = {};
    int64_t switchBehaviour = kIgnoreTwo;
    float smoothedA = 0.0f;
    float smoothedB = 0.0f;
    float targetA = 0.0f;
    float targetB = 0.0f;
    float smoothing = 0.0f;
    float latchedKey[kMaxVoices] = {};
    float currentKey[kMaxVoices] = {};
    JackBank jacks[kOutputCount];
    // Per output jack: a constant it holds is not written again, block
    // after block (a stopped sequencer, a held step).
    HeldFill held[kOutputCount][kMaxVoices];
    int64_t heldSkip = 1; // 0: constants are written every block
    JackRecord* inputs[kInputCount][kMaxVoices] = {};
    int64_t lastOff = 0, lastOn = 0, lastOnOff = 0, lastStep = 0, lastReset = 0;
    int64_t onOffFollowsLevel = 1;
    int64_t clockLampCount = 0; // steps started since the panel last read the clock lamp
    // A stopped sequencer whose block changed nothing rests: its next blocks
    // are left out until a setting, a request, an input cable (the engine's
    // cable generation moves) or an output's use changes.
    uint64_t cableGeneration = 0; // the engine's, given every block
    uint64_t restGeneration = 0;  // the cable generation the rest was found under
    int64_t restUse[kOutputCount] = {}; // outputUse the rest was found with
    int64_t stoppedRest = 0;
    int64_t restChecks = 1; // 0: every block takes the full path (tests compare)
    uint64_t restedBlocks = 0;

    static int Init(Sequencer& seq, const SequencerControl& control, int64_t kind, float sampleRate);
    static int Update(Sequencer& seq, const SequencerControl& control, int64_t code);
    static void SetSampleRate(Sequencer& seq, float sampleRate);
    static void Process(Sequencer& seq);
    // Whether Process leaves the next block out as the stopped rest (it
    // counts it and changes nothing else), given this cable generation.
    static bool Rests(const Sequencer& seq, uint64_t cableGeneration)
    {
        return seq.active != 0 && seq.stoppedRest != 0 && seq.restChecks != 0 && seq.restGeneration == cableGeneration
            && std::equal(std::begin(seq.outputUse), std::end(seq.outputUse), std::begin(seq.restUse));
    }
    static void Silence(Sequencer& seq);
    static void Free(Sequencer& seq);

    // Quantises to half-semitone-in-quarter-octave steps: round half away
    // from zero to 1/24, then halve.
    static float Quantise(float x);
};

} // namespace Ondrel::Processor
