/*
 * Checks how presets travel through a zip archive: out of a list of records, back into records,
 * and on into a browser database. Tests based on PresetArchiveTransferTest work on files alone;
 * they build archives entry by entry, or let the export write them, and then compare bytes, names,
 * log lines and reported failures. PresetArchiveDatabaseTest adds a stub manager and a real
 * browser database, where imported records are renamed and saved. The folder of the bank images is
 * a static setting of PresetArchiveTransfer, so the fixture sets it before a test's body runs and
 * sets it again afterwards.
 */
#include "DatabaseLogRecorder.h"
#include "../../../../../basictools/tests/FileSizeLimit.h"
#include "TemporaryFolder.h"
#include "ZipFile.h"

#include "log/CException.h"
#include "Preset/archive/PresetArchive.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/manager/StubPresetManager.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include "ShellWord.h"

namespace {

namespace fs = std::filesystem;
using Ondrel::FileToExport;
using Ondrel::FileToImport;
using Ondrel::PresetArchive;
using Ondrel::PresetArchiveTransfer;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::StubPresetManager;
using Ondrel::StubPresetParamWrapper;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserController;

// Records of the same name and bank are alike but for the factory flag, so a test that needs to
// tell two apart changes a value itself. The parameter values are sums of powers of two, which a
// float holds exactly, so they can be compared with plain equality after a round trip.
PresetData Record(const std::string& name, const std::string& bank, bool factory = false)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = bank;
    record.id.isFactory = factory;
    record.id.instrumentId = 5;
    record.id.type = "Pad";
    record.id.subtype = "Warm Pad";
    record.parameters = {{"CUTOFF", 0.5F}, {"RESONANCE", 0.125F}};
    return record;
}

// A browser controller that counts its refreshes of the filter lists.
class CountingBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    // Counts and then hands on to the base class, so the lists are still refreshed as they would
    // be without the count.
    void UpdateSmartFilledControllers(int what) override
    {
        ++refreshes;
        PresetBrowserController::UpdateSmartFilledControllers(what);
    }
    int refreshes = 0;
};

class PresetArchiveTransferTest : public ::testing::Test {
protected:
    // Only the packs folder is made here. The samples folder is left out, so a test that finds a
    // carried file in it also shows that the import makes the folders it needs.
    PresetArchiveTransferTest() : mPacks(mFolder.Path() + "/packs"), mFiles(mFolder.Path() + "/samples")
    {
        fs::create_directories(mPacks);
        PresetArchiveTransfer::SetPacksImagesFolder(mPacks);
    }
    ~PresetArchiveTransferTest() override { PresetArchiveTransfer::SetPacksImagesFolder(""); }

    std::string ArchivePath() const { return mFolder.Path() + "/out.zip"; }
    // Reads with ZipFile, the class WriteArchive also writes with, so it cannot show that other
    // programs understand an archive. The first test therefore lists the export with unzip as
    // well.
    ZipFile ReadZip(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        ZipFile zip;
        zip.Read(in);
        return zip;
    }
    // An entry is the record, then a block of carried files, then the tail. With no files the
    // block is left out altogether rather than written empty, so the entry ends with the record.
    // The tail puts bytes after it that belong to neither part.
    static std::string Entry(PresetData record, const std::vector<FileToImport>& files = {}, const std::string& tail = "")
    {
        std::string bytes = PresetArchive::Write(record);
        if (!files.empty()) {
            std::vector<FileToImport> copy = files;
            bytes += PresetArchive::Write(copy);
        }
        return bytes + tail;
    }
    // The map hands the entries over sorted by name, so names like "a", "b", "c" fix their order
    // in the archive, and capitals come before small letters. Each call writes to the same path
    // and replaces the archive of the call before. The stream is closed when the function returns,
    // so the file is complete before the caller opens it.
    std::string WriteArchive(const std::map<std::string, std::string>& entries)
    {
        ZipFile zip;
        for (const auto& [name, bytes] : entries) {
            std::istringstream in(bytes);
            EXPECT_TRUE(zip.AddFile(name, in));
        }
        const std::string path = mFolder.Path() + "/in.zip";
        std::ofstream out(path, std::ios::binary);
        zip.Write(out);
        return path;
    }
    bool Import(const std::string& path, std::vector<PresetData>& records, std::vector<PresetDataId>& failed,
                const PresetArchiveTransfer::ImportHook& hook = nullptr)
    {
        return PresetArchiveTransfer::Import(path, records, failed, hook, mFiles);
    }

    // Must stay ahead of mPacks and mFiles: members are initialised in the order they are
    // declared, and both are built from this folder's path.
    TemporaryFolder mFolder;
    std::string mPacks;
    std::string mFiles;
};

TEST_F(PresetArchiveTransferTest, AFactoryPresetIsExportedAsAUserPresetWithItsBankImage)
{
    // The image is found by the bank's name: bank "Keys" leads to packs/Keys.png, which becomes
    // the entry "Keys.png" beside the preset's own entry.
    mFolder.WriteFile("packs/Keys.png", "PNG bytes");
    const auto result = PresetArchiveTransfer::Export(ArchivePath(), {Record("Warm", "Keys", true)}, nullptr);
    ASSERT_TRUE(result.success) << result.message;
    const ZipFile zip = ReadZip(ArchivePath());
    ASSERT_EQ(zip.Datas().size(), 2U);
    const PresetData exported = PresetArchive::Read(zip.Datas().at("Orvex/User/Keys/Warm"));
    EXPECT_FALSE(exported.id.isFactory);
    EXPECT_EQ(exported.id.metadata.at("OriginalFactory"), "1");
    EXPECT_EQ(exported.id.metadata.at("OriginalPackName"), "Keys");
    EXPECT_EQ(exported.id.metadata.at("OriginalPresetName"), "Warm");
    // The image entry does not hold the bare picture. It is a block of files with one path and its
    // data, the same form in which a preset's entry carries its samples.
    const std::vector<FileToImport> image = PresetArchive::ReadFiles(zip.Datas().at("Keys.png"));
    ASSERT_EQ(image.size(), 1U);
    EXPECT_EQ(image[0].path, "Keys.png");
    EXPECT_EQ(image[0].data, "PNG bytes");
    // Any zip reader sees the same entries.
    FILE* pipe = ::popen(("unzip -Z1 " + OrvexTest::ShellWord(ArchivePath())).c_str(), "r");
    // popen fails only when the pipe or the shell's process cannot be made. Without an unzip
    // program it still gives a pipe, and the test then fails at the comparison with an empty
    // listing.
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        listing += line;
    ::pclose(pipe);
    EXPECT_EQ(listing, "Orvex/User/Keys/Warm\nKeys.png\n");
}

TEST_F(PresetArchiveTransferTest, ExportCasesAndFailuresKeepTheEarlierArchive)
{
    mFolder.WriteFile("packs/A.png", "a");
    mFolder.WriteFile("packs/B.png", "b");
    {
        DatabaseLogRecorder log({"preset", "common"});
        const auto result = PresetArchiveTransfer::Export(ArchivePath(), {}, nullptr);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, "Cannot export an empty preset list");
        EXPECT_EQ(log.CountContaining("Cannot export an empty preset list" + ArchivePath()), 1U);
    }
    // An archive that is already there is reported in the log but does not stop the export: the
    // call succeeds and the new archive takes its place.
    mFolder.WriteFile("out.zip", "earlier archive");
    const std::string missing = mFolder.Path() + "/no such sample.wav";
    const std::string sample = mFolder.WriteFile("sample.wav", "RIFF");
    {
        DatabaseLogRecorder log({"preset", "common"});
        const auto hook = [&](PresetData& preset, std::vector<FileToExport>& files) {
            if (preset.id.name == "One")
                files = {{missing, "Samples/missing.wav", ""}, {sample, "Samples/sample.wav", ""}};
        };
        // Same bank and name, hence the same entry name "Orvex/User/A/One". The other CUTOFF shows
        // which of the two was kept: 0.5 read back below means that the first one stays and the
        // later one is only logged.
        PresetData duplicate = Record("One", "A");
        duplicate.parameters["CUTOFF"] = 0.75F;
        const auto result = PresetArchiveTransfer::Export(
            ArchivePath(), {Record("One", "A"), duplicate, Record("Two", "B")}, hook);
        ASSERT_TRUE(result.success);
        EXPECT_EQ(log.CountContaining("This file is already existing, delete it before exporting: " + ArchivePath()), 1U);
        EXPECT_EQ(log.CountContaining("This file Orvex/User/A/One is already in the ZipFile"), 1U);
    }
    const ZipFile zip = ReadZip(ArchivePath());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : zip.Datas())
        names.push_back(name);
    // B.png is missing although the packs folder has it: the archive holds one image, that of the
    // first preset's bank. This matches the way back, where all the presets of one import end up
    // in a single bank.
    EXPECT_EQ(names, (std::vector<std::string>{"A.png", "Orvex/User/A/One", "Orvex/User/B/Two"}));
    // Read reports how many bytes the record took. The carried files begin right there, so the
    // rest of the entry goes to ReadFiles.
    size_t consumed = 0;
    const std::string& one = zip.Datas().at("Orvex/User/A/One");
    EXPECT_EQ(PresetArchive::Read(one, &consumed).parameters.at("CUTOFF"), 0.5F);
    const std::vector<FileToImport> carried = PresetArchive::ReadFiles(std::string_view(one).substr(consumed));
    // The hook named two files. The one that does not exist was left out, and the export still
    // counted as a success.
    ASSERT_EQ(carried.size(), 1U);
    EXPECT_EQ(carried[0].path, "Samples/sample.wav");

    // A hook that fails leaves the earlier archive as it was.
    const std::string before = TemporaryFolder::ReadFile(ArchivePath());
    // The exception passes through Export to the caller instead of becoming a failed result, so a
    // caller that uses a hook has to expect both.
    const auto failing = [](PresetData&, std::vector<FileToExport>&) { throw std::runtime_error("samples failed"); };
    EXPECT_THROW(PresetArchiveTransfer::Export(ArchivePath(), {Record("One", "A")}, failing), std::runtime_error);
    EXPECT_EQ(TemporaryFolder::ReadFile(ArchivePath()), before);
}

// A full disk while the new archive is written: the message names the reason and the earlier
// archive stays whole, with no temporary file beside it.
TEST_F(PresetArchiveTransferTest, AnExportOnAFullDiskTellsWhyAndKeepsTheEarlierArchiveWhole)
{
    // Twenty presets bring the archive well past the limit set below. The entry names alone, 16
    // characters of folders and then 8 or 9 of the preset's name, come to 490 bytes.
    mFolder.WriteFile("out.zip", "earlier archive");
    std::vector<PresetData> presets;
    for (int i = 0; i < 20; ++i)
        presets.push_back(Record("Preset " + std::to_string(i), "Full"));
    PresetArchiveTransfer::ExportResult result;
    {
        // The limit lasts for this block only. The result is declared outside it, so the checks
        // and whatever the test runner writes come after the limit has ended.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        result = PresetArchiveTransfer::Export(ArchivePath(), presets, nullptr);
    }
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message.rfind("Cannot write preset archive " + ArchivePath() + ": ", 0), 0U) << result.message;
    // This is the system's text for a write beyond the process's file size limit, which stands in
    // for the full disk here.
    EXPECT_NE(result.message.find("File too large"), std::string::npos) << result.message;
    EXPECT_EQ(TemporaryFolder::ReadFile(ArchivePath()), "earlier archive");
    for (const auto& entry : fs::directory_iterator(fs::path(ArchivePath()).parent_path()))
        EXPECT_TRUE(entry.path() == ArchivePath() || entry.path().filename().string().find("out.zip") == std::string::npos)
            << entry.path();
}

TEST_F(PresetArchiveTransferTest, ImportReadsEntriesByTheirNamesAndDropsRefusedNames)
{
    // The list is not emptied by an import: an archive without entries succeeds and leaves the
    // earlier record in place.
    std::vector<PresetData> records{Record("Kept", "Earlier")};
    std::vector<PresetDataId> failed;
    EXPECT_TRUE(Import(WriteArchive({}), records, failed));
    EXPECT_EQ(records.size(), 1U);

    const std::string longBank(30, 'b');
    std::vector<FileToImport> image{{"x.png", "image bytes"}};
    const std::vector<FileToImport> carried{{"Pack/one.wav", "wave"}};
    // An entry is taken as the bank image by its ending, and case matters: "MyBank.PNG" is read as
    // a preset. The bank of 30 characters is cut to 24, and spaces around a preset's name are
    // removed. A blank bank, or one with a path in it such as "../x" or "a/b", drops the preset:
    // it reaches neither the hook nor the list of failures, and the import still returns true.
    const auto path = WriteArchive({
        {"MyBank.PNG", Entry(Record("Upper", "Bank"))},
        {"MyBank.png", PresetArchive::Write(image)},
        {"a", Entry(Record("Long", longBank))},
        {"b", Entry(Record("Blank", "   "))},
        {"c", Entry(Record("Climb", "../x"))},
        {"d", Entry(Record("Slash", "a/b"))},
        {"e", Entry(Record("One byte", "Bank"))},
        {"f", Entry(Record("Carried", "Bank"), carried)},
        {"g", Entry(Record("  Padded  ", "Bank"))},
    });
    records.clear();
    std::vector<std::string> seenFiles;
    const auto hook = [&](PresetData& preset, std::vector<FileToImport>& files) {
        seenFiles.push_back(preset.id.name + ":" + std::to_string(files.size()));
    };
    EXPECT_TRUE(Import(path, records, failed, hook));
    std::vector<std::string> names;
    for (const PresetData& record : records)
        names.push_back(record.id.name + "@" + record.id.bank);
    EXPECT_EQ(names, (std::vector<std::string>{"Upper@Bank", "Long@" + longBank.substr(0, 24), "One byte@Bank",
                                               "Carried@Bank", "Padded@Bank"}));
    EXPECT_EQ(seenFiles, (std::vector<std::string>{"Upper:0", "Long:0", "One byte:0", "Carried:1", "Padded:0"}));
    // The image waits under this fixed name, whatever its entry or its inner path was called,
    // because the final bank name is settled only in AddPresetsToDataBase, which the round trip
    // below follows up to "Keys_1.png".
    EXPECT_EQ(TemporaryFolder::ReadFile(mPacks + "/__Bank_Image"), "image bytes");
    EXPECT_EQ(TemporaryFolder::ReadFile(mFiles + "/Pack/one.wav"), "wave");
    EXPECT_TRUE(failed.empty());

    // More than the record's closing line break: the reader runs (and fails here).
    records.clear();
    DatabaseLogRecorder log({"preset"});
    EXPECT_FALSE(Import(WriteArchive({{"a", Entry(Record("Tail", "Bank"), {}, "x")}}), records, failed));
    // Its carried files are not restored: the preset is listed as failed.
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_EQ(failed[0].name, "Tail");
    EXPECT_EQ(log.CountContaining("Failed to read bank image in imported archive. With error : "), 1U);
}

TEST_F(PresetArchiveTransferTest, CarriedFilesStayInsideTheirFolderAndFailuresAreListed)
{
    // A folder in the way makes the write fail even for root, whom file permissions would not
    // stop.
    fs::create_directories(mFiles + "/Taken/blocked.wav"); // a folder where the file should go
    const auto path = WriteArchive({
        {"a", Entry(Record("Absolute", "Bank"), {{"/tmp/orvex-absolute.wav", "x"}})},
        {"b", Entry(Record("Climbing", "Bank"), {{"../../climbed.wav", "x"}})},
        {"c", Entry(Record("Blocked", "Bank"), {{"Taken/blocked.wav", "x"}})},
        {"d", Entry(Record("Fine", "Bank"), {{"Fine/fine.wav", "fine"}})},
        {"e", "not a preset archive"},
    });
    DatabaseLogRecorder log({"preset"});
    std::vector<PresetData> records;
    std::vector<PresetDataId> failed;
    EXPECT_FALSE(Import(path, records, failed));
    std::vector<std::string> names;
    for (const PresetData& record : records)
        names.push_back(record.id.name);
    // A refused path fails its preset like a file that cannot be written.
    EXPECT_EQ(names, (std::vector<std::string>{"Fine"}));
    std::vector<std::string> failedNames;
    for (const PresetDataId& id : failed)
        failedNames.push_back(id.name);
    // Entry "e" is not in this list because no record, and so no preset name, could be read from
    // it. It shows in the log, in the return value and in the refusal text below. One failure does
    // not end the import: "Fine" comes after three of them.
    EXPECT_EQ(failedNames, (std::vector<std::string>{"Absolute", "Climbing", "Blocked"}));
    EXPECT_EQ(log.CountContaining("Couldn't import additional file: /tmp/orvex-absolute.wav"), 1U);
    EXPECT_EQ(log.CountContaining("Couldn't import additional file: ../../climbed.wav"), 1U);
    EXPECT_EQ(log.CountContaining("Couldn't import file: e With error : "), 1U);
    EXPECT_FALSE(fs::exists("/tmp/orvex-absolute.wav"));
    EXPECT_FALSE(fs::exists(mFolder.Path() + "/climbed.wav"));
    EXPECT_EQ(TemporaryFolder::ReadFile(mFiles + "/Fine/fine.wav"), "fine");
    // Each with why, and the archive's failure too.
    {
        std::vector<PresetData> again;
        std::vector<PresetDataId> notRead;
        PresetArchiveTransfer::NamedReasons why;
        std::string refusal;
        EXPECT_FALSE(PresetArchiveTransfer::Import(path, again, notRead, nullptr, mFiles, &refusal, &why));
        const PresetArchiveTransfer::NamedReasons expected{
            {"Absolute", "the file it carries /tmp/orvex-absolute.wav would be written outside " + mFiles},
            {"Climbing", "the file it carries ../../climbed.wav would be written outside " + mFiles},
        };
        // The size is asserted first because the next lines reach up to the third element. The
        // first two reasons are compared whole; the third ends with a cause that is not fixed
        // here, so only its beginning is checked.
        ASSERT_EQ(why.size(), 3U);
        EXPECT_EQ(PresetArchiveTransfer::NamedReasons(why.begin(), why.begin() + 2), expected);
        EXPECT_EQ(why[2].first, "Blocked");
        EXPECT_EQ(why[2].second.rfind("the file it carries could not be written: ", 0), 0U) << why[2].second;
        EXPECT_EQ(refusal.rfind("its entry e could not be read: ", 0), 0U) << refusal;
    }

    // Not an archive: a clear error, the caller's records untouched.
    const std::string corrupt = mFolder.WriteFile("corrupt.zip", "PK\x03\x04 broken");
    // A file that starts with the zip signature but cannot be parsed throws, whereas a path that
    // is a folder, tried last, only returns false. Callers have to handle both.
    try {
        Import(corrupt, records, failed);
        ADD_FAILURE() << "no error";
    } catch (const Ondrel::CException& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
    }
    EXPECT_EQ(records.size(), 1U);
    EXPECT_FALSE(Import(mFolder.Path(), records, failed));
}

// Samples beyond the text bound of a record travel as bytes: export and
// import agree on the bound, and nothing is lost while success is reported.
TEST_F(PresetArchiveTransferTest, LargeCarriedFilesRoundTripOrAreRefusedByTheExport)
{
    // The bytes repeat every 251 positions (0, 131, 11, ...), a prime that never lines up with
    // buffers sized in powers of two, so a lost, doubled or shifted block changes the content. The
    // values 0 to 250 also include zero bytes and line breaks, which text handling could damage.
    std::string sample(4 << 20, '\0');
    for (size_t i = 0; i < sample.size(); ++i)
        sample[i] = static_cast<char>(i * 131 % 251);
    const std::string small = mFolder.WriteFile("src/one.wav", sample);
    // 4 MiB, 1 MiB and 4 bytes make 5,242,884 bytes. With the first sample the second case carries
    // 9,437,188 bytes in one entry, which is over 8 MiB.
    const std::string second = mFolder.WriteFile("src/two.wav", sample + sample.substr(0, 1 << 20) + "tail");
    const auto carry = [](std::vector<FileToExport> list) {
        return [list](PresetData&, std::vector<FileToExport>& files) { files = list; };
    };
    // One 4 MiB sample; then an entry over 8 MiB with two.
    const std::vector<std::vector<FileToExport>> cases = {
        {{small, "User/Bank/one.wav", ""}},
        {{small, "User/Bank/one.wav", ""}, {second, "User/Bank/two.wav", ""}},
    };
    for (const auto& list : cases) {
        // Both cases restore one.wav, so archive and samples are removed first. Otherwise the
        // second case could pass on files left by the first.
        fs::remove(ArchivePath());
        fs::remove_all(mFiles);
        const auto result = PresetArchiveTransfer::Export(ArchivePath(), {Record("Big", "Bank")}, carry(list));
        ASSERT_TRUE(result.success) << result.message;
        std::vector<PresetData> records;
        std::vector<PresetDataId> failed;
        EXPECT_TRUE(Import(ArchivePath(), records, failed));
        ASSERT_EQ(records.size(), 1U);
        EXPECT_TRUE(failed.empty());
        for (const FileToExport& file : list)
            EXPECT_EQ(TemporaryFolder::ReadFile(mFiles + "/" + file.archivePath), TemporaryFolder::ReadFile(file.sourcePath))
                << file.archivePath;
    }

    // A file beyond what an import reads is refused by the export, by name.
    const std::string huge = mFolder.WriteFile("src/huge.wav");
    // Setting the size gives a file one byte over the bound without writing its content. The file
    // has to exist first, hence the WriteFile before it.
    fs::resize_file(huge, PresetArchive::kMaxCarriedFileBytes + 1);
    fs::remove(ArchivePath());
    const auto refused = PresetArchiveTransfer::Export(ArchivePath(), {Record("Huge", "Bank")},
                                                       carry({{huge, "User/Bank/huge.wav", ""}}));
    EXPECT_FALSE(refused.success);
    EXPECT_NE(refused.message.find(huge), std::string::npos) << refused.message;
    EXPECT_FALSE(fs::exists(ArchivePath()));
}

TEST_F(PresetArchiveTransferTest, StripNumericSuffix)
{
    // Only a last underscore followed by nothing but digits is cut, and only once: "A_B_3" keeps
    // its "_B", while "Bass_" and "Bass_1a" stay whole. A name that is all suffix, "_5", becomes
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Bass_12", "Bass"}, {"Bass_", "Bass_"}, {"Bass_1a", "Bass_1a"}, {"Bass", "Bass"}, {"A_B_3", "A_B"}, {"_5", ""}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(PresetArchiveTransfer::StripNumericSuffix(name), expected) << name;
}

// Stage 2 and the round trip against a real browser database and preset folder.
class PresetArchiveDatabaseTest : public PresetArchiveTransferTest {
protected:
    PresetArchiveDatabaseTest()
    {
        auto wrapper = std::make_unique<StubPresetParamWrapper>();
        wrapper->Parameters() = {{"CUTOFF", 0, 0.5F}};
        mManager.SetPresetParamWrapper(std::move(wrapper));
        auto owned = std::make_unique<CountingBrowser>(mFolder.Path() + "/data/db.db3", &mManager,
                                                       std::vector<std::string>{"Orvex V3"});
        // Taken before the move, which leaves the unique_ptr empty. The manager holds the
        // controller from then on, and mBrowser is only a way to reach it.
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mManager.SetPresetRoot(mFolder.Path() + "/data");
    }
    std::string Text(const std::string& sql)
    {
        std::string value;
        mBrowser->GetModel().GetDatabase().execute(sql, Database::RowToText, &value);
        return value;
    }
    // Adds a row to the database without writing a preset file. The "elsewhere" in its path is
    // what Saved() uses to leave these rows out.
    void Existing(const std::string& name, const std::string& bank)
    {
        mBrowser->UpdatePresetInDatabase(Record(name, bank).id, mFolder.Path() + "/elsewhere/" + bank + "/" + name, 1,
                                         true);
    }
    // Gives "bank/preset" for each row that did not come from Existing, in the order of the keys,
    // so a test can compare names and order at once.
    std::vector<std::string> Saved()
    {
        Database::TextRows rows;
        mBrowser->GetModel().GetDatabase().execute(
            "SELECT p.name || '/' || pi.name FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack "
            "WHERE pi.file_path NOT LIKE '%elsewhere%' ORDER BY pi.key_id",
            Database::RowsToTextList, &rows);
        return rows.texts;
    }

    StubPresetManager mManager;
    CountingBrowser* mBrowser = nullptr;
};

TEST_F(PresetArchiveDatabaseTest, ClashingBanksAndNamesAreRenamedAndEveryPresetIsSavedAsAUserPreset)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> existing; // (name, bank) already in the database
        std::vector<std::string> banks;                            // further banks that exist
        std::vector<PresetData> records;
        std::vector<std::string> saved;
    };
    const std::string bank24(24, 'q');
    // The first record's bank decides for the whole import. "Pads" and "Pads_1" are taken, so both
    // records go to "Pads_2", even the one from "Keys". A number already there is replaced, not
    // extended: "Pads_7" gives "Pads_1". A bank of 24 characters is cut to 22 to make room for
    // "_1". With no clash the bank stays "Mine", and the second "Same" in it becomes "Same_1".
    const Case cases[] = {
        {"Pads and Pads_1 exist", {{"Lead", "Pads"}}, {"Pads_1"}, {Record("Lead", "Pads"), Record("Other", "Keys")},
         {"Pads_2/Lead", "Pads_2/Other"}},
        {"Pads_7 clashes", {{"Lead", "Pads_7"}}, {}, {Record("Lead", "Pads_7")}, {"Pads_1/Lead"}},
        {"24 characters", {{"Lead", bank24}}, {}, {Record("Lead", bank24)}, {bank24.substr(0, 22) + "_1/Lead"}},
        {"one name from two banks", {}, {}, {Record("Same", "Mine", true), Record("Same", "Yours")},
         {"Mine/Same", "Mine/Same_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database. Rows left by an earlier case would cause clashes of their
        // own and would show up in Saved().
        mBrowser->GetModel().GetDatabase().execute("DELETE FROM Preset_Id");
        mBrowser->GetModel().GetDatabase().execute("DELETE FROM Packs");
        for (const auto& [name, bank] : c.existing)
            Existing(name, bank);
        for (const std::string& bank : c.banks)
            mBrowser->GetModel().GetOrAddPack(bank, false);
        mBrowser->refreshes = 0;
        std::vector<PresetData> records = c.records;
        PresetArchiveTransfer::AddPresetsToDataBase(mManager, records, false);
        EXPECT_EQ(Saved(), c.saved);
        // One refresh for the whole list, not one for each preset; the cases with two records tell
        // the difference.
        EXPECT_EQ(mBrowser->refreshes, 1);
        for (const PresetData& record : records)
            EXPECT_FALSE(record.id.isFactory);
    }

    // From "_10" on the base keeps 21 characters.
    Existing("Lead", bank24);
    // Takes the names with "_1" to "_9", so the next free one is "_10". Its three characters leave
    // 21 for the base, which makes 24 again. The new bank is read from the caller's record,
    // because the call changes the list it is given.
    for (int i = 1; i <= 9; ++i)
        mBrowser->GetModel().GetOrAddPack(bank24.substr(0, 22) + "_" + std::to_string(i), false);
    std::vector<PresetData> records{Record("Lead", bank24)};
    PresetArchiveTransfer::AddPresetsToDataBase(mManager, records, false);
    EXPECT_EQ(records[0].id.bank, bank24.substr(0, 21) + "_10");
}

TEST_F(PresetArchiveDatabaseTest, ARoundTripGivesTheSamePresetsInANewBank)
{
    mFolder.WriteFile("packs/Keys.png", "image");
    std::vector<PresetData> originals{Record("Warm", "Keys", true), Record("Cold", "Keys")};
    originals[1].id.comment = "A comment.";
    ASSERT_TRUE(PresetArchiveTransfer::Export(mManager, ArchivePath(), originals).success);
    Existing("Warm", "Keys"); // the bank clashes on import

    std::vector<PresetData> records;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(PresetArchiveTransfer::Import(mManager, ArchivePath(), records, failed));
    ASSERT_EQ(records.size(), 2U);
    PresetArchiveTransfer::AddPresetsToDataBase(mManager, records, true);
    // The presets come back in the order of their entry names, "Cold" before "Warm", although
    // "Warm" was exported first. That is why the loop below pairs them by name and not by
    // position.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"Keys_1/Cold", "Keys_1/Warm"}));
    EXPECT_EQ(TemporaryFolder::ReadFile(mPacks + "/Keys_1.png"), "image");
    EXPECT_FALSE(fs::exists(mPacks + "/__Bank_Image"));
    for (PresetData& record : records) {
        const PresetData& original = record.id.name == "Warm" ? originals[0] : originals[1];
        // Bank, factory flag and the notes on the origin are expected to differ after an export
        // and an import, so they are set to the original's values or removed on both sides.
        // IsSameAs is then left with what has to survive, such as the parameters and the comment.
        record.id.bank = original.id.bank;
        record.id.isFactory = original.id.isFactory;
        record.id.originalFactory = original.id.originalFactory;
        record.id.originalPackName = original.id.originalPackName;
        record.id.originalPresetName = original.id.originalPresetName;
        record.id.metadata.erase("OriginalFactory");
        record.id.metadata.erase("OriginalPackName");
        record.id.metadata.erase("OriginalPresetName");
        PresetData expected = original;
        expected.id.metadata.erase("OriginalFactory");
        expected.id.metadata.erase("OriginalPackName");
        expected.id.metadata.erase("OriginalPresetName");
        EXPECT_TRUE(record.IsSameAs(expected)) << record.id.name;
    }
}

} // namespace
