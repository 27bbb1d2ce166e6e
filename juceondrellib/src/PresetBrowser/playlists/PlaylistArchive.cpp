/*
 * Packs a playlist folder into a zip archive and reads such archives back. Write builds the zip in
 * memory, stores it in a temporary file beside the target, takes out the top folder's entry and
 * renames the result into place. ListEntries and ReadEntry share one path: Refusal looks at the
 * file, a bounded stream opens it, and a directory reader bounded by `maxEntries` lists what it
 * holds. Reading extracts nothing to disk, and failures leave as exceptions.
 */
#include "PlaylistArchive.h"

#include "files/FileReplacement.h"
#include "files/PathUtils.h"
#include "text/StringUtils.h"
#include "files/BoundedFile.h"
#include "files/BoundedFileStream.h"
#include "UserPresets/ZipDirectoryReader.h"
#include "ZipRecords.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/ZipManipulator.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// Removes the temporary archive unless it was renamed over the target.
struct TemporaryFile {
    fs::path path;
    bool kept = false;
    ~TemporaryFile()
    {
        // The overload with an error code does not throw for a failed removal, which matters in a
        // destructor that may run while another exception is under way.
        std::error_code error;
        if (!kept)
            fs::remove(path, error);
    }
};

} // namespace

void PlaylistArchive::Write(const std::string& folder, const std::string& archivePath, const std::string& rootName)
{
    // The temporary file takes the target's parent folder, so the final rename stays within one
    // folder and does not have to cross file systems.
    const fs::path target(archivePath);
    // Hidden, so that folder scans pass it over.
    TemporaryFile temporary{target.parent_path() /
                            ("." + target.filename().string() + "." + StringUtils::RandomHexString("%%%%%%%%") + ".tmp")};
    {
        std::ostringstream out(std::ios::out | std::ios::binary);
        Poco::Zip::Compress compress(out, true);
        // Name order, each folder before what it holds. Hidden files are no part of a playlist:
        // the temporary files of writes under way, a desktop's side files.
        std::vector<fs::path> paths;
        for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator();
             ++entry) {
            if (PathUtils::IsHiddenName(entry->path().filename().string())) {
                // Skipping the folder's own entry is not enough: what lies in it may have ordinary
                // names and would still be visited.
                if (entry->is_directory())
                    entry.disable_recursion_pending();
                continue;
            }
            paths.push_back(entry->path());
        }
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            // For the folder "/data/Set" and the root name "Set", the file "/data/Set/Song 1/a"
            // becomes "Set/Song 1/a", with forward slashes on each platform.
            const std::string name = rootName + "/" + fs::relative(path, folder).generic_string();
            if (fs::is_directory(fs::symlink_status(path)))
                compress.addDirectory(Poco::Path(name + "/", Poco::Path::PATH_UNIX), Poco::DateTime());
            else
                compress.addFile(Poco::Path(path.string()), Poco::Path(name, Poco::Path::PATH_UNIX),
                                 Poco::Zip::ZipCommon::CM_DEFLATE, Poco::Zip::ZipCommon::CL_MAXIMUM);
        }
        // Closing writes the zip's central directory, so it has to come before the stream's text
        // is taken.
        compress.close();
        std::string reason;
        // When the stream itself failed, the file is not attempted and `reason` stays empty.
        if (!out || !ReplaceFileContents(temporary.path.string(), out.str(), &reason))
            throw std::runtime_error("cannot write " + temporary.path.string() + ": " + reason);
    }
    // The zip library adds the top folder with its first entry: readers take
    // the archive's first entry for the top folder's name without it.
    Poco::Zip::ZipManipulator manipulator(temporary.path.string(), false);
    manipulator.deleteFile(rootName + "/");
    // The deletion takes effect with the commit, which rewrites the temporary archive; renaming
    // earlier would put the unfinished form in place.
    manipulator.commit();
    fs::rename(temporary.path, target);
    // Set after the rename: if that throws, the flag is still false and the temporary file is
    // removed.
    temporary.kept = true;
}

std::string PlaylistArchive::Refusal(const std::string& archivePath)
{
    const BoundedFile::Status status = BoundedFile::Check(archivePath, kMaxArchiveBytes);
    if (status == BoundedFile::Status::kRead)
        return {};
    std::error_code error;
    // The size serves the message alone. If it cannot be read, the general refusal text below is
    // used.
    const std::uintmax_t size = fs::file_size(archivePath, error);
    if (status == BoundedFile::Status::kTooLarge && !error)
        return archivePath + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxArchiveBytes) +
               " bytes a playlist archive may hold";
    return BoundedFile::Refusal(archivePath, status, kMaxArchiveBytes);
}

std::vector<PlaylistArchive::Entry> PlaylistArchive::ListEntries(const std::string& archivePath, size_t maxEntries)
{
    if (const std::string refusal = Refusal(archivePath); !refusal.empty())
        throw std::runtime_error("archive not read: " + refusal);
    BoundedFileStream stream(archivePath, kMaxArchiveBytes);
    // The file may have changed since Refusal looked at it, so the opened stream is asked again.
    if (stream.GetStatus() != BoundedFile::Status::kRead)
        throw std::runtime_error("archive not read: " + stream.Refusal());
    std::vector<Entry> names;
    const ZipDirectoryReader archive(stream, maxEntries);
    for (const ZipDirectoryReader::Entry& entry : archive.Entries())
        names.push_back({entry.name, entry.IsDirectory(), entry.method == ZipRecords::kDeflated});
    return names;
}

std::string PlaylistArchive::ReadEntry(const std::string& archivePath, const std::string& name, size_t maxEntries,
                                       std::uintmax_t maxBytes)
{
    if (const std::string refusal = Refusal(archivePath); !refusal.empty())
        throw std::runtime_error("archive not read: " + refusal);
    BoundedFileStream stream(archivePath, kMaxArchiveBytes);
    if (stream.GetStatus() != BoundedFile::Status::kRead)
        throw std::runtime_error("archive not read: " + stream.Refusal());
    const ZipDirectoryReader archive(stream, maxEntries);
    // The first entry of that name decides; later ones of the same name are not looked at.
    for (const ZipDirectoryReader::Entry& entry : archive.Entries()) {
        if (entry.name != name)
            continue;
        // The recorded size is compared before anything is decompressed, so an entry over the
        // limit costs no memory for its contents. Exactly `maxBytes` is still accepted.
        if (entry.uncompressedSize > maxBytes)
            throw std::runtime_error("the entry " + name + " holds " + std::to_string(entry.uncompressedSize) +
                                     " bytes, more than the " + std::to_string(maxBytes) + " bytes an entry may hold");
        if (!ZipDirectoryReader::CanExtract(entry))
            throw std::runtime_error("the entry " + name + " cannot be read: its compression is not supported");
        std::optional<std::string> contents = archive.Contents(entry);
        if (!contents)
            throw std::runtime_error("the entry " + name + " is damaged");
        // Returning the dereferenced optional without the move would copy the whole text.
        return std::move(*contents);
    }
    throw std::runtime_error("the archive holds no entry " + name);
}

} // namespace Ondrel::JuceOndrelLib
