#pragma once

// Polls until done() holds; whether it came to. The bound is far beyond what a busy machine delays a
// party by: it only keeps a fault from hanging the run.
#include <chrono>
#include <thread>

namespace OrvexTest {

template <typename Done>
bool Eventually(Done done, std::chrono::milliseconds bound = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace OrvexTest
