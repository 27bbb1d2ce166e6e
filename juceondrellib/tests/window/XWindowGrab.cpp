#include "window/XWindowGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace OrvexTest {

namespace {

// The window's own pixels drawn into the image at (x, y), then its mapped children over them:
// a child of another depth (an OpenGL window inside a window with an alpha channel) is not
// part of its parent's pixels, so each window is read by itself.
void DrawWindow(Display* display, ::Window handle, int x, int y, juce::Image& image)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.map_state != IsViewable)
        return;
    const int width = std::min(attributes.width, image.getWidth() - x);
    const int height = std::min(attributes.height, image.getHeight() - y);
    if (width <= 0 || height <= 0)
        return;
    if (XImage* grabbed = XGetImage(display, handle, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                    AllPlanes, ZPixmap)) {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const unsigned long pixel = XGetPixel(grabbed, column, row);
                image.setPixelAt(x + column, y + row,
                                 juce::Colour(static_cast<juce::uint8>((pixel >> 16) & 0xFF),
                                              static_cast<juce::uint8>((pixel >> 8) & 0xFF),
                                              static_cast<juce::uint8>(pixel & 0xFF)));
            }
        XDestroyImage(grabbed);
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, handle, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned i = 0; i < count; ++i) { // bottom to top
        XWindowAttributes child;
        if (XGetWindowAttributes(display, children[i], &child) != 0)
            DrawWindow(display, children[i], x + child.x, y + child.y, image);
    }
    if (children != nullptr)
        XFree(children);
}

} // namespace

juce::Image GrabWindow(juce::Component& window)
{
    juce::ComponentPeer* peer = window.getPeer();
    if (peer == nullptr)
        return {};
    const auto closer = [](Display* display) { XCloseDisplay(display); };
    const std::unique_ptr<Display, decltype(closer)> display(XOpenDisplay(nullptr), closer);
    if (!display)
        return {};
    const auto handle = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(peer->getNativeHandle()));
    XSync(display.get(), False);
    if (window.getWidth() <= 0 || window.getHeight() <= 0)
        return {};
    juce::Image image(juce::Image::RGB, window.getWidth(), window.getHeight(), true);
    DrawWindow(display.get(), handle, 0, 0, image);
    return image;
}

bool WritePng(const juce::Image& image, const std::string& path)
{
    const juce::File file(path);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream(file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream(image, stream);
}

} // namespace OrvexTest
