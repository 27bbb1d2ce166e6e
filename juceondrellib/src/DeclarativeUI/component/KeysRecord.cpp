#include "DeclarativeUI/component/KeysRecord.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// The peer's record of what gets its keys back is private to JUCE and written only as the window
// loses the focus, with focus-lost calls to what held them. An explicit instantiation may name a
// private member (access is not checked there): its address is kept for Note alone.
using PeerRecord = juce::WeakReference<juce::Component> juce::ComponentPeer::*;

struct PeerRecordTag {
    friend PeerRecord RecordMember(PeerRecordTag);
};

template <PeerRecord member>
struct PeerRecordAccess {
    friend PeerRecord RecordMember(PeerRecordTag) { return member; }
};

template struct PeerRecordAccess<&juce::ComponentPeer::lastFocusedComponent>;

} // namespace

void KeysRecord::Give(juce::Component& target, Reach reach)
{
    if (reach == Reach::AsItWants) {
        target.grabKeyboardFocus();
    } else {
        const bool wanted = target.getWantsKeyboardFocus();
        target.setWantsKeyboardFocus(true);
        target.grabKeyboardFocus();
        target.setWantsKeyboardFocus(wanted);
    }
    Note();
}

void KeysRecord::Note()
{
    if (juce::Component* focused = juce::Component::getCurrentlyFocusedComponent())
        NoteFor(*focused);
}

void KeysRecord::NoteFor(juce::Component& target)
{
    if (juce::ComponentPeer* peer = target.getPeer())
        (peer->*RecordMember(PeerRecordTag{})) = &target;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
