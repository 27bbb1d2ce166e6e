// The sound-design window's parts without a desktop window: the status
// line's colours, progress bar, fade, cancel button and help text; the tabs
// and the validate button; the content layout; the look and feel's
// scrollbar, button and toggle drawing; a snapshot of the assembled content.
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/window/BottomInfoBar.h"
#include "SoundDesignManager/window/ContentWindow.h"
#include "SoundDesignManager/window/SDLookAndFeel.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/Tab.h"
#include "SoundDesignManager/window/ToolbarSoundDesigner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// A plain tab page: these tests look at the tab bar, not at a page's controls.
class FlatTab : public juce::Component {
public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour::fromString("FF27272d")); }
};

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;

class ValidatorModeManager : public Ondrel::StubPresetManager {
public:
    bool IsValidatorMode() override { return mValidator; }
    bool mValidator = false;
};

class SoundDesignPartsTest : public ::testing::Test {
protected:
    SoundDesignPartsTest() : mController(mManager, 5), mInfoBar(mController), mToolbar(mController) {}

    void Tick(int count = 1)
    {
        for (int each = 0; each < count; ++each)
            mInfoBar.timerCallback();
    }
    void StartBlockingTask()
    {
        mController.RunTask(
            [this] {
                // Holds on after a cancel until released, so a tick sees the cancel state.
                while (!mController.IsCancelRequested() || !mRelease)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            },
            true);
    }
    void WaitFinished()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mController.GetTaskState() != Finished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(mController.GetTaskState(), Finished);
    }

    juce::ScopedJuceInitialiser_GUI mGui;
    std::atomic<bool> mRelease{true};
    ValidatorModeManager mManager;
    SoundDesignerModeController mController;
    BottomInfoBar mInfoBar;
    ToolbarSoundDesigner mToolbar;
};

TEST_F(SoundDesignPartsTest, StatusColoursAndFirstText)
{
    EXPECT_EQ(mInfoBar.GetLabel().getText(), "Please select a Pack and press Validate");
    const std::vector<std::pair<int, juce::uint32>> colours{
        {Error, 0xffff0000}, {Success, 0xff008000}, {Warning, 0xffff8c00}, {Info, 0xff0000ff}, {Help, 0xffdaa520}};
    for (const auto& [kind, argb] : colours) {
        mInfoBar.SetStatus(kind, "text");
        EXPECT_EQ(mInfoBar.GetStatusColour().getARGB(), argb) << kind;
    }
    mInfoBar.SetStatus(7, "other");
    EXPECT_EQ(mInfoBar.GetLabel().getText(), "text");
}

TEST_F(SoundDesignPartsTest, ProgressBarFillsThreeQuartersAtMost)
{
    mInfoBar.setSize(400, 33);
    StartBlockingTask();
    mController.SetProgress(0.5);
    EXPECT_EQ(mInfoBar.ProgressBarWidth(), 150);
    mController.SetProgress(1.0);
    EXPECT_EQ(mInfoBar.ProgressBarWidth(), 300);
    EXPECT_TRUE(mInfoBar.GetCancelButton().isVisible());
    EXPECT_EQ(mInfoBar.GetCancelButton().getBounds(), juce::Rectangle<int>(300, 0, 100, 33));

    mRelease = false;
    mInfoBar.buttonClicked(&mInfoBar.GetCancelButton());
    EXPECT_EQ(mController.GetTaskState(), CancelRequested);
    Tick();
    EXPECT_FALSE(mInfoBar.GetCancelButton().isVisible());
    mRelease = true;
    WaitFinished();
    Tick();
    EXPECT_EQ(mController.GetTaskState(), Idle);
}

TEST_F(SoundDesignPartsTest, AMessageFadesToBlackAndTheTimerStops)
{
    mInfoBar.setSize(400, 33);
    mController.SetStatus("Selected Pack Night", Success);
    mController.ShowProgress();
    EXPECT_TRUE(mInfoBar.isTimerRunning());
    Tick();
    EXPECT_EQ(mInfoBar.GetLabel().getText(), "Selected Pack Night");
    EXPECT_FALSE(mInfoBar.GetCancelButton().isVisible());
    int ticks = 1;
    while (mInfoBar.isTimerRunning() && ticks < 1000) {
        Tick();
        ++ticks;
    }
    EXPECT_FALSE(mInfoBar.isTimerRunning());
    // 0.0075 a tick reaches 0.75 after about a hundred ticks (float sums).
    EXPECT_NEAR(ticks, 100, 1);
    EXPECT_EQ(mInfoBar.GetFade(), 1.0f);
    const juce::Image image = mInfoBar.createComponentSnapshot(mInfoBar.getLocalBounds(), false);
    EXPECT_EQ(image.getPixelAt(2, 2).getARGB(), 0xff000000);
}

TEST_F(SoundDesignPartsTest, HelpTextShowsOnGoldenrodAndRestores)
{
    mInfoBar.SetStatus(Warning, "Night is not valid");
    mInfoBar.ShowHelp("Capitalises the words");
    EXPECT_EQ(mInfoBar.GetLabel().getText(), "Capitalises the words");
    EXPECT_EQ(mInfoBar.GetStatusColour().getARGB(), 0xffdaa520u);
    mInfoBar.HideHelp();
    EXPECT_EQ(mInfoBar.GetLabel().getText(), "Night is not valid");
    EXPECT_EQ(mInfoBar.GetStatusColour().getARGB(), 0xffff8c00u);
}

TEST_F(SoundDesignPartsTest, TabsSwitchTheValidateButton)
{
    Tab tabs(mController, mToolbar);
    const juce::Colour colour(Tab::kTabColour);
    tabs.addTab("Validation", colour, new FlatTab(), true);
    EXPECT_EQ(mToolbar.GetValidateButton().getButtonText(), "Validate/Refresh");
    tabs.addTab("Utilities", colour, new FlatTab(), true);
    tabs.addTab("Export", colour, new FlatTab(), true);
    tabs.setCurrentTabIndex(1);
    EXPECT_EQ(mController.mCurrentTab, 1);
    EXPECT_FALSE(mToolbar.GetValidateButton().isVisible());
    tabs.setCurrentTabIndex(2);
    EXPECT_EQ(mController.mCurrentTab, 2);
    tabs.setCurrentTabIndex(0);
    EXPECT_EQ(mController.mCurrentTab, 0);
    EXPECT_TRUE(mToolbar.GetValidateButton().isVisible());
    EXPECT_EQ(tabs.getOrientation(), juce::TabbedButtonBar::TabsAtLeft);
}

TEST_F(SoundDesignPartsTest, ChoosingASourceWithoutPresets)
{
    Tab tabs(mController, mToolbar);
    tabs.addTab("Validation", juce::Colour(Tab::kTabColour), new FlatTab(), true);
    tabs.addTab("Utilities", juce::Colour(Tab::kTabColour), new FlatTab(), true);
    tabs.setCurrentTabIndex(1);
    // No browser: the failure is a status message, and no validation starts off the first tab.
    mToolbar.ApplySource("Night Pack");
    EXPECT_EQ(mController.mSelectedPack, "Night Pack");
    EXPECT_EQ(mController.GetStatus().second, Error);
    EXPECT_EQ(mController.GetTaskState(), Idle);

    tabs.setCurrentTabIndex(0);
    mToolbar.ApplySource("From Selection");
    EXPECT_TRUE(mController.mUseResultList);
    EXPECT_TRUE(mController.mUseResultListSelection);
    EXPECT_EQ(mController.mSelectedPack, "Full Result List");
    // On the first tab a validation starts; it waits for this thread (the
    // message thread, whose loop does not run here) until it is cancelled.
    EXPECT_NE(mController.GetTaskState(), Idle);
    mController.RequestCancel();
    mController.JoinTask();
}

TEST_F(SoundDesignPartsTest, ContentLayoutAndSnapshot)
{
    Tab tabs(mController, mToolbar);
    tabs.addTab("Validation", juce::Colour(Tab::kTabColour), new FlatTab(), true);
    tabs.addTab("Utilities", juce::Colour(Tab::kTabColour), new FlatTab(), true);
    tabs.addTab("Export", juce::Colour(Tab::kTabColour), new FlatTab(), true);
    tabs.setTabBarDepth(Tab::kDepth);
    ContentWindow content(mToolbar, mInfoBar, tabs);
    content.setSize(600, 800);
    EXPECT_EQ(mToolbar.getBounds(), juce::Rectangle<int>(0, 0, 600, 25));
    EXPECT_EQ(mInfoBar.getBounds(), juce::Rectangle<int>(0, 767, 600, 33));
    EXPECT_EQ(tabs.getBounds(), juce::Rectangle<int>(0, 25, 600, 742));
    mController.SetStatus("Night Pack is valid !", Success);
    mController.ShowProgress();
    mInfoBar.timerCallback();
    const juce::Image image = content.createComponentSnapshot(content.getLocalBounds(), false);
    const juce::File file(::testing::TempDir() + "sound_design_content.png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    // The status line shows green (one tick of fade darkens it slightly).
    const juce::Colour status = image.getPixelAt(5, 790);
    EXPECT_EQ(status.getRed(), 0);
    EXPECT_GT(status.getGreen(), 0x78);
    EXPECT_EQ(image.getPixelAt(300, 400).getARGB(), 0xff27272du);
}

// Draws with the look and feel into a white image.
juce::Image Draw(const std::function<void(juce::Graphics&)>& paint, int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::grey);
    paint(g);
    return image;
}

TEST_F(SoundDesignPartsTest, ScrollbarTrackAndThumbInsets)
{
    SDLookAndFeel look;
    juce::ScrollBar bar(true);
    // 10 wide: the track touches the edge, the thumb is inset by 1.
    const juce::Image narrow = Draw([&](juce::Graphics& g) { look.drawScrollbar(g, bar, 0, 0, 10, 100, true, 40, 20, false, false); }, 10, 100);
    EXPECT_LT(narrow.getPixelAt(0, 10).getBrightness(), 0.2f);
    EXPECT_GT(narrow.getPixelAt(5, 50).getBrightness(), 0.8f);
    // 16 wide: the track is inset by 1 (white edge), the thumb by 2.
    const juce::Image wide = Draw([&](juce::Graphics& g) { look.drawScrollbar(g, bar, 0, 0, 16, 100, true, 40, 20, false, false); }, 16, 100);
    EXPECT_GT(wide.getPixelAt(0, 10).getBrightness(), 0.9f);
    EXPECT_LT(wide.getPixelAt(1, 10).getBrightness(), 0.5f);
    EXPECT_LT(wide.getPixelAt(1, 50).getBrightness(), 0.5f);
    EXPECT_GT(wide.getPixelAt(8, 50).getBrightness(), 0.8f);
}

TEST_F(SoundDesignPartsTest, ButtonCornersFollowTheConnections)
{
    SDLookAndFeel look;
    juce::TextButton button("b");
    button.setSize(60, 20);
    const juce::Colour red(0xffff0000);
    const auto corner = [&](int flags, int x, int y) {
        button.setConnectedEdges(flags);
        return Draw([&](juce::Graphics& g) { look.drawButtonBackground(g, button, red, false, false); }, 60, 20)
            .getPixelAt(x, y);
    };
    // Unconnected: square corners, the corner pixel is outline, inside is red.
    EXPECT_NE(corner(0, 1, 1), juce::Colours::grey);
    // Connected on the right: the left corners stay rounded (grey shows), the right ones are square.
    EXPECT_EQ(corner(juce::Button::ConnectedOnRight, 0, 0), juce::Colours::grey);
    EXPECT_NE(corner(juce::Button::ConnectedOnRight, 59, 0), juce::Colours::grey);
}

TEST_F(SoundDesignPartsTest, ToggleIsATriangleTurnedWhenOn)
{
    SDLookAndFeel look;
    juce::ToggleButton toggle;
    toggle.setSize(12, 12);
    const auto draw = [&](bool on) {
        toggle.setToggleState(on, juce::dontSendNotification);
        return Draw([&](juce::Graphics& g) { look.drawToggleButton(g, toggle, false, false); }, 12, 12);
    };
    const juce::Image off = draw(false);
    EXPECT_EQ(off.getPixelAt(6, 2), juce::Colours::white);
    EXPECT_EQ(off.getPixelAt(11, 11), juce::Colours::grey);
    const juce::Image on = draw(true);
    // Turned by 0.5 rad about the top-left corner: the top-right corner leaves the triangle.
    EXPECT_EQ(on.getPixelAt(11, 0), juce::Colours::grey);
    EXPECT_EQ(off.getPixelAt(11, 0).getBrightness() > 0.5f, true);
}

} // namespace
