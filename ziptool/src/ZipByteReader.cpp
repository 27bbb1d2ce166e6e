/*
 * Measures the stream once, then checks each seek, skip and read against that length. Fixed-size
 * and bulk reads all go through ReadInto, the one place that takes bytes and advances mPosition.
 */
#include "ZipByteReader.h"

#include "ZipError.h"

namespace {
const char* const kPastTheEnd = "incorrect file format, a record or its data runs past the end of the zip file";
}

ZipByteReader::ZipByteReader(std::streambuf* buffer)
    : mIn(buffer)
{
    if (buffer == nullptr)
        return;
    mIn.seekg(0, std::ios::end);
    const std::streamoff end = mIn.tellg();
    // A failed seek or tell leaves an error flag that would make the seek back to the start fail
    // too.
    mIn.clear();
    mIn.seekg(0, std::ios::beg);
    // A stream that cannot tell its length is read as an empty one.
    mLength = end > 0 && mIn ? static_cast<uint64_t>(end) : 0;
    mIn.clear();
}

void ZipByteReader::Require(uint64_t count) const
{
    // Comparing with what remains avoids adding position and count, which could wrap.
    if (count > Remaining())
        ThrowZipError(kPastTheEnd);
}

void ZipByteReader::Seek(uint64_t position)
{
    // The end itself is a valid position, with nothing left to read.
    if (position > mLength)
        ThrowZipError(kPastTheEnd);
    mIn.seekg(static_cast<std::streamoff>(position), std::ios::beg);
    if (!mIn)
        ThrowZipError(kPastTheEnd);
    mPosition = position;
}

void ZipByteReader::Skip(uint64_t count)
{
    // Must come before the addition: at position 10, a count of 2^64 - 4 would wrap to 6 and pass
    // Seek's check.
    Require(count);
    Seek(mPosition + count);
}

void ZipByteReader::ReadInto(char* target, uint64_t count)
{
    Require(count);
    mIn.read(target, static_cast<std::streamsize>(count));
    // The length measured at the start may be more than the buffer delivers.
    if (static_cast<uint64_t>(mIn.gcount()) != count)
        ThrowZipError(kPastTheEnd);
    mPosition += count;
}

uint16_t ZipByteReader::U16()
{
    unsigned char bytes[2];
    ReadInto(reinterpret_cast<char*>(bytes), 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ZipByteReader::U32()
{
    unsigned char bytes[4];
    ReadInto(reinterpret_cast<char*>(bytes), 4);
    // Widened before shifting, since a high byte of 0x80 or more would not fit a signed int.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

std::string ZipByteReader::Bytes(uint64_t count)
{
    Require(count);
    std::string bytes(count, '\0');
    if (count > 0)
        ReadInto(bytes.data(), count);
    return bytes;
}
