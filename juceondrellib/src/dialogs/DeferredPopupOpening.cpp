/*
 * Holds one popup back until a scan of its window finds no other visible message popup. TryOpen
 * either opens it or listens to the popups in the way; when one of these hides or is deleted, an
 * asynchronous update runs TryOpen again from the start.
 */
#include "dialogs/DeferredPopupOpening.h"

#include "dialogs/IMessagePopup.h"
#include "widgets/windows/ATopLevelComponent.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// The visible message popups under root, other than `except`; a hidden subtree holds none that shows.
void CollectVisiblePopups(juce::Component& root, const juce::Component* except, std::vector<juce::Component*>& found)
{
    for (juce::Component* child : root.getChildren()) {
        if (!child->isVisible())
            continue;
        if (child != except && dynamic_cast<IMessagePopup*>(child) != nullptr)
            found.push_back(child);
        CollectVisiblePopups(*child, except, found);
    }
}

} // namespace

DeferredPopupOpening::~DeferredPopupOpening()
{
    cancelPendingUpdate();
    StopWatching();
}

void DeferredPopupOpening::OpenAfterOtherPopups(ATopLevelComponent& popup)
{
    StopWatching();
    mPopup = &popup;
    TryOpen();
}

bool DeferredPopupOpening::IsWaiting() const
{
    return mPopup.getComponent() != nullptr;
}

void DeferredPopupOpening::TryOpen()
{
    // Also null when the popup was deleted while it waited.
    if (mPopup == nullptr)
        return;
    // Popups may have come or gone since the last try, so the scan starts afresh and the old
    // registrations go first.
    StopWatching();
    std::vector<juce::Component*> others;
    CollectVisiblePopups(*mPopup->getTopLevelComponent(), mPopup.getComponent(), others);
    if (others.empty()) {
        ATopLevelComponent* popup = mPopup.getComponent();
        // Cleared before Open, so that a new request made from inside Open is not wiped
        // afterwards.
        mPopup = nullptr;
        popup->Open();
        return;
    }
    for (juce::Component* other : others) {
        other->addComponentListener(this);
        mWatched.emplace_back(other);
    }
}

void DeferredPopupOpening::StopWatching()
{
    for (auto& watched : mWatched)
        if (watched != nullptr)
            watched->removeComponentListener(this);
    mWatched.clear();
}

void DeferredPopupOpening::componentVisibilityChanged(juce::Component& component)
{
    // Several popups hiding in one turn lead to a single retry, since pending updates merge.
    if (!component.isVisible())
        triggerAsyncUpdate();
}

void DeferredPopupOpening::componentBeingDeleted(juce::Component& component)
{
    component.removeComponentListener(this);
    triggerAsyncUpdate();
}

void DeferredPopupOpening::handleAsyncUpdate()
{
    TryOpen();
}

} // namespace Ondrel::JuceOndrelLib
