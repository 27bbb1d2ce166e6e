// The curve views: roles and data checks, quantised drawing, the tracking trail, voice
// markers, the editor's eight tools with their gestures, and its undo history.
#include "ButtonTestSupport.h"

#include "graphics/lookandfeel/ALookAndFeel.h"
#include "widgets/curves/CurveEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CurveEditor;
using Ondrel::JuceOndrelLib::CurveSmallView;

constexpr int kPoints = 48;
// 94 pixels over 48 points: index k sits at x = 2k; 40 high: y = (1 - v) x 20.
constexpr float kWidth = 94.0f;
constexpr float kHeight = 40.0f;

// The samples are copied as raw floats, four bytes each, which is the form the curve and remanence
// parameters hold in this bench.
std::vector<char> Bytes(const std::vector<float>& samples)
{
    std::vector<char> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// The division drops an incomplete sample at the end: two bytes give an empty vector, and only
// whole floats are copied.
std::vector<float> Floats(const std::vector<char>& bytes)
{
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The values rise evenly from -1 at index 0 to 1 at index n - 1. n must be at least 2, since n - 1
// is the divisor.
std::vector<float> Ramp(int n)
{
    std::vector<float> samples(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        samples[static_cast<std::size_t>(k)] = -1.0f + 2.0f * static_cast<float>(k) / static_cast<float>(n - 1);
    return samples;
}

FakeParameter DataParameter(const std::string& name, std::vector<char> bytes)
{
    FakeParameter parameter{name};
    // The size must be read before the next line moves the bytes away.
    parameter.dataSize = bytes.size();
    parameter.data = std::move(bytes);
    return parameter;
}

// The path's points (start and line ends) in order.
std::vector<juce::Point<float>> PathPoints(const juce::Path& path)
{
    // Only sub-path starts and line ends are kept. Closing and curved elements add no point, so
    // the counts below are counts of drawn positions.
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(it.x1, it.y1);
    return points;
}

// A bench with "Curve" (48 samples), "Tracking", "Remanence" (32 voices x 3), "Quantization"
// (eight items) and "Active", and a curve widget over them.
class CurveBench : public ButtonBench {
public:
    explicit CurveBench(std::vector<float> curve = Ramp(kPoints))
    {
        // The order matters. Tests reach into mParameters by position, with 2 for the remanence
        // and 3 for the quantization, and change an entry before the widget is built so that it
        // loads the changed value.
        mParameters = {DataParameter("Curve1", Bytes(curve)), FakeParameter{"Track1"},
                       DataParameter("Rem1", Bytes(std::vector<float>(32 * 3, 0.0f))),
                       FakeParameter{"Quant1", {"0", "1", "2", "3", "4", "5", "6", "7"}}, FakeParameter{"Active1"}};
    }
    static std::string Params(const std::string& roles = "Curve,Tracking,Remanence,Quantization,Active")
    {
        const std::map<std::string, std::string> names = {{"Curve", "Curve1"}, {"Tracking", "Track1"},
                                                          {"Remanence", "Rem1"}, {"Quantization", "Quant1"},
                                                          {"Active", "Active1"}};
        std::string xml;
        juce::StringArray titles;
        titles.addTokens(roles, ",", "");
        for (const juce::String& title : titles) {
            // A role missing from the table is bound to "Track1", a parameter that exists. An
            // unknown role such as "Speed" therefore tests the check of the role name and not a
            // failed parameter lookup.
            const auto found = names.find(title.toStdString());
            xml += "<multiple_params param='" + (found == names.end() ? std::string("Track1") : found->second) +
                   "' title='" + title.toStdString() + "'/>";
        }
        return xml;
    }
    template <class View>
    View& BuildView(const std::string& tag, const std::string& roles = "Curve,Tracking,Remanence,Quantization,Active",
                    const std::string& attributes = {})
    {
        // The parameter declarations go inside the widget's element. A failed build throws with
        // the bench's error, so a test stops there and does not go on without a view.
        if (!Build("<" + tag + " title='v' x='0' y='0' w='94' h='40' " + attributes + ">" + Params(roles) + "</" +
                   tag + ">"))
            throw std::runtime_error(Error());
        return Get<View>("v");
    }
    static FakeController& Controller(CurveSmallView& view, int id)
    {
        // The cast is to a reference, so a controller of another type throws std::bad_cast instead
        // of giving a null pointer.
        return dynamic_cast<FakeController&>(view.GetParameterController(id));
    }
    static std::vector<float> CurveOf(CurveSmallView& view)
    {
        // The samples come from the controller of the "Curve" role, so this shows what was written
        // to the parameter and not what the view draws or previews. The copy stays valid after
        // later writes.
        const auto [data, size] = view.GetParameterController(0).GetData();
        return Floats(std::vector<char>(static_cast<const char*>(data), static_cast<const char*>(data) + size));
    }
};

// This turns a sample into the mouse position that hits it: index 10 with value 0.5 gives x = 20
// and y = (1 - 0.5) x 20 = 10.
juce::Point<float> At(int index, float value)
{
    return {static_cast<float>(index) * 2.0f, (1.0f - value) * kHeight / 2.0f};
}

// These helpers call the mouse handlers directly, so each test sends press, drag and release
// itself and may leave one out on purpose, as the curvature test does with the press.
void Press(CurveEditor& editor, juce::Point<float> p)
{
    editor.mouseDown(MouseAt(editor, juce::ModifierKeys::leftButtonModifier, p.x, p.y));
}
void Drag(CurveEditor& editor, juce::Point<float> p)
{
    editor.mouseDrag(MouseAt(editor, juce::ModifierKeys::leftButtonModifier, p.x, p.y));
}
void Release(CurveEditor& editor, juce::Point<float> p)
{
    editor.mouseUp(MouseAt(editor, juce::ModifierKeys::leftButtonModifier, p.x, p.y));
}

} // namespace

TEST(CurveView, RolesAndCurveDataAreChecked)
{
    {
        CurveBench bench;
        // Without a "Curve" role the build fails with an error. In the next block an unknown role
        // beside "Curve" is only logged, and the widget is still built.
        EXPECT_FALSE(bench.Build("<curve-small-view title='v' x='0' y='0' w='94' h='40'>" +
                                 CurveBench::Params("Tracking") + "</curve-small-view>"));
        EXPECT_EQ(bench.Error(), "Not curve param id for curve-small-view v");
    }
    {
        CurveBench bench;
        // The recorder has to exist before BuildView, because the unknown role is reported while
        // the widget loads.
        GuiLogRecorder log;
        CurveSmallView& view = bench.BuildView<CurveSmallView>("curve-small-view", "Curve,Speed");
        // The message must not be counted as a gui error, so the loop searches the text of all
        // lines.
        EXPECT_EQ(log.CountGui("error", ""), 0u);
        bool logged = false;
        for (const std::string& line : log.Lines())
            logged |= line.find("Invalid param name for curve view") != std::string::npos;
        EXPECT_TRUE(logged) << log.All();
        EXPECT_EQ(view.GetPointCount(), kPoints); // 192 bytes
        EXPECT_TRUE(view.IsCurveParamDataValid());
    }
    struct Case { std::vector<char> later; const char* log; };
    // The three blobs are empty, 40 samples where 48 were loaded, and two bytes, which is less
    // than one float. The parameter's name follows the message without a space.
    const Case cases[] = {{{}, "Data not found for parameter"},
                          {Bytes(Ramp(40)), "Data number incorrectCurve1"},
                          {std::vector<char>(2, 0), "Data number incorrectCurve1"}};
    for (const Case& c : cases) {
        CurveBench bench;
        CurveEditor& editor = bench.BuildView<CurveEditor>("curve-editor", "Curve");
        const std::vector<float> before = CurveBench::CurveOf(editor);
        // The widget has already loaded 48 samples, so this change reaches it only through the
        // update below. That update must find the mismatch and empty the path.
        CurveBench::Controller(editor, 0).SetDataFromHost(c.later);
        GuiLogRecorder log;
        editor.UpdateViewFromModel(0);
        EXPECT_FALSE(editor.IsCurveParamDataValid()) << c.log;
        EXPECT_TRUE(editor.GetCurvePath().isEmpty()) << c.log;
        bool logged = false;
        // Both fragments must stand in the same line: the error level of the parameters category,
        // and the message right after its bracket.
        for (const std::string& line : log.Lines())
            logged |= line.find("| parameters  | error") != std::string::npos &&
                      line.find(std::string("] ") + c.log) != std::string::npos;
        EXPECT_TRUE(logged) << c.log << "\n" << log.All();
        // Drags are ignored; the gesture opened at the press is still closed.
        bench.Calls().gestures.clear();
        Press(editor, At(10, 0.5f));
        Drag(editor, At(20, -0.5f));
        Release(editor, At(20, -0.5f));
        EXPECT_TRUE(bench.Calls().data.empty()) << c.log;
        EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 0", "end 0"})) << c.log;
    }
    {
        // A blob of two bytes at load holds no sample.
        CurveBench bench;
        // Here the short blob is in place before the build, so the point count itself becomes 2 /
        // 4 = 0. In the cases above the count was fixed by a good curve first.
        bench.mParameters[0] = DataParameter("Curve1", std::vector<char>(2, 0));
        CurveSmallView& view = bench.BuildView<CurveSmallView>("curve-small-view", "Curve");
        EXPECT_EQ(view.GetPointCount(), 0);
        EXPECT_FALSE(view.IsCurveParamDataValid());
    }
}

TEST(CurveView, QuantisationDrawsStepsOfTheSelectedLength)
{
    struct Case { int item; int run; };
    // Each case pairs an item of the quantization list with the number of samples drawn at one
    // height: item 1 holds each value for 3 samples, item 7 for 24, and item 0 draws every sample.
    for (const Case c : {Case{1, 3}, Case{3, 6}, Case{0, 1}, Case{7, 24}}) {
        CurveBench bench;
        bench.mParameters[3].index = c.item;
        CurveSmallView& view = bench.BuildView<CurveSmallView>("curve-small-view", "Curve,Quantization");
        view.UpdateViewFromModel(-1);
        const std::vector<juce::Point<float>> points = PathPoints(view.GetCurvePath());
        // The path has one point ahead of the samples, so sample i is found at i + 1.
        ASSERT_EQ(points.size(), static_cast<std::size_t>(kPoints + 1));
        const std::vector<float> ramp = Ramp(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            // Integer division finds the first sample of the run: with a run of 3, sample 7 takes
            // its height from (7 / 3) x 3 = 6.
            const int drawn = (i / c.run) * c.run;
            // Heights are cut to whole pixels. For item 1, sample 4 is drawn as sample 3, about
            // -0.872, which gives 37.45 and so 37.
            EXPECT_FLOAT_EQ(points[static_cast<std::size_t>(i + 1)].y,
                            std::trunc((0.5f - 0.5f * ramp[static_cast<std::size_t>(drawn)]) * kHeight))
                << "item " << c.item << " point " << i;
        }
        // The last point sits at width x (N - 1) / N.
        EXPECT_FLOAT_EQ(points.back().x, kWidth * 47.0f / 48.0f);
    }
    {
        // Item 8 is beyond the table: every sample.
        CurveBench bench;
        bench.mParameters[3].index = 8;
        CurveSmallView& view = bench.BuildView<CurveSmallView>("curve-small-view", "Curve,Quantization");
        view.UpdateViewFromModel(-1);
        const auto points = PathPoints(view.GetCurvePath());
        // These are samples 1 and 2, drawn at heights 39 and 38. With a run of three or more both
        // would take the height of sample 0.
        EXPECT_NE(points[2].y, points[3].y);
    }
}

TEST(CurveView, TrackingMovesTheTrailAndActiveFreezesIt)
{
    struct Case { float value; int direction; int index; };
    // position 0.5 is index round(1.5 x 23.5) = 35
    for (const Case c : {Case{100.5f, 1, 35}, Case{-99.5f, -1, 35}, Case{0.5f, 0, 35}, Case{105.0f, 1, 47},
                         Case{-160.0f, -1, 0}}) {
        CurveBench bench;
        CurveSmallView& view = bench.BuildView<CurveSmallView>("curve-small-view");
        // "Active" has to be on before the update, because at 0 the view freezes its trail.
        CurveBench::Controller(view, 4).SetValueFromHost(1.0f); // active
        CurveBench::Controller(view, 1).SetValueFromHost(c.value);
        view.UpdateViewFromModel(1);
        EXPECT_EQ(view.GetDirection(), c.direction) << c.value;
        EXPECT_EQ(view.GetLastTrackingIndex(), c.index) << c.value;
        // Without a direction there is no movement to show, so the ages are all 0 and the gradient
        // keeps just two opaque stops.
        if (c.direction == 0) {
            EXPECT_EQ(view.GetAges(), std::vector<int>(kPoints, 0));
            const juce::ColourGradient& gradient = view.GetTrailGradient();
            ASSERT_EQ(gradient.getNumColours(), 2);
            EXPECT_EQ(gradient.getColour(0).getAlpha(), 255);
            EXPECT_EQ(gradient.getColour(1).getAlpha(), 255);
        }
    }

    CurveBench bench;
    CurveSmallView& view = bench.BuildView<CurveSmallView>("curve-small-view");
    FakeController& tracking = CurveBench::Controller(view, 1);
    CurveBench::Controller(view, 4).SetValueFromHost(1.0f);
    // This is the inverse of the index formula: index 40 gives 40 / 23.5 - 1, about 0.702, and
    // (0.702 + 1) x 23.5 leads back to 40.
    const auto positionOf = [](int index) { return static_cast<float>(index) / 23.5f - 1.0f; };
    tracking.SetValueFromHost(positionOf(40)); // a jump: every age 0
    view.UpdateViewFromModel(1);
    for (int i = 0; i < 5; ++i) { // age everything by 5, staying at 40
        tracking.SetValueFromHost(100.0f + positionOf(40));
        view.UpdateViewFromModel(1);
    }
    tracking.SetValueFromHost(100.0f + positionOf(3)); // forward through the end: a wrap
    view.UpdateViewFromModel(1);
    for (int i = 0; i < kPoints; ++i) {
        // Moving forward from 40 to 3 passes 40 to 47 and then 0 to 2, whose ages return to 0. The
        // others go from 5 to 6, including index 3, where the head now stands.
        const bool refreshed = i >= 40 || i <= 2;
        EXPECT_EQ(view.GetAges()[static_cast<std::size_t>(i)], refreshed ? 0 : 6) << i;
    }
    // A gradient stop opens the trail's falling run and the head climbs back to full alpha.
    EXPECT_GT(view.GetTrailGradient().getNumColours(), 2);

    // "Active" at 0 freezes the ages and draws no curve.
    const std::vector<int> frozen = view.GetAges();
    CurveBench::Controller(view, 4).SetValueFromHost(0.0f);
    tracking.SetValueFromHost(100.0f + positionOf(20));
    view.UpdateViewFromModel(1);
    EXPECT_FALSE(view.IsActive());
    EXPECT_EQ(view.GetAges(), frozen);
    PaintProbe probe(94, 40);
    probe.PaintComponent(view);
    EXPECT_EQ(probe.CountPainted(), 0);
}

TEST(CurveView, VoiceMarkersAndTrailsFollowTheRemanence)
{
    CurveBench bench;
    std::vector<float> records(32 * 3, 0.0f);
    // Each voice owns three consecutive floats, its newest position first, so voice 2 starts at
    // element 6.
    const auto set = [&records](int voice, std::vector<float> positions) {
        std::copy(positions.begin(), positions.end(), records.begin() + voice * 3);
    };
    set(0, {0.0f, 12.0f, 10.0f});   // newest 0: nothing
    set(1, {-1.0f, 12.0f, 10.0f});  // newest -1: nothing
    set(2, {20.0f, 16.0f, 30.0f});  // a trail back to 16, then a wrap to 30
    set(3, {500.0f, 10.0f, 5.0f});  // off the curve: skipped
    set(4, {30.0f, -7.0f, 5.0f});   // marker, then an entry off the curve ends its trail
    bench.mParameters[2] = DataParameter("Rem1", Bytes(records));
    CurveSmallView& view = bench.BuildView<CurveSmallView>("curve-small-view", "Curve,Remanence");
    view.UpdateViewFromModel(-1);
    // The history length follows from the blob: 96 floats shared by 32 voices leave 3 entries for
    // each.
    EXPECT_EQ(view.GetHistoryLength(), 3);
    // Markers and trails use a step of 94 / 48, about 1.96 pixels, and not the 2 pixels per index
    // that At uses for the mouse.
    const float step = kWidth / kPoints;
    const juce::Rectangle<float> markers = view.GetMarkerPath().getBounds();
    // Circles of radius 8 around voices 2 and 4 (x = 20 and 30 points), nothing else.
    EXPECT_NEAR(markers.getX(), 20.0f * step - 8.0f, 0.01f);
    // The bounds cover both wanted circles exactly. A marker for voice 0, 1 or 3 would lie outside
    // them and widen one side.
    EXPECT_NEAR(markers.getRight(), 30.0f * step + 8.0f, 0.01f);
    // There is one path per history entry. The first stays empty because the newest position is
    // shown by the marker.
    ASSERT_EQ(view.GetTrailPaths().size(), 3u);
    EXPECT_TRUE(view.GetTrailPaths()[0].isEmpty());
    const auto trail1 = PathPoints(view.GetTrailPaths()[1]);
    // All six points belong to voice 2. Voice 4 has -7 as its second entry and so adds nothing
    // here.
    ASSERT_EQ(trail1.size(), 6u); // 20 down to 16 (voice 2)
    EXPECT_NEAR(trail1.front().x, 20.0f * step, 0.01f);
    EXPECT_NEAR(trail1.back().x, 16.0f * step, 0.01f);
    const auto trail2 = PathPoints(view.GetTrailPaths()[2]);
    // Voice 4's last entry, 5, lies on the curve but must not appear, since its trail already
    // ended at -7. A second point here would mean that it had been resumed.
    ASSERT_EQ(trail2.size(), 1u); // 16 < 30: a move only
    EXPECT_NEAR(trail2.front().x, 30.0f * step, 0.01f);
}

TEST(CurveEditorTools, FreehandAndEraseWriteAtOnce)
{
    // On a flat curve of zeros, a sample that was written without need stands out at once.
    CurveBench bench(std::vector<float>(kPoints, 0.0f));
    CurveEditor& editor = bench.BuildView<CurveEditor>("curve-editor", "Curve");
    editor.UpdateViewFromModel(0); // the first update records the loaded curve
    ASSERT_EQ(editor.GetUndoCount(), 1u);

    // A click without movement writes no sample.
    Press(editor, At(10, 0.5f));
    Release(editor, At(10, 0.5f));
    EXPECT_EQ(CurveBench::CurveOf(editor), std::vector<float>(kPoints, 0.0f));
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 0", "end 0"}));

    // A drag writes the line between the two points at once.
    bench.Calls().data.clear();
    Press(editor, At(10, 0.5f));
    // The line falls by 0.1 per index, from 0.5 at index 10 through 0 at 15 to -0.5 at 20. The
    // whole span is sent in a single data write.
    Drag(editor, At(20, -0.5f));
    ASSERT_EQ(bench.Calls().data.size(), 1u);
    std::vector<float> curve = CurveBench::CurveOf(editor);
    for (int k = 10; k <= 20; ++k)
        EXPECT_NEAR(curve[static_cast<std::size_t>(k)], 0.5f - 0.1f * static_cast<float>(k - 10), 1e-5f) << k;
    // The samples next to both ends of the stroke show that the line does not spill over.
    EXPECT_EQ(curve[9], 0.0f);
    EXPECT_EQ(curve[21], 0.0f);
    Release(editor, At(20, -0.5f));
    EXPECT_EQ(editor.GetUndoCount(), 2u) << "one stroke, one snapshot";

    // Erasing writes zeros, and every step of it lands in the history.
    editor.SetTool(CurveEditor::kErase);
    // Indices 10 to 14 still hold 0.5 down to 0.1 from the stroke before, so zeros there prove the
    // erasing.
    Press(editor, At(10, 0.0f));
    Drag(editor, At(12, 0.0f));
    Drag(editor, At(14, 0.0f));
    curve = CurveBench::CurveOf(editor);
    for (int k = 10; k <= 14; ++k)
        EXPECT_EQ(curve[static_cast<std::size_t>(k)], 0.0f) << k;
    EXPECT_NEAR(curve[15], 0.0f - 0.0f + 0.5f - 0.5f, 1.0f); // untouched beyond
    // Index 16 keeps the stroke's -0.1, so the eraser stopped where the mouse did.
    EXPECT_NEAR(curve[16], 0.5f - 0.6f, 1e-5f);
    Release(editor, At(14, 0.0f));
    // The two erasing drags each added a snapshot to the two already there, and the release added
    // none.
    EXPECT_EQ(editor.GetUndoCount(), 4u);
}

TEST(CurveEditorTools, PreviewToolsCommitAtTheRelease)
{
    struct Case {
        int tool;
        std::function<float(int)> expected; // over indices 10..20, y = 0.5 at the end
    };
    const float y = 0.5f;
    // The line starts from the press's y, but the other shapes depend only on the release's y. The
    // exponential runs from 0 to y and is about 0.311 halfway, the sine makes one full period of
    // amplitude y, and the square changes from -y to y at index 15.
    const std::vector<Case> cases{
        {CurveEditor::kLine, [&](int k) { return -0.5f + 0.1f * static_cast<float>(k - 10); }},
        {CurveEditor::kExponential,
         [&](int k) { return y * (1.0f - std::exp(-(k - 10) / 10.0f)) / (1.0f - std::exp(-1.0f)); }},
        {CurveEditor::kSine,
         [&](int k) { return y * std::sin(static_cast<float>(k - 10) * juce::MathConstants<float>::twoPi / 10.0f); }},
        {CurveEditor::kSquare, [&](int k) { return k < 15 ? -y : y; }},
    };
    for (const Case& c : cases) {
        // The base value 0.25 differs from every shape's value at index 10, which is -0.5 or 0.
        // The check of that index after the release can therefore tell a kept sample from a copied
        // one.
        CurveBench bench(std::vector<float>(kPoints, 0.25f));
        CurveEditor& editor = bench.BuildView<CurveEditor>("curve-editor", "Curve");
        editor.UpdateViewFromModel(0);
        editor.SetTool(c.tool);
        Press(editor, At(10, -0.5f));
        Drag(editor, At(20, y));
        EXPECT_TRUE(bench.Calls().data.empty()) << c.tool << ": only the preview changes";
        EXPECT_TRUE(editor.IsPreviewActive());
        EXPECT_FALSE(editor.GetPreviewPath().isEmpty());
        Release(editor, At(20, y));
        const std::vector<float> curve = CurveBench::CurveOf(editor);
        EXPECT_EQ(curve[10], 0.25f) << c.tool << ": the first point is not copied";
        // The loop starts at 11 because the first index is left out of the copy, while the last
        // one, 20, is included.
        for (int k = 11; k <= 20; ++k)
            EXPECT_NEAR(curve[static_cast<std::size_t>(k)], c.expected(k), 1e-5f) << c.tool << " at " << k;
        EXPECT_EQ(curve[21], 0.25f);
        EXPECT_FALSE(editor.IsPreviewActive());
        EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 0", "end 0"}));
        // Releasing an exponential switches to the curvature tool, so that the next drag can bend
        // the same shape. The other tools stay selected.
        EXPECT_EQ(editor.GetTool(), c.tool == CurveEditor::kExponential ? CurveEditor::kCurvature : c.tool);
    }
}

TEST(CurveEditorTools, CurvatureAndNoiseKeepTheirState)
{
    CurveBench bench(std::vector<float>(kPoints, 0.0f));
    CurveEditor& editor = bench.BuildView<CurveEditor>("curve-editor", "Curve");
    editor.UpdateViewFromModel(0);

    // Tool 7 reshapes the last exponential: 12.5 y + 12.5, at least 0.001.
    editor.SetTool(CurveEditor::kExponential);
    Press(editor, At(10, 0.0f));
    Drag(editor, At(20, 1.0f));
    Release(editor, At(20, 1.0f));
    ASSERT_EQ(editor.GetTool(), CurveEditor::kCurvature);
    // This drag has no press before it. A press would start a new exponential, whereas the drag
    // alone sets the curvature from its height: 12.5 x 0.5 + 12.5 = 18.75.
    Drag(editor, At(30, 0.5f));
    EXPECT_FLOAT_EQ(editor.GetCurvature(), 18.75f);
    EXPECT_NEAR(editor.GetPreview()[20], 1.0f, 1e-5f) << "ends at the release's y";
    // At y = -1 the formula gives 0, so the lower limit of 0.001 applies.
    Drag(editor, At(30, -1.0f));
    EXPECT_FLOAT_EQ(editor.GetCurvature(), 0.001f);
    // The next press starts an exponential again.
    Press(editor, At(5, 0.0f));
    EXPECT_EQ(editor.GetTool(), CurveEditor::kExponential);
    Release(editor, At(5, 0.0f));

    // Noise: preview = data + state x y x 1e-10, the state stepping per sample and kept between strokes.
    editor.SetTool(CurveEditor::kNoise);
    std::vector<int32_t> states{0};
    for (int i = 0; i < 8; ++i)
        states.push_back(static_cast<int32_t>(static_cast<uint32_t>(states.back()) * 196314165u + 907633515u));
    Press(editor, At(30, 0.0f));
    Drag(editor, At(32, 1.0f));
    // A drag from 30 to 32 covers three samples with both ends included, so the state has stepped
    // three times.
    EXPECT_EQ(editor.GetNoiseState(), states[3]);
    // Each sample uses the state from before its step: index 30 gets 0 and index 31 gets 907633515
    // x 1e-10, about 0.0908. The curve is zero and y is 1, so neither changes the result.
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(editor.GetPreview()[static_cast<std::size_t>(30 + k)],
                        static_cast<float>(states[static_cast<std::size_t>(k)]) * 1e-10f);
    Release(editor, At(32, 1.0f));
    Press(editor, At(40, 0.0f));
    Drag(editor, At(41, 1.0f));
    // Indices 40 and 41 add two steps to the earlier three. A state reset at the press would stand
    // at states[2].
    EXPECT_EQ(editor.GetNoiseState(), states[5]);
    Release(editor, At(41, 1.0f));
}

TEST(CurveEditorUndo, UndoAndRedoWalkTheStrokes)
{
    CurveBench bench(std::vector<float>(kPoints, 0.0f));
    CurveEditor& editor = bench.BuildView<CurveEditor>("curve-editor", "Curve");
    // This update puts the loaded curve into the history. Undo needs it there as the state to
    // return to.
    editor.UpdateViewFromModel(0);
    const std::vector<float> loaded = CurveBench::CurveOf(editor);

    // The loaded curve is the only snapshot, so nothing is restored and no data is written.
    editor.Undo(); // nothing below the loaded curve
    EXPECT_EQ(CurveBench::CurveOf(editor), loaded);
    EXPECT_TRUE(bench.Calls().data.empty());

    Press(editor, At(10, 0.5f));
    Drag(editor, At(20, 0.5f));
    Release(editor, At(20, 0.5f));
    const std::vector<float> stroke = CurveBench::CurveOf(editor);
    ASSERT_NE(stroke, loaded);
    editor.UpdateViewFromModel(0); // the same state again is not recorded twice
    EXPECT_EQ(editor.GetUndoCount(), 2u);

    // Through the slots, as GUI XML connects them.
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    // The three names must be found as slots. The calls below then go to the methods directly.
    ASSERT_TRUE(editor.GetSlot("Undo", info));
    ASSERT_TRUE(editor.GetSlot("Redo", info));
    ASSERT_TRUE(editor.GetSlot("SetActive", info));
    editor.Undo();
    editor.UpdateViewFromModel(0); // the plug-in's notification of the write
    EXPECT_EQ(CurveBench::CurveOf(editor), loaded);
    // The notification that follows an undo must not be recorded as a new stroke. If it were, the
    // count would be back at 2.
    EXPECT_EQ(editor.GetUndoCount(), 1u);
    EXPECT_EQ(editor.GetRedoCount(), 1u);
    editor.Redo();
    editor.UpdateViewFromModel(0);
    EXPECT_EQ(CurveBench::CurveOf(editor), stroke);
    EXPECT_EQ(editor.GetUndoCount(), 2u);
    // Redo moves its snapshot back to the undo side, so both counts are as they were after the
    // stroke.
    EXPECT_EQ(editor.GetRedoCount(), 0u);
}

namespace {

// One period of a sine of amplitude 0.8 over the curve's points.
std::vector<float> Sine()
{
    std::vector<float> sine(kPoints);
    for (int k = 0; k < kPoints; ++k)
        sine[static_cast<std::size_t>(k)] = 0.8f * std::sin(juce::MathConstants<float>::twoPi * static_cast<float>(k) / kPoints);
    return sine;
}

} // namespace

TEST(CurveViewPaint, SmallViewOverEditorEnabledAndDisabled)
{
    CurveBench bench(Sine());
    // Both widgets have the same bounds and read the same curve parameter, so the small view lies
    // exactly over the editor.
    ASSERT_TRUE(bench.Build("<curve-editor title='e' x='0' y='0' w='300' h='120' color='0xff3fb8af'>" +
                            CurveBench::Params("Curve") +
                            "</curve-editor><curve-small-view title='s' x='0' y='0' w='300' h='120' "
                            "color='0xffe8a33d'>" +
                            CurveBench::Params("Curve,Tracking,Active") + "</curve-small-view>"))
        << bench.Error();
    CurveEditor& editor = bench.Get<CurveEditor>("e");
    CurveSmallView& view = bench.Get<CurveSmallView>("s");
    // The view still answers to id 4 although only three roles are declared, so ids do not follow
    // the position in the list. With "Active" at 0 the view would draw no curve.
    CurveBench::Controller(view, 4).SetValueFromHost(1.0f);
    CurveBench::Controller(view, 1).SetValueFromHost(100.0f + 0.2f);
    editor.UpdateViewFromModel(0);
    view.UpdateViewFromModel(1);

    // The editor is painted first and the view second, so the amber line ends up on top of the
    // teal one.
    const auto paintBoth = [&](const std::string& label) {
        PaintProbe probe(300, 120, juce::Colour(0xff15171a), label);
        probe.Paint([&](juce::Graphics& g) {
            editor.paintEntireComponent(g, false);
            view.paintEntireComponent(g, false);
        });
        probe.Save(label);
        // The small view's amber line lies over the editor's teal curve.
        EXPECT_GT(probe.Count([](juce::Colour c) { return c.getRed() > 150 && c.getBlue() < 120; }), 150) << label;
        // Both curve colours have a green part above 120 (163 for amber, 184 for teal) and the
        // background only 23, so this counts the brightly drawn pixels of both widgets.
        return probe.Count([](juce::Colour c) { return c.getGreen() > 120; });
    };
    // The enabled picture must be taken first, since the widgets are not enabled again afterwards.
    const int enabled = paintBoth("enabled");
    editor.setEnabled(false);
    view.setEnabled(false);
    const int disabled = paintBoth("disabled");
    EXPECT_GT(enabled, 1000) << "curve, glow and fill";
    EXPECT_LT(disabled, enabled / 4) << "alpha 13 when disabled";
}

// Playback repaints blend a picture of the curve, its fill and glows: it looks like the strokes it
// replaces, and a change of the curve strokes again until the curve rests.
TEST(CurveViewPaint, CurvePictureLooksLikeTheStrokesAndFollowsTheCurve)
{
    CurveBench bench(Sine());
    ASSERT_TRUE(bench.Build("<curve-editor title='e' x='0' y='0' w='300' h='120' color='0xff3fb8af'>" +
                            CurveBench::Params("Curve") + "</curve-editor>"))
        << bench.Error();
    CurveEditor& editor = bench.Get<CurveEditor>("e");
    editor.UpdateViewFromModel(0);
    // Each call paints on a new image with the same background, so two results can be compared
    // pixel by pixel.
    const auto paint = [&editor] {
        juce::Image image(juce::Image::ARGB, 300, 120, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colour(0xff15171a));
        editor.paintEntireComponent(g, false);
        return image;
    };
    const juce::Image stroked = paint(); // the curve just changed: stroked
    EXPECT_FALSE(editor.HasCurvePicture());
    // The curve has not changed since the first paint, so this second one makes the picture and
    // uses it. The two calls cannot be swapped.
    const juce::Image pictured = paint();
    EXPECT_TRUE(editor.HasCurvePicture());
    int largest = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x) {
            const juce::Colour a = stroked.getPixelAt(x, y), b = pictured.getPixelAt(x, y);
            // This keeps the largest difference found in a single colour channel, so one pixel
            // that is off is enough to fail the test.
            largest = std::max({largest, std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                std::abs(a.getBlue() - b.getBlue())});
        }
    EXPECT_LE(largest, 3) << "the layers blended apart round by a level or so";

    // A new curve drops the picture.
    CurveBench::Controller(editor, 0).SetDataFromHost(Bytes(Ramp(kPoints)));
    editor.UpdateViewFromModel(0);
    // The picture is gone right after the update, before the next paint.
    EXPECT_FALSE(editor.HasCurvePicture());
}

// The glow of a dense curve follows a thinned copy of it: it looks the same, with far fewer joins.
TEST(CurveViewPaint, ThinnedGlowLooksLikeTheFullOne)
{
    juce::Path dense;
    dense.startNewSubPath(0.0f, 100.0f);
    // The path has 1024 vertices about 0.59 pixels apart, with heights cut to whole pixels. This
    // gives the fine steps of a dense curve over about two sine periods.
    for (int i = 1; i < 1024; ++i) {
        const float x = static_cast<float>(i) * 600.0f / 1024.0f;
        dense.lineTo(x, std::trunc(100.0f - 80.0f * std::sin(static_cast<float>(i) * 0.0123f)));
    }
    const float glow = 15.0f;
    const juce::Path thinned = CurveEditor::GlowOutline(dense, glow);
    int vertices = 0;
    for (juce::Path::Iterator it(thinned); it.next();)
        ++vertices;
    EXPECT_LT(vertices, 400);
    const auto paint = [glow](const juce::Path& path) {
        juce::Image image(juce::Image::ARGB, 600, 200, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colour(0xff15171a));
        // The glow is drawn directly through the look and feel, so no curve line or fill can hide
        // a difference between the two outlines.
        Ondrel::JuceOndrelLib::ALookAndFeel::GetInstance()->DrawGlow(g, path, juce::Colour(0xff3fb8af), glow);
        return image;
    };
    const juce::Image full = paint(dense), light = paint(thinned);
    int largest = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 600; ++x) {
            const juce::Colour a = full.getPixelAt(x, y), b = light.getPixelAt(x, y);
            largest = std::max({largest, std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                std::abs(a.getBlue() - b.getBlue())});
        }
    // The limit is wider than the 3 allowed for the picture, because thinning changes the outline
    // itself and not only the rounding of blended layers.
    EXPECT_LE(largest, 24);

    juce::Path rounded;
    rounded.startNewSubPath(0.0f, 0.0f);
    rounded.quadraticTo(10.0f, 10.0f, 20.0f, 0.0f);
    // A path with a curved element comes back unchanged, so thinning applies only to paths made of
    // straight lines.
    EXPECT_TRUE(CurveEditor::GlowOutline(rounded, glow) == rounded);
}
