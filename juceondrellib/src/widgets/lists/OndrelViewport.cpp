/*
 * Turns wheel movement into view positions and keeps the scroll bars on optional spans along their
 * sides. JUCE moves the bars in its own layout, so layout, area changes and the bar watcher all
 * lead to PlaceBars, which puts them back. Listeners hear of a new visible area after the bars are
 * in place.
 */
#include "widgets/lists/OndrelViewport.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

// Pixels for one axis: delta × 14 × step, at least one pixel in the delta's direction.
int WheelStep(float delta)
{
    if (delta == 0.0f)
        return 0;
    // The factor is 14 × 16 = 224: a delta of 0.1 gives 22 pixels, and 0.001 gives 0.224, raised
    // to 1 so that slow movement still scrolls.
    const float v = delta * 14.0f * static_cast<float>(OndrelViewport::kSingleStep);
    return static_cast<int>(v >= 0.0f ? std::max(v, 1.0f) : std::min(v, -1.0f));
}

} // namespace

OndrelViewport::OndrelViewport(const std::string& name) : juce::Viewport(name)
{
    getVerticalScrollBar().addComponentListener(&mBarWatcher);
    getHorizontalScrollBar().addComponentListener(&mBarWatcher);
}

OndrelViewport::~OndrelViewport()
{
    // The bars belong to the base class and outlive mBarWatcher, so they must drop their pointer
    // to it here.
    getVerticalScrollBar().removeComponentListener(&mBarWatcher);
    getHorizontalScrollBar().removeComponentListener(&mBarWatcher);
}

void OndrelViewport::visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea)
{
    PlaceBars();
    // Iterates over a copy, so a callback may insert into or remove from mListeners without
    // invalidating the loop.
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnVisibleAreaChanged(newVisibleArea);
}

void OndrelViewport::resized()
{
    // The base lays out the bars first; the spans have to be applied after it.
    juce::Viewport::resized();
    PlaceBars();
}

void OndrelViewport::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // rest holds the movement not used here. An axis that scrolls the view sets its delta to zero,
    // and whatever remains goes to the base handler at the end. With Ctrl, Alt or Command down,
    // nothing is used.
    juce::MouseWheelDetails rest = wheel;
    const juce::ModifierKeys mods = e.mods;
    if (!mods.isCtrlDown() && !mods.isAltDown() && !mods.isCommandDown()) {
        const bool canV = mVerticalWithoutBar || getVerticalScrollBar().isVisible();
        const bool canH = mHorizontalWithoutBar || getHorizontalScrollBar().isVisible();
        if (canV || canH) {
            const int dx = WheelStep(rest.deltaX);
            const int dy = WheelStep(rest.deltaY);
            const juce::Point<int> at = getViewPosition();
            juce::Point<int> to = at;
            if (canV && canH && dx != 0 && dy != 0) {
                rest.deltaX = rest.deltaY = 0.0f;
                to = {at.x - dx, at.y - dy};
            } else if (canH && (dx != 0 || mods.isShiftDown())) {
                rest.deltaX = 0.0f;
                // Shift turns vertical movement into horizontal scrolling: dy moves x, dx is
                // ignored and both deltas count as used.
                if (mods.isShiftDown()) {
                    rest.deltaY = 0.0f;
                    to = {at.x - dy, at.y};
                } else {
                    to = {at.x - dx, at.y};
                }
            } else if (canV && dy != 0) {
                rest.deltaY = 0.0f;
                to = {at.x, at.y - dy};
            }
            if (to != at)
                setViewPosition(to);
        }
    }
    if (rest.deltaX != 0.0f || rest.deltaY != 0.0f)
        juce::Component::mouseWheelMove(e, rest);
}

void OndrelViewport::SetScrollBarsShown(bool showVertical, bool showHorizontal, bool verticalWithoutBar,
                                        bool horizontalWithoutBar)
{
    // Stored before the base call, which can itself lead to visibleAreaChanged.
    mVerticalWithoutBar = verticalWithoutBar;
    mHorizontalWithoutBar = horizontalWithoutBar;
    setScrollBarsShown(showVertical, showHorizontal, verticalWithoutBar, horizontalWithoutBar);
}

void OndrelViewport::SetVerticalBarSpan(std::optional<juce::Range<int>> span)
{
    mVerticalSpan = span;
    PlaceBars();
}

void OndrelViewport::SetHorizontalBarSpan(std::optional<juce::Range<int>> span)
{
    mHorizontalSpan = span;
    PlaceBars();
}

void OndrelViewport::PlaceBars()
{
    // setBounds notifies mBarWatcher synchronously, which calls back into this method; the flag
    // ends that recursion.
    if (mPlacingBars)
        return;
    mPlacingBars = true;
    if (mVerticalSpan) {
        auto& bar = getVerticalScrollBar();
        bar.setBounds(bar.getX(), mVerticalSpan->getStart(), bar.getWidth(), std::max(0, mVerticalSpan->getLength()));
    }
    if (mHorizontalSpan) {
        auto& bar = getHorizontalScrollBar();
        bar.setBounds(mHorizontalSpan->getStart(), bar.getY(), std::max(0, mHorizontalSpan->getLength()),
                      bar.getHeight());
    }
    mPlacingBars = false;
}

} // namespace Ondrel::JuceOndrelLib
