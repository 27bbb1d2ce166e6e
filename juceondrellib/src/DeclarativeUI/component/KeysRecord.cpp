#include "DeclarativeUI/component/KeysRecord.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

void KeysRecord::Give(juce::Component& target, Reach reach)
{
    juce::ComponentPeer* peer = target.isShowing() ? target.getPeer() : nullptr;
    if (peer == nullptr) {
        Grab(target, reach);
        return;
    }
    juce::Component& window = peer->getComponent();
    // The peer answers its own component when it records nothing it could hand the keys back to.
    juce::Component* recorded = peer->getLastFocusedSubcomponent();
    if (recorded != &window && dynamic_cast<KeysRecord*>(recorded) == nullptr)
        For(window).Claim(*peer);
    Grab(target, reach);
    if (KeysRecord* record = Find(window); record != nullptr && peer->getLastFocusedSubcomponent() == record) {
        juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        record->mHolder = window.isParentOf(focused) ? focused : nullptr;
    }
}

void KeysRecord::Grab(juce::Component& target, Reach reach)
{
    if (reach == Reach::AsItWants) {
        target.grabKeyboardFocus();
        return;
    }
    const bool wanted = target.getWantsKeyboardFocus();
    target.setWantsKeyboardFocus(true);
    target.grabKeyboardFocus();
    target.setWantsKeyboardFocus(wanted);
}

KeysRecord::KeysRecord(juce::Component& window) : juce::Component("keys record"), mWindow(window)
{
    // Wanting the keys keeps it a record JUCE hands them back to; disabled, no Tab or grab reaches it.
    setWantsKeyboardFocus(true);
    setEnabled(false);
    setInterceptsMouseClicks(false, false);
    setAccessible(false);
    window.addAndMakeVisible(this);
    window.addComponentListener(this);
}

KeysRecord::~KeysRecord()
{
    mWindow.removeComponentListener(this);
    if (getParentComponent() != nullptr)
        getParentComponent()->removeChildComponent(this);
}

KeysRecord* KeysRecord::Find(juce::Component& window)
{
    for (juce::Component* child : window.getChildren())
        if (auto* record = dynamic_cast<KeysRecord*>(child))
            return record;
    return nullptr;
}

KeysRecord& KeysRecord::For(juce::Component& window)
{
    if (KeysRecord* record = Find(window))
        return *record;
    return *new KeysRecord(window); // deleted with the window
}

void KeysRecord::Claim(juce::ComponentPeer& peer)
{
    mClaiming = true;
    setEnabled(true);
    grabKeyboardFocus();
    // Only what holds the keys becomes the record; without the window system's focus nothing moved.
    if (hasKeyboardFocus(false))
        peer.handleFocusLoss();
    setEnabled(false);
    mClaiming = false;
}

void KeysRecord::focusGained(FocusChangeType)
{
    if (mClaiming)
        return;
    // Handed back with the window's focus: on to what the last request gave them to, once.
    juce::Component* holder = mHolder.getComponent();
    mHolder = nullptr;
    if (holder != nullptr && holder->isShowing() && mWindow.isParentOf(holder)) {
        Grab(*holder, Reach::EvenUnwanted);
        return;
    }
    // Nothing to pass them to: as JUCE does when it records nothing.
    giveAwayKeyboardFocus();
    if (!mWindow.isCurrentlyBlockedByAnotherModalComponent())
        mWindow.grabKeyboardFocus();
}

void KeysRecord::componentBeingDeleted(juce::Component& component)
{
    if (&component == &mWindow)
        delete this;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
