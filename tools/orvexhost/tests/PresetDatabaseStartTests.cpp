// What the console's preset commands answer when the preset database met at the start is damaged,
// odd or on a full disk: every preset file comes back, the plug-in always opens, and no write is
// reported done that did not reach its file and the database. Each case has a home of its own.
#include "ConsoleCopy.h"
#include "MountedFolder.h"
#include "../../../ziptool/tests/StoredArchive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

// A database cut short (a crash, a disk error) or overwritten: it is kept aside as it was, and the
// next session lists every preset of the files again and records new saves.
TEST(PresetDatabaseStart, ADamagedDatabaseIsKeptAsideAndRebuiltFromThePresetFiles)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"cut to half its size", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"random bytes", [](const fs::path& file) {
             std::mt19937 random(216);
             std::string bytes(4096, '\0');
             for (char& byte : bytes)
                 byte = static_cast<char>(random());
             std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        BundleCopy copy("orvex-damaged-db-test", "database error\n");
        PrivateFolder folder;
        const std::vector<std::string> before = FirstSession(copy, folder);
        ASSERT_FALSE(before.empty());
        const fs::path database = Presets(copy) / "db.db3";
        for (const char* suffix : {"-wal", "-shm"})
            fs::remove(database.string() + suffix);
        damage(database);
        const std::uintmax_t damagedSize = fs::file_size(database);

        CopyConsole console(copy, folder, "second.txt");
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        EXPECT_TRUE(ListsAll(console, before)) << console.Answer("list");
        EXPECT_EQ(console.Answer("saveas Kept P2"), "saved\n");
        EXPECT_TRUE(WaitUntil([&] { return Contains(console.Answer("list"), "P2"); }));
        EXPECT_TRUE(console.Host().Stop());
        const std::string log = console.Host().Output();
        EXPECT_EQ(Count(log, "The preset database was damaged: it was kept as db.db3.damaged-"), 1u) << log;
        EXPECT_FALSE(Contains(log, "reinstall")) << log;
        const std::vector<fs::path> kept = DamagedCopies(copy);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(fs::file_size(kept.front()), damagedSize);
    }
}

// Whatever stands at the database's path or beside it, the plug-in opens and plays; without a
// usable database it says once which file and why, and no save is reported done.
TEST(PresetDatabaseStart, AnOddDatabasePathLeavesTheBrowserOffWithTheReason)
{
    const struct {
        const char* name;
        const char* file; // the odd one: the database or a companion
        std::function<void(const fs::path& odd, const fs::path& database)> place;
    } cases[] = {
        {"a link to a valid database", "db.db3", [](const fs::path& odd, const fs::path& database) {
             fs::create_symlink(database.string() + ".real", odd);
         }},
        {"a dangling link", "db.db3", [](const fs::path& odd, const fs::path&) { fs::create_symlink("/nonexistent/db", odd); }},
        {"a FIFO", "db.db3", [](const fs::path& odd, const fs::path&) { ::mkfifo(odd.c_str(), 0600); }},
        {"a folder", "db.db3", [](const fs::path& odd, const fs::path&) { fs::create_directory(odd); }},
        {"a folder at the journal", "db.db3-journal", [](const fs::path& odd, const fs::path&) { fs::create_directory(odd); }},
        {"a folder at the log", "db.db3-wal", [](const fs::path& odd, const fs::path&) { fs::create_directory(odd); }},
        {"a folder at the shared memory", "db.db3-shm", [](const fs::path& odd, const fs::path&) { fs::create_directory(odd); }},
    };
    for (const auto& [name, file, place] : cases) {
        SCOPED_TRACE(name);
        BundleCopy copy("orvex-odd-db-test", "database error\n");
        PrivateFolder folder;
        ASSERT_FALSE(FirstSession(copy, folder).empty());
        const fs::path database = Presets(copy) / "db.db3";
        const fs::path odd = Presets(copy) / file;
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            fs::remove(database.string() + suffix);
        // The database itself is kept beside (the link case links to it); a companion is replaced.
        if (odd == database)
            fs::rename(database, database.string() + ".real");
        else
            fs::remove(odd);
        place(odd, database);

        CopyConsole console(copy, folder, "second.txt");
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        const std::string saved = console.Answer("saveas Kept P2");
        EXPECT_TRUE(Contains(saved, "Error: the preset file was written, but the preset database did not record it: "))
            << saved;
        EXPECT_TRUE(Contains(saved, odd.string())) << saved;
        EXPECT_TRUE(Contains(console.Answer("export Kept " + (copy.root / "none.vanx").string()), "could not be read from the preset database"));
        EXPECT_EQ(console.Answer("note on 0 C3 100"), "");
        EXPECT_TRUE(WaitUntil([&] { return Contains(console.Host().Output(), "sound: audible\n"); }));
        EXPECT_TRUE(console.Host().Stop());
        const std::string log = console.Host().Output();
        // Each instance the host makes says it once, and nothing else reports the open as an error.
        EXPECT_GE(Count(log, "The preset browser is off because the preset database cannot be used: " + odd.string()), 1u)
            << log;
        EXPECT_EQ(Count(log, "error   | Failed to open/create database"), 0u) << log;
        EXPECT_TRUE(fs::exists(fs::symlink_status(odd))) << "left as it was";
    }
}

// A file at the shared folder's SQLite library that is none: the system's library serves, as when
// it is absent, and only the log says which is used.
TEST(PresetDatabaseStart, AnUnusableSharedSqliteLibraryFallsBackToTheSystemOne)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> place;
    } cases[] = {
        {"a text file", [](const fs::path& library) { std::ofstream(library) << "not a library"; }},
        {"a FIFO", [](const fs::path& library) { ::mkfifo(library.c_str(), 0600); }},
        {"a folder", [](const fs::path& library) { fs::create_directory(library); }},
    };
    for (const auto& [name, place] : cases) {
        SCOPED_TRACE(name);
        BundleCopy copy("orvex-bad-sqlite-test", "database warning\n");
        const fs::path shared = copy.home / ".local" / "share" / "Ondrel" / "Shared";
        fs::create_directories(shared);
        place(shared / "libsqlite.so");
        PrivateFolder folder;
        CopyConsole console(copy, folder, "host.txt");
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        EXPECT_EQ(console.Answer("saveas Kept P1"), "saved\n");
        EXPECT_TRUE(WaitUntil([&] { return Contains(console.Answer("list"), "P1"); }));
        EXPECT_TRUE(console.Host().Stop());
        const std::string log = console.Host().Output();
        EXPECT_TRUE(Contains(log, "using the system's libsqlite3.so.0")) << log;
    }
}

// A session of the bundle at `bundle` that ends once its population has (one that must run):
// what `list` shows then. `line`, when given, is a save run first.
std::vector<std::string> ListAfterPopulation(const BundleCopy& copy, const fs::path& bundle, const char* output,
                                             const std::string& line = {})
{
    PrivateFolder folder;
    CopyConsole console(copy, folder, output, bundle);
    EXPECT_TRUE(console.Ready()) << console.Host().Output();
    if (!line.empty()) {
        EXPECT_EQ(console.Answer(line), "saved\n");
    }
    EXPECT_TRUE(WaitUntil([&] { return Contains(console.Host().Output(), "populateDatabase : "); }))
        << console.Host().Output();
    const std::vector<std::string> listed = SortedLines(console.Answer("list"));
    EXPECT_TRUE(console.Host().Stop());
    return listed;
}

// The bundle moved or copied: each factory preset stays listed once, wherever the bundle runs from
// and after the first place is gone, and what is listed loads; the user's own presets stay.
TEST(PresetDatabaseStart, EachFactoryPresetIsListedOnceWhereverTheBundleRuns)
{
    BundleCopy copy("orvex-two-bundles-test", "timing notice\ndatabase error\n");
    const fs::path second = copy.root / "elsewhere" / "Orvex V3.vst3";
    fs::create_directories(second.parent_path());
    fs::copy(copy.bundle, second, fs::copy_options::recursive);
    const std::vector<std::string> first = ListAfterPopulation(copy, copy.bundle, "first.txt", "saveas Kept P1");
    ASSERT_GT(first.size(), 10u);
    ASSERT_TRUE(std::adjacent_find(first.begin(), first.end()) == first.end()) << "a preset listed twice";
    // A new place fills at once, however soon after the last filling.
    EXPECT_EQ(ListAfterPopulation(copy, second, "second.txt"), first);

    fs::remove_all(copy.bundle);
    PrivateFolder folder;
    CopyConsole console(copy, folder, "third.txt", second);
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    EXPECT_EQ(SortedLines(console.Answer("list")), first);
    for (const char* preset : {"load \"Bell Ring\" Factory", "load \"Acid Step\" Factory", "load P1 Kept"})
        EXPECT_EQ(console.Answer(preset), "") << preset;
    EXPECT_TRUE(console.Host().Stop());
}

// The next session fills the database again, as one started long after the last filling would.
void FillAgainAtNextStart(const fs::path& database)
{
    EXPECT_EQ(QueryValue(database, "UPDATE Status SET timestamp = '0' WHERE name = 'DBUpdate'"), "");
}

// A user preset whose file went away keeps its row, its like and its tag, marked missing: never
// offered to load; once the file is back at its place it is a working preset again with both.
TEST(PresetDatabaseStart, AUserPresetWhoseFileIsGoneKeepsItsLikeAndTagUntilItComesBack)
{
    BundleCopy copy("orvex-missing-user-preset-test", "timing notice\n");
    const std::string line = "\"P1\" \"Kept\" \"Orvex V3\"";
    ListAfterPopulation(copy, copy.bundle, "first.txt", "saveas Kept P1");
    fs::path preset;
    for (const auto& entry : fs::recursive_directory_iterator(Presets(copy)))
        if (entry.path().stem() == "P1")
            preset = entry.path();
    ASSERT_FALSE(preset.empty());
    const fs::path database = Presets(copy) / "db.db3";
    const std::string row = "FROM Preset_Id WHERE name = 'P1'";
    // Liked, and tagged Red in the tag's own file as the browser writes it.
    ASSERT_EQ(QueryValue(database, "UPDATE Preset_Id SET favorite = 1 WHERE name = 'P1'"), "");
    const fs::path red = Presets(copy) / "Shared" / "Tags" / "Red.json";
    std::string tag = FileText(red);
    const size_t list = tag.find("\"presets\":");
    ASSERT_NE(list, std::string::npos) << tag;
    const std::string stored = "/" + fs::relative(preset, Presets(copy)).generic_string();
    tag.insert(tag.find('[', list) + 1,
               "{\"date_added\":1700000000,\"name\":\"" + preset.filename().string() + "\",\"path\":\"" + stored + "\"}" +
                   (tag.find("[]", list) == tag.find('[', list) ? "" : ","));
    std::ofstream(red, std::ios::binary | std::ios::trunc) << tag;
    FillAgainAtNextStart(database);
    const std::string tagged = "SELECT COUNT(*) FROM Preset_Tags_V2 pt JOIN Tags_V2 t ON t.key_id = pt.tag_key "
                               "JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE t.name = 'Red' AND pi.name = 'P1'";
    const std::vector<std::string> listed = ListAfterPopulation(copy, copy.bundle, "tagged.txt");
    ASSERT_EQ(QueryValue(database, tagged), "1") << tag;

    const fs::path away = copy.root / "away";
    fs::rename(preset, away);
    FillAgainAtNextStart(database);
    {
        PrivateFolder folder;
        CopyConsole console(copy, folder, "gone.txt");
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        EXPECT_TRUE(WaitUntil([&] { return Contains(console.Host().Output(), "populateDatabase : "); }));
        const std::string answer = console.Answer("list");
        EXPECT_TRUE(Contains(answer, line + " missing\n")) << answer;
        EXPECT_FALSE(Contains(answer, line + "\n")) << answer;
        EXPECT_NE(console.Answer("load P1 Kept"), "") << "a missing preset loaded";
        EXPECT_TRUE(console.Host().Stop());
    }
    EXPECT_EQ(QueryValue(database, "SELECT missing || ',' || favorite " + row), "1,1");
    EXPECT_EQ(QueryValue(database, tagged), "1");
    EXPECT_TRUE(Contains(FileText(red), stored)) << FileText(red);

    fs::rename(away, preset);
    FillAgainAtNextStart(database);
    EXPECT_EQ(ListAfterPopulation(copy, copy.bundle, "back.txt"), listed);
    EXPECT_EQ(QueryValue(database, "SELECT missing || ',' || favorite " + row), "0,1");
    EXPECT_EQ(QueryValue(database, tagged), "1");
    PrivateFolder folder;
    CopyConsole console(copy, folder, "load.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    EXPECT_EQ(console.Answer("load P1 Kept"), "");
    EXPECT_TRUE(console.Host().Stop());
}

// What the plug-in did not write stays in its folders: a start that rescans them leaves a user's
// archive, a note and a hidden file beside the playlists as they were, and lists no playlist of them.
TEST(PresetDatabaseStart, FilesThePluginDidNotWriteStayBesideThePlaylists)
{
    BundleCopy copy("orvex-foreign-files-test", "timing notice\n");
    const std::vector<std::string> listed = ListAfterPopulation(copy, copy.bundle, "first.txt", "saveas Kept P1");
    const fs::path playlists = Presets(copy) / "Orvex V3" / "Playlists";
    fs::create_directories(playlists);
    const std::vector<std::pair<std::string, std::string>> foreign = {
        {"Tour.oplst", "PK\x05\x06 an archive the user keeps here"},
        {"notes.txt", "set list for Friday\n"},
        {".hidden", "1\n"},
        {"Live.json", "{\"not\": \"a playlist folder\"}"},
    };
    for (const auto& [name, text] : foreign)
        std::ofstream(playlists / name, std::ios::binary) << text;
    FillAgainAtNextStart(Presets(copy) / "db.db3");
    EXPECT_EQ(ListAfterPopulation(copy, copy.bundle, "second.txt"), listed);
    for (const auto& [name, text] : foreign) {
        EXPECT_TRUE(fs::is_regular_file(playlists / name)) << name << " was deleted";
        EXPECT_EQ(FileText(playlists / name), text) << name;
    }
    EXPECT_EQ(QueryValue(Presets(copy) / "db.db3", "SELECT COUNT(*) FROM Playlists_V2"), "0");
}

// A playlist archive is imported as its central directory says: a local entry the directory does
// not list never reaches the data folder, and an archive whose local header disagrees with its
// directory is not imported at all.
TEST(PresetDatabaseStart, APlaylistArchiveIsImportedOnlyAsItsDirectorySays)
{
    using ZipTesting::StoredEntry;
    const auto playlist = [](const std::string& name) {
        return R"({"version":2,"name":")" + name +
               R"(","instrument":"Orvex V3","idx":0,"songs":[{"name":"Song","idx":0,"presets":[]}]})";
    };
    StoredEntry smuggled("Listed/Song/smuggled.txt", "not listed");
    smuggled.listed = false;
    // One entry whose directory record declares a byte less than its local header and data hold.
    const std::string json = "Other/Other.json";
    std::string disagreeing = ZipTesting::Archive({{json, playlist("Other")}});
    const std::size_t record = disagreeing.size() - 22 - 46 - json.size();
    for (const std::size_t field : {record + 20, record + 24})
        disagreeing[field] = static_cast<char>(disagreeing[field] - 1);
    BundleCopy copy("orvex-archive-directory-test", "playlists error\n");
    const struct {
        const char* name;
        std::string bytes;
        std::string answer;
    } cases[] = {
        {"Listed", ZipTesting::Archive({{"Listed/Listed.json", playlist("Listed")}, smuggled}), ""},
        {"Other", disagreeing, "Error: Couldn't import playlist: " + (copy.root / "Other.oplst").string() +
                                   ": incorrect file format, the local header of Other/Other.json disagrees with the "
                                   "directory\n"},
    };
    PrivateFolder folder;
    CopyConsole console(copy, folder, "host.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    for (const auto& [name, bytes, answer] : cases) {
        SCOPED_TRACE(name);
        const fs::path archive = copy.root / (std::string(name) + ".oplst");
        std::ofstream(archive, std::ios::binary) << bytes;
        EXPECT_EQ(console.Answer("import " + archive.string()), answer);
    }
    EXPECT_TRUE(console.Host().Stop());
    EXPECT_EQ(FilesNamed(copy.userData, "Listed.json").size(), 1u);
    EXPECT_TRUE(FilesNamed(copy.userData, "smuggled").empty());
    EXPECT_TRUE(FilesNamed(copy.userData, "Other").empty());
}

// Whatever stands where the start looks for its default preset, its featured list or the stored
// default, it is passed over: the saves and the exports of the session work as with none.
TEST(PresetDatabaseStart, AHostileDefaultPresetFileChangesNoLaterSaveOrExport)
{
    const char* const places[] = {"preset/Orvex V3/Factory/Factory/Default", "preset/Orvex V3/presets.featured.xml",
                                  "tmp/defaultpreset.pref"};
    const struct {
        const char* name;
        std::function<void(const fs::path&)> place;
    } kinds[] = {
        {"a FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0600); }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a huge sparse file", [](const fs::path& file) {
             std::ofstream(file, std::ios::binary).close();
             fs::resize_file(file, std::uintmax_t{3} << 30);
         }},
        {"random bytes", [](const fs::path& file) {
             std::mt19937 random(8);
             std::string bytes(4096, '\0');
             for (char& byte : bytes)
                 byte = static_cast<char>(random());
             std::ofstream(file, std::ios::binary) << bytes;
         }},
    };
    for (const char* place : places) {
        for (const auto& [name, put] : kinds) {
            SCOPED_TRACE(std::string(place) + ": " + name);
            BundleCopy copy("orvex-hostile-default-test", "init warning\n");
            const fs::path file = copy.userData / place;
            fs::create_directories(file.parent_path());
            put(file);
            PrivateFolder folder;
            CopyConsole console(copy, folder, "host.txt");
            ASSERT_TRUE(console.Ready()) << console.Host().Output();
            EXPECT_EQ(console.Answer("saveas Kept P1"), "saved\n");
            EXPECT_TRUE(WaitUntil([&] { return Contains(console.Answer("list"), "\"P1\" \"Kept\""); }))
                << console.Answer("list");
            EXPECT_EQ(console.Answer("export Kept " + (copy.root / "kept.vanx").string()), "Export ok !\n");
            EXPECT_TRUE(console.Host().Stop());
        }
    }
}

// On a full disk every writer says so in the user's words.
TEST(PresetDatabaseStart, AFullDiskIsToldAsSuchByEveryWriter)
{
    BundleCopy copy("orvex-full-disk-test", "");
    SmallFilesystem disk(copy.home);
    if (!disk.Mounted())
        GTEST_SKIP() << "this machine does not let the test mount a small filesystem";
    fs::create_directories(copy.home / ".local" / "share");
    PrivateFolder folder;
    CopyConsole console(copy, folder, "host.txt");
    ASSERT_TRUE(console.Ready()) << console.Host().Output();
    ASSERT_EQ(console.Answer("saveas Kept P1"), "saved\n");
    ASSERT_TRUE(WaitUntil([&] { return Contains(console.Answer("list"), "P1"); }));
    disk.Fill();
    const std::string full = "No space left on device";
    const std::string lines[] = {"saveas Kept P2", "export Kept " + (copy.home / "bank.vanx").string(),
                                 "saveto " + (copy.home / "one.vpreset").string()};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::string answer = console.Answer(line);
        EXPECT_TRUE(Contains(answer, "Error")) << answer;
        EXPECT_TRUE(Contains(answer, full)) << answer;
    }
    EXPECT_TRUE(console.Host().Stop());
}

} // namespace
