/*
 * Picks the one folder a server and its clients agree on, by asking the environment and the file
 * system anew at each call. Prepare and Locate both go through Find and differ only in whether a
 * missing folder is made, so they look at the same places in the same order. IsPrivate decides on
 * each candidate, and Refusal goes over the candidates again to put the reason into words.
 */
#include "SocketFolder.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace Ondrel::IPC {

namespace {

std::string TemporaryFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : folder.string();
}

} // namespace

bool SocketFolder::IsPrivate(const std::string& path)
{
    struct stat status {};
    if (path.empty() || path.front() != '/' || ::lstat(path.c_str(), &status) != 0)
        return false;
    // No bit of group or others may be set and all three of the owner's must be: 0755 & 077 leaves
    // 055 and fails, 0600 lacks the owner's x and fails, 0700 passes.
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0
           && (status.st_mode & S_IRWXU) == S_IRWXU;
}

std::string SocketFolder::Find(bool make)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && IsPrivate(runtime))
        return runtime;
    const std::string own = (std::filesystem::path(TemporaryFolder()) / ("Ondrel-" + std::to_string(::geteuid()))).string();
    // mkdir never follows a link at the path; what stands there is looked at, not trusted.
    if (make && ::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Checked after EEXIST too, since what stood there before may be a link, a file or another
    // user's folder.
    return IsPrivate(own) ? own : std::string();
}

std::string SocketFolder::Prepare() { return Find(true); }

std::string SocketFolder::Refusal()
{
    if (!Locate().empty())
        return {};
    const auto describe = [](const std::string& path) -> std::string {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return path + ": " + std::strerror(errno);
        if (S_ISLNK(status.st_mode))
            return path + " is a link";
        if (!S_ISDIR(status.st_mode))
            return path + " is not a folder";
        if (status.st_uid != ::geteuid())
            return path + " belongs to another user";
        if ((status.st_mode & 077) != 0)
            return path + " may be entered by other users";
        return path + " cannot be used";
    };
    std::string reasons;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] != '\0')
        reasons = describe(runtime) + "; ";
    return reasons + describe((std::filesystem::path(TemporaryFolder()) / ("Ondrel-" + std::to_string(::geteuid()))).string());
}

std::string SocketFolder::Locate() { return Find(false); }

} // namespace Ondrel::IPC
