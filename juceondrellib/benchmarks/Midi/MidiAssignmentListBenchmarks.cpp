// The MIDI assignment list: rebuilding every row of a configuration of 128
// assignments (512 cells), and one new assignment that appends a row.
#include "Midi/BasicMidiAssignmentManager.h"
#include "Midi/MidiAssignmentResultList.h"
#include "opengl/XvfbSupport.h"

#include "BenchParameterController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

// Gives each parameter an identity the list can show and look up: id 7 is named "Param 7" and
// reports 7 as its bound parameter.
class BenchController : public OrvexBench::BenchParameterController {
public:
    explicit BenchController(int id) : BenchParameterController("Param " + std::to_string(id)), mId(id) {}
    uint32_t GetBoundParamId() const override { return static_cast<uint32_t>(mId); }

private:
    int mId;
};

// Each request yields a new controller for the id asked for. The generator keeps no pointer to it
// and ignores the component and the view it is given.
class BenchGenerator : public DeclarativeUI::IParameterControllerGenerator {
public:
    DeclarativeUI::IParameterController* CreateParameterController(int id, DeclarativeUI::SmartComponent*,
                                                                   DeclarativeUI::IViewControlled*) override
    {
        return new BenchController(id);
    }
    void RebindParameterController(DeclarativeUI::IParameterController*, int) override {}
};

// A list of 300 x 400 over a store whose working configuration holds count assignments (8 channels x 16 controllers).
struct ListBench {
    explicit ListBench(int count)
    {
        // The store and the generator already exist here as members, but the list is a component
        // and so is only made after JUCE has started.
        OrvexTest::StartJuceOnce();
        SResultListInfos style;
        style.fontName = "DejaVu Sans";
        style.fontSize = 0.04f;
        style.rowHeight = 20.0f;
        MidiAssignmentListStyle listStyle;
        listStyle.sliderMargin = 4;
        listStyle.textColour = juce::Colours::white;
        list = std::make_unique<MidiAssignmentResultList>("Midi List", style, nullptr, &store, &generator, listStyle);
        list->setSize(300, 400);
        MidiAssignmentConfig& config = store.GetWorkingConfig(false);
        // Entry i goes to controller i % 16 on channel i / 16 and drives parameter i: entry 17 is
        // controller 1 on channel 1. With 128 entries, channels 0 to 7 are filled. Both benchmarks
        // call RebuildRows afterwards to turn the entries into rows.
        for (int i = 0; i < count; ++i)
            config.AddCCAssignment(i % 16, i / 16, i, false, false);
    }
    // The list was given the addresses of store and generator, so it has to go before them. The
    // order of the members ensures the same, as list is declared last.
    ~ListBench() { list.reset(); }

    BasicMidiAssignmentManager store;
    BenchGenerator generator;
    std::unique_ptr<MidiAssignmentResultList> list;
};

void BM_MidiAssignmentList_RebuildRows128(benchmark::State& state)
{
    ListBench bench(128);
    for (auto _ : state) {
        bench.list->RebuildRows();
        benchmark::DoNotOptimize(bench.list->GetRowCount());
    }
    state.counters["rows"] = bench.list->GetRowCount();
}
BENCHMARK(BM_MidiAssignmentList_RebuildRows128)->Unit(benchmark::kMillisecond);

// The calling thread's processor time in seconds.
double ThreadCpuSeconds()
{
    // This clock advances only while the calling thread runs, so only the difference between two
    // readings on one thread is meaningful.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_MidiAssignmentList_AssignmentAppendsOneRow(benchmark::State& state)
{
    ListBench bench(128);
    // Without this first rebuild, the first timed step would not start from the 128 rows that
    // later steps start from.
    bench.list->RebuildRows();
    int next = 0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        // Controllers 20 to 119 on channels 9 to 15 never meet the 128 entries already there,
        // which use controllers 0 to 15 on channels 0 to 7. Step 0 takes controller 20 on channel
        // 9, and step 100 takes controller 20 on channel 10.
        const int controller = 20 + next % 100;
        const int channel = 9 + (next / 100) % 7;
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        bench.store.SetMIDICCAssigned(static_cast<unsigned>(1000 + next), controller, channel, false, true);
        // With UseManualTime the library reports only the time passed in here, so each pass must
        // set it, and the clean-up below stays out of the result.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        // Back to 128 rows (untimed) so that every step appends to the same list.
        bench.store.SetMIDICCAssigned(static_cast<unsigned>(1000 + next), -1, -1, false, true);
        bench.list->RebuildRows();
        ++next;
    }
    state.counters["rows"] = bench.list->GetRowCount();
    // The CPU column also counts the untimed rebuilds: this is the append's own.
    state.counters["append_cpu_us"] = next > 0 ? cpuSeconds * 1e6 / next : 0.0;
}
BENCHMARK(BM_MidiAssignmentList_AssignmentAppendsOneRow)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
