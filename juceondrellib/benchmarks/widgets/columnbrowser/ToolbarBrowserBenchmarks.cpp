// The preset toolbar's column browser: its tree of the current instrument's 10,000 presets (All and one folder
// per type) built through the preset browser controller's queries.
#include "PresetDatabaseBenchSupport.h"
#include "PresetMenuTestSupport.h"
#include "UIBuilderTestSupport.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "ColumnBrowser/MCBTreeNode.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/columnbrowser/MCBToolbarBrowser.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

void BM_MCBToolbarBrowser_CreateDataTreeOf10000PresetsOfOneInstrument(benchmark::State& state)
{
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    OrvexTest::PresetMenuDatabase presets;
    OrvexBench::BrowserDatabaseContent::Populate(presets.mBrowser->GetModel());
    std::vector<char> text;
    const std::string xml = "<MCBToolbarPresetBrowser title='T'/>";
    text.assign(xml.begin(), xml.end());
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    OrvexTest::FakeParameterTable parameters;
    OJ::DeclarativeUI::SShared shared;
    shared.mGenerator = &parameters;
    auto browser = OJ::MCBToolbarBrowser::Create(document.first_node(), "T", shared, &presets.mManager);
    for (auto _ : state) {
        browser->CreateDataTree();
        benchmark::DoNotOptimize(browser->GetRoot());
    }
    const OJ::MCBTreeNode* all = browser->GetRoot()->GetChild(0);
    state.counters["presets"] = static_cast<double>(all != nullptr ? all->GetChildCount() : 0);
    state.counters["folders"] = static_cast<double>(browser->GetRoot()->GetChildCount());
}
BENCHMARK(BM_MCBToolbarBrowser_CreateDataTreeOf10000PresetsOfOneInstrument)->Unit(benchmark::kMillisecond);

} // namespace
