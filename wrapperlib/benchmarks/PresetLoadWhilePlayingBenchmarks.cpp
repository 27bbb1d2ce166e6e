// Preset loads while the host plays, with the real engine at 48 kHz and
// 64-sample blocks paced in real time on an audio thread: the longest process
// call without loads and during asynchronous loads at 20 Hz, the time step 2
// holds the message thread, and the time from the last of ten rapid requests
// to its preset being current.
#include "CLog.h"
#include "OndrelProcessor/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Preset/PresetData.h"
#include "PresetManager/PresetManager.h"
#include "Resources.h"
#include "VST3/BaseController.h"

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
#include <vector>

#include <unistd.h>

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

// The audio thread: blocks of 64 frames at the pace of 48 kHz, the longest call kept.
class AudioThread {
public:
    explicit AudioThread(Vst::IAudioProcessor& processor) : mProcessor(processor)
    {
        mThread = std::thread([this] { Run(); });
    }
    ~AudioThread()
    {
        mStop.store(true);
        mThread.join();
    }
    // The longest process call since the last call, in microseconds.
    int64_t TakeLongest() { return mLongest.exchange(0); }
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
            const auto start = Clock::now();
            mProcessor.process(data);
            const int64_t took =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            mLongest.store(std::max(mLongest.load(), took));
            if (took > 1000)
                ++mSlow;
            next += std::chrono::microseconds(1333);
            std::this_thread::sleep_until(next);
        }
    }

    static constexpr int32 kFrames = 64;
    Vst::IAudioProcessor& mProcessor;
    std::atomic<bool> mStop{false};
    std::atomic<int64_t> mLongest{0};
    std::atomic<int64_t> mSlow{0};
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
    std::filesystem::copy_file(ORVEX_CONTENTS_FILE, folder / "Resources" / "Orvex V3.xml",
                               std::filesystem::copy_options::overwrite_existing);
    auto* resources = CSingleton<Ondrel::Resources>::GetInstance();
    resources->AddNewResourcesPath((folder / "Resources").string());
    resources->AddNewResourcesPath(std::filesystem::path(ORVEX_ENGINE_LIBRARY).parent_path().string());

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
    for (auto _ : state) {
        AudioThread audio(*processor);
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // settle
        audio.TakeLongest();
        audio.TakeSlow();
        std::this_thread::sleep_for(std::chrono::milliseconds(BenchmarkFigure(10000, 100)));
        const int64_t quiet = audio.TakeLongest();
        const int64_t quietSlow = audio.TakeSlow();

        int64_t longestStep2 = 0;
        for (int n = 0; n < loads; ++n) {
            request(presets[static_cast<size_t>(n) % presets.size()]);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            longestStep2 = std::max(longestStep2, manager.GetLastStep2Microseconds());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int64_t loading = audio.TakeLongest();
        const int64_t loadingSlow = audio.TakeSlow();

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

        state.counters["process_max_quiet_us"] = static_cast<double>(quiet);
        state.counters["process_max_loading_us"] = static_cast<double>(loading);
        state.counters["blocks_over_1ms_quiet"] = static_cast<double>(quietSlow);
        state.counters["blocks_over_1ms_loading"] = static_cast<double>(loadingSlow);
        state.counters["step2_max_us"] = static_cast<double>(longestStep2);
        state.counters["last_of_10_to_current_ms"] = current == last ? lastToCurrent : -1.0;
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
