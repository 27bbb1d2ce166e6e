#include "VstChunkReader.h"

#include <array>
#include <cstdint>
#include <cstring>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

// Bytes after the bank's size field up to its data block: magic, format
// version, plug-in id, plug-in version, program count, 128 reserved bytes.
constexpr int64_t kBankHeaderSize = 5 * 4 + 128;

// A cursor over the stream that never reads past the end it was given.
class BoundedReader {
public:
    explicit BoundedReader(IBStream& stream) : mStream(stream)
    {
        int64 start = 0;
        int64 end = 0;
        if (mStream.tell(&start) != kResultOk || mStream.seek(0, IBStream::kIBSeekEnd, &end) != kResultOk
            || mStream.seek(start, IBStream::kIBSeekSet, nullptr) != kResultOk || end < start)
            return;
        mRemaining = end - start;
    }

    int64_t Remaining() const { return mRemaining; }

    bool Bytes(void* target, int64_t count)
    {
        if (count < 0 || count > mRemaining)
            return false;
        int32 read = 0;
        if (count > 0 && (mStream.read(target, static_cast<int32>(count), &read) != kResultOk || read != count))
            return false;
        mRemaining -= count;
        return true;
    }

    bool Tag(const char (&expected)[5])
    {
        std::array<char, 4> tag{};
        return Bytes(tag.data(), 4) && std::memcmp(tag.data(), expected, 4) == 0;
    }

    bool BigEndian(int64_t& value)
    {
        std::array<unsigned char, 4> bytes{};
        if (!Bytes(bytes.data(), 4))
            return false;
        const uint32_t word = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8)
                              | uint32_t{bytes[3]};
        value = static_cast<int32_t>(word);
        return true;
    }

    bool Skip(int64_t count)
    {
        if (count < 0 || count > mRemaining)
            return false;
        std::array<char, 256> scratch{};
        while (count > 0) {
            const int64_t part = count < static_cast<int64_t>(scratch.size()) ? count : scratch.size();
            if (!Bytes(scratch.data(), part))
                return false;
            count -= part;
        }
        return true;
    }

private:
    IBStream& mStream;
    int64_t mRemaining = 0;
};

// The data block of a bank whose header is known valid; empty when damaged.
std::string ReadBank(BoundedReader& reader)
{
    int64_t bankSize = 0;
    if (!reader.BigEndian(bankSize) || bankSize < kBankHeaderSize || bankSize > reader.Remaining())
        return {};
    const bool opaque = reader.Tag("FBCh");
    if (!opaque || !reader.Skip(kBankHeaderSize - 4))
        return {}; // a bank of programs carries no state text
    int64_t dataSize = 0;
    if (!reader.BigEndian(dataSize) || dataSize <= 0 || dataSize > bankSize - kBankHeaderSize - 4)
        return {};
    std::string data(static_cast<size_t>(dataSize), '\0');
    if (!reader.Bytes(data.data(), dataSize))
        return {};
    return data;
}

} // namespace

std::optional<std::string> VstChunkReader::Read(IBStream& stream)
{
    BoundedReader reader(stream);
    if (!reader.Tag("VstW"))
        return std::nullopt;
    // The wrapper's header: its size, then that many bytes (format version, bypass).
    int64_t headerSize = 0;
    if (!reader.BigEndian(headerSize) || !reader.Skip(headerSize) || !reader.Tag("CcnK"))
        return std::nullopt;
    return ReadBank(reader);
}

} // namespace Ondrel::WrapperLib
