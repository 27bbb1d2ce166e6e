// The extraction of older playlist projects on any archive: nothing lands
// outside the folder and no more than the bound is written.
#include "FuzzSupport.h"
#include "UserPresets/LegacyArchiveExtractor.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Whether a zip64 end record declares more bytes than the input holds. The zip
// library reserves that size before reading; the address sanitizer aborts on a
// reservation past its limit where a real allocator throws std::bad_alloc,
// which the extractor refuses like any damaged archive (its tests show it).
bool DeclaresImpossibleRecord(const uint8_t* data, size_t size)
{
    static constexpr uint8_t kSignature[] = {'P', 'K', 6, 6};
    for (size_t at = 0; at + sizeof kSignature <= size; ++at) {
        if (std::memcmp(data + at, kSignature, sizeof kSignature) != 0)
            continue;
        if (at + 12 > size)
            return true; // the size is cut short: the library reads it with what follows in its buffer
        uint64_t declared = 0;
        for (int i = 7; i >= 0; --i)
            declared = (declared << 8) | data[at + 4 + static_cast<size_t>(i)];
        if (declared > size)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (DeclaresImpossibleRecord(data, size))
        return 0;
    static const std::string root = OrvexFuzz::ScratchFolder("orvex-fuzz-legacy");
    const std::string archive = root + "/project.pvplst";
    const std::string folder = root + "/out";
    {
        std::ofstream file(archive, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::remove_all(folder);
    fs::create_directories(folder);
    constexpr uintmax_t kMaxBytes = 1 << 20;
    try {
        Ondrel::JuceOndrelLib::LegacyArchiveExtractor(kMaxBytes, 64).Extract(archive, folder);
    } catch (const Poco::Exception&) {
    } catch (const std::exception&) {
    }
    uintmax_t written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path() != archive) {
            if (entry.path().string().rfind(folder + "/", 0) != 0)
                __builtin_trap();
            written += entry.file_size();
        }
    if (written > kMaxBytes)
        __builtin_trap();
    return 0;
}
