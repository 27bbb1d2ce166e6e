/*
 * Unpacks a zip archive into a folder in two passes over its directory. The first pass compares
 * the declared sizes with the limits and throws before anything is written; the second resolves
 * each entry's target and writes it. A bad name, an unsupported compression or damaged data costs
 * that one entry and a log line, while a broken limit or a cancellation ends the whole extraction
 * with an exception. Files written up to then stay for the caller to remove.
 */
#include "UserPresets/LegacyArchiveExtractor.h"

#include "log/CLog.h"
#include "files/FileReplacement.h"
#include "Json/StoredPath.h"
#include "files/BoundedFileStream.h"
#include "UserPresets/ZipDirectoryReader.h"

#include <filesystem>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

void LogRefusedEntry(const std::string& name, const std::string& reason)
{
    OLOG("init", CLog::kWarning,
         " [ImportLegacyPXN::UnzipAndRenameProject] Entry not extracted: " + name + " " + reason);
}

// Where an entry lands inside the folder; empty when its name would leave it.
fs::path Destination(const std::string& folder, const std::string& name)
{
    // A backslash separates folders on Windows but is an ordinary character elsewhere, so such
    // names are refused on every platform. A null character would end the path early in system
    // calls.
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        return {};
    const fs::path relative(name);
    if (relative.is_absolute())
        return {};
    // Any ".." part is refused, even in "a/../b", which would stay inside the folder.
    for (const auto& part : relative)
        if (part == "..")
            return {};
    const fs::path target = fs::path(folder) / relative;
    return IsPathBelow(target.string(), folder) ? target : fs::path();
}

} // namespace

LegacyArchiveExtractor::LegacyArchiveExtractor(uintmax_t maxBytes, size_t maxEntries,
                                               const std::atomic<bool>* cancel, uintmax_t maxEntryBytes)
    : mMaxBytes(maxBytes), mMaxEntries(maxEntries), mMaxEntryBytes(maxEntryBytes == 0 ? maxBytes : maxEntryBytes),
      mCancel(cancel)
{
}

// Reports cancellation as an exception so that it also gets out of the block reads inside
// Contents.
void LegacyArchiveExtractor::throwIfCancelled() const
{
    if (mCancel != nullptr && mCancel->load())
        throw std::runtime_error("the extraction was cancelled");
}

void LegacyArchiveExtractor::Extract(const std::string& archivePath, const std::string& folder) const
{
    // Compressed, an archive is no larger than what it may give.
    BoundedFileStream stream(archivePath, mMaxBytes);
    if (stream.GetStatus() != BoundedFile::Status::kRead)
        throw std::runtime_error("archive not read: " + stream.Refusal());
    const ZipDirectoryReader archive(stream, mMaxEntries);
    uintmax_t declared = 0;
    for (const ZipDirectoryReader::Entry& entry : archive.Entries()) {
        // Refused or unsupported entries count here too, since this pass looks at sizes and not at
        // names.
        if (entry.uncompressedSize > mMaxEntryBytes)
            throw std::runtime_error("the entry " + entry.name + " holds " + std::to_string(entry.uncompressedSize) +
                                     " bytes, more than the " + std::to_string(mMaxEntryBytes) +
                                     " bytes an entry may hold");
        declared += entry.uncompressedSize;
    }
    if (declared > mMaxBytes)
        throw std::runtime_error("the archive's entries hold " + std::to_string(declared) + " bytes, more than the " +
                                 std::to_string(mMaxBytes) + " bytes it may give");
    uintmax_t total = 0;
    for (const ZipDirectoryReader::Entry& entry : archive.Entries()) {
        throwIfCancelled();
        const fs::path target = Destination(folder, entry.name);
        // The empty path is Destination's refusal, and the remaining entries are still extracted.
        if (target.empty()) {
            LogRefusedEntry(entry.name, "its name leaves the extraction folder");
            continue;
        }
        if (entry.IsDirectory()) {
            fs::create_directories(target);
            continue;
        }
        if (!ZipDirectoryReader::CanExtract(entry)) {
            LogRefusedEntry(entry.name, "its compression is not supported");
            continue;
        }
        total += entry.uncompressedSize;
        if (total > mMaxBytes)
            throw std::runtime_error("archive inflates beyond " + std::to_string(mMaxBytes) + " bytes");
        // An archive need not list its folders as entries, so the parents are created for each
        // file.
        fs::create_directories(target.parent_path());
        // The entry is held in memory in full before it is written; the first pass has capped its
        // declared size at mMaxEntryBytes.
        const std::optional<std::string> contents = archive.Contents(entry, [this] { throwIfCancelled(); });
        // Written whole or not at all; a link at the entry's place is replaced, never followed.
        if (!contents || !ReplaceFileContents(target.string(), *contents, nullptr, Durability::kScratch))
            LogRefusedEntry(entry.name, "its data is damaged or cannot be written");
    }
}

} // namespace Ondrel::JuceOndrelLib
