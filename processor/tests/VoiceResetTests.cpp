// A reset of every voice (a change of sample rate, as a host's set-up makes after the first patch; all
// notes off; the end of a preset load) leaves the voices silent and idle: what was ringing stops, the
// engine comes to rest again (still blocks, voice 0's resting parts alone) without waiting for a note on
// each voice, and the next note sounds. At every rate the engine runs at, with a tail ringing or not.
#include "EnginePatches.h"
#include "IProcessorFactory.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ondrel::Processor::Testing {
namespace {

constexpr int kBlocksPerCall = 11;

// One host call as the plug-in's rest path makes it: a still-only run first, the usual run where the
// engine does not take it; the output values collected after it. The answer of the still-only run.
uint32_t HostCall(PatchedProcessor& p, std::vector<float>& out)
{
    std::vector<float> left(kBlocksPerCall * kBlockLength, 0.0f);
    std::vector<float> right(kBlocksPerCall * kBlockLength, 0.0f);
    float* outputs[2] = {left.data(), right.data()};
    OndrelProcessData data;
    data.mOutputs = outputs;
    data.mFrameCount = kBlocksPerCall * kBlockLength;
    data.mTransport.mTempo = 120.0f;
    const uint32_t answer = p->ProcessFixedBlocks(&data, kBlocksPerCall, kRunStillOnly);
    if (answer == 0) {
        EXPECT_NE(p->ProcessFixedBlocks(&data, kBlocksPerCall, 0), 0u);
    }
    OutputParameterChange* changes = nullptr;
    int32_t count = 0;
    p->GetOutputParameterChanges(&changes, &count);
    out.insert(out.end(), left.begin(), left.end());
    return answer;
}

int CallsIn(double seconds, float rate) { return static_cast<int>(seconds * rate / (kBlocksPerCall * kBlockLength)) + 1; }

// The calls of `seconds`; the left channel. `stillCalls` counts the calls answered as still runs.
std::vector<float> Seconds(PatchedProcessor& p, double seconds, float rate, int* stillCalls = nullptr)
{
    std::vector<float> out;
    for (int call = 0; call < CallsIn(seconds, rate); ++call) {
        const uint32_t answer = HostCall(p, out);
        if (stillCalls != nullptr && (answer & kRunStill) != 0)
            ++*stillCalls;
    }
    return out;
}

struct ResetCase {
    const char* name;
    std::function<void(PatchedProcessor&, float rate)> reset;
};

void RateChange(PatchedProcessor& p, float rate) { p->SetSampleRate(&rate); }
void AllNotesOff(PatchedProcessor& p, float) { p->QueueAllNotesOff(); }
void PresetLoad(PatchedProcessor& p, float rate)
{
    p.Set(295, 1.0f);
    Seconds(p, 0.05, rate);
    p.Set(295, 0.0f);
}

const ResetCase kResets[] = {{"RateChange", RateChange}, {"AllNotesOff", AllNotesOff}, {"PresetLoad", PresetLoad}};

struct Setting {
    float rate;
    ResetCase reset;
    bool tailRinging; // the reset lands in the release of a chord
};

class VoiceReset : public ::testing::TestWithParam<Setting> {};

TEST_P(VoiceReset, LeavesTheVoicesSilentAndIdleAndTheNextNoteSounds)
{
    const Setting s = GetParam();
    PatchedProcessor p;
    // The set-up at the host's rate, then the patch (as a new instance loads its preset).
    float rate = s.rate;
    p->SetSampleRate(&rate);
    Patches::DefaultPreset(p.operator*());
    // A chord on every voice, then released.
    for (int k = 0; k < 8; ++k)
        p.NoteOn(48 + 3 * k, 100);
    Seconds(p, 0.3, s.rate);
    for (int k = 0; k < 8; ++k)
        p.NoteOff(48 + 3 * k);
    Seconds(p, s.tailRinging ? 0.02 : 1.0, s.rate);
    s.reset.reset(p, s.rate);
    // Inaudible from 0.3 s on (below -80 dB); at rest once the output stage's DC blocker has settled
    // (as after any release): every call of the fourth second a still run.
    EXPECT_LT(PatchedProcessor::Rms(Seconds(p, 1.0, s.rate), static_cast<size_t>(0.3 * s.rate)), 1e-4)
        << "the voices still sound";
    Seconds(p, 2.0, s.rate);
    int stillCalls = 0;
    Seconds(p, 1.0, s.rate, &stillCalls);
    EXPECT_EQ(stillCalls, CallsIn(1.0, s.rate)) << "no rest";
    p.NoteOn(60, 100);
    EXPECT_GT(PatchedProcessor::Rms(Seconds(p, 0.2, s.rate)), 1e-3) << "the next note is not heard";
}

std::vector<Setting> Settings()
{
    std::vector<Setting> settings;
    for (const float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f})
        for (const ResetCase& reset : kResets)
            for (const bool tail : {false, true})
                settings.push_back({rate, reset, tail});
    return settings;
}

std::string SettingName(const ::testing::TestParamInfo<Setting>& info)
{
    return std::to_string(static_cast<int>(info.param.rate)) + "Hz_" + info.param.reset.name +
           (info.param.tailRinging ? "_InATail" : "_AtRest");
}

INSTANTIATE_TEST_SUITE_P(EveryRate, VoiceReset, ::testing::ValuesIn(Settings()), SettingName);

// Every voice silenced while nothing sounds (all notes off, as a restored state, a reset and the
// panic begin) leaves the voice that plays on through it (voice 0) where it stood: its oscillators'
// phases, and the next note, as on an instance left alone; wherever in voice 0's cycles it lands.
// (A restored state through the plug-in: LoadedPreset in the test host.)
TEST(VoiceSilence, LeavesTheVoiceThatPlaysOnWhereItStood)
{
    constexpr int kLandings = 48;
    for (const float rate : {44100.0f, 48000.0f, 96000.0f})
        for (int landing = 0; landing < kLandings; ++landing) {
            SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " Hz, block " + std::to_string(landing));
            PatchedProcessor alone, silenced;
            for (PatchedProcessor* p : {&alone, &silenced}) {
                float r = rate;
                (*p)->SetSampleRate(&r);
                Patches::DefaultPreset(**p);
                p->Render(20 + landing);
            }
            silenced->QueueAllNotesOff();
            alone.Render(40);
            silenced.Render(40);
            for (int64_t i = 0; i < EngineModules::kOscillatorCount; ++i)
                EXPECT_EQ(alone.Engine().Modules().oscillators[i].voices[0].phase,
                          silenced.Engine().Modules().oscillators[i].voices[0].phase)
                    << "oscillator " << i + 1 << "'s voice 0";
            alone.NoteOn(60, 100);
            silenced.NoteOn(60, 100);
            const int blocks = static_cast<int>(0.2 * rate / kBlockLength);
            const std::vector<float> a = alone.Render(blocks);
            const std::vector<float> b = silenced.Render(blocks);
            // (The silence clears the output's DC blocker, whose memory of the start is some 1e-12.)
            double peak = 0.0;
            double stray = 0.0;
            for (size_t n = 0; n < a.size(); ++n) {
                peak = std::max(peak, std::fabs(static_cast<double>(a[n])));
                stray = std::max(stray, std::fabs(static_cast<double>(b[n]) - a[n]));
            }
            ASSERT_GT(peak, 0.0);
            EXPECT_LT(stray / peak, 1e-7) << "the next note strays from the instance left alone's";
        }
}

} // namespace
} // namespace Ondrel::Processor::Testing
