// Patching a cable while notes sound, through the processor's parameters as a host sets them.
#include "EnginePatches.h"
#include "ProcessorTestSupport.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Ondrel::Processor;
using Ondrel::Processor::Testing::PatchedProcessor;

namespace {

constexpr uint32_t kOsc2Fm4Amount = 14; // its input is normalled to oscillator 1's pulse

// Oscillators 1-3 into the filter: oscillator 1's pulse sounds.
void Sounding(PatchedProcessor& processor)
{
    Patches::Polyphonic(*processor, 0.3f);
    Patches::FullVoice(*processor);
    processor.NoteOn(48);
}

double Phase(const PatchedProcessor& processor)
{
    return processor.Engine().Modules().oscillators[0].voices[0].phase;
}

} // namespace

// Opening an oscillator output restarts the source's voices at a start phase drawn from its
// chaotic sequence, even while another cable already plays that output; cutting the new cable
// again leaves the phase where the restart put it. A host state restored after such a patch
// therefore plays with other free-running phases than an instance never patched (the host
// test's restore check keeps its audio comparison to changes that patch no cable).
TEST(CablePatching, PatchingFromASoundingOscillatorRestartsItsPhaseForGood)
{
    for (const float amount : {0.001f, 1.0f}) {
        SCOPED_TRACE(amount);
        PatchedProcessor patched, reference;
        Sounding(patched);
        Sounding(reference);
        patched.Render(120);
        ASSERT_GT(PatchedProcessor::Rms(reference.Render(120), 60 * kBlockLength), 0.01);
        ASSERT_EQ(Phase(patched), Phase(reference));

        patched.Set(kOsc2Fm4Amount, amount);
        EXPECT_GT(std::fabs(Phase(patched) - Phase(reference)), 1e-3);
        patched.Render(20);
        reference.Render(20);
        patched.Set(kOsc2Fm4Amount, 0.0f);
        patched.Render(50);
        reference.Render(50);
        EXPECT_GT(std::fabs(Phase(patched) - Phase(reference)), 1e-3);
    }
}
