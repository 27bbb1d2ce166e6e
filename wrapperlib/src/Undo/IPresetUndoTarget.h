#pragma once

#include <string>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::WrapperLib {

// What the undo history needs of the preset side: capturing the preset around
// a load, and loading a captured preset back.
class IPresetUndoTarget {
public:
    virtual ~IPresetUndoTarget() = default;

    // Writes the preset as a file of the temporary preset folder; answers its path.
    virtual std::string SavePresetDataToTmp(const PresetData& preset) = 0;
    // Loads the preset file as the current preset through the preset browser; false
    // when it was not loaded; throws std::runtime_error when no preset browser exists.
    virtual bool LoadPresetFromPath(const std::string& path) = 0;
    virtual void DeleteTmpPresetFolder() = 0;
    virtual void MarkCurrentPresetModified(int part) = 0;

    virtual bool HasPresetBrowser() const = 0;
    // The current preset with the values the parameters hold now.
    virtual PresetData GetEditedPreset() const = 0;
    // The current preset as the preset manager holds it.
    virtual PresetData GetCurrentPreset() const = 0;
    virtual bool IsCurrentPresetModified() const = 0;
};

} // namespace Ondrel::WrapperLib
