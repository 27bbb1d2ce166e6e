#include "ZipFile.h"

#include "log/CLog.h"
#include "ZipByteReader.h"
#include "ZipError.h"
#include "ZipLayoutCheck.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>
#include <string_view>

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndOfCentralSignature = 0x06054b50;
constexpr uint64_t kLocalHeaderSize = 30;
constexpr uint64_t kCentralHeaderSize = 46;
constexpr uint64_t kMaxOffset = std::numeric_limits<uint32_t>::max();
constexpr size_t kMaxEntries = std::numeric_limits<uint16_t>::max();

void Put16(std::ostream& out, uint16_t value)
{
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ostream& out, uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff),
                           static_cast<char>((value >> 16) & 0xff), static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

void PutLength16(std::ostream& out, const std::string& text)
{
    Put16(out, static_cast<uint16_t>(text.size()));
}

// Every byte of the stream, or nothing when it cannot be read.
bool ReadWholeStream(std::istream& stream, std::string& bytes)
{
    // A second stream on the same buffer leaves the caller's stream state alone.
    std::istream in(stream.rdbuf());
    if (stream.rdbuf() == nullptr)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.clear();
    if (size >= 0 && in.seekg(0, std::ios::beg)) {
        if (static_cast<uint64_t>(size) > kMaxOffset)
            return false;
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
        return true;
    }
    // Not seekable (a pipe): read what it delivers.
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void SetDosTimeAndDate(ZipFile::DirectoryEntry& entry)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    entry.modificationTime = static_cast<uint16_t>(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
    entry.modificationDate =
        static_cast<uint16_t>((local.tm_year + 1900 - 1980) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
}

std::string MismatchMessage(const ZipFile::DirectoryEntry& local, const ZipFile::DirectoryEntry& directory)
{
    std::string message = "incorrect local header always <local value>[<directory value>]\n" + std::string(284, ' ') +
                          "crc32, compressedsize, uncompressed, compressmethod, filename \n";
    auto line = [&message](const std::string& localValue, const std::string& directoryValue) {
        message += localValue + "[" + directoryValue + "]\n";
    };
    line(std::to_string(local.crc32), std::to_string(directory.crc32));
    line(std::to_string(local.compressedSize), std::to_string(directory.compressedSize));
    line(std::to_string(local.uncompressedSize), std::to_string(directory.uncompressedSize));
    line(std::to_string(static_cast<int16_t>(local.compressionMethod)),
         std::to_string(static_cast<int16_t>(directory.compressionMethod)));
    line(local.fileName, directory.fileName);
    return message;
}

// The fields that local and central headers share, from versionNeeded to uncompressedSize.
void ReadStoredFileFields(ZipByteReader& in, ZipFile::DirectoryEntry& entry)
{
    entry.versionNeeded = in.U16();
    entry.generalPurposeFlags = in.U16();
    entry.compressionMethod = in.U16();
    entry.modificationTime = in.U16();
    entry.modificationDate = in.U16();
    entry.crc32 = in.U32();
    entry.compressedSize = in.U32();
    entry.uncompressedSize = in.U32();
}

void WriteStoredFileFields(std::ostream& out, const ZipFile::DirectoryEntry& entry)
{
    Put16(out, entry.versionNeeded);
    Put16(out, entry.generalPurposeFlags);
    Put16(out, entry.compressionMethod);
    Put16(out, entry.modificationTime);
    Put16(out, entry.modificationDate);
    Put32(out, entry.crc32);
    Put32(out, entry.compressedSize);
    Put32(out, entry.uncompressedSize);
}

ZipFile::DirectoryEntry ReadCentralHeader(ZipByteReader& in)
{
    ZipFile::DirectoryEntry entry;
    entry.versionMadeBy = in.U16();
    ReadStoredFileFields(in, entry);
    const uint16_t nameLength = in.U16();
    const uint16_t extraLength = in.U16();
    const uint16_t commentLength = in.U16();
    entry.diskNumberStart = in.U16();
    entry.internalAttributes = in.U16();
    entry.externalAttributes = in.U32();
    entry.localHeaderOffset = in.U32();
    entry.fileName = in.Bytes(nameLength);
    entry.extraField = in.Bytes(extraLength);
    entry.fileComment = in.Bytes(commentLength);
    return entry;
}

// The local header that follows its signature: the fields that must match the directory.
ZipFile::DirectoryEntry ReadLocalHeader(ZipByteReader& in)
{
    ZipFile::DirectoryEntry local;
    ReadStoredFileFields(in, local);
    const uint16_t nameLength = in.U16();
    const uint16_t extraLength = in.U16();
    local.fileName = in.Bytes(nameLength);
    local.extraField = in.Bytes(extraLength);
    return local;
}

bool SameStoredFile(const ZipFile::DirectoryEntry& a, const ZipFile::DirectoryEntry& b)
{
    return a.crc32 == b.crc32 && a.compressedSize == b.compressedSize && a.uncompressedSize == b.uncompressedSize &&
           a.compressionMethod == b.compressionMethod && a.fileName == b.fileName;
}

} // namespace

uint32_t ZipFile::Crc32(const std::string& bytes)
{
    static std::array<uint32_t, 256> table;
    static std::once_flag built;
    std::call_once(built, [] {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    });
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool ZipFile::AddFile(const std::string& fileName, std::istream& contents)
{
    if (mDatas.count(fileName) != 0) {
        CLog::LogWarning("common", "This file " + fileName + " is already in the ZipFile");
        return false;
    }
    // Where the new local header will stand: past every file already held.
    uint64_t localHeaderOffset = 0;
    for (const DirectoryEntry& entry : mDirectories) {
        const auto found = mDatas.find(entry.fileName);
        if (found == mDatas.end()) {
            CLog::LogWarning("common", "This file " + entry.fileName +
                                           " is in the directories entry but not in the data map");
            return false;
        }
        localHeaderOffset += kLocalHeaderSize + entry.fileName.size() + found->second.size();
    }
    std::string bytes;
    const bool readable = ReadWholeStream(contents, bytes);
    if (!readable || fileName.size() > std::numeric_limits<uint16_t>::max() || mDirectories.size() >= kMaxEntries ||
        localHeaderOffset + kLocalHeaderSize + fileName.size() + bytes.size() > kMaxOffset) {
        CLog::LogWarning("common", "This file " + fileName + " does not fit in the ZipFile");
        return false;
    }

    DirectoryEntry entry;
    entry.compressedSize = static_cast<uint32_t>(bytes.size());
    entry.uncompressedSize = entry.compressedSize;
    SetDosTimeAndDate(entry);
    entry.crc32 = Crc32(bytes);
    entry.fileName = fileName;
    entry.localHeaderOffset = static_cast<uint32_t>(localHeaderOffset);
    mDatas.emplace(fileName, std::move(bytes));
    mDirectories.push_back(std::move(entry));
    return true;
}

std::ostream& ZipFile::Write(std::ostream& stream) const
{
    const std::streamoff startPosition = stream.tellp();
    uint64_t written = startPosition > 0 ? static_cast<uint64_t>(startPosition) : 0;

    // Offsets are where this write puts each header: those of an archive
    // read earlier may count local extra fields that are not written again.
    std::vector<uint32_t> offsets;
    offsets.reserve(mDirectories.size());
    for (const DirectoryEntry& entry : mDirectories) {
        if (written > kMaxOffset)
            ThrowZipError("ZipFile is too large for the format");
        offsets.push_back(static_cast<uint32_t>(written));
        Put32(stream, kLocalHeaderSignature);
        WriteStoredFileFields(stream, entry);
        PutLength16(stream, entry.fileName);
        Put16(stream, 0);
        stream << entry.fileName;
        const auto found = mDatas.find(entry.fileName);
        if (found == mDatas.end())
            ThrowZipError("ZipFile is corrupted, a directory entry does not exist in datas");
        stream.write(found->second.data(), static_cast<std::streamsize>(found->second.size()));
        written += kLocalHeaderSize + entry.fileName.size() + found->second.size();
    }

    const uint64_t start = written;
    for (size_t i = 0; i < mDirectories.size(); ++i) {
        const DirectoryEntry& entry = mDirectories[i];
        Put32(stream, kCentralHeaderSignature);
        Put16(stream, entry.versionMadeBy);
        WriteStoredFileFields(stream, entry);
        PutLength16(stream, entry.fileName);
        PutLength16(stream, entry.extraField);
        PutLength16(stream, entry.fileComment);
        Put16(stream, entry.diskNumberStart);
        Put16(stream, entry.internalAttributes);
        Put32(stream, entry.externalAttributes);
        Put32(stream, offsets[i]);
        stream << entry.fileName << entry.extraField << entry.fileComment;
        written += kCentralHeaderSize + entry.fileName.size() + entry.extraField.size() + entry.fileComment.size();
    }
    const uint64_t end = written;

    Put32(stream, kEndOfCentralSignature);
    Put16(stream, 0);
    Put16(stream, 0);
    Put16(stream, static_cast<uint16_t>(mDirectories.size()));
    Put16(stream, static_cast<uint16_t>(mDirectories.size()));
    Put32(stream, static_cast<uint32_t>(end - start));
    Put32(stream, static_cast<uint32_t>(start));
    Put16(stream, 0);
    return stream;
}

std::vector<ZipFile::DirectoryEntry> ZipFile::readDirectory(ZipByteReader& in, const ReadLimits& limits)
{
    // The end record at the very end (an archive without a comment) tells the count at once: an
    // absurd one is refused before any record is walked.
    if (in.Length() >= 22) {
        in.Seek(in.Length() - 22);
        if (in.U32() == kEndOfCentralSignature) {
            in.Skip(6);
            const uint16_t claimed = in.U16();
            if (claimed > limits.maxEntries)
                ThrowZipError("the archive lists " + std::to_string(claimed) + " entries, more than the " +
                              std::to_string(limits.maxEntries) + " entries it may hold");
            if (uint64_t{claimed} * (kLocalHeaderSize + kCentralHeaderSize) + 22 > in.Length())
                ThrowZipError("the archive claims " + std::to_string(claimed) + " entries, more than its " +
                              std::to_string(in.Length()) + " bytes can hold");
        }
    }
    in.Seek(0);
    if (in.Remaining() < 4 || in.U32() != kLocalHeaderSignature)
        return {};

    // Walk the local records to find where the central directory starts. Each
    // step moves forward by at least a header, and every skip is bounded by
    // the stream, so a truncated or looping archive ends in an error.
    uint32_t signature = kLocalHeaderSignature;
    uint64_t record = 0;
    size_t walked = 0;
    while (signature == kLocalHeaderSignature) {
        if (++walked > limits.maxEntries)
            ThrowZipError("the archive holds more than the " + std::to_string(limits.maxEntries) +
                          " entries it may hold");
        in.Seek(record + 18);
        const uint32_t compressedSize = in.U32();
        in.Skip(4);
        const uint16_t nameLength = in.U16();
        const uint16_t extraLength = in.U16();
        in.Skip(uint64_t{nameLength} + extraLength + compressedSize);
        record = in.Position();
        signature = in.U32();
    }
    const uint64_t centralStart = record;

    while (signature == kCentralHeaderSignature) {
        in.Skip(24);
        const uint16_t nameLength = in.U16();
        const uint16_t extraLength = in.U16();
        const uint16_t commentLength = in.U16();
        in.Skip(12 + uint64_t{nameLength} + extraLength + commentLength);
        signature = in.U32();
    }
    if (signature != kEndOfCentralSignature)
        ThrowZipError("incorrect file format, signature of end dir central in zip file is " + std::to_string(signature));

    const uint16_t diskNumber = in.U16();
    const uint16_t centralDisk = in.U16();
    if (diskNumber != 0 || centralDisk != 0)
        ThrowZipError("We dont support more than one disk, this disk id is " + std::to_string(diskNumber) +
                      "the central dir records start on disk " + std::to_string(centralDisk));
    const uint16_t entriesOnDisk = in.U16();
    const uint16_t totalEntries = in.U16();
    if (entriesOnDisk != totalEntries)
        ThrowZipError("We dont support more than one disk, this disk id is ");
    if (entriesOnDisk > limits.maxEntries)
        ThrowZipError("the archive lists " + std::to_string(entriesOnDisk) + " entries, more than the " +
                      std::to_string(limits.maxEntries) + " entries it may hold");
    in.U32(); // central directory size: the walk above measured it
    const uint32_t centralOffset = in.U32();
    if (centralOffset != centralStart)
        CLog::LogError("common", "the position of the central directory computed by parsing the file and the one "
                                 "using the end central dir are different");

    std::vector<DirectoryEntry> directories;
    in.Seek(centralStart);
    for (uint16_t i = 0; i < entriesOnDisk; ++i) {
        signature = in.U32();
        if (signature != kCentralHeaderSignature)
            ThrowZipError("incorrect file format, signature of dir central in zip file is " + std::to_string(signature));
        directories.push_back(ReadCentralHeader(in));
    }

    // Each file is read once: a name listed twice, or two records sharing
    // bytes, would make the work grow with records times size.
    std::set<std::string_view> names;
    for (const DirectoryEntry& entry : directories) {
        if (!ZipLayoutCheck::IsAcceptableName(entry.fileName))
            ThrowZipError("incorrect file format, an entry has an empty name or one with control characters");
        if (!names.insert(entry.fileName).second)
            ThrowZipError("incorrect file format, the central directory names " + entry.fileName + " twice");
        if (entry.compressedSize > limits.maxEntryBytes)
            ThrowZipError("the entry " + entry.fileName + " holds " + std::to_string(entry.compressedSize) +
                          " bytes, more than the " + std::to_string(limits.maxEntryBytes) +
                          " bytes an entry may hold");
    }
    return directories;
}

void ZipFile::forEachContents(ZipByteReader& in, const std::vector<DirectoryEntry>& directories, const EntryHandler& each)
{
    std::vector<const DirectoryEntry*> byOffset;
    byOffset.reserve(directories.size());
    for (const DirectoryEntry& entry : directories)
        byOffset.push_back(&entry);
    std::stable_sort(byOffset.begin(), byOffset.end(), [](const DirectoryEntry* a, const DirectoryEntry* b) {
        return a->localHeaderOffset < b->localHeaderOffset;
    });
    // Every local header is checked before the first contents are handed over.
    uint64_t previousEnd = 0;
    std::vector<uint64_t> dataStarts;
    dataStarts.reserve(byOffset.size());
    for (const DirectoryEntry* entry : byOffset) {
        if (entry->localHeaderOffset < previousEnd)
            ThrowZipError("incorrect file format, the file " + entry->fileName + " overlaps the one before it");
        in.Seek(entry->localHeaderOffset);
        if (const uint32_t signature = in.U32(); signature != kLocalHeaderSignature)
            ThrowZipError("incorrect file format, signature of local header in zip file is " +
                          std::to_string(signature));
        const DirectoryEntry local = ReadLocalHeader(in);
        if (!SameStoredFile(local, *entry))
            ThrowZipError(MismatchMessage(local, *entry));
        dataStarts.push_back(in.Position());
        in.Skip(local.compressedSize);
        previousEnd = in.Position();
    }
    for (size_t i = 0; i < byOffset.size(); ++i) {
        in.Seek(dataStarts[i]);
        each(*byOffset[i], in.Bytes(byOffset[i]->compressedSize));
    }
}

void ZipFile::ReadEach(std::istream& stream, const ReadLimits& limits, const EntryHandler& each)
{
    ZipByteReader in(stream.rdbuf());
    const std::vector<DirectoryEntry> directories = readDirectory(in, limits);
    if (directories.empty())
        CLog::LogWarning("common", "there is no data in this zip, or it is corrupted");
    forEachContents(in, directories, each);
}

ZipFile& ZipFile::Read(std::istream& stream)
{
    ZipByteReader in(stream.rdbuf());
    mDirectories = readDirectory(in, ReadLimits{});
    if (mDirectories.empty())
        CLog::LogWarning("common", "there is no data in this zip, or it is corrupted");
    forEachContents(in, mDirectories, [this](const DirectoryEntry& entry, std::string contents) {
        mDatas.emplace(entry.fileName, std::move(contents));
    });
    return *this;
}
