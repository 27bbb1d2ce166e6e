#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// Extracts an older project archive (zip, stored or deflated) into a folder.
// The archive comes from outside: entries whose name would leave the folder
// are left out (logged), and the bytes actually inflated are counted, never
// the sizes the archive declares. Extraction stops with an error when an
// entry inflates beyond its declared size or the archive beyond maxBytes;
// whatever was written is then removed with the folder.
class LegacyArchiveExtractor {
public:
    // `cancel`, when given, is looked at before each entry and each block
    // read: once set, the extraction stops with an error.
    LegacyArchiveExtractor(uintmax_t maxBytes, size_t maxEntries, const std::atomic<bool>* cancel = nullptr);

    // Throws std::runtime_error (or the zip library's exception for an
    // archive it cannot read) when the archive is refused.
    void Extract(const std::string& archivePath, const std::string& folder) const;

private:
    void throwIfCancelled() const;

    uintmax_t mMaxBytes;
    size_t mMaxEntries;
    const std::atomic<bool>* mCancel;
};

} // namespace Ondrel::JuceOndrelLib
