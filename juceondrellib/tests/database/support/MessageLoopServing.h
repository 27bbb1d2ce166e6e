#pragma once
// Serves JUCE's message loop on the calling thread, sleeping in the loop's descriptors, until done
// holds or the hang bound passes (false then).
#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>

#include <chrono>
#include <functional>
#include <vector>

namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace OrvexTest {

inline bool ServeMessageLoopUntil(const std::function<bool()>& done, std::chrono::seconds bound, int pollMs)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::vector<pollfd> fds;
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            fds.push_back({fd, POLLIN, 0});
        poll(fds.data(), static_cast<nfds_t>(fds.size()), pollMs);
        while (juce::dispatchNextMessageOnSystemQueue(true)) {
        }
    }
    return true;
}

} // namespace OrvexTest
