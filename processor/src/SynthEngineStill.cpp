// The still block: finding, at the end of a block, that the next one would
// change nothing but the free-running parts.
#include "SynthEngine.h"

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
// note or cable comes.
bool SynthEngine::StillBlockFits()
{
    // Cheapest first: a tail sounding or dying away leaves the mix without
    // its zeros; then the keyboard's (its loops' findings and a few values).
    if (mStill.enabled == 0 || mSilenceRest.enabled == 0 || mOutput.mixHoldsZeros == 0 || !mNoteRing.Empty()
        || !KeyboardStill() || !OutputStageStill() || !Vca::OthersAtRest(mModules.vca) || !ControlModulesStill())
        return false;
    mStill.patchModulesIdle = PatchModulesIdle() ? 1 : 0;
    return true;
}

} // namespace Ondrel::Processor
