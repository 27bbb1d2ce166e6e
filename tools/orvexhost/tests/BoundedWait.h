#pragma once

// A wait for a condition another process brings about, bounded generously and ended as soon as the
// condition holds.
#include <chrono>
#include <functional>
#include <thread>

namespace ConsoleTesting {

using namespace std::chrono_literals;

// Loading the plug-in on a loaded machine takes seconds; a wait ends as soon as its condition holds.
constexpr auto kBound = 90s;

inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds bound = kBound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

} // namespace ConsoleTesting
