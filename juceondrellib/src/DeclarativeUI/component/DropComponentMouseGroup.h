#pragma once

#include "SmartComponent.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

template <typename Sig>
class NamedSignal;

// A drop target that reports drags passing over it as one area, nested drop
// targets included: "ItemDragEnterVoid" and "ItemDragIsOverGroup" 1 when a
// drag enters, "ItemDragExitVoid" and "ItemDragIsOverGroup" 0 when it leaves
// for no nested target, ends, or drops.
class DropComponentMouseGroup : public SmartComponent, public juce::DragAndDropTarget {
public:
    // How often a drag that is over the group is checked for having left or ended
    // (the drag container tells only the target it was last over).
    static constexpr int kPollIntervalMs = 50;

    explicit DropComponentMouseGroup(const std::string& name);
    ~DropComponentMouseGroup() override;

    void InitAfterAllGUILoaded(SShared& shared) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;

    bool IsDraggedOver() const { return mDraggedOver; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    // Whether a drag is still running with the mouse over this group (children
    // included); with details, only over a drop target nested in it that wants them.
    bool IsDragStillOverGroup(const SourceDetails* nestedTargetFor) const;
    void EmitExit();

    class Poll : public juce::Timer {
    public:
        explicit Poll(DropComponentMouseGroup& group) : mGroup(group) {}
        void timerCallback() override;

    private:
        DropComponentMouseGroup& mGroup;
    };

    bool mDraggedOver = false;
    Poll mPoll{*this};
    // Destroyed in reverse: "ItemDragIsOverGroup", "ItemDragExitVoid", "ItemDragEnterVoid".
    std::unique_ptr<NamedSignal<void()>> mDragEnter;
    std::unique_ptr<NamedSignal<void()>> mDragExit;
    std::unique_ptr<NamedSignal<void(int)>> mDragIsOverGroup;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
