// A box's keys kept while its window lacks the window system's focus, in real windows on the virtual
// display: the focus falling to no window is asked back while the pointer is over the window, never
// taken from another top-level window nor asked for with the pointer elsewhere, and a window's focus
// event coming back hands the keys to the box; the user's move to another control ends the watch.
#include "DeclarativeUI/component/KeysHold.h"
#include "DeclarativeUI/component/KeysRecord.h"
#include "ShownWindow.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::KeysHold;
using Ondrel::JuceOndrelLib::DeclarativeUI::KeysRecord;

class Focusable : public juce::Component {
public:
    explicit Focusable(bool wants) { setWantsKeyboardFocus(wants); }
};

// The window: a control outside the box (where the window's focus event puts the keys of its own)
// and the box's editor, which takes no keys of its own; another top-level window beside it.
struct Scene {
    Scene()
    {
        outside.setBounds(0, 0, 40, 30);
        box.setBounds(60, 60, 200, 30);
        window.addAndMakeVisible(outside);
        window.addAndMakeVisible(box);
    }
    ~Scene()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    static bool Focused(juce::Component& top) { return top.getPeer() != nullptr && top.getPeer()->isFocused(); }
    // The focus put on the screen's root, as when a menu's window that held it closed.
    void FocusOnRoot()
    {
        XSetInputFocus(display, DefaultRootWindow(display), RevertToNone, CurrentTime);
        XSync(display, False);
    }
    bool TicksPass(int ticks)
    {
        const int start = hold.Ticks();
        return PumpMessagesUntil([&] { return hold.Ticks() >= start + ticks || !hold.Following(); }, 20000);
    }

    ShownWindow window{400, 300};
    ShownWindow elsewhere{200, 100, {600, 0}};
    Focusable outside{true};
    Focusable box{false};
    OrvexTest::XPointer pointer;
    KeysHold hold;
    Display* display = XOpenDisplay(nullptr);
};

struct Meanwhile {
    const char* name;
    // After the box took the keys and the watch began.
    std::function<bool(Scene&)> then;
    // Who holds the keys at the end, and whether the plug-in's window asked for the focus.
    std::function<bool(Scene&)> holds;
    bool asked;
};
void PrintTo(const Meanwhile& row, std::ostream* out) { *out << row.name; }

class KeysHoldWindow : public ::testing::TestWithParam<Meanwhile> {};

TEST_P(KeysHoldWindow, TheKeysEndWhereTheUserExpects)
{
    Scene scene;
    ASSERT_TRUE(scene.pointer.IsOpen());
    ASSERT_NE(scene.display, nullptr);
    ASSERT_TRUE(scene.pointer.MoveTo(scene.box, {20, 10}));
    scene.window.getPeer()->grabFocus();
    ASSERT_TRUE(PumpMessagesUntil([&scene] { return scene.outside.hasKeyboardFocus(false); }, 10000));
    KeysRecord::Give(scene.box, KeysRecord::Reach::EvenUnwanted);
    ASSERT_TRUE(scene.box.hasKeyboardFocus(false));
    scene.hold.Follow(scene.box, {});
    ASSERT_TRUE(GetParam().then(scene));
    ASSERT_TRUE(PumpMessagesUntil([&scene] { return GetParam().holds(scene); }, 20000))
        << "the keys are on " << (scene.outside.hasKeyboardFocus(false) ? "the control outside" : "something else");
    EXPECT_EQ(scene.hold.Requests() > 0, GetParam().asked);
    ASSERT_TRUE(PumpMessagesUntil([&scene] { return !scene.hold.Following(); }, 20000)) << "the watch never ended";
    EXPECT_FALSE(scene.box.getWantsKeyboardFocus()) << "the box's own wish was not given back";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeysHoldWindow,
    ::testing::Values(
        // The focus fell to no window: the window asks for it, the box holds the keys again.
        Meanwhile{"TheFocusFellToNoWindow",
                  [](Scene& scene) {
                      scene.FocusOnRoot();
                      return true;
                  },
                  [](Scene& scene) { return Scene::Focused(scene.window) && scene.box.hasKeyboardFocus(false); }, true},
        // The same with the pointer away from the window: the user is not there, nothing is asked.
        Meanwhile{"TheFocusFellToNoWindowWithThePointerElsewhere",
                  [](Scene& scene) {
                      if (!scene.pointer.MoveTo(scene.elsewhere, {20, 20}))
                          return false;
                      scene.FocusOnRoot();
                      return PumpMessagesUntil([&scene] { return !scene.hold.Following(); }, 20000);
                  },
                  [](Scene& scene) { return !Scene::Focused(scene.window); }, false},
        // Another top-level window took the focus: it keeps it for the whole watch; once the window
        // gets it back (its focus event would hand the keys to the control outside), the box has them.
        Meanwhile{"AnotherWindowTookTheFocusAndGaveItBack",
                  [](Scene& scene) {
                      scene.elsewhere.getPeer()->grabFocus();
                      if (!PumpMessagesUntil([&scene] { return Scene::Focused(scene.elsewhere); }, 10000) ||
                          !scene.TicksPass(5) || !Scene::Focused(scene.elsewhere))
                          return false;
                      scene.window.getPeer()->grabFocus();
                      return true;
                  },
                  [](Scene& scene) { return Scene::Focused(scene.window) && scene.box.hasKeyboardFocus(false); }, false},
        Meanwhile{"AnotherWindowKeepsTheFocusItTook",
                  [](Scene& scene) {
                      scene.elsewhere.getPeer()->grabFocus();
                      return PumpMessagesUntil([&scene] { return !scene.hold.Following(); }, 20000);
                  },
                  [](Scene& scene) { return Scene::Focused(scene.elsewhere); }, false},
        // The user put the keys on another control: the watch ends, they stay there.
        Meanwhile{"TheUserMovedToAnotherControl",
                  [](Scene& scene) {
                      scene.outside.grabKeyboardFocus();
                      return PumpMessagesUntil([&scene] { return !scene.hold.Following(); }, 20000);
                  },
                  [](Scene& scene) { return scene.outside.hasKeyboardFocus(false); }, false}),
    [](const ::testing::TestParamInfo<Meanwhile>& info) { return std::string(info.param.name); });

} // namespace
