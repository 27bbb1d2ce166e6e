/*
 * Checks the log line that a CTiming writes when its scope ends: its text, unit, truncation and
 * level filter. TimingTest makes a RecordingSink the output of a new CLog instance, each test lets
 * a timer die in an inner block, and LastMessage cuts the message out of the last recorded line.
 * FixedTiming sets the interval itself, so exact values can be compared.
 */
#include "log/CLog.h"
#include "log/CTiming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RecordingSink : CLog::Output {
    std::vector<std::string> lines;
    void Write(const std::string& line) override { lines.push_back(line); }
};

// A timer whose interval is fixed, so that the reported value is exact.
class FixedTiming : public Ondrel::CTiming {
public:
    FixedTiming(const std::string& name, bool inMilliseconds, uint64_t nanoseconds, int level = CLog::kInfo)
        : CTiming(name, level, inMilliseconds, "timing")
    {
        // The difference counts: 2500000 gives the interval 1000 to 2501000, reported as 2 ms or
        // 2500 micros.
        SetInterval(1000, 1000 + nanoseconds);
    }
};

class TimingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from a new logger, so that levels and outputs set before this test do not carry
        // over.
        CSingleton<CLog>::DestroyInstance();
        testing::internal::CaptureStdout();
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kInfo);
        CSingleton<CLog>::GetInstance()->SetOutput(&mSink);
    }
    void TearDown() override
    {
        // mSink dies with the fixture, so the logger is detached from it first.
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        testing::internal::GetCapturedStdout();
    }
    std::string LastMessage() const
    {
        if (mSink.lines.empty())
            return {};
        const std::string& line = mSink.lines.back();
        return line.substr(line.rfind("| ") + 2);
    }
    RecordingSink mSink;
};

TEST_F(TimingTest, ReportsTruncatedValueInItsUnit)
{
    struct Case {
        bool inMilliseconds;
        uint64_t nanoseconds;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {true, 2500000, "Step : 2 ms\n"},
        {false, 2500000, "Step : 2500 micros\n"},
        {true, 999999, "Step : 0 ms\n"},
        {false, 999, "Step : 0 micros\n"},
        // More than 32 bits of nanoseconds.
        {true, 5000000000ull + 999999, "Step : 5000 ms\n"},
        {false, 5000000000ull + 999, "Step : 5000000 micros\n"},
    };
    for (const Case& c : cases) {
        { FixedTiming timing("Step", c.inMilliseconds, c.nanoseconds); }
        EXPECT_EQ(LastMessage(), c.expected) << c.nanoseconds;
    }
}

TEST_F(TimingTest, DisabledLevelWritesNothing)
{
    { FixedTiming timing("Quiet", true, 1, CLog::kDebug); }
    // The category is set to kInfo, so the kDebug timer must not reach the sink at all.
    EXPECT_TRUE(mSink.lines.empty());
}

TEST_F(TimingTest, RealClockMeasuresTheScope)
{
    { Ondrel::CTiming timing("Real", CLog::kInfo, false, "timing"); }
    ASSERT_EQ(mSink.lines.size(), 1u);
    EXPECT_EQ(LastMessage().rfind("Real : ", 0), 0u);
    EXPECT_NE(LastMessage().find(" micros\n"), std::string::npos);
}

} // namespace
