// The playlist controller's loading into the hardware screens, the paste of
// copied entries, the playlist archive's export and the clean-up of rows
// whose playlist folder is gone.
#include "PlaylistFixture.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/playlists/PlaylistArchive.h"

#include <regex>

namespace {

using namespace PlaylistTesting;
using Ondrel::JuceOndrelLib::PlaylistArchive;
using PlaylistArchiveTest = PlaylistFixture;

// "Live": song "Song 1" with A, B, C; items 0 [Song 1], 1 A, 2 B, 3 C.
class FilledPlaylistTest : public PlaylistFixture {
protected:
    // The presets in a braced list are written from left to right, so A, B and C get the item
    // numbers above. SetPlaylist makes "Live" the current playlist, which GetItems and LoadEntry
    // work on without being given a name.
    FilledPlaylistTest()
    {
        Create("Live", {WritePreset("A"), WritePreset("B"), WritePreset("C")});
        mPlaylists->SetPlaylist("Live");
    }
    // Ends in a slash so that callers can append an entry's uuid or a file name directly.
    std::string SongFolder(const std::string& song) const
    {
        return mFolder.Path() + "/Orvex V3/Playlists/Live/" + song + "/";
    }
};

TEST_F(FilledPlaylistTest, ALoadedEntryGoesToTheReservedParameterAndThePlaylistScreens)
{
    BrowserFakes::FakeHardware hardware;
    mManager.hardware = &hardware;
    ASSERT_TRUE(mPlaylists->LoadEntry(2, false));
    // The parameter receives the item number, in which the song heading counts too: 2 is B, not
    // the second preset's zero-based place.
    EXPECT_EQ(mManager.reserved12.back(), 2);
    EXPECT_TRUE(hardware.playlistPositions.empty());

    // Until now the hardware showed no playlists and got no position. From here on a load has to
    // reach the screen as well.
    hardware.showsPlaylists = true;
    ASSERT_TRUE(mPlaylists->LoadEntry(3, false));
    EXPECT_EQ(mManager.reserved12.back(), 3);
    EXPECT_EQ(hardware.playlistPositions, (std::vector<std::string>{"3 *C | Song 1"}));
    // The manager belongs to the fixture and outlives this local object, so the pointer is cleared
    // before it would dangle.
    mManager.hardware = nullptr;
}

TEST_F(FilledPlaylistTest, PastingMakesNewCopiesAtThePlace)
{
    // Nothing has been copied yet, so there is nothing to paste.
    EXPECT_FALSE(mPlaylists->PasteCopiedElements(0, ""));
    mPlaylists->CopyItems({2, 3});
    ASSERT_EQ(mPlaylists->GetCopiedItems().size(), 2u);

    // An empty name means the current playlist. Position 0 is the song heading, so the copies land
    // right after it, ahead of A.
    ASSERT_TRUE(mPlaylists->PasteCopiedElements(0, ""));
    mPlaylists->RefreshCurrentPlaylist();
    ASSERT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "B", "C", "A", "B", "C"}));
    const std::regex uuid("[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}");
    const auto& items = mPlaylists->GetItems();
    for (const size_t at : {1u, 2u}) {
        const auto& entry = items[at].entry;
        EXPECT_TRUE(std::regex_match(entry.uuid, uuid)) << entry.uuid;
        // The pasted B and C are at 1 and 2, their originals now at 4 and 5, hence the distance of
        // 3. A shared uuid would make both entries point to one folder.
        EXPECT_NE(entry.uuid, items[at + 3].entry.uuid);
        EXPECT_EQ(entry.path.rfind(SongFolder("Song 1") + entry.uuid + "/", 0), 0u) << entry.path;
        EXPECT_TRUE(std::filesystem::exists(entry.path)) << entry.path;
    }
    // The clipboard stays; -2 appends.
    ASSERT_TRUE(mPlaylists->PasteCopiedElements(-2, "Live"));
    mPlaylists->RefreshCurrentPlaylist();
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"[Song 1]", "B", "C", "A", "B", "C", "B", "C"}));
    // Past the end is refused before anything is copied.
    EXPECT_FALSE(mPlaylists->PasteCopiedElements(20, "Live"));

    // With no current playlist an empty name refers to nothing, and the paste that worked before
    // has to fail.
    mPlaylists->SetPlaylist("");
    EXPECT_FALSE(mPlaylists->PasteCopiedElements(0, ""));
}

TEST_F(FilledPlaylistTest, AnExportedArchiveHoldsTheFolderUnderItsName)
{
    std::string error;
    ASSERT_TRUE(mPlaylists->AddSong("Live", "Encore", error, false));
    // Writes under way (a scan's, another instance's) leave their temporary files, gone a moment
    // later: no part of the playlist.
    std::ofstream(mFolder.Path() + "/Orvex V3/Playlists/Live/.Live.json.4242.1.tmp") << "{";
    std::ofstream(SongFolder("Song 1") + mPlaylists->GetItems()[1].entry.uuid + "/.A.4242.2.tmp") << "x";
    const std::string archive = mFolder.Path() + "/Live.oplst";
    ASSERT_TRUE(mPlaylists->Export("Live", archive, "Live"));

    std::set<std::string> names;
    for (const PlaylistArchive::Entry& entry : PlaylistArchive::ListEntries(archive, 100)) {
        names.insert(entry.name);
        EXPECT_EQ(entry.directory, entry.name.back() == '/') << entry.name;
        if (!entry.directory) {
            // Folder entries carry no data and are left out of this check.
            EXPECT_TRUE(entry.deflated) << entry.name;
        }
    }
    EXPECT_TRUE(names.count("Live/Live.json"));
    EXPECT_FALSE(names.count("Live/"));
    EXPECT_TRUE(names.count("Live/Song 1/"));
    // "Encore" holds no presets, so without a folder entry of its own it would be missing from the
    // archive.
    EXPECT_TRUE(names.count("Live/Encore/"));
    for (size_t at = 1; at <= 3; ++at) {
        const auto& entry = mPlaylists->GetItems()[at].entry;
        EXPECT_TRUE(names.count("Live/Song 1/" + entry.uuid + "/")) << entry.uuid;
        EXPECT_TRUE(names.count("Live/Song 1/" + entry.uuid + "/" + entry.name)) << entry.uuid;
    }
    // One JSON file, two song folders, three uuid folders and three presets make 9. The exact
    // number also shows that neither temporary file got in.
    EXPECT_EQ(names.size(), 9u);
}

TEST_F(FilledPlaylistTest, AFailedExportKeepsTheEarlierArchive)
{
    const std::string missing = mFolder.Path() + "/missing/Live.oplst";
    EXPECT_FALSE(mPlaylists->Export("Live", missing, "Live"));
    EXPECT_TRUE(LogHas("[PlaylistFile::Export] Couldn't zip : " + missing));

    // A file of the folder that cannot be read stops the archive half way.
    const std::string archive = mFolder.Path() + "/Live.oplst";
    {
        std::ofstream earlier(archive);
        earlier << "earlier";
    }
    // A link to a target that does not exist: it is listed in the folder but cannot be opened.
    std::filesystem::create_symlink(mFolder.Path() + "/nowhere", SongFolder("Song 1") + "broken");
    EXPECT_FALSE(mPlaylists->Export("Live", archive, "Live"));
    std::ifstream kept(archive);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "earlier");
    // Looks in the folder of the target archive, where an abandoned partial file would otherwise
    // pile up with each failed export.
    size_t leftovers = 0;
    for (const auto& file : std::filesystem::directory_iterator(mFolder.Path()))
        leftovers += file.path().extension() == ".tmp" ? 1 : 0;
    EXPECT_EQ(leftovers, 0u);
}

TEST_F(PlaylistArchiveTest, RowsOfPlaylistsWhoseFolderIsGoneAreRemoved)
{
    Create("Live");
    Create("Gone");
    // A playlist of another instrument with its folder.
    const uint32_t other = Ondrel::InstrumentCatalogue::kOwnInstrumentId + 1;
    const std::string otherName = Ondrel::InstrumentCatalogue::GetFullName(other, true);
    // An empty name would build a path without an instrument folder, and the check at the end
    // would no longer mean anything.
    ASSERT_FALSE(otherName.empty());
    mBrowser.GetModel().AddPlaylist("Other", std::to_string(other), 0);
    std::filesystem::create_directories(mFolder.Path() + "/" + otherName + "/Playlists/Other");
    // Removed behind the controller's back, so the database rows of "Gone" are still there when
    // the clean-up starts.
    std::filesystem::remove_all(mFolder.Path() + "/Orvex V3/Playlists/Gone");

    mPlaylists->RemoveMissingPlaylists();
    EXPECT_TRUE(mPlaylists->PlaylistExists("Live"));
    EXPECT_FALSE(mPlaylists->PlaylistExists("Gone"));
    // The folder has to be sought under the name of the playlist's own instrument. Looking under
    // "Orvex V3" for all rows would delete this one.
    EXPECT_FALSE(mBrowser.GetModel().GetPlaylistKey("Other", std::to_string(other)).empty());
}

} // namespace
