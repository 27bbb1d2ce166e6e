/*
 * Ties a file to the device and inode read through its open descriptor, then compares that pair
 * with what a path holds before unlinking the name.
 */
#include "WrittenFile.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace Ondrel {

WrittenFile WrittenFile::OfDescriptor(int descriptor)
{
    WrittenFile file;
    struct stat status {};
    // A bad descriptor or failed fstat leaves mKnown false, so IsAt answers false and RemoveFrom
    // refuses whatever it finds.
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0) {
        file.mDevice = status.st_dev;
        file.mInode = status.st_ino;
        file.mKnown = true;
    }
    return file;
}

bool WrittenFile::IsAt(const std::string& path) const
{
    struct stat status {};
    return mKnown && ::lstat(path.c_str(), &status) == 0 && status.st_dev == mDevice && status.st_ino == mInode;
}

bool WrittenFile::RemoveFrom(const std::string& path, std::string& why) const
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return true;
        why = std::strerror(errno);
        return false;
    }
    if (!mKnown || status.st_dev != mDevice || status.st_ino != mInode) {
        why = "another file is there now";
        return false;
    }
    // ENOENT here means the name vanished after the lstat, which counts as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace Ondrel
