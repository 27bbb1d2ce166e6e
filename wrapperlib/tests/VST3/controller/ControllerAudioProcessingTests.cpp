// The controller's audio side with the real engine: buses, set-up, rendering
// a note, the engine's sample-rate range, silencing, note activity, latency
// and the output clipper.
#include "ControllerAudioTestSupport.h"
#include "ScopedWorkingFolder.h"

#include "Params/ParamIds.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "Performance/PerformanceManagerImpl.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "VST3/host/OutputSoftClipper.h"

#include "pluginterfaces/base/ustring.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <chrono>
#include <string>
#include <thread>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ControllerAudioPath;
using Ondrel::WrapperLib::OutputSoftClipper;
using Ondrel::WrapperLib::ParamValue;

namespace {

using ControllerAudio = ControllerAudioFixture;

TEST(OutputSoftClipper, KneeAndCeiling)
{
    struct Case {
        float in;
        float out;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{2.5f, 2.5f}, Case{-2.5f, -2.5f},
                          Case{3.0f, 2.9594582f}, Case{-3.0f, -2.9594582f}, Case{6.0f, 3.9810717f},
                          Case{-6.0f, -3.9810717f}, Case{1.0e6f, 3.9810717f}, Case{5.4502573f, 3.9810717f}})
        EXPECT_NEAR(OutputSoftClipper::Clip(c.in), c.out, 2.0e-6f) << c.in;
    // Continuous and rising over the whole knee, never above the ceiling.
    float previous = OutputSoftClipper::Clip(2.4f);
    for (float x = 2.4f; x < 6.0f; x += 0.001f) {
        const float y = OutputSoftClipper::Clip(x);
        EXPECT_GE(y, previous - 1.0e-6f) << x;
        EXPECT_LE(y - previous, 0.0011f) << x;
        EXPECT_LE(y, OutputSoftClipper::kCeiling) << x;
        previous = y;
    }
}

TEST(OutputSoftClipper, ChannelsOfEveryBusInPlace)
{
    // Odd lengths exercise the groups of four and the rest one by one.
    std::vector<float> samples = {0.5f, 3.0f, -6.0f, 1.0f, 2.6f, -3.0f, 10.0f};
    OutputSoftClipper::ClipChannel(samples.data(), static_cast<int32_t>(samples.size()));
    const std::vector<float> expected = {0.5f, OutputSoftClipper::Clip(3.0f), -3.9810717f, 1.0f,
                                         OutputSoftClipper::Clip(2.6f), OutputSoftClipper::Clip(-3.0f), 3.9810717f};
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_FLOAT_EQ(samples[i], expected[i]) << i;
}

TEST(OutputSoftClipper, NonFiniteSamplesLeaveFinite)
{
    // A NaN among quiet samples (in a group of four and in the rest) leaves as silence, an infinity
    // at the ceiling; the samples beside them are kept as they are.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> samples = {0.1f, nan, 0.2f, -0.3f, -nan, inf, -inf, 0.4f, nan};
    OutputSoftClipper::ClipChannel(samples.data(), static_cast<int32_t>(samples.size()));
    const std::vector<float> expected = {0.1f, 0.0f, 0.2f, -0.3f, 0.0f, 3.9810717f, -3.9810717f, 0.4f, 0.0f};
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(samples[i], expected[i]) << i;
    EXPECT_EQ(OutputSoftClipper::Clip(nan), 0.0f);
    // A block as the host passes it: runs of sixteen quiet samples are left as they are, a run
    // holding a loud sample or a NaN is clipped whole, the rest one by one.
    std::vector<float> block(37);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = 0.01f * static_cast<float>(i) - 0.1f;
    block[5] = 4.0f;
    block[21] = nan;
    block[35] = -inf;
    std::vector<float> clipped = block;
    OutputSoftClipper::ClipChannel(clipped.data(), static_cast<int32_t>(clipped.size()));
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_EQ(clipped[i], OutputSoftClipper::Clip(block[i])) << i;
    EXPECT_EQ(clipped[21], 0.0f);
    // Every float below the knee leaves bit for bit, the sign of zero included.
    for (const float x : {-0.0f, 1.0e-30f, -2.5118864f, 2.5118864f})
        EXPECT_EQ(std::signbit(OutputSoftClipper::Clip(x)), std::signbit(x)) << x;
}

TEST(ControllerAudioPath, InPlaceInputIsCopiedBeforeTheEngineWritesAndRestoredAfter)
{
    std::atomic<uint32_t> inputPending{0};
    ControllerAudioPath path(inputPending);
    path.SizeInputCopies(4);
    std::vector<float> shared = {1, 2, 3, 4};
    std::vector<float> otherInput = {5, 6, 7, 8};
    std::vector<float> otherOutput(4);
    float* inputs[2] = {shared.data(), otherInput.data()};
    float* outputs[2] = {shared.data(), otherOutput.data()};
    Vst::AudioBusBuffers in;
    in.numChannels = 2;
    in.channelBuffers32 = inputs;
    Vst::AudioBusBuffers out;
    out.numChannels = 2;
    out.channelBuffers32 = outputs;
    Vst::ProcessData data{};
    data.numSamples = 4;
    data.numInputs = 1;
    data.inputs = &in;
    data.numOutputs = 1;
    data.outputs = &out;

    ASSERT_TRUE(path.ProtectInputs(data));
    float* const* seen = in.channelBuffers32;
    EXPECT_NE(seen, inputs);
    EXPECT_NE(seen[0], shared.data()) << "the in-place channel is a copy";
    EXPECT_EQ(seen[1], otherInput.data()) << "a separate channel is passed as it is";
    std::fill(shared.begin(), shared.end(), 0.0f); // the engine writes its output
    EXPECT_EQ(std::vector<float>(seen[0], seen[0] + 4), (std::vector<float>{1, 2, 3, 4}));
    path.RestoreInputs(data);
    EXPECT_EQ(in.channelBuffers32, inputs);

    // A block longer than the set-up announced is passed as the host gave it.
    data.numSamples = 5;
    EXPECT_FALSE(path.ProtectInputs(data));
    EXPECT_EQ(in.channelBuffers32, inputs);
    data.numSamples = 4;

    // Three input channels pass unprotected.
    float* three[3] = {shared.data(), otherInput.data(), otherOutput.data()};
    in.numChannels = 3;
    in.channelBuffers32 = three;
    EXPECT_FALSE(path.ProtectInputs(data));
    EXPECT_EQ(in.channelBuffers32, three);
}

TEST(ControllerAudioPath, RateSupportChangesReportOnlyTheDrop)
{
    std::atomic<uint32_t> inputPending{0};
    ControllerAudioPath path(inputPending);
    path.SetSampleRateRange(44100.0f, 96000.0f);
    EXPECT_FALSE(path.UpdateSampleRateSupport(48000.0f));
    EXPECT_TRUE(path.UpdateSampleRateSupport(192000.0f)) << "supported -> unsupported";
    EXPECT_FALSE(path.UpdateSampleRateSupport(22050.0f)) << "still unsupported: no second report";
    EXPECT_FALSE(path.IsSampleRateSupported());
    EXPECT_FLOAT_EQ(path.ClampSampleRate(192000.0f), 96000.0f);
    EXPECT_FLOAT_EQ(path.ClampSampleRate(22050.0f), 44100.0f);
    EXPECT_FALSE(path.UpdateSampleRateSupport(44100.0f));
    EXPECT_TRUE(path.IsSampleRateSupported());
}

TEST_F(ControllerAudio, BusesAndTheArrangementsAndSampleSizesTheyAccept)
{
    Vst::IComponent* component = static_cast<Vst::IComponent*>(Controller());
    ASSERT_EQ(component->getBusCount(Vst::kAudio, Vst::kOutput), 1);
    ASSERT_EQ(component->getBusCount(Vst::kEvent, Vst::kInput), 1);
    ASSERT_EQ(component->getBusCount(Vst::kAudio, Vst::kInput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kEvent, Vst::kOutput), 0);
    Vst::BusInfo info{};
    ASSERT_EQ(component->getBusInfo(Vst::kAudio, Vst::kOutput, 0, info), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), u"Stereo Out");
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, Vst::kMain);
    // The engine's side-chain input count (2) gives an auxiliary stereo input.
    ASSERT_EQ(component->getBusInfo(Vst::kAudio, Vst::kInput, 0, info), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), u"Sidechain");
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, Vst::kAux);
    EXPECT_EQ(info.flags & Vst::BusInfo::kDefaultActive, Vst::BusInfo::kDefaultActive);
    ASSERT_EQ(component->getBusInfo(Vst::kEvent, Vst::kInput, 0, info), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), u"Midi In");
    EXPECT_EQ(info.channelCount, 16);

    struct Case {
        std::vector<Vst::SpeakerArrangement> ins;
        std::vector<Vst::SpeakerArrangement> outs;
        tresult expected;
    };
    const std::vector<Case> cases = {
        {{}, {Vst::SpeakerArr::kStereo}, kResultTrue},
        {{}, {Vst::SpeakerArr::kMono}, kResultFalse},
        {{}, {Vst::SpeakerArr::kEmpty}, kResultFalse},
        {{}, {Vst::SpeakerArr::k51}, kResultFalse},
        {{Vst::SpeakerArr::kStereo}, {Vst::SpeakerArr::kStereo}, kResultTrue},
        {{Vst::SpeakerArr::kMono}, {Vst::SpeakerArr::kStereo}, kResultFalse},
        {{}, {}, kResultTrue},
    };
    for (const Case& c : cases) {
        auto ins = c.ins;
        auto outs = c.outs;
        EXPECT_EQ(Processor()->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                                  static_cast<int32>(outs.size())),
                  c.expected)
            << ins.size() << " in, " << outs.size() << " out";
    }
    EXPECT_EQ(Processor()->canProcessSampleSize(Vst::kSample32), kResultTrue);
    EXPECT_EQ(Processor()->canProcessSampleSize(Vst::kSample64), kResultFalse);
    Vst::ProcessSetup wide{Vst::kRealtime, Vst::kSample64, 512, 48000.0};
    EXPECT_EQ(Processor()->setupProcessing(wide), kResultFalse);
    EXPECT_TRUE(mLog.Contains("AudioEffect::setupProcessing failed "));
    EXPECT_EQ(Processor()->getLatencySamples(), 44u) << "the engine's block";
    EXPECT_EQ(Processor()->getTailSamples(), 0u);
}

// C4 through the real engine at each rate and block size the host may choose.
TEST_F(ControllerAudio, RendersC4AtItsPitchAtEveryRateAndBlockSize)
{
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        for (const int32_t blockSize : {32, 512, 4096}) {
            SCOPED_TRACE("rate " + std::to_string(rate) + ", block " + std::to_string(blockSize));
            Start(rate, blockSize);
            const std::vector<float> left = Render(blockSize, 0.6);
            const auto settle = static_cast<size_t>(0.1 * rate);
            const std::vector<float> sustained(left.begin() + static_cast<long>(settle),
                                               left.begin() + static_cast<long>(settle + static_cast<size_t>(0.4 * rate)));
            EXPECT_GT(PeakOf(sustained), 0.01f);
            EXPECT_LE(PeakOf(left), OutputSoftClipper::kCeiling);
            EXPECT_NEAR(StrongestNear(sustained, kC4Fundamental, rate), kC4Fundamental, 0.75);
            ASSERT_EQ(Controller()->setActive(false), kResultOk);
                }
    }
}

TEST_F(ControllerAudio, RateOutsideTheEngineRangeSilencesAndTellsOnce)
{
    RecordingComponentHandler handler;
    const auto latencyRestarts = [&handler] {
        const auto calls = handler.Calls();
        return std::count(calls.begin(), calls.end(), "restart " + std::to_string(Vst::kLatencyChanged));
    };
    Controller()->setComponentHandler(&handler);
    Start(48000.0, 512);
    EXPECT_GT(PeakOf(Render(512, 0.3)), 0.01f);
    // The new handler heard of the latency once; the unsupported rate tells of it once more. The news
    // comes from the message thread and reaches the host as its next set on its own thread ends.
    const auto hostCall = [this] { Controller()->setParamNormalized(0, Controller()->getParamNormalized(0)); };
    OnMessageThread([] {});
    hostCall();
    const auto announced = latencyRestarts();
    EXPECT_EQ(announced, 1);

    Start(192000.0, 512);
    Start(192000.0, 512);
    const std::vector<float> unsupported = Render(512, 0.3);
    EXPECT_EQ(PeakOf(unsupported), 0.0f) << "silence, not the host's buffer contents";
    // The restart is posted to the message thread: a call through its queue
    // returns once every message posted before it has run.
    OnMessageThread([] {});
    hostCall();
    EXPECT_EQ(latencyRestarts(), announced + 1);
    size_t messages = 0;
    for (const std::string& line : mLog.Lines())
        messages += line.find("Unsupported Sample Rate") != std::string::npos ? 1 : 0;
    EXPECT_EQ(messages, 1u);

    Start(48000.0, 512);
    EXPECT_GT(PeakOf(Render(512, 0.3)), 0.01f) << "audio again once the rate is back in range";
    OnMessageThread([] {});
    hostCall();
    EXPECT_EQ(latencyRestarts(), announced + 1);
    EXPECT_EQ(handler.CallsOffMakersThread(), 0) << "the host heard from a thread not its own";
    Controller()->setComponentHandler(nullptr);
}

TEST_F(ControllerAudio, OutputsAreZeroedWhenNothingIsRendered)
{
    // A stored state being applied keeps the engine out; an uninitialised instance has no engine.
    Start(48000.0, 256);
    StereoBlock block(256);
    block.FillWithGarbage();
    Controller()->terminate();
    EXPECT_EQ(Processor()->process(block.data), kResultOk);
    EXPECT_EQ(block.Peak(), 0.0f);

    // A block without samples but with the host's parameter changes is accepted.
    StereoBlock empty(0);
    EXPECT_EQ(Processor()->process(empty.data), kResultOk);
}

// The instrument with the note lamp a hardware keyboard shows ("MidiEvent").
class ControllerAudioNoteLamp : public ControllerAudioFixture {
protected:
    void SetUp() override
    {
        mContents.AddInternalParams(R"(<param name="MidiEvent" notsetmodified="1"/>)");
        ControllerAudioFixture::SetUp();
    }
};

TEST_F(ControllerAudioNoteLamp, NoteActivityIsAppliedByTheTimerNotTheAudioThread)
{
    const uint64_t word =
        Controller()->GetCommonParamId(Ondrel::WrapperLib::ReservedParamIds::CommonIndex("MidiEvent"), 0);
    ASSERT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word));
    const auto id = static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    Start(48000.0, 512);
    float value = -1.0f;
    ParamValue zero = ParamValue::FromFloat(0.0f);
    OnMessageThread([&] { Controller()->SetParamValue(BaseController::kSourceController, id, zero); });
    Render(512, 0.05);
    // The processor host's 20 ms timer applies it on the message thread (30 s: a hang bound only).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        OnMessageThread([&] { value = Controller()->GetParamNormalizedValue(id); });
    } while (value != 1.0f && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(value, 1.0f);
}

// Nothing to exchange, active or not: the processor host's timer rests after a
// tick that found nothing; activation (and the swaps a deactivation leaves to
// complete) start it again, and so does a block that leaves work for it.
TEST_F(ControllerAudio, TheExchangeTimerRestsWhileTheHostKeepsTheInstanceInactive)
{
    Ondrel::WrapperLib::ProcessDataManager& exchange = *Controller()->GetAudioPath()->DataManager();
    {
        // Held, the message thread ticks only when the test turns the timer: what starts it is the
        // host's call, and what stops it the tick run here.
        const HeldMessageThread held;
        OnMessageThread([&] { exchange.timerCallback(); });
        EXPECT_FALSE(exchange.isTimerRunning());
        Start(48000.0, 512);
        EXPECT_TRUE(exchange.isTimerRunning());
        OnMessageThread([&] { exchange.timerCallback(); });
        EXPECT_FALSE(exchange.isTimerRunning()) << "active, but no block came";
        Render(512, 0.05);
        ASSERT_EQ(Controller()->setActive(false), kResultOk);
        EXPECT_TRUE(exchange.isTimerRunning());
        // The first tick completes what the deactivation left, a later one finds nothing.
        OnMessageThread([&] {
            exchange.timerCallback();
            exchange.timerCallback();
        });
        EXPECT_FALSE(exchange.isTimerRunning());
    }
    // The wake-up the blocks posted runs once the thread goes on and may start it once more: then its
    // own ticks find nothing and it rests again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool running = true;
    while (running && std::chrono::steady_clock::now() < deadline) {
        OnMessageThread([&] { running = exchange.isTimerRunning(); });
        std::this_thread::yield();
    }
    EXPECT_FALSE(running) << "the timer rests again within 30 s";
}

// The controller's own switches ("MIDI Assign" is the MIDI learn mode, "GUI
// Visible" the editor's visibility) have no engine parameter: switching them
// sends nothing to the engine and so logs no error, playing or not.
TEST_F(ControllerAudio, InternalSwitchesTheEngineDoesNotTakeAreNotSentToIt)
{
    Start(48000.0, 256);
    const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    for (const bool processing : {true, false}) {
        ASSERT_EQ(Processor()->setProcessing(processing), kResultOk);
        for (const char* name : {"MIDI Assign", "GUI Visible"}) {
            const std::optional<uint32_t> id = table.FindParamIdByName(BaseController::kOwnInstrumentId, name);
            ASSERT_TRUE(id.has_value()) << name;
            ASSERT_TRUE(Ondrel::WrapperLib::ParamIds::IsInternal(*id)) << name;
            const size_t before = mLog.Lines().size();
            for (const float state : {1.0f, 0.0f, 1.0f, 0.0f}) {
                ParamValue value = ParamValue::FromFloat(state);
                OnMessageThread([&] { Controller()->SetParamValue(BaseController::kFirstGuiSource, *id, value); });
            }
            const std::vector<std::string> lines = mLog.Lines();
            for (size_t n = before; n < lines.size(); ++n)
                EXPECT_EQ(lines[n].find("| error |"), std::string::npos) << name << ": " << lines[n];
        }
    }
}

// A GUI-side thread moves parameters (posted to the message thread) while the
// audio thread renders: run under ThreadSanitizer, this shows the audio path
// shares nothing unguarded with the setter.
TEST_F(ControllerAudio, AGuiThreadAutomatesWhileTheAudioThreadRenders)
{
    Start(48000.0, 256);
    std::atomic<bool> done{false};
    std::thread gui([this, &done] {
        float value = 0.0f;
        while (!done.load()) {
            for (uint32_t id = 0; id < 16; ++id) {
                ParamValue next = ParamValue::FromFloat(value);
                Controller()->SetParamValue(BaseController::kFirstGuiSource, id, next);
            }
            value = value >= 1.0f ? 0.0f : value + 0.05f;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const std::vector<float> left = Render(256, 1.0);
    done.store(true);
    gui.join();
    EXPECT_LE(PeakOf(left), OutputSoftClipper::kCeiling);
    // The posted changes are applied on the message thread before the instance goes.
    OnMessageThread([] {});
}

// The instance's recorder sees the blocks the host renders once processing is
// set up: a recording over them gives one audio value per block.
TEST_F(ControllerAudio, ARecordingOverRenderedBlocksHoldsTheirAudioPoints)
{
    const ScopedWorkingFolder folder;
    Start(48000.0, 512);
    auto* recorder = Controller()->GetPerformanceManager();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->IsRecordingProcess());
    recorder->StartRecording("Rendered blocks");
    constexpr int kBlocks = 30; // fewer than the live history holds at this rate
    Render(512, kBlocks * 512 / 48000.0);
    // The recorder's thread takes the queued records in within a few passes.
    std::vector<Ondrel::JuceOndrelLib::Performance::ProcessStatistics> history(kBlocks);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (recorder->CopyAudioHistory(history.data(), history.size()) < kBlocks &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(recorder->CopyAudioHistory(history.data(), history.size()), static_cast<std::size_t>(kBlocks));
    recorder->StopRecording();
    Ondrel::JuceOndrelLib::Performance::DumpOptions options;
    options.render = false;
    options.namedDataPoints = false;
    recorder->DumpToFile("rendered.json", options);

    const nlohmann::json document = nlohmann::json::parse(folder.Read("rendered.json"));
    const nlohmann::json& test = document["testSuites"][0]["tests"][0];
    EXPECT_EQ(test["name"], "Rendered blocks");
    std::map<std::string, nlohmann::json> points;
    for (const nlohmann::json& point : test["dataPoints"])
        points[point["name"].get<std::string>()] = point["values"];
    ASSERT_EQ(points.count("AudioProcessing:total time"), 1u);
    EXPECT_EQ(points["AudioProcessing:total time"].size(), static_cast<std::size_t>(kBlocks));
    for (const nlohmann::json& value : points["AudioProcessing:total time"])
        EXPECT_GT(value.get<float>(), 0.0f) << "each block's measured time";
    EXPECT_EQ(points["AudioProcessing:NumSamples"], nlohmann::json::array({512}));
    EXPECT_EQ(points["AudioProcessing:MainSlot"].size(), static_cast<std::size_t>(kBlocks));
}

} // namespace
