// A scan (this instance's filling or import, or another instance's filling) reads each playlist and
// tag file, looks at its presets for a while and writes the file back with its rows. An edit made
// between that read and the write-back, by this instance, stays: in the file, in its rows, and
// after the next scan. A playlist being made is never taken for one deleted elsewhere.
#include "PlaylistFixture.h"

#include "Json/TagFile.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "PresetBrowser/filters/TagsController.h"

#include <filesystem>
#include <functional>

namespace {

using namespace PlaylistTesting;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetPopulation;
using Ondrel::JuceOndrelLib::TagFile;
namespace fs = std::filesystem;

// Two controllers share one database file and data folder: the fixture's mBrowser, which makes the
// edits, and mOther, which stands for another instance. Either one can run the scan, with an edit
// placed inside it at a fixed point, so no test depends on thread timing.
class ScanWriteBackTest : public PlaylistFixture {
protected:
    ScanWriteBackTest() : mOther(mFolder.Path() + "/db.db3", &mOtherManager, {"Orvex V3"})
    {
        mOther.Initialize(false, false, false);
        // Only the construction of each TagFile matters here; the object itself is dropped at
        // once. The tag test later works on "Red".
        for (const char* name : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"})
            TagFile tag(name, mBrowser);
    }

    // The scan's playlists step, or its tags step, by this instance or by the other one; `edit` runs
    // once, between the read of the file named `file` and its write-back.
    void Scan(bool byOther, bool tags, const std::string& file, const std::function<void()>& edit)
    {
        // The scan gets both the model and the controller of the same instance, so nothing of the
        // editing instance leaks into a scan by the other one.
        PresetBrowserController& scanner = byOther ? mOther : mBrowser;
        PresetPopulation::Settings settings;
        settings.dataRoot = mFolder.Path();
        settings.ownInstrumentName = "Orvex V3";
        settings.instrumentId = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
        PresetPopulation scan(scanner.GetModel(), settings, mStop);
        scan.SetController(&scanner);
        // Keeps the edit to a single run even if the hook is called again for the same file. A
        // second run of "delete an entry", for example, would remove another entry and spoil the
        // expected count.
        bool edited = false;
        scan.SetWriteBackHook([&](const std::string& read) {
            // Only the file name is compared, so the form of the folder path doesn't matter.
            // Playlists left by earlier passes go through the hook unedited.
            if (edit && !edited && fs::path(read).filename() == file) {
                edited = true;
                edit();
            }
        });
        // Tags are restored in one call, while the playlists step is handed a snapshot of what the
        // database already knows, which has to be filled first.
        if (tags) {
            scan.RestoreTags();
        } else {
            PresetPopulation::Snapshot known;
            scan.FillSnapshot(known, Ondrel::InstrumentCatalogue::kOwnInstrumentId);
            scan.ProcessPresetsFiles(mFolder.Path() + "/Orvex V3", known, "", false);
        }
        // Without this check a test could pass although its edit never ran: the file would simply
        // never have been held by a scan. For a scan without an edit both sides are false.
        EXPECT_EQ(edited, edit != nullptr) << file << " was not written back";
    }

    // Binds the name to the single placeholder of the query. It reads through mBrowser's model,
    // also after a scan by mOther, since both work on the same database file.
    std::string Count(const std::string& sql, const std::string& name)
    {
        std::string text;
        mBrowser.GetModel().GetDatabase().execute(sql, {name}, Ondrel::JuceOndrelLib::Database::RowToText, &text);
        return text;
    }
    size_t PlaylistEntries(const std::string& name) { return EntriesIn(FileJson(name)); }
    // Counts the playlist's entry rows, to be compared with the entries in its file. It selects by
    // playlist name alone, so the tests must give each playlist a name of its own.
    std::string PlaylistRows(const std::string& name)
    {
        return Count("SELECT COUNT(*) FROM Playlist_Presets p JOIN Playlists_V2 l ON l.key_id = p.playlist_key "
                     "WHERE l.name = ?",
                     name);
    }
    // Reads the file anew on each call, so it shows what the last writer left. A missing or empty
    // file makes the parser throw, which fails the test.
    nlohmann::json TagJson(const std::string& name)
    {
        std::ifstream file(TagFile::PathOf(mFolder.Path(), name));
        return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
    }
    std::string TagRows(const std::string& name)
    {
        return Count("SELECT COUNT(*) FROM Preset_Tags_V2 pt JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = ?",
                     name);
    }

    // The scan takes a stop flag. This one is const and false, so a scan here can't be ended
    // part-way.
    const std::atomic<bool> mStop{false};
    // Declared before mOther, which is given its address: members are built in this order and
    // destroyed in reverse, so the manager outlives the controller using it.
    BrowserControllerTesting::RecordingPresetManager mOtherManager;
    PresetBrowserController mOther;
};

// What this instance does to the playlist while the scan holds it, and what the file then holds.
struct PlaylistEdit {
    const char* name;
    // Gets the playlist's name and the path of a preset. Edits that don't need one of them leave
    // that parameter unnamed.
    std::function<void(PlaylistController&, const std::string& shown, const std::string& preset)> run;
    FileCheck applied;
};

TEST_F(ScanWriteBackTest, APlaylistEditedWhileAScanHoldsItKeepsTheEdit)
{
    // Each edit starts from a playlist whose list has three items: the song "Song 1" at index 0
    // and its two entries at 1 and 2. The expected results follow from that, such as 2 + 1 = 3
    // entries after adding a preset.
    const std::vector<PlaylistEdit> edits = {
        {"add a song", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             std::string error;
             EXPECT_TRUE(playlists.AddSong(shown, "Encore", error, false)) << error;
         }, SongsAre({"Song 1", "Encore"})},
        {"rename a song", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             std::string error;
             EXPECT_TRUE(playlists.RenameSong(shown, "Song 1", "Intro", error)) << error;
         }, SongsAre({"Intro"})},
        {"add a preset", [](PlaylistController& playlists, const std::string& shown, const std::string& preset) {
             playlists.AddPresetFiles({preset}, shown);
         }, EntriesAre(3)},
        {"delete an entry", [](PlaylistController& playlists, const std::string&, const std::string&) {
             // Index 1 is the first entry, not the song, so one of the two entries remains.
             playlists.DeletePresetItems({1});
         }, EntriesAre(1)},
        {"rename an entry", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             std::string error;
             // An entry is renamed by its name and uuid together, so both are taken from the list
             // as it stands at the moment of the edit.
             const PlaylistItem entry = playlists.GetItems().at(1);
             playlists.RenamePreset(shown, entry.entry.name, entry.entry.uuid, "Omega", error);
             EXPECT_EQ(error, "");
         }, [](const nlohmann::json& file) { return file.dump().find("Omega") != std::string::npos; }},
        {"move an entry", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             std::vector<PlaylistItem> items = playlists.GetItems();
             playlists.MovePresets(shown, items, {items.at(2).entry}, 0);
         }, [](const nlohmann::json& file) {
             // rfind with position 0 is a test for "starts with": the entry moved from list index
             // 2 must now be the song's first, whatever follows "Beta" in its name.
             return file["songs"][0]["presets"][0]["name"].get<std::string>().rfind("Beta", 0) == 0;
         }},
        {"delete a song", [](PlaylistController& playlists, const std::string& shown, const std::string&) {
             playlists.DeleteSongs(shown, {"Song 1"});
         }, SongsAre({})},
    };
    int run = 0;
    for (const PlaylistEdit& edit : edits)
        for (const bool byOther : {false, true}) {
            ++run;
            // Seven edits with two scanners each make 14 runs, "Live 1" to "Live 14". A fresh
            // playlist for each run keeps one edit from changing the start of the next.
            const std::string shown = "Live " + std::to_string(run);
            SCOPED_TRACE(std::string(edit.name) + (byOther ? ", another instance's scan" : ", this instance's scan"));
            const std::string added = CreateShown(shown, run);
            ASSERT_EQ(mPlaylists->GetItems().size(), 3u);

            // The edit always goes through mBrowser's playlists, whichever instance scans. With
            // byOther set, the scanner therefore can't know of the edit from its own memory.
            Scan(byOther, false, shown + ".json", [&] { edit.run(*mPlaylists, shown, added); });
            EXPECT_TRUE(edit.applied(FileJson(shown))) << "the scan wrote back what it read: " << FileText(shown);
            // The file alone isn't enough: rows written from the older read would leave the
            // database with a different number of entries than the file.
            EXPECT_EQ(PlaylistRows(shown), std::to_string(PlaylistEntries(shown))) << FileText(shown);
            // The next scan, with nothing edited meanwhile, keeps it too.
            Scan(!byOther, false, shown + ".json", nullptr);
            // This second scan was run by the other one of the two instances, so the edit has to
            // hold for both.
            EXPECT_TRUE(edit.applied(FileJson(shown))) << FileText(shown);
            EXPECT_EQ(PlaylistRows(shown), std::to_string(PlaylistEntries(shown))) << FileText(shown);
        }
}

TEST_F(ScanWriteBackTest, ATagEditedWhileAScanHoldsItKeepsTheEdit)
{
    // "Kept" is in the tag throughout, "Taken" starts in it and gets removed, and "Added" starts
    // outside and gets put in.
    const std::string kept = WritePreset("Kept");
    const std::string taken = WritePreset("Taken");
    const std::string added = WritePreset("Added");
    const auto holds = [](const nlohmann::json& tag, const std::string& name) {
        for (const auto& entry : tag["presets"])
            if (entry["name"] == name)
                return true;
        return false;
    };
    const auto showInMenu = [&](bool shown) {
        TagFile tag("Red", mBrowser);
        tag.Data().show_in_menu = shown;
        // As the tag list's edit mode writes it: the file, then the row.
        std::string why;
        EXPECT_TRUE(TagFile::SerializeJsonFile(tag.GetFilePath(), tag.Data(), true, &why)) << why;
        mBrowser.GetModel().SetTagShowInMenu(tag.GetTagKey(), shown);
    };
    auto& tags = mBrowser.GetTagsController();
    const struct {
        const char* name;
        std::function<void()> run;
        std::function<bool(const nlohmann::json& tag)> applied;
    } edits[] = {
        {"tag a preset", [&] { EXPECT_TRUE(tags.AddPresetsToTag({added}, "Red")) << tags.GetLastWriteFailure(); },
         [&](const nlohmann::json& tag) { return holds(tag, "Added"); }},
        {"untag a preset",
         [&] { EXPECT_TRUE(tags.RemovePresetsFromTag({taken}, "Red")) << tags.GetLastWriteFailure(); },
         [&](const nlohmann::json& tag) { return !holds(tag, "Taken"); }},
        {"hide it from the menu", [&] { showInMenu(false); },
         [](const nlohmann::json& tag) { return tag["show_in_menu"] == false; }},
    };
    for (const auto& edit : edits)
        for (const bool byOther : {false, true}) {
            SCOPED_TRACE(std::string(edit.name) + (byOther ? ", another instance's scan" : ", this instance's scan"));
            // All passes share the tag "Red", so its start is restored each time: "Added" out,
            // "Kept" and "Taken" in, shown in the menu. Both calls must also succeed when there is
            // nothing to change, as on the first pass, where "Added" isn't in the tag yet.
            ASSERT_TRUE(tags.RemovePresetsFromTag({added}, "Red"));
            ASSERT_TRUE(tags.AddPresetsToTag({kept, taken}, "Red"));
            showInMenu(true);
            Scan(byOther, true, "Red.json", edit.run);
            EXPECT_TRUE(edit.applied(TagJson("Red"))) << "the scan wrote back what it read: " << TagJson("Red").dump();
            // Guards against an edit that survives at the cost of the presets the tag already had.
            EXPECT_TRUE(holds(TagJson("Red"), "Kept")) << TagJson("Red").dump();
            EXPECT_EQ(TagRows("Red"), std::to_string(TagJson("Red")["presets"].size())) << TagJson("Red").dump();
            Scan(!byOther, true, "Red.json", nullptr);
            EXPECT_TRUE(edit.applied(TagJson("Red"))) << TagJson("Red").dump();
            EXPECT_EQ(TagRows("Red"), std::to_string(TagJson("Red")["presets"].size())) << TagJson("Red").dump();
        }
}

// A playlist being made has its row before its first file: another instance's start, which takes a
// row without its folder for a playlist deleted elsewhere, finds the folder there already.
TEST_F(ScanWriteBackTest, APlaylistBeingMadeIsNeverTakenForOneDeletedElsewhere)
{
    const std::string preset = WritePreset("Opener");
    PlaylistFile made("Live", "Orvex V3", &mBrowser, &mBrowser.GetModel(), true, false);
    // Makes sure the row is there before the other instance looks; without it the check below
    // would prove nothing.
    ASSERT_NE(Count("SELECT COUNT(*) FROM Playlists_V2 WHERE name = ?", "Live"), "0");
    // Calls the clean-up directly on the other instance, at the moment when the playlist has been
    // constructed but not yet saved with its preset. The cast to a reference throws if the
    // controller is of another type.
    dynamic_cast<PlaylistController&>(*mOther.GetPlaylistController()).RemoveMissingPlaylists();
    // The same object goes on after the clean-up, so its save still has to find the row it was
    // made with.
    made.AddPresetToLastSong(preset);
    made.Save(true);
    EXPECT_EQ(made.LastSaveFailure(), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlists_V2 WHERE name = ?", "Live"), "1") << "its row went";
    EXPECT_EQ(PlaylistRows("Live"), "1");
    mPlaylists->ReloadPlaylists();
    // Exactly one "Live" is expected after the reload: the playlist is neither lost nor listed
    // twice.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Live"}));
}

} // namespace
