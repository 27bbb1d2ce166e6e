// Named signals and slots: emission through plain and adapted connections
// (slot owners tracked), slot lookup and connecting by name.
#include "AllocationCounter.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// Owns the signals "Int" (e_void_int) and "Text" (e_void_string).
class Source : public Signals {
public:
    Source()
    {
        // The signals are registered by address, so a Source must stay in place while it is in
        // use.
        RegisterSignal("Int", e_void_int, &intSignal);
        RegisterSignal("Text", e_void_string, &textSignal);
    }
    // Public, so the benchmarks emit by calling the member itself and no lookup by name enters the
    // timing.
    NamedSignal<void(int)> intSignal;
    NamedSignal<void(const std::string&)> textSignal;
};

// Slots that only add to a sum: "Plain" (e_void_int), "Labelled" (e_void_string_int)
// and `extra` more "Labelled<n>".
class Target : public Slots {
public:
    explicit Target(int extra = 0)
    {
        // The signature is spelled out because it cannot be deduced from a lambda; "Labelled"
        // below passes a std::function and needs no such help.
        RegisterSlot<void(int)>("Plain", e_void_int, [this](int value) { sum += value; });
        // The text length goes into the sum, so both arguments are used: "text" with 5 adds 9.
        const std::function<void(const std::string&, int)> labelled = [this](const std::string& text, int value) {
            sum += value + static_cast<long>(text.size());
        };
        RegisterSlot("Labelled", e_void_string_int, labelled);
        for (int i = 0; i < extra; ++i)
            RegisterSlot("Labelled" + std::to_string(i), e_void_string_int, labelled);
    }
    long sum = 0;
};

// Allocations per call of `action`, over many calls.
template <typename Action>
double AllocationsPerCall(Action action)
{
    // The average hides one-off costs: a single allocation in 1000 calls gives 0.001, one in each
    // call gives 1.
    constexpr int kCalls = 1000;
    const long allocations = CountThreadAllocationsDuring([&] {
        for (int i = 0; i < kCalls; ++i)
            action();
    });
    return static_cast<double>(allocations) / kCalls;
}

template <typename Emit>
void RunEmission(benchmark::State& state, Emit emit)
{
    // This passes a copy of the callable, but the callers' lambdas capture by reference, so
    // counting and timing work on the same signal and counter. The counted calls also warm up the
    // connection before the loop.
    state.counters["allocations"] = AllocationsPerCall(emit);
    for (auto _ : state)
        emit();
}

void BM_EmitIntToPlainSlots(benchmark::State& state)
{
    Source source;
    // Held by pointer because the slots of a Target capture its address; growing the vector then
    // moves the pointers and leaves the targets in place.
    std::vector<std::unique_ptr<Target>> targets;
    for (int i = 0; i < state.range(0); ++i) {
        targets.push_back(std::make_unique<Target>());
        // The connector is a temporary that ends with this statement, while the emissions come
        // later, so the connection has to outlast it.
        SignalConnector(source, *targets.back()).Connect("Int", "Plain");
    }
    int value = 0;
    RunEmission(state, [&] { source.intSignal(++value); });
    benchmark::DoNotOptimize(targets.front()->sum);
}
// One and eight targets, to tell the fixed cost of an emission from the cost per slot.
BENCHMARK(BM_EmitIntToPlainSlots)->Arg(1)->Arg(8);

void BM_EmitIntToAdaptedSlot(benchmark::State& state)
{
    Source source;
    Target target;
    // $1 stands for the signal's argument and the quoted text is a constant: emitting 7 calls
    // "Labelled" with "text" and 7, which adds 11 to the sum.
    SignalConnector(source, target).Connect("Int", "Labelled('text',$1)");
    int value = 0;
    RunEmission(state, [&] { source.intSignal(++value); });
    benchmark::DoNotOptimize(target.sum);
}
BENCHMARK(BM_EmitIntToAdaptedSlot);

void BM_EmitText64ToAdaptedSlot(benchmark::State& state)
{
    Source source;
    Target target;
    SignalConnector(source, target).Connect("Text", "Labelled($1, 3)");
    // 64 characters exceed the inline buffer of the usual std::string implementations, so a copy
    // of the text made on the way would show up as an allocation. Each emission adds 64 + 3 = 67.
    const std::string text(64, 'x');
    RunEmission(state, [&] { source.textSignal(text); });
    benchmark::DoNotOptimize(target.sum);
}
BENCHMARK(BM_EmitText64ToAdaptedSlot);

void BM_GetExistingSlot(benchmark::State& state)
{
    Target target;
    const std::string name = "Labelled";
    SignalInfo info;
    // A first lookup outside the count fills info, so the counted calls overwrite a value that is
    // already there.
    target.GetSlot(name, info);
    state.counters["allocations"] = AllocationsPerCall([&] { target.GetSlot(name, info); });
    for (auto _ : state)
        benchmark::DoNotOptimize(target.GetSlot(name, info));
}
BENCHMARK(BM_GetExistingSlot);

// 5,000 connections by name, each with an argument list, onto fresh owners.
void BM_Connect5000WithArgumentLists(benchmark::State& state)
{
    constexpr int kConnections = 5000;
    // Built before the loop, so composing the names is not timed. Expression i names slot
    // "Labelled<i>", which spreads the connections over 5,000 different slots of one target.
    std::vector<std::string> expressions;
    for (int i = 0; i < kConnections; ++i)
        expressions.push_back("Labelled" + std::to_string(i) + "('text', $1)");
    for (auto _ : state) {
        // Registering 5,000 slots, and destroying them with their connections further down, is
        // kept out of the time. Fresh owners let each iteration start with no connections.
        state.PauseTiming();
        auto source = std::make_unique<Source>();
        auto target = std::make_unique<Target>(kConnections);
        state.ResumeTiming();
        SignalConnector connector(*source, *target);
        for (const std::string& expression : expressions)
            benchmark::DoNotOptimize(connector.Connect("Int", expression));
        state.PauseTiming();
        source.reset();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Connect5000WithArgumentLists)->Unit(benchmark::kMillisecond);

} // namespace
