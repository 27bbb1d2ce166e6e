#include "DeclarativeUI/component/DeferredKeys.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

DeferredKeys::DeferredKeys()
    : mHolder(juce::Component::getCurrentlyFocusedComponent()),
      mHeld(mHolder != nullptr),
      mEditsAsked(Edits())
{
}

uint64_t& DeferredKeys::Edits()
{
    static uint64_t edits = 0;
    return edits;
}

void DeferredKeys::EditBegan()
{
    ++Edits();
}

bool DeferredKeys::Due() const
{
    if (Edits() != mEditsAsked)
        return false;
    const juce::Component* now = juce::Component::getCurrentlyFocusedComponent();
    if (now == nullptr || !now->isShowing())
        return true;
    // Held by something else than when asked (or by something, when nothing held them then): the user
    // put them there.
    return mHeld && mHolder.get() == now;
}

bool DeferredKeys::Give(juce::Component& target, KeysRecord::Reach reach) const
{
    if (!Due())
        return false;
    KeysRecord::Give(target, reach);
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
