// The text tooltips' bubble on the virtual display: shown at once for the
// entered component, the text laid out within 256 pixels, the hide time on a
// fake millisecond clock, the fade and the refresh that shows it again.
#include "../PaintProbe.h"
#include "DisplayTest.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/windows/TextTooltipManager.h"
#include "widgets/controls/Tooltip.h"

#include <cstdint>
#include <memory>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::TextTooltipManager;
using Ondrel::JuceOndrelLib::Tooltip;

juce::MouseEvent EventOn(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, {}, now, 1, false);
}

// A window with two components that have tooltips, a manager owning its
// bubble, and the bubble on a clock the test sets.
class TooltipBubbleTest : public OrvexTest::DisplayTest {
protected:
    TooltipBubbleTest() : mManager(std::make_unique<Tooltip>())
    {
        mWindow.setBounds(200, 200, 300, 200);
        mA.setBounds(20, 80, 60, 30);
        mB.setBounds(200, 80, 60, 30);
        mA.mTooltip = "Attack";
        mB.mTooltip = "Release";
        mWindow.addAndMakeVisible(mA);
        mWindow.addAndMakeVisible(mB);
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        mManager.AddComponent(&mA, &mA);
        mManager.AddComponent(&mB, &mB);
        Bubble().SetClock([this] { return mNow; });
    }
    ~TooltipBubbleTest() override
    {
        // A hidden bubble fades out through a proxy window of JUCE's animator; the next test's
        // pointer must not meet it.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
        mWindow.removeFromDesktop();
    }

    Tooltip& Bubble() { return dynamic_cast<Tooltip&>(*mManager.GetTarget()); }

    uint32_t mNow = 1000;
    DUI::SmartComponent mWindow{"window"};
    DUI::SmartComponent mA{"a"}, mB{"b"};
    TextTooltipManager mManager;
};

TEST_F(TooltipBubbleTest, ShownAtOnceAtTheComponentWithTheTextLaidOutInside)
{
    mManager.onSmartComponentMouseEnter(&mA, EventOn(mA));
    Tooltip& bubble = Bubble();
    EXPECT_TRUE(bubble.isOnDesktop());
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_TRUE(bubble.isAlwaysOnTop());
    EXPECT_EQ(bubble.getComponentEffect(), nullptr);
    ASSERT_NE(bubble.getPeer(), nullptr);
    EXPECT_NE(bubble.getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary, 0);
    EXPECT_NE(bubble.getPeer()->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses, 0);
    EXPECT_EQ(bubble.GetLayout().getNumLines(), 1);
    int width = 0, height = 0;
    bubble.getContentSize(width, height);
    EXPECT_EQ(width, static_cast<int>(bubble.GetLayout().getWidth()) + 16);
    EXPECT_EQ(height, static_cast<int>(bubble.GetLayout().getHeight()) + 16);
    // Placed next to the component, 15 pixels off with its arrow.
    const juce::Rectangle<int> target = mA.getScreenBounds();
    const juce::Rectangle<int> placed = bubble.getScreenBounds();
    EXPECT_FALSE(target.contains(placed.getCentre()));
    EXPECT_TRUE(placed.expanded(30).intersects(target));
    EXPECT_EQ(mManager.GetCurrentComponent(), &mA);
    EXPECT_TRUE(mManager.isTimerRunning());

    OrvexTest::PaintProbe probe(bubble.getWidth(), bubble.getHeight(), juce::Colours::white, "short");
    probe.PaintComponent(bubble);
    // A dark body over most of the content, with light text on it.
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getBrightness() < 0.3f; }), width * height * 6 / 10);
    const int light = probe.Count([](juce::Colour c) { return c.getBrightness() > 0.8f; });
    const int white = probe.Count([](juce::Colour c) { return c == juce::Colours::white; });
    EXPECT_GT(light - white, 20);
}

TEST_F(TooltipBubbleTest, ALongTextWrapsWithin256AndTheBubbleIs16Larger)
{
    mA.mTooltip = "A tooltip that is far too long for one line of at most two hundred and fifty-six pixels, "
                  "so it wraps onto several lines";
    mManager.onSmartComponentMouseEnter(&mA, EventOn(mA));
    Tooltip& bubble = Bubble();
    EXPECT_GT(bubble.GetLayout().getNumLines(), 1);
    EXPECT_LE(bubble.GetLayout().getWidth(), 256.0f);
    int width = 0, height = 0;
    bubble.getContentSize(width, height);
    EXPECT_EQ(width, static_cast<int>(bubble.GetLayout().getWidth()) + 16);
    EXPECT_EQ(height, static_cast<int>(bubble.GetLayout().getHeight()) + 16);
    EXPECT_GT(height, 2 * 14);

    OrvexTest::PaintProbe probe(bubble.getWidth(), bubble.getHeight(), juce::Colours::white, "long");
    probe.PaintComponent(bubble);
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getBrightness() < 0.3f; }), width * height * 6 / 10);
}

TEST_F(TooltipBubbleTest, LeavingAndEnteringAnotherWithin50MsKeepsTheHideTimeThenTheRefreshShowsItAgain)
{
    mManager.onSmartComponentMouseEnter(&mA, EventOn(mA));
    Tooltip& bubble = Bubble();
    mManager.onSmartComponentMouseExit(&mA, EventOn(mA));
    EXPECT_EQ(bubble.GetHideTime(), 1050u);
    EXPECT_TRUE(bubble.isTimerRunning());
    EXPECT_EQ(mManager.GetCurrentComponent(), nullptr);

    mNow = 1030;
    mManager.onSmartComponentMouseEnter(&mB, EventOn(mB));
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_EQ(bubble.GetHideTime(), 1050u);
    // Not yet past the hide time: still shown.
    mNow = 1050;
    bubble.timerCallback();
    EXPECT_TRUE(bubble.isVisible());
    // Past it: faded out and hidden, the check stopped.
    mNow = 1051;
    bubble.timerCallback();
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(bubble.isTimerRunning());
    // The manager's next refresh shows it for the new component.
    mManager.timerCallback();
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_EQ(mManager.GetCurrentComponent(), &mB);
    EXPECT_TRUE(bubble.getScreenBounds().expanded(30).intersects(mB.getScreenBounds()));
}

TEST_F(TooltipBubbleTest, AClickOnTheBubbleCancelsThePendingHide)
{
    mManager.onSmartComponentMouseEnter(&mA, EventOn(mA));
    Tooltip& bubble = Bubble();
    mManager.onSmartComponentMouseExit(&mA, EventOn(mA));
    bubble.mouseDown(EventOn(bubble));
    EXPECT_EQ(bubble.GetHideTime(), 0u);
    mNow = 5000;
    bubble.timerCallback();
    EXPECT_TRUE(bubble.isVisible());

    // The counter wraps: a hide time just past zero is still ahead of a time just before it.
    mNow = 0xFFFFFFF0u;
    mManager.onSmartComponentMouseEnter(&mA, EventOn(mA));
    mManager.HideTooltip(50);
    EXPECT_EQ(bubble.GetHideTime(), 0x22u);
    bubble.timerCallback();
    EXPECT_TRUE(bubble.isVisible());
    mNow = 0x23u;
    bubble.timerCallback();
    EXPECT_FALSE(bubble.isVisible());
}

} // namespace
