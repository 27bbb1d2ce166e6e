#include "log/PerfLogger.h"
#include "log/PerfLoggerChannel.h"
#include "log/PerfReportFormat.h"
#include "Eventually.h"
#include "ProcessThreads.h"
#include "ScopedEnvironment.h"
#include "threads/ThreadName.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Ondrel;

TEST(PerfReportFormatTest, FractionAndDurationLines)
{
    std::ostringstream out;
    PerfReport::PrintFractionLine(out, "dsp", 3, {1.0, 0.1, 0.5, 0, 4}, false);
    EXPECT_EQ(out.str(), "dsp| Avg: 25.0%, Min: 10.0%, Max: 50.0%. >100%: 0, N: 4.\n");

    out.str("");
    PerfReport::PrintFractionLine(out, "dsp", 5, {0.1, 0.02, 0.08, 0, 2}, false);
    EXPECT_EQ(out.str(), "dsp  | Avg:  5.0%, Min:  2.0%, Max:  8.0%. >100%: 0, N: 2.\n");

    struct Colour {
        double maximum;
        std::string code;
    };
    for (const Colour& c : std::vector<Colour>{{1.2, "\33[1;31m"}, {0.4, "\33[1;33m"}, {0.1, "\33[1;32m"}, {0.05, ""}}) {
        out.str("");
        PerfReport::PrintFractionLine(out, "dsp", 3, {c.maximum, c.maximum, c.maximum, 1, 1}, true);
        const std::string reset = "\33[0m";
        EXPECT_EQ(out.str().rfind(c.code + "dsp" + reset + "| Avg: ", 0), 0u) << out.str();
        EXPECT_NE(out.str().find("Max: " + c.code), std::string::npos) << out.str();
    }

    out.str("");
    PerfReport::PrintDurationLine(out, "voice", 7, {120000, 3000, 40000, 10}, PerfReport::kMicroseconds);
    EXPECT_EQ(out.str(), "voice  | Avg: 12us, Min: 3us, Max: 40us, N: 10.\n");
    // The caller's stream keeps its own format.
    EXPECT_EQ((std::ostringstream() << 2.5).str(), "2.5");
    out.str("");
    out << 2.5;
    EXPECT_EQ(out.str(), "2.5");
}

TEST(PerfReportFormatTest, DurationsAndCentring)
{
    EXPECT_EQ(PerfReport::FormatDuration(1999, PerfReport::kNanoseconds), "1999ns");
    EXPECT_EQ(PerfReport::FormatDuration(1999, PerfReport::kMicroseconds), "1us");
    EXPECT_EQ(PerfReport::FormatDuration(2500000, PerfReport::kMilliseconds), "2ms");
    EXPECT_EQ(PerfReport::FormatDuration(2500000, 7), "2ms"); // units beyond ms are shown in ms
    EXPECT_EQ(PerfReport::Centred("0", 4), "  0 ");
    EXPECT_EQ(PerfReport::Centred("500", 4), " 500");
    EXPECT_EQ(PerfReport::Centred("12345", 4), "12345");
}

TEST(PerfReportFormatTest, HistogramRowsOuterBinsAndAxis)
{
    PerfLoggerConf::Histogram settings;
    settings.bars = 2;
    settings.height = 2;
    settings.minimumDuration = 0;
    settings.maximumDuration = 1000;
    settings.charset = PerfLoggerConf::kAscii;
    PerfReport::Bins bins{};
    bins[0] = 2;
    bins[1] = 4;
    bins[PerfReport::kBelowBin] = 1;
    std::ostringstream out;
    PerfReport::PrintHistogram(out, "lat", settings, false, PerfReport::kNanoseconds, bins);
    EXPECT_EQ(out.str(), "lat:\n"
                         "  4|          ||||     |\n"
                         "   |:::: |||| ||||     |\n"
                         "ns |     0   500 1000  |\n");

    // Fractions: labels in whole percent; the full-block glyphs of the default charset.
    settings.bars = 1;
    settings.height = 1;
    settings.minimumFraction = 0.0f;
    settings.maximumFraction = 0.5f;
    settings.charset = PerfLoggerConf::kFillBlock;
    bins = {};
    bins[0] = 3;
    bins[PerfReport::kAboveBin] = 3;
    out.str("");
    PerfReport::PrintHistogram(out, "dsp", settings, true, PerfReport::kNanoseconds, bins);
    EXPECT_EQ(out.str(), "dsp:\n"
                         " 3|   \u2588\u2588 \u2588\u2588|\n"
                         "% |   0 50 |\n");

    out.str("");
    PerfReport::PrintHistogram(out, "dsp", settings, true, 0, PerfReport::Bins{});
    EXPECT_EQ(out.str(), ""); // nothing counted, nothing drawn
}

// A logger without report thread: the test makes the reports.
class PerfLoggerTest : public ::testing::Test {
protected:
    PerfLoggerTest()
        : mEnabled("PERF_LOGGER", "1")
        , mColour("PERF_LOGGER_COLOR", "0")
        , mHistogram("PERF_HISTO", std::nullopt)
    {
    }

    // Creates the logger now (settings are read here) with reports left to the test.
    void CreateQuietLogger()
    {
        mReference = std::make_unique<CRefCountedSingleton<PerfLogger>::Ref>();
        PerfLogger::GetInstance()->SetReportPeriod(std::chrono::milliseconds(0));
    }

    std::string Report()
    {
        std::ostringstream out;
        PerfLogger::GetInstance()->Report(out);
        return out.str();
    }

    void TearDown() override { EXPECT_EQ(CRefCountedSingleton<PerfLogger>::RefCount(), mReference ? 1 : 0); }

    ScopedEnvironment mEnabled;
    ScopedEnvironment mColour;
    ScopedEnvironment mHistogram;
    std::unique_ptr<CRefCountedSingleton<PerfLogger>::Ref> mReference;
};

TEST_F(PerfLoggerTest, ReportsEachPeriodsMeasuresOnce)
{
    CreateQuietLogger();
    PerfLoggerChannel mixer({"dsp"}, PerfReport::kMicroseconds);
    PerfLoggerChannel voices({"voices", "idle"}, PerfReport::kMicroseconds);
    mixer.SetReferenceDuration(0, 1000);
    for (const int64_t value : {250, 100, 500, 150})
        mixer.AddMeasure(0, value);
    voices.AddMeasure(0, 3000);
    voices.AddMeasure(0, 40000);
    voices.AddMeasure(0, 77000);
    voices.AddMeasure(5, 1); // no such measure: ignored

    EXPECT_EQ(Report(), "dsp   | Avg: 25.0%, Min: 10.0%, Max: 50.0%. >100%: 0, N: 4.\n"
                        "voices| Avg: 40us, Min: 3us, Max: 77us, N: 3.\n"
                        "\n");
    EXPECT_EQ(Report(), ""); // nothing measured: not even an empty line

    mixer.AddMeasure(0, 1500);
    EXPECT_EQ(Report(), "dsp   | Avg: 150.0%, Min: 150.0%, Max: 150.0%. >100%: 1, N: 1.\n\n");
}

TEST_F(PerfLoggerTest, TimingOnTheMeasureRecord)
{
    CreateQuietLogger();
    PerfLoggerChannel channel({"block"}, PerfReport::kNanoseconds);
    EXPECT_GT(channel.MicrosecondsPerTick(), 0.0);

    channel.Accumulate(0, 5000);
    channel.Finish(0); // not running: the accumulated time alone
    channel.Finish(0); // nothing left: nothing recorded
    EXPECT_EQ(Report(), "block| Avg: 5000ns, Min: 5000ns, Max: 5000ns, N: 1.\n\n");

    const auto started = std::chrono::steady_clock::now();
    channel.Start(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    channel.Accumulate(0, 1000000);
    channel.Finish(0);
    // On a loaded machine the sleep may last far longer: bounded by the wall time around it.
    const long long elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(channel.GetMeasure(0).startTick, 0);
    EXPECT_EQ(channel.GetMeasure(0).accumulated, 0);
    std::smatch match;
    const std::string report = Report();
    ASSERT_TRUE(std::regex_search(report, match, std::regex(R"(Min: (\d+)ns)"))) << report;
    const long long measured = std::stoll(match[1]);
    EXPECT_GE(measured, 3900000); // 3 ms slept (calibrated ticks) plus 1 ms accumulated
    EXPECT_LT(measured, elapsed + elapsed / 10 + 1100000); // calibration within 10 %

    // A change of kind starts the current period's figures afresh.
    channel.AddMeasure(0, 1000);
    channel.SetReferenceDuration(0, 4000);
    channel.AddMeasure(0, 1000);
    EXPECT_EQ(Report(), "block| Avg: 25.0%, Min: 25.0%, Max: 25.0%. >100%: 0, N: 1.\n\n");
}

TEST_F(PerfLoggerTest, DisabledLoggerRecordsNothingButEndsMeasures)
{
    ScopedEnvironment off("PERF_LOGGER", "1 ");
    CreateQuietLogger();
    PerfLoggerChannel channel({"dsp"}, PerfReport::kMicroseconds);
    EXPECT_FALSE(channel.Enabled());
    channel.Start(0);
    channel.AddMeasure(0, 100);
    EXPECT_EQ(channel.GetMeasure(0).startTick, 0);
    EXPECT_EQ(Report(), "");
}

TEST_F(PerfLoggerTest, HistogramChannelMarksOnlyADrawnHistogram)
{
    ScopedEnvironment histogram("PERF_HISTO", "lat");
    ScopedEnvironment minimum("PERF_HISTO_MIN", "2us");
    ScopedEnvironment maximum("PERF_HISTO_MAX", "2us"); // equal bounds must not divide by zero
    ScopedEnvironment bars("PERF_HISTO_NB_BARS", "2");
    ScopedEnvironment height("PERF_HISTO_HEIGHT", "1");
    ScopedEnvironment charset("PERF_HISTO_CHARSET", "Ascii");
    CreateQuietLogger();
    PerfLoggerChannel channel({"other", "lat"}, PerfReport::kNanoseconds);
    ASSERT_EQ(channel.HistogramMeasure(), 1);
    EXPECT_EQ(channel.HistogramSettings().maximumDuration, 2001);

    channel.AddMeasure(0, 10);
    EXPECT_EQ(Report(), "other| Avg: 10ns, Min: 10ns, Max: 10ns, N: 1.\n"); // no line end: histogram not drawn

    for (const int64_t value : {1999, 2000, 2000, 2001, 5000})
        channel.AddMeasure(1, value);
    EXPECT_EQ(Report(), "lat  | Avg: 2600ns, Min: 1999ns, Max: 5000ns, N: 5.\n"
                        "lat:\n"
                        "  2|:::: ||||      |||||\n"
                        "ns |   2000 2000 2001  |\n"
                        "\n");
}

// The audio thread records while reports swap and read the buffers (run under ThreadSanitizer too).
TEST_F(PerfLoggerTest, RecordingWhileReportingLosesNothingBetweenSwaps)
{
    CreateQuietLogger();
    PerfLoggerChannel channel({"dsp", "render"}, PerfReport::kNanoseconds);
    channel.SetReferenceDuration(0, 1000);
    std::atomic<bool> stop{false};
    std::atomic<long long> added{0};
    std::thread audio([&] {
        while (!stop.load()) {
            channel.AddMeasure(0, 300);
            channel.Start(1);
            channel.Finish(1);
            added.fetch_add(1);
        }
    });
    // On a loaded machine the audio thread may start late: reports begin once it records.
    EXPECT_TRUE(OrvexTest::Eventually([&] { return added.load() > 0; }))
        << "the audio thread recorded nothing within 30 s";
    long long reported = 0;
    const std::regex count(R"(dsp   \| Avg: 30\.0%, Min: 30\.0%, Max: 30\.0%\. >100%: 0, N: (\d+)\.)");
    for (int i = 0; i < 20; ++i) {
        const std::string report = Report();
        std::smatch match;
        if (std::regex_search(report, match, count))
            reported += std::stoll(match[1]);
        else // a swap between the two measures of one block reports "render" alone
            EXPECT_EQ(report.find("dsp"), std::string::npos) << report;
    }
    stop = true;
    audio.join();
    std::smatch match;
    const std::string last = Report();
    if (std::regex_search(last, match, count))
        reported += std::stoll(match[1]);
    EXPECT_GT(reported, 0) << added.load() << " recorded";
    EXPECT_LE(reported, added.load());
}

// The report thread names itself, reports on its own, and ends with the last channel. Its reports are
// captured; what the test saw is checked after, so that a failure is not captured with them.
TEST_F(PerfLoggerTest, ReportThreadIsNamedAndStopsWithTheLastChannel)
{
    constexpr const char* kName = "PerfLogger";
    testing::internal::CaptureStdout();
    // A period of an hour: a thread awaited for its period, not woken, would never let the test end.
    auto early = std::make_unique<CRefCountedSingleton<PerfLogger>::Ref>();
    PerfLogger::GetInstance()->SetReportPeriod(std::chrono::hours(1));
    auto channel = std::make_unique<PerfLoggerChannel>(std::vector<std::string>{"dsp"}, PerfReport::kMicroseconds);
    early.reset();
    const bool named = OrvexTest::Eventually([&] { return OrvexTest::CountThreadsNamed(kName) == 1; });
    const std::vector<pid_t> reporter = OrvexTest::ThreadsNamed(kName);
    {
        PerfLoggerChannel second({"x"}, PerfReport::kMicroseconds);
    }
    // A thread stopped may stay listed for a moment, but it never sleeps again.
    const bool sleepsAfterRemoval = reporter.size() == 1 &&
        OrvexTest::Eventually([&] { return OrvexTest::ThreadSleeps(reporter.front()); });
    const int listedAfterRemoval = OrvexTest::CountThreadsNamed(kName);

    // The last channel takes the logger with it; the thread is woken, not awaited for its hour
    // (a hang bound only).
    const auto before = std::chrono::steady_clock::now();
    channel.reset();
    const auto stopping = std::chrono::steady_clock::now() - before;
    const int references = CRefCountedSingleton<PerfLogger>::RefCount();
    // A joined thread may stay listed while the kernel finishes its exit.
    const bool ended = OrvexTest::Eventually([&] { return OrvexTest::CountThreadsNamed(kName) == 0; });
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(named) << "no thread named " << kName << " within 30 s";
    EXPECT_EQ(reporter.size(), 1u);
    EXPECT_TRUE(sleepsAfterRemoval) << "removing a channel stopped reports: the thread did not go back to its wait";
    EXPECT_EQ(listedAfterRemoval, 1);
    EXPECT_LT(stopping, std::chrono::seconds(30));
    EXPECT_EQ(references, 0);
    EXPECT_TRUE(ended) << "the report thread was still listed 30 s after the last channel went";
}

TEST(ThreadNameTest, NamesAreCutToFifteenBytesOnACharacterBoundary)
{
    struct Case {
        std::string name;
        size_t length;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"PerfLogger", 10, "PerfLogger"},
        {"PerfLoggerXYZ", 4, "Perf"},
        {"ABCDEFGHIJKLMNOPQRS", 19, "ABCDEFGHIJKLMNO"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 18, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},
        {std::string("ab\0cd", 5), 5, "ab"},
    };
    for (const Case& c : cases) {
        std::string seen;
        std::thread([&] {
            SetCurrentThreadName(c.name.data(), c.length);
            char buffer[32] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
            seen = buffer;
        }).join();
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

} // namespace
