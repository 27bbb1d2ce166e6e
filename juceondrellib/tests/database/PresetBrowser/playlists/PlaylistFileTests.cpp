/*
 * Exercises PlaylistFile against a real browser database and a real data folder, both below one
 * temporary folder. A typical test adds presets with their rows, opens a playlist, changes it and
 * then compares the three places that have to agree: the record from Data(), the files on disk and
 * the database rows. Opening is what loads the JSON and registers the playlist, so a test that
 * needs a certain file writes it first. Log recorders are set up just before the call whose
 * messages they count.
 */
#include "DatabaseLogRecorder.h"
#include "FailingLooks.h"
#include "TemporaryFolder.h"

#include "log/CException.h"
#include "Json/PlaylistFile.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using Ondrel::CException;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PlaylistFile;
using Ondrel::JuceOndrelLib::PlaylistItem;
using Ondrel::JuceOndrelLib::PlaylistPresetEntry;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::SqlValues;
namespace JsonData = Ondrel::JuceOndrelLib::JsonData;

// Serves both as the instrument name in the JSON and as the folder below the data root. The paths
// and JSON texts further down spell it out, so a new value has to be changed there too.
constexpr const char* kOwn = "Orvex V3";

// GoogleTest builds a new fixture object for each test, so rows and files made through these
// members are not handed on by way of them to the next test.
class PlaylistFileTest : public ::testing::Test {
protected:
    PlaylistFileTest() : mBrowser(mFolder.Path() + "/db.db3", nullptr, {kOwn}) {}

    // The PlaylistFile constructor does the loading, so a bad name throws from here. With
    // localCopies the playlist owns copies of its presets; without it the entries point at presets
    // that lie elsewhere.
    std::unique_ptr<PlaylistFile> Open(const std::string& name, bool localCopies = true)
    {
        return std::make_unique<PlaylistFile>(name, kOwn, &mBrowser, &mBrowser.GetModel(), localCopies, false);
    }
    std::string Root() { return mBrowser.GetModel().GetDataRoot(); }
    // The playlist name appears twice, as folder and as file name: "Live" gives <root>/Orvex
    // V3/Playlists/Live/Live.json.
    std::string FileOf(const std::string& name)
    {
        return Root() + "/Orvex V3/Playlists/" + name + "/" + name + ".json";
    }
    void WritePlaylist(const std::string& name, const std::string& text)
    {
        mFolder.WriteFile("Orvex V3/Playlists/" + name + "/" + name + ".json", text);
    }
    // Numbers come back as text, which is why counts are compared with strings such as "3". The
    // result starts empty and stays so if no row fills it.
    std::string Text(const std::string& sql, const SqlValues& values = {})
    {
        std::string text;
        mBrowser.GetModel().GetDatabase().execute(sql, values, Database::RowToText, &text);
        return text;
    }
    // A preset file of the plug-in below the data root with its row.
    std::string AddPreset(const std::string& name, const std::string& bank = "Bank", bool factory = false)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.isFactory = factory;
        record.id.instrumentId = 5;
        record.parameters = {{"CUTOFF", 0.25F}};
        // The factory flag picks the top folder: "Pad" in bank "Keys" goes to Factory/Keys/Pad as
        // a factory preset and to User/Keys/Pad otherwise.
        const std::string path = Root() + "/Orvex V3/" + (factory ? "Factory/" : "User/") + bank + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        // ASSERT_TRUE cannot be used here, because it returns without a value and this function
        // returns a string. A failed write is therefore reported and the helper carries on.
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        mBrowser.UpdatePresetInDatabase(record.id, path, 0, true);
        return path;
    }
    // Joins the name with the stored idx, so one comparison covers both the order in the list and
    // the numbering: "Pad@0" in first place means that the two agree.
    static std::vector<std::string> Names(const JsonData::Song& song)
    {
        std::vector<std::string> names;
        for (const auto& entry : song.presets)
            names.push_back(entry.name + "@" + std::to_string(entry.idx));
        return names;
    }

    // mFolder has to stay declared before mBrowser. Members are built in this order, and the
    // browser's database path is made from mFolder.Path(); destruction runs the other way, so the
    // browser goes before the folder.
    TemporaryFolder mFolder;
    PresetBrowserController mBrowser;
};

TEST_F(PlaylistFileTest, APlaylistWithoutFileGoesLastAndWritesNothing)
{
    auto& model = mBrowser.GetModel();
    for (const char* name : {"A", "B", "C"})
        model.AddPlaylist(name, "5", 0);
    auto live = Open("Live");
    // Three playlists are there already, so the new one gets position 3, counted from 0.
    EXPECT_EQ(live->Data().idx, 3);
    EXPECT_EQ(live->Data().name, "Live");
    EXPECT_EQ(live->Data().instrument, kOwn);
    const std::string key = live->GetPlaylistKey();
    EXPECT_EQ(Text("SELECT idx FROM Playlists_V2 WHERE key_id = ?", {key}), "3");
    // Opening adds a row for the playlist but leaves the disk alone; there is no JSON file at this
    // point.
    EXPECT_FALSE(fs::exists(FileOf("Live")));

    // A position other than the default shows that the second opening finds the row by its
    // playlist and leaves it alone: same key, still 7, and four rows in all (A, B, C and Live).
    model.SetPlaylistIndex(key, 7);
    auto again = Open("Live");
    EXPECT_EQ(again->GetPlaylistKey(), key);
    EXPECT_EQ(Text("SELECT idx FROM Playlists_V2 WHERE key_id = ?", {key}), "7");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlists_V2"), "4");
}

TEST_F(PlaylistFileTest, VersionOneFilesTakeTheirPositionAndAreWrittenAsVersionTwo)
{
    mBrowser.GetModel().AddPlaylist("Other", "5", 0);
    WritePlaylist("Old", R"({"version":1,"name":"Old","instrument":"Orvex V3","songs":[{"name":"Intro","idx":0,"presets":[]}]})");
    {
        auto old = Open("Old");
        // The version 1 text has no idx. One playlist, "Other", is listed before it, so this one
        // takes position 1.
        EXPECT_EQ(old->Data().idx, 1);
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlist_Songs WHERE name = 'Intro'"), "1");
        old->Save(false);
    }
    // The whole text is compared, so key order and spacing count as well. Saving has added the idx
    // of 1 and raised the version to 2, while the song is carried over.
    EXPECT_EQ(TemporaryFolder::ReadFile(FileOf("Old")),
              R"({"idx":1,"instrument":"Orvex V3","name":"Old","songs":[{"idx":0,"name":"Intro","presets":[]}],"version":2})");

    // With its row already there the record's position is 0.
    WritePlaylist("Old", R"({"version":1,"name":"Old","instrument":"Orvex V3","songs":[]})");
    // The row from the first opening is still there, so the same kind of file that got 1 above now
    // gives 0.
    EXPECT_EQ(Open("Old")->Data().idx, 0);
}

TEST_F(PlaylistFileTest, TheFolderDecidesTheNameAndInvalidFilesLoadWithoutSongs)
{
    // The flag invalid says whether the load has to log the file as invalid, and songs is how many
    // songs the record holds afterwards.
    struct Case {
        const char* what;
        std::string text;
        bool invalid;
        size_t songs;
    };
    // The first text is valid although its name and instrument are foreign: the folder wins and
    // the song stays. In the others one fault discards the whole content, so the entry without
    // uuid also costs its otherwise complete song. The last text has balanced brackets and is
    // refused although its syntax is correct.
    const Case cases[] = {
        {"foreign name and instrument",
         R"({"version":2,"idx":0,"name":"Other","instrument":"Else","songs":[{"name":"S","idx":0,"presets":[]}]})", false, 1},
        {"song without idx", R"({"version":2,"idx":0,"name":"Live","instrument":"Orvex V3","songs":[{"name":"S","presets":[]}]})", true, 0},
        {"entry without uuid",
         R"({"version":2,"idx":0,"name":"Live","instrument":"Orvex V3","songs":[{"name":"S","idx":0,"presets":[{"name":"p","path":"/p","idx":0}]}]})",
         true, 0},
        {"version 2 without idx", R"({"version":2,"name":"Live","instrument":"Orvex V3","songs":[]})", true, 0},
        {"songs not a list", R"({"version":2,"idx":0,"name":"Live","instrument":"Orvex V3","songs":{}})", true, 0},
        {"not JSON", "{nope", true, 0},
        {"nested too deeply", std::string(300, '[') + std::string(300, ']'), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritePlaylist("Live", c.text);
        // The recorder has to exist before Open, since the message is logged during loading.
        DatabaseLogRecorder log({"preset"});
        auto live = Open("Live");
        EXPECT_EQ(log.CountContaining("[INVALID JSON] The json file is not valid " + FileOf("Live")), c.invalid ? 1U : 0U);
        EXPECT_EQ(live->Data().name, "Live");
        EXPECT_EQ(live->Data().instrument, kOwn);
        EXPECT_EQ(live->Data().songs.size(), c.songs);
    }
}

TEST_F(PlaylistFileTest, NamesThatAreNotOnePathComponentAreRefused)
{
    for (const char* name : {"../x", "a/b", "..", ".", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Open(name), CException);
    }
    auto live = Open("Live");
    DatabaseLogRecorder log({"playlists"});
    // From the playlist's folder, Orvex V3/Playlists/Live, this name would lead up two levels to
    // Orvex V3/escape, the path tested below.
    EXPECT_EQ(live->AddSong("../../escape", -1), nullptr);
    EXPECT_FALSE(live->Rename("../Other"));
    // There is no song "S", so the false alone would prove little. The count of refusals in the
    // log shows that the name was turned down. A backslash is refused like a slash.
    EXPECT_FALSE(live->RenameSong("S", "a\\b"));
    EXPECT_GE(log.CountContaining("[PlaylistFile] Refused"), 3U);
    EXPECT_FALSE(fs::exists(Root() + "/Orvex V3/escape"));
    EXPECT_TRUE(live->Data().songs.empty());
}

TEST_F(PlaylistFileTest, InsertingPresetsCopiesThemAsHiddenPlaylistPresets)
{
    const std::string lead = AddPreset("Lead");
    const std::string pad = AddPreset("Pad", "Keys", true);
    auto live = Open("Live");
    JsonData::Song* song = live->AddSong("Intro", -1);
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(fs::is_directory(live->GetSongFolder("Intro")));
    // Position -1 appends, and so does 99, which lies past the end; 0 puts the preset in front and
    // renumbers the rest. The list grows from Lead@0 to Lead@0, Lead@1 and then to Pad@0, Lead@1,
    // Lead@2.
    ASSERT_TRUE(live->InsertPreset(lead, *song, -1));
    ASSERT_TRUE(live->InsertPreset(lead, *song, 99));
    ASSERT_TRUE(live->InsertPreset(pad, *song, 0));
    EXPECT_EQ(Names(*song), (std::vector<std::string>{"Pad@0", "Lead@1", "Lead@2"}));
    // Inserting the same source twice makes two separate copies, told apart by their uuid.
    EXPECT_NE(song->presets[1].uuid, song->presets[2].uuid);

    const JsonData::PlaylistPreset& copy = song->presets[0];
    // Four groups of four characters and three hyphens make 19.
    EXPECT_EQ(copy.uuid.size(), 19U);
    // The stored path starts below the data root, and the copy lies in a folder named after its
    // uuid. GetEntryFullPath puts the root in front.
    EXPECT_EQ(copy.path, "/Orvex V3/Playlists/Live/Intro/" + copy.uuid + "/Pad");
    const std::string full = live->GetEntryFullPath(copy);
    PresetData record;
    ASSERT_TRUE(PresetData::ReadPresetFile(full, record, Ondrel::kReadPlain));
    EXPECT_EQ(record.id.playlistPreset, 1);
    // The copy is no longer a factory preset and its bank becomes "User". Where it came from
    // survives only in the metadata, as text, so the factory flag reads "1".
    EXPECT_FALSE(record.id.isFactory);
    EXPECT_EQ(record.id.bank, "User");
    EXPECT_EQ(record.id.metadata["OriginalFactory"], "1");
    EXPECT_EQ(record.id.metadata["OriginalPackName"], "Keys");
    EXPECT_EQ(record.id.metadata["OriginalPresetName"], "Pad");
    EXPECT_EQ(Text("SELECT hide_in_browser FROM Preset_Id WHERE file_path = ?", {full}), "1");

    // Entries are written with their song's key; the source stays untouched.
    EXPECT_TRUE(live->CheckPresets());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlist_Presets WHERE playlist_key = ?", {live->GetPlaylistKey()}), "3");
    EXPECT_TRUE(fs::exists(pad));
    EXPECT_EQ(Text("SELECT hide_in_browser FROM Preset_Id WHERE file_path = ?", {Ondrel::NormalizePresetPath(pad, true)}), "0");
}

TEST_F(PlaylistFileTest, AddingToSongsByName)
{
    const std::string lead = AddPreset("Lead");
    const std::string other = AddPreset("Lead", "Other");
    auto live = Open("Live");
    // The playlist has no song yet, so one called "Song 1" is made to hold the preset.
    live->AddPresetToLastSong(lead);
    ASSERT_EQ(live->Data().songs.size(), 1U);
    EXPECT_EQ(live->Data().songs[0].name, "Song 1");
    live->AddSong("Verse", -1);
    // An unknown song name does not lose the preset: it goes to the last song, here "Verse".
    live->AddPresetToSong(other, "Missing", -1);
    live->AddPresetToSong(lead, "Verse", -1);
    live->AddPresetToSong(other, "Verse", 0);
    // Three entries, not two, because the one meant for "Missing" is here as well. The order is
    // Other's Lead put in front, Other's Lead from the fallback, then Bank's Lead, so the first
    // two share both source and file name.
    ASSERT_EQ(live->Data().songs[1].presets.size(), 3U);
    const auto& verse = live->Data().songs[1].presets;
    // Equal file names in one song lie in their own folders.
    EXPECT_NE(live->GetEntryFullPath(verse[0]), live->GetEntryFullPath(verse[1]));
    EXPECT_TRUE(fs::exists(live->GetEntryFullPath(verse[0])));
    EXPECT_TRUE(fs::exists(live->GetEntryFullPath(verse[1])));
}

TEST_F(PlaylistFileTest, RenamesMoveFilesStoredPathsAndRowsTogether)
{
    const std::string lead = AddPreset("Lead");
    auto live = Open("Live");
    live->AddSong("Intro", -1);
    live->AddPresetToSong(lead, "Intro", -1);
    // The uuid identifies the entry through the renames below, while its name and path change.
    const std::string uuid = live->Data().songs[0].presets[0].uuid;
    // Finds the row by full path, so a row left behind under an old path shows up as an empty
    // text.
    const auto rowOf = [this](const std::string& path) {
        return Text("SELECT name FROM Preset_Id WHERE file_path = ?", {path});
    };

    EXPECT_TRUE(live->RenamePreset(uuid, "Solo"));
    std::string full = live->GetEntryFullPath(live->Data().songs[0].presets[0]);
    EXPECT_EQ(full, Root() + "/Orvex V3/Playlists/Live/Intro/" + uuid + "/Solo");
    EXPECT_TRUE(fs::exists(full));
    EXPECT_EQ(rowOf(full), "Solo");
    PresetDataId identity;
    // The name inside the preset file has to change too, not just the file name and the row.
    ASSERT_TRUE(PresetData::ReadPresetId(full, identity, Ondrel::kReadPlain));
    EXPECT_EQ(identity.name, "Solo");

    EXPECT_TRUE(live->RenameSong("Intro", "Opening"));
    EXPECT_TRUE(live->Rename("Concert"));
    live->Save(true);
    // The path has to be read again after the renames. Two of its folders have changed, Live to
    // Concert and Intro to Opening; the uuid folder and the file name are the same.
    full = live->GetEntryFullPath(live->Data().songs[0].presets[0]);
    EXPECT_EQ(full, Root() + "/Orvex V3/Playlists/Concert/Opening/" + uuid + "/Solo");
    EXPECT_TRUE(fs::exists(full));
    EXPECT_EQ(rowOf(full), "Solo");
    EXPECT_TRUE(fs::exists(FileOf("Concert")));
    EXPECT_FALSE(fs::exists(Root() + "/Orvex V3/Playlists/Live"));
    EXPECT_EQ(Text("SELECT name FROM Playlist_Songs WHERE playlist_key = ?", {live->GetPlaylistKey()}), "Opening");

    DatabaseLogRecorder log({"playlists"});
    // This is a copy of the record, not a reference, so it still holds the old path when the
    // refused update is checked.
    const JsonData::Playlist before = live->Data();
    EXPECT_FALSE(live->UpdateUUID("Opening", "0000-0000-0000-0000", "1111-1111-1111-1111"));
    EXPECT_EQ(log.CountContaining("[PlaylistFile::UpdateUUID] Preset not found : 0000-0000-0000-0000"), 1U);
    EXPECT_EQ(live->Data().songs[0].presets[0].path, before.songs[0].presets[0].path);
    // The uuid is also a folder name, so changing it moves the copy, and the row has to follow.
    EXPECT_TRUE(live->UpdateUUID("Opening", uuid, "abcd-abcd-abcd-abcd"));
    full = live->GetEntryFullPath(live->Data().songs[0].presets[0]);
    EXPECT_EQ(full, Root() + "/Orvex V3/Playlists/Concert/Opening/abcd-abcd-abcd-abcd/Solo");
    EXPECT_EQ(rowOf(full), "Solo");
}

TEST_F(PlaylistFileTest, TheEntryTestDropsEntriesWithoutRowOrFile)
{
    const std::string lead = AddPreset("Lead");
    const std::string storedLead = mBrowser.GetModel().ToStoredPresetPath(lead, true);
    const std::string unlisted = mFolder.WriteFile("Orvex V3/User/Bank/Unlisted", "x");
    mBrowser.GetModel().AddPlaylist("Refs", "5", 0);
    // Four entries, of which only "a" may stay: it has a row though its file is removed below. "b"
    // has a file but no row, "c" lacks the leading slash of a stored path, and "d" climbs out of
    // the data root.
    WritePlaylist("Refs", R"({"version":2,"idx":0,"name":"Refs","instrument":"Orvex V3","songs":[{"name":"S","idx":0,"presets":[)"
                          R"({"name":"Lead","uuid":"a","path":")" + storedLead + R"(","idx":0},)"
                          R"({"name":"Unlisted","uuid":"b","path":"/Orvex V3/User/Bank/Unlisted","idx":1},)"
                          R"({"name":"Lead","uuid":"c","path":")" + storedLead.substr(1) + R"(","idx":2},)"
                          R"({"name":"Up","uuid":"d","path":"/../outside","idx":3}]}]})");
    fs::remove(lead); // the row stays
    // Without local copies a missing file is no reason to drop an entry; the row decides.
    auto refs = Open("Refs", false);
    DatabaseLogRecorder log({"playlists"});
    EXPECT_TRUE(refs->CheckPresets());
    ASSERT_EQ(refs->Data().songs[0].presets.size(), 1U);
    EXPECT_EQ(refs->Data().songs[0].presets[0].uuid, "a");
    EXPECT_EQ(refs->Data().songs[0].presets[0].idx, 0);
    EXPECT_EQ(log.CountContaining("[PlaylistFile::CheckPresets] Couldn't find preset key or file : " + Root() +
                                  "/Orvex V3/User/Bank/Unlisted"),
              1U);
    // The root and the stored path are joined without adding a slash, so "c" becomes <root>Orvex
    // V3/..., which matches no row.
    EXPECT_EQ(log.CountContaining("Couldn't find preset key or file : " + Root() + storedLead.substr(1)), 1U);
    EXPECT_EQ(log.CountContaining("Couldn't find preset key or file : " + Root() + "/../outside"), 1U);
    // Dropping an entry that only refers to a preset leaves the preset's file in place.
    EXPECT_TRUE(fs::exists(unlisted));

    // With local copies a missing file drops the entry and its row.
    auto copies = Open("Refs", true);
    EXPECT_TRUE(copies->CheckPresets());
    EXPECT_TRUE(copies->Data().songs[0].presets.empty());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlist_Presets"), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Lead'"), "0");
}

// A check that cannot look (the copy's folder cannot be searched, the database cannot be read) takes
// no entry for gone: the playlist keeps its file, its entry rows and the copy's row, as they were.
TEST_F(PlaylistFileTest, AnEntryTestThatCannotLookDropsNothing)
{
    auto live = Open("Live");
    live->AddPresetToLastSong(AddPreset("Lead"));
    live->Save(true);
    const std::string copy = live->GetEntryFullPath(live->Data().songs.at(0).presets.at(0));
    const fs::path folder = fs::path(copy).parent_path();
    // The saved text is the yardstick: after every kind of failure the file has to be identical to
    // it.
    const std::string file = mFolder.ReadFile(FileOf("Live"));
    // Each item gives a label, a function that makes looking fail and one that puts things right
    // again.
    for (const auto& [way, fail, mend] : FailingLooks(mBrowser.GetModel().GetDatabase(), folder)) {
        SCOPED_TRACE(way);
        fail();
        {
            auto again = Open("Live");
            // False means that the check could not be made. It differs from the true of the test
            // above, where entries were looked up and dropped.
            EXPECT_FALSE(again->CheckPresets());
            // Saving while the failure lasts is the risky step: a list shortened by mistake would
            // now reach the file and the rows.
            again->Save(true);
        }
        // Mending comes before the checks, because they read the same folder and database
        // themselves.
        mend();
        EXPECT_EQ(mFolder.ReadFile(FileOf("Live")), file);
        EXPECT_TRUE(fs::is_regular_file(copy));
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {copy}), "1");
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlist_Presets"), "1");
    }
}

TEST_F(PlaylistFileTest, SavingDuplicatingAndDeleting)
{
    const std::string lead = AddPreset("Lead");
    auto live = Open("Live");
    for (const char* song : {"One", "Two", "Three"})
        live->AddSong(song, -1);
    // Songs One and Two get a copy each and Three stays empty, so the duplicate below has three
    // songs but only two entry rows.
    live->AddPresetToSong(lead, "One", -1);
    live->AddPresetToSong(lead, "Two", -1);
    {
        DatabaseLogRecorder log({"playlists"});
        live->Save(true);
        EXPECT_EQ(log.CountContaining("Saving playlist Live"), 1U);
    }
    {
        // Duplicating copies the preset files too, under new uuids and below the new playlist's
        // folder, so the two playlists share no file.
        PlaylistFile copy(*live, "Copy");
        EXPECT_EQ(copy.Data().name, "Copy");
        ASSERT_EQ(copy.Data().songs.size(), 3U);
        ASSERT_EQ(copy.Data().songs[1].presets.size(), 1U);
        const auto& entry = copy.Data().songs[1].presets[0];
        EXPECT_NE(entry.uuid, live->Data().songs[1].presets[0].uuid);
        EXPECT_TRUE(fs::exists(copy.GetEntryFullPath(entry)));
        // rfind with start 0 can match only at the beginning, so this tests for a prefix.
        EXPECT_EQ(entry.path.rfind("/Orvex V3/Playlists/Copy/Two/", 0), 0U);
        copy.Save(true);
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlist_Presets WHERE playlist_key = ?", {copy.GetPlaylistKey()}), "2");
    }
    {
        auto refs = Open("Refs", false);
        DatabaseLogRecorder log({"playlists"});
        // A playlist without local copies is not duplicated. The new object ends up with the
        // source's name and key, and "Other" is ignored.
        PlaylistFile same(*refs, "Other");
        EXPECT_EQ(log.CountContaining("Cannot duplicate a non local playlist"), 1U);
        EXPECT_EQ(same.Data().name, "Refs");
        EXPECT_EQ(same.GetPlaylistKey(), refs->GetPlaylistKey());
    }

    // The path has to be taken now, since the entry is gone once its song is deleted.
    const std::string firstCopy = live->GetEntryFullPath(live->Data().songs[0].presets[0]);
    live->DeleteSong("One");
    ASSERT_EQ(live->Data().songs.size(), 2U);
    // The remaining songs close the gap: Two goes from 1 to 0 and Three from 2 to 1.
    EXPECT_EQ(live->Data().songs[0].idx, 0);
    EXPECT_EQ(live->Data().songs[1].idx, 1);
    EXPECT_FALSE(fs::exists(live->GetSongFolder("One")));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {firstCopy}), "0");

    const std::string key = live->GetPlaylistKey();
    live->Delete();
    EXPECT_FALSE(fs::exists(live->GetPlaylistFolder()));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlists_V2 WHERE key_id = ?", {key}), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlist_Songs WHERE playlist_key = ?", {key}), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Playlist_Presets WHERE playlist_key = ?", {key}), "0");
    // Deleting removes the playlist's own copies and rows, not the preset they were made from.
    EXPECT_TRUE(fs::exists(lead));
}

TEST_F(PlaylistFileTest, RemovingAndRebuildingEntries)
{
    const std::string lead = AddPreset("Lead");
    const std::string pad = AddPreset("Pad");
    auto live = Open("Live");
    live->AddSong("A", -1);
    live->AddSong("B", -1);
    live->AddPresetToSong(lead, "A", -1);
    live->AddPresetToSong(pad, "A", -1);
    // Copies path, uuid and name out of the record, so the entry can still be used after the
    // playlist has been rebuilt.
    const auto entryOf = [&](const JsonData::PlaylistPreset& preset) {
        PlaylistPresetEntry entry;
        entry.path = live->GetEntryFullPath(preset);
        entry.uuid = preset.uuid;
        entry.name = preset.name;
        return entry;
    };
    // Pad moves from song A to song B.
    const PlaylistPresetEntry moved = entryOf(live->Data().songs[0].presets[1]);
    // The list is flat: an item with true opens a song, and the items with false after it belong
    // to that song. Lead therefore stays in A and Pad, listed after B, changes songs.
    std::vector<PlaylistItem> items{{true, "A", {}}, {false, "", entryOf(live->Data().songs[0].presets[0])},
                                    {true, "B", {}}, {false, "", moved}};
    live->RebuildFromItems(items);
    ASSERT_EQ(live->Data().songs.size(), 2U);
    ASSERT_EQ(live->Data().songs[1].presets.size(), 1U);
    const std::string movedPath = live->GetEntryFullPath(live->Data().songs[1].presets[0]);
    // The move keeps the uuid and changes only the song folder. The old uuid folder has to
    // disappear, and the row is found under the new path.
    EXPECT_EQ(movedPath, live->GetSongFolder("B") + "/" + moved.uuid + "/Pad");
    EXPECT_TRUE(fs::exists(movedPath));
    EXPECT_FALSE(fs::exists(fs::path(moved.path).parent_path()));
    EXPECT_EQ(Text("SELECT name FROM Preset_Id WHERE file_path = ?", {movedPath}), "Pad");

    // A removed entry loses its copy unless it keeps its file.
    PlaylistPresetEntry kept = entryOf(live->Data().songs[0].presets[0]);
    kept.keepFile = true;
    // Both entries leave the playlist in one call, though they are in different songs; only the
    // file of the one marked keepFile is left on disk.
    live->RemovePresets({kept, entryOf(live->Data().songs[1].presets[0])});
    EXPECT_TRUE(live->Data().songs[0].presets.empty());
    EXPECT_TRUE(live->Data().songs[1].presets.empty());
    EXPECT_TRUE(fs::exists(kept.path));
    EXPECT_FALSE(fs::exists(movedPath));
}

} // namespace
