// The filter list's keyboard: moving the focus between items, the keyboard
// highlight and scrolling an item into view.
#include "widgets/filters/SimpleFilledComponent.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "widgets/controls/EditableButton.h"
#include "widgets/lists/ZoomableComponent.h"

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// One disabled ancestor is enough, so an item counts as disabled when the list or a panel around
// it is.
bool DisabledHere(const juce::Component& component)
{
    for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return true;
    return false;
}

} // namespace

bool SimpleFilledComponent::keyPressed(const juce::KeyPress& key)
{
    if (!mArrowKeyNavigation)
        return SmartComponent::keyPressed(key);
    const int code = key.getKeyCode();
    const bool plain = !key.getModifiers().isAnyModifierKeyDown();
    // False leaves children out: this is true only when the list itself holds the focus, and false
    // when one of its items does.
    const bool self = hasKeyboardFocus(false);
    // Tab is handled before the modifier test, so Shift+Tab takes the same path. From an item it
    // brings the focus back to the list and restarts at index 0; on the list itself it goes to the
    // base class.
    if (code == juce::KeyPress::tabKey) {
        if (self)
            return SmartComponent::keyPressed(key);
        FocusContainer();
        mFocusIndex = 0;
        return mConsumeTabKey;
    }
    if (!plain)
        return SmartComponent::keyPressed(key);
    // From the list itself, up or left enters at the last visible item, while down or right enters
    // at the first. From an item they move one step.
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey) {
        if (self)
            FocusFirstOrLastItem(false);
        else
            MoveFocus(false);
        return true;
    }
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey) {
        if (self)
            FocusFirstOrLastItem(true);
        else
            MoveFocus(true);
        return true;
    }
    if (code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey) {
        if (!mItems.empty()) {
            // The zero test keeps the unsigned subtraction from wrapping. With 12 shown, End gives
            // index 11.
            mFocusIndex = code == juce::KeyPress::homeKey || mVisibleCount == 0 ? 0 : mVisibleCount - 1;
            FocusItem(mFocusIndex);
        }
        return true;
    }
    return SmartComponent::keyPressed(key);
}

void SimpleFilledComponent::FocusItem(size_t index)
{
    if (index >= mItems.size())
        return;
    EditableButton& item = *mItems[index];
    // onSmartComponentFocusLost takes this flag away from items, and JUCE gives no focus to a
    // component that does not want it, so it must be set again first.
    item.setWantsKeyboardFocus(true);
    DeclarativeUI::KeysRecord::Give(item);
}

void SimpleFilledComponent::MoveFocus(bool forwards)
{
    if (mItems.empty() || mVisibleCount == 0)
        return;
    const size_t before = mFocusIndex;
    size_t index = mFocusIndex;
    // Walks over hidden and disabled items; stays put at either end.
    for (;;) {
        // Tested before the subtraction below, as an unsigned 0 - 1 would wrap to a huge index.
        if (!forwards && index == 0)
            break;
        const size_t candidate = forwards ? index + 1 : index - 1;
        if (candidate >= mVisibleCount || candidate >= mItems.size())
            break;
        index = candidate;
        const EditableButton& item = *mItems[candidate];
        // Disabled items that still react to the mouse remain reachable. Going forwards from 2
        // with item 3 hidden and 4 usable ends at 4; if 4 is hidden too and is the last,
        // mFocusIndex stays 2.
        const bool skipped =
            !item.isVisible() || (DisabledHere(item) && !item.mReactToMouseWhenDisabled);
        if (!skipped) {
            mFocusIndex = candidate;
            break;
        }
    }
    FocusItem(mFocusIndex);
    // The request may not have been granted, so the real focus is checked and the former item gets
    // it back.
    if (juce::Component::getCurrentlyFocusedComponent() != mItems[mFocusIndex].get()) {
        mFocusIndex = before;
        FocusItem(mFocusIndex);
    }
}

void SimpleFilledComponent::FocusFirstOrLastItem(bool first)
{
    const size_t count = std::min(mVisibleCount, mItems.size());
    for (size_t k = 0; k < count; ++k) {
        // With five items, the backward search tries 4, 3, 2, 1, 0 and stops at the first visible
        // one.
        const size_t index = first ? k : count - 1 - k;
        if (mItems[index]->isVisible()) {
            mFocusIndex = index;
            FocusItem(index);
            return;
        }
    }
}

void SimpleFilledComponent::FocusContainer()
{
    setWantsKeyboardFocus(true);
    DeclarativeUI::KeysRecord::Give(*this);
}

void SimpleFilledComponent::onSmartComponentFocusGained(SmartComponent* component)
{
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == component) {
            // Keeps the index in step when the focus arrives some other way, such as a click, so
            // the next arrow key starts from that item. A component that is not an item changes
            // nothing.
            mFocusIndex = i;
            return;
        }
}

void SimpleFilledComponent::onSmartComponentFocusLost(SmartComponent* component)
{
    // With arrow navigation, an item accepts focus only while it is being visited; FocusItem
    // switches this on again.
    if (mArrowKeyNavigation && component != nullptr)
        component->setWantsKeyboardFocus(false);
}

void SimpleFilledComponent::HighlightItem(size_t index)
{
    if (index >= mItems.size())
        return;
    EditableButton& item = *mItems[index];
    const juce::MouseEvent event = SmartComponent::MakeSyntheticMouseEvent(item);
    item.SetForcedHover(true, &event);
    item.repaint();
    // Skipped when the index is unchanged, or the item just lit would be put out again. The size
    // test covers a list that has shrunk since the last highlight.
    if (mHighlightSet && mHighlightIndex != index && mHighlightIndex < mItems.size()) {
        EditableButton& previous = *mItems[mHighlightIndex];
        const juce::MouseEvent exit = SmartComponent::MakeSyntheticMouseEvent(previous);
        previous.SetForcedHover(false, &exit);
        previous.repaint();
    }
    mHighlightIndex = index;
    mHighlightSet = true;
    ScrollToItem(index);
}

void SimpleFilledComponent::ClearHighlight()
{
    if (mHighlightSet && mHighlightIndex < mItems.size()) {
        EditableButton& previous = *mItems[mHighlightIndex];
        const juce::MouseEvent exit = SmartComponent::MakeSyntheticMouseEvent(previous);
        previous.SetForcedHover(false, &exit);
        previous.repaint();
    }
    // The index keeps its old value, so it means something only while this flag is set.
    mHighlightSet = false;
}

void SimpleFilledComponent::ScrollToItem(size_t index)
{
    // Scrolling needs an enclosing zoomable component; without one the highlight still works and
    // the list stays where it is.
    if (mZoomableAncestor == nullptr || index >= mItems.size())
        return;
    const EditableButton& item = *mItems[index];
    mZoomableAncestor->AutoScrollAt(0, item.getY(), item.getHeight(), 10000);
}

} // namespace Ondrel::JuceOndrelLib
