#pragma once

#include "Preset/IPlaylistController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

class PresetManager;

// TEMPORARY: the least of the preset browser's controller that the host state
// and the start-up use: its configuration, view kind, browsing mode and
// playlists. The database, its population task and the browser page come
// with the preset browser itself.
class PresetBrowserController {
public:
    static constexpr int kLikedView = 1;

    PresetBrowserController(std::string databasePath, PresetManager& manager, std::vector<std::string> instruments);

    // Starts the database population (TEMPORARY: there is no database yet).
    void Initialize(bool start, bool populate, bool testBuild);
    bool IsInitialized() const { return mInitialized; }

    const std::string& GetDatabasePath() const { return mDatabasePath; }
    const std::vector<std::string>& GetInstrumentNames() const { return mInstruments; }
    void SetDatabaseExisted(bool existed) { mDatabaseExisted = existed; }
    bool GetDatabaseExisted() const { return mDatabaseExisted; }

    int GetViewKind() const { return mViewKind; }
    void SetViewKind(int kind, bool refresh);
    // The stage view does not exist in this product.
    bool IsStageView() const { return false; }
    void SetStageView(bool /*shown*/) {}
    void SetBrowsingMode(int mode) { mBrowsingMode = mode; }
    int GetBrowsingMode() const { return mBrowsingMode; }
    // The hardware controller the browser serves (its name as the controller gave it).
    void SetHardwareControllerName(std::string name) { mHardwareControllerName = std::move(name); }
    const std::string& GetHardwareControllerName() const { return mHardwareControllerName; }

    // May be absent.
    IPlaylistController* GetPlaylistController() const { return mPlaylists.get(); }
    void SetPlaylistController(std::unique_ptr<IPlaylistController> playlists) { mPlaylists = std::move(playlists); }

private:
    std::string mDatabasePath;
    PresetManager& mManager;
    std::vector<std::string> mInstruments;
    bool mInitialized = false;
    bool mDatabaseExisted = false;
    int mViewKind = 0;
    int mBrowsingMode = 0;
    std::string mHardwareControllerName;
    std::unique_ptr<IPlaylistController> mPlaylists;
};

} // namespace Ondrel::WrapperLib
