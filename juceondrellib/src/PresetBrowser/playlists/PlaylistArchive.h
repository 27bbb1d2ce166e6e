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
    // Throws (the zip library's exception or std::runtime_error) on failure.
    static void Write(const std::string& folder, const std::string& archivePath, const std::string& rootName);
    struct Entry {
        std::string name;
        bool directory = false;
        bool deflated = false;
    };
    // The largest playlist archive read, as the console's import allows.
    static constexpr std::uintmax_t kMaxArchiveBytes = std::uintmax_t{1} << 30;
    // The entries in name order; throws when the archive cannot be read, is no
    // regular file within kMaxArchiveBytes or holds more than `maxEntries`.
    static std::vector<Entry> ListEntries(const std::string& archivePath, size_t maxEntries);
};

} // namespace Ondrel::JuceOndrelLib
