// The parameter selector's menu of candidates: building it for a long candidate list.
#include "GUI/ParamSelector.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::ParamSelector;
using Ondrel::WrapperLib::SelectableDestination;

void BM_ParamSelectorMenuOf200Candidates(benchmark::State& state)
{
    std::vector<SelectableDestination> candidates;
    // The first field cycles through 0, 1 and 2, giving 67, 67 and 66 candidates. The list is
    // built once, outside the timed loop.
    for (int i = 0; i < 200; ++i)
        candidates.push_back({i % 3, "Destination " + std::to_string(i), "DEST_" + std::to_string(i)});
    for (auto _ : state) {
        // Candidate 57 carries this name, so the text matches an entry in the list.
        juce::PopupMenu menu = ParamSelector::BuildMenu(candidates, "Destination 57", 0);
        benchmark::DoNotOptimize(menu);
    }
}
BENCHMARK(BM_ParamSelectorMenuOf200Candidates)->Unit(benchmark::kMicrosecond);

} // namespace
