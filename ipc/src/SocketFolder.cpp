#include "SocketFolder.h"

#include <cerrno>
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
    return IsPrivate(own) ? own : std::string();
}

std::string SocketFolder::Prepare() { return Find(true); }

std::string SocketFolder::Locate() { return Find(false); }

} // namespace Ondrel::IPC
