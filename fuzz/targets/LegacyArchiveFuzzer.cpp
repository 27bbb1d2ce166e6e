// The listing of playlist archives and the extraction of older playlist projects on any archive:
// no record makes the zip library reserve what the file does not hold, nothing lands outside the
// folder and no more than the bound is written.
#include "FuzzSupport.h"
#include "PresetBrowser/playlists/PlaylistArchive.h"
#include "UserPresets/LegacyArchiveExtractor.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
        Ondrel::JuceOndrelLib::PlaylistArchive::ListEntries(archive, 64);
    } catch (const std::exception&) {
    }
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
