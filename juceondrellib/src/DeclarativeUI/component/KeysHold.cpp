#include "DeclarativeUI/component/KeysHold.h"

#include "DeclarativeUI/component/KeysRecord.h"
#include "DeclarativeUI/component/WindowFocus.h"

#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

KeysHold::~KeysHold()
{
    End();
}

void KeysHold::Follow(juce::Component& target, std::function<bool()> wanted)
{
    End();
    mTarget = &target;
    mWanted = std::move(wanted);
    mTicks = 0;
    mRequests = 0;
    juce::Component* holder = juce::Component::getCurrentlyFocusedComponent();
    mFormer = TargetHolds(holder) ? nullptr : holder;
    if (TargetHolds(holder))
        WantKeys(target);
    else
        KeysRecord::NoteFor(target);
    if (juce::Component* top = target.getTopLevelComponent()) {
        top->addKeyListener(this);
        mListened = top;
    }
    startTimer(kWatchTickMs);
}

void KeysHold::EndFor(const juce::Component& target)
{
    if (mTarget.get() == &target)
        End();
}

void KeysHold::End()
{
    stopTimer();
    if (juce::Component* listened = mListened.get())
        listened->removeKeyListener(this);
    mListened = nullptr;
    if (juce::Component* target = mTarget.get(); target != nullptr && mWantSet)
        target->setWantsKeyboardFocus(mTargetWanted);
    mWantSet = false;
    mTarget = nullptr;
    mFormer = nullptr;
    mWanted = nullptr;
}

void KeysHold::WantKeys(juce::Component& target)
{
    if (mWantSet)
        return;
    mTargetWanted = target.getWantsKeyboardFocus();
    target.setWantsKeyboardFocus(true);
    mWantSet = true;
}

bool KeysHold::TargetHolds(const juce::Component* holder) const
{
    const juce::Component* target = mTarget.get();
    return holder != nullptr && target != nullptr && (holder == target || target->isParentOf(holder));
}

void KeysHold::timerCallback()
{
    juce::Component* target = mTarget.get();
    if (target == nullptr || ++mTicks > kWatchTicks || !target->isShowing() || (mWanted && !mWanted())) {
        End();
        return;
    }
    juce::Component* holder = juce::Component::getCurrentlyFocusedComponent();
    if (TargetHolds(holder))
        return;
    // The user put the keys on another control: they stay there.
    if (holder != nullptr && holder != mFormer.get()) {
        End();
        return;
    }
    Regain(*target);
}

void KeysHold::Regain(juce::Component& target)
{
    juce::ComponentPeer* peer = target.getPeer();
    if (peer == nullptr)
        return;
    // Whatever focus event comes next hands the keys to the box.
    WantKeys(target);
    KeysRecord::NoteFor(target);
    switch (WindowFocus::Of(*peer)) {
    case WindowFocus::Holder::Window:
        break;
    case WindowFocus::Holder::Nobody:
    case WindowFocus::Holder::Host:
        // The user is at the plug-in's window: the focus is asked for there, as the click meant.
        if (mRequests >= kMostRequests || !WindowFocus::PointerIsOver(*peer))
            return;
        ++mRequests;
        peer->grabFocus();
        if (!peer->isFocused())
            return;
        break;
    case WindowFocus::Holder::Other:
        // Another application's window: nothing is taken from it.
        return;
    }
    // A text editor's own focus gain selects its whole text: what was typed into it meanwhile stays
    // as it was, caret and selection too.
    auto* editor = dynamic_cast<juce::TextEditor*>(&target);
    const juce::Range<int> selection = editor != nullptr ? editor->getHighlightedRegion() : juce::Range<int>();
    const int caret = editor != nullptr ? editor->getCaretPosition() : 0;
    KeysRecord::Give(target, KeysRecord::Reach::EvenUnwanted);
    if (editor != nullptr) {
        editor->setCaretPosition(caret);
        if (!selection.isEmpty())
            editor->setHighlightedRegion(selection);
    }
}

bool KeysHold::keyPressed(const juce::KeyPress& key, juce::Component* /*origin*/)
{
    juce::Component* target = mTarget.get();
    if (target == nullptr || juce::Component::getCurrentlyFocusedComponent() != nullptr || !target->isShowing())
        return false;
    // A key the window got while nothing held its keys (its focus had gone to no window): the box's.
    Regain(*target);
    return target->keyPressed(key);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
