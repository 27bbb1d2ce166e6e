// Binding widgets to parameters and building connections: 2,000 bound
// widgets, 5,000 "connect" nodes, one "dest" "*" connection over 2,000
// components, and the allocations of the name lookups they use.
#include "AllocationCounter.h"

#include "DeclarativeUI/signals/ActionTable.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "BenchParameterController.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include "MutableXml.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using OrvexTest::MutableXml;

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// At half its range; a press belongs to MIDI learn.
class Controller : public OrvexBench::BenchParameterController {
public:
    float GetValue() const override { return 0.5f; }
    bool SelectForMidiLearn(bool, bool) override { return true; }
};

// A builder whose controllers answer for any id.
class Builder : public UIBuilder {
public:
    Builder() : UIBuilder(nullptr, nullptr, nullptr, 0) {}
    IParameterController* CreateParameterController(int, SmartComponent*, IViewControlled*) override
    {
        return new Controller();
    }
    void RebindParameterController(IParameterController*, int) override {}
    SShared& Shared() { return mShared; }
};

class Knob : public SmartComponent, public IViewControlled {
public:
    Knob(const std::string& name, IParameterControllerGenerator* generator, ParamId id)
        : SmartComponent(name), IViewControlled(generator, {id}, this)
    {
    }
    void UpdateViewFromModel(ParamId) override {}
};

// A component with the slot "L" (int).
class Receiver : public SmartComponent {
public:
    explicit Receiver(const std::string& name) : SmartComponent(name)
    {
        RegisterSlot("L", e_void_int, std::function<void(int)>([this](int value) { sum += value; }));
    }
    ~Receiver() override { EndSlotConnections(); }
    long sum = 0;
};

void BM_Bind2000Widgets(benchmark::State& state)
{
    Builder builder;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Knob>> knobs;
        knobs.reserve(2000);
        for (int i = 0; i < 2000; ++i)
            knobs.push_back(std::make_unique<Knob>("k", &builder, static_cast<ParamId>(i)));
        benchmark::DoNotOptimize(knobs.data());
    }
}
BENCHMARK(BM_Bind2000Widgets)->Unit(benchmark::kMillisecond);

// A builder with `count` receivers "r0".."r<count-1>".
struct Scene {
    explicit Scene(int count)
    {
        for (int i = 0; i < count; ++i) {
            Receiver& receiver = receivers.emplace_back("r" + std::to_string(i));
            builder.Shared().mComponents.emplace(receiver.getName().toStdString(), &receiver);
        }
    }
    std::deque<Receiver> receivers;
    Builder builder;
};

void BM_5000ConnectNodes(benchmark::State& state)
{
    // 100 sources by 50 destinations: 5,000 distinct pairs.
    std::string text = "<actions>";
    for (int source = 0; source < 100; ++source)
        for (int destination = 100; destination < 150; ++destination)
            text += "<connect src='r" + std::to_string(source) + "' signal='MouseClick' dest='r" +
                    std::to_string(destination) + "' slot='L'/>";
    text += "</actions>";
    MutableXml xml(text);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(150);
        state.ResumeTiming();
        scene->builder.BuildActionsNode(xml.Root());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_5000ConnectNodes)->Unit(benchmark::kMillisecond);

void BM_ConnectToAll2000Components(benchmark::State& state)
{
    MutableXml xml("<actions><connect src='r0' signal='MouseClick' dest='*' slot='L'/></actions>");
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(2000);
        state.ResumeTiming();
        scene->builder.BuildActionsNode(xml.Root());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConnectToAll2000Components)->Unit(benchmark::kMillisecond);

// The look-ups of the actions node: a tag's row, a name among the components and actions.
void BM_NameLookups(benchmark::State& state)
{
    Scene scene(2000);
    const std::string name = "r1234";
    const std::string tag = "param_changed_notifier";
    const SShared& shared = scene.builder.Shared();
    const auto lookup = [&] {
        benchmark::DoNotOptimize(ActionTable::Find(ActionTable::Hash(tag)));
        benchmark::DoNotOptimize(shared.mComponents.find(name));
        benchmark::DoNotOptimize(shared.mActions.find(name));
    };
    constexpr int kCalls = 1000;
    state.counters["allocations"] =
        static_cast<double>(CountThreadAllocationsDuring([&] {
            for (int i = 0; i < kCalls; ++i)
                lookup();
        })) /
        kCalls;
    for (auto _ : state)
        lookup();
}
BENCHMARK(BM_NameLookups);

} // namespace
