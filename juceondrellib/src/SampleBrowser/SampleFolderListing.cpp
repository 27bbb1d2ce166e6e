/*
 * Reads folders straight from disk on each call and keeps no cache; the one state is a counter of
 * calls. Both listings pass through ForEachEntry, which turns exceptions into a log line, and
 * differ only in the filter they hand to it. The two free-name functions first try the wanted name
 * and go to Numbered only when it is taken; they return a name and create nothing.
 */
#include "SampleBrowser/SampleFolderListing.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace Ondrel::JuceOndrelLib::SampleFolderListing {
namespace fs = std::filesystem;

namespace {

// Numbered names are tried up to here; a folder holding them all gives the last.
constexpr int kMaxCopyNumber = 100000;

std::size_t gFileSystemCalls = 0;

// Hands each entry of the folder to take; an error ends the walk with a log line.
void ForEachEntry(const std::string& folder, const std::function<void(const fs::directory_entry&)>& take)
{
    // Counts one per listing, however many entries the folder has.
    ++gFileSystemCalls;
    // Opening the folder and stepping to the next entry can both throw, so the whole loop is
    // covered. Entries already handed to take stay with the caller.
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            take(entry);
    } catch (const std::exception& error) {
        OLOG("sample", CLog::kError, "Cannot list the folder " + folder + ": " + error.what());
    }
}

std::string Numbered(const std::string& folder, const std::function<std::string(int)>& nameFor)
{
    std::error_code error;
    ++gFileSystemCalls;
    int k = 1;
    // With (1) and (2) taken the loop stops at 3. The bound is tested first, so the last number is
    // returned without being looked up.
    while (k < kMaxCopyNumber && fs::exists(fs::path(folder) / nameFor(k), error))
        ++k;
    return nameFor(k);
}

} // namespace

bool Exists(const std::string& path)
{
    ++gFileSystemCalls;
    std::error_code error;
    // A missing path may come back as not_found with or without error set, hence both tests. Links
    // are followed, so a link to nothing counts as absent.
    const fs::file_status status = fs::status(path, error);
    return !error && status.type() != fs::file_type::not_found;
}

std::size_t FileSystemCalls() { return gFileSystemCalls; }

std::vector<std::string> ExtensionsFromWildcard(const std::string& wildcard)
{
    std::vector<std::string> extensions;
    std::string piece;
    // The added ";" flushes the last piece: "*.wav;;*.AIF" gives .wav, skips the empty piece and
    // ends with .aif.
    for (const char c : wildcard + ";") {
        if (c == '*')
            continue;
        if (c != ';') {
            // std::tolower is undefined for negative values, which a plain char can hold for
            // non-ASCII bytes, hence the cast.
            piece += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (!piece.empty())
            extensions.push_back(piece);
        piece.clear();
    }
    return extensions;
}

std::vector<std::string> SampleFiles(const std::string& folder, const std::vector<std::string>& extensions)
{
    std::vector<std::string> files;
    ForEachEntry(folder, [&](const fs::directory_entry& entry) {
        // With an error code an entry whose type cannot be read is just skipped; the throwing form
        // would end the whole listing.
        std::error_code error;
        if (!entry.is_regular_file(error))
            return;
        const std::string path = entry.path().string();
        // Only the file's side is lower-cased here, so the accepted extensions must be lower case
        // already.
        const std::string extension = DeclarativeUI::UIBuilderUtils::GetLowerCaseExtension(path);
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            files.push_back(path);
    });
    // directory_iterator gives entries in no specified order, so the rows would otherwise vary.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> Subfolders(const std::string& folder, const std::vector<std::string>& ignored)
{
    std::vector<std::string> names;
    ForEachEntry(folder, [&](const fs::directory_entry& entry) {
        std::error_code error;
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error) && std::find(ignored.begin(), ignored.end(), name) == ignored.end())
            names.push_back(name);
    });
    std::sort(names.begin(), names.end());
    return names;
}

std::string FreeFileName(const std::string& folder, const std::string& fileName)
{
    std::error_code error;
    ++gFileSystemCalls;
    if (!fs::exists(fs::path(folder) / fileName, error))
        return fileName;
    const fs::path name(fileName);
    // Only the last dot splits the name: "a.b.wav" becomes "a.b(1).wav".
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    return Numbered(folder, [&](int k) { return stem + "(" + std::to_string(k) + ")" + extension; });
}

std::string FreeFolderName(const std::string& folder, const std::string& name)
{
    std::error_code error;
    ++gFileSystemCalls;
    if (!fs::exists(fs::path(folder) / name, error))
        return name;
    // A folder name is not split at a dot, so "Kit.v2" becomes "Kit.v2(1)".
    return Numbered(folder, [&](int k) { return name + "(" + std::to_string(k) + ")"; });
}

} // namespace Ondrel::JuceOndrelLib::SampleFolderListing
