// Every box of the panel that takes text, typed into as a hand does while the window system's focus
// is not where the plug-in left it (the driven editor of EditorJourneyTests.cpp, on an X server that
// runs no window manager): a menu's window just closed, another application's window or no window
// held the focus as the user clicked, or the focus went elsewhere right after the click, as a window
// manager that hands it to the host's window does. Every key typed must land in the box the user
// clicked or that opened, and nothing is taken from another application's window.
#include "Journey.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace BoxFocusJourneys {

constexpr const char* kSeed = "Focus Seed";

// The X windows around the plug-in's: the host's top-level window that holds it, the screen's root,
// and a window of another application (the test's own connection).
class Windows {
public:
    Windows(Journey& journey, const std::string& plugin) : mPlugin(Id(std::stoul(plugin, nullptr, 0)))
    {
        mDisplay = XOpenDisplay(journey.DisplayName().c_str());
        if (mDisplay == nullptr)
            return;
        ::Window window = std::stoul(plugin, nullptr, 0);
        for (int depth = 0; depth < 32; ++depth) {
            ::Window root = 0;
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(mDisplay, window, &root, &parent, &children, &count) == 0)
                break;
            if (children != nullptr)
                XFree(children);
            mRoot = Id(root);
            if (parent == root || parent == 0)
                break;
            window = parent;
        }
        mTop = Id(window);
        mOtherWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 1700, 1100, 200, 100, 0, 0, 0);
        XMapWindow(mDisplay, mOtherWindow);
        XSync(mDisplay, False);
        mOther = Id(mOtherWindow);
    }
    ~Windows()
    {
        if (mDisplay == nullptr)
            return;
        XDestroyWindow(mDisplay, mOtherWindow);
        XCloseDisplay(mDisplay);
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    bool Found() const { return mDisplay != nullptr && !mTop.empty() && mTop != mPlugin && !mRoot.empty(); }
    const std::string& Plugin() const { return mPlugin; }
    const std::string& Top() const { return mTop; }
    const std::string& Root() const { return mRoot; }
    const std::string& Other() const { return mOther; }

private:
    static std::string Id(::Window window) { return std::to_string(static_cast<unsigned long>(window)); }

    std::string mPlugin;
    Display* mDisplay = nullptr;
    ::Window mOtherWindow = 0;
    std::string mTop;
    std::string mRoot;
    std::string mOther;
};

// Where the focus is around the moment the box takes the keys.
struct Way {
    std::string label;
    // Before the click that gives the box the keys (or opens it).
    std::function<void(Journey&, const Windows&)> before;
    // Right after it, once the box shows.
    std::function<void(Journey&, const Windows&)> after;
    // The keys go at once; otherwise once the box and its window hold them (keys typed while the
    // host's own window holds the focus are the host's: the test host takes it for a moment as its
    // window gets it back from elsewhere, and the plug-in's window then asks for it again).
    bool atOnce = true;
};

void Nothing(Journey&, const Windows&) {}

void FocusOn(Journey& journey, const std::string& window)
{
    journey.Input("windowfocus " + window);
}

// The seed's row in the browser's list, right-clicked, and its "Red" tag chosen from the menu.
void TagMenu(Journey& journey, const Windows&)
{
    if (!journey.Component("Preset Browser Page").showing)
        journey.Click("Toolbar_Preset_Lib");
    const ComponentView list = journey.WaitFor("PRL Body", [](const ComponentView& shown) {
        return shown.reached && shown.RowHolding(std::string(kSeed) + " |") != nullptr;
    });
    const ComponentView::Part* row = list.RowHolding(std::string(kSeed) + " |");
    ASSERT_NE(row, nullptr) << "the list shows no row of the seed";
    journey.MoveTo(list.window, row->area.CentreX(), row->area.CentreY());
    journey.Input("click 3");
    journey.ChooseFromMenu("Red");
}

std::vector<Way> Ways()
{
    return {
        {"a menu just closed", TagMenu, Nothing, false},
        {"another application held the focus", [](Journey& j, const Windows& w) { FocusOn(j, w.Other()); }, Nothing,
         false},
        {"no window held the focus", [](Journey& j, const Windows& w) { FocusOn(j, w.Root()); }, Nothing, false},
        {"the focus fell to no window after the click", Nothing,
         [](Journey& j, const Windows& w) { FocusOn(j, w.Root()); }},
        {"the host's window took the focus after the click", Nothing,
         [](Journey& j, const Windows& w) { FocusOn(j, w.Top()); }, false},
        // The user went to another application and came back: the host gives the plug-in's window
        // the focus again (the box is not handed it before).
        {"another application took the focus after the click, then gave it back", Nothing,
         [](Journey& j, const Windows& w) {
             FocusOn(j, w.Other());
             EXPECT_EQ(j.InputAnswer("getwindowfocus -f"), w.Other()) << "the plug-in took the focus back";
             FocusOn(j, w.Plugin());
         }},
    };
}

// A box that takes text: how the user gives it the keys, and how it is left afterwards.
struct Box {
    std::string label;
    std::string name;
    std::function<void(Journey&)> open;
    std::function<void(Journey&)> leave;
    // The text typed (a row's number follows it).
    std::string typed;
};

void ClickOn(Journey& journey, const std::string& box)
{
    const ComponentView view = journey.WaitFor(box, [](const ComponentView& shown) { return shown.reached; });
    ASSERT_TRUE(view.reached) << box << " cannot be clicked";
    journey.MoveTo(view.window, view.bounds.CentreX(), view.bounds.CentreY());
    journey.Input("click 1");
}

// The box's text put back as it was, typed while the box still holds the keys.
void PutBack(Journey& journey, const std::string& box, const std::string& text)
{
    journey.TypeInto(box, text, Journey::Focus::kItsOwn);
    journey.Input("key Return");
    journey.WaitFor(box, [&](const ComponentView& view) { return view.text == text; });
}

// Until the plug-in's window holds the window system's focus (false once the journey's bound passed);
// xdotool names windows in decimal, as Windows does.
bool WindowHoldsTheFocus(Journey& journey, const Windows& windows)
{
    const auto end = std::chrono::steady_clock::now() + kJourneyBound;
    while (journey.InputAnswer("getwindowfocus -f") != windows.Plugin())
        if (std::chrono::steady_clock::now() >= end)
            return false;
    return true;
}

std::vector<Box> Boxes()
{
    return {
        {"the preset's name (information panel)", "Preset Name Editor",
         [](Journey& j) { ClickOn(j, "Preset Name Editor"); },
         [](Journey& j) { PutBack(j, "Preset Name Editor", kSeed); }, "Typed Name"},
        {"the preset's bank (information panel)", "Preset Pack Selector text",
         [](Journey& j) { ClickOn(j, "Preset Pack Selector text"); },
         [](Journey& j) { PutBack(j, "Preset Pack Selector text", "User"); }, "Typed Bank"},
        {"Save Preset As's name (a popup)", "PresetSavePopup Save Preset Name Editor",
         [](Journey& j) {
             j.Click("Toolbar_Settings_Button");
             j.ChooseFromMenu("Save Preset As...");
             j.WaitFor("PresetSavePopup Save Preset Name Editor", [](const ComponentView& box) { return box.reached; });
         },
         [](Journey& j) {
             j.Input("key Escape");
             j.WaitFor("PresetSavePopup", [](const ComponentView& popup) { return !popup.showing; });
         },
         "Typed Save"},
        {"the search field", "searchbar", [](Journey& j) { ClickOn(j, "searchbar"); },
         [](Journey& j) {
             j.Input("key ctrl+a BackSpace");
             j.WaitFor("searchbar", [](const ComponentView& box) { return box.text.empty(); });
         },
         "Focus"},
    };
}

// Each box × each way: every key typed lands in the box.
TEST(BoxFocusJourney, EveryTextBoxKeepsTheKeysWhereverTheWindowsFocusWas)
{
    Journey journey("box-focus");
    ASSERT_TRUE(journey.Start());
    // A preset of the user's own (a factory preset's name and bank take no keys), the browser open.
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Save Preset As...");
    const ComponentView popup = journey.WaitFor("PresetSavePopup", [](const ComponentView& shown) { return shown.reached; });
    journey.TypeInto("PresetSavePopup Save Preset Name Editor", kSeed, Journey::Focus::kItsOwn);
    const ComponentView::Part* save = popup.ChildWithText("Save");
    ASSERT_NE(save, nullptr) << "the save popup shows no Save button";
    journey.Click(popup.window, save->area);
    ASSERT_EQ(journey.WaitFor("Toolbar_Preset_Preset", [](const ComponentView& box) { return box.text == kSeed; }).text,
              kSeed);
    journey.Click("Toolbar_Preset_Lib");
    const ComponentView list = journey.WaitFor("PRL Body", [](const ComponentView& shown) { return shown.reached; });
    const Windows windows(journey, list.window);
    ASSERT_TRUE(windows.Found()) << "the host's window around the plug-in's was not found";

    int row = 0;
    for (const Box& box : Boxes())
        for (const Way& way : Ways()) {
            SCOPED_TRACE(box.label + ", " + way.label);
            ++row;
            way.before(journey, windows);
            box.open(journey);
            way.after(journey, windows);
            if (::testing::Test::HasFatalFailure())
                return;
            if (!way.atOnce) {
                EXPECT_TRUE(journey.WaitFor(box.name, [](const ComponentView& view) { return view.focused; }).focused)
                    << "the box never took the keys back";
                EXPECT_TRUE(WindowHoldsTheFocus(journey, windows)) << "the plug-in's window never took the focus back";
            }
            const std::string typed = box.typed + " " + std::to_string(row);
            journey.Input("key ctrl+a");
            journey.Input("type --delay 20 " + ShellWord(typed));
            EXPECT_EQ(journey.WaitFor(box.name, [&](const ComponentView& view) { return view.text == typed; }).text, typed)
                << "the keys are on " << journey.Component(":focused").name;
            // The next row starts from the box as it was, the plug-in's window holding the focus.
            box.leave(journey);
            if (::testing::Test::HasFatalFailure())
                return;
            FocusOn(journey, windows.Plugin());
        }
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace BoxFocusJourneys
