// The controller's process call with the real engine and eight held notes
// (polyphonic, eight voices), at three host block sizes: the audio thread's CPU
// time per second of audio, as a fraction of real time ("rt_fraction").
#include "log/CLog.h"
#include "Params/InstrumentParamDescArray.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include "BenchmarkSmokeRun.h"
#include "NamedHostApplication.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>
#include "BuildTreePath.h"

namespace {

using namespace Steinberg;

// Note-ons in the first block only.
class ChordEvents : public Vst::IEventList {
public:
    // Offers no further interface; the result is cleared so that the caller is not left with a
    // stale pointer.
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // The count is fixed because the object lives on the benchmark's stack: a release must not
    // delete it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    // Once mPending is off the list reads as empty, so the same object can be handed over with
    // every block.
    int32 PLUGIN_API getEventCount() override { return mPending ? static_cast<int32>(mNotes.size()) : 0; }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& e) override
    {
        if (!mPending || index < 0 || index >= static_cast<int32>(mNotes.size()))
            return kInvalidArgument;
        // Clearing the event first puts the note at sample offset 0, on channel 0 and without
        // detuning.
        e = {};
        e.type = Vst::Event::kNoteOnEvent;
        e.noteOn.pitch = mNotes[static_cast<size_t>(index)];
        e.noteOn.velocity = 0.8f;
        // In VST 3 a note id of -1 means that the host gives none.
        e.noteOn.noteId = -1;
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event&) override { return kResultOk; }

    // As many notes as the voices asked for below. No note-off is ever sent, so the chord is held
    // through all the measured blocks.
    std::vector<int16> mNotes = {48, 52, 55, 60, 64, 67, 71, 72};
    bool mPending = true;
};

// One value per parameter at the block's first frame, in the first block only.
class FirstBlockChanges : public Vst::IParameterChanges {
public:
    class Queue : public Vst::IParamValueQueue {
    public:
        Queue(Vst::ParamID id, double value) : mId(id), mValue(value) {}
        tresult PLUGIN_API queryInterface(const TUID, void** obj) override
        {
            *obj = nullptr;
            return kNoInterface;
        }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
        Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
        // Just one point, index 0 at offset 0: the value holds from the first frame of the block.
        int32 PLUGIN_API getPointCount() override { return 1; }
        tresult PLUGIN_API getPoint(int32 index, int32& offset, Vst::ParamValue& value) override
        {
            if (index != 0)
                return kInvalidArgument;
            offset = 0;
            value = mValue;
            return kResultOk;
        }
        tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }

    private:
        Vst::ParamID mId;
        double mValue;
    };

    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getParameterCount() override { return mPending ? static_cast<int32>(mQueues.size()) : 0; }
    // Hands out pointers into mQueues, so the vector must not grow while a process call may hold
    // one; it is filled before the first call.
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return mPending && index >= 0 && index < static_cast<int32>(mQueues.size()) ? &mQueues[static_cast<size_t>(index)]
                                                                                     : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override { return nullptr; }

    std::vector<Queue> mQueues;
    bool mPending = true;
};

// CPU time of the calling thread alone: time spent waiting, or used by other threads, is not in
// it. 2 s and 500000000 ns give 2.5.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1.0e-9 * static_cast<double>(now.tv_nsec);
}

void ControllerProcess(benchmark::State& state)
{
    const auto frames = static_cast<int32>(state.range(0));
    constexpr double kRate = 48000.0;
    // A resources folder of its own with the contents file; the engine beside it.
    // One per process (runs in other checkouts may share /tmp), removed at exit.
    struct ScratchFolder {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("orvex-process-benchmark-" + std::to_string(::getpid()));
        ~ScratchFolder()
        {
            // With an error code remove_all reports a failure instead of throwing, which in a
            // destructor would end the process.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    // Static, because this function runs at least once for each block size: the folder stays until
    // the process exits, and the calls below accept a folder and a file that are already there.
    static const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE), folder / "Orvex V3.xml",
                               std::filesystem::copy_options::overwrite_existing);
    auto* resources = CSingleton<Ondrel::Resources>::GetInstance();
    resources->AddNewResourcesPath(folder.string());
    resources->AddNewResourcesPath(
        std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)).parent_path().string());

    NamedHostApplication host(u"Orvex Benchmark Host");
    FUnknown* instance = Ondrel::WrapperLib::BaseController::CreateInstance(nullptr);
    // The controller has FUnknown as a base through more than one interface, so a direct cast down
    // would be ambiguous; this one goes by way of IEditController and relies on CreateInstance
    // answering that interface's FUnknown.
    auto* controller = static_cast<Ondrel::WrapperLib::BaseController*>(static_cast<Vst::IEditController*>(instance));
    controller->LoadDescriptionFiles("Orvex V3.so");
    if (controller->initialize(&host) != kResultOk) {
        state.SkipWithError("the instrument did not start");
        instance->release();
        return;
    }
    CSingleton<CLog>::DestroyInstance(); // logging off, as in a release run
    auto* processor = static_cast<Vst::IAudioProcessor*>(controller);
    // The largest block announced is the size every call then uses. VST 3 wants the setup made
    // while the component is inactive, so it comes before setActive(true).
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, frames, kRate};
    processor->setupProcessing(setup);
    controller->setActive(true);

    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    float* channels[2] = {left.data(), right.data()};
    Vst::AudioBusBuffers bus;
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;
    // The default patch plays monophonic: the host switches to polyphonic with
    // eight voices (item 7 of the ten-item list) before the chord.
    FirstBlockChanges changes;
    const auto* table = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    const uint32_t instrument = Ondrel::WrapperLib::BaseController::kOwnInstrumentId;
    const auto mode = table->FindParamIdByName(instrument, "MONO_UNI_POLY");
    const auto voices = table->FindParamIdByName(instrument, "NBR_VOICES");
    if (!mode || !voices) {
        state.SkipWithError("the voice parameters are missing");
        instance->release();
        return;
    }
    changes.mQueues.emplace_back(*mode, 0.0);
    // A list position is normalized over the number of steps, one less than the items: 7 of 0 to 9
    // is 7/9, about 0.778.
    changes.mQueues.emplace_back(*voices, 7.0 / 9.0);
    ChordEvents events;
    // The first block carries the parameter changes without notes, so the switch to polyphonic is
    // made one block before the chord arrives.
    events.mPending = false;
    Vst::ProcessData data{};
    data.numSamples = frames;
    data.numOutputs = 1;
    data.outputs = &bus;
    // The data holds pointers to both lists, so turning their mPending flags on and off changes
    // what the next call sees without touching the data again.
    data.inputEvents = &events;
    data.inputParameterChanges = &changes;
    processor->process(data);
    changes.mPending = false;
    events.mPending = true;
    // Warm-up: the eight voices start and settle.
    for (int block = 0; block < 48000 / frames + 1; ++block) {
        // Plays at least one second: 1501 blocks of 32 frames, 94 of 512 or 12 of 4096. Only the
        // first of them delivers the note-ons; left pending, the chord would be struck again in
        // every block.
        processor->process(data);
        events.mPending = false;
    }

    double cpu = 0.0;
    int64_t blocks = 0;
    for (auto _ : state) {
        // The clock is read right around the call, so the loop's own work stays out of the two
        // counters.
        const double start = ThreadCpuSeconds();
        processor->process(data);
        cpu += ThreadCpuSeconds() - start;
        ++blocks;
        benchmark::DoNotOptimize(left.data());
    }
    // For example 93750 blocks of 512 frames are 1000 s of audio; 20 s of CPU time for them gives
    // an rt_fraction of 0.02, or 20 ms per second of audio.
    const double audioSeconds = static_cast<double>(blocks) * frames / kRate;
    state.counters["rt_fraction"] = audioSeconds > 0.0 ? cpu / audioSeconds : 0.0;
    state.counters["cpu_ms_per_audio_s"] = audioSeconds > 0.0 ? 1000.0 * cpu / audioSeconds : 0.0;

    // Undoes the start in reverse: deactivated, then terminated, and the reference released last,
    // as the controller pointer is of no use after it.
    controller->setActive(false);
    controller->terminate();
    instance->release();
}
// The argument is the block size in frames: at 48 kHz about 0.67 ms, 10.7 ms and 85.3 ms of audio
// per call.
BENCHMARK(ControllerProcess)->Arg(32)->Arg(512)->Arg(4096)->MinTime(BenchmarkFigure(2.0, 0.001));

} // namespace
