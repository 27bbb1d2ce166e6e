#include "BoundedFileStream.h"

#include <ext/stdio_filebuf.h>
#include <sstream>

#include <fcntl.h>

namespace Ondrel {

BoundedFileStream::BoundedFileStream(const std::string& path, std::uintmax_t maxBytes)
    : std::istream(nullptr), mPath(path), mMaxBytes(maxBytes), mStatus(BoundedFile::Status::kUnreadable)
{
    int descriptor = -1;
    mStatus = BoundedFile::Open(path, maxBytes, descriptor, mSize);
    if (mStatus == BoundedFile::Status::kRead) {
        // A regular file: reading it blocks no longer than the disk does.
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        mBuffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(descriptor, std::ios::in | std::ios::binary);
        rdbuf(mBuffer.get());
    } else {
        // Refused, not broken: an empty buffer, so that only the fail bit is set (without a buffer
        // the bad bit would be, which a caller's exception mask may turn into a throw).
        mBuffer = std::make_unique<std::stringbuf>();
        rdbuf(mBuffer.get());
        setstate(std::ios::failbit);
    }
}

BoundedFileStream::~BoundedFileStream() = default;

std::string BoundedFileStream::Refusal() const
{
    return mStatus == BoundedFile::Status::kRead ? std::string() : BoundedFile::Refusal(mPath, mStatus, mMaxBytes);
}

} // namespace Ondrel
