#include "window/XWindowGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>

namespace OrvexTest {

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
    const int width = window.getWidth();
    const int height = window.getHeight();
    XImage* grabbed = XGetImage(display.get(), handle, 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (grabbed == nullptr)
        return {};
    juce::Image image(juce::Image::RGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(grabbed, x, y);
            image.setPixelAt(x, y,
                             juce::Colour(static_cast<juce::uint8>((pixel >> 16) & 0xFF),
                                          static_cast<juce::uint8>((pixel >> 8) & 0xFF),
                                          static_cast<juce::uint8>(pixel & 0xFF)));
        }
    XDestroyImage(grabbed);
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
