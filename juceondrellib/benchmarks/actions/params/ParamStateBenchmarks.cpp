// The parameter-state actions: listing a local preset folder of 1,000 files
// in two levels, loading a local preset of 200 floats (its undo transaction
// included), loading a mini preset of 100 entries, re-binding 200 widgets to
// another parameter block and swapping two blocks of 64 parameters.
#include "ParamStateBenchSupport.h"

#include "TemporaryFolder.h"
#include "actions/params/ParamBlockModifier.h"
#include "actions/params/ParamBlockSelector.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // create_directories makes the missing levels and accepts those that exist, so callers can
    // write into new subfolders directly.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A local preset file of count records of value.
std::string LocalPresetText(int count, const std::string& value)
{
    // The size node states the same count as the records that follow it.
    std::string text = "<?xml version='1.0' encoding='utf-8'?><rootnode><protection flag='User'/><size nb-params='" +
                       std::to_string(count) + "'/>";
    for (int id = 0; id < count; ++id)
        text += "<param id='" + std::to_string(id) + "' value='" + value + "'/>";
    return text + "</rootnode>";
}

void BM_LocalPresetRefresh1000FilesInTwoLevels(benchmark::State& state)
{
    TemporaryFolder folder;
    const std::filesystem::path factory = folder.Path() + "/resources/presets/Factory";
    // 500 files at the top and 10 * 50 = 500 in subfolders make the 1000 checked below. The names
    // repeat between folders, and the content is a dummy because the files are only listed.
    for (int i = 0; i < 500; ++i)
        WriteText(factory / ("p" + std::to_string(i) + ".lpreset"), "x");
    for (int sub = 0; sub < 10; ++sub)
        for (int i = 0; i < 50; ++i)
            WriteText(factory / ("S" + std::to_string(sub)) / ("p" + std::to_string(i) + ".lpreset"), "x");
    OrvexBench::TableGenerator parameters;
    const auto manager = parameters.LocalPresets(folder.Path(), 1, true);
    for (auto _ : state) {
        manager->RefreshPresetList();
        benchmark::DoNotOptimize(manager->GetPresetCount());
    }
    // Still 1000 after many refreshes, so each one rebuilds the list and does not add to it.
    if (manager->GetPresetCount() != 1000)
        state.SkipWithError("not 1000 presets listed");
}
BENCHMARK(BM_LocalPresetRefresh1000FilesInTwoLevels)->Unit(benchmark::kMillisecond);

void BM_LocalPresetLoad200Floats(benchmark::State& state)
{
    TemporaryFolder folder;
    // The folder's only preset, so the indices 0, 0 in the loop mean this file.
    WriteText(folder.Path() + "/resources/presets/Factory/a.lpreset", LocalPresetText(200, "0.250000"));
    OrvexBench::TableGenerator parameters;
    const auto manager = parameters.LocalPresets(folder.Path(), 200, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->LoadPreset(0, 0));
    // The count is still 200 after many loads, so the undo list holds the changes of one load and
    // not of all.
    if (parameters.mUndo.mChanges.size() != 200)
        state.SkipWithError("the load is not one transaction of 200 changes");
}
BENCHMARK(BM_LocalPresetLoad200Floats)->Unit(benchmark::kMillisecond);

void BM_MiniPresetLoad100Entries(benchmark::State& state)
{
    TemporaryFolder folder;
    std::string text = "<?xml version='1.0' encoding='utf-8'?><rootnode><instrument_version value='1'/>";
    // Value and normalized value are the same, so the check below holds whichever of the two is
    // applied.
    for (int id = 0; id < 100; ++id)
        text += "<param key='k" + std::to_string(id) + "' value='0.250000' normalized='0.250000'/>";
    const std::string path = folder.Path() + "/mini.xml";
    WriteText(path, text + "</rootnode>");
    OrvexBench::TableGenerator parameters;
    const auto manager = parameters.MiniPresets(100);
    for (auto _ : state)
        manager->Load(path, Ondrel::JuceOndrelLib::MiniPresetManager::LoadMode::FullPath);
    // 0.25 has an exact binary form, so it can be compared directly; entry 99 is the last, which
    // shows that the whole file was applied.
    if (parameters.mValues[99] != 0.25f)
        state.SkipWithError("the file was not applied");
}
BENCHMARK(BM_MiniPresetLoad100Entries)->Unit(benchmark::kMillisecond);

// A widget's binding to one parameter that shows nothing.
class BoundView : public Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled {
public:
    BoundView(OrvexBench::TableGenerator& generator, uint32_t id) : IViewControlled(&generator, {id}, nullptr) {}
    void UpdateViewFromModel(Ondrel::JuceOndrelLib::DeclarativeUI::ParamId) override {}
};

void BM_BlockSelectorRebinds200Widgets(benchmark::State& state)
{
    using Ondrel::JuceOndrelLib::ParamBlockSelector;
    OrvexBench::TableGenerator parameters;
    // One block that starts at parameter 0 and is 200 long; the selector's own parameter, 10000,
    // lies outside both ranges the widgets are bound to.
    ParamBlockSelector selector("sel", &parameters, 10000, {ParamBlockSelector::Block{0, 200}}, false, false);
    std::vector<std::unique_ptr<BoundView>> views;
    for (uint32_t id = 0; id < 200; ++id) {
        // The selector is given plain pointers. Each view has its own allocation, so it keeps its
        // address while the vector grows.
        views.push_back(std::make_unique<BoundView>(parameters, id));
        selector.AddTarget("w" + std::to_string(id), views.back().get());
    }
    int index = 0;
    for (auto _ : state) {
        // Goes 1, 0, 1 and so on, starting away from block 0, so each call has to re-bind the
        // widgets.
        index = 1 - index;
        selector.SelectBlockIndex(index);
    }
    // The number of rounds decides where the loop ends: with index 1 the last widget must be at
    // 199 + 200 = 399, with index 0 back at 199.
    if (views[199]->GetParamIdFromIdx(0) != 199u + 200u * static_cast<uint32_t>(index))
        state.SkipWithError("the widgets were not re-bound");
}
BENCHMARK(BM_BlockSelectorRebinds200Widgets)->Unit(benchmark::kMicrosecond);

void BM_BlockModifierSwapsTwoBlocksOf64(benchmark::State& state)
{
    OrvexBench::TableGenerator parameters;
    // "B<k>_0" is the first parameter of block k (from 1), 64 ids apart.
    parameters.mShared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) {
        // stoi stops at the underscore: "B2_0" gives 2, and (2 - 1) * 64 = 64 is the first id of
        // the second block.
        return (std::stoi(name.substr(1)) - 1) * 64;
    };
    // The shared settings are made before Create, which is handed them along with a
    // block-start-param that contains a variable.
    parameters.mShared.mSyntaxVersion = 2;
    parameters.mShared.mVariableSyntax = true;
    // Ids 64 apart differ by 64 / 128 = 0.5, so a swap never exchanges two equal values.
    for (int id = 0; id < 128; ++id)
        parameters.mValues[id] = static_cast<float>(id) / 128.0f;
    parameters.mUndo.mEnabled = false; // the history would grow with every write
    // rapidxml parses in place: it changes this string and its nodes point into it, so the text is
    // not const and must outlive the document.
    std::string text = "<param_block_modifier max-block='2' block-size='64' block-start-param='B${BLOCK_IDX}_0'/>";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    const std::unique_ptr<Ondrel::JuceOndrelLib::ParamBlockModifier> modifier(
        Ondrel::JuceOndrelLib::ParamBlockModifier::Create(document.first_node(), "mod", parameters.mShared));
    // The blocks count from 0 here but from 1 in the parameter names, so this swaps the blocks at
    // ids 0 and 64.
    for (auto _ : state)
        modifier->SwapBlock(0, 1);
    // Counts the entries and does not compare values, because those depend on whether the number
    // of swaps was odd or even.
    if (modifier->GetEntries().size() != 128)
        state.SkipWithError("not two blocks of 64");
}
BENCHMARK(BM_BlockModifierSwapsTwoBlocksOf64)->Unit(benchmark::kMicrosecond);

} // namespace
