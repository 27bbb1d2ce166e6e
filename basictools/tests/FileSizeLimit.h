#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

// A disk that fills up, made hermetic: while it lives, this process may not make any file
// larger than the limit (RLIMIT_FSIZE). A write past it fails with EFBIG ("File too large"),
// as one on a full disk fails with ENOSPC; SIGXFSZ, which would end the process, is ignored.
// The earlier limit and signal action come back at its end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes)
    {
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        mActive = ::getrlimit(RLIMIT_FSIZE, &mPrevious) == 0;
        if (mActive) {
            rlimit limited = mPrevious;
            limited.rlim_cur = static_cast<rlim_t>(bytes);
            mActive = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (mActive)
            ::setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return mActive; }

private:
    rlimit mPrevious{};
    void (*mPreviousHandler)(int) = nullptr;
    bool mActive = false;
};
