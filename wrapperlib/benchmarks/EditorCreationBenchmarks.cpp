// createView: the first one of an instance (the GUI built from a description of
// 500 widgets) and a later one (the GUI reused), as a host thread asks for it.
#include "log/CLog.h"
#include "GUI/JucedBaseView.h"
#include "GUI/JucedViewComp.h"
#include "Performance/PerformanceManagerImpl.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include "BenchmarkSmokeRun.h"
#include "NamedHostApplication.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include "BuildTreePath.h"

namespace {

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;

// A GUI of 500 widgets: 25 rows of 20 coloured cells, every fifth one a label.
std::string FiveHundredWidgets()
{
    std::string xml = "<rootnode syntax_version=\"1\">\n  <components x=\"0\" y=\"0\" w=\"1000\" h=\"750\" "
                      "bg-color=\"#202830\">\n";
    for (int index = 0; index < 500; ++index) {
        // Index 47 gives x = 7 * 50 = 350 and y = 2 * 30 = 60. The last index, 499, lands at 950,
        // 720, so a cell of 48 by 28 ends at 998, 748, still inside the 1000 by 750 panel.
        const int x = (index % 20) * 50;
        const int y = (index / 20) * 30;
        const std::string place = "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" w=\"48\" h=\"28\"";
        // Multiples of five become labels, which makes 100 labels and 400 smartcomponents. The
        // index is part of the title, so no two widgets share one.
        if (index % 5 == 0)
            xml += "    <label title=\"L" + std::to_string(index) + "\" " + place + " text=\"" + std::to_string(index) +
                   "\" text-color=\"#FFFFFF\"/>\n";
        else
            xml += "    <smartcomponent title=\"C" + std::to_string(index) + "\" " + place + " bg-color=\"#" +
                   (index % 2 == 0 ? "406080" : "805040") + "\" border=\"1\" border-color=\"#E0E0E0\"/>\n";
    }
    return xml + "  </components>\n</rootnode>\n";
}

// A resources folder with the contents file and the GUI, one per process.
const std::filesystem::path& ResourcesFolder()
{
    // Built by the static local below on the first call, so the files are written and the path is
    // registered once. Its destructor runs at normal process exit and removes the folder.
    struct Scratch {
        // The process id keeps two benchmark processes that run at the same time out of each
        // other's folder.
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("orvex-editor-benchmark-" + std::to_string(::getpid()));
        Scratch()
        {
            std::filesystem::create_directories(path);
            // A folder left behind by an earlier process with the same id may still hold this
            // file; without overwrite_existing the copy would throw.
            std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE), path / "Orvex V3.xml",
                                       std::filesystem::copy_options::overwrite_existing);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the path is registered.
            std::ofstream(path / "Orvex V3_gui.xml") << FiveHundredWidgets();
            auto* resources = CSingleton<Ondrel::Resources>::GetInstance();
            resources->AddNewResourcesPath(path.string());
        }
        ~Scratch()
        {
            // With an error code remove_all reports a failure instead of throwing, and an
            // exception leaving a destructor would end the process.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Scratch scratch;
    return scratch.path;
}

// One controller together with the host it was initialised with. The host is a member, so it
// outlives the destructor body and is still there when terminate runs. Check started before using
// the controller.
struct Instance {
    Instance()
    {
        // Called for its side effect: the folder has to be filled and registered before the
        // description files are loaded.
        ResourcesFolder();
        FUnknown* made = BaseController::CreateInstance(nullptr);
        // The cast goes by way of IEditController to say which FUnknown base the pointer belongs
        // to. static_cast checks nothing at run time, so this must match what CreateInstance hands
        // out.
        controller = static_cast<BaseController*>(static_cast<Vst::IEditController*>(made));
        controller->LoadDescriptionFiles("Orvex V3.so");
        started = controller->initialize(&host) == kResultOk;
    }
    ~Instance()
    {
        controller->terminate();
        controller->release();
    }
    // The figure createView reported to the performance recorder (ms), -1 without one.
    double LastRecordedMs() const
    {
        // The loop has no break, so the latest matching measurement wins: entries of 80 and then 3
        // give 3.
        double last = -1.0;
        if (const auto* recorder = controller->GetPerformanceManager())
            for (const auto& measurement : recorder->Measurements())
                if (measurement.name == "BaseController::createView")
                    last = measurement.value;
        return last;
    }
    // Widgets the GUI host component holds.
    double Widgets() const
    {
        const auto* root = controller->GetViewComponent();
        return root != nullptr ? static_cast<double>(root->getNumChildComponents()) : 0.0;
    }
    NamedHostApplication host{u"Orvex Editor Benchmark Host"};
    BaseController* controller = nullptr;
    bool started = false;
};

// Makes a new Instance per pass, so that the timed createView is the first one of its controller.
// Set-up, counting and teardown run with the timer paused.
void CreateViewFirst(benchmark::State& state)
{
    double recorded = 0.0;
    double widgets = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto instance = std::make_unique<Instance>();
        if (!instance->started) {
            state.SkipWithError("the instrument did not start");
            return;
        }
        state.ResumeTiming();
        IPlugView* view = instance->controller->createView("editor");
        state.PauseTiming();
        if (view == nullptr) {
            state.SkipWithError("no view");
            return;
        }
        widgets = instance->Widgets();
        view->release();
        recorded = instance->LastRecordedMs();
        // Destroyed by hand while the timer is paused; left to the end of the scope, the teardown
        // would be measured.
        instance.reset();
        // The timer has to run again before the pass ends, because the next PauseTiming and the
        // end of the loop both expect a running timer.
        state.ResumeTiming();
    }
    state.counters["recorded_ms"] = recorded;
    state.counters["widgets"] = widgets;
}
BENCHMARK(CreateViewFirst)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(5, 1));

void CreateViewAgain(benchmark::State& state)
{
    Instance instance;
    if (!instance.started) {
        state.SkipWithError("the instrument did not start");
        return;
    }
    IPlugView* first = instance.controller->createView("editor");
    if (first == nullptr) {
        state.SkipWithError("no view");
        return;
    }
    // This view was made before the loop and its time is not counted, so the timed calls below are
    // later ones on the same controller.
    first->release();
    for (auto _ : state) {
        IPlugView* view = instance.controller->createView("editor");
        state.PauseTiming();
        view->release();
        state.ResumeTiming();
    }
    state.counters["recorded_ms"] = instance.LastRecordedMs();
}
BENCHMARK(CreateViewAgain)->Unit(benchmark::kMillisecond);

} // namespace
