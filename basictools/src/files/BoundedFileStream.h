#pragma once

#include "BoundedFile.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace Ondrel {

// A file from outside read as a stream (an archive read piece by piece, a file hashed), opened
// as BoundedFile reads: only a regular file within the bound the caller states for its kind,
// looked at before and after opening, so nothing blocks on a FIFO or reads a device for ever.
// A refused file gives a stream that has failed, with the reason in GetStatus.
class BoundedFileStream : public std::istream {
public:
    BoundedFileStream(const std::string& path, std::uintmax_t maxBytes);
    ~BoundedFileStream() override;
    BoundedFileStream(const BoundedFileStream&) = delete;
    BoundedFileStream& operator=(const BoundedFileStream&) = delete;

    BoundedFile::Status GetStatus() const { return mStatus; }
    // The file's size when opened; 0 when refused.
    std::uintmax_t Size() const { return mSize; }
    // "<path> is not a regular file" and the like; empty when opened.
    std::string Refusal() const;

private:
    std::string mPath;
    std::uintmax_t mMaxBytes;
    std::uintmax_t mSize = 0;
    BoundedFile::Status mStatus;
    std::unique_ptr<std::streambuf> mBuffer;
};

} // namespace Ondrel
