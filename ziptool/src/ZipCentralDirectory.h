#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// What a zip file from outside holds, as its central directory says: the end record found from the
// file's end, the directory it points at, and each entry's local header checked against its
// directory record. Bytes that no directory record names (an extra local entry, say) are never
// read. Read throws Ondrel::CException (through ThrowZipError) when the directory or a record
// declares more than the file holds, names more than maxEntries entries, an empty, odd or repeated
// name, an entry of zip64 size, or when a local header disagrees with its record (name, method,
// checksum, sizes unless the entry defers them to a data descriptor) or entries share bytes.
class ZipCentralDirectory {
public:
    struct Entry {
        std::string name;
        std::uint16_t flags = 0;
        std::uint16_t method = 0;
        std::uint32_t crc32 = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t uncompressedSize = 0;
        std::uint64_t localHeaderOffset = 0;
        std::uint64_t dataOffset = 0; // where the stored bytes start, after the local header

        bool IsDirectory() const { return !name.empty() && name.back() == '/'; }
        bool IsEncrypted() const { return (flags & 1u) != 0; }
    };

    // Entries in directory order.
    static std::vector<Entry> Read(std::istream& stream, std::size_t maxEntries);
    // The stored (maybe compressed) bytes of an entry that Read returned for the same stream.
    static std::string StoredBytes(std::istream& stream, const Entry& entry);
};
