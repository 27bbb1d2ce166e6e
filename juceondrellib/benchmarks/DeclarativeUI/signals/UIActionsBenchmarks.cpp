// The signal and expression actions built from GUI XML: a "SignalAllInt"
// dispatcher to 16 targets, an "And" evaluation over 8 inputs, an expression
// of ten terms over five variables, a text template with five references,
// and the build of an actions node of 500 dispatchers with 4 targets each.
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"
#include "actions/params/Expression.h"
#include "actions/dispatch/SignalDispatcher.h"
#include "opengl/XvfbSupport.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// A target whose slots "Int" and "Void" only count.
class CountingTarget : public SmartComponent {
public:
    explicit CountingTarget(const std::string& title) : SmartComponent(title)
    {
        // Adds the value it receives, while "Void" adds one, so sum equals the number of calls for
        // "Void" alone.
        RegisterSlot<void(int)>("Int", e_void_int, [this](int value) { sum += value; });
        RegisterSlot<void()>("Void", e_void_void, [this] { ++sum; });
    }
    // The slots capture this and write to sum, so their connections end here, while the derived
    // part still exists, and not later in a base destructor.
    ~CountingTarget() override { EndSlotConnections(); }
    long sum = 0;
};

// A builder with `targets` counting targets "T0".. and the actions of one node.
class Bench {
public:
    explicit Bench(int targets)
    {
        OrvexTest::StartJuceOnce();
        // Keeps terminal output out of the measured times.
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
        for (int i = 0; i < targets; ++i) {
            const std::string title = "T" + std::to_string(i);
            mTargets.push_back(std::make_unique<CountingTarget>(title));
            // The builder gets a plain pointer under the title, and mTargets keeps the ownership.
            // The entry must exist before Build, whose target nodes name these titles.
            mBuilder.Shared().mComponents.emplace(title, mTargets.back().get());
        }
    }
    void Build(const std::string& actions)
    {
        // The wrapper gives the text one root, so several action nodes can be passed at once. The
        // document is stored because Build hands out its root node and the actions may go on using
        // it.
        mXml.emplace_back("<actions>" + actions + "</actions>");
        mBuilder.BuildActionsNode(mXml.back().Root());
    }
    template <class T>
    T& Action(const std::string& title)
    {
        // An unknown title makes at() throw, and an action of another type makes the cast throw,
        // so a mistake in a benchmark's XML stops it here.
        return dynamic_cast<T&>(*mBuilder.Shared().mActions.at(title));
    }
    template <typename Sig>
    const std::function<Sig>& Slot(Slots& owner, const std::string& name)
    {
        SignalInfo info;
        owner.GetSlot(name, info);
        // The value is kept so that the returned reference stays valid. A std::list does not move
        // its elements when it grows, so a reference from an earlier call survives later ones.
        mSlots.push_back(info.value);
        return *mSlots.back().Get<std::function<Sig>>();
    }
    std::size_t ActionCount() { return mBuilder.Shared().mActions.size(); }
    long Sum() const
    {
        long sum = 0;
        for (const auto& target : mTargets)
            sum += target->sum;
        return sum;
    }

private:
    // Declared first and so destroyed last: the builder, declared at the end, goes away while the
    // targets it points to still exist.
    std::list<std::unique_ptr<CountingTarget>> mTargets;
    std::list<OrvexTest::MutableXml> mXml;
    std::list<SignalValue> mSlots;
    OrvexTest::FakeBuilder mBuilder;
};

std::string Targets(int count, const char* slot)
{
    // Targets(2, "Int") gives nodes for T0 and T1, both with slot Int. The count should not exceed
    // the number of targets the Bench was made with, or the titles name no component.
    std::string children;
    for (int i = 0; i < count; ++i)
        children += "<target title='T" + std::to_string(i) + "' slot='" + slot + "'/>";
    return children;
}

void BM_SignalAllIntTo16Targets(benchmark::State& state)
{
    Bench bench(16);
    bench.Build("<signal_dispatcher title='d' slot_transfered='SignalAllInt'>" + Targets(16, "Int") +
                "</signal_dispatcher>");
    // Looked up once outside the loop, so an iteration is one call that reaches 16 slots.
    const auto& signalAll = bench.Slot<void(int)>(bench.Action<SignalDispatcher>("d"), "SignalAllInt");
    int value = 0;
    for (auto _ : state)
        signalAll(++value);
    benchmark::DoNotOptimize(bench.Sum());
}
BENCHMARK(BM_SignalAllIntTo16Targets);

// Input 0 toggles while the seven others stay on: every call changes the result.
void BM_AndOver8Inputs(benchmark::State& state)
{
    Bench bench(1);
    bench.Build("<signal_dispatcher title='d' slot_transfered='And' nb-generated-slots='8'>" + Targets(1, "Int") +
                "</signal_dispatcher>");
    auto& dispatcher = bench.Action<SignalDispatcher>("d");
    // Sets inputs 1 to 7 on and leaves "And_0" to the loop; were one of them off, the result would
    // stay 0 whatever input 0 does.
    for (int k = 1; k < 8; ++k)
        bench.Slot<void(int)>(dispatcher, "And_" + std::to_string(k))(1);
    const auto& first = bench.Slot<void(int)>(dispatcher, "And_0");
    // The XOR yields 1, 0, 1, 0 and so on. With the other inputs at 1, the result follows input 0
    // exactly.
    int value = 0;
    for (auto _ : state)
        first(value ^= 1);
    benchmark::DoNotOptimize(bench.Sum());
}
BENCHMARK(BM_AndOver8Inputs);

void RunExpression(benchmark::State& state, const std::string& node)
{
    // No targets are needed, since the expression is evaluated without being connected to one. The
    // node must carry the title "e", by which it is looked up below.
    Bench bench(0);
    bench.Build(node);
    auto& expression = bench.Action<Expression>("e");
    // Called by hand because just the actions node is built here, not a whole GUI; it has to come
    // before the first evaluation.
    expression.onAllGUILoaded();
    const auto& evaluate = bench.Slot<void()>(expression, "Evaluate");
    for (auto _ : state)
        evaluate();
}

void BM_ExpressionTenTermsFiveVariables(benchmark::State& state)
{
    // The defaults give each variable a value with nothing connected: b * c is 2 * 3 = 6 and d / e
    // is 4 / 5 = 0.8. The variable e is separate from the title "e" of the expression itself.
    RunExpression(state, "<expression title='e' type='double' "
                         "evaluate='a + b * c - d / e + a * 2 - b + c * d - e % 3 + (a M b) + 1'>"
                         "<a type='double' default='1.5'/><b type='double' default='2'/><c type='double' default='3'/>"
                         "<d type='double' default='4'/><e type='double' default='5'/></expression>");
}
BENCHMARK(BM_ExpressionTenTermsFiveVariables);

void BM_StringTemplateFiveReferences(benchmark::State& state)
{
    // The defaults fill the five references, so the text comes out as "Bank / Lead / Bright / Saw
    // / Init" on each evaluation.
    RunExpression(state, "<expression title='e' type='string' evaluate='${a} / ${b} / ${c} / ${d} / ${e}'>"
                         "<a default='Bank'/><b default='Lead'/><c default='Bright'/><d default='Saw'/>"
                         "<e default='Init'/></expression>");
}
BENCHMARK(BM_StringTemplateFiveReferences);

void BM_Build500DispatchersWith4Targets(benchmark::State& state)
{
    // Composed once before the loop. Even numbers give "SignalAllInt" and odd ones
    // "TransfertIntToChildren", 250 of each, and all 2,000 target nodes share the same four
    // components.
    std::string actions;
    for (int i = 0; i < 500; ++i)
        actions += "<signal_dispatcher title='d" + std::to_string(i) + "' slot_transfered='" +
                   (i % 2 == 0 ? "SignalAllInt" : "TransfertIntToChildren") + "'>" + Targets(4, "Int") +
                   "</signal_dispatcher>";
    // Only the build of the actions node is timed.
    for (auto _ : state) {
        // A new Bench for each iteration, because the titles d0 to d499 would already be taken in
        // a used one.
        state.PauseTiming();
        auto bench = std::make_unique<Bench>(4);
        state.ResumeTiming();
        bench->Build(actions);
        state.PauseTiming();
        // Read from the builder's map after the build, so the report shows how many actions were
        // really made.
        state.counters["actions"] = static_cast<double>(bench->ActionCount());
        // Destroyed while the timer is paused, so taking down the actions is not counted as
        // building them.
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Build500DispatchersWith4Targets)->Unit(benchmark::kMillisecond);

} // namespace
