// The validation run of a generated 500-preset pack on the controller's
// worker, with the longest gap between the polling thread's 3 ms ticks
// while it runs (the message thread's stall).
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/validation/PackValidationRun.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

#include <benchmark/benchmark.h>

#include "BenchmarkSmokeRun.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;

// Writes the pack's preset files once, then times complete validation runs, each with a new
// controller whose worker reads identities and paths through the two source functions. The calling
// thread meanwhile only sleeps and checks the task state, recording the longest time between two
// wake-ups. The lambdas refer to local containers, so the task must be finished before these go
// away; the polling loop ensures that.
void BM_PackValidationRun500Presets(benchmark::State& state)
{
    TemporaryFolder folder;
    std::vector<Ondrel::PresetDataId> identities;
    std::map<std::string, std::string> paths;
    // 500 presets in a full run and 10 in the smoke run.
    for (int each = 0, count = BenchmarkFigure(500, 10); each < count; ++each) {
        Ondrel::PresetData record;
        record.id.instrumentId = 5;
        record.id.isFactory = true;
        record.id.name = "Preset " + std::to_string(each);
        record.id.bank = "Bench Pack";
        record.id.comment = "A comment that is long enough.";
        for (int parameter = 0; parameter < 200; ++parameter)
            record.parameters["Parameter " + std::to_string(parameter)] = 0.5f;
        const std::string path = folder.Path() + "/" + record.id.name;
        Ondrel::PresetData::WritePresetFile(path, record);
        identities.push_back(record.id);
        // Keyed by name alone, which works because the index makes each name unique.
        paths[record.id.name] = path;
    }
    Ondrel::StubPresetManager manager;
    double longestGapMs = 0.0;
    for (auto _ : state) {
        SoundDesignerModeController controller(manager, 5);
        controller.mSelectedPack = "Bench Pack";
        // The sources object is copied into the task, but its functions still refer to identities
        // and paths outside the loop. Looking up a name that is not in the map would insert an
        // empty path, so the two containers must list the same presets.
        PackValidationRun::Sources sources{[&] { return identities; },
                                           [&](const Ondrel::PresetDataId& id) { return paths[id.name]; }};
        controller.RunTask([&controller, sources] { PackValidationRun(controller, sources).Run(); }, true);
        auto last = std::chrono::steady_clock::now();
        while (controller.GetTaskState() != Finished) {
            // The sleep sets the floor of the measured gap at about 3 ms; a result of 20 ms means
            // the thread was held up for roughly 17 ms. The end of a task is also noticed only at
            // the next tick.
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            const auto now = std::chrono::steady_clock::now();
            longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        // Follows the Finished state and precedes the controller's destruction at the end of the
        // iteration.
        controller.WindUpFinishedTask();
    }
    state.counters["longest_tick_gap_ms"] = longestGapMs;
}

BENCHMARK(BM_PackValidationRun500Presets)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(3, 1));

} // namespace
