/*
 * Checks that a keyed load runs once per process and shares its status, and that the XML reader
 * finds its root node or reports that it could not. ScriptedLoader replaces the read step with a
 * lambda, so a test decides the status, a delay or an exception, and counts how often
 * LoadSharedXml got that far. The base fixture renews the CLog singleton and then captures stdout,
 * which a test that checks messages takes through Output. XMLReaderTest adds a folder of its own,
 * made after the logger is ready and removed before it goes.
 */
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/MultiThreadLoader.h"
#include "xml/XMLReader.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Registry entries live for the whole process: every call gives a key of its
// own, so that repeated runs (--gtest_repeat) start from unloaded entries too.
std::string UniqueKey(const std::string& name)
{
    // Atomic because DifferentKeysLoadInParallel asks for keys from two threads at once.
    static std::atomic<int> serial{0};
    // current_test_info() is null while no test runs, so call this only during a test. With serial
    // at 0, "later.xml" in a test named T becomes "T/1/later.xml".
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" +
           std::to_string(++serial) + "/" + name;
}

class ScriptedLoader : public Ondrel::MultiThreadLoader {
public:
    explicit ScriptedLoader(std::function<unsigned(const std::string&)> action) : mAction(std::move(action)) {}
    // Counts the loads that reached the action, failed ones included, not the calls of
    // LoadSharedXml.
    std::atomic<int> calls{0};
    // Plain strings written during the load: read them only after the loading thread is joined.
    std::string lastKey;
    std::string lastArgument;

protected:
    unsigned ReadContentsFile(const std::string& argument) override
    {
        ++calls;
        lastKey = CurrentFileKey();
        lastArgument = argument;
        // An exception from the action leaves through this override, which is how the failure test
        // reaches the handling in LoadSharedXml.
        return mAction(argument);
    }

private:
    std::function<unsigned(const std::string&)> mAction;
};

// Logging on, console captured.
class SharedXmlLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from a new logger, so settings made by an earlier test cannot leak into this one.
        CSingleton<CLog>::DestroyInstance();
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(true);
        CSingleton<CLog>::GetInstance()->SetConsoleColors(false);
        testing::internal::CaptureStdout();
    }
    void TearDown() override
    {
        // An open capture has to be ended even when the test ignored it: gtest allows one stdout
        // capture at a time, and the next SetUp starts another.
        if (!mCaptured)
            testing::internal::GetCapturedStdout();
        CSingleton<CLog>::DestroyInstance();
    }
    // Ends the capture as well as returning its text, so call it once per test and after
    // everything that should have logged.
    std::string Output()
    {
        mCaptured = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool mCaptured = false;
};

TEST_F(SharedXmlLoaderTest, SameKeyIsLoadedOnceAcrossThreads)
{
    const std::string key = UniqueKey("content.xml");
    std::atomic<int> running{0};
    ScriptedLoader first([&](const std::string&) {
        ++running;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return 1u;
    });
    ScriptedLoader second([&](const std::string&) { return 1u; });

    unsigned firstStatus = 0, secondStatus = 0;
    std::thread a([&] { firstStatus = first.LoadSharedXml(key, "arg"); });
    // The second thread starts only once the first is inside its load. Otherwise the second could
    // win the key, and the checks on first.lastKey and first.lastArgument would fail.
    while (running.load() == 0)
        std::this_thread::yield();
    std::thread b([&] { secondStatus = second.LoadSharedXml(key, "arg"); });
    a.join();
    b.join();

    EXPECT_EQ(first.calls.load() + second.calls.load(), 1);
    EXPECT_EQ(firstStatus, 1u);
    EXPECT_EQ(secondStatus, 1u);
    EXPECT_EQ(first.lastKey, key);
    EXPECT_EQ(first.lastArgument, "arg");
}

TEST_F(SharedXmlLoaderTest, DifferentKeysLoadInParallel)
{
    // Each load waits (up to 30 s, a hang bound) until the other is
    // inside too: loads kept apart never meet, whatever the scheduling.
    std::atomic<int> inside{0};
    std::atomic<bool> met{false};
    auto slowLoad = [&](const std::string&) {
        ++inside;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (inside.load() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (inside.load() == 2)
            met = true;
        return 1u;
    };
    ScriptedLoader loader1(slowLoad);
    ScriptedLoader loader2(slowLoad);
    std::thread a([&] { loader1.LoadSharedXml(UniqueKey("a"), ""); });
    std::thread b([&] { loader2.LoadSharedXml(UniqueKey("b"), ""); });
    a.join();
    b.join();
    EXPECT_TRUE(met.load());
}

TEST_F(SharedXmlLoaderTest, FailedLoadIsLoggedAndNeverRetried)
{
    const std::string key = UniqueKey("params.xml");
    // The exception turns into status 2, which then stays with the key: the same loader and a
    // different one both get 2, and the action that would return 1 is not run.
    ScriptedLoader throwing([](const std::string&) -> unsigned { throw std::runtime_error("bad attribute"); });
    EXPECT_EQ(throwing.LoadSharedXml(key, ""), 2u);
    EXPECT_EQ(throwing.LoadSharedXml(key, ""), 2u);
    ScriptedLoader other([](const std::string&) { return 1u; });
    EXPECT_EQ(other.LoadSharedXml(key, ""), 2u);
    EXPECT_EQ(throwing.calls.load(), 1);
    EXPECT_EQ(other.calls.load(), 0);

    const std::string otherKey = UniqueKey("other.xml");
    // An int carries no message, so the line expected for this key ends right after the key,
    // without " : ".
    ScriptedLoader throwingAnything([](const std::string&) -> unsigned { throw 42; });
    EXPECT_EQ(throwingAnything.LoadSharedXml(otherKey, ""), 2u);

    const std::string log = Output();
    EXPECT_NE(log.find("[XML] Error on parse file " + key + " : bad attribute\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[XML] Error on parse file " + otherKey + "\n"), std::string::npos) << log;
}

TEST_F(SharedXmlLoaderTest, StatusZeroLeavesTheKeyToTheNextCaller)
{
    const std::string key = UniqueKey("later.xml");
    unsigned next = 0;
    // next is captured by reference, so the same loader can change its answer. The first call runs
    // the action and gets 0, the second runs it again and gets 3, and the third gets the stored 3:
    // two runs for three calls.
    ScriptedLoader loader([&](const std::string&) { return next; });
    EXPECT_EQ(loader.LoadSharedXml(key, ""), 0u);
    next = 3;
    EXPECT_EQ(loader.LoadSharedXml(key, ""), 3u);
    EXPECT_EQ(loader.LoadSharedXml(key, ""), 3u);
    EXPECT_EQ(loader.calls.load(), 2);
}

class XMLReaderTest : public SharedXmlLoaderTest {
protected:
    void SetUp() override
    {
        SharedXmlLoaderTest::SetUp();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        mFolder = fs::temp_directory_path() / ("xmlreader-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(mFolder);
    }
    void TearDown() override
    {
        fs::remove_all(mFolder);
        SharedXmlLoaderTest::TearDown();
    }
    // Uses one file name, so a second call in a test overwrites the first file. The temporary
    // stream closes at the end of its statement, so the content is on disk before the path is
    // returned.
    std::string Write(const std::string& content)
    {
        const std::string path = (mFolder / "f.xml").string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    fs::path mFolder;
};

TEST_F(XMLReaderTest, FindsTheRootnode)
{
    // The wanted element comes second at the top level, so taking the document's first element
    // would fail here.
    const Ondrel::XMLReader reader(Write("<?xml version=\"1.0\"?><first/><rootnode a='1'/>"));
    ASSERT_TRUE(reader.IsOk());
    ASSERT_NE(reader.Root(), nullptr);
    EXPECT_STREQ(reader.Root()->first_attribute("a")->value(), "1");
    EXPECT_EQ(Output(), "");
}

TEST_F(XMLReaderTest, FilesWithoutRootnodeLeaveItNotOk)
{
    struct Case {
        bool create;
        std::string content;
        std::string logged;
    };
    // The first row leaves the file uncreated; the last shows that a name merely beginning with
    // "rootnode" does not count.
    const std::vector<Case> cases = {
        {false, "", " File not found : "},
        {true, "", " Error on opening XML file : "},
        {true, "<rootnodes/>", " Error on opening XML file : "},
    };
    std::string expectedLog;
    for (const Case& c : cases) {
        const std::string path = c.create ? Write(c.content) : (mFolder / "missing.xml").string();
        const Ondrel::XMLReader reader(path);
        EXPECT_FALSE(reader.IsOk()) << c.content;
        EXPECT_EQ(reader.Root(), nullptr);
    }
    const std::string log = Output();
    EXPECT_NE(log.find("[XMLReader]  File not found : " + (mFolder / "missing.xml").string()), std::string::npos)
        << log;
    EXPECT_NE(log.find("[XMLReader]  Error on opening XML file : " + (mFolder / "f.xml").string()),
              std::string::npos)
        << log;
}

TEST_F(XMLReaderTest, MalformedFileThrows)
{
    // Broken syntax throws out of the constructor, unlike a missing file or root node, which
    // leaves a reader whose IsOk() is false.
    EXPECT_THROW(Ondrel::XMLReader(Write("<rootnode>")), Ondrel::CException);
}

} // namespace
