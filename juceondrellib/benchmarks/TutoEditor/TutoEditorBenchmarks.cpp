// The tutorial editor on a 30-step tutorial with texts, zones and signals:
// opening the file, saving it, and rebuilding the step list.
#include "TemporaryFolder.h"

#include "TutoEditor/ContentWindow.h"
#include "TutoEditor/TutoEditorController.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <fstream>
#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;
using OJ::TutoEditor::TutoEditorController;

// The file lies inside the folder given, so the returned path is of use only while that folder
// object lives.
std::string WriteThirtySteps(const TemporaryFolder& folder)
{
    std::string text = "<?xml version=\"1.0\"?>\n<rootnode>\n";
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        // The step number goes into most names so that the steps differ. In step 7 the first zone
        // and the tooltip share the id "z7", while the second zone has no id, parent or offset.
        text += "<screen cond=\"next\" title=\"Step " + n + " of the tour\" components=\"A" + n + ";B" + n +
                "\" preset=\"/Orvex V3/Tutorials/Tour_Step" + n + "\">"
                "<body text=\"The first text of step " + n + ", a sentence of some length.\" style=\"header\"/>"
                "<body text=\"The second text of step " + n + " explains the control.\" style=\"body\"/>"
                "<zone x=\"" + n + "\" y=\"40\" w=\"120\" h=\"60\" id=\"z" + n + "\" parent=\"Main Viewport\" offset-y=\"4\"/>"
                "<zone x=\"10\" y=\"300\" w=\"50\" h=\"20\"/>"
                "<signal dest=\"Button" + n + "\" slot=\"SwitchOn\" value=\"1\"/><tooltip id=\"z" + n + "\" text=\"t\"/>"
                "</screen>\n";
    }
    text += "</rootnode>\n";
    const std::string path = folder.Path() + "/Tour.xml";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before a caller opens the path.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BM_TutoEditor_LoadTutoFromPath30(benchmark::State& state)
{
    // Declared first and so destroyed last: JUCE is still running when the controller goes.
    const juce::ScopedJuceInitialiser_GUI gui;
    TemporaryFolder folder;
    const std::string path = WriteThirtySteps(folder);
    TutoEditorController controller(nullptr, nullptr, nullptr, nullptr, false);
    for (auto _ : state) {
        controller.LoadTutoFromPath(path);
        benchmark::DoNotOptimize(controller.mSteps.size());
    }
    // Checked after many loads into the same controller, so 30 also shows that a load replaces the
    // steps of the one before and does not add to them.
    if (controller.mSteps.size() != 30)
        state.SkipWithError("the 30 steps were not read");
}
BENCHMARK(BM_TutoEditor_LoadTutoFromPath30)->Unit(benchmark::kMillisecond);

void BM_TutoEditor_SaveTuto30(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    TemporaryFolder folder;
    const std::string path = WriteThirtySteps(folder);
    TutoEditorController controller(nullptr, nullptr, nullptr, nullptr, false);
    // One load outside the loop gives the controller its steps, so that the time is that of saving
    // alone.
    controller.LoadTutoFromPath(path);
    for (auto _ : state)
        controller.SaveTuto();
    // Guards against timing the save of an empty tutorial; it looks at the steps in memory, not at
    // the file written.
    if (controller.mSteps.size() != 30)
        state.SkipWithError("the 30 steps were not read");
}
BENCHMARK(BM_TutoEditor_SaveTuto30)->Unit(benchmark::kMillisecond);

void BM_TutoEditor_ContentWindowUpdate30(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    TemporaryFolder folder;
    const std::string path = WriteThirtySteps(folder);
    TutoEditorController controller(nullptr, nullptr, nullptr, nullptr, false);
    // The window is given a pointer to the controller, so it is declared after it and destroyed
    // before it.
    OJ::TutoEditor::ContentWindow window(&controller);
    window.setSize(1200, 800);
    controller.LoadTutoFromPath(path);
    for (auto _ : state) {
        // Called directly, so each round rebuilds the rows though the steps have not changed since
        // the load.
        window.Update();
        benchmark::DoNotOptimize(window.GetItems().size());
    }
    // Still 30 after many updates, which shows that the old rows are dropped before new ones are
    // made.
    if (window.GetItems().size() != 30)
        state.SkipWithError("the 30 rows were not built");
}
BENCHMARK(BM_TutoEditor_ContentWindowUpdate30)->Unit(benchmark::kMillisecond);

} // namespace
