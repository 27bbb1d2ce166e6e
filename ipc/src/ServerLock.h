#pragma once

#include <string>

namespace Ondrel::IPC {

// The exclusive lock that lets one server of a name listen at a time, across processes. The lock
// file is opened without following a link and refused unless it is a regular file of this
// process's user, whatever folder it lies in.
class ServerLock {
public:
    ServerLock() = default;
    ~ServerLock();
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;

    // True when the lock is held after the call (created with mode 0600 when missing).
    bool TryAcquire(const std::string& path);
    void Release();
    bool IsHeld() const { return mDescriptor >= 0; }

private:
    int mDescriptor = -1;
};

} // namespace Ondrel::IPC
