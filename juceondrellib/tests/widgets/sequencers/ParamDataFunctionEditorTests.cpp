// The function editor stored in a data parameter: the block read into points
// and written back, the default function, resets, removal rules, duplicate,
// shift, modes with sustain and loop start, grid choices and the errors.
#include "FunctionEditorBench.h"
#include "GuiTestSupport.h"
#include "MutableXml.h"
#include "PaintProbe.h"

#include "Utils/PopupMenuRunner.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FunctionEditor;
using Ondrel::JuceOndrelLib::FunctionImage;
using Ondrel::JuceOndrelLib::ParamDataFunctionEditor;

// The 868 bytes are a 4-byte count and 72 records of 12 bytes: x, y and tension as floats. An
// unused record has tension 0.5, which loads as a bend of 0.
TEST(ParamDataFunctionEditor, ANewEditorsRecordIsEmptyWithStraightEntries)
{
    EditorBench bench;
    MutableXml xml("<paramdata-functioneditor point-size='20'/>");
    const auto editor = ParamDataFunctionEditor::Create(xml.Root(), "G", bench.Shared());
    const std::vector<std::uint8_t> block = editor->GetFunctionImage().Block(FunctionImage::kBytes);
    ASSERT_EQ(block.size(), 868u);
    // Starting at 1 proves that the zero was read from the block; the record floats below start at
    // 1 for the same reason.
    std::uint32_t count = 1;
    std::memcpy(&count, block.data(), 4);
    EXPECT_EQ(count, 0u);
    for (std::size_t i = 0; i < FunctionImage::kMaxRecords; ++i) {
        float record[3] = {1.0f, 1.0f, 1.0f};
        std::memcpy(record, block.data() + 4 + 12 * i, 12);
        EXPECT_EQ(record[0], 0.0f) << i;
        EXPECT_EQ(record[1], 0.0f) << i;
        EXPECT_EQ(record[2], 0.5f) << i;
    }
    EXPECT_TRUE(editor->points.empty()) << "the first update of the block fills it";
}

// Editors here are cyclic unless edge-continuity='0' is given. The default function has one point
// when cyclic, otherwise two, at x = 0 and x = 1.
TEST(ParamDataFunctionEditor, EmptyBlockGivesTheDefaultFunctionAndStoresIt)
{
    {
        EditorBench bench;
        auto& editor = bench.Editor();
        ASSERT_EQ(editor.points.size(), 1u) << "cyclic: one centred point";
        // The plot is 400 pixels wide behind a 10 pixel margin, so x = 0.5 lands at 0.5 * 400 + 10
        // = 210.
        EXPECT_FLOAT_EQ(editor.points[0].screenPosition.x, 210.0f);
        EXPECT_EQ(bench.Written(editor).GetCount(), 1u);
    }
    {
        EditorBench bench;
        auto& editor = bench.Editor("edge-continuity='0' reset-value='0.25'");
        ASSERT_EQ(editor.points.size(), 2u);
        EXPECT_FLOAT_EQ(editor.points[0].position.x, 0.0f);
        EXPECT_FLOAT_EQ(editor.points[1].position.x, 1.0f);
        EXPECT_NEAR(editor.points[0].position.y, 0.25f, 0.01f);
        EXPECT_EQ(bench.Written(editor).GetCount(), 2u);
    }
    {
        EditorBench bench;
        auto& editor = bench.Editor("edge-continuity='0' midi-curve='1'");
        ASSERT_EQ(editor.points.size(), 2u);
        EXPECT_EQ(editor.points[0].position, juce::Point<float>(0.0f, 0.0f));
        EXPECT_EQ(editor.points[1].position, juce::Point<float>(1.0f, 1.0f));
    }
    {
        EditorBench bench;
        // Roles have to be declared before Editor(), since that call builds the editor.
        bench.Role("bipolar", 0.8f);
        auto& editor = bench.Editor("edge-continuity='0'");
        EXPECT_NEAR(editor.points[0].position.y, 0.5f, 0.01f) << "a bipolar reset sits in the middle";
    }
}

TEST(ParamDataFunctionEditor, StoredBlocksAreRebuiltAsStoredAndWrittenBackAfterEdits)
{
    EditorBench bench;
    // Tension 0.5 is straight; with max-tension 300, tension 1 bends by 300 and tension 0 by -300.
    // The fourth record has its x out of order and its y above 1, to show that loading neither
    // sorts nor forces values into 0 to 1.
    auto& editor = bench.Editor("max-tension='300'",
                                BlockOf({{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 1.0f}, {0.9f, 0.0f, 0.0f}, {0.2f, 1.5f, 0.5f}}));
    ASSERT_EQ(editor.points.size(), 4u);
    EXPECT_EQ(bench.Xs(editor), (std::vector<float>{0.0f, 0.5f, 0.9f, 0.2f})) << "stored order, not sorted";
    EXPECT_FLOAT_EQ(editor.points[3].position.y, 1.5f) << "as stored";
    EXPECT_FLOAT_EQ(editor.points[0].segment->GetBend(), 0.0f);
    EXPECT_FLOAT_EQ(editor.points[1].segment->GetBend(), 300.0f) << "tension 1, clamped to max-tension";
    EXPECT_FLOAT_EQ(editor.points[2].segment->GetBend(), -300.0f);
    EXPECT_TRUE(bench.Calls().data.empty()) << "a model update writes nothing";

    // An edit writes count, records and zeros up to the declared size.
    editor.RemovePoint(3);
    const FunctionImage written = bench.Written(editor);
    EXPECT_EQ(written.GetCount(), 3u);
    EXPECT_FLOAT_EQ(written.GetRecord(1).x, 0.5f);
    EXPECT_FLOAT_EQ(written.GetRecord(1).tension, 1.0f);
    // Record 3 is past the new count. Its tension is now 0, while an unused record of a new editor
    // holds 0.5, so only the count tells which records are in use.
    EXPECT_FLOAT_EQ(written.GetRecord(3).x, 0.0f);
    EXPECT_EQ(written.GetRecord(3).tension, 0.0f);

    // Read back: the same points.
    editor.UpdateViewFromModel(editor.mParamIds[ParamDataFunctionEditor::kFunctionData]);
    EXPECT_EQ(bench.Xs(editor), (std::vector<float>{0.0f, 0.5f, 0.9f}));
}

// A stored block is outside input: values no point can have never reach the
// pixel conversions (NaN or infinity refuse the block, far values are kept near).
TEST(ParamDataFunctionEditor, NonFiniteBlocksGiveTheDefaultFunctionAndFarPointsStayNear)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each bad record has one non-finite field, in turn x, y and tension, between two good
    // records. One such field refuses the whole block, so the good neighbours are lost too.
    for (const FunctionImage::Record bad :
         {FunctionImage::Record{nan, 0.5f, 0.5f}, FunctionImage::Record{0.5f, -inf, 0.5f},
          FunctionImage::Record{0.5f, 0.5f, nan}}) {
        EditorBench bench;
        auto& editor = bench.Editor("", BlockOf({{0.0f, 0.0f, 0.5f}, bad, {1.0f, 1.0f, 0.5f}}));
        ASSERT_EQ(editor.points.size(), 1u) << "refused: the default function (one centred point)";
        EXPECT_FLOAT_EQ(editor.points[0].screenPosition.x, 210.0f);
        EXPECT_EQ(bench.Written(editor).GetCount(), 1u) << "and it is stored";
    }
    EditorBench bench;
    // The far x becomes 2 and the far y becomes -1, one unit outside the 0 to 1 range; y = 1.5
    // lies within that band and is kept.
    auto& editor = bench.Editor("", BlockOf({{0.0f, 0.0f, 0.5f}, {1e30f, -1e30f, 7.0f}, {0.2f, 1.5f, -3.0f}}));
    ASSERT_EQ(editor.points.size(), 3u);
    EXPECT_EQ(editor.points[1].position, juce::Point<float>(2.0f, -1.0f));
    EXPECT_FLOAT_EQ(editor.points[2].position.y, 1.5f) << "near values as stored";
    for (const auto& point : editor.points) {
        // Positions this small fit an int; converting a float outside the int range is undefined
        // in C++.
        EXPECT_TRUE(std::isfinite(point.screenPosition.x) && std::abs(point.screenPosition.x) < 1e5f);
        EXPECT_TRUE(std::isfinite(point.screenPosition.y) && std::abs(point.screenPosition.y) < 1e5f);
    }
}

TEST(ParamDataFunctionEditor, PointsLimitAndRemovalRules)
{
    EditorBench bench;
    auto& editor = bench.Editor("edge-continuity='0' points-limit='3'");
    ASSERT_EQ(editor.points.size(), 2u);
    // With two points, index 1 is the last one, so both calls meet an edge point and do nothing.
    editor.RemovePoint(0);
    editor.RemovePoint(1);
    EXPECT_EQ(editor.points.size(), 2u) << "the first and the last point stay";
    // Pixel (210, 110) is the centre, x = (210 - 10) / 400 = 0.5, so the new point goes between
    // the edge points at index 1. Adding it also makes it the grabbed point.
    editor.AddPointAtPixel(210.0f, 110.0f);
    ASSERT_EQ(editor.points.size(), 3u);
    EXPECT_EQ(editor.grabbedPoint, editor.points[1].point.get());
    editor.AddPointAtPixel(300.0f, 110.0f);
    EXPECT_EQ(editor.points.size(), 3u) << "at the limit nothing is added";
    // The refused add also clears the grab left by the add before.
    EXPECT_EQ(editor.grabbedPoint, nullptr);

    // Deleting a selection with the first point removes the others and clears the selection.
    editor.selectedPoints = {editor.points[0].point.get(), editor.points[1].point.get()};
    editor.DeleteSelectedPoints();
    EXPECT_EQ(editor.points.size(), 2u);
    EXPECT_TRUE(editor.selectedPoints.empty());

    // Dragged edge points stay at x = 0 and x = 1.
    editor.points.MovePoint(0, 200.0f, 50.0f, true);
    EXPECT_FLOAT_EQ(editor.points[0].position.x, 0.0f);

    EditorBench cyclic;
    auto& single = cyclic.Editor();
    // The position is copied because the removal rebuilds the function. The move comes in between
    // so that the reset has something to undo; otherwise a removal that did nothing would pass
    // too.
    const juce::Point<float> before = single.points[0].position;
    single.points.MovePoint(0, 50.0f, 50.0f, true);
    single.RemovePoint(0);
    ASSERT_EQ(single.points.size(), 1u) << "removing the only point resets the function";
    EXPECT_EQ(single.points[0].position, before);
}

TEST(ParamDataFunctionEditor, DuplicateAndShift)
{
    EditorBench bench;
    auto& editor = bench.Editor("points-limit='4'", BlockOf({{0.2f, 0.0f, 0.5f}, {0.6f, 1.0f, 0.7f}}));
    // Each x is halved and the second copy gets 0.5 added: 0.2 and 0.6 become 0.1 and 0.3, then
    // 0.6 and 0.8. The bend goes along, so point 3 bends as point 1 does.
    editor.DuplicateFunction();
    EXPECT_EQ(bench.Xs(editor), (std::vector<float>{0.1f, 0.3f, 0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(editor.points[3].segment->GetBend(), editor.points[1].segment->GetBend());
    editor.DuplicateFunction();
    EXPECT_EQ(editor.points.size(), 4u) << "more than half the limit: nothing";

    struct Case {
        unsigned divisions;
        float step;
    };
    // With 8 divisions one shift is a whole division, 1/8. With 2 or 3 it is half a division, 1/4
    // or 1/6, so the step is not simply 1 / divisions.
    for (const Case& c : {Case{3, 1.0f / 6.0f}, Case{2, 0.25f}, Case{8, 0.125f}}) {
        EditorBench shifted;
        auto& e = shifted.Editor("", BlockOf({{0.5f, 0.5f, 0.5f}}));
        // The shift takes its step from the divisions held by the point list, so they are set
        // there and not on the editor.
        e.points.horizontalDivisions = c.divisions;
        e.ShiftFunction(1);
        EXPECT_NEAR(e.points[0].position.x, 0.5f + c.step, 1e-6f) << c.divisions;
    }
}

TEST(ParamDataFunctionEditor, ModesSustainAndLoopStart)
{
    EditorBench bench;
    // Mode 1 needs the sustain-point role and mode 2 needs both; SetFunctionMode throws when they
    // are not declared.
    bench.Role("sustain-point", 0.0f).Role("loopstart-point", 0.0f);
    auto& editor = bench.Editor("points-limit='32'", BlockOf({{0.0f, 0.0f, 0.5f}, {0.25f, 1.0f, 0.5f},
                                                              {0.5f, 0.5f, 0.5f}, {0.75f, 0.2f, 0.5f}}));
    editor.SetSustainPoint(3);
    EXPECT_EQ(editor.sustainIndex, 3);
    const auto& writes = bench.Calls().values;
    ASSERT_FALSE(writes.empty());
    // The index is normalised over the points limit, not over the current number of points: 3 /
    // (32 - 1). Adding or removing points therefore leaves the scale as it is.
    EXPECT_NEAR(writes.back().value, 3.0f / 31.0f, 1e-6f);

    // Mode 2 is the loopable envelope: it shows the start pin and gives the sustain and loop start
    // points the highlight colour.
    editor.SetFunctionMode(2);
    EXPECT_TRUE(editor.StartPin().isVisible());
    EXPECT_EQ(editor.points[3].point->GetLook().colour, juce::Colour(0xFF7FFF00));
    editor.SetLoopStartPoint(1);
    EXPECT_EQ(editor.points[1].point->GetLook().colour, juce::Colour(0xFF7FFF00));
    // Beyond the sustain point the two swap.
    editor.SetLoopStartPoint(2);
    editor.SetSustainPoint(1);
    // With the sustain point at 1, a loop start asked for at 3 lies past it, so 3 becomes the
    // sustain point and 1 the loop start.
    editor.SetLoopStartPoint(3);
    EXPECT_EQ(editor.loopStartIndex, 1);
    EXPECT_EQ(editor.sustainIndex, 3);

    // Mode 1 uses the sustain point alone. Point 1 was the loop start until here and goes back to
    // white, so the highlight depends on the mode as well as on the index.
    editor.SetFunctionMode(1);
    EXPECT_FALSE(editor.StartPin().isVisible());
    EXPECT_EQ(editor.points[3].point->GetLook().colour, juce::Colour(0xFF7FFF00));
    EXPECT_EQ(editor.points[1].point->GetLook().colour, juce::Colour(0xFFFFFFFF));
}

TEST(ParamDataFunctionEditor, GridChoicesFromTheParameter)
{
    EditorBench bench;
    // The item texts are read as numbers and become the choices. The value 0.5 over four items
    // selects index 2, whose text is 4.
    bench.Role("horizontal-grid", 0.5f, {"1", "2", "4", "8"});
    auto& editor = bench.Editor();
    EXPECT_EQ(editor.horizontalDivisionChoices, (std::vector<std::uint8_t>{1, 2, 4, 8}));
    // The chosen division is held twice, by the editor and by its point list, and the update has
    // to set both: the shift step comes from the list's copy.
    editor.UpdateViewFromModel(editor.mParamIds[FunctionEditor::kHorizontalGrid]);
    EXPECT_EQ(editor.horizontalDivisions, 4);
    EXPECT_EQ(editor.points.horizontalDivisions, 4u);
}

TEST(ParamDataFunctionEditor, Slots)
{
    EditorBench bench;
    auto& editor = bench.Editor("", BlockOf({{0.2f, 0.0f, 0.5f}, {0.6f, 1.0f, 0.5f}}));
    // Text that is no hex colour is not refused but gives white with alpha 0. The colour has to
    // reach the existing points as well as the stored member.
    CallSlot<void(const std::string&)>(editor, "SetPointColor", std::string("zz"));
    EXPECT_EQ(editor.mPointColour, juce::Colour(0x00FFFFFF));
    EXPECT_EQ(editor.points[1].point->GetLook().colour, juce::Colour(0x00FFFFFF));
    CallSlot<void(const std::string&)>(editor, "SetCurveColor", std::string("FF00FF00"));
    EXPECT_EQ(editor.points[0].segment->mColour, juce::Colour(0xFF00FF00));
    CallSlot<void()>(editor, "DoubleCurve");
    EXPECT_EQ(editor.points.size(), 4u);
    CallSlot<void()>(editor, "Clear");
    EXPECT_EQ(editor.points.size(), 1u);
    // Clear left one point at 0.5. The grid has 16 divisions by default, so one step moves it to
    // 0.5625.
    CallSlot<void(int)>(editor, "Shift", 1);
    EXPECT_NEAR(editor.points[0].position.x, 0.5f + 1.0f / 16.0f, 1e-3f);

    EditorBench open;
    auto& flat = open.Editor("edge-continuity='0'");
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    // GetSlot reports a slot that is not offered by returning false, not by throwing.
    EXPECT_FALSE(flat.GetSlot("Shift", info)) << "a non-cyclic function has no Shift slot";
}

TEST(ParamDataFunctionEditor, DeleteKeysAndTheEndPin)
{
    EditorBench bench;
    bench.Role("sustain-point", 0.0f).Role("loopstart-point", 0.0f);
    auto& editor = bench.Editor("", BlockOf({{0.0f, 0.0f, 0.5f}, {0.25f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.5f},
                                             {0.75f, 0.2f, 0.5f}}));
    // In JUCE a false return passes the key on to the parent component, so Delete is consumed only
    // when there is a selection to delete.
    EXPECT_FALSE(editor.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey))) << "nothing selected: not used";
    editor.selectedPoints = {editor.points[2].point.get()};
    EXPECT_TRUE(editor.keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
    EXPECT_EQ(editor.points.size(), 3u);
    EXPECT_FALSE(editor.keyPressed(juce::KeyPress('a')));

    // The end pin dragged onto the first point, empty loops not allowed, loop start 0: sustain 1.
    editor.SetFunctionMode(2);
    editor.SetSustainPoint(2);
    editor.SetLoopStartPoint(0);
    // The press marks pin 1 as the one being dragged and the release sets the mark back to -1;
    // without the mark a drag is ignored. An end pin on point 0 would make the loop empty, so it
    // stops one point after the loop start.
    editor.OnLooperPinPressed(1);
    editor.OnLooperPinDragged(1, {static_cast<int>(editor.points[0].screenPosition.x), 0});
    EXPECT_EQ(editor.sustainIndex, 1);
    editor.OnLooperPinReleased(1);
    EXPECT_EQ(editor.pinBeingDragged, -1);
    // Pixel 400 is beyond the last point, at 0.75 * 400 + 10 = 310, so an accepted drag would have
    // moved the sustain point off index 1.
    editor.OnLooperPinDragged(1, {400, 0});
    EXPECT_EQ(editor.sustainIndex, 1) << "no pin is being dragged";
}

TEST(ParamDataFunctionEditor, EditorAndPointMenus)
{
    EditorBench bench;
    bench.Role("sustain-point", 0.0f).Role("loopstart-point", 0.0f);
    auto& editor = bench.Editor("edge-continuity='0'", BlockOf({{0.0f, 0.0f, 0.5f}, {0.25f, 1.0f, 0.5f},
                                                                {0.5f, 0.5f, 0.5f}, {1.0f, 0.2f, 0.5f}}));
    // Entries are listed as text#id. Ids belong to one menu: deleting the selected points is 5 in
    // the editor menu but 2 in the point menu, so an answer must be handled by the menu it came
    // from.
    EXPECT_EQ(Items(editor.BuildEditorMenu()),
              (std::vector<std::string>{"Reset#1", "Duplicate#2", "Horizontal Flip#3", "Vertical Flip#4"}));
    // A selection replaces the usual entries in both menus, leaving only the deletion.
    editor.selectedPoints = {editor.points[1].point.get(), editor.points[2].point.get()};
    EXPECT_EQ(Items(editor.BuildEditorMenu()), std::vector<std::string>{"Delete selected points#5"});
    EXPECT_EQ(Items(editor.BuildPointMenu(editor.points[1].point.get(), 1)),
              std::vector<std::string>{"Delete selected points#2"});
    editor.ClearSelection();
    // Mode 0 offers no loop entries and an edge point cannot be deleted, so nothing is left for
    // this menu.
    EXPECT_TRUE(Items(editor.BuildPointMenu(editor.points[0].point.get(), 0)).empty()) << "the first point stays";
    editor.SetFunctionMode(2);
    editor.SetSustainPoint(2);
    editor.SetLoopStartPoint(1);
    EXPECT_EQ(Items(editor.BuildPointMenu(editor.points[1].point.get(), 1)),
              (std::vector<std::string>{"Delete point#1", "Set loop start#3", "Set loop end#4"}));
    // The last point offers neither deletion nor a loop start, but the loop may end there.
    EXPECT_EQ(Items(editor.BuildPointMenu(editor.points[3].point.get(), 3)),
              std::vector<std::string>{"Set loop end#4"});

    // A right click shows the editor menu; while it shows nothing else opens; "Reset" also signals.
    int resets = 0;
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(editor.GetSignal("FunctionReset", info));
    auto* signal = Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value);
    // The connection is declared after resets, so it disconnects before the counter it refers to
    // goes away.
    boost::signals2::scoped_connection connection = signal->connect([&resets] { ++resets; });
    using Ondrel::JuceOndrelLib::PopupMenuRunner;
    std::vector<std::string> shown;
    PopupMenuRunner::Callback answer;
    // The shower takes the place of the real popup: it keeps the entries and the callback, and the
    // test picks an entry later by calling that with an id. Being declared after the variables it
    // captures, it is destroyed before them.
    const PopupMenuRunner::ScopedShower shower(
        [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) {
            shown = Items(menu);
            answer = std::move(done);
        });
    editor.SetFunctionMode(0);
    const juce::MouseEvent right(juce::Desktop::getInstance().getMainMouseSource(), {100.0f, 100.0f},
                                 juce::ModifierKeys::rightButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &editor,
                                 &editor, juce::Time(), {100.0f, 100.0f}, juce::Time(), 1, false);
    editor.mouseDown(right);
    EXPECT_TRUE(editor.menuOpen);
    EXPECT_EQ(shown.size(), 4u);
    ASSERT_TRUE(answer);
    // The menuOpen flag is held from mouseDown until this callback runs. Id 1 is Reset, which
    // leaves a function with edge points at two points.
    answer(1);
    EXPECT_FALSE(editor.menuOpen);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(editor.points.size(), 2u);
}

TEST(ParamDataFunctionEditor, GridLinesAndTheirStrength)
{
    struct Case {
        unsigned n, i;
        float factor;
    };
    for (const Case& c : {Case{16, 0, 1.0f}, Case{16, 4, 1.0f}, Case{16, 8, 1.0f}, Case{16, 16, 1.0f},
                          Case{16, 3, 0.35f}, Case{32, 4, 0.675f}, Case{32, 8, 1.0f}, Case{32, 2, 0.35f},
                          Case{12, 3, 1.0f}, Case{12, 4, 0.35f}, Case{24, 8, 1.0f}, Case{24, 4, 0.35f},
                          Case{8, 3, 1.0f}})
        EXPECT_FLOAT_EQ(FunctionEditor::GridLineAlphaFactor(c.n, c.i), c.factor) << c.n << "/" << c.i;

    EditorBench bench;
    auto& editor = bench.Editor("grid-color='FF808080'");
    // This divides the height and so yields horizontal lines; the vertical ones stay at 16
    // divisions.
    editor.verticalDivisions = 2;
    // The size is the 400 by 200 plot plus a margin of 10 on each side. On black, the red channel
    // is the line's grey times its strength: 0x80 * 0.35 is about 45.
    PaintProbe probe(420, 220, juce::Colours::black, "function-grid");
    probe.Paint([&](juce::Graphics& g) { editor.PaintContent(g); });
    // Line 4 of 16 at x = 4 * 400 / 16 + 10 = 110 at full alpha, line 1 at x = 35 at 35 %.
    EXPECT_EQ(probe.At(110, 100), juce::Colour(0xFF808080));
    EXPECT_NEAR(probe.At(35, 100).getRed(), 0x80 * 0.35f, 2.0f);
    // The middle horizontal line (2 divisions) at y = 110, faint; the borders at 10 and 210.
    EXPECT_NEAR(probe.At(70, 110).getRed(), 0x80 * 0.35f, 2.0f);
    EXPECT_EQ(probe.At(70, 10), juce::Colour(0xFF808080));
    EXPECT_EQ(probe.At(70, 210), juce::Colour(0xFF808080));
    // Column 70 lies between the vertical lines at 60 and 85, so only horizontal lines can show
    // there; y = 60 would be one of them with 4 divisions.
    EXPECT_EQ(probe.At(70, 60), juce::Colours::black);
    probe.Save();
}

TEST(ParamDataFunctionEditor, SustainLineInEnvelopeMode)
{
    EditorBench bench;
    bench.Role("sustain-point", 0.0f);
    auto& editor = bench.Editor("pin-color='FFFF0000' pin-line-size='3'",
                                BlockOf({{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.5f}}));
    editor.SetFunctionMode(1);
    editor.SetSustainPoint(1);
    PaintProbe none(420, 220);
    // The sustain point is already set, so the empty picture is due to mode 0 alone.
    editor.SetFunctionMode(0);
    none.Paint([&](juce::Graphics& g) { editor.PaintOverlay(g); });
    EXPECT_EQ(none.CountPainted(), 0);
    editor.SetFunctionMode(1);
    PaintProbe probe(420, 220, juce::Colours::transparentBlack, "sustain-line");
    probe.Paint([&](juce::Graphics& g) { editor.PaintOverlay(g); });
    // The end pin's right edge is at the sustain point (x = 210): the line at its left edge + 10 - 1.5.
    const int x = static_cast<int>(static_cast<float>(editor.EndPin().getX()) + 10.0f - 1.5f);
    EXPECT_EQ(editor.EndPin().getRight(), 210);
    EXPECT_EQ(probe.At(x, 100), juce::Colour(0xFFFF0000));
    EXPECT_EQ(probe.At(x, 5).getAlpha(), 0) << "from the top margin";
    EXPECT_EQ(probe.At(x + 4, 100).getAlpha(), 0) << "3 pixels thick";
    probe.Save();
}

TEST(ParamDataFunctionEditor, DeclarationErrors)
{
    {
        EditorBench bench;
        // A failed declaration makes the bench throw and also keeps the message, which is searched
        // for the expected part only.
        EXPECT_THROW(bench.Editor("feedback-type='Point'"), std::runtime_error);
        EXPECT_NE(bench.Error().find("[FunctionEditor] Unknown feedback type Point"), std::string::npos)
            << bench.Error();
    }
    {
        EditorBench bench;
        // This attribute makes a further role mandatory, so giving it alone fails when the editor
        // is built.
        EXPECT_THROW(bench.Editor("stereo-feedback='1'"), std::runtime_error);
        EXPECT_NE(bench.Error().find("Mandatory param feedback-phase-additional not found "), std::string::npos)
            << bench.Error();
    }
    EditorBench bench;
    auto& editor = bench.Editor();
    // A missing mode role is no error at creation; it is thrown when the mode is switched, and the
    // mode decides which roles are asked for.
    EXPECT_EQ(CExceptionMessage([&] { editor.SetFunctionMode(1); }),
              "[FunctionEditor] Must declare parameter sustain-point to use the envelope mode");
    EXPECT_EQ(CExceptionMessage([&] { editor.SetFunctionMode(2); }),
              "[FunctionEditor] Must declare parameters sustain-point and loopstart-point to use the loopable "
              "envelope mode");
}

} // namespace
