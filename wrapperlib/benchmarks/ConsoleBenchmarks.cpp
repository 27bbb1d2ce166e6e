// The remote console on a started instrument: one command line as the message thread runs it,
// a parameter-name completion, and the round trip of a client through the socket and the
// message-thread hop.
#include "StartedInstrument.h"

#include "Remote/RemoteController.h"
#include "SocketClient.h"
#include "SocketServer.h"
#include "VST3/PluginMessageThread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Ondrel::WrapperLib::RemoteController;

// The console of its own socket folder's server name (a real plug-in may run beside).
const std::string kServer = "Orvex V3.control.benchmark";

class StartedConsole {
public:
    StartedConsole() : mConsole(std::make_unique<RemoteController>(&mInstrument.Controller(), kServer)) {}
    RemoteController& Console() { return *mConsole; }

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
