// The utilities tab's costs over a real preset database: the instrument
// check over 500 presets (on the calling thread, as on the message thread),
// the affix edit over 200 presets and the parameter filter over 500 presets
// on the controller's worker, with the longest gap between a polling
// thread's 3 ms ticks while they run (the message thread's stall).
#include "TemporaryFolder.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignManager/exports/BatchPresetEdits.h"
#include "SoundDesignManager/window/ParameterFilter.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/TabUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include "BenchmarkSmokeRun.h"

// JUCE's own step of its message loop (declared in its Linux messaging code, not in a header).
namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Ondrel::JuceOndrelLib::PresetBrowserController;

constexpr const char* kPack = "Bench Pack";

// A preset database of `count` presets of 200 parameters each in one pack.
class BenchPack {
public:
    explicit BenchPack(int count)
    {
        auto browser = std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                                 std::vector<std::string>{"Orvex V3"});
        PresetBrowserController& owned = *browser;
        mManager.SetPresetBrowserController(std::move(browser));
        mManager.SetPresetRoot(mFolder.Path());
        owned.Initialize(false, false, false);
        owned.GetModel().AddInstruments({5});
        for (int each = 0; each < count; ++each) {
            Ondrel::PresetData record;
            record.id.instrumentId = 5;
            record.id.name = "Preset " + std::to_string(each);
            record.id.bank = kPack;
            record.id.type = "Bass";
            record.id.subtype = "Sub";
            record.id.soundDesigner = "Designer";
            for (int parameter = 0; parameter < 200; ++parameter)
                record.parameters["Parameter " + std::to_string(parameter)] = 0.5F;
            mManager.SavePresetFileAndUpdatePresetList(record, 0, true, true);
        }
        mController = std::make_unique<SoundDesignerModeController>(mManager, 5);
        mController->mSelectedPack = kPack;
    }
    SoundDesignerModeController& Controller() { return *mController; }
    std::string Folder() const { return mFolder.Path(); }

private:
    TemporaryFolder mFolder;
    Ondrel::StubPresetManager mManager;
    std::unique_ptr<SoundDesignerModeController> mController;
};

// Runs the task on the worker; the longest gap between 3 ms ticks meanwhile.
double RunPolled(SoundDesignerModeController& controller, const SoundDesignerModeController::Task& task)
{
    double longestGapMs = 0.0;
    controller.RunTask(task, true);
    auto last = std::chrono::steady_clock::now();
    juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    const bool messageThread = messages != nullptr && messages->isThisTheMessageThread();
    while (controller.GetTaskState() != Finished) {
        // A message loop that lives meanwhile runs, as the plug-in's does: the task's locks need it.
        if (messageThread)
            while (juce::dispatchNextMessageOnSystemQueue(true)) {
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        const auto now = std::chrono::steady_clock::now();
        longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    controller.WindUpFinishedTask();
    return longestGapMs;
}

void BM_CheckSameInstrument500Presets(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchPack pack(BenchmarkFigure(500, 10));
    TabUtils tab(&pack.Controller());
    for (auto _ : state)
        tab.CheckSameInstrument();
    state.counters["single"] = pack.Controller().mSingleInstrumentSelection ? 1 : 0;
    state.counters["scope"] = static_cast<double>(pack.Controller().GetSelectedPresets().size());
}
BENCHMARK(BM_CheckSameInstrument500Presets)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(3, 1));

void BM_ChangeNameAffix200Presets(benchmark::State& state)
{
    BenchPack pack(BenchmarkFigure(200, 10));
    SoundDesignerModeController& controller = pack.Controller();
    double longestGapMs = 0.0;
    bool add = true;
    for (auto _ : state) {
        longestGapMs = std::max(longestGapMs, RunPolled(controller, [&controller, add] {
                                    BatchPresetEdits::ChangeNameAffix(controller, "_V2", false, add);
                                }));
        add = !add;
    }
    state.counters["longest_tick_gap_ms"] = longestGapMs;
}
BENCHMARK(BM_ChangeNameAffix200Presets)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(2, 1));

// The filter's CSV file goes to the Desktop of HOME: a temporary one here.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& home)
    {
        if (const char* old = std::getenv("HOME"))
            mOld = old;
        std::filesystem::create_directories(home + "/Desktop");
        setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome() { setenv("HOME", mOld.c_str(), 1); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    std::string mOld;
};

void BM_FilterPresetsByParameter500Presets(benchmark::State& state)
{
    BenchPack pack(BenchmarkFigure(500, 10));
    const ScopedHome home(pack.Folder() + "/home");
    SoundDesignerModeController& controller = pack.Controller();
    double longestGapMs = 0.0;
    for (auto _ : state) {
        longestGapMs = std::max(longestGapMs, RunPolled(controller, [&controller] {
                                    ParameterFilter::FilterPresetsByParameter(controller, "Parameter 7", Equal, 0.5F);
                                }));
    }
    state.counters["longest_tick_gap_ms"] = longestGapMs;
    state.counters["matches_500"] = controller.GetStatus().first.rfind("500 presets", 0) == 0 ? 1 : 0;
}
BENCHMARK(BM_FilterPresetsByParameter500Presets)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(3, 1));

} // namespace
