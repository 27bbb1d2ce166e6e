#include "ZipLayoutCheck.h"

#include "ZipByteReader.h"
#include "ZipError.h"
#include "ZipRecords.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace ZipRecords;

std::uint64_t Little(const std::string& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The compressed size from a local header's zip64 extra field, which holds the uncompressed size
// and then the compressed one.
std::uint64_t Zip64CompressedSize(const std::string& extra, std::uint64_t compressed)
{
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const auto id = static_cast<std::uint16_t>(Little(extra, at, 2));
        const auto length = static_cast<std::size_t>(Little(extra, at + 2, 2));
        if (at + 4 + length > extra.size())
            break;
        if (id == kZip64ExtraId) {
            if (length < 16)
                ThrowZipError("incorrect file format, a zip64 extra field misses the entry's size");
            return Little(extra, at + 12, 8);
        }
        at += 4 + length;
    }
    return compressed;
}

class Walk {
public:
    Walk(std::istream& stream, std::size_t maxEntries) : mIn(stream.rdbuf()), mMaxEntries(maxEntries) {}

    void Run()
    {
        // Fewer bytes than a signature at the end are what a sequential reader stops at.
        while (mIn.Remaining() >= 4) {
            const std::uint64_t at = mIn.Position();
            switch (const std::uint32_t signature = mIn.U32()) {
            case kLocalHeader:
                LocalRecord();
                break;
            case kCentralHeader:
                CentralRecord();
                break;
            case kEndOfCentral:
                mIn.Skip(16);
                mIn.Skip(mIn.U16());
                break;
            case kZip64EndOfCentral:
                Zip64EndRecord();
                break;
            case kDataDescriptor:
                mIn.Skip(12);
                break;
            default:
                ThrowZipError("incorrect file format, unknown record " + std::to_string(signature) + " at offset " +
                              std::to_string(at));
            }
        }
    }

private:
    void Name(std::set<std::string>& names, const std::string& name)
    {
        if (!ZipLayoutCheck::IsAcceptableName(name))
            ThrowZipError("incorrect file format, an entry has an empty name or one with control characters");
        if (names.size() >= mMaxEntries)
            ThrowZipError("incorrect file format, the archive holds more than " + std::to_string(mMaxEntries) +
                          " entries");
        if (!names.insert(name).second)
            ThrowZipError("incorrect file format, the archive names " + name + " twice");
    }

    void LocalRecord()
    {
        mIn.Skip(2);
        const std::uint16_t flags = mIn.U16();
        const std::uint16_t method = mIn.U16();
        mIn.Skip(8);
        std::uint64_t compressed = mIn.U32();
        const std::uint32_t uncompressed = mIn.U32();
        const std::uint16_t nameLength = mIn.U16();
        const std::uint16_t extraLength = mIn.U16();
        Name(mLocalNames, mIn.Bytes(nameLength));
        const std::string extra = mIn.Bytes(extraLength);
        const bool zip64 = compressed == kZip64Marker || uncompressed == kZip64Marker;
        if (zip64)
            compressed = Zip64CompressedSize(extra, compressed);
        if ((flags & kDataDescriptorFlag) != 0 && (method == kStored || method == kDeflated))
            SkipDataAndDescriptor(zip64);
        else
            mIn.Skip(compressed);
    }

    // Data whose size follows it: up to the descriptor's signature, which a sequential reader
    // looks for, and the descriptor (CRC and two sizes, of 64 bits for a zip64 entry).
    void SkipDataAndDescriptor(bool zip64)
    {
        static const std::string kSignature("PK\x07\x08", 4);
        constexpr std::uint64_t kChunk = 64 * 1024;
        while (mIn.Remaining() >= kSignature.size()) {
            const std::uint64_t start = mIn.Position();
            const std::string chunk = mIn.Bytes(std::min(kChunk, mIn.Remaining()));
            const std::size_t found = chunk.find(kSignature);
            if (found != std::string::npos) {
                mIn.Seek(start + found + kSignature.size());
                mIn.Skip(zip64 ? 20 : 12);
                return;
            }
            // A signature may straddle two chunks.
            if (mIn.Remaining() == 0)
                break;
            mIn.Seek(start + chunk.size() - (kSignature.size() - 1));
        }
        ThrowZipError("incorrect file format, an entry's data descriptor is missing");
    }

    void CentralRecord()
    {
        mIn.Skip(24);
        const std::uint16_t nameLength = mIn.U16();
        const std::uint16_t extraLength = mIn.U16();
        const std::uint16_t commentLength = mIn.U16();
        mIn.Skip(12);
        Name(mCentralNames, mIn.Bytes(nameLength));
        mIn.Skip(std::uint64_t{extraLength} + commentLength);
    }

    void Zip64EndRecord()
    {
        const std::uint64_t low = mIn.U32();
        const std::uint64_t declared = (std::uint64_t{mIn.U32()} << 32) | low;
        // The record and the locator that must follow it.
        constexpr std::uint64_t kLocatorBytes = 20;
        if (declared > ZipLayoutCheck::kMaxZip64EndRecordBytes || declared + kLocatorBytes > mIn.Remaining())
            ThrowZipError("incorrect file format, a zip64 end record declares " + std::to_string(declared) +
                          " bytes where the file holds " + std::to_string(mIn.Remaining()) + " after it");
        mIn.Skip(declared);
        if (mIn.U32() != kZip64Locator)
            ThrowZipError("incorrect file format, a zip64 end record has no locator");
        mIn.Skip(kLocatorBytes - 4);
    }

    ZipByteReader mIn;
    std::size_t mMaxEntries;
    std::set<std::string> mLocalNames;
    std::set<std::string> mCentralNames;
};

} // namespace

void ZipLayoutCheck::Check(std::istream& stream, std::size_t maxEntries)
{
    Walk(stream, maxEntries).Run();
}

bool ZipLayoutCheck::IsAcceptableName(std::string_view name)
{
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}
