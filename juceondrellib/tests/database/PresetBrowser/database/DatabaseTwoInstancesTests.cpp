#include "ChildProcess.h"
#include "TemporaryFolder.h"

#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>
#include "BuildTreePath.h"

namespace {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserModel;

using ChildProcess::Lines;
using ChildProcess::Start;
using ChildProcess::Wait;

// Which of the two instances a busy machine runs late, and by how much.
struct Lateness {
    const char* name;
    int scanMs;
    int savesMs;
};

class DatabaseTwoInstancesTest : public ::testing::TestWithParam<Lateness> {};

// Two instances on one file: a population of at least 10,000 presets in steps
// of 33 and, at the same time, single saves, status writes and reads, and
// deletions. The two take turns: saves land between the population's steps,
// neither meets a locked database, and nothing either wrote may be lost. Each
// waits for the other as long as a busy machine may stall it (the writers'
// own patience), and the population goes on until a save landed beside it,
// so the outcome is the turns', not the machine's speed, whichever starts late.
TEST_P(DatabaseTwoInstancesTest, ConcurrentWritersNeverFindTheDatabaseLocked)
{
    TemporaryFolder folder;
    const std::string database = folder.Path() + "/db.db3";
    const std::string scanDone = folder.Path() + "/scan.result";
    const std::string savesResult = folder.Path() + "/saves.result";
    const pid_t scan = Start({OrvexTest::BuildTreePath(ORVEX_DATABASE_WRITER), database, "scan",
                              folder.Path() + "/scan.log", scanDone, savesResult + ".landed", "120",
                              std::to_string(GetParam().scanMs)});
    const pid_t saves = Start({OrvexTest::BuildTreePath(ORVEX_DATABASE_WRITER), database, "saves",
                               folder.Path() + "/saves.log", savesResult, scanDone, "120",
                               std::to_string(GetParam().savesMs)});
    ASSERT_GT(scan, 0);
    ASSERT_GT(saves, 0);
    EXPECT_EQ(Wait(scan), 0);
    EXPECT_EQ(Wait(saves), 0);

    for (const char* log : {"/scan.log", "/saves.log"}) {
        std::ifstream file(folder.Path() + log);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("database is locked"), std::string::npos) << log << ":\n" << text.substr(0, 4000);
        EXPECT_EQ(text.find("error code 5 "), std::string::npos) << log;
        EXPECT_EQ(text.find("error code 6 "), std::string::npos) << log;
        EXPECT_EQ(text.find("query failed"), std::string::npos) << log << ":\n" << text.substr(0, 4000);
    }

    PresetBrowserModel model(database);
    std::string count;
    model.GetDatabase().execute("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '/scan/%'", Database::RowToText,
                                &count);
    const std::vector<std::string> scanned = Lines(scanDone);
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_GE(std::stoi(scanned.front()), 10000);
    EXPECT_EQ(count, scanned.front());
    const std::vector<std::string> kept = Lines(savesResult);
    EXPECT_GE(kept.size(), 20u);
    const std::vector<std::string> during = Lines(savesResult + ".during");
    ASSERT_EQ(during.size(), 1u);
    EXPECT_GE(std::stoi(during.front()), 1) << "no save landed while the population ran";
    for (const std::string& path : kept) {
        std::string links;
        model.GetDatabase().execute("SELECT COUNT(*) FROM Preset_Characteristics c JOIN Preset_Id p ON "
                                    "c.preset_key = p.key_id WHERE p.file_path = ?",
                                    {path}, Database::RowToText, &links);
        EXPECT_EQ(links, "3") << path;
    }
    std::string characteristicLinks;
    model.GetDatabase().execute("SELECT COUNT(*) FROM Preset_Characteristics", Database::RowToText,
                                &characteristicLinks);
    EXPECT_EQ(characteristicLinks, std::to_string(3 * (std::stoul(scanned.front()) + kept.size())));
}

INSTANTIATE_TEST_SUITE_P(Starts, DatabaseTwoInstancesTest,
                         ::testing::Values(Lateness{"Together", 0, 0}, Lateness{"SavesLate", 0, 1000},
                                           Lateness{"ScanLate", 1000, 0}),
                         [](const ::testing::TestParamInfo<Lateness>& info) { return info.param.name; });

} // namespace
