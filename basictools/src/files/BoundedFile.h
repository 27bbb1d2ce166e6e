#pragma once

#include <cstdint>
#include <string>

namespace Ondrel {

// Reads a file from outside whole into memory, but only a regular file (a link is followed and
// what it names is checked) no larger than a bound the caller states for its kind of file. A
// FIFO, device or folder is refused without being read, so nothing blocks on it, and a file
// over the bound is refused from its size before anything is allocated.
class BoundedFile {
public:
    enum class Status { kRead, kMissing, kNotRegular, kTooLarge, kUnreadable };

    // Opens path for reading as Read does (checked before opening and after, never waiting on
    // it); on kRead descriptor is the caller's to close and size the file's size, else -1.
    static Status Open(const std::string& path, std::uintmax_t maxBytes, int& descriptor, std::uintmax_t& size);
    // Fills bytes on kRead; leaves it empty otherwise.
    static Status Read(const std::string& path, std::uintmax_t maxBytes, std::string& bytes);
    // Whether path names a regular file (after links) that Read would not refuse for its size.
    static Status Check(const std::string& path, std::uintmax_t maxBytes);
    // The reason of a refusal, as the end of a sentence: "is not a regular file", "is larger
    // than 4194304 bytes"; empty for kRead.
    static std::string Describe(Status status, std::uintmax_t maxBytes);
    // The whole refusal, naming the file: "<path> is not a regular file".
    static std::string Refusal(const std::string& path, Status status, std::uintmax_t maxBytes);
    // Nothing there, or a regular file itself (a link is neither): what may stand where a library
    // that opens files itself (the database and its journals) is to open or create one.
    static bool IsAbsentOrRegular(const std::string& path);
};

} // namespace Ondrel
