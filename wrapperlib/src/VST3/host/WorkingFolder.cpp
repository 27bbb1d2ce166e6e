#include "WorkingFolder.h"

#include "files/PathUtils.h"
#include "files/UserDataFolder.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Ondrel::WrapperLib {
namespace {

// Creates folder (and, when allowed, its parents); true when it is then a writable folder.
bool MakeWritable(const std::string& folder, bool withParents)
{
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
    return std::filesystem::is_directory(folder, error) && UserDataFolder::IsWritable(folder);
}

std::string WorkingFolder::PerUserFolder(const std::string& productName)
{
    return UserDataFolder::PerUserFolder(productName) + "/tmp";
}

std::string WorkingFolder::Prepare(const std::string& resourcesFolder, const std::string& productName)
{
    // Beside the resource folder, one level only: a missing parent means no installation there.
    // Never inside a plug-in bundle, which an update replaces whole.
    const std::string beside = PathUtils::GetParentFolder(resourcesFolder) + "/tmp";
    if (!UserDataFolder::IsInsideBundle(beside) && MakeWritable(beside, false))
        return beside;
    const std::string perUser = PerUserFolder(productName);
    if (MakeWritable(perUser, true))
        return perUser;
    throw std::runtime_error("no writable working folder: " + beside + " nor " + perUser);
}

} // namespace Ondrel::WrapperLib
