// The AAX variant's touch reports, and rebuilding the GUI under an open editor (also when it fails).
#include "EditorTestSupport.h"

#include "DeclarativeUI/views/IViewControlled.h"
#include "GUI/AAXJucedBaseView.h"
#include "GUI/JucedUIBuilder.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"

using namespace EditorTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled;
using Ondrel::JuceOndrelLib::DeclarativeUI::ParamId;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::WrapperLib::AAXJucedBaseView;
using Ondrel::WrapperLib::JucedBaseView;
using Ondrel::WrapperLib::JucedViewComp;

namespace {

// A widget that is both a component and bound to parameters. An empty id list still gives a bound
// type, but with no parameter at index 0, which is the case the unbound widget below tests.
class BoundWidget : public SmartComponent, public IViewControlled {
public:
    BoundWidget(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<ParamId>& ids)
        : SmartComponent("Bound"), IViewControlled(generator, ids, this)
    {
    }
    void UpdateViewFromModel(ParamId) override {}
};

// Builds one plain click at a fixed position with the given component as its source. Because the
// position is the same for every widget, the view can tell the touched one only by the component
// in the event.
juce::MouseEvent EventOn(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, juce::ModifierKeys(),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, {5.0f, 5.0f}, now, 1, false);
}

using AaxView = EditorFixture;
using GuiRebuild = EditorFixture;

} // namespace

TEST_F(AaxView, TouchesOfBoundWidgetsReachTheHostCallback)
{
    JucedViewComp root;
    root.setBounds(0, 0, 200, 100);
    Ondrel::WrapperLib::JucedUIBuilder builder(mController, 0);
    const ParamId id = IdOf("COARSE_TUNE_FILTER");
    BoundWidget bound(&builder, {id});
    BoundWidget unbound(&builder, {});
    root.addAndMakeVisible(bound);
    root.addAndMakeVisible(unbound);
    // The view is given up through release() at the end, while root and the widgets are locals
    // that must stay alive until then.
    auto* view = new AAXJucedBaseView(mController, nullptr, nullptr, &root, true);
    std::vector<std::pair<int32_t, int32_t>> touches;
    view->SetHostCallback([&](int32_t id, int32_t code) { touches.emplace_back(id, code); });
    view->mouseDown(EventOn(bound));
    view->mouseUp(EventOn(bound));
    view->mouseDrag(EventOn(bound));
    const auto expected = static_cast<int32_t>(id);
    // The second number is the kind of touch: 0 for down, 1 for up, 2 for drag. The drag is sent
    // after the up, so it is reported without a press being held.
    EXPECT_EQ(touches, (std::vector<std::pair<int32_t, int32_t>>{{expected, 0}, {expected, 1}, {expected, 2}}));
    touches.clear();
    // The widget is of the bound type but has no ids, so looking up index 0 logs the error
    // expected below and no touch is sent.
    view->mouseDown(EventOn(unbound));
    view->mouseDown(EventOn(root)); // not parameter-bound
    EXPECT_TRUE(touches.empty());
    EXPECT_TRUE(mLog.Contains("Cannot find index 0 on the parameter controller list (size:0)"));
    view->release();
}

TEST_F(GuiRebuild, RebuildingReplacesTheGuiUnderTheOpenEditorAndLeavesTheControllerIdle)
{
    // No controller: nothing to rebuild.
    auto* bare = new JucedBaseView(nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(bare->RunRebuild(), 0);
    bare->release();

    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    JucedViewComp* before = mController->GetViewComponent();
    // Stays at -1 if RebuildGui throws, which later separates a stopped rebuild from one that
    // returned.
    int result = -1;
    try {
        result = mController->RebuildGui();
    } catch (const std::exception& error) {
        // Without a browser controller the rebuild stops; the controller is not left busy.
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
    EXPECT_FALSE(mController->IsBusy());
    if (result >= 0) {
        EXPECT_EQ(result, 1);
        JucedViewComp* after = mController->GetViewComponent();
        // The old root is compared by address and not dereferenced, as the rebuild may have
        // destroyed it.
        EXPECT_NE(after, before);
        EXPECT_EQ(view->mViewComp, after);
        EXPECT_EQ(after->GetBaseView(), view);
        EXPECT_EQ(after->getWidth(), 640);
    }
    view->release();
}

TEST_F(GuiRebuild, ARebuildThatThrowsFromTheViewsTimerIsShownOverTheGuiInsteadOfReachingTheLoop)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    // Asserted first, so that the false value further down can come only from the failed rebuild.
    ASSERT_TRUE(view->mGuiLoaded);
    // Taking the browser controller away forces the rebuild to throw. The view's RebuildGui
    // catches the exception, logs it and keeps its text as the load error.
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    // What the rebuild timer calls.
    EXPECT_NO_THROW(view->RebuildGui());
    EXPECT_TRUE(mLog.Contains(
        "exception caught when rebuilding the GUI :The preset Browser Controller hasn't been created yet"));
    EXPECT_FALSE(view->mGuiLoaded);
    EXPECT_EQ(view->GetLoadError(), "The preset Browser Controller hasn't been created yet");
    EXPECT_FALSE(mController->IsBusy());
    view->release();
}
