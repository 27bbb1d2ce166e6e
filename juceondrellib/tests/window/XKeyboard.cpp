#include "XKeyboard.h"

#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>

namespace OrvexTest {

namespace {
Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

XKeyboard::XKeyboard() : mDisplay(XOpenDisplay(nullptr)) {}

XKeyboard::~XKeyboard()
{
    if (mDisplay != nullptr)
        XCloseDisplay(AsDisplay(mDisplay));
}

bool XKeyboard::SendKey(const std::string& key, bool shifted)
{
    Display* display = AsDisplay(mDisplay);
    const KeySym symbol = XStringToKeysym(key.c_str());
    const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (code == 0 || (shifted && shift == 0))
        return false;
    if (shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    return true;
}

bool XKeyboard::Await(const std::function<bool()>& seen)
{
    // The round trip: the server has handled the requests and sent their events.
    XSync(AsDisplay(mDisplay), False);
    const bool handled = PumpMessagesUntil(seen, kEventTimeoutMs);
    XPointer::Settle();
    return handled;
}

bool XKeyboard::Press(const std::string& key, const std::function<bool()>& seen)
{
    return SendKey(key, false) && Await(seen);
}

bool XKeyboard::Type(const std::string& text, const std::function<bool()>& seen)
{
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        const bool sent = character == ' '                ? SendKey("space", false)
                          : std::isalnum(byte) != 0 ? SendKey(std::string(1, static_cast<char>(std::tolower(byte))),
                                                              std::isupper(byte) != 0)
                                                    : false;
        if (!sent)
            return false;
    }
    return Await(seen);
}

} // namespace OrvexTest
