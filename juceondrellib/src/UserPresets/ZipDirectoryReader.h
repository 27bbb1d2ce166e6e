#pragma once

#include <Poco/Zip/ZipArchive.h>

#include <cstddef>
#include <istream>

namespace Ondrel::JuceOndrelLib {

// The zip library's view of an archive from outside, made only once the archive's records were
// checked against the file itself (ZipLayoutCheck): the library then never reserves or reads for a
// size the file does not hold, nor meets an empty or odd entry name. Throws (std::exception) when
// the archive is refused; the stream is read from its start and left there for the entries' data.
class ZipDirectoryReader {
public:
    static Poco::Zip::ZipArchive Read(std::istream& stream, std::size_t maxEntries);
};

} // namespace Ondrel::JuceOndrelLib
