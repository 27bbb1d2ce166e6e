#pragma once

#include "Preset/PresetData.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Ondrel {
class PresetBrowserController;
}

namespace Ondrel::WrapperLib {

// TEMPORARY: the least of the preset manager that the host state, the default
// preset and the start-up need: the current preset with its modified mark,
// the presets folder, the browser controller it owns, and loading a record by
// handing its values to the controller. The preset loader, its thread, the
// listeners and the usage statistics come with the preset manager itself.
class PresetManager {
public:
    // Applies a record's values to the live parameters; false when it failed.
    using Applier = std::function<bool(const PresetData&)>;

    struct PresetToLoadInfo {
        std::string text;
        int first = 0;
        int second = 0;
        int loadMode = 1;
    };

    explicit PresetManager(Applier applier);
    ~PresetManager();

    const PresetData& GetCurrentPreset() const { return mCurrentPreset; }
    PresetData& GetCurrentPreset() { return mCurrentPreset; }
    bool IsCurrentPresetModified() const { return mCurrentPresetModified; }
    void MarkCurrentPresetModified(int part);

    // Applies the record and makes it the current preset (not modified).
    bool LoadPreset(const PresetData& record, const PresetToLoadInfo& info);

    const std::string& GetPresetsFolder() const { return mPresetsFolder; }
    void SetPresetsFolder(std::string folder) { mPresetsFolder = std::move(folder); }

    // Throws std::runtime_error when no browser controller was created.
    PresetBrowserController& GetPresetBrowserController() const;
    // Null when no browser controller was created.
    PresetBrowserController* FindPresetBrowserController() const { return mBrowser.get(); }
    // Replaces (and destroys) an earlier one.
    void SetPresetBrowserController(std::unique_ptr<PresetBrowserController> browser);

    // Merges the record into the session statistics (a JSON merge patch).
    // TEMPORARY: kept in memory; the manager writes them when the plug-in terminates.
    void MergeStatistics(const nlohmann::json& record);
    // The merged record so far (an empty object at first).
    nlohmann::json GetSessionStatistics() const;

private:
    Applier mApplier;
    std::string mSessionStatistics = "{}";
    PresetData mCurrentPreset;
    bool mCurrentPresetModified = false;
    std::string mPresetsFolder;
    std::unique_ptr<PresetBrowserController> mBrowser;
};

} // namespace Ondrel::WrapperLib
