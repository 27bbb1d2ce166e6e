// What the start makes of its check: only damage that a check which read every page found sets the
// file aside; a check the disk failed in, or one that could not run, is undecided and asked again.
#include "TemporaryFolder.h"

#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/database/recovery/DatabaseRecovery.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::DatabaseRecovery;

constexpr int kIoErrorRead = 266;      // SQLITE_IOERR_READ
constexpr int kIoErrorCorruptFs = 8458; // SQLITE_IOERR_CORRUPTFS: a read came back short inside the file
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;
constexpr int kBusy = 5;

struct AnswerCase {
    const char* name;
    DatabaseRecovery::CheckAnswer answer;
    bool damage;
};

const AnswerCase kAnswers[] = {
    {"a check that read every page and passed", {true, true, 0, false}, false},
    {"a check that read every page and found faults", {true, false, 0, false}, true},
    {"a check that could not read a page", {false, false, kIoErrorRead, true}, false},
    {"a check whose read came back short", {false, false, kIoErrorCorruptFs, true}, false},
    {"a corrupt answer after a failed read", {false, false, kCorrupt, true}, false},
    {"findings of a check the disk failed in", {true, false, 0, true}, false},
    {"a check that met another program's lock", {false, false, kBusy, false}, false},
    {"a corrupt answer of a disk that read", {false, false, kCorrupt, false}, true},
    {"a file that is no database", {false, false, kNotADatabase, false}, true},
};

TEST(DatabaseRecoveryTest, OnlyACheckThatReadEveryPageDecidesDamage)
{
    for (const AnswerCase& item : kAnswers) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(DatabaseRecovery::IsDamage(item.answer), item.damage);
    }
}

// The start over a healthy file whose check answers as each case: the file goes aside only for damage.
TEST(DatabaseRecoveryTest, TheStartSetsAsideOnlyAFileFoundDamaged)
{
    for (const AnswerCase& item : kAnswers) {
        SCOPED_TRACE(item.name);
        TemporaryFolder folder;
        const std::string path = folder.Path() + "/db.db3";
        Database database(path, 1000);
        ASSERT_TRUE(database.IsLoaded());
        ASSERT_EQ(database.execute("CREATE TABLE Kept (value TEXT); INSERT INTO Kept VALUES ('row')"), 0);
        const DatabaseRecovery::Outcome outcome =
            DatabaseRecovery::Run(database, [&item] { return item.answer; });
        EXPECT_EQ(outcome.state == DatabaseRecovery::State::kSetAside, item.damage) << outcome.notice;
        std::error_code error;
        EXPECT_EQ(std::filesystem::exists(outcome.asidePath, error), item.damage);
        if (!item.damage) {
            EXPECT_TRUE(outcome.notice.empty() || item.answer.result == kBusy) << outcome.notice;
        }
    }
}

} // namespace
