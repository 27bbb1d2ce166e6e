// The cost of recording one parameter change into the undo history, which the
// setter pays for every accepted user change: a change built with its name, and
// the backward scan of the open transaction for a change of the same parameter.
#include "Undo/IUndoParamTarget.h"
#include "Undo/ParameterUndoableChange.h"
#include "Undo/UndoSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Ondrel::WrapperLib;

class SilentParams : public IUndoParamTarget {
public:
    void ApplyValueFromUndo(uint32_t, const ParamValue&) override {}
    ParamView ViewParam(uint32_t) const override { return {"Cutoff", nullptr, "Hz"}; }
    std::string HostDisplayText(uint32_t, float) const override { return "1000.0"; }
};

// The open transaction holds `range` changes of other parameters, and the
// recorded change folds into the newest or, scanning all of them, the oldest.
void RecordIntoTransaction(benchmark::State& state, bool mergesWithOldest)
{
    SilentParams params;
    int64_t now = 10'000'000'000;
    UndoSystem undo([&now] { return now; }, [](std::function<void()>) {});
    const auto held = static_cast<uint32_t>(state.range(0));
    const auto record = [&](uint32_t id, float value) {
        std::unique_ptr<UndoableChange> change = std::make_unique<ParameterUndoableChange>(
            id, ParamValue::FromFloat(0.0f), ParamValue::FromFloat(value), params);
        undo.AddChange(change);
    };
    undo.BeginTransaction("held", true);
    for (uint32_t id = 1; id <= held; ++id)
        record(id, 0.5f);
    float value = 0.1f;
    for (auto _ : state) {
        value = value > 0.9f ? 0.1f : value + 0.01f;
        record(mergesWithOldest ? 1 : held, value);
    }
    undo.EndTransaction(true);
    state.SetItemsProcessed(state.iterations());
}

void BM_UndoRecordMergeWithNewest(benchmark::State& state)
{
    RecordIntoTransaction(state, false);
}
void BM_UndoRecordMergeWithOldest(benchmark::State& state)
{
    RecordIntoTransaction(state, true);
}

// Every change 200 ms after the previous one: a new transaction each time, on
// a history that grows by one per iteration.
void BM_UndoRecordNewTransaction(benchmark::State& state)
{
    SilentParams params;
    int64_t now = 10'000'000'000;
    UndoSystem undo([&now] { return now; }, [](std::function<void()>) {});
    float value = 0.0f;
    for (auto _ : state) {
        now += 200'000'000;
        value = value > 0.9f ? 0.1f : value + 0.01f;
        std::unique_ptr<UndoableChange> change = std::make_unique<ParameterUndoableChange>(
            1, ParamValue::FromFloat(0.0f), ParamValue::FromFloat(value), params);
        undo.AddChange(change);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["history"] = static_cast<double>(undo.GetTransactionCount());
}

BENCHMARK(BM_UndoRecordNewTransaction);
BENCHMARK(BM_UndoRecordMergeWithNewest)->Arg(1)->Arg(64)->Arg(1024);
BENCHMARK(BM_UndoRecordMergeWithOldest)->Arg(1)->Arg(64)->Arg(1024);

} // namespace
