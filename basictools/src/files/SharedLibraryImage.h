#pragma once

#include <cstdint>
#include <string>

namespace Ondrel {

// Looks at a shared library's file before the dynamic loader maps it. The loader trusts the
// file's headers: a library shorter than they say ends the process with SIGBUS as soon as a
// page past the file's end is touched. The headers are read (never mapped, so a file that
// shrinks meanwhile cannot raise a signal here) from a regular file within a size bound.
class SharedLibraryImage {
public:
    // Empty when path names a whole shared object of this machine's kind, else the reason as
    // the end of a sentence: "is missing", "is empty", "is not a shared library", "is built
    // for another machine", "is truncated", or a refusal of BoundedFile ("is not a regular
    // file"...).
    static std::string Problem(const std::string& path, std::uintmax_t maxBytes);
};

} // namespace Ondrel
