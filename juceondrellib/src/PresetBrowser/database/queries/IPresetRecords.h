#pragma once

#include <cstdint>
#include <string>

namespace Ondrel {
class IPlaylistController;
class PresetDataId;
}

namespace Ondrel::JuceOndrelLib {

class PresetBrowserModel;

// What the files kept beside the preset database (playlists, tags) and the
// database fill ask of the browser that owns them: preset rows kept in step
// with the files, the model and the playlists.
class IPresetRecords {
public:
    virtual ~IPresetRecords() = default;

    virtual bool UpdatePresetInDatabase(const PresetDataId& identity, const std::string& path, int64_t time,
                                        bool ownTransaction) = 0;
    // The preset's rows and its file; false (logged) when either stays.
    virtual bool DeletePreset(const std::string& key, const std::string& path) = 0;
    virtual PresetBrowserModel& GetModel() = 0;
    // Null while the browser has none.
    virtual IPlaylistController* GetPlaylistController() const = 0;
};

} // namespace Ondrel::JuceOndrelLib
