// The matrix line and its highlight built through the GUI builder over a
// fake parameter: masks and images, clicks on cells, disabled rows, the
// mouse reports to the highlight and the highlight's painting.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "LogLines.h"
#include "PaintProbe.h"

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "widgets/sequencers/MatrixHighlight.h"
#include "widgets/sequencers/MatrixLine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MatrixHighlight;
using Ondrel::JuceOndrelLib::MatrixLine;

// 8 cells of 20 x 20 at a pitch of 24: 20 + 7 x 24 pixels wide.
constexpr int kLineWidth = 188;

// The parameter name is fixed to Bits, the one MatrixBench registers, so lines built here share
// one value. With x='6' and cells of 20 at a pitch of 24, cell i is centred at 6 + 10 + 24i in its
// parent, which gives the 16, 40, 64 and so on expected of the highlight below.
std::string Line(const std::string& name, int y, const std::string& attributes)
{
    return "<matrixline title='" + name + "' x='6' y='" + std::to_string(y) + "' w='" + std::to_string(kLineWidth) +
           "' h='20' param='Bits' " + attributes + "/>";
}

// The constructor registers the parameter and writes the images, so both exist before a test calls
// Build. The two images differ in colour, which lets a painted pixel tell an on cell from an off
// one. The references handed out belong to what the bench built, so keep the bench alive while
// using them.
class MatrixBench : public ButtonBench {
public:
    MatrixBench()
    {
        FakeParameter bits;
        bits.name = "Bits";
        mParameters = {bits};
        Resources().Write("cellOn.png", EncodePng(20, 20, juce::Colours::white));
        Resources().Write("cellOff.png", EncodePng(20, 20, juce::Colours::grey));
    }
    MatrixLine& BuildLine(const std::string& attributes)
    {
        // Throwing ends the test with the builder's own message, since a function returning a
        // reference can't use the ASSERT macros.
        if (!Build(Line("L", 0, attributes)))
            throw std::runtime_error(Error());
        return Get<MatrixLine>("L");
    }
    // A highlight of 200 x 100 over two lines at y 10 and 40.
    MatrixHighlight& BuildHighlight(const std::string& attributes, const std::string& lineAttributes = "mask='0xFF' nb-column='8'")
    {
        if (!Build("<matrixhighlight title='H' x='0' y='0' w='200' h='100' " + attributes + ">" +
                   Line("L1", 10, lineAttributes) + Line("L2", 40, lineAttributes) + "</matrixhighlight>"))
            throw std::runtime_error(Error());
        return Get<MatrixHighlight>("H");
    }
    FakeController& Controller(MatrixLine& line) { return ControllerOf(line); }
};

// Counts the line's base mouse-down handling.
struct MouseDowns : Ondrel::JuceOndrelLib::DeclarativeUI::ISmartComponentListener {
    void onSmartComponentMouseDown(Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        ++count;
    }
    int count = 0;
};

TEST(MatrixLine, MaskKeepsTheActiveColumnsWithinTheColumnCount)
{
    struct Case {
        std::string attributes;
        uint32_t mask;
        int cells;
    };
    // Bits at or above the column count are dropped: 0x1FF over 8 columns loses bit 8 and leaves
    // 0xFF. A count of 0 or 25 gives an empty mask instead of being clamped, while 24 cells work
    // with no count given. A leading zero means octal, so '010' is 8, which is bit 3 alone and one
    // visible cell.
    for (const Case& c : {Case{"mask='0xFF' nb-column='8'", 0xFF, 8}, Case{"mask='0x1FF' nb-column='8'", 0xFF, 8},
                          Case{"mask='255' nb-column='25'", 0, 0}, Case{"mask='255' nb-column='0'", 0, 0},
                          Case{"mask='010' nb-column='8'", 0x08, 1}, Case{"nb-column='8'", 0, 0},
                          Case{"mask='0xFFFFFF'", 0xFFFFFF, 24}}) {
        MatrixBench bench;
        MatrixLine& line = bench.BuildLine(c.attributes);
        EXPECT_EQ(line.GetMask(), c.mask) << c.attributes;
        EXPECT_EQ(line.VisibleCellCount(), c.cells) << c.attributes;
    }

    // The log comes before the build because the warning is expected by the time BuildLine
    // returns.
    LogLines log;
    MatrixBench bench;
    MatrixLine& line = bench.BuildLine("mask='0' nb-column='8' img-path='cell'");
    EXPECT_EQ(line.GetMask(), 0u);
    int warnings = 0;
    for (const LogLines::Line& entry : log.Lines()) {
        const std::string tail = "unknown mask :0";
        // Only the end of the message is compared, so text in front of it doesn't matter. The size
        // check has to come first: without it the unsigned subtraction would wrap for a message
        // shorter than the tail.
        if (entry.category == "description" && entry.level == "warning" && entry.message.size() >= tail.size() &&
            entry.message.compare(entry.message.size() - tail.size(), tail.size(), tail) == 0)
            ++warnings;
    }
    EXPECT_EQ(warnings, 1) << log.Dump();
    // All eight bits are on and the images are present, so the blank result comes from the zero
    // mask and not from an off value.
    bench.Controller(line).SetValueFromHost(255.0f);
    PaintProbe probe(kLineWidth, 20, juce::Colours::transparentBlack, "nomask");
    probe.PaintComponent(line);
    EXPECT_EQ(probe.Count([](juce::Colour c) { return c.getAlpha() != 0; }), 0) << "no cell";
}

TEST(MatrixLine, ImagePathsGiveTheOnAndOffCells)
{
    MatrixBench bench;
    MatrixLine& line = bench.BuildLine("mask='0x0F' nb-column='8' img-path='cell'");
    EXPECT_NE(line.GetImagePathForKey(MatrixLine::kOnKey).find("cellOn.png"), std::string::npos);
    EXPECT_NE(line.GetImagePathForKey(MatrixLine::kOffKey).find("cellOff.png"), std::string::npos);
    EXPECT_FLOAT_EQ(line.GetPitch(), 24.0f);
    bench.Controller(line).SetValueFromHost(5.0f); // bits 0 and 2
    PaintProbe probe(kLineWidth, 20, juce::Colours::transparentBlack, "cells");
    probe.PaintComponent(line);
    // Samples are taken at cell centres, x = 10 + 24i. Cell 4, at 106, lies within the 8 columns
    // but outside mask 0x0F, so it stays transparent and doesn't show the off image.
    EXPECT_EQ(probe.At(10, 10), juce::Colours::white) << "cell 0 on";
    EXPECT_EQ(probe.At(34, 10), juce::Colours::grey) << "cell 1 off";
    EXPECT_EQ(probe.At(58, 10), juce::Colours::white) << "cell 2 on";
    EXPECT_EQ(probe.At(106, 10).getAlpha(), 0) << "cell 4 is not in the mask";

    // A bad image fails the whole build. 'nope' is a prefix that expands to nopeOn.png, and the on
    // image is the one reported even though the off image is missing too. An explicit img-off
    // replaces the expanded name and is used as written.
    for (const std::string& attributes : std::vector<std::string>{"img-path='nope'", "img-path='cell' img-off='gone.png'"}) {
        MatrixBench failing;
        EXPECT_FALSE(failing.Build(Line("L", 0, attributes)));
        const std::string path = attributes.find("gone") != std::string::npos ? "gone.png" : "nopeOn.png";
        EXPECT_NE(failing.Error().find("Can't find image " + path + " for matrixline L"), std::string::npos)
            << failing.Error();
    }
}

TEST(MatrixLine, ClickTogglesOneBitOfAnActiveCell)
{
    MatrixBench bench;
    MatrixLine& line = bench.BuildLine("mask='0x3F' nb-column='8'");
    MouseDowns downs;
    line.AddListener(&downs);
    // The cases run in order on one value, each starting from what the last one wrote. From 5, x
    // 30 flips bit 1 and gives 7; x 19 is still column 1 and gives 5; x 18 falls to column 0 and
    // gives 4; x 0 flips it back to 5. Reordering them changes the expected numbers. Columns 6 and
    // 7 lie outside mask 0x3F.
    bench.Controller(line).SetValueFromHost(5.0f);
    struct Case {
        int x;
        float written; // -1: nothing written
    };
    // Column i takes x from i x 24 - 5 (a quarter cell to its left) to (i + 1) x 24 - 5.
    for (const Case& c : {Case{30, 7.0f}, Case{19, 5.0f}, Case{18, 4.0f}, Case{0, 5.0f}, Case{150, -1.0f},
                          Case{180, -1.0f}}) {
        // Cleared for each case so that the size check counts this click's write alone. The
        // gestures are not cleared, so the check after the loop covers all the clicks.
        bench.Calls().values.clear();
        const int before = downs.count;
        line.mouseDown(MouseAt(line, juce::ModifierKeys::leftButtonModifier, static_cast<float>(c.x), 10.0f));
        EXPECT_EQ(downs.count, before + 1) << "the base handling runs at x " << c.x;
        if (c.written < 0.0f) {
            EXPECT_TRUE(bench.Calls().values.empty()) << "inactive column at x " << c.x;
            continue;
        }
        ASSERT_EQ(bench.Calls().values.size(), 1u) << c.x;
        EXPECT_EQ(bench.Calls().values[0].value, c.written) << c.x;
        EXPECT_TRUE(bench.Calls().values[0].notify);
    }
    EXPECT_TRUE(bench.Calls().gestures.empty() ||
                std::none_of(bench.Calls().gestures.begin(), bench.Calls().gestures.end(),
                             [](const std::string& g) { return g.rfind("begin", 0) == 0; }))
        << "no edit gesture";
    // The listener is a local declared after the bench and is destroyed first, so it is removed
    // before the line could be left with a dangling pointer.
    line.RemoveListener(&downs);
}

// Eight cells have seven steps between them, (188 - 20) / 7 = 24. A single cell has no step to
// divide by, and its pitch is the cell size, 20. The rest of the 188 pixels belongs to no column,
// hence -1 at x 40.
TEST(MatrixLine, OneColumnIsASingleCellAtTheLeft)
{
    MatrixBench bench;
    MatrixLine& line = bench.BuildLine("mask='1' nb-column='1'");
    EXPECT_FLOAT_EQ(line.GetPitch(), 20.0f);
    EXPECT_EQ(line.ColumnAt(5), 0);
    EXPECT_EQ(line.ColumnAt(40), -1);
    line.mouseDown(MouseAt(line, juce::ModifierKeys::leftButtonModifier, 5.0f, 10.0f));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].value, 1.0f);

    MatrixBench highlightBench;
    MatrixHighlight& highlight = highlightBench.BuildHighlight("columns='1'", "mask='1' nb-column='1'");
    // 6 + 10 = 16. The middle of the whole line would be 6 + 94 = 100.
    EXPECT_EQ(highlight.GetColumnCentres(), (std::vector<int>{16})) << "the cell's centre";
}

TEST(MatrixLine, DisabledRowsIgnoreTheMouseUnlessAskedNotTo)
{
    for (const bool react : {false, true}) {
        // A JUCE component counts as disabled when its parent is, so disabling the highlight must
        // silence the row just as disabling the row itself does.
        for (const bool parentDisabled : {false, true}) {
            MatrixBench bench;
            MatrixHighlight& highlight = bench.BuildHighlight(
                "columns='8'", std::string("mask='0xFF' nb-column='8'") + (react ? " react-to-mouse-when-disabled='true'" : ""));
            auto& line = bench.Get<MatrixLine>("L1");
            (parentDisabled ? static_cast<juce::Component&>(highlight) : line).setEnabled(false);
            line.mouseDown(MouseAt(line, juce::ModifierKeys::leftButtonModifier, 30.0f, 10.0f));
            EXPECT_EQ(bench.Calls().values.size(), react ? 1u : 0u) << react << parentDisabled;
            // x 40 is the centre of column 1. A hovered column of 0 is the starting value, so it
            // shows that no report arrived.
            line.mouseMove(MouseAt(line, juce::ModifierKeys(), 40.0f, 10.0f));
            EXPECT_EQ(highlight.GetHoveredColumn(), react ? 1 : 0) << react << parentDisabled;
        }
    }
}

TEST(MatrixHighlight, FollowsThePointerOverItsRows)
{
    MatrixBench bench;
    MatrixHighlight& highlight = bench.BuildHighlight("columns='8' color='ff0000ff' hl-color='ffff0000'");
    EXPECT_EQ(highlight.GetRowTops(), (std::vector<int>{10, 40}));
    EXPECT_EQ(highlight.GetColumnCentres(), (std::vector<int>{16, 40, 64, 88, 112, 136, 160, 184}));
    auto& second = bench.Get<MatrixLine>("L2");
    second.mouseEnter(MouseAt(second, juce::ModifierKeys(), 64.0f, 10.0f));
    EXPECT_TRUE(highlight.IsPointerOver());
    second.mouseMove(MouseAt(second, juce::ModifierKeys(), 64.0f, 10.0f));
    EXPECT_EQ(highlight.GetHoveredColumn(), 2);
    // This is the top of the row in the highlight, not the pointer's y of 10, which would match
    // the first row's top.
    EXPECT_EQ(highlight.GetHoveredRowTop(), 40);
    // A column reaches 12 pixels, half the pitch, from its centre: 64 + 12 = 76 is still column 2,
    // and 77 passes to column 3, centred at 88. The last column ends the same way at 184 + 12 =
    // 196, so 197 gives -1.
    second.mouseMove(MouseAt(second, juce::ModifierKeys(), 76.0f, 10.0f));
    EXPECT_EQ(highlight.GetHoveredColumn(), 2) << "within half a pitch";
    second.mouseMove(MouseAt(second, juce::ModifierKeys(), 77.0f, 10.0f));
    EXPECT_EQ(highlight.GetHoveredColumn(), 3);
    second.mouseMove(MouseAt(second, juce::ModifierKeys(), 197.0f, 10.0f));
    EXPECT_EQ(highlight.GetHoveredColumn(), -1) << "past the last column";
    // Returns to column 1 so that the painting below has a hovered column to show.
    second.mouseMove(MouseAt(second, juce::ModifierKeys(), 40.0f, 10.0f));

    PaintProbe probe(200, 100, juce::Colours::transparentBlack, "hovered");
    probe.PaintComponent(highlight);
    // The lines are thin (0.5 and 1 pixel at a height of 100): their pixels are partly covered.
    const auto red = [](juce::Colour c) { return c.getAlpha() > 0 && c.getRed() > c.getBlue(); };
    // Red must be exactly zero here, so a pixel touched by the highlight colour can't pass as
    // grid.
    const auto blue = [](juce::Colour c) { return c.getAlpha() > 0 && c.getBlue() > 0 && c.getRed() == 0; };
    EXPECT_TRUE(red(probe.At(40, 5))) << "the hovered column";
    // The second row's centre is 40 + 20 / 2 = 50. A thin line centred on that edge can cover
    // pixel row 49 or 50, so either is accepted.
    EXPECT_TRUE(red(probe.At(5, 50)) || red(probe.At(5, 49))) << "the hovered row's centre";
    EXPECT_TRUE(blue(probe.At(16, 5))) << "a grid column";
    EXPECT_TRUE(blue(probe.At(5, 20)) || blue(probe.At(5, 19))) << "the first row's centre";
    EXPECT_EQ(probe.At(28, 30).getAlpha(), 0) << "between the lines";

    second.mouseExit(MouseAt(second, juce::ModifierKeys(), 40.0f, 10.0f));
    EXPECT_FALSE(highlight.IsPointerOver());
    PaintProbe away(200, 100, juce::Colours::transparentBlack, "away");
    away.PaintComponent(highlight);
    EXPECT_EQ(away.Count(red), 0) << "the cross in transparent white";
    // The same pixel was red while the pointer was over the row, so the grid line is still drawn
    // beneath the cross.
    EXPECT_TRUE(blue(away.At(40, 5))) << "only the grid under it";
}

TEST(MatrixHighlight, RowsThatKeepTheirMouseAndEmptyHighlights)
{
    MatrixBench bench;
    MatrixHighlight& highlight =
        bench.BuildHighlight("columns='8' color='ff0000ff'", "mask='0xFF' nb-column='8' mouse-to-parent='false'");
    auto& line = bench.Get<MatrixLine>("L1");
    line.mouseEnter(MouseAt(line, juce::ModifierKeys(), 40.0f, 10.0f));
    line.mouseMove(MouseAt(line, juce::ModifierKeys(), 40.0f, 10.0f));
    EXPECT_FALSE(highlight.IsPointerOver());
    // A report from x 40 would have given column 1 and row top 10, so both zeros are untouched
    // starting values.
    EXPECT_EQ(highlight.GetHoveredColumn(), 0) << "nothing arrived";
    EXPECT_EQ(highlight.GetHoveredRowTop(), 0);

    // The grid needs both rows and columns. With either missing nothing is painted, even though a
    // colour is set: zero columns also suppress the line through the existing row.
    for (const std::string& xml : std::vector<std::string>{"<matrixhighlight title='H' x='0' y='0' w='200' h='100' columns='8' color='ff0000ff'/>",
                                  "<matrixhighlight title='H' x='0' y='0' w='200' h='100' columns='0' color='ff0000ff'>" +
                                      Line("L1", 10, "mask='0xFF' nb-column='8'") + "</matrixhighlight>"}) {
        MatrixBench empty;
        ASSERT_TRUE(empty.Build(xml)) << empty.Error();
        PaintProbe probe(200, 100, juce::Colours::transparentBlack, "empty");
        probe.PaintComponent(empty.Get<MatrixHighlight>("H"));
        EXPECT_EQ(probe.Count([](juce::Colour c) { return c.getAlpha() != 0; }), 0) << xml;
    }

    // An unrecognised flag value such as 'yes' fails the build instead of falling back to a
    // default.
    MatrixBench badFlag;
    EXPECT_FALSE(badFlag.Build(Line("L", 0, "mouse-to-parent='yes'")));
}

} // namespace
