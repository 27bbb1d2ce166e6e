/*
 * Notes on construction which files and folder entries exist, and on destruction, if mDiscard is
 * set, removes what has appeared since. Entries are compared by path string, so both passes list a
 * folder under the same spelling.
 */
#include "CreatedFilesGuard.h"

#include "files/FilePresence.h"

#include <filesystem>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

CreatedFilesGuard::CreatedFilesGuard(std::vector<std::string> files, std::vector<std::string> folders)
    : mFiles(std::move(files)), mFolders(std::move(folders))
{
    // Only what was not there is the owner's to remove: a file the disk could not answer for, or a
    // folder whose listing failed (at once or part-way), is kept whole.
    for (const std::string& file : mFiles)
        if (!FilePresence::Of(file).Gone())
            mExisting.insert(file);
    for (const std::string& folder : mFolders) {
        const FilePresence presence = FilePresence::Of(folder, true);
        // A missing folder stays out of mExisting, which later allows removing the folder itself.
        if (presence.Gone())
            continue;
        mExisting.insert(folder);
        std::error_code error;
        fs::directory_iterator entry(folder, error);
        for (const fs::directory_iterator end; !error && entry != end; entry.increment(error))
            mExisting.insert(entry->path().string());
        if (error || presence.Unknown())
            mUnlisted.insert(folder);
    }
}

CreatedFilesGuard::~CreatedFilesGuard()
{
    if (!mDiscard)
        return;
    // Failures are ignored: the error_code overloads keep the cleanup from throwing out of a
    // destructor.
    std::error_code error;
    for (const std::string& file : mFiles)
        if (mExisting.count(file) == 0)
            fs::remove(file, error);
    for (const std::string& folder : mFolders) {
        if (mUnlisted.count(folder) != 0)
            continue;
        // Collected first, because deleting while iterating leaves open what the iterator still
        // sees. Subfolders are not collected and stay.
        std::vector<fs::path> created;
        fs::directory_iterator entry(folder, error);
        for (const fs::directory_iterator end; !error && entry != end; entry.increment(error))
            if (std::error_code kind; mExisting.count(entry->path().string()) == 0 && entry->is_regular_file(kind))
                created.push_back(entry->path());
        for (const fs::path& path : created)
            fs::remove(path, error);
        // A new folder goes only once empty; one that existed stays even if nothing is left in it.
        if (mExisting.count(folder) == 0 && fs::is_empty(folder, error))
            fs::remove(folder, error);
    }
}

} // namespace Ondrel::JuceOndrelLib
