#pragma once

#include "Preset/manager/IPresetManager.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

class AsyncPresetLoader;
class BaseController;
class UsageStatistics;
class Preferences;

// The plug-in's preset manager: it owns the asynchronous loader and the
// preset parameter wrapper, runs a load in two steps (step 1 where the request
// is carried, step 2 on the message thread with the parts' processors locked),
// keeps the loading flags and answers the controller-side questions of the
// preset system.
class PresetManager : public IPresetManager {
public:
    explicit PresetManager(BaseController* controller);
    ~PresetManager() override;

    // --- IPresetManager ---
    // The controller's builder of slot 0 (the main GUI); null before the editor exists.
    JuceOndrelLib::DeclarativeUI::UIBuilder* GetControllerObject() override;
    // A builder of the controller for a root of the caller's (a preview); the slot's own builder stays.
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::UIBuilder>
    CreateUIBuilder(int slot, JuceOndrelLib::DeclarativeUI::SmartComponent* root) override;
    // Applies a JSON merge patch to the statistics document (a null member removes its key).
    void MergeStatistics(const nlohmann::json& patch) override;
    void AddStatisticsEvent(const std::string& category, const std::string& event, const nlohmann::json& content,
                            int revision) override;
    void AddStatisticsEvent(const std::string& category, const std::string& event, int revision) override;
    bool IsSoundDesignMode() override { return mSoundDesignMode; }
    void SetSoundDesignMode(bool on) override;
    bool IsSoundDesignToolAvailable() override { return mSoundDesignToolAvailable; }
    bool IsValidatorMode() override { return mValidatorMode; }
    bool IsStateRestoring() override;
    // Throws std::runtime_error when the plug-in has no browser controller.
    void RefreshBrowserFilters() override;
    bool IsPresetLoadStep1Running() override;
    bool IsPresetLoading() override;
    bool IsPresetLoadingOrStateRestoring() override { return IsPresetLoading() || IsStateRestoring(); }
    void SetPresetLoadStep1Running(bool running) override;
    void SetPresetLoading(bool loading, int part) override;
    void SetMultiModeParameter(int part) override;
    bool IsPartTransitionActive() override;
    void SetCurrentPreset(const PresetData& preset, const std::string& path, unsigned part) override;
    bool Load(PresetData& preset, const PresetLoader::PresetToLoadInfo& info) override;
    bool SavePreset(const PresetData& preset, int part, bool makeCurrent) override;
    // The catalogue's full name with version of the part's instrument (the load-target part on the loader's worker).
    std::string GetInstrumentFullName(int part) override;
    // The interface's selection; an edit of a single of instrument 60 makes it a multi.
    void SelectPart(int part, int subPart) override;
    bool ConvertToMulti() override;
    bool ConvertToSingle(int slot) override;
    // Also the macro mapping manager's current part; part 0 closes an open macro panel.
    void SetCurrentPartIndex(int part) override;
    bool SetStateFromPresetData(const PresetData& preset) override;
    PresetData GetCurrentPresetData() override;
    void ConvertCurrentEditedPresetFromSingleToMulti(bool copyParameters) override;
    std::pair<std::string, std::string> GetParameterValueText(int instrumentId, const std::string& name, float value,
                                                              const std::string& version) override;
    std::string GetParameterDisplayName(int instrumentId, const std::string& name) override;
    // The mapping manager's name of the mapped id (with its prefixes); empty without a controller.
    std::string GetMappedIdName(int32_t id) override;
    // True for this plug-in's own instrument once its parameter descriptions are loaded.
    bool LoadInstrumentParameterFile(int instrumentId) override;
    IUndoSystem* GetUndoSystem() override;
    // The controller itself; null without one.
    IUndoSystemGetter* GetUndoSystemGetter() override;
    // A preset's sample files travel with it through the controller.
    void ExportPresetSamples(PresetData& preset, std::vector<FileToExport>& files, bool inApp) override;
    void ImportPresetSamples(PresetData& preset, std::vector<FileToImport>& files, bool flag) override;
    // The controller's hardware output manager.
    JuceOndrelLib::IOutputHWManager* GetOutputHWManager() override;
    // Kept on the screen of the hardware output manager's controller.
    void SendTextToHardware(const std::string& text) override;
    void SelectDiscreteItemByName(const std::string& name) override;
    // The mapping manager's slot load (mappings and macros); false, logged, when the description refuses it.
    bool LoadMappingSlot() override;
    bool ReloadPartParamFile(int part) override;
    // Numbers of a part's preferences, rounded; a value that is not finite reads as none.
    bool GetPartPreferenceInt(const std::string& key, int& value, int part) override;
    void SetPartPreferenceInt(const std::string& key, int value, bool save, int part) override;
    bool GetPartPreferenceString(const std::string& key, std::string& text, int part) override;
    void SetPartPreferenceString(const std::string& key, const std::string& text, bool save, int part) override;
    void SetPartPreferenceData(const std::string& key, const std::vector<uint8_t>& data, bool save,
                               int part) override;
    // The browser's list settings among the slot's preferences (its preference file).
    bool GetSlotParameterValue(const std::string& name, float& value, int slot) const override;
    void SetSlotParameterValue(const std::string& name, float value, bool notify, int slot) override;
    // Texts of the slot's preference file; `store` also saves the file.
    bool GetSlotText(const std::string& key, std::string& text, int slot) const override;
    void SetSlotText(const std::string& key, const std::string& text, bool store, int slot) override;
    void SelectMidiController(const std::string& name) override;
    void BeginPresetUndoRecord(int part) override;
    void CommitPresetUndoRecord() override;
    void CancelPresetUndoRecord() override;

    // --- The plug-in's own operations ---
    void SetReservedVstParam11(float value) override;
    void SetReservedVstParam12Index(int index) override;
    // The preview's reserved parameter goes back to 0.
    void StopPreview() override;
    // This plug-in has no audio preview player: nothing plays a store demo.
    void PlayPreviewFile(const std::string& /*pathOrUrl*/) override {}
    void SetReservedInternalParam13(float value) override;
    float GetReservedInternalParam13() override;
    void ResetReservedInternalParam56() override;
    // The preset key of the first descriptor of part 0's instrument with that display name; "" for none.
    std::string GetParamDescriptorByName(const std::string& displayName) override;
    virtual bool RemoveCurrentPresetSlot(int index);
    // The controller's answer; false without a controller.
    virtual bool IsControllerOptionSet() const;
    // False: this plug-in reads no preset banks.
    bool CanImportPresets(const std::string& /*file*/) const override { return false; }
    // Without a bank reader (this plug-in has none) nothing is imported.
    void ImportPresets(const std::string& file, std::vector<PresetData>& presets,
                       const std::string& bankName) override;
    // The controller's NKS2 description ("<instrument>_NKS2.txt" on the desktop).
    void WriteNks2Description() override;
    // The macro mapping manager's fix-ups of every mode; true when one changed something.
    bool FixMacroMappings();
    bool RepairMacroMappings() override { return FixMacroMappings(); }
    int GenerateMacro(int part, unsigned long index, bool single) override;
    bool ReloadMacroMapping(int part, unsigned long index, bool single) override;
    // After a load of part: the mapping manager makes it current and, for the multi-part
    // host, repairs its macro mappings.
    void RestoreMappings(uint32_t part, int32_t instrumentId);

    // The controller's host-state path: the loader back to its initial request
    // state, then the record loaded through the wrapper (state-restore values)
    // and made current, both steps on the calling thread.
    bool LoadStateRecord(PresetData& record);
    // The host state restore clears the load flags.
    void ClearLoadFlags();
    bool IsCurrentPresetModified() const { return GetCurrentPreset().modified; }
    // The modified mark with the part selected as the edited one (listeners get message 0).
    void MarkCurrentPresetModified(int part);
    // The setter's mark for a user's change of a parameter of the part (sub-part -1: the part itself).
    void MarkParameterModified(uint32_t id, int part, int subPart);
    void SetPresetsFolder(std::string folder) { SetPresetRoot(std::move(folder)); }
    // Set by a part's reload: the part now holds an instrument of its own outside a complete
    // multi preset. Written on the preset loader's thread.
    void SetPartInstrumentMark(bool mark) { mPartInstrumentMark.store(mark); }
    bool GetPartInstrumentMark() const { return mPartInstrumentMark.load(); }
    // The controller's terminate: a waiting load gives up.
    void SetShuttingDown() { mShuttingDown.store(true); }
    bool IsLoadInProgress() const { return mLoadInProgress.load(); }
    // The statistics document so far (null at first).
    nlohmann::json GetSessionStatistics() const;
    // The current preset's usage time becomes an event (from the second preset on), and a new period starts.
    void RecordPresetUsage();
    // The controller's terminate: the session summary joins the document. There is no
    // statistics sender in this plug-in: the document goes with the manager.
    void AddSessionSummary();
    AsyncPresetLoader& GetAsyncLoader() const;

    // Step 2 of a load, on the message thread.
    struct Step2Request {
        PresetData preset;
        std::string path;
        int part = 0;
        bool notifyListeners = false;
        bool asynchronous = false;
    };
    bool RunStep2(const Step2Request& request);
    // How long the last step 2 held the message thread, in microseconds.
    int64_t GetLastStep2Microseconds() const { return mLastStep2Microseconds.load(); }

    // Longest waits of a load.
    static constexpr auto kFadeWait = std::chrono::microseconds(99999);

private:
    // Sets an entry of the part's preferences (none beyond the parts); with save, the part's preference
    // parameters go in too and the file is written.
    void StorePartPreference(int part, bool save, const std::function<void(Preferences&)>& set);
    // The pre-load handling of fades and finished engine transitions (Load step 4).
    void SettleTransitions(int part, bool audioRunning);
    void WaitForFade(int part);
    // Runs work on the message thread later; dropped when the manager is gone by then.
    void PostToMessageThread(std::function<void(PresetManager&)> work);
    // A reserved parameter of part 0 set through the setter; nothing when it has none.
    void SetReservedValue(uint64_t reservedId, float value);

    BaseController* mController;
    std::chrono::system_clock::time_point mSessionStart;
    bool mSoundDesignToolAvailable = false;
    bool mSoundDesignMode = false;
    bool mValidatorMode = false;
    std::mutex mLock;
    std::atomic<bool> mStep2Running{false};
    std::atomic<bool> mLoadInProgress{false};
    std::atomic<bool> mShuttingDown{false};
    std::atomic<int64_t> mLastStep2Microseconds{0};
    std::unique_ptr<UsageStatistics> mStatistics;
    std::chrono::steady_clock::time_point mUsageStart;
    bool mUsageStarted = false;
    std::atomic<bool> mPartInstrumentMark{false};
    // Posted work holds a weak reference: it finds nothing once the manager is gone.
    std::shared_ptr<PresetManager*> mAlive;
};

} // namespace Ondrel::WrapperLib
