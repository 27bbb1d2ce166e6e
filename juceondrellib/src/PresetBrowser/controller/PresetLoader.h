#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Ondrel {

class IPresetManager;
class IPresetParamWrapper;
class PresetData;

// Carries out one preset load request for the manager that owns it: records
// the request, reads and checks the file, converts the record to the form
// the request needs and applies it through the manager. This base runs on
// the calling thread; the plug-in's asynchronous loader derives from it.
class PresetLoader {
public:
    struct PresetToLoadInfo {
        std::string path;
        // 0: the whole preset; n >= 1: part n of the current multi-part preset.
        int32_t partIndex = 0;
        // The instrument loaded into (1, 50, 60: a multi-part instrument).
        int32_t targetInstrumentId = 0;
        unsigned readFlags = 1;
        // After the load: mark the preset modified and tell the listeners at once.
        bool notifyListeners = false;
        int32_t asynchronous = 0;
    };

    enum InitResult : int { kReady = 0, kFileMissing = 1, kRefused = 2 };
    enum ApplyResult : int { kLoaded = 0, kFailed = 1, kAbandoned = 2 };

    PresetLoader() = default;
    virtual ~PresetLoader() = default;
    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    // Set by the manager that takes the loader.
    void SetManager(IPresetManager* manager) { mManager = manager; }

    // False when the preset was not loaded; an asynchronous request answers whether it was taken.
    virtual bool LoadPresetFromInfo(const PresetToLoadInfo& info);
    virtual int ApplyLoadedPreset(PresetData& record, const PresetToLoadInfo& info, IPresetParamWrapper* wrapper);
    virtual void Stop() {}
    virtual bool IsBusy() { return false; }

    // Reads and prepares the record: kReady, kFileMissing or kRefused.
    int InitPresetToLoad(const PresetToLoadInfo& info, PresetData& record, bool openUndo);
    bool LoadInitializedPreset(const PresetToLoadInfo& info, PresetData& record);

    // Applies the record to part `part` through the wrapper; false (logged)
    // for a record without a bank or a name.
    static bool LoadPreset(PresetData& record, int part, IPresetParamWrapper& wrapper, bool restoringState,
                           bool asynchronous);

    const PresetToLoadInfo& GetCurrentRequest() const { return mCurrentRequest; }
    // Back to the initial request (no path, the whole preset, synchronous).
    void ResetCurrentRequest() { mCurrentRequest = PresetToLoadInfo(); }
    bool IsLoadInProgress() const { return mLoadInProgress.load(); }
    void SetLoadInProgress(bool inProgress) { mLoadInProgress.store(inProgress); }
    const std::string& GetLastLoadedPath() const { return mLastLoadedPath; }

private:
    // The refusals of InitPresetToLoad: the record goes back to its defaults
    // and no load is left in progress.
    int Refuse(PresetData& record, int code);

    PresetToLoadInfo mCurrentRequest;
    IPresetManager* mManager = nullptr;
    std::atomic<bool> mLoadInProgress{false};
    std::string mLastLoadedPath;
};

} // namespace Ondrel
