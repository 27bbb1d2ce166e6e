/*
 * Finds a folder the program can write to, preferring one beside its resources and falling back to
 * one per user. Prepare tries each place through MakeWritable, creating folders as it goes, and
 * throws when neither can be used.
 */
#include "VST3/WorkingFolder.h"

#include "PathUtils.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace Ondrel::WrapperLib {
namespace {

// Creates folder (and, when allowed, its parents); true when it is then a writable folder.
bool MakeWritable(const std::string& folder, bool withParents)
{
    // Errors are dropped because the last check alone decides, so a folder that another process
    // creates in between also counts.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        if (withParents)
            std::filesystem::create_directories(folder, error);
        else
            std::filesystem::create_directory(folder, error);
    }
    return WorkingFolder::IsWritableFolder(folder);
}

} // namespace

bool WorkingFolder::IsWritableFolder(const std::string& folder)
{
    std::error_code error;
    // Creating a file in a directory needs both write and search permission.
    return std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string WorkingFolder::PerUserFolder(const std::string& productName)
{
    // A relative XDG_DATA_HOME is ignored, as its meaning would change with the current directory.
    // With it unset and HOME=/home/u the base is /home/u/.local/share.
    std::string dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        dataHome = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        dataHome = std::string(home) + "/.local/share";
    else
        dataHome = std::filesystem::temp_directory_path().string();
    return dataHome + "/Ondrel/" + productName + "/tmp";
}

std::string WorkingFolder::Prepare(const std::string& resourcesFolder, const std::string& productName)
{
    // Beside the resource folder, one level only: a missing parent means no installation there.
    const std::string beside = PathUtils::GetParentFolder(resourcesFolder) + "/tmp";
    if (MakeWritable(beside, false))
        return beside;
    const std::string perUser = PerUserFolder(productName);
    if (MakeWritable(perUser, true))
        return perUser;
    throw std::runtime_error("no writable working folder: " + beside + " nor " + perUser);
}

} // namespace Ondrel::WrapperLib
