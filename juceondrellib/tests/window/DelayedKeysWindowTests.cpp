// A popup's giving of the keys some time after it opened, in real windows on the virtual display:
// what the user did meanwhile stands, and a giving that could not land comes again once it can,
// never taking the focus from another window.
#include "DeclarativeUI/component/DelayedKeys.h"
#include "ShownWindow.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::DelayedKeys;

class Focusable : public juce::Component {
public:
    Focusable() { setWantsKeyboardFocus(true); }
};

// The popup: its box (where the giving sends the keys) and another control; its own timer ticks the
// giving. The opening's delay is long: the test itself says when the tick comes.
class Popup : public juce::Component, private juce::Timer {
public:
    Popup()
    {
        mBox.setBounds(10, 10, 100, 30);
        mOther.setBounds(10, 60, 100, 30);
        addAndMakeVisible(mBox);
        addAndMakeVisible(mOther);
        setBounds(20, 20, 200, 120);
    }
    ~Popup() override { stopTimer(); }

    void Open()
    {
        mKeys.Start();
        startTimer(60000);
    }
    void TickNow() { startTimer(1); }
    bool Ticking() const { return isTimerRunning(); }
    int Gives() const { return mGives; }
    int Ticks() const { return mTicks; }
    Focusable& Box() { return mBox; }
    Focusable& Other() { return mOther; }

private:
    void timerCallback() override
    {
        ++mTicks;
        mKeys.Tick(*this);
    }

    Focusable mBox;
    Focusable mOther;
    int mGives = 0;
    int mTicks = 0;
    DelayedKeys mKeys{*this, [this] {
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
    // What happens between the opening and the tick, then after the tick while the giving waits.
    std::function<bool(Scene&)> beforeTick;
    std::function<bool(Scene&)> afterTick;
    // Who holds the keys once the giving is over, and how often the popup gave.
    std::function<juce::Component&(Scene&)> holder;
    int gives;
};
void PrintTo(const Meanwhile& row, std::ostream* out) { *out << row.name; }

bool Nothing(Scene&) { return true; }

class DelayedKeysWindow : public ::testing::TestWithParam<Meanwhile> {};

TEST_P(DelayedKeysWindow, TheKeysEndWhereTheUserExpects)
{
    Scene scene;
    ASSERT_TRUE(scene.pointer.IsOpen());
    Popup& popup = scene.popup;
    // The window's focus event hands the keys to the control outside the popup.
    scene.window.getPeer()->grabFocus();
    ASSERT_TRUE(PumpMessagesUntil([&scene] { return scene.outside.hasKeyboardFocus(false); }, 10000));
    popup.Open();
    ASSERT_TRUE(GetParam().beforeTick(scene));
    popup.TickNow();
    ASSERT_TRUE(PumpMessagesUntil([&popup] { return popup.Ticks() > 0; }, 10000)) << "the tick never came";
    ASSERT_TRUE(GetParam().afterTick(scene));
    ASSERT_TRUE(PumpMessagesUntil([&popup] { return !popup.Ticking(); }, 20000)) << "the giving never ended";
    juce::Component& holder = GetParam().holder(scene);
    EXPECT_TRUE(holder.hasKeyboardFocus(false)) << "the keys are on "
                                               << (juce::Component::getCurrentlyFocusedComponent() == &popup.Box()
                                                       ? "the box"
                                                       : "something else");
    EXPECT_EQ(popup.Gives(), GetParam().gives);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DelayedKeysWindow,
    ::testing::Values(
        Meanwhile{"NothingHappened", Nothing, Nothing, [](Scene& scene) -> juce::Component& { return scene.popup.Box(); }, 1},
        // The user clicked another of the popup's controls before the tick: the keys stay there.
        Meanwhile{"AClickOnAnotherControl",
                  [](Scene& scene) {
                      Focusable& other = scene.popup.Other();
                      return scene.pointer.Click(other, {20, 10}) &&
                             PumpMessagesUntil([&other] { return other.hasKeyboardFocus(false); }, 10000);
                  },
                  Nothing, [](Scene& scene) -> juce::Component& { return scene.popup.Other(); }, 0},
        // The popup shows only after the tick: the keys come to the box once it shows.
        Meanwhile{"ShownOnlyAfterTheTick",
                  [](Scene& scene) {
                      scene.popup.setVisible(false);
                      return true;
                  },
                  [](Scene& scene) {
                      if (scene.popup.Box().hasKeyboardFocus(false))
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
                      if (scene.popup.Gives() != 1 || !scene.WindowHasTheFocus(scene.elsewhere) || !scene.popup.Ticking())
                          return false;
                      // The window's focus comes back (its event hands the keys outside the popup first).
                      scene.window.getPeer()->grabFocus();
                      return true;
                  },
                  [](Scene& scene) -> juce::Component& { return scene.popup.Box(); }, 2}),
    [](const ::testing::TestParamInfo<Meanwhile>& info) { return std::string(info.param.name); });

} // namespace
