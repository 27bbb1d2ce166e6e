#include "ReplacedFileStream.h"

#include "FileReplacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

ReplacedFileStream::ReplacedFileStream(std::string path)
    : std::ostringstream(std::ios::out | std::ios::binary), mPath(std::move(path))
{
}

bool ReplacedFileStream::Writable() const
{
    const size_t slash = mPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : mPath.substr(0, slash);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    if (::lstat(mPath.c_str(), &status) != 0)
        return true;
    return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode);
}

bool ReplacedFileStream::Commit(std::string* reason)
{
    if (fail()) {
        if (reason != nullptr)
            *reason = "cannot write " + mPath + ": the text could not be put together";
        return false;
    }
    return ReplaceFileContents(mPath, str(), reason);
}
