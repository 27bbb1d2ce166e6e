/*
 * Compares a file with a stream by size first and by MD5 digest second, reading both in blocks so
 * that memory use does not grow with their length.
 */
#include "SoundStore/FileDigest.h"
#include "files/BoundedFileStream.h"

#include <Poco/DigestStream.h>
#include <Poco/MD5Engine.h>
#include <boost/filesystem.hpp>

#include <array>
#include <fstream>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr std::streamsize kBlockBytes = 8192;
}

std::string Md5HexOfStream(std::istream& stream)
{
    Poco::MD5Engine engine;
    Poco::DigestOutputStream digestStream(engine);
    std::array<char, kBlockBytes> block{};
    while (true) {
        stream.read(block.data(), kBlockBytes);
        const std::streamsize got = stream.gcount();
        // Written before the state is tested, because a short last read sets the fail bit yet
        // delivers bytes: 10000 bytes arrive as 8192 and then 1808.
        if (got > 0)
            digestStream.write(block.data(), got);
        if (got <= 0 || !stream || !digestStream)
            break;
    }
    // Pushes bytes still buffered in the digest stream into the engine before the digest is taken.
    digestStream.flush();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : engine.digest()) {
        // High half first: 0xAF gives "af".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

bool FileMatchesStream(const std::string& path, std::istream& stream, uint64_t expectedSize)
{
    const boost::filesystem::path file(path);
    if (!boost::filesystem::is_regular_file(file))
        throw boost::filesystem::filesystem_error(
            "boost::filesystem::file_size", file,
            boost::system::errc::make_error_code(boost::system::errc::no_such_file_or_directory));
    if (boost::filesystem::file_size(file) != expectedSize)
        return false;
    BoundedFileStream input(path, expectedSize);
    // The stream is read from its current position and left at its end.
    return input && Md5HexOfStream(input) == Md5HexOfStream(stream);
}

} // namespace Ondrel::JuceOndrelLib
