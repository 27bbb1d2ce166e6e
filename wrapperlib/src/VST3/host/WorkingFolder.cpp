#include "WorkingFolder.h"

#include "Params/Preferences.h"
#include "files/BoundedFile.h"
#include "files/FileReplacement.h"
#include "files/PathUtils.h"
#include "files/UserDataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

// What a per-user folder that cannot be written holds (the preferences, the MIDI set-up) is read
// into the private folder standing in for it, afresh at each start: the session starts from the
// user's own choices, and what it changes is not kept. Regular files only, within bounds.
void CarryReadOnlyFiles(const std::string& from, const std::string& to)
{
    constexpr int kMaxFiles = 64;
    constexpr std::uintmax_t kMaxTotalBytes = 2 * Preferences::kMaxFileBytes;
    std::uintmax_t total = 0;
    int files = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(from, error), end; !error && entry != end && files < kMaxFiles;
         entry.increment(error)) {
        std::error_code kind;
        if (!std::filesystem::is_regular_file(entry->symlink_status(kind)) || kind)
            continue;
        ++files;
        std::string bytes;
        if (BoundedFile::Read(entry->path().string(), Preferences::kMaxFileBytes, bytes) != BoundedFile::Status::kRead ||
            total + bytes.size() > kMaxTotalBytes)
            continue;
        total += bytes.size();
        ReplaceFileContents(to + "/" + entry->path().filename().string(), bytes);
    }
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
    // Its "tmp" folder, as the other places are named: the preference store writes beside the
    // folder it is given, inside the private one then.
    if (const std::string temporary = PrivateTemporaryFolder(productName);
        !temporary.empty() && MakeWritable(temporary + "/tmp", false)) {
        CarryReadOnlyFiles(perUser, temporary + "/tmp");
        return temporary + "/tmp";
    }
    throw std::runtime_error("no writable working folder: " + beside + " nor " + perUser);
}

std::string WorkingFolder::PrivateTemporaryFolder(const std::string& productName)
{
    const char* given = std::getenv("TMPDIR");
    const std::string base = given != nullptr && given[0] == '/' ? PathUtils::RemoveTrailingSeparators(given) : "/tmp";
    std::string name;
    for (const char c : productName)
        name += c == '/' || c == ' ' ? '-' : c;
    const std::string folder = base + "/ondrel-" + name + "-" + std::to_string(::geteuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat status {};
    // Someone else's folder or a link at that name is never used.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 077) != 0 || !IsWritableFolder(folder))
        return {};
    return folder;
}

} // namespace Ondrel::WrapperLib
