// The file operations of the second-generation sample browser: copies of
// files and folders into the user banks with "(k)" names, the registered
// user folders, the deletions after confirmation (and only of the lists'
// own rows), and the failures that are logged.
#include "LogLines.h"
#include "NewSampleBrowserTestSupport.h"

#include "SampleBrowser/NewSampleBrowser.h"
#include "SampleBrowser/UserFolderFile.h"
#include "dialogs/MessagePopup.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::NewSampleBrowser;
using Ondrel::JuceOndrelLib::NewSampleBrowserMessage;
namespace fs = std::filesystem;

// Starts each test with one factory bank and one user bank of a single sample each, plus a folder
// outside the root to import from. Build must come before anything that reads mSignals, which it
// creates.
class NewSampleBrowserFileOperationsTest : public ::testing::Test {
protected:
    NewSampleBrowserFileOperationsTest()
    {
        mBench.mParameters = SampleParameters();
        mBench.Sample("Factory/Pads/Warm.wav");
        mBench.Sample("User/Drums/Kick.wav");
        mOutside = mBench.Folder("Outside");
        WriteWav(mOutside + "/a.wav");
        WriteWav(mOutside + "/b.wav");
        WriteWav(mOutside + "/Loops/l1.wav");
        // The sample in the sub-folder and the text files are there to be left out: a folder
        // import takes just the samples directly inside the folder.
        WriteWav(mOutside + "/Loops/Sub/deep.wav");
        std::ofstream(mOutside + "/Loops/notes.txt") << "x";
        std::ofstream(mOutside + "/notes.txt") << "x";
    }
    NewSampleBrowser& Build()
    {
        mBench.MustBuildWithPopup(BrowserXml().Text());
        NewSampleBrowser& browser = mBench.Get<NewSampleBrowser>("SB");
        // The signals are watched once the browser exists, and the writes made while building are
        // thrown away, so a test sees only what its own steps cause.
        mSignals = std::make_unique<SignalJournal>();
        for (const char* name : {"RemovedSample", "RemovedFolder"})
            mSignals->Watch<const std::string&>(browser, name);
        mSignals->Watch<int>(browser, "SwitchedToFactoryBankList");
        mBench.TakeWrites();
        return browser;
    }
    std::vector<std::string> Files(const std::string& relative) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mBench.RootFolder() + "/" + relative))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted for comparison.
        // Byte order puts "a(1).wav" before "a.wav", since "(" comes before ".", and capitals
        // before small letters.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string R(const std::string& relative) const { return mBench.RootFolder() + "/" + relative; }
    std::string RegisteredFileText() const
    {
        std::ifstream in(R("folder_explorer_path.xml"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    SampleBench mBench;
    std::unique_ptr<SignalJournal> mSignals;
    std::string mOutside;
};

TEST_F(NewSampleBrowserFileOperationsTest, AFileAddedThreeTimesGetsNumberedCopiesAndIsLoaded)
{
    NewSampleBrowser& browser = Build();
    browser.OnBankSelected("Drums", false);
    // The first copy keeps its name; the next two find it taken and get the number in front of the
    // extension. Each copy is loaded in turn, so the last write names a(2).wav.
    for (int i = 0; i < 3; ++i)
        CallSlot<void(const std::string&)>(browser, "AddSample", mOutside + "/a.wav");
    EXPECT_EQ(Files("User/Drums"), (std::vector<std::string>{"Kick.wav", "a(1).wav", "a(2).wav", "a.wav"}));
    EXPECT_EQ(mBench.TakeWrites().back(), (std::pair<int, std::string>{0, R("User/Drums/a(2).wav")}));
    EXPECT_EQ(browser.GetLoadedBankName(), "Drums");
}

TEST_F(NewSampleBrowserFileOperationsTest, ImportsWhileAFactoryBankIsBrowsedGoToTheDefaultUserBank)
{
    NewSampleBrowser& browser = Build();
    browser.OnBankSelected("Pads", true);
    // The last argument asks for the copy not to be selected. The import still moves the browser
    // from the factory bank to the user side, which the signal reports with 0.
    browser.AddSample(mOutside + "/a.wav", true, false);
    EXPECT_EQ(Files("Factory/Pads"), std::vector<std::string>{"Warm.wav"});
    EXPECT_EQ(Files("User/My Bank"), std::vector<std::string>{"a.wav"});
    EXPECT_EQ(browser.GetBrowsedBankFolder(), "User");
    EXPECT_EQ(mSignals->Take(), std::vector<std::string>{"SwitchedToFactoryBankList(0)"});
    EXPECT_TRUE(mBench.TakeWrites().empty()) << "not selected";

    // The default bank already holds a.wav from the step before, so this one becomes a(1).wav
    // while b.wav keeps its name.
    CallSlot<void(const std::string&)>(browser, "AddSamples", mOutside + "/a.wav;" + mOutside + "/b.wav");
    EXPECT_EQ(Files("User/My Bank"), (std::vector<std::string>{"a(1).wav", "a.wav", "b.wav"}));
    EXPECT_TRUE(mBench.TakeWrites().empty()) << "several files load none";
    EXPECT_EQ(RowTexts(*browser.GetSampleList()), (std::vector<std::string>{"a(1)", "a", "b"}));
}

TEST_F(NewSampleBrowserFileOperationsTest, MultipleSamplesMakeBanksOfFoldersAndLoadOnlyTheLastFile)
{
    NewSampleBrowser& browser = Build();
    browser.OnBankSelected("Drums", false);
    // The pieces are handled from left to right, so b.wav follows the folder into its new bank and
    // not into Drums, which was browsed at the start.
    CallSlot<void(const std::string&)>(browser, "AddMultipleSamples",
                                       mOutside + "/Loops;" + mOutside + "/notes.txt;" + mOutside + "/b.wav");
    // The folder became the browsed bank (without its sub-folder and text file); the file went there and was loaded.
    EXPECT_EQ(Files("User/Loops"), (std::vector<std::string>{"b.wav", "l1.wav"}));
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("User/Loops/b.wav")}}));

    CallSlot<void(const std::string&)>(browser, "AddMultipleSamples", mOutside + "/a.wav;" + mOutside + "/notes.txt");
    EXPECT_TRUE(mBench.TakeWrites().empty()) << "the last piece is no sample";
}

TEST_F(NewSampleBrowserFileOperationsTest, OneSampleAmongExtraSeparatorsIsImportedAndSelected)
{
    NewSampleBrowser& browser = Build();
    browser.OnBankSelected("Drums", false);
    // Drops whatever choosing the bank has written, so the checks below see the import alone.
    mBench.TakeWrites();
    // Empty pieces do not count. What is left is one file, and one file is loaded and selected,
    // where several would not be.
    CallSlot<void(const std::string&)>(browser, "AddSamples", ";;" + mOutside + "/a.wav;;");
    EXPECT_EQ(Files("User/Drums"), (std::vector<std::string>{"Kick.wav", "a.wav"}));
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("User/Drums/a.wav")}}));
    EXPECT_EQ(RowTexts(*browser.GetSampleList()), (std::vector<std::string>{"Kick", "a"}));
    // Capital K sorts before small a, so the new sample is the second row.
    EXPECT_EQ(browser.GetSampleList()->GetSelectedIndex(true), 1);
}

TEST_F(NewSampleBrowserFileOperationsTest, MultipleSamplesTakeCapitalExtensionsAndSelectOnlyTheLastFile)
{
    // The capital extension must count as a sample both when the file is imported and when the
    // bank is listed.
    WriteWav(mOutside + "/LOUD.WAV");
    NewSampleBrowser& browser = Build();
    browser.OnBankSelected("Drums", false);
    mBench.TakeWrites();
    CallSlot<void(const std::string&)>(browser, "AddMultipleSamples",
                                       mOutside + "/Loops;" + mOutside + "/a.wav;" + mOutside + "/LOUD.WAV");
    EXPECT_EQ(Files("User/Loops"), (std::vector<std::string>{"LOUD.WAV", "a.wav", "l1.wav"}));
    // One write in all: a.wav is copied into the new bank as well, but only the last piece is
    // loaded.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("User/Loops/LOUD.WAV")}}));
    EXPECT_EQ(RowTexts(*browser.GetSampleList()), (std::vector<std::string>{"LOUD", "a", "l1"}));
}

TEST_F(NewSampleBrowserFileOperationsTest, AFolderWhoseNameIsTakenTwiceBecomesNameTwo)
{
    mBench.Dir("User/Loops");
    mBench.Dir("User/Loops(1)");
    NewSampleBrowser& browser = Build();
    // The trailing slash must not cost the folder its name: the bank is still called Loops, and
    // with Loops and Loops(1) taken it gets the next free number.
    CallSlot<void(const std::string&)>(browser, "AddFolder", mOutside + "/Loops/");
    EXPECT_EQ(Files("User/Loops(2)"), std::vector<std::string>{"l1.wav"});
    EXPECT_EQ(browser.GetBrowsedBankName(), "Loops(2)");
    EXPECT_EQ(mSignals->Take(), std::vector<std::string>{"SwitchedToFactoryBankList(0)"});
    EXPECT_EQ(browser.GetCurrentBankList()->GetSelectedName(), "Loops(2)");
}

TEST_F(NewSampleBrowserFileOperationsTest, FolderModeRegistersAndUnregistersByReference)
{
    NewSampleBrowser& browser = Build();
    // Switches to the registered folders, so the AddFolder calls below add a path to the file in
    // the root and copy nothing.
    browser.ViewFactoryBankList(0);
    CallSlot<void(const std::string&)>(browser, "AddFolder", mOutside + "/Loops");
    // Adding the same folder again changes nothing. Its parent, added next, is a separate entry
    // although it contains the first one.
    CallSlot<void(const std::string&)>(browser, "AddFolder", mOutside + "/Loops");
    CallSlot<void(const std::string&)>(browser, "AddFolder", mOutside);
    EXPECT_EQ(Ondrel::JuceOndrelLib::UserFolderFile::ReadFolders(mBench.RootFolder()),
              (std::vector<std::string>{mOutside + "/Loops", mOutside}));
    EXPECT_NE(RegisteredFileText().find("utf-8"), std::string::npos) << RegisteredFileText();
    EXPECT_EQ(RowTexts(*browser.GetCurrentBankList()), (std::vector<std::string>{"Loops", "Outside"}));
    EXPECT_FALSE(fs::exists(R("User/Loops"))) << "nothing copied";

    // Imports in folder mode go into the shown folder itself.
    CallSlot<void(const std::string&)>(browser, "AddSample", mOutside + "/a.wav");
    // The folder added last is the one shown, and it is also where a.wav comes from. The source
    // itself takes the name, so the copy is numbered.
    EXPECT_TRUE(fs::exists(mOutside + "/a(1).wav"));

    // In this mode a bank is known by its full path. Removing it takes the entry out of the
    // registered file and leaves the folder on disk alone.
    browser.OnBankDeleted(mOutside);
    EXPECT_EQ(browser.GetBrowsedBankName(), "") << "the browsed folder was removed";
    EXPECT_EQ(Ondrel::JuceOndrelLib::UserFolderFile::ReadFolders(mBench.RootFolder()),
              std::vector<std::string>{mOutside + "/Loops"});
    // The one signal since Build: registering folders while they are already shown sends no
    // switch.
    EXPECT_EQ(mSignals->Take(), std::vector<std::string>{"RemovedFolder(" + mOutside + ")"});
    EXPECT_TRUE(fs::exists(mOutside + "/a.wav")) << "no file is deleted";
}

TEST_F(NewSampleBrowserFileOperationsTest, DeletingTheLoadedSamplesBankResetsItAfterTheMessage)
{
    NewSampleBrowser& browser = Build();
    // The sample has to be loaded from Drums first, so that deleting the bank hits the loaded bank
    // as well as the browsed one.
    browser.LoadSample(R("User/Drums/Kick.wav"), false, 0);
    browser.Open();
    ASSERT_EQ(browser.GetLoadedBankName(), "Drums");
    browser.OnBankDeleted("Drums");
    EXPECT_FALSE(fs::exists(R("User/Drums")));
    // The loaded bank falls back to the factory bank, but no sample of it is loaded, so the path
    // is empty.
    EXPECT_EQ(browser.GetLoadedBankName(), "Pads");
    EXPECT_EQ(browser.GetLoadedBankFolder(), "Factory");
    EXPECT_EQ(browser.GetLoadedSamplePath(), "");
    EXPECT_EQ(browser.GetBrowsedBankFolder(), "Factory") << "the browsed bank was deleted";
    // The order counts: the switch to the factory side is announced before the removed folder.
    EXPECT_EQ(mSignals->Take(), (std::vector<std::string>{"SwitchedToFactoryBankList(1)",
                                                          "RemovedFolder(" + R("User/Drums") + ")"}));
    EXPECT_EQ(RowTexts(*browser.GetCurrentBankList()).back(), "Drums") << "refreshed only by the message";
    // The folder is gone at once, but the rows stay until this message is handled; the test
    // delivers it by hand. The refill then lists Pads and the default user bank.
    browser.handleMessage(NewSampleBrowserMessage(NewSampleBrowserMessage::BankDeleted));
    EXPECT_EQ(RowTexts(*browser.GetCurrentBankList()), (std::vector<std::string>{"Pads", "My Bank"}));
}

TEST_F(NewSampleBrowserFileOperationsTest, OnlyTheListsOwnRowsBelowTheRootAreDeleted)
{
    LogLines log({"sample"});
    NewSampleBrowser& browser = Build();
    browser.OnBankSelected("Drums", false);
    // Names that are no user bank row of the list never reach the disk.
    for (const std::string& name : {std::string(), std::string(".."), std::string("../User"), std::string("Pads"),
                                    std::string("Gone")}) {
        // Joined to the user folder, the empty name and "../User" would mean User itself, and ".."
        // the whole root. Pads is a row, but a factory one, and Gone does not exist.
        browser.OnBankDeleted(name);
        EXPECT_TRUE(fs::exists(R("User"))) << name;
    }
    EXPECT_TRUE(fs::exists(R("Factory/Pads")));
    browser.RemoveSample(mOutside + "/a.wav");
    EXPECT_TRUE(fs::exists(mOutside + "/a.wav")) << "not a row of the list";
    // A refused deletion sends no signal, so listeners never hear of a removal that did not
    // happen.
    EXPECT_TRUE(mSignals->Take().empty());

    const std::string kick = R("User/Drums/Kick.wav");
    browser.RemoveSample(kick);
    EXPECT_FALSE(fs::exists(kick));
    EXPECT_EQ(mSignals->Take(), std::vector<std::string>{"RemovedSample(" + kick + ")"});
    // As with banks, the file goes first and its row stays until the message is handled.
    EXPECT_EQ(RowTexts(*browser.GetSampleList()), std::vector<std::string>{"Kick"});
    browser.handleMessage(NewSampleBrowserMessage(NewSampleBrowserMessage::SampleDeleted));
    EXPECT_TRUE(browser.GetSampleList()->GetItems().empty());
}

TEST_F(NewSampleBrowserFileOperationsTest, FailuresAreLoggedNotShown)
{
    // The log starts before the browser is built, so the two lines expected below also show that
    // building logs nothing in this category.
    LogLines log({"sample"});
    NewSampleBrowser& browser = Build();
    browser.OnBankSelected("Drums", false);
    browser.AddSample(mOutside + "/missing.wav", true, true);
    // This path exists but is a file, which AddFolder must refuse.
    browser.AddFolder(mOutside + "/a.wav", true);
    ASSERT_EQ(LinesOf(log, "sample").size(), 2u) << log.Dump();
    const std::string copy = "Cannot copy file " + mOutside + "/missing.wav to " + R("User/Drums/missing.wav") + ": ";
    // Searched for and not compared as a whole, because the system's own error text follows the
    // colon.
    EXPECT_NE(LinesOf(log, "sample")[0].message.find(copy), std::string::npos) << log.Dump();
    EXPECT_TRUE(LineIs(LinesOf(log, "sample")[1], "sample", "error", "AddFolder", mOutside + "/a.wav is not a valid folder path."));
    // Selecting the copy was asked for, but a failed copy must not load a path that does not
    // exist.
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_FALSE(mBench.Get<Ondrel::JuceOndrelLib::MessagePopup>("MessagePopup").isVisible());
}

} // namespace
