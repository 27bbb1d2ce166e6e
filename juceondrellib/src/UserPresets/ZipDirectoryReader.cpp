#include "UserPresets/ZipDirectoryReader.h"

#include "ZipLayoutCheck.h"

namespace Ondrel::JuceOndrelLib {

Poco::Zip::ZipArchive ZipDirectoryReader::Read(std::istream& stream, std::size_t maxEntries)
{
    ZipLayoutCheck::Check(stream, maxEntries);
    stream.clear();
    stream.seekg(0, std::ios::beg);
    Poco::Zip::ZipArchive archive(stream);
    stream.clear();
    stream.seekg(0, std::ios::beg);
    return archive;
}

} // namespace Ondrel::JuceOndrelLib
