// Two instances on one data folder: a playlist one of them renamed or deleted while the other has it
// open. Every edit the other makes re-reads the playlist first: it follows the rename and writes under
// the new name, or tells that the playlist is gone; it never writes the old or deleted playlist back,
// so no later start finds it again.
#include "PlaylistFixture.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using namespace PlaylistTesting;
namespace fs = std::filesystem;

class PlaylistInstancesTest : public PlaylistFixture {
protected:
    PlaylistInstancesTest()
        : mOther(mFolder.Path() + "/db.db3", &mOtherManager, {"Orvex V3"})
    {
        mOther.Initialize(false, false, false);
    }

    PlaylistController& Other() { return *dynamic_cast<PlaylistController*>(mOther.GetPlaylistController()); }
    fs::path PlaylistsFolder() const { return fs::path(mFolder.Path()) / "Orvex V3" / "Playlists"; }
    std::set<std::string> FolderNames() const
    {
        std::set<std::string> names;
        std::error_code error;
        for (fs::directory_iterator entry(PlaylistsFolder(), error), end; !error && entry != end; entry.increment(error))
            names.insert(entry->path().filename().string());
        return names;
    }
    std::set<std::string> RowNames()
    {
        const std::vector<std::string> names = Other().GetPlaylistNames();
        return {names.begin(), names.end()};
    }
    BrowserControllerTesting::RecordingPresetManager mOtherManager;
    Ondrel::JuceOndrelLib::PresetBrowserController mOther;
};

// What the open playlist's instance does on it, with what it answered (empty for none).
struct Edit {
    const char* name;
    std::function<std::string(PlaylistController&, const std::string& shown, const std::string& preset)> run;
    // Renamed: the edit took effect in the playlist under its new name.
    FileCheck applied;
    bool follows = true; // the instance shows the playlist as it is now
};

TEST_F(PlaylistInstancesTest, APlaylistRenamedOrDeletedInAnotherInstanceNeverComesBack)
{
    const std::string gone = "This playlist is no longer there: it was renamed or deleted elsewhere.";
    const std::vector<Edit> edits = {
        {"the poll", [](PlaylistController& playlists, const std::string&, const std::string&) {
             playlists.FollowDatabase();
             return std::string();
         }, EntriesAre(2)},
        {"add a song", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             std::string error;
             playlists.AddSong(shown, "Encore", error, false);
             return error;
         }, SongsAre({"Song 1", "Encore"})},
        {"rename a song", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             std::string error;
             playlists.RenameSong(shown, "Song 1", "Intro", error);
             return error;
         }, SongsAre({"Intro"})},
        {"rename an entry", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             std::string error;
             const PlaylistItem entry = playlists.GetItems().at(1);
             playlists.RenamePreset(shown, entry.entry.name, entry.entry.uuid, "Omega", error);
             return error;
         }, [](const nlohmann::json& file) { return file.dump().find("Omega") != std::string::npos; }},
        {"delete a song", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             playlists.DeleteSongs(shown, {"Song 1"});
             return std::string();
         }, SongsAre({})},
        {"add presets", [](PlaylistController& playlists, const std::string& shown, const std::string& preset) {
             playlists.AddPresets({preset}, shown, -1);
             return std::string();
         }, EntriesAre(3)},
        {"add preset files", [](PlaylistController& playlists, const std::string& shown, const std::string& preset) {
             playlists.AddPresetFiles({preset}, shown);
             return std::string();
         }, EntriesAre(3)},
        {"delete an entry", [](PlaylistController& playlists, const std::string&, const std::string&) {
             playlists.DeletePresetItems({1});
             return std::string();
         }, EntriesAre(1)},
        {"move an entry", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             std::vector<PlaylistItem> items = playlists.GetItems();
             playlists.MovePresets(shown, items, {items.at(2).entry}, 0);
             return std::string();
         }, EntriesAre(2)},
        {"paste", [](PlaylistController& playlists, const std::string&, const std::string&) {
             playlists.PasteCopiedElements(-2, "");
             return std::string();
         }, nullptr},
        {"move the playlist", [](PlaylistController& playlists, const std::string&, const std::string&) {
             playlists.MovePlaylist(1, -1);
             return std::string();
         }, nullptr},
        {"show its information", [](PlaylistController& playlists, const std::string&, const std::string&) {
             playlists.GetCurrentPlaylistInfo();
             return std::string();
         }, nullptr, false},
    };
    int run = 0;
    for (const Edit& edit : edits)
        for (const bool deleted : {false, true}) {
            ++run;
            const std::string shown = "Live " + std::to_string(run);
            const std::string renamed = "Gig " + std::to_string(run);
            SCOPED_TRACE(std::string(edit.name) + (deleted ? ", deleted" : ", renamed"));
            const std::string added = CreateShown(shown, run);
            ASSERT_EQ(mPlaylists->GetItems().size(), 3u);
            mPlaylists->CopyItems({1});

            Other().ReloadPlaylists();
            std::string error;
            if (deleted)
                ASSERT_TRUE(Other().DeletePlaylist(shown)) << Other().GetLastDeleteFailure();
            else
                ASSERT_TRUE(Other().RenamePlaylist(shown, renamed, error)) << error;

            const std::string answer = edit.run(*mPlaylists, shown, added);
            EXPECT_EQ(FolderNames().count(shown), 0u) << "the playlist's folder was written back";
            EXPECT_EQ(RowNames().count(shown), 0u) << "the playlist is listed again";
            if (edit.follows) {
                EXPECT_EQ(mPlaylists->GetCurrentPlaylistName(), deleted ? "" : renamed) << "the old name is kept";
            }
            if (deleted) {
                EXPECT_TRUE(answer.empty() || answer == gone) << answer;
                EXPECT_EQ(FolderNames().count(renamed), 0u);
            } else {
                EXPECT_EQ(answer, "");
                if (edit.applied) {
                    EXPECT_TRUE(edit.applied(FileJson(renamed))) << FileText(renamed);
                }
                const std::vector<std::string> listed = ListedNames();
                if (edit.follows) {
                    EXPECT_EQ(std::count(listed.begin(), listed.end(), renamed), 1);
                }
            }
            // What a fresh start finds: the rows and folders agree, and the old name is in neither.
            Other().ReloadPlaylists();
            std::set<std::string> rows = RowNames();
            std::set<std::string> folders = FolderNames();
            EXPECT_EQ(rows, folders);
        }
}

// An edit from a view drawn before another instance changed the playlist rewrites nothing from it:
// the move is not made, the view shows the playlist as it is now, and the other's entry stays.
TEST_F(PlaylistInstancesTest, ARowsViewOlderThanTheFileIsNeverWrittenBack)
{
    Create("Live", {WritePreset("Alpha"), WritePreset("Beta")});
    mPlaylists->SetPlaylist("Live");
    std::vector<PlaylistItem> drawn = mPlaylists->GetItems();
    Other().ReloadPlaylists();
    Other().AddPresetFiles({WritePreset("Gamma")}, "Live");
    mPlaylists->CopyItems({1});

    EXPECT_FALSE(mPlaylists->PasteCopiedElements(-2, "")) << "pasted into rows older than the file";
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "Alpha", "Beta", "Gamma"}));
    mPlaylists->MovePresets("Live", drawn, {drawn.at(2).entry}, 0);
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "Alpha", "Beta", "Gamma"}));
    std::vector<std::string> names;
    const nlohmann::json file = FileJson("Live");
    for (const auto& entry : file["songs"][0]["presets"])
        names.push_back(entry["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

} // namespace
