// One console line through the command table, tokenizing included, on the started instrument:
// reading two of its parameters and setting one.
#include "StartedInstrument.h"

#include "CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "Remote/ConsoleCommandHelp.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsoleParamCommands.h"
#include "Remote/ControllerParamAccess.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::WrapperLib;

class ConsoleInstrument {
public:
    // Each help entry goes into the table with its texts alone, its last two fields empty, before
    // the parameter commands register on the same table.
    ConsoleInstrument()
    {
        for (const ConsoleCommandHelp& help : ConsoleCommandHelpTexts())
            mTable.Add(help.name, {help.usage, help.summary, help.details, {}, {}});
        mCommands.Register(mTable);
        const auto& list = CSingleton<InstrumentParamDescArray>::GetInstance()
                               ->At(BaseController::kOwnInstrumentId)
                               .GetVstDescriptors();
        // Takes the first two matches in descriptor order; the size test adds nothing after them
        // though the loop runs on. The quotes keep a name with spaces one word of the command
        // line.
        for (const ParameterDescriptor& descriptor : list)
            if (descriptor.mDefaultValue.IsFloat() && descriptor.HasFlag(ParamFlags::kSavedInPreset)
                && !descriptor.mHasItemList && mNames.size() < 2)
                mNames.push_back("\"" + descriptor.mName + "\"");
    }
    // Must have answered true before a benchmark reads Names()[0] or Names()[1], which are not
    // checked there.
    bool Ready(benchmark::State& state)
    {
        if (!mInstrument.Ready(state))
            return false;
        if (mNames.size() < 2) {
            state.SkipWithError("no two continuous parameters");
            return false;
        }
        return true;
    }
    std::string Run(const std::string& line) { return mTable.Execute(line, true); }
    const std::vector<std::string>& Names() const { return mNames; }

private:
    // The order matters: the access is built from the instrument's controller and the name sets,
    // the commands from the table and the access, so each stands after what it uses and is
    // destroyed before it.
    StartedInstrument mInstrument{u"Orvex Console Benchmark"};
    ConsoleCommandTable mTable;
    std::array<ConsoleParamNames, 3> mNames3;
    ControllerParamAccess mAccess{mInstrument.Controller(), mNames3};
    ConsoleParamCommands mCommands{mTable, mAccess};
    std::vector<std::string> mNames;
};

void BM_ConsoleGetTwoParameters(benchmark::State& state)
{
    ConsoleInstrument console;
    if (!console.Ready(state))
        return;
    // Built once outside the loop, so joining the strings is not timed, while tokenizing the line
    // is.
    const std::string line = "get " + console.Names()[0] + " " + console.Names()[1];
    for (auto _ : state)
        benchmark::DoNotOptimize(console.Run(line));
}
BENCHMARK(BM_ConsoleGetTwoParameters);

void BM_ConsoleSetNormalizedValue(benchmark::State& state)
{
    ConsoleInstrument console;
    if (!console.Ready(state))
        return;
    const std::string lines[] = {"set " + console.Names()[0] + " 0.5n", "set " + console.Names()[0] + " 0.25n"};
    // The lowest bit of the count picks the line: 0, 1, 0, 1, so 0.5n is set first, then 0.25n.
    std::size_t turn = 0;
    // Two values in turn: each line is a real change of the parameter.
    for (auto _ : state)
        benchmark::DoNotOptimize(console.Run(lines[turn++ & 1]));
}
BENCHMARK(BM_ConsoleSetNormalizedValue);

} // namespace
