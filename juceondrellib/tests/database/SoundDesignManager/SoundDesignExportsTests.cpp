// The export tab's tasks over a real preset database and preset folder: the
// selection, comment, artist and spelling files, the imports of archives and
// comments, the recommendation data and the in-app folder.
#include "../../../../basictools/tests/FileSizeLimit.h"
#include "BrowserControllerFixture.h"
#include "TemporaryFolder.h"

#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/manager/StubPresetManager.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignManager/exports/InAppPackExport.h"
#include "SoundDesignManager/exports/PresetImports.h"
#include "SoundDesignManager/validation/PresetSampleCheck.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

#include "../../SoundDesignManager/SlotTextPresetManager.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <thread>
#include "ShellWord.h"

namespace juce {
// JUCE's own dispatch of one message (Linux), not in its headers.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

namespace fs = std::filesystem;
using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using BrowserControllerTesting::FakePage;
using Ondrel::FileToExport;
using Ondrel::PresetArchiveTransfer;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::PresetBrowserController;

// The instrument of the controller under test and, by default, of its records. Tests that set 60
// or 110 instead use a preset of another instrument.
constexpr int kOwnId = 5;

// Keeps slot texts as the plug-in's preference file does and lists the
// sample files of a preset from a table.
class ExportPresetManager : public SlotTextPresetManager {
public:
    // Appends to the list and leaves what it already holds. A preset without an entry adds
    // nothing, which means that it uses no samples and is not an error.
    void ExportPresetSamples(PresetData& preset, std::vector<FileToExport>& files, bool) override
    {
        const auto found = samples.find(preset.id.name);
        if (found != samples.end())
            files.insert(files.end(), found->second.begin(), found->second.end());
    }
    // Filled by the tests. The key is the preset's name alone, so two presets of the same name in
    // different banks would share an entry.
    std::map<std::string, std::vector<FileToExport>> samples;
};

// The sample check of the factory import, answering from a table and
// optionally asking for a cancellation on its n-th call.
class ScriptedSampleCheck : public PresetSampleCheck {
public:
    // The base class wants two folders; the override below answers without looking at the disk, so
    // they need not exist.
    ScriptedSampleCheck() : PresetSampleCheck("/nonexistent", "/nonexistent") {}
    std::string CheckPresetSamples(PresetData& preset, bool& modified) const override
    {
        modified = false;
        // The count is raised before the comparison, so calls are numbered from 1 and the default
        // of -1 matches none. Since it runs on over several imports, a test that reuses the object
        // must set it back to 0 first.
        if (++calls == cancelOnCall && controller != nullptr)
            controller->RequestCancel();
        const auto found = reports.find(preset.id.name);
        // An empty report means that nothing is missing; any text makes the import end with its
        // samples message.
        return found == reports.end() ? std::string() : found->second;
    }
    // Mutable because the overridden method is const but has to count.
    mutable int calls = 0;
    int cancelOnCall = -1;
    SoundDesignerModeController* controller = nullptr;
    std::map<std::string, std::string> reports;
};

std::string Read(const std::string& path) { return TemporaryFolder::ReadFile(path); }

// Gives one path per line. The directory iterator promises no order, so the result suits searching
// and failure messages, not a comparison as a whole.
std::string Listing(const std::string& folder)
{
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        text += entry.path().string() + "\n";
    return text;
}

// Keeps each test inside one temporary folder: HOME points there, so the default export folder on
// the Desktop does too, and the database, presets and packs lie beside it. The manager owns the
// browser controller, and the mode controller under test works on the manager.
class SoundDesignExportsTest : public ::testing::Test {
protected:
    SoundDesignExportsTest()
    {
        const char* home = std::getenv("HOME");
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv.
        mOldHome = home == nullptr ? "" : home;
        mHome = mFolder.Path() + "/home";
        fs::create_directories(mHome + "/Desktop");
        setenv("HOME", mHome.c_str(), 1);
        auto wrapper = std::make_unique<Ondrel::StubPresetParamWrapper>();
        wrapper->Parameters() = {{"CUTOFF", 0, 0.5F}};
        mManager.SetPresetParamWrapper(std::move(wrapper));
        // A raw pointer is kept before the ownership passes to the manager further down; the tests
        // reach the browser through it.
        auto browser = std::make_unique<PresetBrowserController>(mFolder.Path() + "/data/db.db3", &mManager,
                                                                 std::vector<std::string>{"Orvex V3"});
        mBrowser = browser.get();
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({static_cast<uint32_t>(kOwnId)});
        mBrowser->SetPresetFileExtensions("orvexpreset", "orvexbackup");
        mManager.SetPresetBrowserController(std::move(browser));
        // The same folder that holds the database file, so the presets written by Store lie below
        // the manager's root.
        mManager.SetPresetRoot(mFolder.Path() + "/data");
        PresetArchiveTransfer::SetPacksImagesFolder(mFolder.Path() + "/packs");
        mController = std::make_unique<SoundDesignerModeController>(mManager, kOwnId);
    }
    ~SoundDesignExportsTest() override
    {
        // Destroyed first, while the manager and its browser, which it works on, still exist.
        mController.reset();
        // This setting and HOME belong to the process, not to the fixture. Left as they are, they
        // would point the next test to a deleted folder.
        PresetArchiveTransfer::SetPacksImagesFolder("");
        setenv("HOME", mOldHome.c_str(), 1);
    }

    std::string Data() const { return mFolder.Path() + "/data"; }
    // The layout that Store and the expected texts share: Record("Sub", "Bass") lies at "Orvex
    // V3/Factory/Bass/Sub" below the data folder, without an extension.
    std::string PresetPath(const PresetData& record) const
    {
        return Data() + "/Orvex V3/" + (record.id.isFactory ? "Factory/" : "User/") + record.id.bank + "/" +
               record.id.name;
    }
    static PresetData Record(const std::string& name, const std::string& bank, bool factory = true)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.isFactory = factory;
        record.id.instrumentId = kOwnId;
        record.id.type = "Pad";
        record.id.subtype = "Warm Pad";
        record.id.soundDesigner = "Ann";
        record.parameters = {{"CUTOFF", 0.5F}};
        return record;
    }
    // Written as a file with its database row; the file's path.
    std::string Store(PresetData record)
    {
        const std::string path = PresetPath(record);
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, record)) << path;
        // Writing the file is not enough: the exports find a pack's presets through the database.
        // A test that needs a row without a file deletes the file afterwards.
        mBrowser->UpdatePresetInDatabase(record.id, path, 1, true);
        return path;
    }
    void UseExportFolder(const std::string& folder)
    {
        // Sets the preference for slot 0. Exports started afterwards go to this folder instead of
        // the Desktop.
        mManager.texts[{SoundDesignerModeController::kExportFolderKey, 0}] = folder;
    }
    std::string Status() const { return mController->GetStatus().first; }
    int Kind() const { return mController->GetStatus().second; }
    // Runs a task body on this thread as the task runner does.
    void Run(const std::function<void()>& body) { mController->RunTask(body, false); }
    std::string Archive(const std::vector<PresetData>& presets)
    {
        // Each call uses the same path, so a test has to import one archive before it makes the
        // next.
        const std::string path = mFolder.Path() + "/in/archive.zip";
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetArchiveTransfer::Export(path, presets, {}).success);
        return path;
    }

    // The first member, hence destroyed last: everything declared after it may still use files in
    // the folder while being torn down.
    TemporaryFolder mFolder;
    std::string mOldHome;
    std::string mHome;
    ExportPresetManager mManager;
    // Not owned; valid as long as mManager holds the controller.
    PresetBrowserController* mBrowser = nullptr;
    std::unique_ptr<SoundDesignerModeController> mController;
};

// --- Selection CSV ---

TEST_F(SoundDesignExportsTest, TheSelectionCsvOfAPackGoesToTheDesktopWithQuotedFieldsAndDottedComments)
{
    PresetData sub = Record("Sub", "Bass");
    sub.id.comment = "warm; punchy";
    sub.id.soundDesigner = "Ann; Bob";
    sub.id.artist = "The \"Band\"";
    Store(sub);
    PresetData gone = Record("Gone", "Bass");
    // Store returns the path, so this leaves a row whose file is missing. The export must skip
    // that preset and still succeed, which is why the expected table has one line for Sub and none
    // for Gone.
    fs::remove(Store(gone));
    mController->mSelectedPack = "Bass";
    Run([this] { mController->ExportPresetsToCsv(); });

    EXPECT_EQ(Status(), "Successfully exported to CSV");
    EXPECT_LT(mController->GetProgress(), 1.0);
    // The designer is quoted because of its semicolon, and the quotes inside the artist are
    // doubled. The comment goes another way: its semicolon becomes a full stop, so it needs no
    // quotes. The double slash in the path names the same file as a single one.
    EXPECT_EQ(Read(mHome + "/Desktop//Bass.csv"),
              "Preset;Designer;Bank;Instrument;Type;Subtype;Artist;Comment\n"
              "Sub;\"Ann; Bob\";Bass;Orvex;Pad;Warm Pad;\"The \"\"Band\"\"\";warm. punchy\n");
}

TEST_F(SoundDesignExportsTest, TheSelectionCsvWithoutPackCancelledOrUnopenable)
{
    Store(Record("Sub", "Bass"));
    Run([this] { mController->ExportPresetsToCsv(); });
    EXPECT_EQ(Status(), "Successfully exported to CSV");
    // With no pack selected the file name is only the extension, and the header is still written
    // although there are no presets.
    EXPECT_EQ(Read(mHome + "/Desktop//.csv"), "Preset;Designer;Bank;Instrument;Type;Subtype;Artist;Comment\n");

    mController->mSelectedPack = "Bass";
    mController->RunTask(
        [this] {
            // Requested from within the task, so that it is already running when the request comes
            // and the export meets it from the start.
            mController->RequestCancel();
            mController->ExportPresetsToCsv();
        },
        false);
    EXPECT_EQ(Status(), "Export cancelled");
    EXPECT_EQ(Kind(), Warning);
    EXPECT_EQ(mController->GetProgress(), 1.0);

    // The folder is not created on demand: opening the file in it fails, and that ends the export.
    UseExportFolder(mFolder.Path() + "/missing");
    Run([this] { mController->ExportPresetsToCsv(); });
    EXPECT_EQ(Status(), "Error when trying to open file");
    EXPECT_EQ(Kind(), Error);
}

TEST_F(SoundDesignExportsTest, AResultListSourceWritesTheFullResultListFile)
{
    Store(Record("Sub", "Bass"));
    // Fills the result list, from which the export takes its presets once mUseResultList is set.
    // The selected name then only decides the file name.
    mBrowser->filterPresetList(true, true);
    mController->mUseResultList = true;
    mController->mSelectedPack = SoundDesignerModeController::kFullResultList;
    Run([this] { mController->ExportPresetsToCsv(); });
    const std::string text = Read(mHome + "/Desktop//Full Result List.csv");
    // The leading newline ties the match to the start of a line, so the preset's name must be its
    // first field.
    EXPECT_NE(text.find("\nSub;Ann;Bass;"), std::string::npos) << text;
}

// --- Comments, artists, spelling ---

TEST_F(SoundDesignExportsTest, CommentLinesNamePresetPathsAndTheImportReadsThemBack)
{
    PresetData lead = Record("Lead 1", "Init");
    // The semicolon separates path and comment in the file, so the export replaces it. The round
    // trip therefore changes this comment: "Bright; fast attack" comes back as "Bright. fast
    // attack".
    lead.id.comment = "Bright; fast attack";
    const std::string leadPath = Store(lead);
    PresetData mine = Record("Mine", "Init", false);
    mine.id.comment = "mine, with \"quotes\"";
    const std::string minePath = Store(mine);
    mController->mSelectedPack = "Init";
    Run([this] { mController->ExportComments(); });
    EXPECT_EQ(Status(), "Successfully exported comments to text");
    const std::string file = mHome + "/Desktop//Init_COMMENTS.csv";
    const std::string text = Read(file);
    EXPECT_NE(text.find("Orvex V3/Factory/Init/Lead 1;Bright. fast attack\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Orvex V3/User/Init/Mine;mine, with \"quotes\"\n"), std::string::npos) << text;

    // Both files get another comment first. Without this step the checks at the end would pass
    // even if the import did nothing.
    for (const std::string& path : {leadPath, minePath}) {
        PresetData record;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, record, Ondrel::kReadPlain));
        record.id.comment = "changed";
        ASSERT_TRUE(PresetData::WritePresetFile(path, record));
    }
    mController->mImportFilePath = file;
    Run([this] { mController->ImportComments(); });
    EXPECT_EQ(Status(), "Successfully import comments into presets");
    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(leadPath, back, Ondrel::kReadPlain));
    EXPECT_EQ(back.id.comment, "Bright. fast attack");
    ASSERT_TRUE(PresetData::ReadPresetFile(minePath, back, Ondrel::kReadPlain));
    EXPECT_EQ(back.id.comment, "mine, with \"quotes\"");
}

TEST_F(SoundDesignExportsTest, TheCommentsImportStopsAtAFaultyLine)
{
    const std::string path = Store(Record("Lead", "Init"));
    struct Case {
        std::string text;
        std::string status;
        std::string comment; // of the preset afterwards
    };
    // The cases build on each other, since all of them use the one preset: the first sets "a, b",
    // the second "plain", and the later ones must leave "plain" in place. Semicolon and comma both
    // separate, and enclosing quotes are dropped. An empty file is a success without effect, while
    // an empty first line stops the import before the good line after it. A path that climbs out
    // with ".." is not loaded.
    const Case cases[] = {
        {"Orvex V3/Factory/Init/Lead;\"a, b\"\n", "Successfully import comments into presets", "a, b"},
        {"Orvex V3/Factory/Init/Lead,plain", "Successfully import comments into presets", "plain"},
        {"", "Successfully import comments into presets", "plain"},
        {"Orvex V3/Factory/In,it/Lead;x\n", "Cannot load preset Orvex V3/Factory/In,it/Lead;x", "plain"},
        {"\nOrvex V3/Factory/Init/Lead;y\n", "Bad formatted: ", "plain"},
        {"../../Orvex V3/Factory/Init/Lead;z\n", "Cannot load preset ../../Orvex V3/Factory/Init/Lead;z", "plain"},
    };
    for (const Case& c : cases) {
        mController->mImportFilePath = mFolder.WriteFile("comments.txt", c.text);
        Run([this] { mController->ImportComments(); });
        EXPECT_EQ(Status(), c.status) << c.text;
        PresetData record;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, record, Ondrel::kReadPlain));
        EXPECT_EQ(record.id.comment, c.comment) << c.text;
    }
    // Unlike the empty file above, a missing one is an error.
    mController->mImportFilePath = mFolder.Path() + "/none.txt";
    Run([this] { mController->ImportComments(); });
    EXPECT_EQ(Status(), "Error when trying to open file");
}

TEST_F(SoundDesignExportsTest, ArtistLinesAndAFailedWrite)
{
    PresetData lead = Record("Lead", "Init");
    lead.id.artist = "Ann";
    Store(lead);
    Store(Record("Solo", "Init"));
    mController->mSelectedPack = "Init";
    Run([this] { mController->ExportArtists(); });
    // The text from the start of the task is also its last one here, so the progress of 1 is what
    // shows that the export has ended.
    EXPECT_EQ(Status(), "Exporting artists to csv");
    EXPECT_EQ(mController->GetProgress(), 1.0);
    const std::string text = Read(mHome + "/Desktop//Init_ARTISTS.csv");
    EXPECT_NE(text.find("Lead;Ann\n"), std::string::npos) << text;
    // A preset without an artist still gets its line, with nothing after the semicolon.
    EXPECT_NE(text.find("Solo;\n"), std::string::npos) << text;

    // A full disk fails the write: the earlier file stays whole.
    const std::string full = mFolder.Path() + "/full";
    fs::create_directories(full);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the export begins.
    std::ofstream(full + "/Init_ARTISTS.csv") << "earlier";
    UseExportFolder(full);
    DatabaseLogRecorder log({"preset"});
    {
        const FileSizeLimit limit(4);
        // Without an active limit the write would succeed and the test would show nothing, so it
        // stops here. The limit ends with this block, and the checks below run without it.
        ASSERT_TRUE(limit.Active());
        Run([this] { mController->ExportArtists(); });
    }
    EXPECT_EQ(Status(), "Error when trying to open file");
    EXPECT_EQ(log.CountContaining("Could not generate artist file for pack"), 1U);
    EXPECT_EQ(Read(full + "/Init_ARTISTS.csv"), "earlier");
}

TEST_F(SoundDesignExportsTest, SpellIssuesAreTheKind44MessagesAndNoneGiveAnEmptyFile)
{
    Run([this] { mController->ExportSpellIssues(); });
    EXPECT_EQ(Status(), "Successfully exported spell issues to text");
    EXPECT_EQ(Read(mHome + "/Desktop//preset_spell_issues.txt"), "");

    mController->WarningResults().AddEntry(44, "Lead: teh -> (the, tech)");
    mController->WarningResults().AddEntry(44, "Pad: wrom");
    // An entry of another kind, which must not reach the file. The two of kind 44 appear one per
    // line in the order they were added.
    mController->WarningResults().AddEntry(17, "not a spelling entry");
    Run([this] { mController->ExportSpellIssues(); });
    EXPECT_EQ(Status(), "Successfully exported spell issues to text");
    EXPECT_EQ(Read(mHome + "/Desktop//preset_spell_issues.txt"), "Lead: teh -> (the, tech)\nPad: wrom\n");
}

// --- Parameter CSV through the result list ---

TEST_F(SoundDesignExportsTest, TheParameterExportNeedsASelectionOfTheResultList)
{
    FakePage page;
    // No page is attached yet, so there is no selection to ask for and the export ends before it
    // looks at any presets.
    Run([this] { mController->ExportParamsToCsv(mFolder.Path() + "/p.csv", true); });
    EXPECT_EQ(Status(), "Unable to get presets from the result list selection");
    mBrowser->setBrowserComponent(&page);
    Store(Record("A", "Bank"));
    mBrowser->filterPresetList(true, true);
    // Selects the first row only. With the last argument true the export wants at least two
    // presets and refuses; with false one is enough, and only an empty selection is refused.
    mBrowser->GetModel().SelectedRows() = {0};
    Run([this] { mController->ExportParamsToCsv(mFolder.Path() + "/p.csv", true); });
    EXPECT_EQ(Status(), "Need to select at least 2 presets in the result list.");
    Run([this] { mController->ExportParamsToCsv(mFolder.Path() + "/p.csv", false); });
    EXPECT_EQ(Status(), "Export done");
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the file: a header line with one column for each exported preset.
    EXPECT_EQ(Read(mFolder.Path() + "/p.csv").rfind("Preset,\"A\"\n", 0), 0U);
    mBrowser->GetModel().SelectedRows().clear();
    Run([this] { mController->ExportParamsToCsv(mFolder.Path() + "/p.csv", false); });
    EXPECT_EQ(Status(), "Need to select at least 1 preset in the result list.");
}

// --- Imports ---

TEST_F(SoundDesignExportsTest, TheDefaultImportReplacesTheDefaultPresetOfTheFactoryBank)
{
    const std::string target = Data() + "/Orvex V3/Factory/Factory/Default";
    fs::create_directories(fs::path(target).parent_path());
    // The old file is not even a preset, so the import must replace it without having to read it.
    std::ofstream(target) << "old";
    PresetData source = Record("Warm", "Keys", false);
    // Favourite and characteristics are set so that the checks below can see them cleared; the
    // comment is set to show that other details survive the import.
    source.id.favorite = true;
    source.id.characteristics = {{"Mood", {"Dark"}}};
    source.id.comment = "kept";
    mController->mImportFilePath = Archive({source});
    Run([this] { mController->ImportAsDefault(); });
    EXPECT_EQ(Status(), "Successfully imported as Default preset");
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(target, written, Ondrel::kReadPlain));
    EXPECT_EQ(written.id.name, "Default");
    EXPECT_EQ(written.id.bank, "Factory");
    EXPECT_EQ(written.id.type, "Template");
    EXPECT_EQ(written.id.subtype, "");
    EXPECT_TRUE(written.id.characteristics.empty());
    EXPECT_TRUE(written.id.isFactory);
    EXPECT_FALSE(written.id.favorite);
    EXPECT_EQ(written.id.comment, "kept");
    // The archive's preset is a user preset too.
    EXPECT_TRUE(fs::exists(Data() + "/Orvex V3/User/Keys/Warm"));
}

TEST_F(SoundDesignExportsTest, TheDefaultImportWantsOnePresetAndAReadableArchive)
{
    mController->mImportFilePath = Archive({Record("A", "Keys", false), Record("B", "Keys", false)});
    Run([this] { mController->ImportAsDefault(); });
    EXPECT_EQ(Status(), "Should have only one preset");
    // The archive is unpacked into the user bank before the presets are counted. Both therefore
    // exist although the task ends with an error, and only the default preset is left unwritten.
    EXPECT_TRUE(fs::exists(Data() + "/Orvex V3/User/Keys/A"));
    EXPECT_TRUE(fs::exists(Data() + "/Orvex V3/User/Keys/B"));
    EXPECT_FALSE(fs::exists(Data() + "/Orvex V3/Factory/Factory/Default"));
    // A folder and a missing file both count as unopenable, for the default import as well as for
    // the factory one.
    for (const std::string& path : {mFolder.Path(), mFolder.Path() + "/none.zip"}) {
        mController->mImportFilePath = path;
        Run([this] { mController->ImportAsDefault(); });
        EXPECT_EQ(Status(), "Error when trying to open file") << path;
        Run([this] { mController->ImportAsFactory(); });
        EXPECT_EQ(Status(), "Error when trying to open file") << path;
    }
}

TEST_F(SoundDesignExportsTest, TheFactoryImportWritesEveryPresetIntoTheChosenBank)
{
    ScriptedSampleCheck check;
    // Built by hand instead of through the controller's own ImportAsFactory, so that the scripted
    // check takes the place of the real one.
    PresetImports imports(*mController, check);
    mController->mImportBankName = "Vintage Factory";
    mController->mImportFilePath = Archive({Record("A", "Keys", false), Record("B", "Keys", false),
                                            Record("C", "Keys", false)});
    Run([&imports] { imports.ImportAsFactory(); });
    EXPECT_EQ(Status(), "Successfully imported as Factory");
    // Compared with a tolerance, since progress made up of fractions need not add up to exactly 1.
    EXPECT_NEAR(mController->GetProgress(), 1.0, 1e-9);
    for (const char* name : {"A", "B", "C"}) {
        PresetData record;
        ASSERT_TRUE(PresetData::ReadPresetFile(Data() + "/Orvex V3/Factory/Vintage Factory/" + name, record,
                                               Ondrel::kReadPlain));
        EXPECT_TRUE(record.id.isFactory);
        EXPECT_EQ(record.id.bank, "Vintage Factory");
    }

    // The second run imports the same archive over the files of the first. One report, for B, is
    // enough to change the closing status of the whole import.
    check.reports = {{"B", "Missing Factory Sample : x not existing for preset B\n"}};
    Run([&imports] { imports.ImportAsFactory(); });
    EXPECT_EQ(Status(), "Samples not found in imported presets, please check the logs");
}

TEST_F(SoundDesignExportsTest, TheFactoryImportStopsAtAnInvalidSlotOrACancellation)
{
    ScriptedSampleCheck check;
    // Lets the check ask this controller for a cancellation; it stays inactive until cancelOnCall
    // is set further down.
    check.controller = mController.get();
    PresetImports imports(*mController, check);
    mController->mImportBankName = "Factory";

    // A host preset with one part: slot 2 does not convert.
    PresetData host = Record("Host", "Keys", false);
    host.id.instrumentId = 60;
    host.id.mode = 1;
    PresetDataId part = Record("Part", "Keys", false).id;
    host.slots = {part};
    host.slotGroups = {{}};
    // (The archive reader puts the host preset last: what follows it is not tested here.)
    mController->mImportFilePath = Archive({Record("First", "Keys", false), host});
    Run([&imports] { imports.ImportAsFactory(); });
    EXPECT_EQ(Status(), "Invalid Slot 2  for preset Host");
    // The stop does not undo anything: the preset handled before the invalid one stays in the
    // factory bank, while the invalid one leaves no file.
    EXPECT_TRUE(fs::exists(Data() + "/Orvex V3/Factory/Factory/First"));
    EXPECT_EQ(Listing(Data()).find("Factory/Factory/Host"), std::string::npos) << Listing(Data());

    check.cancelOnCall = 2;
    // The import above has already advanced the count, so without this reset the second call would
    // not be the one meant.
    check.calls = 0;
    // A different bank, so the files of the first import are not mixed with those counted below.
    mController->mImportBankName = "Vintage Factory";
    mController->mImportFilePath = Archive({Record("P1", "Five", false), Record("P2", "Five", false),
                                            Record("P3", "Five", false), Record("P4", "Five", false),
                                            Record("P5", "Five", false)});
    Run([&imports] { imports.ImportAsFactory(); });
    EXPECT_EQ(Status(), "Import cancelled");
    EXPECT_EQ(mController->GetProgress(), 1.0);
    size_t written = 0;
    for (const auto& entry : fs::directory_iterator(Data() + "/Orvex V3/Factory/Vintage Factory"))
        written += entry.path().filename().string().front() == 'P' ? 1 : 0;
    // The request comes during the check of the second preset. That preset is still written, and
    // the loop ends before the third: two files of five.
    EXPECT_EQ(written, 2U);
}

TEST_F(SoundDesignExportsTest, AnEmptyArchiveIsAnEmptyFactoryImport)
{
    // A zip holding no entry: only its end record.
    mController->mImportFilePath = mFolder.WriteFile("empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    Run([this] { mController->ImportAsFactory(); });
    EXPECT_EQ(Status(), "Successfully imported as Factory");
}

TEST_F(SoundDesignExportsTest, ACancellationEndsTheWaitForTheMessageManagerLock)
{
    // The message thread (this one) does not dispatch: the lock is never granted.
    juce::MessageManager::getInstance();
    mController->mImportFilePath = Archive({Record("A", "Keys", false)});
    mController->RunTask([this] { mController->ImportAsDefault(); }, true);
    // Gives the worker time to reach the wait for the lock, so that the cancellation meets it
    // there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mController->RequestCancel();
    // Returns only if the cancellation really ends the wait. This thread never grants the lock, so
    // a worker that ignored the request would block here.
    mController->JoinTask();
    EXPECT_EQ(Status(), "Import cancelled");
    // The lock comes before the import proper, so nothing of the archive has been written.
    EXPECT_FALSE(fs::exists(Data() + "/Orvex V3/User/Keys/A"));
}

TEST_F(SoundDesignExportsTest, TheImportOnTheWorkerTakesTheLockFromTheDispatchingMessageThread)
{
    juce::MessageManager::getInstance();
    mController->mImportFilePath = Archive({Record("A", "Keys", false)});
    // The worker needs the lock of the message thread, which is this one; it can only get it while
    // the loop below dispatches messages.
    mController->RunTask([this] { mController->ImportAsDefault(); }, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Dispatches until the task has finished, with a short sleep whenever no message is pending so
    // that the loop does not spin. The deadline keeps the loop itself from running forever.
    while (mController->GetTaskState() != Finished && std::chrono::steady_clock::now() < deadline)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mController->JoinTask();
    EXPECT_EQ(Status(), "Successfully imported as Default preset");
}

// --- Recommendation data ---

TEST_F(SoundDesignExportsTest, TheRecommendationDataListsThePacksPresets)
{
    Store(Record("Pad 1", "Warm"));
    Store(Record("Pad 2", "Warm"));
    const std::string folder = mFolder.Path() + "/dated";
    // The function is called directly here, without the pack export around it, so the test makes
    // the subfolder itself.
    fs::create_directories(folder + "/recommendation");
    mController->mSelectedPack = "Warm";
    EXPECT_TRUE(mController->GenerateRecommendationData(folder));
    EXPECT_EQ(Status(), "Generated 2 / 2 files");
    EXPECT_EQ(Read(folder + "/recommendation/dataset_mfcc.json"), "null");
    // Each line gives bank and name, the product folder, and the path relative to the data root.
    EXPECT_EQ(Read(folder + "/recommendation/Warm_GENERATED.txt"),
              "Warm/Pad 1 - Orvex V3 - Path : Orvex V3/Factory/Warm/Pad 1\n"
              "Warm/Pad 2 - Orvex V3 - Path : Orvex V3/Factory/Warm/Pad 2\n");

    // Deleted so that its absence after the cancelled run means something; the file from the first
    // run would otherwise still be there.
    fs::remove(folder + "/recommendation/Warm_GENERATED.txt");
    mController->RequestCancel();
    EXPECT_FALSE(mController->GenerateRecommendationData(folder));
    EXPECT_EQ(Status(), "Generated 0 / 2 files");
    EXPECT_FALSE(fs::exists(folder + "/recommendation/Warm_GENERATED.txt"));
    // The calls here do not pass through RunTask, so the test takes back the cancelled state
    // itself before the next one.
    mController->SetTaskState(Idle);

    mController->mUseResultList = true;
    // The result list was never filled, so there is nothing to do: 0 of 0 counts as success,
    // whereas the cancelled 0 of 2 did not.
    EXPECT_TRUE(mController->GenerateRecommendationData(folder));
    EXPECT_EQ(Status(), "Generated 0 / 0 files");
}

// --- In-app folder ---

class InAppExportTest : public SoundDesignExportsTest {
protected:
    // The latest dated folder below the pack's folder (two runs within a minute share one).
    std::string DatedFolder(const std::string& packFolder) const
    {
        // The folder names are a date and time with fixed digits, so the greatest text is also the
        // latest. The zip beside the folder is passed over because it is not a directory.
        std::string found;
        for (const auto& entry : fs::directory_iterator(packFolder))
            if (entry.is_directory() && entry.path().string() > found)
                found = entry.path().string();
        return found;
    }
    static std::string ZipListing(const std::string& zip)
    {
        std::string listing;
        // Lists the entry names, one per line. The path goes through ShellWord because a shell
        // reads the command. Errors are dropped, so an unreadable zip gives an empty listing and
        // the searches in it fail.
        const std::string command = "unzip -Z1 " + OrvexTest::ShellWord(zip) + " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (fgets(buffer, sizeof buffer, pipe) != nullptr)
                listing += buffer;
            pclose(pipe);
        }
        return listing;
    }
    // Creates a sample file below the test's own samples folder and returns its full path, ready
    // for the manager's table.
    std::string Sample(const std::string& relative, const std::string& bytes)
    {
        return mFolder.WriteFile("samples/" + relative, bytes);
    }
};

TEST_F(InAppExportTest, APackBecomesADatedFolderWithCopiesTheArchiveAndItsZip)
{
    Store(Record("Sub", "Bass"));
    Store(Record("Wide", "Bass"));
    const std::string first = Sample("Orvex V3/Factory/Bass/kick.wav", "first");
    const std::string second = Sample("Other/kick.wav", "second");
    mManager.samples["Sub"] = {{first, "Factory/Bass/kick.wav", mFolder.Path() + "/samples/Orvex V3"}};
    // Both samples are called kick.wav and end up at the same target; the check below expects the
    // content of the first to stay. The root folder is given once without and once with a closing
    // slash, and both must work.
    mManager.samples["Wide"] = {{second, "User/Bass/kick.wav", mFolder.Path() + "/samples/Orvex V3/"}};
    mController->mSelectedPack = "Bass";
    Run([this] { mController->ExportPackToInAppFormat(); });
    EXPECT_EQ(Status(), "Successfully exported Bass to InApp");
    EXPECT_EQ(mController->GetProgress(), 1.0);

    const std::string packFolder = mHome + "/Desktop//Bass_InApp";
    const std::string dated = DatedFolder(packFolder);
    ASSERT_FALSE(dated.empty());
    EXPECT_TRUE(std::regex_match(fs::path(dated).filename().string(), std::regex("[0-9]{8}_[0-9]{2}h[0-9]{2}")));
    EXPECT_TRUE(fs::is_regular_file(dated + "/presets/orvex/Sub"));
    EXPECT_TRUE(fs::is_regular_file(dated + "/presets/orvex/Wide"));
    EXPECT_EQ(Read(dated + "/samples/orvex/kick.wav"), "first");
    EXPECT_TRUE(fs::is_regular_file(dated + "/Bass.orvexpreset"));
    EXPECT_EQ(Read(dated + "/recommendation/dataset_mfcc.json"), "null");
    // The zip lies next to the dated folder and bears its name. Its entries are relative to the
    // inside of that folder, so the folder's name must not occur in them.
    const std::string listing = ZipListing(dated + ".zip");
    EXPECT_NE(listing.find("presets/orvex/Sub\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Bass.orvexpreset\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("recommendation/Bass_GENERATED.txt\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find(fs::path(dated).filename().string()), std::string::npos) << listing;

    std::vector<PresetData> archived;
    std::vector<PresetDataId> failed;
    // Reads the archive back instead of only checking that it exists: both presets must be in it.
    ASSERT_TRUE(PresetArchiveTransfer::Import(dated + "/Bass.orvexpreset", archived, failed, {},
                                              mFolder.Path() + "/unpacked"));
    EXPECT_EQ(archived.size(), 2U);
}

TEST_F(InAppExportTest, AHostSinglePresetIsArchivedAsItsPartAndAnOutOfCatalogueIdHasNoSlugFolder)
{
    PresetData host = Record("Host", "Bass");
    host.id.instrumentId = 60;
    host.id.mode = 0;
    PresetDataId part = Record("Inner", "Bass").id;
    host.slots = {part};
    host.slotGroups = {{}};
    host.parameters = {{"_Slot1_CUTOFF", 0.25F}};
    const std::string hostPath = Store(host);
    PresetData stranger = Record("Stranger", "Bass");
    stranger.id.instrumentId = 110;
    const std::string strangerPath = PresetPath(stranger);
    // The stranger is written as a file without a row, so no query would find it. Scope and paths
    // are therefore handed to the export directly, the paths through a lookup by preset name.
    std::vector<PresetDataId> scope{host.id, stranger.id};
    std::map<std::string, std::string> paths{{"Host", hostPath}, {"Stranger", strangerPath}};
    fs::create_directories(fs::path(strangerPath).parent_path());
    ASSERT_TRUE(PresetData::WritePresetFile(strangerPath, stranger));
    mController->mSelectedPack = "Bass";
    InAppPackExport(*mController, [&paths](const PresetDataId& id) { return paths[id.name]; }).Export(scope);

    const std::string dated = DatedFolder(mHome + "/Desktop//Bass_InApp");
    // The folder gets the host's file unchanged, byte for byte, while the archive checked below
    // holds the part "Inner" in its place.
    EXPECT_EQ(Read(dated + "/presets/orvex/Host"), Read(hostPath));
    // Id 110 has no entry that could name a subfolder, so the file lies directly in "presets" and
    // not in "presets/orvex".
    EXPECT_TRUE(fs::is_regular_file(dated + "/presets/Stranger"));
    std::vector<PresetData> archived;
    std::vector<PresetDataId> failed;
    ASSERT_TRUE(PresetArchiveTransfer::Import(dated + "/Bass.orvexpreset", archived, failed, {},
                                              mFolder.Path() + "/unpacked"));
    ASSERT_EQ(archived.size(), 2U);
    const auto inner = std::find_if(archived.begin(), archived.end(),
                                    [](const PresetData& record) { return record.id.name == "Inner"; });
    ASSERT_NE(inner, archived.end());
    EXPECT_EQ(inner->id.instrumentId, kOwnId);
}

TEST_F(InAppExportTest, AnOlderFileIsRewrittenInPlaceAndAHostPresetStaysOne)
{
    PresetData host = Record("Host", "Bass");
    host.id.instrumentId = 60;
    host.id.mode = 0;
    host.slots = {Record("Inner", "Bass").id};
    host.slotGroups = {{}};
    const std::string path = Store(host);
    // The stored class version, the digit after the archive header, made 8.
    std::string bytes = Read(path);
    ASSERT_GT(bytes.size(), 32U);
    // Makes sure the byte about to be changed is the expected digit. If the layout of the file
    // ever shifts, the test stops here instead of spoiling some other byte.
    ASSERT_EQ(bytes[31], '7');
    bytes[31] = '8';
    // Opened as binary and truncated, so the file differs from the stored one in this single byte;
    // the temporary stream closes before the export reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    mController->mSelectedPack = "Bass";
    // The pack query asks for this instrument: the host preset is handed over as the scope.
    InAppPackExport(*mController, [&path](const PresetDataId&) { return path; }).Export({host.id});
    // Gathers the first message of each kind, only to explain a failure of the status check that
    // follows.
    std::string entries;
    for (const auto& [kind, list] : mController->ErrorResults().Entries())
        entries += std::to_string(kind) + ": " + list.front().message + "\n";
    EXPECT_EQ(Status(), "Successfully exported Bass to InApp") << entries;
    const std::string rewritten = Read(path);
    ASSERT_GT(rewritten.size(), 32U);
    EXPECT_EQ(rewritten[31], '7');
    PresetData back;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, back, Ondrel::kReadPlain));
    // Rewriting must not turn the host preset into its part, as the archive does: the file keeps
    // id 60 and its own name.
    EXPECT_EQ(back.id.instrumentId, 60);
    EXPECT_EQ(back.id.name, "Host");
}

TEST_F(InAppExportTest, FailuresEndWithTheirMessages)
{
    mController->mSelectedPack = "Bass";
    // No preset: the archive writer refuses the empty list.
    Run([this] { mController->ExportPackToInAppFormat(); });
    EXPECT_EQ(Status(), "Error Bass : Check _CONVERSION_INVALID.txt");
    EXPECT_TRUE(fs::is_directory(DatedFolder(mHome + "/Desktop//Bass_InApp") + "/presets") ||
                fs::is_directory(DatedFolder(mHome + "/Desktop//Bass_InApp")));

    Store(Record("Sub", "Bass"));
    // The row and the preset file are fine and only the sample is missing, which is enough to end
    // the whole export with the sample's path in the message.
    mManager.samples["Sub"] = {{mFolder.Path() + "/samples/none.wav", "Factory/none.wav", mFolder.Path()}};
    Run([this] { mController->ExportPackToInAppFormat(); });
    EXPECT_EQ(Status(), "Error ! The sample " + mFolder.Path() + "/samples/none.wav doesn't exist");
    EXPECT_EQ(mController->GetProgress(), 1.0);

    // Removes the cause of the previous failure, so that the entry added next is the only reason
    // left for this one.
    mManager.samples.clear();
    mController->ErrorResults().AddEntry(43, "left by a validation");
    Run([this] { mController->ExportPackToInAppFormat(); });
    EXPECT_EQ(Status(), "Error Bass : Check _CONVERSION_INVALID.txt");
    const std::string dated = DatedFolder(mHome + "/Desktop//Bass_InApp");
    // An error collected before the export began also makes it fail, and its message is written to
    // the file in the dated folder, after its kind and a colon.
    EXPECT_NE(Read(dated + "/_CONVERSION_INVALID.txt").find(": left by a validation\n"), std::string::npos);

    UseExportFolder(mFolder.Path() + "/missing/deeper");
    Run([this] { mController->ExportPackToInAppFormat(); });
    // Only the beginning of the text is compared; what follows it is printed if the check fails.
    EXPECT_EQ(Status().rfind("Error - ", 0), 0U) << Status();
}

} // namespace
