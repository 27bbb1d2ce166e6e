// The soft keyboard "soft-keyboard": keys cloned from two template buttons,
// laid out once with or without stretching, played by presses, releases and
// glissandi, lit by their parameters, shifted by the start-note offset; the
// older form with four key images; the notes it releases when it goes.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "widgets/buttons/IButton.h"
#include "widgets/keyboards/SoftKeyboardWithImages.h"

#include <algorithm>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::IButton;
using Ondrel::JuceOndrelLib::IKeyboard;
using Ondrel::JuceOndrelLib::SoftKeyboard;
using Ondrel::JuceOndrelLib::SoftKeyboardWithImages;

// Template sizes in pixels. The expected positions and the mouse points in the tests are worked
// out from them: a black key is 12 wide and 60 high, so a point such as {2, 59} still lies on it.
constexpr int kWhiteW = 20;
constexpr int kBlackW = 12;
constexpr int kHeight = 100;

// Parameters N0.. by id, all continuous.
void AddNotes(ButtonBench& bench, int count)
{
    // The position in the vector serves as the parameter's id, so N3 has id 3; the tests compare
    // written ids with key indices on that basis.
    for (int i = 0; i < count; ++i)
        bench.mParameters.push_back(FakeParameter{"N" + std::to_string(i)});
}

// The children's titles must be the keyboard's title followed by " White Key Template" and " Black
// Key Template": the keyboard looks its templates up by these names and refuses to build without
// them.
std::string TemplateForm(const std::string& attributes, int width)
{
    return "<soft-keyboard title='kb' param='N0' x='0' y='0' w='" + std::to_string(width) + "' h='" +
           std::to_string(kHeight) + "' " + attributes + ">" +
           "<ibutton title='kb White Key Template' x='0' y='0' w='" + std::to_string(kWhiteW) + "' h='" +
           std::to_string(kHeight) + "' bg-color='0xffffffff' active-bg-color='0xffff8000'/>" +
           "<ibutton title='kb Black Key Template' x='0' y='0' w='" + std::to_string(kBlackW) +
           "' h='60' bg-color='0xff000000'/></soft-keyboard>";
}

// 12 keys from note 60 over parameters N0..N(handled-1), 7 white keys in 7 tw + 15 pixels.
SoftKeyboard& BuildTwelve(ButtonBench& bench, const std::string& attributes = "first-midi-note='60' nb-keys='12'",
                          int parameters = 12)
{
    // The parameters go in before the build, because the XML names N0 as the keyboard's first
    // parameter.
    AddNotes(bench, parameters);
    // The function returns a reference, so a fatal gtest assertion, which needs a void function,
    // can't be used here. The exception ends the test and carries the builder's error into the
    // report.
    if (!bench.Build(TemplateForm(attributes, 7 * kWhiteW + 15)))
        throw std::runtime_error(bench.Error());
    return bench.Get<SoftKeyboard>("kb");
}

// The position is in the component's own coordinates, so (0, 0) is the top left corner of the key,
// wherever the key lies on the keyboard.
juce::MouseEvent EventOn(juce::Component& component, juce::Point<int> position)
{
    return MouseAt(component, juce::ModifierKeys::leftButtonModifier, static_cast<float>(position.x),
                   static_cast<float>(position.y));
}

// A point of key `to` (its own coordinates) as seen from key `from`.
juce::Point<int> PointOfKeyFrom(SoftKeyboard& kb, int from, int to, juce::Point<int> inTo)
{
    // During a drag JUCE keeps sending events to the component that was pressed, in that
    // component's coordinates. A glissando is therefore simulated by events on `from` whose
    // position lies outside its bounds, negative where `to` is further left.
    return kb.GetKey(from)->getLocalPoint(kb.GetKey(to), inTo);
}

// Hands over the recorded (parameter id, value) pairs in the order they were written and empties
// the record, so a call sees just what came since the one before. Calling it for its side effect
// alone discards earlier writes.
std::vector<std::pair<int, float>> Writes(ButtonBench& bench)
{
    std::vector<std::pair<int, float>> writes;
    for (const ControllerCalls::Write& write : bench.Calls().values)
        writes.emplace_back(write.id, write.value);
    bench.Calls().values.clear();
    return writes;
}

TEST(SoftKeyboard, LaysOutTheKeysFromTheTemplatesTable)
{
    struct Case {
        const char* what;
        std::string attributes;
        std::vector<int> whiteX;     // the white keys' x, left to right
        std::vector<int> whiteWidth; // their widths
    };
    const int t = kWhiteW;
    // The keyboard is 155 wide. Stretched, six gaps of 2 leave 143 pixels for seven keys, which is
    // 20 each and 3 over; the fraction of 3/7 adds up to a whole pixel at the third, fifth and
    // seventh white key, hence widths of 21 there. Unstretched, the keys and gaps take 7 * 20 + 6
    // * 2 = 152, and half of the 3 spare pixels, rounded down, gives the left margin of 1.
    const std::vector<Case> cases{
        {"stretch on: the dropped fractions come back one pixel at a time", "first-midi-note='60' nb-keys='12'",
         {0, t + 2, 2 * t + 4, 3 * t + 7, 4 * t + 9, 5 * t + 12, 6 * t + 14}, {t, t, t + 1, t, t + 1, t, t + 1}},
        {"stretch off: template widths, centred", "first-midi-note='60' nb-keys='12' stretch='0'",
         {1, t + 3, 2 * t + 5, 3 * t + 7, 4 * t + 9, 5 * t + 11, 6 * t + 13}, {t, t, t, t, t, t, t}},
        {"one white key", "first-midi-note='60' nb-keys='1'", {0}, {t}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonBench bench;
        // Despite the helper's name the attributes decide the number of keys; the last case builds
        // a single one.
        SoftKeyboard& kb = BuildTwelve(bench, c.attributes);
        std::vector<int> x, width;
        // Key i plays note 60 + i, as the cases share the same first note. The count comes from
        // the keyboard, so that the one-key case doesn't ask for keys it lacks.
        for (int i = 0; i < kb.GetKeyCount(); ++i)
            if (!IKeyboard::IsBlackNote(60 + i)) {
                x.push_back(kb.GetKey(i)->getX());
                width.push_back(kb.GetKey(i)->getWidth());
            }
        EXPECT_EQ(x, c.whiteX);
        EXPECT_EQ(width, c.whiteWidth);
        // The templates stay children of the keyboard after the keys have been cloned from them;
        // they are merely hidden.
        EXPECT_FALSE(kb.FindChild("kb White Key Template", false)->isVisible());
        EXPECT_FALSE(kb.FindChild("kb Black Key Template", false)->isVisible());
    }

    ButtonBench bench;
    SoftKeyboard& kb = BuildTwelve(bench);
    // Key 11 is note 71, a B and the seventh white key: x 134 plus width 21 gives 155.
    EXPECT_EQ(kb.GetKey(11)->getRight(), 7 * t + 15) << "the last white key ends at the keyboard's width";
    EXPECT_EQ(kb.GetKey(0)->getName(), "kb_Key0");
    EXPECT_EQ(kb.GetKey(1)->getWidth(), kBlackW);
    EXPECT_EQ(kb.GetKey(1)->getHeight(), 60);
    // With t = 20 this is 20 + (2 - 12) / 2 = 15: the black key spans 15 to 27, and its middle,
    // 21, is the middle of the gap from 20 to 22.
    EXPECT_EQ(kb.GetKey(1)->getX(), t + (2 - kBlackW) / 2) << "centred on the gap after its white key";
    EXPECT_TRUE(kb.GetKey(0)->IsMonostable());
    // The keys look like their template.
    EXPECT_EQ(kb.GetKey(0)->Background().GetColour(), juce::Colour(0xffffffff));
    EXPECT_EQ(kb.GetKey(1)->Background().GetColour(), juce::Colour(0xff000000));
    // Every black key lies in front of every white key.
    const juce::Component& container = *kb.GetKeysContainer();
    // In JUCE a higher child index lies nearer the front. The start values give way to the first
    // index seen. A key that is no child of the container yields -1, which for a black key makes
    // the final comparison fail.
    int frontmostWhite = -1, backmostBlack = 1000;
    for (int i = 0; i < 12; ++i) {
        const int z = container.getIndexOfChildComponent(kb.GetKey(i));
        if (IKeyboard::IsBlackNote(60 + i))
            backmostBlack = std::min(backmostBlack, z);
        else
            frontmostWhite = std::max(frontmostWhite, z);
    }
    EXPECT_LT(frontmostWhite, backmostBlack);
}

TEST(SoftKeyboard, AResizeScalesTheKeysWithoutLayingThemOutAgain)
{
    ButtonBench bench;
    SoftKeyboard& kb = BuildTwelve(bench);
    // Key 2 is chosen because its x isn't 0 (it is 22), so a scaled position can be told from an
    // unscaled one.
    const juce::Rectangle<int> before = kb.GetKey(2)->getBounds();
    // Just the width doubles, which shows that the two axes scale independently: x goes from 22 to
    // 44 and the width from 20 to 40, while the height stays 100.
    kb.setSize(2 * kb.getWidth(), kb.getHeight());
    EXPECT_EQ(kb.GetKey(2)->getBounds(), before);
    // getBounds() leaves transforms out, so it can't show the scaling. getLocalArea() converts
    // through the parents up to the keyboard and gives the rectangle as the user sees it.
    const juce::Rectangle<int> shown = kb.getLocalArea(kb.GetKey(2), kb.GetKey(2)->getLocalBounds());
    EXPECT_EQ(shown.getX(), 2 * before.getX());
    EXPECT_EQ(shown.getWidth(), 2 * before.getWidth());
    EXPECT_EQ(shown.getHeight(), before.getHeight());
}

TEST(SoftKeyboard, PressesReleasesAndGlissandiWriteTheVelocityOfTheHeight)
{
    ButtonBench bench;
    SoftKeyboard& kb = BuildTwelve(bench);
    IButton& c = *kb.GetKey(0);
    // The height within the key sets the velocity: y 0 is the top edge, and y 100, the key's full
    // height, gives the greatest value, 1.0.
    c.mouseDown(EventOn(c, {5, 0}));
    c.mouseUp(EventOn(c, {5, 0}));
    c.mouseDown(EventOn(c, {5, kHeight}));
    c.mouseUp(EventOn(c, {5, kHeight}));
    // A press and a release write once each, so the two clicks give four entries: on, off, on,
    // off.
    const auto ends = Writes(bench);
    ASSERT_EQ(ends.size(), 4u);
    // A release writes 0, so a press that wrote 0 couldn't be told from one; the lowest velocity
    // is therefore 1 of 127.
    EXPECT_FLOAT_EQ(ends[0].second, 1.0f / 127.0f) << "the top edge plays velocity 1, never 0";
    EXPECT_FLOAT_EQ(ends[1].second, 0.0f);
    EXPECT_FLOAT_EQ(ends[2].second, 1.0f);

    // Press key 3 (D#), drag onto key 4 (E, below the black keys): the note moves.
    IButton& three = *kb.GetKey(3);
    // Velocity is relative to the key's own height. The black key is 60 high, so y 30 gives 30 /
    // 60 * 127 = 63.5, cut to 63.
    three.mouseDown(EventOn(three, {4, 30}));
    EXPECT_EQ(Writes(bench), (std::vector<std::pair<int, float>>{{3, 63 * IKeyboard::kVelocityStep}}));
    // y 90 lies below the black keys, which end at 60, so that the white key itself is hit and not
    // a black neighbour.
    const juce::Point<int> onFour = PointOfKeyFrom(kb, 3, 4, {10, 90});
    three.mouseDrag(EventOn(three, onFour));
    const auto moved = Writes(bench);
    // The order matters: the old note is switched off before the new one starts.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], (std::pair<int, float>{3, 0.0f}));
    EXPECT_EQ(moved[1].first, 4);
    // onFour.y is measured from key 3, but both keys begin at the same top edge, so it is also the
    // height on key 4: 90 / 100 * 127 = 114.3, cut to 114.
    EXPECT_FLOAT_EQ(moved[1].second, static_cast<float>(static_cast<int>(onFour.y / 100.0f * 127.0f)) *
                                         IKeyboard::kVelocityStep);
    three.mouseDrag(EventOn(three, onFour));
    EXPECT_TRUE(Writes(bench).empty()) << "staying on the sounding key changes nothing";
    // The release still arrives at key 3, where the press began, yet the note that ends is the one
    // sounding now, 4.
    three.mouseUp(EventOn(three, onFour));
    EXPECT_EQ(Writes(bench), (std::vector<std::pair<int, float>>{{4, 0.0f}}));
    EXPECT_TRUE(kb.GetHeldKeys().empty());

    // A drag outside every key releases the note; the release then sends nothing more.
    three.mouseDown(EventOn(three, {4, 30}));
    three.mouseDrag(EventOn(three, {-200, -50}));
    three.mouseUp(EventOn(three, {-200, -50}));
    const auto left = Writes(bench);
    // Two entries cover press, drag and release: key 3 on, then off when the drag leaves the keys.
    // The mouse-up finds no sounding note and adds nothing.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], (std::pair<int, float>{3, 0.0f}));

    // Where black key 3 covers white key 2, the black key wins.
    IButton& five = *kb.GetKey(5);
    five.mouseDown(EventOn(five, {5, 50}));
    // A point 2 pixels inside black key 3 also lies over the right part of white key 2, so the hit
    // test has two candidates.
    five.mouseDrag(EventOn(five, PointOfKeyFrom(kb, 5, 3, {2, 30})));
    five.mouseUp(EventOn(five, PointOfKeyFrom(kb, 5, 3, {2, 30})));
    const auto covered = Writes(bench);
    // The four writes are 5 on, 5 off, 3 on, 3 off.
    ASSERT_EQ(covered.size(), 4u);
    EXPECT_EQ(covered[2].first, 3);
    EXPECT_EQ(covered[3], (std::pair<int, float>{3, 0.0f}));
}

TEST(SoftKeyboard, KeysFollowTheirParametersAndTheStartNoteOffset)
{
    ButtonBench bench;
    // Twice as many parameters as keys: at offset 12 the keys 0 to 11 stand for the entries 12 to
    // 23, which must exist.
    SoftKeyboard& kb = BuildTwelve(bench, "first-midi-note='60' nb-keys='12' nb-keys-handled='24'", 24);
    // Sets the value and then tells the keyboard about it, as two separate steps. Entry and
    // parameter id are the same number in this bench, which is what makes the cast to ParamId
    // valid.
    const auto hostSets = [&kb](int entry, float value) {
        dynamic_cast<FakeController&>(kb.GetParameterControllerAt(entry)).SetValueFromHost(value);
        kb.UpdateViewFromModel(static_cast<Ondrel::JuceOndrelLib::DeclarativeUI::ParamId>(entry));
    };
    // 0.4 is below the middle of the range, so the key lights for a soft note too and not just
    // above one half.
    hostSets(5, 0.4f);
    EXPECT_TRUE(kb.GetKey(5)->GetToggleState()) << "a note from elsewhere lights its key";
    hostSets(5, 0.0f);
    EXPECT_FALSE(kb.GetKey(5)->GetToggleState());

    // No key pressed: the offset changes nothing on screen.
    dynamic_cast<FakeController&>(kb.GetParameterControllerAt(14)).SetValueFromHost(1.0f);
    // Entry 14 was set without telling the keyboard. At offset 12 it belongs to key 2 (14 - 12),
    // which would light up if the change of offset refreshed the keys here.
    CallSlot<void(int)>(kb, "SetStartNoteOffset", 12);
    EXPECT_EQ(kb.GetStartNoteOffset(), 12);
    EXPECT_FALSE(kb.GetKey(2)->GetToggleState());

    // A key pressed: every key is refreshed from the entries 12 further on.
    CallSlot<void(int)>(kb, "SetStartNoteOffset", 0);
    // Lights key 7 at offset 0, so that the next change of offset finds a pressed key and does
    // refresh.
    hostSets(7, 1.0f);
    ASSERT_TRUE(kb.GetKey(7)->GetToggleState());
    CallSlot<void(int)>(kb, "SetStartNoteOffset", 12);
    // Key 2 now reads entry 14, still 1 from above, and key 7 reads entry 19, which is 0.
    EXPECT_TRUE(kb.GetKey(2)->GetToggleState());
    EXPECT_FALSE(kb.GetKey(7)->GetToggleState());
    // The keys now play the entries further on.
    Writes(bench);
    kb.GetKey(1)->mouseDown(EventOn(*kb.GetKey(1), {2, 59}));
    // Key 1 plus the offset 12 gives entry 13. at() throws if the press wrote nothing, so an empty
    // record fails the test instead of being read past its end.
    EXPECT_EQ(Writes(bench).at(0).first, 13);
    // Released while the fake parameters (which go before the widgets) are there.
    kb.GetKey(1)->mouseUp(EventOn(*kb.GetKey(1), {2, 59}));
}

TEST(SoftKeyboard, KeysBeyondTheHandledParametersLogAndSendNothing)
{
    // Collecting starts before the keyboard is built and used, so that no line is missed.
    LogLines log({"gui"});
    ButtonBench bench;
    // Ten keys over eight parameters leave keys 8 and 9 without one; they exist and take clicks
    // all the same.
    SoftKeyboard& kb = BuildTwelve(bench, "first-midi-note='60' nb-keys='10' nb-keys-handled='8'", 8);
    for (int index : {8, 9}) {
        IButton& key = *kb.GetKey(index);
        // y 50 lies on both kinds of key: key 8 is black (note 68, 60 high) and key 9 white (note
        // 69, 100 high).
        key.mouseDown(EventOn(key, {2, 50}));
        key.mouseUp(EventOn(key, {2, 50}));
    }
    EXPECT_TRUE(Writes(bench).empty());
    const auto cannot = std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLines::Line& line) {
        return line.level == "error" && line.message.find("Cannot find index ") != std::string::npos;
    });
    // A lower bound of one line per key: the test doesn't fix whether press and release both log.
    EXPECT_GE(cannot, 2);
}

TEST(SoftKeyboard, FormsAndTheirRefusals)
{
    struct Case {
        const char* what;
        std::string body;
        std::string error; // the start of the builder's error
    };
    // The tag is left open on purpose: a case ends it with "/>" or adds attributes or children
    // first. Cases about a missing attribute spell out their own tag.
    const std::string plain = "<soft-keyboard title='kb' param='N0' first-midi-note='60' nb-keys='12' x='0' y='0' "
                              "w='155' h='100'";
    // Several cases have more than one thing missing, so they also fix the order of the checks: a
    // negative nb-keys-handled or a bad stretch is reported although the templates are absent too.
    const std::vector<Case> cases{
        {"no templates", plain + "/>", "[SmartComponent] Mandatory child kb White Key Template not found"},
        {"a template that is no button",
         plain + "><label title='kb White Key Template' x='0' y='0' w='20' h='100'/>"
                 "<ibutton title='kb Black Key Template' x='0' y='0' w='12' h='60'/></soft-keyboard>",
         "[SmartComponent] Mandatory child kb White Key Template was found but didn't have the expected type"},
        {"negative handled count", plain + " nb-keys-handled='-1'/>",
         "kb: attribute nb-keys-handled must be 0 or more, not -1"},
        {"no key count", "<soft-keyboard title='kb' param='N0' first-midi-note='60' x='0' y='0' w='9' h='9'/>",
         "kb: Attribute (nb-keys) required not defined"},
        {"no first note", "<soft-keyboard title='kb' param='N0' nb-keys='2' x='0' y='0' w='9' h='9'/>",
         "kb: Attribute (first-midi-note) required not defined"},
        {"a stretch that is no boolean", plain + " stretch='maybe'/>", "Invalid argument for attribute"},
        {"older form without a white picture",
         plain + " white-pressed='wp.png' white-released='none.png' black-pressed='bp.png' "
                 "black-released='br.png'/>",
         "kb: a soft keyboard needs a white key and a readable white-released image"},
        {"older form without black keys' picture names", plain + " white-pressed='wp.png'/>",
         "kb: Attribute (white-released) required not defined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonBench bench;
        AddNotes(bench, 12);
        // Just the white pressed picture exists. none.png is therefore unreadable, and the black
        // pictures are missing as well, but the white released one is the first to be reported.
        bench.Resources().Write("wp.png", EncodePng(20, 100, juce::Colours::orange));
        EXPECT_FALSE(bench.Build(c.body));
        // rfind with position 0 can match at the very start and nowhere else, so this tests that
        // the error begins with the expected text.
        EXPECT_EQ(bench.Error().rfind(c.error, 0), 0u) << bench.Error();
    }
}

TEST(SoftKeyboard, TheOlderFormBuildsItsTemplatesFromItsImages)
{
    LogLines log({"gui"});
    ButtonBench bench;
    AddNotes(bench, 12);
    // The pictures are larger than the keys they become, so the sizes checked below can't simply
    // be the pictures' own.
    for (const auto& [file, w, h] : {std::tuple{"wr.png", 40, 200}, std::tuple{"wp.png", 40, 200},
                                     std::tuple{"br.png", 24, 120}, std::tuple{"bp.png", 24, 120}})
        bench.Resources().Write(file, EncodePng(w, h, juce::Colours::grey));
    ASSERT_TRUE(bench.Build("<soft-keyboard title='kb' param='N0' first-midi-note='60' nb-keys='12' x='0' y='0' "
                            "w='140' h='100' white-margin='2' white-pressed='wp.png' white-released='wr.png' "
                            "black-pressed='bp.png' black-released='br.png'/>"))
        << bench.Error();
    auto& kb = bench.Get<SoftKeyboardWithImages>("kb");
    const auto warnings = std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLines::Line& line) {
        return line.level == "warning" && line.message.find("Using old XML description for <soft-keyboard/>, you might "
                                                            "consider moving to the new description with templates.") !=
                                              std::string::npos;
    });
    EXPECT_EQ(warnings, 1);
    // White keys: 140 / 7 - 2 wide, the keyboard's height; black keys scaled like their picture.
    auto* white = kb.FindChild("kb White Key Template", false);
    auto* black = kb.FindChild("kb Black Key Template", false);
    ASSERT_NE(white, nullptr);
    ASSERT_NE(black, nullptr);
    EXPECT_FALSE(white->isVisible());
    EXPECT_EQ(white->getBounds(), juce::Rectangle<int>(0, 0, 18, 100));
    // The two axes scale separately. The white picture shrinks from 40 to 18 across and from 200
    // to 100 down; applied to the black picture this gives 24 * 18 / 40 = 10.8, cut to 10, by 120
    // * 100 / 200 = 60.
    EXPECT_EQ(black->getBounds(), juce::Rectangle<int>(0, 0, 24 * 18 / 40, 60));
    // The released picture becomes the normal background and the pressed one the active background
    // of the template button.
    EXPECT_NE(white->GetImagePathForKey("bg-image").find("wr.png"), std::string::npos);
    EXPECT_NE(white->GetImagePathForKey("active-bg-image").find("wp.png"), std::string::npos);
    EXPECT_EQ(kb.GetKey(0)->getWidth(), 18);
    EXPECT_EQ(kb.GetKey(1)->getWidth(), 24 * 18 / 40);
}

// A keyboard that goes while a key is held (the editor closed or rebuilt during a press) releases the note.
TEST(SoftKeyboard, ReleasesTheHeldNotesWhenItGoes)
{
    // Declared outside the inner block so that it outlives the keyboard, whose destructor still
    // writes the release into it.
    FakeParameterTable table;
    for (int i = 0; i < 3; ++i)
        table.mParameters.push_back(FakeParameter{"N" + std::to_string(i)});
    {
        SoftKeyboard kb("kb", &table, {0, 1, 2}, 3);
        // No builder runs here, so the test does its work by hand: add the two templates under
        // their expected names, set the size, then call UpdateAfterChildrenLoading(), after which
        // the keys can be fetched.
        for (const auto& [suffix, width] : {std::pair{" White Key Template", 20}, std::pair{" Black Key Template", 12}}) {
            auto key = std::make_unique<IButton>("kb" + std::string(suffix), nullptr,
                                                 std::vector<Ondrel::JuceOndrelLib::DeclarativeUI::ParamId>{});
            key->setBounds(0, 0, width, kHeight);
            // addChildComponent() adds the template without showing it. It must come before the
            // next line, which moves the pointer away and hands over ownership.
            kb.addChildComponent(*key);
            kb.AddSmartChild(std::move(key));
        }
        kb.setSize(64, kHeight);
        kb.UpdateAfterChildrenLoading();
        IButton& key = *kb.GetKey(2);
        // There is no matching mouse-up: the key is still held when the block ends and the
        // keyboard is destroyed.
        key.mouseDown(EventOn(key, {2, 50}));
        ASSERT_EQ(table.mCalls.values.size(), 1u);
        EXPECT_EQ(table.mCalls.values[0].id, 2);
    }
    // The second write can only come from the destruction, as nothing else happens after the first
    // was counted.
    ASSERT_EQ(table.mCalls.values.size(), 2u);
    EXPECT_EQ(table.mCalls.values[1].id, 2);
    EXPECT_EQ(table.mCalls.values[1].value, 0.0f);
}

} // namespace
