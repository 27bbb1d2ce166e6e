#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Ondrel::JuceOndrelLib {

class ATopLevelComponent;

// Opens a notice that nobody asked for (a start-up warning) only once no other message popup of its
// window shows, so that two popups never stack and the one the user is answering keeps its clicks.
// The notice opens after the last of them hides, one message-loop turn later (never from inside the
// hiding popup's own close). Message thread only.
class DeferredPopupOpening : private juce::ComponentListener, private juce::AsyncUpdater {
public:
    DeferredPopupOpening() = default;
    ~DeferredPopupOpening() override;
    DeferredPopupOpening(const DeferredPopupOpening&) = delete;
    DeferredPopupOpening& operator=(const DeferredPopupOpening&) = delete;

    // Opens the popup now when no other message popup of its window is visible, else waits for them.
    // A later call replaces a waiting one.
    void OpenAfterOtherPopups(ATopLevelComponent& popup);
    bool IsWaiting() const;

private:
    void TryOpen();
    void StopWatching();
    void componentVisibilityChanged(juce::Component& component) override;
    void componentBeingDeleted(juce::Component& component) override;
    void handleAsyncUpdate() override;

    juce::Component::SafePointer<ATopLevelComponent> mPopup;
    std::vector<juce::Component::SafePointer<juce::Component>> mWatched;
};

} // namespace Ondrel::JuceOndrelLib
