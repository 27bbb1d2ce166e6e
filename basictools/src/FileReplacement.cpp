#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int kNameAttempts = 100;

bool WriteAll(int descriptor, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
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
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

} // namespace

bool ReplaceFileContents(const std::string& path, const std::string& text)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A device or a pipe cannot be renamed over: it takes the text itself. A FIFO that no
        // one reads must not stop the writer for ever: opened without waiting (then refused),
        // written to as usual once open.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            ::close(descriptor);
            return false;
        }
        const bool written = WriteAll(descriptor, text);
        return ::close(descriptor) == 0 && written;
    }
    std::string target = path;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        target = fs::weakly_canonical(path, error).string();
        if (error)
            return false;
    }

    std::string temporary;
    const int descriptor = CreateTemporaryBeside(target, temporary);
    if (descriptor < 0)
        return false;
    bool written = WriteAll(descriptor, text);
    struct stat original {};
    if (written && ::stat(target.c_str(), &original) == 0)
        written = ::fchmod(descriptor, original.st_mode & 07777) == 0;
    written = ::close(descriptor) == 0 && written;
    if (written && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
