// The debug tool window over a small GUI in a window of its own on the virtual
// display, opened as the UI builder opens it with the "debug" marker in a
// program-data folder of the test's own: layout, Alt-click selection, repaint
// zones, rebuild, pictures; every click a real one, the modifier keys held on
// the X keyboard.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "../UIBuilderTestSupport.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"

#include "Debug/DebugController.h"
#include "Debug/DebugWindow.h"
#include "Debug/LogLevelEditor.h"
#include "Debug/SmartComponentMover.h"
#include "Debug/SmartComponentParamEditor.h"
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "files/Resources.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
namespace fs = std::filesystem;

// A root view whose rebuild keeps the same builder and counts the rebuilds.
class CountingView : public BaseView {
public:
    CountingView(UIBuilder* builder, ViewComp* view) : BaseView(builder, view, true) {}
    // Nothing is really rebuilt, so the builder, the view and the components of the fixture
    // outlive a click on Rebuild and can still be examined after it.
    void RebuildGui() override { ++rebuilds; }
    int rebuilds = 0;
};

// A root view that counts its paints and the areas they cover.
class PaintCountingView : public ViewComp {
public:
    using ViewComp::ViewComp;
    void paint(juce::Graphics& g) override
    {
        // The clip is the part being repainted, so a full repaint shows up as the local bounds of
        // the view.
        areas.push_back(g.getClipBounds());
        ViewComp::paint(g);
    }
    std::vector<juce::Rectangle<int>> areas;
};

constexpr unsigned kAlt = XKeyboard::kAlt;
constexpr unsigned kShift = XKeyboard::kShift;

// What held for the selection just after the component handled a release (its
// own handler runs before its listeners), before any timer it started ran out.
class SelectionAtRelease : public juce::MouseListener {
public:
    // The selection comes in as a function, so that it is read at the moment of the release and
    // not when the listener is made.
    SelectionAtRelease(juce::Component& component, std::function<SmartComponent*()> selection)
        : mComponent(component), mSelection(std::move(selection))
    {
        // With false, events of nested children are left out. The listener must not outlive the
        // component, since its destructor unregisters through the reference.
        component.addMouseListener(this, false);
    }
    ~SelectionAtRelease() override { mComponent.removeMouseListener(this); }
    // A copy would never have been registered with the component, so copying is ruled out.
    SelectionAtRelease(const SelectionAtRelease&) = delete;
    SelectionAtRelease& operator=(const SelectionAtRelease&) = delete;
    void mouseUp(const juce::MouseEvent&) override
    {
        seen = mSelection();
        // Tells a release that found nothing selected from no release at all, since seen is null
        // in both cases.
        released = true;
    }
    SmartComponent* seen = nullptr;
    bool released = false;

private:
    juce::Component& mComponent;
    std::function<SmartComponent*()> mSelection;
};

void WritePng(const juce::Image& image, const std::string& name)
{
    const juce::File png(::testing::TempDir() + name);
    // A JUCE file output stream opens an existing file at its end, so without this a second run
    // would append its picture to the old one.
    png.deleteFile();
    juce::FileOutputStream out(png);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

class DebugToolWindowTest : public ::testing::Test {
protected:
    DebugToolWindowTest()
    {
        StartJuceOnce();
        const char* previous = std::getenv("ORVEX_DATA_DIR");
        if (previous != nullptr)
            mPreviousData = previous;
        // The folder and its marker file are in place before the variable points there, so
        // whatever looks the folder up afterwards finds the debug mode switched on.
        fs::create_directories(mFolder.Path() + "/data/Ondrel");
        std::ofstream(mFolder.Path() + "/data/Ondrel/debugmode.txt") << "1";
        setenv("ORVEX_DATA_DIR", (mFolder.Path() + "/data").c_str(), 1);
        // Drops an instance left by an earlier test, so that the next use creates one under the
        // changed environment.
        Ondrel::Resources::DestroyInstance();

        // The places add up through the parents: the knob lies at (70, 70) in the root, 50 + 20
        // each way, and the toggle at (220, 140). They do not overlap, so a click at the centre of
        // one never meets the other.
        mRoot.setBounds(0, 0, 400, 300);
        mRoot.addAndMakeVisible(mPanel);
        mPanel.setBounds(20, 20, 300, 200);
        mPanel.addAndMakeVisible(mKnob);
        mKnob.setBounds(50, 50, 100, 40);
        mPanel.addAndMakeVisible(mToggle);
        mToggle.setBounds(200, 120, 60, 30);
        // Clicked over its whole area: a bare button is transparent, and lets the pointer through.
        mToggle.mNoAlphaHitTest = true;
        // The casts give the list one element type, which a braced list in a range-for needs; the
        // toggle is a Button. The components are registered by name because the debug tool finds
        // what it watches through the builder.
        for (SmartComponent* component : {static_cast<SmartComponent*>(&mPanel), static_cast<SmartComponent*>(&mKnob),
                                          static_cast<SmartComponent*>(&mToggle)})
            mBuilder.Shared().mComponents.emplace(component->getName().toStdString(), component);
        mBuilder.mView = &mView;
        // Right of where the debug window opens (and of where a test moves it).
        mGuiWindow = std::make_unique<ShownWindow>(400, 300, juce::Point<int>(750, 50));
        mGuiWindow->addAndMakeVisible(mRoot);
    }
    ~DebugToolWindowTest() override
    {
        // The GUI window and then the debug window close while the builder and the components
        // still exist, since members are destroyed only after this body. The resources go before
        // the variable is restored, so the next test does not inherit an instance made for this
        // folder.
        mGuiWindow.reset();
        mBuilder.CloseDebugWindow();
        Ondrel::Resources::DestroyInstance();
        // The saved value is empty when the variable was not set, and then it is removed again
        // instead of being left as an empty string.
        if (mPreviousData.empty())
            unsetenv("ORVEX_DATA_DIR");
        else
            setenv("ORVEX_DATA_DIR", mPreviousData.c_str(), 1);
    }
    Debug::DebugWindow& Open(bool widgetEditor = false)
    {
        EXPECT_TRUE(mBuilder.ModeFileExists("debug"));
        // This is a toggle, so Open must be called while the debug window is closed; a second call
        // would close it.
        mBuilder.ToggleDebugWindow(widgetEditor);
        Debug::DebugWindow* window = mBuilder.GetDebugWindow();
        EXPECT_NE(window, nullptr);
        PumpMessagesUntil([window] { return window->isShowing(); }, 5000);
        return *window;
    }
    // Asks the builder each time, because a rebuild replaces the window and its controller. It
    // needs an open debug window.
    Debug::DebugController& Controller() { return mBuilder.GetDebugWindow()->GetController(); }
    // A real click on the component where it is drawn, with the modifier keys held.
    bool ClickOn(juce::Component& component, unsigned modifiers = XKeyboard::kNoModifier)
    {
        // The modifier keys are pressed last, only once everything else allows a click, so an
        // early return leaves none of them held by this call.
        if (!mPointer.IsOpen() || !mKeys.IsOpen() || !component.isShowing() || !mKeys.Hold(modifiers))
            return false;
        const bool clicked = mPointer.Click(component);
        // Released whether or not the click succeeded; a key left down would turn the next plain
        // click into a selecting one.
        mKeys.Release();
        return clicked;
    }

    TemporaryFolder mFolder;
    std::string mPreviousData;
    // Declared before the view and the components, so it is destroyed after them; mView is given
    // its address.
    FakeBuilder mBuilder;
    PaintCountingView mViewComp{"view"};
    CountingView mView{&mBuilder, &mViewComp};
    SmartComponent mRoot{"Root"};
    SmartComponent mPanel{"Panel"};
    SmartComponent mKnob{"Cutoff"};
    Button mToggle{"Power", 1};
    std::unique_ptr<ShownWindow> mGuiWindow;
    XPointer mPointer;
    XKeyboard mKeys;
};

TEST_F(DebugToolWindowTest, TheWindowAndItsPartsAreWhereTheyBelong)
{
    Debug::DebugWindow& window = Open();
    EXPECT_EQ(window.getName(), "Debug Tool Window");
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(100, 100, 500, 680));
    EXPECT_EQ(window.getBackgroundColour().getARGB(), 0xFF1B1B20u);
    EXPECT_FALSE(window.isAlwaysOnTop());
    EXPECT_EQ(window.getContentComponent(), &Controller());
    EXPECT_EQ(Controller().GetView(), &mView);
    // Opening the tool marks the registered components as watched, and closing it takes the mark
    // away again.
    EXPECT_TRUE(mKnob.mWatchedByBuilder);

    Debug::DebugController& controller = Controller();
    // The layout is set and run by hand so that the numbers below do not depend on the window's
    // frame. At a width of 500 the parts stack to y 610, and the buttons start at x 30, 180 and
    // 330, each 140 wide with gaps of 10.
    controller.setBounds(0, 0, 500, 680);
    controller.LayoutChildren();
    const int w = controller.getWidth();
    EXPECT_EQ(controller.Mover().getBounds(), juce::Rectangle<int>(0, 0, w, 250));
    EXPECT_EQ(controller.ParamEditor().getBounds(), juce::Rectangle<int>(0, 250, w, 180));
    EXPECT_EQ(controller.LogLevels().getBounds(), juce::Rectangle<int>(0, 430, w, 180));
    EXPECT_EQ(controller.RebuildButton().getBounds(), juce::Rectangle<int>(w / 5 - 70, 630, 140, 35));
    EXPECT_EQ(controller.DebugRepaintButton().getBounds(), juce::Rectangle<int>(w / 2 - 70, 630, 140, 35));
    EXPECT_EQ(controller.WidgetEditorButton().getBounds(), juce::Rectangle<int>((4 * w) / 5 - 70, 630, 140, 35));
    EXPECT_EQ(controller.RebuildButton().getName(), "Rebuild_Button");
    EXPECT_EQ(controller.RebuildButton().GetText(), "Rebuild");
    EXPECT_EQ(controller.DebugRepaintButton().GetText(), "Show Repaint Zones");
    EXPECT_TRUE(controller.DebugRepaintButton().IsBistable());
    EXPECT_FALSE(controller.RebuildButton().IsBistable());
    EXPECT_EQ(controller.DebugRepaintButton().GetBackgroundColourOfState(true).getARGB(), 0xFF00BCFAu);

    ASSERT_TRUE(ClickOn(mKnob, kAlt)) << "the Alt-click on the knob was not seen";
    controller.LayoutChildren();
    const juce::Image picture = window.createComponentSnapshot(window.getLocalBounds(), false);
    WritePng(picture, "debug_tool_window.png");
    // The buttons end at x 470 and y 665 in the controller, so this point lies beyond both.
    EXPECT_EQ(picture.getPixelAt(490, 675).getARGB(), 0xFF1B1B20u) << "the window's background below the buttons";
}

TEST_F(DebugToolWindowTest, AltClicksSelectAndPlainClicksChangeNothing)
{
    Open();
    Debug::DebugController& controller = Controller();
    ASSERT_TRUE(ClickOn(mKnob)) << "the plain click on the knob was not seen"; // nothing in the tools
    EXPECT_EQ(controller.GetSelectedComponent(), nullptr);
    EXPECT_EQ(controller.Mover().GetTarget(), nullptr);

    ASSERT_TRUE(ClickOn(mKnob, kAlt)) << "the Alt-click on the knob was not seen";
    EXPECT_EQ(controller.GetSelectedComponent(), &mKnob);
    EXPECT_TRUE(mKnob.mHighlighted);
    EXPECT_EQ(controller.Mover().GetTarget(), &mKnob);
    EXPECT_EQ(controller.ParamEditor().GetTarget(), &mKnob);
    EXPECT_EQ(controller.Mover().FindRow("title")->Field().getText(), "Cutoff");
    const juce::Image overlay = mPanel.createComponentSnapshot(mPanel.getLocalBounds(), false);
    WritePng(overlay, "debug_tool_selection.png");
    // The knob starts at (50, 50) in the panel and is 40 high, so this is one pixel inside its
    // left edge, halfway down. The picture is taken of the panel, the knob's parent, and so shows
    // the frame together with its surroundings.
    EXPECT_GT(overlay.getPixelAt(51, 70).getRed(), 150) << "the red frame";

    // Shift-clicks on a selected toggle button do not toggle it.
    ASSERT_TRUE(ClickOn(mToggle, kAlt)) << "the Alt-click on the toggle was not seen";
    EXPECT_EQ(controller.GetSelectedComponent(), &mToggle);
    EXPECT_FALSE(mKnob.mHighlighted) << "the first loses its overlay";
    EXPECT_EQ(controller.Mover().GetTarget(), &mToggle);
    EXPECT_FALSE(mToggle.GetToggleState()) << "an Alt-click does not toggle a watched button";
    ASSERT_TRUE(ClickOn(mToggle, kShift)) << "the Shift-click on the toggle was not seen";
    EXPECT_FALSE(mToggle.GetToggleState()) << "nor a Shift-click on the selection";
    // The same button does toggle on a plain click, so the unchanged state above was due to the
    // modifier keys and not to clicks that missed. The selection stays as it was.
    ASSERT_TRUE(ClickOn(mToggle)) << "the plain click on the toggle was not seen";
    EXPECT_TRUE(mToggle.GetToggleState()) << "a plain click acts normally";
    EXPECT_EQ(controller.GetSelectedComponent(), &mToggle);

    // Alt-click on the selection: cleared 20 ms later.
    const SelectionAtRelease atRelease(mToggle, [&controller] { return controller.GetSelectedComponent(); });
    ASSERT_TRUE(ClickOn(mToggle, kAlt)) << "the second Alt-click on the toggle was not seen";
    // Checked first, because without a release the pointer seen would be null for another reason.
    ASSERT_TRUE(atRelease.released);
    EXPECT_EQ(atRelease.seen, &mToggle) << "still selected as the release is handled";
    // The clearing is delayed, so it shows only once the message loop has run; checking straight
    // after the click would still find the toggle selected.
    ASSERT_TRUE(PumpMessagesUntil([&] { return controller.GetSelectedComponent() == nullptr; }, 2000));
    EXPECT_FALSE(mToggle.mHighlighted);
    EXPECT_EQ(controller.Mover().GetTarget(), nullptr);
    EXPECT_EQ(controller.ParamEditor().GetTarget(), nullptr);
}

TEST_F(DebugToolWindowTest, ASelectedComponentDestroyedByTheGuiLeavesNoSelection)
{
    Open();
    auto doomed = std::make_unique<SmartComponent>("Doomed");
    mPanel.addAndMakeVisible(*doomed);
    doomed->setBounds(0, 0, 20, 20);
    mBuilder.Shared().mComponents.emplace("Doomed", doomed.get());
    // The component was registered after the tool opened. Detaching the listener and attaching it
    // again makes the builder take in the components anew, this one included, so that the
    // Alt-click can select it.
    mBuilder.SetDebugListener(nullptr);
    mBuilder.SetDebugListener(&Controller());
    ASSERT_TRUE(ClickOn(*doomed, kAlt)) << "the Alt-click on the doomed component was not seen";
    ASSERT_EQ(Controller().GetSelectedComponent(), doomed.get());
    // The entry is a plain pointer, so it is removed before the component is destroyed.
    mBuilder.Shared().mComponents.erase("Doomed");
    doomed.reset();
    // No messages are pumped in between: the destruction itself has to clear the selection, both
    // editors' targets and the title field, or they would keep a dangling pointer.
    EXPECT_EQ(Controller().GetSelectedComponent(), nullptr);
    EXPECT_EQ(Controller().Mover().GetTarget(), nullptr);
    EXPECT_EQ(Controller().ParamEditor().GetTarget(), nullptr);
    EXPECT_EQ(Controller().Mover().FindRow("title")->Field().getText(), "");
}

TEST_F(DebugToolWindowTest, ShowRepaintZonesFollowsItsToggle)
{
    Open();
    Button& zones = Controller().DebugRepaintButton();
    ASSERT_TRUE(ClickOn(zones)) << "the click on Show Repaint Zones was not seen";
    EXPECT_TRUE(zones.GetToggleState());
    EXPECT_TRUE(mViewComp.mDebugRepaint.load());
    // The view is not part of the GUI window and paints only while it is showing, so it gets a
    // window of its own.
    ShownWindow shown(300, 200);
    shown.addAndMakeVisible(mViewComp);
    mViewComp.setBounds(0, 0, 300, 200);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !mViewComp.areas.empty(); }, 5000));
    // Forgets the paints from being shown, so that the first area recorded next comes from
    // switching the zones off.
    mViewComp.areas.clear();
    ASSERT_TRUE(ClickOn(zones)) << "the click on Show Repaint Zones was not seen";
    EXPECT_FALSE(zones.GetToggleState());
    EXPECT_FALSE(mViewComp.mDebugRepaint.load());
    ASSERT_TRUE(PumpMessagesUntil([&] { return !mViewComp.areas.empty(); }, 5000)) << "off: the whole view is repainted";
    EXPECT_EQ(mViewComp.areas.front(), mViewComp.getLocalBounds());
    // Switching off again repaints nothing more.
    PumpMessagesUntil([] { return false; }, 100);
    const std::size_t paints = mViewComp.areas.size();
    // Both ways in are tried, through the button and on the view directly. The zones are already
    // off, so neither is a change and neither may cause a paint.
    Controller().DebugRepaintButton().SetToggleState(false);
    mViewComp.SetShowRepaintZones(false);
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(mViewComp.areas.size(), paints);
    // The view belongs to the fixture and outlives this window, so it is taken out before the
    // window goes.
    shown.removeChildComponent(&mViewComp);
}

TEST_F(DebugToolWindowTest, AWidgetEditorWhoseToolGuiIsMissingStaysClosedAndIsTriedAgain)
{
    // This GUI's resources hold no widget editor GUI: the flag and the button try, log and leave none open.
    Open(true);
    EXPECT_EQ(Controller().GetWidgetEditorWindow(), nullptr);
    ASSERT_TRUE(ClickOn(Controller().WidgetEditorButton())) << "the click on the widget editor button was not seen";
    EXPECT_EQ(Controller().GetWidgetEditorWindow(), nullptr);
    // With the window open, the same call closes it, and the watch marks on the components go too.
    mBuilder.ToggleDebugWindow(false);
    EXPECT_EQ(mBuilder.GetDebugWindow(), nullptr);
    EXPECT_FALSE(mKnob.mWatchedByBuilder);
}

TEST_F(DebugToolWindowTest, RebuildBringsTheWindowBackAtItsBoundsWithoutSelection)
{
    Debug::DebugWindow& window = Open();
    // Differs from the opening bounds of (100, 100) and 500 x 680 in all four numbers, so a window
    // that merely reopened at its default place would fail below.
    window.setBounds(150, 120, 520, 700);
    ASSERT_TRUE(ClickOn(mKnob, kAlt)) << "the Alt-click on the knob was not seen";
    ASSERT_TRUE(ClickOn(Controller().RebuildButton())) << "the click on Rebuild was not seen";
    // The rebuild runs from the message loop after the click. From here on the reference window
    // may no longer be valid, so the builder is asked for the window again.
    ASSERT_TRUE(PumpMessagesUntil([&] { return mView.rebuilds == 1; }, 3000));
    Debug::DebugWindow* reopened = mBuilder.GetDebugWindow();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getBounds(), juce::Rectangle<int>(150, 120, 520, 700));
    EXPECT_EQ(reopened->GetController().GetSelectedComponent(), nullptr);
    // The knob is still the same object, since the view only counts its rebuilds; the highlight is
    // gone because the tool removed it, not because the component was replaced.
    EXPECT_FALSE(mKnob.mHighlighted);
    EXPECT_EQ(reopened->GetController().GetWidgetEditorWindow(), nullptr);
}

} // namespace
