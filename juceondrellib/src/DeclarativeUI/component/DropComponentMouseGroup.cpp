#include "DropComponentMouseGroup.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

DropComponentMouseGroup::DropComponentMouseGroup(const std::string& name) : SmartComponent(name) {}

DropComponentMouseGroup::~DropComponentMouseGroup()
{
    mPoll.stopTimer();
}

bool DropComponentMouseGroup::RegisterSignalImpl(const std::string& name)
{
    if (name == "ItemDragEnterVoid")
        return MakeOwnedSignal(mDragEnter, *this, name, e_void_void);
    if (name == "ItemDragExitVoid")
        return MakeOwnedSignal(mDragExit, *this, name, e_void_void);
    if (name == "ItemDragIsOverGroup")
        return MakeOwnedSignal(mDragIsOverGroup, *this, name, e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

void DropComponentMouseGroup::InitAfterAllGUILoaded(SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    EmitOwnedSignal(mDragIsOverGroup, 0);
}

bool DropComponentMouseGroup::isInterestedInDragSource(const SourceDetails&)
{
    return true;
}

void DropComponentMouseGroup::itemDragEnter(const SourceDetails&)
{
    if (mDraggedOver)
        return;
    mDraggedOver = true;
    mPoll.startTimer(kPollIntervalMs);
    EmitOwnedSignal(mDragEnter);
    EmitOwnedSignal(mDragIsOverGroup, 1);
}

// The container hands over the mouse-down point here whatever happened, so
// the exit is decided from the drag itself: passing onto a drop target nested
// in the group is no exit; leaving for anything else, or ending, is.
void DropComponentMouseGroup::itemDragExit(const SourceDetails& details)
{
    if (mDraggedOver && !IsDragStillOverGroup(&details))
        EmitExit();
}

// The container forgets its target before the drop, so no exit would follow:
// the drop ends the drag over the group.
void DropComponentMouseGroup::itemDropped(const SourceDetails&)
{
    if (mDraggedOver)
        EmitExit();
}

bool DropComponentMouseGroup::IsDragStillOverGroup(const SourceDetails* nestedTargetFor) const
{
    const juce::DragAndDropContainer* container =
        juce::DragAndDropContainer::findParentDragContainerFor(const_cast<DropComponentMouseGroup*>(this));
    if (container == nullptr || !container->isDragAndDropActive() || !isShowing())
        return false;
    juce::Component* top = getTopLevelComponent();
    const juce::Point<int> mouse = juce::Desktop::getMousePosition();
    juce::Component* hit = top->getComponentAt(top->getLocalPoint(nullptr, mouse));
    if (hit == nullptr || (hit != this && !isParentOf(hit)))
        return false;
    if (nestedTargetFor == nullptr)
        return true;
    // The drop target the container now sees: the first interested one up from the hit.
    for (juce::Component* c = hit; c != nullptr && c != this; c = c->getParentComponent())
        if (auto* target = dynamic_cast<juce::DragAndDropTarget*>(c);
            target != nullptr && target->isInterestedInDragSource(*nestedTargetFor))
            return true;
    return false;
}

void DropComponentMouseGroup::EmitExit()
{
    mDraggedOver = false;
    mPoll.stopTimer();
    EmitOwnedSignal(mDragExit);
    EmitOwnedSignal(mDragIsOverGroup, 0);
}

void DropComponentMouseGroup::Poll::timerCallback()
{
    if (!mGroup.mDraggedOver)
        stopTimer();
    else if (!mGroup.IsDragStillOverGroup(nullptr))
        mGroup.EmitExit();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
