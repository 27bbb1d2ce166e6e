#pragma once
// Stored zip archives built by hand, record by record, for tests of the readers that meet archives
// from outside.
#include "LittleEndianBytes.h"
#include "ZipFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZipTesting {

constexpr std::uint32_t kOwnSize = 0xFFFFFFFEu;

struct StoredEntry {
    StoredEntry(std::string name, std::string data, bool descriptor = false, std::string localExtra = {},
                std::uint32_t localSize = kOwnSize)
        : name(std::move(name)), data(std::move(data)), descriptor(descriptor), localExtra(std::move(localExtra)),
          localSize(localSize)
    {
    }
    std::string name;
    std::string data;
    bool descriptor; // sizes after the data
    std::string localExtra;
    std::uint32_t localSize; // the declared size: the data's own unless given
    bool listed = true;      // named by the central directory
    std::string localName;   // the local header's name, when it differs
};

// A stored archive, its records as a zip writer puts them (a data descriptor where asked); an
// entry not listed has its local record only.
inline std::string Archive(const std::vector<StoredEntry>& entries, const std::string& tail = {})
{
    std::string bytes;
    std::vector<std::uint32_t> offsets;
    for (const StoredEntry& entry : entries) {
        offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
        const std::uint32_t size =
            entry.localSize != kOwnSize ? entry.localSize : static_cast<std::uint32_t>(entry.data.size());
        const std::uint32_t crc = ZipFile::Crc32(entry.data);
        Put32(bytes, 0x04034b50);
        Put16(bytes, 20);
        Put16(bytes, entry.descriptor ? 8 : 0);
        Put16(bytes, 0);
        Put32(bytes, 0);
        Put32(bytes, entry.descriptor ? 0 : crc);
        Put32(bytes, entry.descriptor ? 0 : size);
        Put32(bytes, entry.descriptor ? 0 : size);
        const std::string& localName = entry.localName.empty() ? entry.name : entry.localName;
        Put16(bytes, static_cast<std::uint16_t>(localName.size()));
        Put16(bytes, static_cast<std::uint16_t>(entry.localExtra.size()));
        bytes += localName + entry.localExtra + entry.data;
        if (entry.descriptor) {
            Put32(bytes, 0x08074b50);
            Put32(bytes, crc);
            Put32(bytes, static_cast<std::uint32_t>(entry.data.size()));
            Put32(bytes, static_cast<std::uint32_t>(entry.data.size()));
        }
    }
    const auto start = static_cast<std::uint32_t>(bytes.size());
    std::uint16_t listed = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].listed)
            continue;
        ++listed;
        Put32(bytes, 0x02014b50);
        Put16(bytes, 20);
        Put16(bytes, 20);
        Put16(bytes, entries[i].descriptor ? 8 : 0);
        Put16(bytes, 0);
        Put32(bytes, 0);
        Put32(bytes, ZipFile::Crc32(entries[i].data));
        Put32(bytes, static_cast<std::uint32_t>(entries[i].data.size()));
        Put32(bytes, static_cast<std::uint32_t>(entries[i].data.size()));
        Put16(bytes, static_cast<std::uint16_t>(entries[i].name.size()));
        Put16(bytes, 0);
        Put16(bytes, 0);
        Put16(bytes, 0);
        Put16(bytes, 0);
        Put32(bytes, 0);
        Put32(bytes, offsets[i]);
        bytes += entries[i].name;
    }
    const auto size = static_cast<std::uint32_t>(bytes.size()) - start;
    bytes += tail;
    Put32(bytes, 0x06054b50);
    Put32(bytes, 0);
    Put16(bytes, listed);
    Put16(bytes, listed);
    Put32(bytes, size);
    Put32(bytes, start);
    Put16(bytes, 0);
    return bytes;
}


} // namespace ZipTesting
