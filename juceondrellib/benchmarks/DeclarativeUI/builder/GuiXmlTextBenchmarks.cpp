// The text layer of GUI XML: substituting constants into an attribute text
// with 200 and 1,000 string constants in both syntaxes, the child walker over
// a 1,000-iteration <for>, and defining 20 inheriting styles.
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

#include "MutableXml.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using OrvexTest::MutableXml;

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// Constants named so that none contains another (the plain syntax refuses that).
void FillConstants(SShared& shared, int count)
{
    for (int i = 0; i < count; ++i)
        shared.mStringConstants.emplace("K" + std::to_string(100000 + i) + "Q", std::to_string(i));
}

void BM_SubstituteBraceSyntax(benchmark::State& state)
{
    SShared shared;
    shared.mVariableSyntax = true;
    FillConstants(shared, static_cast<int>(state.range(0)));
    const std::string text = "knob_${K100007Q}_x_${K100150Q}/panel-area"; // 40 characters
    for (auto _ : state)
        benchmark::DoNotOptimize(shared.ReplaceConstants(text));
}
BENCHMARK(BM_SubstituteBraceSyntax)->Arg(200)->Arg(1000);

void BM_SubstitutePlainSyntax(benchmark::State& state)
{
    SShared shared;
    FillConstants(shared, static_cast<int>(state.range(0)));
    const std::string text = "knob_K100007Q_x_K100150Q_panel-area-long"; // 40 characters
    for (auto _ : state)
        benchmark::DoNotOptimize(shared.ReplaceConstants(text));
}
BENCHMARK(BM_SubstitutePlainSyntax)->Arg(200)->Arg(1000);

void BM_WalkForOf1000Iterations(benchmark::State& state)
{
    SShared shared;
    shared.mVariableSyntax = true;
    MutableXml xml("<n><for src='I' from='1' to='1000'><knob/></for></n>");
    for (auto _ : state) {
        int calls = 0;
        UIBuilderUtils::ForEachChildNode(
            xml.Root(), shared, "knob", [&calls](rapidxml::xml_node<char>*) { ++calls; },
            UIBuilderUtils::kNumericLoopValues);
        benchmark::DoNotOptimize(calls);
    }
}
BENCHMARK(BM_WalkForOf1000Iterations);

class NoControllers : public UIBuilder {
public:
    NoControllers() : UIBuilder(nullptr, nullptr, nullptr, 0) {}
    IParameterController* CreateParameterController(int, SmartComponent*, IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(IParameterController*, int) override {}
};

void BM_Define20InheritingStyles(benchmark::State& state)
{
    std::string text = "<styles><predefined-style title='S0' a='1' b='2' c='3'><part x='1'/></predefined-style>";
    for (int i = 1; i < 20; ++i)
        text += "<predefined-style title='S" + std::to_string(i) + ":S" + std::to_string(i - 1) + "' v" +
                std::to_string(i) + "='1'><part/></predefined-style>";
    text += "</styles>";
    MutableXml xml(text);
    for (auto _ : state) {
        NoControllers builder;
        for (auto* style = xml.Root()->first_node(); style != nullptr; style = style->next_sibling())
            builder.ReadPredefinedStyle(style);
        benchmark::DoNotOptimize(builder.GetShared().mPredefinedStyles.size());
    }
}
BENCHMARK(BM_Define20InheritingStyles);

} // namespace
