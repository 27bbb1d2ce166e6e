// The pack validation run over fixture preset files in a temporary folder:
// the start, valid and not-valid messages, an unreadable file, the record
// version notice, cancellation with the results so far, the progress per
// preset, the absence of spelling results without dictionaries, and a run
// on the worker that keeps its pack while another is chosen.
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetMetadataValidator.h"
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/validation/TabPresetValidator.h"
#include "SoundDesignManager/validation/PackValidationRun.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/ToolbarSoundDesigner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Ondrel::PresetData;
using Ondrel::PresetDataId;

// Holds the presets of a pack as two tables, the identities to validate and the path for each
// name, and feeds them to the run through Sources. No browser or database is involved, so a test
// decides exactly which files the run sees.
class PackValidationRunTest : public ::testing::Test {
protected:
    PackValidationRunTest() : mController(mManager, 5)
    {
        // Pack and author match the bank and designer that CleanRecord fills in. Change them
        // together, or the clean records may no longer pass.
        mController.mSelectedPack = "Night Pack";
        mController.ValidatorConfiguration().authors = {"Designer"};
    }

    // A record of the plug-in's own instrument that passes the metadata rules.
    static PresetData CleanRecord(const std::string& name)
    {
        PresetData record;
        record.id.instrumentId = 5;
        record.id.isFactory = true;
        record.id.name = name;
        record.id.bank = "Night Pack";
        record.id.type = "Bass";
        record.id.subtype = "Sub Bass";
        record.id.soundDesigner = "Designer";
        record.id.comment = "A comment that is long enough.";
        record.id.characteristics = {{"Characteristics", {"Analog"}}};
        // The own instrument's guideline: an envelope amount in use.
        record.parameters["AMOUNT_FM3_OSC1"] = 0.5f;
        return record;
    }

    // Registers the preset once its file is written. A failed assertion leaves this helper but not
    // the calling test, which goes on without the preset.
    void AddPreset(PresetData record)
    {
        const std::string path = mFolder.Path() + "/" + record.id.name;
        ASSERT_TRUE(PresetData::WritePresetFile(path, record));
        AddFile(record.id, path);
    }
    // Also used directly for a file that is not a preset. Paths are kept by name alone, so two
    // identities with the same name would share the later path.
    void AddFile(const PresetDataId& identity, const std::string& path)
    {
        mIdentities.push_back(identity);
        mPaths[identity.name] = path;
    }

    // The first function lists the identities, the second finds the file of one. The hook runs
    // inside the lookup, on the thread of the run, which lets a test step in between two presets.
    // Both functions capture the fixture, so it must outlive the run.
    PackValidationRun::Sources Sources()
    {
        return {[this] { return mIdentities; },
                [this](const PresetDataId& identity) {
                    if (mOnLookup)
                        mOnLookup();
                    return mPaths[identity.name];
                }};
    }
    void Run() { PackValidationRun(mController, Sources()).Run(); }

    // Gives the kind once per entry, so two entries of kind 17 become {17, 17}. Comparing the list
    // checks kinds and counts together.
    static std::vector<int> Kinds(const Ondrel::PresetValidationReport& report)
    {
        std::vector<int> kinds;
        for (const auto& [kind, entries] : report.Entries())
            for (size_t each = 0; each < entries.size(); ++each)
                kinds.push_back(kind);
        return kinds;
    }

    TemporaryFolder mFolder;
    Ondrel::StubPresetManager mManager;
    SoundDesignerModeController mController;
    std::vector<PresetDataId> mIdentities;
    std::map<std::string, std::string> mPaths;
    // Empty by default, and then the lookup skips it. Set it before the run starts, since a worker
    // may be the one to call it.
    std::function<void()> mOnLookup;
};

TEST_F(PackValidationRunTest, AnEmptyListKeepsTheStartMessage)
{
    // An entry left from before shows that a run clears old results even when it has nothing to
    // validate. With no presets there is no verdict either, and the start message stays.
    mController.ErrorResults().AddEntry(10, "old");
    Run();
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Validating Pack Night Pack"), static_cast<int>(Warning)));
    EXPECT_TRUE(mController.ErrorResults().IsEmpty());
    EXPECT_TRUE(mController.WarningResults().IsEmpty());
}

TEST_F(PackValidationRunTest, CleanPresetsAreValidAndOneWarningIsNot)
{
    AddPreset(CleanRecord("Deep One"));
    AddPreset(CleanRecord("Deep Two"));
    Run();
    EXPECT_EQ(Kinds(mController.ErrorResults()), std::vector<int>{});
    EXPECT_EQ(Kinds(mController.WarningResults()), std::vector<int>{});
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Night Pack is valid !"), static_cast<int>(Success)));
    EXPECT_DOUBLE_EQ(mController.GetProgress(), 1.0);

    // The fixture keeps the first two presets, so the second run covers three. The clean ones add
    // nothing, and the single entry of kind 17 comes from the wheel parameter. That one warning,
    // without any error, is enough to make the pack not valid.
    PresetData wheel = CleanRecord("Deep Three");
    wheel.parameters["VST3_CtrlModWheel"] = 0.5f;
    AddPreset(wheel);
    Run();
    EXPECT_EQ(Kinds(mController.WarningResults()), std::vector<int>{17});
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Night Pack is not valid"), static_cast<int>(Warning)));
}

// The file exists but its content cannot be read as a preset. The run reports that once, under
// kind 43, and adds no warnings for the same preset. The message is the display path with a
// leading slash, built from the identity, not the path on disk.
TEST_F(PackValidationRunTest, AnUnreadableFileGivesOneResultWithItsDisplayPath)
{
    PresetDataId identity = CleanRecord("Broken").id;
    AddFile(identity, mFolder.WriteFile("Broken", "not an archive"));
    Run();
    ASSERT_EQ(Kinds(mController.ErrorResults()), std::vector<int>{PackValidationRun::kUnreadableKind});
    EXPECT_EQ(mController.ErrorResults().Entries().at(43).front().message, "/Factory/Night Pack/Broken");
    EXPECT_TRUE(mController.WarningResults().IsEmpty());
}

TEST_F(PackValidationRunTest, ARecordVersionOf8GetsTheConversionNotice)
{
    AddPreset(CleanRecord("Seven"));
    AddPreset(CleanRecord("Eight"));
    // The digit after the archive signature is the record's class version.
    const std::string path = mPaths["Eight"];
    std::string text = TemporaryFolder::ReadFile(path);
    // The version digit is the last character of the signature, hence the size less one. The
    // assertion below stops the test if a preset file no longer has a 7 there, before a wrong byte
    // is changed.
    const size_t digit = std::string(Ondrel::PresetMetadataValidator::kArchiveSignature).size() - 1;
    ASSERT_EQ(text[digit], '7');
    text[digit] = '8';
    // Binary mode keeps the other bytes as they were read. The temporary stream closes at the end
    // of the statement, so the file is complete before the run opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    Run();
    const auto& entries = mController.ErrorResults().Entries();
    ASSERT_TRUE(entries.count(PackValidationRun::kNewerVersionKind));
    // One entry for two presets: "Seven" was left as written and gets no notice.
    ASSERT_EQ(entries.at(37).size(), 1u);
    EXPECT_EQ(entries.at(37).front().message,
              std::string("Factory/Night Pack/Eight") + PackValidationRun::kNewerVersionNotice);
}

// Each of the four presets would give one warning. The cancel comes during the second lookup, and
// that preset is still finished, so two warnings remain and no third lookup takes place.
TEST_F(PackValidationRunTest, CancelKeepsTheResultsSoFar)
{
    for (const char* name : {"Wheel One", "Wheel Two", "Wheel Three", "Wheel Four"}) {
        PresetData record = CleanRecord(name);
        record.parameters["VST3_CtrlModWheel"] = 0.5f;
        AddPreset(record);
    }
    std::vector<double> progress;
    int lookups = 0;
    mOnLookup = [&] {
        progress.push_back(mController.GetProgress());
        if (++lookups == 2)
            mController.RequestCancel();
    };
    Run();
    EXPECT_EQ(Kinds(mController.WarningResults()), (std::vector<int>{17, 17}));
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Validation cancelled"), static_cast<int>(Warning)));
    // A cancelled run still ends with the progress at 1.
    EXPECT_DOUBLE_EQ(mController.GetProgress(), 1.0);
    ASSERT_EQ(progress.size(), 2u);
    // The presets share 0.75 of the progress, so with four of them each step is 0.1875. The count
    // is asserted first because both elements are read here.
    EXPECT_DOUBLE_EQ(progress[1] - progress[0], 0.75 / 4);
}

TEST_F(PackValidationRunTest, WithoutDictionariesNoSpellingResults)
{
    // The test means nothing with a spell checker present, so it stops here if there is one.
    // Afterwards kind 44 alone is checked, and the misspelt comment may cause other results.
    ASSERT_EQ(mController.GetSpellChecker(), nullptr);
    PresetData record = CleanRecord("Misspelt");
    record.id.comment = "A commment with wrds that are nott right.";
    AddPreset(record);
    Run();
    EXPECT_FALSE(mController.WarningResults().Entries().count(44));
}

// The pack is chosen again (through the toolbar, and as a bare write of the
// choice) while the worker is between two presets: the run's result is that
// of the pack it started with, and the toolbar says that a task runs.
TEST_F(PackValidationRunTest, ARunKeepsThePackItStartedWith)
{
    // JUCE has to be initialised before a component is made. Declared first, this is destroyed
    // last, after the toolbar and the tab.
    const juce::ScopedJuceInitialiser_GUI gui;
    ToolbarSoundDesigner toolbar(mController);
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        AddPreset(CleanRecord(name));
    // Both values are shared by the worker and the test thread, so they are atomic.
    std::atomic<int> lookups{0};
    std::atomic<bool> chosen{false};
    // Holds the worker in its second lookup until the test has changed the pack; the other lookups
    // return at once. The limit of 30 seconds keeps a failed test from hanging.
    mOnLookup = [&] {
        if (++lookups != 2)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!chosen && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    mController.RunTask([this] { Run(); }, true);
    // Waits until the worker has reached the second lookup, where it stays, so the steps below
    // happen while the task is certainly running.
    const auto between = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (lookups < 2 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return lookups >= 2;
    };
    ASSERT_TRUE(between());
    toolbar.ApplySource("Dawn Pack");
    EXPECT_EQ(mController.GetStatus().first, SoundDesignerModeController::kTaskRunningText);
    EXPECT_EQ(mController.mSelectedPack, "Night Pack") << "refused before anything changed";
    EXPECT_EQ(toolbar.GetPackChooser().getText(), "") << "the chooser shows the source in use";
    // Bypasses the toolbar's refusal, so the run can keep its pack only by having taken the name
    // at its start. The write comes before chosen is set, and so before the worker goes on.
    mController.mSelectedPack = "Dawn Pack";
    chosen = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mController.GetTaskState() != Finished && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(mController.GetTaskState(), Finished);
    // Five lookups for five presets: neither the refused choice nor the direct write cut the run
    // short.
    EXPECT_EQ(lookups, 5);
    EXPECT_EQ(Kinds(mController.ErrorResults()), std::vector<int>{});
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Night Pack is valid !"), static_cast<int>(Success)));
    mController.WindUpFinishedTask();
    // The results written out name the pack they were made for, not the one chosen since.
    TabPresetValidator tab(mController, 500, 600);
    const juce::File csv(mFolder.Path() + "/results.csv");
    ASSERT_TRUE(tab.WriteResultsToCsv(csv));
    // Compares the beginning up to "on " and leaves what follows open.
    EXPECT_EQ(TemporaryFolder::ReadFile(csv.getFullPathName().toStdString()).rfind("Validation of bank Night Pack on ", 0),
              0u);
}

} // namespace
