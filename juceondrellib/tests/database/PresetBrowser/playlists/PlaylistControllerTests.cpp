// The browser's playlist controller over playlist rows of the database: the
// current playlist's items, loading and selecting entries, the song steps,
// the program-change selection, the display texts and the playlist mode that
// an attached playlists menu turns on.
#include "BrowserControllerFixture.h"

#include "PlaylistViewFakes.h"
#include "PresetBrowser/playlists/PlaylistController.h"

#include <functional>
#include <string>
#include <vector>

using namespace BrowserControllerTesting;
using Ondrel::JuceOndrelLib::IPlaylistsMenu;
using Ondrel::JuceOndrelLib::PlaylistController;
using Ondrel::JuceOndrelLib::PlaylistItem;
using PlaylistFakes::RecordingMenu;
using PlaylistFakes::RecordingView;

namespace {

// Playlist "Live": song "Intro" (Alpha, beta), song "Empty" (nothing),
// song "Finale" (delta); items 0 Intro, 1 Alpha, 2 beta, 3 Empty, 4 Finale, 5 delta.
class PlaylistControllerTest : public PresetBrowserResultListTest {
protected:
    // The playlists, songs and entries are written through the model and straight into the tables
    // before the controller is built. No playlist is open when a test starts, so each test calls
    // SetPlaylist first or goes through the browser.
    PlaylistControllerTest()
    {
        auto& model = Model();
        model.AddPlaylist("Live", "5", 0);
        model.AddPlaylist("Rehearsal", "5", 1);
        // The model hands out keys as text, which is why they pass through std::stoi before they
        // are bound as numbers in the insert below.
        const std::string playlist = model.GetPlaylistKey("Live", "5");
        const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> songs = {
            {"Intro", {{"Alpha", "u-a"}, {"beta", "u-b"}}}, {"Empty", {}}, {"Finale", {{"delta", "u-d"}}}};
        for (size_t song = 0; song < songs.size(); ++song) {
            model.AddSong(playlist, songs[song].first, static_cast<int>(song));
            const std::string songKey = model.GetSongKey(playlist, songs[song].first);
            // The entry index starts again at 0 in each song, so "delta" has idx 0 although it is
            // item 5 of the playlist.
            int idx = 0;
            // The insert takes preset_key from the Preset_Id row of that name. A name without such
            // a row would insert nothing and raise no error here, and the item numbers the tests
            // rely on would shift.
            for (const auto& [name, uuid] : songs[song].second)
                model.GetDatabase().execute(
                    "INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) "
                    "SELECT key_id, ?, ?, ?, ? FROM Preset_Id WHERE name = ?",
                    {std::stoi(playlist), std::stoi(songKey), idx++, uuid, name});
        }
        mPlaylist = std::make_unique<PlaylistController>(&mManager, mBrowser.get(), true);
        // Work the controller defers is kept here instead of being run, so a test can look at the
        // state before and after it by calling RunPosted.
        mPlaylist->SetPoster([this](std::function<void()> work) { mPosted.push_back(std::move(work)); });
        mPlaylist->AddView(&mView);
    }
    // Runs what has been posted so far. Work posted while this runs waits for the next call.
    void RunPosted()
    {
        // The queue is moved out first because a running function may post again, and growing the
        // vector being iterated would invalidate the loop. The clear gives the moved-from vector a
        // known empty state.
        auto posted = std::move(mPosted);
        mPosted.clear();
        for (auto& work : posted)
            work();
    }
    // Writes a song header as "[Intro]" and an entry as "Alpha@u-a", so one comparison covers
    // order, kind, name and uuid.
    std::vector<std::string> ItemTexts() const
    {
        std::vector<std::string> texts;
        for (const PlaylistItem& item : mPlaylist->GetItems())
            texts.push_back(item.isSong ? "[" + item.songName + "]" : item.entry.name + "@" + item.entry.uuid);
        return texts;
    }

    // Declared ahead of the controller, which was given its address: members are destroyed in
    // reverse order, so a controller still held here goes before the view.
    RecordingView mView;
    std::unique_ptr<PlaylistController> mPlaylist;
    std::vector<std::function<void()>> mPosted;
};

TEST_F(PlaylistControllerTest, APlaylistListsItsSongsAndEntriesInOrder)
{
    EXPECT_EQ(mPlaylist->GetPlaylistNames(), (std::vector<std::string>{"Live", "Rehearsal"}));
    EXPECT_TRUE(mPlaylist->PlaylistExists("Live"));
    // Playlist names are compared with regard to case.
    EXPECT_FALSE(mPlaylist->PlaylistExists("live"));
    mPlaylist->SetPlaylist("Live");
    EXPECT_EQ(mPlaylist->GetCurrentPlaylistName(), "Live");
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Intro]", "Alpha@u-a", "beta@u-b", "[Empty]", "[Finale]",
                                                     "delta@u-d"}));
    EXPECT_EQ(mPlaylist->GetSongCount(), 3);
    EXPECT_EQ(mView.calls, (std::vector<std::string>{"refresh"}));
    // Three numberings meet here, all from zero: beta is item 2 of the playlist but entry 1 of its
    // song, and item 5 belongs to song 2.
    EXPECT_EQ(mPlaylist->GetItems()[2].entry.idx, 1);
    EXPECT_EQ(mPlaylist->GetItems()[5].songIdx, 2);

    mPlaylist->SetPlaylist("Rehearsal");
    EXPECT_TRUE(mPlaylist->GetItems().empty());
    EXPECT_EQ(mPlaylist->MakeUniqueSongName(), "Song 1");
    // The row is added behind the controller's back and the playlist is not opened again, so the
    // next name has to take the new row into account without a reload.
    Model().AddSong(Model().GetPlaylistKey("Rehearsal", "5"), "Song 1", 0);
    EXPECT_EQ(mPlaylist->MakeUniqueSongName(), "Song 2");
}

TEST_F(PlaylistControllerTest, LoadingAnEntryAsksTheBrowserAndMarksIt)
{
    mPlaylist->SetPlaylist("Live");
    // Opening the playlist has already recorded a "refresh"; it is dropped so that the sequence
    // compared below belongs to the load alone.
    mView.calls.clear();
    // The accepted range is -1 to 5: -1 unloads, as the end of this test shows, so -2 and 6 are
    // the nearest refused values on either side.
    EXPECT_FALSE(mPlaylist->LoadEntry(-2, false));
    EXPECT_FALSE(mPlaylist->LoadEntry(6, false));

    ASSERT_TRUE(mPlaylist->LoadEntry(2, false));
    ASSERT_EQ(mManager.requests.size(), 1u);
    EXPECT_NE(mManager.requests[0].path.find("beta"), std::string::npos) << mManager.requests[0].path;
    EXPECT_EQ(mManager.requests[0].partIndex, 0);
    EXPECT_EQ(mManager.requests[0].asynchronous, 1);
    EXPECT_EQ(mManager.undoParts, (std::vector<int>{0}));
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), 2);
    EXPECT_EQ(mPlaylist->GetCurrentEntryIndex(), 2);
    EXPECT_EQ(mPlaylist->GetCurrentEntryUuid(), "u-b");
    EXPECT_EQ(mPlaylist->GetCurrentEntryFilePath(), mPlaylist->GetItems()[2].entry.path);
    // The exact order is pinned, including the second scroll: the selection is shown first and the
    // highlight comes last.
    EXPECT_EQ(mView.calls, (std::vector<std::string>{"scroll 2", "select 2", "scroll 2", "highlight 2"}));

    // A song header changes nothing but is still shown.
    mView.calls.clear();
    EXPECT_TRUE(mPlaylist->LoadEntry(3, false));
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), 2);
    // The highlight returns to the entry that is still loaded, item 2, and does not go to the
    // header at 3.
    EXPECT_EQ(mView.calls.back(), "highlight 2");

    // A load the browser refuses keeps the loaded entry.
    mManager.SetInfoPanelEditing(true);
    // An open edit in the info panel makes the browser refuse. The index, the uuid and so the
    // whole notion of what is loaded must change only after the browser has agreed.
    EXPECT_FALSE(mPlaylist->LoadEntry(5, false));
    mManager.SetInfoPanelEditing(false);
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), 2);
    EXPECT_EQ(mPlaylist->GetCurrentEntryUuid(), "u-b");

    // Inside a load no second entry is taken (the browser's own clearing included).
    bool nested = true;
    // The flag starts as true, so the check below also fails if the hook is not run at all. The
    // hook asks for item 1 while item 5 is being loaded.
    mManager.onLoad = [&] { nested = mPlaylist->LoadEntry(1, true); };
    EXPECT_TRUE(mPlaylist->LoadEntry(5, false));
    EXPECT_FALSE(nested);
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), 5);
    // The hook refers to a local variable while the manager belongs to the fixture and outlives
    // this function, so it is taken out before the test ends.
    mManager.onLoad = nullptr;

    // Index -1 means no entry: the call succeeds and clears the uuid and the path together with
    // the index.
    EXPECT_TRUE(mPlaylist->LoadEntry(-1, false));
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), -1);
    EXPECT_TRUE(mPlaylist->GetCurrentEntryUuid().empty());
    EXPECT_TRUE(mPlaylist->GetCurrentEntryFilePath().empty());
}

TEST_F(PlaylistControllerTest, EntriesAreSelectedByUuidAndBySongPosition)
{
    mPlaylist->SetPlaylist("Live");
    EXPECT_TRUE(mPlaylist->SelectPresetByUuid("u-d"));
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), 5);
    EXPECT_TRUE(mManager.requests.empty()) << "selected, not loaded";
    EXPECT_FALSE(mPlaylist->SelectPresetByUuid("u-x"));
    // An empty uuid is refused as well, and the entry selected before stays.
    EXPECT_FALSE(mPlaylist->SelectPresetByUuid(""));

    struct Case {
        int song, entry, loaded;
    };
    // The rows build on each other, since a refused position keeps the previous result. Song 0,
    // entry 1 is item 2; song 1 has no entries and song 0 has no entry 2, so item 2 stays; song 2,
    // entry 0 is item 5, which the songs -1 and 3 leave alone.
    for (const Case& check : {Case{0, 1, 2}, Case{1, 0, 2}, Case{0, 2, 2}, Case{2, 0, 5}, Case{-1, 0, 5}, Case{3, 0, 5}}) {
        mPlaylist->SelectSongPreset(check.song, check.entry, true);
        EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), check.loaded) << check.song << " " << check.entry;
    }

    // Another playlist and back: the remembered entry is found again.
    mPlaylist->SetPlaylist("Rehearsal");
    // "Rehearsal" has no items, so no index can match; what is remembered has to be something
    // other than the index for the way back to work.
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), -1);
    mPlaylist->SetPlaylist("Live");
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), 5);
}

TEST_F(PlaylistControllerTest, SongStepsMoveTheSelectionToASongWithEntries)
{
    mPlaylist->SetPlaylist("Live");
    mPlaylist->SelectFirstPreset();
    EXPECT_EQ(mPlaylist->GetCurrentEntryIndex(), 1) << "past the first song's header";
    EXPECT_EQ(mPlaylist->GetCurrentSongName(), "Intro");

    struct Step {
        bool next;
        int selected;
        const char* song;
    };
    // From item 1 the next step passes over the song "Empty" and lands on delta, item 5. A second
    // step finds no further song with entries and stays there. Backwards it is the same, ending on
    // item 1.
    for (const Step& step : {Step{true, 5, "Finale"}, Step{true, 5, "Finale"}, Step{false, 1, "Intro"},
                             Step{false, 1, "Intro"}}) {
        if (step.next)
            mPlaylist->SelectNextSong();
        else
            mPlaylist->SelectPreviousSong();
        EXPECT_EQ(mPlaylist->GetCurrentEntryIndex(), step.selected);
        EXPECT_EQ(mPlaylist->GetCurrentSongName(), step.song);
    }
    EXPECT_TRUE(mManager.requests.empty()) << "the steps load nothing";

    // With a preset entry loaded the first preset is not selected again.
    mPlaylist->LoadEntry(5, true);
    // The current index moves to beta while delta was loaded, so a selection reset by
    // SelectFirstPreset would show up as item 1.
    mPlaylist->SetCurrentEntryIndex(2, false);
    mPlaylist->SelectFirstPreset();
    EXPECT_EQ(mPlaylist->GetCurrentEntryIndex(), 2);
}

TEST_F(PlaylistControllerTest, AProgramNumberCountsEntriesFromThePendingSong)
{
    mPlaylist->SetPlaylist("Live");
    struct Case {
        int song, program;
        bool answer;
        int loaded;
    };
    // Program numbers run on across songs: from song 0, program 1 is beta, program 2 is delta in
    // the third song, and program 3 is past the last entry. A refused number or song keeps item 5.
    // In the row {2, 0} item 5 is already loaded, so there it is the answer that counts.
    for (const Case& check : {Case{-1, 0, true, 1}, Case{0, 1, true, 2}, Case{0, 2, true, 5}, Case{0, 3, false, 5},
                              Case{2, 0, true, 5}, Case{0, -1, false, 5}, Case{3, 0, false, 5}}) {
        mPlaylist->SetCurrentSongIndex(check.song);
        EXPECT_EQ(mPlaylist->SelectPresetByProgram(check.program), check.answer) << check.song << " " << check.program;
        EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), check.loaded) << check.song << " " << check.program;
    }
    mPlaylist->SetCurrentSongIndex(-1);
    mPlaylist->SelectPresetByProgram(0);
    EXPECT_EQ(mPlaylist->GetCurrentSongIndex(), 0) << "a pending -1 becomes the first song";
}

TEST_F(PlaylistControllerTest, DisplayNamesNumberAndMarkTheLoadedEntry)
{
    mPlaylist->SetPlaylist("Live");
    // This refers into the controller's own items, so no other playlist may be opened while it is
    // in use.
    const auto& beta = mPlaylist->GetItems()[2].entry;
    mPlaylist->LoadEntry(2, true);
    EXPECT_EQ(mPlaylist->GetPresetDisplayName(beta, false), "beta");
    EXPECT_EQ(mPlaylist->GetPresetDisplayName(beta, true), "2 *beta");
    // Moving the current index away is enough to take the star off, without another load.
    mPlaylist->SetCurrentEntryIndex(5, false);
    EXPECT_EQ(mPlaylist->GetPresetDisplayName(beta, true), "2 beta");
}

TEST_F(PlaylistControllerTest, TheControllerModelsPlaceTheLoadedMarkTheirOwnWay)
{
    // The manager keeps a pointer to this local object, so it has to be set back to null before
    // the function ends.
    BrowserFakes::FakeHardware hardware;
    mPlaylist->SetPlaylist("Live");
    const auto& beta = mPlaylist->GetItems()[2].entry;
    struct Case {
        bool essential, petrel, same;
        const char* plain;
        const char* numbered;
    };
    // With petrel set the star stands before the number and also appears in the text without a
    // number. With essential set there is no star at all. When another entry is current, the texts
    // of the models look alike.
    for (const Case& check : {Case{false, false, true, "beta", "2 *beta"}, Case{false, true, true, "*beta", "*2 beta"},
                              Case{true, false, true, "beta", "2 beta"}, Case{false, true, false, "beta", "2 beta"},
                              Case{false, false, false, "beta", "2 beta"}}) {
        hardware.essential = check.essential;
        hardware.petrel = check.petrel;
        mManager.hardware = &hardware;
        // Loading again in each round makes beta the current entry once more, since a round with
        // same == false leaves item 5 current.
        mPlaylist->LoadEntry(2, true);
        if (!check.same)
            mPlaylist->SetCurrentEntryIndex(5, false);
        EXPECT_EQ(mPlaylist->GetPresetDisplayName(beta, false), check.plain) << check.numbered;
        EXPECT_EQ(mPlaylist->GetPresetDisplayName(beta, true), check.numbered);
    }
    mManager.hardware = nullptr;
    // Without hardware the default form returns, with the star between number and name.
    mPlaylist->SetCurrentEntryIndex(2, false);
    EXPECT_EQ(mPlaylist->GetSelectedPresetDisplayName(true), "2 *beta");
    mPlaylist->SetCurrentEntryIndex(3, false);
    EXPECT_EQ(mPlaylist->GetSelectedPresetDisplayName(true), "") << "a song header";
}

TEST_F(PlaylistControllerTest, SongStepsToTheHeaderOrToTheFirstPresetTellTheViews)
{
    mPlaylist->SetPlaylist("Live");
    mPlaylist->SetCurrentEntryIndex(1, false);
    // Cleared after the starting position is set, so the first recorded call belongs to the first
    // step.
    mView.calls.clear();
    struct Step {
        bool next, toFirstPreset;
        int selected;
    };
    // Without toFirstPreset a step stops at the neighbouring song's header even if that song is
    // empty: item 1 goes to 3, and item 5 goes back to 3, not to its own header at 4. With it,
    // empty songs are passed over, so 3 goes to 5 forwards and to 1 backwards, and at the first
    // song the selection stays on 1.
    for (const Step& step : {Step{true, false, 3}, Step{true, true, 5}, Step{false, false, 3}, Step{false, true, 1},
                             Step{false, true, 1}, Step{true, false, 3}}) {
        if (step.next)
            mPlaylist->SelectNextSong(step.toFirstPreset);
        else
            mPlaylist->SelectPreviousSong(step.toFirstPreset);
        EXPECT_EQ(mPlaylist->GetCurrentEntryIndex(), step.selected) << step.next << step.toFirstPreset;
    }
    EXPECT_EQ(mView.calls.front(), "select 3");
    EXPECT_EQ(mView.calls[1], "scroll 3");
    mPlaylist->SetCurrentEntryIndex(2, false);
    mPlaylist->SelectPreviousSong(false);
    // A header step with no song before it clears the selection, unlike the step to a first
    // preset, which stays where it is.
    EXPECT_EQ(mPlaylist->GetCurrentEntryIndex(), -1) << "no other song before";
    EXPECT_TRUE(mManager.requests.empty());
}

TEST_F(PlaylistControllerTest, JumpingToTheAdjacentSongLoadsItsFirstPresetAndWraps)
{
    mPlaylist->SetPlaylist("Live");
    struct Jump {
        int from;
        bool next;
        int loaded;
    };
    // Item 5 is in the last song, so the next jump wraps to item 1, and the previous jump from
    // item 1 wraps to item 5. From item 2 the empty song is skipped, and with nothing loaded the
    // first song is taken.
    for (const Jump& jump : {Jump{5, true, 1}, Jump{1, false, 5}, Jump{2, true, 5}, Jump{-1, true, 1}}) {
        mPlaylist->LoadEntry(jump.from, true);
        mPlaylist->JumpToAdjacentSong(jump.next);
        EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), jump.loaded) << jump.from << " " << jump.next;
    }

    // Only empty songs, none loaded: every song is looked at once, then nothing.
    const std::string rehearsal = Model().GetPlaylistKey("Rehearsal", "5");
    // The songs have to be in the table before the playlist is opened, because its items are read
    // at that point.
    Model().AddSong(rehearsal, "One", 0);
    Model().AddSong(rehearsal, "Two", 1);
    mPlaylist->SetPlaylist("Rehearsal");
    const size_t loads = mManager.requests.size();
    mPlaylist->JumpToAdjacentSong(true);
    mPlaylist->JumpToAdjacentSong(false);
    EXPECT_EQ(mManager.requests.size(), loads);
    EXPECT_EQ(mPlaylist->GetLoadedEntryIndex(), -1);
}

TEST_F(PlaylistControllerTest, TheCurrentPresetNameGoesWithItsSong)
{
    mPlaylist->SetPlaylist("Live");
    using Names = std::pair<std::string, std::string>;
    // The pair holds the song name first and the preset name second; with nothing loaded both are
    // empty.
    EXPECT_EQ(mPlaylist->GetCurrentPresetName(), Names());
    mPlaylist->LoadEntry(2, true);
    EXPECT_EQ(mPlaylist->GetCurrentPresetName(), Names("Intro", "beta"));
    // Set directly, the loaded index may be a song header, which LoadEntry would not take over.
    // The song name is then kept and a fixed text stands in for the preset.
    mPlaylist->SetLoadedEntryIndex(3);
    EXPECT_EQ(mPlaylist->GetCurrentPresetName(), Names("Empty", "No preset"));
    mPlaylist->SetLoadedEntryIndex(-1);
    EXPECT_EQ(mPlaylist->GetCurrentPresetName(), Names());
}

TEST_F(PlaylistControllerTest, PresetRowsReadTheirFourteenColumnsLeniently)
{
    struct Case {
        const char* idx;
        const char* key;
        int expectedIdx;
        int expectedKey;
    };
    // Numbers are read from their leading digits, so '12abc' gives 12, while an empty text and
    // NULL give 0. The key value is used in two columns, the instrument id and the first key part.
    for (const Case& check : {Case{"'2'", "'5'", 2, 5}, Case{"'12abc'", "''", 12, 0}, Case{"NULL", "NULL", 0, 0}}) {
        const std::string query = std::string("SELECT ") + check.idx + ", 'Pad', '/p/Pad', 'Keys', 'EP', " +
                                  check.key + ", '3', 'Verse', 'u-9', " + check.key + ", '7', '1.0', '1.1', '1.2'";
        const auto entries = mPlaylist->QuerySongPresets(Ondrel::JuceOndrelLib::SqlStatement(query));
        ASSERT_EQ(entries.size(), 1u) << query << ": the row is still added";
        const auto& entry = entries[0];
        EXPECT_EQ(entry.idx, check.expectedIdx) << query;
        EXPECT_EQ(entry.instrumentId, check.expectedKey) << query;
        EXPECT_EQ(entry.instrumentKeyPart1, check.expectedKey) << query;
        EXPECT_EQ(entry.instrumentKeyPart2, 7);
        EXPECT_EQ(entry.songIdx, 3);
        EXPECT_EQ(entry.songName, "Verse");
        EXPECT_EQ(entry.name, "Pad");
        EXPECT_EQ(entry.path, "/p/Pad");
        EXPECT_EQ(entry.type, "Keys");
        EXPECT_EQ(entry.subtype, "EP");
        EXPECT_EQ(entry.uuid, "u-9");
        EXPECT_EQ(entry.instrumentVersion + entry.instrumentVersionPart1 + entry.instrumentVersionPart2, "1.01.11.2");
        // None of the fourteen columns carries these two flags, so a row read this way has their
        // default values.
        EXPECT_TRUE(entry.available);
        EXPECT_FALSE(entry.locked);
    }
}

TEST_F(PlaylistControllerTest, TheAttachedMenuTurnsThePlaylistModeOnLater)
{
    mPlaylist->SetPlaylist("Live");
    RunPosted();
    EXPECT_FALSE(mPlaylist->IsPlaylistMode()) << "no menu, no playlist mode";

    RecordingMenu menu;
    mPlaylist->SetMenu(&menu);
    // With a menu attached, opening a playlist only posts the change of mode; the menu is opened
    // when the posted work runs.
    mPlaylist->SetPlaylist("Rehearsal");
    EXPECT_FALSE(mPlaylist->IsPlaylistMode());
    RunPosted();
    EXPECT_TRUE(mPlaylist->IsPlaylistMode());
    EXPECT_EQ(menu.opened, 1);
    EXPECT_EQ(menu.refreshes, (std::vector<bool>{false}));

    // While in the mode, the current playlist again changes nothing.
    mView.calls.clear();
    // The playlist is already the current one and the mode is on, so not even a "refresh" reaches
    // the views.
    mPlaylist->SetPlaylist("Rehearsal");
    EXPECT_TRUE(mView.calls.empty());

    mPlaylist->SetMenuSelection(1);
    EXPECT_EQ(menu.highlighted, 1);
    mPlaylist->SetPlaylistMode(false);
    // The mode is off at once, while the second menu refresh is looked for after the posted work
    // has run.
    EXPECT_FALSE(mPlaylist->IsPlaylistMode());
    RunPosted();
    EXPECT_EQ(menu.refreshes, (std::vector<bool>{false, false}));

    // Work posted before the controller went finds nothing.
    mPlaylist->SetPlaylist("Live");
    // The work posted by the line before outlives the controller here, so it has to notice that
    // the controller is gone instead of using it. The open count staying at 1 shows that it did
    // nothing.
    mPlaylist.reset();
    RunPosted();
    EXPECT_EQ(menu.opened, 1);
}

// The browser's program-change selection over the real playlist controller.
TEST_F(PlaylistControllerTest, TheBrowserSelectsPlaylistsAndLoadsEntriesByProgram)
{
    // Ownership passes to the browser and mPlaylist is null from here on, so the controller is
    // reached through the browser below.
    mBrowser->SetPlaylistController(std::move(mPlaylist));
    EXPECT_FALSE(mBrowser->SelectPlaylistByIndex(2));
    ASSERT_TRUE(mBrowser->SelectPlaylistByIndex(0));
    EXPECT_TRUE(mBrowser->SelectSongByIndex(2));
    // The refused index must not disturb the song chosen before: program 0 still counts from song
    // 2 and reaches delta, item 5, and not Alpha.
    EXPECT_FALSE(mBrowser->SelectSongByIndex(3));
    ASSERT_TRUE(mBrowser->SelectPlaylistPresetByProgram(0));
    ASSERT_EQ(mManager.requests.size(), 1u);
    EXPECT_NE(mManager.requests[0].path.find("delta"), std::string::npos) << mManager.requests[0].path;
    EXPECT_EQ(mBrowser->GetPlaylistController()->GetLoadedEntryIndex(), 5);
    ASSERT_TRUE(mBrowser->SelectPlaylistByIndex(1));
    EXPECT_FALSE(mBrowser->SelectPlaylistPresetByProgram(0)) << "an empty playlist";
}

} // namespace
