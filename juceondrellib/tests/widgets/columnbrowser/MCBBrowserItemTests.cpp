// The column browser's items: names and places of the copies, the four display states, the mouse rules with
// the delete icon, the pictures chosen from the identifier, and the debug line of a missing list name.
#include "ColumnBrowserTestSupport.h"
#include "LogLines.h"
#include "files/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::kUnsetColour;
using Strings = std::vector<std::string>;

// Alpha comes first in these values. They repeat the three active colours written in ItemXml, so a
// change in one place needs the same change in the other.
constexpr juce::uint32 kActiveText = 0xff00ff00, kActiveBackground = 0xff0000ff, kActiveBorder = 0xffff0000;

// The template with its four decorations; `extra` goes on the item's tag.
std::string ItemXml(const std::string& extra = "", const std::string& children = "")
{
    // The list-names value must match the column's title in ColumnXml. The item icon gets three
    // different colours so that a test can tell its normal, hover and disabled looks apart.
    // Passing children replaces all four decorations at once.
    return "<MCBBrowsertextitem title='Item' x='10' y='0' w='50' h='20' list-names='List #0' "
           "text-color-active='ff00ff00' bg-active-color='ff0000ff' border-active-color='ffff0000' " +
           extra + ">" +
           (children.empty() ? "<smartcomponent title='Item_SubMenuIcon' x='40' y='2' w='8' h='8'/>"
                               "<smartcomponent title='Item_DeleteIcon' x='30' y='2' w='8' h='8'/>"
                               "<smartcomponent title='Item_ItemIcon' x='2' y='2' w='8' h='8' text-color='ff111111' "
                               "hover-text-color='ff222222' disable-text-color='ff333333'/>"
                               "<smartcomponent title='Item_SelectedIcon' x='2' y='2' w='8' h='8'/>"
                             : children) +
           "</MCBBrowsertextitem>";
}

// With more than one column the list is a grid, in which items fill a row before moving down.
std::string ColumnXml(int columns = 1)
{
    return "<MCBBrowserlistcontainer title='List #0' x='0' y='0' w='200' h='100' number-of-column='" +
           std::to_string(columns) + "'/>";
}

class ItemTest : public ::testing::Test {
protected:
    // Builds the template and a column, and shows the browser's nodes in it.
    MCBBrowserListContainer& Show(const std::string& itemXml, int columns = 1)
    {
        // A non-fatal check, because the fatal macros return without a value and cannot be used in
        // a function that returns a reference.
        EXPECT_TRUE(mBench.Build(itemXml + ColumnXml(columns))) << mBench.Error();
        MCBBrowserListContainer& list = mBench.Adopt("List #0");
        // The item count is taken from the root's children at this moment, so a test must add its
        // nodes to the browser before calling Show.
        list.SetItemCount(mBench.Browser().Root().GetChildCount());
        return list;
    }
    // Casting to a reference makes a wrong item type throw std::bad_cast instead of handing back
    // null.
    MCBBrowserItem& ItemAt(MCBBrowserListContainer& list, size_t row)
    {
        return dynamic_cast<MCBBrowserItem&>(*list.GetItems().at(row));
    }

    ColumnBench mBench;
};

TEST_F(ItemTest, CopiesAreNamedAndPlacedFromTheTemplate)
{
    ASSERT_TRUE(mBench.Build(ItemXml() + ColumnXml(3))) << mBench.Error();
    auto& declared = mBench.Get<MCBBrowserItem>("Item");
    auto& grid = mBench.Get<MCBBrowserListContainer>("List #0");
    struct Case {
        int64_t index;
        MCBBrowserListContainer* column;
        juce::Point<int> spacing;
        std::string name;
        juce::Rectangle<int> bounds;
    };
    // Without a column, item 5 goes down five steps of height plus spacing: 5 * (20 + 2) = 110. In
    // the grid of three, item 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, so x is 10 + (50 + 4) =
    // 64 and y is 20. Index -1 keeps the template's own name and place, while index 0 has the same
    // place but gets a suffix.
    const std::vector<Case> cases{
        {-1, nullptr, {0, 0}, "Item", {10, 0, 50, 20}},
        {0, nullptr, {0, 0}, "Item_0", {10, 0, 50, 20}},
        {5, nullptr, {0, 2}, "Item_5", {10, 110, 50, 20}},
        {4, &grid, {4, 0}, "Item_4", {64, 20, 50, 20}},
    };
    for (const Case& c : cases) {
        auto copy = declared.CreateItem("x");
        // The column and the row are set before InitFromTemplate, which is not given the column
        // and needs it to tell a grid from a single file of items.
        copy->mColumn = c.column;
        copy->mRowIndex = c.index < 0 ? 0 : c.index;
        copy->InitFromTemplate(declared, c.index, c.spacing);
        EXPECT_EQ(copy->getName().toStdString(), c.name) << c.index;
        EXPECT_EQ(copy->getBounds(), c.bounds) << c.index;
    }
}

// An item in no row (-1, every template on each editor open) was laid out from -1 cast to an
// unsigned count, far outside what an int holds: it sits where the first row does.
TEST_F(ItemTest, AnItemInNoRowIsLaidOutWhereTheFirstRowIs)
{
    ASSERT_TRUE(mBench.Build(ItemXml() + ColumnXml(3))) << mBench.Error();
    auto& declared = mBench.Get<MCBBrowserItem>("Item");
    auto& grid = mBench.Get<MCBBrowserListContainer>("List #0");
    // The cast gives both entries one pointer type; a bare nullptr beside &grid would leave the
    // list's type impossible to deduce.
    for (MCBBrowserListContainer* column : {static_cast<MCBBrowserListContainer*>(nullptr), &grid}) {
        auto copy = declared.CreateItem("x");
        copy->mColumn = column;
        // Guards the premise: a fresh copy belongs to no row until someone assigns one.
        ASSERT_EQ(copy->mRowIndex, -1);
        copy->LayoutFromTemplate(declared, {4, 2});
        // The spacing of 4 and 2 must leave no trace, since the first row and first column are
        // offset by zero steps.
        EXPECT_EQ(copy->getBounds(), juce::Rectangle<int>(10, 0, 50, 20)) << (column != nullptr);
    }
}

TEST_F(ItemTest, DisplayStatesColourTheItemAndSwapItsDecorations)
{
    mBench.Browser().Add("Bass", false, false);
    MCBBrowserListContainer& list = Show(ItemXml());
    MCBBrowserItem& item = ItemAt(list, 0);
    const IMCBBrowserItem& columnTemplate = *list.GetItemTemplate();
    // Fatal checks, because the decorations are dereferenced throughout the rest of the test.
    ASSERT_NE(item.GetSubMenuIcon(), nullptr);
    ASSERT_NE(item.GetItemIcon(), nullptr);
    ASSERT_NE(item.GetSelectedIcon(), nullptr);

    // State 1 without pre-selected colours: only the sub-menu icon goes.
    item.GetSubMenuIcon()->setVisible(true);
    // The icon was made visible by hand just before, so its disappearance is the work of this
    // call.
    item.SetDisplayState(columnTemplate, 1);
    EXPECT_FALSE(item.GetSubMenuIcon()->isVisible());
    EXPECT_FALSE(item.GetToggleState());

    // A pre-selected colour written through the map is stored, but the XML said none: still nothing shows.
    auto& templateItem = *list.GetItemTemplate();
    // Writes to the column's template, which SetDisplayState reads its colours from, and not to
    // the item.
    templateItem.GetAttributesMap().GetEntry("bg-color-pre-selected").setter(templateItem, juce::Colour(0xff123456u));
    // Reading the value back shows that the write did arrive, so the missing effect below cannot
    // be blamed on a lost colour.
    EXPECT_EQ(static_cast<juce::Colour>(templateItem.GetAttributesMap().GetEntry("bg-color-pre-selected").getter(templateItem)),
              juce::Colour(0xff123456u));
    EXPECT_FALSE(templateItem.HasPreSelectedColours());
    item.SetDisplayState(columnTemplate, 1);
    EXPECT_FALSE(item.GetToggleState());
    EXPECT_EQ(item.GetItemIcon()->GetTextColour(), juce::Colour(0xff333333u)); // disabled look
    EXPECT_EQ(item.GetItemIcon()->GetHoverDrawable().GetTextColour(), juce::Colour(0xff333333u));

    // Both states select the item and use the active colours; they differ only in the sub-menu
    // icon, which is shown in state 3.
    for (const int state : {2, 3}) {
        item.SetDisplayState(columnTemplate, state);
        EXPECT_TRUE(item.GetToggleState()) << state;
        EXPECT_TRUE(item.IsSelected()) << state;
        EXPECT_EQ(item.GetTextColourOfState(true), juce::Colour(kActiveText)) << state;
        EXPECT_EQ(item.GetBackgroundColourOfState(true), juce::Colour(kActiveBackground)) << state;
        EXPECT_EQ(item.GetBorderColourOfState(true), juce::Colour(kActiveBorder)) << state;
        EXPECT_EQ(item.GetSubMenuIcon()->isVisible(), state == 3) << state;
        // Selected: the marker replaces the icon, whose colours are the normal look's.
        EXPECT_TRUE(item.GetSelectedIcon()->isVisible()) << state;
        EXPECT_FALSE(item.GetItemIcon()->isVisible()) << state;
        EXPECT_EQ(item.GetItemIcon()->GetTextColour(), juce::Colour(0xff111111u)) << state;
        EXPECT_EQ(item.GetItemIcon()->GetHoverDrawable().GetTextColour(), juce::Colour(0xff111111u)) << state;
    }
    // Going back to 0 must undo the selection in full: the marker goes and the icon returns. It
    // rests in the disabled colour but brightens to its hover colour, whereas in state 1 both were
    // the disabled one.
    item.SetDisplayState(columnTemplate, 0);
    EXPECT_FALSE(item.GetToggleState());
    EXPECT_FALSE(item.GetSelectedIcon()->isVisible());
    EXPECT_TRUE(item.GetItemIcon()->isVisible());
    EXPECT_EQ(item.GetItemIcon()->GetTextColour(), juce::Colour(0xff333333u));
    EXPECT_EQ(item.GetItemIcon()->GetHoverDrawable().GetTextColour(), juce::Colour(0xff222222u));
}

TEST_F(ItemTest, PreSelectedColoursFromTheXmlShowInStateOne)
{
    mBench.Browser().Add("Bass", false);
    // Given in the XML, the colour counts as declared, which a later write through the attribute
    // map does not achieve.
    MCBBrowserListContainer& list = Show(ItemXml("bg-color-pre-selected='ff445566'"));
    MCBBrowserItem& item = ItemAt(list, 0);
    item.SetDisplayState(*list.GetItemTemplate(), 1);
    EXPECT_TRUE(item.GetToggleState());
    // The sub-menu icon stays in state 1 here, where an item without pre-selected colours loses
    // it.
    EXPECT_TRUE(item.GetSubMenuIcon()->isVisible());
    EXPECT_EQ(item.GetBackgroundColourOfState(true), juce::Colour(0xff445566u));
}

TEST_F(ItemTest, APreSelectedItemShowsThePlainGlyph)
{
    mBench.Browser().Add("Bass");
    // Different glyphs for the plain and the active look reveal which of the two a state picked.
    MCBBrowserListContainer& list =
        Show(ItemXml("is-icon='true' icon-text='A' icon-text-active='B' icon-font='DejaVu Sans' "
                     "text-color-pre-selected='ff010203'"));
    MCBBrowserItem& item = ItemAt(list, 0);
    ASSERT_TRUE(item.HasIcon());
    item.SetDisplayState(*list.GetItemTemplate(), 1);
    EXPECT_TRUE(item.GetToggleState());
    // The toggle is on, yet the glyph is the plain one: state 1 takes the pre-selected colour but
    // not the active text.
    EXPECT_EQ(item.GetIconText(), "A");
    EXPECT_EQ(item.GetTextColourOfState(true), juce::Colour(0xff010203u));
    // Passing through state 0 switches the toggle off first, so that state 2 is entered from a
    // plain item and not from one already toggled on by state 1.
    item.SetDisplayState(*list.GetItemTemplate(), 0);
    item.SetDisplayState(*list.GetItemTemplate(), 2);
    EXPECT_EQ(item.GetIconText(), "B");
    item.SetDisplayState(*list.GetItemTemplate(), 0);
    EXPECT_EQ(item.GetIconText(), "A");
}

TEST_F(ItemTest, ClicksReachTheBrowserOnceAndTheDoubleClickRuleOnlyOnce)
{
    MCBTreeNode& leaf = mBench.Browser().Add("Bass");
    // The double click is expected to select this node, so it is pre-selected before any event is
    // sent.
    mBench.Browser().SetPreSelectedNode(&leaf);
    MCBBrowserListContainer& list = Show(ItemXml());
    MCBBrowserItem& item = ItemAt(list, 0);
    // The events are made by hand and move no real pointer, so the hover is set directly.
    item.mForcedHover = true;
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    // The last argument is the click count: 1 for the single click, 2 for the events of the double
    // click.
    item.mouseDown(MouseAtFrom(item, 5, 5, mods, {5, 5}, 1));
    item.mouseUp(MouseAtFrom(item, 5, 5, mods, {5, 5}, 1));
    EXPECT_TRUE(item.GetToggleState());
    // The press and the release together must report one click, not two.
    EXPECT_EQ(mBench.Browser().Take(), (Strings{"clicked(0,0)"}));
    item.mouseDown(MouseAtFrom(item, 5, 5, mods, {5, 5}, 2));
    item.mouseUp(MouseAtFrom(item, 5, 5, mods, {5, 5}, 2));
    item.mouseDoubleClick(MouseAtFrom(item, 5, 5, mods, {5, 5}, 2));
    EXPECT_TRUE(item.GetToggleState());
    // The second press and release, with a count of 2, add no further clicked entry. Only the
    // double click acts, selecting the node first and then closing the browser.
    EXPECT_EQ(mBench.Browser().Take(), (Strings{"select(Bass)", "close"}));
    EXPECT_EQ(mBench.Browser().GetCurrentNode(), &leaf);
    // False tells JUCE that the key was not used, so it can travel on to the parent component.
    EXPECT_FALSE(item.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
}

TEST_F(ItemTest, TheDeleteIconIsOfferedToUserItemsAndDeletesTheNode)
{
    // The third argument is the factory flag, the only difference between the two nodes apart from
    // the name.
    mBench.Browser().Add("Factory", true, true);
    mBench.Browser().Add("Mine", true, false);
    MCBBrowserListContainer& list = Show(ItemXml());
    // A factory item has no delete icon at all, as opposed to one that is merely hidden.
    EXPECT_EQ(ItemAt(list, 0).GetDeleteIcon(), nullptr);
    MCBBrowserItem& item = ItemAt(list, 1);
    IMCBBrowserItem::SmartComponent* icon = item.GetDeleteIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    item.mouseEnter(MouseAt(item));
    EXPECT_TRUE(icon->isVisible());
    // The pointer moves onto the icon: the item stays hovered, the icon shown.
    const juce::Point<float> onIcon = icon->getBounds().getCentre().toFloat();
    // The icon covers 30 to 38 across and 2 to 10 down, so the exit is reported at (34, 6). That
    // is inside the 50 by 20 item, which therefore does not treat it as leaving.
    item.mouseExit(MouseAtFrom(item, onIcon.x, onIcon.y, {}, onIcon));
    item.onSmartComponentMouseEnter(icon, MouseAt(*icon));
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(item.IsHovered());
    item.onSmartComponentClicked(icon, MouseAt(*icon));
    // Just the deletion: a click on the icon must not also count as a click on the item beneath
    // it.
    EXPECT_EQ(mBench.Browser().Take(), (Strings{"delete(Mine)"}));
    // Leaving the icon off the item hides it again.
    item.onSmartComponentMouseExit(icon, MouseAtFrom(item, 100, 100, {}, {100, 100}));
    // The exit was reported at (100, 100), outside the item's 50 by 20, so neither the icon nor
    // the item holds the pointer any more.
    EXPECT_FALSE(icon->isVisible());
}

TEST_F(ItemTest, FactoryItemsGetADeleteIconOnlyInTheSoundDesignMode)
{
    const std::string folder = CSingleton<Ondrel::Resources>::GetInstance()->GetProgramDataFolder() + "/Ondrel";
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the items are built.
    std::ofstream(folder + "/sounddesignmode.txt") << "1";
    mBench.Browser().Add("Factory", true, true);
    MCBBrowserListContainer& list = Show(ItemXml());
    // Removed as soon as the items exist, so the mode does not leak into other tests. The icon is
    // checked afterwards, because the mode matters while the item is built.
    std::filesystem::remove(folder + "/sounddesignmode.txt");
    EXPECT_NE(ItemAt(list, 0).GetDeleteIcon(), nullptr);
}

class PictureTest : public ItemTest {
protected:
    // Joined without a slash, so the resources path has to end in one.
    std::string Folder() { return mBench.Resources().Path() + "pics"; }
    void Picture(const std::string& file) { mBench.Resources().Write("pics/" + file, EncodePng(4, 4, juce::Colours::red)); }
    void Svg(const std::string& file)
    {
        mBench.Resources().Write("icons/" + file, "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    }
    std::string PictureXml(const std::string& extra = "")
    {
        // Pictures and icons come from two separate folders, so a test can supply one kind without
        // the other.
        return ItemXml("image-folder='" + Folder() + "' image-extension='.png' image-is-background='true' icon-folder='" +
                       mBench.Resources().Path() + "icons' " + extra);
    }
    static std::string FileOf(const IMCBBrowserItem::SmartComponent& c, const std::string& key)
    {
        // Only the file name is compared, as the folder differs with the bench. A key without an
        // image gives an empty string.
        return std::filesystem::path(c.GetImagePathForKey(key)).filename().string();
    }
};

TEST_F(PictureTest, StateImagesFallBackWhereAPictureIsMissing)
{
    // Bass gets a picture for all five states and Lead only the one for on, so Lead shows every
    // fallback. The file names are the node names in lower case.
    for (const char* file : {"bass_off.png", "bass_hover_off.png", "bass_on.png", "bass_hover_on.png",
                             "bass_pre_selected.png", "lead_on.png"})
        Picture(file);
    mBench.Browser().Add("Bass");
    mBench.Browser().Add("Lead");
    mBench.Browser().Add("Pads/Warm");
    MCBBrowserListContainer& list = Show(PictureXml());
    const MCBBrowserItem& bass = ItemAt(list, 0);
    EXPECT_EQ(FileOf(bass, "img-off"), "bass_off.png");
    EXPECT_EQ(FileOf(bass, "img-hover-off"), "bass_hover_off.png");
    EXPECT_EQ(FileOf(bass, "img-on"), "bass_on.png");
    EXPECT_EQ(FileOf(bass, "img-hover-on"), "bass_hover_on.png");
    EXPECT_EQ(FileOf(bass, "img-pre-selected"), "bass_pre_selected.png");
    const MCBBrowserItem& lead = ItemAt(list, 1);
    // Nothing replaces a missing off picture: both off states stay empty and do not borrow the on
    // picture.
    EXPECT_EQ(FileOf(lead, "img-off"), "");
    EXPECT_EQ(FileOf(lead, "img-hover-off"), "");
    // Hover-on and pre-selected have no file of their own and fall back to lead_on.png.
    EXPECT_EQ(FileOf(lead, "img-hover-on"), "lead_on.png");
    EXPECT_EQ(FileOf(lead, "img-pre-selected"), "lead_on.png");
    // The item is labelled with the last component of Pads/Warm, and having no pictures at all
    // does not prevent it from being built.
    EXPECT_EQ(ItemAt(list, 2).GetText(), "Warm");
}

TEST_F(PictureTest, TheIconFollowsTheFactoryFlagAndTheDefaultIconSwitch)
{
    Svg("ondrel.svg");
    Svg("bass.svg");
    struct Case {
        bool factory;
        std::string attribute;
        std::string icon;
    };
    // The default icon needs both the factory flag and the switch. With either one off, the icon
    // named after the node is used, as the last row shows for a user item with the switch on.
    const std::vector<Case> cases{
        {true, "use-default-factory-icon='true'", "ondrel.svg"},
        {true, "use-default-factory-icon='false'", "bass.svg"},
        {false, "use-default-factory-icon='true'", "bass.svg"},
    };
    for (const Case& c : cases) {
        // A new bench for each case, so that neither nodes nor components carry over. The SVG
        // files stay in the fixture's own bench, which outlives the loop.
        ColumnBench bench;
        bench.Browser().Add("Bass", true, c.factory);
        const std::string xml =
            ItemXml("icon-folder='" + mBench.Resources().Path() + "icons' " + c.attribute) + ColumnXml();
        ASSERT_TRUE(bench.Build(xml)) << bench.Error();
        MCBBrowserListContainer& list = bench.Adopt("List #0");
        list.SetItemCount(1);
        const auto& item = dynamic_cast<const MCBBrowserItem&>(*list.GetItems().at(0));
        ASSERT_NE(item.GetItemIcon(), nullptr);
        EXPECT_EQ(FileOf(*item.GetItemIcon(), "bg-image"), c.icon) << c.attribute << " factory " << c.factory;
    }
}

// A per-column template made at run time has no icon children of its own: it keeps the ones it copied, so the
// items of cloned columns get their icon and marker like those of declared columns.
TEST_F(ItemTest, ARunTimeColumnTemplateKeepsTheIconAndTheMarker)
{
    mBench.Browser().Add("Bass", false, false);
    ASSERT_TRUE(mBench.Build(ItemXml() + ColumnXml())) << mBench.Error();
    // The copying is done twice, from the declared item to a browser template and from that to a
    // column template, because the decorations have to survive both steps.
    const std::unique_ptr<IMCBBrowserItem> browserTemplate = ColumnBench::TemplateCopy(mBench.Get<MCBBrowserItem>("Item"));
    std::unique_ptr<IMCBBrowserItem> columnTemplate = browserTemplate->CreateItem("tmp");
    columnTemplate->CopyFromTemplate(*browserTemplate);
    // Called although no children were loaded: the decorations copied just before must still be
    // there afterwards.
    columnTemplate->UpdateAfterChildrenLoading();
    auto& list = mBench.Get<MCBBrowserListContainer>("List #0");
    // The column is wired by hand instead of through Adopt, so that it uses the template made
    // here. The browser, the index and the template are in place before SetItemCount creates the
    // items from them.
    list.SetBrowser(&mBench.Browser());
    list.SetListIndex(0);
    // Ownership passes to the list, and columnTemplate is empty from here on.
    list.SetItemTemplate(std::move(columnTemplate));
    list.SetItemCount(1);
    const MCBBrowserItem& item = ItemAt(list, 0);
    EXPECT_NE(item.GetItemIcon(), nullptr);
    EXPECT_NE(item.GetSelectedIcon(), nullptr);
    EXPECT_NE(item.GetSubMenuIcon(), nullptr);
    // Bass was added without the factory flag, so it is entitled to a delete icon.
    EXPECT_NE(item.GetDeleteIcon(), nullptr);
}

TEST_F(ItemTest, AMissingListNameIsLoggedAndTheItemBuilt)
{
    // Has to exist before Build, since the message is written while the item is being made.
    LogLines log({"GUI"});
    ASSERT_TRUE(mBench.Build("<MCBBrowsertextitem title='Bare' x='0' y='0' w='50' h='20'/>")) << mBench.Error();
    EXPECT_TRUE(mBench.Get<MCBBrowserItem>("Bare").GetListNames().empty());
    bool logged = false;
    // Other lines may be logged during the build, so the expected one is searched for and no count
    // is checked.
    for (const LogLines::Line& line : log.Lines())
        logged |= line.category == "GUI" && line.level == "debug" &&
                  line.message == "Mandatory attribute list-names not found or is empty for component : Bare";
    EXPECT_TRUE(logged) << log.Dump();
}

} // namespace
