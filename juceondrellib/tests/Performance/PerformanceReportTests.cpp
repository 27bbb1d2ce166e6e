/*
 * Checks the JSON report that the recorder writes: its exact bytes, which records and named points
 * it draws on, and what happens when the file cannot be written. Data is queued and moved by a
 * manual pass, then dumped to a file in the test's own working folder and parsed back, or dumped
 * to the log and searched for there. A finished recording takes precedence over the live histories
 * until a dump clears it. A fixed clock keeps the date in the report constant.
 */
#include "log/CLog.h"
#include "Performance/PerformanceManagerImpl.h"
#include "Performance/PerformanceReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::Performance;
using Passes = PerformanceManagerImpl::Passes;
namespace fs = std::filesystem;

// Joins the log into one text, so that a report spanning many lines can be searched as a whole. No
// lock is needed, as the fixture's recorder uses manual passes and logs on the test's thread.
struct LineSink : CLog::Output {
    std::string text;
    void Write(const std::string& line) override { text += line; }
};

// Reads in binary mode so that line endings are compared as written. A file that cannot be opened
// yields an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

ProcessStatistics Block(uint16_t samples, float total)
{
    ProcessStatistics record;
    record.mProcessMilliseconds = total;
    // The first lane gets a tenth of the total, so a block of 2 ms shows up as 0.2 in the MainSlot
    // series.
    record.mLaneMicrosecondsPerFrame[0] = total / 10.0f;
    record.mFrameCount = samples;
    record.mSampleRate = 48000.0f;
    return record;
}

// Each test works in a folder of its own: reports go below the working folder.
class PerformanceReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working folder belongs to the whole process, so the old one is kept for TearDown.
        // Process id and test name keep test programs that run side by side out of each other's
        // folder.
        mPrevious = fs::current_path();
        mFolder = fs::path(::testing::TempDir()) /
                  ("perf-report-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        fs::current_path(mFolder);
        CSingleton<CLog>::DestroyInstance();
        testing::internal::CaptureStdout();
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("performance", CLog::kNotice);
        CSingleton<CLog>::GetInstance()->SetOutput(&mSink);
        // The tm fields have their own origins: years count from 1900 and months from 0, so 11 is
        // December. With tm_isdst at -1, mktime works out by itself whether daylight saving
        // applies.
        mRecorder.SetClock([] {
            std::tm when{};
            when.tm_year = 2026 - 1900;
            when.tm_mon = 11;
            when.tm_mday = 29;
            when.tm_hour = 8;
            when.tm_min = 5;
            when.tm_sec = 9;
            when.tm_isdst = -1;
            return std::mktime(&when);
        });
    }
    void TearDown() override
    {
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        testing::internal::GetCapturedStdout();
        // Leave the folder before it is removed, or the process would be left without a valid
        // working folder.
        fs::current_path(mPrevious);
        fs::remove_all(mFolder);
    }
    // A report that was not written reads as empty text, and the parser throws on that, which
    // fails the test.
    nlohmann::json Dump(DumpOptions options, const std::string& name = "report.json")
    {
        mRecorder.DumpToFile(name.c_str(), options);
        return nlohmann::json::parse(ReadFile(mFolder / name));
    }
    static nlohmann::json Points(const nlohmann::json& document)
    {
        return document["testSuites"][0]["tests"][0]["dataPoints"];
    }

    fs::path mPrevious;
    fs::path mFolder;
    LineSink mSink;
    PerformanceManagerImpl mRecorder{Passes::kManualPasses};
};

// Compares the text itself, because parsing would hide changes in spacing, order or number format.
// The twelve points are one named measurement, five audio series and six render series. The two
// equal sample counts shrink to a single 512, and the frame's first field, 1, has no series of its
// own.
TEST_F(PerformanceReportTest, WholeDocumentByteForByte)
{
    FrameStatistics frame{1, 2, 3, 4, 5, 6, 7};
    mRecorder.RecordFrameStatistics(frame); // its first-paint point is cleared, the frame stays out of the recording
    mRecorder.ProcessPendingRecords();
    mRecorder.ClearNamedDataPoints();
    mRecorder.AddMeasurement("Boot", "s", 1.5f);
    mRecorder.StartRecording("Run");
    mRecorder.PushProcessStatistics(Block(512, 2.0f));
    mRecorder.PushProcessStatistics(Block(512, 0.25f));
    mRecorder.RecordFrameStatistics(frame);
    mRecorder.ProcessPendingRecords();
    mRecorder.StopRecording();
    mRecorder.DumpToFile("report.json", DumpOptions{});
    const std::string point = "            {\n              \"name\": \"";
    // Each series ends with a line break, so the comma between two points stands at the start of
    // the next line, in front of the indentation.
    auto series = [&](const std::string& name, const std::string& unit, const std::string& values) {
        return point + name + "\",\n              \"unit\": \"" + unit + "\",\n              \"values\":[" + values +
               "]\n            }\n";
    };
    const std::string expected =
        "{\n  \"testSuites\": [\n    {\n      \"name\": \"Orvex V3\",\n      \"date\": \"20261229-080509\",\n"
        "      \"tests\": [\n        {\n          \"name\": \"Run\",\n          \"dataPoints\": [\n" +
        series("Boot", "s", "1.5") + "," + series("AudioProcessing:total time", "ms", "2,0.25") + "," +
        series("AudioProcessing:NumSamples", "count", "512") + "," +
        series("AudioProcessing:MainSlot", "us/sample", "0.2,0.025") + "," +
        series("AudioProcessing:SlotA", "us/sample", "0,0") + "," + series("AudioProcessing:SlotB", "us/sample", "0,0") +
        "," + series("RenderFrame", "ms", "2") + "," + series("RenderFrame::MessageManagerLock", "ms", "3") + "," +
        series("RenderFrame::Repaint", "ms", "4") + "," + series("RenderFrame::RenderOpenGL", "ms", "5") + "," +
        series("RenderFrame::SwapBuffers", "ms", "6") + "," + series("GPU", "ms", "7") +
        "          ]\n        }\n      ]\n    }\n  ]\n}\n";
    const std::string written = ReadFile(mFolder / "report.json");
    EXPECT_EQ(written, expected);
    const auto document = nlohmann::json::parse(written);
    EXPECT_EQ(Points(document).size(), 12u);
}

// The pushes exceed the histories, which hold 100 each: 150 frames leave 50 to 149 and 120 blocks
// of 480 leave 20 to 119.
TEST_F(PerformanceReportTest, SourcesAndNamesAcrossDumps)
{
    for (int i = 0; i < 150; ++i)
        mRecorder.RecordFrameStatistics(FrameStatistics{0, static_cast<float>(i), 0, 0, 0, 0, 0});
    for (int i = 0; i < 120; ++i)
        mRecorder.PushProcessStatistics(Block(480, static_cast<float>(i)));
    mRecorder.ProcessPendingRecords();
    // No recording ever: the live histories.
    auto points = Points(Dump(DumpOptions{true, true, false, false, false}));
    // Five audio series come first, so the render series start at index 5.
    ASSERT_EQ(points.size(), 11u);
    EXPECT_EQ(points[0]["values"].size(), 100u);
    EXPECT_EQ(points[0]["values"].back(), 119);
    EXPECT_EQ(points[5]["name"], "RenderFrame");
    EXPECT_EQ(points[5]["values"].size(), 100u);
    EXPECT_EQ(points[5]["values"][0], 50);

    // A recording of frames only: no audio points, six render points.
    mRecorder.AddMeasurement("Preset load", "ms", 12.0f);
    mRecorder.StartRecording("Frames \"only\"");
    mRecorder.RecordFrameStatistics(FrameStatistics{0, 9, 0, 0, 0, 0, 0});
    mRecorder.ProcessPendingRecords();
    mRecorder.StopRecording();
    // The last flag clears the recording after the dump. Audio was asked for too, but the
    // recording holds no blocks, and the audio history must not fill in for it: one named point
    // and six render series make seven.
    auto document = Dump(DumpOptions{true, true, true, false, true});
    EXPECT_EQ(document["testSuites"][0]["tests"][0]["name"], "Frames \"only\""); // escaped, readable
    points = Points(document);
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points[0]["name"], "Preset load");
    EXPECT_EQ(points[1]["name"], "RenderFrame");
    EXPECT_EQ(points[1]["values"], nlohmann::json::array({9}));

    // Cleared after the dump: "Unnamed", histories again, the same named point.
    document = Dump(DumpOptions{true, true, true, false, false});
    EXPECT_EQ(document["testSuites"][0]["tests"][0]["name"], "Unnamed");
    points = Points(document);
    // One named point, five audio and six render series: clearing removed the recording but
    // neither the histories nor the measurement.
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(points[0]["values"], nlohmann::json::array({12}));
    EXPECT_EQ(points[1]["values"].size(), 100u);
}

// One deviating count is enough to have the whole list written, including the repeated 512, so
// that counts still line up with their blocks.
TEST_F(PerformanceReportTest, SampleCountsWrittenOnceOnlyWhenAllAgree)
{
    mRecorder.StartRecording("counts");
    mRecorder.PushProcessStatistics(Block(512, 1.0f));
    mRecorder.PushProcessStatistics(Block(256, 1.0f));
    mRecorder.PushProcessStatistics(Block(512, 1.0f));
    mRecorder.ProcessPendingRecords();
    mRecorder.StopRecording();
    auto points = Points(Dump(DumpOptions{true, false, false, false, false}));
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[1]["values"], nlohmann::json::array({512, 256, 512}));
}

// With every source switched off the report is still a complete document with an empty list of
// points. It is searched for within the log text, since the log puts its own prefix in front.
TEST_F(PerformanceReportTest, EmptyReportAndLogOutput)
{
    mRecorder.DumpToFile("", DumpOptions{false, false, false, false, false});
    const std::string expected = "Stats dump:\n{\n  \"testSuites\": [\n    {\n      \"name\": \"Orvex V3\",\n      "
                                 "\"date\": \"20261229-080509\",\n      \"tests\": [\n        {\n          \"name\": "
                                 "\"Unnamed\",\n          \"dataPoints\": [\n          ]\n        }\n      ]\n    }\n  "
                                 "]\n}\n";
    EXPECT_NE(mSink.text.find(expected), std::string::npos) << mSink.text;
}

// The three paths are a folder that does not exist, an absolute path and a step out of the working
// folder. In each case the refusal is logged with the path as given.
TEST_F(PerformanceReportTest, UnwritableOrEscapingPathsAreRefused)
{
    mRecorder.StartRecording("kept?");
    mRecorder.StopRecording();
    for (const std::string path : {"missing/folder/report.json", "/tmp/outside.json", "../outside.json"}) {
        mRecorder.DumpToFile(path.c_str(), DumpOptions{true, true, true, false, true});
        EXPECT_NE(mSink.text.find("Failed to open file for write:" + path), std::string::npos) << path;
    }
    EXPECT_FALSE(fs::exists(mFolder.parent_path() / "outside.json"));
    // clearAfterDump still applied.
    EXPECT_EQ(Dump(DumpOptions{})["testSuites"][0]["tests"][0]["name"], "Unnamed");
    // No temporary file left behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mFolder))
        ++files;
    // The one file is the report.json written by the dump just above.
    EXPECT_EQ(files, 1u);
}

TEST(PerformanceReportEscaping, PlainNamesUnchangedSpecialCharactersEscaped)
{
    EXPECT_EQ(PerformanceReport::Escaped("AudioProcessing:total time/1.5%"), "AudioProcessing:total time/1.5%");
    EXPECT_EQ(PerformanceReport::Escaped("a\"b\\c\n"), "a\\\"b\\\\c\\u000a");
}

} // namespace
