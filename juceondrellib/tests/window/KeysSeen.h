#pragma once

#include "window/XKeyboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace OrvexTest {

// The key presses that reach a component, seen before it and its other listeners handle them. On a
// top-level window it sees only the presses that none of its children used.
class KeysSeen : public juce::KeyListener {
public:
    explicit KeysSeen(juce::Component& component) : mComponent(&component) { component.addKeyListener(this); }
    ~KeysSeen() override
    {
        if (mComponent != nullptr)
            mComponent->removeKeyListener(this);
    }
    KeysSeen(const KeysSeen&) = delete;
    KeysSeen& operator=(const KeysSeen&) = delete;

    bool keyPressed(const juce::KeyPress& key, juce::Component*) override
    {
        mKeys.push_back(key);
        return false;
    }
    size_t Count() const { return mKeys.size(); }

private:
    juce::Component::SafePointer<juce::Component> mComponent;
    std::vector<juce::KeyPress> mKeys;
};

// Presses the key through the X server; true once it reached the component that held the keys at the
// press and seen() holds (for a press whose outcome is that nothing changes).
inline bool PressOnFocused(XKeyboard& keys, const std::string& key, const std::function<bool()>& seen,
                           unsigned modifiers = XKeyboard::kNoModifier)
{
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr)
        return false;
    const KeysSeen arrived(*focused);
    return keys.Press(key, [&] { return arrived.Count() > 0 && seen(); }, modifiers);
}

} // namespace OrvexTest
