#include "CreatedFilesGuard.h"

#include <filesystem>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

CreatedFilesGuard::CreatedFilesGuard(std::vector<std::string> files, std::vector<std::string> folders)
    : mFiles(std::move(files)), mFolders(std::move(folders))
{
    std::error_code error;
    for (const std::string& file : mFiles)
        if (fs::exists(fs::symlink_status(file, error)))
            mExisting.insert(file);
    for (const std::string& folder : mFolders) {
        if (!fs::is_directory(folder, error))
            continue;
        mExisting.insert(folder);
        for (const auto& entry : fs::directory_iterator(folder, error))
            mExisting.insert(entry.path().string());
    }
}

CreatedFilesGuard::~CreatedFilesGuard()
{
    if (!mDiscard)
        return;
    std::error_code error;
    for (const std::string& file : mFiles)
        if (mExisting.count(file) == 0)
            fs::remove(file, error);
    for (const std::string& folder : mFolders) {
        std::vector<fs::path> created;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (mExisting.count(entry.path().string()) == 0 && entry.is_regular_file(error))
                created.push_back(entry.path());
        for (const fs::path& path : created)
            fs::remove(path, error);
        if (mExisting.count(folder) == 0 && fs::is_empty(folder, error))
            fs::remove(folder, error);
    }
}

} // namespace Ondrel::JuceOndrelLib
