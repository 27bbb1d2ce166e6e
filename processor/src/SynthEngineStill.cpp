// The still block: finding, at the end of a block, that the next one would
// change nothing but the free-running parts.
#include "SynthEngine.h"

#include "DenormalFlush.h"

namespace Ondrel::Processor {

void SynthEngine::ArmStillBlock()
{
    mStill.armed = StillBlockFits() ? 1 : 0;
    mStill.events = mEventGeneration;
    mStill.cables = mCableGeneration;
}

// What a still block leaves out, each step found to change nothing: the
// note queue, the keyboard, voices 1 and up and voice 0's pitch, the
// controller jacks, the envelopes (or the stopped sequencer), the patch's
// small modules where out of use, the VCA's other voices and, while voice
// 0's VCA rests, the output stage. None of them reads what the parts still
// running (voice 0's oscillators and ladder, the LFO, a running sequencer,
// modules in use) write, so they stay unchanged for as long as no event,
// note or cable comes: voice 0's vibrato may come from the LFO only while
// its blocks write none of its outputs (scaled to 0 by a standing input).
bool SynthEngine::StillBlockFits()
{
    // Cheapest first: a tail sounding or dying away leaves the mix without
    // its zeros; then the keyboard's (its loops' findings and a few values).
    if (mStill.enabled == 0 || mSilenceRest.enabled == 0 || mOutput.mixHoldsZeros == 0 || !mNoteRing.Empty())
        return false;
    // Before the keyboard's: voice 0's vibrato may come from an LFO that writes nothing.
    mStill.lfoRests = LfoRestsInStill() ? 1 : 0;
    if (!KeyboardStill() || !OutputStageStill() || !Vca::OthersAtRest(mModules.vca) || !ControlModulesStill())
        return false;
    mStill.patchModulesIdle = PatchModulesIdle() ? 1 : 0;
    return true;
}

void SynthEngine::StillVoiceModules(bool patchModules, const StillOscillators& oscillators, bool vca)
{
    EngineModules& m = mModules;
    for (int64_t k = 0; k < oscillators.count; ++k)
        Oscillator::Process(*oscillators.running[k]);
    // Voices 1.. stay idle as the last full block marked them.
    Filter::ProcessFirstVoice(m.filter);
    if (patchModules) {
        ProcessPatchModules();
        // Settled on sources a still block leaves alone, their next blocks would do nothing.
        if (PatchModulesIdle())
            mStill.patchModulesIdle = 1;
    }
    // Every voice but 0 was found idle with its VCA voice zeroed.
    if (vca)
        Vca::ProcessFirstVoice(m.vca);
}

// The next block is still and one that voice 0's rest only moves on
// through: its VCA rested on the last block and rests on this one without a
// look at its inputs. Nothing such a block runs changes what this reads (the
// finding, the generations, voice 0's VCA resting and its rest's holding),
// so every block after it is one too, up to the next event, note or cable.
bool SynthEngine::StillRunFits()
{
    if (mStill.runs == 0 || mInitialised == 0 || !StillBlockNow() || mModules.vca.resting[0] == 0
        || !VoiceZeroMayRest())
        return false;
    return mVoiceZeroRest.StillBlockMovesOn(mVoiceRest.filterIntoVca != 0, VoiceZeroSources(mStill.envelopeLeftOut));
}

// Render's still block, block after block, with what each sets alike set
// once and the counts added at the end (none of the parts run reads them).
int64_t SynthEngine::RenderStillRun(int64_t blocks)
{
    mStill.lastRunAlone = 0;
    if (blocks < 1 || !StillRunFits())
        return 0;
    const DenormalFlush flush;
    EngineModules& m = mModules;
    mKeyboard.renderingStarted = true;
    mSilenceRest.keyboardGatesLow = 1;
    mSilenceRest.envelopeLeftOut[0] = mStill.envelopeLeftOut[0];
    mSilenceRest.envelopeLeftOut[1] = mStill.envelopeLeftOut[1];
    m.vca.mayRest[0] = 1;
    // An LFO or oscillator out of use with its outputs cleared: its block
    // does nothing (only a cable takes it into use). An LFO whose blocks
    // write nothing moves its phases alone: nothing the run runs reads them.
    const bool lfoRests = mStill.lfoRests != 0;
    const bool lfoRuns = !lfoRests && (m.lfo.inUse != 0 || m.lfo.needsClear != 0);
    if (lfoRests)
        Lfo::RestBlocks(m.lfo, blocks);
    StillOscillators oscillators;
    for (const int64_t i : m.oscillatorOrder.running)
        if (m.oscillators[i].active != 0 || m.oscillators[i].needsClear != 0)
            oscillators.running[oscillators.count++] = &m.oscillators[i];
    // Voice 0's VCA resting on (as every run starts): the run leaves its
    // rest decided and its block out, which together change nothing.
    const bool vcaRuns = !Vca::FirstVoiceRestsOn(m.vca);
    const bool sequencerRuns = mStill.sequencerRests == 0;
    const bool patchModules = mStill.patchModulesIdle == 0;
    const bool alone = !lfoRuns && !sequencerRuns && !patchModules && !vcaRuns && VoiceZeroMovesAlone(oscillators);
    mStill.lastRunAlone = alone ? 1 : 0;
    if (blocks > 1 && alone) {
        // Each part reads its own state alone: each runs the blocks up to
        // the next kept state in one go.
        for (int64_t b = 0; b < blocks;) {
            const int64_t span = mVoiceZeroRest.MoveOnBlocks(m, blocks - b);
            for (int64_t k = 0; k < oscillators.count; ++k)
                Oscillator::ProcessBlocks(*oscillators.running[k], span);
            Filter::RestFirstVoice(m.filter, span);
            b += span;
        }
    } else {
        for (int64_t b = 0; b < blocks; ++b) {
            if (lfoRuns)
                Lfo::Process(m.lfo);
            if (sequencerRuns)
                RunSequencer();
            if (patchModules)
                ProcessTrackingGenerators();
            if (vcaRuns)
                mVoiceZeroRest.RestBlock(m);
            else
                mVoiceZeroRest.MoveOn(m);
            StillVoiceModules(patchModules, oscillators, vcaRuns);
        }
    }
    const auto count = static_cast<uint64_t>(blocks);
    mKeyboard.noteTimer += blocks;
    mStill.blocks += count;
    mStill.runBlocks += count;
    mSilenceRest.silentBlocks += count;
    if (!sequencerRuns)
        m.sequencer.restedBlocks += count;
    if (mStill.envelopeLeftOut[0] != 0)
        m.adsr.restedBlocks += count;
    if (mStill.envelopeLeftOut[1] != 0)
        m.ar.restedBlocks += count;
    return blocks;
}

// Voice 0's resting parts alone move: every oscillator run plays voice 0's
// phase machinery alone (its outputs unwritten, its inputs held by the
// engine's fills; its other voices idle, as the rest found them) and the
// ladder's first voice steps its drift alone. None reads what another writes.
bool SynthEngine::VoiceZeroMovesAlone(const StillOscillators& oscillators) const
{
    for (int64_t k = 0; k < oscillators.count; ++k)
        if (oscillators.running[k]->voices[0].phaseOnly == 0)
            return false;
    return Filter::FirstVoiceRests(mModules.filter);
}

} // namespace Ondrel::Processor

