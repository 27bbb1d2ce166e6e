// The processor as a host drives it: every parameter automated every block,
// a state load with its re-application, and a full 32-voice patch.
#include "OrvexProcessor.h"
#include "ParameterTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Ondrel::Processor;

namespace {

constexpr double kBlockSeconds = static_cast<double>(kBlockLength) / 44100.0;

std::unique_ptr<OrvexProcessor> MakeProcessor()
{
    auto processor = std::make_unique<OrvexProcessor>();
    processor->Initialize(nullptr);
    processor->SetState(nullptr, 0);
    return processor;
}

void RenderBlock(OrvexProcessor& processor)
{
    float left[kBlockLength];
    float right[kBlockLength];
    float* outputs[2] = {left, right};
    processor.ProcessBlock(nullptr, outputs, kBlockLength, nullptr);
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
}

// Every block, all 298 parameters receive a new value (knobs move a little;
// cables and switches are re-sent as they are), then one block renders.
void AutomateAllParameters(benchmark::State& state)
{
    auto processor = MakeProcessor();
    std::vector<float> base(ParameterTable::kCount);
    for (uint32_t i = 0; i < ParameterTable::kCount; ++i)
        processor->GetParameterValue(i, &base[i]);
    base[295] = 0.0f; // preset loading stays off
    processor->NoteOnOff(60, 100);
    int64_t block = 0;
    for (auto _ : state) {
        const float wobble = 0.01f * std::sin(0.01f * static_cast<float>(block++));
        for (uint32_t i = 0; i < ParameterTable::kCount; ++i) {
            const bool knob = ParameterTable::InputJack(i) < 0 && base[i] > 0.05f && base[i] < 0.95f;
            processor->SetParameterValue(i, knob ? base[i] + wobble : base[i]);
        }
        RenderBlock(*processor);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlockSeconds, benchmark::Counter::kIsRate);
}

// A whole state loaded: defaults, the blob, every parameter re-applied.
void SetStateAndReapply(benchmark::State& state)
{
    auto processor = MakeProcessor();
    processor->SetParameterValue(253, 0.0f);
    processor->SetParameterValue(254, 1.0f);
    std::vector<uint8_t> blob(5288);
    uint64_t size = blob.size();
    processor->GetState(blob.data(), &size);
    for (auto _ : state) {
        processor->SetState(blob.data(), blob.size());
        benchmark::ClobberMemory();
    }
    state.counters["loads_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

float Source(int64_t s)
{
    return static_cast<float>(s + 2) / 64.0f;
}

// The patch the full-patch benchmarks share: 32 polyphonic voices held
// through three oscillators, noise, the filter with FM, both envelopes, the
// VCA, LFO vibrato, a voltage processor on a pulse width, the running
// sequencer on the filter and the reverb.
void PatchVoices(OrvexProcessor& processor)
{
    const auto set = [&](uint32_t index, float value) { processor.SetParameterValue(index, value); };
    set(253, 0.0f); // polyphonic
    set(254, 1.0f); // 32 voices
    set(126, 1.0f); // keyboard triggers the envelopes
    for (uint32_t amount : {29u, 30u, 31u, 32u})
        set(amount, 0.8f); // the filter's audio inputs (their normals: oscillators and noise)
    set(55, 0.5f);         // noise level
    set(33, 0.5f);         // filter FM from the keyboard pitch
    set(34, 0.3f);         // filter FM from the ADSR
    set(11, 0.2f);         // oscillator 2 FM from the keyboard
    set(14, 0.2f);         // oscillator 2 FM from oscillator 1's pulse (audio rate)
    set(83, 0.5f);         // vibrato from the LFO
    set(223, Source(39));  // LFO sine into voltage processor 1
    set(23, 0.5f);
    set(192, Source(31)); // voltage processor 1-2 onto oscillator 3's pulse width
    set(35, 0.3f);
    set(200, Source(52)); // sequencer row A into filter FM 3
    set(108, 0.8f);
    set(168, 1.0f); // sequencer on
    set(168, 0.0f);
    set(49, 0.5f); // reverb
    set(50, 0.5f);
}

// Holds 32 notes and renders `seconds` of audio per iteration.
void PlayChord(benchmark::State& state, OrvexProcessor& processor, double seconds)
{
    RenderBlock(processor);
    for (int32_t k = 0; k < 32; ++k)
        processor.NoteOnOff(36 + 2 * k, 100);
    const auto blocks = static_cast<int64_t>(seconds / kBlockSeconds);
    for (auto _ : state)
        for (int64_t b = 0; b < blocks; ++b)
            RenderBlock(processor);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(blocks) * kBlockSeconds,
        benchmark::Counter::kIsRate);
}

void FullPatch32Voices60Seconds(benchmark::State& state)
{
    auto processor = MakeProcessor();
    PatchVoices(*processor);
    PlayChord(state, *processor, 60.0);
}

// The patch above plus every other module: the ring modulator in high
// quality, the sample and hold and its clock, the electronic switch, the
// envelope follower, the four tracking generators with curves, all four
// voltage-processor pairs, the chorus and the stereo delay: 10 s of audio.
void EveryModulePatched32Voices(benchmark::State& state)
{
    auto processor = MakeProcessor();
    PatchVoices(*processor);
    const auto set = [&](uint32_t index, float value) { processor->SetParameterValue(index, value); };
    set(52, 1.0f); // ring modulator: oscillator 1 saw times oscillator 2 sine, oversampled
    set(53, 0.7f);
    set(128, 1.0f);
    set(195, Source(26)); // ring modulator into filter audio 3
    set(56, 0.5f);        // sample and hold of the noise on its internal clock
    set(142, 1.0f);
    set(57, 0.6f);
    set(184, Source(29)); // held value onto oscillator 2 FM 2
    set(12, 0.1f);
    set(224, Source(28)); // its clock into voltage processor 2
    set(220, Source(0));  // switch: oscillator 1 sine or oscillator 3 sine, clocked by the LFO square
    set(221, Source(10));
    set(222, Source(41));
    set(196, Source(30)); // switch into filter audio 4
    set(51, 0.3f);        // envelope follower of the filter output
    set(215, Source(15));
    set(225, Source(25)); // into voltage processor 3
    std::vector<float> curve(255);
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = std::sin(0.05f * static_cast<float>(i));
    int32_t bytes = 1020;
    for (uint32_t k = 0; k < 4; ++k) {
        processor->SetParameterData(256 + k, curve.data(), &bytes);
        set(235 + k, Source(54)); // keyboard pitch into each tracking generator
        set(70 + k, 0.8f);
        set(78 + k, 0.3f);
    }
    set(180, Source(35)); // tracking 1 onto oscillator 1 FM 3
    set(5, 0.1f);
    set(199, Source(36)); // tracking 2 onto filter FM 2
    set(226, Source(37)); // tracking 3 and 4 into voltage processors 4 and 5
    set(227, Source(38));
    for (uint32_t in = 228; in <= 230; ++in)
        set(in, Source(40 + (in - 228))); // LFO outputs into the remaining processor inputs
    set(187, Source(32)); // the other processor pairs onto a pulse width and the filter
    set(15, 0.5f);
    set(197, Source(33));
    set(182, Source(34));
    set(7, 0.5f);
    set(260, 1.0f); // chorus and delay
    set(88, 0.5f);
    set(91, 0.5f);
    PlayChord(state, *processor, 10.0);
}

} // namespace

BENCHMARK(AutomateAllParameters);
BENCHMARK(SetStateAndReapply);
BENCHMARK(FullPatch32Voices60Seconds)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(EveryModulePatched32Voices)->Unit(benchmark::kSecond)->Iterations(1);
