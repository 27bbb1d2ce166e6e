// The preset selection and preset file commands against a started controller, its preset
// manager and a preset browser over a database of the test's own.
#include "ControllerSetterTestSupport.h"

#include "../../basictools/tests/FileSizeLimit.h"
#include "../../basictools/tests/TemporaryFolder.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "Remote/ConsolePresetCommands.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsolePresetFileCommands.h"
#include "Remote/ConsoleTokens.h"
#include "Remote/ControllerPresetAccess.h"
#include "Remote/RemoteController.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "text/ValidUtf8.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>

namespace {

using namespace Ondrel::WrapperLib;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::PresetBrowserController;
namespace fs = std::filesystem;

class ConsolePresets : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        mController->CreatePresetBrowserController(mFolder.Path() + "/db.db3", {"Orvex V3"}, false);
        // The console as the standalone application asks for it.
        mController->OnStandaloneMessage(2, nullptr);
        ASSERT_NE(mController->GetRemoteConsole(), nullptr);
    }
    PresetBrowserController& Browser() { return *mController->GetPresetManager()->GetPresetBrowserController(); }
    // As the console answers: an exception of a command becomes its reply.
    std::string Run(const std::string& line)
    {
        try {
            return mController->GetRemoteConsole()->ExecuteCommand(line);
        } catch (const std::exception& error) {
            return std::string("Error: ") + error.what();
        }
    }
    // The loads of next and prev end on the message thread.
    bool CurrentBecomes(const std::string& name)
    {
        return DispatchUntil([&] { return CurrentName() == name; });
    }
    // A preset file of this plug-in in a bank folder below the data root, with its row.
    std::string AddPreset(const std::string& name, const std::string& bank, bool factory = false,
                          std::uint32_t instrument = BaseController::kOwnInstrumentId)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.instrumentId = static_cast<int32_t>(instrument);
        record.id.instrumentVersion = "3.0.0.1";
        record.id.type = "Lead";
        record.id.subtype = "Solo Lead";
        record.id.soundDesigner = "Designer"; // the listings join every preset with its designer
        record.id.isFactory = factory;
        const std::string path = mFolder.Path() + "/" + Ondrel::InstrumentCatalogue::GetName(instrument) + "/"
                                 + (factory ? "Factory/" : "User/") + bank + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, record)) << path;
        Browser().UpdatePresetInDatabase(record.id, path, 0, true);
        mRows.push_back({record.id, 0, path});
        return path;
    }
    // The browser's result list shows the presets added so far (no page filters them here).
    void ShowAddedPresets() { Browser().GetModel().ResultRows() = mRows; }
    std::string CurrentName() { return mController->GetPresetManager()->GetCurrentPreset().id.name; }
    // The browser's start has ended its filling and taken the result (which lists what the files hold).
    bool StartsFillingTaken()
    {
        return DispatchUntil([&] {
            return !Browser().IsPopulating() && !Browser().IsAwaitingPopulation() && !Browser().IsRefreshPending();
        });
    }

    TemporaryFolder mFolder;
    std::vector<Ondrel::JuceOndrelLib::PresetResultRow> mRows;
};

TEST_F(ConsolePresets, NextAndPrevWrapAroundTheResultList)
{
    EXPECT_EQ(Run("next"), "Error: failed to load preset: the preset list shows no preset") << "an empty list";
    // That first browse finished the browser's start: its filling's result is taken before the list
    // is set here, so that it does not replace the list while the test walks it.
    ASSERT_TRUE(StartsFillingTaken());
    AddPreset("Alpha", "MyBank");
    AddPreset("Beta", "MyBank");
    AddPreset("Gamma", "MyBank");
    ShowAddedPresets();
    const auto& rows = Browser().GetModel().ResultRows();
    const std::string first = rows.front().identity.name;
    const std::string last = rows.back().identity.name;
    ASSERT_TRUE(Browser().LoadResultRow(static_cast<int>(rows.size()) - 1));
    EXPECT_EQ(Run("next"), "Loaded preset: " + first);
    EXPECT_TRUE(CurrentBecomes(first));
    EXPECT_EQ(Run("prev"), "Loaded preset: " + last);
    EXPECT_TRUE(CurrentBecomes(last));
    EXPECT_EQ(Run("prev"), "Loaded preset: " + rows[1].identity.name);

    mRows.resize(1);
    ShowAddedPresets();
    EXPECT_EQ(Run("next"), "Loaded preset: " + first) << "one row reloads it";
    EXPECT_EQ(Run("prev"), "Loaded preset: " + first);
    Browser().GetModel().ResultRows().front().filePath.clear();
    EXPECT_EQ(Run("next"), "Error: failed to load preset: its row in the list names no file") << "a row without file";
}

TEST_F(ConsolePresets, LoadFindsOnePresetByNameBankAndInstrument)
{
    const std::string mine = AddPreset("Twin", "MyBank");
    const std::string other = AddPreset("Twin", "OtherBank");
    AddPreset("Solo", "MyBank");
    const struct {
        std::string line;
        std::string reply;
        std::string loaded; // the current preset's name afterwards, when it changes
    } cases[] = {
        {"load a b c d", "Error: incorrect number of arguments in command 'load'.\nusage: load preset [bank] [instrument] :", ""},
        {"load", "Error: incorrect number of arguments in command 'load'.\nusage: load preset [bank] [instrument] :", ""},
        {"load Nothing", "Error: preset not found.", ""},
        {"load Twin NoSuchBank", "Error: unknown bank NoSuchBank", ""},
        {"load Twin \"\" Nonesuch", "Error: unknown instrument Nonesuch", ""},
        {"load Twin \"\" " + std::string(300, 'x'), "Error: unknown instrument " + std::string(300, 'x'), ""},
        {"load " + std::string(300, 'x'), "Error: preset not found.", ""},
        {"load Solo \"\"", "", "Solo"},
        {"load Twin MyBank", "", "Twin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line), c.reply) << c.line.substr(0, 40);
        if (!c.loaded.empty()) {
            EXPECT_EQ(CurrentName(), c.loaded) << c.line;
        }
    }
    const std::string ambiguous = Run("load Twin");
    EXPECT_EQ(ambiguous.rfind("Error: ambiguous preset. Could be:\n", 0), 0u) << ambiguous;
    EXPECT_NE(ambiguous.find(Ondrel::NormalizePresetPath(mine, true)), std::string::npos) << ambiguous;
    EXPECT_NE(ambiguous.find(Ondrel::NormalizePresetPath(other, true)), std::string::npos) << ambiguous;
    EXPECT_EQ(ambiguous.back() == '\n', false) << "no final line feed";
}

// A preset the database lists whose file no longer reads: the console says the load failed, and why.
TEST_F(ConsolePresets, ALoadThatDidNotHappenIsAnError)
{
    ASSERT_EQ(Run("load Base"), "Error: preset not found.");
    AddPreset("Base", "MyBank");
    ASSERT_EQ(Run("load Base"), "");
    const std::string broken = AddPreset("Broken", "MyBank");
    std::ofstream(broken, std::ios::trunc) << "not a preset";
    EXPECT_EQ(Run("load Broken"), "Error: failed to load preset: " + broken + " is not a preset file this version can read");
    std::filesystem::remove(broken);
    EXPECT_EQ(Run("load Broken"), "Error: failed to load preset: " + broken + " does not exist");
    EXPECT_EQ(CurrentName(), "Base");
}

TEST_F(ConsolePresets, APartTakesNoPresetOfThePresetLibraryHost)
{
    const std::string host = Ondrel::InstrumentCatalogue::PresetLibraryHostName;
    const std::uint32_t hostId = Ondrel::InstrumentCatalogue::kPolyvaneId;
    // The browser lists the host's presets beside the plug-in's.
    Browser().GetModel().InstrumentKeys().push_back(std::to_string(hostId));
    AddPreset("Layered", "HostBank", false, hostId);
    EXPECT_EQ(Run("load1 Layered"), "Error: can't load an " + host + " preset in a part.");
    EXPECT_EQ(Run("load2 Layered HostBank"), "Error: can't load an " + host + " preset in a part.");
    EXPECT_NE(Run("load Layered"), "Error: can't load an " + host + " preset in a part.") << "the main slot may";
}

TEST_F(ConsolePresets, AnEmptyReferenceIsAskedForInAPartOnly)
{
    AddPreset("Solo", "MyBank");
    EXPECT_EQ(Run("load1 \"\""), "") << "whatever the browser makes of it";
    EXPECT_EQ(Run("load2 \"\" \"\" \"\""), "");
    EXPECT_EQ(Run("load \"\""), "Error: preset not found.") << "the main slot is never emptied";
}

TEST_F(ConsolePresets, ListingsAndCompletionComeFromTheDatabase)
{
    AddPreset("Saw Lead", "MyBank");
    AddPreset("Saw Bass", "Factory", true);
    AddPreset("Pad", "OtherBank");
    const std::string fullName = Browser().GetInstrumentNames().front();
    const auto line = [&fullName](const std::string& name, const std::string& bank) {
        return "\"" + name + "\" \"" + bank + "\" \"" + fullName + "\"\n";
    };
    const std::string factory = Run("list factory_only");
    EXPECT_EQ(factory, line("Saw Bass", "Factory"));
    const std::string all = Run("list something");
    for (const std::string& expected : {line("Saw Lead", "MyBank"), line("Saw Bass", "Factory"), line("Pad", "OtherBank")})
        EXPECT_NE(all.find(expected), std::string::npos) << all;
    EXPECT_EQ(Run("list_presets user MyBank"), line("Saw Lead", "MyBank"));
    EXPECT_EQ(Run("list_presets all OtherBank"), line("Pad", "OtherBank"));
    EXPECT_EQ(Run("list_presets all \"\" Nonesuch"), "Could not find instrument Nonesuch");
    EXPECT_EQ(Run("list_presets all \"\" " + Ondrel::InstrumentCatalogue::GetName(BaseController::kOwnInstrumentId)), all);

    EXPECT_EQ(Run("load Saw --complete 1"), "Saw Bass\nSaw Lead");
    EXPECT_EQ(Run("load Saw MyB --complete 2"), "MyBank");
    EXPECT_EQ(Run("load Zzz --complete 1"), "");
}

TEST_F(ConsolePresets, GetPresetNamesTheCurrentPresetAndItsParts)
{
    mController->GetPresetManager()->GetCurrentPreset().id.name = "Classic Road";
    mController->GetPresetManager()->GetCurrentPreset().id.bank = "Factory";
    mController->GetPresetManager()->GetCurrentPreset().slots.clear();
    EXPECT_EQ(Run("get_preset"), "Classic Road\nFactory");
    EXPECT_EQ(Run("get_preset2"), "");
    EXPECT_EQ(Run("get_preset x"), "Error: You don't need to provide arguments to this command.\n");
    Ondrel::PresetDataId part;
    part.name = "Low Part";
    part.bank = "MyBank";
    mController->GetPresetManager()->GetCurrentPreset().slots = {Ondrel::PresetDataId(), part};
    EXPECT_EQ(Run("get_preset2"), "Low Part\nMyBank");
    EXPECT_EQ(Run("is_loading_preset"), "false");
    mController->SetPresetLoadingFlag(true);
    EXPECT_EQ(Run("is_loading_preset"), "true");
    mController->SetPresetLoadingFlag(false);
    mController->SetEngineChangePending(0, 1, true);
    EXPECT_EQ(Run("is_loading_preset"), "true") << "a part still waits for its engine";
    mController->SetEngineChangePending(0, 1, false);
}

TEST_F(ConsolePresets, SmoothTransitionsSwitchTheProcessorHostsMode)
{
    PlugInsManager* host = mController->GetAudioPath() != nullptr ? mController->GetAudioPath()->Manager() : nullptr;
    ASSERT_NE(host, nullptr);
    host->SetTransitionKind(7);
    EXPECT_EQ(Run("smooth_preset_transition ON"), "Error: invalid parameter, please use 'on' or 'off'");
    EXPECT_EQ(host->GetTransitionKind(), 7u) << "a refused argument changes nothing";
    EXPECT_EQ(Run("smooth_preset_transition on"), "Successfully enabled smooth preset transition");
    EXPECT_EQ(host->GetTransitionKind(), ConsolePresetCommands::kDefaultTransitionKind);
    EXPECT_EQ(Run("smooth_preset_transition off"), "Successfully disabled smooth preset transition");
    EXPECT_EQ(host->GetTransitionKind(), 0u);
}

TEST_F(ConsolePresets, WithoutABrowserTheCommandsSaySo)
{
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    for (const char* line : {"next", "load X", "list", "list_presets", "import /a/b.bin", "export B /a/b", "save", "deletebank B"})
        EXPECT_EQ(Run(line), "Error: The preset Browser Controller hasn't been created yet") << line;
    EXPECT_EQ(Run("load X --complete 1"), "Error: The preset Browser Controller hasn't been created yet")
        << "the console turns the exception into the reply";
}

TEST_F(ConsolePresets, WithoutTheBrowserTheCommandsThatNeedItSaySo)
{
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    for (const char* line : {"next", "prev", "load Alpha", "list", "list_presets all"})
        EXPECT_EQ(Run(line), "Error: The preset Browser Controller hasn't been created yet") << line;
}

TEST_F(ConsolePresets, ImportReadsArchivesAndRefusesWhatIsNoFile)
{
    const std::string usage = "Error: incorrect number of arguments in command 'import'.\nusage:\nimport path_to_file :";
    EXPECT_EQ(Run("import"), usage);
    EXPECT_EQ(Run("import a b"), usage);
    // What the file is decides how it is read: a name that does not say is refused, and why.
    const std::string unnamed = mFolder.WriteFile("noextension", "");
    for (const std::string& path : {unnamed, mFolder.Path() + "/dotted.folder/noextension", mFolder.Path() + "/.hidden"})
        EXPECT_EQ(Run("import " + path), "Error: Couldn't import " + path + ": its name has no extension, which tells what "
                  "the file holds (.syx a SysEx dump, .oplst a playlist, any other a preset or bank archive such as .vanx)");
    EXPECT_EQ(Run("import \"\""), "Error: no file to import: the path is empty");
    // A SysEx dump that is not converted says why, as the panel's import does.
    const std::string missing = mFolder.Path() + "/missing.syx";
    EXPECT_EQ(Run("import " + missing), "Error: The Sysex file could not be converted: " + missing + " does not exist.");
    const std::string sysex = mFolder.WriteFile("bank.SYX", "\xF0\x01\xF7");
    EXPECT_EQ(Run("import " + sysex),
              "Error: The Sysex file could not be converted: this instrument has no reader of SysEx dumps.")
        << "nothing converts SysEx here";
    const std::string broken = mFolder.WriteFile("broken.vanx", "not an archive");
    EXPECT_EQ(Run("import " + broken), "Error: An error occurred while importing " + broken + ": it holds no preset");
    EXPECT_EQ(Run("import /dev/zero.x"),
              "Error: An error occurred while importing /dev/zero.x: /dev/zero.x does not exist");
    // A device never ends: it is refused without being read. The link lies outside the
    // browser's data root, which its database population walks (links followed).
    const TemporaryFolder outside;
    const std::string devices = outside.Path() + "/devices.d";
    fs::create_directory_symlink("/dev", devices);
    EXPECT_EQ(Run("import " + devices),
              "Error: An error occurred while importing " + devices + ": " + devices + " is not a regular file");

    // An archive of the plug-in's own export comes back as presets of the database.
    AddPreset("Exported", "ArchiveBank");
    const std::string archive = mFolder.Path() + "/bank.vanx";
    ASSERT_EQ(Run("export ArchiveBank " + archive), "Export ok !");
    EXPECT_EQ(Run("deletebank ArchiveBank"), "Deleted bank ArchiveBank");
    EXPECT_EQ(Run("import " + archive), "");
    EXPECT_NE(Run("list_presets user").find("\"Exported\""), std::string::npos) << Run("list_presets user");
}

// A playlist import the console cannot run now, or cannot wait for, says why: another import (the
// panel's) is under way, or its own import is past the console's limit (a short one here, with the
// import held at its first step until the console has answered). Either import goes on, and once it
// has ended the browser's own timer lists its playlist, as the answer promised.
TEST_F(ConsolePresets, APlaylistImportThatCannotRunNowSaysWhy)
{
    auto* playlists = dynamic_cast<Ondrel::JuceOndrelLib::PlaylistController*>(Browser().GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    std::string name = "Live";
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false, {AddPreset("Opener", "Stage")})) << error;
    const std::string archive = mFolder.Path() + "/Live.oplst";
    ASSERT_TRUE(playlists->Export("Live", archive, "Live")) << playlists->GetLastExportFailure();
    // The console's file commands as the remote console has them, with a short limit of their own.
    constexpr std::chrono::seconds kShortLimit{2};
    ConsoleCommandTable table;
    ControllerPresetAccess access(*mController, *mController->GetRemoteConsole());
    ConsolePresetFileCommands commands(table, access, kShortLimit);
    const struct {
        const char* name;
        bool panelImportsFirst;
        std::string answer;
    } cases[] = {
        {"another import under way", true,
         "Error: Couldn't import playlist: " + archive +
             ": another playlist import is under way; import it again once that one has ended"},
        {"past the console's limit", false,
         "Error: Couldn't import playlist now: " + archive + ": the import did not end within " +
             std::to_string(kShortLimit.count()) + " seconds; it goes on, and the playlist is listed once it has ended"},
    };
    for (const auto& [name, panelImportsFirst, answer] : cases) {
        SCOPED_TRACE(name);
        // The import under way held at its first step until the console has answered.
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        std::promise<void> held;
        std::atomic<bool> told{false};
        playlists->SetImportStepHook([&, released](const std::atomic<bool>& cancelled) {
            if (!told.exchange(true))
                held.set_value();
            while (!cancelled && released.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            }
        });
        const std::future<void> heldNow = held.get_future();
        if (panelImportsFirst) {
            ASSERT_TRUE(playlists->Import(archive, nullptr));
            ASSERT_EQ(heldNow.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        }
        const std::vector<std::string> before = playlists->GetPlaylistNames();
        EXPECT_EQ(commands.ImportFile(ConsoleTokens({"import", archive})), answer);
        EXPECT_TRUE(playlists->IsImporting()) << "the import did not go on";
        release.set_value();
        // Ended and collected by the browser's timer, not by the test.
        EXPECT_TRUE(DispatchUntil([&] { return !playlists->IsImporting(); }));
        playlists->SetImportStepHook(nullptr);
        const std::string imported = playlists->GetImportedName();
        const std::vector<std::string> after = playlists->GetPlaylistNames();
        EXPECT_FALSE(imported.empty()) << playlists->GetLastImportFailure();
        EXPECT_EQ(std::count(before.begin(), before.end(), imported), 0);
        EXPECT_EQ(std::count(after.begin(), after.end(), imported), 1) << imported << " is not listed";
    }
}

TEST_F(ConsolePresets, ExportWritesABankOnceAndNeverOverAFile)
{
    AddPreset("One", "MyBank");
    AddPreset("Two", "MyBank");
    EXPECT_EQ(Run("export MyBank"), "Error: incorrect number of arguments in command 'export'.\nusage:\nexport bank_name path_to_file :");
    const std::string path = mFolder.Path() + "/out.vanx";
    EXPECT_EQ(Run("export MyBank " + path), "Export ok !");
    EXPECT_TRUE(mLog.Contains("Exporting bank MyBank with 2 presets to -> " + path));
    EXPECT_TRUE(fs::is_regular_file(path));
    const std::string again = Run("export MyBank " + path);
    EXPECT_EQ(again.rfind("Error : Something went wrong during the export of bank MyBank : ", 0), 0u) << again;
    EXPECT_NE(again.find("This file is already existing, delete it before exporting: " + path), std::string::npos) << again;
    EXPECT_EQ(Run("export MyBank relative.vanx"),
        "Error : Something went wrong during the export of bank MyBank : the path must be absolute: relative.vanx");
    EXPECT_FALSE(fs::exists("relative.vanx"));
}

// The disk fills while a bank is exported: the reply names the reason (it said "Cannot export an
// empty preset list" of a bank of presets) and nothing is left at the path, not even a part.
TEST_F(ConsolePresets, AnExportOnAFullDiskTellsWhyAndLeavesNoFileBehind)
{
    for (int i = 0; i < 20; ++i)
        AddPreset("Preset " + std::to_string(i), "FullBank");
    const std::string path = mFolder.Path() + "/full.vanx";
    std::string reply;
    {
        const FileSizeLimit limit(256);
        ASSERT_TRUE(limit.Active());
        reply = Run("export FullBank " + path);
    }
    EXPECT_EQ(reply.rfind("Error : Something went wrong during the export of bank FullBank : ", 0), 0u) << reply;
    EXPECT_NE(reply.find("File too large"), std::string::npos) << reply;
    EXPECT_TRUE(mLog.Contains("Exporting bank FullBank with 20 presets to -> " + path)) << reply;
    for (const auto& entry : fs::directory_iterator(mFolder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("full.vanx"), std::string::npos) << entry.path();
}

// A bank with nothing to export says why, as the panel's export does: it does not exist (another
// instance deleted it), it holds no preset (its last one deleted), or none of its presets could be
// read. Nothing is written at the path.
TEST_F(ConsolePresets, AnExportWithNothingToExportSaysWhy)
{
    // Its last preset deleted by another instance: the bank's row stays until the next filling.
    Browser().FinishInitialization();
    ASSERT_TRUE(StartsFillingTaken());
    const std::string only = AddPreset("Only", "EmptiedBank");
    ASSERT_EQ(Browser().GetModel().GetDatabase().execute("DELETE FROM Preset_Id WHERE name = 'Only'"), 0);
    fs::remove(only);
    const std::string unread = AddPreset("Unread", "UnreadBank");
    std::ofstream(unread, std::ios::trunc) << "not a preset";
    const struct {
        std::string bank;
        std::string why;
    } cases[] = {
        {"NoSuchBank", "the bank does not exist"},
        {"EmptiedBank", "the bank holds no preset"},
        {"UnreadBank", "none of the 1 presets of the bank could be read: Unread (" + unread +
                           " is not a preset file this version can read)"},
    };
    for (const auto& [bank, why] : cases) {
        SCOPED_TRACE(bank);
        const std::string path = mFolder.Path() + "/" + bank + ".vanx";
        EXPECT_EQ(Run("export " + bank + " " + path),
                  "Error : Something went wrong during the export of bank " + bank + " : " + why);
        EXPECT_FALSE(fs::exists(path));
    }
}

// A playlist import that fails says why, whatever step it fails at: the archive is none, holds a
// playlist of another instrument, or an older kind of playlist whose list cannot be read.
TEST_F(ConsolePresets, APlaylistImportThatFailsSaysWhy)
{
    const std::string none = mFolder.WriteFile("None.oplst", "not a playlist archive");
    const auto archive = [&](const std::string& name, const std::string& entry, const std::string& text) {
        const std::string path = mFolder.Path() + "/" + name + ".oplst";
        juce::ZipFile::Builder builder;
        builder.addEntry(new juce::MemoryInputStream(text.data(), text.size(), true), 1, juce::String(entry),
                         juce::Time::getCurrentTime());
        juce::FileOutputStream out{juce::File(path)};
        EXPECT_TRUE(out.openedOk() && builder.writeToStream(out, nullptr)) << path;
        return path;
    };
    const std::string foreign = archive(
        "Foreign", "Foreign/Foreign.json", R"({"version":2,"name":"Foreign","instrument":"Another One","songs":[]})");
    const std::string older = archive("Older", "Older.oplst/Playlist/plugin.concert.xml", "no list of playlists");
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {none, "incorrect file format"},
        {foreign, "its playlist file Foreign/Foreign.json is a playlist of another instrument"},
        {older, "its playlist file plugin.concert.xml lists no playlist that can be read"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        const std::string answer = Run("import " + path);
        EXPECT_EQ(answer.rfind("Error: Couldn't import playlist: " + path + ": ", 0), 0u) << answer;
        EXPECT_NE(answer.find(why), std::string::npos) << answer;
    }
}

TEST_F(ConsolePresets, SavesStayInsideThePresetFoldersAndReplaceOnlyPresets)
{
    EXPECT_EQ(Run("saveas Bank"), "Error: incorrect number of arguments in command 'saveas'.\nusage: saveas bank instrument");
    AddPreset("Base", "MyBank", true);
    ASSERT_EQ(Run("load Base"), "");
    EXPECT_EQ(Run("saveas \"Vintage Factory\" \"So Warm, Much Age\""), "saved");
    EXPECT_NE(Run("list_presets user \"Vintage Factory\"").find("\"So Warm, Much Age\""), std::string::npos);
    // A name refused says why, in the save dialog's words where it has them.
    const struct {
        std::string line;
        std::string why;
    } refused[] = {
        {"saveas .. Escape", "This bank name cannot start or end with a dot."},
        {"saveas Bank ../../Escape", "This preset name cannot start or end with a dot."},
        {"saveas Bank Es/../../cape", "This preset name cannot hold a slash or a backslash."},
        {"saveas Bank a/b", "This preset name cannot hold a slash or a backslash."},
        {"saveas \"\" Name", "This bank name cannot be empty."},
        {"saveas Factory Name", "Factory is a reserved bank name"},
        {"saveas Bank " + std::string(ConsolePresetFileCommands::kMaxNameLength + 1, 'n'),
         "This preset name is longer than 256 bytes."},
    };
    for (const auto& [line, why] : refused)
        EXPECT_EQ(Run(line), "Error: could not save the preset: " + why) << line;

    EXPECT_EQ(Run("saveto"), "Error: missing argument for command 'saveto'.\nusage: saveto filepath");
    const std::string path = mFolder.Path() + "/extracted";
    EXPECT_EQ(Run("saveto " + path), "");
    PresetData written;
    EXPECT_TRUE(PresetData::ReadPresetFile(path, written, Ondrel::kReadPlain));
    EXPECT_EQ(Run("saveto " + path), "") << "a preset file is replaced";
    const std::string precious = mFolder.WriteFile("notes.txt", "keep me");
    EXPECT_EQ(Run("saveto " + precious),
              "Error: could not write " + precious + ": it is no preset file, and only a preset file is replaced");
    std::ifstream kept(precious);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    // The reason comes with it.
    EXPECT_EQ(Run("saveto " + precious + "/below"),
              "Error: could not write " + precious + "/below: " + precious + ": Not a directory");

    EXPECT_EQ(Run("deletebank NoSuchBank"), "Deleted bank NoSuchBank");
    EXPECT_EQ(Run("deletebank Factory"), "Error: could not delete bank Factory: the factory bank cannot be deleted");
    EXPECT_EQ(Run("deletebank"), "Error: incorrect number of arguments in command 'deletebank'.\n");
    // Nothing is saved over a factory preset, and the answer says so, naming the preset that stays the
    // current one after a saveas.
    EXPECT_EQ(Run("save"), "Error: could not save the preset: the current preset Base of the bank MyBank is a factory "
                           "preset, which is not saved over; save it under a name with saveas bank name");
}

// Paths relative to wherever the host runs, bank names the browser refuses and names that are
// not valid UTF-8 are refused, and the reply says so.
TEST_F(ConsolePresets, FileCommandsRefuseRelativePathsAndNamesTheBrowserRefuses)
{
    AddPreset("Base", "MyBank", true);
    ASSERT_EQ(Run("load Base"), "");
    for (const std::string path : {"relative/path", "p", "./here.vanx", "../up"}) {
        EXPECT_EQ(Run("saveto " + path), "Error: could not write " + path + ": the path must be absolute");
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    EXPECT_EQ(Run("import relative.vanx"), "Error: An error occurred while importing relative.vanx: the path must be absolute");

    for (const std::string bank : {"..", ".", "a/b", "/", "\xC3\x28"})
        EXPECT_EQ(Run("deletebank \"" + bank + "\""),
            "Error: could not delete bank " + StringUtils::ValidUtf8(bank) + ": not a bank name") << bank;
    EXPECT_EQ(Run("deletebank MyBank"), "Deleted bank MyBank");

    for (const auto& [line, kind] : {std::pair{"saveas Bank \xC3\x28", "preset"}, std::pair{"saveas \xFF\xFE Name", "bank"},
                                     std::pair{"saveas Bank Na\xE2\x82me", "preset"}})
        EXPECT_EQ(Run(line), "Error: could not save the preset: This " + std::string(kind) + " name is not valid UTF-8.")
            << line;
}

} // namespace
