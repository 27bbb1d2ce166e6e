// The engine's calls into its modules, one hook per role, in the order the
// engine makes them. TEMPORARY: no module has landed yet, so every hook is
// empty (envelopes count as idle, nothing else sounds); each module fills
// its own lines here when it lands.
#include "SynthEngine.h"

namespace Ondrel::Processor {

bool SynthEngine::InitModules()
{
    // Oscillators 1..3 (set-up 2), filter (3), ADSR and AR (52), VCA,
    // stereo delay, chorus, voltage processor (116), noise (36), ring
    // modulator (35), sample and hold (52), electronic switch (52), tracking
    // generators (36), envelope follower (36), reverb (1), LFO (5),
    // sequencer (19), in this order.
    return true;
}

void SynthEngine::FreeModules() {}

void SynthEngine::ReadModuleUse() {}

void SynthEngine::ProcessControlModules() {}

void SynthEngine::ProcessVoiceModules() {}

void SynthEngine::SendVoiceState(int64_t voice, int64_t state)
{
    (void)voice;
    (void)state;
}

void SynthEngine::PushVoiceToModules(int64_t voice)
{
    (void)voice;
}

bool SynthEngine::EnvelopesIdle(int64_t voice) const
{
    (void)voice;
    return true; // an envelope whose output nobody uses counts as idle
}

void SynthEngine::RetriggerVoiceModules(int64_t voice)
{
    (void)voice;
}

void SynthEngine::ToggleEnvelopeLatch(int64_t voice)
{
    (void)voice;
}

void SynthEngine::StopSequencer() {}

void SynthEngine::SetModuleVoiceCount(int64_t count)
{
    (void)count;
}

void SynthEngine::SilenceModules() {}

void SynthEngine::ModulesSampleRate(float sampleRate)
{
    (void)sampleRate;
}

void SynthEngine::ProcessReverb(const float* input)
{
    (void)input;
}

float SynthEngine::ReverbSample(int64_t side, int64_t index) const
{
    (void)side;
    (void)index;
    return 0.0f;
}

void SynthEngine::HoldReverbOutput(int64_t side, bool hold)
{
    int64_t& held = side == 0 ? mSettings.reverbHoldsLeft : mSettings.reverbHoldsRight;
    held = hold ? 1 : 0;
}

void SynthEngine::ProcessEffects(float* left, float* right)
{
    (void)left;
    (void)right;
}

int SynthEngine::HandleModuleEvent(EngineEvent& event, uint32_t code)
{
    (void)event;
    (void)code;
    return 0;
}

void SynthEngine::ReleaseCable(int64_t destination, int64_t source)
{
    (void)destination;
    (void)source;
}

} // namespace Ondrel::Processor
