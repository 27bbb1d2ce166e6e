/*
 * Derives the tool mode flags from marker files in the Ondrel folder under the program data
 * folder, looked up afresh at each call.
 */
#include "Preset/ToolModeFlags.h"

#include <filesystem>
#include <fstream>

#include "Resources.h"

namespace Ondrel {

ToolModeFlags GetSoundDesignMode()
{
    return ReadToolModeFlags(CSingleton<Resources>::GetInstance()->GetProgramDataFolder());
}

ToolModeFlags ReadToolModeFlags(const std::string& programData)
{
    const std::string folder = programData + "/Ondrel/";
    const std::string soundDesign = folder + "sounddesignmode.txt";
    std::error_code error;
    ToolModeFlags flags;
    // The validator file counts only when this one is absent; a failed lookup reads as absent.
    if (!std::filesystem::exists(soundDesign, error)) {
        flags.validatorMode = std::filesystem::exists(folder + "validatormode.txt", error);
        return flags;
    }
    std::ifstream file(soundDesign, std::ios::binary);
    char first = 0;
    const bool read = static_cast<bool>(file.get(first));
    flags.soundDesignToolAvailable = true;
    // Only a leading '0' turns the mode off: "01" is off, an empty file is on.
    flags.soundDesignMode = !read || first != '0';
    return flags;
}

} // namespace Ondrel
