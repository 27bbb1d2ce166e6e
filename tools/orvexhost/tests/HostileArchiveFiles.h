#pragma once

// Hostile bank and playlist archives as files, built record by record: a sparse archive whose one
// stored entry fills it, many empty entries, and an end record that claims more entries than the
// archive holds. The archive tests and the import benchmarks share them.
#include "../../../ziptool/tests/StoredArchive.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace HostileArchives {

// One stored entry of zeros (a hole in the file, so no disk space is used) that makes the archive
// `totalBytes` long; its records agree with each other.
inline void WriteSparseArchive(const std::filesystem::path& path, std::uint64_t totalBytes, const std::string& name)
{
    using namespace ZipTesting;
    const std::uint64_t overhead = 30 + name.size() + 46 + name.size() + 22;
    const auto size = static_cast<std::uint32_t>(totalBytes - overhead);
    std::string local;
    Put32(local, 0x04034b50);
    Put16(local, 20);
    Put16(local, 0);
    Put16(local, 0);
    Put32(local, 0);
    Put32(local, 0);
    Put32(local, size);
    Put32(local, size);
    Put16(local, static_cast<std::uint16_t>(name.size()));
    Put16(local, 0);
    local += name;
    std::string tail;
    Put32(tail, 0x02014b50);
    Put16(tail, 20);
    Put16(tail, 20);
    Put16(tail, 0);
    Put16(tail, 0);
    Put32(tail, 0);
    Put32(tail, 0);
    Put32(tail, size);
    Put32(tail, size);
    Put16(tail, static_cast<std::uint16_t>(name.size()));
    for (int field = 0; field < 4; ++field)
        Put16(tail, 0);
    Put32(tail, 0);
    Put32(tail, 0);
    tail += name;
    Put32(tail, 0x06054b50);
    Put32(tail, 0);
    Put16(tail, 1);
    Put16(tail, 1);
    Put32(tail, static_cast<std::uint32_t>(46 + name.size()));
    Put32(tail, static_cast<std::uint32_t>(local.size() + size));
    Put16(tail, 0);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << local;
    file.seekp(static_cast<std::streamoff>(local.size() + size));
    file << tail;
}

// `count` empty stored entries named prefix + their number; `first`, when given, names the first.
inline std::string ManyEntries(std::size_t count, const std::string& prefix, const std::string& first = {})
{
    std::vector<ZipTesting::StoredEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        entries.emplace_back(i == 0 && !first.empty() ? first : prefix + std::to_string(i), "");
    return ZipTesting::Archive(entries);
}

// A few real entries under an end record that claims `claimed` of them.
inline std::string ClaimedEntries(std::uint16_t claimed, const std::string& prefix)
{
    std::string bytes = ManyEntries(3, prefix);
    const std::size_t end = bytes.size() - 22;
    for (const std::size_t field : {end + 8, end + 10}) {
        bytes[field] = static_cast<char>(claimed & 0xff);
        bytes[field + 1] = static_cast<char>(claimed >> 8);
    }
    return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace HostileArchives
