// The window resizer buttons: enlarging and shrinking the top view by their
// amounts at the context's scale, waiting for an unreachable view, the start
// state at GUI load, the parameter-bound kind and the builder's list.
#include "ButtonTestSupport.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "widgets/controls/WindowResizerButton.h"
#include "widgets/controls/WindowResizerButtonControlled.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ResizerAttributes;
using Ondrel::JuceOndrelLib::WindowResizerButton;
using Ondrel::JuceOndrelLib::WindowResizerButtonControlled;
using DUI::ViewComp;

// A top view at 800 x 600 requested, drawn at scale 1.5.
class TopView {
public:
    TopView()
    {
        // The buttons are given only a context, so the context must lead back to the view they
        // resize.
        mView.GetRootContext().SetOwnerView(&mView);
        mView.GetRootContext().SetScale(1.5f);
        mView.SetSize(800, 600);
    }
    // Pairs the actual width with the requested height, so the heights expected below are requests
    // and need not equal the view's drawn height.
    std::pair<int, int> Size() const { return {mView.getWidth(), mView.mRequestedHeight}; }
    DUI::OndrelContext& Context() { return mView.GetRootContext(); }

private:
    ViewComp mView{"View Component"};
};

class WindowResizerTest : public ::testing::Test {
protected:
    template <class T = WindowResizerButton>
    T& Build(const std::string& xml, const std::string& name = "r")
    {
        // Throwing stops the test here, as there would be no button to return a reference to.
        if (!mBench.Build(xml))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<T>(name);
    }

    ButtonBench mBench;
    TopView mTop;
};

TEST_F(WindowResizerTest, OnAndOffAddAndRemoveTheScaledAmounts)
{
    auto& button = Build("<windowresizerbutton title='r' x='0' y='0' w='20' h='20' width-resize='0' height-resize='200'/>"
                         "<windowresizerbutton title='both' x='0' y='20' w='20' h='20' width-resize='11' "
                         "height-resize='5'/><windowresizerbutton title='none' x='0' y='40' w='20' h='20'/>");
    // The buttons are built outside the top view, so each one has to be handed the context of the
    // view it should act on.
    button.SetContext(&mTop.Context());
    button.SetToggleState(true);
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 900)) << "200 x 1.5 more";
    button.SetToggleState(false);
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 600)) << "back to its former width and requested height";

    auto& both = mBench.Get<WindowResizerButton>("both");
    both.SetContext(&mTop.Context());
    both.SetToggleState(true);
    // 11 x 1.5 = 16.5 and 5 x 1.5 = 7.5, both rounded down.
    EXPECT_EQ(mTop.Size(), std::make_pair(800 + 16, 600 + 7)) << "floor(11 x 1.5), floor(5 x 1.5)";
    // Switching off must take away the same rounded amounts, 16 and 7. Rounding differently on the
    // way back would let the window drift by a pixel with each pair of clicks.
    both.SetToggleState(false);
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 600));

    auto& none = mBench.Get<WindowResizerButton>("none");
    none.SetContext(&mTop.Context());
    EXPECT_EQ(none.mWidthResize, 0);
    EXPECT_EQ(none.mHeightResize, 0);
    none.SetToggleState(true);
    none.SetToggleState(false);
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 600)) << "no amounts: toggling changes nothing";

    const auto& resizers = mBench.GetResolutionListeners();
    // The casts give both buttons the list's element type, since a pointer to the interface is
    // what has to be searched for.
    for (auto* resizer : {static_cast<DUI::IWindowResizer*>(&button), static_cast<DUI::IWindowResizer*>(&none)})
        EXPECT_NE(std::find(resizers.begin(), resizers.end(), resizer), resizers.end()) << "in the builder's list";
}

TEST_F(WindowResizerTest, AnUnreachableViewIsResizedLaterWithTheSignOfThatMoment)
{
    auto& button = Build("<windowresizerbutton title='r' x='0' y='0' w='20' h='20' height-resize='100'/>");
    // Without a context there is no view to reach, so the toggle can only note that a resize is
    // due.
    button.SetContext(nullptr);
    button.SetToggleState(true);
    EXPECT_TRUE(button.IsResizePending());
    EXPECT_TRUE(button.IsRetrying());
    // The timer's callback is called by hand, so the test neither waits nor needs a running
    // message loop.
    button.timerCallback(); // still no view: keeps waiting
    EXPECT_TRUE(button.IsResizePending());

    button.SetContext(&mTop.Context());
    button.timerCallback();
    // 600 + 100 x 1.5 = 750. The width stays at 800 because the tag gives no width amount.
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 750));
    EXPECT_FALSE(button.IsResizePending());
    EXPECT_FALSE(button.IsRetrying()) << "no idle timer";

    // Three toggles with no view in reach, ending in off. The single resize that follows takes its
    // sign from the state when the timer runs: 750 - 150 = 600.
    button.SetContext(nullptr);
    button.SetToggleState(false);
    button.SetToggleState(true);
    button.SetToggleState(false);
    button.SetContext(&mTop.Context());
    button.timerCallback();
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 600)) << "applied once, off at that moment";
}

TEST_F(WindowResizerTest, StartStateAtGuiLoad)
{
    // Created directly rather than by the builder, so the test decides when the load step runs.
    // The attributes are width first, then height.
    WindowResizerButton off("off", 1, ResizerAttributes{0, 100});
    off.SetContext(&mTop.Context());
    off.InitAfterAllGUILoaded(mBench.Shared());
    // Starting off must not count as switching off, which would shrink the height to 450.
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 600)) << "a button that starts off changes nothing";
    EXPECT_FALSE(off.IsRetrying());

    WindowResizerButton on("on", 1, ResizerAttributes{40, 100});
    on.SetContext(&mTop.Context());
    on.SetToggleState(true); // a restored state, before the GUI is complete
    // Before the load step a toggle is only remembered, even though the view is within reach.
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 600));
    on.InitAfterAllGUILoaded(mBench.Shared());
    // 800 + 40 x 1.5 = 860 and 600 + 100 x 1.5 = 750. If the toggle and the load step both
    // resized, the result would be 920 x 900.
    EXPECT_EQ(mTop.Size(), std::make_pair(860, 750)) << "enlarged once";
}

TEST_F(WindowResizerTest, AParameterThatFlipsTheControlledButtonResizesAsAClick)
{
    // The tag binds to "Panel" by name, so the parameter must exist before the build.
    mBench.mParameters = {FakeParameter{"Panel"}};
    auto& button = Build<WindowResizerButtonControlled>(
        "<windowresizerbuttoncontrolled title='r' x='0' y='0' w='20' h='20' param='Panel' height-resize='30 * 2'/>");
    EXPECT_EQ(button.mHeightResize, 60) << "an expression";
    button.SetContext(&mTop.Context());
    // Setting the host value and then updating the view stands in for a click; the test never
    // toggles the button itself.
    ButtonBench::ControllerOf(button).SetValueFromHost(1.0f);
    button.UpdateViewFromModel(-1);
    EXPECT_TRUE(button.GetToggleState());
    // The evaluated amount is scaled like a plain one: 60 x 1.5 = 90.
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 690));
    ButtonBench::ControllerOf(button).SetValueFromHost(0.0f);
    button.UpdateViewFromModel(-1);
    EXPECT_EQ(mTop.Size(), std::make_pair(800, 600));
    const auto& resizers = mBench.GetResolutionListeners();
    EXPECT_NE(std::find(resizers.begin(), resizers.end(), static_cast<DUI::IWindowResizer*>(&button)), resizers.end());

    // One more than the largest 32-bit int: the build has to fail rather than let the amount wrap
    // to a negative number.
    EXPECT_FALSE(mBench.Build("<windowresizerbutton title='big' x='0' y='0' w='20' h='20' width-resize='2147483648'/>"));
}

} // namespace
