#include "log/CLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>
#include <vector>

namespace {

// Each test starts from a fresh, unconfigured logger.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { CSingleton<CLog>::DestroyInstance(); }
    void TearDown() override { CSingleton<CLog>::DestroyInstance(); }
    CLog& Log() { return *CSingleton<CLog>::GetInstance(); }

    std::string Capture(const std::function<void()>& action)
    {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
};

struct RecordingSink : CLog::Output {
    std::vector<std::string> lines;
    void Write(const std::string& line) override { lines.push_back(line); }
};

TEST_F(LogTest, PlainLineColumnsArePaddedButNeverCut)
{
    const std::string line = Log().FormatLine("gui", CLog::kError, "hello");
    const std::regex layout(R"(\| (\d+) +\| T(\d+) +\| gui {9}\| error {3}\| hello\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, layout)) << line;
    // Time column is 9 wide, thread column 5 wide (when the values are short enough).
    EXPECT_EQ(line.find(" | T"), 2u + std::max<size_t>(9, match[1].length()));

    const std::string wide = Log().FormatLine("a_long_category", CLog::kWarning, "m");
    EXPECT_NE(wide.find("| a_long_category | warning | m\n"), std::string::npos) << wide;
}

TEST_F(LogTest, CsvLineDoublesQuotes)
{
    const std::string line = Log().FormatCsvLine("preset", CLog::kInfo, "say \"hi\" now");
    const std::regex layout(R"(\d+,\d+,preset,info,"say ""hi"" now"\n)");
    EXPECT_TRUE(std::regex_match(line, layout)) << line;
    const std::string plain = Log().FormatCsvLine("x", CLog::kDebug, "plain");
    EXPECT_TRUE(std::regex_match(plain, std::regex(R"(\d+,\d+,x,debug,"plain"\n)"))) << plain;
}

TEST_F(LogTest, ColoursWrapConsoleLinesByLevel)
{
    Log().SetConsoleOutput(true);
    Log().SetCategoryLevel("c", CLog::kDebug);
    struct Case { int level; std::string prefix; };
    const std::vector<Case> cases = {
        {CLog::kWarning, "\x1b[1;33m|"}, {CLog::kError, "\x1b[1;31m|"},
        {CLog::kInfo, "|"}, {CLog::kExcept, "|"}, {CLog::kDebug, "|"}};
    for (const auto& c : cases) {
        const std::string out = Capture([&] { Log().LogArgs("c", c.level, "msg"); });
        EXPECT_EQ(out.rfind(c.prefix, 0), 0u) << "level " << c.level << ": " << out;
        ASSERT_GE(out.size(), 5u);
        EXPECT_EQ(out.substr(out.size() - 5), "\n\x1b[0m") << "reset follows the newline, level " << c.level;
    }
    Log().SetConsoleColors(false);
    const std::string out = Capture([&] { Log().LogArgs("c", CLog::kError, "msg"); });
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
}

TEST_F(LogTest, NothingIsEnabledBeforeConfigurationAndUnknownCategoriesGetWarning)
{
    EXPECT_FALSE(Log().IsEnabled("gui", CLog::kAssert));
    EXPECT_TRUE(Log().Categories().empty());

    Log().SetConsoleOutput(true);
    EXPECT_FALSE(Log().IsEnabled("newcat", CLog::kNotice));
    EXPECT_EQ(Log().Categories().at("newcat"), CLog::kWarning);
    EXPECT_TRUE(Log().IsEnabled("newcat", CLog::kWarning));
}

TEST_F(LogTest, LevelNamesAreExactAndCaseSensitive)
{
    EXPECT_EQ(CLog::LevelFromName("debug"), 0);
    EXPECT_EQ(CLog::LevelFromName("assert"), 6);
    std::string out = Capture([] { EXPECT_EQ(CLog::LevelFromName("Error"), 4); });
    EXPECT_EQ(out, "Log level Error not existing.\n");
    out = Capture([&] { Log().SetCategoryLevel("midi", CLog::kNotice); });
    EXPECT_EQ(out, "[LOG] Setting category midi to level notice\n");
}

TEST_F(LogTest, LogArgsFormatsOnlyWhenEnabledAndFeedsTheSink)
{
    RecordingSink sink;
    Log().SetOutput(&sink);
    EXPECT_FALSE(Log().LogArgs("gui", CLog::kError, "off"));
    EXPECT_TRUE(sink.lines.empty());

    Log().SetConsoleOutput(true);
    Log().SetConsoleColors(true);
    std::string out = Capture([&] { EXPECT_TRUE(Log().LogArgs("gui", CLog::kError, "value ", 42, ' ', 1.5)); });
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_NE(sink.lines[0].find("| value 42 1.5\n"), std::string::npos);
    EXPECT_EQ(sink.lines[0].find('\x1b'), std::string::npos) << "the sink gets no colour codes";
    Log().SetOutput(nullptr);
}

TEST_F(LogTest, ThrowIfExceptThrowsOnlyAtExceptLevel)
{
    Log().SetConsoleOutput(true);
    testing::internal::CaptureStdout();
    Log().SetCategoryLevel("internal", CLog::kExcept);
    Log().SetCategoryLevel("other", CLog::kAssert);
    testing::internal::GetCapturedStdout();
    EXPECT_THROW(Log().ThrowIfExcept("internal", "boom"), std::logic_error);
    EXPECT_TRUE(Log().ThrowIfExcept("other", "boom"));
    // An unknown category enters at "warning", so "except" passes it.
    EXPECT_THROW(Log().ThrowIfExcept("unknown", "boom"), std::logic_error);
}

TEST_F(LogTest, ConcurrentLookupsAndInsertionsKeepTheTableIntact)
{
    Log().SetConsoleOutput(true);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {}
            for (int i = 0; i < 200; ++i)
                Log().IsEnabled("cat" + std::to_string((i * 7 + t) % 50), CLog::kDebug);
        });
    }
    go = true;
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(Log().Categories().size(), 50u);
}

TEST_F(LogTest, DetachingASinkWaitsForWritersInsideIt)
{
    struct SlowSink : CLog::Output {
        std::atomic<int> inside{0};
        std::atomic<int> calls{0};
        void Write(const std::string&) override
        {
            inside.fetch_add(1);
            calls.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            inside.fetch_sub(1);
        }
    };
    auto sink = std::make_unique<SlowSink>();
    Log().SetCategoryLevel("s", CLog::kDebug);
    Log().SetConsoleOutput(true);
    Log().SetOutput(sink.get());
    testing::internal::CaptureStdout();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop.load())
            Log().LogArgs("s", CLog::kInfo, "x");
    });
    while (sink->calls.load() == 0)
        std::this_thread::yield();
    Log().SetOutput(nullptr);
    EXPECT_EQ(sink->inside.load(), 0) << "no writer may still be inside the detached sink";
    sink.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    writer.join();
    testing::internal::GetCapturedStdout();
}

} // namespace
