#pragma once

#include "ZipCentralDirectory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// An archive from outside, read only as its central directory says, once its records were checked
// against the file itself (ZipLayoutCheck): a local entry the directory does not list is never
// read, no size is taken that the file does not back, and no entry inflates past the size its
// record declares. The constructor throws (std::exception) when the archive is refused; the stream
// must outlive the reader.
class ZipDirectoryReader {
public:
    using Entry = ZipCentralDirectory::Entry;

    ZipDirectoryReader(std::istream& stream, std::size_t maxEntries);

    const std::vector<Entry>& Entries() const { return mEntries; }
    // Stored or deflated, not encrypted.
    static bool CanExtract(const Entry& entry);
    // The entry's contents, of exactly its declared size with its checksum; nullopt when its data is
    // damaged. Throws std::runtime_error when it inflates past its declared size. `eachBlock`, when
    // given, is called before each block is inflated (it may throw to stop).
    std::optional<std::string> Contents(const Entry& entry, const std::function<void()>& eachBlock = {}) const;

private:
    std::istream& mStream;
    std::vector<Entry> mEntries;
};

} // namespace Ondrel::JuceOndrelLib
