// The playlist records as the row readers make them from database rows, the
// matching rules of the moves, the menu notifications the controller posts,
// the preset path test and the import task's thread and result.
#include "PlaylistFixture.h"

#include "PresetBrowser/playlists/PlaylistRowReaders.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using namespace PlaylistTesting;
using Ondrel::JuceOndrelLib::PlaylistFileCheck;
using Ondrel::JuceOndrelLib::PlaylistPresetEntry;
using Ondrel::JuceOndrelLib::PlaylistSong;
namespace Rows = Ondrel::JuceOndrelLib::PlaylistRowReaders;
using PlaylistRecordsTest = PlaylistFixture;

// A browser that finds presets of instrument 0 or with a second part not
// loadable, and writes down the identities it is asked about.
class PickyBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    bool IsPresetAvailable(const PresetDataId& identity) const override
    {
        asked.push_back(identity);
        return identity.instrumentId != 0 && identity.instrumentPart2 == 0;
    }
    mutable std::vector<PresetDataId> asked;
};

// One result row: the texts as the database hands them over (null for NULL).
template <size_t N>
int Deliver(Ondrel::JuceOndrelLib::Database::RowHandler reader, void* target, std::array<const char*, N> texts,
            int columnCount = static_cast<int>(N))
{
    return reader(target, columnCount, const_cast<char**>(texts.data()), nullptr);
}

TEST_F(PlaylistRecordsTest, PresetRowsTakeEachFieldFromItsColumnAndAskForAvailability)
{
    PickyBrowser browser(mFolder.Path() + "/picky.db3", nullptr, {"Orvex V3"});
    std::vector<PlaylistPresetEntry> entries;
    Rows::PresetRows rows{&browser, entries};
    using Texts = std::array<const char*, 14>;
    // Columns: idx name path type subtype key songIdx songName uuid key1 key2 version version1 version2.
    EXPECT_EQ(Deliver(Rows::ReadPresetRow, &rows,
                      Texts{"4", "Pad", "/p/Pad", "Keys", "EP", "5", "6", "Verse", "u-9", "60", "0", "1.2", "2.3",
                            "3.4"}),
              0);
    Deliver(Rows::ReadPresetRow, &rows, Texts{"12abc", "Lead", "/p/Lead", nullptr, "", "", nullptr, nullptr, "u-1", "",
                                              "7", nullptr, "", ""});
    Deliver(Rows::ReadPresetRow, &rows, Texts{"1", "Short", "/p/Short", "", "", "5", "0", "S", "u-2", "0", "0", "",
                                              "", ""},
            13);
    ASSERT_EQ(entries.size(), 2u) << "a short row adds nothing; empty key columns still add the entry";

    const PlaylistPresetEntry& pad = entries[0];
    EXPECT_EQ(pad.idx, 4);
    EXPECT_EQ(pad.name, "Pad");
    EXPECT_EQ(pad.path, "/p/Pad");
    EXPECT_EQ(pad.type, "Keys");
    EXPECT_EQ(pad.subtype, "EP");
    EXPECT_EQ(pad.instrumentId, 5);
    EXPECT_EQ(pad.songIdx, 6);
    EXPECT_EQ(pad.songName, "Verse");
    EXPECT_EQ(pad.uuid, "u-9");
    EXPECT_EQ(pad.instrumentKeyPart1, 60);
    EXPECT_EQ(pad.instrumentKeyPart2, 0);
    EXPECT_EQ(pad.instrumentVersion, "1.2");
    EXPECT_EQ(pad.instrumentVersionPart1, "2.3");
    EXPECT_EQ(pad.instrumentVersionPart2, "3.4");
    EXPECT_TRUE(pad.available);
    EXPECT_FALSE(pad.locked);

    const PlaylistPresetEntry& lead = entries[1];
    EXPECT_EQ(lead.idx, 12) << "leading digits";
    EXPECT_EQ(lead.songIdx, 0) << "NULL";
    EXPECT_EQ(lead.instrumentId, 0) << "empty";
    EXPECT_EQ(lead.instrumentKeyPart1, 0);
    EXPECT_EQ(lead.instrumentKeyPart2, 7);
    EXPECT_EQ(lead.type, "");
    EXPECT_EQ(lead.songName, "");
    EXPECT_FALSE(lead.available) << "the browser's answer";

    // The identity asked about holds the keys and versions and nothing else.
    ASSERT_EQ(browser.asked.size(), 2u);
    const PresetDataId& asked = browser.asked[0];
    EXPECT_EQ(asked.instrumentId, 5);
    EXPECT_EQ(asked.instrumentVersion, "1.2");
    EXPECT_EQ(asked.instrumentPart1, 60);
    EXPECT_EQ(asked.instVersionPart1, "2.3");
    EXPECT_EQ(asked.instrumentPart2, 0);
    EXPECT_EQ(asked.instVersionPart2, "3.4");
    const PresetDataId fresh;
    EXPECT_EQ(asked.category, fresh.category);
    EXPECT_EQ(asked.defaultType, fresh.defaultType);
    EXPECT_EQ(asked.name, "");
    EXPECT_EQ(asked.mode, 0);

    // Without a browser every entry is available.
    std::vector<PlaylistPresetEntry> plain;
    Rows::PresetRows noBrowser{nullptr, plain};
    Deliver(Rows::ReadPresetRow, &noBrowser, Texts{"0", "X", "/p/X", "", "", "", "", "", "u", "", "", "", "", ""});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(plain[0].available);
}

TEST_F(PlaylistRecordsTest, SongPlaylistAndFileCheckRows)
{
    Create("Live", {WritePreset("A"), WritePreset("B"), WritePreset("C")});
    mPlaylists->SetPlaylist("Live");
    ASSERT_EQ(mPlaylists->GetSongs().size(), 1u);
    const std::string key = std::to_string(mPlaylists->GetSongs()[0].keyId);

    std::vector<PlaylistSong> songs;
    const std::string playlist = "Live";
    Rows::SongRows songRows{*mPlaylists, playlist, songs};
    Deliver(Rows::ReadSongRow, &songRows, std::array<const char*, 3>{"0", "Song 1", key.c_str()}, 2);
    EXPECT_TRUE(songs.empty()) << "two columns add no song";
    Deliver(Rows::ReadSongRow, &songRows, std::array<const char*, 3>{"3x", "Song 1", key.c_str()});
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].idx, 3);
    EXPECT_EQ(songs[0].name, "Song 1");
    EXPECT_EQ(std::to_string(songs[0].keyId), key);
    std::vector<std::string> names;
    for (const PlaylistPresetEntry& entry : songs[0].presets)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"})) << "asked with the playlist and the key, in order";
    // Another playlist's name finds none of that song's entries.
    const std::string other = "Other";
    std::vector<PlaylistSong> otherSongs;
    Rows::SongRows otherRows{*mPlaylists, other, otherSongs};
    Deliver(Rows::ReadSongRow, &otherRows, std::array<const char*, 3>{"0", "Song 1", key.c_str()});
    ASSERT_EQ(otherSongs.size(), 1u);
    EXPECT_TRUE(otherSongs[0].presets.empty());

    std::vector<PlaylistEntry> playlists;
    Deliver(Rows::ReadPlaylistRow, &playlists, std::array<const char*, 2>{"Live", "3"});
    Deliver(Rows::ReadPlaylistRow, &playlists, std::array<const char*, 2>{"Set", nullptr});
    Deliver(Rows::ReadPlaylistRow, &playlists, std::array<const char*, 2>{nullptr, "1"});
    Deliver(Rows::ReadPlaylistRow, &playlists, std::array<const char*, 2>{"Short", "1"}, 1);
    ASSERT_EQ(playlists.size(), 2u) << "no name or a short row: nothing";
    EXPECT_EQ(playlists[0].name, "Live");
    EXPECT_EQ(playlists[0].idx, 3);
    EXPECT_EQ(playlists[1].name, "Set");
    EXPECT_EQ(playlists[1].idx, 0);

    std::vector<PlaylistFileCheck> checks;
    const std::string own = std::to_string(kOwnId);
    Deliver(Rows::ReadFileCheckRow, &checks, std::array<const char*, 3>{"12", "Live", own.c_str()});
    Deliver(Rows::ReadFileCheckRow, &checks, std::array<const char*, 3>{"13", "Gone", "99999999999"});
    Deliver(Rows::ReadFileCheckRow, &checks, std::array<const char*, 3>{"14", "Odd", "-5"});
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0].key, "12");
    EXPECT_EQ(checks[0].name, "Live");
    EXPECT_EQ(checks[0].instrumentName, "Orvex V3");
    EXPECT_EQ(checks[1].instrumentName, "") << "no such instrument";
    EXPECT_EQ(checks[2].instrumentName, "");
}

TEST_F(PlaylistRecordsTest, MovesMatchPresetsByUuidSongsByIndexAndKeyAndKeepTheirOrder)
{
    Create("Live", {WritePreset("A"), WritePreset("B"), WritePreset("C"), WritePreset("D")});
    std::string error;
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Two", error, false));
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Three", error, false));
    mPlaylists->SetPlaylist("Live");
    ASSERT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "A", "B", "C", "D", "[Two]", "[Three]"}));

    // D and B after C, given out of order and B by a record that only shares its uuid: the block keeps
    // the list's own order.
    std::vector<PlaylistItem> items = mPlaylists->GetItems();
    PlaylistPresetEntry bByUuid;
    bByUuid.uuid = items[2].entry.uuid;
    bByUuid.name = "renamed";
    mPlaylists->MovePresets("Live", items, {items[4].entry, bByUuid}, 3);
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "A", "C", "B", "D", "[Two]", "[Three]"}));

    // A song matches only with its index and its key.
    std::vector<PlaylistSong> songs = mPlaylists->GetSongs();
    PlaylistSong wrongKey = songs[2];
    wrongKey.keyId += 1000;
    mPlaylists->MoveSongs("Live", songs, {wrongKey}, -1);
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts().back(), "[Three]") << "not moved";
    PlaylistSong wrongIndex = songs[2];
    wrongIndex.idx = 1;
    mPlaylists->MoveSongs("Live", songs, {wrongIndex}, -1);
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts().back(), "[Three]") << "not moved";
    songs = mPlaylists->GetSongs();
    mPlaylists->MoveSongs("Live", songs, {songs[2], songs[0]}, 1);
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Two]", "[Song 1]", "A", "C", "B", "D", "[Three]"}))
        << "the moved songs keep their order";
}

TEST_F(PlaylistRecordsTest, MenuNotificationsArePostedAndFindNothingOnceTheControllerIsGone)
{
    Create("P0");
    Create("P1");
    mPosted.clear();
    struct Case {
        const char* what;
        std::function<void()> run;
        int opened;
        std::vector<bool> refreshes;
    };
    const std::vector<Case> cases = {
        {"no playlist", [this] { mPlaylists->SetPlaylist(""); }, 0, {false}},
        {"a playlist", [this] { mPlaylists->SetPlaylist("P1"); }, 1, {false}},
        {"reload", [this] { mPlaylists->ReloadPlaylists(); }, 0, {true}},
        {"move", [this] { mPlaylists->MovePlaylist(0, 1); }, 0, {true}},
        {"leave", [this] { mPlaylists->SetPlaylistMode(false); }, 0, {false}},
    };
    for (const Case& check : cases) {
        mMenu.opened = 0;
        mMenu.refreshes.clear();
        check.run();
        EXPECT_TRUE(mMenu.refreshes.empty()) << check.what << ": later";
        for (auto& work : std::exchange(mPosted, {}))
            work();
        EXPECT_EQ(mMenu.opened, check.opened) << check.what;
        EXPECT_EQ(mMenu.refreshes, check.refreshes) << check.what;
    }
    EXPECT_FALSE(mPlaylists->IsPlaylistMode()) << "left";

    // Leaving without a menu posts nothing.
    mPlaylists->SetMenu(nullptr);
    mPlaylists->SetPlaylistMode(true);
    mPlaylists->SetPlaylistMode(false);
    EXPECT_FALSE(mPlaylists->IsPlaylistMode());
    EXPECT_TRUE(mPosted.empty());

    mPlaylists->SetMenu(&mMenu);
    mPlaylists->ReloadPlaylists();
    mPlaylists->SetPlaylist("P0");
    mMenu.refreshes.clear();
    mPlaylists.reset();
    for (auto& work : std::exchange(mPosted, {}))
        work();
    EXPECT_TRUE(mMenu.refreshes.empty());
}

TEST_F(PlaylistRecordsTest, ThePresetPathTestLooksBelowTheUserPresetFolderOnly)
{
    WritePreset("A");
    fs::create_directories(mFolder.Path() + "/Orvex V3/Empty");
    // Ways out of the folder that come back to the same, existing file.
    const std::string back = "../" + fs::path(mFolder.Path()).filename().string() + "/Orvex V3/User/Bank/A";
    ASSERT_TRUE(fs::exists(mFolder.Path() + "/" + back));
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"Orvex V3/User/Bank/A", true},
        {"Orvex V3/Empty", true},
        {"Orvex V3/User/Bank/./A", true},
        {"Orvex V3/User/Bank/Z", false},
        {"", false},
        {back, false},
        {"Orvex V3/../" + back, false},
        {mFolder.Path() + "/Orvex V3/User/Bank/A", false},
    };
    for (const auto& check : cases)
        EXPECT_EQ(mPlaylists->PresetPathExists(check.path), check.exists) << check.path;
}

// An import body of the test's own: it throws, or works a while.
class ScriptedImport : public PlaylistController {
public:
    using PlaylistController::PlaylistController;
    struct Script {
        bool throws = false;
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
    };
    Script* script = nullptr;
    bool ImportInNewThread(const std::string&) override
    {
        // Only the script, which outlives the controller, is touched here.
        Script& own = *script;
        own.started = true;
        if (own.throws)
            throw std::runtime_error("the archive went away");
        std::unique_lock<std::mutex> lock(own.mutex);
        own.released.wait_for(lock, std::chrono::seconds(30), [&own] { return own.release; });
        own.finished = true;
        return true;
    }
};

TEST_F(PlaylistRecordsTest, TheImportTaskHandsItsExceptionToItsReaderAndIsWaitedFor)
{
    ScriptedImport::Script thrown;
    thrown.throws = true;
    Use<ScriptedImport>().script = &thrown;
    mLog.Clear();
    bool completed = false;
    bool result = true;
    ASSERT_TRUE(mPlaylists->Import("any.oplst", [&](bool ok) {
        completed = true;
        result = ok;
    }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!mPlaylists->PollImport() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(result);
    EXPECT_TRUE(LogHas("the archive went away")) << "the reader of the result met the exception";
    EXPECT_FALSE(mPlaylists->IsImporting());

    // Dropping the controller with the task running waits for the task.
    ScriptedImport::Script running;
    Use<ScriptedImport>().script = &running;
    ASSERT_TRUE(mPlaylists->Import("any.oplst", [](bool) {}));
    while (!running.started && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(running.started);
    std::thread releaser([&running] {
        // The controller is being dropped meanwhile (or already waits).
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> lock(running.mutex);
        running.release = true;
        running.released.notify_all();
    });
    mPlaylists.reset();
    EXPECT_TRUE(running.finished) << "the task had returned before the controller was gone";
    releaser.join();
}

} // namespace
