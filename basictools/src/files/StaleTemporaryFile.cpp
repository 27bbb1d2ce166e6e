/*
 * Decides whether a path is an abandoned temporary file by tests that must all hold: the name
 * carries another process's id, the path is a regular file, it was last written before this
 * library was loaded, and no process with that id exists. Any error while asking counts as "not
 * stale", so a doubtful file stays. A kill that fails for lack of permission also keeps the file,
 * since that process does exist.
 */
#include "StaleTemporaryFile.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace StaleTemporaryFile {

namespace {

// When this library was loaded: what a running process wrote before it may still be renamed.
const std::filesystem::file_time_type kLoaded = std::filesystem::file_time_type::clock::now();

bool AllDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The writer's process id in the name, 0 when the name is no temporary file's.
long WriterOf(const std::string& name)
{
    // ".<name>.<pid>.<n>.tmp"
    constexpr std::string_view kHiddenEnd = ".tmp";
    // For ".a.txt.120.3.tmp" the rest is ".a.txt.120.3"; its last two dots enclose "120", the
    // writer. Requiring pid > 0 keeps the leading dot from serving as the one before the id, so
    // ".120.3.tmp" is refused.
    if (name.size() > kHiddenEnd.size() + 1 && name[0] == '.' &&
        name.compare(name.size() - kHiddenEnd.size(), kHiddenEnd.size(), kHiddenEnd) == 0) {
        const std::string rest = name.substr(0, name.size() - kHiddenEnd.size());
        const size_t counter = rest.rfind('.');
        const size_t pid = counter == std::string::npos || counter == 0 ? std::string::npos : rest.rfind('.', counter - 1);
        if (pid != std::string::npos && pid > 0 && AllDigits(rest.substr(counter + 1)) &&
            AllDigits(rest.substr(pid + 1, counter - pid - 1)))
            return std::atol(rest.substr(pid + 1, counter - pid - 1).c_str());
    }
    // "<name>.tmp.<pid>.<n>"
    const size_t counter = name.rfind('.');
    const size_t pid = counter == std::string::npos || counter == 0 ? std::string::npos : name.rfind('.', counter - 1);
    // In "a.txt.tmp.120.3" the dot before "120" must directly follow ".tmp"; pid >= 4 keeps pid -
    // 4 from wrapping.
    if (pid != std::string::npos && pid >= 4 && name.compare(pid - 4, 4, ".tmp") == 0 &&
        AllDigits(name.substr(counter + 1)) && AllDigits(name.substr(pid + 1, counter - pid - 1)))
        return std::atol(name.substr(pid + 1, counter - pid - 1).c_str());
    return 0;
}

} // namespace

bool Is(const std::filesystem::path& path)
{
    const long writer = WriterOf(path.filename().string());
    // Besides names that do not match, this stops 0 from reaching kill, where it would mean the
    // whole process group.
    if (writer <= 0 || writer == static_cast<long>(::getpid()))
        return false;
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link is never taken for a regular file.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_regular_file(status))
        return false;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
    if (error || written >= kLoaded)
        return false;
    // A writer that still runs may rename it yet.
    return ::kill(static_cast<pid_t>(writer), 0) != 0 && errno == ESRCH;
}

bool RemoveIfStale(const std::filesystem::path& path)
{
    std::error_code error;
    // True only when this call removed the file; one that is already gone gives false.
    return Is(path) && std::filesystem::remove(path, error);
}

} // namespace StaleTemporaryFile
