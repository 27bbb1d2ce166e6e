#pragma once

#include <string>

namespace Ondrel {

class PresetDataId;

// Where presets live. The data folder is the parent of the resources folder;
// the factory bank ships inside it, in "preset" (the factory folder). User
// presets, favourite side files, the presets' "tmp" folder, the database and
// the tag and playlist files go to the preset folder: the factory folder when
// the data folder is writable, else a per-user folder
// ($XDG_DATA_HOME/Ondrel/<product>/preset). Below either folder a preset file
// is <instrument full name with version>/<Factory|User>/<bank>/<name>.
class PresetFolders {
public:
    static std::string GetDataFolder();
    static std::string GetFactoryFolder();
    // The preset folder, created when missing (a failure throws the file
    // system's error). Logs "[CONF] Presets located on " and the folder.
    static std::string GetPresetsFolder();
    // The default preset in the working "tmp" folder (the data folder's when
    // it is or can be writable, else the per-user one); the suffix is used
    // only when this product is an effect.
    static std::string GetDefaultPresetPath(const std::string& suffix = {});
    // Removes the preset folder's "tmp" with everything in it; true when it
    // existed.
    static bool ClearTmpPresetsFolder();

    // True for a name that stays one path component: not empty, not "." or
    // "..", no '/', '\\' or NUL. Names and banks come from preset files and
    // archives, so they are checked before a path is built to write.
    static bool IsSafePathComponent(const std::string& name);
    // root/("Factory"|"User")/bank/name.
    static std::string BuildPresetFilePath(const PresetDataId& identity, const std::string& root, bool factory);
    // The instrument folder of a preset file: the catalogue full name with
    // version.
    static std::string InstrumentFolder(int instrumentId);

    // A path below the preset folder whose file is missing there, given as
    // the same path below the factory folder when that one exists (the
    // factory bank is read from the bundle); any other path unchanged.
    static std::string ResolveReadPath(const std::string& path);
    // A path below the factory folder, given below the preset folder (where
    // what belongs to a factory preset is written); any other path unchanged.
    static std::string ToWritablePath(const std::string& path);
    // The path below the preset folder or the factory folder, with its
    // leading '/'; empty for a path below neither.
    static std::string ToStoredPath(const std::string& path);

private:
    static std::string LocatePresetsFolder();
};

} // namespace Ondrel
