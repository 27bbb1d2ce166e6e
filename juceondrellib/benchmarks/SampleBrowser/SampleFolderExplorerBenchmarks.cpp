// The folder explorer of the sample browser: opening a folder of 500 entries
// (100 sub-folders and 400 samples) below a folder row, rows made, styled
// and laid out; closing it again is not timed.
#include "opengl/XvfbSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "SampleBrowser/SampleFolderExplorer.h"
#include "TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

void BM_SampleFolderExplorer_Open500(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TemporaryFolder root;
    const std::string big = root.Path() + "/Big";
    for (int i = 0; i < 100; ++i)
        std::filesystem::create_directories(big + "/folder" + std::to_string(i));
    for (int i = 0; i < 400; ++i)
        std::ofstream(big + "/sample" + std::to_string(i) + ".wav") << "x";
    DeclarativeUI::SShared shared;
    SampleFolderExplorer explorer("Explorer", shared, "*.wav", 20.0f);
    explorer.GetStyle().itemHeight = 30.0f;
    explorer.mTreeMode = true;
    explorer.setBounds(0, 0, 300, 100);
    explorer.SetFolder(root.Path(), false, false, false);
    NewSampleBrowserItem* row = explorer.GetItems().front().get();
    for (auto _ : state) {
        explorer.ItemSelected(row, true);
        benchmark::DoNotOptimize(explorer.GetItems().size());
        state.PauseTiming();
        if (explorer.GetItems().size() != 501)
            state.SkipWithError("the folder did not open with its 500 entries");
        explorer.ItemSelected(row, true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SampleFolderExplorer_Open500)->Unit(benchmark::kMillisecond);

} // namespace
