// The controller's process call with the real engine and eight held notes
// allocates nothing and takes no lock once warmed up, over ten thousand blocks,
// with logging off. The executable's operator new and mutex lock count the
// audio thread's calls.
#include "AllocationCounter.h"
#include "LockCounter.h"

#include "../ControllerAudioTestSupport.h"

#include "CLog.h"

#include <gtest/gtest.h>

#include <array>
#include <mutex>

using namespace Steinberg;

namespace {

TEST(ControllerAudioRealtime, CountersSeeTheCallingThread)
{
    std::mutex mutex;
    EXPECT_EQ(CountThreadLocksDuring([&] { std::lock_guard<std::mutex> lock(mutex); }), 1);
    EXPECT_EQ(CountThreadAllocationsDuring([] { ::operator delete(::operator new(16)); }), 1);
}

TEST(ControllerAudioRealtime, TenThousandBlocksWithEightHeldNotesAllocateNothingAndTakeNoLock)
{
    InstrumentContentsCopy contents;
    CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
        std::filesystem::path(ORVEX_ENGINE_LIBRARY).parent_path().string());
    NamedHostApplication host(u"Orvex Real-time Test Host");
    FUnknown* instance = Ondrel::WrapperLib::BaseController::CreateInstance(nullptr);
    auto* controller =
        static_cast<Ondrel::WrapperLib::BaseController*>(static_cast<Vst::IEditController*>(instance));
    controller->LoadDescriptionFiles("Orvex V3.so");
    ASSERT_EQ(controller->initialize(static_cast<FUnknown*>(&host)), kResultOk);
    CSingleton<CLog>::DestroyInstance(); // logging off
    auto* processor = static_cast<Vst::IAudioProcessor*>(controller);
    constexpr int32_t kBlock = 128;
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kBlock, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(controller->setActive(true), kResultOk);

    StereoBlock block(kBlock);
    for (const int16_t note : std::array<int16_t, 8>{48, 52, 55, 60, 64, 67, 71, 72})
        block.events.AddNoteOn(0, note, 0.8f);
    float peak = 0.0f;
    auto run = [&](int blocks) {
        for (int n = 0; n < blocks; ++n) {
            processor->process(block.data);
            block.events.mEvents.clear();
            peak = std::max(peak, block.Peak());
        }
    };
    run(200); // warm-up: voices started, first-use buffers touched
    long locks = 0;
    const long allocations = CountThreadAllocationsDuring([&] { locks = CountThreadLocksDuring([&] { run(10000); }); });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
    EXPECT_GT(peak, 0.01f) << "the held notes sound";

    controller->setActive(false);
    controller->terminate();
    instance->release();
}

} // namespace
