#include "BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ondrel {

namespace {

BoundedFile::Status StatusOf(const struct stat& info, std::uintmax_t maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return BoundedFile::Status::kNotRegular;
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return BoundedFile::Status::kTooLarge;
    return BoundedFile::Status::kRead;
}

class Descriptor {
public:
    explicit Descriptor(int value) : mValue(value) {}
    ~Descriptor()
    {
        if (mValue >= 0)
            ::close(mValue);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return mValue; }
    int Release() { return std::exchange(mValue, -1); }

private:
    int mValue;
};

} // namespace

BoundedFile::Status BoundedFile::Check(const std::string& path, std::uintmax_t maxBytes)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Status::kMissing : Status::kUnreadable;
    return StatusOf(info, maxBytes);
}

BoundedFile::Status BoundedFile::Open(const std::string& path, std::uintmax_t maxBytes, int& descriptor,
                                      std::uintmax_t& size)
{
    descriptor = -1;
    size = 0;
    // Looked at before opening: opening a device may already act on it.
    if (const Status before = Check(path, maxBytes); before != Status::kRead)
        return before;
    // Non-blocking: what is opened may have been swapped for a FIFO meanwhile.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ENOENT ? Status::kMissing : Status::kUnreadable;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return Status::kUnreadable;
    if (const Status opened = StatusOf(info, maxBytes); opened != Status::kRead)
        return opened;
    descriptor = file.Release();
    size = static_cast<std::uintmax_t>(info.st_size);
    return Status::kRead;
}

BoundedFile::Status BoundedFile::Read(const std::string& path, std::uintmax_t maxBytes, std::string& bytes)
{
    bytes.clear();
    int opened = -1;
    std::uintmax_t size = 0;
    if (const Status status = Open(path, maxBytes, opened, size); status != Status::kRead)
        return status;
    const Descriptor file(opened);
    // The size it has, then in pieces up to one byte past the bound: a file that grew since
    // is refused, not cut.
    constexpr std::uintmax_t kPiece = 64 * 1024;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes)
                break;
            bytes.resize(done + static_cast<std::size_t>(std::min(kPiece, maxBytes + 1 - done)));
        }
        const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.clear();
            return Status::kUnreadable;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    if (done > maxBytes) {
        bytes.clear();
        return Status::kTooLarge;
    }
    return Status::kRead;
}

std::string BoundedFile::Describe(Status status, std::uintmax_t maxBytes)
{
    switch (status) {
    case Status::kRead:
        return {};
    case Status::kMissing:
        return "does not exist";
    case Status::kNotRegular:
        return "is not a regular file";
    case Status::kTooLarge:
        return "is larger than " + std::to_string(maxBytes) + " bytes";
    case Status::kUnreadable:
        break;
    }
    return "cannot be read";
}

std::string BoundedFile::Refusal(const std::string& path, Status status, std::uintmax_t maxBytes)
{
    return path + " " + Describe(status, maxBytes);
}

bool BoundedFile::IsAbsentOrRegular(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

} // namespace Ondrel
