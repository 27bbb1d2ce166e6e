// The guideline rules per record: the organ's effect reordering (id 14), the
// forty modulation slots of the voice synthesizer (id 13) and the wavetable
// synthesizer's pattern matching over 500 float parameters (id 22).
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetValidationReport.h"
#include "SoundDesignManager/validation/PresetGuidelines.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::PresetData;
using Ondrel::PresetValidationReport;
using Ondrel::JuceOndrelLib::SoundDesignManager::CheckPresetGuidelines;

// Three builders each make a record for one instrument id, and Run passes a copy of it to
// CheckPresetGuidelines in every iteration. The records hold just the parameters chosen for the
// rules under test, so they are not complete presets. Each record is built once, before the timed
// loop starts.
PresetData OrganRecord()
{
    PresetData record;
    record.id.name = "Organ";
    record.id.instrumentId = 14;
    // Five different values out of ascending order, so the slots do not arrive already sorted.
    // Slots count from 1 and the array from 0: "FX 1" gets 0.5 and "FX 3" gets 0.0.
    const float selectors[] = {0.5f, 0.75f, 0.0f, 0.25f, 1.0f};
    for (int slot = 1; slot <= 5; ++slot)
        record.parameters["FX " + std::to_string(slot)] = selectors[slot - 1];
    record.parameters["Delay On/Off"] = 1;
    record.parameters["Overdrive On/Off"] = 1;
    return record;
}

PresetData VoiceRecord()
{
    PresetData record;
    record.id.name = "Voices";
    record.id.instrumentId = 13;
    // Fills "Voice1_ModSlot1_src" to "Voice1_ModSlot40_src", both ends included, with the same
    // nonzero value.
    for (int slot = 1; slot <= 40; ++slot)
        record.parameters["Voice1_ModSlot" + std::to_string(slot) + "_src"] = 0.1f;
    return record;
}

PresetData WavetableRecord()
{
    PresetData record;
    record.id.name = "Table";
    record.id.instrumentId = 22;
    record.id.instrumentVersion = "3.2.0";
    for (int each = 0; each < 500; ++each) {
        const std::string n = std::to_string(each);
        // The remainder spreads the 500 names evenly over five patterns, 100 each. For example, 7
        // % 5 = 2 gives "Combinate7_Source", while 9 falls to the default and gives "Osc9_Level".
        // The running number keeps all keys distinct.
        switch (each % 5) {
        case 0: record.parameters["Modulations_Env" + n + "_MW_Amount"] = 0.1f; break;
        case 1: record.parameters["Modulations_Lfo" + n + "_Macro 2_Amount"] = 0.1f; break;
        case 2: record.parameters["Combinate" + n + "_Source"] = 0.5f; break;
        case 3: record.parameters["Modulations_X" + n + "_SideChain"] = 0.3f; break;
        default: record.parameters["Osc" + n + "_Level"] = 0.7f; break;
        }
    }
    record.textParameters["Highlight_1"] = "a";
    record.textParameters["Highlight_2"] = "b";
    return record;
}

// The check receives the record by a name it may change and reports that through the flag, so each
// iteration starts from a fresh copy; otherwise later iterations could measure an already
// corrected record. The reports are new each time too, so messages do not pile up. The copy is
// part of the measured time.
void Run(benchmark::State& state, const PresetData& source)
{
    for (auto _ : state) {
        PresetData record = source;
        PresetValidationReport errors;
        PresetValidationReport warnings;
        bool changed = false;
        CheckPresetGuidelines(errors, warnings, record, changed);
        benchmark::DoNotOptimize(warnings);
    }
}

// The temporary record is bound to Run's const reference and lives until Run returns.
void BM_GuidelinesOrganFxSlots(benchmark::State& state) { Run(state, OrganRecord()); }
void BM_GuidelinesVoiceModSlots(benchmark::State& state) { Run(state, VoiceRecord()); }
void BM_GuidelinesWavetable500Parameters(benchmark::State& state) { Run(state, WavetableRecord()); }

BENCHMARK(BM_GuidelinesOrganFxSlots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuidelinesVoiceModSlots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuidelinesWavetable500Parameters)->Unit(benchmark::kMicrosecond);

} // namespace
