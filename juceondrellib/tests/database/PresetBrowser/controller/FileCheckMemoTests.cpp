// A check's answer is kept while the files keep their sizes and times, and asked again once one of
// them changes, appears or goes; an answer the files changed under is not kept. A passing answer is
// carried over the process's own writes, unless the files had changed before one.
#include "PresetBrowser/controller/FileCheckMemo.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

using Ondrel::JuceOndrelLib::FileCheckMemo;
namespace fs = std::filesystem;

TEST(FileCheckMemo, AnAnswerIsKeptUntilOneOfTheFilesChanges)
{
    TemporaryFolder folder;
    const std::string file = folder.WriteFile("db", "contents");
    const std::string log = folder.Path() + "/db-wal"; // absent at first
    FileCheckMemo memo;
    int checks = 0;
    bool answer = true;
    const auto check = [&] {
        ++checks;
        return answer;
    };
    EXPECT_TRUE(memo.Answer({file, log}, check));
    EXPECT_TRUE(memo.Answer({file, log}, check));
    EXPECT_EQ(checks, 1) << "unchanged files: the kept answer";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the log appears", [&] { std::ofstream(log) << "x"; }},
        {"the file grows", [&] { std::ofstream(file, std::ios::app) << "more"; }},
        {"the file's time moves, same size",
         [&] { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5)); }},
        {"the log goes", [&] { fs::remove(log); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const int before = checks;
        change.make();
        answer = !answer;
        EXPECT_EQ(memo.Answer({file, log}, check), answer);
        EXPECT_EQ(checks, before + 1);
        EXPECT_EQ(memo.Answer({file, log}, check), answer) << "a failing answer is kept alike";
        EXPECT_EQ(checks, before + 1);
    }
    // Another list of files is another question.
    EXPECT_EQ(memo.Answer({file}, check), answer);
    EXPECT_EQ(checks, 6);
}

// A check that could not decide (the file held by another program, a disk error) is asked again
// next time; it never stands for a failing answer.
TEST(FileCheckMemo, AnUndecidedAnswerIsNotKept)
{
    TemporaryFolder folder;
    const std::string file = folder.WriteFile("db", "contents");
    FileCheckMemo memo;
    int checks = 0;
    std::optional<bool> answer;
    const auto check = [&] {
        ++checks;
        return answer;
    };
    EXPECT_EQ(memo.Answer({file}, check), std::nullopt);
    EXPECT_EQ(memo.Answer({file}, check), std::nullopt);
    EXPECT_EQ(checks, 2);
    answer = true;
    EXPECT_EQ(memo.Answer({file}, check), std::optional<bool>(true));
    answer = std::nullopt;
    EXPECT_EQ(memo.Answer({file}, check), std::optional<bool>(true)) << "the decided answer stays";
    EXPECT_EQ(checks, 3);
}

TEST(FileCheckMemo, AnAnswerTheFilesChangedUnderIsNotKept)
{
    TemporaryFolder folder;
    const std::string file = folder.WriteFile("db", "contents");
    FileCheckMemo memo;
    int checks = 0;
    EXPECT_TRUE(memo.Answer({file}, [&] {
        ++checks;
        std::ofstream(file, std::ios::app) << "written while checked";
        return true;
    }));
    EXPECT_TRUE(memo.Answer({file}, [&] {
        ++checks;
        return true;
    }));
    EXPECT_EQ(checks, 2);
}

TEST(FileCheckMemo, APassingAnswerIsCarriedOverOwnWritesOnly)
{
    struct Case {
        const char* what;
        bool checkedFirst;  // an answer is kept before the write
        bool answer;
        bool changedBefore; // the files change from elsewhere between the check and the write
        bool carried;
    };
    const Case cases[] = {
        {"passing, unchanged before the write", true, true, false, true},
        {"passing, changed from elsewhere before the write", true, true, true, false},
        {"failing", true, false, false, false},
        {"nothing checked yet", false, true, false, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        TemporaryFolder folder;
        const std::string file = folder.WriteFile("db", "contents");
        const std::string log = folder.Path() + "/db-wal";
        FileCheckMemo memo;
        int checks = 0;
        const auto check = [&] {
            ++checks;
            return item.answer;
        };
        if (item.checkedFirst)
            memo.Answer({file, log}, check);
        if (item.changedBefore)
            std::ofstream(file, std::ios::app) << "from elsewhere";
        int writes = 0;
        memo.CarryOver({file, log}, [&] {
            ++writes;
            std::ofstream(file, std::ios::app) << "own write";
            std::ofstream(log) << "log";
        });
        EXPECT_EQ(writes, 1);
        const int before = checks;
        EXPECT_EQ(memo.Answer({file, log}, check), item.answer);
        EXPECT_EQ(checks, before + (item.carried ? 0 : 1));
        // After the write, the files' next change from elsewhere is checked again.
        std::ofstream(file, std::ios::app) << "later";
        EXPECT_EQ(memo.Answer({file, log}, check), item.answer);
        EXPECT_EQ(checks, before + (item.carried ? 1 : 2));
    }
}

} // namespace
