/*
 * Runs the browser model's favourite, tag, playlist and song calls against a database and checks
 * them by what they return, by plain SQL on the tables and by the statements in the log. Rows are
 * mostly made through the model and then looked up again by key, because the keys it hands out are
 * what the later calls take. Where a call must do nothing, or fail quietly, the statement count or
 * the log text shows it.
 */
#include "BrowserDatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::JuceOndrelLib::TagRecord;

class PresetTagsAndPlaylistsTest : public BrowserDatabaseTest {
protected:
    // Links a preset to a tag with plain SQL, so the tests that read tags don't depend on the code
    // that writes the links. The model gives keys as text and std::stoi makes them numbers. It
    // throws on an empty key, so a tag name that isn't found ends the test here.
    void Tag(const std::string& tagKey, const std::string& path)
    {
        Execute("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (?, ?, '0')",
                {std::stoi(mModel.GetPresetKeyFromPath(path)), std::stoi(tagKey)});
    }
    // The table name is joined into the SQL because a name can't be bound to a placeholder. The
    // count comes back as text, hence comparisons with "0" or "3".
    std::string Count(const std::string& table)
    {
        return Text("SELECT COUNT(*) FROM \"" + table + "\"");
    }
};

TEST_F(PresetTagsAndPlaylistsTest, FavouritesOfAListOfKeys)
{
    // An empty list must return before any SQL is built.
    mModel.SetFavorites({}, true);
    EXPECT_EQ(Statements(), 0u);
    for (const char* name : {"A", "B", "C"})
        Add(Identity(name, "Bank"));
    // The three presets are expected to get keys 1, 2 and 3 in the order they were added. Two keys
    // give two placeholders in a single UPDATE, not one UPDATE for each key.
    mModel.SetFavorites({"1", "3"}, true);
    EXPECT_EQ(mLog.Count("[execute] UPDATE Preset_Id SET favorite = ? WHERE key_id IN ( ?,? )"), 1u);
    EXPECT_EQ(Text("SELECT group_concat(key_id) FROM Preset_Id WHERE favorite = 1"), "1,3");
    // Joined into the SQL, the second text would make the condition true for each row. Bound as a
    // value it equals no key, so only preset 3 loses its mark and "1,3" becomes "1".
    mModel.SetFavorites({"3", "1) OR (1=1"}, false);
    EXPECT_EQ(Text("SELECT group_concat(key_id) FROM Preset_Id WHERE favorite = 1"), "1");
}

TEST_F(PresetTagsAndPlaylistsTest, NamesWithAQuoteAreStoredAndFound)
{
    // An apostrophe would end an SQL text literal early. The name and the display name differ by
    // the "!", which shows that GetTagName searches by display name and returns the name.
    mModel.AddTag("Rock'n Roll", "Rock'n Roll!", 0, true, "FF0000");
    const std::string tagKey = mModel.GetTagKey("Rock'n Roll");
    EXPECT_FALSE(tagKey.empty());
    EXPECT_EQ(mModel.GetTagName("Rock'n Roll!"), "Rock'n Roll");

    mModel.AddPlaylist("Rock'n Roll", "5", 0);
    const std::string playlistKey = mModel.GetPlaylistKey("Rock'n Roll", "5");
    EXPECT_FALSE(playlistKey.empty());
    EXPECT_EQ(mModel.GetPlaylistNames("5"), (std::vector<std::string>{"Rock'n Roll"}));

    mModel.AddSong(playlistKey, "Rock'n Roll", 0);
    EXPECT_FALSE(mModel.GetSongKey(playlistKey, "Rock'n Roll").empty());
    EXPECT_TRUE(mModel.SongExists("Rock'n Roll", "5", "Rock'n Roll"));
    // The same playlist and song names under instrument 6 find nothing, so the instrument counts
    // in the lookup.
    EXPECT_FALSE(mModel.SongExists("Rock'n Roll", "6", "Rock'n Roll"));

    // Songs are addressed by playlist key and current name, so the calls after this one have to
    // use the new name.
    mModel.RenameSong(playlistKey, "Rock'n Roll", "Don't Stop");
    EXPECT_FALSE(mModel.SongExists("Rock'n Roll", "5", "Rock'n Roll"));
    mModel.SetSongIndex(playlistKey, "Don't Stop", 4);
    EXPECT_EQ(Text("SELECT idx FROM Playlist_Songs WHERE name = ?", {"Don't Stop"}), "4");
    mModel.DeleteSong(playlistKey, "Don't Stop");
    EXPECT_EQ(Count("Playlist_Songs"), "0");

    mModel.RenamePlaylist(playlistKey, "It's Over");
    mModel.SetPlaylistIndex(playlistKey, 2);
    // Renaming and moving change the row in place: the key is still the one handed out at the
    // start.
    EXPECT_EQ(mModel.GetPlaylistKey("It's Over", "5"), playlistKey);
    EXPECT_EQ(Text("SELECT idx FROM Playlists_V2"), "2");
}

TEST_F(PresetTagsAndPlaylistsTest, EmptyTextsLookUpNothingExceptAPlaylistKey)
{
    EXPECT_EQ(mModel.GetTagKey(""), "");
    EXPECT_EQ(mModel.GetTagName(""), "");
    EXPECT_EQ(mModel.GetSongKey("1", ""), "");
    EXPECT_EQ(Statements(), 0u);
    EXPECT_TRUE(mModel.GetTagsOfPresets({}).empty());
    // The log is cleared so that the count below covers the playlist lookup alone. Unlike tags and
    // songs, an empty playlist name is still searched for, with one statement.
    mLog.Clear();
    EXPECT_EQ(mModel.GetPlaylistKey("", "5"), "");
    EXPECT_EQ(Statements(), 1u);
}

TEST_F(PresetTagsAndPlaylistsTest, TagsOfPresetsAndTheTagMenu)
{
    // The indexes 1, 0 and 2 differ from the order of adding, so a list in order of insertion
    // would fail the checks below.
    mModel.AddTag("fav", "Favourites", 1, true, "FFFFFF");
    mModel.AddTag("hidden", "Hidden", 0, false, "000000");
    mModel.AddTag("work", "Work", 2, true, "00FF00");
    for (const char* name : {"A", "B", "C"})
        Add(Identity(name, "Bank"));
    const std::string a = PathOf(Identity("A", "Bank"));
    const std::string b = PathOf(Identity("B", "Bank"));
    Tag(mModel.GetTagKey("fav"), a);
    Tag(mModel.GetTagKey("work"), a);
    Tag(mModel.GetTagKey("fav"), b);

    const std::vector<TagRecord> all = mModel.GetTags(false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "hidden"); // idx order
    EXPECT_EQ(all[1].displayName, "Favourites");
    EXPECT_EQ(all[2].colour, "00FF00");
    const std::vector<TagRecord> menu = mModel.GetTags(true);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].name, "fav");

    EXPECT_EQ(mModel.GetPresetTags(a).size(), 2u);
    // The result is a set over all given paths: "fav" is on both presets but comes once, and a
    // path without a preset adds nothing.
    EXPECT_EQ(mModel.GetTagsOfPresets({a, b, "/none"}), (std::set<std::string>{"fav", "work"}));
    EXPECT_EQ(mModel.GetTagsOfPresets({b}), (std::set<std::string>{"fav"}));

    const std::string hidden = mModel.GetTagKey("hidden");
    mModel.SetTagShowInMenu(hidden, true);
    EXPECT_EQ(mModel.GetTags(true).size(), 3u);
    mModel.SetTagDisplayName(hidden, "Seen");
    EXPECT_EQ(mModel.GetTagName("Seen"), "hidden");
    // Index 9 moves the tag behind those with 1 and 2, and the false takes it out of the menu
    // again, from 3 entries back to 2.
    mModel.UpdateTag(hidden, "shown", "Shown", 9, false, "123456");
    EXPECT_EQ(mModel.GetTags(false).back().name, "shown");
    EXPECT_EQ(mModel.GetTags(true).size(), 2u);
}

TEST_F(PresetTagsAndPlaylistsTest, ASecondTagOfOneNameFailsAndIsLogged)
{
    mModel.AddTag("fav", "Favourites", 0, true, "FFFFFF");
    mLog.Clear();
    // Only the name repeats, and that is enough to break the constraint. The caller gets no
    // exception: the log is where the failure shows, and the first row stays.
    EXPECT_NO_THROW(mModel.AddTag("fav", "Other", 1, true, "FFFFFF"));
    EXPECT_EQ(mLog.Count("UNIQUE constraint failed"), 1u) << mLog.All();
    EXPECT_EQ(Count("Tags_V2"), "1");
}

TEST_F(PresetTagsAndPlaylistsTest, PlaylistsOfOneNameAndTheirDeletion)
{
    mModel.AddInstruments({6});
    mModel.AddPlaylist("Live", "5", 0);
    mModel.AddPlaylist("Live", "5", 7); // ignored: the playlist stays as it was
    mModel.AddPlaylist("Live", "6", 0);
    mModel.AddPlaylist("Studio", "5", 1);
    // Four calls leave three rows, as a playlist is unique by name and instrument together: "Live"
    // exists for both 5 and 6.
    EXPECT_EQ(Count("Playlists_V2"), "3");
    // With each date set to '0', whatever the touch changes stands out. It goes by name alone, so
    // "Live" changes under both instruments and "Studio" doesn't.
    Execute("UPDATE Playlists_V2 SET last_change = '0'");
    mModel.TouchPlaylist("Live");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlists_V2 WHERE last_change != '0'"), "2");
    EXPECT_NE(mModel.GetPlaylistLastChange(mModel.GetPlaylistKey("Live", "6")), "0");
    EXPECT_EQ(mModel.GetPlaylistLastChange(mModel.GetPlaylistKey("Studio", "5")), "0");
    EXPECT_EQ(mModel.GetPlaylistNames("5"), (std::vector<std::string>{"Live", "Studio"}));

    const std::string live = mModel.GetPlaylistKey("Live", "5");
    const std::string studio = mModel.GetPlaylistKey("Studio", "5");
    for (const std::string& key : {live, studio}) {
        mModel.AddSong(key, "Song", 0);
        mModel.AddSong(key, "Song", 1); // ignored
        Execute("INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) VALUES (?, ?, ?, 0, 'u')",
                {std::stoi(key) * 100, std::stoi(key), std::stoi(mModel.GetSongKey(key, "Song"))});
    }
    EXPECT_EQ(Count("Playlist_Songs"), "2");
    mModel.DeletePlaylist(live);
    EXPECT_EQ(mModel.GetPlaylistKey("Live", "5"), "");
    // A group_concat equal to the one key proves both that the deleted playlist's rows are gone
    // and that exactly one row of the other is left.
    EXPECT_EQ(Text("SELECT group_concat(playlist_key) FROM Playlist_Songs"), studio);
    EXPECT_EQ(Text("SELECT group_concat(playlist_key) FROM Playlist_Presets"), studio);
    EXPECT_EQ(Count("Playlists_V2"), "2");
}

} // namespace
