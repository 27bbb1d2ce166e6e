// Reading the shipped tutorial set as the bundle holds it (gui_xml/tutorials,
// zones already placed from the layout table): listing the folder and parsing
// every file into its steps, which the tutorial engine does at each GUI build.
#include "DeclarativeUI/builder/SShared.h"
#include "Tutorials/TutorialFileReader.h"
#include "Tutorials/TutorialRecords.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

namespace Tutorials = Ondrel::JuceOndrelLib::Tutorials;

void BM_ReadShippedTutorialSet(benchmark::State& state)
{
    const std::string folder = std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) + "/gui_xml/tutorials";
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    // The shipped tutorials set no parameter.
    shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return -1; };
    std::size_t tutorials = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        std::vector<Tutorials::TutorialFile> files;
        std::vector<Tutorials::Tutorial> read;
        std::vector<uint32_t> ids;
        std::string news;
        bool hasCategory = false;
        Tutorials::TutorialFileReader::ListTutorialFiles(files, folder);
        Tutorials::TutorialFileReader::GetTutosAndParams(files, read, hasCategory, ids, news, shared);
        tutorials = read.size();
        steps = 0;
        for (const Tutorials::Tutorial& tutorial : read)
            steps += tutorial.actions.size();
        benchmark::DoNotOptimize(read.data());
    }
    if (tutorials == 0)
        state.SkipWithError(("no tutorial read from " + folder).c_str());
    state.counters["tutorials"] = static_cast<double>(tutorials);
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_ReadShippedTutorialSet)->Unit(benchmark::kMicrosecond);

} // namespace
