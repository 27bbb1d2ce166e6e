// The picture keyboard "keyboard": keys found in a folder of key pictures named
// by note and position, bound to consecutive parameters, laid out at the
// keyboard's height, played by presses, releases and glissandi, lit by their
// parameters; its keys' own mouse handling; the notes it releases when it goes.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "widgets/keyboards/Keyboard.h"
#include "widgets/keyboards/KeyboardKey.h"

#include <algorithm>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::IKeyboard;
using Ondrel::JuceOndrelLib::Keyboard;
using Ondrel::JuceOndrelLib::KeyboardKey;

// Key pictures: white keys 20 x 100 every 22 pixels, black keys 12 x 60 between them, from x 100 on.
struct Picture {
    std::string name;
    int width, height;
};

std::vector<Picture> FivePictures(const std::string& extraUp = {})
{
    std::vector<Picture> pictures;
    const int x[] = {100, 115, 122, 137, 144};
    for (int i = 0; i < 5; ++i) {
        const bool black = IKeyboard::IsBlackNote(60 + i);
        for (const char* state : {"up", "down"})
            pictures.push_back({std::string("key_") + state + "_" + std::to_string(60 + i) + "_bounds_" +
                                    std::to_string(x[i]) + "_" + std::to_string(x[i] + 20) + extraUp + ".png",
                                black ? 12 : 20, black ? 60 : 100});
    }
    return pictures;
}

class KeyboardBench : public ButtonBench {
public:
    KeyboardBench()
    {
        for (int i = 0; i < 8; ++i)
            mParameters.push_back(FakeParameter{"N" + std::to_string(i)});
        mParameters.push_back(FakeParameter{"Stepped", {"a", "b"}});
    }
    void Write(const std::vector<Picture>& pictures)
    {
        Resources().Write("kbd/.keep", "");
        for (const Picture& picture : pictures)
            Resources().Write("kbd/" + picture.name, EncodePng(picture.width, picture.height, juce::Colours::grey));
    }
    bool BuildKeyboard(const std::string& attributes = "")
    {
        return Build("<keyboard title='kb' img-path='kbd' midi-first='60' nb-keys='5' param='N0' x='0' y='0' "
                     "w='100' h='50' " +
                     attributes + "/>");
    }
    Keyboard& Kb() { return Get<Keyboard>("kb"); }
    KeyboardKey& Key(int note) { return *Kb().GetKeys().at(static_cast<uint32_t>(note)).key; }
};

juce::MouseEvent EventOn(juce::Component& component, juce::Point<int> position)
{
    return MouseAt(component, juce::ModifierKeys::leftButtonModifier, static_cast<float>(position.x),
                   static_cast<float>(position.y));
}

TEST(Keyboard, VelocityOfAPointOnAKeyTable)
{
    Keyboard keyboard("kb", nullptr, {});
    struct Case {
        int black;
        bool flag;
        int y, height, velocity;
    };
    const Case cases[] = {
        {0, false, 0, 100, 1},    // the top edge plays 1, never 0
        {1, false, 0, 60, 1},
        {1, false, 40, 60, 127},  // the lower half of a black key
        {0, false, 50, 100, 63},  // half-way down a white key
        {0, false, 100, 100, 127},
        {1, true, 30, 60, 63},    // the drag's rule: no doubling
        {0, false, 150, 100, 127},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyboard.GetVelocity(c.black, c.flag, c.y, c.height), c.velocity)
            << c.black << " " << c.flag << " " << c.y << "/" << c.height;
}

TEST(Keyboard, ScansItsPictureFolderTable)
{
    struct Case {
        const char* what;
        std::vector<Picture> extra;
        std::string attributes;
        std::string error; // start of the build error; empty: built
        bool split = false;
    };
    const std::vector<Case> cases{
        {"five-part names and a metadata file", {{"key_up_65_bounds_12.png", 20, 100}, {"Thumbs.db", 1, 1}}, "", ""},
        {"a malformed state", {{"key_dn_60_bounds_0_20.png", 20, 100}}, "",
         "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"a seven-part name ending mid", {{"key_up_60_bounds_0_20_mid.png", 20, 100}}, "",
         "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND_top "},
        {"a split down picture does not split", {{"key_down_61_bounds_0_20_bottom.png", 12, 60}}, "", ""},
        {"a split up picture splits", {{"key_up_61_bounds_0_20_bottom.png", 12, 60}}, "", "", true},
        {"notes outside the keys are ignored", {{"key_up_59_bounds_0_20.png", 20, 100}}, "", ""},
        {"count mismatch", {}, "img-path='kbd' midi-first='60' nb-keys='6'",
         "Nb keys in xml (6) is different of nb resources files (5)"},
        {"a yes-or-no flag", {}, "img-path='kbd' midi-first='60' nb-keys='5' only-200p-images='yes'",
         "Invalid argument"},
        {"a folder not found", {}, "img-path='nowhere' midi-first='60' nb-keys='5'",
         "Keyboard image folder not found: nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyboardBench bench;
        std::vector<Picture> pictures = FivePictures();
        pictures.insert(pictures.end(), c.extra.begin(), c.extra.end());
        bench.Write(pictures);
        const std::string attributes =
            c.attributes.empty() ? "img-path='kbd' midi-first='60' nb-keys='5'" : c.attributes;
        const bool built = bench.Build("<keyboard title='kb' param='N0' x='0' y='0' w='100' h='50' " + attributes +
                                       "/>");
        if (c.error.empty()) {
            ASSERT_TRUE(built) << bench.Error();
            EXPECT_EQ(bench.Kb().GetKeys().size(), 5u);
            EXPECT_EQ(bench.Kb().IsSplit(), c.split);
        } else {
            EXPECT_FALSE(built);
            EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
        }
    }
    for (const char* missing : {"img-path", "midi-first", "nb-keys"}) {
        KeyboardBench bench;
        bench.Write(FivePictures());
        std::string element = "<keyboard title='kb' img-path='kbd' midi-first='60' nb-keys='5' x='0' y='0' w='9' h='9'/>";
        const std::size_t at = element.find(std::string(missing) + "=");
        element.erase(at, element.find(' ', at) - at);
        EXPECT_FALSE(bench.Build(element));
        EXPECT_NE(bench.Error().find(std::string("Attribute (") + missing + ") required not defined"),
                  std::string::npos)
            << bench.Error();
    }
}

TEST(Keyboard, KeysAreNamedBoundAndLaidOutAtTheKeyboardsHeight)
{
    KeyboardBench bench;
    bench.Write(FivePictures());
    ASSERT_TRUE(bench.BuildKeyboard()) << bench.Error();
    Keyboard& kb = bench.Kb();
    kb.InitAsynchronouslyAtTheEnd(); // twice: still one set of keys
    EXPECT_EQ(kb.GetSmartChildren().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        KeyboardKey& key = bench.Key(60 + i);
        EXPECT_EQ(key.getName().toStdString(), "kb_" + std::to_string(60 + i));
        ASSERT_EQ(key.GetEntries().size(), 1u);
        EXPECT_EQ(key.GetEntries()[0].paramId, static_cast<uint32_t>(i));
        // Stretched to the keyboard's height, keeping the picture's aspect ratio (12 x 60 -> 10 x 50).
        EXPECT_EQ(key.getHeight(), 50);
        EXPECT_EQ(key.getWidth(), 10);
    }
    EXPECT_EQ(bench.Key(60).getX(), 0) << "the lowest key starts at 0";
    EXPECT_EQ(bench.Key(62).getX(), 22);

    // Without transparency key 0 lies on top and every later key below.
    std::vector<int> z;
    for (int i = 0; i < 5; ++i)
        z.push_back(kb.getIndexOfChildComponent(&bench.Key(60 + i)));
    EXPECT_TRUE(std::is_sorted(z.rbegin(), z.rend()));
}

TEST(Keyboard, TransparencyStacksTheFirstHalfOnTopInReverse)
{
    KeyboardBench bench;
    bench.mParameters.assign(10, FakeParameter{"M"});
    std::vector<Picture> pictures;
    for (int i = 0; i < 10; ++i)
        for (const char* state : {"up", "down"})
            pictures.push_back({std::string("key_") + state + "_" + std::to_string(60 + i) + "_bounds_" +
                                    std::to_string(10 * i) + "_0.png",
                                10, 50});
    bench.Write(pictures);
    ASSERT_TRUE(bench.Build("<keyboard title='kb' img-path='kbd' midi-first='60' nb-keys='10' param='N0' "
                            "transparency='1' x='0' y='0' w='100' h='50'/>"))
        << bench.Error();
    std::vector<int> fromTop;
    const auto& children = bench.Kb().getChildren();
    for (auto it = children.end(); it != children.begin();) {
        --it;
        if (auto* key = dynamic_cast<KeyboardKey*>(*it))
            fromTop.push_back(static_cast<int>(key->GetNote()) - 60);
    }
    EXPECT_EQ(fromTop, (std::vector<int>{4, 3, 2, 1, 0, 5, 6, 7, 8, 9}));
}

TEST(Keyboard, AdjustedSpacingEvensTheWhiteGapsAndLeavesBlackKeys)
{
    KeyboardBench bench;
    // White keys C, D, E at 0, 30 and 52 (gaps 10 and 2 at 20 wide), black keys between.
    std::vector<Picture> pictures;
    const int x[] = {0, 20, 30, 42, 52};
    for (int i = 0; i < 5; ++i)
        for (const char* state : {"up", "down"})
            pictures.push_back({std::string("key_") + state + "_" + std::to_string(60 + i) + "_bounds_" +
                                    std::to_string(x[i]) + "_0.png",
                                IKeyboard::IsBlackNote(60 + i) ? 12 : 20, IKeyboard::IsBlackNote(60 + i) ? 60 : 100});
    bench.Write(pictures);
    ASSERT_TRUE(bench.Build("<keyboard title='kb' img-path='kbd' midi-first='60' nb-keys='5' param='N0' "
                            "adjust-spacing='1' minimal-spacing='4' x='0' y='0' w='100' h='100'/>"))
        << bench.Error();
    // The smallest gap (2) is below the minimal spacing: every gap becomes 4 by resizing the key before it.
    EXPECT_EQ(bench.Key(60).getWidth(), 20 + 10 - 4);
    EXPECT_EQ(bench.Key(62).getWidth(), 20 + 2 - 4);
    // Black keys keep their place and size (12 x 60 stretched to the keyboard's height: 20 x 100).
    EXPECT_EQ(bench.Key(61).getBounds(), juce::Rectangle<int>(20, 0, 20, 100));
    EXPECT_EQ(bench.Key(63).getBounds(), juce::Rectangle<int>(42, 0, 20, 100));
}

TEST(Keyboard, PressesReleasesAndGlissandiWriteTheirKeysParameters)
{
    LogLines log({"gui_event", "midi"});
    KeyboardBench bench;
    bench.Write(FivePictures());
    ASSERT_TRUE(bench.BuildKeyboard()) << bench.Error();
    bench.Calls().takeMidiLearnPress = false;
    bench.Calls().gestures.clear();
    KeyboardKey& c = bench.Key(60);
    c.mouseDown(EventOn(c, {2, 25}));
    EXPECT_EQ(bench.Calls().gestures,
              (std::vector<std::string>{"begin 0", "set 0 " + std::to_string(63 * IKeyboard::kVelocityStep), "end 0"}));
    const bool logged = std::any_of(log.Lines().begin(), log.Lines().end(), [](const LogLines::Line& line) {
        return line.category == "gui_event" && line.level == "notice" &&
               line.message.find("Keyboard key clicked, param:N0 velocity:0.496063") != std::string::npos;
    });
    EXPECT_TRUE(logged) << log.Dump();
    bench.Calls().gestures.clear();
    bench.Calls().values.clear();

    // Over the gap between C (0 to 10) and C# (from 15) nothing changes.
    c.mouseDrag(EventOn(c, {12, 45}));
    EXPECT_TRUE(bench.Calls().values.empty());
    // Drag over D (62): C releases, D plays; over D again and outside nothing changes.
    KeyboardKey& d = bench.Key(62);
    const juce::Point<int> onD = c.getLocalPoint(&d, juce::Point<int>(5, 45));
    c.mouseDrag(EventOn(c, onD));
    ASSERT_EQ(bench.Calls().values.size(), 2u);
    EXPECT_EQ(bench.Calls().values[0].id, 0);
    EXPECT_EQ(bench.Calls().values[0].value, 0.0f);
    EXPECT_EQ(bench.Calls().values[1].id, 2);
    bench.Calls().values.clear();
    c.mouseDrag(EventOn(c, onD));
    c.mouseDrag(EventOn(c, {-500, 10}));
    EXPECT_TRUE(bench.Calls().values.empty());
    // The release writes 0 to the sounding D, not to C.
    c.mouseUp(EventOn(c, {-500, 10}));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, 2);
    EXPECT_EQ(bench.Calls().values[0].value, 0.0f);
    EXPECT_TRUE(bench.Kb().GetPressed().empty());

    // A note without a key is logged and ignored.
    bench.Calls().values.clear();
    bench.Kb().NoteOnMouse(90, 100, 90);
    EXPECT_TRUE(bench.Calls().values.empty());
    const bool missing = std::any_of(log.Lines().begin(), log.Lines().end(), [](const LogLines::Line& line) {
        return line.category == "midi" && line.level == "error" &&
               line.message.find("Midi Note sent not enabled on Keyboard") != std::string::npos;
    });
    EXPECT_TRUE(missing);
}

// Split keys (top and bottom pictures): a drag changes the note once it leaves the reference point by more
// than the drag margin, sideways towards the new note or, between colours, up or down.
TEST(Keyboard, SplitKeysChangeTheNoteBeyondTheDragMargin)
{
    KeyboardBench bench;
    std::vector<Picture> pictures;
    for (const auto& [note, x] : {std::pair{60, 0}, std::pair{61, 7}, std::pair{62, 12}})
        for (const char* state : {"up", "down"})
            for (const char* part : {"top", "bottom"})
                if (note != 61 || std::string(part) == "top")
                    pictures.push_back({std::string("key_") + state + "_" + std::to_string(note) + "_bounds_" +
                                            std::to_string(x) + "_0_" + part + ".png",
                                        20, 100});
    bench.Write(pictures);
    ASSERT_TRUE(bench.Build("<keyboard title='kb' img-path='kbd' midi-first='60' nb-keys='3' param='N0' x='0' y='0' "
                            "w='100' h='50'/>"))
        << bench.Error();
    Keyboard& kb = bench.Kb();
    ASSERT_TRUE(kb.IsSplit());
    KeyboardKey* bottom = kb.GetKeys().at(60).bottomKey;
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->getName().toStdString(), "kb_60_Bottom");
    EXPECT_EQ(kb.GetKeys().at(61).bottomKey, nullptr);
    bench.Calls().takeMidiLearnPress = false;
    bottom->mouseDown(EventOn(*bottom, {2, 40}));
    bench.Calls().values.clear();
    // Onto the black key, still within the margin sideways and not above the reference point: nothing.
    ASSERT_EQ(dynamic_cast<KeyboardKey*>(kb.getComponentAt(juce::Point<int>(11, 40)))->GetNote(), 61u);
    bottom->mouseDrag(EventOn(*bottom, {11, 40}));
    EXPECT_TRUE(bench.Calls().values.empty());
    // Beyond the margin (reference 2 + 10) over D: the note changes.
    bottom->mouseDrag(EventOn(*bottom, {13, 40}));
    ASSERT_EQ(bench.Calls().values.size(), 2u);
    EXPECT_EQ(bench.Calls().values[0].id, 0);
    EXPECT_EQ(bench.Calls().values[0].value, 0.0f);
    EXPECT_EQ(bench.Calls().values[1].id, 2);
    bottom->mouseUp(EventOn(*bottom, {13, 40}));
    EXPECT_TRUE(kb.GetPressed().empty());
}

TEST(Keyboard, AKeyFollowsItsParameterWithItsPressedRectangle)
{
    KeyboardBench bench;
    std::vector<Picture> pictures = FivePictures();
    pictures[1].width = 24; // the pressed C is wider
    pictures[1].height = 100;
    bench.Write(pictures);
    ASSERT_TRUE(bench.BuildKeyboard()) << bench.Error();
    KeyboardKey& c = bench.Key(60);
    ButtonBench::ControllerOf(c).SetValueFromHost(0.5f);
    c.UpdateViewFromModel(0);
    EXPECT_TRUE(c.GetToggleState());
    EXPECT_EQ(c.getWidth(), 12);
    ButtonBench::ControllerOf(c).SetValueFromHost(0.0f);
    c.UpdateViewFromModel(0);
    EXPECT_FALSE(c.GetToggleState());
    EXPECT_EQ(c.getWidth(), 10);
}

// A key's own press and release are plain component events: no toggle, no write, the click on mouse down.
TEST(Keyboard, AKeysPressAndReleaseOnlyTellItsListeners)
{
    FakeParameterTable table;
    table.mParameters = {FakeParameter{"N0"}, FakeParameter{"Stepped", {"a", "b"}}};
    KeyboardKey key("k", 60, &table, 0);
    key.setBounds(0, 0, 20, 100);
    struct Clicks : DUI::ISmartComponentListener {
        std::vector<std::string> calls;
        void onSmartComponentClicked(DUI::SmartComponent*, const juce::MouseEvent&) override { calls.push_back("click"); }
        void onSmartComponentMouseUp(DUI::SmartComponent*, const juce::MouseEvent&) override { calls.push_back("up"); }
    } listener;
    key.AddListener(&listener);
    key.mouseDown(EventOn(key, {2, 2}));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"click"}));
    key.mouseUp(EventOn(key, {2, 2}));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"click", "up"}));
    EXPECT_FALSE(key.GetToggleState());
    EXPECT_TRUE(table.mCalls.values.empty());
    EXPECT_TRUE(table.mCalls.gestures.empty());
    key.RemoveListener(&listener);

    try {
        KeyboardKey stepped("s", 61, &table, 1);
        ADD_FAILURE() << "a discrete parameter was accepted";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Do not use a discrete parameter for Keyboard keys - it makes the top "
                                                  "part of the keys inactive due to a velocity < 0.5(KeyboardKey:",
                                                  0),
                  0u)
            << error.what();
    }
}

// A keyboard that goes while a key is held (the editor closed or rebuilt during a press) releases the note.
TEST(Keyboard, ReleasesTheHeldNoteWhenItGoes)
{
    ControllerCalls calls;
    {
        KeyboardBench bench;
        bench.Write(FivePictures());
        ASSERT_TRUE(bench.BuildKeyboard()) << bench.Error();
        bench.Calls().takeMidiLearnPress = false;
        KeyboardKey& d = bench.Key(62);
        d.mouseDown(EventOn(d, {2, 25}));
        bench.Calls().values.clear();
        // The parameters go with the bench: take the keyboard out first and delete it here.
        std::unique_ptr<DUI::SmartComponent> keyboard = bench.Root().DetachSmartChild("kb", true);
        ASSERT_NE(keyboard, nullptr);
        keyboard.reset();
        ASSERT_EQ(bench.Calls().values.size(), 1u);
        EXPECT_EQ(bench.Calls().values[0].id, 2);
        EXPECT_EQ(bench.Calls().values[0].value, 0.0f);
    }
}

} // namespace
