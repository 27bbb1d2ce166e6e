#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// Extracts an archive (zip, stored or deflated) into a folder, reading only the
// entries its central directory lists. The archive comes from outside: entries
// whose name would leave the folder are left out (logged), an entry is written
// only when it inflates to exactly its declared size with its checksum, and
// extraction stops with an error when an entry would inflate beyond its
// declared size or the declared sizes add up to more than maxBytes; whatever
// was written is then removed with the folder. The declared sizes are checked
// before anything is written: an entry above maxEntryBytes, or entries that add
// up to more than maxBytes, refuse the archive at once. The folder is a scratch
// folder of the caller's: its files are not synced to the disk one by one.
class LegacyArchiveExtractor {
public:
    // `cancel`, when given, is looked at before each entry and each block
    // read: once set, the extraction stops with an error.
    LegacyArchiveExtractor(uintmax_t maxBytes, size_t maxEntries, const std::atomic<bool>* cancel = nullptr,
                           uintmax_t maxEntryBytes = 0);

    // Throws std::runtime_error (or Ondrel::CException for an archive whose
    // records are refused) when the archive is refused.
    void Extract(const std::string& archivePath, const std::string& folder) const;

private:
    void throwIfCancelled() const;

    uintmax_t mMaxBytes;
    size_t mMaxEntries;
    uintmax_t mMaxEntryBytes; // 0: up to mMaxBytes
    const std::atomic<bool>* mCancel;
};

} // namespace Ondrel::JuceOndrelLib
