#include "DeclarativeUI/component/WindowFocus.h"

#include "basics/JuceLinuxXWindowSystem.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// The window's ancestor just below the root (the window itself when it is top-level); 0 when the
// server cannot say.
::Window TopLevelOf(::Display* display, ::Window window)
{
    // A window tree is not deep; the bound only guards against a tree changing under the walk.
    for (int depth = 0; depth < 64 && window != 0; ++depth) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
    return 0;
}

::Window WindowOf(const juce::ComponentPeer& peer)
{
    return static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(peer.getNativeHandle()));
}

} // namespace

WindowFocus::Holder WindowFocus::Of(const juce::ComponentPeer& peer)
{
    if (peer.isFocused())
        return Holder::Window;
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    const ::Window window = WindowOf(peer);
    if (display == nullptr || window == 0)
        return Holder::Other;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    if (focused == None || focused == PointerRoot || focused == DefaultRootWindow(display))
        return Holder::Nobody;
    const ::Window top = TopLevelOf(display, window);
    const ::Window focusedTop = TopLevelOf(display, focused);
    if (top != 0 && focusedTop == top)
        return Holder::Host;
    // A passing window of the plug-in's own (a menu's, that took the focus with its click). Another
    // editor's window (another instance's) is the user's choice: not taken.
    for (int index = juce::ComponentPeer::getNumPeers(); --index >= 0;)
        if (const juce::ComponentPeer* own = juce::ComponentPeer::getPeer(index);
            own != nullptr && (own->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0 && focusedTop != 0 &&
            TopLevelOf(display, WindowOf(*own)) == focusedTop)
            return Holder::Host;
    return Holder::Other;
}

bool WindowFocus::PointerIsOver(const juce::ComponentPeer& peer)
{
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    const ::Window window = WindowOf(peer);
    if (display == nullptr || window == 0)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return false;
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) == 0)
        return false;
    return x >= 0 && y >= 0 && x < attributes.width && y < attributes.height;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
