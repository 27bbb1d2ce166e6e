// The build pass over generated GUI files of 500, 2,000 and 8,000 components
// (ten attributes each, some using "PW" and "PXE", 20 inheriting styles, 200
// string constants, syntax version 2, placeholder and plain widgets, no
// images), and the widget factory's tag dispatch.
#include "../../basictools/tests/support/AllocationCounter.h"
#include "CLog.h"
#include "CSingleton.h"
#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilder.h"
#include "DeclarativeUI/UIBuilderTagTable.h"
#include "Resources.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

void StartJuce()
{
    // Made on the first call and never deleted, so JUCE stays up across all benchmarks here and is
    // not shut down during the destruction of statics.
    static juce::ScopedJuceInitialiser_GUI* juce = new juce::ScopedJuceInitialiser_GUI();
    (void)juce;
}

// Supplies the two parameter hooks with nothing behind them, so the build is timed without the
// cost of controllers.
class BenchBuilder : public UIBuilder {
public:
    explicit BenchBuilder(SmartComponent* root) : UIBuilder(nullptr, nullptr, root, 0) {}
    IParameterController* CreateParameterController(int, SmartComponent*, IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(IParameterController*, int) override {}
};

// Rows of ten widgets, each row a group of its own; the widgets alternate a
// plain tag and a placeholder one and use the styles and the layout constants.
std::string GenerateGui(int components)
{
    std::string text = "<rootnode syntax_version='2'><constants>";
    for (int i = 0; i < 200; ++i)
        text += "<string name='S" + std::to_string(i) + "' value='v" + std::to_string(i) + "'/>";
    text += "</constants><predefined-styles><predefined-style title='St0' bg-color='FF202020' h='8'/>";
    // Each style names the one before it as its parent, as in "St3:St2", so the chain is 20 deep
    // and St19 reaches St0 through all the others.
    for (int i = 1; i < 20; ++i)
        text += "<predefined-style title='St" + std::to_string(i) + ":St" + std::to_string(i - 1) + "' w='" +
                std::to_string(4 + i % 3) + "'/>";
    text += "</predefined-styles><components x='0' y='0'>";
    // Rounds up, so that a count that is no multiple of ten gets a last, shorter row: 501
    // components need 51 rows.
    const int rows = (components + 9) / 10;
    int made = 0;
    // The row's own group counts as a component, so a full row is one group and nine widgets. Both
    // loops also stop at the wanted count, which keeps the total exact.
    for (int row = 0; row < rows && made < components; ++row) {
        text += "<smartcomponent title='row" + std::to_string(row) + "' x='0' y='" + std::to_string(row % 50) +
                "' w='PW' h='10' tooltip='${S" + std::to_string(row % 200) + "}'>";
        ++made;
        for (int i = 0; i < 9 && made < components; ++i, ++made) {
            const bool plain = i % 2 == 0;
            // Even places are labels and odd ones leds, five and four in a full row. The first
            // widget has a fixed x as it has none before it in the row; the last one's width is a
            // division to evaluate.
            text += std::string("<") + (plain ? "label" : "led") + " title='c" + std::to_string(made) + "'" +
                    (i == 0 ? " x='0'" : " x='PXE'") + " y='1' w='" + (i == 8 ? "PW/20" : "5") + "' h='6'" +
                    " predefined-style='St" + std::to_string(made % 20) + "' tooltip='${S" +
                    std::to_string(made % 200) + "}' alpha='1' react-to-mouse-when-disabled='0'" +
                    " check-bounds='0' should-save-bounds='1'/>";
        }
        text += "</smartcomponent>";
    }
    text += "</components></rootnode>";
    return text;
}

// Owns one generated file from construction to destruction. The process id and the count in its
// name keep runs at the same time, and the three sizes, apart.
struct GuiFile {
    explicit GuiFile(int components)
        : path((std::filesystem::temp_directory_path() /
                ("orvex-bench-gui-" + std::to_string(getpid()) + "-" + std::to_string(components) + ".xml"))
                   .string())
    {
        std::ofstream(path) << GenerateGui(components);
    }
    ~GuiFile() { std::remove(path.c_str()); }
    std::string path;
};

void BM_BuildGui(benchmark::State& state)
{
    StartJuce();
    // Keeps the log's console printing out of the timing.
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    const int components = static_cast<int>(state.range(0));
    const GuiFile file(components);
    // The file lies in the system's temporary folder, so that folder is made a resource path
    // before the build.
    Ondrel::Resources::GetInstance()->AddNewResourcesPath(std::filesystem::path(file.path).parent_path().string());
    int64_t built = 0;
    for (auto _ : state) {
        // A fresh root and builder per round, so no round meets components of an earlier one; the
        // builder is declared second and is destroyed before the root it points to.
        SmartComponent root("Root");
        root.setSize(2000, 1000);
        BenchBuilder builder(&root);
        if (!builder.BuildUI(file.path, "", "", false, nullptr)) {
            // The library wants the loop left after an error, hence the break.
            state.SkipWithError(builder.GetLastError().c_str());
            break;
        }
        // Read inside the loop because the builder's map dies with the round.
        built = static_cast<int64_t>(builder.GetShared().mComponents.size()) - 1;
    }
    state.counters["components"] = static_cast<double>(built);
    // The flags multiply by the rounds, divide by the time and invert, which gives seconds per
    // component: 500 components in 10 ms come to 0.00002 s, or 20 microseconds.
    state.counters["us_per_component"] =
        benchmark::Counter(static_cast<double>(built), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildGui)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_TagDispatch(benchmark::State& state)
{
    // The strings are built before the counting starts, so only allocations of the lookup show.
    // The second tag is too long for the usual small-string buffer, so a copy of it would be
    // noticed.
    const std::string tags[] = {"knob", "windowresizerbuttoncontrolled", "smartcomponent", "filterscreen_vanta",
                                "not-a-widget"};
    std::size_t i = 0;
    // Checked once over all the tags, before and apart from the timed loop.
    const long allocations = CountThreadAllocationsDuring([&] {
        for (const std::string& tag : tags)
            benchmark::DoNotOptimize(TagTable::Find(TagTable::Hash(tag)));
    });
    if (allocations != 0)
        state.SkipWithError("tag dispatch allocates");
    for (auto _ : state) {
        benchmark::DoNotOptimize(TagTable::Find(TagTable::Hash(tags[i])));
        // Goes round the tags so that the lookup cannot settle on one; the 5 must stay equal to
        // the number of tags.
        i = (i + 1) % 5;
    }
}
BENCHMARK(BM_TagDispatch);

} // namespace
