// The tag list rebuilt from 30 tags of a real database: the items made
// again, laid out and given their state.
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/filters/TagsController.h"
#include "widgets/playlists/TagsListComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

void BM_TagsList_RefreshTags30(benchmark::State& state)
{
    // Declared first so that it is destroyed last: JUCE's GUI and message manager must outlive the
    // list component made further down.
    const juce::ScopedJuceInitialiser_GUI gui;
    TemporaryFolder folder;
    OJ::PresetBrowserController browser(folder.Path() + "/db.db3", nullptr, std::vector<std::string>{"Orvex V3"});
    browser.Initialize(false, false, false);
    browser.GetModel().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
    OJ::TagsController& tags = browser.GetTagsController();
    // The poster drops every function it is given, so work the controller posts does not run, and
    // the timed loop refreshes the list only through its own call.
    tags.SetPoster([](std::function<void()>) {});
    for (int i = 0; i < 30; ++i)
        browser.GetModel().AddTag("tag" + std::to_string(i), "Tag " + std::to_string(i), i, true, "E41D1D");
    tags.SetEditMode(true);
    OJ::TagsListComponent list("Tags List", tags);
    list.setSize(500, 100);
    // Checks the setup before timing. After SkipWithError the loop below makes no iteration, so no
    // time is reported for a list of the wrong length.
    if (tags.GetTags().size() != 30)
        state.SkipWithError("the 30 tags are not listed");
    for (auto _ : state) {
        list.RefreshTags(true);
        benchmark::DoNotOptimize(list.GetItems().size());
    }
}
BENCHMARK(BM_TagsList_RefreshTags30)->Unit(benchmark::kMillisecond);

} // namespace
