// The preference file reader on any file content.
#include "FuzzSupport.h"
#include "Params/Preferences.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Overwrites the preference file with the input on each run and loads it through a new Preferences
// object; the scratch folder is made once per process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const std::string root = OrvexFuzz::ScratchFolder("orvex-fuzz-prefs");
        std::filesystem::create_directories(root + "/tmp");
        return root + "/res";
    }();
    Ondrel::WrapperLib::Preferences preferences;
    preferences.SetPreferencesFolder(folder);
    {
        // The inner scope closes the stream, so the bytes are flushed before Load opens the file.
        std::ofstream file(preferences.GetFilePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    preferences.Load();
    return 0;
}
