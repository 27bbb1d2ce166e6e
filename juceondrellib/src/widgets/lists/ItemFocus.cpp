/*
 * Moves keyboard focus among a list's items and paints the ring on the focused one, keeping no
 * state of its own. MoveAmong and PassTabToList return whether they used the key, and both hand
 * over focus through KeysRecord::Give. PaintRing then finds the item by asking the components
 * themselves.
 */
#include "widgets/lists/ItemFocus.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/component/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

bool ItemFocus::MoveAmong(const Items& items, const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if ((code != juce::KeyPress::downKey && code != juce::KeyPress::upKey) || key.getModifiers().isAnyModifierKeyDown())
        return false;
    Items showing;
    std::copy_if(items.begin(), items.end(), std::back_inserter(showing),
                 [](const DeclarativeUI::SmartComponent* item) { return item != nullptr && item->isShowing(); });
    if (showing.empty())
        return false;
    const bool down = code == juce::KeyPress::downKey;
    const int last = static_cast<int>(showing.size()) - 1;
    int at = -1;
    // hasKeyboardFocus(true) also accepts focus in a child of the item, such as an editor inside
    // it.
    for (int i = 0; i <= last && at < 0; ++i)
        if (showing[static_cast<size_t>(i)]->hasKeyboardFocus(true))
            at = i;
    // With three showing items and focus on index 2, Down clamps 3 back to 2; the key still counts
    // as used.
    const int next = at < 0 ? (down ? 0 : last) : std::clamp(at + (down ? 1 : -1), 0, last);
    DeclarativeUI::KeysRecord::Give(*showing[static_cast<size_t>(next)]);
    return true;
}

bool ItemFocus::PassTabToList(DeclarativeUI::SmartComponent& list, const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::tabKey || list.mAccessibilityLayer == nullptr || list.hasKeyboardFocus(false))
        return false;
    DeclarativeUI::KeysRecord::Give(list);
    // The qualified call runs the base handler directly, bypassing an override in the list's own
    // class.
    list.DeclarativeUI::SmartComponent::keyPressed(key);
    return true;
}

void ItemFocus::PaintRing(juce::Graphics& g, const Items& items)
{
    for (const DeclarativeUI::SmartComponent* item : items)
        if (item != nullptr && item->isVisible() && !item->mFocusByMouse && item->hasKeyboardFocus(false)) {
            const juce::Graphics::ScopedSaveState saved(g);
            // getPosition is relative to the parent, so g must have the origin of the items'
            // parent.
            g.setOrigin(item->getPosition());
            item->PaintFocusOutline(g);
        }
}

} // namespace Ondrel::JuceOndrelLib
