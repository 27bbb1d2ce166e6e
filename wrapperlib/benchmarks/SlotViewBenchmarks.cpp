// BuildSlotView: a part's GUI of 200 widgets, with its toolbar, bottom toolbar
// and settings panel, built into the main GUI's holder and moved into place,
// then closed again (the close is outside the timing).
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "GUI/JucedBaseView.h"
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

// Catalogue number of the part built below; SetEntry files the Kestrel entry under it.
constexpr uint32_t kPartInstrument = 42;

// Main GUI with a toolbar, bottom toolbar, settings and view holder whose titles name slot 1, the
// slot number passed to BuildSlotView.
const char* const kMainGui = R"(<rootnode syntax_version="1">
  <components x="0" y="0" w="1000" h="800" bg-color="#1E2A38">
    <smartcomponent title="Slot 1 Toolbar_Specific" x="300" y="4" w="400" h="40" bg-color="#33485E"/>
    <button title="Close Instrument View 1" x="940" y="6" w="48" h="36"/>
    <smartcomponent title="settingsPanel" x="800" y="48" w="200" h="700">
      <smartcomponent title="Settings Slot 1 Content" x="0" y="0" w="200" h="100"/>
    </smartcomponent>
    <smartcomponent title="Slot 1 Toolbar_bottom_Specific" x="0" y="752" w="800" h="48"/>
    <smartcomponent title="Slot 1 View" x="0" y="48" w="800" h="700"/>
  </components>
</rootnode>
)";

// 200 widgets in the part's panel: 10 rows of 20 cells, every fifth one a label.
std::string PartGui()
{
    std::string xml = "<rootnode syntax_version=\"1\">\n"
                      "  <constants><double name=\"BROWSER_SPEC_COLOR_1\" value=\"4292699699\"/>"
                      "<double name=\"BROWSER_SPEC_COLOR_2\" value=\"4281584690\"/></constants>\n"
                      "  <components x=\"0\" y=\"0\" w=\"800\" h=\"700\" bg-color=\"#3A2E4A\">\n"
                      "    <smartcomponent title=\"Part Panel\" x=\"0\" y=\"60\" w=\"800\" h=\"300\">\n";
    for (int index = 0; index < 200; ++index) {
        // The column is index % 20 and the row index / 20: index 47 gives column 7, row 2, so
        // x=280 and y=60. Twenty steps of 40 and ten of 30 fill the 800 by 300 panel exactly.
        const std::string place = "x=\"" + std::to_string((index % 20) * 40) + "\" y=\"" +
                                  std::to_string((index / 20) * 30) + "\" w=\"38\" h=\"28\"";
        // Indexes 0, 5, 10 and so on become labels: 40 labels and 160 bordered components.
        if (index % 5 == 0)
            xml += "      <label title=\"L" + std::to_string(index) + "\" " + place + " text=\"" +
                   std::to_string(index) + "\" text-color=\"#FFFFFF\"/>\n";
        else
            xml += "      <smartcomponent title=\"C" + std::to_string(index) + "\" " + place +
                   " bg-color=\"#406080\" border=\"1\" border-color=\"#E0E0E0\"/>\n";
    }
    xml += "    </smartcomponent>\n"
           "    <smartcomponent title=\"toolbarfile\" x=\"0\" y=\"0\" w=\"800\" h=\"40\">\n"
           "      <smartcomponent title=\"Toolbar_Specific\" x=\"0\" y=\"0\" w=\"300\" h=\"40\">\n";
    for (int index = 0; index < 4; ++index)
        xml += "        <button title=\"B" + std::to_string(index) + "\" x=\"" + std::to_string(index * 70) +
               "\" y=\"5\" w=\"60\" h=\"30\"/>\n";
    xml += "      </smartcomponent>\n    </smartcomponent>\n"
           "    <smartcomponent title=\"bottomtoolbarfile\" x=\"0\" y=\"640\" w=\"800\" h=\"60\">\n"
           "      <smartcomponent title=\"Toolbar_bottom_BG\" x=\"0\" y=\"0\" w=\"800\" h=\"60\">\n"
           "        <smartcomponent title=\"Toolbar_bottom_Specific\" x=\"0\" y=\"0\" w=\"300\" h=\"40\"/>\n"
           "      </smartcomponent>\n    </smartcomponent>\n"
           "    <smartcomponent title=\"Settings_Content_Fixed\" x=\"600\" y=\"380\" w=\"200\" h=\"200\">\n"
           "      <smartcomponent title=\"settingsPanel\" x=\"0\" y=\"0\" w=\"200\" h=\"150\"/>\n"
           "    </smartcomponent>\n  </components>\n</rootnode>\n";
    return xml;
}

// Directory of description files that lives as long as one run of the benchmark function; the
// process id in its name keeps simultaneous runs apart.
struct Scratch {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orvex-slotview-benchmark-" + std::to_string(::getpid()));
    Scratch()
    {
        std::filesystem::create_directories(path);
        // Overwriting lets a directory left by an earlier process with the same id be reused;
        // without the option copy_file fails on an existing target.
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE), path / "Orvex V3.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        // Each stream is a temporary, so its file is flushed and closed at the end of the
        // statement, before the path is registered.
        std::ofstream(path / "Orvex V3_gui.xml") << kMainGui;
        std::ofstream(path / "Kestrel V2_gui.xml") << PartGui();
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(path.string());
    }
    ~Scratch()
    {
        // The error code overload reports a failure instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void BuildSlotViewOfAPart(benchmark::State& state)
{
    Ondrel::InstrumentCatalogueFixture catalogue;
    catalogue.SetEntry(kPartInstrument, {"Kestrel", 2, "kestrel", 1, " V", ""});
    const Scratch scratch;
    NamedHostApplication host{u"Orvex Slot View Benchmark Host"};
    FUnknown* made = BaseController::CreateInstance(nullptr);
    // static_cast checks nothing at run time, so this relies on CreateInstance handing out the
    // FUnknown of the object's IEditController base.
    auto* controller = static_cast<BaseController*>(static_cast<Vst::IEditController*>(made));
    controller->LoadDescriptionFiles("Orvex V3.so");
    if (controller->initialize(&host) != kResultOk) {
        state.SkipWithError("the instrument did not start");
        controller->release();
        return;
    }
    IPlugView* view = controller->createView("editor");
    bool built = view != nullptr;
    for (auto _ : state) {
        // BuildSlotView stands left of && so that it still runs after an earlier failure; one
        // false result then stays in built to the end.
        built = controller->BuildSlotView(1, "Kestrel V2", false, false) && built;
        state.PauseTiming();
        // Closing here lets the next iteration build into a closed slot instead of over the
        // previous view.
        controller->CloseSlotView(1, false);
        state.ResumeTiming();
    }
    if (!built)
        state.SkipWithError("the part's view was not built");
    // The view goes first, while the controller that created it is still initialized.
    if (view != nullptr)
        view->release();
    controller->terminate();
    controller->release();
}
// With a fixed iteration count the library does not rerun the function to find one, which would
// start a new controller for each trial.
BENCHMARK(BuildSlotViewOfAPart)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(50, 1));

} // namespace
