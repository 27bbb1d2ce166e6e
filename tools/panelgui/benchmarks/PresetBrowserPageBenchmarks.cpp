// Building the shipped preset browser page (gui_xml/preset_browser.xml of the
// bundle, with the panel's constants and styles, the shared message popup and
// the header's library button that it connects to)
// through the builder, over a browser controller on an empty database; fonts
// are loaded by the first build.
#include "BenchmarkSmokeRun.h"
#include "../../../basictools/tests/TemporaryFolder.h"

#include "threads/CSingleton.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include "BuildTreePath.h"

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// The page binds no parameter.
class PageBuilder : public DUI::UIBuilder {
public:
    PageBuilder(Ondrel::IPresetManager* presets, DUI::SmartComponent* root) : UIBuilder(presets, nullptr, root, 0) {}
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}
};

const char* const kRootFile =
    "<rootnode syntax_version='2'>"
    "<constants><xmlfile filename='gui_xml/constants.xml'/></constants>"
    "<predefined-styles><predef-xml-file filename='gui_xml/styles.xml'/></predefined-styles>"
    "<components x='0' y='0' w='1800' h='1250'>"
    "<message-popup title='MessagePopup' x='660' y='440' w='480' h='220' hide='1'>"
    "<label title='MessagePopup Title' x='20' y='14' w='400' h='24'/>"
    "<label title='MessagePopup Message' x='20' y='48' w='440' h='116'/>"
    "<button title='MessagePopup Buttons 1' x='180' y='176' w='130' h='28'/>"
    "<button title='MessagePopup Buttons 2' x='330' y='176' w='130' h='28'/></message-popup>"
    // The page connects the toolbar's library button; the toolbar itself is not part of this measure.
    "<button title='Toolbar_Preset_Lib' x='1000' y='8' w='80' h='32'/>"
    "<xmlfile_component title='Preset Browser Panel' filename='gui_xml/preset_browser.xml'/>"
    "</components></rootnode>";

void BM_PresetBrowserPage_BuildTheShippedSubFile(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/page_gui.xml";
    std::ofstream(path) << kRootFile;
    CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES));
    Ondrel::StubPresetManager manager;
    auto browser = std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
        folder.Path() + "/db.db3", &manager, std::vector<std::string>{"Orvex V3"});
    browser->Initialize(false, false, false);
    manager.SetPresetBrowserController(std::move(browser));
    size_t components = 0;
    for (auto _ : state) {
        DUI::SmartComponent root("Root");
        root.setSize(1800, 1250);
        PageBuilder builder(&manager, &root);
        if (!builder.BuildUI(path, "", "", false, nullptr)) {
            state.SkipWithError(builder.GetLastError().c_str());
            return;
        }
        components = builder.GetShared().mComponents.size();
    }
    state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_PresetBrowserPage_BuildTheShippedSubFile)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(20, 1));

} // namespace
