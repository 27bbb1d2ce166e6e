// The keyboard selector "keyboardselector": notes and values, the key layout,
// zone, fade and root edits by mouse, its signals and slots, the real
// keyboard whose keys are parameters, its build errors and its painting
// (sampled from the painted image).
#include "NotifyingBench.h"

#include "widgets/keyboards/KeyboardSelector.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::KeyboardSelector;

// These four must stay equal to the colour attributes written in BuildSelector. They differ from
// one another, so one sampled pixel tells both the kind of key and whether it is drawn as active.
constexpr juce::uint32 kWhiteOff = 0xFFFFFFFF, kWhiteOn = 0xFF0000FF, kBlackOff = 0xFF000000, kBlackOn = 0xFF00FF00;

// Parameters P0 FirstNote, P1 LastNote, P2 RootNote, P3 LowFading, P4 HighFading, P5... the keys.
class SelectorBench : public NotifyingBench {
public:
    SelectorBench() : NotifyingBench(140, 1000, 300) {}
    // roles: the role names bound, in order (NotePressed to P5).
    bool BuildSelector(const std::vector<std::string>& roles, const std::string& attributes, int width = 360,
                       int height = 100)
    {
        // A role's place in this list is its parameter number, whatever order the caller names the
        // roles in: "HighFading" is at index 4 and binds to P4. NotePressed stands last because
        // the keys' own parameters run on from P5.
        static const std::vector<std::string> order{"FirstNote", "LastNote", "RootNote", "LowFading", "HighFading",
                                                    "NotePressed"};
        std::string params;
        for (const std::string& role : roles) {
            // A name that is not in the list yields the list's size, 6, and so binds to P6 without
            // any complaint here; role names have to be spelled as above.
            const auto index = std::find(order.begin(), order.end(), role) - order.begin();
            params += "<multiple_params title='" + role + "' param='P" + std::to_string(index) + "'/>";
        }
        // The caller's attributes join the fixed colours in the same opening tag, so they must not
        // repeat title, position, size or one of the four colours. The key count is left to the
        // caller, which lets the error table leave it out.
        return Build("<keyboardselector title='ks' x='0' y='0' w='" + std::to_string(width) + "' h='" +
                     std::to_string(height) + "' white-inactive='FFFFFFFF' white-active='FF0000FF' "
                     "black-inactive='FF000000' black-active='FF00FF00' " +
                     attributes + ">" + params + "</keyboardselector>");
    }
    KeyboardSelector& Ks() { return Get<KeyboardSelector>("ks"); }
    // A parameter set from elsewhere, told to the widget.
    void FromHost(int id, float value)
    {
        // The value has to be in the controller before the widget is told, because the
        // notification carries just the parameter id and not the value.
        Controller(Ks(), id).SetValueFromHost(value);
        Ks().UpdateViewFromModel(static_cast<DUI::ParamId>(id));
    }
    // Both edges set from elsewhere, then told (no write of the widget's own).
    void SetZone(int low, int high)
    {
        // Both controllers hold the new zone before the widget hears of either edge. Told one at a
        // time, a low edge above the old high edge would make the widget push the other edge and
        // write to it, as EdgeEditsKeepTheZoneOrdered shows, and that write would end up in the
        // recorded ones.
        Controller(Ks(), 0).SetValueFromHost(static_cast<float>(low) / 127.0f);
        Controller(Ks(), 1).SetValueFromHost(static_cast<float>(high) / 127.0f);
        Ks().UpdateViewFromModel(0);
        Ks().UpdateViewFromModel(1);
    }
    // A point on a note's key that no other key shares along x (the pointer reads only x).
    juce::Point<float> On(int note)
    {
        const auto& k = Ks().GetKeyRect(note);
        int left = k.getX(), right = k.getRight();
        // A white key is partly covered by its black neighbours, so its free span runs from the
        // right edge of the one below to the left edge of the one above. In the 360 pixel layout
        // note 38 spans 9 to 19, its neighbours end at 13 and start at 17, and the point lands on
        // x 15. The tests on 0 and 127 keep the neighbour within the notes.
        if (KeyboardSelector::IsWhite(note)) {
            if (note > 0 && !KeyboardSelector::IsWhite(note - 1))
                left = Ks().GetKeyRect(note - 1).getRight();
            if (note < 127 && !KeyboardSelector::IsWhite(note + 1))
                right = Ks().GetKeyRect(note + 1).getX();
        }
        // Dividing as float keeps the half pixel of an odd sum. The y is 5 pixels above the bottom
        // edge, well away from the strip at the top where the fade points are grabbed.
        return {static_cast<float>(left + right) / 2.0f, static_cast<float>(Ks().getHeight() - 5)};
    }
    juce::MouseEvent At(juce::Point<float> p) { return EventAt(Ks(), p.x, p.y); }
};

TEST(KeyboardSelector, NotesAndValuesTable)
{
    // A value of 0.5 is 63.5 / 127, halfway between two notes, and goes to the upper one. Values
    // outside 0 to 1 are held at the first or last note.
    const struct {
        float value;
        int note;
    } cases[] = {{1.0f, 127}, {0.5f, 64}, {0.0f, 0}, {-0.2f, 0}, {1.5f, 127}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyboardSelector::NoteOfValue(c.value), c.note) << c.value;
    // All 128 notes are tried because a float error in a single division would be enough to land
    // on the note below. The second check uses the plain note / 127 scale, in which the other
    // tests send their values.
    for (int note = 0; note < 128; ++note) {
        EXPECT_EQ(KeyboardSelector::NoteOfValue(KeyboardSelector::ValueOfNote(note)), note);
        EXPECT_EQ(KeyboardSelector::NoteOfValue(static_cast<float>(note) / 127.0f), note);
    }
    // The second argument is a number of keys, not a last note. 61 keys from 36 are five octaves
    // of 7 white keys and the closing C, 36 in all; 128 keys are ten octaves, 70, and the 5 white
    // keys from 120 to 127.
    EXPECT_EQ(KeyboardSelector::CountWhiteKeys(36, 61), 36);
    EXPECT_EQ(KeyboardSelector::CountWhiteKeys(0, 128), 75);
}

TEST(KeyboardSelector, LaysOutPianoAndConstantKeys)
{
    SelectorBench bench;
    // With the two fading parameters bound the keys are 80 of the 100 pixels high. The
    // constant-spaced selector further down binds none, and its keys have the full 100.
    ASSERT_TRUE(bench.BuildSelector({"LowFading", "HighFading"}, "first-key='36' nb-keys='61'")) << bench.Error();
    KeyboardSelector& ks = bench.Ks();
    // 36 white keys over 360 pixels: 10 each. Black keys are trunc(0.7f x 10) = 6 pixels wide around 0.95,
    // 2.05, 3.9, 5.0 and 6.1 white widths (floor of the left edge, ceiling of the right one).
    EXPECT_EQ(ks.GetKeyRect(36), juce::Rectangle<int>(0, 0, 9, 80)) << "the keys take the lower 80 %";
    // White keys start one pixel before their multiple of 10: the second starts at 9, the first is
    // cut to 9 pixels at the left border, and the 36th ends at 359 instead of 360.
    EXPECT_EQ(ks.GetKeyRect(38), juce::Rectangle<int>(9, 0, 10, 80));
    const int blackNotes[] = {37, 39, 42, 44, 46};
    // Worked for note 37: the centre is 9.5 and half the width 3, so the key goes from 6.5 to
    // 12.5, which widens to 6 and 13 and gives 7 pixels. Note 42 is centred on 39, falls on whole
    // pixels and stays 6 wide. The height is half that of a white key.
    const juce::Rectangle<int> blackKeys[] = {{6, 0, 7, 40}, {17, 0, 7, 40}, {36, 0, 6, 40}, {47, 0, 6, 40},
                                              {58, 0, 6, 40}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ks.GetKeyRect(blackNotes[i]), blackKeys[i]) << blackNotes[i];
        // An octave holds 7 white keys of 10 pixels, hence the shift of 70.
        EXPECT_EQ(ks.GetKeyRect(blackNotes[i] + 12).getX(), blackKeys[i].getX() + 70) << "the next octave";
    }
    EXPECT_EQ(ks.GetKeyRect(96).getRight(), 359);
    // The pointer: black keys win over the white keys they overlap; right of the keys, the last key.
    EXPECT_EQ(ks.NoteAt(8), 37);
    // x 15 is in the gap between black key 37, which ends at 13, and black key 39, which starts at
    // 17.
    EXPECT_EQ(ks.NoteAt(15), 38);
    EXPECT_EQ(ks.NoteAt(5000), 96);
    EXPECT_EQ(ks.NoteAt(-5), 36);

    SelectorBench constant;
    ASSERT_TRUE(constant.BuildSelector({}, "first-key='36' nb-keys='61' constant-spaced-notes='true'", 610))
        << constant.Error();
    // 610 pixels over 61 keys give 10 each, and black keys get the same width and height as white
    // ones.
    for (int note = 36; note <= 96; ++note)
        EXPECT_EQ(constant.Ks().GetKeyRect(note), juce::Rectangle<int>((note - 36) * 10, 0, 10, 100)) << note;
}

TEST(KeyboardSelector, EdgeEditsKeepTheZoneOrdered)
{
    SelectorBench bench;
    ASSERT_TRUE(bench.BuildSelector({"FirstNote", "LastNote"}, "first-key='36' nb-keys='61'")) << bench.Error();
    bench.SetZone(40, 60);
    EXPECT_EQ(bench.Ks().GetZoneLow(), 40);
    EXPECT_EQ(bench.Ks().GetZoneHigh(), 60);
    // The low edge arrives at 70 while the high one is still 60. The widget gives way to the edge
    // that was just set and moves the other, rather than refusing the new value.
    bench.FromHost(0, 70.0f / 127.0f);
    EXPECT_EQ(bench.WritesTo(1), std::vector<float>{70.0f / 127.0f}) << "the high edge is pushed up";
    EXPECT_EQ(bench.Ks().GetZoneHigh(), 70);
    bench.FromHost(1, 50.0f / 127.0f);
    // The list holds a single value although parameter 0 was also set by SetZone and FromHost:
    // values coming from the host are not counted, just what the widget writes itself.
    EXPECT_EQ(bench.WritesTo(0), std::vector<float>{50.0f / 127.0f}) << "the low edge is pushed down";
    EXPECT_EQ(bench.Ks().GetZoneLow(), 50);
    EXPECT_EQ(bench.Ks().GetZoneHigh(), 50);
}

TEST(KeyboardSelector, AWholeZoneDragKeepsItsWidthWithinTheNotes)
{
    SelectorBench bench;
    // 750 pixels over the 75 white keys of the full range make 10 pixels per white key.
    ASSERT_TRUE(bench.BuildSelector({"FirstNote", "LastNote"}, "nb-keys='128'", 750)) << bench.Error();
    KeyboardSelector& ks = bench.Ks();
    SignalJournal journal;
    journal.Watch<int, int>(ks, "ActiveZoneDragged");
    bench.SetZone(10, 40);
    // Note 26 lies inside the zone 10 to 40, and pressing there takes hold of the zone as a whole.
    // The distances of the drags below count from this note.
    ks.mouseDown(bench.At(bench.On(26)));
    EXPECT_EQ(ks.GetMode(), KeyboardSelector::kWholeZone);
    EXPECT_EQ(ks.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor));
    // From 26 to 2 is 24 notes down, which would put the low edge at -14. It stops at 0, and the
    // high edge stops at 30 with it, so the width of 30 notes survives.
    ks.mouseDrag(bench.At(bench.On(2)));
    EXPECT_EQ(ks.GetZoneLow(), 0);
    EXPECT_EQ(ks.GetZoneHigh(), 30);
    ks.mouseDrag(bench.At(bench.On(0)));
    EXPECT_EQ(ks.GetZoneHigh(), 30);
    // At the far right the pointer is on note 127, 101 notes above the grabbed one. The zone stops
    // with its high edge on 127 and its low edge on 97.
    ks.mouseDrag(bench.At({749.0f, 95.0f}));
    EXPECT_EQ(ks.GetZoneLow(), 97);
    EXPECT_EQ(ks.GetZoneHigh(), 127);
    ks.mouseUp(bench.At({749.0f, 95.0f}));
    const std::vector<std::string> calls = journal.Take();
    ASSERT_FALSE(calls.empty());
    // The release ends the drag by signalling a low edge above the high one, the empty zone. The
    // position during the drag is searched for anywhere in the list, so the number of signals sent
    // while dragging is left open.
    EXPECT_EQ(calls.back(), "ActiveZoneDragged(127,0)");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ActiveZoneDragged(0,30)"), calls.end());
}

TEST(KeyboardSelector, CursorsFollowTheMode)
{
    SelectorBench bench;
    bench.mParameters[2].value = 50.0f / 127.0f;
    ASSERT_TRUE(bench.BuildSelector({"FirstNote", "LastNote", "RootNote", "LowFading", "HighFading"},
                                    "first-key='36' nb-keys='61'"))
        << bench.Error();
    KeyboardSelector& ks = bench.Ks();
    bench.SetZone(40, 80);
    bench.FromHost(2, 50.0f / 127.0f);
    // Fading values are distances from the zone's edges, not notes: 5 puts the low fade point on
    // 40 + 5 = 45 and the high one on 80 - 5 = 75, the keys used in the table below.
    bench.FromHost(3, 5.0f / 127.0f);
    bench.FromHost(4, 5.0f / 127.0f);
    // Writes made during the setup are dropped, so that the last check of the test concerns the
    // mouse moves alone.
    bench.Calls().values.clear();
    using Cursor = juce::MouseCursor;
    // Below the zone the pointer takes the low edge, above it the high edge, and inside it the
    // whole zone. The last two points have y 5 because the fade points are taken near the top.
    // Modes 0 to 4 match the parameter numbers of the bench.
    const struct {
        juce::Point<float> at;
        int mode;
        Cursor::StandardCursorType cursor;
    } cases[] = {
        {bench.On(38), 0, Cursor::RightEdgeResizeCursor},  {bench.On(88), 1, Cursor::LeftEdgeResizeCursor},
        {bench.On(60), 7, Cursor::UpDownLeftRightResizeCursor},
        {ks.GetRootMarkerRect().getCentre().toFloat(), 2, Cursor::DraggingHandCursor},
        {{static_cast<float>(ks.GetKeyRect(45).getX()), 5.0f}, 3, Cursor::RightEdgeResizeCursor},
        {{static_cast<float>(ks.GetKeyRect(75).getRight()), 5.0f}, 4, Cursor::LeftEdgeResizeCursor},
    };
    for (const auto& c : cases) {
        ks.mouseMove(bench.At(c.at));
        EXPECT_EQ(ks.GetMode(), c.mode) << c.at.toString();
        EXPECT_EQ(ks.getMouseCursor(), Cursor(c.cursor)) << c.mode;
    }
    EXPECT_TRUE(bench.Calls().values.empty()) << "moves write nothing";
}

TEST(KeyboardSelector, WithoutMouseInteractionOnlyTheReleaseSignals)
{
    SelectorBench bench;
    ASSERT_TRUE(bench.BuildSelector({"FirstNote", "LastNote"},
                                    "first-key='36' nb-keys='61' selector-mouse-interaction='false'"))
        << bench.Error();
    KeyboardSelector& ks = bench.Ks();
    SignalJournal journal;
    journal.Watch<int, int>(ks, "ActiveZoneDragged");
    // The cursor is kept from before the first event, since a move over note 60 would otherwise
    // change it.
    const juce::MouseCursor before = ks.getMouseCursor();
    ks.mouseMove(bench.At(bench.On(60)));
    ks.mouseDown(bench.At(bench.On(60)));
    ks.mouseDrag(bench.At(bench.On(70)));
    ks.mouseUp(bench.At(bench.On(70)));
    EXPECT_TRUE(bench.Calls().values.empty());
    EXPECT_EQ(ks.getMouseCursor(), before);
    ks.mouseExit(bench.At(bench.On(70)));
    ks.mouseUp(bench.At(bench.On(70)));
    // Two releases give two signals, while the move, the press, the drag and the exit give none.
    // Take also empties the journal, so the next check sees just what the initialisation sends.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ActiveZoneDragged(127,0)", "ActiveZoneDragged(127,0)"}));
    ks.InitAfterAllGUILoaded(bench.Shared());
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"ActiveZoneDragged(127,0)"});
}

TEST(KeyboardSelector, SlotsSetTheZoneAndColours)
{
    SelectorBench bench;
    ASSERT_TRUE(bench.BuildSelector({}, "first-key='36' nb-keys='61'")) << bench.Error();
    KeyboardSelector& ks = bench.Ks();
    // A note beyond 127 gives the empty zone, low 127 and high 0, the same pair that the release
    // of a drag signals.
    ks.SetActiveZone(200, 200);
    EXPECT_EQ(ks.GetZoneLow(), 127);
    EXPECT_EQ(ks.GetZoneHigh(), 0);
    // The colour text may carry a 0x prefix. Text that is not a hexadecimal number gives white
    // with zero alpha instead of keeping the former colour.
    const struct {
        const char* text;
        juce::uint32 colour;
    } cases[] = {{"FF00FF00", 0xFF00FF00}, {"0xFF00FF00", 0xFF00FF00}, {"zz", 0x00FFFFFF}};
    for (const auto& c : cases) {
        ks.SetAllPressedColor(c.text);
        for (const juce::Colour colour : {ks.mWhitePressedActive, ks.mWhitePressedInactive, ks.mBlackPressedActive,
                                          ks.mBlackPressedInactive})
            EXPECT_EQ(colour.getARGB(), c.colour) << c.text;
    }
    ks.SetBlackActiveColor("FF123456");
    EXPECT_EQ(ks.mBlackActive.getARGB(), 0xFF123456u);

    SelectorBench bound;
    ASSERT_TRUE(bound.BuildSelector({"FirstNote", "LastNote"}, "first-key='36' nb-keys='61'")) << bound.Error();
    bound.Ks().SetActiveNote(64);
    EXPECT_EQ(bound.WritesTo(0), std::vector<float>{64.0f / 127.0f});
    // Just the last write counts here, so the high edge may be written more than once on the way,
    // whereas the low edge must be written exactly once.
    EXPECT_EQ(bound.WritesTo(1).back(), 64.0f / 127.0f);
    EXPECT_EQ(bound.Ks().GetZoneLow(), 64);
    EXPECT_EQ(bound.Ks().GetZoneHigh(), 64);
}

TEST(KeyboardSelector, ARealKeyboardPlaysItsKeysParameters)
{
    SelectorBench bench;
    ASSERT_TRUE(bench.BuildSelector({"NotePressed"}, "first-key='36' nb-keys='61' is-real-kbd='1'")) << bench.Error();
    KeyboardSelector& ks = bench.Ks();
    ks.mouseDown(bench.At(bench.On(40)));
    // The key's parameter is P5 plus its distance from the first key: note 40 is 4 above 36.
    EXPECT_EQ(bench.WritesTo(5 + 4), std::vector<float>{1.0f});
    EXPECT_TRUE(ks.IsPressed(40));
    ks.mouseDrag(bench.At(bench.On(41)));
    // Sliding onto the next key releases the one left behind with a 0, so no note keeps sounding
    // during the drag.
    EXPECT_EQ(bench.WritesTo(5 + 4), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(bench.WritesTo(5 + 5), std::vector<float>{1.0f});
    EXPECT_FALSE(ks.IsPressed(40));
    ks.mouseDrag(bench.At({5000.0f, 90.0f}));
    EXPECT_EQ(bench.WritesTo(5 + 60), std::vector<float>{1.0f}) << "right of the keys: the last key";
    ks.mouseUp(bench.At({5000.0f, 90.0f}));
    // The release goes to the key now held, 96, and not to the one first pressed.
    EXPECT_EQ(bench.WritesTo(5 + 60), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(ks.GetHeldKey(), KeyboardSelector::kNoNote);
    // A key lit from elsewhere.
    bench.FromHost(5 + 10, 0.4f);
    // A value of 0.4 lights the key, so a key counts as pressed well below one half.
    EXPECT_TRUE(ks.IsPressed(46));
}

TEST(KeyboardSelector, BuildErrorsTable)
{
    // First and last key must be white: note 1 is black, and 2 keys from 0 end on it. 13 keys from
    // 120 would reach 132. Where first-key is left out the keys start at 0, as the 128 keys of the
    // hiding test would not fit otherwise.
    const struct {
        std::vector<std::string> roles;
        std::string attributes, error; // empty error: built
    } cases[] = {
        {{}, "first-key='1' nb-keys='11'", "ks: first key must be white"},
        {{}, "first-key='0' nb-keys='2'", "ks: last key must be white"},
        {{}, "first-key='120' nb-keys='13'", "ks: keys must be in [0,127]"},
        {{}, "nb-keys='12' is-real-kbd='true'", "ks: Can't be real kbd if no note linked"},
        {{"LowFading"}, "nb-keys='12'", "ks: You need to provide both 2 fading parameters or none"},
        {{"NotePressed", "FirstNote", "LastNote"}, "nb-keys='12'", "ks: NotePressed must be the last parameter."},
        {{"FirstNote"}, "nb-keys='12'",
         "ks: KeyboardSelector require both FirstNote and LastNote parameters, or none of them."},
        {{"NotePressed"}, "nb-keys='1'", "Init failed, no param id defined for component"},
        {{}, "nb-keys='129'", "too big"},
        {{}, "nb-keys='12' black-width='1.5'", "too big"},
        {{}, "nb-keys='12' fill-black-notes='maybe'", "Invalid argument for attribute fill-black-notes"},
        {{}, "", "Attribute (nb-keys) required not defined"},
        {{}, "first-key='0' nb-keys='128'", ""},
    };
    for (const auto& c : cases) {
        // A new bench for each case keeps the error of one build from being taken for that of the
        // next.
        SelectorBench bench;
        const bool built = bench.BuildSelector(c.roles, c.attributes);
        EXPECT_EQ(built, c.error.empty()) << c.attributes << " " << bench.Error();
        if (!c.error.empty()) {
            // The expected text may stand anywhere in the message, so a short part such as "too
            // big" is enough.
            EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
        }
    }
}

// --- painting ---------------------------------------------------------------------

struct Painted {
    // The widget is painted once, here, into an image of its own size. Later changes do not reach
    // the picture, so a test has to make a new Painted after it moves the zone.
    explicit Painted(KeyboardSelector& ks) : probe(ks.getWidth(), ks.getHeight())
    {
        probe.Paint([&ks](juce::Graphics& g) { ks.PaintContent(g); });
    }
    juce::uint32 At(int x, int y) const { return probe.At(x, y).getARGB(); }
    int Count(juce::uint32 colour) const
    {
        // Colours are compared exactly, alpha included, so a pixel blended at an edge is not
        // counted.
        return probe.Count([colour](juce::Colour c) { return c.getARGB() == colour; });
    }
    PaintProbe probe;
};

TEST(KeyboardSelector, HidesWhenTheWholeRangeIsSelected)
{
    SelectorBench bench;
    ASSERT_TRUE(bench.BuildSelector({}, "first-key='36' nb-keys='61' dontDisplayIfAllRangeAvailable='1'"))
        << bench.Error();
    // Nothing is bound and no zone is set, and the default zone covers all 61 keys.
    EXPECT_EQ(Painted(bench.Ks()).probe.CountPainted(), 0);
    SelectorBench all;
    ASSERT_TRUE(all.BuildSelector({}, "nb-keys='128' dontDisplayIfAllRangeAvailable='1'", 750)) << all.Error();
    EXPECT_GT(Painted(all.Ks()).probe.CountPainted(), 0) << "zone high never reaches 128";
}

TEST(KeyboardSelector, PaintsZoneStatesOfTheKeys)
{
    SelectorBench bench;
    ASSERT_TRUE(bench.BuildSelector({"FirstNote", "LastNote"}, "first-key='36' nb-keys='61'")) << bench.Error();
    KeyboardSelector& ks = bench.Ks();
    // y 90 lies below the black keys, so a white key's centre is sampled without a black neighbour
    // over it. The other helper samples at y 20, within the black keys' height.
    const auto body = [&](int note) { return juce::Point<int>(ks.GetKeyRect(note).getCentreX(), 90); };
    const auto top = [&](int note) { return juce::Point<int>(ks.GetKeyRect(note).getCentreX() + 1, 20); };

    bench.SetZone(40, 60);
    {
        Painted p(ks);
        EXPECT_EQ(p.At(body(38).x, 90), kWhiteOff);
        EXPECT_EQ(p.At(body(41).x, 90), kWhiteOn);
        EXPECT_EQ(p.At(top(42).x, 20), kBlackOn);
        EXPECT_EQ(p.At(top(39).x, 20), kBlackOff);
        EXPECT_EQ(p.At(body(45).x, 0), kBlackOn) << "the zone lines";
        EXPECT_EQ(p.At(body(45).x, 99), kBlackOn);
        EXPECT_EQ(p.At(body(70).x, 0), kBlackOff) << "the frame";
        // Note 48 is a C inside the zone 40 to 60, so the line on its left edge is drawn in the
        // active black.
        const int cSeparator = ks.GetKeyRect(48).getX();
        EXPECT_EQ(p.At(cSeparator, 90), kBlackOn) << "a C separator follows the zone rule";
    }
    bench.mParameters.clear(); // nothing else is bound: the zone from the slot
    ks.SetActiveZone(200, 200);
    {
        Painted p(ks);
        // Counting over the whole picture also rules out zone lines, which would be drawn in the
        // active black.
        EXPECT_EQ(p.Count(kWhiteOn) + p.Count(kBlackOn), 0) << "an empty zone: every key inactive";
    }
    bench.SetZone(20, 50);
    {
        Painted p(ks);
        EXPECT_EQ(p.At(body(36).x, 90), kWhiteOn) << "a zone from below the first key";
        EXPECT_EQ(p.At(body(40).x, 0), kBlackOff) << "draws no zone lines";
    }
    bench.SetZone(80, 127);
    {
        Painted p(ks);
        // The zone ends at 127, beyond the last key 96. Keys stop before column 359, which belongs
        // to the frame, so the lines are sampled one column earlier.
        EXPECT_EQ(p.At(ks.getWidth() - 2, 0), kBlackOn) << "zone lines run to the right edge";
        EXPECT_EQ(p.At(ks.getWidth() - 1, 50), kBlackOn) << "the right edge of the frame";
    }
}

TEST(KeyboardSelector, PaintsHollowBlackKeysContoursCBordersAndTheRoot)
{
    const auto hollowTop = [](int inset) {
        SelectorBench bench;
        // EXPECT is used because an ASSERT macro returns without a value and cannot stand in a
        // lambda that returns a colour.
        EXPECT_TRUE(bench.BuildSelector({}, "first-key='36' nb-keys='61' fill-black-notes='0' black-h-reduc='" +
                                                std::to_string(inset) + "'"))
            << bench.Error();
        const auto& k = bench.Ks().GetKeyRect(37);
        // Two pixels in and on the top row: with no inset the hollow reaches this row, and with an
        // inset of 1 the row still belongs to the outline.
        return Painted(bench.Ks()).At(k.getX() + 2, 0);
    };
    EXPECT_EQ(hollowTop(0), kWhiteOn) << "the whole inside, in the zone's white";
    EXPECT_EQ(hollowTop(1), kBlackOn) << "the outline shows above an inset";

    const auto contourPixel = [](bool contour) {
        SelectorBench bench;
        EXPECT_TRUE(bench.BuildSelector({"FirstNote", "LastNote"},
                                        std::string("first-key='36' nb-keys='61' black-active-contour='") +
                                            (contour ? "1" : "0") + "'"))
            << bench.Error();
        bench.SetZone(37, 60);
        const auto& k = bench.Ks().GetKeyRect(37);
        // One pixel left of black key 37 is white key 36, outside a zone that starts at 37. It can
        // be in the active white just because of the contour.
        return Painted(bench.Ks()).At(k.getX() - 1, k.getHeight() / 2);
    };
    EXPECT_EQ(contourPixel(true), kWhiteOn) << "the zone's first black key faces the outside in white active";
    EXPECT_EQ(contourPixel(false), kWhiteOff);

    SelectorBench border;
    ASSERT_TRUE(border.BuildSelector({}, "first-key='36' nb-keys='61' c-border-color='FFFF00FF'")) << border.Error();
    // The zone would give this line the active black; a border colour of its own takes precedence.
    EXPECT_EQ(Painted(border.Ks()).At(border.Ks().GetKeyRect(48).getX(), 90), 0xFFFF00FFu);

    SelectorBench root;
    ASSERT_TRUE(root.BuildSelector({"FirstNote", "LastNote", "RootNote"},
                                   "first-key='36' nb-keys='61' root-active='FFFF0000' root-inactive='FFFFFF00'"))
        << root.Error();
    root.SetZone(40, 60);
    // Note 45 is inside the zone 40 to 60 and 38 is outside, so the marker is expected in
    // root-active first and in root-inactive second.
    for (const auto& [note, colour] : {std::pair{45, 0xFFFF0000u}, std::pair{38, 0xFFFFFF00u}}) {
        root.FromHost(2, static_cast<float>(note) / 127.0f);
        const juce::Rectangle<int> marker = root.Ks().GetRootMarkerRect();
        ASSERT_FALSE(marker.isEmpty());
        EXPECT_EQ(Painted(root.Ks()).At(marker.getCentreX(), marker.getCentreY()), colour) << note;
    }
    root.FromHost(2, 1.0f); // 127: off the keyboard
    EXPECT_TRUE(root.Ks().GetRootMarkerRect().isEmpty());
}

TEST(KeyboardSelector, PaintsFadeRampsOnlyWhereAFadePointLeavesItsEdge)
{
    SelectorBench bench;
    ASSERT_TRUE(bench.BuildSelector({"FirstNote", "LastNote", "LowFading", "HighFading"},
                                    "first-key='36' nb-keys='61' fading-color='FFFF0000' fading-bar-color='FFFFFF00'"))
        << bench.Error();
    KeyboardSelector& ks = bench.Ks();
    bench.SetZone(40, 80);
    bench.FromHost(3, 0.0f);
    bench.FromHost(4, 0.0f);
    EXPECT_EQ(Painted(ks).Count(0xFFFF0000u), 0) << "fade points on the zone edges: no ramp";
    // 10 notes above the low edge 40 puts the low fade point on 50. The high one stays on its
    // edge, 80, and note 60, sampled below, lies between them.
    bench.FromHost(3, 10.0f / 127.0f);
    EXPECT_EQ(ks.GetFadeLow(), 50);
    Painted p(ks);
    EXPECT_GT(p.Count(0xFFFF0000u), 0);
    EXPECT_EQ(p.At(ks.GetKeyRect(60).getCentreX(), 10), 0xFFFFFF00u) << "the bar between the fade points";
    EXPECT_NE(p.At(ks.GetKeyRect(38).getCentreX(), 10), 0xFFFFFF00u);
}

} // namespace
