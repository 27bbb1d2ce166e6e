// Hostile host states: a small input claiming a huge record, and streams past
// the size limit, are refused quickly without allocating what they claim.
#include "ControllerStateTestSupport.h"
#include "HostStateStreams.h"
#include "../../../../basictools/tests/support/ThreadCpuClock.h"

#include "../../../../basictools/tests/support/AllocationCounter.h"
#include "../../../../juceondrellib/tests/Preset/HostileArchives.h"
#include "Preset/archive/PresetTextIArchive.h"
#include "VST3/state/HostStateReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

using namespace Steinberg;
using Ondrel::SlotListArchive;
using Ondrel::SlotListArchiveSlotBytes;

namespace {

// The refusal's own work, as CPU time of the calling thread: a busy machine
// delays the thread but does not add to this, while reading or parsing what
// the bytes claim would.
constexpr double kMaxCpuMilliseconds = 50.0;
// Waiting (for a lock, for another thread) costs no CPU time: the wall clock
// bounds it, as a hang bound only (a loaded machine stalls the thread freely).
constexpr double kMaxWallMilliseconds = 30000.0;
constexpr long long kMaxBytes = 50LL << 20;

using OrvexTest::ThreadCpuMilliseconds;

class ControllerStateLimits : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mController.Start()); }

    // setState refuses the bytes within the time and memory bounds and
    // leaves the instance as it was.
    void ExpectRefusedFast(const std::string& bytes, const char* what)
    {
        SCOPED_TRACE(what);
        const std::string before = mController.Save();
        tresult result = kResultOk;
        long long allocated = 0;
        // The best of three: a busy machine may stall one run.
        double cpu = 1e9;
        double elapsed = 1e9;
        for (int run = 0; run < 3; ++run) {
            const double cpuStart = ThreadCpuMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            allocated = CountThreadAllocatedBytesDuring([&] { result = mController.Restore(bytes); });
            elapsed = std::min(elapsed, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start).count());
            cpu = std::min(cpu, ThreadCpuMilliseconds() - cpuStart);
        }
        EXPECT_EQ(result, kResultFalse);
        EXPECT_LT(cpu, kMaxCpuMilliseconds);
        EXPECT_LT(elapsed, kMaxWallMilliseconds);
        // The test's own copy of the bytes into the host stream is counted too.
        EXPECT_LT(allocated, kMaxBytes + static_cast<long long>(bytes.size()));
        EXPECT_EQ(mController.Save(), before);
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mController;
};

} // namespace

TEST_F(ControllerStateLimits, A22MegabyteSlotListIsRefusedFast)
{
    const std::string hostile = SlotListArchive(22'000'000 / SlotListArchiveSlotBytes());
    ASSERT_GT(hostile.size(), 21'000'000u);
    ExpectRefusedFast(hostile, "bare");
    ExpectRefusedFast(WrapperChunk(hostile), "wrapped");
    EXPECT_TRUE(mLog.Contains("State refused"));
}

TEST_F(ControllerStateLimits, ASlotListJustUnderTheSizeLimitIsRefusedFast)
{
    const size_t count = (static_cast<size_t>(Ondrel::WrapperLib::HostStateReader::kMaxStateBytes) - 4096)
                         / SlotListArchiveSlotBytes();
    const std::string hostile = SlotListArchive(count);
    ASSERT_LT(hostile.size(), static_cast<size_t>(Ondrel::WrapperLib::HostStateReader::kMaxStateBytes) - 1024);
    ExpectRefusedFast(hostile, "bare");
    ExpectRefusedFast(WrapperChunk(hostile), "wrapped");
    ExpectRefusedFast("junk" + hostile, "behind foreign bytes");
}
