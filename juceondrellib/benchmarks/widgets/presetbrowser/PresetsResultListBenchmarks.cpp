// The preset browser's result list: its rows rebuilt from 10,000 preset
// records (name, type label, sound designer, liked and featured flags) up to
// the list's RowsChanged (relayout, "ListChanged", the count text), and
// painting a view that shows 30 of them with their hearts and featured marks.
#include "fonts/AFont.h"
#include "PresetBrowser/database/queries/PresetResultRow.h"
#include "files/Resources.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/presetbrowser/PresetsResultList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using Ondrel::PresetDataId;

constexpr int kRecords = 10000;

// The icon font of the marks lives in the built bundle; without it the marks' glyphs draw nothing.
bool UseBundleIconFont()
{
#ifdef ORVEX_BUNDLE_FONTS_DIR
    const std::filesystem::path fonts(OrvexTest::BuildTreePath(ORVEX_BUNDLE_FONTS_DIR));
    if (std::filesystem::exists(fonts / kIconFontName)) {
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(fonts.parent_path().string() + "/");
        return true;
    }
#endif
    return false;
}

std::vector<PresetResultRow> Records()
{
    std::vector<PresetResultRow> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        PresetDataId& identity = records[static_cast<std::size_t>(i)].identity;
        identity.name = "Preset number " + std::to_string(i);
        identity.type = i % 2 == 0 ? "Bass" : "Pad";
        identity.subtype = "Sub " + std::to_string(i % 5);
        identity.soundDesigner = "Designer " + std::to_string(i % 40);
        identity.bank = "Bank";
        identity.favorite = i % 3 == 0;
        records[static_cast<std::size_t>(i)].featured = i % 4 == 0;
    }
    return records;
}

SResultListInfos Style()
{
    SResultListInfos style;
    style.fontName = "DejaVu Sans";
    style.fontSize = 12.0f;
    style.rowHeight = 20.0f;
    style.paddingX = 0.05f;
    style.textActiveColour = juce::Colours::cyan;
    style.textHoverColour = juce::Colours::yellow;
    style.textGreyColour = juce::Colours::grey;
    style.bgActiveColour = juce::Colours::blue;
    return style;
}

// The list of three columns in a 300 × 600 view (30 rows of 20 pixels), without a browser controller.
struct Scene {
    Scene()
    {
        view = std::make_unique<ZoomableComponent>("View", "PRL Body", false, false, true, true);
        view->setSize(300, 600);
        auto made = std::make_unique<PresetsResultList>(
            "PRL Body", std::make_unique<PresetsResultListController>(nullptr, nullptr), Style(),
            PresetsResultList::kThreeColumns, juce::Colours::white);
        made->setSize(300, 100);
        list = static_cast<PresetsResultList*>(view->AddSmartChild(std::move(made)));
        // Opaque, as on the panel: with transparent colours JUCE would skip the texts and marks.
        list->SetTextColour(juce::Colours::white);
        list->SetBackgroundColour(juce::Colour(0xff202020));
        view->addAndMakeVisible(list);
        list->UpdateAfterChildrenLoading();
        view->UpdateAfterChildrenLoading();
    }
    // What the page does with the records of a query: one row per record, then RowsChanged.
    void Rebuild(const std::vector<PresetResultRow>& records)
    {
        std::vector<SBrowserRow>& rows = list->Records();
        rows.clear();
        rows.reserve(records.size());
        for (const PresetResultRow& record : records) {
            const PresetDataId& identity = record.identity;
            rows.push_back({identity.name, identity.type + " > " + identity.subtype, identity.soundDesigner, 0,
                            identity.favorite, record.featured, true});
        }
        list->RowsChanged();
    }
    std::unique_ptr<ZoomableComponent> view;
    PresetsResultList* list = nullptr;
};

void BM_PresetsResultListRebuildRows10000Records(benchmark::State& state)
{
    const std::vector<PresetResultRow> records = Records();
    Scene scene;
    for (auto _ : state) {
        scene.Rebuild(records);
        benchmark::DoNotOptimize(scene.list->GetRowCount());
    }
}
BENCHMARK(BM_PresetsResultListRebuildRows10000Records)->Unit(benchmark::kMillisecond);

// The 30 shown rows of the middle of 10,000, one of them hovered and one selected.
void BM_PresetsResultListPaint30RowsWithMarks(benchmark::State& state)
{
    const bool iconFont = UseBundleIconFont();
    Scene scene;
    scene.Rebuild(Records());
    const int rowHeight = scene.list->GetRowHeight();
    const int top = kRecords / 2 * rowHeight;
    scene.view->GetViewport().setViewPosition(0, top);
    scene.list->SetSelection({kRecords / 2 + 3}, false);
    const juce::Time when(1);
    const juce::Point<float> at{150.0f, static_cast<float>(top + 5 * rowHeight + 2)};
    scene.list->mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f,
                                           0.0f, 0.0f, scene.list, scene.list, when, at, when, 0, false));
    juce::Image image(juce::Image::ARGB, 300, 600, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        g.setOrigin(0, -top);
        scene.list->PaintContent(g);
    }
    state.SetLabel(iconFont ? "icon font of the bundle" : "no icon font: marks not drawn");
}
BENCHMARK(BM_PresetsResultListPaint30RowsWithMarks)->Unit(benchmark::kMicrosecond);

} // namespace
