#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace Ondrel::WrapperLib {

// Holds the output manager's port flag for a scope: the message thread's senders, the worker's
// forwarding and a port replacement never use the port at once, and a throwing send still
// releases it.
class PortBusyGuard {
public:
    explicit PortBusyGuard(std::atomic<uint8_t>& flag) : mFlag(flag)
    {
        while (mFlag.exchange(1, std::memory_order_acquire) != 0)
            std::this_thread::yield();
    }
    ~PortBusyGuard() { mFlag.store(0, std::memory_order_release); }
    PortBusyGuard(const PortBusyGuard&) = delete;
    PortBusyGuard& operator=(const PortBusyGuard&) = delete;

private:
    std::atomic<uint8_t>& mFlag;
};

} // namespace Ondrel::WrapperLib
