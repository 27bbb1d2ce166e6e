#include "SynthEngine.h"

#include "memory/CachePrefetch.h"

namespace Ondrel::Processor {

// A block after the host's sleep finds the engine's lines in memory, not in the cache: asked for at
// once, their misses overlap instead of coming one after another as the block reads them. The lines
// are those a still block reads (and a playing block as well): the engine's own flags and counts,
// voice 0's fields of the modules in use, the VCA's and the control modules' checks.
void SynthEngine::PrefetchBlock() const
{
    PrefetchLines(&mInitialised, &mKeyboard.noteTimer, &mKeyboard.voiceCount, &mKeyboard.renderingStarted, &mStill,
        &mStill.othersIdle, &mEventGeneration, &mCableGeneration, &mValuesGeneration, &mSilenceRest,
        &mSilenceRest.envelopeLeftOut, &mVoiceRest, &mPitch025, &mPitch1, &mVelocity, &mModules.lfo.inUse,
        &mModules.sequencer.restedBlocks, &mModules.adsr.restedBlocks, &mModules.ar.restedBlocks);
    for (const Oscillator& osc : mModules.oscillators)
        PrefetchLines(&osc.active);
    Filter::PrefetchVoice(mModules.filter, 0);
    Vca::PrefetchVoice(mModules.vca, 0);
    mVoiceZeroRest.Prefetch();
    // An oscillator out of use reads its flag alone.
    for (const Oscillator& osc : mModules.oscillators)
        if (osc.active != 0)
            Oscillator::PrefetchVoice(osc, 0);
}

} // namespace Ondrel::Processor
