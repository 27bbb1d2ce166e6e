/*
 * Hosts the plug-in's JUCE interface inside a window that a VST3 host supplies on Linux. attached
 * joins the frame's run loop and then puts the component in the host's window; removed undoes this
 * in reverse, window first and loop last. Component work asked for by the host goes through
 * RunOnGuiThread, so it runs where JUCE's loop is served and is finished when the host gets its
 * answer. Sizes travel both ways: the content dictates what the host is told, and a size from the
 * host sets this component's bounds. A timer compares the window's visibility and focus with the
 * last known state and, behind some wrapped hosts, feeds JUCE mouse moves.
 */
#include "GUI/JucedBaseView.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "GUI/HostRunLoop.h"
#include "GUI/HostWindowX11.h"
#include "GUI/JucedViewComp.h"
#include "GUI/GuiThreadCall.h"
#include "GUI/X11DisplayConnection.h"
#include "files/PathUtils.h"
#include "VST3/controller/BaseController.h"
#include "VST3/controller/ControllerLog.h"
#include "widgets/windows/ParamTooltipManager.h"

#include <cstring>
#include <sys/time.h>

namespace Ondrel::WrapperLib {

namespace DUI = JuceOndrelLib::DeclarativeUI;

namespace {

constexpr const char* kStandaloneWrapper = "Standalone Ondrel";

bool IsKindIn(int kind, std::initializer_list<int> kinds)
{
    for (const int entry : kinds)
        if (entry == kind)
            return true;
    return false;
}

// Host kinds (host detection) the editor treats specially.
bool IsMousePollingHost(int kind)
{
    return IsKindIn(kind, {1, 2, 3, 4, 7, 15, 16, 18}); // Live, Logic, FL, GarageBand, MainStage
}
constexpr int kBitwigKind = 10;
constexpr int kReaperKind = 21;
bool IsWavelab(int kind)
{
    return IsKindIn(kind, {34, 35, 36});
}
bool IsCubase(int kind)
{
    return IsKindIn(kind, {22, 23, 25, 26, 27});
}

// Without a controller the name is empty, so the comparisons with a host name in this code fail
// and the view behaves as in an ordinary host.
std::string HostNameOf(const BaseController* controller)
{
    return controller != nullptr ? controller->GetHostName() : std::string();
}

// The 0 returned without a controller is in none of the kind lists above, so no special case
// applies.
int HostKindOf(const BaseController* controller)
{
    return controller != nullptr ? controller->GetHostKind() : 0;
}

} // namespace

// A null controller is accepted: it counts as an instrument, but its empty host name is not the
// standalone's, so the computer keyboard is still told it is not standalone.
JucedBaseView::JucedBaseView(BaseController* controller, Steinberg::ViewRect* rect, DUI::UIBuilder* builder, DUI::ViewComp* root,
                             bool guiBuilt)
    : EditorView(controller, rect),
      BaseView(builder, root, guiBuilt),
      mParamManager(controller),
      mController(controller),
      mComputerKeyboard(controller, HostNameOf(controller) == kStandaloneWrapper,
                        controller == nullptr || !controller->IsEffectPlugin())
{
    // Both tests must hold, and the answer is fixed for the view's life: kind 7 behind the wrapper
    // is polled, while kind 10 behind it, or kind 7 without it, is not.
    mPollMouse = HostNameOf(controller) == "VST3-AU Wrapper" && IsMousePollingHost(HostKindOf(controller));
    startTimer(kTimerPeriodMs);
}

JucedBaseView::~JucedBaseView()
{
    // The timer goes first so that no tick reaches a view that is being taken apart.
    stopTimer();
    mMouseTarget = nullptr;
    // Covers a view destroyed without removed; after a normal removal this does nothing.
    LeaveHostLoop();
    // The GUI host component belongs to the controller and outlives this view.
    if (auto* root = dynamic_cast<JucedViewComp*>(mViewComp); root != nullptr && root->GetBaseView() == this) {
        // Done only while the root still names this view: a root already linked to another view
        // must keep that link.
        removeChildComponent(root);
        root->SetBaseView(nullptr);
    }
    if (isOnDesktop())
        removeFromDesktop();
}

Steinberg::uint32 PLUGIN_API JucedBaseView::release()
{
    // The last reference deletes a component: under JUCE's message lock when
    // the call comes from another thread than the one running JUCE's loop.
    if (getRefCount() == 1) {
        // The count is kept in a local because the view may be gone once the work has run;
        // RunOnGuiThread returns after the work, so the reference to the local stays valid and
        // nothing of this object is read afterwards.
        Steinberg::uint32 count = 0;
        RunOnGuiThread([this, &count] { count = EditorView::release(); });
        return count;
    }
    return EditorView::release();
}

Steinberg::tresult PLUGIN_API JucedBaseView::isPlatformTypeSupported(Steinberg::FIDString type)
{
    // NSView and HIView handles are no X windows: only the X11 embedding is offered.
    if (type != nullptr && std::strcmp(type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0)
        return Steinberg::kResultTrue;
    return Steinberg::kResultFalse;
}

// The refusals come before any state changes, so a failed call leaves nothing to undo. A frame
// without a run loop is no failure: the GUI work then runs wherever RunOnGuiThread finds JUCE's
// loop served.
Steinberg::tresult PLUGIN_API JucedBaseView::attached(void* parent, Steinberg::FIDString type)
{
    CLog& log = ControllerLog();
    if (parent == nullptr) {
        log.LogArgs("gui", CLog::kError, "JucedBaseView::attached called with a null parent.");
        return Steinberg::kResultFalse;
    }
    if (isPlatformTypeSupported(type) != Steinberg::kResultTrue) {
        log.LogArgs("gui", CLog::kError, "JucedBaseView::attached called with unsupported type ",
                    type != nullptr ? type : "(null)");
        return Steinberg::kResultFalse;
    }
    if (X11DisplayConnection::IsLost()) {
        log.LogArgs("gui", CLog::kError, "JucedBaseView::attached: the X server of the display is gone.");
        return Steinberg::kResultFalse;
    }
    log.LogArgs("gui", CLog::kNotice, "In : JucedBaseView::attached");
    // The host's thread drives JUCE from now on (when its frame offers a run loop).
    if (!mHostLoopAttached && HostRunLoop::Attach(plugFrame)) {
        // Each successful Attach adds an entry that one Detach removes, so the flag keeps a
        // repeated attached from adding a second. The frame is remembered separately because
        // setFrame may replace plugFrame before the loop is left.
        mHostLoopAttached = true;
        mHostLoopFrame = plugFrame;
    }
    RunOnGuiThread([this, parent, type] { AttachComponent(parent, type); });
    log.LogArgs("gui", CLog::kNotice, "Out : JucedBaseView::attached");
    if (HostNameOf(mController) == kStandaloneWrapper)
        RunOnGuiThread([this] { SyncHostSize(true); });
    return Steinberg::kResultOk;
}

// Runs on the GUI thread. A view still on the desktop from an earlier attachment is taken off
// first, so that it is put into the new parent from a clean start.
void JucedBaseView::AttachComponent(void* parent, Steinberg::FIDString type)
{
    if (isOnDesktop())
        removeFromDesktop();
    mPlatformType = type;
    setOpaque(true);
    setVisible(false);
    // An X window cannot be created empty.
    if (getWidth() <= 0 || getHeight() <= 0)
        setSize(std::max(1, getWidth()), std::max(1, getHeight()));
    mHostView = HostWindowX11::AttachToHostView(*this, parent);
    systemWindow = parent;
    attachedToParent();
    // The controller has just recorded the editor as shown: the window poll compares with that, so that
    // a poll that ran before the attachment (window not yet mapped) cannot hide a later change.
    mGuiVisible.store(true);
    setVisible(true);
    if (mViewComp != nullptr) {
        // The context and the scaled content are settled while the content is not yet shown by
        // this method, and rect is read after them so that it records the size they leave behind.
        mViewComp->InheritContextFromParent();
        RefreshScaledContent();
        mViewComp->setVisible(true);
        rect = Steinberg::ViewRect(0, 0, getWidth(), getHeight());
        if (auto* root = dynamic_cast<JucedViewComp*>(mViewComp))
            root->mApplyAvailableHeight = true;
    }
}

// The component work is waited for before the handles are cleared and the host's loop is left,
// since that loop may be what serves the work. Leaving it last also means the host's loop keeps
// none of our descriptors once removed returns.
Steinberg::tresult PLUGIN_API JucedBaseView::removed()
{
    RunOnGuiThread([this] {
        // Off the desktop while the host's window still exists: later, X would
        // be asked about a destroyed window.
        if (isOnDesktop())
            removeFromDesktop();
        if (mViewComp != nullptr) {
            mViewComp->DestroyOpenGLContext();
            mViewComp->setVisible(false);
        }
        setVisible(false);
        // Forgetting the target keeps a later poll from sending a leave move to a component of the
        // closed editor.
        mMouseTarget = nullptr;
    });
    mHostView = nullptr;
    systemWindow = nullptr;
    removedFromParent();
    mGuiVisible.store(false); // as the controller recorded it
    LeaveHostLoop();
    return Steinberg::kResultOk;
}

// Reports the content's size, not the rectangle the host last set, so the host learns what the
// interface needs even before it is attached.
Steinberg::tresult PLUGIN_API JucedBaseView::getSize(Steinberg::ViewRect* size)
{
    if (size == nullptr || mViewComp == nullptr)
        return Steinberg::kResultFalse;
    *size = Steinberg::ViewRect(0, 0, mViewComp->getWidth(), mViewComp->getHeight());
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API JucedBaseView::onSize(Steinberg::ViewRect* newSize)
{
    if (newSize != nullptr) {
        // Stored before the work is handed over because the lambda reads rect, not the host's
        // pointer. The position is kept; only width and height follow the host.
        rect = *newSize;
        RunOnGuiThread([this] { setBounds(getX(), getY(), rect.getWidth(), rect.getHeight()); });
    }
    return Steinberg::kResultOk;
}

// May be called repeatedly: the destructor, removed and setFrame all come here, and only the first
// call after an attachment does anything.
void JucedBaseView::LeaveHostLoop()
{
    if (!mHostLoopAttached)
        return;
    // Cleared before Detach, which calls into the host's loop: should the host call back into this
    // method from there, it finds nothing left to do.
    mHostLoopAttached = false;
    HostRunLoop::Detach(mHostLoopFrame);
    mHostLoopFrame = nullptr;
}

Steinberg::tresult PLUGIN_API JucedBaseView::setFrame(Steinberg::IPlugFrame* frame)
{
    // The run loop of a frame that goes may go with it (a host that takes the frame away without
    // removed first): nothing of ours stays registered there.
    if (frame != mHostLoopFrame)
        LeaveHostLoop();
    // A new frame's run loop is not joined here; that waits for the next attached.
    plugFrame = frame;
    if (mViewComp != nullptr)
        RunOnGuiThread([this] {
            setBounds(getX(), getY(), mViewComp->getWidth(), mViewComp->getHeight());
            mViewComp->LayoutChildren();
        });
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API JucedBaseView::canResize()
{
    return Steinberg::kResultFalse;
}

// Keeps the proposed corner and replaces the extent with the content's. With content of 800 x 600,
// a proposal of left 10, top 20, right 500, bottom 400 becomes right 810, bottom 620.
Steinberg::tresult PLUGIN_API JucedBaseView::checkSizeConstraint(Steinberg::ViewRect* proposed)
{
    if (proposed == nullptr || mViewComp == nullptr)
        return Steinberg::kResultFalse;
    proposed->right = proposed->left + mViewComp->getWidth();
    proposed->bottom = proposed->top + mViewComp->getHeight();
    return Steinberg::kResultOk;
}

void JucedBaseView::OpenAboutBox()
{
    if (mBuilder != nullptr)
        mBuilder->OpenAboutBox();
}

void JucedBaseView::SetListener(JuceOndrelLib::IStandaloneNotificationListener* listener)
{
    StandaloneHostNotifier::SetListener(listener);
    if (auto* root = dynamic_cast<JucedViewComp*>(mViewComp)) {
        mStandaloneListenerSet = true;
        root->EmitSetAudioSettingsEnabled(1);
    }
}

// Prefers the host's window given to attached; without one it falls back to the component's own
// peer, and gives null when there is neither.
void* JucedBaseView::NativeHandle() const
{
    if (mHostView != nullptr)
        return mHostView;
    const juce::ComponentPeer* peer = getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}

bool JucedBaseView::IsBitwigReaperOrWavelab() const
{
    const int kind = HostKindOf(mController);
    return kind == kBitwigKind || kind == kReaperKind || IsWavelab(kind);
}

// Pushes the content's size to the host. Without force it acts only while the content itself is
// causing the resize, so a size that came from the host is not sent back to it.
void JucedBaseView::SyncHostSize(bool force)
{
    if ((!mResizingFromContent && !force) || mViewComp == nullptr)
        return;
    const juce::Rectangle<int> content = mViewComp->getBounds();
    const int width = content.getWidth();
    const int height = content.getHeight();
    if (void* native = NativeHandle(); native != nullptr && !IsBitwigReaperOrWavelab())
        HostWindowX11::ResizeHostView(native, *this, width, height);
    if (plugFrame == nullptr)
        return;
    // Copied before resizeView because the host may answer with onSize, which overwrites rect. The
    // bottom-based placement below needs the old height: 600 before and 400 now gives y = 600 -
    // 400 = 200.
    const Steinberg::ViewRect before = rect;
    Steinberg::ViewRect wanted(0, 0, width, height);
    const int kind = HostKindOf(mController);
    const std::string hostName = HostNameOf(mController);
    // resizeView stands first in the condition so that it is called for every host; only the
    // refusal of the listed kinds behind that wrapper makes the view apply the size itself.
    if (plugFrame->resizeView(this, &wanted) == Steinberg::kResultFalse && IsCubase(kind) && hostName == "VST2 Wrapper")
        onSize(&wanted);
    if (kind == kReaperKind || IsWavelab(kind)) {
        if (auto* root = dynamic_cast<JucedViewComp*>(mViewComp); root != nullptr && hostName == "VST3-AU Wrapper")
            root->mRepaintEveryTick = true;
        setBounds(0, 0, width, height);
    } else if (kind == kBitwigKind) {
        // The macOS host places the view from the bottom; on Linux it takes the whole window.
        if (GetHostFullPath().find("Application Support") != std::string::npos)
            setBounds(0, before.bottom - before.top - height, width, height);
        else
            setBounds(0, 0, width, height);
    }
}

// One side leads at a time: when the content is resizing, the host follows it; otherwise the
// content fills the view. Doing both would overwrite the content's new size with the view's old
// one.
void JucedBaseView::LayoutChildren()
{
    BaseView::LayoutChildren();
    if (mResizingFromContent)
        SyncHostSize(false);
    else if (mViewComp != nullptr)
        mViewComp->setBounds(0, 0, getWidth(), getHeight());
}

void JucedBaseView::timerCallback()
{
    ++mTimerTicks;
    UpdateWindowState();
    if (mPollMouse)
        PollMouse();
}

void JucedBaseView::UpdateWindowState()
{
    void* handle = NativeHandle();
    const bool visible = HostWindowX11::IsHostWindowVisible(*this, handle);
    const bool active = HostWindowX11::IsHostWindowKey(*this, handle);
    // exchange stores the new state and returns the old one, so the controller hears of changes
    // only: true, true, false over three ticks gives a single call, with false.
    if (mGuiVisible.exchange(visible) != visible && mController != nullptr)
        mController->SetGuiVisible(visible);
    if (mWindowActive.exchange(active) != active) {
        getProperties().set("windowActive", active);
        // A tooltip shown over a window that lost or gained the focus is stale.
        if (mBuilder != nullptr)
            if (auto* tooltips = mBuilder->GetShared().mParamTooltipManager)
                tooltips->HideTooltip(JuceOndrelLib::ParamTooltipManager::kDefaultHideDelayMs);
    }
}

void JucedBaseView::PollMouse()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    juce::MouseInputSource source = desktop.getMainMouseSource();
    const juce::Point<float> position = source.getScreenPosition();
    if (position == mLastMousePos)
        return;
    // Recorded before the button test, so positions passed during a drag count as seen; after the
    // release, a move is sent only once the pointer moves again.
    mLastMousePos = position;
    const juce::ModifierKeys modifiers = juce::ModifierKeys::getCurrentModifiersRealtime();
    if (modifiers.isAnyMouseButtonDown())
        return;
    timeval now{};
    gettimeofday(&now, nullptr);
    // The cast comes before the multiplication so that it is done in 64 bits. 5 s and 250000 us
    // give 5250.
    const juce::int64 milliseconds = static_cast<juce::int64>(now.tv_sec) * 1000 + now.tv_usec / 1000;
    const auto send = [&](juce::Component& target, juce::Point<float> screenPosition, bool outside) {
        juce::ComponentPeer* peer = target.getPeer();
        if (peer == nullptr)
            return;
        // The peer expects coordinates relative to itself. (-1, -1) lies outside its area, which
        // makes JUCE treat the pointer as having left.
        const juce::Point<float> local = outside ? juce::Point<float>(-1.0f, -1.0f)
                                                 : peer->globalToLocal(screenPosition);
        peer->handleMouseEvent(source.getType(), local, modifiers, 0.0f, 0.0f, milliseconds);
        ++(outside ? mLeaveMoves : mSyntheticMoves);
    };
    const juce::Point<int> whole = position.roundToInt();
    // Desktop components are ordered back to front, so counting down finds the topmost window
    // under the pointer first.
    for (int index = desktop.getNumComponents(); --index >= 0;) {
        juce::Component* top = desktop.getComponent(index);
        if (top == nullptr || !top->isVisible() || !top->getScreenBounds().contains(whole))
            continue;
        juce::Component* target = top->getComponentAt(top->getLocalPoint(nullptr, whole));
        if (target == nullptr)
            break;
        // A std::function because the lambda calls itself. The whole window of the target is
        // searched, so a window of the same process that holds no such view gets no synthetic
        // moves.
        std::function<bool(juce::Component&)> holdsBaseView = [&](juce::Component& component) {
            if (dynamic_cast<DUI::BaseView*>(&component) != nullptr)
                return true;
            for (juce::Component* child : component.getChildren())
                if (holdsBaseView(*child))
                    return true;
            return false;
        };
        if (holdsBaseView(*target->getTopLevelComponent())) {
            mMouseTarget = target;
            send(*target, position, false);
        }
        return;
    }
    // Reached when no component lies under the pointer. The last target gets one leave move and is
    // then forgotten, so further polls outside send nothing.
    if (juce::Component* last = mMouseTarget.getComponent(); last != nullptr && last->getPeer() != nullptr)
        send(*last, position, true);
    mMouseTarget = nullptr;
}

bool JucedBaseView::keyStateChanged(bool isKeyDown)
{
    if (!isKeyDown && mComputerKeyboard.IsActive())
        mComputerKeyboard.ReleaseKeysUp();
    // The change is never claimed as handled, so JUCE can offer it to other components.
    return false;
}

void JucedBaseView::focusLost(FocusChangeType /*cause*/)
{
    if (mComputerKeyboard.IsActive())
        mComputerKeyboard.ReleaseAll();
}

void JucedBaseView::focusOfChildComponentChanged(FocusChangeType /*cause*/)
{
    if (mComputerKeyboard.IsActive())
        mComputerKeyboard.ReleaseAll();
}

// No exception of the rebuild leaves this method: it is logged and its text shown in the view. A
// rebuild that merely returns 0 shows no error.
void JucedBaseView::RebuildGui()
{
    try {
        RunRebuild();
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, "exception caught when rebuilding the GUI :", error.what());
        ShowLoadError(error.what());
    } catch (...) {
        ControllerLog().LogArgs("internal", CLog::kError, "non std exception caught when rebuilding the GUI");
        ShowLoadError("non std exception caught when rebuilding the GUI");
    }
}

int JucedBaseView::RunRebuild()
{
    if (mController == nullptr || mController->GetPresetManager() == nullptr)
        return 0;
    return mController->RebuildGuiForView(*this) ? 1 : 0;
}

} // namespace Ondrel::WrapperLib
