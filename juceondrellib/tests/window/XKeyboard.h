#pragma once

#include <functional>
#include <string>
#include <vector>

namespace OrvexTest {

// The X keyboard, pressed through the X test extension as a user would: the keys go to the window
// holding the X focus, as the server delivers them. Each step runs the message loop until what the
// test waits for is seen (however long a busy machine takes), then a little longer for what it set
// off. X headers stay in the source (their macros clash with JUCE names).
class XKeyboard {
public:
    XKeyboard();
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // Modifier keys held around a press, combined with |.
    enum Modifiers : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

    bool IsOpen() const { return mDisplay != nullptr; }
    // Presses and releases the key of an X key name ("Tab", "Down", "a") with the modifiers held, then
    // runs the loop until seen(); false when a key is unknown or seen() never holds.
    bool Press(const std::string& key, const std::function<bool()>& seen, unsigned modifiers = kNoModifier);
    // Types printable ASCII text, a key a character (Shift held where the keyboard needs it), then runs
    // the loop until seen().
    bool Type(const std::string& text, const std::function<bool()>& seen);
    // Presses the modifier keys and keeps them down (for a click with them held) until Release or
    // the keyboard goes; false when one has no key on this server.
    bool Hold(unsigned modifiers);
    void Release();

    // How long a step waits for its outcome.
    static constexpr int kEventTimeoutMs = 10000;

private:
    // Sends one key's press and release inside the modifiers' presses; false when a key has no code on
    // this server.
    bool SendKey(unsigned long symbol, unsigned modifiers);
    bool Await(const std::function<bool()>& seen);
    // The key codes of the modifiers, false when one has none.
    bool ModifierCodes(unsigned modifiers, std::vector<unsigned char>& codes) const;

    void* mDisplay;
    std::vector<unsigned char> mHeld;
};

} // namespace OrvexTest
