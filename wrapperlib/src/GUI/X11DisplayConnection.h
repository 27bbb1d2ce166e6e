#pragma once

struct _XDisplay;

namespace Ondrel::WrapperLib {

// The plug-in's connection to the X display. It is made for the first editor (an instance
// without one never connects), on the display the host's environment names (DISPLAY), never
// on a default nobody named. Losing the X server ends nothing: its I/O and protocol errors are
// logged, the connection is marked lost, JUCE stops watching it and the open editors leave the
// screen, while every instance goes on processing and answering the host.
class X11DisplayConnection {
public:
    // On JUCE's message thread. Connects (through JUCE's desktop, which then holds the
    // plug-in's look and feel) and installs the error handling; false, with the reason in
    // the log, when no display is named, it cannot be reached or it was lost.
    static bool Open();
    // The open connection (JUCE's), null before Open and once lost.
    static _XDisplay* Display();
    static bool IsLost();
    // Hands Xlib back the handlers it had before Open, once JUCE (and its connection) shut down.
    static void Close();
};

} // namespace Ondrel::WrapperLib
