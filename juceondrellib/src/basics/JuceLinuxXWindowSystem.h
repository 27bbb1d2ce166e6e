#pragma once

// JUCE's X connection. JUCE's own header has no include guard and shows its declarations only to
// code that includes the X headers first: it is included through this one, after them, once a unit.
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
