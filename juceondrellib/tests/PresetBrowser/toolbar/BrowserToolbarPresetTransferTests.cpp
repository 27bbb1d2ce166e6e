// The preset toolbar's exports (the current preset, a bank) and its import
// of preset archives, playlist archives and Sysex files, with the file
// dialog replaced: the names it proposes, the wait and outcome messages, the
// archives written and read back, and what an import selects and loads.
#include "ToolbarTestSupport.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "Utils/FileDialogRunner.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace OrvexTest;
using namespace OrvexTest::ToolbarTesting;
using OJ::BrowserToolbarPreset;
using OJ::FileDialogRunner;
using Ondrel::PresetArchiveTransfer;

// Records the dialogs asked for; answers them with the queued files, or
// holds the callback to answer later.
class DialogRecorder {
public:
    // The lambda stands in for the real file dialog: nothing is shown, the request is kept for the
    // test to inspect and the callback is parked in mHeld. Only one callback is held, so a second
    // request made before the first is answered replaces it, while both requests stay in the
    // vector in the order asked.
    DialogRecorder()
        : mScope([this](const FileDialogRunner::Request& request, FileDialogRunner::Callback done) {
              requests.push_back(request);
              mHeld = std::move(done);
          })
    {
    }
    // Plays the user's choice by running the parked callback synchronously, so whatever the
    // toolbar does in that callback has happened when this returns. The paths are taken as UTF-8,
    // because juce::String's plain char constructor expects ASCII.
    void Answer(const std::vector<std::string>& paths)
    {
        juce::Array<juce::File> files;
        for (const std::string& path : paths)
            files.add(juce::File(juce::String::fromUTF8(path.c_str())));
        // An ASSERT in a helper leaves only the helper: the calling test goes on after this
        // failure. It also catches a second Answer to the same dialog, since the callback is used
        // up by the first.
        ASSERT_TRUE(mHeld) << "no dialog open";
        // The callback is moved out and mHeld emptied before the call, because the callback may
        // itself open another dialog and park a new one in mHeld. Clearing afterwards would throw
        // that one away. The explicit nullptr is needed since a moved-from std::function is left
        // in an unspecified state.
        FileDialogRunner::Callback done = std::move(mHeld);
        mHeld = nullptr;
        done(files);
    }
    // A dismissed dialog is told to the toolbar as an answer with no files.
    void Cancel() { Answer({}); }
    std::vector<FileDialogRunner::Request> requests;

private:
    // Declared before mScope, as requests is, so that both exist when the scope receives a lambda
    // that captures this, and both outlive the scope on destruction.
    FileDialogRunner::Callback mHeld;
    FileDialogRunner::ScopedShower mScope;
};

// A page that announces the imported bank through its two named signals.
class SignalPage : public FakePage, public OJ::DeclarativeUI::SmartComponent {
public:
    SignalPage() : SmartComponent("page")
    {
        // Both signals take one string, and their members are declared with the matching
        // signature. A test that watches them has to name the same argument type, const
        // std::string&, as its template argument.
        RegisterSignal("SetBankName", OJ::DeclarativeUI::e_void_string, &mBankName);
        RegisterSignal("SetBankImage", OJ::DeclarativeUI::e_void_string, &mBankImage);
    }
    OJ::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override
    {
        // The qualified name calls the base's version directly; an unqualified call would come
        // back into this override without end.
        return FakePage::FindComponent(name);
    }

private:
    OJ::DeclarativeUI::NamedSignal<void(const std::string&)> mBankName;
    OJ::DeclarativeUI::NamedSignal<void(const std::string&)> mBankImage;
};

// A toolbar whose archive writer fails without a message.
class SilentFailureToolbar : public BrowserToolbarPreset {
public:
    using BrowserToolbarPreset::BrowserToolbarPreset;

protected:
    // Ignores the path and the presets, so nothing reaches the disk. A failed result with no text
    // makes the toolbar fall back on its own wording, which differs between a preset and a bank.
    PresetArchiveTransfer::ExportResult WriteArchive(const std::string&, std::vector<PresetData>) override
    {
        return {false, ""};
    }
};

// Adds an output folder, archive helpers and the dialog recorder to the toolbar fixture. A test
// usually builds a toolbar, starts an export or import, answers the recorded dialog, then reads
// the message popup and the files. The recorder is a member, so the dialog is replaced for the
// whole test, including for toolbars a test makes itself.
class TransferTest : public ToolbarFixture {
protected:
    TransferTest()
    {
        // The folder has to exist before any export: the toolbar reports a missing target folder
        // as an error and does not create it.
        std::filesystem::create_directories(Out());
        // The banks' pictures stay in the test's folder.
        PresetArchiveTransfer::SetPacksImagesFolder(mFolder.Path() + "/packs");
    }
    // The pictures folder is set through a static function and would outlast this test, so it is
    // set back here before the next test starts.
    ~TransferTest() override { PresetArchiveTransfer::SetPacksImagesFolder(""); }
    std::string Out() const { return mFolder.Path() + "/out"; }
    // An archive of named presets of instrument `instrument` in `bank`.
    std::string WriteArchive(const std::string& file, const Strings& names, int instrument = 5,
                             const std::string& bank = "Imported")
    {
        // The presets differ in name only; bank, instrument and type are shared. With the default
        // instrument 5, the one the toolbar's own file names are built from, an archive of a
        // single preset is loaded after its import; with another number it is only stored.
        std::vector<PresetData> presets;
        for (const std::string& name : names) {
            PresetData record;
            record.id.name = name;
            record.id.bank = bank;
            record.id.instrumentId = instrument;
            record.id.type = "Lead";
            presets.push_back(record);
        }
        const std::string path = Out() + "/" + file;
        // A failed export marks the test as failed but still returns the path, so the import that
        // follows will usually fail too. The first failure in the output is the one to look at.
        EXPECT_TRUE(PresetArchiveTransfer::Export(path, presets, nullptr).success);
        return path;
    }
    // Reads an archive back through the import code itself, so a non-empty result proves that a
    // real archive was written and not merely some file. The ids gathered in failed are not looked
    // at; callers judge by the number or the names of the records returned.
    std::vector<PresetData> ReadArchive(const std::string& path)
    {
        std::vector<PresetData> records;
        std::vector<PresetDataId> failed;
        EXPECT_TRUE(PresetArchiveTransfer::Import(mManager, path, records, failed));
        return records;
    }
    std::string MessageText() { return Message().GetMessageComponent()->GetText(); }
    std::string TitleText() { return Message().GetTitleComponent()->GetText(); }
    DialogRecorder mDialogs;
};

// One naming scheme for the preset and the bank archives: the instrument's full name, the kind, the
// name and the time; the preset's own instrument ids change nothing; the toolbar's preset extension
// ends both names.
TEST_F(TransferTest, PresetAndBankExportsShareOneNamingScheme)
{
    // The expected prefix is computed from the catalogue instead of being written out, so a
    // renamed instrument does not break the test.
    const std::string own = Ondrel::InstrumentCatalogue::GetFullName(5, true);
    {
        BrowserToolbarPreset& toolbar = Build();
        // juce::Time counts months from 0, so (2024, 0, 31, 14, 5) is 31 January 2024, 14:05, and
        // appears as 20240131_14h05. The preset name takes its time from this clock; the bank name
        // is given its time as an argument, which is why 9:05 there yields 09h05 with a leading
        // zero.
        toolbar.SetClock([] { return juce::Time(2024, 0, 31, 14, 5); });
        EXPECT_EQ(toolbar.PresetExportFileName(mManager.GetCurrentPreset()), own + "_Preset_Alpha_20240131_14h05");
        EXPECT_EQ(toolbar.BankExportFileName("Pads", juce::Time(2024, 0, 31, 9, 5)), own + "_Bank_Pads_20240131_09h05");
        struct Case {
            int instrument;
            int mode;
            int part1;
            int part2;
            size_t slots;
        };
        // Each row varies what could be mistaken for the naming instrument: a foreign id, a mode
        // with two part ids, the same parts in another mode, and one or two filled slots. All five
        // must still give the name of instrument 5.
        const Case cases[] = {{105, 0, 0, 0, 0}, {60, 1, 3, 4, 0}, {60, 0, 3, 4, 0}, {50, 0, 0, 0, 1}, {50, 0, 0, 0, 2}};
        for (const Case& c : cases) {
            PresetData preset;
            preset.id.name = "P";
            preset.id.instrumentId = c.instrument;
            preset.id.mode = c.mode;
            preset.id.instrumentPart1 = c.part1;
            preset.id.instrumentPart2 = c.part2;
            // Slots are appended with an instrument id of their own, 4, which must not show up in
            // the file name either.
            for (size_t slot = 0; slot < c.slots; ++slot)
                preset.slots.emplace_back().instrumentId = 4;
            EXPECT_EQ(toolbar.PresetExportFileName(preset), own + "_Preset_P_20240131_14h05")
                << c.instrument << " mode " << c.mode;
        }
    }
}

TEST_F(TransferTest, ExportsCarryThePresetExtensionTheImportChooserOffers)
{
    // The extension comes from an attribute of the toolbar's XML, written without a dot. Without
    // that attribute the same calls give names that end in the time.
    BrowserToolbarPreset& toolbar =
        Build("", ToolbarXml("", "browser_toolbar_preset", "extension=\"orvexpreset\""));
    toolbar.SetClock([] { return juce::Time(2024, 0, 31, 14, 5); });
    const std::string own = Ondrel::InstrumentCatalogue::GetFullName(5, true);
    EXPECT_EQ(toolbar.PresetExportFileName(mManager.GetCurrentPreset()),
              own + "_Preset_Alpha_20240131_14h05.orvexpreset");
    EXPECT_EQ(toolbar.BankExportFileName("Pads", juce::Time(2024, 0, 31, 9, 5)),
              own + "_Bank_Pads_20240131_09h05.orvexpreset");
    toolbar.SetExportFolder(juce::File(Out()));
    toolbar.onExportPreset();
    // Exactly one dialog, since asking for file names alone opens none. Its filter is built from
    // the same extension, here "*.orvexpreset".
    ASSERT_EQ(mDialogs.requests.size(), 1u);
    EXPECT_EQ(mDialogs.requests[0].patterns, "*.orvexpreset");
    // A name typed without the extension gets it; one typed with it keeps it alone.
    mDialogs.Answer({Out() + "/typed"});
    EXPECT_TRUE(std::filesystem::exists(Out() + "/typed.orvexpreset"));
    // The bare name must be absent: the extension is added before writing, not by a copy or a
    // second file.
    EXPECT_FALSE(std::filesystem::exists(Out() + "/typed"));
    EXPECT_EQ(MessageText(), "The preset \"Alpha\" was exported to " + Out() + "/typed.orvexpreset.");
    // The bank export takes the other path through the rule: the answer already ends in the
    // extension, so it is used unchanged and must not become "bank.orvexpreset.orvexpreset".
    toolbar.onExportPack("Mine");
    mDialogs.Answer({Out() + "/bank.orvexpreset"});
    EXPECT_TRUE(std::filesystem::exists(Out() + "/bank.orvexpreset"));
    EXPECT_FALSE(std::filesystem::exists(Out() + "/bank.orvexpreset.orvexpreset"));
    EXPECT_EQ(MessageText(), "The bank \"Mine\" was exported to " + Out() + "/bank.orvexpreset.");
}

// A name typed without the extension names another file than the chooser asked about: when that file
// exists, the export asks first; Cancel leaves it as it was, Overwrite writes it and tells so. A name
// typed with the extension was the chooser's to ask about and is written at once.
TEST_F(TransferTest, AnExportAsksBeforeOverwritingTheFileItsExtensionNames)
{
    BrowserToolbarPreset& toolbar =
        Build("", ToolbarXml("", "browser_toolbar_preset", "extension=\"orvexpreset\""));
    toolbar.SetExportFolder(juce::File(Out()));
    // The preset and the bank export run through the same steps and differ only in the call that
    // starts them, the subject of the outcome message and the popup's title.
    struct Case {
        std::string what;
        std::function<void()> start;
        std::string title;
    };
    const Case cases[] = {{"The preset \"Alpha\"", [&] { toolbar.onExportPreset(); }, "Export Preset"},
                          {"The bank \"Mine\"", [&] { toolbar.onExportPack("Mine"); }, "Export Bank"}};
    // The tests type "kept" and expect questions about "kept.orvexpreset", the name with the
    // extension added.
    const std::string kept = Out() + "/kept.orvexpreset";
    // Opens the file anew at each call, so every comparison sees what is on disk at that moment.
    const auto contents = [&] {
        std::ifstream file(kept, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    for (const Case& c : cases) {
        // Seeded again for each case, because the case before has left a real archive here. The
        // stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the export looks for the file.
        std::ofstream(kept, std::ios::binary) << "earlier";
        c.start();
        mDialogs.Answer({Out() + "/kept"});
        EXPECT_EQ(contents(), "earlier") << c.title << ": written before asking";
        EXPECT_TRUE(Message().isVisible()) << c.title;
        EXPECT_EQ(TitleText(), c.title);
        EXPECT_EQ(MessageText(), "There is already a file called " + kept + ". Are you sure you want to overwrite it?");
        // The label is asserted before the click, so a change in the order of the buttons stops
        // the test instead of pressing Overwrite by mistake. In this question button 0 is
        // Overwrite and button 1 is Cancel.
        ASSERT_EQ(Message().GetButtons()[1].button->GetText(), "Cancel") << c.title;
        Click(*Message().GetButtons()[1].button);
        EXPECT_FALSE(Message().isVisible()) << c.title;
        EXPECT_EQ(contents(), "earlier") << c.title << ": written though cancelled";

        // The refused export is over, so the second answer needs a fresh start: the dialog's
        // callback was used up by the first.
        c.start();
        mDialogs.Answer({Out() + "/kept"});
        ASSERT_EQ(Message().GetButtons()[0].button->GetText(), "Overwrite") << c.title;
        Click(*Message().GetButtons()[0].button);
        EXPECT_TRUE(Message().isVisible()) << c.title << ": the outcome is not told";
        EXPECT_EQ(MessageText(), c.what + " was exported to " + kept + ".");
        // The text "earlier" is no archive, so reading at least one preset back proves that the
        // old contents were replaced.
        EXPECT_FALSE(ReadArchive(kept).empty()) << c.title << ": no archive written";
        EXPECT_FALSE(std::filesystem::exists(Out() + "/kept")) << c.title;

        // Typed with its extension: the chooser asked already.
        std::ofstream(kept, std::ios::binary) << "earlier";
        c.start();
        mDialogs.Answer({kept});
        // The outcome appears at once, with no question in between, although the file exists: its
        // final name is the one the chooser was given.
        EXPECT_EQ(MessageText(), c.what + " was exported to " + kept + ".");
        EXPECT_FALSE(ReadArchive(kept).empty()) << c.title;
        Click(*Message().GetButtons()[0].button);
    }
}

TEST_F(TransferTest, PresetExportWaitsCancelsAndWrites)
{
    BrowserToolbarPreset& toolbar = Build();
    toolbar.SetClock([] { return juce::Time(2024, 0, 31, 14, 5); });
    toolbar.SetExportFolder(juce::File(Out()));
    toolbar.onExportPreset();
    ASSERT_EQ(mDialogs.requests.size(), 1u);
    // Refers into the recorder's vector and is read only before the next export, whose push_back
    // may move the elements.
    const FileDialogRunner::Request& asked = mDialogs.requests[0];
    EXPECT_EQ(asked.title, "Export the preset \"Alpha\"");
    EXPECT_EQ(asked.start.getFullPathName().toStdString(),
              Out() + "/" + Ondrel::InstrumentCatalogue::GetFullName(5, true) + "_Preset_Alpha_20240131_14h05");
    // The chooser is told to warn about overwriting, which covers names typed in full. A name that
    // gains an extension afterwards is handled by the toolbar's own question.
    EXPECT_EQ(asked.flags, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                               juce::FileBrowserComponent::warnAboutOverwriting);
    // While the dialog is open the popup says what it asks for, without a button.
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(TitleText(), "Export Preset");
    EXPECT_EQ(MessageText(), "Choose where to export the preset \"Alpha\".");
    EXPECT_FALSE(Message().GetButtons()[0].button->isVisible());

    // A cancelled dialog leaves no trace: the waiting popup closes, no usage event is recorded and
    // the export folder stays as it was.
    mDialogs.Cancel();
    EXPECT_FALSE(Message().isVisible());
    EXPECT_TRUE(mManager.events.empty());
    EXPECT_EQ(toolbar.GetExportFolder().getFullPathName().toStdString(), Out());

    // A factory preset's title names the preset alone; the archive written and read back.
    SetCurrent("Delta", "Factory", true);
    toolbar.onExportPreset();
    EXPECT_EQ(mDialogs.requests.back().title, "Export the preset \"Delta\"");
    std::filesystem::create_directories(Out() + "/chosen");
    const std::string target = Out() + "/chosen/delta-archive";
    mDialogs.Answer({target});
    // Done: a message names the archive written.
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(TitleText(), "Info");
    EXPECT_EQ(MessageText(), "The preset \"Delta\" was exported to " + target + ".");
    // One event after two exports, because the first was cancelled. The rfind at position 0 tests
    // for a prefix, so what follows "Preset:Export:" is left open.
    ASSERT_EQ(mManager.events.size(), 1u);
    EXPECT_EQ(mManager.events[0].rfind("Preset:Export:", 0), 0u) << mManager.events[0];
    // A successful export moves the remembered folder to the one of the file written, from Out()
    // to its "chosen" subfolder.
    EXPECT_EQ(toolbar.GetExportFolder().getFullPathName().toStdString(), Out() + "/chosen");
    const std::vector<PresetData> back = ReadArchive(target);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].id.name, "Delta");

    // The next export starts in the folder of the last one; a failed write shows its error.
    toolbar.onExportPreset();
    EXPECT_EQ(mDialogs.requests.back().start.getParentDirectory().getFullPathName().toStdString(), Out() + "/chosen");
    // The missing folder is not created; the write fails, and the message of the archive writer is
    // shown as it is under the title "Error".
    mDialogs.Answer({Out() + "/no such folder/archive"});
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(TitleText(), "Error");
    EXPECT_EQ(MessageText(), "Cannot write preset archive " + Out() + "/no such folder/archive: the folder " + Out() +
                                 "/no such folder does not exist");
    EXPECT_TRUE(Message().GetButtons()[0].button->isVisible()) << "its Ok button back";

    // A start folder that is gone (a fresh home has no documents folder): the dialog opens in the home folder.
    toolbar.SetExportFolder(juce::File(Out() + "/gone"));
    // The start folder is checked when the dialog opens, not when it is set: SetExportFolder was
    // given a folder that does not exist, and only the request shows the fallback.
    toolbar.onExportPreset();
    EXPECT_EQ(mDialogs.requests.back().start.getParentDirectory(),
              juce::File::getSpecialLocation(juce::File::userHomeDirectory));
    mDialogs.Cancel();
}

TEST_F(TransferTest, BankExportWritesTheBanksPresetsOfThisInstrument)
{
    BrowserToolbarPreset& toolbar = Build();
    toolbar.SetExportFolder(juce::File(Out()));
    toolbar.onExportPack("Mine");
    ASSERT_EQ(mDialogs.requests.size(), 1u);
    EXPECT_EQ(mDialogs.requests[0].title, "Export the bank \"Mine\"");
    EXPECT_EQ(TitleText(), "Export Bank");
    EXPECT_EQ(MessageText(), "Choose where to export the bank \"Mine\".");
    // As with a preset, cancelling closes the popup and records nothing, so the event list checked
    // after the second export holds a single entry.
    mDialogs.Cancel();
    EXPECT_FALSE(Message().isVisible());
    EXPECT_TRUE(mManager.events.empty());

    toolbar.onExportPack("Mine");
    mDialogs.Answer({Out() + "/mine-bank"});
    EXPECT_EQ(MessageText(), "The bank \"Mine\" was exported to " + Out() + "/mine-bank.");
    EXPECT_EQ(mManager.events, Strings{"Preset:Export Bank:\"Mine\""});
    // The names are sorted before they are compared, so the test does not depend on the order in
    // which the archive stores its presets.
    Strings names;
    for (const PresetData& record : ReadArchive(Out() + "/mine-bank"))
        names.push_back(record.id.name);
    std::sort(names.begin(), names.end());
    // The stored presets, named after their files.
    EXPECT_EQ(names, (Strings{"Mine_Alpha", "Mine_Beta", "Mine_Gamma"}));

    // Outside sound-design mode a factory bank has no presets to export; inside it does.
    toolbar.onExportPack("Factory");
    // An empty bank is found only after the dialog has been answered. The message gives the
    // reason, and no empty archive is left under the chosen name.
    mDialogs.Answer({Out() + "/factory-user"});
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(MessageText(), "The bank \"Factory\" was not exported: the bank holds no preset.");
    EXPECT_FALSE(std::filesystem::exists(Out() + "/factory-user"));
    // The mode is changed on the same manager while the toolbar lives, and the next export follows
    // it: the mode is read at export time, not when the toolbar is built.
    mManager.SetSoundDesignMode(true);
    toolbar.onExportPack("Factory");
    mDialogs.Answer({Out() + "/factory-sd"});
    ASSERT_EQ(ReadArchive(Out() + "/factory-sd").size(), 1u);

    // Still in sound-design mode, the bank has presets to write, so this failure comes from the
    // missing folder and not from an empty bank.
    toolbar.onExportPack("Mine");
    mDialogs.Answer({Out() + "/missing/bank"});
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(TitleText(), "Error");
    EXPECT_FALSE(MessageText().empty());
}

TEST_F(TransferTest, SysexFilesWithoutAConverter)
{
    BrowserToolbarPreset& toolbar = Build();
    // The waiting text is already up before the dialog is answered, and outside sound-design mode
    // the chooser allows one file only.
    toolbar.Import("");
    ASSERT_EQ(mDialogs.requests.size(), 1u);
    EXPECT_EQ(mDialogs.requests[0].title, "Import");
    EXPECT_EQ(mDialogs.requests[0].patterns, "*.oplst;*;") << "no *.syx, every file for extensionless presets";
    EXPECT_EQ(mDialogs.requests[0].flags,
              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    EXPECT_EQ(MessageText(), "Importing, please wait . . .");
    // The capital extension is deliberate: a Sysex file is recognised whatever the case of its
    // ending. The error speaks of the missing reader, so the bytes inside the file do not matter
    // here.
    const std::string sysex = Out() + "/bank.SYX";
    std::ofstream(sysex) << "F0 F7";
    mDialogs.Answer({sysex});
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(TitleText(), "Error");
    EXPECT_EQ(MessageText(), "The Sysex file could not be converted: this instrument has no reader of SysEx dumps.");
    // The usage event names the kind of import and is recorded even though the conversion fails.
    EXPECT_EQ(mManager.events, Strings{"Preset:Import Sysex"});
    // This test sets no export folder itself: the toolbar takes over the folder of the file picked
    // for import, even when that import fails.
    EXPECT_EQ(toolbar.GetExportFolder().getFullPathName().toStdString(), Out());
}

TEST_F(TransferTest, OneArchivedPresetOfThisInstrumentLoadsAfterTheImport)
{
    BrowserToolbarPreset& toolbar = Build();
    const std::string archive = WriteArchive("one", {"Solo"});
    SignalJournal journal;
    // The watch begins before the import, so a signal sent at any point up to the last click is
    // caught.
    journal.Watch<>(toolbar, "ImportSuccessful");
    toolbar.Import("");
    mDialogs.Answer({archive});
    // One archived preset of the toolbar's own instrument is the case that loads. The path asked
    // for is the stored copy in the user's folder, not the archive in the output folder, and that
    // file has to exist by then.
    ASSERT_EQ(mManager.loadRequests.size(), 1u);
    EXPECT_NE(mManager.loadRequests[0].find("/User/"), std::string::npos) << mManager.loadRequests[0];
    EXPECT_EQ(std::filesystem::path(mManager.loadRequests[0]).filename(), "Solo");
    EXPECT_TRUE(std::filesystem::exists(mManager.loadRequests[0]));
    EXPECT_EQ(MessageText(), "Presets imported successfully.");
    EXPECT_EQ(mManager.events, Strings{"Preset:Import Files"});
    // The journal is read after the message has been confirmed and must hold the signal once, over
    // the import and the click together.
    Click(*Message().GetButtons()[0].button);
    EXPECT_EQ(journal.Take(), Strings{"ImportSuccessful()"});
    // The imported bank is selected in the banks filter.
    const Strings selected = mBrowser->GetPacksController().GetSelectedNames();
    ASSERT_EQ(selected.size(), 1u);
    // Compares the selected bank with a folder in the loaded path, so the filter and the place
    // where the preset was stored must agree.
    EXPECT_NE(mManager.loadRequests[0].find("/" + selected[0] + "/"), std::string::npos);
}

TEST_F(TransferTest, ImportedBanksAreSelectedAndAnnouncedByThePage)
{
    BrowserToolbarPreset& toolbar = Build();
    SignalPage page;
    // The browser is given a pointer to a local object, so it has to be cleared again before the
    // page goes out of scope at the end of the test.
    mBrowser->setBrowserComponent(&page);
    SignalJournal journal;
    journal.Watch<const std::string&>(page, "SetBankName");
    journal.Watch<const std::string&>(page, "SetBankImage");
    // Every preset of an archive is stored into the bank of its first.
    toolbar.Import("");
    mDialogs.Answer({WriteArchive("two", {"One", "Two"}, 5, "Chords")});
    EXPECT_EQ(MessageText(), "Presets imported successfully.");
    EXPECT_EQ(mBrowser->GetPacksController().GetSelectedNames(), Strings{"Chords"});
    // The name is announced before the picture. For the picture only the start of the call is
    // compared, since its argument is not fixed by this test.
    const Strings calls = journal.Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "SetBankName(Chords)");
    EXPECT_EQ(calls[1].rfind("SetBankImage(", 0), 0u) << calls[1];
    mBrowser->ClearBrowserComponent();

    // Without "update-filters-after-import" the selection stays.
    mBrowser->GetPacksController().SetSelectedNames({}, false);
    // A second bench builds a toolbar with the attribute switched off, on the same manager and
    // browser. Its dialog reaches the same recorder, so it is answered in the same way.
    TextBoxBench bench(&mManager, 900, 600);
    ASSERT_TRUE(bench.Build(ToolbarXml("", "browser_toolbar_preset", "update-filters-after-import='0'") +
                            SavePopupXml() + kMessagePopupXml))
        << bench.Error();
    bench.Get<BrowserToolbarPreset>("ToolbarPreset").Import("");
    mDialogs.Answer({WriteArchive("three", {"Three"}, 5, "Keys")});
    EXPECT_TRUE(mBrowser->GetPacksController().GetSelectedNames().empty());
}

TEST_F(TransferTest, FailedExportsWithoutAMessageSayWhatWasNotWritten)
{
    // Called for the bench and its popups; the toolbar it returns is not used. The failing toolbar
    // is made by hand and connected to the same popups through InitPopups, so Message() shows what
    // it reports.
    Build();
    SilentFailureToolbar toolbar("silent", mManager, "", false, 0, 0);
    toolbar.InitPopups(mBench.Shared());
    toolbar.onExportPreset();
    mDialogs.Answer({Out() + "/preset"});
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(TitleText(), "Error");
    EXPECT_EQ(MessageText(), "An error occurred while exporting the preset(s).");
    // The event is recorded for the attempt, whether or not an archive comes of it. Only a
    // cancelled dialog leaves none.
    EXPECT_EQ(mManager.events.size(), 1u) << "the usage event stays recorded";
    toolbar.onExportPack("Mine");
    mDialogs.Answer({Out() + "/bank"});
    // For a bank the fallback names the bank and says its archive could not be written; for a
    // preset it is a general sentence.
    EXPECT_EQ(MessageText(), "The bank \"Mine\" was not exported: its archive could not be written.");
}

TEST_F(TransferTest, OnePresetOfAnotherInstrumentIsAddedButReported)
{
    BrowserToolbarPreset& toolbar = Build();
    // Instrument 3 instead of the default 5 makes this preset foreign to the toolbar.
    const std::string archive = WriteArchive("foreign", {"Other"}, 3);
    toolbar.Import("");
    mDialogs.Answer({archive});
    // The preset is stored in its bank but not loaded. The outcome counts as an error so that the
    // user learns why the sound did not change, and it names the instrument the preset belongs to.
    EXPECT_TRUE(mManager.loadRequests.empty());
    EXPECT_EQ(TitleText(), "Error");
    EXPECT_EQ(MessageText(), "An error occurred while importing " + archive + ": its preset Other is a preset of " +
                                 Ondrel::InstrumentCatalogue::GetFullName(3, true) +
                                 ": it was imported into the bank Imported, but not loaded here");
}

TEST_F(TransferTest, SeveralFilesSucceedOnlyWhenEveryOneDoes)
{
    // Sound-design mode is what allows several files: the flags below include
    // canSelectMultipleItems, which the chooser lacks outside this mode.
    mManager.SetSoundDesignMode(true);
    BrowserToolbarPreset& toolbar = Build();
    const std::string good = WriteArchive("good", {"One", "Two"});
    // Neither an archive nor a preset file: reported, never taken as an empty success.
    const std::string bad = Out() + "/broken";
    std::ofstream(bad) << "not an archive";
    toolbar.Import("");
    EXPECT_EQ(mDialogs.requests.back().flags, juce::FileBrowserComponent::openMode |
                                                  juce::FileBrowserComponent::canSelectFiles |
                                                  juce::FileBrowserComponent::canSelectMultipleItems);
    // The good archive goes first and is imported in spite of the bad file after it, which is why
    // its bank "Imported" is taken in the next round.
    mDialogs.Answer({good, bad});
    EXPECT_EQ(MessageText(), "An error occurred while importing " + bad + ": " + bad +
                                 " is not a preset file this version can read")
        << "the failure's message stays";

    // An archive and a plain preset file (which is no archive), each of a bank already there: the
    // success says the bank each went into.
    toolbar.Import("");
    mDialogs.Answer({good, mPaths[2]});
    EXPECT_EQ(MessageText(), "Presets imported successfully. A bank \"Imported\" exists already: the presets went "
                             "into the bank \"Imported_1\". A bank \"Mine\" exists already: the presets went into "
                             "the bank \"Mine_1\".");
    // The count covers the whole test. The archive holds two presets and so loads nothing in
    // either round; the plain file holds one and is loaded from its new place.
    ASSERT_EQ(mManager.loadRequests.size(), 1u) << "only the single preset loads";
    EXPECT_EQ(std::filesystem::path(mManager.loadRequests[0]).filename(), "Gamma");
}

TEST_F(TransferTest, FailedPlaylistArchiveIsReportedAndLogged)
{
    BrowserToolbarPreset& toolbar = Build();
    // The browser hands out a base type, while the timer switch and PollImport belong to the
    // concrete controller. A failed cast stops the test before the pointer is used.
    auto* playlists = dynamic_cast<OJ::PlaylistController*>(mBrowser->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    // With the timer off, the outcome of the import thread is collected only when the test calls
    // PollImport, so the popup changes at a known point on the test's own thread.
    playlists->SetImportTimerEnabled(false);
    // Starts listening before the import, since lines logged earlier would not be caught.
    LogLines playlistLog({"playlist"});
    const std::string archive = Out() + "/set.OPLST";
    std::ofstream(archive) << "not a playlist archive";
    toolbar.Import("");
    mDialogs.Answer({archive});
    // The import runs on another thread, so the test polls until the result has been collected,
    // for at most 30 seconds, to keep a stuck import from hanging the run. The checks below then
    // fail on the popup's text.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!playlists->PollImport() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(MessageText().rfind("An error occurred while importing " + archive + ": incorrect file format, ", 0), 0u)
        << MessageText();
    EXPECT_EQ(TitleText(), "Error");
    // Each comparison adds 0 or 1, so the sum is the number of log lines carrying the message. It
    // must be exactly one: reported, and not twice.
    size_t logged = 0;
    for (const LogLines::Line& line : playlistLog.Lines())
        logged += line.message.find("An error occurred while importing " + archive) != std::string::npos;
    EXPECT_EQ(logged, 1u) << playlistLog.Dump();
}

// A playlist exports as presets and banks do: the chooser starts in the export folder (the home folder
// when that is gone) with the playlist's archive name, a name typed without the extension gets it,
// a file of that name is asked about first, and every text says playlist. The playlist comes back
// through the import under a free name, which the message tells.
TEST_F(TransferTest, APlaylistExportsLikeABankAndComesBackThroughTheImport)
{
    BrowserToolbarPreset& toolbar = Build();
    auto* playlists = dynamic_cast<OJ::PlaylistController*>(mBrowser->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    playlists->SetImportTimerEnabled(false);
    std::string name = "Live";
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false, {mPaths[0]})) << error;

    // The missing folder is set first to reach the fallback; the proposed name is the playlist's
    // own with the extension, without the instrument and time that presets and banks get.
    toolbar.SetExportFolder(juce::File(Out() + "/gone"));
    toolbar.onExportPlaylist("Live");
    ASSERT_EQ(mDialogs.requests.size(), 1u);
    const FileDialogRunner::Request& asked = mDialogs.requests[0];
    EXPECT_EQ(asked.title, "Export the playlist \"Live\"");
    EXPECT_EQ(asked.patterns, "*.oplst");
    EXPECT_EQ(asked.start, juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Live.oplst"));
    EXPECT_EQ(TitleText(), "Export Playlist");
    EXPECT_EQ(MessageText(), "Choose where to export the playlist \"Live\".");
    mDialogs.Cancel();
    EXPECT_FALSE(Message().isVisible());

    toolbar.SetExportFolder(juce::File(Out()));
    toolbar.onExportPlaylist("Live");
    EXPECT_EQ(mDialogs.requests.back().start.getFullPathName().toStdString(), Out() + "/Live.oplst");
    // The typed "set" is written as "set.oplst". The same answer given again below meets that file
    // and leads to the question, which Cancel then ends.
    mDialogs.Answer({Out() + "/set"});
    const std::string archive = Out() + "/set.oplst";
    EXPECT_TRUE(std::filesystem::is_regular_file(archive));
    EXPECT_FALSE(std::filesystem::exists(Out() + "/set"));
    EXPECT_EQ(MessageText(), "The playlist \"Live\" was exported to " + archive + ".");
    // A file under the final name is asked about.
    toolbar.onExportPlaylist("Live");
    mDialogs.Answer({Out() + "/set"});
    EXPECT_EQ(TitleText(), "Export Playlist");
    EXPECT_EQ(MessageText(), "There is already a file called " + archive + ". Are you sure you want to overwrite it?");
    Click(*Message().GetButtons()[1].button);
    // A failure says playlist, and why.
    toolbar.onExportPlaylist("Live");
    mDialogs.Answer({Out() + "/no such folder/set.oplst"});
    EXPECT_EQ(TitleText(), "Error");
    EXPECT_EQ(MessageText(),
              "An error occurred while exporting the playlist: the folder " + Out() + "/no such folder does not exist.");

    // "Live" still exists in the browser when its archive is read, so the name is taken and the
    // copy becomes "Live (1)".
    toolbar.Import("");
    mDialogs.Answer({archive});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!playlists->PollImport() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(MessageText(), "The playlist \"Live (1)\" was imported with its presets.");
    EXPECT_TRUE(playlists->PlaylistExists("Live (1)"));
}

// A playlist import that Cancel reaches after its last step has kept the playlist: the message says
// so and names it, instead of closing as a cancelled import does.
TEST_F(TransferTest, ACancelThatComesTooLateSaysWhatTheImportKept)
{
    BrowserToolbarPreset& toolbar = Build();
    // An import whose task the test sees end.
    class EndingImport : public OJ::PlaylistController {
    public:
        using PlaylistController::PlaylistController;
        // Runs the real import and raises the flag only after it has returned, so a true flag
        // means the work is finished. The flag is atomic because the import sets it on its own
        // thread while the test reads it.
        bool ImportInNewThread(const std::string& archivePath) override
        {
            const bool result = PlaylistController::ImportInNewThread(archivePath);
            ended = true;
            return result;
        }
        std::atomic<bool> ended{false};
    };
    auto owned = std::make_unique<EndingImport>(&mManager, mBrowser, true);
    // The reference is taken before ownership passes to the browser. Moving the unique_ptr leaves
    // the object where it is, so the reference stays good as long as the browser keeps this
    // controller.
    EndingImport& playlists = *owned;
    mBrowser->SetPlaylistController(std::move(owned));
    playlists.SetImportTimerEnabled(false);
    std::string name = "Live";
    std::string error;
    ASSERT_TRUE(playlists.CreatePlaylist(name, error, false, {mPaths[0]})) << error;
    const std::string archive = Out() + "/Live.oplst";
    // Exported straight through the controller, since the toolbar's export is not the subject
    // here. The playlist stays in place, so its import again needs a free name.
    ASSERT_TRUE(playlists.Export("Live", archive, "Live"));

    toolbar.Import("");
    mDialogs.Answer({archive});
    ASSERT_EQ(Message().GetButtons()[0].button->GetText(), "Cancel");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // This loop watches the flag and does not poll on purpose: the work has to be finished but not
    // yet collected when Cancel is pressed. Pressing earlier could really cancel the import, and
    // polling earlier would replace the Cancel button with the outcome.
    while (!playlists.ended && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(playlists.ended) << "the import's work did not end within 30 s";
    Click(*Message().GetButtons()[0].button);
    bool polled = false;
    // Uses the same deadline as the first wait, so both together are bound to 30 seconds. The poll
    // comes before the time check, so at least one is made even if the deadline has passed.
    while (!(polled = playlists.PollImport()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(polled) << "the ended import was not collected within 30 s";
    EXPECT_TRUE(playlists.PlaylistExists("Live (1)"));
    EXPECT_TRUE(Message().isVisible()) << "the kept playlist is not told";
    EXPECT_EQ(MessageText(),
              "The import had ended before it could be cancelled: the playlist \"Live (1)\" was imported with its presets.");
}

} // namespace
