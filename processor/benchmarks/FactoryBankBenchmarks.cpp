// What the factory bank costs as its checks and a player strike it: every preset of the built bank
// (its values as the plug-in sends them at a load) plays an eight-note chord of two hands at velocity
// 127, held for a second, then rings out for two, at 44.1, 48 and 96 kHz. One iteration is the whole
// bank at one rate; "x_realtime" the seconds of audio per second of CPU.
#include "OrvexProcessor.h"
#include "ProcessorBlocks.h"
#include "ShippedPreset.h"

#include "BenchmarkSmokeRun.h"
#include "BuildTreePath.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Ondrel::Processor;
using Ondrel::Processor::Benchmarks::RenderMeasured;

namespace {

const int kBankIterations = BenchmarkFigure(2, 1);
const size_t kBankMostPresets = BenchmarkFigure<size_t>(1000, 2); // the smoke run strikes two
constexpr int32_t kChord[] = {36, 43, 48, 52, 55, 60, 64, 76};
constexpr double kHeldSeconds = 1.0;
constexpr double kRingSeconds = 2.0;

// The values of every preset of the built bank, in name order (none in a build without the bank).
const std::vector<Patches::PresetValues>& BankValues()
{
    static const std::vector<Patches::PresetValues> bank = [] {
        std::vector<Patches::PresetValues> values;
#ifdef ORVEX_FACTORY_PRESET_FOLDER
        const std::filesystem::path folder =
            std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_FACTORY_PRESET_FOLDER)) / "Orvex V3/Factory/Factory";
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file() && entry.path().extension() != ".xml")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            if (auto preset = Patches::ReadPresetValues(file.string()); !preset.empty())
                values.push_back(std::move(preset));
#endif
        return values;
    }();
    return bank;
}

void StrikePreset(const Patches::PresetValues& values, float sampleRate)
{
    auto processor = std::make_unique<OrvexProcessor>();
    processor->Initialize(nullptr);
    processor->SetState(nullptr, 0);
    processor->SetSampleRate(&sampleRate);
    Patches::ApplyPresetValues(*processor, values);
    const auto blocksIn = [&](double seconds) { return static_cast<int64_t>(seconds * sampleRate / kBlockLength); };
    for (const int32_t key : kChord)
        processor->NoteOnOff(key, 127);
    RenderMeasured(*processor, blocksIn(kHeldSeconds));
    for (const int32_t key : kChord)
        processor->NoteOnOff(key, 0);
    RenderMeasured(*processor, blocksIn(kRingSeconds));
}

void FactoryBankChord(benchmark::State& state)
{
    const auto sampleRate = static_cast<float>(state.range(0));
    const auto& bank = BankValues();
    if (bank.empty()) {
        state.SkipWithError("the bank's preset files were not read");
        return;
    }
    const size_t presets = std::min(bank.size(), kBankMostPresets);
    for (auto _ : state)
        for (size_t preset = 0; preset < presets; ++preset)
            StrikePreset(bank[preset], sampleRate);
    state.counters["presets"] = static_cast<double>(presets);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations() * presets) * (kHeldSeconds + kRingSeconds),
                           benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(FactoryBankChord)
    ->ArgName("rate")
    ->Arg(44100)
    ->Arg(48000)
    ->Arg(96000)
    ->Iterations(kBankIterations)
    ->Unit(benchmark::kMillisecond);
