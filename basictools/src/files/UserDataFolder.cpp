/*
 * Computes the per-user data path and tests whether a folder may take user files. Nothing here
 * creates a folder, so PerUserFolder may name one that does not exist, for which IsWritable
 * answers false.
 */
#include "UserDataFolder.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace UserDataFolder {

std::string PerUserFolder(const std::string& productName)
{
    std::string dataHome;
    // A relative XDG_DATA_HOME is ignored. With HOME=/home/u and product "P" the result is
    // /home/u/.local/share/Ondrel/P.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        dataHome = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        dataHome = std::string(home) + "/.local/share";
    else
        dataHome = std::filesystem::temp_directory_path().string();
    return dataHome + "/Ondrel/" + productName;
}

bool IsWritable(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // Creating an entry in a directory takes search permission as well as write permission.
    const int mode = S_ISDIR(status.st_mode) ? (W_OK | X_OK) : W_OK;
    return ::access(path.c_str(), mode) == 0;
}

bool IsInsideBundle(const std::string& path)
{
    for (const std::filesystem::path& component : std::filesystem::path(path))
        if (component.extension() == ".vst3")
            return true;
    return false;
}

bool MayHoldUserFiles(const std::string& folder)
{
    return !IsInsideBundle(folder) && IsWritable(folder);
}

} // namespace UserDataFolder
