#pragma once

#include "EngineConstants.h"
#include "modules/patching/JackBank.h"

#include <cstdint>

namespace Ondrel::Processor {

// The engine's parameter record of the voltage processors.
struct VoltageProcessorControl {
    int64_t voiceCount = 1;
    int64_t blockLength = 44;
    int64_t historyLength = 9;
    int64_t voice = 0;
    int64_t voiceState = 0;
    int64_t unit = 0;
    int64_t invert = 0;
    float level = 1.0f;
    float value = 0.0f; // modulation amount (120), link (121) or lag in ms (128)
};

// Eight polyphonic scaling units: input times a signed level plus an
// amplitude-modulation term, optionally lagged, optionally added into the
// output of the unit below (a link).
struct VoltageProcessor {
    static constexpr int64_t kUnits = 8;
    enum Code : int64_t {
        kSetUpFromEngine = 116,
        kUpdateVoiceCount = 116,
        kUpdateVoiceState = 118,
        kUpdateMix = 119,
        kUpdateModulation = 120,
        kUpdateLink = 121,
        kUpdateLag = 128,
    };

    int64_t voiceCount = 1;
    int64_t blockLength = 44;
    int64_t historyLength = 9;
    int64_t bufferLength = 53;
    float sampleRate = 44100.0f;
    float samplesPerMs = 44.1f;
    float smoothingPerSample = 0.0f;
    float smoothingPerBlock = 0.0f;
    JackRecord* input[kUnits][kMaxVoices] = {};
    JackBank output[kUnits]; // 32 per unit
    JackRecord* modulation[kUnits][kMaxVoices] = {};
    JackRecord* chainHead[kMaxVoices] = {};
    int64_t inUse[kUnits] = {};
    int64_t useCount[kUnits] = {}; // open cables on the unit's jack (patch bay)
    int64_t needsClear[kUnits] = {};
    int64_t voiceState[kUnits][kMaxVoices] = {};
    float sign[kUnits] = {};
    float level[kUnits] = {};
    float gainState[kUnits][kMaxVoices] = {};
    float modulationTarget[kUnits] = {};
    float modulationAmount[kUnits] = {};
    float lagState[kUnits][kMaxVoices] = {};
    float lagCoefficient[kUnits] = {};
    float lagTime[kUnits] = {};
    int64_t link[kUnits] = {};
    int64_t resting = 0; // 1: no unit was needed last block and every unit's outputs are parked
    int64_t heldSkip = 1;    // 0: every block computed, as the held ones must sound
    int64_t heldBlocks = 0;  // the voice blocks left as they were (HoldsItsBlock)
    // 1: the last block only held, left alone or rewrote what it found (no glide, lag or
    // block of a voice computed): a block on the same inputs would change nothing.
    int64_t settled = 0;
    uint64_t heldVoices[kUnits] = {}; // bit v: the voice's last block was left as it was (its jack unwritten since)
    uint64_t zeroVoices[kUnits] = {}; // bit v: a linked unit without an input, its jack +0 throughout since its last block
    uint64_t activeVoices[kUnits] = {}; // bit v: the voice's state in the unit is active
    uint64_t cleanVoices[kUnits] = {};  // bit v: an idle voice whose jack its last block left cleared
    // What a held voice's block was found from: while its sources and the unit's values stand
    // and its input's block repeats (JackRecord::repeats), its next block holds as well.
    struct UnitValues {
        float sign = 0.0f;
        float level = 0.0f;
        float amount = 0.0f;
        float lagTime = 0.0f;
        float lagCoefficient = 0.0f;
        int64_t link = 0;
    };
    UnitValues heldValues[kUnits] = {}; // each unit's values on its last block
    const JackRecord* heldInput[kUnits][kMaxVoices] = {};
    const JackRecord* heldModulation[kUnits][kMaxVoices] = {};
    float heldModulationValue[kUnits][kMaxVoices] = {};

    static int Init(VoltageProcessor& vp, const VoltageProcessorControl& control, int64_t kind, float sampleRate);
    static int Update(VoltageProcessor& vp, const VoltageProcessorControl& control, int64_t code);
    static void SetSampleRate(VoltageProcessor& vp, float sampleRate);
    static void Process(VoltageProcessor& vp);
    static void Silence(VoltageProcessor& vp);
    static void Free(VoltageProcessor& vp);
    // Whether the unit's result is needed: in use, or linked into a needed unit.
    static bool IsNeeded(const VoltageProcessor& vp, int64_t unit);
    // Whether the voice's next block of the unit holds as its last did, while its input's block
    // and its modulation's value stand: held on the last block, the unit's values and their glide
    // where they were, nothing linked after it fed.
    static bool HoldsNext(const VoltageProcessor& vp, int64_t unit, int64_t voice);
    // The jack a voice reads through a unit's input or (`modulation`) its modulation input.
    static const JackRecord* Source(const VoltageProcessor& vp, int64_t unit, int64_t voice, bool modulation);

private:
    static void ComputeUnitVoice(VoltageProcessor& vp, int64_t unit, int64_t voice);
    // Whether a voice's block of a unit would write what its jack already holds and change no
    // state: the unit heads its chain and nothing adds into it, its input and modulation hold
    // one value, its gain and lag sit where that value leaves them and the jack holds their
    // value throughout (a key's velocity scaled by itself, mostly).
    static bool HoldsItsBlock(const VoltageProcessor& vp, int64_t unit, int64_t voice, const bool* needed);
    // A linked unit no voice feeds, without a lag: its voices' blocks are +0 (its jacks, each
    // left alone once it holds +0 throughout); `zeroed` gets those jacks' voices.
    static bool ProcessUnfedLink(VoltageProcessor& vp, int64_t unit, uint64_t& zeroed); // true: it wrote a jack
};

} // namespace Ondrel::Processor
