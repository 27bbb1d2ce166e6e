// The real engine through the processor handler and the rebufferizer, with
// runs of fixed blocks per call of the library's run entries and with one block
// per call: the same sound, the same output parameters for the host, and the
// same parameter values and MIDI events reaching the engine at the same blocks;
// through the zero-aware entry, "output +0" only for host blocks that are.
#include "BuildTreePath.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "files/DynamicLibrary.h"

#include <IProcessor.h>
#include <IProcessorFactory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Ondrel::WrapperLib;

// Named: the unity build puts other tests' helpers beside these.
namespace FixedBlockRunsTest {

using Ondrel::Processor::Info;
using Ondrel::Processor::Info_V6;
using Ondrel::Processor::IProcessor;
using Ondrel::Processor::FixedBlockRunFunction;
using Ondrel::Processor::ZeroAwareRunFunction;
using Ondrel::Processor::IProcessor_V9;
using Ondrel::Processor::IProcessorFactory;
using Ondrel::Processor::IProcessorHandler;
using Ondrel::Processor::OutputDataParameter;
using Ondrel::Processor::OutputParameterChange;
using Ondrel::Processor::ProcessorMidiEvent;
using EngineRecord = Ondrel::Processor::OndrelProcessData;

// What reached the engine, and at which fixed block.
struct Fed {
    uint64_t block;
    uint32_t what; // parameter index, or 0x80000000 + MIDI message
    float value;
    bool operator==(const Fed& other) const
    {
        return block == other.block && what == other.what && value == other.value;
    }
};

// The engine's processor behind a front that records what it is fed. Run
// serves as the handler's run entry for these fronts: it hands the engine's
// own processor to the library's entry.
class RecordingProcessor : public IProcessor_V9 {
public:
    RecordingProcessor(IProcessor* inner, FixedBlockRunFunction engineRun, ZeroAwareRunFunction engineZeroAware)
        : mInner(static_cast<IProcessor_V9*>(inner)), mEngineRun(engineRun), mEngineZeroAware(engineZeroAware)
    {
        mInfoV6 = mInner->GetInfo_V6();
    }

    const Info& GetInfo() override { return mInner->GetInfo(); }
    bool Process(void* data) override { return mInner->Process(data); }
    bool SetSampleRate(float* rate) override { return mInner->SetSampleRate(rate); }
    bool Initialize(IProcessorHandler* handler) override { return mInner->Initialize(handler); }
    bool Terminate() override { return mInner->Terminate(); }
    bool SetState(const void* blob, uint64_t size) override { return mInner->SetState(blob, size); }
    bool GetState(void* buffer, uint64_t* size) override { return mInner->GetState(buffer, size); }
    bool GetParameterValue(uint32_t index, float* value) override { return mInner->GetParameterValue(index, value); }
    bool SetParameterValue(uint32_t index, float value) override
    {
        fed.push_back(Fed{blocks, index, value});
        return mInner->SetParameterValue(index, value);
    }
    bool GetParameterData(uint32_t index, void* buffer, int32_t* size) override
    {
        return mInner->GetParameterData(index, buffer, size);
    }
    bool SetParameterData(uint32_t index, const void* data, int32_t* size) override
    {
        return mInner->SetParameterData(index, data, size);
    }
    bool GetParameterName(uint32_t index, char* name) override { return mInner->GetParameterName(index, name); }
    bool GetParameterInfo(uint32_t index, int32_t* id, char* name) override
    {
        return mInner->GetParameterInfo(index, id, name);
    }
    int32_t GetInterfaceVersion() override { return mInner->GetInterfaceVersion(); }
    int32_t GetParameterNumber() override { return mInner->GetParameterNumber(); }
    bool ProcessMidiEvent(const ProcessorMidiEvent* event) override
    {
        fed.push_back(Fed{blocks, 0x80000000u + event->mMessage, 0.0f});
        return mInner->ProcessMidiEvent(event);
    }
    bool Reset() override { return mInner->Reset(); }
    bool Uninitialize() override { return mInner->Uninitialize(); }
    bool BeginBlock() override { return mInner->BeginBlock(); }
    bool EndParameterChanges() override { return mInner->EndParameterChanges(); }
    bool GetOutputParameterChanges(OutputParameterChange** records, int32_t* count) override
    {
        return mInner->GetOutputParameterChanges(records, count);
    }
    bool GetOutputDataParameters(OutputDataParameter** records, int32_t* count) override
    {
        return mInner->GetOutputDataParameters(records, count);
    }
    bool GetOutputMidi(ProcessorMidiEvent** events, uint32_t* count) override
    {
        return mInner->GetOutputMidi(events, count);
    }
    int32_t GetBlockSize() override { return mInner->GetBlockSize(); }
    int32_t GetLatency() override { return mInner->GetLatency(); }
    Info_V6* GetInfo_V6() override { return mInner->GetInfo_V6(); }
    bool Process_V6(void* data) override { return mInner->Process_V6(data); }
    bool IsLoading() override { return mInner->IsLoading(); }
    void LoadingTick() override { mInner->LoadingTick(); }
    bool Process_V8(EngineRecord* data) override
    {
        ++blocks;
        tempos.push_back(data->mTransport.mTempo);
        return mInner->Process_V8(data);
    }
    static bool Run(IProcessor* processor, EngineRecord* data, int32_t blockCount)
    {
        auto& self = *static_cast<RecordingProcessor*>(processor);
        ++self.runs;
        self.blocks += static_cast<uint64_t>(blockCount);
        self.tempos.insert(self.tempos.end(), static_cast<size_t>(std::max(blockCount, 0)), data->mTransport.mTempo);
        return self.mEngineRun(self.mInner.get(), data, blockCount);
    }
    // Counted where the entry rendered: a still-only call it refused renders nothing.
    static uint32_t RunZeroAware(IProcessor* processor, EngineRecord* data, int32_t blockCount, uint32_t flags)
    {
        auto& self = *static_cast<RecordingProcessor*>(processor);
        const uint32_t result = self.mEngineZeroAware(self.mInner.get(), data, blockCount, flags);
        if (result == 0)
            return result;
        self.runs += blockCount > 1 ? 1 : 0;
        self.blocks += static_cast<uint64_t>(blockCount);
        self.tempos.insert(self.tempos.end(), static_cast<size_t>(std::max(blockCount, 0)), data->mTransport.mTempo);
        return result;
    }

    std::vector<Fed> fed;
    std::vector<float> tempos; // the host tempo each block was rendered with
    uint64_t blocks = 0;
    uint32_t runs = 0;

private:
    struct Deleter {
        void operator()(IProcessor* processor) const { delete processor; }
    };
    std::unique_ptr<IProcessor_V9, Deleter> mInner;
    FixedBlockRunFunction mEngineRun;
    ZeroAwareRunFunction mEngineZeroAware;
};

class RecordingFactory : public IProcessorFactory {
public:
    RecordingFactory(IProcessorFactory& inner, FixedBlockRunFunction engineRun, ZeroAwareRunFunction engineZeroAware)
        : mInner(inner), mEngineRun(engineRun), mEngineZeroAware(engineZeroAware)
    {
    }
    int32_t GetInterfaceVersion() override { return mInner.GetInterfaceVersion(); }
    IProcessor* CreateProcessor() override
    {
        created = new RecordingProcessor(mInner.CreateProcessor(), mEngineRun, mEngineZeroAware);
        return created;
    }
    RecordingProcessor* created = nullptr;

private:
    IProcessorFactory& mInner;
    FixedBlockRunFunction mEngineRun;
    ZeroAwareRunFunction mEngineZeroAware;
};

constexpr uint32_t kKeyboardTrigger = 126;
constexpr uint32_t kFineTune = 1;
constexpr uint32_t kEffectsFlap = 260; // reported back to the host as an output parameter
constexpr uint32_t kTotalFrames = 44 * 240;

// Something the host sends at an absolute frame.
struct HostEvent {
    uint32_t frame;
    uint32_t midi; // 0: a parameter point
    uint32_t parameter;
    float value;
    bool late = false; // past the end of the host block that holds the frame
};

// Notes at several offsets (one late: it lands on the host block's last
// frame), automation ramps (one to a point past its host block, which the
// automation memory carries into the next) and a parameter the engine reports
// back; silent stretches between them.
std::vector<HostEvent> Script(float fineTune)
{
    return {
        {100, ProcessorMidiEvent::Pack(0x90, 60, 100), 0, 0.0f},
        {1007, ProcessorMidiEvent::Pack(0x90, 64, 90), 0, 0.0f},
        {2203, ProcessorMidiEvent::Pack(0x80, 60, 0), 0, 0.0f},
        {3000, 0, kFineTune, fineTune + 0.05f},
        {3300, 0, kFineTune, fineTune - 0.04f},
        {3301, 0, kEffectsFlap, 1.0f},
        {3650, 0, kFineTune, fineTune},
        {4500, 0, kEffectsFlap, 0.0f},
        {5001, ProcessorMidiEvent::Pack(0x80, 64, 0), 0, 0.0f},
        {6100, ProcessorMidiEvent::Pack(0x90, 67, 80), 0, 0.0f},
        {6101, ProcessorMidiEvent::Pack(0xA0, 67, 50), 0, 0.0f},
        {7777, ProcessorMidiEvent::Pack(0x80, 67, 0), 0, 0.0f},
        {8000, 0, kFineTune, fineTune + 0.03f, true},
        {8800, 0, kEffectsFlap, 1.0f},
        {9300, ProcessorMidiEvent::Pack(0x90, 48, 127), 0, 0.0f},
        {9900, ProcessorMidiEvent::Pack(0x80, 48, 0), 0, 0.0f, true},
    };
}

// One host block: two outputs, no side-chain, the host record's lists.
struct HostBlock {
    explicit HostBlock(uint32_t frames) : left(frames), right(frames)
    {
        data.mFrameCount = frames;
        data.mOutputCount = 2;
        data.mOutputs = outputs;
    }
    void Fill(const std::vector<HostEvent>& script, uint32_t start)
    {
        data.mMidiEvents.mCount = 0;
        data.mParameterChanges.mCount = 0;
        data.mOutputParameterChanges.mCount = 0;
        // The host's tempo moves now and then: a block begun at one tempo ends at the next.
        data.mTransport.mTempo = (start / data.mFrameCount) / 5 % 2 == 0 ? 120.0f : 137.0f;
        data.mTempo = data.mTransport.mTempo;
        const uint32_t end = start + data.mFrameCount;
        for (const HostEvent& event : script)
            if (event.midi != 0 && event.frame >= start && event.frame < end)
                data.mMidiEvents.mRecords[data.mMidiEvents.mCount++] = ProcessorMidiEvent{
                    event.midi, static_cast<int32_t>(event.late ? data.mFrameCount + 3 : event.frame - start), 0};
        // Points come grouped by parameter, each group in time order.
        for (const uint32_t parameter : {kFineTune, kEffectsFlap})
            for (const HostEvent& event : script)
                if (event.midi == 0 && event.parameter == parameter && event.frame >= start && event.frame < end)
                    data.mParameterChanges.mRecords[data.mParameterChanges.mCount++] = ParameterPacket{
                        parameter, static_cast<int32_t>(event.late ? data.mFrameCount + 3 : event.frame - start),
                        event.value};
    }
    ProcessDataWithBuffers data;
    std::vector<float> left, right;
    float* outputs[2] = {left.data(), right.data()};
};

struct RunCase {
    uint32_t hostFrames;
    bool fixedHostSize; // the aligned mode: output without delay
};

class FixedBlockRuns : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override
    {
        const std::string path = OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "engine library not built: " << path;
        const ProcessorFactoryPair pair = PlugInHandler::LoadProcessorLibrary(mLibrary, path);
        ASSERT_NE(pair.processorFactory, nullptr);
        mEngineFactory.reset(pair.processorFactory);
        ASSERT_NE(pair.fixedBlockRun, nullptr); // the library offers its run entries
        ASSERT_NE(pair.zeroAwareRun, nullptr);
        for (auto& factory : mFactories)
            factory = std::make_unique<RecordingFactory>(*mEngineFactory, pair.fixedBlockRun, pair.zeroAwareRun);
    }
    void TearDown() override
    {
        for (auto& handler : mHandlers)
            handler.reset();
        mEngineFactory.reset();
    }

    PlugInHandler& MakeHandler(int index, uint32_t runLength, bool zeroAware = false)
    {
        mHandlers[index] = std::make_unique<PlugInHandler>("Orvex", 5, mFactories[index].get(), nullptr,
                                                           &RecordingProcessor::Run,
                                                           zeroAware ? &RecordingProcessor::RunZeroAware : nullptr);
        PlugInHandler& handler = *mHandlers[index];
        EXPECT_TRUE(handler.Init(false));
        float rate = 44100.0f;
        EXPECT_TRUE(handler.SetUpProcessing(&rate));
        if (GetParam().fixedHostSize) {
            EXPECT_TRUE(handler.SetFixedHostBlockSize(GetParam().hostFrames));
        }
        handler.SetMaxFixedBlockRun(runLength);
        IProcessor& engine = *handler.GetProcessor();
        EXPECT_TRUE(engine.SetState(nullptr, 0));
        engine.SetParameterValue(kKeyboardTrigger, 1.0f);
        return handler;
    }

    DynamicLibrary mLibrary;
    std::unique_ptr<IProcessorFactory> mEngineFactory;
    std::unique_ptr<RecordingFactory> mFactories[2];
    std::unique_ptr<PlugInHandler> mHandlers[2];
};

TEST_P(FixedBlockRuns, RunsSoundAndReportAsSingleBlocks)
{
    const uint32_t frames = GetParam().hostFrames;
    PlugInHandler& runs = MakeHandler(0, Rebufferizer::kChannelCapacity);
    PlugInHandler& single = MakeHandler(1, 1);
    float fineTune = 0.0f;
    ASSERT_TRUE(runs.GetProcessor()->GetParameterValue(kFineTune, &fineTune));
    const std::vector<HostEvent> script = Script(fineTune);
    HostBlock hostRuns(frames);
    HostBlock hostSingle(frames);
    float peak = 0.0f;
    uint32_t reported = 0;
    for (uint32_t start = 0; start < kTotalFrames; start += frames) {
        hostRuns.Fill(script, start);
        hostSingle.Fill(script, start);
        ASSERT_TRUE(runs.Process(hostRuns.data));
        ASSERT_TRUE(single.Process(hostSingle.data));
        for (uint32_t i = 0; i < frames; ++i) {
            ASSERT_EQ(hostRuns.left[i], hostSingle.left[i]) << "frame " << start + i;
            ASSERT_EQ(hostRuns.right[i], hostSingle.right[i]) << "frame " << start + i;
            peak = std::max(peak, std::fabs(hostSingle.left[i]));
        }
        const auto& got = hostRuns.data.mOutputParameterChanges;
        const auto& expected = hostSingle.data.mOutputParameterChanges;
        ASSERT_EQ(got.mCount, expected.mCount) << "block at " << start;
        for (uint32_t i = 0; i < got.mCount; ++i) {
            EXPECT_EQ(got.mRecords[i].mParamKey, expected.mRecords[i].mParamKey) << start;
            EXPECT_EQ(got.mRecords[i].mSampleOffset, expected.mRecords[i].mSampleOffset) << start;
            EXPECT_EQ(got.mRecords[i].mValue, expected.mRecords[i].mValue) << start;
        }
        reported += expected.mCount;
        ASSERT_EQ(runs.GetRebufferizer().GetBlocksProcessedInLastCall(),
                  single.GetRebufferizer().GetBlocksProcessedInLastCall());
    }
    const RecordingProcessor& withRuns = *mFactories[0]->created;
    const RecordingProcessor& blockByBlock = *mFactories[1]->created;
    EXPECT_EQ(withRuns.blocks, blockByBlock.blocks);
    EXPECT_EQ(withRuns.tempos, blockByBlock.tempos);
    ASSERT_EQ(withRuns.fed.size(), blockByBlock.fed.size());
    for (size_t i = 0; i < withRuns.fed.size(); ++i)
        EXPECT_TRUE(withRuns.fed[i] == blockByBlock.fed[i])
            << i << ": block " << withRuns.fed[i].block << " / " << blockByBlock.fed[i].block << ", " << std::hex
            << withRuns.fed[i].what << " / " << blockByBlock.fed[i].what;
    EXPECT_GT(peak, 0.0f);
    EXPECT_GE(reported, 3u); // the flap's moves came back
    EXPECT_EQ(blockByBlock.runs, 0u);
    // Hosts of fewer than two fixed blocks never make a run.
    if (frames >= 88)
        EXPECT_GT(withRuns.runs, 0u);
    else
        EXPECT_EQ(withRuns.runs, 0u);
}

bool HoldsPlusZero(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float sample) {
        uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        return bits == 0;
    });
}

// Block by block through Process_V8 against the zero-aware entry (single blocks
// and runs), whose host buffers hold leftovers from before each call, as a
// host's may: the script, its notes ringing out until the engine rests, a
// parameter the engine reports back while it rests, then a note at an offset
// of the next block. Every sample and output parameter is the same; the
// handler says "output +0" only for host blocks that hold +0 throughout, and
// says it once the tails have rung out. Blocks that bring nothing are offered
// the still way first (PlugInHandler::ProcessStill), as the plug-in's quiet
// block offers them.
TEST_P(FixedBlockRuns, ZeroAwareRunsSoundAsSingleBlocksAndReportOnlyTrueSilence)
{
    const uint32_t frames = GetParam().hostFrames;
    PlugInHandler& aware = MakeHandler(0, Rebufferizer::kChannelCapacity, true);
    PlugInHandler& single = MakeHandler(1, 1);
    float fineTune = 0.0f;
    ASSERT_TRUE(aware.GetProcessor()->GetParameterValue(kFineTune, &fineTune));
    std::vector<HostEvent> script = Script(fineTune);
    HostBlock hostAware(frames);
    HostBlock hostSingle(frames);
    enum Phase { kScript, kResting, kNoteAfterRest, kDone } phase = kScript;
    uint32_t silentBlocks = 0, silentWithOutputParameters = 0, soundAfterRest = 0, restingSince = 0, noteFrame = 0;
    uint32_t stillBlocks = 0;
    constexpr uint32_t kBound = 44100 * 60; // the tails ring out well before this
    for (uint32_t start = 0; phase != kDone && start < kBound; start += frames) {
        hostAware.Fill(script, start);
        hostSingle.Fill(script, start);
        std::fill(hostAware.left.begin(), hostAware.left.end(), start % 2 == 0 ? 7.0f : -0.0f);
        std::fill(hostAware.right.begin(), hostAware.right.end(), -3.0f);
        // A block that brings nothing is offered as a still run first, as the mixer's quiet block does.
        const bool bringsNothing = hostAware.data.mMidiEvents.mCount == 0 && hostAware.data.mParameterChanges.mCount == 0;
        if (bringsNothing && aware.ProcessStill(hostAware.data))
            ++stillBlocks;
        else
            ASSERT_TRUE(aware.Process(hostAware.data));
        ASSERT_TRUE(single.Process(hostSingle.data));
        for (uint32_t i = 0; i < frames; ++i) {
            ASSERT_EQ(std::memcmp(&hostAware.left[i], &hostSingle.left[i], sizeof(float)), 0) << "frame " << start + i;
            ASSERT_EQ(std::memcmp(&hostAware.right[i], &hostSingle.right[i], sizeof(float)), 0) << "frame " << start + i;
        }
        const auto& got = hostAware.data.mOutputParameterChanges;
        const auto& expected = hostSingle.data.mOutputParameterChanges;
        ASSERT_EQ(got.mCount, expected.mCount) << "block at " << start;
        for (uint32_t i = 0; i < got.mCount; ++i) {
            EXPECT_EQ(got.mRecords[i].mParamKey, expected.mRecords[i].mParamKey) << start;
            EXPECT_EQ(got.mRecords[i].mSampleOffset, expected.mRecords[i].mSampleOffset) << start;
            EXPECT_EQ(got.mRecords[i].mValue, expected.mRecords[i].mValue) << start;
        }
        const bool silent = HoldsPlusZero(hostSingle.left) && HoldsPlusZero(hostSingle.right);
        if (aware.IsLastOutputZero()) {
            ASSERT_TRUE(silent) << "block at " << start << " reported as +0";
            ++silentBlocks;
            silentWithOutputParameters += expected.mCount > 0 ? 1 : 0;
        }
        // Without the zero-aware entry only the cleared output of the start is known.
        ASSERT_TRUE(!single.IsLastOutputZero() || (silent && start < 88)) << "block at " << start;
        const uint32_t next = start + frames;
        if (phase == kScript && next >= kTotalFrames && aware.IsLastOutputZero()) {
            // At rest: the engine reports the flap back while nothing sounds.
            phase = kResting;
            restingSince = next;
            script.push_back(HostEvent{next + frames / 2, 0, kEffectsFlap, 0.0f});
        } else if (phase == kResting && next >= restingSince + 8 * std::max(frames, 44u) && aware.IsLastOutputZero()) {
            phase = kNoteAfterRest;
            noteFrame = next + std::min(frames - 1, 29u);
            script.push_back(HostEvent{noteFrame, ProcessorMidiEvent::Pack(0x90, 55, 110), 0, 0.0f});
        } else if (phase == kNoteAfterRest && start > noteFrame) {
            soundAfterRest += silent ? 0 : 1;
            phase = soundAfterRest >= 4 ? kDone : phase;
        }
    }
    EXPECT_EQ(phase, kDone) << "the script's notes never rang out to +0";
    EXPECT_GT(silentBlocks, 8u);
    EXPECT_GT(silentWithOutputParameters, 0u);
    EXPECT_EQ(mFactories[0]->created->blocks, mFactories[1]->created->blocks);
    EXPECT_EQ(mFactories[0]->created->tempos, mFactories[1]->created->tempos);
    // The moving tempo keeps the engine from its still runs here: the still way is offered and turned
    // down without a trace (StillRunTests and RebufferizerStill show the blocks it takes).
    EXPECT_EQ(stillBlocks, 0u);
}

INSTANTIATE_TEST_SUITE_P(HostBlocks, FixedBlockRuns,
                         testing::Values(RunCase{512, false}, RunCase{16, false}, RunCase{100, false},
                                         RunCase{441, false}, RunCase{44, false}, RunCase{440, true},
                                         RunCase{44, true}),
                         [](const testing::TestParamInfo<RunCase>& info) {
                             return std::to_string(info.param.hostFrames) +
                                    (info.param.fixedHostSize ? "Aligned" : "");
                         });

} // namespace FixedBlockRunsTest
