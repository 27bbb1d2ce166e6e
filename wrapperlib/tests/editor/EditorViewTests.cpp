// The editor view in a real X window on a virtual display: attaching to a
// host's parent window, the host run loop, sizes both ways, removal before the
// host destroys its window, and the window's visibility.
#include "EditorTestSupport.h"

#include "GUI/X11DisplayConnection.h"
#include "Params/ParamInterface.h"
#include "VST3/parameters/ReservedParamIds.h"

using namespace EditorTest;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedBaseView;
using Ondrel::WrapperLib::JucedViewComp;
using Ondrel::WrapperLib::PluginMessageThread;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;
using Steinberg::ViewRect;

namespace {

using EditorView = EditorFixture;

} // namespace

TEST_F(EditorView, AttachingChecksItsParentAndTypeThenEmbedsTheGuiDrivenByTheHostLoop)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported("NSView"), kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported("HIView"), kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
    view->setFrame(&mFrame);

    EXPECT_EQ(view->attached(nullptr, Steinberg::kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_TRUE(mLog.Contains("JucedBaseView::attached called with a null parent."));
    const Window parent = mX.CreateParent(800, 600);
    EXPECT_EQ(view->attached(Handle(parent), "HWND"), kResultFalse);
    EXPECT_TRUE(mLog.Contains("JucedBaseView::attached called with unsupported type HWND"));
    EXPECT_FALSE(view->isOnDesktop());

    ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_TRUE(mLog.Contains("[editorAttached]"));
    EXPECT_TRUE(view->isOnDesktop());
    EXPECT_TRUE(view->IsAttachedToHostLoop());
    // JUCE's descriptors (its X connection and its message queue) are the host's to watch.
    EXPECT_GE(mFrame.mRunLoop.mFds.size(), 2u);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 640);
    EXPECT_EQ(size.getHeight(), 400);
    EXPECT_EQ(view->getWidth(), 640);
    EXPECT_EQ(view->getHeight(), 400);

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(mLog.Contains("[editorRemoved]"));
    EXPECT_FALSE(view->isOnDesktop());
    EXPECT_TRUE(mFrame.mRunLoop.mFds.empty());
    // The host destroys its window, then releases the view: X hears of no destroyed window.
    mX.Destroy(parent);
    view->release();
    EXPECT_TRUE(PumpUntil([&] { return mController->GetEditorView() == nullptr; }));
    EXPECT_EQ(XErrors(), 0);
}

TEST_F(EditorView, SizesAnswerTheContentWhateverTheHostProposes)
{
    // A view without a root answers no size.
    auto* bare = new JucedBaseView(mController, nullptr, nullptr, nullptr, false);
    ViewRect rect;
    EXPECT_EQ(bare->getSize(&rect), kResultFalse);
    ViewRect proposed(0, 0, 10, 10);
    EXPECT_EQ(bare->checkSizeConstraint(&proposed), kResultFalse);
    bare->release();

    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getSize(nullptr), kResultFalse);
    EXPECT_EQ(view->canResize(), kResultFalse);
    for (const ViewRect& offer : {ViewRect(0, 0, 100, 100), ViewRect(5, 7, 2000, 3000), ViewRect(0, 0, 640, 400)}) {
        ViewRect answer = offer;
        ASSERT_EQ(view->checkSizeConstraint(&answer), kResultOk);
        EXPECT_EQ(answer.left, offer.left);
        EXPECT_EQ(answer.top, offer.top);
        EXPECT_EQ(answer.getWidth(), 640);
        EXPECT_EQ(answer.getHeight(), 400);
    }
    // A content resize asks the host to resize its window to the new size.
    view->setFrame(&mFrame);
    const Window parent = mX.CreateParent(800, 600);
    ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
    mFrame.mResizes.clear();
    JucedViewComp* root = mController->GetViewComponent();
    ASSERT_NE(root, nullptr);
    root->SetSize(500, 300);
    ASSERT_FALSE(mFrame.mResizes.empty());
    const ViewRect& asked = mFrame.mResizes.back();
    EXPECT_EQ(asked.left, 0);
    EXPECT_EQ(asked.top, 0);
    EXPECT_EQ(asked.getWidth(), 500);
    EXPECT_EQ(asked.getHeight(), 300);
    EXPECT_EQ(view->getWidth(), 500);
    EXPECT_EQ(view->getHeight(), 300);
    view->removed();
    view->release();
    mX.Destroy(parent);
}

TEST_F(EditorView, UnmappingTheHostWindowReportsTheGuiHiddenAndMappingItShown)
{
    static const int kGuiVisible = Ondrel::WrapperLib::ReservedParamIds::InternalIndex("GUI Visible");
    const uint32_t visibleId = ReservedInternal(kGuiVisible);
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    view->setFrame(&mFrame);
    const Window parent = mX.CreateParent(800, 600);
    ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_TRUE(PumpUntil([&] { return view->isShowing(); }));
    ASSERT_TRUE(PumpUntil([&] { return view->IsShownOnScreen(); }));

    XUnmapWindow(mX.Get(), parent);
    XSync(mX.Get(), False);
    EXPECT_TRUE(PumpUntil([&] { return !view->IsShownOnScreen(); }));
    EXPECT_EQ(ValueOf(visibleId), 0.0f);
    XMapWindow(mX.Get(), parent);
    XSync(mX.Get(), False);
    EXPECT_TRUE(PumpUntil([&] { return view->IsShownOnScreen() && ValueOf(visibleId) == 1.0f; }));
    EXPECT_EQ(ValueOf(visibleId), 1.0f);
    view->removed();
    view->release();
    mX.Destroy(parent);
}

TEST_F(EditorView, TheHostLoopTakesOverFromThePrivateThreadWhileAttached)
{
    // The fixture drives the loop itself: give it back to the private thread first.
    PluginMessageThread::DetachHostLoop();
    ASSERT_TRUE(PluginMessageThread::IsRunning());
    JucedBaseView* view = CreateView(); // built on the private thread
    ASSERT_NE(view, nullptr);
    view->setFrame(&mFrame);
    const Window parent = mX.CreateParent(800, 600);
    ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_FALSE(PluginMessageThread::IsRunning());
    EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
    // The host's loop serving JUCE's descriptors runs the view's timer on this thread.
    static const int kGuiVisible = Ondrel::WrapperLib::ReservedParamIds::InternalIndex("GUI Visible");
    const uint32_t visibleId = ReservedInternal(kGuiVisible);
    XUnmapWindow(mX.Get(), parent);
    XSync(mX.Get(), False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The view's timer writes "GUI Visible" some ticks after X unmaps the window: wait for both.
    while ((view->IsShownOnScreen() || ValueOf(visibleId) != 0.0f) && std::chrono::steady_clock::now() < end) {
        mFrame.mRunLoop.ServeAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(view->IsShownOnScreen());
    EXPECT_EQ(ValueOf(visibleId), 0.0f);
    view->removed();
    EXPECT_TRUE(PluginMessageThread::IsRunning());
    view->release();
    mX.Destroy(parent);
    PluginMessageThread::AttachHostLoop(); // as the fixture expects
}

namespace {

// The pointer moves JUCE dispatches in a window at one point of it; read from any thread.
struct MovesAt : juce::MouseListener {
    explicit MovesAt(juce::Point<int> point) : at(point) {}
    void mouseMove(const juce::MouseEvent& event) override
    {
        if (event.getPosition() == at)
            ++seen;
    }
    const juce::Point<int> at;
    std::atomic<int> seen{0};
};

// On the message thread: a pointer move sent to the window, then a round trip on the plug-in's own
// connection, as JUCE's pointer query makes one. The move waits in Xlib's queue, and the connection
// is not readable for it.
void QueueMoveBehindARoundTrip(Display* host, juce::Component& window, juce::Point<int> at)
{
    const auto target = static_cast<Window>(reinterpret_cast<uintptr_t>(window.getPeer()->getNativeHandle()));
    XEvent move{};
    move.xmotion.type = MotionNotify;
    move.xmotion.window = target;
    move.xmotion.root = DefaultRootWindow(host);
    move.xmotion.x = at.x;
    move.xmotion.y = at.y;
    move.xmotion.same_screen = True;
    XSendEvent(host, target, False, PointerMotionMask, &move);
    XSync(host, False);
    Display* own = Ondrel::WrapperLib::X11DisplayConnection::Display();
    XLockDisplay(own);
    XSync(own, False);
    XUnlockDisplay(own);
}

// Polls without dispatching (the private thread dispatches).
template <typename Done>
bool WaitFor(Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

} // namespace

// An event that a round trip read into Xlib's queue reaches the window without waiting for the next
// input, whichever thread serves JUCE's loop: the host's, draining it, or the plug-in's own.
TEST_F(EditorView, AnXEventQueuedByARoundTripReachesTheWindowAtOnce)
{
    {
        SCOPED_TRACE("the host's thread");
        JucedBaseView* view = CreateView();
        ASSERT_NE(view, nullptr);
        view->setFrame(&mFrame);
        const Window parent = mX.CreateParent(800, 600);
        ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
        ASSERT_TRUE(PumpUntil([&] { return view->IsShownOnScreen(); }));
        MovesAt moves({20, 30});
        view->addMouseListener(&moves, true);
        QueueMoveBehindARoundTrip(mX.Get(), *view, moves.at);
        EXPECT_TRUE(PumpUntil([&] { return moves.seen > 0; }));
        view->removeMouseListener(&moves);
        view->removed();
        view->release();
        mX.Destroy(parent);
    }
    {
        SCOPED_TRACE("the plug-in's private thread");
        PluginMessageThread::DetachHostLoop();
        ASSERT_TRUE(PluginMessageThread::IsRunning());
        FrameWithoutRunLoop frame;
        JucedBaseView* view = CreateView();
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        const Window parent = mX.CreateParent(800, 600);
        ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
        EXPECT_FALSE(view->IsAttachedToHostLoop());
        ASSERT_TRUE(WaitFor([&] { return view->IsShownOnScreen(); }));
        MovesAt moves({40, 50});
        juce::MessageManager::callAsync([&] {
            view->addMouseListener(&moves, true);
            QueueMoveBehindARoundTrip(mX.Get(), *view, moves.at);
        });
        EXPECT_TRUE(WaitFor([&] { return moves.seen > 0; }));
        std::atomic<bool> unwatched{false};
        juce::MessageManager::callAsync([&] {
            view->removeMouseListener(&moves);
            unwatched = true;
        });
        EXPECT_TRUE(WaitFor([&] { return unwatched.load(); }));
        view->removed();
        view->release();
        mX.Destroy(parent);
        PluginMessageThread::AttachHostLoop(); // as the fixture expects
    }
}
