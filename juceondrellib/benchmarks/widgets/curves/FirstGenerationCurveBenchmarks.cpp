// The first-generation curve editors at their usual sizes: the velocity curve
// editor's paint with 128 fading bars and its rebuild from a 32-point
// profile, and the four-band EQ's full redraw (grid, glowing response, fill,
// markers) and its rebuild from the parameters (coefficients and response path).
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/curves/DeprecatedVelocityCurveEditor.h"
#include "widgets/eq/DeprecatedParamEQ.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeprecatedParamEQ;
using Ondrel::JuceOndrelLib::DeprecatedVelocityCurveEditor;
using Ondrel::JuceOndrelLib::DeclarativeUI::ParamId;

// Parameters by id from a table of values (the count's item index where given); nothing is recorded.
class ValueTable : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
public:
    explicit ValueTable(std::vector<float> values, int countId = -1, int count = 0)
        : mValues(std::move(values)), mCountId(countId), mCount(count)
    {
    }
    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled*) override
    {
        OrvexTest::FakeParameter parameter{"P" + std::to_string(id)};
        parameter.value = mValues[static_cast<std::size_t>(id)];
        if (id == mCountId) {
            for (int i = 0; i <= 32; ++i)
                parameter.items.push_back(std::to_string(i));
            parameter.index = mCount;
        }
        return new OrvexTest::FakeController(parameter, id, nullptr);
    }
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*, int) override {}

private:
    std::vector<float> mValues;
    int mCountId;
    int mCount;
};

std::vector<ParamId> Ids(std::size_t count)
{
    std::vector<ParamId> ids(count);
    std::iota(ids.begin(), ids.end(), 0u);
    return ids;
}

// 128 feedback parameters, the count (8 points) and 32 pairs on a rising curve.
std::unique_ptr<DeprecatedVelocityCurveEditor> MakeVelocityEditor(std::unique_ptr<ValueTable>& table)
{
    constexpr int kPairs = 32;
    std::vector<float> values(129 + 2 * kPairs, 0.0f);
    for (int k = 0; k < 128; ++k)
        values[static_cast<std::size_t>(k)] = static_cast<float>(k + 1) / 128.0f;
    for (int j = 0; j < kPairs; ++j) {
        values[static_cast<std::size_t>(129 + 2 * j)] = static_cast<float>(j) / (kPairs - 1);
        values[static_cast<std::size_t>(130 + 2 * j)] = std::sqrt(static_cast<float>(j) / (kPairs - 1));
    }
    table = std::make_unique<ValueTable>(values, 128, 8);
    auto editor = std::make_unique<DeprecatedVelocityCurveEditor>("v", table.get(), Ids(values.size()));
    editor->setBounds(0, 0, 440, 240);
    editor->Background().SetColour(juce::Colour(0xff3da3e8));
    editor->UpdateAfterChildrenLoading();
    return editor;
}

void BM_DeprecatedVelocityCurveEditor_Paint128FadingBars440x240(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::unique_ptr<ValueTable> table;
    const auto editor = MakeVelocityEditor(table);
    for (ParamId k = 0; k < 128; ++k)
        editor->UpdateViewFromModel(k);
    editor->stopTimer();
    juce::Image image(juce::Image::ARGB, 440, 240, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        editor->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(220, 200));
    }
    state.counters["bars"] = static_cast<double>(128);
}
BENCHMARK(BM_DeprecatedVelocityCurveEditor_Paint128FadingBars440x240)->Unit(benchmark::kMillisecond);

// A profile load: every point removed, 32 made, placed and the curve rebuilt.
void BM_DeprecatedVelocityCurveEditor_Load32PointProfile(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::unique_ptr<ValueTable> table;
    const auto editor = MakeVelocityEditor(table);
    DeprecatedVelocityCurveEditor::Points points;
    for (int j = 0; j < 32; ++j)
        points.emplace_back(static_cast<float>(j) / 31.0f, static_cast<float>(j % 5) / 4.0f);
    for (auto _ : state) {
        editor->LoadPoints(points);
        benchmark::DoNotOptimize(editor->GetCurvePath().getBounds());
    }
}
BENCHMARK(BM_DeprecatedVelocityCurveEditor_Load32PointProfile)->Unit(benchmark::kMillisecond);

std::unique_ptr<DeprecatedParamEQ> MakeEq(std::unique_ptr<ValueTable>& table)
{
    // Frequency, gain, [Q,] on per band: all four on, boosted and cut.
    table = std::make_unique<ValueTable>(
        std::vector<float>{0.1f, 0.7f, 1.0f, 0.4f, 0.3f, 0.4f, 1.0f, 0.6f, 0.8f, 0.6f, 1.0f, 0.9f, 0.2f, 1.0f});
    DeprecatedParamEQ::Settings settings;
    settings.colour = juce::Colour(0xffe8a33d);
    settings.drawGlow = true;
    auto eq = std::make_unique<DeprecatedParamEQ>("eq", table.get(), Ids(14), settings);
    eq->Background().SetColour(juce::Colour(0xff3d80e8));
    eq->setBounds(0, 0, 600, 200);
    eq->UpdateAfterChildrenLoading();
    return eq;
}

void BM_DeprecatedParamEQ_Redraw600x200FourBandsGridAndGlow(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::unique_ptr<ValueTable> table;
    const auto eq = MakeEq(table);
    juce::Image image(juce::Image::ARGB, 600, 200, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        eq->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(300, 100));
    }
}
BENCHMARK(BM_DeprecatedParamEQ_Redraw600x200FourBandsGridAndGlow)->Unit(benchmark::kMillisecond);

// What a parameter change costs before the repaint: the bands read, the coefficients and the 600-pixel path.
void BM_DeprecatedParamEQ_Rebuild600x200FourBands(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::unique_ptr<ValueTable> table;
    const auto eq = MakeEq(table);
    for (auto _ : state) {
        eq->UpdateViewFromModel(0);
        benchmark::DoNotOptimize(eq->GetResponse().mResponsePath.getBounds());
    }
}
BENCHMARK(BM_DeprecatedParamEQ_Rebuild600x200FourBands)->Unit(benchmark::kMillisecond);

} // namespace
