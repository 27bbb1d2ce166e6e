/*
 * Implements the root component of the editor: it publishes named signals and slots for the GUI,
 * turns arrow keys into signals and fits its height to the display. Installing an editor base view
 * creates the size updater, whose periodic timer drives UpdateSize. That method compares the
 * requested height with the space on the display, reports whether a better height is possible and
 * applies it on request. NKS hosts follow a slower path, where layouts hold the periodic update
 * back and the height is set without a request. Most methods reach the editor through
 * GetEditorView and must cope with null, since the base view may be absent or of another type.
 */
#include "GUI/JucedViewComp.h"

#include "log/CLog.h"
#include "DeclarativeUI/views/DisplayLookup.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "GUI/JucedBaseView.h"
#include "GUI/SizeUpdaterTimer.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace DUI = JuceOndrelLib::DeclarativeUI;

// Defined here so that the header needs just a forward declaration. Registration stores the
// addresses of these members, so the set lives on the heap and must not be replaced after
// construction.
struct JucedViewComp::SignalSet {
    DUI::NamedSignal<void(const std::string&)> currentGuiVariation;
    DUI::NamedSignal<void()> currentGuiBuildInvalid;
    DUI::NamedSignal<void(int)> currentSlotEdited;
    DUI::NamedSignal<void()> slotLoaded;
    DUI::NamedSignal<void()> keyPressedEchap;
    DUI::NamedSignal<void(int)> setAudioSettingsEnabled;
    DUI::NamedSignal<void()> guiLoaded;
    DUI::NamedSignal<void(int)> canOptimizeSize;
    DUI::NamedSignal<void()> baseViewLoaded;
    DUI::NamedSignal<void(int)> upOrDownArrowKeyPressed;
    DUI::NamedSignal<void(int)> leftOrRightArrowKeyPressed;
    // Listed for the controller's signal table; nothing emits it.
    DUI::NamedSignal<void()> currentGuiNotActivated;
};

// The signal set has to exist before registration, which takes the addresses of its members.
JucedViewComp::JucedViewComp() : ViewComp(kName), mSignals(std::make_unique<SignalSet>())
{
    RegisterSignalsAndSlots();
}

JucedViewComp::~JucedViewComp()
{
    // Members die in reverse order of declaration, which would destroy the signals before the
    // updater. Resetting it first ends the timers while everything UpdateSize uses still exists.
    mSizeUpdater.reset();
}

void JucedViewComp::RegisterSignalsAndSlots()
{
    // The type tag next to a name has to agree with the signal's signature, for example e_void_int
    // with void(int). A new signal needs its member and its line here.
    SignalSet& s = *mSignals;
    RegisterSignal("CurrentGuiNotActivated", DUI::e_void_void, &s.currentGuiNotActivated);
    RegisterSignal("CurrentGuiVariation", DUI::e_void_string, &s.currentGuiVariation);
    RegisterSignal("CurrentGuiBuildInvalid", DUI::e_void_void, &s.currentGuiBuildInvalid);
    RegisterSignal("CurrentSlotEdited", DUI::e_void_int, &s.currentSlotEdited);
    RegisterSignal("SlotLoaded", DUI::e_void_void, &s.slotLoaded);
    RegisterSignal("KeyPressedEchap", DUI::e_void_void, &s.keyPressedEchap);
    RegisterSignal("SetAudioSettingsEnabled", DUI::e_void_int, &s.setAudioSettingsEnabled);
    RegisterSignal("GuiLoaded", DUI::e_void_void, &s.guiLoaded);
    RegisterSignal("CanOptimizeSize", DUI::e_void_int, &s.canOptimizeSize);
    RegisterSignal("BaseViewLoaded", DUI::e_void_void, &s.baseViewLoaded);
    RegisterSignal("UpOrDownArrowKeyPressed", DUI::e_void_int, &s.upOrDownArrowKeyPressed);
    RegisterSignal("LeftOrRightArrowKeyPressed", DUI::e_void_int, &s.leftOrRightArrowKeyPressed);

    // The cast also yields null when there is no base view, so the slot then does nothing.
    RegisterSlot("OpenAudioSettings", DUI::e_void_void, std::function<void()>([this] {
                     if (auto* notifier = dynamic_cast<JuceOndrelLib::StandaloneHostNotifier*>(GetBaseView()))
                         notifier->SendNotification0();
                 }));
    RegisterSlot("OpenAbout", DUI::e_void_void, std::function<void()>([this] {
                     if (JucedBaseView* view = GetEditorView())
                         view->OpenAboutBox();
                 }));
    // Raises the one-shot flag and runs the update at once, so the new height does not wait for
    // the next timer tick.
    RegisterSlot("OptimizeSize", DUI::e_void_void, std::function<void()>([this] {
                     mApplyAvailableHeight = true;
                     UpdateSize();
                 }));
    RegisterSlot("Automap", DUI::e_void_void, std::function<void()>([this] {
                     JucedBaseView* view = GetEditorView();
                     if (view == nullptr || view->GetController() == nullptr)
                         return;
                     // The mappings and macros of the main part start again from their defaults.
                     try {
                         view->GetController()->GetParamMappingMgr().LoadCurrentSlot(2, true, true, false, 0);
                     } catch (const std::exception& error) {
                         // The failure ends here as a log entry and does not travel on into the
                         // code that called the slot.
                         OLOG("parameters", CLog::kError, "Automap: ", error.what());
                     }
                 }));
    // Passes the editor a Ctrl+F key press, so the slot takes the same route as the keyboard
    // shortcut.
    RegisterSlot("FocusSearchBar", DUI::e_void_void, std::function<void()>([this] {
                     if (JucedBaseView* view = GetEditorView())
                         view->keyPressed(juce::KeyPress('f', juce::ModifierKeys::ctrlModifier, 'f'));
                 }));
    // Zooming needs just a builder, so this slot and the next accept a base view that is not the
    // editor's.
    RegisterSlot("ZoomIn", DUI::e_void_void, std::function<void()>([this] {
                     if (GetBaseView() != nullptr && GetBaseView()->mBuilder != nullptr)
                         GetBaseView()->mBuilder->SelectNextResolution();
                 }));
    RegisterSlot("ZoomOut", DUI::e_void_void, std::function<void()>([this] {
                     if (GetBaseView() != nullptr && GetBaseView()->mBuilder != nullptr)
                         GetBaseView()->mBuilder->SelectPreviousResolution();
                 }));
}

JucedBaseView* JucedViewComp::GetEditorView() const
{
    return dynamic_cast<JucedBaseView*>(GetBaseView());
}

// Decided by the builder's shared flag. A true result implies that the editor view exists, which
// UpdateSize relies on when it uses the view without a check of its own.
bool JucedViewComp::IsNksHost() const
{
    const JucedBaseView* view = GetEditorView();
    return view != nullptr && view->mBuilder != nullptr && view->mBuilder->GetShared().mSlowSizeUpdates;
}

void JucedViewComp::SetBaseView(DUI::BaseView* baseView)
{
    // Has to come first, because IsNksHost below looks at the installed view.
    ViewComp::SetBaseView(baseView);
    if (dynamic_cast<JucedBaseView*>(baseView) != nullptr) {
        mSizeUpdater = std::make_unique<SizeUpdaterTimer>(*this);
        // An NKS host begins with the delay, as if a layout had just taken place; other hosts
        // begin with periodic updates straight away.
        if (IsNksHost())
            mSizeUpdater->startTimer(SizeUpdaterTimer::kDelayTimer, SizeUpdaterTimer::kDelayMs);
        else
            mSizeUpdater->startTimer(SizeUpdaterTimer::kUpdateTimer, SizeUpdaterTimer::kUpdatePeriodMs);
    } else {
        // Without an editor view there is nothing to measure, so an updater left from an earlier
        // view is dropped.
        mSizeUpdater.reset();
    }
    // Sent last, so that listeners find the view installed and the updater running. Removing the
    // view with null sends nothing.
    if (baseView != nullptr)
        mSignals->baseViewLoaded();
}

void JucedViewComp::SetGuiVariation(const std::string& name)
{
    // The name "Piano" is sent as "images/instrument_splash/Piano.jpg"; an empty name is sent as
    // an empty string, not as a path without a file name.
    mSignals->currentGuiVariation(name.empty() ? std::string() : "images/instrument_splash/" + name + ".jpg");
}

bool JucedViewComp::keyPressed(const juce::KeyPress& key)
{
    // The key code leaves modifiers out, so Shift with an arrow key is handled like the arrow
    // alone. Returning true marks the key as used; other keys go on to the base class.
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey) {
        mSignals->upOrDownArrowKeyPressed(code == juce::KeyPress::upKey ? 1 : 0);
        return true;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) {
        mSignals->leftOrRightArrowKeyPressed(code == juce::KeyPress::rightKey ? 1 : 0);
        return true;
    }
    return ViewComp::keyPressed(key);
}

void JucedViewComp::InheritContextFromParent()
{
    // No display has scale 0, so the next UpdateSize that finds a display sees a change and
    // refreshes the scaled content.
    mLastDisplayScale = 0.0f;
    ViewComp::InheritContextFromParent();
}

void JucedViewComp::LayoutChildren()
{
    ViewComp::LayoutChildren();
    // A layout can arrive before a base view is installed, when there is no updater yet.
    if (!IsNksHost() || !mSizeUpdater)
        return;
    // In NKS hosts the periodic update waits for a second without layouts.
    if (mSizeUpdater->isTimerRunning(SizeUpdaterTimer::kUpdateTimer))
        mSizeUpdater->stopTimer(SizeUpdaterTimer::kUpdateTimer);
    else if (mSizeUpdater->isTimerRunning(SizeUpdaterTimer::kDelayTimer))
        mSizeUpdater->stopTimer(SizeUpdaterTimer::kDelayTimer);
    // Starts the full delay again, so a run of layouts, as during a drag, keeps pushing the update
    // back until it ends.
    mSizeUpdater->startTimer(SizeUpdaterTimer::kDelayTimer, SizeUpdaterTimer::kDelayMs);
}

void JucedViewComp::ResizeBaseViewToFit()
{
    JucedBaseView* view = GetEditorView();
    if (view == nullptr)
        return;
    // setBounds calls resized() before it returns, so the flag and the old height must be in place
    // by then. Going from 600 to 700, the view sees mLastBaseHeight as 600 during the call and 700
    // afterwards.
    view->mResizingFromContent = true;
    view->mLastBaseHeight = view->getHeight();
    view->setBounds(0, 0, getWidth(), getHeight());
    view->mResizingFromContent = false;
    view->mLastBaseHeight = view->getHeight();
}

int JucedViewComp::GetSpaceBelowOnDisplay() const
{
    // The minimum follows the zoom: at scale 0.5 it is 575 pixels.
    const int minimum = static_cast<int>(GetScale() * static_cast<float>(kMinimumAvailableHeight));
    const JucedBaseView* view = GetEditorView();
    if (view == nullptr || !view->isVisible())
        return std::max(SmartComponent::GetSpaceBelowOnDisplay() - kDisplayBottomMargin, minimum);
    const auto display = DUI::DisplayLookup::Containing(localPointToGlobal(juce::Point<int>()));
    // With no display to measure, the limit is so large that the requested height wins in the
    // callers' std::min.
    if (!display)
        return kUnlimitedHeight;
    const BaseController* controller = view->GetController();
    const bool logic = controller != nullptr && controller->GetHostKind() == kLogicHostKind;
    // For the Logic host kind the whole usable height counts, wherever the view stands. Otherwise
    // it is the part below the view's top: a usable area ending at 1040 with the view at 100
    // leaves 940.
    const int space = logic ? display->userArea.getHeight()
                            : display->userArea.getBottom() - view->getScreenPosition().getY();
    // NKS hosts skip the scaled minimum: 940 becomes 927, and a view below the usable area gives 0
    // and not a negative height.
    if (IsNksHost())
        return std::max(space - kNksBottomMargin, 0);
    // The minimum may exceed the real space: at scale 1 a space of 940 is returned as 1150.
    return std::max(space, minimum);
}

int JucedViewComp::RequestedHeight() const
{
    // A root sized by its components node (no resolution asked for a size) wants the height it has.
    return mRequestedHeight > 0 ? mRequestedHeight : getHeight();
}

void JucedViewComp::UpdateSize()
{
    JucedBaseView* view = GetEditorView();
    if (IsNksHost()) {
        BaseController* controller = view->GetController();
        if (controller != nullptr && controller->TakeNksViewSizeChanged())
            repaint();
        // UpdateSize applies its own lower bound for NKS hosts, so a space of 300 is treated as
        // 500.
        const int available =
            static_cast<int>(std::max(static_cast<float>(GetSpaceBelowOnDisplay()), static_cast<float>(kNksMinimumHeight)));
        const int height = std::min(RequestedHeight(), available);
        if (height != mLastAvailableHeight)
            SetHeight(height);
        if (available != mLastAvailableHeight) {
            mLastAvailableHeight = available;
            repaint();
        }
    }
    const auto display = DUI::DisplayLookup::Containing(localPointToGlobal(juce::Point<int>()));
    // Compared with the last scale seen, so moving from a display of scale 1 to one of scale 2
    // refreshes the content once and not on each tick.
    if (view != nullptr && display && static_cast<float>(display->scale) != mLastDisplayScale) {
        mLastDisplayScale = static_cast<float>(display->scale);
        view->RefreshScaledContent();
    }
    // Measured after the NKS branch, which may just have changed the height that getHeight()
    // returns.
    const int height = std::min(RequestedHeight(), GetSpaceBelowOnDisplay());
    const bool canOptimize = height > getHeight();
    // Signals the change alone. With 1400 requested, 1250 available and a height of 1150, it sends
    // 1; once the height is 1250, the next pass sends 0.
    if (canOptimize != mCanOptimizeSize) {
        mCanOptimizeSize = canOptimize;
        mSignals->canOptimizeSize(canOptimize ? 1 : 0);
    }
    // Applies the height for a single request and keeps position and width. Clearing the flag lets
    // later ticks measure without resizing.
    if (mApplyAvailableHeight) {
        setBounds(getX(), getY(), getWidth(), height);
        mApplyAvailableHeight = false;
    }
    if (mRepaintEveryTick)
        repaint();
}

// The signal set is private and complete in this source alone, so outside code emits through these
// forwarders.
void JucedViewComp::EmitCurrentGuiBuildInvalid() { mSignals->currentGuiBuildInvalid(); }
void JucedViewComp::EmitCurrentSlotEdited(int slot) { mSignals->currentSlotEdited(slot); }
void JucedViewComp::EmitSlotLoaded() { mSignals->slotLoaded(); }
void JucedViewComp::EmitKeyPressedEchap() { mSignals->keyPressedEchap(); }
void JucedViewComp::EmitSetAudioSettingsEnabled(int enabled) { mSignals->setAudioSettingsEnabled(enabled); }
void JucedViewComp::EmitGuiLoaded() { mSignals->guiLoaded(); }

} // namespace Ondrel::WrapperLib
