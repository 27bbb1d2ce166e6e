#pragma once

#include <vector>

namespace juce {
class Graphics;
class KeyPress;
} // namespace juce

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
} // namespace DeclarativeUI

// The keys and the look that lists of item components share (the browser's tags, playlists and playlist
// editor, the tours list): Up and Down move the keyboard focus among the items, Tab from an item goes on
// from its list along the keyboard layers, and the item that the keys focused wears the focus ring.
// Message thread.
class ItemFocus {
public:
    using Items = std::vector<DeclarativeUI::SmartComponent*>;

    // Up and Down without modifiers: the focus goes to the previous or next showing item (from none of
    // them to the last or first), staying at the ends. False for any other key or without a showing item.
    static bool MoveAmong(const Items& items, const juce::KeyPress& key);
    // Tab (or Shift+Tab) pressed on an item of a list that a keyboard layer holds: the list takes the
    // focus and passes the key on along the layers. False for any other key, outside a layer or when the
    // list itself has the focus.
    static bool PassTabToList(DeclarativeUI::SmartComponent& list, const juce::KeyPress& key);
    // The ring round the showing item that the keys focused, painted by its list over its children.
    static void PaintRing(juce::Graphics& g, const Items& items);
};

} // namespace Ondrel::JuceOndrelLib
