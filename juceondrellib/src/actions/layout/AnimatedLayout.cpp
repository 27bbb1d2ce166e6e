/*
 * Stacks the layout's items along one axis and slides the moved ones to their places over time.
 * Create reads each child's timing, builds the layout and applies the timing to it. A resize goes
 * through Restack, which computes the offsets and hands them to SetItemBounds; that places an item
 * directly or queues a Move. The timer then steps the queue, and once no slide is running it
 * clears the queue and applies the requested visibility to the items. A reduced main component
 * size waits in mPendingWidth and mPendingHeight until a slide ends.
 */
#include "AnimatedLayout.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Integer text as written (its leading decimal digits); unset when absent.
std::optional<int> AnimatedLayoutInteger(const rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    if (attribute == nullptr)
        return std::nullopt;
    const std::string_view text(attribute->value(), attribute->value_size());
    int value = 0;
    // Parsing stops at the first character that is not a digit, and a failed parse leaves value at
    // 0: "250ms" reads as 250, "fast" as 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

float AnimatedLayoutFormula(const rapidxml::xml_node<char>* node, const char* name, const SShared& shared)
{
    const auto* attribute = node->first_attribute(name);
    if (attribute == nullptr)
        return 0.0f;
    const std::string text(attribute->value(), attribute->value_size());
    return static_cast<float>(ArithmeticExpression(text).Evaluate(shared.mNumericConstants));
}

// from + (to - from) x elapsed / duration, truncated and never past to.
int Slide(int from, int to, double elapsedMs, int durationMs)
{
    // Without this a zero duration would divide by zero; the item jumps to its target instead.
    if (durationMs <= 0)
        return to;
    // From 100 to 0 over 500 ms, 125 ms elapsed gives 75. At 600 ms the formula gives -20, which
    // the next line holds at 0; the direction decides whether min or max is the right bound.
    const auto value = static_cast<int>(from + static_cast<double>(to - from) * elapsedMs / durationMs);
    return to >= from ? std::min(value, to) : std::max(value, to);
}

} // namespace

AnimatedLayout* AnimatedLayout::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                       SShared& shared)
{
    const std::vector<ChildTiming> timings = ReadChildTimings(node, shared, "[LAYOUT]", false);
    auto layout = std::make_unique<AnimatedLayout>(name, GetLayoutAttribute(node, name, shared));
    // Titles are matched against mItems, so the timings can be applied only once the layout
    // exists. The unique_ptr frees the layout if this throws.
    layout->ApplyChildTimings(timings);
    return layout.release();
}

AnimatedLayout::AnimatedLayout(const std::string& layoutName, const LayoutAttribute& attributes)
    : Layout(layoutName, attributes)
{
}

AnimatedLayout::~AnimatedLayout()
{
    // Stopped while mMoves still exists, because members are destroyed before the Timer base.
    stopTimer();
}

std::vector<AnimatedLayout::ChildTiming> AnimatedLayout::ReadChildTimings(const rapidxml::xml_node<char>* node,
                                                                          SShared& shared, const std::string& prefix,
                                                                          bool withPoints)
{
    std::vector<ChildTiming> timings;
    ForEachItemNode(node, shared, prefix, [&](rapidxml::xml_node<char>* child) {
        const auto* title = child->first_attribute("title");
        const auto timeMs = AnimatedLayoutInteger(child, "time-ms");
        const auto nbStep = AnimatedLayoutInteger(child, "nb-step");
        // All three attributes are needed for an entry. A child lacking one is skipped without an
        // error and adds no timing.
        if (title == nullptr || !timeMs || !nbStep)
            return;
        ChildTiming timing;
        timing.title = shared.ReplaceConstants(std::string(title->value(), title->value_size()));
        // A negative time becomes 0, which Slide treats as an immediate jump.
        timing.timeMs = std::max(0, *timeMs);
        timing.nbStep = *nbStep;
        if (withPoints) {
            timing.initialX = AnimatedLayoutFormula(child, "initial-pos-x", shared);
            timing.finalX = AnimatedLayoutFormula(child, "final-pos-x", shared);
            timing.initialY = AnimatedLayoutFormula(child, "initial-pos-y", shared);
            timing.finalY = AnimatedLayoutFormula(child, "final-pos-y", shared);
        }
        timings.push_back(timing);
    });
    return timings;
}

bool AnimatedLayout::HasNamedItem(const std::string& title) const
{
    return std::any_of(mItems.begin(), mItems.end(),
                       [&](const LayoutItem& item) { return item.component->getName().toStdString() == title; });
}

void AnimatedLayout::ApplyChildTimings(const std::vector<ChildTiming>& timings)
{
    for (const ChildTiming& timing : timings) {
        if (!HasNamedItem(timing.title))
            continue;
        // One duration serves the whole layout, so each match overwrites the one before: items
        // timed at 300 and 800 both slide for 800 ms. With no match the member defaults stay.
        mTimeMs = timing.timeMs;
        mNbStep = timing.nbStep;
    }
}

int AnimatedLayout::IndexOf(const SmartComponent& component) const
{
    const juce::String& wanted = component.getName();
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].component->getName() == wanted)
            return static_cast<int>(i);
    return -1;
}

// With a tabbed group, false is returned only for hiding a component that is still visible.
// timerCallback later applies mRequestedVisible, which completes the hiding.
bool AnimatedLayout::onSmartComponentVisibilityChanging(SmartComponent* component, bool visible)
{
    if (!mListenComps)
        return true;
    if (mTabbedGroup == nullptr) {
        // The requested visibility already holds the new value.
        ResizeLayout(mComponent);
        return true;
    }
    // Shown until the slides have ended (the end of the moves applies the requested visibility).
    return visible || component == nullptr || !component->isVisible();
}

// Works in two passes over the same offsets: first the placement records, then, after the main
// component is sized, the placements themselves. Both passes must advance the offset alike, or the
// records and the real positions would disagree.
void AnimatedLayout::Restack(const Placement& place)
{
    if (mComponent == nullptr)
        return;
    mResizingLayout = true;
    const int w = mHorizontal ? GetLayoutWidth() : mComponent->getWidth();
    const int h = mHorizontal ? mComponent->getHeight() : GetLayoutHeight();
    mComponent->SetBounds(juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)));
    // The owner's records say where each item goes, so that its own placement agrees.
    int offset = 0;
    for (const LayoutItem& item : mItems) {
        const SmartComponent& child = *item.component;
        if (mHorizontal)
            UpdatePlacementRecord(child, offset, child.getY(), child.getWidth(), child.getHeight());
        else
            UpdatePlacementRecord(child, child.getX(), offset, child.getWidth(), child.getHeight());
        // An item that is not requested visible still gets a position but takes no room. Lengths
        // 100, 50 (hidden) and 80 give offsets 0, 100 and 100.
        if (child.mRequestedVisible)
            offset += AxisLength(child);
    }
    SetLayoutSize(w, h);
    offset = 0;
    for (const LayoutItem& item : mItems) {
        SmartComponent& child = *item.component;
        if (mHorizontal)
            place(&child, offset, child.getY(), child.getWidth(), child.getHeight());
        else
            place(&child, child.getX(), offset, child.getWidth(), child.getHeight());
        if (child.mRequestedVisible) {
            offset += AxisLength(child);
            OLOG("gui", CLog::kError, mHorizontal ? "update width of layout " : "update height of layout ", offset,
                 " by adding component ", child.getName().toStdString());
        }
    }
    mResizingLayout = false;
}

void AnimatedLayout::ResizeLayout(SmartComponent* /*changed*/)
{
    Restack([this](SmartComponent* child, int x, int y, int w, int h) { SetItemBounds(child, x, y, w, h); });
}

void AnimatedLayout::AddMove(int index, juce::Point<int> from, juce::Point<int> to)
{
    stopTimer();
    // lastTick starts at 0, so the wait before the first tick does not count as slide time. An
    // earlier move of the same item stays in the list; both are stepped in list order.
    mMoves.push_back(Move{from.x, from.y, to.x, to.y, 0, index, 0, 0.0});
    // The shortest period a juce::Timer takes.
    startTimer(1);
}

// The size takes effect at once and only the position slides, since a Move holds just two points.
// Bounds that are already right queue nothing, so an unchanged item starts no timer.
void AnimatedLayout::SetItemBounds(SmartComponent* component, int x, int y, int w, int h)
{
    if (component->getBounds() == juce::Rectangle<int>(x, y, w, h))
        return;
    const int index = IndexOf(*component);
    // Index 0 is the first item and -1 an unknown one; both are placed directly, as are invisible
    // items and any placed during initialisation.
    if (index <= 0 || !component->isVisible() || mInitialising) {
        component->setBounds(x, y, w, h);
        return;
    }
    component->setSize(w, h);
    AddMove(index, component->getPosition(), {x, y});
}

void AnimatedLayout::SetLayoutSize(int w, int h)
{
    if (mComponent == nullptr)
        return;
    // Both dimensions must be at least the present ones to apply at once. Going from 300x200 to
    // 320x150 is held back as a whole, width included, so that items still sliding are not cut
    // off.
    if (mInitialising || (w >= mComponent->getWidth() && h >= mComponent->getHeight())) {
        mComponent->SetSize(w, h);
        return;
    }
    mPendingWidth = w;
    mPendingHeight = h;
}

void AnimatedLayout::timerCallback()
{
    if (mMoves.empty())
        return;
    const int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(mClock.Now().time_since_epoch()).count();
    bool running = false;
    for (Move& move : mMoves) {
        if (move.itemIndex < 0)
            continue;
        if (move.lastTick == 0)
            move.lastTick = now;
        // A move with no distance to cover, or whose index no longer fits mItems, falls through to
        // the reset below and counts as finished.
        if ((move.fromX != move.toX || move.fromY != move.toY) &&
            static_cast<std::size_t>(move.itemIndex) < mItems.size()) {
            move.elapsedMs += static_cast<double>((now - move.lastTick) / 1000000);
            move.lastTick = now;
            SmartComponent& item = *mItems[static_cast<std::size_t>(move.itemIndex)].component;
            item.setTopLeftPosition(Slide(move.fromX, move.toX, move.elapsedMs, mTimeMs),
                                    Slide(move.fromY, move.toY, move.elapsedMs, mTimeMs));
            item.repaint();
            // The position was set just above and is clamped to the target, so the tick that
            // passes mTimeMs leaves the item exactly in place.
            if (move.elapsedMs <= mTimeMs) {
                ++move.counter;
                running = true;
                continue;
            }
            // The first slide to end applies the held-back size; resetting both to -1 keeps later
            // ones from applying it again.
            if (mPendingWidth >= 0 && mPendingHeight >= 0 && mComponent != nullptr) {
                mComponent->SetSize(mPendingWidth, mPendingHeight);
                mPendingWidth = mPendingHeight = -1;
            }
        }
        // A default Move has itemIndex -1, which later ticks skip. Marking it rather than erasing
        // it keeps the loop's iterators valid while other slides run.
        move = Move{};
    }
    if (running)
        return;
    // The queue is emptied and the timer stopped before visibility changes, so a move queued in
    // response to a change would not be lost.
    mMoves.clear();
    stopTimer();
    for (const LayoutItem& item : mItems)
        item.component->juce::Component::setVisible(item.component->mRequestedVisible);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
