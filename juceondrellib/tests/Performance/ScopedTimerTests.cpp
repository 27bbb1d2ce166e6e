/*
 * Checks what a scoped timer does when its scope ends: it logs one line and, when given a
 * recorder, hands it the same value. The fixture sets up a new logger for each test and points it
 * at a sink whose lines the tests read back. Each timer sits in an inner block of its own, because
 * the report comes from its destructor and must be out before the checks run.
 */
#include "log/CLog.h"
#include "Performance/PerformanceManagerImpl.h"
#include "Performance/ScopedTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::Performance::PerformanceManagerImpl;
using Ondrel::JuceOndrelLib::Performance::ScopedTimer;

struct LineSink : CLog::Output {
    std::vector<std::string> lines;
    void Write(const std::string& line) override { lines.push_back(line); }
};

// A scoped timer whose measured interval is fixed.
class FixedScopedTimer : public ScopedTimer {
public:
    FixedScopedTimer(const char* name, PerformanceManagerImpl* recorder, uint64_t nanoseconds)
        : ScopedTimer(name, recorder, CLog::kNotice)
    {
        SetInterval(0, nanoseconds);
    }
};

class ScopedTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSingleton<CLog>::DestroyInstance();
        testing::internal::CaptureStdout();
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kNotice);
        CSingleton<CLog>::GetInstance()->SetOutput(&mSink);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so the logger must let go of it before the fixture
        // is destroyed.
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        // Ends the capture begun in SetUp; gtest allows one stdout capture at a time.
        testing::internal::GetCapturedStdout();
    }
    LineSink mSink;
};

TEST_F(ScopedTimerTest, RecorderReceivesTheLoggedValue)
{
    PerformanceManagerImpl recorder;
    { FixedScopedTimer timer("Build GUI", &recorder, 2500000); }
    ASSERT_EQ(mSink.lines.size(), 1u);
    EXPECT_NE(mSink.lines[0].find("| timing      | notice  | Build GUI : 2 ms\n"), std::string::npos)
        << mSink.lines[0];
    const auto measurements = recorder.Measurements();
    ASSERT_EQ(measurements.size(), 1u);
    EXPECT_EQ(measurements[0].name, "Build GUI");
    EXPECT_EQ(measurements[0].unit, "ms");
    // 2500000 ns is reported in whole milliseconds, as 2 and not 2.5.
    EXPECT_EQ(measurements[0].value, 2.0f);
}

TEST_F(ScopedTimerTest, WithoutRecorderItOnlyLogs)
{
    { FixedScopedTimer timer("Load", nullptr, 7000000); }
    ASSERT_EQ(mSink.lines.size(), 1u);
    EXPECT_NE(mSink.lines[0].find("Load : 7 ms\n"), std::string::npos);
}

} // namespace
