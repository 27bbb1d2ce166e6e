/*
 * Implements a node of the controller screen tree: the text and colour setters end in Display,
 * which draws through the virtual DisplayImpl and holds back repeated draws with a timer.
 * Visibility combines the node's own flag with those of its ancestors, and a change runs down the
 * subtree as signals followed by a redraw. Until SetLoaded is called the node only stores its
 * values and neither draws nor signals.
 */
#include "Midi/Controllers/SysexComponent.h"

#include "colours/AColour.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "Midi/Controllers/HardwareEvent.h"

namespace Ondrel::WrapperLib {

using JuceOndrelLib::DeclarativeUI::NamedSignal;
namespace UI = JuceOndrelLib::DeclarativeUI;

SysexComponent::SysexComponent(std::string_view name) : mName(name)
{
    RegisterSignalsAndSlots();
}

SysexComponent::~SysexComponent()
{
    // The slots below reach this object's members: no call may come in while it goes.
    EndSlotConnections();
    stopTimer(kRefreshTimer);
    mVisibilityChanged.reset();
    mHiddenSignal.reset();
    mShownSignal.reset();
    // Children hold a raw mParent pointer to this object, so they are destroyed here, last one
    // first, while its members still exist.
    while (!mChildren.empty())
        mChildren.pop_back();
}

void SysexComponent::RegisterSignalsAndSlots()
{
    // The signals must exist before they are registered: RegisterSignal receives raw pointers and
    // the unique_ptr members remain the owners.
    mShownSignal = std::make_unique<NamedSignal<void()>>();
    mHiddenSignal = std::make_unique<NamedSignal<void()>>();
    mVisibilityChanged = std::make_unique<NamedSignal<void(int)>>();
    RegisterSignal("Shown", UI::e_void_void, mShownSignal.get());
    RegisterSignal("Hidden", UI::e_void_void, mHiddenSignal.get());
    RegisterSignal("VisibilityChanged", UI::e_void_int, mVisibilityChanged.get());

    RegisterSlot<void(const std::string&)>("SetText", UI::e_void_string,
                                           [this](const std::string& text) { SetText(text); });
    RegisterSlot<void(const std::string&)>("SetColor", UI::e_void_string,
                                           [this](const std::string& text) { SetColour(text); });
    RegisterSlot<void()>("ResetColor", UI::e_void_void, [this] { ResetColour(); });
    RegisterSlot<void(int)>("ShowComponent", UI::e_void_int, [this](int show) { SetShown(show != 0); });
    RegisterSlot<void(int)>("HideComponent", UI::e_void_int, [this](int hide) { SetShown(hide == 0); });
}

void SysexComponent::timerCallback(int timerId)
{
    // Other timer ids are ignored, so an override that handles kLongPressTimer must pass
    // kRefreshTimer on to this method.
    if (timerId != kRefreshTimer)
        return;
    if (mDisplayPending) {
        OLOG("controllers", CLog::kDebug, mName, " DisplayImpl() in timerCallback()");
        DisplayImpl();
        mDisplayPending = false;
    }
    // The timer is used as a one-shot: the next Display after this finds it stopped and draws at
    // once.
    stopTimer(kRefreshTimer);
}

boost::signals2::connection SysexComponent::ConnectShown(const std::function<void()>& listener)
{
    return mShownSignal->connect(listener);
}

boost::signals2::connection SysexComponent::ConnectHidden(const std::function<void()>& listener)
{
    return mHiddenSignal->connect(listener);
}

void SysexComponent::OnAllLoaded(SysexShared& /*shared*/) {}

void SysexComponent::SetLoaded()
{
    mLoaded = true;
}

void SysexComponent::DisplayImpl() {}

bool SysexComponent::DisplaysChildren() const
{
    return mDisplayChildren;
}

bool SysexComponent::HandleHardwareEvent(HardwareEvent& /*event*/)
{
    return false;
}

void SysexComponent::SendSysex(std::vector<uint8_t>& message)
{
    if (mParent != nullptr)
        mParent->SendSysex(message);
}

// The first call draws and starts the 66 ms timer. Calls at 10 ms and 40 ms then only set
// mDisplayPending, and timerCallback draws once for both at the end of the period.
void SysexComponent::Display(bool recursive)
{
    OLOG("controllers", CLog::kInfo, "Display component ", mName);
    const bool displayChildren = DisplaysChildren();
    if (mLoaded && IsEffectivelyShown()) {
        if (isTimerRunning(kRefreshTimer)) {
            mDisplayPending = true;
        } else if (mDisplayOnRequest && !mDisplayRequested) {
            // A component in on-request mode draws only after mDisplayRequested was set, and each
            // draw uses the request up. This return also skips the children.
            return;
        } else {
            DisplayImpl();
            mDisplayPending = false;
            if (mDisplayOnRequest) {
                mDisplayRequested = false;
            } else {
                OLOG("controllers", CLog::kDebug, "startTimer(Refresh) in ", mName);
                startTimer(kRefreshTimer, kRefreshPeriodMs);
            }
        }
    }
    // Children are visited even when this node is hidden or not loaded, because each one checks
    // its own state.
    if (recursive && displayChildren)
        for (const auto& child : mChildren)
            child->Display(true);
}

bool SysexComponent::IsEffectivelyShown() const
{
    for (const SysexComponent* component = this; component != nullptr; component = component->mParent)
        if (!component->mShown)
            return false;
    return true;
}

// Signals go out from the top down before the redraw. A child hidden by its own flag reports
// Hidden again when its parent is shown, so listeners must accept repeats.
void SysexComponent::UpdateVisibility()
{
    if (!mLoaded)
        return;
    const bool shown = IsEffectivelyShown();
    EmitVisibility(shown);
    for (const auto& child : mChildren)
        child->UpdateVisibility();
    Display(true);
}

void SysexComponent::EmitVisibility(bool shown)
{
    (*mVisibilityChanged)(shown ? 1 : 0);
    if (shown) {
        (*mShownSignal)();
    } else {
        (*mHiddenSignal)();
        // timerCallback draws without checking visibility, so a hidden component must not keep its
        // timer. With it stopped, the first Display after showing again draws immediately.
        stopTimer(kRefreshTimer);
    }
}

// The parent is asked before its children, and the first consumer ends the search. A component
// that is not loaded is passed over but its children are still asked, while a hidden one shuts off
// its whole subtree.
bool SysexComponent::DispatchHardwareEvent(HardwareEvent& event)
{
    if (!IsEffectivelyShown())
        return false;
    if (mLoaded && HandleHardwareEvent(event))
        return true;
    for (const auto& child : mChildren)
        if (child->DispatchHardwareEvent(event))
            return true;
    return false;
}

void SysexComponent::AddChild(std::unique_ptr<SysexComponent> child)
{
    child->mParent = this;
    mChildren.push_back(std::move(child));
}

void SysexComponent::SetShown(bool shown)
{
    if (mShown == shown)
        return;
    mShown = shown;
    UpdateVisibility();
}

void SysexComponent::SetText(const std::string& text)
{
    mText = text;
    Display(true);
}

void SysexComponent::SetColour(const std::string& text)
{
    if (text.empty()) {
        mColour.reset();
        return;
    }
    // The text is parsed with a default-built context, so constants of the screen file are not
    // seen here.
    static const JuceOndrelLib::BasicShared kNoConstants;
    SetColourValue(JuceOndrelLib::AColour::ColourFromString(kNoConstants, text).getARGB());
}

void SysexComponent::SetColourValue(uint32_t colour)
{
    mColour = colour;
    Display(true);
}

} // namespace Ondrel::WrapperLib
