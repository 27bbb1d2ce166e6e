// What the console's preset commands answer when the preset database met at the start is damaged,
// odd or on a full disk: every preset file comes back, the plug-in always opens, and no write is
// reported done that did not reach its file and the database. Each case has a home of its own.
#include "ConsoleHostProcess.h"
#include "HostRun.h"
#include "../../../ziptool/tests/StoredArchive.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/mount.h>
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

// The console host of a bundle copy, run with the copy's home.
class CopyConsole {
public:
    // bundle: the copy's own when empty.
    CopyConsole(const BundleCopy& copy, const PrivateFolder& folder, const char* output, const fs::path& bundle = {})
        : mFolder(folder.Path())
    {
        const std::string data = (copy.home / ".local" / "share").string();
        const char* home = std::getenv("HOME");
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const std::string oldHome = home != nullptr ? home : "";
        const std::string oldXdg = xdg != nullptr ? xdg : "";
        ::setenv("HOME", copy.home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        mHost = std::make_unique<ConsoleHostProcess>(mFolder, output, (bundle.empty() ? copy.bundle : bundle).string());
        ::setenv("HOME", oldHome.c_str(), 1);
        ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    }
    bool Ready() const { return mHost->Started() && WaitUntil([&] { return Command("help").status == 0; }); }
    CommandRun Command(const std::string& line) const { return ConsoleCommand(mFolder, ShellWord(line)); }
    std::string Answer(const std::string& line) const { return Command(line).output; }
    ConsoleHostProcess& Host() { return *mHost; }

private:
    std::string mFolder;
    std::unique_ptr<ConsoleHostProcess> mHost;
};

std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty())
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The listing once it holds every line asked for (the population runs in the background).
bool ListsAll(const CopyConsole& console, const std::vector<std::string>& expected)
{
    return WaitUntil([&] {
        const std::vector<std::string> listed = SortedLines(console.Answer("list"));
        return std::includes(listed.begin(), listed.end(), expected.begin(), expected.end());
    });
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

fs::path Presets(const BundleCopy& copy)
{
    return copy.userData / "preset";
}

// A first session: the factory bank and one user preset listed; what `list` then shows.
std::vector<std::string> FirstSession(const BundleCopy& copy, const PrivateFolder& folder)
{
    CopyConsole console(copy, folder, "first.txt");
    EXPECT_TRUE(console.Ready()) << console.Host().Output();
    EXPECT_EQ(console.Answer("saveas Kept P1"), "saved\n");
    std::vector<std::string> listed;
    EXPECT_TRUE(WaitUntil([&] {
        listed = SortedLines(console.Answer("list"));
        return listed.size() > 10 && std::any_of(listed.begin(), listed.end(), [](const std::string& line) {
                   return Contains(line, "P1");
               });
    })) << console.Answer("list");
    EXPECT_TRUE(console.Host().Stop()) << console.Host().Output();
    return listed;
}

std::vector<fs::path> DamagedCopies(const BundleCopy& copy)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(Presets(copy)))
        if (entry.path().filename().string().rfind("db.db3.damaged-", 0) == 0)
            found.push_back(entry.path());
    return found;
}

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

// The first value of a query on a database file, read while no session runs; empty for no row.
std::string QueryValue(const fs::path& database, const std::string& sql)
{
    sqlite3* connection = nullptr;
    std::string value;
    if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const auto first = [](void* user, int count, char** texts, char**) -> int {
            if (count > 0 && texts[0] != nullptr)
                *static_cast<std::string*>(user) = texts[0];
            return 0;
        };
        if (sqlite3_exec(connection, sql.c_str(), first, &value, nullptr) != SQLITE_OK)
            value = std::string("error: ") + sqlite3_errmsg(connection);
    }
    sqlite3_close(connection);
    return value;
}

// The next session fills the database again, as one started long after the last filling would.
void FillAgainAtNextStart(const fs::path& database)
{
    EXPECT_EQ(QueryValue(database, "UPDATE Status SET timestamp = '0' WHERE name = 'DBUpdate'"), "");
}

std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

// The files below a folder whose name holds `part`.
std::vector<fs::path> FilesNamed(const fs::path& folder, const std::string& part)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path());
    return found;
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
    const struct {
        const char* name;
        std::string bytes;
        std::string answer;
    } cases[] = {
        {"Listed", ZipTesting::Archive({{"Listed/Listed.json", playlist("Listed")}, smuggled}), ""},
        {"Other", disagreeing, "Error: Couldn't import playlist\n"},
    };
    BundleCopy copy("orvex-archive-directory-test", "playlists error\n");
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

// A small filesystem mounted at a folder, unmounted at the end.
class SmallFilesystem {
public:
    explicit SmallFilesystem(const fs::path& at) : mAt(at)
    {
        fs::create_directories(at);
        mMounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=16m") == 0;
    }
    ~SmallFilesystem()
    {
        if (mMounted)
            ::umount2(mAt.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mMounted; }
    // Writes until the system says the disk is full.
    void Fill() const
    {
        std::ofstream filler(mAt / "filler", std::ios::binary);
        const std::string block(64 * 1024, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }

private:
    fs::path mAt;
    bool mMounted = false;
};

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
