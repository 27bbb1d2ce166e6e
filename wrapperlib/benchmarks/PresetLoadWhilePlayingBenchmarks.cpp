// Preset loads while the host plays, with the real engine at 48 kHz and
// 64-sample blocks paced in real time on an audio thread: the longest process
// call without loads and during asynchronous loads at 20 Hz, the time step 2
// holds the message thread, and the time from the last of ten rapid requests
// to its preset being current.
#include "log/CLog.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Preset/data/PresetData.h"
#include "PresetManager/PresetManager.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "../tests/NamedHostApplication.h"

#include "BenchmarkSmokeRun.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include "BuildTreePath.h"

namespace {

using namespace Steinberg;
using Ondrel::PresetData;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::PresetManager;
using Clock = std::chrono::steady_clock;

void OnMessageThread(const std::function<void()>& action)
{
    juce::MessageManager::getInstance()->callFunctionOnMessageThread(
        [](void* context) -> void* {
            (*static_cast<const std::function<void()>*>(context))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&action));
}

// Presets of this instrument whose preset parameters all differ from one to the next.
std::vector<std::string> WritePresets(const std::filesystem::path& folder, int count)
{
    const auto& descriptors = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->At(
        BaseController::kOwnInstrumentId);
    std::vector<std::string> paths;
    for (int n = 0; n < count; ++n) {
        PresetData record;
        record.id.name = "Load " + std::to_string(n);
        record.id.bank = "Bench";
        record.id.instrumentId = static_cast<int32_t>(BaseController::kOwnInstrumentId);
        record.id.instrumentVersion = "3.0.0.1";
        record.id.type = "Lead";
        record.id.subtype = "Solo Lead";
        for (const auto& descriptor : descriptors.GetVstDescriptors())
            if (descriptor.HasFlag(Ondrel::WrapperLib::ParamFlags::kSavedInPreset) && descriptor.mDefaultValue.IsFloat())
                record.parameters[descriptor.mName] = (n % 2 == 0) ? 0.25f : 0.75f;
        const std::string path = (folder / record.id.name).string();
        PresetData::WritePresetFile(path, record);
        paths.push_back(path);
    }
    return paths;
}

int64_t ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Context switches of the calling thread: those it asked for (a wait) and
// those the scheduler forced (another thread took its core).
std::pair<long, long> ThreadSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// The audio thread: blocks of 64 frames at the pace of 48 kHz, the longest call
// kept with what the thread did meanwhile: its own CPU time, and whether it
// waited or was preempted, so that a slow block tells work from scheduling.
class AudioThread {
public:
    // With `realTime` the thread asks for real-time scheduling first, as the
    // audio threads of hosts do; IsRealTime tells whether it got it.
    AudioThread(Vst::IAudioProcessor& processor, bool realTime) : mProcessor(processor)
    {
        mThread = std::thread([this, realTime] {
            if (realTime) {
                sched_param parameters{};
                parameters.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
                mRealTime.store(pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0);
            }
            mStarted.store(true);
            Run();
        });
        while (!mStarted.load())
            std::this_thread::yield();
    }
    bool IsRealTime() const { return mRealTime.load(); }
    ~AudioThread()
    {
        mStop.store(true);
        mThread.join();
    }
    struct Block {
        int64_t wallUs = 0;
        int64_t cpuUs = 0;
        long waits = 0;       // voluntary switches
        long preemptions = 0; // involuntary switches
    };
    // The longest process call since the last call, in microseconds.
    int64_t TakeLongest() { return TakeLongestBlock().wallUs; }
    // Only the audio thread writes the record; a take racing a new longest
    // block may mix two blocks' figures, which a benchmark report can bear.
    Block TakeLongestBlock()
    {
        Block block{mLongestWall.exchange(0), mLongestBlockCpu.load(), mLongestWaits.load(),
                    mLongestPreemptions.load()};
        return block;
    }
    // The longest CPU time of one process call since the last call, in microseconds.
    int64_t TakeLongestCpu() { return mLongestCpu.exchange(0); }
    // Calls over a millisecond during which the thread waited (a lock, a sleep).
    int64_t TakeSlowWaiting() { return mSlowWaiting.exchange(0); }
    // The calls longer than a millisecond since the last call.
    int64_t TakeSlow() { return mSlow.exchange(0); }

private:
    void Run()
    {
        std::vector<float> left(kFrames), right(kFrames);
        float* channels[2] = {left.data(), right.data()};
        Vst::AudioBusBuffers bus;
        bus.numChannels = 2;
        bus.channelBuffers32 = channels;
        Vst::ProcessData data{};
        data.numSamples = kFrames;
        data.numOutputs = 1;
        data.outputs = &bus;
        auto next = Clock::now();
        while (!mStop.load()) {
            const auto switchesBefore = ThreadSwitches();
            const int64_t cpuStart = ThreadCpuMicroseconds();
            const auto start = Clock::now();
            mProcessor.process(data);
            const int64_t took =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            const int64_t cpu = ThreadCpuMicroseconds() - cpuStart;
            const auto switchesAfter = ThreadSwitches();
            const Block block{took, cpu, switchesAfter.first - switchesBefore.first,
                              switchesAfter.second - switchesBefore.second};
            if (block.wallUs > mLongestWall.load()) {
                mLongestBlockCpu.store(block.cpuUs);
                mLongestWaits.store(block.waits);
                mLongestPreemptions.store(block.preemptions);
                mLongestWall.store(block.wallUs);
            }
            mLongestCpu.store(std::max(mLongestCpu.load(), cpu));
            if (took > 1000) {
                ++mSlow;
                if (block.waits > 0)
                    ++mSlowWaiting;
            }
            next += std::chrono::microseconds(1333);
            std::this_thread::sleep_until(next);
        }
    }

    static constexpr int32 kFrames = 64;
    Vst::IAudioProcessor& mProcessor;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mRealTime{false};
    std::atomic<int64_t> mLongestWall{0};
    std::atomic<int64_t> mLongestBlockCpu{0};
    std::atomic<long> mLongestWaits{0};
    std::atomic<long> mLongestPreemptions{0};
    std::atomic<int64_t> mLongestCpu{0};
    std::atomic<int64_t> mSlow{0};
    std::atomic<int64_t> mSlowWaiting{0};
    std::thread mThread;
};

class CurrentPresetWatch : public Ondrel::IPresetManager::IListener {
public:
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override { mChanged.store(Clock::now().time_since_epoch().count()); }
    std::atomic<Clock::rep> mChanged{0};
};

void PresetLoadWhilePlaying(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvex-load-benchmark-" + std::to_string(::getpid()));
    // A contents file of its own path is read afresh: the tables of an earlier read go first.
    CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::DestroyInstance();
    CSingleton<Ondrel::WrapperLib::ProcessorDescriptors>::DestroyInstance();
    std::filesystem::create_directories(folder / "Resources");
    std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE), folder / "Resources" / "Orvex V3.xml",
                               std::filesystem::copy_options::overwrite_existing);
    auto* resources = CSingleton<Ondrel::Resources>::GetInstance();
    resources->AddNewResourcesPath((folder / "Resources").string());
    resources->AddNewResourcesPath(
        std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)).parent_path().string());

    NamedHostApplication host(u"Orvex Playing Host");
    FUnknown* instance = BaseController::CreateInstance(nullptr);
    auto* controller = static_cast<BaseController*>(static_cast<Vst::IEditController*>(instance));
    controller->LoadDescriptionFiles("Orvex V3.so");
    if (controller->initialize(&host) != kResultOk || controller->GetPresetManager() == nullptr) {
        state.SkipWithError("the instrument did not start");
        instance->release();
        return;
    }
    CSingleton<CLog>::DestroyInstance(); // logging off, as in a release run
    auto* processor = static_cast<Vst::IAudioProcessor*>(controller);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 64, 48000.0};
    processor->setupProcessing(setup);
    controller->setActive(true);
    PresetManager& manager = *controller->GetPresetManager();
    CurrentPresetWatch watch;
    OnMessageThread([&] { manager.AddListener(&watch); });

    const int loads = BenchmarkFigure(200, 6);
    const std::vector<std::string> presets = WritePresets(folder, 10);
    const auto request = [&](const std::string& path) {
        Ondrel::PresetLoader::PresetToLoadInfo info;
        info.path = path;
        info.targetInstrumentId = static_cast<int32_t>(BaseController::kOwnInstrumentId);
        info.asynchronous = 1;
        OnMessageThread([&] { manager.LoadPresetFromInfo(info); });
    };
    // One run of the quiet period, the loads and the rapid requests; counter
    // names start with `prefix`.
    const auto measure = [&](bool realTime, const std::string& prefix) {
        AudioThread audio(*processor, realTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // settle
        audio.TakeLongestBlock();
        audio.TakeLongestCpu();
        audio.TakeSlow();
        audio.TakeSlowWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(BenchmarkFigure(10000, 100)));
        const AudioThread::Block quiet = audio.TakeLongestBlock();
        const int64_t quietCpu = audio.TakeLongestCpu();
        const int64_t quietSlow = audio.TakeSlow();
        audio.TakeSlowWaiting();

        // Every load's step 2 on the message thread.
        std::vector<int64_t> step2Wall;
        for (int n = 0; n < loads; ++n) {
            request(presets[static_cast<size_t>(n) % presets.size()]);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            step2Wall.push_back(manager.GetLastStep2Microseconds());
        }
        std::sort(step2Wall.begin(), step2Wall.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const AudioThread::Block loading = audio.TakeLongestBlock();
        const int64_t loadingCpu = audio.TakeLongestCpu();
        const int64_t loadingSlow = audio.TakeSlow();
        const int64_t loadingSlowWaiting = audio.TakeSlowWaiting();

        // Ten rapid requests, the last naming another preset than the current one:
        // how long until it is the current preset.
        std::vector<std::string> rapid(presets.begin() + 1, presets.end());
        rapid.push_back(presets.front());
        const std::string last = rapid.back();
        for (const std::string& path : rapid)
            request(path);
        const auto start = Clock::now();
        std::string current;
        while (Clock::now() - start < std::chrono::seconds(5)) {
            OnMessageThread([&] { current = manager.GetCurrentPresetPath(); });
            if (current == last && !manager.IsLoadInProgress())
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double lastToCurrent =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();

        const auto counter = [&](const std::string& name, double value) { state.counters[prefix + name] = value; };
        counter("process_max_quiet_us", static_cast<double>(quiet.wallUs));
        counter("process_max_loading_us", static_cast<double>(loading.wallUs));
        // The slowest block's own CPU time and switches: a long wall time with
        // little CPU and preemptions only is the scheduler, a wait is a lock.
        counter("slowest_loading_cpu_us", static_cast<double>(loading.cpuUs));
        counter("slowest_loading_waits", static_cast<double>(loading.waits));
        counter("slowest_loading_preemptions", static_cast<double>(loading.preemptions));
        counter("process_cpu_max_quiet_us", static_cast<double>(quietCpu));
        counter("process_cpu_max_loading_us", static_cast<double>(loadingCpu));
        counter("blocks_over_1ms_quiet", static_cast<double>(quietSlow));
        counter("blocks_over_1ms_loading", static_cast<double>(loadingSlow));
        counter("blocks_over_1ms_loading_waiting", static_cast<double>(loadingSlowWaiting));
        counter("step2_max_us", static_cast<double>(step2Wall.back()));
        counter("step2_median_us", static_cast<double>(step2Wall[step2Wall.size() / 2]));
        counter("last_of_10_to_current_ms", current == last ? lastToCurrent : -1.0);
        counter("audio_thread_realtime", audio.IsRealTime() ? 1 : 0);
    };
    for (auto _ : state) {
        // The audio thread at ordinary priority, sharing the processors with
        // everything else; then at real-time priority, as hosts run it.
        measure(false, "");
        measure(true, "rt_");
        state.counters["loads"] = loads;
    }

    OnMessageThread([&] { manager.RemoveListener(&watch); });
    controller->setActive(false);
    controller->terminate();
    instance->release();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(PresetLoadWhilePlaying)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
