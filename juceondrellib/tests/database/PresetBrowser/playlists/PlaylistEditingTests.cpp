// The playlist controller's model and editing operations over real preset
// files, playlist files and a real database: the list of playlists, their
// names and order, songs, entries and the clipboard.
#include "FakeBrowserToolbar.h"
#include "PlaylistFixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace {

using namespace PlaylistTesting;
using PlaylistEditingTest = PlaylistFixture;

// A layout of two songs with two preset slots each.
class GridPlaylists : public PlaylistController {
public:
    using PlaylistController::PlaylistController;
    bool IsFixedLayout() const override { return true; }
    int GetFixedSongCount() const override { return 2; }
    // With two songs of two slots, slots are numbered across songs from 0 to 3: slot 1 is the
    // second place of the first song and slot 2 the first place of the second.
    FixedPresetsPerSong GetFixedPresetsPerSong() const override { return {2, true}; }
};

TEST_F(PlaylistEditingTest, WordsAndNewPlaylistNames)
{
    EXPECT_EQ(PlaylistController::GetPlaylistWord(false), "Playlist");
    EXPECT_EQ(PlaylistController::GetPlaylistWord(true), "Playlists");
    EXPECT_EQ(PlaylistController::GetSongWord(false), "Song");
    EXPECT_EQ(PlaylistController::GetSongWord(true), "Songs");
    EXPECT_EQ(PlaylistController::GetPlaylistFileExtension(), ".oplst");

    EXPECT_EQ(mPlaylists->MakeNewPlaylistName(), "Playlist 1");
    Create("Playlist 1");
    Create("Playlist 3");
    // The lowest free number is taken, not the one after the highest: 1 and 3 are in use, so the
    // answer is 2.
    EXPECT_EQ(mPlaylists->MakeNewPlaylistName(), "Playlist 2");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Playlist 1", "Playlist 3"}));

    // Emptied so that the message searched for can only come from the call that follows.
    mLog.Clear();
    // An index out of range gives an entry with an empty name and idx -1 instead of throwing, and
    // leaves a line in the log.
    const PlaylistEntry none = mPlaylists->GetPlaylist(5);
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.idx, -1);
    EXPECT_TRUE(LogHas("[PlaylistController] Error : GetPlaylist() called with argument 5 when there is only 2 "
                       "playlists."));
    EXPECT_EQ(mPlaylists->GetPlaylist(1).name, "Playlist 3");
    // A controller without a browser is refused while it is being constructed.
    EXPECT_THROW(PlaylistController(&mManager, nullptr, true), std::runtime_error);
}

TEST_F(PlaylistEditingTest, TheInformationLineCountsSongsAndShowsTheLastChange)
{
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistInfo(), "");
    Create("Live", {WritePreset("Alpha")});
    mPlaylists->SetPlaylist("Live");
    const std::string key = mBrowser.GetModel().GetPlaylistKey("Live", "5");
    // The model returns the last change as text holding seconds since the epoch, which the
    // information line shows in local time. The expected date is therefore built from the stored
    // value and not from the clock, which could have moved on by a minute.
    const std::time_t seconds = std::stoll(mBrowser.GetModel().GetPlaylistLastChange(key));
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[64] = {};
    std::strftime(date, sizeof(date), "%d/%m/%Y - %H:%M", &local);
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistInfo(), std::string("1 Song - Last updated on ") + date);

    std::string error;
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Encore", error, false)) << error;
    // Adding a song may change the time of the last change, so only the start of the line is
    // compared; rfind with position 0 returns 0 exactly when the text begins with the given words.
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistInfo().rfind("2 Songs - Last updated on ", 0), 0u);
    mPlaylists->DeleteSongs("Live", {"Song 1", "Encore"});
    // Zero takes the plural form, so the singular is kept for exactly one song.
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistInfo().rfind("0 Songs - Last updated on ", 0), 0u);
}

TEST_F(PlaylistEditingTest, SongsPresetsAndTheClipboardByItem)
{
    // Items: 0 [Empty], 1 [Set], 2 Alpha, 3 Beta.
    Create("Live");
    std::string error;
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Empty", error, false));
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Set", error, false));
    // A created playlist comes with a song named "Song 1". It is deleted after the two others are
    // added, which leaves the song without entries in first place.
    mPlaylists->DeleteSongs("Live", {"Song 1"});
    // Position -1 appends to the last song, so both presets land in "Set" and "Empty" stays
    // without any.
    mPlaylists->AddPresets({WritePreset("Alpha"), WritePreset("Beta")}, "Live", -1);
    mPlaylists->SetPlaylist("Live");
    ASSERT_EQ(ItemTexts(), (std::vector<std::string>{"[Empty]", "[Set]", "Alpha", "Beta"}));

    EXPECT_FALSE(mPlaylists->SelectSongPreset(0, 0, true));
    // Song 1, entry 1 is Beta: the header of "Set" is item 1, its entries are items 2 and 3.
    EXPECT_TRUE(mPlaylists->SelectSongPreset(1, 1, true));
    EXPECT_EQ(mPlaylists->GetLoadedEntryIndex(), 3);

    // Of the four indexes only 3 names an entry; 0 and 1 are song headers and 9 is past the end,
    // and these are dropped without failing the copy.
    mPlaylists->CopyItems({0, 1, 3, 9});
    ASSERT_EQ(mPlaylists->GetCopiedItems().size(), 1u);
    EXPECT_EQ(mPlaylists->GetCopiedItems()[0].entry.name, "Beta");

    EXPECT_EQ(mPlaylists->GetSongOfItem(3).name, "Set");
    EXPECT_EQ(mPlaylists->GetSongOfItem(3).presets.size(), 2u);
    // Just below, just above and far above the range 0 to 3: the answer is a song with idx -1 and
    // no failure.
    for (const int index : {-1, 4, 100})
        EXPECT_EQ(mPlaylists->GetSongOfItem(index).idx, -1) << index;

    // Deleted entries leave the clipboard too.
    mPlaylists->DeletePresetItems({3});
    EXPECT_TRUE(mPlaylists->GetCopiedItems().empty());
    // Reads the rows again, so the comparison shows what the database holds after the deletion.
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Empty]", "[Set]", "Alpha"}));
}

TEST_F(PlaylistEditingTest, CreatingMakesATakenNameUniqueOrRefusesIt)
{
    Create("Live");
    std::string name = "Live";
    std::string error;
    // The third argument decides what a taken name leads to: false refuses it with a message, true
    // looks for a free one.
    EXPECT_FALSE(mPlaylists->CreatePlaylist(name, error, false, {}));
    EXPECT_EQ(error, "This Playlist already exists.");
    // The name is passed by reference and comes back as the one actually used, so a caller must go
    // on with the changed value.
    ASSERT_TRUE(mPlaylists->CreatePlaylist(name, error, true, {}));
    EXPECT_EQ(name, "Live (1)");
    // Set again because the call before replaced it with "Live (1)". As "Live" and "Live (1)" are
    // both taken now, the next free name is "Live (2)".
    name = "Live";
    ASSERT_TRUE(mPlaylists->CreatePlaylist(name, error, true, {}));
    EXPECT_EQ(name, "Live (2)");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Live", "Live (1)", "Live (2)"}));
    EXPECT_TRUE(std::filesystem::exists(FilePath("Live (2)")));
    // Other statistics may have been recorded around it, so the entry is searched for instead of
    // being compared by position.
    EXPECT_NE(std::find(mManager.statistics.begin(), mManager.statistics.end(), "Playlist/Add/\"Live (2)\"/1"),
              mManager.statistics.end());
}

TEST_F(PlaylistEditingTest, NamesThatCannotBeUsedAreRefused)
{
    const struct {
        std::string name;
        int code;
    } cases[] = {{" Live", Ondrel::kNameBlankAtEnd},
                 {"Live.", Ondrel::kNameDotAtEnd},
                 {"", Ondrel::kNameEmpty},
                 {"con", Ondrel::kNameReserved}};
    for (const auto& check : cases) {
        std::string name = check.name;
        std::string error;
        // The flag that makes names unique is on here, and it must not repair a name that breaks
        // the rules; it helps with taken names only.
        EXPECT_FALSE(mPlaylists->CreatePlaylist(name, error, true, {})) << check.name;
        EXPECT_EQ(error, Ondrel::GetNameErrorMessage("Playlist", check.code)) << check.name;
    }
    // Not one path component: refused, nothing written outside.
    for (const std::string bad : {"../Out", "a/b"}) {
        std::string name = bad;
        std::string error;
        EXPECT_FALSE(mPlaylists->CreatePlaylist(name, error, false, {})) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_TRUE(mPlaylists->GetPlaylists().empty());
    // Seen from the Playlists folder, "../Out" would end up beside it in "Orvex V3", so that is
    // the place to look for a stray folder.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() + "/Orvex V3/Out"));
}

TEST_F(PlaylistEditingTest, MovingAPlaylistRewritesEveryIndex)
{
    // The target is the place after which the playlist lands, counted in the old order, and -1
    // means the front. Moving 0 to 2 puts P0 behind P2, giving P1, P2, P0, P3; moving 3 to 0 puts
    // P3 directly behind P0. With four playlists the last valid target is 3, so 4 is refused and
    // the order stays.
    const struct {
        int idx;
        int target;
        std::vector<std::string> order;
    } cases[] = {{0, 2, {"P1", "P2", "P0", "P3"}},
                 {3, 0, {"P0", "P3", "P1", "P2"}},
                 {2, -1, {"P2", "P0", "P1", "P3"}},
                 {0, 4, {"P0", "P1", "P2", "P3"}}};
    for (const auto& check : cases) {
        // Each case starts again from P0 to P3 in order, because the case before has left them
        // rearranged.
        for (const std::string& name : ListedNames())
            mPlaylists->DeletePlaylist(name);
        for (const std::string name : {"P0", "P1", "P2", "P3"})
            Create(name);
        mLog.Clear();
        mMenu.refreshes.clear();
        mPlaylists->MovePlaylist(check.idx, check.target);
        EXPECT_EQ(ListedNames(), check.order) << check.idx << " to " << check.target;
        // The order alone is not enough: the stored indexes must also be without gaps and equal to
        // the places in the list.
        ExpectIndexesArePlaces();
        // Loading the list again compares the stored order too, so a move made in memory alone
        // would fail here.
        mPlaylists->LoadPlaylistList();
        EXPECT_EQ(ListedNames(), check.order) << check.idx << " to " << check.target;
        const bool refused = check.target == 4;
        EXPECT_EQ(LogHas("Trying to move playlist to invalid index 4"), refused);
        // The posted work is dropped unrun, so that it does not pile up over the cases.
        mPosted.clear();
    }
}

TEST_F(PlaylistEditingTest, DeletingAndDuplicatingPlaylists)
{
    Create("A", {WritePreset("Alpha")});
    Create("B");
    Create("C");
    mPlaylists->SetPlaylist("C");
    // Deleting the one in the middle makes C move up, and the check below requires its index to
    // follow from 2 to 1.
    ASSERT_TRUE(mPlaylists->DeletePlaylist("B"));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"A", "C"}));
    ExpectIndexesArePlaces();
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() + "/Orvex V3/Playlists/B"));

    ASSERT_TRUE(mPlaylists->DeletePlaylist("C"));
    // The deleted playlist was the open one, so its name and its items have to go with it.
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistName(), "");
    EXPECT_TRUE(mPlaylists->GetItems().empty());
    EXPECT_FALSE(mPlaylists->DeletePlaylist("Nothing"));

    std::string error;
    // The three refusals have a fixed order. Equal names are reported first, even for a playlist
    // that does not exist; then a missing source, even if the target is taken as "A" is here; and
    // last a taken target.
    EXPECT_FALSE(mPlaylists->DuplicatePlaylist("Nothing", "Nothing", error));
    EXPECT_EQ(error, "You must select a different name");
    EXPECT_FALSE(mPlaylists->DuplicatePlaylist("Nothing", "A", error));
    EXPECT_EQ(error, "This playlist you try to duplicate does not exist");
    Create("D");
    EXPECT_FALSE(mPlaylists->DuplicatePlaylist("A", "D", error));
    EXPECT_EQ(error, "This playlist already exists");
    ASSERT_TRUE(mPlaylists->DuplicatePlaylist("A", "A copy", error)) << error;
    // The copy becomes the current playlist, although none was open before.
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistName(), "A copy");
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "Alpha"}));
    // The entries of the copy must point to files in its own folder; paths left on "A" would break
    // once "A" is deleted or changed.
    EXPECT_NE(mPlaylists->GetItems()[1].entry.path.find("/Playlists/A copy/"), std::string::npos);
}

TEST_F(PlaylistEditingTest, RenamingPlaylistsSongsAndPresets)
{
    Create("Live", {WritePreset("Alpha")});
    mPlaylists->SetPlaylist("Live");
    std::string error;
    // With the last argument true the taken song name becomes "Song 1 (1)"; the same call with
    // false, further down, is refused.
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Song 1", error, true));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "Alpha", "[Song 1 (1)]"}));
    EXPECT_FALSE(mPlaylists->AddSong("Live", "Song 1", error, false));
    EXPECT_EQ(error, "This Song already exists.");

    EXPECT_FALSE(mPlaylists->RenameSong("Live", "Nothing", "Other", error));
    EXPECT_EQ(error, "This song does not exist");
    EXPECT_FALSE(mPlaylists->RenameSong("Live", "Song 1", "Song 1 (1)", error));
    EXPECT_EQ(error, "This song already exists");
    ASSERT_TRUE(mPlaylists->RenameSong("Live", "Song 1", "Opening", error)) << error;
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Opening]", "Alpha", "[Song 1 (1)]"}));
    // Renaming the song must leave the entry with a path that still leads to a file, whatever the
    // rename did on disk.
    EXPECT_TRUE(std::filesystem::exists(mPlaylists->GetItems()[1].entry.path));

    const std::string before = FileText("Live");
    // An entry called Alpha does exist, but the uuid matches none, so the name by itself is not
    // enough to find it. The refusal comes before anything is written, as the unchanged file text
    // shows.
    EXPECT_FALSE(mPlaylists->RenamePreset("Live", "Alpha", "0000-0000-0000-0000", "Other", error));
    EXPECT_EQ(error, "This preset does not exist.");
    EXPECT_EQ(FileText("Live"), before);
    ASSERT_TRUE(mPlaylists->RenamePreset("Live", "Alpha", mPlaylists->GetItems()[1].entry.uuid, "First", error));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Opening]", "First", "[Song 1 (1)]"}));

    EXPECT_FALSE(mPlaylists->RenamePlaylist("Live", "Live.", error));
    // Renaming applies the same name rules and messages as creating.
    EXPECT_EQ(error, Ondrel::GetNameErrorMessage("Playlist", Ondrel::kNameDotAtEnd));
    ASSERT_TRUE(mPlaylists->RenamePlaylist("Live", "Concert", error)) << error;
    // The renamed playlist is the open one, so the controller's current name has to change along
    // with the list and the file.
    EXPECT_EQ(mPlaylists->GetCurrentPlaylistName(), "Concert");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Concert"}));
    EXPECT_TRUE(std::filesystem::exists(FilePath("Concert")));
}

TEST_F(PlaylistEditingTest, ARenameThatCannotMoveTheFolderLeavesThePlaylistAsItWas)
{
    // Something already holds the new folder's place (a file, a folder the database does not know):
    // the rename is refused, saying why, and the playlist keeps its file, name and entries.
    struct Case {
        const char* name;
        bool folder;
    };
    Create("Live", {WritePreset("A"), WritePreset("B")});
    const std::string before = FileText("Live");
    for (const Case& row : {Case{"A File", false}, Case{"A Folder", true}}) {
        SCOPED_TRACE(row.name);
        // A playlist file sits in a folder of its own, so the parent of the would-be file is the
        // place the renamed folder would take.
        const std::filesystem::path place = std::filesystem::path(FilePath(row.name)).parent_path();
        // The folder is given content on purpose: a rename on Linux may replace an empty folder,
        // and the subfolder "kept" shows afterwards that nothing was overwritten.
        if (row.folder)
            std::filesystem::create_directories(place / "kept");
        else
            std::ofstream(place.string()) << "kept";
        std::string error;
        EXPECT_FALSE(mPlaylists->RenamePlaylist("Live", row.name, error));
        // A file and a folder in the way lead to the same message, which names the wanted name.
        EXPECT_EQ(error, "Nothing was renamed: something named " + std::string(row.name) +
                             " is already in the playlists folder.");
        EXPECT_EQ(FileText("Live"), before);
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Live"}));
        // Opened again so that the items compared next are read anew after the refused rename.
        mPlaylists->SetPlaylist("Live");
        EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "A", "B"}));
        EXPECT_TRUE(std::filesystem::exists(row.folder ? place / "kept" : place));
    }
}

TEST_F(PlaylistEditingTest, AddingAtAPositionAddsNothingAndMovesKeepTheirBlock)
{
    Create("Live", {WritePreset("A"), WritePreset("B"), WritePreset("C")});
    // In a layout without fixed slots a position of 0 is not a place to insert at: D is not taken,
    // and the list below still has three entries.
    mPlaylists->AddPresets({WritePreset("D")}, "Live", 0);
    mPlaylists->SetPlaylist("Live");
    ASSERT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "A", "B", "C"}));

    std::vector<PlaylistItem> items = mPlaylists->GetItems();
    // Positions here are item indexes with the header as 0. A is item 1 and lands after item 3,
    // which is C, so the order becomes B, C, A.
    mPlaylists->MovePresets("Live", items, {items[1].entry}, 3);
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "B", "C", "A"}));

    std::string error;
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Encore", error, false));
    auto songs = mPlaylists->GetSongs();
    // As with playlists, -1 means the front. Encore goes ahead of "Song 1", and each song keeps
    // its entries.
    mPlaylists->MoveSongs("Live", songs, {songs[1]}, -1);
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Encore]", "[Song 1]", "B", "C", "A"}));
    mLog.Clear();
    // There are two songs, so 1 is the last valid target; 2 is refused with a line in the log.
    mPlaylists->MoveSongs("Live", songs, {songs[1]}, 2);
    EXPECT_TRUE(LogHas("Trying to move songs to invalid index 2"));
}

TEST_F(PlaylistEditingTest, AFixedLayoutHoldsItsSongsAndFillsItsSlots)
{
    // Puts a controller with the fixed layout in place of the usual one, before the playlist is
    // created.
    Use<GridPlaylists>();
    Create("Grid");
    std::string error;
    ASSERT_TRUE(mPlaylists->AddSong("Grid", "One", error, false)) << error;
    ASSERT_TRUE(mPlaylists->AddSong("Grid", "Two", error, false)) << error;
    // Both earlier songs had to fit first, so the limit of two counts these songs and a new
    // playlist of this layout holds no song of its own.
    EXPECT_FALSE(mPlaylists->AddSong("Grid", "Three", error, false));
    EXPECT_EQ(error, "This Playlist cannot hold more than 2 Songs.");

    // Slots 1, 2 and 3: the second of the first song, then both of the second.
    mPlaylists->AddPresets({WritePreset("A"), WritePreset("B"), WritePreset("C")}, "Grid", 1);
    // A taken slot, a full last song and a slot beyond the songs take nothing.
    mPlaylists->AddPresets({WritePreset("D")}, "Grid", 1);
    // Position -1 means the last song, whose two slots were filled by B and C, so E is not moved
    // on to a free slot elsewhere.
    mPlaylists->AddPresets({WritePreset("E")}, "Grid", -1);
    mPlaylists->AddPresets({WritePreset("G")}, "Grid", 4);
    mPlaylists->SetPlaylist("Grid");
    // Slot 0 is still empty and has no item of its own, which is why A directly follows its header
    // although it sits in slot 1.
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[One]", "A", "[Two]", "B", "C"}));
    // The entries keep their slots, in the database and in the file.
    EXPECT_EQ(mPlaylists->GetItems()[1].entry.idx, 1);
    // In the file, too, the place in the array is not the slot: A is the first element but carries
    // idx 1. Code reading the file has to go by idx.
    EXPECT_EQ(FileJson("Grid")["songs"][0]["presets"][0]["idx"], 1);

    // Slot 0 was left free, so F is taken and comes ahead of A. A moves from item 1 to item 2
    // while its idx remains 1.
    mPlaylists->AddPresets({WritePreset("F")}, "Grid", 0);
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[One]", "F", "A", "[Two]", "B", "C"}));
    EXPECT_EQ(mPlaylists->GetItems()[2].entry.idx, 1);
}

TEST_F(PlaylistEditingTest, SongsAreReadWithEveryColumnOfTheirEntries)
{
    Create("Live", {WritePreset("Alpha"), WritePreset("Beta")});
    std::string error;
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Encore", error, false));
    std::vector<Ondrel::JuceOndrelLib::PlaylistSong> songs;
    ASSERT_TRUE(mPlaylists->GetSongs("Live", songs));
    ASSERT_EQ(songs.size(), 2u);
    ASSERT_EQ(songs[0].presets.size(), 2u);
    EXPECT_TRUE(songs[1].presets.empty());
    // Finds the preset row behind an entry through its uuid; the result stays empty if no entry
    // has that uuid, which is checked before the key is used.
    const auto presetKey = [this](const std::string& uuid) {
        std::string key;
        mBrowser.GetModel().GetDatabase().execute("SELECT preset_key FROM Playlist_Presets WHERE uuid = ?", {uuid},
                                                  Database::RowToText, &key);
        return key;
    };
    const std::string copy = presetKey(songs[0].presets[0].uuid);
    const std::string bare = presetKey(songs[0].presets[1].uuid);
    ASSERT_FALSE(copy.empty());
    // The key parts and the three versions all get different values, so a column read into the
    // wrong field would be noticed.
    mBrowser.GetModel().GetDatabase().execute(
        "UPDATE Preset_Id SET instrument_key_part1 = 7, instrument_key_part2 = 9, instrument_version = '3.1', "
        "instrument_version_part1 = '1.0', instrument_version_part2 = '2.5' WHERE key_id = ?",
        {SqlValue::Key(copy)});
    // A preset without type and subtype rows stays listed.
    mBrowser.GetModel().GetDatabase().execute("UPDATE Preset_Id SET type_v2 = 0, subtype_v2 = 0 WHERE key_id = ?",
                                              {SqlValue::Key(bare)});

    // Cleared so that the sizes checked next count this read alone.
    songs.clear();
    ASSERT_TRUE(mPlaylists->GetSongs("Live", songs));
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].name, "Song 1");
    EXPECT_EQ(songs[1].name, "Encore");
    EXPECT_EQ(songs[1].idx, 1);
    ASSERT_EQ(songs[0].presets.size(), 2u);
    const auto& first = songs[0].presets[0];
    EXPECT_EQ(first.idx, 0);
    EXPECT_EQ(first.name, "Alpha");
    EXPECT_EQ(first.type, "Bass");
    EXPECT_EQ(first.subtype, "Sub");
    EXPECT_EQ(first.instrumentId, 5);
    EXPECT_EQ(first.songIdx, 0);
    EXPECT_EQ(first.songName, "Song 1");
    // A uuid is four groups of four characters with three dashes between them: 4 * 4 + 3 = 19.
    EXPECT_EQ(first.uuid.size(), 19u);
    EXPECT_EQ(first.instrumentKeyPart1, 7);
    EXPECT_EQ(first.instrumentKeyPart2, 9);
    EXPECT_EQ(first.instrumentVersion, "3.1");
    EXPECT_EQ(first.instrumentVersionPart1, "1.0");
    EXPECT_EQ(first.instrumentVersionPart2, "2.5");
    const auto& second = songs[0].presets[1];
    EXPECT_EQ(second.idx, 1);
    // The type and subtype were set to 0, which leaves the entry without either name. Both come
    // back as empty text and the entry keeps its place and index.
    EXPECT_EQ(second.type, "");
    EXPECT_EQ(second.subtype, "");
    EXPECT_EQ(second.instrumentKeyPart1, 0);
    // The song is given by its database key here, not by its index.
    EXPECT_EQ(mPlaylists->GetSongPresets("Live", songs[0].keyId).size(), 2u);

    // The song list reads the same entries.
    mPlaylists->SetPlaylist("Live");
    EXPECT_EQ(mPlaylists->GetItems()[1].entry.instrumentVersion, "3.1");
    songs.clear();
    // An empty playlist name is an error, while an unknown one is a successful read that finds no
    // songs. Callers cannot tell a missing playlist from an empty one by the answer.
    EXPECT_FALSE(mPlaylists->GetSongs("", songs));
    EXPECT_TRUE(mPlaylists->GetSongs("Nowhere", songs));
    EXPECT_TRUE(songs.empty());
}

// What another instance on the same file writes to the open playlist and to the list of playlists
// shows at the next look at the database; a look at an unchanged file draws nothing again. A rename of
// the entry that plays names the current preset anew.
TEST_F(PlaylistEditingTest, TheOpenPlaylistFollowsTheFileAndTheLoadedEntryItsName)
{
    Create("Live", {WritePreset("Alpha"), WritePreset("Beta")});
    mPlaylists->SetPlaylist("Live");
    ASSERT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "Alpha", "Beta"}));
    // The uuid is kept because the entry's name is changed twice below, and the uuid is what still
    // finds it.
    const std::string beta = mPlaylists->GetItems()[2].entry.uuid;
    mView.calls.clear();
    // The number of posted functions stands for redraws of the playlist list, which are deferred;
    // the view's calls stand for the rows of the open playlist.
    const size_t posted = mPosted.size();
    mPlaylists->FollowDatabase();
    EXPECT_TRUE(mView.calls.empty()) << "an unchanged playlist was drawn again";
    EXPECT_EQ(mPosted.size(), posted) << "an unchanged list of playlists was drawn again";

    {
        // A second browser with its own manager opens the same database file. The block ends its
        // life before the first controller looks again.
        BrowserControllerTesting::RecordingPresetManager otherManager;
        Ondrel::JuceOndrelLib::PresetBrowserController other(mFolder.Path() + "/db.db3", &otherManager, {"Orvex V3"});
        other.Initialize(false, false, false);
        // The browser hands out its playlist controller through a more general type, so the
        // editing calls need the cast, and a null result ends the test.
        auto* playlists = dynamic_cast<PlaylistController*>(other.GetPlaylistController());
        ASSERT_NE(playlists, nullptr);
        std::string error;
        ASSERT_TRUE(playlists->AddSong("Live", "Encore", error, false)) << error;
        ASSERT_TRUE(playlists->RenamePreset("Live", "Beta", beta, "Gamma", error)) << error;
        std::string name = "Other";
        ASSERT_TRUE(playlists->CreatePlaylist(name, error, false, {})) << error;
    }
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "Alpha", "Beta"})) << "nothing looked yet";
    mPlaylists->FollowDatabase();
    // One look brings in both changes: the entry's new name in its old place and the new song at
    // the end.
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "Alpha", "Gamma", "[Encore]"}));
    EXPECT_NE(std::find(mView.calls.begin(), mView.calls.end(), "refresh"), mView.calls.end()) << "the rows were not drawn again";
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Live", "Other"}));
    EXPECT_GT(mPosted.size(), posted) << "the list of playlists was not drawn again";

    // The entry that plays renamed: the current preset takes the name.
    Ondrel::PresetData copy;
    // The manager is told that the entry Alpha is what plays: same name, marked as a playlist
    // preset, and loaded from the entry's own path.
    copy.id.name = "Alpha";
    copy.id.playlistPreset = 1;
    mManager.SetCurrentPreset(copy, mPlaylists->GetItems()[1].entry.path, 0);
    // Song 0, entry 0 makes Alpha the loaded entry as well, so the controller and the manager
    // agree on it before the rename.
    ASSERT_TRUE(mPlaylists->SelectSongPreset(0, 0, true));
    std::string error;
    ASSERT_TRUE(mPlaylists->RenamePreset("Live", "Alpha", mPlaylists->GetItems()[1].entry.uuid, "Delta", error)) << error;
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "Delta", "Gamma", "[Encore]"}));
    EXPECT_EQ(mManager.GetCurrentPreset().id.name, "Delta") << "the current preset kept the entry's old name";
    // Another entry's rename leaves it.
    ASSERT_TRUE(mPlaylists->RenamePreset("Live", "Gamma", beta, "Epsilon", error)) << error;
    EXPECT_EQ(mManager.GetCurrentPreset().id.name, "Delta");
}

// A file that cannot be replaced (immutable) while it can be read: the flag is taken away again.
class ImmutableFile {
public:
    // The flag is set as soon as the object exists, but this may fail, for example without the
    // needed privilege or on a file system that lacks it. Ask Set() before relying on it.
    explicit ImmutableFile(std::string path) : mPath(std::move(path)) { mSet = Flag(true); }
    ~ImmutableFile()
    {
        // An immutable file cannot be deleted either, so a flag left on would keep the test's
        // folder from being removed. It is cleared only if this object managed to set it.
        if (mSet)
            Flag(false);
    }
    bool Set() const { return mSet; }

private:
    // Reads the present flags, changes the one bit and writes them back, so the file's other
    // attributes survive. Returns true only if opening, reading and writing all worked.
    bool Flag(bool on) const
    {
        // A read-only descriptor is enough for both requests, and it can still be opened once the
        // file is immutable, which clearing the flag depends on.
        const int fd = ::open(mPath.c_str(), O_RDONLY);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // The && skips the write if the read failed, so flags computed from the initial 0 do not
        // reach the file.
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    std::string mPath;
    bool mSet = false;
};

// An edit whose playlist file cannot be written says so where it was asked: in its answer, or in the
// panel's error popup; the file stays as it was.
TEST_F(PlaylistEditingTest, AnEditWhoseFileCannotBeWrittenSaysSo)
{
    Create("Live", {WritePreset("Alpha"), WritePreset("Beta")});
    // The preset to be added is written before the playlist file is locked, so a failure below
    // comes from the playlist file and not from a missing source.
    const std::string added = WritePreset("Gamma");
    mPlaylists->SetPlaylist("Live");
    BrowserFakes::FakeToolbar toolbar;
    mBrowser.SetToolbar(&toolbar);
    const std::string before = FileText("Live");
    // Only the start of the message is fixed; what follows the bracket is the reason and may
    // differ between systems.
    const std::string told = "The playlist \"Live\" could not be saved: its file could not be written (";
    {
        // Lives to the end of this block, so the flag is off again on every way out, including the
        // skip.
        const ImmutableFile locked(FilePath("Live"));
        if (!locked.Set()) {
            // The skip returns from the function, so the local toolbar has to be detached from the
            // browser before it.
            mBrowser.ClearToolbar(&toolbar);
            GTEST_SKIP() << "this file system keeps no immutable flag";
        }
        const struct {
            const char* edit;
            std::function<std::string()> run; // the answer, empty for an edit without one
        } edits[] = {
            {"move an entry",
             [&] {
                 std::vector<PlaylistItem> items = mPlaylists->GetItems();
                 // Item 2 is Beta and target 0 is the header, so this would put Beta ahead of
                 // Alpha. The call has no answer, which leaves the popup as the place for the
                 // message.
                 mPlaylists->MovePresets("Live", items, {items.at(2).entry}, 0);
                 return std::string();
             }},
            {"add a song",
             [&] {
                 std::string error;
                 EXPECT_FALSE(mPlaylists->AddSong("Live", "Encore", error, false));
                 return error;
             }},
            {"add presets",
             [&] {
                 mPlaylists->AddPresets({added}, "Live", -1);
                 return std::string();
             }},
        };
        for (const auto& [edit, run] : edits) {
            SCOPED_TRACE(edit);
            // Emptied for each edit, so that a message from the previous one cannot pass for this
            // one's.
            toolbar.failures.clear();
            const std::string answer = run();
            // The edit's own answer comes first, and the popup is looked at when there is none. If
            // neither says anything the text is empty and the next check fails.
            const std::string shown = answer.empty() && !toolbar.failures.empty() ? toolbar.failures.back() : answer;
            EXPECT_EQ(shown.rfind(told, 0), 0u) << shown;
            EXPECT_EQ(FileText("Live"), before);
        }
    }
    // The toolbar is a local object the browser points to, so it is detached before it goes out of
    // scope.
    mBrowser.ClearToolbar(&toolbar);
}

} // namespace
