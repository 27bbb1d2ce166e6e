#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// A small in-memory ZIP archive whose files are stored, never deflated.
// Preset export packs presets and bank images into one; preset import reads
// such a file back. Sizes and offsets are 32-bit (no ZIP64): an archive holds
// less than 4 GiB and fewer than 65536 files.
class ZipFile {
public:
    // One central directory record, fields in the order of the format.
    struct DirectoryEntry {
        uint16_t versionMadeBy = 0;
        uint16_t versionNeeded = 0;
        uint16_t generalPurposeFlags = 0;
        uint16_t compressionMethod = 0;
        uint16_t modificationTime = 0;
        uint16_t modificationDate = 0;
        uint32_t crc32 = 0;
        uint32_t compressedSize = 0;
        uint32_t uncompressedSize = 0;
        uint16_t diskNumberStart = 0;
        uint16_t internalAttributes = 0;
        uint32_t externalAttributes = 0;
        uint32_t localHeaderOffset = 0;
        std::string fileName;
        std::string extraField;
        std::string fileComment;
    };

    using DataMap = std::map<std::string, std::string>;

    // Reads the whole stream as the contents of a new file. False, with a
    // warning, when the name is already present, when the archive is
    // inconsistent, or when the file would not fit the 32-bit format; the
    // archive is then unchanged.
    bool AddFile(const std::string& fileName, std::istream& contents);

    // Writes the whole archive; throws Ondrel::CException when an entry has
    // no contents.
    std::ostream& Write(std::ostream& stream) const;

    // Fills an empty archive from the stream. Throws Ondrel::CException on a
    // malformed archive (what was read so far stays: discard the object).
    // Archives come from outside: nothing in them is trusted beyond the
    // stream's length. A directory naming a file twice, an entry without a
    // name or with control characters in it, or files sharing
    // bytes, is refused before any contents are read, so each byte of the
    // stream is read at most once.
    ZipFile& Read(std::istream& stream);

    // What an archive of a kind may hold: the most entries, the largest entry.
    struct ReadLimits {
        size_t maxEntries = 65535;
        uint64_t maxEntryBytes = 0xffffffffu;
    };
    using EntryHandler = std::function<void(const DirectoryEntry& entry, std::string contents)>;
    // Reads the archive as Read does, but hands each file's contents to `each` one at a time (in the
    // order they stand in the stream) and keeps none: one entry is in memory at a time. An end
    // record that claims more entries than the limits or the stream's length allow, and an entry
    // larger than the limit, are refused (thrown, with the reason) before any contents are read.
    static void ReadEach(std::istream& stream, const ReadLimits& limits, const EntryHandler& each);

    // File name -> contents, ordered by name.
    const DataMap& Datas() const { return mDatas; }
    // One entry per file, in the order added or read (the order written).
    const std::vector<DirectoryEntry>& Directories() const { return mDirectories; }

    // CRC-32 of the ZIP format (reflected 0xEDB88320, all-ones start, final complement).
    static uint32_t Crc32(const std::string& bytes);

private:
    // The directory's records, checked against each other and the limits; none of the contents read.
    static std::vector<DirectoryEntry> readDirectory(class ZipByteReader& in, const ReadLimits& limits);
    // Checks every local header, then hands over each file's contents in stream order.
    static void forEachContents(class ZipByteReader& in, const std::vector<DirectoryEntry>& directories,
                                const EntryHandler& each);

    DataMap mDatas;
    std::vector<DirectoryEntry> mDirectories;
};
