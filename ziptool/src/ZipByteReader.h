#pragma once

#include <cstdint>
#include <istream>
#include <string>

// Little-endian reads over a stream buffer that never go past the stream's
// end: any read, skip or seek beyond it throws (through ThrowZipError), so a
// size or offset taken from an archive is never trusted and nothing is
// allocated for data that is not there.
class ZipByteReader {
public:
    explicit ZipByteReader(std::streambuf* buffer);

    uint64_t Length() const { return mLength; }
    uint64_t Position() const { return mPosition; }
    uint64_t Remaining() const { return mLength - mPosition; }

    void Seek(uint64_t position);
    void Skip(uint64_t count);
    uint16_t U16();
    uint32_t U32();
    std::string Bytes(uint64_t count);

private:
    void Require(uint64_t count) const;
    void ReadInto(char* target, uint64_t count);

    std::istream mIn;
    uint64_t mLength = 0;
    uint64_t mPosition = 0;
};
