// The keyboard-navigation tree of a GUI with 20 layers of 20 components under
// the root layer: one Tab across a layer's end (the focus recorded, then the
// next component asked for, as the key handling does) and the build of the
// tree from its already read declarations.
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

constexpr int kLayers = 20;
constexpr int kComponentsPerLayer = 20;

std::string ComponentTitle(int layer, int component)
{
    return "c" + std::to_string(layer) + "_" + std::to_string(component);
}

// The components registered in a builder and the layers' declaration.
class LayerTree {
public:
    LayerTree()
    {
        OrvexTest::StartJuceOnce();
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
        std::string xml = "<accessibilitylayer title='Main Layer'>";
        for (int layer = 0; layer < kLayers; ++layer) {
            xml += "<accessibilitylayer title='L" + std::to_string(layer) + "'>";
            for (int component = 0; component < kComponentsPerLayer; ++component) {
                const std::string title = ComponentTitle(layer, component);
                mComponents.push_back(std::make_unique<SmartComponent>(title));
                mBuilder.Shared().mComponents.emplace(title, mComponents.back().get());
                xml += "<smartcomponent title='" + title + "'/>";
            }
            xml += "</accessibilitylayer>";
        }
        xml += "</accessibilitylayer>";
        mXml = std::make_unique<OrvexTest::MutableXml>(xml);
    }
    void Load(AccessibilityLayersManager& manager)
    {
        manager.LoadAttributes(mXml->Root(), "Main Layer", mBuilder.Shared(), {}, 0);
    }
    SShared& Shared() { return mBuilder.Shared(); }
    SmartComponent& Component(int layer, int component)
    {
        return *mBuilder.Shared().mComponents.at(ComponentTitle(layer, component));
    }

private:
    std::list<std::unique_ptr<SmartComponent>> mComponents;
    std::unique_ptr<OrvexTest::MutableXml> mXml;
    OrvexTest::FakeBuilder mBuilder;
};

void BM_AccessibilityTabAcrossLayers(benchmark::State& state)
{
    LayerTree tree;
    AccessibilityLayersManager manager;
    tree.Load(manager);
    manager.BuildLayers(tree.Shared());
    SmartComponent& last = tree.Component(kLayers / 2, kComponentsPerLayer - 1);
    AccessibilityLayer& layer = *last.mAccessibilityLayer;
    SmartComponent& expected = tree.Component(kLayers / 2 + 1, 0);
    for (auto _ : state) {
        layer.onSmartComponentFocusGained(&last);
        SmartComponent* next = layer.GetNextComponent(true);
        benchmark::DoNotOptimize(next);
        if (next != &expected) {
            state.SkipWithError("Tab went elsewhere");
            break;
        }
    }
    manager.UnregisterLayers(tree.Shared());
}
BENCHMARK(BM_AccessibilityTabAcrossLayers);

void BM_AccessibilityBuildLayers(benchmark::State& state)
{
    LayerTree tree;
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<AccessibilityLayersManager>();
        tree.Load(*manager);
        state.ResumeTiming();
        manager->BuildLayers(tree.Shared());
        state.PauseTiming();
        manager->UnregisterLayers(tree.Shared());
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AccessibilityBuildLayers)->Unit(benchmark::kMicrosecond);

} // namespace
