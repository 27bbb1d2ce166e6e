// The validation tab: groups by kind with their headers and rows, the
// section layout, group heights, one selected row in the whole tab, loading
// without a browser, the CSV file, and a snapshot of a filled tab.
#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/validation/GroupPresetToValidate.h"
#include "SoundDesignManager/validation/LinePresetToValidate.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/validation/TabPresetValidator.h"

#include "../../../../basictools/tests/TemporaryFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Ondrel::PresetData;

// The tests fill the reports held by a controller over a stub manager, tell a 500 by 600 tab that
// task 0 has finished, and read what the tab built from those reports: groups, rows, frames,
// buttons, a CSV file. Results added to a report reach the tab through OnTaskFinished(0), so that
// call has to come after the filling and again after a change. A second fixture further down swaps
// in a manager whose sound-design tool can be switched off, and drives a group's fix run step by
// step.
class TabPresetValidatorTest : public ::testing::Test {
protected:
    TabPresetValidatorTest() : mController(mManager, 5) {}

    // The report is a parameter so that one helper fills errors and warnings alike. The records
    // differ by number alone: a count of 3 gives "Preset 0" to "Preset 2", all with the
    // controller's own instrument id 5.
    void AddResults(Ondrel::PresetValidationReport& report, int kind, int count)
    {
        for (int each = 0; each < count; ++each) {
            PresetData record;
            record.id.name = "Preset " + std::to_string(each);
            record.id.bank = "Night Pack";
            record.id.instrumentId = 5;
            report.AddEntry(kind, record.id.name + " has a problem", record);
        }
    }

    // Members are built in this order and destroyed in reverse, so JUCE is running before the
    // controller exists and until after it is gone. The tabs are locals of the test bodies and go
    // before all of these.
    juce::ScopedJuceInitialiser_GUI mGui;
    Ondrel::StubPresetManager mManager;
    SoundDesignerModeController mController;
};

TEST_F(TabPresetValidatorTest, ThreeStylesErrorsMakeOneGroup)
{
    TabPresetValidator tab(mController, 500, 600);
    AddResults(mController.ErrorResults(), 10, 3);
    // The report already holds three results here, so an empty section shows that the tab ignores
    // the end of a task that belongs to another tab index.
    tab.OnTaskFinished(1);
    EXPECT_TRUE(tab.GetErrors().IsEmpty()) << "another tab is shown";
    tab.OnTaskFinished(0);
    ASSERT_EQ(tab.GetErrors().Groups().size(), 1u);
    GroupPresetToValidate& group = *tab.GetErrors().Groups().front();
    // The header is the kind's title, the number of entries in brackets and a closing space, so
    // the comparison has to include that space.
    EXPECT_EQ(group.GetHeader().getText(), "Invalid Styles (3) ");
    EXPECT_EQ(group.getNumRows(), 3);
    EXPECT_EQ(group.GetHelpText(), "[HELP] Remove characteristics not authorized.");
    EXPECT_TRUE(tab.GetErrorsFrame().isVisible());
    EXPECT_EQ(tab.GetErrorsFrame().getText(), "Errors ");
    EXPECT_FALSE(tab.GetWarningsFrame().isVisible());
    // The only section takes the height above the export button.
    EXPECT_EQ(tab.GetErrorsFrame().getBounds(), juce::Rectangle<int>(0, 0, 500, 560));
}

TEST_F(TabPresetValidatorTest, GroupHeightsAndStackedSections)
{
    TabPresetValidator tab(mController, 500, 600);
    AddResults(mController.ErrorResults(), 22, 2);
    AddResults(mController.WarningResults(), 20, 20);
    tab.OnTaskFinished(0);
    // The height does not grow in proportion to the rows: 2 rows give 75 pixels, while 20 rows
    // give 155, only 80 more.
    EXPECT_EQ(tab.GetErrors().Groups().front()->getHeight(), 75);
    EXPECT_EQ(tab.GetWarnings().Groups().front()->getHeight(), 155);
    // No main display (headless): stacked, errors above.
    EXPECT_EQ(tab.GetErrorsFrame().getBounds(), juce::Rectangle<int>(0, 0, 500, 280));
    // The 560 usable pixels are halved: 280 for each section, the second one starting at y 280.
    EXPECT_EQ(tab.GetWarningsFrame().getBounds(), juce::Rectangle<int>(0, 280, 500, 280));
}

TEST_F(TabPresetValidatorTest, OneSelectedRowInTheWholeTab)
{
    TabPresetValidator tab(mController, 500, 600);
    AddResults(mController.ErrorResults(), 22, 2);
    AddResults(mController.WarningResults(), 20, 2);
    tab.OnTaskFinished(0);
    juce::ListBox& errors = tab.GetErrors().Groups().front()->GetList();
    juce::ListBox& warnings = tab.GetWarnings().Groups().front()->GetList();
    // A row is selected in the errors first, so that the later selection in the warnings has
    // something to clear.
    errors.selectRow(1);
    EXPECT_EQ(errors.getSelectedRow(), 1);
    warnings.selectRow(0);
    // The selected row's line is refreshed and clears the other groups.
    EXPECT_EQ(warnings.getSelectedRow(), 0);
    EXPECT_EQ(errors.getNumSelectedRows(), 0);
    // JUCE returns null for a row that has no component on screen, and the cast gives null for
    // another type, hence the assertion before the pointer is used.
    auto* line = dynamic_cast<LinePresetToValidate*>(warnings.getComponentForRowNumber(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLabel().findColour(juce::Label::textColourId), juce::Colours::black);
}

TEST_F(TabPresetValidatorTest, LoadingWithoutBrowserIsAStatusError)
{
    TabPresetValidator tab(mController, 500, 600);
    AddResults(mController.ErrorResults(), 22, 1);
    tab.OnTaskFinished(0);
    tab.GetErrors().Groups().front()->LoadPreset("/nowhere");
    EXPECT_EQ(mController.GetStatus(),
              std::make_pair(std::string(SoundDesignerModeController::kNoBrowserText), static_cast<int>(Error)));
}

TEST_F(TabPresetValidatorTest, WritesTheCsvFileAndASnapshot)
{
    TabPresetValidator tab(mController, 500, 600);
    mController.SetResultsPack("Night Pack"); // as the validation run that made the results
    AddResults(mController.ErrorResults(), 10, 3);
    AddResults(mController.WarningResults(), 17, 2);
    tab.OnTaskFinished(0);
    TemporaryFolder folder;
    const juce::File file(folder.Path() + "/results.csv");
    ASSERT_TRUE(tab.WriteResultsToCsv(file));
    const std::string text = TemporaryFolder::ReadFile(file.getFullPathName().toStdString());
    // rfind with position 0 can match only at the very start, so this is a prefix test. The date
    // that follows changes with each run and is not compared.
    EXPECT_EQ(text.rfind("Validation of bank Night Pack on ", 0), 0u);
    // "Preset 2" is the last of the three errors. AddResults sets no designer, so that field is
    // empty and two commas meet.
    EXPECT_NE(text.find("Preset 2,,Night Pack,"), std::string::npos);

    const juce::Image image = tab.createComponentSnapshot(tab.getLocalBounds(), false);
    const juce::File png(::testing::TempDir() + "sound_design_validation_tab.png");
    // A JUCE output stream on an existing file writes after its old content, so a picture from an
    // earlier run has to go first.
    png.deleteFile();
    juce::FileOutputStream out(png);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

} // namespace

namespace {

// The flag is public so that a test can change the answer while the controller is already using
// this manager.
class ToolManager : public Ondrel::StubPresetManager {
public:
    bool IsSoundDesignToolAvailable() override { return mTool; }
    bool mTool = true;
};

class FixButtonsTest : public ::testing::Test {
protected:
    FixButtonsTest() : mController(mManager, 5) {}
    void Fill(int kind, int count)
    {
        for (int each = 0; each < count; ++each) {
            PresetData record;
            record.id.name = "Preset " + std::to_string(each);
            record.id.bank = "Night Pack";
            record.id.instrumentId = 5;
            mController.ErrorResults().AddEntry(kind, "problem", record);
        }
    }
    juce::ScopedJuceInitialiser_GUI mGui;
    ToolManager mManager;
    SoundDesignerModeController mController;
};

TEST_F(FixButtonsTest, FixButtonsOnlyForFixableKindsInSoundDesignMode)
{
    Fill(10, 3);
    Fill(17, 1);
    TabPresetValidator tab(mController, 500, 600);
    tab.OnTaskFinished(0);
    const auto& groups = tab.GetErrors().Groups();
    ASSERT_EQ(groups.size(), 2u);
    // Groups come in order of kind: index 0 is kind 10, which can be fixed, and index 1 is kind
    // 17, which cannot.
    EXPECT_TRUE(groups[0]->GetFixAllButton().isVisible());
    EXPECT_EQ(groups[0]->GetFixAllButton().getButtonText(), "Fix All");
    EXPECT_FALSE(groups[1]->GetFixAllButton().isVisible());

    mManager.mTool = false;
    // Changing the flag alone does not touch the groups already built. The tab is told again that
    // the task ended, and the groups are fetched anew from it.
    tab.OnTaskFinished(0);
    EXPECT_FALSE(tab.GetErrors().Groups()[0]->IsFixable());
    EXPECT_FALSE(tab.GetErrors().Groups()[0]->GetFixAllButton().isVisible());
}

TEST_F(FixButtonsTest, FixAllRefusedWhileATaskRunsAndCancellable)
{
    Fill(9, 5);
    TabPresetValidator tab(mController, 500, 600);
    tab.OnTaskFinished(0);
    // The run belongs to its group, so this reference is good only until the tab rebuilds its
    // groups.
    FixAllRun& run = tab.GetErrors().Groups()[0]->GetFixAllRun();

    // The state is set by hand to imitate a running task. Start must then leave the run idle and
    // give the reason in the status.
    mController.SetTaskState(Running);
    run.Start();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(mController.GetStatus().first, SoundDesignerModeController::kTaskRunningText);

    mController.SetTaskState(Idle);
    run.Start();
    ASSERT_TRUE(run.IsRunning());
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Fixing..."), static_cast<int>(Success)));
    // Without a browser every save fails; cancel after two results.
    run.Step();
    run.Step();
    // Two of five results are done, 2 / 5 = 0.4; failed ones count towards the progress too.
    EXPECT_DOUBLE_EQ(mController.GetProgress(), 0.4);
    // The request by itself does not end the run; the next Step sees it and finishes.
    mController.RequestCancel();
    // The end tells the observers: the tab rebuilds, and the run goes with its group.
    run.Step();
    // From here on only the tab and the controller are read, since the reference to the run no
    // longer points to a live object.
    ASSERT_EQ(tab.GetErrors().Groups().size(), 1u);
    EXPECT_EQ(mController.GetStatus(), std::make_pair(std::string("Fixing cancelled"), static_cast<int>(Warning)));
    EXPECT_EQ(mController.GetTaskState(), Finished);
}

} // namespace
