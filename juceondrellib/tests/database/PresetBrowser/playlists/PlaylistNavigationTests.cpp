// Stepping through a playlist without a GUI of its own: song steps of the
// selection, the jump to the adjacent song, the program-number choice, and
// the texts of the current and the selected entry, over a playlist of four
// songs, one empty and two of the same name.
#include "BrowserControllerFixture.h"

#include "HardwareAndPlaylistFakes.h"
#include "PlaylistViewFakes.h"
#include "PresetBrowser/playlists/PlaylistController.h"

#include <functional>
#include <string>
#include <vector>

using namespace BrowserControllerTesting;
using Ondrel::JuceOndrelLib::PlaylistController;
using PlaylistFakes::RecordingView;

namespace {

using TextPair = std::pair<std::string, std::string>;

// "Set": 0 [Verse], 1 Alpha, 2 beta, 3 Bass, 4 [Verse], 5 Gamma, 6 [Break], 7 [Coda], 8 delta.
class PlaylistNavigationTest : public PresetBrowserResultListTest {
protected:
    PlaylistNavigationTest()
    {
        // Fill looks presets up by name, so Bass has to exist before the playlists are filled;
        // without it row 3 of "Set" would not be there.
        Add("Bass", "Bank", true, {"Dark"});
        auto& database = Model().GetDatabase();
        // A database written elsewhere may hold two songs of one name in a playlist.
        database.execute("DROP TABLE Playlist_Songs");
        // No unique constraint covers playlist_key and name here, so the second Verse can be
        // inserted beside the first.
        database.execute("CREATE TABLE Playlist_Songs (key_id INTEGER, playlist_key INTEGER NOT NULL, "
                         "name TEXT NOT NULL, idx INTEGER DEFAULT 0, PRIMARY KEY(key_id))");
        Fill("Set", {{"Verse", {"Alpha", "beta", "Bass"}}, {"Verse", {"Gamma"}}, {"Break", {}}, {"Coda", {"delta"}}});
        // The rows become 0 [One], 1 Epsilon, 2 [Two], 3 [Three], and in "Silent" only the headers
        // 0 and 1. The jump test counts on these positions.
        Fill("Lonely", {{"One", {"Epsilon"}}, {"Two", {}}, {"Three", {}}});
        Fill("Silent", {{"One", {}}, {"Two", {}}});
        mPlaylist = std::make_unique<PlaylistController>(&mManager, mBrowser.get(), true);
        // Work given to this poster is dropped, so the tests see only what the controller does
        // within the call itself.
        mPlaylist->SetPoster([](std::function<void()>) {});
        mPlaylist->AddView(&mView);
        mPlaylist->SetPlaylist("Set");
        // The view was attached before the playlist was set, so anything it recorded on the way is
        // cleared and each test starts from an empty list.
        mView.calls.clear();
    }
    // The playlist with its songs, each with its entries (presets of the fixture, by name).
    void Fill(const std::string& name, const std::vector<std::pair<std::string, std::vector<std::string>>>& songs)
    {
        Model().AddPlaylist(name, "5", mPlaylists++);
        const std::string playlist = Model().GetPlaylistKey(name, "5");
        auto& database = Model().GetDatabase();
        for (size_t song = 0; song < songs.size(); ++song) {
            Model().AddSong(playlist, songs[song].first, static_cast<int>(song));
            std::string songKey;
            // The key is looked up by position, not by name: both Verse songs would match the
            // name, while idx 0 and idx 1 tell them apart.
            database.execute("SELECT key_id FROM Playlist_Songs WHERE playlist_key = ? AND idx = ?",
                             {std::stoi(playlist), static_cast<int>(song)}, Ondrel::JuceOndrelLib::Database::RowToText,
                             &songKey);
            // Positions start again at 0 in each song: Bass gets 2 in the first Verse, Gamma gets
            // 0 in the second.
            int idx = 0;
            // The row is built from the matching Preset_Id row, so an unknown name inserts nothing
            // and raises no error, and a name held by two presets would insert two rows with one
            // uuid. Names used here must therefore match exactly one preset, and appear once in a
            // playlist to keep uuids such as "u-Bass" distinct.
            for (const std::string& preset : songs[song].second)
                database.execute("INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) "
                                 "SELECT key_id, ?, ?, ?, ? FROM Preset_Id WHERE name = ?",
                                 {std::stoi(playlist), std::stoi(songKey), idx++, "u-" + preset, preset});
        }
    }
    const Ondrel::JuceOndrelLib::PlaylistPresetEntry& Entry(int index) const
    {
        // The index is a row of the flat list, headers included. A row outside it, -1 among them,
        // throws from at() instead of reading past the list.
        return mPlaylist->GetItems().at(static_cast<size_t>(index)).entry;
    }

    // Counts the playlists filled so far and gives the next one its idx: "Set" 0, "Lonely" 1,
    // "Silent" 2.
    int mPlaylists = 0;
    RecordingView mView;
    // Declared after mView so that it is destroyed first: the controller was given a pointer to
    // the view.
    std::unique_ptr<PlaylistController> mPlaylist;
};

TEST_F(PlaylistNavigationTest, TheFixtureIsFourSongsOneEmptyTwoOfOneName)
{
    // Four headers and 3 + 1 + 0 + 1 presets make nine rows.
    ASSERT_EQ(mPlaylist->GetItems().size(), 9u);
    EXPECT_EQ(mPlaylist->GetSongCount(), 4);
    EXPECT_EQ(Entry(3).name, "Bass");
    // idx is the place within the song, so row 3 holds idx 2: the header takes row 0 and Alpha is
    // idx 0.
    EXPECT_EQ(Entry(3).idx, 2);
    EXPECT_TRUE(mPlaylist->GetItems()[4].isSong);
    EXPECT_EQ(mPlaylist->GetItems()[4].songName, "Verse");
}

TEST_F(PlaylistNavigationTest, DisplayNamesMarkTheLoadedEntryAsEachControllerModelDoes)
{
    BrowserFakes::FakeHardware hardware;
    struct Case {
        // Only a label for failure messages; the flags below decide what the hardware reports.
        const char* model;
        bool connected, essential, petrel, same;
        const char* plain;
        const char* numbered;
    };
    // While the loaded row is also the selected one, a star marks it: before the name and only in
    // the numbered text by default, in front of both texts for petrel, and not at all for
    // essential. With another row selected no text has a star.
    for (const Case& check : {Case{"none", false, false, false, true, "Bass", "3 *Bass"},
                              Case{"other", true, false, false, true, "Bass", "3 *Bass"},
                              Case{"Petrel 3", true, false, true, true, "*Bass", "*3 Bass"},
                              Case{"Clavero Essential mk3", true, true, false, true, "Bass", "3 Bass"},
                              Case{"none", false, false, false, false, "Bass", "3 Bass"},
                              Case{"Petrel 3", true, false, true, false, "Bass", "3 Bass"},
                              Case{"Clavero Essential mk3", true, true, false, false, "Bass", "3 Bass"}}) {
        hardware.essential = check.essential;
        hardware.petrel = check.petrel;
        mManager.hardware = check.connected ? &hardware : nullptr;
        // Row 3 is loaded and selected by this call; the cases with another selection then move
        // only the selection to row 1, which leaves row 3 loaded.
        mPlaylist->LoadEntry(3, true);
        if (!check.same)
            mPlaylist->SetCurrentEntryIndex(1, false);
        // The passed entry does not enter the mark: only loaded against selected does.
        const std::string what = std::string(check.model) + (check.same ? ", selected" : ", another selected");
        EXPECT_EQ(mPlaylist->GetPresetDisplayName(Entry(3), false), check.plain) << what;
        EXPECT_EQ(mPlaylist->GetPresetDisplayName(Entry(3), true), check.numbered) << what;
    }
    // The manager belongs to the fixture and outlives the local hardware, so its pointer is
    // cleared before the test body ends.
    mManager.hardware = nullptr;
}

TEST_F(PlaylistNavigationTest, SongStepsPassOverSongsOfTheSameNameAndTellTheViews)
{
    struct Step {
        int from;
        bool next, toFirstPreset;
        int selected;
    };
    // Songs are told apart by name here. From row 1 the next header is row 4, but that is Verse
    // again, so the step goes on to Break at row 6; asked for a first preset, it goes on to delta
    // at row 8.
    for (const Step& step : {Step{1, true, false, 6},   // the second Verse is passed over
                             Step{1, true, true, 8},    // and the empty Break too
                             Step{5, true, false, 6},   // from the second Verse
                             Step{8, true, false, 8},   // nothing after the last song's header
                             Step{7, true, true, 7},    // the last song's header itself
                             Step{3, false, true, 3},   // in the first song: unchanged
                             Step{5, false, true, 5},   // the first Verse is the same song
                             Step{3, false, false, -1}, // nothing before: no selection
                             Step{8, false, true, 5},   // past the empty Break
                             Step{8, false, false, 6},
                             Step{1, false, false, 1}}) { // below 2: unchanged
        mPlaylist->SetCurrentEntryIndex(step.from, false);
        // Setting the start row may notify the view too; clearing here leaves only the calls of
        // the step itself.
        mView.calls.clear();
        if (step.next)
            mPlaylist->SelectNextSong(step.toFirstPreset);
        else
            mPlaylist->SelectPreviousSong(step.toFirstPreset);
        const std::string what = std::to_string(step.from) + (step.next ? " next" : " previous") +
                                 (step.toFirstPreset ? " to its first preset" : "");
        EXPECT_EQ(mPlaylist->GetCurrentEntryIndex(), step.selected) << what;
        // A step that changes nothing tells the views nothing. Losing the selection sends no
        // scroll, as there is no row to scroll to.
        if (step.selected == step.from) {
            EXPECT_TRUE(mView.calls.empty()) << what;
        } else if (step.selected == -1) {
            EXPECT_EQ(mView.calls, (std::vector<std::string>{"select -1"})) << what;
        } else {
            const std::string to = std::to_string(step.selected);
            EXPECT_EQ(mView.calls, (std::vector<std::string>{"select " + to, "scroll " + to})) << what;
        }
    }
    EXPECT_TRUE(mManager.requests.empty()) << "song steps load nothing";
}

TEST_F(PlaylistNavigationTest, JumpsLoadTheFirstPresetOfTheAdjacentSongWithPresets)
{
    // Here from and loaded are loaded rows, not selected ones: jumps start from the loaded entry,
    // and unlike the song steps they wrap round at both ends.
    struct Jump {
        const char* playlist;
        int from;
        bool next;
        int loaded;
    };
    for (const Jump& jump : {Jump{"Set", 8, true, 1},     // from the last song round to the first
                             Jump{"Set", 2, false, 8},    // from the first round to the last
                             Jump{"Set", 5, true, 8},     // past the empty Break
                             Jump{"Set", 6, false, 5},    // from the empty song itself
                             Jump{"Set", -1, true, 1},    // without a current entry
                             Jump{"Lonely", 1, true, 1},  // only empty other songs
                             Jump{"Lonely", 1, false, 1},
                             Jump{"Silent", -1, true, -1}, // every song empty, none current
                             Jump{"Silent", -1, false, -1}}) {
        mPlaylist->SetPlaylist(jump.playlist);
        mPlaylist->SetLoadedEntryIndex(jump.from);
        // Counted after the playlist and start row are set, so that only requests made by the jump
        // enter the comparison.
        const size_t loads = mManager.requests.size();
        mPlaylist->JumpToAdjacentSong(jump.next);
        const std::string what = std::string(jump.playlist) + " " + std::to_string(jump.from) +
                                 (jump.next ? " next" : " previous");
        EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), jump.loaded) << what;
        // A jump that finds no other song with presets keeps the loaded entry and does not load it
        // again, as from row 1 of "Lonely".
        EXPECT_EQ(mManager.requests.size(), loads + (jump.loaded != jump.from ? 1u : 0u)) << what;
    }
}

TEST_F(PlaylistNavigationTest, AProgramNumberCountsPresetsFromThePendingSongPastTheHeaders)
{
    struct Case {
        int pending, program;
        bool answer;
        int loaded;
    };
    // The presets lie in rows 1, 2, 3, 5 and 8, so from the first song program 3 is row 5. Pending
    // 1 is the second Verse, where program 0 is row 5 and program 1 row 8. The cases share one
    // controller and their order matters: a refused program keeps the row loaded before it, which
    // is 8 in each refused case.
    for (const Case& check : {Case{-1, 0, true, 1}, Case{-1, 2, true, 3}, Case{-1, 3, true, 5}, Case{-1, 4, true, 8},
                              Case{-1, 5, false, 8}, Case{-1, -1, false, 8}, Case{1, 0, true, 5},
                              Case{1, 1, true, 8}, Case{3, 0, true, 8}, Case{3, 1, false, 8}, Case{4, 0, false, 8}}) {
        mPlaylist->SetCurrentSongIndex(check.pending);
        const std::string what = std::to_string(check.pending) + " " + std::to_string(check.program);
        EXPECT_EQ(mPlaylist->SelectPresetByProgram(check.program), check.answer) << what;
        EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), check.loaded) << what;
        // Program 5 is refused but still stores the first song; the negative program is left out
        // of this check.
        if (check.pending == -1 && check.program >= 0) {
            EXPECT_EQ(mPlaylist->GetCurrentSongIndex(), 0) << what << ": a pending -1 is stored as the first song";
        }
    }
}

TEST_F(PlaylistNavigationTest, TheCurrentPresetNameAndTheCurrentSongName)
{
    // This name follows the loaded entry, while the song name and display name further down follow
    // the selection.
    EXPECT_EQ(mPlaylist->GetCurrentPresetName(), TextPair());
    mPlaylist->LoadEntry(3, true);
    EXPECT_EQ(mPlaylist->GetCurrentPresetName(), TextPair("Verse", "Bass"));
    mPlaylist->SetLoadedEntryIndex(6);
    EXPECT_EQ(mPlaylist->GetCurrentPresetName(), TextPair("Break", "No preset"));
    mPlaylist->SetLoadedEntryIndex(-1);
    EXPECT_EQ(mPlaylist->GetCurrentPresetName(), TextPair());

    mPlaylist->SetCurrentEntryIndex(5, false);
    EXPECT_EQ(mPlaylist->GetCurrentSongName(), "Verse");
    // The number is the place in the song plus one, so Gamma in row 5 with idx 0 shows 1. Nothing
    // is loaded at this point, so there is no star.
    EXPECT_EQ(mPlaylist->GetSelectedPresetDisplayName(true), "1 Gamma");
    mPlaylist->SetCurrentEntryIndex(7, false);
    EXPECT_EQ(mPlaylist->GetCurrentSongName(), "Coda");
    // A selected header gives an empty text, whereas a loaded header gave "No preset" above.
    EXPECT_EQ(mPlaylist->GetSelectedPresetDisplayName(true), "") << "a song header";
    mPlaylist->SetCurrentEntryIndex(-1, false);
    EXPECT_EQ(mPlaylist->GetCurrentSongName(), "");
}

} // namespace
