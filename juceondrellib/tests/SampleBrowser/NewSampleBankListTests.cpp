// The second-generation bank list built from GUI XML inside a zoomable view:
// factory and user banks with the default user bank made and put first,
// ignored names, what a chosen bank reports, the layout, the keys, and the
// registered user folders read from a file that comes from outside.
#include "LogLines.h"
#include "NewSampleBrowserTestSupport.h"

#include "SampleBrowser/UserFolderFile.h"
#include "dialogs/MessagePopup.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::NewSampleBankList;

// Builds a bank list by itself, with a journal standing in for the browser that owns it. A test
// lays out folders or the registered file first, then calls Build and Fill, and compares the rows
// or the owner's journal.
class NewSampleBankListTest : public ::testing::Test {
protected:
    NewSampleBankList& Build(const std::string& attributes = {}, bool bankMode = true, int width = 100)
    {
        mBench.MustBuildWithPopup(InView("Banks", "newsamplebanklist", attributes, width));
        NewSampleBankList& list = mBench.Get<NewSampleBankList>("Banks");
        // The owner, the default bank's name and the mode are set by hand on the built list, so
        // they have to be in place before Fill makes and lists the banks.
        list.mOwner = &mOwner;
        list.mDefaultUserBank = "My Bank";
        list.mBankMode = bankMode;
        return list;
    }
    void Fill(NewSampleBankList& list) { list.SetFolder(mBench.RootFolder(), true, true, false); }
    std::string RegisteredFile(const std::string& body)
    {
        const std::string path = mBench.RootFolder() + "/folder_explorer_path.xml";
        // Replaces an earlier file of that name, and the temporary stream is closed before the
        // path is returned, so a Fill that follows reads the whole body.
        std::ofstream(path) << body;
        return path;
    }

    SampleBench mBench;
    OwnerJournal mOwner;
};

TEST_F(NewSampleBankListTest, AnEmptyRootGetsTheDefaultUserBankMadeAndListed)
{
    // Only the factory folder exists here, so filling has to create both the User folder and the
    // default bank in it.
    mBench.Dir("Factory");
    NewSampleBankList& list = Build();
    Fill(list);
    EXPECT_EQ(RowTexts(list), std::vector<std::string>{"My Bank"});
    EXPECT_TRUE(std::filesystem::is_directory(mBench.RootFolder() + "/User/My Bank"));
    EXPECT_TRUE(list.GetItems().front()->mClearFlag);

    // A missing root makes nothing.
    list.SetFolder(mBench.RootFolder() + "/Nowhere", false, true, false);
    EXPECT_TRUE(list.GetItems().empty());
    EXPECT_FALSE(std::filesystem::exists(mBench.RootFolder() + "/Nowhere"));
}

TEST_F(NewSampleBankListTest, FactoryBanksThenTheDefaultUserBankThenTheOthersInByteOrder)
{
    // Made out of order on purpose. X and Y are ignored on the factory and the user side alike,
    // but x stays because the match minds case. Byte order puts A before a, and My Bank comes
    // ahead of A although it would sort after it.
    for (const char* bank : {"Factory/Pads", "Factory/Bass", "Factory/X", "User/b", "User/A", "User/a",
                             "User/My Bank", "User/Y", "User/x"})
        mBench.Dir(bank);
    mBench.File("Samples/Factory/readme.wav"); // a file is no bank
    NewSampleBankList& list = Build("ignore-banks='X,Y'");
    EXPECT_EQ(list.GetIgnoredBanks(), (std::vector<std::string>{"X", "Y"}));
    Fill(list);
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"Bass", "Pads", "My Bank", "A", "a", "b", "x"}));
    EXPECT_EQ(list.GetItems()[0]->GetRemoveButton(), nullptr) << "factory banks are protected";
    EXPECT_NE(list.GetItems()[2]->GetRemoveButton(), nullptr);

    // The subfolder goes between Factory or User and the bank name. The banks made above therefore
    // vanish from the list, and a new default bank is made under User/Kit.
    NewSampleBankList& sub = Build();
    sub.mBankSubfolder = "Kit";
    mBench.Dir("Factory/Kit/Drums");
    Fill(sub);
    EXPECT_EQ(RowTexts(sub), (std::vector<std::string>{"Drums", "My Bank"}));
    EXPECT_TRUE(std::filesystem::is_directory(mBench.RootFolder() + "/User/Kit/My Bank"));
}

TEST_F(NewSampleBankListTest, AChosenBankTellsWhetherItIsLookedUpUnderFactory)
{
    // The default bank's name exists under Factory too, so the list shows two rows with the same
    // text. The user one is made by Fill.
    for (const char* bank : {"Factory/Pads", "Factory/My Bank", "User/Loops"})
        mBench.Dir(bank);
    NewSampleBankList& list = Build();
    Fill(list);
    ASSERT_EQ(RowTexts(list), (std::vector<std::string>{"My Bank", "Pads", "My Bank", "Loops"}));
    for (std::size_t i = 0; i < list.GetItems().size(); ++i)
        Click(*list.GetItems()[i]);
    // The factory row named My Bank reports "user", just as the user row of that name does; Pads
    // is the one that reports "factory".
    EXPECT_EQ(mOwner.Take(), (std::vector<std::string>{"Bank My Bank user", "Bank Pads factory", "Bank My Bank user",
                                                       "Bank Loops user"}));
    EXPECT_EQ(list.GetSelectedBankItem(), list.GetItems()[3].get());
    // Filling again replaces the rows, so a remembered pointer to the clicked row would dangle.
    // The selection has to be made anew, here by name.
    list.SetFolder(mBench.RootFolder(), true, true, false);
    EXPECT_EQ(list.GetSelectedBankItem(), nullptr) << "a dropped row is forgotten";
    list.SelectItemByName("Pads", false);
    EXPECT_EQ(list.GetSelectedBankItem(), list.GetItems()[1].get());
}

TEST_F(NewSampleBankListTest, RowsAreLaidOutByHeightGapAndInset)
{
    for (const char* bank : {"Factory/A", "Factory/B"})
        mBench.Dir(bank);
    struct Case {
        std::string attributes;
        int width;
        std::vector<int> tops;
        int rowWidth;
        int rowHeight;
        int height;
    };
    // The list is one step taller than its three rows: 4 * 20 = 80 in the first case and 4 * 36 =
    // 144 in the second. The first step is 17 plus a gap of 3 (17 / 5 = 3.4), and the row width is
    // 100 - 8.4, rounded to 92.
    const Case cases[] = {
        // Automatic: 17 % of the width high, a fifth of that as gap, 8.4 % inset.
        {"", 100, {0, 20, 40}, 92, 17, 80},
        {"item-height='30' item-padding-y='6' item-padding-x='10'", 200, {0, 36, 72}, 190, 30, 144},
    };
    for (const Case& c : cases) {
        NewSampleBankList& list = Build(c.attributes, true, c.width);
        Fill(list);
        // A, B and the default bank. The first pass leaves User/My Bank on disk, and the second
        // finds it there, so the count stays at three.
        ASSERT_EQ(list.GetItems().size(), 3u);
        std::vector<int> tops;
        for (const auto& item : list.GetItems()) {
            tops.push_back(item->getY());
            EXPECT_EQ(item->getWidth(), c.rowWidth) << c.attributes;
            EXPECT_EQ(item->getHeight(), c.rowHeight) << c.attributes;
        }
        EXPECT_EQ(tops, c.tops) << c.attributes;
        EXPECT_EQ(list.getHeight(), c.height) << c.attributes;
    }
}

TEST_F(NewSampleBankListTest, ArrowsStepTheBanksAndRightHandsOver)
{
    for (const char* bank : {"Factory/A", "Factory/B"})
        mBench.Dir(bank);
    NewSampleBankList& list = Build();
    Fill(list); // A, B, My Bank
    const auto press = [&](int key) { return list.keyPressed(juce::KeyPress(key)); };
    // Nothing is selected yet, so up picks the first bank instead of moving.
    EXPECT_TRUE(press(juce::KeyPress::upKey));
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Bank A factory"});
    EXPECT_TRUE(press(juce::KeyPress::upKey)) << "the first bank stays";
    EXPECT_TRUE(mOwner.Take().empty());
    // Down wraps round at the end, unlike up at the start: from A the steps go to B, to My Bank
    // and back to A.
    press(juce::KeyPress::downKey);
    press(juce::KeyPress::downKey);
    press(juce::KeyPress::downKey);
    EXPECT_EQ(mOwner.Take(), (std::vector<std::string>{"Bank B factory", "Bank My Bank user", "Bank A factory"}));
    EXPECT_TRUE(press(juce::KeyPress::rightKey));
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"MoveToSampleList"});
    // The left key is reported as not handled, so JUCE can offer it to a parent component.
    EXPECT_FALSE(press(juce::KeyPress::leftKey));
}

TEST_F(NewSampleBankListTest, DeletingAUserBankAsksFirst)
{
    mBench.Dir("User/Drums");
    // The sample type changes the wording: the question speaks of loops.
    NewSampleBankList& list = Build("sample-type='loop'");
    Fill(list);
    ASSERT_EQ(RowTexts(list), (std::vector<std::string>{"My Bank", "Drums"}));
    Click(*list.GetItems()[1]->GetRemoveButton());
    EXPECT_EQ(mBench.Get<MessagePopup>("MessagePopup").GetMessageComponent()->GetText(),
              "Are you sure you want to delete bank Drums? All presets using loops coming from this bank will be "
              "affected.\nIf any loops of this bank were used in the current preset, they will be removed from their "
              "slots.");
    // The second button confirms. The list itself just tells its owner the bank's name; removing
    // the folder is the work of the browser's OnBankDeleted.
    Click(mBench.Get("MessagePopup Buttons 1"));
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"BankDeleted Drums"});
}

TEST_F(NewSampleBankListTest, FolderModeListsTheRegisteredFoldersInFileOrder)
{
    NewSampleBankList& list = Build({}, false);
    Fill(list);
    EXPECT_TRUE(list.GetItems().empty()) << "no file";
    // The entry without a path is skipped, and Zebra stays ahead of Apple because these rows are
    // not sorted. A row shows the last part of the path, while its item name keeps the full path,
    // which tells apart folders of the same name.
    RegisteredFile("<?xml version='1.0' encoding='utf-8'?><rootnode><folderpath path='/home/me/Zebra'/>"
                   "<folderpath/><folderpath path='/home/me/Apple'/></rootnode>");
    Fill(list);
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"Zebra", "Apple"}));
    EXPECT_EQ(list.GetItems()[0]->GetItemName(), "/home/me/Zebra");
    EXPECT_FALSE(std::filesystem::exists(mBench.RootFolder() + "/User")) << "folder mode makes no bank";

    RegisteredFile("");
    Fill(list);
    EXPECT_TRUE(list.GetItems().empty()) << "an empty file";
}

TEST_F(NewSampleBankListTest, AnUnreadableOrOversizedUserFolderFileIsLoggedAndListsNothing)
{
    NewSampleBankList& list = Build({}, false);
    const std::string corrupted = "Cannot parse folder_explorer_path.xml file. File is corupted.";
    // The first body never closes its root and the third is a run of 300 opening brackets. The
    // second is well-formed XML, so its length alone has to get it refused.
    const std::string bodies[] = {
        "<rootnode><folderpath path='/a'/>",
        std::string(Ondrel::JuceOndrelLib::UserFolderFile::kMaxFileBytes + 1, ' ') + "<rootnode/>",
        std::string(300, '<').append("rootnode>"),
    };
    for (const std::string& body : bodies) {
        // A new log for each body, so the count of one line holds for that body by itself.
        LogLines log({"internal"});
        RegisteredFile(body);
        Fill(list);
        EXPECT_TRUE(list.GetItems().empty());
        ASSERT_EQ(LinesOf(log, "internal").size(), 1u) << log.Dump();
        EXPECT_TRUE(LineIs(LinesOf(log, "internal")[0], "internal", "error", "", corrupted));
    }
    // Past the bound, registered folders are not listed.
    std::string many = "<rootnode>";
    // An entry takes at most 27 bytes, so the 2000 of them stay below 54 KB. The folder bound, and
    // not the file size, has to cut the list, and no error empties it.
    for (int i = 0; i < 2000; ++i)
        many += "<folderpath path='/f" + std::to_string(i) + "'/>";
    RegisteredFile(many + "</rootnode>");
    Fill(list);
    EXPECT_EQ(list.GetItems().size(), Ondrel::JuceOndrelLib::UserFolderFile::kMaxFolders);
}

} // namespace
