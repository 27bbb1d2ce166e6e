/*
 * Key events are faked over a private X connection, separate from the one the window under test
 * uses. Key names and characters become key symbols, then key codes, and a press goes out wrapped
 * in its modifiers. Requests are only queued until a sync pushes them to the server; the message
 * loop then runs so the window can react. Modifiers held across calls are remembered until they
 * are released. Everything but construction, destruction and the open check needs an open display.
 */
#include "XKeyboard.h"

#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <utility>
#include <vector>

namespace OrvexTest {

namespace {
Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

// Table order is press order: kShift | kAlt presses Shift, then Alt, and releases Alt, then Shift.
constexpr std::array<std::pair<unsigned, KeySym>, 3> kModifierKeys{{
    {XKeyboard::kShift, XK_Shift_L},
    {XKeyboard::kCtrl, XK_Control_L},
    {XKeyboard::kAlt, XK_Alt_L},
}};
} // namespace

XKeyboard::XKeyboard() : mDisplay(XOpenDisplay(nullptr)) {}

XKeyboard::~XKeyboard()
{
    if (mDisplay != nullptr) {
        // Releasing sends requests through this connection, so it has to come before the close.
        Release();
        XCloseDisplay(AsDisplay(mDisplay));
    }
}

// Appends to codes and may leave it partly filled on failure; both callers then return before
// sending any event.
bool XKeyboard::ModifierCodes(unsigned modifiers, std::vector<KeyCode>& codes) const
{
    for (const auto& [modifier, modifierSymbol] : kModifierKeys) {
        if ((modifiers & modifier) == 0)
            continue;
        const KeyCode modifierCode = XKeysymToKeycode(AsDisplay(mDisplay), modifierSymbol);
        if (modifierCode == 0)
            return false;
        codes.push_back(modifierCode);
    }
    return true;
}

bool XKeyboard::SendKey(unsigned long symbol, unsigned modifiers)
{
    Display* display = AsDisplay(mDisplay);
    // XStringToKeysym gives NoSymbol for an unknown name, which ends here as code 0 and a false
    // result.
    const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
    if (code == 0)
        return false;
    std::vector<KeyCode> held;
    // All codes are resolved before the first event, so a missing modifier can't leave another one
    // stuck down.
    if (!ModifierCodes(modifiers, held))
        return false;
    for (const KeyCode modifierCode : held)
        XTestFakeKeyEvent(display, modifierCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    for (auto modifierCode = held.rbegin(); modifierCode != held.rend(); ++modifierCode)
        XTestFakeKeyEvent(display, *modifierCode, False, CurrentTime);
    return true;
}

bool XKeyboard::Await(const std::function<bool()>& seen)
{
    // The round trip: the server has handled the requests and sent their events.
    XSync(AsDisplay(mDisplay), False);
    const bool handled = PumpMessagesUntil(seen, kEventTimeoutMs);
    // Runs after a timeout too, so late effects don't spill into the next step.
    XPointer::Settle();
    return handled;
}

bool XKeyboard::Press(const std::string& key, const std::function<bool()>& seen, unsigned modifiers)
{
    return SendKey(XStringToKeysym(key.c_str()), modifiers) && Await(seen);
}

bool XKeyboard::Hold(unsigned modifiers)
{
    std::vector<KeyCode> codes;
    if (!ModifierCodes(modifiers, codes))
        return false;
    if (codes.empty())
        return true;
    for (const KeyCode code : codes) {
        XTestFakeKeyEvent(AsDisplay(mDisplay), code, True, CurrentTime);
        mHeld.push_back(code);
    }
    // Whatever comes next (a click through another connection, say) reaches the server after them.
    XSync(AsDisplay(mDisplay), False);
    XPointer::Settle();
    return true;
}

void XKeyboard::Release()
{
    if (mHeld.empty())
        return;
    for (auto code = mHeld.rbegin(); code != mHeld.rend(); ++code)
        XTestFakeKeyEvent(AsDisplay(mDisplay), *code, False, CurrentTime);
    mHeld.clear();
    XSync(AsDisplay(mDisplay), False);
    XPointer::Settle();
}

bool XKeyboard::Type(const std::string& text, const std::function<bool()>& seen)
{
    Display* display = AsDisplay(mDisplay);
    for (const char character : text) {
        // A printable ASCII character's key symbol is its code; the key's second level is its shifted one.
        const auto symbol = static_cast<KeySym>(static_cast<unsigned char>(character));
        if (symbol < 0x20 || symbol > 0x7e)
            return false;
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (code == 0)
            return false;
        // With a US layout, 'A' differs from level 0 ('a') and matches level 1, so Shift is held;
        // 'a' matches level 0 and goes without.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol
                             && XkbKeycodeToKeysym(display, code, 0, 1) == symbol;
        if (!SendKey(symbol, shifted ? kShift : kNoModifier))
            return false;
    }
    // One wait covers the whole text; empty text goes straight to it.
    return Await(seen);
}

} // namespace OrvexTest
