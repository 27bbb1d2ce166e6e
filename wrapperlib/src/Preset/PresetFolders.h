#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// TEMPORARY: where presets live, until the preset files subsystem exists.
class PresetFolders {
public:
    // The resources folder's "preset" folder; when it does not exist, the
    // program-data "Ondrel/Presets" folder if that exists. Created when missing.
    static std::string GetPresetsFolder();
    // The default preset the user stored: <resources>/tmp/defaultpreset.pref.
    static std::string GetDefaultPresetPath();
};

} // namespace Ondrel::WrapperLib
