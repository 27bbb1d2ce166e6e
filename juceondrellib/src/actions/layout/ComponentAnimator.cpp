/*
 * Moves the items of a layout on request, either to their stacked places or between two declared
 * points. Create reads the child timings and stores the points by title; the "animate" slot runs
 * AnimateLayout, which passes the bounds from Restack to MoveComponent. That method turns a
 * running move round or adds a new one to the moves kept by AnimatedLayout.
 */
#include "ComponentAnimator.h"

#include "DeclarativeUI/component/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdlib>
#include <functional>
#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

ComponentAnimator* ComponentAnimator::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                             SShared& shared)
{
    const std::vector<ChildTiming> timings = ReadChildTimings(node, shared, "[ComponentAnimator]", true);
    auto animator = std::make_unique<ComponentAnimator>(name, GetLayoutAttribute(node, name, shared));
    animator->ApplyChildTimings(timings);
    // Titles without an item are skipped. MoveComponent looks the points up by component name, so
    // they take effect only where title and name agree.
    for (const ChildTiming& timing : timings)
        if (animator->HasNamedItem(timing.title))
            animator->SetPathPoints(timing.title, {timing.initialX, timing.initialY, timing.finalX, timing.finalY});
    return animator.release();
}

ComponentAnimator::ComponentAnimator(const std::string& layoutName, const LayoutAttribute& attributes)
    : AnimatedLayout(layoutName, attributes)
{
    // The owner places the items relative to its size again; the animator only moves them.
    for (const LayoutItem& item : mItems)
        item.component->mLayoutMode = SmartComponent::RelativeToParent;
    RegisterSlot("animate", e_void_void, std::function<void()>([this] { AnimateLayout(); }));
}

// Calls Layout's version by name, so any placing done by AnimatedLayout is bypassed.
void ComponentAnimator::SetItemBounds(SmartComponent* component, int x, int y, int w, int h)
{
    Layout::SetItemBounds(component, x, y, w, h);
}

int ComponentAnimator::GetLayoutHeight()
{
    return mComponent != nullptr ? mComponent->getHeight() : 0;
}

int ComponentAnimator::GetLayoutWidth()
{
    return mComponent != nullptr ? mComponent->getWidth() : 0;
}

int ComponentAnimator::InitialMainLength() const
{
    if (mComponent == nullptr)
        return 0;
    return mHorizontal ? mComponent->getWidth() : mComponent->getHeight();
}

void ComponentAnimator::AnimateLayout()
{
    Restack([this](SmartComponent* child, int x, int y, int w, int h) { MoveComponent(child, x, y, w, h); });
}

void ComponentAnimator::MoveComponent(SmartComponent* component, int x, int y, int w, int h)
{
    const int index = IndexOf(*component);
    const juce::Point<int> current = component->getPosition();
    // Compared before setSize, which applies the new size at once; only the position slides.
    const bool resized = component->getWidth() != w || component->getHeight() != h;
    component->setSize(w, h);
    for (Move& move : mMoves) {
        if (move.itemIndex != index || index < 0)
            continue;
        // Turned round from where it is.
        std::swap(move.fromX, move.toX);
        std::swap(move.fromY, move.toY);
        // The remaining time becomes the elapsed time, which keeps a linear slide in place. Going
        // from 0 to 90 in 300 ms, it is at 30 after 100 ms; turned round, it runs from 90 to 0
        // with 200 ms elapsed, which is 30 again. The bounds just passed in no longer set the
        // goal.
        move.elapsedMs = mTimeMs - move.elapsedMs;
        startTimer(1);
        return;
    }
    juce::Point<int> from = current;
    juce::Point<int> to{x, y};
    if (const auto points = mPoints.find(component->getName().toStdString());
        points != mPoints.end() && mComponent != nullptr) {
        const auto width = static_cast<float>(mComponent->getWidth());
        const auto height = static_cast<float>(mComponent->getHeight());
        const juce::Point<int> initial{static_cast<int>(points->second.initialX * width),
                                       static_cast<int>(points->second.initialY * height)};
        const juce::Point<int> final{static_cast<int>(points->second.finalX * width),
                                     static_cast<int>(points->second.finalY * height)};
        // Within 10 pixels on both axes counts as being at the initial point, which absorbs
        // rounding and small shifts. Any other position, even one near neither point, is taken as
        // the final one, so the slide starts there and returns to the initial point.
        const bool atInitial = std::abs(current.x - initial.x) <= 10 && std::abs(current.y - initial.y) <= 10;
        from = atInitial ? initial : final;
        to = atInitial ? final : initial;
    }
    if (to == current && !resized)
        return;
    AddMove(index, from, to);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
