// The import of playlist archives on its own thread, with archives that the
// tests make: exported playlists, hand-made and hostile archives, and
// archives of the older concert format.
#include "HeldStep.h"
#include "PlaylistFixture.h"

#include "ZipFile.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace juce {
// JUCE's Linux message loop step, as the window tests use it.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace PlaylistTesting;
namespace fs = std::filesystem;

class PlaylistImportTest : public PlaylistFixture {
protected:
    std::string Archive(const std::string& name) const { return mFolder.Path() + "/" + name; }
    void WriteZip(const std::string& path, const std::map<std::string, std::string>& files)
    {
        ZipFile zip;
        for (const auto& [entry, bytes] : files) {
            std::istringstream contents(bytes);
            ASSERT_TRUE(zip.AddFile(entry, contents)) << entry;
        }
        std::ofstream out(path, std::ios::binary);
        zip.Write(out);
    }
    static std::string PresetBytes(const std::string& name)
    {
        TemporaryFolder scratch;
        PresetData record;
        record.id.name = name;
        record.id.bank = "Bank";
        record.id.instrumentId = kOwnId;
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = scratch.Path() + "/" + name;
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        return TemporaryFolder::ReadFile(path);
    }
    std::vector<std::string> ItemsOf(const std::string& playlist)
    {
        mPlaylists->SetPlaylist(playlist);
        return ItemTexts();
    }
    std::vector<std::string> UuidsOf(const std::string& playlist)
    {
        mPlaylists->SetPlaylist(playlist);
        std::vector<std::string> uuids;
        for (const PlaylistItem& item : mPlaylists->GetItems())
            if (!item.isSong)
                uuids.push_back(item.entry.uuid);
        return uuids;
    }
    bool TemporaryLeft() const { return fs::exists(mFolder.Path() + "/tmp"); }
    std::string PlaylistsFolder() const { return mFolder.Path() + "/Orvex V3/Playlists/"; }
    // "Live": song "Song 1" with A and B, song "Encore" empty, exported.
    std::string ExportLive()
    {
        Create("Live", {WritePreset("A"), WritePreset("B")});
        std::string error;
        EXPECT_TRUE(mPlaylists->AddSong("Live", "Encore", error, false));
        EXPECT_TRUE(mPlaylists->Export("Live", Archive("Live.oplst"), "Live"));
        return Archive("Live.oplst");
    }
};

const std::vector<std::string> kLiveItems{"[Song 1]", "A", "B", "[Encore]"};

TEST_F(PlaylistImportTest, AnExportedPlaylistComesBackWithTheSameSongsAndPresets)
{
    const std::string archive = ExportLive();
    mPlaylists->DeletePlaylist("Live");
    ASSERT_FALSE(mPlaylists->PlaylistExists("Live"));
    mPosted.clear();

    ASSERT_TRUE(RunImport(archive));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Live"}));
    EXPECT_EQ(ItemsOf("Live"), kLiveItems);
    for (const PlaylistItem& item : mPlaylists->GetItems())
        if (!item.isSong) {
            EXPECT_TRUE(fs::exists(item.entry.path)) << item.entry.path;
        }
    EXPECT_FALSE(TemporaryLeft());
    // The reload's menu refresh was posted.
    EXPECT_FALSE(mPosted.empty());
}

TEST_F(PlaylistImportTest, AnExistingNameGetsANumberAndNewUuids)
{
    const std::string archive = ExportLive();
    const std::string before = FileText("Live");
    const std::vector<std::string> uuids = UuidsOf("Live");

    // Another instance's extraction folder is left alone.
    const std::string other = mFolder.WriteFile("tmp/other-instance/Other.json", "{}");
    ASSERT_TRUE(RunImport(archive));
    EXPECT_TRUE(fs::exists(other));
    // The list was read again before the completion ran.
    EXPECT_EQ(mNamesAtCompletion, (std::vector<std::string>{"Live", "Live (1)"}));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Live", "Live (1)"}));
    fs::remove_all(mFolder.Path() + "/tmp");
    EXPECT_EQ(ItemsOf("Live (1)"), kLiveItems);
    const std::vector<std::string> renewed = UuidsOf("Live (1)");
    ASSERT_EQ(renewed.size(), 2u);
    for (const std::string& uuid : renewed) {
        EXPECT_EQ(std::find(uuids.begin(), uuids.end(), uuid), uuids.end()) << uuid;
        EXPECT_TRUE(fs::is_directory(PlaylistsFolder() + "Live (1)/Song 1/" + uuid)) << uuid;
    }
    EXPECT_EQ(FileJson("Live (1)")["name"], "Live (1)");
    EXPECT_EQ(FileText("Live"), before);
    EXPECT_EQ(UuidsOf("Live"), uuids);

    // A file the user renamed goes in under its folder's name.
    fs::copy_file(archive, Archive("Renamed.oplst"));
    mLog.Clear();
    ASSERT_TRUE(RunImport(Archive("Renamed.oplst")));
    EXPECT_TRUE(LogHas("[PlaylistController::Import] Playlist filename has been changed from Live to Renamed"));
    EXPECT_TRUE(mPlaylists->PlaylistExists("Live (2)"));
    EXPECT_FALSE(mPlaylists->PlaylistExists("Renamed"));
}

// Records the playlists an import announces.
class AnnouncingPlaylists : public PlaylistController {
public:
    using PlaylistController::PlaylistController;
    void OnPlaylistImported(const std::string& name) override { imported.push_back(name); }
    std::vector<std::string> imported;
};

TEST_F(PlaylistImportTest, EachImportedPlaylistIsAnnouncedOnceUnderItsNewName)
{
    AnnouncingPlaylists& announcing = Use<AnnouncingPlaylists>();
    const std::string archive = ExportLive();
    ASSERT_TRUE(RunImport(archive));
    EXPECT_EQ(announcing.imported, (std::vector<std::string>{"Live (1)"}));

    WriteZip(Archive("X.oplst"),
             {{"X/X.json", R"({"version":2,"name":"X","instrument":"Other Synth","idx":0,"songs":[]})"}});
    EXPECT_FALSE(RunImport(Archive("X.oplst")));
    EXPECT_EQ(announcing.imported, (std::vector<std::string>{"Live (1)"}));
}

TEST_F(PlaylistImportTest, RefusedArchivesLeaveNothingBehind)
{
    const std::string own = R"({"version":2,"name":"X","instrument":"Orvex V3","idx":0,"songs":[]})";
    const struct {
        std::string label;
        std::map<std::string, std::string> files;
        std::string logged;
    } cases[] = {
        {"no file", {}, "the archive holds no playlist file among its 0 entries"},
        {"another instrument",
         {{"X/X.json", R"({"version":2,"name":"X","instrument":"Other Synth","idx":0,"songs":[]})"}},
         "its playlist file X/X.json is a playlist of another instrument"},
        {"a number as instrument",
         {{"X/X.json", R"({"version":2,"name":"X","instrument":5,"idx":0,"songs":[]})"}},
         "its playlist file X/X.json is a playlist of another instrument"},
        {"not an object", {{"X/X.json", "[1, 2]"}}, "its playlist file X/X.json is no playlist"},
        {"no playlist file", {{"X/readme.txt", "hello"}}, "the archive holds no playlist file among its 1 entries"},
        {"an entry leaving the folder", {{"X/X.json", own}, {"../evil", "x"}}, "leaves the extraction folder"},
        {"a nested top folder", {{"../X/X.json", own}}, "leaves the extraction folder"},
    };
    for (const auto& check : cases) {
        WriteZip(Archive("X.oplst"), check.files);
        mLog.Clear();
        mPosted.clear();
        EXPECT_FALSE(RunImport(Archive("X.oplst"))) << check.label;
        EXPECT_TRUE(LogHas(check.logged)) << check.label;
        EXPECT_FALSE(TemporaryLeft()) << check.label;
        EXPECT_FALSE(fs::exists(PlaylistsFolder() + "X")) << check.label;
        EXPECT_FALSE(fs::exists(mFolder.Path() + "/evil")) << check.label;
        EXPECT_FALSE(mPlaylists->PlaylistExists("X")) << check.label;
        // A failure reloads nothing.
        EXPECT_TRUE(mPosted.empty()) << check.label;
    }
    // The playlists folder is made before the first unzip.
    EXPECT_TRUE(fs::is_directory(PlaylistsFolder()));
}

constexpr const char* kConcert =
    R"(<rootnode><playlist name="Set A" notes="secret note"><preset path="Bank/Lead" name="Lead"/>)"
    R"(<preset path="Pad"/><preset path="Broken" name="Broken"/></playlist>)"
    R"(<playlist name="Set B"><preset path="Bass" name="Bass"/><preset path="Keys" name="Keys"/>)"
    R"(<preset path="Bank/Lead" name="Lead again"/></playlist></rootnode>)";

TEST_F(PlaylistImportTest, AConcertArchiveBecomesOnePlaylistWithASongPerPlaylist)
{
    const std::string top = "Concert.oplst/Playlist/";
    const std::map<std::string, std::string> files{{top + "plugin.concert.xml", kConcert},
                                                   {top + "Set A/Bank/Lead", PresetBytes("Lead")},
                                                   {top + "Set A/Pad", PresetBytes("Pad")},
                                                   {top + "Set A/Broken", "not a preset"},
                                                   {top + "Set B/Bass", PresetBytes("Bass")},
                                                   {top + "Set B/Keys", PresetBytes("Keys")},
                                                   {top + "Set B/Bank/Lead", PresetBytes("Lead")}};
    WriteZip(Archive("Concert.oplst"), files);
    mLog.Clear();
    ASSERT_TRUE(RunImport(Archive("Concert.oplst")));
    EXPECT_TRUE(LogHas("Broken could not be read"));
    EXPECT_EQ(ItemsOf("Concert"),
              (std::vector<std::string>{"[Set A]", "Lead", "Pad", "[Set B]", "Bass", "Keys", "Lead again"}));
    const std::vector<std::string> uuids = UuidsOf("Concert");
    EXPECT_EQ(std::set<std::string>(uuids.begin(), uuids.end()).size(), uuids.size());
    EXPECT_EQ(FileText("Concert").find("secret note"), std::string::npos);
    EXPECT_FALSE(TemporaryLeft());

    // Again: a free name; an archive whose first entry is the concert folder takes the same route.
    ASSERT_TRUE(RunImport(Archive("Concert.oplst")));
    EXPECT_TRUE(mPlaylists->PlaylistExists("Concert (1)"));
    fs::copy_file(Archive("Concert.oplst"), Archive("Other.oplst"));
    ASSERT_TRUE(RunImport(Archive("Other.oplst")));
    EXPECT_TRUE(mPlaylists->PlaylistExists("Concert (2)"));
    EXPECT_FALSE(TemporaryLeft());
}

TEST_F(PlaylistImportTest, AConcertWithoutPlaylistsOrReadablePresetsFails)
{
    WriteZip(Archive("Concert.oplst"), {{"Concert.oplst/Playlist/plugin.concert.xml", "<rootnode><other/></rootnode>"}});
    mLog.Clear();
    EXPECT_FALSE(RunImport(Archive("Concert.oplst")));
    EXPECT_TRUE(LogHas("[PlaylistController::ImportLegacy] Couldn't parse : " + mFolder.Path() + "/tmp/"));
    EXPECT_TRUE(LogHas("/Concert.oplst/Playlist/plugin.concert.xml"));
    EXPECT_FALSE(TemporaryLeft());

    WriteZip(Archive("Concert.oplst"), {{"Concert.oplst/Playlist/plugin.concert.xml", kConcert},
                                        {"Concert.oplst/Playlist/Set A/Broken", "not a preset"}});
    EXPECT_FALSE(RunImport(Archive("Concert.oplst")));
    EXPECT_FALSE(mPlaylists->PlaylistExists("Concert"));
    EXPECT_FALSE(TemporaryLeft());
}

// Counts its ticks.
class TickCounter : public juce::Timer {
public:
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};

// The real import, held at its start until the test opens the gate.
class GatedImport : public PlaylistController {
public:
    using PlaylistController::PlaylistController;
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<bool> entered{false};
        void Open()
        {
            const std::lock_guard<std::mutex> lock(mutex);
            open = true;
            opened.notify_all();
        }
    };
    // Shared with the test: the task may still read it after the test body has ended.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    bool ImportInNewThread(const std::string& archivePath) override
    {
        gate->entered = true;
        {
            // Hang bound only: the test opens the gate once it has checked.
            std::unique_lock<std::mutex> lock(gate->mutex);
            gate->opened.wait_for(lock, std::chrono::seconds(60), [this] { return gate->open; });
        }
        return PlaylistController::ImportInNewThread(archivePath);
    }
};

TEST_F(PlaylistImportTest, TheMessageThreadKeepsDispatchingWhileALargeImportRuns)
{
    // Kept to the end of the process, never destroyed: destroyed at exit, it would run JUCE's
    // shutdown after the list of objects deleted at shutdown was gone, when that list was made later.
    static const auto* juceGui = new juce::ScopedJuceInitialiser_GUI();
    (void)juceGui;
    const std::shared_ptr<GatedImport::Gate> held = Use<GatedImport>().gate;
    GatedImport::Gate& gate = *held;
    // Whatever happens below, the import task is let go before the controller waits for it.
    const struct GateOpener {
        GatedImport::Gate& gate;
        ~GateOpener() { gate.Open(); }
    } opener{gate};
    std::vector<std::string> presets(400, WritePreset("Large"));
    Create("Large", presets);
    ASSERT_TRUE(mPlaylists->Export("Large", Archive("Large.oplst"), "Large"));

    mPlaylists->SetImportTimerEnabled(true);
    TickCounter timer;
    timer.startTimer(10);
    bool completed = false;
    bool result = false;
    // The call returns while the import is held: it does not wait for the import.
    ASSERT_TRUE(mPlaylists->Import(Archive("Large.oplst"), [&](bool ok) {
        completed = true;
        result = ok;
    }));
    EXPECT_TRUE(mPlaylists->IsImporting());
    const auto pumpUntil = [](const std::function<bool()>& done) {
        // Hang bound only: each loop ends as soon as its condition holds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    // The message thread dispatches its timers (the import's poll among them) while the import is
    // still held: nothing on it waits for the import.
    ASSERT_TRUE(pumpUntil([&] { return gate.entered && timer.ticks >= 5; })) << timer.ticks << " ticks";
    EXPECT_FALSE(completed);
    EXPECT_TRUE(mPlaylists->IsImporting());

    gate.Open();
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    timer.stopTimer();
    EXPECT_TRUE(result);
    EXPECT_TRUE(mPlaylists->PlaylistExists("Large (1)"));
}

} // namespace

namespace {

// An import held part-way is cancelled: the task ends, its completion gets false, and neither
// the playlist nor its temporary folder is left behind.
TEST_F(PlaylistImportTest, ACancelledImportEndsAndImportsNothing)
{
    const std::string archive = ExportLive();
    mPlaylists->DeletePlaylist("Live");
    HeldStep gate;
    mPlaylists->SetImportStepHook(gate.Hook());
    bool completed = false;
    bool result = true;
    ASSERT_TRUE(mPlaylists->Import(archive, [&](bool ok) {
        completed = true;
        result = ok;
    }));
    ASSERT_TRUE(gate.WaitUntilHeld());
    mPlaylists->CancelImport();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!mPlaylists->PollImport() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gate.Open();
    EXPECT_TRUE(completed) << "the cancelled import did not end";
    EXPECT_FALSE(result);
    EXPECT_FALSE(mPlaylists->PlaylistExists("Live"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() + "Live"));
    EXPECT_FALSE(TemporaryLeft());

    // Nothing is left over for the next one.
    mPlaylists->SetImportStepHook(nullptr);
    ASSERT_TRUE(RunImport(archive));
    EXPECT_EQ(ItemsOf("Live"), kLiveItems);
}

// Closing the browser while an import is held part-way returns without the test opening the gate.
TEST_F(PlaylistImportTest, ClosingDoesNotWaitForAHeldImport)
{
    const std::string archive = ExportLive();
    mPlaylists->DeletePlaylist("Live");
    HeldStep gate;
    mPlaylists->SetImportStepHook(gate.Hook());
    ASSERT_TRUE(mPlaylists->Import(archive, nullptr));
    ASSERT_TRUE(gate.WaitUntilHeld());
    std::future<void> closing = std::async(std::launch::async, [this] { mPlaylists.reset(); });
    const bool returned = closing.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    gate.Open();
    closing.wait();
    EXPECT_TRUE(returned) << "closing waited for the import";
    EXPECT_FALSE(fs::exists(PlaylistsFolder() + "Live"));
}

} // namespace
