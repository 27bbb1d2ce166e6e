#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace Ondrel::JuceOndrelLib {

// Reports the mouse entering and leaving a component as one area, its
// descendants included: moving between the component and its children
// reports nothing. The raw enter and exit events are coalesced by an
// asynchronous update on the message thread, which reports only a change.
class MouseEnterGroup {
public:
    explicit MouseEnterGroup(juce::Component& watched);
    virtual ~MouseEnterGroup();
    MouseEnterGroup(const MouseEnterGroup&) = delete;
    MouseEnterGroup& operator=(const MouseEnterGroup&) = delete;

    // The latest enter or exit event, relative to the watched component.
    virtual void OnGroupEnter(const juce::MouseEvent& /*lastEvent*/) {}
    virtual void OnGroupExit(const juce::MouseEvent& /*lastEvent*/) {}

    // The state last reported to the hooks.
    bool IsMouseOverGroup() const { return mReported; }

private:
    class Helper : public juce::MouseListener, public juce::AsyncUpdater {
    public:
        explicit Helper(MouseEnterGroup& group) : mGroup(group) {}
        void mouseEnter(const juce::MouseEvent& e) override { mGroup.Record(true, e); }
        void mouseExit(const juce::MouseEvent& e) override { mGroup.Record(false, e); }
        void handleAsyncUpdate() override { mGroup.Report(); }

    private:
        MouseEnterGroup& mGroup;
    };

    void Record(bool inside, const juce::MouseEvent& e);
    void Report();

    juce::Component::SafePointer<juce::Component> mWatched;
    std::unique_ptr<Helper> mHelper;
    bool mReported = false;
    bool mLatest = false;
    std::optional<juce::MouseEvent> mLastEvent;
};

} // namespace Ondrel::JuceOndrelLib
