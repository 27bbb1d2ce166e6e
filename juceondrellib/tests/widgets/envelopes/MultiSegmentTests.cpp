// The multi-segment envelope editor bound to parameters: roles by title, list positions, undo
// transactions around insertions, point counts, snapping, statuses, linked and zeroed ends,
// Edited X, the grid and the playback marker, and the loopable editor's pins.
#include "ButtonTestSupport.h"
#include "UndoTestSupport.h"

#include "threads/CSingleton.h"
#include "images/OndrelImageManager.h"
#include "Preset/manager/StubPresetManager.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "widgets/envelopes/MultiPointEnvelopeNames.h"

#include <cmath>
#include <functional>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BasicMultiPointEnvelopEditor;
using Ondrel::JuceOndrelLib::DraggablePoint;
using Ondrel::JuceOndrelLib::LoopableMultipointEnvelopEditor;

// An undo history that writes its transactions into the journal of controller calls.
class JournalUndo : public NullUndoSystem {
public:
    // The journal is held by reference, so it has to outlive this object. In the bench it lives in
    // the ButtonBench base, which is built before the member mUndo and destroyed after it.
    explicit JournalUndo(std::vector<std::string>& journal) : mJournal(journal) {}
    bool GetEnabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    // Transactions and controller writes land in one list of strings, so a test can check their
    // relative order, for example that a write falls between "begin E : Adding Point" and "end
    // merge". The second argument is not recorded.
    void BeginTransaction(const std::string& name, bool) override { mJournal.push_back("begin " + name); }
    void EndTransaction(bool merge) override { mJournal.push_back(merge ? "end merge" : "end"); }
    bool enabled = true;

private:
    std::vector<std::string>& mJournal;
};

// A base class rather than a member of the bench: bases are constructed in the order listed, so
// `presets` already exists when its address is passed to ButtonBench, and it is destroyed after
// ButtonBench.
struct PresetsHolder {
    Ondrel::StubPresetManager presets;
};

// A bench over the editor's parameters: times and levels ("T<i>", "L<i>"), curves ("C<i>"),
// then the role parameters, each with its title.
class EnvelopeBench : private PresetsHolder, public ButtonBench {
public:
    // Calls() can be used here because both bases are complete before mUndo is initialised. The
    // undo system is installed before any editor is built.
    EnvelopeBench() : ButtonBench(&presets), mUndo(Calls().gestures) { presets.SetUndoSystem(&mUndo); }

    // The list for max points m: point parameters, curves, then (title, items) extras.
    void Parameters(int maxPoints, bool levels, const std::vector<std::pair<std::string, int>>& extras = {})
    {
        // Both lists are filled in step, so an index into mTitles is also the parameter's list
        // position. Calling this again starts a new layout; it has to run before BuildEditor,
        // which writes its XML from mTitles.
        mParameters.clear();
        mTitles.clear();
        // With 0 items the parameter's item list stays empty, which is how the continuous ones are
        // made here; otherwise the items are named "0", "1" and so on.
        const auto add = [&](const std::string& name, const std::string& title, int items, float value) {
            FakeParameter parameter{name};
            for (int i = 0; i < items; ++i)
                parameter.items.push_back(std::to_string(i));
            parameter.value = value;
            mParameters.push_back(parameter);
            mTitles.emplace_back(name, title);
        };
        for (int i = 0; i < maxPoints; ++i) {
            // With levels, time i lands at position 2i and level i at 2i + 1. The last of the
            // maxPoints times starts at 1 and the others at 0, so a test that uses fewer points
            // has to set its own end time.
            add("T" + std::to_string(i), "Time " + std::to_string(i), 0, i == maxPoints - 1 ? 1.0f : 0.0f);
            if (levels)
                add("L" + std::to_string(i), "Level " + std::to_string(i), 0, 0.0f);
        }
        // Without levels, the padding takes up the other half of the point block, so the curves
        // still begin at 2 * maxPoints. For 4 points: times at 0 to 3, padding at 4 to 7, first
        // curve at 8.
        if (!levels)
            for (int i = 0; i < maxPoints; ++i)
                add("pad" + std::to_string(i), "pad " + std::to_string(i), 0, 0.0f);
        // There is one curve per segment, hence one fewer than points. With 4 points they take
        // positions 8 to 10, and the first extra follows at 11.
        for (int i = 0; i + 1 < maxPoints; ++i)
            add("C" + std::to_string(i), "Curve " + std::to_string(i), 0, 0.5f);
        // An extra's title doubles as its name, so Position() finds it by the title.
        for (const auto& [title, items] : extras)
            add(title, title, items, 0.0f);
    }
    static std::string ParamXml(const std::vector<std::pair<std::string, std::string>>& titles)
    {
        std::string xml;
        for (const auto& [name, title] : titles)
            xml += "<multiple_params param='" + name + "' title='" + title + "'/>";
        return xml;
    }
    template <class Editor = BasicMultiPointEnvelopEditor>
    Editor& BuildEditor(const std::string& attributes, const std::string& tag = "multisegment", int w = 320, int h = 160)
    {
        // A failed build throws with the bench's error text, which ends the test there instead of
        // letting it go on without an editor. Tests that expect a failure call Build directly.
        if (!Build("<" + tag + " title='E' x='0' y='0' w='" + std::to_string(w) + "' h='" + std::to_string(h) +
                   "' segment-color='FFFFFFFF' " + attributes + ">" + ParamXml(mTitles) + "</" + tag + ">"))
            throw std::runtime_error(Error());
        return Get<Editor>("E");
    }
    // The controller at list position p, to play the host.
    static FakeController& At(BasicMultiPointEnvelopEditor& editor, int position)
    {
        // The cast is to a reference, so a controller of another type throws std::bad_cast rather
        // than giving a null pointer.
        return dynamic_cast<FakeController&>(editor.GetParameterControllerAt(position));
    }
    static void HostSets(BasicMultiPointEnvelopEditor& editor, int position, float value, int index = -1)
    {
        // Value and index are both in place before the editor is told to refresh, so it sees them
        // change together. An index of -1 leaves the controller's index as it was, which suits
        // parameters without items.
        At(editor, position).SetValueFromHost(value);
        if (index >= 0)
            At(editor, position).SetIndexFromHost(index);
        editor.UpdateViewFromModel(editor.GetEntries()[static_cast<std::size_t>(position)].paramId);
    }
    // The search is by name and the first match wins. An unknown name gives -1, which HostSets and
    // At must not be given as a position.
    int Position(const std::string& name) const
    {
        for (std::size_t i = 0; i < mTitles.size(); ++i)
            if (mTitles[i].first == name)
                return static_cast<int>(i);
        return -1;
    }
    JournalUndo& Undo() { return mUndo; }
    // Public because tests that call Build themselves pass it to ParamXml.
    std::vector<std::pair<std::string, std::string>> mTitles; // (name, title)

private:
    JournalUndo mUndo;
};

// Builds a one-click event flagged as dragged, with both positions relative to `c`. Passing the
// same point twice gives a press without movement.
juce::MouseEvent Drag(juce::Component& c, float downX, float downY, float x, float y,
                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &c, &c, now, {downX, downY}, now, 1, true);
}

// Formats a write as it appears in the journal. std::to_string prints six decimals, so Set(26,
// 0.5f) is "set 26 0.500000" and values are compared to that precision.
std::string Set(int id, float value) { return "set " + std::to_string(id) + " " + std::to_string(value); }

} // namespace

TEST(MultiSegment, RolesComeFromTitlesAndPointsFromFixedPositions)
{
    // The expected role is a pointer to a member of Roles, so one loop can compare each title with
    // its own field.
    struct Case {
        std::string title;
        int BasicMultiPointEnvelopEditor::Roles::*role;
    };
    // The "Feedback Current Phase Current Phase Position" title contains the words of the phase
    // role as well. It has to be taken as the feedback segment, and the plain "Current Phase
    // Position" title as the phase, so the order or strictness of title matching matters.
    const std::vector<Case> cases = {
        {"EnvelopLastActivePointIndex", &BasicMultiPointEnvelopEditor::Roles::pointCount},
        {"Env Edited Point", &BasicMultiPointEnvelopEditor::Roles::editedPoint},
        {"Env Edited X", &BasicMultiPointEnvelopEditor::Roles::editedX},
        {"Env Edited Y", &BasicMultiPointEnvelopEditor::Roles::editedY},
        {"Feedback Current Phase Current Phase Position", &BasicMultiPointEnvelopEditor::Roles::feedbackSegment},
        {"Env Current Phase Position", &BasicMultiPointEnvelopEditor::Roles::phase},
        {"Env Bipolar", &BasicMultiPointEnvelopEditor::Roles::bipolar},
        {"Env Added Point", &BasicMultiPointEnvelopEditor::Roles::addedPoint},
        {"Env Removed Point", &BasicMultiPointEnvelopEditor::Roles::removedPoint},
        {"Env LinkFirstAndLast", &BasicMultiPointEnvelopEditor::Roles::link},
        {"Env Scale", &BasicMultiPointEnvelopEditor::Roles::scale},
    };
    EnvelopeBench bench;
    std::vector<std::pair<std::string, int>> extras;
    for (const Case& c : cases)
        extras.emplace_back(c.title, 4);
    extras.emplace_back("RandX3", 0);
    extras.emplace_back("RandY3", 0);
    bench.Parameters(4, true, extras);
    auto& editor = bench.BuildEditor("max-points='4'");
    const auto roles = editor.GetRoles();
    for (const Case& c : cases)
        EXPECT_EQ(roles.*c.role, bench.Position(c.title)) << c.title;
    // The number in a title counts from 1 while the array counts points from 0: "RandX3" belongs
    // to point 2 and is found at 2 * 2 = 4, with its Y partner at 5.
    EXPECT_EQ(editor.GetRandomParamPositions()[4], bench.Position("RandX3")); // randomness of point 2
    EXPECT_EQ(editor.GetRandomParamPositions()[5], bench.Position("RandY3"));
    EXPECT_EQ(editor.GetPointParamPositions()[4], 4); // time of point 2
    EXPECT_EQ(editor.GetPointParamPositions()[5], 5); // its level
    EXPECT_EQ(editor.GetSegmentParamPositions()[0], 8);

    EnvelopeBench flat;
    flat.Parameters(4, false);
    auto& timesOnly = flat.BuildEditor("max-points='4' without-level='1'");
    // With "without-level" the times are adjacent, so entry 2 is the time of point 2 and not of
    // point 1. The curves keep their place at 8, after twice max-points.
    EXPECT_EQ(timesOnly.GetPointParamPositions()[2], 2);
    EXPECT_EQ(timesOnly.GetSegmentParamPositions()[0], 8);
}

// The expected texts are written out as literals, so changing a shared constant fails here even if
// the editor and its callers still agree with each other.
TEST(MultiSegment, TheEditorsRegisterAndReadTheSharedNames)
{
    using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
    const Ondrel::JuceOndrelLib::MultiPointEnvelopeNames& names = Ondrel::JuceOndrelLib::kMultiPointEnvelopeNames;
    EnvelopeBench bench;
    bench.Parameters(4, true);
    BasicMultiPointEnvelopEditor& editor = bench.BuildEditor("max-points='4'");
    struct Registered {
        // A reference into the constant names object, not a copy; that object outlives the table.
        const std::string& name;
        const char* text;
        SignalType signature;
        bool slot;
    };
    const Registered registered[] = {
        {names.pointMoved, "PointMoved", e_void_int, false},
        {names.sendLastPtPosition, "SendLastPtPosition", e_void_double, false},
        {names.isFirstPointSelected, "IsFirstPointSelected", e_void_int, false},
        {names.isLastPointSelected, "IsLastPointSelected", e_void_int, false},
        {names.showRandom, "ShowRandom", e_void_int, true},
        {names.lastPtPositionAsked, "LastPtPositionAsked", e_void_void, true},
        {names.status, "Status", e_void_int_int, true},
        {names.setGridSize, "SetGridSize", e_void_double_double, true},
        {names.resetEditedPoint, "ResetEditedPoint", e_void_void, true},
        {names.setEditedPoint, "SetEditedPoint", e_void_int, true},
        {names.updatingParamBlock, "UpdatingParamBlock", e_void_int, true},
    };
    for (const Registered& r : registered) {
        EXPECT_EQ(r.name, r.text);
        // Signals and slots are looked up separately, and `slot` picks the lookup. A name
        // registered with another argument list fails on its signature.
        EXPECT_EQ(r.slot ? editor.GetSlotSignature(r.name) : editor.GetSignalSignature(r.name), r.signature) << r.text;
    }
    // This one is a parameter title, not a signal, slot or attribute, so it stands apart from both
    // tables.
    EXPECT_EQ(names.lastActivePointIndex, "EnvelopLastActivePointIndex");

    const std::pair<const std::string&, const char*> attributes[] = {
        {names.segmentColorAttribute, "segment-color"},
        {names.bipolarLineColorAttribute, "bipolar-line-color"},
        {names.segmentThicknessAttribute, "segment-thickness"},
        {names.alphaMultiplierAttribute, "alpha-multiplier"},
        {names.maxPointsAttribute, "max-points"},
        {names.minPointsAttribute, "min-points"},
        {names.maxTensionAttribute, "max-tension"},
        {names.constrainedLastPointAttribute, "constrained-last-point"},
        {names.drawAlphaAttribute, "draw-alpha"},
        {names.prettyAlphaAttribute, "pretty-alpha"},
        {names.drawGlowAttribute, "draw-glow"},
        {names.fillBottomAttribute, "fill-bottom"},
        {names.bipolarAttribute, "bipolar"},
        {names.widgetsScaleAttribute, "widgets-scale"},
        {names.setValueOnMouseUpAttribute, "set-value-on-mouse-up"},
        {names.withoutLevelAttribute, "without-level"},
        {names.usingRatesAttribute, "using-rates"},
        {names.invertedRatesAttribute, "inverted-rates"},
        {names.xRelativeAttribute, "x-relative"},
        {names.forceRelativeMoveAttribute, "force-relative-move"},
        {names.indexAttribute, "index"},
        {names.sustainPointImgAttribute, "sustain-point-img"},
        {names.hasTensionAttribute, "has-tension"},
        {names.displayColorAttribute, "display-color"},
        {names.hlColorAttribute, "hl-color"},
        {names.linkFirstLastAttribute, "link-first-last"},
        {names.zeroFirstLastAttribute, "zero-first-last"},
        {names.zeroLastYAttribute, "zero-last-y"},
        {names.invertLinkParamAttribute, "invert-link-param"},
        {names.showRandomAttribute, "show-random"},
        {names.displayFeedbackLineAttribute, "display-feedback-line"},
        {names.gridSizeAttribute, "grid-size"},
        {names.gridSizeYAttribute, "grid-size-y"},
        {names.gridColorAlphaAttribute, "grid-color-alpha"},
        {names.gridColorAlphaSnapToGridFactorAttribute, "grid-color-alpha-snap-to-grid-factor"},
        {names.gridColorAlphaQuarterLineFactorAttribute, "grid-color-alpha-quarter-line-factor"},
        {names.displayGridAttribute, "display-grid"},
        {names.magnetismAttribute, "magnetism"},
    };
    // One side of the comparison is a std::string, so the characters are compared and not the
    // pointers.
    for (const auto& [name, text] : attributes)
        EXPECT_EQ(name, text);
}

TEST(MultiSegment, BuildErrorsNameWhatIsMissing)
{
    struct Case {
        std::string attributes;
        std::vector<std::pair<std::string, int>> extras;
        std::string error;
    };
    // Grid size is required here because a "Snap To Grid" parameter is bound. "RandXa" has no
    // number after its prefix, so std::stoi throws, and the function's name in the exception text
    // is what the case looks for.
    const std::vector<Case> cases = {
        {"", {}, "Attribute (max-points) required not defined"},
        {"max-points='1'", {}, "BasicMultiPointEnvelopEditor needs at least 2 points"},
        {"max-points='4'", {{"Snap To Grid", 2}}, "Attribute (grid-size) required not defined"},
        {"max-points='4'", {{"RandXa", 0}}, "stoi"},
    };
    for (const Case& c : cases) {
        EnvelopeBench bench;
        bench.Parameters(4, true, c.extras);
        // Build is called directly since BuildEditor would throw on the failure that is expected
        // here.
        EXPECT_FALSE(bench.Build("<multisegment title='E' x='0' y='0' w='100' h='50' segment-color='FFFFFFFF' " +
                                 c.attributes + ">" + EnvelopeBench::ParamXml(bench.mTitles) + "</multisegment>"));
        // A substring search, because the reported error may carry more text around the message.
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
    EnvelopeBench bench;
    bench.Parameters(4, true);
    // The loop above supplies the segment colour in its fixed part, so leaving it out needs a
    // build of its own.
    EXPECT_FALSE(bench.Build("<multisegment title='E' x='0' y='0' w='100' h='50' max-points='4'>" +
                             EnvelopeBench::ParamXml(bench.mTitles) + "</multisegment>"));
    EXPECT_NE(bench.Error().find("Attribute (segment-color) required not defined"), std::string::npos) << bench.Error();
}

TEST(MultiSegment, InsertingAPointIsOneUndoStepWithEveryWrite)
{
    EnvelopeBench bench;
    // With 9 points the times and levels take positions 0 to 17, the curves 18 to 25, and the
    // three extras 26, 27 and 28.
    bench.Parameters(9, true, {{"EnvelopLastActivePointIndex", 9}, {"Env Added Point", 9}, {"Env Removed Point", 9}});
    auto& editor = bench.BuildEditor("max-points='9'");
    // The model holds 4 points (step 3): times 0, 0.25, 0.5, 1.
    const int count = bench.Position("EnvelopLastActivePointIndex");
    EnvelopeBench::HostSets(editor, 2, 0.25f);
    EnvelopeBench::HostSets(editor, 4, 0.5f);
    EnvelopeBench::HostSets(editor, 6, 1.0f);
    // The parameter holds the index of the last active point, not the number of points: index 3 of
    // the 9 items is 3 / 8 as a value and means 4 points.
    EnvelopeBench::HostSets(editor, count, 3.0f / 8.0f, 3);
    ASSERT_EQ(editor.GetPointCount(), 4);

    // The setup is dropped from the journal, so its first entry comes from the click below.
    bench.Calls().gestures.clear();
    const float x = 0.375f * static_cast<float>(editor.getWidth()); // between points 1 and 2
    editor.mouseDown(Drag(editor, x, 80.0f, x, 80.0f));
    // The press alone inserts the point and closes the transaction; the checks up to "end merge"
    // run before the button is released.
    ASSERT_EQ(editor.GetPointCount(), 5);
    const auto& journal = bench.Calls().gestures;
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal.front(), "begin E : Adding Point");
    // The new point has index 2, but it is reported counted from 1: step 3 of 8, or 0.375. The
    // removed point below is reported in the same way.
    EXPECT_EQ(journal[1], Set(bench.Position("Env Added Point"), 3.0f / 8.0f));
    // Five points make the last active index 4, hence 4 / 8. This write comes after the added
    // point and before the curves and times.
    EXPECT_EQ(journal[2], Set(count, 4.0f / 8.0f));
    EXPECT_EQ(journal[3], Set(18 + 1, editor.GetStoredCurve(1))); // the curve of segment 1
    EXPECT_EQ(journal.back(), "end merge");
    // Every point from index 2 on was written inside the transaction.
    for (int i = 2; i < 5; ++i)
        EXPECT_NE(std::find(journal.begin(), journal.end(), Set(2 * i, editor.GetStoredTime(i))), journal.end()) << i;
    editor.mouseUp(Drag(editor, x, 80.0f, x, 80.0f));

    // Removing: its own transaction; without an enabled undo system no transaction at all.
    bench.Calls().gestures.clear();
    // A right-button event makes press and release on a point remove it. The point handlers are
    // called directly, so the event's coordinates are left at zero.
    const auto popup = Drag(editor, 0, 0, 0, 0, juce::ModifierKeys::rightButtonModifier);
    editor.OnPointPressed(&editor.GetPoint(2), 2, {}, popup);
    editor.OnPointReleased(&editor.GetPoint(2), 2, {}, popup);
    EXPECT_EQ(bench.Calls().gestures.front(), "begin E : Removing Point");
    EXPECT_EQ(bench.Calls().gestures[1], Set(bench.Position("Env Removed Point"), 3.0f / 8.0f));
    // Disabling undo must drop the transaction but not the writes. The removal left 4 points, so
    // the same click can insert one again.
    bench.Undo().enabled = false;
    bench.Calls().gestures.clear();
    editor.mouseDown(Drag(editor, x, 80.0f, x, 80.0f));
    // rfind with start position 0 can match at the beginning only, so this tests for the prefix
    // "set".
    EXPECT_EQ(bench.Calls().gestures.front().rfind("set", 0), 0u);
    EXPECT_EQ(std::count(bench.Calls().gestures.begin(), bench.Calls().gestures.end(), "end merge"), 0);
}

TEST(MultiSegment, SnappingPullsDragsOntoTheGrid)
{
    EnvelopeBench bench;
    bench.Parameters(4, true, {{"Snap To Grid", 2}, {"EnvelopLastActivePointIndex", 4}});
    auto& editor = bench.BuildEditor("max-points='4' grid-size='8' magnetism='0.7'");
    EnvelopeBench::HostSets(editor, bench.Position("EnvelopLastActivePointIndex"), 1.0f, 3);
    // Point 2 goes to 0.75 to leave point 1 room to move on both sides of 0.5.
    EnvelopeBench::HostSets(editor, 4, 0.75f);
    EXPECT_FLOAT_EQ(editor.GetMagnetism(), 0.2f); // 0.7 is refused
    EnvelopeBench::HostSets(editor, bench.Position("Snap To Grid"), 1.0f);
    ASSERT_TRUE(editor.IsSnapOn());
    const int w = editor.getWidth();
    // Eight cells put a line at 0.5 and make a cell 0.125 wide. At a width of 320 the drag ends on
    // pixel 166, time 0.519, about 0.15 of a cell from the line, and is pulled onto it.
    editor.OnPointDragged(&editor.GetPoint(1), 1, {static_cast<int>(0.52f * static_cast<float>(w)), 60}, Drag(editor, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(editor.GetStoredTime(1), 0.5f);
    editor.OnPointDragged(&editor.GetPoint(1), 1, {static_cast<int>(0.55f * static_cast<float>(w)), 60}, Drag(editor, 0, 0, 0, 0));
    // At 0.55 the point is 0.4 of a cell from the line and stays where it was dropped. The
    // tolerance allows for drag positions being whole pixels.
    EXPECT_NEAR(editor.GetStoredTime(1), 0.55f, 0.005f);

    // A larger slot value gives a coarser grid: 0 gives 128 cells, 0.5 gives 64 and 1 gives 32, in
    // place of the 8 from the attribute.
    for (const auto& [value, cells] : {std::pair{0.0, 128}, std::pair{0.5, 64}, std::pair{1.0, 32}}) {
        CallSlot<void(double, double)>(editor, "SetGridSize", value, 0.0);
        EXPECT_EQ(editor.GetGridX(), cells) << value;
    }
}

TEST(MultiSegment, StatusesReachTheirEditorAndSetTheLook)
{
    EnvelopeBench bench;
    bench.Parameters(4, true);
    // Both editors bind the same parameters and differ by "index", which is what status messages
    // are matched against. The three colours of A are all different, so the colour in use shows
    // which attribute was applied.
    bench.Build("<multisegment title='A' x='0' y='0' w='200' h='100' segment-color='FFFF0000' hl-color='FF00FF00' "
                "display-color='FF0000FF' alpha-multiplier='2' max-points='4' index='1'>" +
                EnvelopeBench::ParamXml(bench.mTitles) +
                "</multisegment><multisegment title='B' x='0' y='0' w='200' h='100' segment-color='FFFFFF00' "
                "max-points='4' index='2'>" +
                EnvelopeBench::ParamXml(bench.mTitles) + "</multisegment>");
    auto& a = bench.Get<BasicMultiPointEnvelopEditor>("A");
    auto& b = bench.Get<BasicMultiPointEnvelopEditor>("B");
    // The slot counts editors from 0 while the attribute counts from 1. B has index 2, so a
    // message for editor 0 must leave it at status 3.
    CallSlot<void(int, int)>(b, "Status", 0, 0); // editor 0 is "A" (index 1)
    EXPECT_EQ(b.GetStatus(), 3);
    CallSlot<void(int, int)>(a, "Status", 0, 0);
    EXPECT_EQ(a.GetStatus(), 0);
    // Both flags start as true, so the false checked below has to come from the call.
    bool clicks = true;
    bool childClicks = true;
    a.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);
    EXPECT_FALSE(a.GetPoint(0).isVisible());
    // The highlight colour with its alpha replaced: 0x33 is 51 of 255, or 0.2.
    EXPECT_EQ(a.GetSegmentColour(), juce::Colour(0x3300FF00));
    EXPECT_FALSE(a.IsDrawingAlpha());
    // JUCE paints children in index order, so the lower index puts A beneath B.
    EXPECT_LT(bench.Root().getIndexOfChildComponent(&a), bench.Root().getIndexOfChildComponent(&b));
    a.SetStatus(1);
    EXPECT_EQ(a.GetSegmentColour(), juce::Colour(0xFF0000FF));
    // Twice the 0.2 that status 3 gives below, on an editor whose "alpha-multiplier" is 2.
    EXPECT_FLOAT_EQ(a.GetFillAlpha(), 0.4f);
    // Going back to status 3 has to undo all that status 0 took away: mouse clicks, visible points
    // and the segment colour.
    a.SetStatus(3);
    a.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_TRUE(clicks);
    EXPECT_TRUE(a.IsEditable());
    EXPECT_TRUE(a.IsDrawingGlow());
    EXPECT_EQ(a.GetSegmentColour(), juce::Colour(0xFFFF0000));
    EXPECT_FLOAT_EQ(a.GetFillAlpha(), 0.2f);
    EXPECT_TRUE(a.GetPoint(0).isVisible());
}

TEST(MultiSegment, ZeroedAndLinkedEndsFollowEachOther)
{
    {
        EnvelopeBench bench;
        bench.Parameters(4, true, {{"Env Bipolar", 2}, {"Env Edited Y", 0}});
        auto& editor = bench.BuildEditor("max-points='4' zero-first-last='1'");
        bench.Root().setVisible(true);
        // The centre is copied before the drag, because a zeroed end point must stay put even
        // though the drag handler is called for it.
        const juce::Point<int> before(editor.GetPoint(0).getBounds().getCentre());
        editor.OnPointDragged(&editor.GetPoint(0), 0, {50, 10}, Drag(editor, 0, 0, 0, 0));
        EXPECT_EQ(editor.GetPoint(0).getBounds().getCentre(), before);
        // In bipolar mode the zero line is at half height, so both zeroed ends move from level 0
        // to 0.5. Position 1 is the level of point 0, which shows that the parameter is written as
        // well as the stored value.
        EnvelopeBench::HostSets(editor, bench.Position("Env Bipolar"), 1.0f);
        EXPECT_FLOAT_EQ(editor.GetStoredLevel(0), 0.5f);
        EXPECT_FLOAT_EQ(editor.GetStoredLevel(editor.GetPointCount() - 1), 0.5f);
        EXPECT_FLOAT_EQ(EnvelopeBench::At(editor, 1).GetValue(), 0.5f);
    }
    // With "invert-link-param" a parameter value of 0 means linked, so the host sends the opposite
    // value and the editor must end up linked in both rounds.
    for (const bool inverted : {false, true}) {
        EnvelopeBench bench;
        bench.Parameters(4, true, {{"Env LinkFirstAndLast", 2}});
        auto& editor = bench.BuildEditor(std::string("max-points='4' constrained-last-point='0'") +
                                         (inverted ? " invert-link-param='1'" : ""));
        EnvelopeBench::HostSets(editor, bench.Position("Env LinkFirstAndLast"), inverted ? 0.0f : 1.0f);
        ASSERT_TRUE(editor.IsLinkFirstLast()) << inverted;
        editor.OnPointDragged(&editor.GetPoint(0), 0, {0, 40}, Drag(editor, 0, 0, 0, 0));
        const int last = editor.GetPointCount() - 1;
        EXPECT_FLOAT_EQ(editor.GetStoredLevel(last), editor.GetStoredLevel(0));
        // The level of point i is at 2i + 1, so a last index of 1 would be position 3. The linked
        // end has to reach its controller too, not just the editor's stored level.
        EXPECT_FLOAT_EQ(EnvelopeBench::At(editor, 2 * last + 1).GetValue(), editor.GetStoredLevel(0));
    }
}

TEST(MultiSegment, EditedXIsLimitedToTheNeighboursAfterEchoingTheTime)
{
    EnvelopeBench bench;
    bench.Parameters(4, true, {{"EnvelopLastActivePointIndex", 4}, {"Env Edited X", 0}});
    auto& editor = bench.BuildEditor("max-points='4'");
    // In JUCE a component counts as showing only if it is visible and its top-level parent is on
    // the desktop, so both calls are needed for that state. The root is taken off the desktop
    // again at the end.
    bench.Root().addToDesktop(0);
    bench.Root().setVisible(true);
    EnvelopeBench::HostSets(editor, 2, 0.3f);
    EnvelopeBench::HostSets(editor, 4, 0.6f);
    EnvelopeBench::HostSets(editor, bench.Position("EnvelopLastActivePointIndex"), 1.0f, 3);
    ASSERT_EQ(editor.GetPointCount(), 4);
    // "Env Edited X" carries no point index; it acts on the selected point, so the selection must
    // come first.
    editor.SelectPoint(1, false);
    bench.Calls().gestures.clear();
    const int editedX = bench.Position("Env Edited X");
    // The host asks for 0.9, beyond point 2 at 0.6. The first write hands back the old time of 0.3
    // on the same parameter, and the stored time then stops at 0.6.
    EnvelopeBench::HostSets(editor, editedX, 0.9f);
    ASSERT_FALSE(bench.Calls().gestures.empty());
    EXPECT_EQ(bench.Calls().gestures.front(), Set(editedX, 0.3f)); // the unchanged time first
    EXPECT_FLOAT_EQ(editor.GetStoredTime(1), 0.6f);                // then limited to the next point
    bench.Root().removeFromDesktop();
}

TEST(MultiSegment, GridLinesAndThePlaybackMarker)
{
    EnvelopeBench bench;
    bench.Parameters(4, true, {{"Snap To Grid", 2}, {"Feedback Current Phase", 4}, {"Current Phase Position", 0}});
    auto& editor = bench.BuildEditor("max-points='4' grid-size='8' bg-color='FFFFFFFF' draw-alpha='0'", "multisegment", 320, 160);
    // The image starts fully transparent, so an alpha value read from it comes from what
    // PaintContent draws.
    juce::Image image(juce::Image::ARGB, 320, 160, true);
    {
        juce::Graphics g(image);
        editor.PaintContent(g);
    }
    // Eight cells over 320 pixels put the grid lines at multiples of 40, so x = 40 is the first
    // line and x = 160 the middle one.
    const auto alphaAt = [&](int x) { return image.getPixelAt(x, 150).getAlpha(); };
    const int base = alphaAt(40);
    // 0.08 * 255 is 20.4, so an ordinary line has alpha 20. The middle line is 2.8 times as
    // strong, which gives 56.
    EXPECT_EQ(base, juce::roundToInt(0.08f * 255.0f));
    EXPECT_EQ(alphaAt(160), juce::roundToInt(2.8f * static_cast<float>(base))); // the fourth of eight
    // The pixel beside the line stays empty, so the line falls on a whole pixel and is not blurred
    // over two.
    EXPECT_EQ(alphaAt(39), 0);

    const int segment = bench.Position("Feedback Current Phase");
    const int phase = bench.Position("Current Phase Position");
    EnvelopeBench::HostSets(editor, 2, 0.5f);
    EXPECT_TRUE(editor.FeedbackMarkerBounds().isEmpty()); // segment 0: no marker
    // The feedback segment counts from 1: step 1 is the stretch from point 0 to point 1. Phase 0
    // therefore puts the marker on point 0, and phase 1 puts it on point 1.
    EnvelopeBench::HostSets(editor, segment, 1.0f / 3.0f, 1);
    EnvelopeBench::HostSets(editor, phase, 0.0f);
    const auto centre = [&] { return editor.FeedbackMarkerBounds().getCentre(); };
    EXPECT_NEAR(centre().x, static_cast<float>(editor.GetPoint(0).getBounds().getCentreX()), 1.0f);
    EnvelopeBench::HostSets(editor, phase, 1.0f);
    const juce::Rectangle<int> end = editor.GetPoint(1).getBounds();
    EXPECT_NEAR(centre().x, static_cast<float>(end.getX() + end.getWidth() / 2), 1.0f);
    EXPECT_NEAR(centre().y, static_cast<float>(end.getY() + end.getWidth() / 2), 1.0f);
    EnvelopeBench::HostSets(editor, segment, 1.0f, 3); // not below the point count of 2
    EXPECT_TRUE(editor.FeedbackMarkerBounds().isEmpty());
}

// --- the loopable editor -------------------------------------------------------------------------------------

namespace {

using Ondrel::JuceOndrelLib::LooperPin;

// Four points at 0, 1/3, 2/3, 1 with the loop from 0 to 2.
struct LoopBench {
    // The bench owns the built editor; the pointer below is valid for as long as the bench lives.
    EnvelopeBench bench;
    LoopableMultipointEnvelopEditor* editor = nullptr;
    // `prepare` runs on the bench before the build (resources, constants).
    explicit LoopBench(const std::string& attributes = "", bool shown = true,
                       const std::function<void(EnvelopeBench&)>& prepare = {})
    {
        // Six points fill positions 0 to 16 with times, levels and curves, so the four extras sit
        // at 17 to 20. Their six items make a point index i the value i / 5.
        bench.Parameters(6, true, {{"EnvelopLastActivePointIndex", 6}, {"Env Loop Start", 6}, {"Env Sustain Point", 6},
                                   {"Env Display Sust Point", 2}});
        // Runs after the parameters are set and before the editor is built, so the build can
        // already find the files and constants it adds.
        if (prepare)
            prepare(bench);
        editor = &bench.BuildEditor<LoopableMultipointEnvelopEditor>("max-points='6' " + attributes,
                                                                     "loopablemultisegment", 300, 150);
        // The count first: this editor appends new points at its last point until their times arrive.
        HostSets(Position("EnvelopLastActivePointIndex"), 3.0f / 5.0f, 3);
        HostSets(2, 1.0f / 3.0f);
        HostSets(4, 2.0f / 3.0f);
        // Only the sixth time starts at 1, so the fourth point needs its end time set here.
        HostSets(6, 1.0f);
        HostSets(Position("Env Display Sust Point"), shown ? 1.0f : 0.0f);
        // The sustain point is also the end of the loop. It is set after the count, when index 2
        // is already an inner point of the four; the loop start stays at its initial 0.
        HostSets(Position("Env Sustain Point"), 2.0f / 5.0f, 2);
        bench.Calls().gestures.clear();
    }
    int Position(const std::string& name) const { return bench.Position(name); }
    void HostSets(int position, float value, int index = -1) { EnvelopeBench::HostSets(*editor, position, value, index); }
    // Reads the controller's value, so tests can check what was written to the parameter
    // separately from the index the editor holds.
    float Value(const std::string& name) { return EnvelopeBench::At(*editor, Position(name)).GetValue(); }
    void DragPin(LooperPin& pin, int pointIndex)
    {
        const juce::Rectangle<int> point = editor->GetPoint(pointIndex).getBounds();
        // The distance from the pin's left edge to the centre of the point, since event positions
        // are relative to the pin. A pin at 20 and a point 10 wide at 100 give 105 - 20 = 85.
        const float dx = static_cast<float>(point.getX() + point.getWidth() / 2 - pin.getX());
        pin.mouseDown(Drag(pin, 0.0f, 0.0f, 0.0f, 0.0f));
        pin.mouseDrag(Drag(pin, 0.0f, 0.0f, dx, 0.0f));
        // The release is part of the helper because a pin still held would keep the other one from
        // moving.
        pin.mouseUp(Drag(pin, 0.0f, 0.0f, dx, 0.0f));
    }
};

} // namespace

TEST(LoopableMultiSegment, PinsStayInsideTheLoopRules)
{
    struct Case {
        std::string attributes;
        int start;       // where the start pin lands when dragged onto point 3
        int endOnLast;   // where the end pin lands when dragged onto the last point
    };
    // With the end at 2, the start may go no further than 1, or 2 if an empty loop is allowed. The
    // last of the four points has index 3, so the end stops at 2 unless "loop-on-last-point" is
    // set.
    for (const Case& c : {Case{"", 1, 2}, Case{"support-empty-loop='1' loop-on-last-point='1'", 2, 3}}) {
        LoopBench loop(c.attributes);
        ASSERT_EQ(loop.editor->GetLoopEndIndex(), 2) << c.attributes;
        EXPECT_EQ(loop.editor->GetStartPin().getName(), "EStartPin");
        EXPECT_EQ(loop.editor->GetEndPin().getName(), "EEndPin");
        // The start pin is dragged first, while the loop end is still at 2 and sets its limit.
        loop.DragPin(loop.editor->GetStartPin(), 3);
        EXPECT_EQ(loop.editor->GetLoopStartIndex(), c.start) << c.attributes;
        EXPECT_FLOAT_EQ(loop.Value("Env Loop Start"), static_cast<float>(c.start) / 5.0f);
        loop.DragPin(loop.editor->GetEndPin(), 3);
        EXPECT_EQ(loop.editor->GetLoopEndIndex(), c.endOnLast) << c.attributes;
    }
    // A second pin pressed during a drag does not move.
    LoopBench loop;
    LooperPin& start = loop.editor->GetStartPin();
    LooperPin& end = loop.editor->GetEndPin();
    start.mouseDown(Drag(start, 0, 0, 0, 0));
    end.mouseDown(Drag(end, 0, 0, 0, 0));
    // 200 of the 300 pixels would be far enough to reach other points, so an unchanged end index
    // means the drag was ignored.
    end.mouseDrag(Drag(end, 0, 0, 200, 0));
    EXPECT_EQ(loop.editor->GetLoopEndIndex(), 2);
    start.mouseUp(Drag(start, 0, 0, 0, 0));
}

TEST(LoopableMultiSegment, InsertionsAndRemovalsKeepThePinsOnTheirPoints)
{
    LoopBench loop;
    LoopableMultipointEnvelopEditor& editor = *loop.editor;
    // Pin 0 is the start pin. Calling the handlers directly puts the loop at 1 to 2, which leaves
    // room for an insertion before both pins.
    editor.OnLooperPinPressed(0);
    editor.OnLooperPinDragged(0, {editor.GetPoint(1).getBounds().getCentreX(), 0});
    editor.OnLooperPinReleased(0);
    ASSERT_EQ(editor.GetLoopStartIndex(), 1);
    // A point inserted before the start moves both pins up.
    const float x = 0.1f * static_cast<float>(editor.getWidth());
    // x is 30 of 300 pixels, between point 0 and the one at 1/3, so the new point takes index 1.
    // The points that carried the pins move from 1 and 2 to 2 and 3.
    editor.mouseDown(Drag(editor, x, 60.0f, x, 60.0f));
    editor.mouseUp(Drag(editor, x, 60.0f, x, 60.0f));
    EXPECT_EQ(editor.GetLoopStartIndex(), 2);
    EXPECT_EQ(editor.GetLoopEndIndex(), 3);
    // The pins moving on screen is not enough: the parameter must follow from 2 / 5 to 3 / 5, or
    // the host would keep the old sustain point.
    EXPECT_FLOAT_EQ(loop.Value("Env Sustain Point"), 3.0f / 5.0f);
    // Removing it brings both back.
    const auto popup = Drag(editor, 0, 0, 0, 0, juce::ModifierKeys::rightButtonModifier);
    editor.OnPointPressed(&editor.GetPoint(1), 1, {}, popup);
    editor.OnPointReleased(&editor.GetPoint(1), 1, {}, popup);
    EXPECT_EQ(editor.GetLoopStartIndex(), 1);
    EXPECT_EQ(editor.GetLoopEndIndex(), 2);
    EXPECT_FLOAT_EQ(loop.Value("Env Loop Start"), 1.0f / 5.0f);
    EXPECT_FLOAT_EQ(loop.Value("Env Sustain Point"), 2.0f / 5.0f);
}

TEST(LoopableMultiSegment, HiddenLoopShowsTheSustainPointAndCorrectsIt)
{
    LoopBench hidden("", false);
    LoopableMultipointEnvelopEditor& editor = *hidden.editor;
    EXPECT_FALSE(editor.GetStartPin().isVisible());
    // Without the pins, the display image is what marks the sustain point, so exactly point 2 may
    // have it.
    for (int i = 0; i < editor.GetPointCount(); ++i)
        EXPECT_EQ(editor.GetPoint(i).GetLook().displayImage, i == 2) << i;
    // While the loop is hidden, a double click makes the clicked point the sustain point. The mark
    // has to leave the old point, and the parameter becomes 1 / 5.
    editor.OnPointDoubleClicked(&editor.GetPoint(1), 1, Drag(editor, 0, 0, 0, 0));
    EXPECT_EQ(editor.GetLoopEndIndex(), 1);
    EXPECT_TRUE(editor.GetPoint(1).GetLook().displayImage);
    EXPECT_FALSE(editor.GetPoint(2).GetLook().displayImage);
    EXPECT_FLOAT_EQ(hidden.Value("Env Sustain Point"), 1.0f / 5.0f);
    // The last point as sustain point is refused without "loop-on-last-point": the one before is written back.
    hidden.HostSets(hidden.Position("Env Sustain Point"), 3.0f / 5.0f, 3);
    EXPECT_EQ(editor.GetLoopEndIndex(), 2);
    EXPECT_FLOAT_EQ(hidden.Value("Env Sustain Point"), 2.0f / 5.0f);

    // Shown: a double click does nothing; an index beyond the range is corrected and logged.
    LoopBench shown;
    // Created after the bench, so messages logged while building are not counted.
    GuiLogRecorder log;
    shown.editor->OnPointDoubleClicked(&shown.editor->GetPoint(1), 1, Drag(*shown.editor, 0, 0, 0, 0));
    EXPECT_EQ(shown.editor->GetLoopEndIndex(), 2);
    // Index 5 exists in the parameter but not among the four points. The editor falls back to 2,
    // the last index allowed without "loop-on-last-point", and writes 2 / 5 back.
    shown.HostSets(shown.Position("Env Sustain Point"), 1.0f, 5);
    EXPECT_EQ(shown.editor->GetLoopEndIndex(), 2);
    EXPECT_FLOAT_EQ(shown.Value("Env Sustain Point"), 2.0f / 5.0f);
    EXPECT_EQ(log.CountGui("warning", "[MSEG] Pt 2"), 1u);
}

TEST(LoopableMultiSegment, TheSustainPointShowsTheSustainImageWithItsConstantExpanded)
{
    // The image manager is shared by the whole process. Dropping it here and again at the end
    // keeps this test's image files apart from those of other tests.
    CSingleton<Ondrel::JuceOndrelLib::OndrelImageManager>::DestroyInstance();
    const auto images = [](bool constant) {
        // `constant` is captured by value because the inner lambda is called after the outer one
        // has returned.
        return [constant](EnvelopeBench& bench) {
            bench.Resources().Write("dot.png", EncodePng(8, 8, juce::Colour(0xff00ff00)));
            bench.Resources().Write("sustain.png", EncodePng(8, 8, juce::Colour(0xffff0000)));
            if (constant)
                bench.Shared().mStringConstants["SUSTAIN"] = "sustain.png";
        };
    };
    // Compares the end of the path, since the resource folder in front of the file name varies.
    // The size is tested first, as the unsigned subtraction would wrap around for a path shorter
    // than the name.
    const auto shows = [](const DraggablePoint& point, const std::string& file) {
        const std::string path = point.GetImagePathForKey("bg-image");
        return path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
    };
    {
        // The attribute names a constant, so the ending "sustain.png" can only come out if
        // "${SUSTAIN}" was expanded before the image was assigned.
        LoopBench hidden("pt-img='dot.png' sustain-point-img='${SUSTAIN}'", false, images(true));
        LoopableMultipointEnvelopEditor& editor = *hidden.editor;
        ASSERT_TRUE(editor.GetPoint(2).GetLook().displayImage);
        EXPECT_TRUE(shows(editor.GetPoint(2), "sustain.png")) << editor.GetPoint(2).GetImagePathForKey("bg-image");
        EXPECT_TRUE(shows(editor.GetPoint(1), "dot.png")) << editor.GetPoint(1).GetImagePathForKey("bg-image");
        // The sustain point moves: the image follows it.
        editor.OnPointDoubleClicked(&editor.GetPoint(1), 1, Drag(editor, 0, 0, 0, 0));
        // Both points are checked, because the old sustain point must get the ordinary image back
        // as well.
        EXPECT_TRUE(shows(editor.GetPoint(1), "sustain.png"));
        EXPECT_TRUE(shows(editor.GetPoint(2), "dot.png"));
    }
    {
        // Without it the sustain point shows the points' own image.
        LoopBench plain("pt-img='dot.png'", false, images(false));
        EXPECT_TRUE(shows(plain.editor->GetPoint(2), "dot.png"));
    }
    CSingleton<Ondrel::JuceOndrelLib::OndrelImageManager>::DestroyInstance();
}
