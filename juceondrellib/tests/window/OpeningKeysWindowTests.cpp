// A popup's keys from its opening on, in real windows on the virtual display: the box holds them as
// the opening returns, what the user did meanwhile stands, and a giving that could not land comes
// again once the popup's window holds the focus, never taking it from another window.
#include "DeclarativeUI/component/OpeningKeys.h"
#include "ShownWindow.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::OpeningKeys;

class Focusable : public juce::Component {
public:
    Focusable() { setWantsKeyboardFocus(true); }
};

// The popup: its box (where the giving sends the keys) and another control.
class Popup : public juce::Component {
public:
    Popup()
    {
        mBox.setBounds(10, 10, 100, 30);
        mOther.setBounds(10, 60, 100, 30);
        addAndMakeVisible(mBox);
        addAndMakeVisible(mOther);
        setBounds(20, 20, 200, 120);
    }

    void Open() { mKeys.Start(); }
    bool Watching() const { return mKeys.Watching(); }
    int Ticks() const { return mKeys.Ticks(); }
    int Gives() const { return mGives; }
    Focusable& Box() { return mBox; }
    Focusable& Other() { return mOther; }

private:
    Focusable mBox;
    Focusable mOther;
    int mGives = 0;
    OpeningKeys mKeys{*this, [this] {
                          ++mGives;
                          mBox.grabKeyboardFocus();
                      }};
};

// The popup in its window over a control outside it (where the window's focus goes first), a second
// window beside it, and the pointer.
struct Scene {
    Scene()
    {
        outside.setBounds(0, 0, 10, 10);
        window.addAndMakeVisible(outside);
        window.addAndMakeVisible(popup);
        other.setBounds(10, 10, 100, 30);
        elsewhere.addAndMakeVisible(other);
        elsewhere.setTopLeftPosition(500, 0);
    }
    bool WindowHasTheFocus(juce::Component& top) { return top.getPeer() != nullptr && top.getPeer()->isFocused(); }

    ShownWindow window{400, 300};
    ShownWindow elsewhere{200, 100};
    Focusable outside;
    Focusable other;
    Popup popup;
    XPointer pointer;
};

struct Meanwhile {
    const char* name;
    // Before the opening, and between the opening and the end of the watch.
    std::function<bool(Scene&)> before;
    std::function<bool(Scene&)> after;
    // Who holds the keys once the watch is over, and how often the popup gave.
    std::function<juce::Component&(Scene&)> holder;
    int gives;
};
void PrintTo(const Meanwhile& row, std::ostream* out) { *out << row.name; }

bool Nothing(Scene&) { return true; }

class OpeningKeysWindow : public ::testing::TestWithParam<Meanwhile> {};

TEST_P(OpeningKeysWindow, TheKeysEndWhereTheUserExpects)
{
    Scene scene;
    ASSERT_TRUE(scene.pointer.IsOpen());
    Popup& popup = scene.popup;
    // The window's focus event hands the keys to the control outside the popup.
    scene.window.getPeer()->grabFocus();
    ASSERT_TRUE(PumpMessagesUntil([&scene] { return scene.outside.hasKeyboardFocus(false); }, 10000));
    ASSERT_TRUE(GetParam().before(scene));
    popup.Open();
    ASSERT_TRUE(GetParam().after(scene));
    ASSERT_TRUE(PumpMessagesUntil([&popup] { return !popup.Watching(); }, 20000)) << "the watch never ended";
    juce::Component& holder = GetParam().holder(scene);
    EXPECT_TRUE(holder.hasKeyboardFocus(false)) << "the keys are on "
                                               << (juce::Component::getCurrentlyFocusedComponent() == &popup.Box()
                                                       ? "the box"
                                                       : "something else");
    EXPECT_EQ(popup.Gives(), GetParam().gives);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OpeningKeysWindow,
    ::testing::Values(
        // The box holds the keys as the opening returns: a key typed at once lands there.
        Meanwhile{"NothingHappened", Nothing,
                  [](Scene& scene) { return scene.popup.Box().hasKeyboardFocus(false); },
                  [](Scene& scene) -> juce::Component& { return scene.popup.Box(); }, 1},
        // The user clicked another of the popup's controls while the watch ran: the keys stay there.
        Meanwhile{"AClickOnAnotherControl", Nothing,
                  [](Scene& scene) {
                      Focusable& other = scene.popup.Other();
                      return scene.pointer.Click(other, {20, 10}) &&
                             PumpMessagesUntil([&other] { return other.hasKeyboardFocus(false); }, 10000);
                  },
                  [](Scene& scene) -> juce::Component& { return scene.popup.Other(); }, 1},
        // The popup shows only after the opening: the keys come to the box once it shows.
        Meanwhile{"ShownOnlyLater",
                  [](Scene& scene) {
                      scene.popup.setVisible(false);
                      return true;
                  },
                  [](Scene& scene) {
                      const int ticks = scene.popup.Ticks();
                      if (!PumpMessagesUntil([&scene, ticks] { return scene.popup.Ticks() >= ticks + 2; }, 10000) ||
                          scene.popup.Box().hasKeyboardFocus(false))
                          return false;
                      scene.popup.setVisible(true);
                      return true;
                  },
                  [](Scene& scene) -> juce::Component& { return scene.popup.Box(); }, 2},
        // Another window holds the focus when the popup shows: the popup waits for its own window to get
        // the focus back (ticking meanwhile without taking it), then gives.
        Meanwhile{"AnotherWindowHeldTheFocus",
                  [](Scene& scene) {
                      scene.popup.setVisible(false);
                      return true;
                  },
                  [](Scene& scene) {
                      scene.other.grabKeyboardFocus();
                      if (!PumpMessagesUntil([&scene] { return scene.WindowHasTheFocus(scene.elsewhere); }, 10000))
                          return false;
                      scene.popup.setVisible(true);
                      const int ticks = scene.popup.Ticks();
                      if (!PumpMessagesUntil([&scene, ticks] { return scene.popup.Ticks() >= ticks + 3; }, 10000))
                          return false;
                      if (scene.popup.Gives() != 1 || !scene.WindowHasTheFocus(scene.elsewhere) || !scene.popup.Watching())
                          return false;
                      // The window's focus comes back (its event hands the keys outside the popup first).
                      scene.window.getPeer()->grabFocus();
                      return true;
                  },
                  [](Scene& scene) -> juce::Component& { return scene.popup.Box(); }, 2}),
    [](const ::testing::TestParamInfo<Meanwhile>& info) { return std::string(info.param.name); });

} // namespace
