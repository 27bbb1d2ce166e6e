// The store's preset list and its header: the four store columns, the cell
// texts of the row record, replacing the rows, and a picture of both.
#include "PaintProbe.h"
#include "ResultListTestSupport.h"

#include "widgets/soundstore/StoreResultList.h"
#include "widgets/soundstore/StoreResultListHeader.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::StoreResultList;
using Ondrel::JuceOndrelLib::StoreResultListHeader;
using Ondrel::JuceOndrelLib::StoreResultListRow;
using Strings = std::vector<std::string>;

// The file path is derived from the name, so "Glass Pad" gives "/presets/Glass Pad.orvx". The pack
// has a default because no column shows it and just one test looks at it.
StoreResultListRow Row(const std::string& name, const std::string& designer, const std::string& instrument,
                       const std::string& type, const std::string& pack = "Pack")
{
    StoreResultListRow row;
    row.presetName = name;
    row.soundDesignerName = designer;
    row.instrumentName = instrument;
    row.typeName = type;
    row.packName = pack;
    row.filePath = "/presets/" + name + ".orvx";
    return row;
}

// Four pairs of a sort button and a label, 95 pixels apart. Pair 2 has its button at 105 and its
// label at 119, and the last label ends at 389, inside the 400 wide header. The titles count from
// 1, and the paint test looks the labels up by them.
std::string HeaderChildren()
{
    std::string xml;
    for (int n = 1; n <= 4; ++n) {
        const std::string x = std::to_string(10 + (n - 1) * 95);
        xml += "<button title='Store PRL Header Sort Button " + std::to_string(n) + "' x='" + x +
               "' y='4' w='12' h='16' font='fontawesome-webfont.ttf'/>";
        xml += "<label title='Store PRL Header Header Component " + std::to_string(n) + "' x='" +
               std::to_string(10 + (n - 1) * 95 + 14) + "' y='4' w='80' h='16' fontsize='12'/>";
    }
    return xml;
}

// The header (400 × 24) above the list (400 wide) in its zoomable view, as a store page lays them out.
struct StoreListBench : ButtonBench {
    StoreListBench() : ButtonBench(nullptr, 400, 200)
    {
        // Header and list get the same width, kListStyle and padding-x, which is what lets their
        // columns line up. The header's 24 pixels and the view's 176 fill the bench's 200. The
        // view names its list through attached_comp.
        built = Build("<storeresultlistheader title='Store PRL Header' x='0' y='0' w='400' h='24'" + kListStyle +
                      " text-color='ffffffff' bg-color='ff202020' padding-x='0.025' display-title='false'>" +
                      HeaderChildren() +
                      "</storeresultlistheader>"
                      "<zoomablecomponent title='Store View' x='0' y='24' w='400' h='176' attached_comp='Store PRL Body'"
                      " zooming='false' bg-color='ff181818'>"
                      "<storeresultlist title='Store PRL Body' x='0' y='0' w='400' h='100'" +
                      kListStyle + " text-color='ffe0e0e0' padding-x='0.025'/></zoomablecomponent>");
        // The pointers stay null after a failed build, so each test has to assert built before it
        // uses them.
        if (built) {
            header = &Get<StoreResultListHeader>("Store PRL Header");
            list = &Get<StoreResultList>("Store PRL Body");
        }
    }
    bool built = false;
    // Both point at components held by the bench and must not outlive it.
    StoreResultListHeader* header = nullptr;
    StoreResultList* list = nullptr;
};

TEST(StoreResultList, HeaderAndListShowTheFourStoreColumns)
{
    StoreListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    Strings labels;
    for (const auto& column : bench.header->GetColumns()) {
        ASSERT_EQ(column.options.size(), 1u) << column.text; // one label: no choice menu
        labels.push_back(column.text);
    }
    EXPECT_EQ(labels, (Strings{"Name", "Designer", "Instrument", "Type"}));
    EXPECT_EQ(bench.list->GetColumns().size(), 4u);
    EXPECT_EQ(bench.list->GetRowCount(), 0);

    // The columns fill the usable width exactly; only the name's text starts inside its column.
    for (const auto* columns : {&bench.header->GetColumns(), &bench.list->GetColumns()}) {
        const int width = 400;
        const int margin = static_cast<int>(width * 0.025f);
        const int usable = width - 2 * margin;
        const float ratios[] = {0.28f, 0.24f, 0.24f, 0.24f};
        int x = margin;
        for (int i = 0; i < 4; ++i) {
            const auto& column = (*columns)[static_cast<std::size_t>(i)];
            EXPECT_EQ(column.x, x) << i;
            // Each width is cut to a whole pixel: 0.28 * 380 = 106.4 gives 106, and 0.24 * 380 =
            // 91.2 gives 91. The columns therefore start at 10, 116, 207 and 298.
            EXPECT_EQ(column.width, static_cast<int>(ratios[i] * static_cast<float>(usable))) << i;
            // For the name column this is 0.005 * 380 = 1.9, cut to 1 pixel.
            const int indent = i == 0 ? static_cast<int>(0.005f * static_cast<float>(usable)) : 0;
            EXPECT_EQ(column.textX - column.x, indent) << i;
            EXPECT_EQ(column.justification, juce::Justification::centredLeft) << i;
            x += column.width;
        }
        // The cut fractions add up: 106 + 3 * 91 = 379, so the last column ends at 389 instead of
        // 390. Hence the tolerance of one pixel.
        EXPECT_NEAR(x, margin + usable, 1) << "the columns end at the usable width";
    }
}

TEST(StoreResultList, CellsShowTheRowFieldsAndOutsideIndexesGiveEmptyTexts)
{
    StoreListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.list->SetRows({Row("Glass Pad", "Mia", "Orvex", "Pad", "Winter Pack")});
    // The cases go one step past each end in both directions. Callers may ask for such a cell and
    // get an empty text.
    const struct {
        int row, column;
        const char* text;
    } cases[] = {{0, 0, "Glass Pad"}, {0, 1, "Mia"}, {0, 2, "Orvex"}, {0, 3, "Pad"},
                 {0, 4, "Winter Pack"}, // no column shows the pack, yet the cell has it
                 {0, 5, ""},          {0, -1, ""},  {1, 0, ""},   {-1, 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(bench.list->GetCellText(c.row, c.column), c.text) << c.row << "," << c.column;
    // The path is not among the cell texts, so it is read from the row record. Rows outside the
    // list give a record with empty fields.
    EXPECT_EQ(bench.list->GetRow(0).filePath, "/presets/Glass Pad.orvx");
    EXPECT_TRUE(bench.list->GetRow(1).presetName.empty());
    EXPECT_TRUE(bench.list->GetRow(-1).filePath.empty());
}

TEST(StoreResultList, NewRowsResetTheHoveredRowAndResizeTheList)
{
    StoreListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    StoreResultList& list = *bench.list;
    list.SetRows({Row("A", "x", "y", "z"), Row("B", "x", "y", "z"), Row("C", "x", "y", "z")});
    const int rowHeight = list.GetRowHeight();
    // The height follows the number of rows plus mExtraRows, so the 100 from the markup no longer
    // counts once rows are set.
    EXPECT_EQ(list.getHeight(), rowHeight * (3 + list.mExtraRows));
    // One and a half row heights down is the middle of the second row, index 1.
    list.mouseMove(MouseAtTime(list, 10, rowHeight + rowHeight / 2, 1000, {}));
    // Asserted first, because the -1 below shows a reset only if a row was hovered before.
    ASSERT_EQ(list.GetHoveredRow(), 1);
    // With a single row left, a kept index of 1 would point past the end of the list.
    list.SetRows({Row("D", "x", "y", "z")});
    EXPECT_EQ(list.GetHoveredRow(), -1);
    EXPECT_EQ(list.GetRowCount(), 1);
    EXPECT_EQ(list.getHeight(), rowHeight * (1 + list.mExtraRows));
    list.SetRows({});
    EXPECT_EQ(list.GetRowCount(), 0);
}

TEST(StoreResultList, PaintsItsRowsUnderTheHeader)
{
    StoreListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    PaintProbe empty(400, 200, juce::Colours::black, "empty");
    empty.PaintComponent(bench.Root());
    // Without rows the list's band shows no text: only the view's background.
    const juce::Colour viewBackground = empty.At(200, 60);
    // Counts each pixel that differs from the sampled background. The scan starts at 28, four
    // pixels below the header, and covers the full width.
    int rowPixels = 0;
    for (int y = 28; y < 120; ++y)
        for (int x = 0; x < 400; ++x)
            rowPixels += empty.At(x, y) != viewBackground ? 1 : 0;
    EXPECT_EQ(rowPixels, 0);
    // The header still shows its four labels.
    Strings labels;
    // The markup gives these labels no text, so what they show was put there by the header.
    for (int n = 1; n <= 4; ++n)
        labels.push_back(bench.Get<DUI::SmartComponent>("Store PRL Header Header Component " + std::to_string(n)).GetText());
    EXPECT_EQ(labels, (Strings{"Name", "Designer", "Instrument", "Type"}));

    bench.list->SetRows({Row("Glass Pad", "Mia Sol", "Orvex", "Pad"), Row("Iron Bass", "Ed Kay", "Orvex", "Bass"),
                         Row("Cloud Keys", "Mia Sol", "Orvex", "Keys")});
    // A second probe, so that the picture with rows does not mix with the empty one.
    PaintProbe filled(400, 200, juce::Colours::black, "rows");
    filled.PaintComponent(bench.Root());
    // Each row's band now holds light text pixels in the name and designer columns.
    const int rowHeight = bench.list->GetRowHeight();
    // Row bands start under the 24 pixel header. From x = 10 to 199 they cover the name column and
    // most of the designer column. The text colour e0e0e0 has a brightness of about 0.88, well
    // above the 0.5 limit.
    for (int row = 0; row < 3; ++row) {
        int light = 0;
        for (int y = 24 + row * rowHeight; y < 24 + (row + 1) * rowHeight; ++y)
            for (int x = 10; x < 200; ++x)
                light += filled.At(x, y).getBrightness() > 0.5f ? 1 : 0;
        EXPECT_GT(light, 20) << "row " << row;
    }
}

} // namespace
