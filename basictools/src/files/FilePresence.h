#pragma once

#include <string>
#include <system_error>

// Whether a file or folder is there, as far as the disk can say. Only a definite "not there"
// (ENOENT, ENOTDIR) is gone; a look that fails otherwise (EIO, EACCES, ENOMEM, ELOOP, ...) is
// unknown, and nothing may be dropped, marked or deleted on it.
class FilePresence {
public:
    enum class State { kThere, kGone, kUnknown };

    // Links are looked at themselves unless `followLinks`.
    static FilePresence Of(const std::string& path, bool followLinks = false);

    State state() const { return mState; }
    bool There() const { return mState == State::kThere; }
    bool Gone() const { return mState == State::kGone; }
    bool Unknown() const { return mState == State::kUnknown; }
    // Why the look failed (empty unless unknown).
    std::string Why() const { return mError ? mError.message() : std::string(); }

private:
    FilePresence(State state, std::error_code error) : mState(state), mError(error) {}

    State mState;
    std::error_code mError;
};
