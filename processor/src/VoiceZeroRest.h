#pragma once

#include "EngineOutput.h"
#include "modules/patching/EngineModules.h"

#include <cstddef>
#include <cstdint>

namespace Ondrel::Processor {

// Voice 0 never goes idle. While its VCA leaves its blocks out and it plays
// plain oscillators into the ladder from held values, with every other voice
// idle, its oscillators move their phase machinery only (the same steps and
// draws as a rendered block) and its ladder is not run. The voice's states
// are kept every few blocks; when the rest ends, the blocks since a kept
// state far enough back for the ladder to forget where it started are
// rendered again, so that the ladder leaves the rest where it would have
// been (from the rest's own start, exactly, when the rest was short).
class VoiceZeroRest {
public:
    static constexpr int64_t kKeepEvery = 8;       // blocks between kept states
    static constexpr int64_t kKeptCount = 48;      // kept states, the rest's start aside
    static constexpr int64_t kLongestReplay = 16384; // samples a ladder may need to forget its start
    static constexpr int64_t kRetryEvery = 16;      // blocks before a patch found unfit is looked at again
    static constexpr size_t kVcaValues = 13;        // the VCA's values its rest reads

    // What the engine knows of this block's sources without looking at
    // their samples.
    struct Sources {
        // Each envelope left out this block (its outputs as they were).
        bool envelopeLeftOut[2] = {};
        // The engine's outputs filled with constants, whose fills know
        // whether a jack holds one value.
        const EngineOutput* constants[3] = {};
        // Counts every change the engine makes to the modules' values (its
        // events, the voices' pushes): while it stands, they stand.
        uint64_t valuesGeneration = 0;
    };

    // Before the voice modules' block: rests on or ends the rest.
    // `vcaRested`: the engine lets voice 0 rest (its VCA left the last
    // block out, and the filter is heard through the VCA alone).
    void BeforeBlock(EngineModules& m, bool vcaRested, uint64_t cableGeneration, const Sources& sources);
    // BeforeBlock for the engine's still block (no event, push or cable since
    // the last block): a rest that held on the last block with only filled
    // sources and a VCA finding on inputs left alone holds again, and only
    // moves on; anything else takes BeforeBlock.
    void BeforeStillBlock(EngineModules& m, bool vcaRested, uint64_t cableGeneration, const Sources& sources);
    // Whether BeforeStillBlock would only move the rest on (RestBlock). It
    // reads what only BeforeBlock, Stop and Drop change: it holds for every
    // still block up to the next of those.
    bool StillBlockMovesOn(bool vcaRested, const Sources& sources) const
    {
        return mStillHolds != 0 && vcaRested && sources.valuesGeneration == mValuesChecked
            && (mVcaEnvelopes & ~LeftOut(sources)) == 0;
    }
    // Moves the rest on by one block: the VCA's rest decided, a state kept
    // every kKeepEvery blocks.
    void RestBlock(EngineModules& m)
    {
        m.vca.restDecided[0] = 1;
        MoveOn(m);
    }
    // RestBlock without the VCA's rest decided: for a block that leaves
    // the VCA's first voice out (Vca::FirstVoiceRestsOn).
    void MoveOn(const EngineModules& m)
    {
        if (static_cast<uint64_t>(mBlock) % kKeepEvery == 0)
            KeepInRing(m);
        ++mBlock;
        ++mCounts.restedBlocks;
    }
    // MoveOn for up to `most` blocks in a row, none past the next block that
    // keeps a state (this one keeping first, where it does): returns the
    // blocks moved on.
    int64_t MoveOnBlocks(const EngineModules& m, int64_t most)
    {
        const auto into = static_cast<int64_t>(static_cast<uint64_t>(mBlock) % kKeepEvery);
        if (into == 0)
            KeepInRing(m);
        const int64_t blocks = most < kKeepEvery - into ? most : kKeepEvery - into;
        mBlock += blocks;
        mCounts.restedBlocks += blocks;
        return blocks;
    }
    // Ends a rest, rendering the blocks it left out again.
    void Stop(EngineModules& m);
    // Ends a rest without rendering (the modules are being reset).
    void Drop(EngineModules& m);
    // Forgets a rest and the figures (the modules are gone).
    void Reset()
    {
        mResting = 0;
        mStillHolds = 0;
        mVcaKnown = 0;
        mRetryIn = 0;
        mCounts = Counts{};
    }
    bool Resting() const { return mResting != 0; }
    // Asks for the lines the next blocks read (no effect on results).
    void Prefetch() const;

    struct Counts {
        int64_t restedBlocks = 0;
        int64_t replays = 0;
        int64_t longestReplay = 0; // samples
        int64_t fromStart = 0;     // replays from the rest's own start (exact)
        int64_t mismatches = 0;    // replays that did not end where the rest had moved the voice
    };
    const Counts& Figures() const { return mCounts; }

private:
    // A voice's kept states; a ring entry holds the moving states alone
    // (its values and held inputs are the rest's start's).
    struct Kept {
        int64_t block = 0;
        Oscillator::KeptVoice oscillators[EngineModules::kOscillatorCount];
        Filter::KeptVoice filter;
    };
    bool Holds(const EngineModules& m, uint64_t cableGeneration, uint64_t valuesGeneration) const;
    bool VcaStillRests(const EngineModules& m, const Sources& sources) const;
    void KeepVca(const EngineModules& m, const Sources& sources);
    // A voltage processor unit whose voice-0 jack a VCA input reads, with that voice's input and
    // modulation as found: the unit's block stands while it holds (VoltageProcessor::HoldsNext)
    // and each source stands (an envelope left out, a fill left alone at its value, none).
    struct UnitFinding {
        int64_t unit = -1;
        const JackRecord* sources[2] = {};
        const HeldFill* fills[2] = {};
        float values[2] = {};
    };
    static int64_t UnitOf(const VoltageProcessor& vp, const JackRecord* jack);
    static constexpr int64_t kMaxUnitFindings = VoltageProcessor::kUnits;
    // Finds a unit's sources, and those of the units it reads in turn, into `findings` (false where a
    // source is none of those kinds or a unit does not hold), their envelopes into `envelopes`.
    static bool FindUnit(const EngineModules& m, int64_t unit, const Sources& sources,
        UnitFinding (&findings)[kMaxUnitFindings], int64_t& count, unsigned& envelopes);
    // Whether each VCA input's block is known before the voice modules run: from a module run
    // before them, or from one that holds on sources that stand (a voltage processor unit). The
    // VCA's rest is then found from them; an input a later module writes holds last block's.
    static bool VcaInputsKnown(const EngineModules& m, const Sources& sources);
    void Keep(const EngineModules& m, Kept& kept, bool whole) const;
    void SetFlags(EngineModules& m, int64_t on) const;
    void KeepHeldSources(const EngineModules& m, const Sources& sources);
    void KeepInRing(const EngineModules& m);
    static unsigned LeftOut(const Sources& sources)
    {
        return (sources.envelopeLeftOut[0] ? 1u : 0u) | (sources.envelopeLeftOut[1] ? 2u : 0u);
    }
    static bool OscillatorUsed(const Oscillator& osc);

    // What a still run's blocks read and move (StillBlockMovesOn, RestBlock),
    // on one cache line.
    // The rest held on the last block from what a still block leaves alone:
    // held sources all filled, the VCA finding on static inputs.
    alignas(64) int64_t mStillHolds = 0;
    uint64_t mValuesChecked = 0; // the values generation voice 0's values were last found the same at
    // The envelopes (bit e) whose outputs the finding read: left out while it holds.
    unsigned mVcaEnvelopes = 0;
    int64_t mBlock = 0; // blocks since the rest began
    int64_t mUsed[EngineModules::kOscillatorCount] = {};
    Counts mCounts;
    int64_t mResting = 0;
    uint64_t mCableGeneration = 0; // the patch's cables as the rest began
    int64_t mReplay = 0;
    int64_t mRetryIn = 0;
    // The sources voice 0's held inputs read, and the one value each holds.
    static constexpr int64_t kMaxHeld = EngineModules::kOscillatorCount * (Oscillator::kFmInputs + 1) + Filter::kFmInputs;
    const JackRecord* mHeld[kMaxHeld] = {};
    float mHeldValues[kMaxHeld] = {};
    const HeldFill* mHeldFills[kMaxHeld] = {}; // the fill that keeps a source, or null
    int64_t mHeldAllFilled = 0; // every held source kept by a fill
    // The VCA as its rest for voice 0 was last found (all that rest reads
    // but the samples of its inputs); `mVcaKnown` while the finding holds.
    struct VcaFinding {
        const JackRecord* inputs[4]; // am1, am2, audio1, audio2
        float values[kVcaValues];
        int32_t flags[3]; // am1, am2 exponential; 0 (padding)
    };
    static void FindVca(const Vca& vca, VcaFinding& finding);
    VcaFinding mVca = {};
    int64_t mVcaKnown = 0;
    UnitFinding mVcaUnits[kMaxUnitFindings];
    int64_t mVcaUnitCount = 0;
    int64_t mHeldCount = 0; // samples the ladder needs to forget where a replay starts
    Kept mStart;
    // The ring's entries in use: as many as reach the replay's length back,
    // so that a long rest writes a few entries over and over, not the whole ring.
    int64_t mRingCount = kKeptCount;
    Kept mRing[kKeptCount];
};

} // namespace Ondrel::Processor
