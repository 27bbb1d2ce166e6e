// The plug-ins mixer with one slot holding the real engine: time per frame
// against the real-time budget, at host blocks of 64, 512 and 4096 frames.
#include "../tests/HostProcessDataFakes.h"
#include "../tests/ProcessHostFakes.h"

#include "OndrelProcessor/plugins/MixState.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"

#include "log/CLog.h"

#include <IProcessor.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace Ondrel::WrapperLib;

constexpr float kSampleRate = 44100.0f;
constexpr uint32_t kInstrument = 5;
constexpr uint32_t kKeyboardTriggerParameter = 126;

// The engine is built into <build>/lib; this executable into <build>/wrapperlib.
std::filesystem::path EngineLibrary()
{
    // Starting from the running executable makes the result independent of the working directory:
    // <build>/wrapperlib/x leads to <build>/lib. It relies on Linux's /proc, and read_symlink
    // throws if the link can't be read.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib" /
           "libOrvexProcessor.engine";
}

// A plug-in instance's processor host with the real engine in slot 0, a held
// chord and the default patch.
struct RealEngineMixer {
    // On failure this returns early with ready false and mixer still null, so callers must check
    // ready before they touch the mixer.
    RealEngineMixer()
    {
        CSingleton<InstrumentParamDescArray>::GetInstance()->At(kInstrument);
        CSingleton<ProcessorDescriptors>::DestroyInstance();
        CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor(EngineLibrary().string(), "Orvex", true);
        // The order matters: each step runs only if the one before succeeded, and the slot handler
        // is tested for null before it is used.
        ready = plugIns.Init(&controller, nullptr) && plugIns.LoadPlugInsFactories() &&
                plugIns.GetSlotHandler(0) != nullptr && plugIns.GetSlotHandler(0)->IsInitialised();
        if (!ready)
            return;
        dataManager.SetUp(&controller, &plugIns);
        mixer = std::make_unique<PlugInsMixer>(plugIns, dataManager);
        mixer->SetSampleRate(std::nullopt, kSampleRate);
        Ondrel::Processor::IProcessor& engine = *plugIns.GetSlotHandler(0)->GetProcessor();
        engine.SetState(nullptr, 0);
        engine.SetParameterValue(kKeyboardTriggerParameter, 1.0f);
        mixer->SetProcessing(true);
        mix.SetFadeSteps(kSampleRate);
    }
    ~RealEngineMixer()
    {
        // The mixer was built on plugIns and dataManager, so it goes first, while both still
        // exist.
        mixer.reset();
        CSingleton<ProcessorDescriptors>::DestroyInstance();
    }

    // Declared first and therefore destroyed last, because the two managers below are given its
    // address.
    FakeProcessHostController controller{kInstrument};
    ProcessDataManager dataManager;
    PlugInsManager plugIns;
    std::unique_ptr<PlugInsMixer> mixer;
    MixState mix;
    bool ready = false;
};

void MixerWithRealEngine(benchmark::State& state)
{
    if (!std::filesystem::exists(EngineLibrary())) {
        state.SkipWithError("engine library not built");
        return;
    }
    RealEngineMixer host;
    if (!host.ready) {
        state.SkipWithError("the engine could not be put into slot 0");
        return;
    }
    const auto frames = static_cast<int32_t>(state.range(0));
    FakeHostBlock block(frames);
    for (const int16_t note : {48, 55, 60, 64})
        block.events.AddNoteOn(0, note, 0.8f);
    // This untimed block delivers the note-ons. The events are then cleared so that later blocks
    // don't start the notes again, and as no note-off is sent the chord stays held.
    host.mixer->Process(block.data, host.mix);
    block.events.mEvents.clear();
    for (auto _ : state) {
        host.mixer->Process(block.data, host.mix);
        benchmark::DoNotOptimize(block.left.data());
    }
    const double framesDone = static_cast<double>(state.iterations()) * frames;
    // Seconds per frame, and the share of the real-time budget (processing
    // time over the audio's duration, 0.01 = 1 %).
    state.counters["time_per_frame"] =
        benchmark::Counter(framesDone, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // An inverted rate is elapsed time divided by the value. For 1000 blocks of 512 frames the
    // value is 512000 / 44100 = 11.61 s of audio, so 0.1161 s of processing gives 0.01.
    state.counters["budget_share"] =
        benchmark::Counter(framesDone / kSampleRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<int64_t>(framesDone));
}
// At 44100 Hz these blocks last about 1.45, 11.6 and 92.9 ms, the time available for one call.
BENCHMARK(MixerWithRealEngine)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace
