// The painted-handle editors built through the GUI builder: the fixed-shape envelope editor and
// the five-point envelope mixer (taking a handle, relative and fine drags, clamps, gestures,
// roles the list lacks, corner weights, segment highlights, build errors).
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"

#include "widgets/envelopes/EnvelopeEditor.h"
#include "widgets/envelopes/EnvelopeMixer.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::EnvelopeEditor;
using Ondrel::JuceOndrelLib::EnvelopeMixer;

// Parameters "p0", "p1", ... listed in order under a widget of the given tag.
class HandleBench : public ButtonBench {
public:
    // Ids continue from the number of parameters already stored, so a second call appends after
    // the first. It has to run before Xml, whose default list length is that number.
    HandleBench& Values(const std::vector<float>& values)
    {
        for (float v : values) {
            FakeParameter parameter{"p" + std::to_string(mParameters.size())};
            parameter.value = v;
            mParameters.push_back(parameter);
        }
        return *this;
    }
    // A parameter gets its role in the widget from its place in the list: position 0 is p0,
    // position 1 is p1. A listed count below the stored number leaves the later parameters in the
    // bench but unattached, which is how the tests shorten a list.
    std::string Xml(const std::string& tag, int w, int h, const std::string& attributes, int listed = -1) const
    {
        std::string xml = "<" + tag + " title='W' x='0' y='0' w='" + std::to_string(w) + "' h='" + std::to_string(h) +
                          "' " + attributes + ">";
        const int n = listed < 0 ? static_cast<int>(mParameters.size()) : listed;
        for (int i = 0; i < n; ++i)
            xml += "<multiple_params param='p" + std::to_string(i) + "' title='t" + std::to_string(i) + "'/>";
        return xml + "</" + tag + ">";
    }
    // A failed build throws the bench's error text, so a test stops there with the reason instead
    // of asking Get for a widget that was not built.
    template <class T>
    T& Widget(const std::string& tag, int w, int h, const std::string& attributes = "", int listed = -1)
    {
        if (!Build(Xml(tag, w, h, attributes, listed)))
            throw std::runtime_error(Error());
        return Get<T>("W");
    }
    float Value(int id) { return mParameters[static_cast<std::size_t>(id)].value; }
    // The values written to a parameter, in order.
    std::vector<float> Writes(int id)
    {
        std::vector<float> writes;
        for (const auto& w : Calls().values)
            if (w.id == id)
                writes.push_back(w.value);
        return writes;
    }
    // Reduces the write log to distinct ids in ascending order, so writes of 8, 7, 7 give {7, 8}.
    // Comparing the whole result also shows that no other parameter was touched.
    std::vector<int> WrittenIds()
    {
        std::vector<int> ids;
        for (const auto& w : Calls().values)
            if (std::find(ids.begin(), ids.end(), w.id) == ids.end())
                ids.push_back(w.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// Takes plain component pixels. For an argument of static type EnvelopeEditor the overload below
// is the closer match and reads the point as envelope units, so the declared type of the widget
// decides what the numbers mean.
juce::MouseEvent At(juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return MouseAt(c, mods, p.x, p.y);
}

constexpr int kEditorW = 390;
constexpr int kEditorH = 212;
// A point in envelope units (time, level), turned into the mouse position over the editor by At.
juce::Point<float> Mouse(float time, float level)
{
    return {time, level};
}
juce::MouseEvent At(EnvelopeEditor& editor, juce::Point<float> envelope,
                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    // Time -0.05 lies at the left edge and level 1.03 at the top, with y growing downwards. The
    // start handle (0, 0.5) comes out at x = 0.05 * 390 / 4.29, about 4.5, and y = 0.53 * 200 =
    // 106. This has to agree with the editor's own mapping, or the presses miss their handles.
    return MouseAt(editor, mods, (envelope.x + 0.05f) * kEditorW / 4.29f, (1.03f - envelope.y) * kEditorH / 1.06f);
}

// Start 0.5; stages 0.25 / 0.6, 0.25 / 0.8, 0.25 / 0.4; release 0.5 to 0.1; alternative 0.9; mode 0.
std::vector<float> EditorValues()
{
    // Stage times are lengths, not absolute times: P2 lies at 0.25 + 0.25 = 0.5 and P3 at 0.75.
    // The release follows a plateau of 0.2, so P5 lies at 0.75 + 0.2 + 0.5 = 1.45. Tests name
    // parameters by their index here, for example 7 for the release time and 10 for the mode.
    return {0.5f, 0.25f, 0.6f, 0.25f, 0.8f, 0.25f, 0.4f, 0.5f, 0.1f, 0.9f, 0.0f};
}

} // namespace

// GetDraggedPoint numbers the handles from 1, while GetEnvelopePoint counts from 0: P0 is taken as
// 1 and P3 as 4, but P5 as 5. A press 0.05 from P5 takes it; one 0.115 below P0 takes nothing.
TEST(EnvelopeEditor, PressTakesTheNearestHandleEarlierFirstWithinATenth)
{
    struct Case {
        juce::Point<float> press;
        int taken;
    };
    // P0 (0, 0.5), P1 (0.25, 0.6), P2 (0.5, 0.8), P3 (0.75, 0.4), P5 (1.45, 0.1).
    const std::vector<Case> cases = {
        {Mouse(0.0f, 0.5f), 1},   {Mouse(0.25f, 0.55f), 2}, {Mouse(0.5f, 0.75f), 3},
        {Mouse(0.75f, 0.46f), 4}, {Mouse(1.40f, 0.1f), 5},  {Mouse(1.0f, 0.1f), EnvelopeEditor::kNoPoint},
        {Mouse(0.0f, 0.385f), EnvelopeEditor::kNoPoint},
    };
    for (const Case& c : cases) {
        HandleBench bench;
        bench.Values(EditorValues());
        auto& editor = bench.Widget<EnvelopeEditor>("envelopeeditor", kEditorW, kEditorH);
        editor.mouseDown(At(editor, c.press));
        EXPECT_EQ(editor.GetDraggedPoint(), c.taken) << c.press.toString();
        editor.mouseUp(At(editor, c.press));
    }
    // A stage of length 0 puts P1 on P0: the earlier handle is taken.
    HandleBench stacked;
    // P1's level equals the start level as well, so both handles are at distance 0 from the press
    // and only their order can decide.
    stacked.Values({0.5f, 0.0f, 0.5f, 0.25f, 0.8f, 0.25f, 0.4f, 0.5f, 0.1f, 0.9f, 0.0f});
    auto& editor = stacked.Widget<EnvelopeEditor>("envelopeeditor", kEditorW, kEditorH);
    editor.mouseDown(At(editor, Mouse(0.0f, 0.5f)));
    EXPECT_EQ(editor.GetDraggedPoint(), 1);
}

TEST(EnvelopeEditor, DragsWriteTheDraggedPointsParametersWithinBounds)
{
    struct Case {
        std::string attributes;
        juce::Point<float> press, to;
        juce::ModifierKeys mods;
        std::vector<std::pair<int, float>> writes; // (position, last value), and nothing else written
    };
    const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys right = juce::ModifierKeys::rightButtonModifier;
    // Moves are added to the stored length or level. A fine drag by 0.5 both ways counts as 0.1,
    // so position 5 goes from 0.25 to 0.35 and position 6 from 0.4 to 0.5. With precision 2 a move
    // of 0.1 becomes -0.05, giving 0.2 and 0.55. A locked level is still written, with its old
    // value, which is why position 8 stays in that case's list.
    const std::vector<Case> cases = {
        // P0 moved sideways: only its level, unchanged.
        {"", Mouse(0.0f, 0.5f), Mouse(0.3f, 0.5f), left, {{0, 0.5f}}},
        {"", Mouse(0.25f, 0.6f), Mouse(0.35f, 0.7f), left, {{1, 0.35f}, {2, 0.7f}}},
        // Past the window: clamped.
        {"", Mouse(0.5f, 0.8f), Mouse(-5.0f, 6.0f), left, {{3, 0.0f}, {4, 1.0f}}},
        {"", Mouse(0.5f, 0.8f), Mouse(50.0f, -40.0f), left, {{3, 1.0f}, {4, 0.0f}}},
        // Five times finer with ctrl or the right button.
        {"", Mouse(0.75f, 0.4f), Mouse(1.25f, 0.9f), ctrl, {{5, 0.35f}, {6, 0.5f}}},
        {"", Mouse(0.75f, 0.4f), Mouse(1.25f, 0.9f), right, {{5, 0.35f}, {6, 0.5f}}},
        // A locked end level: only the release time changes.
        {"y5-locked='true'", Mouse(1.45f, 0.1f), Mouse(1.65f, 0.6f), left, {{7, 0.7f}, {8, 0.1f}}},
        // Set precisions: 0 is the default, 2 halves the move in the opposite direction.
        {"mouse-precision='0'", Mouse(0.25f, 0.6f), Mouse(0.35f, 0.7f), left, {{1, 0.35f}, {2, 0.7f}}},
        {"mouse-precision='2'", Mouse(0.25f, 0.6f), Mouse(0.35f, 0.7f), left, {{1, 0.2f}, {2, 0.55f}}},
    };
    for (const Case& c : cases) {
        HandleBench bench;
        bench.Values(EditorValues());
        auto& editor = bench.Widget<EnvelopeEditor>("envelopeeditor", kEditorW, kEditorH, c.attributes);
        editor.mouseDown(At(editor, c.press, c.mods));
        editor.mouseDrag(At(editor, c.to, c.mods));
        std::vector<int> expectedIds;
        // Positions have to be listed in ascending order in each case, because expectedIds keeps
        // the listed order and WrittenIds returns a sorted list.
        for (const auto& [position, value] : c.writes) {
            ASSERT_FALSE(bench.Writes(position).empty()) << c.attributes << " " << position;
            EXPECT_NEAR(bench.Writes(position).back(), value, 1e-4f) << c.attributes << " position " << position;
            expectedIds.push_back(position);
        }
        EXPECT_EQ(bench.WrittenIds(), expectedIds) << c.attributes;
    }
}

TEST(EnvelopeEditor, ModeSelectsTheAlternativeReleaseWhileDragsWriteTheFirst)
{
    HandleBench bench;
    std::vector<float> values = EditorValues();
    values[10] = 1.0f;
    bench.Values(values);
    auto& editor = bench.Widget<EnvelopeEditor>("envelopeeditor", kEditorW, kEditorH);
    // P5 at P3 + plateau + the alternative 0.9.
    EXPECT_NEAR(editor.GetEnvelopePoint(5).x, 0.75f + 0.2f + 0.9f, 1e-5f);
    // The press has to aim where P5 is drawn, at 0.75 + 0.2 + 0.9 = 1.85; at 1.45 it would be 0.4
    // away and take nothing.
    editor.mouseDown(At(editor, Mouse(1.85f, 0.1f)));
    ASSERT_EQ(editor.GetDraggedPoint(), 5);
    editor.mouseDrag(At(editor, Mouse(1.75f, 0.1f)));
    ASSERT_FALSE(bench.Writes(7).empty());
    // The drag starts from the time on show, so 0.9 - 0.1 = 0.8 goes to position 7. Starting from
    // the first release time would have given 0.4.
    EXPECT_NEAR(bench.Writes(7).back(), 0.8f, 1e-4f);
    EXPECT_TRUE(bench.Writes(9).empty());
    EXPECT_NEAR(editor.GetEnvelopePoint(5).x, 1.85f, 1e-5f); // still the alternative time

    // Mode 0.99 is still 0: the first release time places P5.
    HandleBench almost;
    // Rounding to the nearest mode would turn 0.99 into 1 and place P5 at 1.85.
    values[10] = 0.99f;
    almost.Values(values);
    EXPECT_NEAR(almost.Widget<EnvelopeEditor>("envelopeeditor", kEditorW, kEditorH).GetEnvelopePoint(5).x, 1.45f, 1e-5f);
}

TEST(EnvelopeEditor, GesturesSpanPressToReleaseInOrder)
{
    HandleBench bench;
    bench.Values(EditorValues());
    auto& editor = bench.Widget<EnvelopeEditor>("envelopeeditor", kEditorW, kEditorH);
    bench.Calls().gestures.clear();
    editor.mouseDown(At(editor, Mouse(1.45f, 0.1f)));
    editor.mouseDrag(At(editor, Mouse(1.55f, 0.2f)));
    editor.mouseUp(At(editor, Mouse(1.55f, 0.2f)));
    const std::vector<std::string> expected = {"begin 7", "begin 8", "set 7 " + std::to_string(0.6f),
                                               "set 8 " + std::to_string(0.2f), "end 7", "end 8"};
    // Six entries in total mean that the release adds no further set. Both begins come before the
    // sets and both ends after them, with parameter 7 ahead of 8.
    ASSERT_EQ(bench.Calls().gestures.size(), expected.size());
    EXPECT_EQ(bench.Calls().gestures[0], expected[0]);
    EXPECT_EQ(bench.Calls().gestures[1], expected[1]);
    EXPECT_EQ(bench.Calls().gestures[4], expected[4]);
    EXPECT_EQ(bench.Calls().gestures[5], expected[5]);
    EXPECT_EQ(editor.GetDraggedPoint(), EnvelopeEditor::kNoPoint);
    // A press on no handle begins nothing.
    bench.Calls().gestures.clear();
    editor.mouseDown(At(editor, Mouse(3.0f, 0.9f)));
    editor.mouseUp(At(editor, Mouse(3.0f, 0.9f)));
    EXPECT_TRUE(bench.Calls().gestures.empty());
}

TEST(EnvelopeEditor, ShortListsAndBadFlags)
{
    // Nine parameters: the alternative release and the mode read 0 and are never written.
    HandleBench shortList;
    shortList.Values(EditorValues());
    // p9 and p10 exist in the bench but are not attached, so the 0.9 held by p9 plays no part.
    // With the mode read as 0, P5 stays at 1.45.
    auto& editor = shortList.Widget<EnvelopeEditor>("envelopeeditor", kEditorW, kEditorH, "", 9);
    EXPECT_NEAR(editor.GetEnvelopePoint(5).x, 1.45f, 1e-5f);
    editor.mouseDown(At(editor, Mouse(1.45f, 0.1f)));
    editor.mouseDrag(At(editor, Mouse(1.5f, 0.1f)));
    EXPECT_EQ(shortList.WrittenIds(), (std::vector<int>{7, 8}));

    HandleBench bad;
    bad.Values(EditorValues());
    EXPECT_FALSE(bad.Build(bad.Xml("envelopeeditor", kEditorW, kEditorH, "y5-locked='yes'")));
    EXPECT_NE(bad.Error().find("Invalid argument for attribute y5-locked"), std::string::npos) << bad.Error();
}

TEST(EnvelopeEditor, PaintsTheFilledCurveAndRoundHandles)
{
    HandleBench bench;
    bench.Values(EditorValues());
    auto& editor = bench.Widget<EnvelopeEditor>("envelopeeditor", kEditorW, kEditorH, "line-color='FF40C0FF'");
    EXPECT_EQ(editor.GetPointSize(), 10);
    // The probe has the editor's size, so its coordinates equal the editor's pixels, and on a
    // black ground any blue must come from the widget.
    PaintProbe probe(kEditorW, kEditorH, juce::Colours::black);
    probe.PaintComponent(editor);
    probe.Save("envelope");
    // Each handle's centre is the half-transparent inner disc over the glow.
    for (int k : {0, 1, 2, 3, 5}) {
        const juce::Point<int> p = editor.ToPixels(editor.GetEnvelopePoint(k));
        EXPECT_GT(probe.At(p.x, p.y).getBlue(), 120) << k;
    }
    // Far above the curve nothing is drawn; the fill fades in under it.
    EXPECT_EQ(probe.At(300, 5), juce::Colour(0xFF000000));
    // Pixel (60, 200) is about time 0.61 and level 0.03, well below the curve between P2 and P3.
    EXPECT_GT(probe.At(60, 200).getBlue(), 0);
}

// --- the mixer ---------------------------------------------------------------------------------------------

namespace {

// 201 pixels leave 200 steps between the outer pixels, which puts the middle exactly on pixel 100.
constexpr int kMixerSize = 201;
// Points (0, 0), (0.25, 0.5), (0.5, 0.5), (0.75, 0.5), (1, 1).
std::vector<float> MixerValues()
{
    // Point k has its x at position 2k and its y at 2k + 1. Corner weights, where a test adds
    // them, follow from position 10.
    return {0.0f, 0.0f, 0.25f, 0.5f, 0.5f, 0.5f, 0.75f, 0.5f, 1.0f, 1.0f};
}

} // namespace

TEST(EnvelopeMixer, DiamondCornersAndTakingAHandle)
{
    HandleBench bench;
    bench.Values(MixerValues());
    auto& mixer = bench.Widget<EnvelopeMixer>("envelopemixer", kMixerSize, kMixerSize);
    // (0, 0) on the middle of the left side, (1, 1) on the middle of the right one.
    const juce::Point<int> left = mixer.ToPixels({0.0f, 0.0f});
    const juce::Point<int> right = mixer.ToPixels({1.0f, 1.0f});
    // The plane is turned so that the diagonal from (0, 0) to (1, 1) lies level, with a margin of
    // 0.08 at both ends, hence the 1.16. The two corners come out near x = 13.8 and x = 186.2.
    EXPECT_NEAR(left.x, 200 * 0.08 / 1.16, 1.0);
    EXPECT_NEAR(left.y, 100, 1);
    EXPECT_NEAR(right.x, 200 * 1.08 / 1.16, 1.0);
    EXPECT_NEAR(right.y, 100, 1);
    // Without images the handles are not drawn but are taken.
    EXPECT_EQ(mixer.GetHandleWidth(), 0.0f);
    // GetPoint counts from 0 and GetDraggedPoint from 1, so point 4 is taken as 5.
    mixer.mouseDown(At(mixer, mixer.ToPixels(mixer.GetPoint(4)).toFloat()));
    EXPECT_EQ(mixer.GetDraggedPoint(), 5);
    mixer.mouseUp(At(mixer, {0.0f, 0.0f}));
    // √0.013 of the plane is about 0.114: a press 0.13 from every point takes none, 0.1 takes one.
    mixer.mouseDown(At(mixer, mixer.ToPixels({0.5f, 0.63f}).toFloat()));
    EXPECT_EQ(mixer.GetDraggedPoint(), -1);
    mixer.mouseDown(At(mixer, mixer.ToPixels({0.5f, 0.6f}).toFloat()));
    EXPECT_EQ(mixer.GetDraggedPoint(), 3);
}

// At a corner its own weight is 1 and the others are 0: (0, 0) has the first weight, (1, 1) the
// third and (0, 1) the fourth.
TEST(EnvelopeMixer, DragsWritePositionAndCornerWeights)
{
    struct Case {
        juce::Point<float> to;
        std::vector<float> expected; // X2, Y2, then the weights
    };
    const std::vector<Case> cases = {
        {{0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
        {{1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f}},
        {{-0.5f, 1.5f}, {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}}, // outside the diamond: clamped
    };
    for (const Case& c : cases) {
        HandleBench bench;
        std::vector<float> values = MixerValues();
        values.insert(values.end(), {0.0f, 0.0f, 0.0f, 0.0f});
        bench.Values(values);
        auto& mixer = bench.Widget<EnvelopeMixer>("envelopemixer", kMixerSize, kMixerSize, "compute-coeff='1'");
        const juce::Point<float> from = mixer.ToPixels(mixer.GetPoint(2)).toFloat();
        mixer.mouseDown(At(mixer, from));
        // The plane offset maps through the turn: drag by the pixel offset between the two plane points.
        const juce::Point<float> target = from + (mixer.ToPixels(c.to).toFloat() - mixer.ToPixels(mixer.GetPoint(2)).toFloat());
        mixer.mouseDrag(At(mixer, target));
        for (int i = 0; i < 6; ++i) {
            // Turns the index in expected into a list position: 0 and 1 become 4 and 5 (X2 and
            // Y2), 2 to 5 become the weights at 10 to 13.
            const int position = i < 2 ? 4 + i : 8 + i;
            ASSERT_FALSE(bench.Writes(position).empty()) << position;
            // ToPixels gives whole pixels, so the drag ends only near the wanted plane point; 0.02
            // covers that rounding.
            EXPECT_NEAR(bench.Writes(position).back(), c.expected[static_cast<std::size_t>(i)], 0.02f)
                << c.to.toString() << " position " << position;
        }
        mixer.mouseUp(At(mixer, target));
        const auto& gestures = bench.Calls().gestures;
        // The two begins belong to the position; the four weights are written without a gesture of
        // their own.
        EXPECT_EQ(std::count_if(gestures.begin(), gestures.end(), [](const std::string& g) { return g.rfind("begin", 0) == 0; }), 2);
        EXPECT_EQ(gestures.back(), "end 5");
    }
}

TEST(EnvelopeMixer, OnlyTheFirstHighlightedSegmentIsDrawnHighlighted)
{
    HandleBench bench;
    bench.Values(MixerValues());
    auto& mixer = bench.Widget<EnvelopeMixer>("envelopemixer", kMixerSize, kMixerSize,
                                              "line-color='FFFFFFFF' hl-line-color='FFFF0000'");
    // The higher segment is switched on first, so the answer 2 shows that the lowest number wins,
    // not the earliest call. Segment 4 keeps its flag and takes over once segment 2 is switched
    // off.
    CallSlot<void()>(mixer, "segment-4-hl");
    CallSlot<void()>(mixer, "segment-2-hl");
    EXPECT_EQ(mixer.HighlightedSegment(), 2);
    PaintProbe probe(kMixerSize, kMixerSize, juce::Colours::black);
    probe.PaintComponent(mixer);
    probe.Save("highlight");
    // Segment n joins points n - 1 and n counted from 0, so middle(2) lies between (0.25, 0.5) and
    // (0.5, 0.5).
    const auto middle = [&](int n) {
        return (mixer.ToPixels(mixer.GetPoint(n - 1)) + mixer.ToPixels(mixer.GetPoint(n))) / 2;
    };
    const juce::Colour second = probe.At(middle(2).x, middle(2).y);
    const juce::Colour fourth = probe.At(middle(4).x, middle(4).y);
    // White and pure red both have full red, so it is the green channel that tells the two line
    // colours apart.
    EXPECT_GT(second.getRed(), 100);
    EXPECT_LT(second.getGreen(), 20);
    EXPECT_GT(fourth.getGreen(), 100);
    CallSlot<void()>(mixer, "segment-2-no-hl");
    EXPECT_EQ(mixer.HighlightedSegment(), 4);
}

TEST(EnvelopeMixer, BuildErrorsAndHandleImages)
{
    HandleBench missing;
    missing.Values(MixerValues());
    // Five listed parameters cover X0, Y0, X1, Y1 and X2, so the first role without one is
    // position 5, Y2.
    EXPECT_FALSE(missing.Build(missing.Xml("envelopemixer", kMixerSize, kMixerSize, "", 5)));
    EXPECT_NE(missing.Error().find("EnvelopeMixer::Create : unable to find parameter attached to Y2"), std::string::npos)
        << missing.Error();

    HandleBench noImage;
    noImage.Values(MixerValues());
    // img-path is a prefix to which the handle's number and Off.png or On.png are added.
    EXPECT_FALSE(noImage.Build(noImage.Xml("envelopemixer", kMixerSize, kMixerSize, "img-path='h'")));
    EXPECT_NE(noImage.Error().find("Can't find image h0Off.png for envelopemixer W"), std::string::npos) << noImage.Error();

    HandleBench images;
    images.Values(MixerValues());
    for (int k = 0; k < 5; ++k) {
        images.Resources().Write("h" + std::to_string(k) + "Off.png", EncodePng(20, 10, juce::Colours::red));
        images.Resources().Write("h" + std::to_string(k) + "On.png", EncodePng(20, 10, juce::Colours::green));
    }
    auto& mixer = images.Widget<EnvelopeMixer>("envelopemixer", kMixerSize, kMixerSize, "img-path='h'");
    // The width is a fraction of the widget's width, 20 / 201 or about 0.1, not a number of
    // pixels.
    EXPECT_FLOAT_EQ(mixer.GetHandleWidth(), 20.0f / kMixerSize);
    const juce::Point<int> p2 = mixer.ToPixels(mixer.GetPoint(2));
    mixer.mouseDown(At(mixer, p2.toFloat()));
    PaintProbe probe(kMixerSize, kMixerSize, juce::Colours::black);
    probe.PaintComponent(mixer);
    probe.Save("images");
    // The dragged handle shows its "Off" image, the others their "On" one.
    EXPECT_EQ(probe.At(p2.x + 8, p2.y + 3), juce::Colour(0xFFFF0000));
    // Offsets of 8 and 3 stay inside a 20 by 10 image centred on the point, whose half sizes are
    // 10 and 5. juce::Colours::green is 0xFF008000, so its green channel reads 0x80.
    const juce::Point<int> p4 = mixer.ToPixels(mixer.GetPoint(4));
    EXPECT_EQ(probe.At(p4.x - 8, p4.y + 3).getGreen(), 0x80);
}
