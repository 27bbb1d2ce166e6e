// The regeneration and drawing tools over both multi-point editors, constructed directly from their
// XML: random targets around a snapshot, the amount, linked ends, cell drawing, the erasing band and
// the tool cursors.
#include "ButtonTestSupport.h"

#include "widgets/envelopes/MsegRegenDrawingFeature.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BasicMultiPointEnvelopEditor;
using Ondrel::JuceOndrelLib::LoopableMultipointEnvelopEditor;
using Ondrel::JuceOndrelLib::MsegRegenDrawingFeature;

// With these sizes a grid of 4 gives cells 80 pixels wide, and five evenly timed points land at x
// 0, 80, 160, 240 and 320; the pixel positions in the tests rest on this.
constexpr int kW = 320;
constexpr int kH = 160;
constexpr int kMaxPoints = 12;

// The editor's parameters: time and level of each point ("T<i>", "L<i>"), the curves, then the
// count, the tools and the grid switch, each titled.
class RegenBench : public ButtonBench {
public:
    // The order of the Add calls fixes each parameter's position: time and level pairs take 0 to
    // 23, curves 24 to 34, then count 35, regen 36, amount 37, tool 38 and snap 39. Points and the
    // parameter ids checked in the tests depend on the interleaved pairs at the front.
    RegenBench()
    {
        for (int i = 0; i < kMaxPoints; ++i) {
            Add("T" + std::to_string(i), "Time " + std::to_string(i), 0, i == 0 ? 0.0f : 1.0f);
            Add("L" + std::to_string(i), "Level " + std::to_string(i), 0, 0.0f);
        }
        // A curve belongs to the stretch between two neighbouring points, so there is one fewer
        // than there are points.
        for (int i = 0; i + 1 < kMaxPoints; ++i)
            Add("C" + std::to_string(i), "Curve " + std::to_string(i), 0, 0.5f);
        Add("count", "EnvelopLastActivePointIndex", kMaxPoints, 0.0f);
        Add("regen", "Regen On", 2, 0.0f);
        Add("amount", "Env Regen Amount", 0, 0.0f);
        Add("tool", "Drawing Tool", 5, 0.0f);
        Add("snap", "Snap To Grid", 2, 0.0f);
        Build(""); // the builder's shared context, for the direct construction
    }
    // Four points at times 0, 1/3, 2/3, 1 with the given levels.
    void Points(const std::vector<float>& levels)
    {
        // Needs at least two levels, because times are divided by n - 1, and at most kMaxPoints,
        // because a larger index would run into the curve parameters. The values are written
        // straight into the parameters without telling an editor, so the tests call this before
        // Make.
        const int n = static_cast<int>(levels.size());
        for (int i = 0; i < n; ++i) {
            mParameters[static_cast<std::size_t>(2 * i)].value = static_cast<float>(i) / static_cast<float>(n - 1);
            mParameters[static_cast<std::size_t>(2 * i + 1)].value = levels[static_cast<std::size_t>(i)];
        }
        FakeParameter& count = mParameters[static_cast<std::size_t>(Position("count"))];
        // The parameter holds the index of the last active point, not the number of points: four
        // levels give index 3 and value 3/11.
        count.index = n - 1;
        count.value = static_cast<float>(n - 1) / static_cast<float>(kMaxPoints - 1);
    }
    template <class Editor>
    std::unique_ptr<MsegRegenDrawingFeature<Editor>> Make(const std::string& attributes = "")
    {
        // The grid is switched off with grid-size='0' unless the caller's attributes already name
        // one, so the attribute appears once in the element.
        std::string xml = "<e x='0' y='0' w='" + std::to_string(kW) + "' h='" + std::to_string(kH) +
                          "' segment-color='FFFFFFFF' max-points='" + std::to_string(kMaxPoints) + "' " + attributes +
                          (attributes.find("grid-size") == std::string::npos ? " grid-size='0'>" : ">");
        // Children are written in the order of mTitles, so an entry's position in the editor
        // matches what Position returns; HostSets relies on that.
        for (const auto& [name, title] : mTitles)
            xml += "<multiple_params param='" + name + "' title='" + title + "'/>";
        xml += "</e>";
        // rapidxml parses in place: it writes into the buffer, needs the closing zero, and its
        // nodes point into the text. The text therefore lives in a member, and another Make on the
        // same bench replaces the nodes of the previous one.
        mText.assign(xml.begin(), xml.end());
        mText.push_back('\0');
        mDocument.clear();
        mDocument.parse<0>(mText.data());
        auto editor = MsegRegenDrawingFeature<Editor>::Create(mDocument.first_node(), "E", Shared());
        // Root only refers to its child; the caller owns the returned editor. The tests declare
        // the bench first, so the editor is destroyed before it. Bounds are set before
        // UpdateAfterChildrenLoading, so the size is known by then.
        Root().addAndMakeVisible(*editor);
        editor->setBounds(0, 0, kW, kH);
        editor->UpdateAfterChildrenLoading();
        return editor;
    }
    int Position(const std::string& name) const
    {
        // Add appends to mTitles and mParameters together, so the position found here is valid for
        // both.
        for (std::size_t i = 0; i < mTitles.size(); ++i)
            if (mTitles[i].first == name)
                return static_cast<int>(i);
        return -1;
    }
    // Plays a change coming from the host: the controller takes the new value first, then the
    // editor is told by parameter id to read it. List parameters such as the tool also pass an
    // index, for example value 0.25 with index 1 of 0 to 4; a negative index leaves it alone.
    template <class Editor>
    void HostSets(Editor& editor, const std::string& name, float value, int index = -1)
    {
        const int position = Position(name);
        auto& controller = dynamic_cast<FakeController&>(editor.GetParameterControllerAt(position));
        controller.SetValueFromHost(value);
        if (index >= 0)
            controller.SetIndexFromHost(index);
        editor.UpdateViewFromModel(editor.GetEntries()[static_cast<std::size_t>(position)].paramId);
    }

private:
    // With items above 0 the parameter gets a list named "0", "1" and so on; 0 leaves the list
    // empty, as for times, levels and curves.
    void Add(const std::string& name, const std::string& title, int items, float value)
    {
        FakeParameter parameter{name};
        for (int i = 0; i < items; ++i)
            parameter.items.push_back(std::to_string(i));
        parameter.value = value;
        mParameters.push_back(parameter);
        mTitles.emplace_back(name, title);
    }

    std::vector<std::pair<std::string, std::string>> mTitles;
    // Declared before mDocument, whose nodes point into it, so the document is destroyed first.
    std::vector<char> mText;
    rapidxml::xml_document<> mDocument;
};

template <class Editor>
std::vector<float> Levels(Editor& editor)
{
    std::vector<float> levels;
    for (int i = 0; i < editor.GetPointCount(); ++i)
        levels.push_back(editor.GetStoredLevel(i));
    return levels;
}

// The press and the current position share one y, so a drag made with this is purely horizontal,
// from downX to x.
juce::MouseEvent MouseEvent(juce::Component& c, float downX, float x, float y, juce::ModifierKeys mods)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &c, &c, now, {downX, y}, now, 1, false);
}

// Each typed test runs once per editor in Editors, with TypeParam as the class the feature is
// built over.
template <class Editor>
class RegenDrawing : public ::testing::Test {};
using Editors = ::testing::Types<BasicMultiPointEnvelopEditor, LoopableMultipointEnvelopEditor>;
TYPED_TEST_SUITE(RegenDrawing, Editors);

} // namespace

TYPED_TEST(RegenDrawing, RegenerationMovesLevelsBetweenSnapshotAndTargets)
{
    RegenBench bench;
    bench.Points({0.5f, 1.0f, 0.2f, 0.0f});
    auto editor = bench.Make<TypeParam>();
    ASSERT_EQ(editor->GetPointCount(), 4);
    const std::vector<float> start = Levels(*editor);

    bench.HostSets(*editor, "regen", 1.0f);
    EXPECT_TRUE(editor->IsRegenActive());
    EXPECT_EQ(Levels(*editor), start); // switching on moves nothing
    // The first number of the engine seeded with 5489 is 3499211612: 0.5 - 1 + 3499211612 / 2^31.
    EXPECT_NEAR(editor->GetTargets()[0], 0.5f - 1.0f + 3499211612.0f / 2147483648.0f, 1e-6f);
    // Targets are kept unclamped: 3499211612 / 2^31 is about 1.6294, so the offset is 0.6294 and
    // the target passes the top of the range.
    EXPECT_NEAR(editor->GetTargets()[0], 1.1294f, 1e-4f);

    bench.HostSets(*editor, "amount", 1.0f);
    std::vector<float> expected;
    // Limiting to 0 ... 1 happens when levels are applied, so the first point, with target 1.1294,
    // ends at exactly 1.
    for (float target : editor->GetTargets())
        expected.push_back(std::clamp(target, 0.0f, 1.0f));
    EXPECT_EQ(Levels(*editor), expected);
    EXPECT_EQ(editor->GetStoredLevel(0), 1.0f);
    // Each level went to its parameter ("L0" is parameter 1).
    const auto& values = bench.Calls().values;
    EXPECT_NE(std::find_if(values.begin(), values.end(), [](const auto& w) { return w.id == 1 && w.value == 1.0f; }),
              values.end());
    const std::size_t writes = values.size();
    bench.HostSets(*editor, "amount", 1.0f); // the same amount again: nothing
    EXPECT_EQ(bench.Calls().values.size(), writes);
    // Returning exactly to the start shows that levels are computed from the snapshot, not from
    // the current levels, where the clamped 1.0 would have lost the original 0.5.
    bench.HostSets(*editor, "amount", 0.0f);
    EXPECT_EQ(Levels(*editor), start);

    // Off and on again: new targets around the levels of that moment.
    bench.HostSets(*editor, "amount", 0.5f);
    const std::vector<float> half = Levels(*editor);
    // Copied, because switching on again replaces the targets.
    const std::vector<float> firstTargets = editor->GetTargets();
    bench.HostSets(*editor, "regen", 0.0f);
    EXPECT_EQ(Levels(*editor), half);
    bench.HostSets(*editor, "regen", 1.0f);
    EXPECT_EQ(editor->GetSnapshot(), half);
    EXPECT_NE(editor->GetTargets(), firstTargets);
}

TYPED_TEST(RegenDrawing, LinkedEndsAndPointsAddedAfterTheSnapshot)
{
    RegenBench bench;
    bench.Points({0.3f, 0.9f, 0.6f, 0.3f});
    auto editor = bench.Make<TypeParam>("link-first-last='1'");
    bench.HostSets(*editor, "regen", 1.0f);
    // The last point gets no random target of its own here, but the first point's snapshot level,
    // 0.3.
    EXPECT_EQ(editor->GetTargets().back(), editor->GetSnapshot()[0]);
    for (float amount : {0.25f, 0.8f, 1.0f}) {
        bench.HostSets(*editor, "amount", amount);
        // Compared exactly at several amounts: the last level must follow the first point's level,
        // whatever the last target says.
        EXPECT_EQ(editor->GetStoredLevel(3), editor->GetStoredLevel(0)) << amount;
    }

    // Without the link, a point inserted after the snapshot pushes the last one past it: that one keeps its level.
    RegenBench free;
    free.Points({0.3f, 0.9f, 0.6f, 0.3f});
    auto unlinked = free.Make<TypeParam>();
    free.HostSets(*unlinked, "regen", 1.0f);
    // The points sit at about x 0, 107, 213 and 320, so x 300 falls before the last one. The new
    // point takes index 3 and the old last point moves to 4, beyond the four snapshot entries 0 to
    // 3.
    ASSERT_EQ(unlinked->AddPoint(300, 40, false, 0.5f, 0.5f), 3);
    const float last = unlinked->GetStoredLevel(4);
    free.HostSets(*unlinked, "amount", 0.7f);
    EXPECT_EQ(unlinked->GetPointCount(), 5);
    EXPECT_EQ(unlinked->GetStoredLevel(4), last);
}

TYPED_TEST(RegenDrawing, DrawingToolRewritesOneCellIntoFourPoints)
{
    RegenBench bench;
    bench.Points({0.5f, 0.5f});
    auto editor = bench.Make<TypeParam>("grid-size='4'");
    bench.HostSets(*editor, "tool", 0.25f, 1);
    ASSERT_EQ(editor->GetDrawingTool(), 1);

    editor->DrawCell(40, 60); // cell 0: x 0 ... 80
    ASSERT_EQ(editor->GetCellPoints().size(), 4u);
    const auto& cell = editor->GetCellPoints();
    // Looks the point up afresh at each call, so it gives the position after the latest draw.
    const auto centre = [&](int i) { return editor->GetPoint(i).getBounds().getCentre(); };
    EXPECT_EQ(editor->GetStoredLevel(cell[0]), 0.0f); // the first point at the bottom
    EXPECT_EQ(centre(cell[1]).y, centre(cell[2]).y);
    EXPECT_NEAR(centre(cell[1]).y, 60, 1);
    EXPECT_EQ(centre(cell[1]).x, 0);
    EXPECT_EQ(centre(cell[2]).x, 80);
    const int count = editor->GetPointCount();
    // The indices and the outer centres are copied before the second draw, to compare against
    // afterwards.
    const std::vector<int> before = cell;
    const auto firstCentre = centre(cell[0]), lastCentre = centre(cell[3]);

    // Moving inside the cell keeps its points and moves only the middle two.
    editor->DrawCell(60, 110);
    EXPECT_EQ(editor->GetPointCount(), count);
    EXPECT_EQ(editor->GetCellPoints(), before);
    EXPECT_EQ(centre(cell[0]), firstCentre);
    EXPECT_EQ(centre(cell[3]), lastCentre);
    EXPECT_NEAR(centre(cell[1]).y, 110, 1);
    EXPECT_NEAR(centre(cell[2]).y, 110, 1);

    // Without a usable grid the tool does nothing.
    RegenBench gridless;
    gridless.Points({0.5f, 0.5f});
    auto plain = gridless.Make<TypeParam>();
    gridless.HostSets(*plain, "tool", 0.25f, 1);
    plain->DrawCell(40, 60);
    EXPECT_EQ(plain->GetPointCount(), 2);
    EXPECT_TRUE(plain->GetCellPoints().empty());
}

TYPED_TEST(RegenDrawing, RightButtonBandErasesAllButTheFirstPoint)
{
    RegenBench bench;
    // Five points give times in steps of 0.25, so they stand 80 pixels apart.
    bench.Points({0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
    auto editor = bench.Make<TypeParam>("cursor-color='FF20C040'");
    ASSERT_EQ(editor->GetPointCount(), 5);
    const juce::ModifierKeys right = juce::ModifierKeys::rightButtonModifier;
    editor->mouseDown(MouseEvent(*editor, 0.0f, 0.0f, 50.0f, right));
    editor->mouseDrag(MouseEvent(*editor, 0.0f, 170.0f, 50.0f, right));
    // The band runs from the press to the current x and covers the full height, although the mouse
    // stayed at y 50.
    EXPECT_EQ(editor->GetEraseBand(), juce::Rectangle<int>(0, 0, 170, kH));
    EXPECT_EQ(editor->GetPointCount(), 5); // nothing removed before the release

    PaintProbe probe(kW, kH, juce::Colours::black);
    probe.Paint([&](juce::Graphics& g) { editor->PaintOverlay(g); });
    // The band is the cursor colour at opacity 0x26 / 255, about 0.15, over black: roughly red 5,
    // green 29, blue 10. The tolerance of 1 allows for rounding. x 120 lies inside the band and
    // between points, x 200 lies outside it.
    EXPECT_TRUE(NearColour(probe.At(120, 150), juce::Colours::black.interpolatedWith(juce::Colour(0xFF20C040), 0x26 / 255.0f), 1))
        << probe.At(120, 150).toString();
    EXPECT_EQ(probe.At(200, 150), juce::Colours::black);

    editor->mouseUp(MouseEvent(*editor, 0.0f, 170.0f, 50.0f, right));
    // Points at x 0, 80, 160 lay in the band: 80 and 160 went, the first stays.
    ASSERT_EQ(editor->GetPointCount(), 3);
    EXPECT_EQ(editor->GetPoint(0).getBounds().getCentreX(), 0);
    // The point at 240 had index 3 and moves down to 1 once the two before it are gone.
    EXPECT_EQ(editor->GetPoint(1).getBounds().getCentreX(), 240);
    EXPECT_EQ(editor->GetEraseBand().getWidth(), 0);
}

TYPED_TEST(RegenDrawing, ToolCursorsAreThirtyPixelGlyphImages)
{
    RegenBench bench;
    bench.Points({0.5f, 0.5f});
    auto editor = bench.Make<TypeParam>();
    for (const juce::Image* image : {&editor->GetDrawingCursorImage(), &editor->GetEraseCursorImage()}) {
        EXPECT_EQ(image->getWidth(), 30);
        EXPECT_EQ(image->getHeight(), 30);
        EXPECT_TRUE(image->hasAlphaChannel());
    }
    // Without a cursor-color attribute the colour is opaque white, the same as the segment-color
    // that Make writes.
    EXPECT_EQ(editor->GetCursorColour(), juce::Colour(0xFFFFFFFF));
    bench.HostSets(*editor, "tool", 0.5f, 2);
    EXPECT_EQ(editor->GetDrawingTool(), 2);
    // Going back to tool 0 must also bring back the crosshair, not leave the glyph of tool 2 in
    // place.
    bench.HostSets(*editor, "tool", 0.0f, 0);
    EXPECT_EQ(editor->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CrosshairCursor));
}
