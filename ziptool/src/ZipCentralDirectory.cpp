#include "ZipCentralDirectory.h"

#include "ZipByteReader.h"
#include "ZipError.h"
#include "ZipLayoutCheck.h"
#include "ZipRecords.h"

#include <algorithm>
#include <set>

namespace {

using namespace ZipRecords;

constexpr std::uint64_t kEndRecordBytes = 22;
constexpr std::uint64_t kLargestComment = 0xFFFF;

// The last end record whose comment reaches exactly to the file's end; the tail that may hold it
// is read once.
std::uint64_t FindEndRecord(ZipByteReader& in)
{
    if (in.Length() < kEndRecordBytes)
        ThrowZipError("incorrect file format, the file is too short for a zip archive");
    const std::uint64_t lowest = in.Length() - kEndRecordBytes - std::min(kLargestComment, in.Length() - kEndRecordBytes);
    in.Seek(lowest);
    const std::string tail = in.Bytes(in.Remaining());
    const auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(tail[at])); };
    for (std::size_t at = tail.size() - kEndRecordBytes;; --at) {
        const std::uint32_t signature = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
        const std::uint64_t comment = byte(at + 20) | byte(at + 21) << 8;
        if (signature == kEndOfCentral && at + kEndRecordBytes + comment == tail.size())
            return lowest + at;
        if (at == 0)
            break;
    }
    ThrowZipError("incorrect file format, the archive has no end of central directory record");
}

ZipCentralDirectory::Entry CentralRecord(ZipByteReader& in, std::uint64_t directoryEnd)
{
    if (in.Remaining() < 4 || in.U32() != kCentralHeader)
        ThrowZipError("incorrect file format, a central directory record is missing");
    ZipCentralDirectory::Entry entry;
    in.Skip(4); // versions
    entry.flags = in.U16();
    entry.method = in.U16();
    in.Skip(4); // time and date
    entry.crc32 = in.U32();
    const std::uint32_t compressed = in.U32();
    const std::uint32_t uncompressed = in.U32();
    const std::uint16_t nameLength = in.U16();
    const std::uint16_t extraLength = in.U16();
    const std::uint16_t commentLength = in.U16();
    in.Skip(8); // disk, attributes
    const std::uint32_t offset = in.U32();
    if (compressed == kZip64Marker || uncompressed == kZip64Marker || offset == kZip64Marker)
        ThrowZipError("incorrect file format, an entry has a zip64 size or offset");
    entry.name = in.Bytes(nameLength);
    in.Skip(std::uint64_t{extraLength} + commentLength);
    if (in.Position() > directoryEnd)
        ThrowZipError("incorrect file format, a central directory record runs past the directory");
    entry.compressedSize = compressed;
    entry.uncompressedSize = uncompressed;
    entry.localHeaderOffset = offset;
    return entry;
}

// Checks the entry's local header against its record and sets where its data starts.
void CheckLocalHeader(ZipByteReader& in, ZipCentralDirectory::Entry& entry)
{
    in.Seek(entry.localHeaderOffset);
    if (in.U32() != kLocalHeader)
        ThrowZipError("incorrect file format, the directory points " + entry.name + " at no local header");
    in.Skip(2);
    const std::uint16_t flags = in.U16();
    const std::uint16_t method = in.U16();
    in.Skip(4);
    const std::uint32_t crc = in.U32();
    const std::uint32_t compressed = in.U32();
    const std::uint32_t uncompressed = in.U32();
    const std::uint16_t nameLength = in.U16();
    const std::uint16_t extraLength = in.U16();
    const std::string name = in.Bytes(nameLength);
    in.Skip(extraLength);
    const bool deferred = (flags & kDataDescriptorFlag) != 0;
    if (name != entry.name || method != entry.method ||
        (!deferred && (crc != entry.crc32 || compressed != entry.compressedSize ||
                       uncompressed != entry.uncompressedSize)))
        ThrowZipError("incorrect file format, the local header of " + entry.name + " disagrees with the directory");
    entry.dataOffset = in.Position();
}

} // namespace

std::vector<ZipCentralDirectory::Entry> ZipCentralDirectory::Read(std::istream& stream, std::size_t maxEntries)
{
    ZipByteReader in(stream.rdbuf());
    const std::uint64_t end = FindEndRecord(in);
    in.Seek(end + 4);
    const std::uint16_t disk = in.U16();
    const std::uint16_t directoryDisk = in.U16();
    const std::uint16_t onDisk = in.U16();
    const std::uint16_t total = in.U16();
    const std::uint32_t size = in.U32();
    const std::uint32_t offset = in.U32();
    if (disk != 0 || directoryDisk != 0 || onDisk != total)
        ThrowZipError("incorrect file format, archives over several disks are not read");
    if (total > maxEntries)
        ThrowZipError("incorrect file format, the archive holds more than " + std::to_string(maxEntries) + " entries");
    if (std::uint64_t{offset} + size > end)
        ThrowZipError("incorrect file format, the central directory lies outside the file");

    std::vector<Entry> entries;
    entries.reserve(total);
    in.Seek(offset);
    std::set<std::string> names;
    for (std::uint16_t i = 0; i < total; ++i) {
        Entry entry = CentralRecord(in, std::uint64_t{offset} + size);
        if (!ZipLayoutCheck::IsAcceptableName(entry.name))
            ThrowZipError("incorrect file format, an entry has an empty name or one with control characters");
        if (!names.insert(entry.name).second)
            ThrowZipError("incorrect file format, the directory names " + entry.name + " twice");
        entries.push_back(std::move(entry));
    }

    // In file order, each entry's header and data end before the next one and before the directory.
    std::vector<Entry*> byOffset;
    byOffset.reserve(entries.size());
    for (Entry& entry : entries)
        byOffset.push_back(&entry);
    std::sort(byOffset.begin(), byOffset.end(),
              [](const Entry* a, const Entry* b) { return a->localHeaderOffset < b->localHeaderOffset; });
    std::uint64_t previousEnd = 0;
    for (Entry* entry : byOffset) {
        if (entry->localHeaderOffset < previousEnd)
            ThrowZipError("incorrect file format, the entry " + entry->name + " overlaps the one before it");
        CheckLocalHeader(in, *entry);
        previousEnd = entry->dataOffset + entry->compressedSize;
        if (previousEnd > offset)
            ThrowZipError("incorrect file format, the data of " + entry->name + " runs into the directory");
    }
    return entries;
}

std::string ZipCentralDirectory::StoredBytes(std::istream& stream, const Entry& entry)
{
    ZipByteReader in(stream.rdbuf());
    in.Seek(entry.dataOffset);
    return in.Bytes(entry.compressedSize);
}
