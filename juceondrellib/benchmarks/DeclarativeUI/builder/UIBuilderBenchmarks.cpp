// The build pass over generated GUI files of 500, 2,000 and 8,000 components
// (ten attributes each, some using "PW" and "PXE", 20 inheriting styles, 200
// string constants, syntax version 2, placeholder and plain widgets, no
// images), and the widget factory's tag dispatch.
#include "../../../../basictools/tests/support/AllocationCounter.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderTagTable.h"
#include "GeneratedGui.h"
#include "opengl/XvfbSupport.h"
#include "files/Resources.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexBench::BenchBuilder;
using OrvexBench::GuiFile;

void BM_BuildGui(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    const int components = static_cast<int>(state.range(0));
    const GuiFile file(components);
    Ondrel::Resources::GetInstance()->AddNewResourcesPath(std::filesystem::path(file.path).parent_path().string());
    int64_t built = 0;
    for (auto _ : state) {
        SmartComponent root("Root");
        root.setSize(2000, 1000);
        BenchBuilder builder(&root);
        if (!builder.BuildUI(file.path, "", "", false, nullptr)) {
            state.SkipWithError(builder.GetLastError().c_str());
            break;
        }
        built = static_cast<int64_t>(builder.GetShared().mComponents.size()) - 1;
    }
    state.counters["components"] = static_cast<double>(built);
    state.counters["us_per_component"] =
        benchmark::Counter(static_cast<double>(built), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildGui)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_TagDispatch(benchmark::State& state)
{
    const std::string tags[] = {"knob", "windowresizerbuttoncontrolled", "smartcomponent", "filterscreen_vanta",
                                "not-a-widget"};
    std::size_t i = 0;
    const long allocations = CountThreadAllocationsDuring([&] {
        for (const std::string& tag : tags)
            benchmark::DoNotOptimize(TagTable::Find(TagTable::Hash(tag)));
    });
    if (allocations != 0)
        state.SkipWithError("tag dispatch allocates");
    for (auto _ : state) {
        benchmark::DoNotOptimize(TagTable::Find(TagTable::Hash(tags[i])));
        i = (i + 1) % 5;
    }
}
BENCHMARK(BM_TagDispatch);

} // namespace
