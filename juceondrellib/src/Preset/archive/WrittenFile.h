#pragma once

#include <string>

#include <sys/types.h>

namespace Ondrel {

// A file this process wrote, known by its identity (device and inode), not by its name: a take-back
// removes that file only, never another file that has the name now (the user's own, another
// instance's). An unknown identity removes nothing.
class WrittenFile {
public:
    WrittenFile() = default;
    // The file an open descriptor of this process writes.
    static WrittenFile OfDescriptor(int descriptor);

    bool Known() const { return mKnown; }
    // Whether the file at `path` (not what a link there names) is this one.
    bool IsAt(const std::string& path) const;
    // Removes the file at `path` when it is this one. True when it went or was gone already; false
    // when another file is there (left alone) or the removal failed, with the reason in `why`.
    bool RemoveFrom(const std::string& path, std::string& why) const;

private:
    dev_t mDevice = 0;
    ino_t mInode = 0;
    bool mKnown = false;
};

} // namespace Ondrel
