// Journeys through the shipped panel as a user makes them: the test host opens the built bundle's
// editor on an X server of the journey's own and stays open while the journey drives it; xdotool
// gives the real pointer and key events (JUCE takes them through its own hit test); the host plays
// the MIDI the journey hands it into its audio blocks, reads parameters and the saved state back,
// and asks the plug-in where a named component lies and what it shows. Every place comes from the
// editor itself, never from fixed pixels. Each journey has a home folder of its own; pictures of
// its steps go to "journey-shots/" in the working folder.
//
// Without xdotool or an X server that starts, the program exits 77 (skipped) and says why.
#include "DrivenEditor.h"
#include "HostRun.h"
#include "VirtualDisplay.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Loading the plug-in and its factory bank takes seconds on a loaded machine; every wait ends as
// soon as its condition holds.
constexpr auto kBound = 30s;

struct Area {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool IsEmpty() const { return w <= 0 || h <= 0; }
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
};

Area ReadArea(std::istringstream& stream)
{
    Area area;
    stream >> area.x >> area.y >> area.w >> area.h;
    return area;
}

// A component as the editor's probe describes it (a row of a list or a child: its place and texts).
struct ComponentView {
    struct Part {
        Area area;
        std::string name;
        std::string text;
    };
    bool found = false;
    std::string window;
    bool showing = false;
    bool reached = false;
    bool focused = false;
    Area bounds;
    int toggle = -1;
    std::string text;
    int rowCount = -1;
    std::vector<Part> rows; // name: the row's number, text: its cells
    std::vector<Part> children;

    const Part* ChildWithText(const std::string& wanted) const
    {
        for (const Part& child : children)
            if (child.text == wanted)
                return &child;
        return nullptr;
    }
    const Part* ChildNamed(const std::string& wanted) const
    {
        for (const Part& child : children)
            if (child.name == wanted)
                return &child;
        return nullptr;
    }
    // The first row whose cells hold the text.
    const Part* RowHolding(const std::string& wanted) const
    {
        for (const Part& row : rows)
            if (row.text.find(wanted) != std::string::npos)
                return &row;
        return nullptr;
    }
};

ComponentView ParseView(const DrivenEditor::Reply& reply)
{
    ComponentView view;
    view.found = reply.ok;
    for (const std::string& line : reply.lines) {
        const std::string key = line.substr(0, line.find(' '));
        const std::string rest = line.size() > key.size() ? line.substr(key.size() + 1) : std::string();
        std::istringstream stream(rest);
        if (key == "window") {
            view.window = rest;
        } else if (key == "showing") {
            view.showing = rest == "1";
        } else if (key == "reached") {
            view.reached = rest == "1";
        } else if (key == "focused") {
            view.focused = rest == "1";
        } else if (key == "bounds") {
            view.bounds = ReadArea(stream);
        } else if (key == "toggle") {
            view.toggle = std::stoi(rest);
        } else if (key == "text") {
            view.text = rest;
        } else if (key == "rows") {
            view.rowCount = std::stoi(rest);
        } else if (key == "row" || key == "child") {
            // "row i x y w h<TAB>cells", "child x y w h<TAB>name<TAB>text"
            ComponentView::Part part;
            const std::size_t tab = rest.find('\t');
            std::istringstream place(rest.substr(0, tab));
            if (key == "row")
                place >> part.name;
            part.area = ReadArea(place);
            const std::string texts = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
            if (key == "row") {
                part.text = texts;
                view.rows.push_back(part);
            } else {
                const std::size_t second = texts.find('\t');
                part.name = texts.substr(0, second);
                part.text = second == std::string::npos ? std::string() : texts.substr(second + 1);
                view.children.push_back(part);
            }
        }
    }
    return view;
}

// The panel's named colours, as the bundle's GUI constants declare them.
std::map<std::string, juce::uint32> PanelColours(const fs::path& constants)
{
    std::ifstream file(constants);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::map<std::string, juce::uint32> colours;
    const std::regex entry(R"re(<color name="([A-Z_]+)" value="0x([0-9a-fA-F]{8})")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        colours[(*it)[1]] = static_cast<juce::uint32>(std::stoul((*it)[2], nullptr, 16));
    return colours;
}

// The colour most pixels of the area have (a button's face: its text covers a few pixels only).
juce::uint32 FaceColour(const juce::Image& image, Area area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.y + 3; y < area.y + area.h - 3; ++y)
        for (int x = area.x + 3; x < area.x + area.w - 3; ++x)
            if (x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight())
                ++counts[image.getPixelAt(x, y).getARGB() | 0xFF000000u];
    juce::uint32 face = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            face = colour;
        }
    return face;
}

std::string Hex(juce::uint32 colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", colour);
    return text;
}

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One journey: a copy of the bundle with a home of its own, an X server, the driven host.
class Journey {
public:
    explicit Journey(const std::string& name)
        : mName(name), mCopy(("orvex-journey-" + name).c_str(), "")
    {
        // The README's install step: the MIDI output library in the maker's Shared folder (without
        // it the panel opens on a "Some files are missing" message that would take the clicks).
        const fs::path shared = mCopy.home / ".local" / "share" / "Ondrel" / "Shared";
        fs::create_directories(shared);
        fs::copy_file(ORVEX_PORTMUX_PATH, shared / fs::path(ORVEX_PORTMUX_PATH).filename());
        mColours = PanelColours(mCopy.resources / "gui_xml" / "constants.xml");
        fs::create_directories(Shots());
    }

    // The display, the host and its "ready" line; then the tour offered at the first opening is
    // declined as a user would ("No").
    ::testing::AssertionResult Start()
    {
        if (!mDisplay.Started())
            return ::testing::AssertionFailure() << mDisplay.Error();
        mEditor = std::make_unique<DrivenEditor>(
            ORVEX_HOST_PATH, mCopy.bundle.string(),
            std::vector<std::string>{"DISPLAY=" + mDisplay.Name(), "HOME=" + mCopy.home.string(),
                                     "XDG_DATA_HOME=" + (mCopy.home / ".local" / "share").string()},
            mCopy.root / "host.log");
        if (mEditor->WaitReady(90s).empty())
            return ::testing::AssertionFailure() << "the host never got ready:\n" << mEditor->Log();
        const ComponentView prompt =
            WaitFor("First Start MessagePopup", [](const ComponentView& view) { return view.reached; });
        const ComponentView::Part* no = prompt.ChildWithText("No");
        if (no == nullptr)
            return ::testing::AssertionFailure() << "no tour prompt with a \"No\" button";
        Click(prompt.window, no->area);
        WaitFor("First Start MessagePopup", [](const ComponentView& view) { return !view.showing; });
        return ::testing::AssertionSuccess();
    }

    ComponentView Component(const std::string& name) { return ParseView(mEditor->Ask("component " + name)); }

    // Reads the component until done holds (bounded): the last view read.
    ComponentView WaitFor(const std::string& name, const std::function<bool(const ComponentView&)>& done,
                          std::chrono::milliseconds bound = kBound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        ComponentView view = Component(name);
        while (!done(view) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(20ms);
            view = Component(name);
        }
        return view;
    }

    // A reply's first data line after its key ("value 0.5" -> "0.5"), empty on an error.
    std::string Answer(const std::string& command)
    {
        const DrivenEditor::Reply reply = mEditor->Ask(command);
        if (!reply.ok || reply.lines.empty())
            return {};
        const std::string& line = reply.lines.front();
        return line.substr(line.find(' ') + 1);
    }

    // Asks until the answer satisfies done (bounded): the last answer.
    std::string WaitForAnswer(const std::string& command, const std::function<bool(const std::string&)>& done,
                              std::chrono::milliseconds bound = kBound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        std::string answer = Answer(command);
        while (!done(answer) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(20ms);
            answer = Answer(command);
        }
        return answer;
    }

    double Value(const std::string& parameter)
    {
        const std::string answer = Answer("get " + parameter);
        return answer.empty() ? std::nan("") : std::stod(answer);
    }

    bool WaitForValue(const std::string& parameter, double wanted)
    {
        return !WaitForAnswer("get " + parameter, [&](const std::string& answer) {
                    return !answer.empty() && std::abs(std::stod(answer) - wanted) < 1e-4;
                }).empty()
               && std::abs(Value(parameter) - wanted) < 1e-4;
    }

    bool Ask(const std::string& command) { return mEditor->Ask(command).ok; }

    // xdotool on the journey's display.
    void Input(const std::string& arguments)
    {
        const CommandRun run = Execute("DISPLAY=" + mDisplay.Name() + " xdotool " + arguments);
        EXPECT_EQ(run.status, 0) << "xdotool " << arguments << ": " << run.output;
    }
    void MoveTo(const std::string& window, int x, int y)
    {
        Input("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void Click(const std::string& window, Area area)
    {
        ASSERT_FALSE(area.IsEmpty()) << "nothing to click";
        MoveTo(window, area.CentreX(), area.CentreY());
        Input("click 1");
    }
    // A click on the named component, once a click there reaches it.
    void Click(const std::string& name)
    {
        const ComponentView view = WaitFor(name, [](const ComponentView& shown) { return shown.reached; });
        ASSERT_TRUE(view.reached) << name << " cannot be clicked";
        Click(view.window, view.bounds);
    }
    // Chooses the item of the open menu. A menu reads the buttons from a timer, so the press lasts
    // as long as a hand's; one pressed too soon after the menu opened is let go unheard, and the
    // item is pressed again while the menu stays open.
    void ChooseFromMenu(const std::string& item)
    {
        const auto end = std::chrono::steady_clock::now() + kBound;
        bool pressed = false;
        while (std::chrono::steady_clock::now() < end) {
            const ComponentView menu = Component("menu");
            if (pressed && !menu.showing)
                return;
            if (const ComponentView::Part* entry = menu.showing ? menu.ChildWithText(item) : nullptr) {
                MoveTo(menu.window, entry->area.CentreX(), entry->area.CentreY());
                Input("mousedown 1 sleep 0.15 mouseup 1");
                pressed = true;
                WaitFor("menu", [](const ComponentView& shown) { return !shown.showing; }, 1s);
            } else {
                std::this_thread::sleep_for(20ms);
            }
        }
        ADD_FAILURE() << "the menu item \"" << item << "\" could not be chosen";
    }
    // Replaces the text box's text by typing, once it has the keyboard focus: the focus a page gives
    // it itself when it opens (waited for at most ownFocus; the page's own selection of the box would
    // swallow what came before), else the focus a click on it gives.
    void TypeInto(const std::string& box, const std::string& text, std::chrono::milliseconds ownFocus = 0ms)
    {
        if (!WaitFor(box, [](const ComponentView& shown) { return shown.focused; }, ownFocus).focused)
            Click(box);
        ASSERT_TRUE(WaitFor(box, [](const ComponentView& shown) { return shown.focused; }).focused)
            << box << " takes no keyboard focus";
        Input("key ctrl+a");
        Input("type --delay 40 " + Quote(text));
    }

    // The editor's window as X shows it, also kept as a picture of the step.
    juce::Image Snapshot(const std::string& step)
    {
        const fs::path file = Shots() / (mName + "-" + step + ".png");
        if (!Ask("snapshot " + file.string()))
            return {};
        return juce::ImageFileFormat::loadFrom(juce::File(file.string()));
    }

    // Takes pictures until the face of the component's area shows the colour (bounded): the face
    // last seen. The component is named in the panel's window (its pictures).
    juce::uint32 WaitForFace(const std::string& name, const std::string& colour, const std::string& step)
    {
        const juce::uint32 wanted = mColours.at(colour);
        juce::uint32 face = 0;
        const auto end = std::chrono::steady_clock::now() + kBound;
        do {
            const ComponentView view = Component(name);
            face = FaceColour(Snapshot(step), view.bounds);
        } while (face != wanted && std::chrono::steady_clock::now() < end);
        return face;
    }
    juce::uint32 Colour(const std::string& name) const { return mColours.at(name); }

    const BundleCopy& Copy() const { return mCopy; }
    std::string Log() const { return mEditor ? mEditor->Log() : std::string(); }
    // The host exits cleanly (and without an X error) on "quit".
    bool Quit() { return mEditor->Quit(); }

private:
    static fs::path Shots() { return fs::current_path() / "journey-shots"; }

    std::string mName;
    BundleCopy mCopy;
    VirtualDisplay mDisplay;
    std::unique_ptr<DrivenEditor> mEditor;
    std::map<std::string, juce::uint32> mColours;
};

// Hover and pressed colours of a button that declares them, seen in the pictures: the face shows
// the hover colour under the pointer and the active colour once it is on.
void ExpectHoverThenActive(Journey& journey, const std::string& button, const std::string& step)
{
    const ComponentView view = journey.WaitFor(button, [](const ComponentView& shown) { return shown.reached; });
    ASSERT_TRUE(view.reached) << button;
    journey.MoveTo(view.window, view.bounds.CentreX(), view.bounds.CentreY());
    EXPECT_EQ(Hex(journey.WaitForFace(button, "MODULE_BORDER", step + "-hover")), Hex(journey.Colour("MODULE_BORDER")))
        << button << " shows no hover colour";
    journey.Input("click 1");
    EXPECT_EQ(journey.WaitFor(button, [](const ComponentView& shown) { return shown.toggle == 1; }).toggle, 1) << button;
    EXPECT_EQ(Hex(journey.WaitForFace(button, "SWITCH_ON", step + "-on")), Hex(journey.Colour("SWITCH_ON")))
        << button << " shows no active colour";
}

// (a) The browser, a search typed into it and a click on a result: the preset box names the preset
// and the host reads the preset's values.
TEST(EditorJourney, ABrowserSearchAndAClickOnAResultLoadThePreset)
{
    Journey journey("browser");
    ASSERT_TRUE(journey.Start());
    // The opening preset sustains fully; the bell rings out without sustain.
    EXPECT_DOUBLE_EQ(journey.Value("SUSTAIN_ENVELOPPE1"), 1.0);
    journey.Click("Toolbar_Preset_Lib");
    const ComponentView all = journey.WaitFor("PRL Body", [](const ComponentView& list) { return list.reached && list.rowCount > 2; });
    ASSERT_GT(all.rowCount, 2);
    journey.TypeInto("searchbar", "Bell");
    const ComponentView found = journey.WaitFor("PRL Body", [&](const ComponentView& list) {
        return list.rowCount > 0 && list.rowCount < all.rowCount && list.RowHolding("Bell Ring") != nullptr;
    });
    ASSERT_NE(found.RowHolding("Bell Ring"), nullptr) << found.rowCount << " rows";
    EXPECT_LT(found.rowCount, all.rowCount) << "the search left every preset in the list";
    journey.Snapshot("search");
    journey.Click(found.window, found.RowHolding("Bell Ring")->area);
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == "Bell Ring"; }).text,
              "Bell Ring");
    EXPECT_TRUE(journey.WaitForValue("SUSTAIN_ENVELOPPE1", 0.0)) << journey.Value("SUSTAIN_ENVELOPPE1");
    journey.Snapshot("loaded");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (b) "Save Preset As...", a name typed, Save: the preset file has that name, the preset box shows
// it and the browser lists it.
TEST(EditorJourney, SavePresetAsWritesTheFileUnderItsNameAndTheBrowserListsIt)
{
    Journey journey("save-as");
    ASSERT_TRUE(journey.Start());
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr) << "the save popup shows no Save button";
    journey.TypeInto("PresetSavePopup Save Preset Name Editor", "Journey Pad", 3s);
    EXPECT_EQ(journey.WaitFor("PresetSavePopup Save Preset Name Editor",
                              [](const ComponentView& box) { return box.text == "Journey Pad"; }).text,
              "Journey Pad");
    journey.Snapshot("named");
    journey.Click(popup.window, save->area);
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == "Journey Pad"; }).text,
              "Journey Pad");
    EXPECT_FALSE(journey.Component("PresetSavePopup").showing);
    // The user's preset file, named as typed.
    const auto saved = [&] {
        for (const auto& entry : fs::recursive_directory_iterator(journey.Copy().userData))
            if (entry.path().filename() == "Journey Pad" && entry.is_regular_file() && entry.file_size() > 0)
                return true;
        return false;
    };
    EXPECT_TRUE(saved()) << "no preset file \"Journey Pad\" under the user's data folder";
    journey.Click("Toolbar_Preset_Lib");
    journey.TypeInto("searchbar", "Journey");
    const ComponentView list =
        journey.WaitFor("PRL Body", [](const ComponentView& shown) { return shown.RowHolding("Journey Pad") != nullptr; });
    EXPECT_NE(list.RowHolding("Journey Pad"), nullptr) << list.rowCount << " rows";
    journey.Snapshot("listed");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (c) The MIDI page, "Learn", a click on a knob and a controller from the host: the list shows the
// new assignment, and once learning is off, moving the controller moves the parameter. The page's
// buttons show their hover and active colours on the way.
TEST(EditorJourney, MidiLearnOfAKnobFromTheMidiPageFollowsTheHostsController)
{
    Journey journey("midi-learn");
    ASSERT_TRUE(journey.Start());
    ExpectHoverThenActive(journey, "MIDI Page Toggle", "page");
    const ComponentView before = journey.WaitFor("Midi List", [](const ComponentView& list) { return list.reached; });
    ASSERT_TRUE(before.reached) << "the MIDI page's list takes no click";
    ASSERT_EQ(before.RowHolding("WIDTH_OSC1"), nullptr);
    ExpectHoverThenActive(journey, "MIDI Learn", "learn");
    const double width = journey.Value("WIDTH_OSC1");
    journey.Click("WIDTH_OSC1");
    ASSERT_TRUE(journey.Ask("cc 1 20 100"));
    const ComponentView learnt =
        journey.WaitFor("Midi List", [](const ComponentView& list) { return list.RowHolding("WIDTH_OSC1") != nullptr; });
    EXPECT_NE(learnt.RowHolding("WIDTH_OSC1"), nullptr) << learnt.rowCount << " rows";
    EXPECT_EQ(learnt.rowCount, before.rowCount + 1);
    EXPECT_DOUBLE_EQ(journey.Value("WIDTH_OSC1"), width) << "learning moved the knob";
    journey.Snapshot("learnt");
    journey.Click("MIDI Learn");
    EXPECT_EQ(journey.WaitFor("MIDI Learn", [](const ComponentView& button) { return button.toggle == 0; }).toggle, 0);
    // A fader pushed all the way up takes the knob to its top and pulled all the way down to its
    // bottom, however it picks the knob up on the way (the pick-up mode of the preferences scales
    // the travel). At a hand's pace: each step once the knob has answered the one before (bounded).
    const auto sweep = [&](int from, int to) {
        for (int step = 0; step <= 10; ++step) {
            const std::string before = journey.Answer("get WIDTH_OSC1");
            ASSERT_TRUE(journey.Ask("cc 1 20 " + std::to_string(from + (to - from) * step / 10)));
            journey.WaitForAnswer("get WIDTH_OSC1", [&](const std::string& value) { return value != before; }, 1s);
        }
    };
    sweep(10, 127);
    EXPECT_TRUE(journey.WaitForValue("WIDTH_OSC1", 1.0)) << journey.Value("WIDTH_OSC1");
    sweep(127, 0);
    EXPECT_TRUE(journey.WaitForValue("WIDTH_OSC1", 0.0)) << journey.Value("WIDTH_OSC1");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (d) The size menu to 60 % and back to 100 %: the host's window follows and the panel is laid
// out again at each size.
TEST(EditorJourney, TheSizeMenuShrinksThePanelTo60PercentAndBack)
{
    Journey journey("size");
    ASSERT_TRUE(journey.Start());
    const ComponentView full = journey.Component("GUI Size");
    const auto choose = [&](const std::string& size) {
        journey.Click("GUI Size");
        journey.ChooseFromMenu(size);
    };
    choose("60%");
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1080x750"; }), "1080x750");
    const ComponentView small =
        journey.WaitFor("GUI Size", [&](const ComponentView& box) { return box.text == "60%" && box.bounds.w < full.bounds.w; });
    EXPECT_EQ(small.text, "60%");
    EXPECT_NEAR(small.bounds.x, full.bounds.x * 0.6, 2.0);
    EXPECT_EQ(journey.Snapshot("60").getWidth(), 1080);
    choose("100%");
    EXPECT_EQ(journey.WaitForAnswer("size", [](const std::string& size) { return size == "1800x1250"; }), "1800x1250");
    EXPECT_EQ(journey.WaitFor("GUI Size", [](const ComponentView& box) { return box.text == "100%"; }).bounds.x, full.bounds.x);
    EXPECT_EQ(journey.Snapshot("100").getWidth(), 1800);
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (e) A cable dragged from an output jack to an input jack: the patch the host would save routes
// that output into that input, and the preset box marks the preset as changed.
TEST(EditorJourney, ACableDraggedFromAnOutputToAnInputPatchesTheEngine)
{
    Journey journey("cable");
    ASSERT_TRUE(journey.Start());
    const std::string unpatched = journey.Answer("state IN_AUDIO3_FILTER");
    ASSERT_FALSE(unpatched.empty());
    const ComponentView from = journey.WaitFor("Patch Out 3", [](const ComponentView& jack) { return jack.reached; });
    const ComponentView to = journey.WaitFor("Patch In 18", [](const ComponentView& jack) { return jack.reached; });
    ASSERT_TRUE(from.reached && to.reached);
    // Pressed on the oscillator's sine output, pulled across the panel, released over the filter's
    // third audio input.
    std::string drag = "mousemove --window " + from.window + " " + std::to_string(from.bounds.CentreX()) + " " +
                       std::to_string(from.bounds.CentreY()) + " mousedown 1";
    // At a hand's pace: a few moves a tenth of a second apart, a short rest over the jack, the release.
    for (int step = 1; step <= 4; ++step)
        drag += " sleep 0.1 mousemove --window " + from.window + " " +
                std::to_string(from.bounds.CentreX() + (to.bounds.CentreX() - from.bounds.CentreX()) * step / 4) + " " +
                std::to_string(from.bounds.CentreY() + (to.bounds.CentreY() - from.bounds.CentreY()) * step / 4);
    journey.Input(drag + " sleep 0.2 mouseup 1");
    const std::string patched =
        journey.WaitForAnswer("state IN_AUDIO3_FILTER", [&](const std::string& value) { return value != unpatched; });
    EXPECT_NE(patched, unpatched) << "the engine's patch did not change";
    EXPECT_EQ(patched, "0.03125") << "the input is not fed by the oscillator's sine";
    EXPECT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == "Default*"; }).text,
              "Default*");
    journey.Snapshot("patched");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// (f) A tour started from the tours list, then "Next": its step counter reads its second step.
TEST(EditorJourney, ATourStartedFromTheToursListStepsToItsSecondStep)
{
    Journey journey("tour");
    ASSERT_TRUE(journey.Start());
    ExpectHoverThenActive(journey, "Tutorials Toggle", "tours");
    const ComponentView list =
        journey.WaitFor("Tuto_List", [](const ComponentView& shown) { return shown.ChildWithText("Cables") != nullptr; });
    ASSERT_NE(list.ChildWithText("Cables"), nullptr) << "the tours list offers no \"Cables\" tour";
    journey.Click(list.window, list.ChildWithText("Cables")->area);
    const std::regex counter(R"(1/(\d+))");
    const ComponentView first = journey.WaitFor(
        "tuto_TextBox_Steps", [&](const ComponentView& steps) { return steps.showing && std::regex_match(steps.text, counter); });
    std::smatch total;
    ASSERT_TRUE(std::regex_match(first.text, total, counter)) << "step counter: \"" << first.text << "\"";
    ASSERT_GE(std::stoi(total[1]), 2);
    EXPECT_EQ(journey.Component("Tutorial_Title").text, "Cables");
    journey.Snapshot("step1");
    journey.Click("tuto_TextBox_Next");
    const std::string second = "2/" + total[1].str();
    EXPECT_EQ(journey.WaitFor("tuto_TextBox_Steps", [&](const ComponentView& steps) { return steps.text == second; }).text,
              second);
    journey.Snapshot("step2");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

// Whether the program is on the PATH.
bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    constexpr int kSkipped = 77;
    for (const char* tool : {"xdotool", "Xvfb"})
        if (!OnPath(tool)) {
            std::printf("SKIP: %s is not installed (scripts/install-deps.sh installs it)\n", tool);
            return kSkipped;
        }
    {
        const VirtualDisplay display;
        if (!display.Started()) {
            std::printf("SKIP: no X server can start here: %s\n", display.Error().c_str());
            return kSkipped;
        }
    }
    return RUN_ALL_TESTS();
}
