#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace OrvexTest {

// The pixels the X server shows for a component's window (XGetImage on the
// window and on each mapped child window over it, such as an OpenGL
// context's, through a connection of its own), as the user would see them; an
// invalid image when there is no display or window. X headers stay in the
// source (their macros clash with JUCE names).
juce::Image GrabWindow(juce::Component& window);

// Writes the image as PNG to the path (folders made); false on failure.
bool WritePng(const juce::Image& image, const std::string& path);

} // namespace OrvexTest
