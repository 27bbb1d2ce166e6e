#pragma once

#include <vector>

namespace Ondrel::WrapperLib::XQueuedEvents {

// Whether the descriptor is a connection to an X server: a local socket under ".X11-unix" (named or
// abstract) or a network one (a remote display).
bool IsXServerConnection(int fd);

// A round trip to the X server (a timer asking where the pointer is, a window mapped and synced)
// reads the events that came meanwhile into Xlib's own queue, and no descriptor becomes readable for
// them: expose events and a drag's release would wait for the next input. Runs JUCE's handler of
// each given X connection but `handled`, which takes what Xlib holds and returns at once when nothing
// waits. Message thread only.
void Handle(const std::vector<int>& connections, int handled = -1);
// The descriptors JUCE watches that connect it to an X server.
std::vector<int> Connections();

} // namespace Ondrel::WrapperLib::XQueuedEvents
