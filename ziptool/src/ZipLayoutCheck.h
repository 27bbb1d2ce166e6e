#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string_view>

// The records of a zip file from outside, walked from its start in the order a sequential reader
// (the zip library's) meets them, before that reader sees the file. Check throws Ondrel::CException
// (through ThrowZipError) when a record or its data declares more bytes than the file holds after
// it (entry sizes, name and extra lengths, the zip64 end record's size), when a record is of no
// known kind, when the file holds more than maxEntries entries, or when an entry's name is not
// acceptable or comes twice. A reader that comes after it never reserves or reads for a size the
// file does not back.
class ZipLayoutCheck {
public:
    // The largest zip64 end record taken: its fixed part is 56 bytes, its extensible data is unused.
    static constexpr std::uint64_t kMaxZip64EndRecordBytes = 64 * 1024;

    // Walks the whole stream (of the length its buffer reports); the stream is left at its end.
    static void Check(std::istream& stream, std::size_t maxEntries);
    // A name is not empty and holds no NUL or other control character.
    static bool IsAcceptableName(std::string_view name);
};
