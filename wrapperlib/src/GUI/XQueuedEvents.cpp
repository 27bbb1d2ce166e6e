/*
 * Picks out the descriptors in JUCE's event loop that lead to an X server and runs their callbacks
 * directly, without waiting for the loop to poll them.
 */
#include "GUI/XQueuedEvents.h"

#include "basics/JuceLinuxEventLoopInternal.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <string_view>

namespace Ondrel::WrapperLib::XQueuedEvents {

bool IsXServerConnection(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    if (address.ss_family == AF_INET || address.ss_family == AF_INET6)
        return true;
    // An unnamed Unix socket reports no path, so its length ends where sun_path starts.
    if (address.ss_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
        return false;
    const auto* local = reinterpret_cast<const sockaddr_un*>(&address);
    // The view is bounded by the reported length because sun_path need not end in a NUL, and an
    // abstract name begins with one.
    const std::string_view path(local->sun_path, length - offsetof(sockaddr_un, sun_path));
    return path.find(".X11-unix") != std::string_view::npos;
}

void Handle(const std::vector<int>& connections, int handled)
{
    // The descriptor in handled is skipped, so its callback does not run here.
    for (const int connection : connections)
        if (connection != handled)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
}

std::vector<int> Connections()
{
    std::vector<int> connections;
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (IsXServerConnection(fd))
            connections.push_back(fd);
    return connections;
}

} // namespace Ondrel::WrapperLib::XQueuedEvents
