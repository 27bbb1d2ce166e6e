// The component XML set-up over 1,000 elements, 100 instantiations of a
// template with 10 parameters, and setting a number attribute by name.
#include "AllocationCounter.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/ComponentTemplate.h"
#include "DeclarativeUI/attributes/GetSmartComponentAttribute.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

#include "MutableXml.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using OrvexTest::MutableXml;

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// 1,000 components, each below the one before, as the builder sets them up.
void BM_ComponentSetUpPerElement(benchmark::State& state)
{
    constexpr int kCount = 1000;
    MutableXml element("<c x='PXB' y='PYE+1' w='PW/4' h='PYE-PYB' bg-color='ff203040' "
                     "text-color='ffe0e0e0' tooltip='Cutoff frequency' hover-bg-color='ff304050' "
                     "disable-text-color='80808080'/>");
    MutableXml first("<c x='0' y='0' w='PW/4' h='10'/>");
    SShared shared;
    for (auto _ : state) {
        state.PauseTiming();
        SmartComponent parent("panel");
        parent.setBounds(0, 0, 800, kCount * 12 + 20);
        std::vector<std::unique_ptr<SmartComponent>> components;
        for (int i = 0; i < kCount; ++i)
            components.push_back(std::make_unique<SmartComponent>("c" + std::to_string(i)));
        state.ResumeTiming();
        for (int i = 0; i < kCount; ++i) {
            SmartComponent& component = *components[static_cast<std::size_t>(i)];
            parent.addAndMakeVisible(component);
            for (const char* constant : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
                shared.mNumericConstants[constant] = 0.0;
            GetSmartComponentAttribute(i == 0 ? first.Root() : element.Root(), component, shared);
            parent.AddSmartChild(std::move(components[static_cast<std::size_t>(i)]));
        }
        state.PauseTiming();
        parent.RemoveAllSmartChildren();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ComponentSetUpPerElement)->Unit(benchmark::kMillisecond);

// 100 instances of a template with 10 parameters, walked as the builder walks them.
void BM_TemplateInstantiations(benchmark::State& state)
{
    std::string definition = "<templates><template id='T'>";
    std::string instance = "<template:T";
    for (int i = 0; i < 10; ++i) {
        const std::string name = "A" + std::to_string(i);
        definition += "<attribute name='" + name + "' type='" + (i % 2 == 0 ? "double" : "string") +
                      "' default='1'/>";
        instance += " " + name + "='" + std::to_string(i + 2) + "'";
    }
    definition += "<knob/></template></templates>";
    instance += "/>";
    std::string uses = "<n>";
    for (int i = 0; i < 100; ++i)
        uses += instance;
    uses += "</n>";
    MutableXml templates(definition);
    MutableXml use(uses);
    SShared shared;
    ComponentTemplate::LoadTemplates(templates.Root(), shared, {});
    int built = 0;
    for (auto _ : state)
        UIBuilderUtils::ForEachChildNode(
            use.Root(), shared, {}, [&](rapidxml::xml_node<char>*) { ++built; }, 0);
    benchmark::DoNotOptimize(built);
}
BENCHMARK(BM_TemplateInstantiations)->Unit(benchmark::kMicrosecond);

// A number attribute set by name through the component's table.
void BM_SetNumberAttributeByName(benchmark::State& state)
{
    SmartComponent component("c");
    const AttributeValue values[2] = {AttributeValue(3), AttributeValue(4)};
    int i = 0;
    auto set = [&] {
        component.GetAttributesMap().GetEntry("flex-order").setter(component, values[i++ & 1]);
    };
    for (auto _ : state)
        set();
    state.counters["allocations"] = static_cast<double>(CountThreadAllocationsDuring([&] {
                                        for (int n = 0; n < 1000; ++n)
                                            set();
                                    })) /
                                    1000.0;
}
BENCHMARK(BM_SetNumberAttributeByName);

} // namespace
