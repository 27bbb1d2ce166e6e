// The result-list header: its children found by name, sort and option
// clicks and what the listeners hear, the colour slots, and its painting.
#include "ResultListTestSupport.h"

#include "Utils/PopupMenuRunner.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Strings = std::vector<std::string>;

// A header as the browsers make them: three columns, the second and third with options.
class TestHeader : public ResultListHeader {
public:
    // Fills the inherited columns directly, so all three exist with their options and texts before
    // markup is read or children are looked up.
    TestHeader(const std::string& name, const SResultListInfos& infos) : ResultListHeader(name, infos)
    {
        const std::vector<std::vector<std::string>> options = {{"Name"}, {"Author", "Creator"}, {"Type", "Bank", "Mode"}};
        // The ratios add up to 1, so the three columns share the full width.
        const float widths[] = {0.5f, 0.3f, 0.2f};
        mColumns.resize(3);
        for (std::size_t i = 0; i < 3; ++i) {
            mColumns[i].options = options[i];
            // The shown text starts as the first option, which is why the third column reads
            // "Type" until another option is chosen.
            mColumns[i].text = options[i].front();
            mColumns[i].widthRatio = widths[i];
            mColumns[i].justification = juce::Justification::centredLeft;
        }
    }
    void SetTitles(const std::string& title, const std::string& subtitle)
    {
        mTitle = title;
        mSubtitle = subtitle;
    }
    // Gives writable access, so a test can preset a column's option or direction without going
    // through a click.
    std::vector<ResultListColumn>& Columns() { return mColumns; }
};

// Ties kTestHeaderTag to TestHeader; the bench relies on this when it fetches the built widget as
// a TestHeader.
struct HeaderTag : ScopedResultTag<TestHeader> {
    HeaderTag() : ScopedResultTag<TestHeader>(kTestHeaderTag) {}
};

// A header named Results of 300 × 40 with the given children.
struct HeaderBench : ButtonBench {
    // Check built before using header: when the build fails, header stays null and the journal is
    // not registered.
    explicit HeaderBench(const std::string& children, const std::string& extra = {})
    {
        // The extra text lands inside the opening tag, so it must begin with a space, as in "
        // display-title='false'". The children go between the tags, and their names must start
        // with the title "Results".
        built = Build("<" + std::string(kTestHeaderTag) + " title='Results' x='0' y='0' w='300' h='40'" + kListStyle +
                      " text-color='ffffffff' bg-color='ff101010'" + extra + ">" + children + "</" +
                      kTestHeaderTag + ">");
        if (built) {
            header = &Get<TestHeader>("Results");
            // The journal joins only after the build, so it holds nothing that was told while the
            // header was being built.
            header->mHeaderListeners.insert(&journal);
        }
    }
    // Members are constructed before the constructor body runs, so the tag object exists by the
    // time Build meets the test tag.
    HeaderTag tag;
    bool built = false;
    TestHeader* header = nullptr;
    ListJournal journal;
};

// The three parts of each column, named as the header looks them up.
std::string ColumnChildren(int columns)
{
    std::string xml;
    // Names count from 1 while the column vector counts from 0: "Results Sort Button 1" ends up in
    // columns[0]. The x positions are 0, 100 and 200.
    for (int n = 1; n <= columns; ++n) {
        const std::string x = std::to_string((n - 1) * 100);
        xml += "<button title='Results Sort Button " + std::to_string(n) + "' x='" + x + "' y='20' w='10' h='20'/>";
        xml += "<button title='Results Sel Button " + std::to_string(n) + "' x='" + x + "' y='20' w='10' h='20'/>";
        xml += "<label title='Results Header Component " + std::to_string(n) + "' x='" + x +
               "' y='20' w='80' h='20'/>";
    }
    return xml;
}

TEST(ResultListHeader, FindsItsColumnChildrenByName)
{
    // Children for two of the three columns only, so the third shows what a missing child leaves
    // behind.
    HeaderBench bench(ColumnChildren(2));
    ASSERT_TRUE(bench.built) << bench.Error();
    const auto& columns = bench.header->GetColumns();
    EXPECT_EQ(columns[0].sortButton, &bench.Get("Results Sort Button 1"));
    EXPECT_EQ(columns[1].choiceButton, &bench.Get("Results Sel Button 2"));
    EXPECT_EQ(columns[0].label, &bench.Get<DUI::SmartComponent>("Results Header Component 1"));
    // A column without children keeps null pointers, and the header still counts as loaded.
    EXPECT_EQ(columns[2].sortButton, nullptr);
    EXPECT_TRUE(bench.header->IsLoaded());
    // Column 0 current: its sort button shows, the others' hide.
    EXPECT_TRUE(columns[0].sortButton->isVisible());
    EXPECT_FALSE(columns[1].sortButton->isVisible());
}

TEST(ResultListHeader, LabelAndSortButtonClicks)
{
    HeaderBench bench(ColumnChildren(3));
    ASSERT_TRUE(bench.built) << bench.Error();
    TestHeader& header = *bench.header;
    auto& columns = header.Columns();
    // The current column's label inverts the direction and only tells the sort.
    Click(*columns[0].label);
    // A sort entry reads column, option, direction. Columns start out ascending, so the first
    // inversion gives "down".
    EXPECT_EQ(bench.journal.Take(), (Strings{"sort 0 0 down"}));
    EXPECT_EQ(columns[0].sortButton->GetIconText(), ResultListHeader::kDescendingCaret);
    // Another column's label selects it, keeping its direction and option.
    columns[2].selectedOption = 2;
    // Written straight into the column, so these values can only reach the listeners if the click
    // keeps them.
    columns[2].ascending = false;
    Click(*columns[2].label);
    // Two notices in this order: the option notice carries 0, while the sort notice carries the
    // stored option 2 and the stored descending direction.
    EXPECT_EQ(bench.journal.Take(), (Strings{"option 2 0 user", "sort 2 2 down"}));
    EXPECT_EQ(header.GetCurrentColumn(), 2u);
    EXPECT_EQ(columns[2].selectedOption, 2u);
    // The sort button of the current column inverts it; the caret follows.
    Click(*columns[2].sortButton);
    EXPECT_EQ(bench.journal.Take(), (Strings{"sort 2 2 up"}));
    EXPECT_EQ(columns[2].sortButton->GetIconText(), ResultListHeader::kAscendingCaret);
    // SelectColumn out of range changes nothing.
    header.SelectColumn(3);
    // The last valid index is 2, so 3 is the first one out of range. The journal is not emptied
    // here, so the next Take would also show anything that call had told.
    EXPECT_EQ(header.GetCurrentColumn(), 2u);
    header.SetColumnSortOrder(0, true);
    // Setting the order of a column that is not current also makes it current, with one sort
    // notice and no option notice. Column 0 was left descending by the first click, so "up" comes
    // from the argument.
    EXPECT_EQ(bench.journal.Take(), (Strings{"sort 0 0 up"}));
    EXPECT_EQ(header.GetCurrentColumn(), 0u);
}

TEST(ResultListHeader, OptionMenusChooseOptionsAndDismissalsChangeNothing)
{
    HeaderBench bench(ColumnChildren(3));
    ASSERT_TRUE(bench.built) << bench.Error();
    auto& columns = bench.header->Columns();
    // Keeps each menu with its callback, so the test decides when and how a menu is answered.
    std::vector<std::pair<juce::PopupMenu, PopupMenuRunner::Callback>> shown;
    // Takes the place of showing a menu on screen. Nothing is answered by itself; calling the kept
    // callback with an item ID plays the user's choice.
    PopupMenuRunner::ScopedShower shower([&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&,
                                             PopupMenuRunner::Callback done) { shown.emplace_back(menu, done); });
    Click(*columns[0].choiceButton); // one option: no menu
    EXPECT_TRUE(shown.empty());
    Click(*columns[2].choiceButton);
    ASSERT_EQ(shown.size(), 1u);
    Strings items;
    for (juce::PopupMenu::MenuItemIterator it(shown[0].first); it.next();)
        items.push_back(it.getItem().text.toStdString() + (it.getItem().isTicked ? "*" : "") +
                        std::to_string(it.getItem().itemID));
    // Each entry is the text, a star if ticked, then the item ID. IDs are the option index plus 1,
    // because JUCE keeps 0 for a menu closed without a choice.
    EXPECT_EQ(items, (Strings{"Type*1", "Bank2", "Mode3"}));
    // Result 0 is a dismissal: no notice is sent and the text stays.
    shown[0].second(0);
    EXPECT_EQ(bench.journal.Take(), Strings{});
    EXPECT_EQ(columns[2].text, "Type");
    // ID 3 is option index 2, "Mode". Choosing it also makes column 2 current, and the sort notice
    // follows the option notice with the untouched ascending direction.
    shown[0].second(3);
    EXPECT_EQ(bench.journal.Take(), (Strings{"option 2 2 user", "sort 2 2 up"}));
    EXPECT_EQ(columns[2].text, "Mode");
    EXPECT_EQ(bench.header->GetCurrentColumn(), 2u);
    // A header gone before its menu closes is left alone.
    Click(*columns[1].choiceButton);
    // From here on bench.header must not be used. The journal belongs to the bench and is still
    // there to record a stray notice.
    bench.Root().removeAllChildren();
    bench.Root().RemoveAllSmartChildren();
    // The last kept menu is that of column 1, where ID 2 would choose "Creator" if the header were
    // still there.
    shown.back().second(2);
    EXPECT_EQ(bench.journal.Take(), Strings{});
}

TEST(ResultListHeader, ColourSlotsReadHexadecimalText)
{
    HeaderBench bench({});
    ASSERT_TRUE(bench.built) << bench.Error();
    // Reading stops at the first character that is not a hexadecimal digit: "12zz" gives 0x12,
    // which leaves the alpha at 0. Text without such digits ends as transparent white, and a 0x
    // prefix is accepted. Eight digits are alpha, red, green, blue.
    const std::vector<std::pair<std::string, juce::uint32>> cases = {
        {"zz", 0x00ffffffu}, {"12zz", 0x00000012u}, {"ff336699", 0xff336699u}, {"0xff010203", 0xff010203u}};
    for (const auto& [text, argb] : cases) {
        // The slot is called by its name with the text as argument, on the same header for every
        // case, so each result replaces the one before.
        CallSlot<void(const std::string&)>(*bench.header, "SetTitleColor", text);
        EXPECT_EQ(bench.header->GetTitleColour().getARGB(), argb) << text;
    }
    CallSlot<void(const std::string&)>(*bench.header, "SetTextActiveColor", std::string("ff00ff00"));
    EXPECT_EQ(bench.header->GetActiveTextColour().getARGB(), 0xff00ff00u);
}

TEST(ResultListHeader, PaintsTheTitleBandOnlyWithATitle)
{
    HeaderBench bench({});
    ASSERT_TRUE(bench.built) << bench.Error();
    TestHeader& header = *bench.header;
    // The same white as the bench's text-color.
    const juce::Colour current{0xffffffffu};
    // No title: the column texts use the whole height, no title band.
    {
        PaintProbe probe(300, 40, juce::Colours::black, "no-title");
        probe.Paint([&](juce::Graphics& g) { header.PaintContent(g); });
        probe.Save("no-title");
        EXPECT_GT(probe.Count([](juce::Colour c) { return NearColour(c, juce::Colour(0xff808080u), 40); }), 0);
        // The current column's text is centred on the whole height.
        int top = 40, bottom = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (NearColour(probe.At(x, y), current, 100)) {
                    // Only x below 60 is scanned, well inside the first column, so texts of the
                    // other columns cannot widen the range.
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_NEAR((top + bottom) / 2.0, 20.0, 2.5) << top << ".." << bottom;
    }
    header.SetTitles("Results", "12 presets");
    CallSlot<void(const std::string&)>(header, "SetTitleColor", std::string("ffff0000"));
    PaintProbe shown(300, 40, juce::Colours::black, "title");
    shown.Paint([&](juce::Graphics& g) { header.PaintContent(g); });
    shown.Save("title");
    // The title (red) is centred on the band from H/4 to H/2: rows 10 to 19.
    int top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            if (NearColour(shown.At(x, y), juce::Colour(0xffff0000u), 80)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The band covers y from 10 up to 20, so its middle is 15.
    EXPECT_NEAR((top + bottom) / 2.0, 15.0, 2.5) << top << ".." << bottom;
    EXPECT_GT(shown.Count([](juce::Colour c) { return NearColour(c, juce::Colour(0xff00ffffu), 60); }), 0);
    // Title off: the band is still reserved, and empty.
    HeaderBench off({}, " display-title='false'");
    ASSERT_TRUE(off.built) << off.Error();
    off.header->SetTitles("Results", "12 presets");
    PaintProbe empty(300, 40, juce::Colours::black, "title-off");
    empty.Paint([&](juce::Graphics& g) { off.header->PaintContent(g); });
    empty.Save("title-off");
    // Rows 0 to 19 are the upper half, H/2 of 40, and must show only the bench's bg-color. ASSERT
    // ends the test at the first wrong pixel instead of reporting up to 6000 of them.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_TRUE(NearColour(empty.At(x, y), juce::Colour(0xff101010u), 2)) << x << "," << y;
}

TEST(ResultListHeader, PaintsNothingBeforeItsChildrenAreLoaded)
{
    // Constructed directly instead of through Build, so its children are never loaded, although
    // its columns already have texts and a red background is set below.
    TestHeader header("Results", SResultListInfos{});
    header.setSize(200, 30);
    header.SetBackgroundColour(juce::Colours::red);
    PaintProbe probe(200, 30);
    probe.Paint([&](juce::Graphics& g) { header.PaintContent(g); });
    EXPECT_EQ(probe.CountPainted(), 0);
}

} // namespace
