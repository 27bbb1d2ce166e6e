// The sound-design tool over a real preset database and real files: the
// selection operations (pack, result list, its selection, the host's
// instrument asked as any), all factory presets by pack, the pack chooser's
// order and refresh, and the fixes that save (a moved path, a failed save,
// the status texts) one by one and by group.
#include "SoundDesignManager/SoundDesignBrowserFixture.h"

#include "SoundDesignManager/window/ComboBoxSoundDesigner.h"
#include "SoundDesignManager/validation/FixAllRun.h"
#include "SoundDesignManager/window/ObserverSoundDesigner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace SoundDesignTesting;
using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Entry = Ondrel::PresetValidationReport::Entry;
namespace fs = std::filesystem;

// The fixture provides a controller and a browser over a database and preset files in a temporary
// folder. The selection tests set the controller's source fields and compare the names it returns,
// along with the status. The fix tests take a copy of a result, let ApplyPresetFix change that
// copy, and let CommitPresetFix save it, then look at the file, the database rows, the report and
// the observer. FixAllRun does the same for a list of results, one with each Step.
std::pair<std::string, int> Status(const std::string& text, int kind) { return {text, kind}; }

// "Night" holds two presets of the fixture's own instrument and one of instrument 60, so a query
// that ignores the instrument would show "Host" as well.
class SelectionTest : public SoundDesignBrowserFixture {
protected:
    SelectionTest()
    {
        AddPreset("Aqua", "Night", true);
        AddPreset("Bolt", "Night", false);
        AddPreset("Host", "Night", true, 60);
        AddPreset("Dune", "Day", true);
    }
};

TEST_F(SelectionTest, PackSourceAsksThePackOfTheInstrument)
{
    EXPECT_TRUE(mController->GetSelectedPresets().empty());
    EXPECT_EQ(mController->GetStatus(), Status("Please select a pack", Error));

    mController->mSelectedPack = "Night";
    // The error left by the first call is cleared, so the later check proves that a successful
    // selection writes no status of its own.
    mController->SetStatus("", Success);
    EXPECT_EQ(Names(mController->GetSelectedPresets()), (Strings{"Aqua", "Bolt"})) << "factory and user, own id";
    EXPECT_EQ(mController->GetStatus(), Status("", Success));
}

// The host's instrument id (60) asks for presets of any instrument.
class HostSelectionTest : public SoundDesignBrowserFixture {
protected:
    HostSelectionTest() : SoundDesignBrowserFixture(60)
    {
        AddPreset("Aqua", "Night", true);
        AddPreset("Host", "Night", true, 60);
        AddPreset("Dune", "Day", true);
    }
};

TEST_F(HostSelectionTest, TheHostInstrumentIsAskedAsAny)
{
    mController->mSelectedPack = "Night";
    // Sorted because this test is about which presets are found, not about their order.
    Strings names = Names(mController->GetSelectedPresets());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"Aqua", "Host"}));
}

TEST_F(SelectionTest, ResultListRowsInListOrderWithoutVanishedFiles)
{
    mController->mUseResultList = true;
    mController->mSelectedPack = SoundDesignerModeController::kFullResultList;
    mController->SetStatus("", Success);
    // The switch to the result list alone yields nothing: the rows exist only after
    // filterPresetList, and an empty list is not an error.
    EXPECT_TRUE(mController->GetSelectedPresets().empty()) << "nothing listed yet";
    EXPECT_EQ(mController->GetStatus(), Status("", Success));

    mBrowser->filterPresetList(true, false);
    // The names are copied from the model before the file goes, since the expected order is
    // whatever order the list has.
    Strings listed;
    for (const OJ::PresetResultRow& row : mBrowser->GetModel().ResultRows())
        listed.push_back(row.identity.name);
    ASSERT_EQ(listed.size(), 3u) << "the own instrument's rows";
    // Only the file is removed; no new filtering follows, so the selection itself has to leave out
    // the row whose file is gone.
    ASSERT_TRUE(fs::remove(mBrowser->GetModel().ResultRows()[1].filePath));
    listed.erase(listed.begin() + 1);
    EXPECT_EQ(Names(mController->GetSelectedPresets()), listed);
    EXPECT_EQ(mController->GetStatus(), Status("", Success));
}

TEST_F(SelectionTest, ResultListSelectionNeedsTheListView)
{
    mController->mUseResultList = true;
    mController->mUseResultListSelection = true;
    mBrowser->filterPresetList(true, false);
    const std::vector<OJ::PresetResultRow>& rows = mBrowser->GetModel().ResultRows();
    ASSERT_EQ(rows.size(), 3u);
    // The rows are selected in reverse, so the result can show that the order of selection is
    // kept: row 2 first, then row 0.
    mBrowser->GetModel().SelectedRows() = {2, 0};
    // Selected rows in the model are not enough. Until a list page is set as the browser's
    // component, the call returns nothing and reports an error.
    EXPECT_TRUE(mController->GetSelectedPresets().empty());
    EXPECT_EQ(mController->GetStatus(), Status("Unable to get presets from the result list selection", Error));

    ListPage page;
    mBrowser->setBrowserComponent(&page);
    mController->SetStatus("", Success);
    EXPECT_EQ(Names(mController->GetSelectedPresets()), (Strings{rows[2].identity.name, rows[0].identity.name}));
    EXPECT_EQ(mController->GetStatus(), Status("", Success));
    // The page is a local and is destroyed at the end of this body, while the browser belongs to
    // the fixture and lives longer, so it has to let go of the page first.
    mBrowser->ClearBrowserComponent();
}

TEST_F(SelectionTest, AllFactoryPresetsPackByPackInByteOrder)
{
    AddPreset("Zed", "Zeta", true);
    AddPreset("Ant", "alpha", true);
    AddPreset("Mine", "alpha", false);
    const std::vector<PresetDataId> all = mController->GetAllPresets();
    EXPECT_EQ(mController->GetStatus(), Status("Getting all presets... ", Warning));
    Strings banks;
    for (const PresetDataId& preset : all) {
        EXPECT_TRUE(preset.isFactory) << preset.name;
        // A bank is added only when it differs from the one before, so a pack whose presets were
        // not kept together would appear twice.
        if (banks.empty() || banks.back() != preset.bank)
            banks.push_back(preset.bank);
    }
    // Capitals sort before small letters in byte order, so "Zeta" comes before "alpha".
    EXPECT_EQ(banks, (Strings{"Day", "Night", "Zeta", "alpha"}));
    // Bolt and Mine are missing as user presets, Host because of its instrument 60.
    EXPECT_EQ(Names(all), (Strings{"Dune", "Aqua", "Zed", "Ant"}));
}

TEST_F(SelectionTest, PackChooserListsByteOrderAndRereadsTheDatabase)
{
    // The chooser is a JUCE component, so JUCE has to be initialised before it and shut down after
    // it.
    juce::ScopedJuceInitialiser_GUI gui;
    // The presets of the fixture's constructor are cleared, so that the three banks below are the
    // only ones.
    mBrowser->GetModel().GetDatabase().execute("DELETE FROM Preset_Id");
    for (const char* bank : {"beta", "Alpha", "alpha"})
        AddPreset(std::string("In ") + bank, bank, true);
    ComboBoxSoundDesigner chooser(*mController);
    EXPECT_EQ(chooser.getTextWhenNothingSelected(), "Select Bank");
    const auto items = [&chooser] {
        Strings texts;
        for (int index = 0; index < chooser.getNumItems(); ++index)
            texts.push_back(std::to_string(chooser.getItemId(index)) + " " + chooser.getItemText(index).toStdString());
        return texts;
    };
    chooser.RebuildList();
    // The ids are positions counted from 1, with the two result list choices after the packs. They
    // shift when a pack is added: the full list is 4 here and 5 after "Gamma" arrives.
    EXPECT_EQ(items(), (Strings{"1 Alpha", "2 alpha", "3 beta", "4 Full Result List", "5 From Selection"}));
    // JUCE gives 0 when nothing is selected; filling the list must not choose a pack.
    EXPECT_EQ(chooser.getSelectedId(), 0);

    AddPreset("Late", "Gamma", false);
    chooser.RebuildList();
    EXPECT_EQ(items(),
              (Strings{"1 Alpha", "2 Gamma", "3 alpha", "4 beta", "5 Full Result List", "6 From Selection"}));
}

// Keeps the tab index of each finished task, so a test can check both the number of notifications
// and the tab they name.
struct CountingObserver : ObserverSoundDesigner {
    void OnSelectionChanged() override {}
    void OnTaskFinished(const int& tab) override { tabs.push_back(tab); }
    std::vector<int> tabs;
};

class PresetFixCommitTest : public SoundDesignBrowserFixture {
protected:
    PresetFixCommitTest() { mController->RegisterObserver(&mObserver); }

    // An error result of the kind about a preset written to its file.
    void AddResult(int kind, const std::string& name, const std::string& bank = "Bank", bool factory = false)
    {
        AddPreset(name, bank, factory);
        mController->ErrorResults().AddEntry(kind, "problem", Record(name, bank, factory));
    }
    // Returned by value because the commit removes the entry from the report. With at(), a missing
    // kind or index throws instead of going unnoticed.
    Entry Copy(int kind, size_t index) const { return mController->ErrorResults().Entries().at(kind).at(index); }
    static PresetData FileRecord(const std::string& path)
    {
        PresetData record;
        EXPECT_TRUE(PresetData::ReadPresetFile(path, record, Ondrel::kReadPlain)) << path;
        return record;
    }
    // Sums over the kinds, so results that are left count whatever their kind.
    size_t ResultCount() const
    {
        size_t count = 0;
        for (const auto& [kind, entries] : mController->ErrorResults().Entries())
            count += entries.size();
        return count;
    }

    CountingObserver mObserver;
};

TEST_F(PresetFixCommitTest, AResultPathIsTheSavedFile)
{
    AddResult(9, "Plain");
    EXPECT_EQ(Copy(9, 0).fileCopy, PathOf(Record("Plain", "Bank", false).id));
}

TEST_F(PresetFixCommitTest, ARenameSavesTheNewFileThenDeletesTheOld)
{
    AddResult(2, "Pad ( Soft)");
    // A second result about the same preset under another kind, to see what the repair does to
    // results that were not chosen.
    mController->ErrorResults().AddEntry(1, "no stop", Record("Pad ( Soft)", "Bank", false));
    Entry result = Copy(2, 0);
    // The old path is kept aside, because the fix points the result's file at the new name.
    const std::string oldPath = result.fileCopy;
    ASSERT_TRUE(mController->ApplyPresetFix(result));
    EXPECT_EQ(fs::path(result.file).filename(), "Pad (Soft)");
    // Until this call the repair exists only in the result; the commit writes the new file and
    // removes the old file and its row.
    EXPECT_TRUE(mController->CommitPresetFix(result, true));

    EXPECT_EQ(mController->GetStatus(), Status("Fixed Pad (Soft)", Success));
    EXPECT_EQ(mObserver.tabs, (std::vector<int>{0}));
    EXPECT_FALSE(fs::exists(oldPath));
    EXPECT_EQ(FileRecord(result.file).id.name, "Pad (Soft)");
    EXPECT_EQ(CountRows("Pad ( Soft)"), 0);
    EXPECT_EQ(CountRows("Pad (Soft)"), 1);
    // The other result of that preset now starts from the repaired one.
    ASSERT_EQ(mController->ErrorResults().Entries().count(2), 0u);
    // Read after the commit on purpose: a copy taken earlier would still hold the old name and
    // path.
    const Entry other = Copy(1, 0);
    EXPECT_EQ(other.record.id.name, "Pad (Soft)");
    EXPECT_EQ(other.fileCopy, result.file);
}

TEST_F(PresetFixCommitTest, AUserPresetMadeFactoryMovesAndItsEmptiedFolderGoes)
{
    // The preset is alone in the bank "Solo", so its move leaves that folder empty.
    AddResult(8, "Moved", "Solo");
    Entry result = Copy(8, 0);
    const std::string oldPath = result.fileCopy;
    ASSERT_TRUE(mController->ApplyPresetFix(result));
    EXPECT_EQ(result.file, mFolder.Path() + "/Orvex V3/Factory/Solo/Moved");
    ASSERT_TRUE(mController->CommitPresetFix(result, true));
    EXPECT_TRUE(FileRecord(result.file).id.isFactory);
    EXPECT_FALSE(fs::exists(oldPath));
    EXPECT_FALSE(fs::exists(fs::path(oldPath).parent_path())) << "the emptied bank folder";
    // One row shows that the move replaced the old entry instead of adding a second one.
    EXPECT_EQ(CountRows("Moved"), 1);
    EXPECT_TRUE(mController->ErrorResults().IsEmpty());
}

TEST_F(PresetFixCommitTest, AFailedSaveKeepsTheOldPresetAndSaysSo)
{
    AddResult(4, "Dark_Pad");
    Entry result = Copy(4, 0);
    const std::string oldPath = result.fileCopy;
    ASSERT_TRUE(mController->ApplyPresetFix(result));
    // A folder where the repaired file would go: the save cannot write it.
    fs::create_directories(fs::path(result.file));
    EXPECT_FALSE(mController->CommitPresetFix(result, true));

    // The message uses the repaired name, although the file and the row still say "Dark_Pad".
    EXPECT_EQ(mController->GetStatus(), Status("Error when trying to fix Dark Pad", Error));
    EXPECT_EQ(mObserver.tabs, (std::vector<int>{0}));
    EXPECT_EQ(FileRecord(oldPath).id.name, "Dark_Pad") << "the old file stays";
    EXPECT_EQ(CountRows("Dark_Pad"), 1);
    EXPECT_TRUE(mController->ErrorResults().IsEmpty()) << "the result is gone all the same";
}

// The old path spelled otherwise than the save spells it (a doubled
// separator) is still the saved file: it must not be deleted after the save.
TEST_F(PresetFixCommitTest, TheSavedFileUnderAnotherSpellingStays)
{
    AddResult(9, "Kept");
    Entry result = Copy(9, 0);
    const std::string saved = result.fileCopy;
    // This names the same file as the saved path, but the two differ as strings. A plain text
    // comparison would take it for an old file and delete what was just written.
    result.fileCopy = mFolder.Path() + "//Orvex V3/User/Bank/Kept";
    result.file = result.fileCopy;
    ASSERT_TRUE(mController->ApplyPresetFix(result));
    ASSERT_TRUE(mController->CommitPresetFix(result, false));
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(CountRows("Kept"), 1);
}

class FixAllSaveTest : public PresetFixCommitTest {
protected:
    // Five comments without a closing stop (kind 1); the fix of each is saved.
    std::vector<Entry> FiveResults()
    {
        for (const char* name : {"One", "Two", "Three", "Four", "Five"})
            AddResult(1, name);
        // The return by value matters: the report loses entries as the run goes on, while the test
        // still needs all five to compare.
        return mController->ErrorResults().Entries().at(1);
    }
    static std::string CommentOf(const std::string& path) { return FileRecord(path).id.comment; }

    juce::ScopedJuceInitialiser_GUI mGui;
};

TEST_F(FixAllSaveTest, AllGoodSavesEveryPreset)
{
    const std::vector<Entry> results = FiveResults();
    FixAllRun run(*mController, results);
    run.Start();
    // Five results need at most six steps here. The limit turns a run that never ends into a
    // failed check below instead of an endless loop.
    for (int step = 0; step < 6 && run.IsRunning(); ++step)
        run.Step();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(mController->GetStatus(), Status("Fixed 5 Presets", Success));
    EXPECT_EQ(mController->GetTaskState(), Finished);
    // A repaired comment leaves the name alone, so the paths noted before the run still lead to
    // the saved files.
    for (const Entry& result : results)
        EXPECT_EQ(CommentOf(result.fileCopy), "comment of " + result.record.id.name + ".");
    EXPECT_TRUE(mController->ErrorResults().IsEmpty());
}

TEST_F(FixAllSaveTest, CancelledAfterTwoKeepsTheOtherThree)
{
    const std::vector<Entry> results = FiveResults();
    FixAllRun run(*mController, results);
    run.Start();
    run.Step();
    run.Step();
    mController->RequestCancel();
    // This third step finds the request and ends the run without saving the third preset.
    run.Step();
    EXPECT_EQ(mController->GetStatus(), Status("Fixing cancelled", Warning));
    // A cancelled run also ends with full progress, not with the 0.4 reached after two of five.
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    // The files at index 0 and 1 have gained the stop, while the other three still hold the
    // comment as first written.
    for (size_t index = 0; index < results.size(); ++index)
        EXPECT_EQ(CommentOf(results[index].fileCopy),
                  "comment of " + results[index].record.id.name + (index < 2 ? "." : ""))
            << index;
    // 5 results less the 2 that were handled leave 3 in the report.
    EXPECT_EQ(ResultCount(), 3u);
}

TEST_F(FixAllSaveTest, AFailedSaveAmongThemIsReported)
{
    std::vector<Entry> results = FiveResults();
    // The third preset's file cannot be replaced: a folder stands where it goes.
    ASSERT_TRUE(fs::remove(results[2].fileCopy));
    // The folder takes the very path of the removed file, so the save of this one preset fails
    // while the others can be written.
    fs::create_directories(results[2].fileCopy);
    FixAllRun run(*mController, results);
    run.Start();
    for (int step = 0; step < 6 && run.IsRunning(); ++step)
        run.Step();
    // One failure among five is enough to replace the "Fixed 5 Presets" text with this warning.
    EXPECT_EQ(mController->GetStatus(), Status("Some Fixes failed", Warning));
    EXPECT_EQ(CommentOf(results[4].fileCopy), "comment of Five.") << "the run goes on after a failure";
}

} // namespace
