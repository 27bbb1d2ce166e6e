// The controller screens: building a screen tree from its file, and encoding one display message.
#include "../../basictools/tests/TemporaryFolder.h"
#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/SysexShared.h"
#include "Midi/OutputHWManager.h"
#include "files/Resources.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace CV3Format = Ondrel::WrapperLib::CV3Format;

// A browser with 8 screens of 8 components each (72 named components), made by loops, with
// constants, a condition and a connection per screen: about the size of a keyboard's file.
std::string ScreenFile()
{
    return "<rootnode><constants><double name=\"ON\" value=\"1\"/><color name=\"MAIN\" value=\"ff2aff86\"/>"
           "</constants><syxcomponents><cv3_browser title=\"Browser\">"
           "<for src=\"XX\" from=\"1\" to=\"8\"><syxcomponent title=\"Screen_XX\" text=\"Screen XX\" color=\"MAIN\">"
           "<for src=\"YY\" from=\"1\" to=\"8\"><if constant=\"ON\"><syxcomponent title=\"Item_XX_YY\" text=\"Line YY\"/>"
           "</if></for></syxcomponent></for></cv3_browser></syxcomponents>"
           "<actions><for src=\"XX\" from=\"1\" to=\"8\">"
           "<connect signal=\"StateChanged\" src=\"Browser\" slot=\"ShowComponent\" dest=\"Screen_XX\"/></for></actions>"
           "</rootnode>";
}

void BM_ScreenTreeBuildFromFile(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryFolder folder;
    folder.WriteFile("controllers/browser/Bench-generated.xml", ScreenFile());
    CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(folder.Path());
    Ondrel::WrapperLib::OutputHWManager manager;
    for (auto _ : state) {
        if (!manager.BuildSysexBrowser("Bench", true)) {
            state.SkipWithError("the screen file did not build");
            break;
        }
        benchmark::DoNotOptimize(manager.GetSysexRoot());
    }
    if (const Ondrel::WrapperLib::SysexShared* shared = manager.GetSysexShared())
        state.counters["components"] = static_cast<double>(shared->mComponents.size());
    CSingleton<Ondrel::Resources>::DestroyInstance();
}
BENCHMARK(BM_ScreenTreeBuildFromFile)->Unit(benchmark::kMicrosecond);

// One two-line message with coloured texts, as a screen sends it when it is drawn.
void BM_DisplayMessageTwoLines(benchmark::State& state)
{
    const CV3Format::LineText first{"Electric Piano Deluxe", 0xffff792fu};
    const CV3Format::LineText second{"Keys - Vintage", std::nullopt};
    for (auto _ : state)
        benchmark::DoNotOptimize(CV3Format::TwoLineMsg(12, first, second));
}
BENCHMARK(BM_DisplayMessageTwoLines);

} // namespace
