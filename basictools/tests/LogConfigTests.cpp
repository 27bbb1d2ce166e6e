#include "log/CLog.h"
#include "log/LogFileName.h"
#include "files/Resources.h"
#include "ScopedEnvironment.h"
#include "RegexLiteral.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>

using OrvexTest::RegexLiteral;

namespace {

// A fresh logger and a temporary folder that is also HOME (so the desktop
// folder is inside it).
class LogConfigTest : public ::testing::Test {
protected:
    void SetUp() override { CSingleton<CLog>::DestroyInstance(); }
    void TearDown() override { CSingleton<CLog>::DestroyInstance(); }

    CLog& Log() { return *CSingleton<CLog>::GetInstance(); }

    std::string Path(const std::string& relative) const { return mFolder.Path() + "/" + relative; }

    // Reads conf (written to log.conf) and returns what reached the console.
    std::string Read(const std::string& conf, bool verbose = false, const std::string& override = "")
    {
        return ReadPath(mFolder.WriteFile("log.conf", conf), verbose, override);
    }
    std::string ReadPath(const std::string& path, bool verbose = false, const std::string& override = "",
                         bool reportMissing = true)
    {
        testing::internal::CaptureStdout();
        {
            std::lock_guard<std::mutex> lock(Log().ConfigMutex());
            Log().ReadConfigFile(path, override, verbose, reportMissing);
        }
        std::cout.flush();
        return testing::internal::GetCapturedStdout();
    }
    // What one logged line looks like on the console.
    std::string ConsoleLine(const std::string& category, int level)
    {
        testing::internal::CaptureStdout();
        Log().LogArgs(category, level, "probe");
        return testing::internal::GetCapturedStdout();
    }

    TemporaryFolder mFolder;
    ScopedEnvironment mHome{"HOME", mFolder.Path()};
};

TEST_F(LogConfigTest, ReportsEmptyAndMissingFiles)
{
    EXPECT_EQ(ReadPath(""), "#### Log conf file empty.\n");
    EXPECT_EQ(ReadPath(Path("absent.conf")), "Conf file " + Path("absent.conf") + " not found.\n");
    EXPECT_EQ(ReadPath(Path("absent.conf"), false, "", false), "");

    // A missing file leaves the settings as they were.
    Read("LogInRelease 1\ngui debug\n");
    ReadPath(Path("absent.conf"));
    EXPECT_TRUE(Log().ConsoleOutput());
    EXPECT_EQ(Log().Categories(), (CLog::CategoryTable{{"gui", CLog::kDebug}}));
}

TEST_F(LogConfigTest, ReadsCategoriesAndSkipsCommentsBlanksAndPerformanceLines)
{
    const std::string longLine = "averyverylongcategory" + std::string(300, 'x') + " debug";
    const std::string conf = "// comment\n"
                             "# comment\n"
                             "   \t \n"
                             "PERF_LOGGER 1 2 3\n"
                             "PERF_HISTO 5\n"
                             "gui\terror\r\n"
                             "preset     info\n"
                             "gui debug\n"               // the first line of a category counts
                             "midi notice extra\n"        // three tokens
                             "  # word\n"                 // not a comment: category "#"
                             + longLine + "\n" +
                             "state warning"; // last line without a line feed
    const std::string out = Read(conf);
    EXPECT_EQ(out, "## WARNING : this line is ignored as not well-formed midi notice extra\n"
                   "Log level word not existing.\n");
    const CLog::CategoryTable expected = {{"gui", CLog::kError},
                                          {"preset", CLog::kInfo},
                                          {"#", CLog::kError},
                                          {"averyverylongcategory" + std::string(300, 'x'), CLog::kDebug},
                                          {"state", CLog::kWarning}};
    EXPECT_EQ(Log().Categories(), expected);
    EXPECT_FALSE(Log().ConsoleOutput());
    EXPECT_FALSE(Log().FileOutput());
}

TEST_F(LogConfigTest, FileOfCommentsAndPerformanceLinesGivesDefaultsSilently)
{
    Log().SetCategoryLevel("stale", CLog::kDebug);
    Log().SetConsoleOutput(true);
    EXPECT_EQ(Read("# only\n\nPERF_LOGGER 1\n// nothing\n"), "");
    EXPECT_TRUE(Log().Categories().empty());
    EXPECT_FALSE(Log().ConsoleOutput());
}

TEST_F(LogConfigTest, OptionsAreReportedAndApplied)
{
    const std::string out = Read("LogInRelease 1\nLogOutputColors 0\nCsvFormat +1\nDebugAllFlag 0\ngui error\n");
    EXPECT_EQ(out, "## LogInRelease : 1\n## LogOutputColors : 0\n## CsvFormat : +1\n## DebugAllFlag : 0\n");
    EXPECT_TRUE(Log().ConsoleOutput());
    EXPECT_TRUE(std::regex_match(ConsoleLine("gui", CLog::kError), std::regex(R"(\d+,\d+,gui,error,"probe"\n)")));

    Read("LogInRelease 1x\nLogOutputColors yes\n");
    EXPECT_EQ(ConsoleLine("other", CLog::kWarning).find('\x1b'), std::string::npos) << "colours off";
    Read("LogInRelease 1\n");
    EXPECT_EQ(ConsoleLine("other", CLog::kWarning).rfind("\x1b[1;33m| ", 0), 0u) << "colours on by default";
    Read("LogInRelease -3\n");
    EXPECT_FALSE(Log().ConsoleOutput());
}

TEST_F(LogConfigTest, DebugAllFlagAffectsOnlyTheLinesBelowIt)
{
    EXPECT_EQ(Read("a error\nDebugAllFlag 1\nb error\nc nonsense\n"), "## DebugAllFlag : 1\n");
    EXPECT_EQ(Log().Categories(), (CLog::CategoryTable{{"a", 4}, {"b", 0}, {"c", 0}}));

    EXPECT_EQ(Read("DebugAllFlag many\nb error\n"), "## DebugAllFlag : many\n");
    EXPECT_EQ(Log().Categories(), (CLog::CategoryTable{{"b", 4}}));
}

TEST_F(LogConfigTest, VerboseReadingShowsTheParse)
{
    const std::string out = Read("gui error\nExtendedFilename 0\n", true);
    const std::string path = Path("log.conf");
    EXPECT_EQ(out, "## Config File : " + path + "\n"
                   "###################### \n"
                   "## Log Conf parsing ## \n"
                   "###################### \n"
                   "## Category : gui          level : error\n"
                   "## ExtendedFilename : 0\n"
                   "###################### \n"
                   "## Final Output File : \n"
                   "#### Output file not open ()\n");
}

TEST_F(LogConfigTest, ReadingAgainReplacesEverySetting)
{
    const std::string conf = "LogInRelease 1\ngui info\n";
    Read(conf);
    Log().SetCategoryLevel("added", CLog::kDebug);
    ASSERT_TRUE(Log().IsEnabled("unknown", CLog::kError));
    Read(conf);
    EXPECT_EQ(Log().Categories(), (CLog::CategoryTable{{"gui", CLog::kInfo}}));
    Read("gui info\n");
    EXPECT_FALSE(Log().ConsoleOutput()) << "keys the file does not mention take their defaults";
}

TEST_F(LogConfigTest, RedirectsStandardOutputIntoTheLogFile)
{
    const std::string logFile = Path("logs/app.log");
    std::filesystem::create_directories(Path("logs"));
    const std::string out = Read("LogInRelease 1\nOutputFile " + logFile + "\nExtendedFilename 0\ngui debug\n");
    EXPECT_EQ(out, "## LogInRelease : 1\n## OutputFile : " + logFile + "\n## ExtendedFilename : 0\n"
                   "#### Redirect stdout to file " + logFile + "\n");
    EXPECT_TRUE(Log().FileOutput());

    testing::internal::CaptureStdout();
    Log().LogArgs("gui", CLog::kError, "into the file");
    std::cout << "plain console write" << std::endl;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing reaches the console";

    // Destroying the logger puts standard output back on the console.
    CSingleton<CLog>::DestroyInstance();
    testing::internal::CaptureStdout();
    std::cout << "back" << std::endl;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "back\n");

    const std::string text = TemporaryFolder::ReadFile(logFile);
    EXPECT_EQ(text.rfind("#### Stdout redirected to file " + logFile + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("| gui         | error   | into the file\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "no colour codes in the file";
    EXPECT_NE(text.find("plain console write\n"), std::string::npos);
}

TEST_F(LogConfigTest, ReadingAgainWithoutAFileReturnsStandardOutputToTheConsole)
{
    const std::string logFile = Path("app.log");
    Read("OutputFile " + logFile + "\nExtendedFilename 0\n");
    ASSERT_TRUE(Log().FileOutput());
    EXPECT_EQ(Read("LogInRelease 1\n"), "") << "the report still went into the old file";
    EXPECT_FALSE(Log().FileOutput());
    testing::internal::CaptureStdout();
    std::cout << "console again" << std::endl;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "console again\n");
    EXPECT_EQ(TemporaryFolder::ReadFile(logFile),
              "#### Stdout redirected to file " + logFile + "\n## LogInRelease : 1\n");
}

TEST_F(LogConfigTest, RotationCyclesOverTheConfiguredNumberOfFiles)
{
    const std::string conf = "LogRotate 3\nOutputFile " + Path("app.log") + "\n";
    for (const char* expected : {"app_0.log", "app_1.log", "app_2.log", "app_0.log"}) {
        const std::string out = Read(conf);
        EXPECT_NE(out.find("#### Redirect stdout to file " + Path(expected) + "\n"), std::string::npos) << out;
    }
    EXPECT_EQ(TemporaryFolder::ReadFile(Path("app_N.log")), "0");
    for (const char* name : {"app_0.log", "app_1.log", "app_2.log"})
        EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
}

TEST_F(LogConfigTest, RotationCounterFile)
{
    struct Case { std::string counter; bool present; int expected; };
    const std::vector<Case> cases = {{"7", true, 2}, {"letters", true, 0}, {"", false, 0}, {" 1", true, 2}};
    for (const auto& c : cases) {
        const std::string counterFile = Path("c_N.log");
        std::filesystem::remove(counterFile);
        if (c.present)
            mFolder.WriteFile("c_N.log", c.counter);
        EXPECT_EQ(LogFileName::AdvanceRotation(counterFile, 3), c.expected) << c.counter;
        EXPECT_EQ(TemporaryFolder::ReadFile(counterFile), std::to_string(c.expected));
    }
}

TEST_F(LogConfigTest, FileNameComposition)
{
    std::filesystem::create_directories(Path("Desktop"));
    std::filesystem::create_directories(Path("dir.d"));
    const auto start = std::chrono::system_clock::now();
    const std::string stamp = R"(_\d{4}_[A-Z][a-z]{2}_[_\d]\d_\d\d-\d\d-\d\d)";

    struct Case { std::string name; int rotation; bool stamped; std::string pattern; };
    const std::vector<Case> cases = {
        {"app.log", 0, true, RegexLiteral(Path("Desktop/app.log")) + stamp},
        {Path("x/app.log"), 0, false, RegexLiteral(Path("x/app.log"))},
        {Path("dir.d/app"), 2, false, RegexLiteral(Path("dir.d/app_0"))},
        {Path("dir.d/app"), 2, false, RegexLiteral(Path("dir.d/app_1"))},
        {"a\\b.log", 0, false, RegexLiteral("a\\b.log")},
    };
    for (const auto& c : cases) {
        const std::string name = LogFileName::Compose(c.name, c.rotation, c.stamped, start);
        EXPECT_TRUE(std::regex_match(name, std::regex(c.pattern))) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(Path("dir.d/app_N")));
}

TEST_F(LogConfigTest, DateStampAndOptionOrder)
{
    {
        const ScopedEnvironment utc("TZ", "UTC");
        tzset();
        EXPECT_EQ(LogFileName::DateStamp(1797398160), "2026_Dec_16_05-16-00");
        EXPECT_EQ(LogFileName::DateStamp(1796534160), "2026_Dec__6_05-16-00");
    }
    tzset();

    // LogRotate before ExtendedFilename: rotation wins; ExtendedFilename 0 stays off after LogRotate 0.
    const std::string rotated = Read("LogRotate 2\nExtendedFilename 1\nOutputFile " + Path("r.log") + "\n");
    EXPECT_NE(rotated.find("## ExtendedFilename : 1\n"), std::string::npos);
    EXPECT_NE(rotated.find("Redirect stdout to file " + Path("r_0.log") + "\n"), std::string::npos) << rotated;
    const std::string plain = Read("ExtendedFilename 0\nLogRotate 0\nOutputFile " + Path("p.log") + "\n");
    EXPECT_NE(plain.find("Redirect stdout to file " + Path("p.log") + "\n"), std::string::npos) << plain;
}

TEST_F(LogConfigTest, OverrideAndUnopenableFile)
{
    // An override names the file even without a configuration (date stamp on by default).
    const std::string out = ReadPath("", false, Path("over.log"));
    EXPECT_TRUE(std::regex_search(out, std::regex("#### Redirect stdout to file " + RegexLiteral(Path("over.log")) +
                                                  R"(_\d{4}_\w{3}_[_\d]\d_\d\d-\d\d-\d\d\n)")))
        << out;
    CSingleton<CLog>::DestroyInstance();

    const std::string bad = "/nonexistent-folder/app.log";
    EXPECT_NE(Read("OutputFile " + bad + "\nExtendedFilename 0\n", true).find("#### Output file not open (" + bad + ")\n"),
              std::string::npos);
    EXPECT_FALSE(Log().FileOutput());
}

TEST_F(LogConfigTest, StartAndStopAreCounted)
{
    TemporaryFolder resources;
    resources.WriteFile("log.conf", "LogInRelease 1\ngui debug\n");
    CSingleton<Ondrel::Resources>::DestroyInstance();
    CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(resources.Path());

    CLog::Start();
    EXPECT_TRUE(Log().ConsoleOutput()) << "the first start reads log.conf";
    CLog::Start();
    Log().SetCategoryLevel("extra", CLog::kDebug);
    EXPECT_FALSE(CLog::Stop());
    EXPECT_TRUE(CSingleton<CLog>::Exists());
    EXPECT_TRUE(CLog::Stop());
    EXPECT_FALSE(CSingleton<CLog>::Exists()) << "the last stop destroys the logger";

    EXPECT_TRUE(CLog::Stop()) << "one stop too many still answers true";
    CLog::Start(); // count back at 0: nothing read
    EXPECT_FALSE(Log().ConsoleOutput());
    CLog::Start(); // from 0: read again
    EXPECT_TRUE(Log().ConsoleOutput());
    EXPECT_TRUE(CLog::Stop());
    CSingleton<Ondrel::Resources>::DestroyInstance();
}

} // namespace
