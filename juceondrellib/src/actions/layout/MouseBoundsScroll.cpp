/*
 * Scrolls a time ruler while a point is dragged past its visible edge. Create looks up both
 * components and the constructor listens to the dragged one. Each drag notification runs Tick at
 * once, and the timer repeats it while the mouse is still. Tick replays the last drag, computes a
 * new speed and scrolls by it.
 */
#include "MouseBoundsScroll.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/curves/DraggablePoint.h"
#include "widgets/curves/IMouseBoundsScrollComp.h"
#include "widgets/rulers/TimeRuler.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kSource = "juceondrellib/src/actions/MouseBoundsScroll";

} // namespace

// Both components must already be in shared.mComponents. The caller owns the returned object.
MouseBoundsScroll* MouseBoundsScroll::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    const std::string draggedName = XMLUtils::GetRequiredAttributeString(shared, "dragged-comp", node);
    const auto dragged = shared.mComponents.find(draggedName);
    if (dragged == shared.mComponents.end() || dragged->second == nullptr)
        throw Ondrel::CException("Dragged Comp " + draggedName + " not found for MouseBoundsScroll " + name, kSource,
                                 __LINE__);
    if (dynamic_cast<IMouseBoundsScrollComp*>(dragged->second) == nullptr)
        throw Ondrel::CException("Dragged Comp " + draggedName + " is not a IMouseDragAutoComp ", kSource, __LINE__);
    const std::string rulerName = XMLUtils::GetRequiredAttributeString(shared, "time-ruler", node);
    const auto ruler = shared.mComponents.find(rulerName);
    if (ruler == shared.mComponents.end() || ruler->second == nullptr)
        throw Ondrel::CException("TimeRuler " + rulerName + " not found for MouseBoundsScroll " + name, kSource,
                                 __LINE__);
    auto* timeRuler = dynamic_cast<TimeRuler*>(ruler->second);
    if (timeRuler == nullptr)
        throw Ondrel::CException("TimerRuler " + rulerName + " is not a TimeRuler ", kSource, __LINE__);
    return new MouseBoundsScroll(name, timeRuler, dragged->second);
}

MouseBoundsScroll::MouseBoundsScroll(const std::string& name, TimeRuler* ruler, SmartComponent* draggedComponent)
    : mRuler(ruler), mScrollComp(dynamic_cast<IMouseBoundsScrollComp*>(draggedComponent)),
      mDraggedComponent(draggedComponent)
{
    this->name = name;
    if (draggedComponent == nullptr)
        throw Ondrel::CException("Dragged Comp  is NULL ", kSource, __LINE__);
    // Both throws come before AddListener, so a failed construction leaves no listener registered.
    if (mScrollComp == nullptr)
        throw Ondrel::CException("Dragged Comp " + draggedComponent->getName().toStdString() +
                                     " is not a IMouseDragAutoComp ",
                                 kSource, __LINE__);
    mDraggedComponent->AddListener(this);
}

MouseBoundsScroll::~MouseBoundsScroll()
{
    stopTimer();
    // Null once the component has been deleted, so RemoveListener is not called on a dead object.
    if (mDraggedComponent != nullptr)
        mDraggedComponent->RemoveListener(this);
}

void MouseBoundsScroll::ComputeSpeed()
{
    if (mRuler == nullptr || mScrollComp == nullptr)
        return;
    const int x = mRuler->getX();
    const int w = mRuler->getWidth();
    const int v = mRuler->GetVisibleWidth();
    const int m = mScrollComp->mLastDragX + x;
    const DraggablePoint* point = mScrollComp->GetDraggedPoint(mScrollComp->mLastDragIndex);
    const int h = point != nullptr ? point->GetSize() / 2 : 0;
    // Distance past the view's edge: positive on the left, negative on the right, 0 inside. With h
    // = 5 and v = 400, m = -20 gives 25 and m = 410 gives -15.
    int d = m < h ? h - m : std::min(0, (v - h) - m);
    // Cuts a step that would carry the ruler's left edge right of 0 or its right edge left of v.
    // With x = -10, 25 becomes 10; with x = -595, w = 1000 and v = 400, -15 becomes -5.
    if (d > -x)
        d = -x;
    else if (v - d - x > w)
        d = v - (x + w);
    mSpeed = d;
}

void MouseBoundsScroll::Tick()
{
    if (mScrollComp == nullptr || mRuler == nullptr)
        return;
    // Keeps a drag notification raised by the replay below from starting a nested Tick.
    mInTick = true;
    // mSpeed still holds the value from before this tick, so the replay must precede ComputeSpeed.
    if (mSpeed != 0 && mScrollComp->mLastDragIndex != -1 && mScrollComp->mLastDragEvent != nullptr)
        if (DraggablePoint* point = mScrollComp->GetDraggedPoint(mScrollComp->mLastDragIndex)) {
            // The content moves by the speed under the held point: its drag starts that much further left.
            point->ShiftDragStart(-mSpeed);
            point->mouseDrag(*mScrollComp->mLastDragEvent);
        }
    ComputeSpeed();
    // The ruler's own scroll: x within the view's limits, its scroll offset by the speed.
    if (mSpeed != 0)
        mRuler->ScrollBy(mSpeed);
    mInTick = false;
}

void MouseBoundsScroll::onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&)
{
    if (mScrollComp == nullptr || mRuler == nullptr)
        return;
    if (!mInTick)
        Tick();
    // Calling startTimer again would restart the countdown, so a running timer is left alone.
    if (isTimerRunning())
        return;
    ComputeSpeed();
    startTimer(kTickMs);
}

void MouseBoundsScroll::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != mDraggedComponent)
        return;
    stopTimer();
    mScrollComp = nullptr;
    mDraggedComponent = nullptr;
}

} // namespace Ondrel::JuceOndrelLib
