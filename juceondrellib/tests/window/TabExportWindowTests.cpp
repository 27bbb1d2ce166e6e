// The sound-design window's "Export" tab on the virtual display: its folder
// label, its layout, the bank menu and dialogs (their showers replaced) under
// real clicks, and a picture of it.
#include "opengl/XPointer.h"
#include "window/ShownWindow.h"

#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/exports/TabExport.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"

#include "../SoundDesignManager/SlotTextPresetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Ondrel::JuceOndrelLib::FileDialogRunner;
using Ondrel::JuceOndrelLib::PopupMenuRunner;

using TextPresetManager = SlotTextPresetManager;

// Compares the whole caption, so a two-line caption has to be given with its "\n". Gives null when
// no button matches; hidden buttons are found too, since only the text is looked at.
juce::TextButton* FindButton(TabExport& tab, const juce::String& text)
{
    for (juce::TextButton* button : tab.GetButtons())
        if (button->getButtonText() == text)
            return button;
    return nullptr;
}

// A real click on the button of the tab where it is drawn.
bool ClickButton(TabExport& tab, const juce::String& text)
{
    // Null is ruled out first because the later operands dereference the button. False can mean a
    // missing caption, a button not on screen, no connection to the display or a failed click, so
    // callers add their own message.
    juce::TextButton* button = FindButton(tab, text);
    OrvexTest::XPointer pointer;
    return button != nullptr && button->isShowing() && pointer.IsOpen() && pointer.Click(*button);
}

// Gives every test a home folder of its own, so the default export folder and the dialogs' start
// paths can be predicted. mManager is a member and is therefore constructed before HOME is
// switched; the controllers and tabs are locals of the tests and see the new HOME.
class TabExportWindowTest : public ::testing::Test {
protected:
    TabExportWindowTest()
    {
        const char* home = std::getenv("HOME");
        // Copied at once: the setenv below may invalidate the pointer that getenv returned.
        mOldHome = home == nullptr ? "" : home;
        // The process id keeps test programs running side by side apart. Tests within one process
        // get the same path one after another, each removing it at its end.
        mHome = (fs::temp_directory_path() / ("tab-export-home-" + std::to_string(::getpid()))).string();
        fs::create_directories(mHome + "/Desktop");
        setenv("HOME", mHome.c_str(), 1);
    }
    ~TabExportWindowTest() override
    {
        setenv("HOME", mOldHome.c_str(), 1);
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(mHome, ignored);
    }
    // This is the message thread: it dispatches while the task may wait for its lock.
    static void WaitForTask(SoundDesignerModeController& controller)
    {
        // Pumping has to come before the join: a task waiting for the message lock could never
        // finish while this thread is blocked in JoinTask. After 10 seconds the wait gives up and
        // the cancel request asks a task still running to stop. The outcome of the wait is not
        // returned, so the tests judge by the status afterwards.
        OrvexTest::PumpMessagesUntil([&controller] { return controller.GetTaskState() != Running; }, 10000);
        controller.RequestCancel();
        controller.JoinTask();
    }

    std::string mOldHome;
    std::string mHome;
    TextPresetManager mManager;
};

TEST_F(TabExportWindowTest, TheFolderLabelShowsTheDesktopThenTheChosenFolderAndTheStoredOneInANewTab)
{
    OrvexTest::ShownWindow window(600, 320);
    SoundDesignerModeController controller(mManager, 5);
    TabExport tab(controller);
    window.addAndMakeVisible(tab);
    tab.setBounds(window.getLocalBounds());
    EXPECT_EQ(tab.GetFolderLabel().getText().toStdString(), "Export Folder: " + mHome + "/Desktop/");

    FileDialogRunner::Request asked;
    // Stands in for the native dialog while it is in scope and answers within the call, as if the
    // user had picked "chosen". That folder is never created on disk; only its path matters here.
    const FileDialogRunner::ScopedShower shower([&](const FileDialogRunner::Request& request, auto done) {
        asked = request;
        done(juce::Array<juce::File>{juce::File(mHome + "/chosen")});
    });
    ASSERT_TRUE(ClickButton(tab, "Select Folder")) << "the click on Select Folder was not seen";
    // The title doubles as the sign that the shower ran, as a fresh Request has an empty one.
    ASSERT_TRUE(OrvexTest::PumpMessagesUntil([&] { return !asked.title.empty(); }, 5000)) << "no folder dialog";
    EXPECT_EQ(asked.title, "Choose a directory...");
    EXPECT_NE(asked.flags & juce::FileBrowserComponent::canSelectDirectories, 0);
    EXPECT_EQ(tab.GetFolderLabel().getText().toStdString(), "Export path: " + mHome + "/chosen");
    EXPECT_EQ(controller.GetStatus().first, "New path : " + mHome + "/chosen");

    // A second controller and tab over the same manager, never put in a window: the label must
    // already hold the stored folder once the tab is constructed. The prefix is "Export Folder: "
    // again, as "Export path: " appears only after a choice.
    SoundDesignerModeController again(mManager, 5);
    TabExport reopened(again);
    EXPECT_EQ(reopened.GetFolderLabel().getText().toStdString(), "Export Folder: " + mHome + "/chosen");
}

TEST_F(TabExportWindowTest, TheLayoutOf600By320AndTheHiddenButtons)
{
    OrvexTest::ShownWindow window(600, 320);
    SoundDesignerModeController controller(mManager, 5);
    TabExport tab(controller);
    window.addAndMakeVisible(tab);
    tab.setBounds(0, 0, 600, 320);
    const char* firstRow[] = {"Export to Yaml", "Export to InApp", "Export to .CSV",
                              "Export Comments", "Export Artists", "Spell Issues"};
    // Six columns share the width, 600 / 6 = 100 each, so the last one starts at x = 500. The
    // first two buttons are hidden (checked below) yet keep their places.
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(FindButton(tab, firstRow[column])->getBounds(), juce::Rectangle<int>(column * 100, 20, 100, 20))
            << firstRow[column];
    EXPECT_EQ(FindButton(tab, "Import As Default")->getBounds(), juce::Rectangle<int>(0, 60, 100, 20));
    EXPECT_EQ(FindButton(tab, "Import As Factory")->getBounds(), juce::Rectangle<int>(100, 60, 100, 20));
    EXPECT_EQ(FindButton(tab, "Import Comments")->getBounds(), juce::Rectangle<int>(300, 60, 100, 20));
    // The third column of the second row stays empty: "Import As Factory" ends at x = 200 and
    // "Import Comments" starts at 300. Touching edges do not count as an intersection, and a
    // hidden child may lie there.
    for (juce::Component* child : tab.getChildren()) {
        if (child->isVisible()) {
            EXPECT_FALSE(child->getBounds().intersects(juce::Rectangle<int>(200, 60, 100, 20))) << child->getName();
        }
    }
    EXPECT_EQ(tab.GetSelectionLabel().getBounds(), juce::Rectangle<int>(0, 85, 300, 10));
    EXPECT_EQ(FindButton(tab, "Export all params\nto .CSV")->getBounds(), juce::Rectangle<int>(0, 100, 100, 20));
    EXPECT_EQ(FindButton(tab, "Export diff between\npresets to .CSV")->getBounds(),
              juce::Rectangle<int>(100, 100, 100, 20));
    EXPECT_EQ(tab.GetFolderLabel().getJustificationType(), juce::Justification::centred);
    // The first size is the one already set, the second forces a new layout, which must not bring
    // the hidden buttons back.
    for (const juce::Rectangle<int> size : {juce::Rectangle<int>(0, 0, 600, 320), juce::Rectangle<int>(0, 0, 1200, 700)}) {
        tab.setBounds(size);
        EXPECT_FALSE(FindButton(tab, "Export to Yaml")->isVisible());
        EXPECT_FALSE(FindButton(tab, "Export to InApp")->isVisible());
        EXPECT_TRUE(FindButton(tab, "Export to .CSV")->isShowing());
    }

    // Back to the small size, on which the sampled pixel below depends.
    tab.setBounds(0, 0, 600, 320);
    const juce::Image image = window.createComponentSnapshot(window.getLocalBounds(), false);
    const juce::File png(::testing::TempDir() + "sound_design_export_tab.png");
    // FileOutputStream appends to an existing file, so a picture from an earlier run has to go
    // first.
    png.deleteFile();
    juce::FileOutputStream out(png);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    // The background is the tab's flat colour where no control lies.
    EXPECT_EQ(image.getPixelAt(550, 300).getARGB(), juce::Colour::fromString("FF27272d").getARGB());
}

TEST_F(TabExportWindowTest, ADismissedBankMenuShowsNoDialogAndAChosenBankStartsTheImport)
{
    OrvexTest::ShownWindow window(600, 320);
    SoundDesignerModeController controller(mManager, 5);
    TabExport tab(controller);
    window.addAndMakeVisible(tab);
    tab.setBounds(window.getLocalBounds());
    std::vector<std::string> items;
    // The menu's result: 0 is a dismissal, otherwise the id of the chosen item. The shower
    // captures it by reference, so changing it later changes the next answer.
    int answer = 0;
    const PopupMenuRunner::ScopedShower menus([&](const juce::PopupMenu& menu, const auto&, auto done) {
        items.clear();
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            items.push_back(it.getItem().text.toStdString());
        done(answer);
    });
    int dialogs = 0;
    FileDialogRunner::Request asked;
    const FileDialogRunner::ScopedShower files([&](const FileDialogRunner::Request& request, auto done) {
        ++dialogs;
        asked = request;
        done(juce::Array<juce::File>{juce::File(mHome + "/missing.zip")});
    });
    ASSERT_TRUE(ClickButton(tab, "Import As Factory")) << "the click on Import As Factory was not seen";
    ASSERT_TRUE(OrvexTest::PumpMessagesUntil([&] { return !items.empty(); }, 5000)) << "no bank menu";
    // The condition never holds, so this runs the loop for the full 50 ms and gives an unwanted
    // dialog time to show up before the count is checked.
    OrvexTest::PumpMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(items, (std::vector<std::string>{"Factory", "Vintage Factory"}));
    EXPECT_EQ(dialogs, 0);

    // Picks the second item, "Vintage Factory", whose name must reach the controller below.
    answer = 2;
    ASSERT_TRUE(ClickButton(tab, "Import As Factory")) << "the second click on Import As Factory was not seen";
    ASSERT_TRUE(OrvexTest::PumpMessagesUntil([&] { return dialogs == 1; }, 5000)) << "the chosen bank showed no dialog";
    EXPECT_EQ(asked.title, "Choose an exported file...");
    EXPECT_EQ(asked.patterns, "*");
    // The task is joined before the controller's import fields and status are read. The zip file
    // does not exist, but its path is still recorded.
    WaitForTask(controller);
    EXPECT_EQ(controller.mImportBankName, "Vintage Factory");
    EXPECT_EQ(controller.mImportFilePath, mHome + "/missing.zip");
    // No browser: the task reports it.
    EXPECT_EQ(controller.GetStatus().second, Error);
}

TEST_F(TabExportWindowTest, TheDifferenceDialogStartsTheTaskWhichWantsTwoPresets)
{
    OrvexTest::ShownWindow window(600, 320);
    SoundDesignerModeController controller(mManager, 5);
    TabExport tab(controller);
    window.addAndMakeVisible(tab);
    tab.setBounds(window.getLocalBounds());
    FileDialogRunner::Request asked;
    // Hands back the proposed file, like a user who accepts the suggested name.
    const FileDialogRunner::ScopedShower files([&](const FileDialogRunner::Request& request, auto done) {
        asked = request;
        done(juce::Array<juce::File>{request.start});
    });
    ASSERT_TRUE(ClickButton(tab, "Export diff between\npresets to .CSV")) << "the click on the diff export was not seen";
    ASSERT_TRUE(OrvexTest::PumpMessagesUntil([&] { return !asked.title.empty(); }, 5000)) << "no export dialog";
    EXPECT_EQ(asked.title, "Export params to...");
    EXPECT_EQ(asked.patterns, "*.csv");
    EXPECT_EQ(asked.start.getFullPathName().toStdString(), mHome + "/Desktop/presets_diff.csv");
    // The flags are a bit mask, so only this one bit is tested and others may be set.
    EXPECT_NE(asked.flags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    WaitForTask(controller);
    // Without a browser the task stops at once; with one and fewer than two
    // rows selected it asks for two (the database tests cover that).
    EXPECT_EQ(controller.GetStatus().first, SoundDesignerModeController::kNoBrowserText);
}

} // namespace
