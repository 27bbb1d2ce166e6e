// The stacking layout over 50 flexible items: one share-out of the main
// component's width (alternating between two widths, so that every item
// moves) followed by one stacking pass, without painting.
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "actions/layout/Layout.h"
#include "opengl/XvfbSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

void BM_LayoutApplyAndResize50Items(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
    DUI::SmartComponent main("m");
    main.setSize(1000, 30);
    DUI::Layout::LayoutAttribute attributes;
    attributes.component = &main;
    attributes.horizontal = true;
    // The passes are driven here, not by the resize events they cause.
    attributes.listenComps = false;
    for (int i = 0; i < 50; ++i) {
        DUI::SmartComponent* child = main.AddSmartChild(std::make_unique<DUI::SmartComponent>("c" + std::to_string(i)));
        main.addAndMakeVisible(*child);
        child->setSize(20, 30);
        attributes.items.push_back(DUI::Layout::LayoutItem{child, false, false, false, false, 0, 2147483647, 20.0f});
    }
    DUI::Layout layout("L", attributes);
    layout.onAllGUILoaded();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        main.setSize(wide ? 1100 : 1000, 30);
        layout.ApplyLayout(true);
        layout.ResizeLayout(&main);
        benchmark::DoNotOptimize(main.getWidth());
    }
}
BENCHMARK(BM_LayoutApplyAndResize50Items)->Unit(benchmark::kMicrosecond);

} // namespace
