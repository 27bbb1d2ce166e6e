#pragma once

#include <chrono>
#include <string>
#include <utility>

// An exclusive advisory lock on a folder, held while files in it are read and replaced as one
// step. Every writer of those files takes it: the threads of this process and the other
// instances on the same data folder alike. The wait is bounded, so a holder that never lets go
// makes the lock busy rather than hanging its caller. On a file system that keeps no locks the
// writer goes on unlocked, as it would without the lock. A thread that holds a folder's lock
// and asks for it again (a write nested in another) holds it already.
class FolderWriteLock {
public:
    enum class State { kHeld, kUnsupported, kBusy, kUnavailable };

    FolderWriteLock(const std::string& folder, std::chrono::milliseconds patience);
    ~FolderWriteLock();
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;

    State state() const { return mState; }
    // Whether the writer may go on: the lock is held, or the file system keeps none.
    bool MayWrite() const { return mState == State::kHeld || mState == State::kUnsupported; }
    // Why the writer may not go on, as the end of a sentence; empty when it may.
    const std::string& Failure() const { return mFailure; }

private:
    int mDescriptor = -1;
    std::pair<unsigned long, unsigned long> mFolderId{0, 0};
    State mState = State::kUnavailable;
    std::string mFailure;
};
