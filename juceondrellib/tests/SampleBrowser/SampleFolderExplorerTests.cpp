// The folder explorer built from GUI XML inside a zoomable view: folders
// before samples, opening and closing below a folder row with its indent,
// the open chain kept across refills, the focus-row keys, and a folder that
// vanishes while it is opened.
#include "LogLines.h"
#include "NewSampleBrowserTestSupport.h"

#include "SampleBrowser/SampleFolderExplorer.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::NewSampleBrowserItem;
using Ondrel::JuceOndrelLib::SampleFolderExplorer;

// Each test starts with the same small tree on disk and drives the explorer by clicks or keys.
// Rows are looked up by text after every change, and what the explorer asks of its owner is read
// from the journal.
class SampleFolderExplorerTest : public ::testing::Test {
protected:
    // The names are chosen for the rules under test: B is empty, a has a one-character name and a
    // nested folder, Loops and Kicks form a chain of longer names, and Y.WAV has its extension in
    // capitals.
    SampleFolderExplorerTest()
    {
        mFolder = mBench.Dir("Tree");
        mBench.Dir("Tree/B");
        mBench.Sample("Tree/a/s.wav");
        mBench.Sample("Tree/a/deep/t.wav");
        mBench.Sample("Tree/Loops/Kicks/k.wav");
        mBench.Sample("Tree/x.wav");
        mBench.Sample("Tree/Y.WAV");
        // A file that is not a sample, so it must not show up in any row list.
        mBench.File("Samples/Tree/z.txt");
    }
    SampleFolderExplorer& Build(const std::string& attributes = {})
    {
        mBench.MustBuildWithPopup(InView("E", "samplefolderexplorer", "text-color='#FFE0E0E0' " + attributes, 300));
        SampleFolderExplorer& explorer = mBench.Get<SampleFolderExplorer>("E");
        // Owner and tree mode are set before SetFolder, which fills the rows.
        explorer.mOwner = &mOwner;
        explorer.mTreeMode = true;
        explorer.SetFolder(mFolder, false, false, false);
        return explorer;
    }
    // Returns the first row with that text. A missing row throws, because a reference cannot stand
    // for "not found".
    static NewSampleBrowserItem& Row(SampleFolderExplorer& explorer, const std::string& text)
    {
        for (const auto& item : explorer.GetItems())
            if (item->GetText() == text)
                return *item;
        throw std::runtime_error("no row " + text);
    }
    // Depth of each row in the order shown, 0 for the top level, so it can be read side by side
    // with RowTexts.
    static std::vector<int64_t> Levels(const SampleFolderExplorer& explorer)
    {
        std::vector<int64_t> levels;
        for (const auto& item : explorer.GetItems())
            levels.push_back(item->mLevel);
        return levels;
    }

    SampleBench mBench;
    OwnerJournal mOwner;
    std::string mFolder;
};

TEST_F(SampleFolderExplorerTest, FoldersComeFirstThenTheAcceptedSamples)
{
    SampleFolderExplorer& explorer = Build();
    // Capitals sort before small letters within each group, hence Loops before a and Y before x.
    // The extension is matched in any case and left out of the text.
    EXPECT_EQ(RowTexts(explorer), (std::vector<std::string>{"B", "Loops", "a", "Y", "x"}));
    EXPECT_TRUE(Row(explorer, "a").mIsFolder);
    EXPECT_FALSE(Row(explorer, "x").mIsFolder);
    EXPECT_EQ(Row(explorer, "x").GetRemoveButton(), nullptr) << "tree rows are not removed";
    EXPECT_NE(Row(explorer, "a").GetFolderIcon(), nullptr);
    EXPECT_EQ(Row(explorer, "x").GetFolderIcon(), nullptr);
}

TEST_F(SampleFolderExplorerTest, AFolderOpensBelowItselfIndentedAndClosesWithEveryDeeperRow)
{
    SampleFolderExplorer& explorer = Build();
    // Inside a the order is the same as at the top: the folder deep, then the sample s.
    Click(Row(explorer, "a"));
    EXPECT_EQ(RowTexts(explorer), (std::vector<std::string>{"B", "Loops", "a", "deep", "s", "Y", "x"}));
    EXPECT_EQ(Levels(explorer), (std::vector<int64_t>{0, 0, 0, 1, 1, 0, 0}));
    EXPECT_TRUE(Row(explorer, "a").mExpanded);
    EXPECT_EQ(Row(explorer, "a").GetFolderIcon()->GetText(), NewSampleBrowserItem::kFolderOpenGlyph);
    // 20 pixels per level; the automatic padding (3.1 % of 300) stays on the right.
    EXPECT_EQ(Row(explorer, "deep").getX(), 20);
    // 3.1 % of 300 is 9.3, taken as 9, so the row is 300 - 29 = 271 wide.
    EXPECT_EQ(Row(explorer, "deep").getWidth(), 300 - (20 + 9));
    // deep is the fourth row, and three rows of 30 lie above it.
    EXPECT_EQ(Row(explorer, "deep").getY(), 3 * 30);
    // Seven rows are shown, yet the height is that of eight: one row of space stays below the
    // last.
    EXPECT_EQ(explorer.getHeight(), 8 * 30);

    Click(Row(explorer, "deep"));
    EXPECT_EQ(RowTexts(explorer), (std::vector<std::string>{"B", "Loops", "a", "deep", "t", "s", "Y", "x"}));
    EXPECT_EQ(Row(explorer, "t").getX(), 40);
    // Closing a removes deep, t and s, including the row two levels down, and stops at Y, which is
    // on the same level as a.
    Click(Row(explorer, "a"));
    EXPECT_EQ(RowTexts(explorer), (std::vector<std::string>{"B", "Loops", "a", "Y", "x"}));
    EXPECT_FALSE(Row(explorer, "a").mExpanded);
    EXPECT_EQ(Row(explorer, "a").GetFolderIcon()->GetText(), NewSampleBrowserItem::kFolderClosedGlyph);
    EXPECT_TRUE(mOwner.Take().empty()) << "folders load nothing";

    // The attribute replaces the 20 pixels per level, so a row at level 1 starts at 35.
    SampleFolderExplorer& wide = Build("folder-item-offsetx='35'");
    Click(Row(wide, "a"));
    EXPECT_EQ(Row(wide, "s").getX(), 35);
}

TEST_F(SampleFolderExplorerTest, ARefillReopensTheChainButNotOneCharacterFolders)
{
    SampleFolderExplorer& explorer = Build();
    Click(Row(explorer, "Loops"));
    Click(Row(explorer, "Kicks"));
    EXPECT_EQ(explorer.GetOpenPath(), (std::vector<std::string>{"Loops", "Kicks"}));
    // The second argument keeps the open chain; Build passes false and starts with every folder
    // closed.
    explorer.SetFolder(mFolder, true, false, false);
    EXPECT_EQ(RowTexts(explorer), (std::vector<std::string>{"B", "Loops", "Kicks", "k", "a", "Y", "x"}));
    EXPECT_TRUE(Row(explorer, "Kicks").mExpanded);

    Click(Row(explorer, "a")); // "a" is too short to be remembered
    explorer.SetFolder(mFolder, true, false, false);
    // Loops is closed as well: opening a has replaced the remembered chain, and a itself is not
    // kept.
    EXPECT_EQ(RowTexts(explorer), (std::vector<std::string>{"B", "Loops", "a", "Y", "x"}));
}

TEST_F(SampleFolderExplorerTest, TheFocusRowMovesWithinTheRowsAndLeftHandsOver)
{
    SampleFolderExplorer& explorer = Build("use-cue-item='true'");
    // The result tells whether the explorer used the key; false leaves it to others.
    const auto press = [&](int key) { return explorer.keyPressed(juce::KeyPress(key)); };
    EXPECT_FALSE(press(juce::KeyPress::downKey)) << "no focus row yet";

    Click(Row(explorer, "B")); // an empty folder: focus on the first row
    EXPECT_EQ(explorer.GetFocusIndex(), 0);
    // At the first row the key still counts as used, though the focus cannot move.
    EXPECT_TRUE(press(juce::KeyPress::upKey));
    EXPECT_EQ(explorer.GetFocusIndex(), 0);
    Click(Row(explorer, "x"));
    // The number after the file name matches the level of the row: 0 here, 1 for s.wav inside a.
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Cue x.wav 0"});
    EXPECT_TRUE(press(juce::KeyPress::downKey));
    EXPECT_EQ(explorer.GetFocusIndex(), 4) << "the last row stays";
    // The journal then holds one cue only, so the Down on the last row did not cue x again.
    EXPECT_TRUE(press(juce::KeyPress::upKey));
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Cue Y.WAV 0"});
    // The focus is on a top-level row with no folder around it to close, so Left passes control to
    // the bank list.
    EXPECT_TRUE(press(juce::KeyPress::leftKey));
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"MoveToBankList"});

    // Right opens the folder under the focus, Left closes it from inside it.
    press(juce::KeyPress::upKey);
    EXPECT_EQ(explorer.GetFocusIndex(), 2);
    EXPECT_TRUE(press(juce::KeyPress::rightKey));
    EXPECT_EQ(RowTexts(explorer), (std::vector<std::string>{"B", "Loops", "a", "deep", "s", "Y", "x"}));
    // From a the focus goes over deep to s. Only s is cued, because deep is a folder.
    press(juce::KeyPress::downKey);
    press(juce::KeyPress::downKey);
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Cue s.wav 1"});
    EXPECT_TRUE(press(juce::KeyPress::returnKey)); // loads the cue row's sample
    EXPECT_FALSE(press(juce::KeyPress::escapeKey));
}

TEST_F(SampleFolderExplorerTest, AFolderThatVanishedOpensEmptyAndIsLogged)
{
    LogLines log({"sample"});
    SampleFolderExplorer& explorer = Build();
    // Removed after the rows were filled, so the row Loops is still there to be clicked.
    std::filesystem::remove_all(mFolder + "/Loops");
    Click(Row(explorer, "Loops"));
    EXPECT_EQ(RowTexts(explorer), (std::vector<std::string>{"B", "Loops", "a", "Y", "x"}));
    ASSERT_FALSE(LinesOf(log, "sample").empty());
    EXPECT_EQ(LinesOf(log, "sample").front().category, "sample");
    EXPECT_EQ(LinesOf(log, "sample").front().level, "error");
    // Searches within the message instead of comparing it whole, as log lines begin with their
    // place in the source.
    EXPECT_NE(LinesOf(log, "sample").front().message.find("Cannot list the folder " + mFolder + "/Loops"), std::string::npos)
        << log.Dump();
}

TEST_F(SampleFolderExplorerTest, TheTreeIsDrawnIndentedWithItsIcons)
{
    SampleFolderExplorer& explorer = Build("border='1' border-color='#00000000' border-thickness='1' "
                                           "text-color-selected='#FFFFB000'");
    Click(Row(explorer, "a"));
    Click(Row(explorer, "s"));
    // Selects by the item name, which need not be the text that the row shows.
    explorer.SelectItemByName(Row(explorer, "s").GetItemName(), false);
    PaintProbe probe(explorer.getWidth(), explorer.getHeight(), juce::Colour(0xFF202428));
    probe.PaintComponent(explorer);
    probe.Save("tree");
    // Text in the indented rows starts further right than in the top rows.
    const auto firstLitColumn = [&](int top) {
        // Goes column by column from the left and looks only at the middle of the 30-pixel row,
        // from 8 to 21 below its top. The background is far darker than 0.5 and both text colours
        // are brighter, so the first hit is drawn content.
        for (int x = 0; x < probe.Width(); ++x)
            for (int y = top + 8; y < top + 22; ++y)
                if (probe.At(x, y).getBrightness() > 0.5f)
                    return x;
        return -1;
    };
    // Row 4 is s inside the open folder, row 2 is a itself.
    EXPECT_GT(firstLitColumn(4 * 30), firstLitColumn(2 * 30));
}

} // namespace
