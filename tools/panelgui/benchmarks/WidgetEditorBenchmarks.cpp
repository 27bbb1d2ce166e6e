// The widget editor's costs over the shipped panel: one preview of the generated KnobM template built
// by a builder of the running plug-in (a catalogue page builds up to eight), and reading the generated
// template folder.
#include "PanelEditorFixture.h"

#include "BenchmarkSmokeRun.h"
#include "Debug/MainGuiName.h"
#include "Debug/TemplateCatalogue.h"
#include "Debug/WidgetPreviewer.h"
#include "Preset/manager/IPresetManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include "BuildTreePath.h"

namespace {

namespace Debug = Ondrel::JuceOndrelLib::Debug;

const std::string kTemplateFolder =
    std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) + "/gui_xml/widgetEditorTemplatesGenerated/";

// The panel's editor, open, with the main GUI also under this program's library name.
class PreviewSession : public PanelTest::PanelEditor {
public:
    // SetUp is called from this constructor's body, where virtual calls already reach this class's
    // overrides, including PrepareResources.
    PreviewSession()
    {
        SetUp();
        mView = Open();
    }
    ~PreviewSession() override
    {
        if (mView != nullptr)
            Close(mView);
        TearDown();
    }
    void TestBody() override {}
    void PrepareResources() override
    {
        // The base prepares its resources first and the link is added to the same folder.
        // create_symlink throws if the name is already taken there.
        PanelEditor::PrepareResources();
        const std::filesystem::path gui =
            std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) / "Orvex V3_gui.xml";
        std::filesystem::create_symlink(gui, std::filesystem::path(mContents.Folder()) / Debug::MainGuiFileName());
    }
    Ondrel::IPresetManager* Presets() { return mController->GetUIBuilder(0)->GetPresetManager(); }
    Ondrel::WrapperLib::JucedBaseView* mView = nullptr;
};

void BuildKnobPreview(benchmark::State& state)
{
    PreviewSession session;
    const Debug::TemplateCatalogue catalogue = Debug::LoadTemplateCatalogue(kTemplateFolder);
    // Points into the catalogue's entries, so the catalogue has to stay alive and unchanged while
    // the loop below uses it. Entries of category 0 are passed over, and if several others are
    // titled KnobM the last one wins.
    const Debug::TemplateEntry* knob = nullptr;
    for (const Debug::TemplateEntry& entry : catalogue.entries)
        if (entry.category != 0 && entry.title == "KnobM")
            knob = &entry;
    if (session.mView == nullptr || knob == nullptr) {
        state.SkipWithError("no panel or no KnobM template");
        return;
    }
    // The order of declaration matters: the previewer holds on to neither a dead session nor a
    // dead component, since it is destroyed first, then the preview, then the session.
    PanelTest::SmartComponent preview("Preview");
    preview.setSize(200, 200);
    Debug::WidgetPreviewer previewer(session.Presets(), &preview);
    for (auto _ : state) {
        previewer.BuildPreview(knob->widgetText, knob->styleTexts, {});
        // A failed build shows in two ways, a missing builder or text left on the preview
        // component, and either one ends the run so that failures are not timed as fast builds.
        if (previewer.GetPreviewBuilder() == nullptr || !preview.GetText().empty()) {
            state.SkipWithError("the preview did not build");
            return;
        }
    }
}
BENCHMARK(BuildKnobPreview)->Unit(benchmark::kMillisecond)->Iterations(BenchmarkFigure(50, 1));

void LoadGeneratedTemplates(benchmark::State& state)
{
    for (auto _ : state) {
        // The catalogue is local to the iteration, so each pass reads the folder anew and the time
        // includes freeing the entries.
        const Debug::TemplateCatalogue catalogue = Debug::LoadTemplateCatalogue(kTemplateFolder);
        if (catalogue.entries.empty()) {
            state.SkipWithError("no generated templates");
            return;
        }
        benchmark::DoNotOptimize(catalogue.entries.size());
    }
}
BENCHMARK(LoadGeneratedTemplates)->Unit(benchmark::kMicrosecond);

} // namespace
