#include "files/FolderWriteLock.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kRetry{2};

// The folders (device, inode) this thread holds, with how many locks of its own hold each.
std::map<std::pair<unsigned long, unsigned long>, int>& HeldByThisThread()
{
    thread_local std::map<std::pair<unsigned long, unsigned long>, int> held;
    return held;
}

} // namespace

FolderWriteLock::FolderWriteLock(const std::string& folder, std::chrono::milliseconds patience)
{
    mDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mDescriptor < 0) {
        mFailure = "its folder " + folder + " cannot be opened (" + std::strerror(errno) + ")";
        return;
    }
    struct stat status {};
    if (::fstat(mDescriptor, &status) == 0) {
        mFolderId = {static_cast<unsigned long>(status.st_dev), static_cast<unsigned long>(status.st_ino)};
        if (const auto held = HeldByThisThread().find(mFolderId); held != HeldByThisThread().end()) {
            ++held->second;
            mState = State::kHeld;
            ::close(mDescriptor);
            mDescriptor = -1;
            return;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(mDescriptor, LOCK_EX | LOCK_NB) == 0) {
            mState = State::kHeld;
            ++HeldByThisThread()[mFolderId];
            return;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK) {
            // No locks here (some network file systems): the writer goes on as without them.
            mState = State::kUnsupported;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            mState = State::kBusy;
            mFailure = "another instance or task kept writing in its folder " + folder + " for over " +
                       std::to_string(patience.count()) + " ms";
            return;
        }
        std::this_thread::sleep_for(kRetry);
    }
}

FolderWriteLock::~FolderWriteLock()
{
    if (mState == State::kHeld) {
        const auto held = HeldByThisThread().find(mFolderId);
        if (held != HeldByThisThread().end() && --held->second == 0)
            HeldByThisThread().erase(held);
    }
    if (mDescriptor >= 0)
        ::close(mDescriptor); // lets the lock go
}
