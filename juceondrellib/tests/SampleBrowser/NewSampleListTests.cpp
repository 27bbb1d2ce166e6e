// The second-generation sample list built from GUI XML inside a zoomable
// view: its rows and their layout, the cue (preview) against loading, the
// selection colours, the keys, the deletion confirmation and its lines.
#include "NewSampleBrowserTestSupport.h"

#include "dialogs/MessagePopup.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::NewSampleBrowserItem;
using Ondrel::JuceOndrelLib::NewSampleList;

// The default look of the lists built here. Every colour is opaque and none is used twice, so a
// wrong colour in a check points to the attribute it came from. Build takes another look in its
// place, not on top of it.
const std::string kLook = "text-color='#FFC0C0C0' text-color-selected='#FFFF8000' border-color-selected='#FF00FF00' "
                          "bg-color-selected='#FF202080'";

// Holds one folder of four files and a journal that stands in for the browser as the list's owner.
// Build puts a list inside a zoomable view, attaches the journal and fills the rows. Clicks and
// keys on the list then reach mOwner as texts such as "Load b.wav 0" or "Cue a.wav 0". Take
// returns the texts since the last call and empties the journal, so an empty result means that the
// list sent nothing.
class NewSampleListTest : public ::testing::Test {
protected:
    NewSampleListTest()
    {
        // A.WAV and a.wav differ in case alone, so these tests need a file system that keeps both.
        // c.aif is there to be left out until a wildcard asks for it. The files share a folder, so
        // each pass stores the same mFolder.
        for (const char* name : {"b.wav", "A.WAV", "a.wav", "c.aif"})
            mFolder = std::filesystem::path(mBench.Sample(std::string("Bank/") + name)).parent_path().string();
    }
    // Pass fill as false when something must be set on the list before its rows are made, as the
    // clearing row's name must.
    NewSampleList& Build(const std::string& attributes, bool fill = true, const std::string& look = kLook)
    {
        mBench.MustBuildWithPopup(InView("L", "newsamplelist", look + " " + attributes));
        NewSampleList& list = mBench.Get<NewSampleList>("L");
        // A plain pointer to the fixture's journal, set before the rows are filled and before a
        // test can click on one.
        list.mOwner = &mOwner;
        if (fill)
            list.SetFolder(mFolder, false, false, false);
        return list;
    }
    // at() throws for a missing row, so a wrong count ends the test with an error instead of
    // reading past the end.
    static NewSampleBrowserItem& Row(NewSampleList& list, std::size_t index) { return *list.GetItems().at(index); }

    SampleBench mBench;
    OwnerJournal mOwner;
    std::string mFolder;
};

// Checks which files become rows, their order, and the sizes that follow from item height and
// padding.
TEST_F(NewSampleListTest, RowsAreTheAcceptedFilesInByteOrderLaidOutByHeightAndPadding)
{
    struct Case {
        std::string attributes;
        std::vector<int> tops;
        int width;
        int height;
    };
    // 200 wide: the automatic horizontal padding is 3.1 % of the width (6 pixels).
    const Case cases[] = {
        {"", {0, 30, 60}, 194, 120},
        {"item-padding-y='5'", {0, 35, 70}, 194, 120},
        {"item-height='20' item-padding-x='10'", {0, 20, 40}, 190, 80},
    };
    for (const Case& c : cases) {
        NewSampleList& list = Build(c.attributes);
        // Capital letters come before small ones in byte order, so A stands before a. The
        // extension is accepted in either case and is not shown in the row.
        EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"A", "a", "b"})) << c.attributes;
        std::vector<int> tops;
        for (const auto& row : list.GetItems()) {
            tops.push_back(row->getY());
            EXPECT_EQ(row->getWidth(), c.width) << c.attributes;
        }
        EXPECT_EQ(tops, c.tops) << c.attributes;
        EXPECT_EQ(list.getHeight(), c.height) << c.attributes;
    }
    // Patterns are separated by a semicolon and ignore case: *.WAV also lets a.wav in, and *.aif
    // adds c.
    NewSampleList& both = Build("wildcard='*.WAV;*.aif'");
    EXPECT_EQ(RowTexts(both), (std::vector<std::string>{"A", "a", "b", "c"}));
}

// The last argument of SetFolder asks for an extra row in front of the files, which clears the
// sample instead of loading one.
TEST_F(NewSampleListTest, TheClearingRowComesFirstWithoutRemoveButton)
{
    NewSampleList& list = Build("", false);
    // Set before SetFolder, which makes the rows and gives the extra one this name.
    list.mAdditionalItemName = "None";
    list.SetFolder(mBench.Dir("Empty"), false, false, true);
    // The folder has no files, so the single row must be the clearing one.
    ASSERT_EQ(list.GetItems().size(), 1u);
    EXPECT_TRUE(Row(list, 0).mClearFlag);
    EXPECT_EQ(Row(list, 0).GetRemoveButton(), nullptr);
    Click(Row(list, 0));
    // Clearing reaches the owner as a load, told apart by the word clear.
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Load None clear 0"});

    // The third argument marks the folder as a factory one, and its rows get no remove button.
    list.SetFolder(mFolder, false, true, true);
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"None", "A", "a", "b"}));
    EXPECT_EQ(Row(list, 1).GetRemoveButton(), nullptr) << "factory samples are protected";
    // A folder that vanished: the rows go, the list keeps its size.
    const int height = list.getHeight();
    list.SetFolder(mBench.RootFolder() + "/Gone", false, false, false);
    EXPECT_TRUE(list.GetItems().empty());
    EXPECT_EQ(list.getHeight(), height);
}

// What a click means depends on use-cue-item: a preview with it, a load without it. A double click
// reports to the owner in a cue list or when close-on-item-double-click is set.
TEST_F(NewSampleListTest, CueModeClickPreviewsAndDoubleClickLoads)
{
    NewSampleList& cue = Build("use-cue-item='true'");
    Click(Row(cue, 1));
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Cue a.wav 0"});
    Row(cue, 1).mouseDoubleClick(MouseAt(Row(cue, 1)));
    // The load comes before the double click report, so the owner has the sample before it reacts
    // to the second call, which in the browser closes the view.
    EXPECT_EQ(mOwner.Take(), (std::vector<std::string>{"Load a.wav 0", "DoubleClicked a.wav"}));

    NewSampleList& plain = Build("");
    Click(Row(plain, 2));
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Load b.wav 0"});
    Row(plain, 2).mouseDoubleClick(MouseAt(Row(plain, 2)));
    EXPECT_TRUE(mOwner.Take().empty()) << "no close on double click";
    // Selects the row by hand, as the journal does not answer a load the way a browser would. A
    // click on a selected row is then ignored.
    plain.SelectItemByName(Row(plain, 2).GetItemName(), false);
    Click(Row(plain, 2));
    EXPECT_TRUE(mOwner.Take().empty()) << "the selected row is chosen already";

    NewSampleList& closing = Build("close-on-item-double-click='true'");
    Row(closing, 0).mouseDoubleClick(MouseAt(Row(closing, 0)));
    // No load is reported here: without cue mode loading belongs to the single click, which this
    // test does not send.
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"DoubleClicked A.WAV"});
}

// A list keeps two marks, the selection and the cue. SelectItemByName takes true for the cue,
// while GetSelectedIndex takes true for the selection, so the two flags run opposite ways.
TEST_F(NewSampleListTest, SelectionColoursComeAndGoAndTheSlotsReadColourTexts)
{
    NewSampleList& list = Build("");
    const juce::Colour normal(0xFFC0C0C0);
    list.SelectItemByName(Row(list, 1).GetItemName(), false);
    EXPECT_EQ(list.GetSelectedIndex(true), 1);
    EXPECT_EQ(Row(list, 1).GetTextColour(), juce::Colour(0xFFFF8000));
    EXPECT_EQ(Row(list, 1).Background().GetColour(), juce::Colour(0xFF202080));
    EXPECT_EQ(Row(list, 1).Border().GetColour(), juce::Colour(0xFF00FF00));
    EXPECT_EQ(Row(list, 0).GetTextColour(), normal);
    // A new width lays the rows out again, which must not set them back to the normal colours.
    list.setSize(180, list.getHeight()); // a layout keeps the selection's look
    EXPECT_EQ(Row(list, 1).GetTextColour(), juce::Colour(0xFFFF8000));

    list.SelectItemByName("", false);
    // No selection is reported as -1, and the row that had it returns to the normal text colour.
    EXPECT_EQ(list.GetSelectedIndex(true), -1);
    EXPECT_EQ(list.GetSelectedName(), "");
    EXPECT_EQ(Row(list, 1).GetTextColour(), normal);

    // The slots read eight hex digits with alpha first, here without the # used in the XML:
    // FF112233 becomes 0xFF112233.
    CallSlot<void(const std::string&)>(list, "SetTextColorSelected", std::string("FF112233"));
    CallSlot<void(const std::string&)>(list, "SetBorderColorSelected", std::string("FF445566"));
    CallSlot<void(const std::string&)>(list, "SetBgColorSelected", std::string("FF778899"));
    EXPECT_EQ(list.GetStyle().selectedTextColour, juce::Colour(0xFF112233));
    EXPECT_EQ(list.GetStyle().selectedBorderColour, juce::Colour(0xFF445566));
    EXPECT_EQ(list.GetStyle().selectedBackgroundColour, juce::Colour(0xFF778899));

    // A cue marks its row by the border only; the selection keeps its colours.
    NewSampleList& cue = Build("use-cue-item='true'");
    // Two different rows are marked, 0 as the selection and 2 as the cue, so a mix-up of the two
    // would show in both the indices and the colours.
    cue.SelectItemByName(Row(cue, 0).GetItemName(), false);
    cue.SelectItemByName(Row(cue, 2).GetItemName(), true);
    EXPECT_EQ(cue.GetSelectedIndex(true), 0);
    EXPECT_EQ(cue.GetSelectedIndex(false), 2);
    EXPECT_EQ(Row(cue, 2).Border().GetColour(), juce::Colour(0xFF00FF00));
    EXPECT_EQ(Row(cue, 2).GetTextColour(), normal);
    EXPECT_EQ(Row(cue, 0).GetTextColour(), juce::Colour(0xFFFF8000));
}

// The arrows move a cursor of their own and report the row they reach. Return does not look at
// that cursor; it loads the selected row.
TEST_F(NewSampleListTest, ArrowsMoveTheCursorLeftHandsOverReturnLoadsTheSelection)
{
    NewSampleList& list = Build("use-cue-item='true'");
    const auto press = [&](int key) { return list.keyPressed(juce::KeyPress(key)); };
    EXPECT_TRUE(press(juce::KeyPress::upKey)); // no cursor: the first row
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Cue A.WAV 0"});
    // The two ends behave differently: Up stops at the first row and sends nothing, while Down
    // goes from the last row back to the first.
    EXPECT_TRUE(press(juce::KeyPress::upKey)); // the first row stays
    EXPECT_TRUE(mOwner.Take().empty());
    press(juce::KeyPress::downKey);
    press(juce::KeyPress::downKey);
    EXPECT_EQ(mOwner.Take(), (std::vector<std::string>{"Cue a.wav 0", "Cue b.wav 0"}));
    press(juce::KeyPress::downKey); // the last wraps to the first
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Cue A.WAV 0"});
    EXPECT_TRUE(press(juce::KeyPress::leftKey));
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"MoveToBankList"});
    // The cursor is on A, but nothing is selected, so Return sends nothing. It still returns true,
    // so the key counts as used.
    EXPECT_TRUE(press(juce::KeyPress::returnKey));
    EXPECT_TRUE(mOwner.Take().empty()) << "nothing selected";
    list.SelectItemByName(Row(list, 2).GetItemName(), false);
    press(juce::KeyPress::returnKey);
    // The cursor is still on row 0 while row 2 is selected, and b.wav is what gets loaded.
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Load b.wav 0"});
    // Escape is left unused, so it stays free for the browser, which closes on it.
    EXPECT_FALSE(press(juce::KeyPress::escapeKey));

    list.SetFolder(mBench.Dir("Empty"), false, false, false);
    EXPECT_TRUE(press(juce::KeyPress::downKey)) << "an empty list still takes the key";
    EXPECT_TRUE(mOwner.Take().empty());
}

// Removing takes a question in the popup first, and the owner hears of it after Ok alone.
TEST_F(NewSampleListTest, TheRemoveButtonAsksFirstAndOkReachesTheOwner)
{
    // The sample type is the word that the question uses, "loop" here.
    NewSampleList& list = Build("sample-type='loop'");
    auto* remove = Row(list, 1).GetRemoveButton();
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isVisible());
    Row(list, 1).OnGroupEnter(MouseAt(Row(list, 1)));
    EXPECT_TRUE(remove->isVisible()) << "shown while the mouse is over the row";
    Row(list, 1).OnGroupExit(MouseAt(Row(list, 1)));
    EXPECT_FALSE(remove->isVisible());

    auto& popup = mBench.Get<MessagePopup>("MessagePopup");
    Click(*remove);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetMessageComponent()->GetText(),
              "Are you sure you want to delete loop a? This will affect all presets using this loop.\nIf this loop "
              "was used in the current preset, it will be removed as well.");
    Click(mBench.Get("MessagePopup Buttons 2")); // Cancel
    // Cancel reports nothing, so the row's button has to be clicked again to bring the question
    // back.
    EXPECT_TRUE(mOwner.Take().empty());
    Click(*remove);
    Click(mBench.Get("MessagePopup Buttons 1")); // Ok
    // The question shows the name without its extension, a, while the owner gets the file name
    // a.wav.
    EXPECT_EQ(mOwner.Take(), std::vector<std::string>{"Remove a.wav"});
}

// Two conditions for building a list, each broken while the other holds, so the error can come
// from one cause alone.
TEST_F(NewSampleListTest, TheListMustSitInAZoomableViewBesideTheMessagePopup)
{
    // The popup is there, but the parent is a smartcomponent.
    EXPECT_FALSE(mBench.BuildWithPopup("<smartcomponent title='P' x='0' y='0' w='200' h='300'><newsamplelist "
                                       "title='L' x='0' y='0' w='200' h='100'/></smartcomponent>"));
    EXPECT_EQ(mBench.Error(), "Parent of SampleBrowserList \"L\" should be a zoomablecomponent");
    // Build adds no popup, unlike BuildWithPopup, while InView gives the list a proper parent.
    EXPECT_FALSE(mBench.Build(InView("L", "newsamplelist", "")));
    EXPECT_EQ(mBench.Error(), "Mandatory component MessagePopup not found");
}

// Reads single pixels just below the rows. With rows 30 high, y 31 lies under the first row and y
// 91 under the third and last.
TEST_F(NewSampleListTest, LinesSeparateTheRowsAndTheLastOneShowsItsSelection)
{
    // The list's stroke gives the lines their thickness; the rows' own borders stay transparent.
    const std::string look = "text-color='#FFC0C0C0' text-color-selected='#FFFF8000' border='1' "
                             "border-color='#00000000' border-thickness='2'";
    NewSampleList& list = Build("", true, look);
    list.SelectItemByName(Row(list, 2).GetItemName(), false);
    list.repaint();
    PaintProbe probe(list.getWidth(), list.getHeight(), juce::Colour(0xFF000000));
    probe.PaintComponent(list);
    probe.Save();
    // A separator has the normal text colour with alpha 0x1A, about a tenth. Over black, 0xC0 =
    // 192 becomes roughly 192 x 26 / 255, or 20 per channel, so the expected colour is mixed first
    // and then compared.
    const juce::Colour line = juce::Colour(0xFFC0C0C0).withAlpha(static_cast<juce::uint8>(0x1A));
    const juce::Colour expectedLine = juce::Colour(0xFF000000).overlaidWith(line);
    EXPECT_TRUE(NearColour(probe.At(100, 31), expectedLine)) << probe.At(100, 31).toString();
    // Below the selected last row: the selected text colour.
    EXPECT_TRUE(NearColour(probe.At(100, 91), juce::Colour(0xFFFF8000))) << probe.At(100, 91).toString();

    // The same pixel under the same selected row, but with the highlight switched off it has to
    // show the ordinary faint line.
    NewSampleList& plain = Build("highlight-last-line='false'", true, look);
    plain.SelectItemByName(Row(plain, 2).GetItemName(), false);
    PaintProbe off(plain.getWidth(), plain.getHeight(), juce::Colour(0xFF000000), "no-highlight");
    off.PaintComponent(plain);
    EXPECT_TRUE(NearColour(off.At(100, 91), expectedLine)) << off.At(100, 91).toString();
}

// A malformed colour from a connected signal: logged, the previous colour kept.
TEST_F(NewSampleListTest, AMalformedSelectedColourKeepsThePreviousOne)
{
    LogLines log({"gui"});
    NewSampleList& list = Build("");
    CallSlot<void(const std::string&)>(list, "SetTextColorSelected", std::string("FF112233"));
    // Drops what the build and the valid colour may have logged, so the count of two belongs to
    // the two bad texts.
    log.Clear();
    CallSlot<void(const std::string&)>(list, "SetTextColorSelected", std::string("no such colour"));
    CallSlot<void(const std::string&)>(list, "SetBgColorSelected", std::string(""));
    // Still the colour set before the bad text, not the one from the XML.
    EXPECT_EQ(list.GetStyle().selectedTextColour, juce::Colour(0xFF112233));
    const auto lines = LinesOf(log, "gui");
    // Stops the test when the count is wrong, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u) << log.Dump();
    EXPECT_EQ(lines[0].level, "error");
    EXPECT_NE(lines[1].message.find("Attribute color empty"), std::string::npos) << lines[1].message;
}

} // namespace
