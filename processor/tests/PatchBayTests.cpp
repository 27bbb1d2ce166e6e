/*
 * Checks how cables between module jacks are opened, replaced and released, and how that switches
 * the modules on and off. Connecting opens the source once for each of the 32 voices and stores
 * jack pointers in the destination's slots, so use counts move in steps of 32. Disconnecting has
 * to undo both, leaving neither a count nor a pointer behind. Most tests look only at this
 * bookkeeping; the last one also renders, because buffers are cleared there and not on
 * disconnection.
 */
#include "EngineTestSupport.h"
#include "modules/patching/PatchBay.h"

#include <gtest/gtest.h>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

class PatchBayRig : public ::testing::Test {
protected:
    SynthEngine& Engine() { return mHarness.Engine(); }
    EngineModules& Modules() { return Engine().Modules(); }
    // GoogleTest builds a new fixture for every test, so no cables or counts carry over from one
    // test to another.
    EngineHarness mHarness;
};

TEST_F(PatchBayRig, SourceOutsideTheTableGivesNoJack)
{
    for (int64_t source : {-1, 63, 100})
        EXPECT_EQ(PatchBay::OpenSource(Engine(), source, 0), nullptr) << source;
    // The cable is recorded under its number even though no jack could be opened, so the slot is
    // null while the cable source reads 63. Disconnecting therefore has to cope with a source that
    // was never opened. A destination without a cable reads -1.
    PatchBay::Connect(Engine(), PatchBay::kFilterAudio1, 63);
    EXPECT_EQ(Modules().filter.audio[0][0], nullptr);
    EXPECT_EQ(Engine().CableSource(PatchBay::kFilterAudio1), 63);
    Engine().DisconnectDestination(PatchBay::kFilterAudio1); // releasing it is harmless
    EXPECT_EQ(Engine().CableSource(PatchBay::kFilterAudio1), -1);
}

TEST_F(PatchBayRig, EveryModuleSourceGivesItsVoiceJack)
{
    EngineModules& m = Modules();
    struct Case {
        int64_t source;
        const JackRecord* voice3;
    };
    // Oscillator sources run in groups of five: sine, saw, triangle, pulse, sync. Source 8 is 5 *
    // 1 + 3, the pulse of the second oscillator, and 14 is 5 * 2 + 4, the sync of the third.
    // Source 60 is shared by the voices, so even voice 3 gets jack 0.
    const Case cases[] = {{0, &m.oscillators[0].sineJack[3]}, {1, &m.oscillators[0].sawJack[3]},
        {2, &m.oscillators[0].triangleJack[3]}, {3, &m.oscillators[0].pulseJack[3]}, {4, &m.oscillators[0].syncJack[3]},
        {8, &m.oscillators[1].pulseJack[3]}, {14, &m.oscillators[2].syncJack[3]}, {15, &m.filter.output[3]},
        {16, &m.adsr.output[3]}, {17, &m.ar.output[3]}, {18, &m.vca.output[3]},
        {54, &Engine().CoreOutput(54)->Jack(3)}, {57, &Engine().CoreOutput(57)->Jack(3)},
        {60, &Engine().CoreOutput(60)->Jack(0)}};
    for (const Case& c : cases) {
        // Voice 3 is used because voice 0 would hide a lookup that ignores the voice.
        EXPECT_EQ(PatchBay::OpenSource(Engine(), c.source, 3), c.voice3) << c.source;
        PatchBay::ReleaseSource(Engine(), c.source, 3);
    }
}

TEST_F(PatchBayRig, UseCountsSwitchModulesOnAndOff)
{
    Filter& filter = Modules().filter;
    PatchBay::Connect(Engine(), PatchBay::kVcaAudio1, PatchBay::kFilterOutput);
    PatchBay::Connect(Engine(), PatchBay::kMixerInput1, PatchBay::kFilterOutput);
    EXPECT_EQ(filter.useCount, 64); // one open per voice and cable
    EXPECT_EQ(filter.inUse, 1);
    // One of the two cables remains, so the filter must stay on; only the count reaching 0 turns
    // it off.
    Engine().DisconnectDestination(PatchBay::kMixerInput1);
    EXPECT_EQ(filter.useCount, 32);
    EXPECT_EQ(filter.inUse, 1);
    Engine().DisconnectDestination(PatchBay::kVcaAudio1);
    EXPECT_EQ(filter.useCount, 0);
    EXPECT_EQ(filter.inUse, 0);
    EXPECT_EQ(filter.clearPending, 1); // the buffers are cleared at the next block

    Oscillator& osc = Modules().oscillators[1];
    PatchBay::Connect(Engine(), PatchBay::kFilterAudio1, 6); // oscillator 2 saw
    EXPECT_EQ(osc.active, 1);
    EXPECT_EQ(osc.voices[0].sawCount, 1);
    // There is no disconnect in between: connecting to an occupied destination has to release the
    // old source first. Otherwise the saw count would stay at 1 and connections would reach 64
    // instead of 32.
    PatchBay::Connect(Engine(), PatchBay::kFilterAudio1, 7); // replaces the cable
    EXPECT_EQ(osc.voices[0].sawCount, 0);
    EXPECT_EQ(osc.voices[31].triangleCount, 1);
    EXPECT_EQ(osc.connections, 32);
    Engine().DisconnectDestination(PatchBay::kFilterAudio1);
    EXPECT_EQ(osc.active, 0);
}

TEST_F(PatchBayRig, SyncInputsAcceptOnlySyncJacks)
{
    EngineModules& m = Modules();
    // Destinations have their own numbering: 11 as a source would be the third oscillator's saw.
    const int64_t osc2Sync = 11;
    PatchBay::Connect(Engine(), osc2Sync, 1); // oscillator 1 saw
    EXPECT_EQ(m.oscillators[1].sync[0], nullptr);
    PatchBay::Connect(Engine(), osc2Sync, 4); // oscillator 1 sync
    EXPECT_EQ(m.oscillators[1].sync[5], &m.oscillators[0].syncJack[5]);
    // Set by hand, as nothing is rendered here that could leave a reset pending.
    m.oscillators[1].voices[5].edgePending = 2;
    Engine().DisconnectDestination(osc2Sync);
    EXPECT_EQ(m.oscillators[1].sync[5], nullptr);
    EXPECT_EQ(m.oscillators[1].voices[5].edgePending, 0); // a pending sync reset is dropped
}

TEST_F(PatchBayRig, VcaOutputIsEnabledOnlyWhileAnInputIsConnected)
{
    Vca& vca = Modules().vca;
    // The output is connected first to show that this alone does not switch the VCA on, unlike the
    // filter, which runs as soon as its output is used.
    PatchBay::Connect(Engine(), PatchBay::kMixerInput1, PatchBay::kVcaOutput);
    EXPECT_EQ(vca.inUse, 0);
    PatchBay::Connect(Engine(), PatchBay::kVcaAudio1, PatchBay::kFilterOutput);
    EXPECT_EQ(vca.inUse, 1);
    EXPECT_EQ(vca.connectedInputs, 32);
    // The output cable is still in place; losing the last input is enough to switch the module
    // off.
    Engine().DisconnectDestination(PatchBay::kVcaAudio1);
    EXPECT_EQ(vca.inUse, 0);
}

TEST_F(PatchBayRig, SharedSourceFeedsEveryVoiceTheSameJack)
{
    PatchBay::Connect(Engine(), PatchBay::kFilterFm1, 60); // modulation wheel
    const JackRecord* first = Modules().filter.fmInputs[0][0];
    // Without this check the loop would also pass if every slot were null.
    ASSERT_NE(first, nullptr);
    for (int64_t v = 1; v < kMaxVoices; ++v)
        EXPECT_EQ(Modules().filter.fmInputs[0][v], first);
}

TEST_F(PatchBayRig, LatchAlsoFillsThePortamentoTrigger)
{
    PatchBay::Connect(Engine(), PatchBay::kKeyboardLatch, 57);
    EXPECT_NE(Engine().InputSlots(SynthEngine::kInputKeyboardLatch)[2], nullptr);
    // One cable fills two sets of slots, so disconnecting must empty both, or the portamento
    // trigger would keep pointing at a source already released.
    EXPECT_EQ(Engine().InputSlots(SynthEngine::kInputPortamentoTrigger)[2],
        Engine().InputSlots(SynthEngine::kInputKeyboardLatch)[2]);
    Engine().DisconnectDestination(PatchBay::kKeyboardLatch);
    EXPECT_EQ(Engine().InputSlots(SynthEngine::kInputPortamentoTrigger)[2], nullptr);
}

TEST_F(PatchBayRig, EngineCoreSourcesAreCounted)
{
    PatchBay::Connect(Engine(), PatchBay::kAdsrGate, 57);
    PatchBay::Connect(Engine(), PatchBay::kArGate, 57);
    // Both the source's own count and the engine's total count voices, not cables: 2 cables * 32
    // voices = 64.
    EXPECT_EQ(Engine().CoreOutput(57)->UseCount(), 64);
    EXPECT_EQ(Engine().CoreCableCount(), 64);
    Engine().DisconnectDestination(PatchBay::kAdsrGate);
    Engine().DisconnectDestination(PatchBay::kArGate);
    EXPECT_EQ(Engine().CoreOutput(57)->UseCount(), 0);
    EXPECT_EQ(Engine().CoreCableCount(), 0);
}

TEST_F(PatchBayRig, RemovingTheLastFilterCableClearsItsBuffersAtTheNextBlock)
{
    PatchBay::Connect(Engine(), PatchBay::kMixerInput1, PatchBay::kFilterOutput);
    // A non-zero sample is planted so that the zero read after rendering can only come from the
    // clearing.
    Modules().filter.output[0].samples[3] = 0.5f;
    Engine().DisconnectDestination(PatchBay::kMixerInput1);
    mHarness.Render(1);
    EXPECT_EQ(Modules().filter.output[0].samples[3], 0.0f);
}

} // namespace
