#pragma once

#include "PresetBrowser/IPlaylistController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel {

class PresetData;
class PresetDataId;

// TEMPORARY: the least of the preset browser's controller that the host
// state, the start-up and the preset manager use: its configuration, view
// kind, browsing mode, playlists, and the hooks the manager calls around
// loads and saves, which do nothing or answer empty until the browser
// controller itself replaces them. The database population, filtering and
// the browser page come with the preset browser.
class PresetBrowserController {
public:
    static constexpr int kLikedView = 1;

    PresetBrowserController(std::string databasePath, std::vector<std::string> instruments);
    virtual ~PresetBrowserController();

    // Starts the database population (TEMPORARY: not yet).
    void Initialize(bool start, bool populate, bool testBuild);
    bool IsInitialized() const { return mInitialized; }

    const std::string& GetDatabasePath() const { return mDatabasePath; }
    // The data root: the folder of the database file.
    std::string GetPresetFolder() const;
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

    // Hooks of the preset manager (TEMPORARY: they do nothing yet).
    virtual void UpdatePresetInDatabase(const PresetDataId& identity, const std::string& path, int kind, bool notify);
    virtual void SyncPresetVariations(int what, bool makeCurrent);
    virtual void UpdateLastOpenTime(const PresetDataId& identity);
    virtual void OnPresetLoaded(const PresetData& preset);
    // After a load request went through (part 0: the whole preset).
    // The result code of a load run by the loader's worker (0 loaded, 1 missing, 2 refused).
    virtual void OnPresetLoadResult(int /*code*/) {}
    virtual void OnPresetLoadedInPart(const PresetData& preset, int part);
    virtual void OnBeforePresetSave(PresetData& preset);
    // The preset file of a browser entry; empty when unknown.
    virtual std::string GetEntryFilePath(const PresetDataId& entry) const;
    virtual void UpdateSmartFilledControllers(int what);

private:
    std::string mDatabasePath;
    std::vector<std::string> mInstruments;
    bool mInitialized = false;
    bool mDatabaseExisted = false;
    int mViewKind = 0;
    int mBrowsingMode = 0;
    std::string mHardwareControllerName;
    std::unique_ptr<IPlaylistController> mPlaylists;
};

} // namespace Ondrel
