/*
 * Checks stored paths, built paths and database keys before they are used.
 */
#include "Json/StoredPath.h"

#include "files/PathUtils.h"

#include <filesystem>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

bool IsSafeStoredPath(const std::string& path)
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return false;
    // Compares whole parts: "/a/..b" passes, "/a/../b" does not.
    for (const auto& part : fs::path(path))
        if (part == "..")
            return false;
    return true;
}

bool IsPathBelow(const std::string& path, const std::string& folder)
{
    // Links in the existing part of a path are resolved before comparing; an error counts as not
    // below.
    std::error_code error;
    const fs::path full = fs::weakly_canonical(path, error);
    if (error)
        return false;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    return !PathUtils::PartBelow(full.string(), PathUtils::RemoveTrailingSeparators(root.string())).empty();
}

bool IsDecimalKey(const std::string& key)
{
    // Eighteen digits always fit a signed 64-bit integer.
    return !key.empty() && key.size() <= 18 && key.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace Ondrel::JuceOndrelLib
