// The controller's process call with the real engine allocates nothing and
// takes no lock once warmed up: with eight held notes over ten thousand
// blocks, and at 44.1, 48 and 96 kHz beside a display's thread that reads the
// feedback rings the engine declares. Logging is off. The executable's
// operator new and mutex lock count the audio thread's calls.
#include "AllocationCounter.h"
#include "LockCounter.h"

#include "../ControllerAudioTestSupport.h"

#include "log/CLog.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "graphics/effects/FeedbackStreamBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include "BuildTreePath.h"

using namespace Steinberg;

namespace {

// An initialised instance of the instrument with its real engine, logging off.
class RealEngineInstance {
public:
    RealEngineInstance()
    {
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
            std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)).parent_path().string());
        mInstance = Ondrel::WrapperLib::BaseController::CreateInstance(nullptr);
        Controller().LoadDescriptionFiles("Orvex V3.so");
        mInitialised = Controller().initialize(static_cast<FUnknown*>(&mHost)) == kResultOk;
        CSingleton<CLog>::DestroyInstance(); // logging off
    }
    ~RealEngineInstance()
    {
        Controller().setActive(false);
        Controller().terminate();
        mInstance->release();
    }
    RealEngineInstance(const RealEngineInstance&) = delete;
    RealEngineInstance& operator=(const RealEngineInstance&) = delete;

    bool IsInitialised() const { return mInitialised; }
    Ondrel::WrapperLib::BaseController& Controller() const
    {
        return *static_cast<Ondrel::WrapperLib::BaseController*>(static_cast<Vst::IEditController*>(mInstance));
    }
    Vst::IAudioProcessor& Processor() const { return static_cast<Vst::IAudioProcessor&>(Controller()); }
    // Set up for rate and blocks of block samples, then activated (a host stops first).
    bool Start(double rate, int32_t block)
    {
        Controller().setActive(false);
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, block, rate};
        return Processor().setupProcessing(setup) == kResultOk && Controller().setActive(true) == kResultOk;
    }

private:
    InstrumentContentsCopy mContents;
    NamedHostApplication mHost{u"Orvex Real-time Test Host"};
    FUnknown* mInstance = nullptr;
    bool mInitialised = false;
};

// A block of eight held notes; run(n) processes n blocks and keeps the peak.
struct HeldChord {
    explicit HeldChord(int32_t frames) : block(frames)
    {
        for (const int16_t note : std::array<int16_t, 8>{48, 52, 55, 60, 64, 67, 71, 72})
            block.events.AddNoteOn(0, note, 0.8f);
    }
    void Run(Vst::IAudioProcessor& processor, int blocks)
    {
        for (int n = 0; n < blocks; ++n) {
            processor.process(block.data);
            block.events.mEvents.clear();
            peak = std::max(peak, block.Peak());
        }
    }
    StereoBlock block;
    float peak = 0.0f;
};

TEST(ControllerAudioRealtime, CountersSeeTheCallingThread)
{
    std::mutex mutex;
    EXPECT_EQ(CountThreadLocksDuring([&] { std::lock_guard<std::mutex> lock(mutex); }), 1);
    EXPECT_EQ(CountThreadAllocationsDuring([] { ::operator delete(::operator new(16)); }), 1);
}

TEST(ControllerAudioRealtime, TenThousandBlocksWithEightHeldNotesAllocateNothingAndTakeNoLock)
{
    RealEngineInstance instance;
    ASSERT_TRUE(instance.IsInitialised());
    constexpr int32_t kBlock = 128;
    ASSERT_TRUE(instance.Start(48000.0, kBlock));
    HeldChord chord(kBlock);
    chord.Run(instance.Processor(), 200); // warm-up: voices started, first-use buffers touched
    long locks = 0;
    const long allocations = CountThreadAllocationsDuring(
        [&] { locks = CountThreadLocksDuring([&] { chord.Run(instance.Processor(), 10000); }); });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
    EXPECT_GT(chord.peak, 0.01f) << "the held notes sound";
}

// The host sizes one feedback ring per stream the engine declares, 0.2 s long at
// the set-up's rate, and a display's thread reads them while blocks run. This
// engine declares none, so the reader finds no ring and reads nothing: what is
// checked with it is the host's side (the rings sized to the declaration, no
// allocation or lock on the audio thread beside a reader, no overflow).
TEST(ControllerAudioRealtime, AtThreeRatesADisplayReaderBesideTheAudioThread)
{
    RealEngineInstance instance;
    ASSERT_TRUE(instance.IsInitialised());
    Ondrel::WrapperLib::ControllerAudioPath* path = instance.Controller().GetAudioPath();
    ASSERT_NE(path, nullptr);
    Ondrel::WrapperLib::PlugInHandler* handler = path->Manager()->GetSlotHandler(0);
    ASSERT_NE(handler, nullptr);
    const auto declared = static_cast<std::size_t>(std::max(handler->GetProcessorInfo().mFeedbackStreamCount, 0));
    Ondrel::WrapperLib::ProcessDataManager& manager = *path->DataManager();
    constexpr int32_t kBlock = 128;
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(instance.Start(rate, kBlock));
        auto& rings = manager.GetFeedbackBuffers(0);
        ASSERT_EQ(rings.size(), declared);
        for (const auto& ring : rings)
            EXPECT_EQ(ring->GetQueue()->GetCapacity(), static_cast<std::size_t>(static_cast<float>(rate) * 0.2f) + 1);
        HeldChord chord(kBlock);
        chord.Run(instance.Processor(), 200);
        std::atomic<bool> stop{false};
        std::atomic<long> passes{0};
        std::atomic<std::size_t> drained{0};
        std::thread display([&] {
            std::array<float, 512> out{};
            while (!stop.load()) {
                for (auto& ring : rings)
                    drained += ring->Read(out.data(), out.size());
                ++passes;
                std::this_thread::yield();
            }
        });
        // The reader reads before the blocks start; on a loaded machine it may get no turn during the
        // first 3,000 blocks, so they go on until it has read while they ran.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (passes.load() == 0 && std::chrono::steady_clock::now() < bound)
            std::this_thread::yield();
        const long passesBefore = passes.load();
        constexpr int kBlocks = 3000;
        constexpr int kMostBlocks = 3000000;
        int blocks = 0;
        long locks = 0;
        const auto runBlocks = [&] {
            while (blocks < kBlocks || (passes.load() == passesBefore && blocks < kMostBlocks)) {
                chord.Run(instance.Processor(), 300);
                blocks += 300;
            }
        };
        // One reference each: the counters' callables stay within std::function's own storage.
        const long allocations = CountThreadAllocationsDuring(
            [&locks, &runBlocks] { locks = CountThreadLocksDuring([&runBlocks] { runBlocks(); }); });
        const long passesDuring = passes.load() - passesBefore;
        stop = true;
        display.join();
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(locks, 0);
        ASSERT_GT(passesBefore, 0) << "the reader never started";
        EXPECT_GT(passesDuring, 0) << "the reader never read while " << blocks << " blocks ran";
        if (declared > 0)
            EXPECT_GT(drained.load(), 0u) << "the streams reach the display";
        else
            EXPECT_EQ(drained.load(), 0u);
        EXPECT_FALSE(manager.IsOverflowing(0));
        EXPECT_GT(chord.peak, 0.01f);
    }
}

} // namespace
