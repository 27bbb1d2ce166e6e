#include "UserPresets/LegacyArchiveExtractor.h"

#include "log/CLog.h"
#include "files/FileReplacement.h"
#include "Json/StoredPath.h"
#include "files/BoundedFileStream.h"
#include "UserPresets/ZipDirectoryReader.h"

#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipLocalFileHeader.h>
#include <Poco/Zip/ZipStream.h>

#include <array>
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
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        return {};
    const fs::path relative(name);
    if (relative.is_absolute())
        return {};
    for (const auto& part : relative)
        if (part == "..")
            return {};
    const fs::path target = fs::path(folder) / relative;
    return IsPathBelow(target.string(), folder) ? target : fs::path();
}

} // namespace

LegacyArchiveExtractor::LegacyArchiveExtractor(uintmax_t maxBytes, size_t maxEntries,
                                               const std::atomic<bool>* cancel)
    : mMaxBytes(maxBytes), mMaxEntries(maxEntries), mCancel(cancel)
{
}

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
    const Poco::Zip::ZipArchive archive = ZipDirectoryReader::Read(stream, mMaxEntries);
    size_t entries = 0;
    uintmax_t total = 0;
    std::array<char, 64 * 1024> buffer{};
    for (auto entry = archive.headerBegin(); entry != archive.headerEnd(); ++entry) {
        throwIfCancelled();
        if (++entries > mMaxEntries)
            throw std::runtime_error("archive holds too many entries");
        const Poco::Zip::ZipLocalFileHeader& header = entry->second;
        const fs::path target = Destination(folder, header.getFileName());
        if (target.empty()) {
            LogRefusedEntry(header.getFileName(), "its name leaves the extraction folder");
            continue;
        }
        if (header.isDirectory()) {
            fs::create_directories(target);
            continue;
        }
        if (header.isEncrypted() || !header.hasSupportedCompressionMethod()) {
            LogRefusedEntry(header.getFileName(), "its compression is not supported");
            continue;
        }
        const uintmax_t declared = header.getUncompressedSize();
        fs::create_directories(target.parent_path());
        stream.clear();
        std::string out;
        Poco::Zip::ZipInputStream in(stream, header, true);
        uintmax_t written = 0;
        for (;;) {
            throwIfCancelled();
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto count = static_cast<uintmax_t>(in.gcount());
            if (count == 0)
                break;
            written += count;
            total += count;
            if (written > declared)
                throw std::runtime_error("entry " + header.getFileName() + " inflates beyond its declared size");
            if (total > mMaxBytes)
                throw std::runtime_error("archive inflates beyond " + std::to_string(mMaxBytes) + " bytes");
            out.append(buffer.data(), static_cast<size_t>(count));
        }
        // Written whole or not at all; a link at the entry's place is replaced, never followed.
        if (in.bad() || written != declared || !ReplaceFileContents(target.string(), out)) {
            LogRefusedEntry(header.getFileName(), "its data is damaged or cannot be written");
        }
    }
}

} // namespace Ondrel::JuceOndrelLib
