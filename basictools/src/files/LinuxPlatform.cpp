#include "LinuxPlatform.h"

#include "PathUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Ondrel::LinuxPlatform {

namespace {

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// realpath allocating its own buffer: Linux paths may exceed any fixed size.
std::string ResolvedPath(const char* path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path, nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string(path);
}

} // namespace

std::string ExecutablePath()
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2); // may have been cut: try again with more room
    }
}

std::string ModulePathContaining(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        std::cerr << "dladdr failed" << '\n';
        return {};
    }
    if (info.dli_fname[0] == '/')
        return info.dli_fname;
    // The main program is reported under the name it was started with, which
    // may be relative to a folder we are no longer in: ask the kernel instead.
    if (std::strcmp(info.dli_fname, program_invocation_name) == 0 || info.dli_fname[0] == '\0') {
        const std::string executable = ExecutablePath();
        if (!executable.empty())
            return executable;
    }
    return ResolvedPath(info.dli_fname);
}

std::string ProgramDataFolder()
{
    if (std::string folder = EnvironmentValue(kDataFolderVariable); !folder.empty())
        return PathUtils::WithTrailingSlash(std::move(folder));
    if (std::string folder = EnvironmentValue("XDG_DATA_HOME"); !folder.empty() && folder[0] == '/')
        return PathUtils::WithTrailingSlash(std::move(folder));
    if (const std::string home = EnvironmentValue("HOME"); !home.empty())
        return PathUtils::WithTrailingSlash(home) + ".local/share/";
    return "/usr/local/share/";
}

std::string DesktopFolder()
{
    if (std::getenv("HOME") == nullptr)
        return "~/Desktop/";
    const std::string home = EnvironmentValue("HOME");
    const std::string desktop = home + "/Desktop/";
    return IsFolder(desktop) ? desktop : PathUtils::WithTrailingSlash(home);
}

std::string HostBundleName()
{
    return {};
}

} // namespace Ondrel::LinuxPlatform
