/*
 * Turns mouse gestures and zoom button clicks into new bounds or a new view position for the
 * attached component. mouseDown decides whether a drag zooms, mouseDrag applies the movement since
 * the previous event, and mouseUp restores the pointer. Zooming resizes the component around an
 * anchor point and does not let the zoomed dimension fall below the view's.
 */
#include "widgets/buttons/Button.h"
#include "widgets/lists/PointerControl.h"
#include "widgets/lists/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

// These handlers replace the smart component's: the view's own mouse events
// raise no signals and reach no listeners.

void ZoomableComponent::mouseDown(const juce::MouseEvent& e)
{
    mLastMouseScreen = e.getScreenPosition();
    mMouseDownScreen = mLastMouseScreen.toFloat();
    if (mZooming && (!mButtonCombos || e.mods.isCommandDown())) {
        // Lets a long drag continue past the screen's edge. The flag set below makes mouseUp undo
        // it.
        PointerControl::SetUnboundedMovement(e.source, true);
        mZoomDragActive = true;
    }
}

void ZoomableComponent::mouseDrag(const juce::MouseEvent& e)
{
    const juce::Point<int> current = e.getScreenPosition();
    // Zooming comes before panning, so the pan starts from the view position that the zoom has
    // left.
    if (mZoomDragActive)
        Zoom(e, current.y - mLastMouseScreen.y);
    // With button combos a zooming drag does not pan; without them the same drag does both.
    if (mScrollXOnDrag && !e.mods.isShiftDown() && !(mButtonCombos && mZoomDragActive)) {
        const juce::Point<int> view = mViewport->getViewPosition();
        mViewport->setViewPosition(mLastMouseScreen.x - current.x + view.x, view.y);
    }
    mLastMouseScreen = current;
}

void ZoomableComponent::Zoom(const juce::MouseEvent& e, int dy)
{
    SmartComponent* attached = GetAttachedComponent();
    if (attached == nullptr)
        return;
    // The anchor is the press position in this view's coordinates, so it stays fixed throughout
    // the drag.
    const juce::Point<float> down = e.getEventRelativeTo(this).mouseDownPosition;
    juce::Rectangle<int> r = attached->getBounds();
    if (mButtonCombos && e.mods.isShiftDown()) {
        // Measured against the component's own height, so the height changes by about dy pixels.
        const float d = static_cast<float>(dy) / static_cast<float>(r.getHeight());
        const int anchor = juce::roundToInt(down.y);
        r = {r.getX(), r.getY() - static_cast<int>(d * static_cast<float>(anchor - r.getY())), r.getWidth(),
             std::max(getHeight(), static_cast<int>((1.0f + d) * static_cast<float>(r.getHeight())))};
    } else {
        const float d = static_cast<float>(dy) / static_cast<float>(getHeight());
        const int anchor = juce::roundToInt(down.x);
        // Moving the left edge keeps the anchored point in place. With a view height of 200 and dy
        // 100, d is 0.5; for x -100, width 1000 and anchor 300, x becomes -300 and the width 1500,
        // and the anchor stays at 40 percent of the width.
        r = {r.getX() - static_cast<int>(d * static_cast<float>(anchor - r.getX())), r.getY(),
             std::max(getWidth(), static_cast<int>((1.0f + d) * static_cast<float>(r.getWidth()))), r.getHeight()};
    }
    attached->setBounds(r);
}

void ZoomableComponent::mouseUp(const juce::MouseEvent& e)
{
    if (mZoomDragActive) {
        PointerControl::SetUnboundedMovement(e.source, false);
        // Puts the pointer back where the drag began, however far it has travelled.
        PointerControl::SetScreenPosition(e.source, mMouseDownScreen);
        mZoomDragActive = false;
    }
    stopTimer(kAutoScrollTimer);
}

void ZoomableComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    // Unlike the zoom drag, this reset asks for the command key even when button combos are off.
    if (!e.mods.isCommandDown() || !mZooming)
        return;
    if (SmartComponent* attached = GetAttachedComponent())
        attached->setBounds(0, 0, getWidth(), getHeight());
}

void ZoomableComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    float factor = 0.0f;
    // The null test matters: a zoom button that was not found is null too, and would otherwise
    // match a null component.
    if (component != nullptr && component == static_cast<SmartComponent*>(mZoomIn))
        factor = 1.1f;
    else if (component != nullptr && component == static_cast<SmartComponent*>(mZoomOut))
        factor = 0.9f;
    SmartComponent* attached = GetAttachedComponent();
    if (factor == 0.0f || attached == nullptr)
        return;
    const int anchor = juce::roundToInt(e.mouseDownPosition.x);
    const juce::Rectangle<int> r = attached->getBounds();
    const float grow = factor - 1.0f;
    attached->setBounds(r.getX() - static_cast<int>(static_cast<float>(anchor - r.getX()) * grow), r.getY(),
                        std::max(getWidth(), static_cast<int>(static_cast<float>(r.getWidth()) * factor)),
                        r.getHeight());
}

} // namespace Ondrel::JuceOndrelLib
