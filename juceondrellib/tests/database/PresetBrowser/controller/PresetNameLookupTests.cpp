// The look-ups of presets by name in a data folder of ~90,000 presets: each finds its rows through
// an index (never reading the whole table or a whole bank), whatever file the database was opened
// from, and an import picks free names with a bounded number of them.
#include "DatabaseLogRecorder.h"
#include "LargePresetTable.h"
#include "TemporaryFolder.h"

#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SelectedPresetsInfoModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace PresetNameLookupTesting {

namespace fs = std::filesystem;
using Ondrel::PresetArchiveTransfer;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::StubPresetManager;
using Ondrel::StubPresetParamWrapper;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::Known;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::SqlValue;
using Ondrel::JuceOndrelLib::SqlValues;

constexpr int kPresets = 90000;
// The numbered names of "Init" another bank holds (rows only).
constexpr int kTakenNumbers = 40;

PresetData Record(const std::string& name, const std::string& bank)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = bank;
    record.id.instrumentId = 5;
    record.id.type = "Pad";
    record.id.subtype = "Warm Pad";
    record.parameters = {{"CUTOFF", 0.5F}};
    return record;
}

// The file the database is opened from.
struct File {
    const char* what;
    const char* damage; // run on a closed file before it is opened again; null: as this version left it
};

const File kFiles[] = {
    {"a file of this version", nullptr},
    {"a file from before the name index", "DROP INDEX browser_pid_lower_name"},
    {"a file whose name index is another program's, on another column",
     "DROP INDEX browser_pid_lower_name; CREATE INDEX browser_pid_lower_name ON Preset_Id(pack)"},
    {"a file whose statistics say the name index does not narrow",
     "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('Preset_Id', 'browser_pid_lower_name', '90000 90000')"},
};

// What the statements an operation ran did: how many ran, and which of the look-ups by name among
// them walk the preset table (read each of its rows, or each row of a bank, a type or an instrument)
// instead of finding their rows. A list of the presets reads them all, and may.
struct Work {
    int statements = 0;
    std::set<std::string> walking;
};

// Whether the statement compares a name with a bound value.
bool LooksUpByName(const std::string& sql)
{
    static const std::regex kNameIs(R"((^|[^\w])name\)?\s*=\s*(LOWER\()?\?)", std::regex::icase);
    return std::regex_search(sql, kNameIs);
}

class PresetNameLookupTest : public ::testing::Test {
protected:
    PresetNameLookupTest()
    {
        PresetArchiveTransfer::SetPacksImagesFolder(mFolder.Path() + "/packs");
        fs::create_directories(mFolder.Path() + "/packs");
    }
    ~PresetNameLookupTest() override { PresetArchiveTransfer::SetPacksImagesFolder(""); }

    std::string DataRoot() const { return mFolder.Path() + "/data folder"; }

    void Open()
    {
        mManager = std::make_unique<StubPresetManager>();
        auto wrapper = std::make_unique<StubPresetParamWrapper>();
        wrapper->Parameters() = {{"CUTOFF", 0, 0.5F}};
        mManager->SetPresetParamWrapper(std::move(wrapper));
        auto owned = std::make_unique<PresetBrowserController>(DataRoot() + "/db.db3", mManager.get(),
                                                               std::vector<std::string>{"Orvex V3"});
        mBrowser = owned.get();
        mManager->SetPresetBrowserController(std::move(owned));
        mManager->SetPresetRoot(DataRoot());
    }
    Database& Db() { return mBrowser->GetModel().GetDatabase(); }
    std::string Text(const std::string& sql)
    {
        std::string text;
        Db().execute(sql, Database::RowToText, &text);
        return text;
    }

    // kPresets rows in bank "Big", "Init" in bank "Small", "Init_1" ... in bank "Other"; the file
    // damaged as `file` says, then opened as a plug-in opens it.
    void MakeDataFolder(const File& file)
    {
        fs::remove_all(DataRoot());
        Open();
        ASSERT_TRUE(AddPresetRows(*mBrowser, Record("Seed", "Big").id, DataRoot() + "/elsewhere", kPresets));
        mBrowser->UpdatePresetInDatabase(Record("Init", "Small").id, DataRoot() + "/elsewhere/Small/Init", 1, true);
        for (int i = 1; i <= kTakenNumbers; ++i) {
            const std::string name = "Init_" + std::to_string(i);
            mBrowser->UpdatePresetInDatabase(Record(name, "Other").id, DataRoot() + "/elsewhere/Other/" + name, 1, true);
        }
        if (file.damage != nullptr) {
            ASSERT_EQ(Db().execute(file.damage), 0) << file.damage;
        }
        mBrowser = nullptr;
        mManager.reset();
        Open();
        ASSERT_EQ(Text("SELECT COUNT(*) FROM Preset_Id"), std::to_string(kPresets + 2 + kTakenNumbers));
    }

    // Runs the operation with every statement recorded, then asks SQLite how it runs each.
    Work Measure(const std::function<void()>& operation)
    {
        std::vector<std::string> statements;
        {
            DatabaseLogRecorder log;
            operation();
            for (const std::string& message : log.Messages())
                if (message.rfind("[execute] ", 0) == 0)
                    statements.push_back(message.substr(10));
        }
        Work work;
        std::map<std::string, bool> walks;
        for (const std::string& sql : statements) {
            ++work.statements;
            auto found = walks.find(sql);
            if (found == walks.end())
                found = walks.emplace(sql, Walks(sql)).first;
            if (found->second)
                work.walking.insert(sql);
        }
        return work;
    }

    // Whether SQLite's plan for the statement reads the preset table row by row: a scan of it, or a
    // search through an index that a whole bank, type or instrument shares.
    bool Walks(const std::string& sql)
    {
        if (sql.find("Preset_Id") == std::string::npos || sql.find(';') != std::string::npos || !LooksUpByName(sql))
            return false;
        static const std::regex kAlias(R"(Preset_Id`?\s+(?:AS\s+)?(\w+))", std::regex::icase);
        static const std::set<std::string> kKeywords{"WHERE", "SET", "JOIN", "INNER", "LEFT", "CROSS", "ON",
                                                     "ORDER", "GROUP", "LIMIT", "WHERE"};
        std::set<std::string> names{"Preset_Id"};
        for (std::sregex_iterator it(sql.begin(), sql.end(), kAlias), end; it != end; ++it)
            if (kKeywords.count((*it)[1]) == 0)
                names.insert((*it)[1]);
        const SqlValues nulls(static_cast<size_t>(std::count(sql.begin(), sql.end(), '?')), SqlValue(nullptr));
        Database::TextRows plan;
        EXPECT_EQ(Db().execute("EXPLAIN QUERY PLAN " + sql, nulls, Database::RowsToTextList, &plan), 0) << sql;
        for (size_t detail = 3; detail < plan.texts.size(); detail += 4)
            for (const std::string& name : names) {
                const std::string& step = plan.texts[detail];
                const bool scan = step == "SCAN " + name || step.rfind("SCAN " + name + " ", 0) == 0;
                const bool shared = step.rfind("SEARCH " + name + " ", 0) == 0 &&
                                    (step.find("pid_instkey") != std::string::npos ||
                                     step.find("browser_pid_pack") != std::string::npos ||
                                     step.find("browser_pid_type") != std::string::npos ||
                                     step.find("(pack=?)") != std::string::npos);
                if (scan || shared)
                    return true;
            }
        return false;
    }

    // The names the import gave, in its order.
    static std::vector<std::string> Names(const std::vector<PresetData>& records)
    {
        std::vector<std::string> names;
        for (const PresetData& record : records)
            names.push_back(record.id.bank + "/" + record.id.name);
        return names;
    }

    TemporaryFolder mFolder;
    std::unique_ptr<StubPresetManager> mManager;
    PresetBrowserController* mBrowser = nullptr;
};

// Each way presets are looked up by name, in each kind of file: no look-up walks the preset table,
// and a name differing only in case is another name.
TEST_F(PresetNameLookupTest, EveryLookupByNameFindsItsRowsThroughAnIndexInEveryFile)
{
    for (const File& file : kFiles) {
        SCOPED_TRACE(file.what);
        MakeDataFolder(file);
        if (HasFatalFailure())
            return;
        const PresetDataId big = Record("Preset 77", "Big").id;
        PresetDataId otherCase = big;
        otherCase.name = "PRESET 77";

        struct Path {
            const char* what;
            std::function<void()> run;
        };
        std::vector<PresetData> imported;
        const std::vector<Path> paths = {
            {"an import of 30 presets of one name (and one of it in lower case) into a bank that has it",
             [&] {
                 for (int i = 0; i < 30; ++i)
                     imported.push_back(Record("Init", "Small"));
                 imported.push_back(Record("init", "Small"));
                 PresetArchiveTransfer::AddPresetsToDataBase(*mManager, imported, true);
             }},
            {"a copy of presets into the big bank",
             [&] {
                 std::vector<std::string> sources;
                 for (const char* name : {"Copied A", "Preset 5"}) {
                     PresetData record = Record(name, "Source");
                     sources.push_back(mFolder.Path() + "/sources/" + name);
                     fs::create_directories(mFolder.Path() + "/sources");
                     ASSERT_TRUE(PresetData::WritePresetFile(sources.back(), record));
                 }
                 EXPECT_FALSE(mBrowser->CopyPresetsToBank("Big", sources));
                 EXPECT_NE(mBrowser->GetLastBankFailure().find("1 of the 2 presets copied; not copied: Preset 5 (the "
                                                               "bank already holds it)"),
                           std::string::npos)
                     << mBrowser->GetLastBankFailure();
             }},
            {"a save of a new preset into the big bank",
             [&] { EXPECT_TRUE(mManager->SavePreset(Record("Saved Here", "Big"), 0, false)); }},
            {"the check of a save or rename: a name in a bank",
             [&] {
                 EXPECT_EQ(mBrowser->PresetKnown(big, true), Known::kYes);
                 EXPECT_EQ(mBrowser->PresetKnown(big, false), Known::kYes);
                 EXPECT_EQ(mBrowser->PresetKnown(otherCase, true), Known::kNo);
             }},
            {"the check of a new name: a name in any bank",
             [&] {
                 EXPECT_EQ(mBrowser->PresetNameKnown("Preset 78"), Known::kYes);
                 EXPECT_EQ(mBrowser->PresetNameKnown("preset 78"), Known::kNo);
             }},
            {"a preset's file by name and bank",
             [&] {
                 EXPECT_NE(mBrowser->GetModel().GetPresetFilePath(big, true), "");
                 EXPECT_EQ(mBrowser->GetModel().GetPresetFilePath(otherCase, true), "");
             }},
            {"the information panel's preset by name, bank and instrument",
             [&] {
                 Ondrel::JuceOndrelLib::SelectedPresetsInfoModel panel(*mBrowser);
                 Ondrel::JuceOndrelLib::SelectedPresetsInfo info;
                 info.name = "Preset 80";
                 info.packName = "Big";
                 info.instrumentKey = "5";
                 ASSERT_TRUE(panel.SetInfo(info));
                 EXPECT_EQ(panel.Info().keys.size(), 1U);
                 info.name = "preset 80";
                 ASSERT_TRUE(panel.SetInfo(info));
                 EXPECT_TRUE(panel.Info().keys.empty());
             }},
            {"the remote console's files of a name",
             [&] {
                 std::vector<std::pair<std::string, int>> found;
                 mBrowser->FindPresetFiles(found, "Preset 79", "", 5);
                 EXPECT_EQ(found.size(), 1U);
                 mBrowser->FindPresetFiles(found, "Preset 79", "Big", 5);
                 EXPECT_EQ(found.size(), 1U);
             }},
        };
        for (const Path& path : paths) {
            SCOPED_TRACE(path.what);
            const Work work = Measure(path.run);
            EXPECT_GT(work.statements, 0);
            for (const std::string& sql : work.walking)
                ADD_FAILURE() << "walks the preset table: " << sql;
        }
        std::vector<std::string> expected{"Small_1/Init"};
        for (int i = 1; i < 30; ++i)
            expected.push_back("Small_1/Init_" + std::to_string(kTakenNumbers + i));
        expected.push_back("Small_1/init");
        EXPECT_EQ(Names(imported), expected);
    }
}

// Picking free names asks about each taken number once per import: an archive of many presets of
// one name costs a few look-ups per preset more than one of distinct names, however many it holds.
TEST_F(PresetNameLookupTest, AnImportOfOneNameManyTimesAsksAboutEachTakenNameOnce)
{
    MakeDataFolder(kFiles[0]);
    ASSERT_FALSE(HasFatalFailure());
    int taken = kTakenNumbers; // the numbers of "Init" in use, one import after the other
    for (const int count : {10, 60}) {
        SCOPED_TRACE(count);
        std::vector<PresetData> distinct;
        std::vector<PresetData> same;
        for (int i = 0; i < count; ++i) {
            distinct.push_back(Record("Distinct " + std::to_string(i), "Plain " + std::to_string(count)));
            same.push_back(Record("Init", "Same " + std::to_string(count)));
        }
        const Work plain = Measure([&] { PresetArchiveTransfer::AddPresetsToDataBase(*mManager, distinct, true); });
        const Work colliding = Measure([&] { PresetArchiveTransfer::AddPresetsToDataBase(*mManager, same, true); });
        // Each taken number: a look in the bank and one in every bank; each preset after the first:
        // the same for its own name and the first free number.
        EXPECT_LE(colliding.statements, plain.statements + 2 * taken + 4 * count);
        EXPECT_EQ(same.back().id.name, "Init_" + std::to_string(taken + count - 1));
        taken += count - 1;
    }
}

} // namespace PresetNameLookupTesting
