/*
 * Resolves the preset folder and the default preset's path from the resources folder, trimmed
 * first so both suffixes join cleanly.
 */
#include "Preset/PresetFolders.h"

#include "CLog.h"
#include "Resources.h"

#include <filesystem>
#include <system_error>

namespace Ondrel::WrapperLib {
namespace {

std::string ResourcesFolder()
{
    std::string folder = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
    // The size test keeps a lone "/" from becoming an empty string; "C:/res//" becomes "C:/res".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

} // namespace

std::string PresetFolders::GetPresetsFolder()
{
    std::error_code error;
    std::string folder = ResourcesFolder() + "/preset";
    if (!std::filesystem::exists(folder, error)) {
        const std::string shared =
            CSingleton<Ondrel::Resources>::GetInstance()->GetProgramDataFolder() + "/Ondrel/Presets";
        if (std::filesystem::exists(shared, error))
            folder = shared;
    }
    // The error-code overloads do not report a failed creation by a filesystem exception; the path
    // is returned all the same.
    if (!std::filesystem::exists(folder, error))
        std::filesystem::create_directories(folder, error);
    CSingleton<CLog>::GetInstance()->LogArgs("description", CLog::kInfo, "[CONF] Presets located on ", folder);
    return folder;
}

std::string PresetFolders::GetDefaultPresetPath()
{
    return ResourcesFolder() + "/tmp/defaultpreset.pref";
}

} // namespace Ondrel::WrapperLib
