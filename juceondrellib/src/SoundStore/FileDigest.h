#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The MD5 digest of what the stream holds, as 32 lowercase hexadecimal digits.
std::string Md5HexOfStream(std::istream& stream);

// True when the file at `path` has exactly `expectedSize` bytes and the same
// MD5 digest as `stream`; a size that differs answers false without reading
// the file. A file whose size cannot be read throws boost::filesystem's error.
bool FileMatchesStream(const std::string& path, std::istream& stream, uint64_t expectedSize);

} // namespace Ondrel::JuceOndrelLib
