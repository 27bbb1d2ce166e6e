/*
 * Ties the lock to an open file descriptor: holding the descriptor is holding the lock, and
 * closing it gives the lock up. The file itself stays on disk.
 */
#include "ServerLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ondrel::IPC {

ServerLock::~ServerLock() { Release(); }

bool ServerLock::TryAcquire(const std::string& path)
{
    if (IsHeld())
        return true;
    // O_NONBLOCK: a planted FIFO must not block the open.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    struct stat status {};
    // Checks the opened descriptor, not the path, so the file examined is the one locked.
    const bool trusted = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    if (!trusted || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    mDescriptor = descriptor;
    return true;
}

void ServerLock::Release()
{
    if (mDescriptor >= 0) {
        ::close(mDescriptor);
        mDescriptor = -1;
    }
}

} // namespace Ondrel::IPC
