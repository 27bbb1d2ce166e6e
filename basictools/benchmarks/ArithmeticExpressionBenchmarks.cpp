#include "mapping/ArithmeticExpression.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <unordered_map>

namespace {

// A typical formula attribute of a description file.
const std::string kFormula = "(${knobWidth} + margin * 2) M minWidth - count(a,b,c) \\ 2 + (x >= 3 and y < 1)";

template <class Table>
void BM_EvaluateFormula(benchmark::State& state)
{
    const Table constants = {{"knobWidth", 48}, {"margin", 4}, {"minWidth", 20}, {"x", 3}, {"y", 0.5}};
    ArithmeticExpression expression(kFormula);
    for (auto _ : state)
        benchmark::DoNotOptimize(expression.Evaluate(constants));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("evaluations");
}
BENCHMARK_TEMPLATE(BM_EvaluateFormula, std::map<std::string, double>);
BENCHMARK_TEMPLATE(BM_EvaluateFormula, std::unordered_map<std::string, double>);

void BM_EvaluateNumbersOnly(benchmark::State& state)
{
    const std::map<std::string, double> none;
    ArithmeticExpression expression("1 + 2 * 3 - 4 / 5 ^ 2");
    for (auto _ : state)
        benchmark::DoNotOptimize(expression.Evaluate(none));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateNumbersOnly);

} // namespace
