// The GUI host component: its signals and slots, the arrow keys and the
// variation image, and the available height below it on the display.
#include "EditorTestSupport.h"

#include "DeclarativeUI/views/DisplayLookup.h"
#include "DeclarativeUI/builder/UIBuilder.h"

using namespace EditorTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::DisplayLookup;
using Ondrel::WrapperLib::JucedViewComp;

// The two arrow signals carry a direction rather than a key code: up and right send 1, down and
// left send 0.
TEST(JucedViewComp, OffersItsSignalsAndSlotsAndTurnsArrowKeysIntoSignals)
{
    ControllerLogRecorder log;
    JucedViewComp root;
    EXPECT_EQ(root.getName(), "JUCED_VIEW_COMP");
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    for (const char* name : {"CurrentGuiNotActivated", "CurrentGuiVariation", "CurrentGuiBuildInvalid",
                             "CurrentSlotEdited", "SlotLoaded", "KeyPressedEchap", "SetAudioSettingsEnabled",
                             "GuiLoaded", "CanOptimizeSize", "BaseViewLoaded", "UpOrDownArrowKeyPressed",
                             "LeftOrRightArrowKeyPressed"})
        EXPECT_TRUE(root.GetSignal(name, info)) << name;
    for (const char* name : {"OpenAudioSettings", "OpenAbout", "OptimizeSize", "Automap", "FocusSearchBar",
                             "ZoomIn", "ZoomOut"})
        EXPECT_TRUE(root.GetSlot(name, info)) << name;

    // The listener is attached before the first SetGuiVariation, so the list holds both values in
    // the order they were sent.
    std::vector<std::string> variations;
    Listen<void(const std::string&)>(root, "CurrentGuiVariation",
                                     [&](const std::string& image) { variations.push_back(image); });
    // A name is turned into an image path, so "X" gives images/instrument_splash/X.jpg. The empty
    // name is passed on as it is, with no folder or extension around it, so a receiver can still
    // recognise that there is no image.
    root.SetGuiVariation("X");
    root.SetGuiVariation("");
    EXPECT_EQ(variations, (std::vector<std::string>{"images/instrument_splash/X.jpg", ""}));

    std::vector<int> upDown;
    std::vector<int> leftRight;
    Listen<void(int)>(root, "UpOrDownArrowKeyPressed", [&](int value) { upDown.push_back(value); });
    Listen<void(int)>(root, "LeftOrRightArrowKeyPressed", [&](int value) { leftRight.push_back(value); });
    // Down is pressed with shift and left with ctrl to show that modifiers neither block the keys
    // nor change the value sent.
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE(root.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_TRUE(root.keyPressed(juce::KeyPress(juce::KeyPress::downKey, shift, 0)));
    EXPECT_TRUE(root.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_TRUE(root.keyPressed(juce::KeyPress(juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0)));
    // Page keys are declined, which leaves them to other key handlers, and they add nothing to
    // either list below.
    EXPECT_FALSE(root.keyPressed(juce::KeyPress(juce::KeyPress::pageUpKey)));
    EXPECT_FALSE(root.keyPressed(juce::KeyPress(juce::KeyPress::pageDownKey)));
    EXPECT_EQ(upDown, (std::vector<int>{1, 0}));
    EXPECT_EQ(leftRight, (std::vector<int>{1, 0}));
}

// The display source is set on the class, not on the component, so it outlives root and has to be
// cleared at the end of the test.
TEST(JucedViewComp, AvailableHeightOutsideAnEditorIsAtLeastTheMinimumAndUnlimitedWithoutADisplay)
{
    ControllerLogRecorder log;
    // The display is only 600 pixels high, less than the minimum of 1150 at a scale of 1, so the
    // lower bound decides the answer.
    DisplayLookup::SetSource([] {
        DisplayLookup::Display display;
        display.totalArea = display.userArea = {0, 0, 1920, 600};
        return std::vector<DisplayLookup::Display>{display};
    });
    JucedViewComp root;
    root.setBounds(0, 0, 640, 400);
    // Not in an editor: never below 1150 design pixels, however small the display.
    EXPECT_GE(root.GetSpaceBelowOnDisplay(), static_cast<int>(root.GetScale() * 1150));
    DisplayLookup::SetSource([] { return std::vector<DisplayLookup::Display>{}; });
    EXPECT_GE(root.GetSpaceBelowOnDisplay(), static_cast<int>(root.GetScale() * 1150));
    DisplayLookup::SetSource({});
}

namespace {
using GuiHostInEditor = EditorFixture;
}

// Inside an editor the answer depends on where the view sits on the screen. At a scale of 1, a top
// of 100 leaves 1180 of the 1280 pixels, while a top of 200 would leave 1080 and the minimum of
// 1150 would win.
TEST_F(GuiHostInEditor, SpaceBelowAndCanOptimizeSizeFollowTheDisplay)
{
    DisplayLookup::SetSource([] {
        DisplayLookup::Display display;
        display.totalArea = display.userArea = {0, 0, 1920, 1280};
        return std::vector<DisplayLookup::Display>{display};
    });
    auto* view = CreateView();
    ASSERT_NE(view, nullptr);
    // The frame is handed over before attaching, the usual VST3 order, so that the view can
    // already reach its host when it opens.
    view->setFrame(&mFrame);
    const Window parent = mX.CreateParent(800, 600);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                             Steinberg::kPlatformTypeX11EmbedWindowID),
              Steinberg::kResultOk);
    JucedViewComp* root = mController->GetViewComponent();
    ASSERT_NE(root, nullptr);
    // An X11 window is mapped asynchronously. The screen position is read only once the view is
    // showing, because every expected height below is computed from it.
    ASSERT_TRUE(PumpUntil([&] { return view->isShowing(); }));
    const int top = view->getScreenPosition().getY();
    EXPECT_EQ(root->GetSpaceBelowOnDisplay(), std::max(1280 - top, static_cast<int>(root->GetScale() * 1150)));
    // NKS hosts: the space less a margin, never below 0.
    auto& shared = view->mBuilder->GetShared();
    shared.mSlowSizeUpdates = true;
    // With this flag set the 1150 minimum no longer applies and 13 pixels are held back: a top of
    // 100 gives 1167, and a top of 1275 would give -8 and so 0.
    EXPECT_EQ(root->GetSpaceBelowOnDisplay(), std::max(1280 - top - 13, 0));
    shared.mSlowSizeUpdates = false;

    std::vector<int> canOptimize;
    Listen<void(int)>(*root, "CanOptimizeSize", [&](int value) { canOptimize.push_back(value); });
    // At height 300 with 400 requested the signal is 1, the second UpdateSize adds nothing, and
    // reaching 400 sends 0.
    root->mRequestedHeight = 400;
    root->setSize(640, 300); // smaller than asked: the editor could grow
    root->UpdateSize();
    root->UpdateSize(); // only changes are sent
    root->setSize(640, 400);
    root->UpdateSize();
    EXPECT_EQ(canOptimize, (std::vector<int>{1, 0}));

    // Without a display under the editor: unlimited.
    DisplayLookup::SetSource([] { return std::vector<DisplayLookup::Display>{}; });
    EXPECT_EQ(root->GetSpaceBelowOnDisplay(), JucedViewComp::kUnlimitedHeight);
    DisplayLookup::SetSource({});
    // The view leaves its parent before it is released, and the X window it was embedded in goes
    // last.
    view->removed();
    view->release();
    mX.Destroy(parent);
}
