#include "UserPresets/ZipDirectoryReader.h"

#include "ZipLayoutCheck.h"
#include "ZipRecords.h"

#include <zlib.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

using ZipRecords::kDeflated;
using ZipRecords::kStored;
constexpr std::size_t kBlockBytes = 64 * 1024;

// Raw deflate data inflated block by block; false when the data is damaged or ends early.
bool Inflate(const std::string& input, const ZipDirectoryReader::Entry& entry, std::string& output,
             const std::function<void()>& eachBlock)
{
    z_stream inflater{};
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK)
        return false;
    const struct End {
        z_stream& stream;
        ~End() { inflateEnd(&stream); }
    } end{inflater};
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    std::size_t left = input.size();
    std::array<char, kBlockBytes> block{};
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (eachBlock)
            eachBlock();
        if (inflater.avail_in == 0) {
            if (left == 0)
                return false;
            inflater.avail_in = static_cast<uInt>(std::min<std::size_t>(left, std::numeric_limits<uInt>::max()));
            left -= inflater.avail_in;
        }
        inflater.next_out = reinterpret_cast<Bytef*>(block.data());
        inflater.avail_out = static_cast<uInt>(block.size());
        result = inflate(&inflater, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            return false;
        const std::size_t produced = block.size() - inflater.avail_out;
        if (output.size() + produced > entry.uncompressedSize)
            throw std::runtime_error("entry " + entry.name + " inflates beyond its declared size");
        output.append(block.data(), produced);
    }
    return true;
}

} // namespace

ZipDirectoryReader::ZipDirectoryReader(std::istream& stream, std::size_t maxEntries) : mStream(stream)
{
    ZipLayoutCheck::Check(stream, maxEntries);
    mEntries = ZipCentralDirectory::Read(stream, maxEntries);
}

bool ZipDirectoryReader::CanExtract(const Entry& entry)
{
    return !entry.IsEncrypted() && (entry.method == kStored || entry.method == kDeflated);
}

std::optional<std::string> ZipDirectoryReader::Contents(const Entry& entry,
                                                        const std::function<void()>& eachBlock) const
{
    if (!CanExtract(entry))
        return std::nullopt;
    mStream.clear();
    std::string stored = ZipCentralDirectory::StoredBytes(mStream, entry);
    std::string contents;
    if (entry.method == kStored) {
        if (stored.size() != entry.uncompressedSize)
            return std::nullopt;
        contents = std::move(stored);
    } else if (!Inflate(stored, entry, contents, eachBlock) || contents.size() != entry.uncompressedSize) {
        return std::nullopt;
    }
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(contents.data()), static_cast<uInt>(contents.size()));
    if (crc != entry.crc32)
        return std::nullopt;
    return contents;
}

} // namespace Ondrel::JuceOndrelLib
