#pragma once

#include "UserPresets/LegacyPlaylist.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The one-time import of the older playlist projects: the zip archives
// "<name>.pvplst" in the resources folder's "projects" are extracted, their
// playlists read and every preset they use copied below the user preset
// folder's "Orvex V3/Playlists/<project>/<playlist>/<id>/"; the legacy folder
// is then archived into "ProjectsBackup.zip" and deleted. Archives and their
// files come from outside: counts and sizes are bounded, and a name that is
// not one path component or a path leaving its folder is refused.
class PlaylistLegacyImporter {
public:
    using LegacyPlaylist = Legacy::LegacyPlaylist;
    using LegacyProjects = Legacy::LegacyProjects;
    using PresetToMove = Legacy::PresetToMove;

    static constexpr const char* kDemoProject = "Demo Playlist";
    static constexpr uintmax_t kMaxArchiveBytes = 256U * 1024U * 1024U;
    static constexpr uintmax_t kMaxExtractedBytes = 256U * 1024U * 1024U;
    static constexpr size_t kMaxArchiveEntries = 20000;
    static constexpr size_t kMaxPlaylists = 1000;
    static constexpr size_t kMaxPresetsPerPlaylist = 10000;

    // `resourcesFolder` holds "projects"; `presetsFolder` is the user preset
    // folder that receives the copies.
    PlaylistLegacyImporter(std::string resourcesFolder, std::string presetsFolder);

    // The whole import into `result` (passed in empty): true when there was
    // nothing to import or when the legacy folder was archived and deleted.
    bool ImportLegacyPXN(LegacyProjects& result);

    std::vector<std::string> GetAvailableProjectsPXN(const std::string& projectsFolder) const;
    bool UnzipAndRenameProject(const std::string& projectsFolder, const std::string& name) const;
    static bool ParseFromFile(const std::string& file, std::vector<LegacyPlaylist>& outInfo);
    void MakeProjectNameUnique(std::string& name) const;
    bool UpdatePathPresetToMove(const std::string& playlistFolder, const std::string& projectName,
                                std::vector<LegacyPlaylist>& playlists, std::vector<PresetToMove>& moves) const;
    static bool CopyPlaylists(const std::vector<PresetToMove>& moves);
    static bool BackupFolder(const std::string& folder, const std::string& archivePath, const std::string& innerName);
    static bool ClearPath(const std::string& folder);

private:
    std::string mResourcesFolder;
    std::string mPresetsFolder;
};

} // namespace Ondrel::JuceOndrelLib
