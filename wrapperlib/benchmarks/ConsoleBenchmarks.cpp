// The remote console on a started instrument: one command line as the message thread runs it
// (tokenizing included), a parameter-name completion, and the round trip of a client through the
// socket and the message-thread hop.
#include "StartedInstrument.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "Remote/RemoteController.h"
#include "SocketClient.h"
#include "SocketServer.h"
#include "VST3/host/PluginMessageThread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Ondrel::WrapperLib::RemoteController;

// The console of its own socket folder's server name (a real plug-in may run beside).
const std::string kServer = "Orvex V3.control.benchmark";

class StartedConsole {
public:
    StartedConsole() : mConsole(std::make_unique<RemoteController>(&mInstrument.Controller(), kServer)) {}
    RemoteController& Console() { return *mConsole; }
    bool Ready(benchmark::State& state) const { return mInstrument.Ready(state); }

private:
    StartedInstrument mInstrument{u"Orvex Console Benchmark"};
    std::unique_ptr<RemoteController> mConsole;
};

void ExecuteCommand(benchmark::State& state, const char* line)
{
    StartedConsole started;
    for (auto _ : state)
        benchmark::DoNotOptimize(started.Console().ExecuteCommand(line));
}

// Two continuous parameters of the instrument saved in presets, quoted as a client writes them.
std::vector<std::string> TwoKnobs()
{
    std::vector<std::string> names;
    const auto& descriptors = Ondrel::WrapperLib::InstrumentParamDescArray::GetInstance()
                                  ->At(Ondrel::WrapperLib::BaseController::kOwnInstrumentId)
                                  .GetVstDescriptors();
    for (const Ondrel::WrapperLib::ParameterDescriptor& descriptor : descriptors)
        if (descriptor.mDefaultValue.IsFloat() && descriptor.HasFlag(Ondrel::WrapperLib::ParamFlags::kSavedInPreset)
            && !descriptor.mHasItemList && names.size() < 2)
            names.push_back("\"" + descriptor.mName + "\"");
    return names;
}

void BM_ConsoleExecuteGetTwoParameters(benchmark::State& state)
{
    StartedConsole started;
    const std::vector<std::string> knobs = TwoKnobs();
    if (!started.Ready(state))
        return;
    if (knobs.size() < 2) {
        state.SkipWithError("no two continuous parameters");
        return;
    }
    const std::string line = "get " + knobs[0] + " " + knobs[1];
    for (auto _ : state)
        benchmark::DoNotOptimize(started.Console().ExecuteCommand(line));
}
BENCHMARK(BM_ConsoleExecuteGetTwoParameters);

void BM_ConsoleExecuteSetNormalizedValue(benchmark::State& state)
{
    StartedConsole started;
    const std::vector<std::string> knobs = TwoKnobs();
    if (!started.Ready(state))
        return;
    if (knobs.empty()) {
        state.SkipWithError("no continuous parameter");
        return;
    }
    const std::string lines[] = {"set " + knobs[0] + " 0.5n", "set " + knobs[0] + " 0.25n"};
    std::size_t turn = 0;
    // Two values in turn: each line is a real change of the parameter.
    for (auto _ : state)
        benchmark::DoNotOptimize(started.Console().ExecuteCommand(lines[turn++ & 1]));
}
BENCHMARK(BM_ConsoleExecuteSetNormalizedValue);

void BM_ConsoleExecuteHelpOfOneCommand(benchmark::State& state)
{
    ExecuteCommand(state, "help next");
}
BENCHMARK(BM_ConsoleExecuteHelpOfOneCommand);

void BM_ConsoleExecuteQuotedLineWithCompletion(benchmark::State& state)
{
    ExecuteCommand(state, "note \"o\" 0 --complete 1");
}
BENCHMARK(BM_ConsoleExecuteQuotedLineWithCompletion);

// The part's name set is built at the first call; every later one searches it.
void BM_ConsoleParamNameCompletion(benchmark::State& state)
{
    StartedConsole started;
    started.Console().ParamNamesFor(0, "");
    for (auto _ : state)
        benchmark::DoNotOptimize(started.Console().ParamNamesFor(0, "VOL"));
}
BENCHMARK(BM_ConsoleParamNameCompletion);

// A client's request and its reply: framing, the worker's turn, the hop to the message thread
// and back.
void BM_ConsoleSocketRoundTrip(benchmark::State& state)
{
    StartedConsole started;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!started.Console().IsListening() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    const Ondrel::IPC::SocketClient client(Ondrel::IPC::SocketServer::SocketPathFor(kServer));
    const std::string request = Ondrel::IPC::SocketClient::RequestBody("benchmark", "noteplayed", true);
    for (auto _ : state) {
        // This thread serves the message loop (as a host's run loop does): it dispatches the
        // console's command while it waits for the reply.
        bool replied = client.Send(request);
        const auto bound = std::chrono::steady_clock::now() + 10s;
        while (replied && !client.ReadFrame(1ms)) {
            Ondrel::WrapperLib::PluginMessageThread::DispatchPendingOnHostThread();
            replied = std::chrono::steady_clock::now() < bound;
        }
        if (!replied) {
            state.SkipWithError("no reply");
            break;
        }
    }
}
BENCHMARK(BM_ConsoleSocketRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
