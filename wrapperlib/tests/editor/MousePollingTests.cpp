// Hosts that send no mouse moves (the VST3-AU wrapper in Logic): the view's
// timer sends one move per tick whose pointer position changed, and one at
// (-1, -1) when the pointer leaves every JUCE window.
#include "EditorTestSupport.h"

#include <X11/extensions/XTest.h>

#include <cerrno>

using namespace EditorTest;
using Ondrel::WrapperLib::JucedBaseView;

namespace {

class WrappedInLogic : public EditorFixture {
protected:
    void SetUp() override
    {
        // The wrapper names the description files after the process (here: this test program).
        const std::string own = program_invocation_short_name;
        std::filesystem::copy_file(mContents.Folder() + "/Orvex V3.xml", mContents.Folder() + "/" + own + ".xml");
        std::ofstream(mContents.Folder() + "/" + own + "_gui.xml") << kGui;
        mHost.SetName(u"VST3-AU Wrapper");
        EditorFixture::SetUp();
    }
    void Warp(int x, int y)
    {
        XWarpPointer(mX.Get(), None, DefaultRootWindow(mX.Get()), 0, 0, 0, 0, x, y);
        XSync(mX.Get(), False);
    }
    void PressButton(bool down)
    {
        XTestFakeButtonEvent(mX.Get(), 1, down ? True : False, CurrentTime);
        XSync(mX.Get(), False);
    }
    // Lets the view's timer tick a few more times (however slowly the machine runs it).
    void PumpTicks(const JucedBaseView& view, int ticks)
    {
        const int until = view.GetTimerTickCount() + ticks;
        ASSERT_TRUE(PumpUntil([&] { return view.GetTimerTickCount() >= until; }));
    }
};

} // namespace

TEST_F(WrappedInLogic, TheTimerSendsOneMovePerChangedPositionAndOneWhenLeaving)
{
    mController->SetHostKind(7); // Logic
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsPollingMouse());
    view->setFrame(&mFrame);
    const Window parent = mX.CreateParent(800, 600);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                             Steinberg::kPlatformTypeX11EmbedWindowID),
              Steinberg::kResultOk);
    ASSERT_TRUE(PumpUntil([&] { return view->isShowing(); }));
    const juce::Point<int> origin = view->getScreenPosition();
    Warp(origin.x + 100, origin.y + 100);
    ASSERT_TRUE(PumpUntil([&] { return view->GetSyntheticMoveCount() >= 1; }));
    const int afterFirst = view->GetSyntheticMoveCount();
    PumpTicks(*view, 3); // the pointer rests: nothing more
    EXPECT_EQ(view->GetSyntheticMoveCount(), afterFirst);
    Warp(origin.x + 200, origin.y + 150);
    EXPECT_TRUE(PumpUntil([&] { return view->GetSyntheticMoveCount() == afterFirst + 1; }));
    PumpTicks(*view, 3);
    EXPECT_EQ(view->GetSyntheticMoveCount(), afterFirst + 1);
    // A held button: moves are the host's drag, the timer sends none, also after the release in place.
    PressButton(true);
    Warp(origin.x + 250, origin.y + 180);
    PumpTicks(*view, 3);
    EXPECT_EQ(view->GetSyntheticMoveCount(), afterFirst + 1);
    PressButton(false);
    PumpTicks(*view, 3);
    EXPECT_EQ(view->GetSyntheticMoveCount(), afterFirst + 1);
    // Out of every JUCE window: one event for the last target, then none.
    Warp(origin.x + 1500, origin.y + 1100);
    EXPECT_TRUE(PumpUntil([&] { return view->GetLeaveMoveCount() == 1; }));
    Warp(origin.x + 1600, origin.y + 1150);
    PumpTicks(*view, 3);
    EXPECT_EQ(view->GetLeaveMoveCount(), 1);
    EXPECT_EQ(view->GetSyntheticMoveCount(), afterFirst + 1);
    view->removed();
    view->release();
    mX.Destroy(parent);
}
