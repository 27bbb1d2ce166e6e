#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The zip archive of one playlist folder (".oplst"): every file deflated at
// the highest level under one top folder, each sub-folder with its own
// directory entry and none for the top folder itself.
class PlaylistArchive {
public:
    // Writes the folder's content under `rootName` into a temporary file
    // beside `archivePath` and renames it over `archivePath` only once the
    // archive is complete: a failure leaves an earlier archive as it was.
    // Hidden files (a write's temporary file) stay out.
    // Throws (the zip library's exception or std::runtime_error) on failure.
    static void Write(const std::string& folder, const std::string& archivePath, const std::string& rootName);
    struct Entry {
        std::string name;
        bool directory = false;
        bool deflated = false;
    };
    // The largest playlist archive read, in the console's import too: far above what a real
    // playlist needs (every factory preset in one playlist makes an archive of about 64 KB, 2 KB
    // a preset: this bound holds more presets than an import takes).
    static constexpr std::uintmax_t kMaxArchiveBytes = std::uintmax_t{64} << 20;
    // Why the file at archivePath is not read as a playlist archive, naming it (its size when it is
    // too large); empty when it is a regular file within kMaxArchiveBytes. Looks at it only.
    static std::string Refusal(const std::string& archivePath);
    // The entries in name order; throws when the archive cannot be read, is no regular file within
    // kMaxArchiveBytes, holds more than `maxEntries` or a record its file does not back.
    static std::vector<Entry> ListEntries(const std::string& archivePath, size_t maxEntries);
    // One entry's contents, read from the archive without extracting it; throws as ListEntries does,
    // and when the entry is missing, damaged or larger than maxBytes.
    static std::string ReadEntry(const std::string& archivePath, const std::string& name, size_t maxEntries,
                                 std::uintmax_t maxBytes);
};

} // namespace Ondrel::JuceOndrelLib
