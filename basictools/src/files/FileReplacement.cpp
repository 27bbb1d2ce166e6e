#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kNameAttempts = 100;

// Sets reason (when asked for) to the text of the current errno, prefixed by what failed.
bool Fail(std::string* reason, const std::string& what)
{
    if (reason != nullptr)
        *reason = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int descriptor, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Opens a new file beside the target, created with the usual mode (0666 less
// the process's umask, as any new file gets), under a name no one else holds.
int CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

} // namespace

bool ReplaceFileContents(const std::string& path, const std::string& text, std::string* reason)
{
    return ReplaceFileContents(path, text, reason, Durability::kSynced);
}

bool ReplaceFileContents(const std::string& path, const std::string& text, std::string* reason, Durability durability)
{
    // The path itself, not what a link there names.
    struct stat original {};
    const bool exists = ::lstat(path.c_str(), &original) == 0;
    if (!exists && errno != ENOENT)
        return Fail(reason, "cannot look at " + path);
    if (exists && !S_ISREG(original.st_mode) && !S_ISLNK(original.st_mode)) {
        errno = S_ISDIR(original.st_mode) ? EISDIR : EINVAL;
        return Fail(reason, path + " is not a regular file");
    }

    std::string temporary;
    const int descriptor = CreateTemporaryBeside(path, temporary);
    if (descriptor < 0)
        return Fail(reason, "cannot create a file beside " + path);
    bool written = WriteAll(descriptor, text);
    if (written && exists && S_ISREG(original.st_mode))
        written = ::fchmod(descriptor, original.st_mode & 07777) == 0;
    if (written && durability == Durability::kSynced)
        written = ::fsync(descriptor) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written)
        errno = savedErrno;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    Fail(reason, "cannot write " + path);
    std::remove(temporary.c_str());
    return false;
}
