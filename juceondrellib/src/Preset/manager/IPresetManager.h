#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "DeclarativeUI/builder/SharedConstants.h"
#include "Preset/archive/FileToExport.h"
#include "Preset/archive/FileToImport.h"
#include "Preset/archive/WrittenFile.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetLoader.h"

namespace Ondrel::JuceOndrelLib {
class IOutputHWManager;
class IUndoSystem;
class IUndoSystemGetter;
class PresetBrowserController;
namespace DeclarativeUI {
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel {

class IPresetManagerMessageListener;
class IPresetParamWrapper;
using JuceOndrelLib::IUndoSystem;
using JuceOndrelLib::PresetBrowserController;
using JuceOndrelLib::IUndoSystemGetter;

// The preset manager of the UI library: the edited preset, the loader, the
// browser controller and the parameter wrapper it owns, and the listeners it
// tells about changes on the message thread. Every virtual operation has a
// default; the plug-in's manager overrides those that need the controller.
class IPresetManager {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnPresetManagerChanged() = 0; // message 2
        virtual void OnCurrentPresetChanged() = 0; // message 1
        virtual void OnPresetLoadFinished() {}
        virtual void OnCurrentPartChanged(const PresetDataId& /*identity*/, int /*part*/, int /*subPart*/) {
        } // message 0
    };

    enum MessageKind : int { kPartSelected = 0, kCurrentPresetChanged = 1, kManagerChanged = 2 };

    explicit IPresetManager(std::unique_ptr<PresetLoader>&& loader);
    virtual ~IPresetManager();
    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;

    // --- Virtual operations (defaults) ---
    // The UI builder of the main GUI (slot 0), not owned; null without one.
    virtual JuceOndrelLib::DeclarativeUI::UIBuilder* GetControllerObject() { return nullptr; }
    // A new UI builder bound to the plug-in's parameters, building into root;
    // the caller owns it. Null where there is no plug-in behind the manager.
    virtual std::unique_ptr<JuceOndrelLib::DeclarativeUI::UIBuilder>
    CreateUIBuilder(int /*slot*/, JuceOndrelLib::DeclarativeUI::SmartComponent* /*root*/);
    virtual bool CanSavePreset(const PresetDataId& identity);
    virtual void MergeStatistics(const nlohmann::json& /*patch*/) {}
    virtual void AddStatisticsEvent(const std::string&, const std::string&, const nlohmann::json&, int) {}
    virtual void AddStatisticsEvent(const std::string&, const std::string&, int) {}
    virtual bool IsSoundDesignMode() { return false; }
    // Whether the browser offers recommendations; this product offers none.
    virtual bool IsRecommendationEnabled() { return false; }
    // A population ended: the plug-in's browser reads its filter lists again
    // when it browses all presets. Nothing by default.
    virtual void RefreshBrowserFilters() {}
    // The GUI builder's questions: a single-instrument product has no
    // instrument list, and no skin choice is kept, so there are no slot texts.
    virtual const std::vector<std::string>* GetInstrumentIdList() const { return nullptr; }
    // True (text set) when a text is stored under key for slot.
    virtual bool GetSlotText(const std::string& /*key*/, std::string& /*text*/, int /*slot*/) const { return false; }
    virtual void SetSlotText(const std::string& /*key*/, const std::string& /*text*/, bool /*notify*/, int /*slot*/) {}
    // Named numbers among a slot's preferences (the browser's list settings): true (value set) when one
    // is stored under name; none are kept by default.
    virtual bool GetSlotParameterValue(const std::string& /*name*/, float& /*value*/, int /*slot*/) const
    {
        return false;
    }
    virtual void SetSlotParameterValue(const std::string& /*name*/, float /*value*/, bool /*notify*/, int /*slot*/) {}
    // Makes that hardware controller the current one; nothing without a plug-in controller.
    virtual void SelectMidiController(const std::string& /*name*/) {}
    virtual void SetSoundDesignMode(bool) {}
    virtual bool IsSoundDesignToolAvailable() { return false; }
    virtual bool IsValidatorMode() { return false; }
    // Sysex files: whether the plug-in converts them, and the conversion of
    // one into presets (stored, and listed in `converted`); none by default.
    virtual bool HasSysexConverter() { return false; }
    virtual void ImportPresets(const std::string& /*file*/, std::vector<PresetData>& /*converted*/,
                               const std::string& /*name*/)
    {
    }
    // Writes the plug-in's NKS2 page description file; nothing without a plug-in controller.
    virtual void WriteNks2Description() {}
    virtual bool IsStateRestoring() { return false; }
    virtual bool IsPresetLoadStep1Running() { return false; }
    virtual bool IsPresetLoading() { return false; }
    virtual bool IsPresetLoadingOrStateRestoring() { return false; }
    virtual void SetPresetLoadStep1Running(bool) {}
    virtual void SetPresetLoading(bool /*loading*/, int /*part*/) {}
    virtual int GetLoadRequestId() { return mLoadRequestId; }
    virtual void SetLoadRequestId(int id) { mLoadRequestId = static_cast<uint8_t>(id & 0xFF); }
    virtual void SetMultiModeParameter(int /*part*/) {}
    virtual bool IsPartTransitionActive() { return false; }
    // False when the load did not happen (an asynchronous request: when it could not be queued).
    virtual bool LoadPresetFromInfo(const PresetLoader::PresetToLoadInfo& info);
    virtual void SetCurrentPreset(const PresetData& preset, const std::string& path, unsigned part);
    virtual void SetCurrentPresetFavorite(bool favorite) { mCurrentPreset.id.favorite = favorite; }
    virtual void ClearCurrentPresetComment() { mCurrentPreset.id.comment.clear(); }
    virtual void SelectPart(int part, int subPart);
    virtual bool Load(PresetData& preset, const PresetLoader::PresetToLoadInfo& info);
    virtual bool SavePreset(const PresetData& preset, int part, bool makeCurrent);
    virtual std::string GetInstrumentFullName(int part);
    virtual bool ConvertToMulti();
    virtual bool ConvertToSingle(int slot);
    virtual void SetCurrentPartIndex(int part) { mCurrentPartIndex = part; }
    virtual bool SetStateFromPresetData(const PresetData&) { return true; }
    // Repairs the macro mappings of the current state; true when something changed.
    virtual bool RepairMacroMappings() { return false; }
    // The mapping manager's default macros of a part (macro index + 1 alone when single),
    // and the reload of a part's mappings; 0 and false without a plug-in controller.
    virtual int GenerateMacro(int /*part*/, unsigned long /*index*/, bool /*single*/) { return 0; }
    virtual bool ReloadMacroMapping(int /*part*/, unsigned long /*index*/, bool /*single*/) { return false; }
    virtual PresetData GetCurrentPresetData() { return {}; }
    virtual void ConvertCurrentEditedPresetFromSingleToMulti(bool copyParameters);
    virtual void ConvertCurrentEditedPresetFromMultiToSingle();
    virtual PresetData GetEditedPresetData() { return GetEditedPartPresetData(0); }
    virtual PresetData GetEditedPartPresetData(int part);
    virtual bool SaveCurrentPresetToTmp(std::string& outPath);
    virtual bool SavePartToTmp(std::string& outPath, int part);
    virtual bool SavePresetFilePartToTmp(std::string& outPath, int part, const std::string& source, bool keepOwnName);
    virtual bool SavePresetDataToTmp(std::string& outPath, const PresetData& preset);
    virtual void ExportPresetSamples(PresetData&, std::vector<FileToExport>&, bool) {}
    virtual void ImportPresetSamples(PresetData&, std::vector<FileToImport>&, bool) {}
    virtual std::string GetParamNameFromId(unsigned id);
    virtual std::string GetParamLabelFromId(unsigned id);
    virtual std::vector<unsigned> GetPresetParamIds(int part);
    virtual std::pair<std::string, std::string> GetParameterValueText(int instrumentId, const std::string& name,
                                                                      float value, const std::string& version);
    virtual std::string GetParameterDisplayName(int /*instrumentId*/, const std::string& name) { return name; }
    // The name of a mapped controller id; empty when the manager has no mapping.
    virtual std::string GetMappedIdName(int32_t /*id*/) { return {}; }
    // Makes the instrument's parameter names and value texts known; false
    // when it cannot (no instrument, or not this plug-in's own).
    virtual bool LoadInstrumentParameterFile(int /*instrumentId*/) { return false; }
    virtual std::vector<unsigned> GetListedPresetParamIds(int part);
    virtual IUndoSystem* GetUndoSystem() { return nullptr; }
    virtual IUndoSystemGetter* GetUndoSystemGetter() { return nullptr; }
    virtual void BeginPresetUndoRecord(int /*part*/) {}
    virtual void CommitPresetUndoRecord() {}
    virtual void CancelPresetUndoRecord() {}
    // The hardware controllers' output manager; null when there is none.
    virtual JuceOndrelLib::IOutputHWManager* GetOutputHWManager() { return nullptr; }
    // A text shown on the hardware controller's screen.
    virtual void SendTextToHardware(const std::string& /*text*/) {}
    // The hardware MIDI controller chosen by its item name.
    virtual void SelectDiscreteItemByName(const std::string& /*name*/) {}
    // The current part's mappings and macros made live again from their stored parameters.
    virtual bool LoadMappingSlot() { return true; }
    // Reads the parameter file of the instrument of part 1 or 2 again; whether it parsed.
    virtual bool ReloadPartParamFile(int /*part*/) { return false; }
    // Entries of a part's preferences (its preference file); a set with save also writes the file.
    virtual bool GetPartPreferenceInt(const std::string& /*key*/, int& /*value*/, int /*part*/) { return false; }
    virtual void SetPartPreferenceInt(const std::string& /*key*/, int /*value*/, bool /*save*/, int /*part*/) {}
    virtual bool GetPartPreferenceString(const std::string& /*key*/, std::string& /*text*/, int /*part*/)
    {
        return false;
    }
    virtual void SetPartPreferenceString(const std::string& /*key*/, const std::string& /*text*/, bool /*save*/,
                                         int /*part*/)
    {
    }
    virtual void SetPartPreferenceData(const std::string& /*key*/, const std::vector<uint8_t>& /*data*/,
                                       bool /*save*/, int /*part*/)
    {
    }
    // Reserved internal parameter 13 of part 0 (0 without one); 56 goes back to 0.
    virtual void SetReservedInternalParam13(float /*value*/) {}
    virtual float GetReservedInternalParam13() { return 0.0f; }
    virtual void ResetReservedInternalParam56() {}
    // The preset key of the parameter shown under that name; the name itself by default.
    virtual std::string GetParamDescriptorByName(const std::string& displayName) { return displayName; }
    // Whether a preset bank reader takes the file (ImportPresets).
    virtual bool CanImportPresets(const std::string& /*file*/) const { return false; }
    // Queries and an action of the controller that owns the manager; none in this product.
    virtual bool GetControllerSwitch() { return false; }
    virtual bool GetControllerOption() { return false; }
    virtual void RunControllerAction() {}
    virtual bool GetControllerFeature() { return false; }
    // The reserved host parameters the browser sets: 11 while the hardware
    // browses the preset list, 12 the chosen type button (as an index).
    virtual void SetReservedVstParam11(float /*value*/) {}
    virtual void SetReservedVstParam12Index(int /*index*/) {}
    // The product ids the pack information view shows no instrument icon for;
    // none by default.
    virtual bool ProductIdTest1(int32_t /*productId*/) { return false; }
    virtual bool ProductIdTest2(int32_t /*productId*/) { return false; }
    virtual bool ProductIdTest3(int32_t /*productId*/) { return false; }
    // Hands a file path or URL to the preview player; nothing by default.
    virtual void PlayPreviewFile(const std::string& /*pathOrUrl*/) {}
    virtual bool ProductIdTest4(int32_t /*productId*/) { return false; }
    virtual bool ProductIdTest5(int32_t /*productId*/) { return false; }
    // Stops the audio preview; nothing by default.
    virtual void StopPreview() {}

    // --- Listeners and messages ---
    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }
    const std::set<IListener*>& GetListeners() const { return mListeners; }
    // On the message thread the listeners run before this returns; from any
    // other thread the message is posted (and dropped when the manager goes
    // first).
    void NotifyListeners(int kind);
    void NotifyCurrentPresetChangedNow();
    // Runs the listeners of one message on the calling thread.
    void DeliverMessage(int kind);

    // --- Non-virtual operations ---
    // Throws std::runtime_error when there is none.
    PresetBrowserController* GetPresetBrowserController() const;
    PresetBrowserController* FindPresetBrowserController() const { return mBrowser.get(); }
    void SetPresetBrowserController(std::unique_ptr<PresetBrowserController> browser);
    // Throws Ondrel::CException when no wrapper is installed.
    void CheckPresetParamWrapper() const;
    IPresetParamWrapper* GetPresetParamWrapper() const { return mWrapper.get(); }
    void SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper);
    std::string GetPresetsFolder() const;
    void SetCurrentPresetId(const PresetDataId& identity, unsigned instrumentId);
    void SelectWholePresetPart(int part);
    bool PresetFileExists(const PresetDataId& identity) const;
    bool LoadPresetData(const PresetDataId& entry, PresetData& record) const;
    bool IsPresetVersionSupported(const PresetData& preset, int instrumentId) const;
    // Loads the browser preset `entry` (its child x, -1 for 0) into child y
    // of the current part of the edited multi.
    void LoadSingleIntoPartChild(const PresetDataId& entry, int sourceChild, int destinationChild);
    // Saves the record as a file (part n of a host record as a single) and
    // lets the browser update its row: (path written, true), or ("", false).
    std::pair<std::string, bool> SavePresetFileAndUpdatePresetList(const PresetData& preset, int part,
                                                                   bool skipVersionRefresh, bool makeCurrent);
    // As SavePresetFileAndUpdatePresetList, but its file only where nothing is: a file already at
    // the path is left as it is (LastSaveFoundTaken then tells). An import writes so.
    std::pair<std::string, bool> SaveNewPresetFileAndUpdatePresetList(const PresetData& preset, int part,
                                                                      bool skipVersionRefresh);
    bool LastSaveFoundTaken() const { return mLastSaveTaken; }
    // The file the last save put in place: the only file a take-back of that save may remove.
    const WrittenFile& GetLastSavedFile() const { return mLastSavedFile; }
    // What went wrong with the last save: why its file could not be written, or why the preset
    // database did not record a written file ("the preset database did not record it: ...").
    // Empty after a save that reached both.
    const std::string& GetLastSaveFailure() const { return mLastSaveFailure; }
    // Why there is no preset browser (its GUI description file unreadable, naming it); empty while
    // there is one or none was asked for.
    void SetBrowserAbsence(std::string why) { mBrowserAbsence = std::move(why); }
    const std::string& GetBrowserAbsence() const { return mBrowserAbsence; }

    const PresetData& GetCurrentPreset() const { return mCurrentPreset; }
    PresetData& GetCurrentPreset() { return mCurrentPreset; }
    const std::string& GetCurrentPresetPath() const { return mCurrentPresetPath; }
    // Set by the information panel while it applies a name, comment or
    // characteristics change: no preset is loaded meanwhile.
    // Set by part selection, the conversions and every load; the browser clears it when it takes its
    // current preset.
    bool IsCurrentPresetChanged() const { return mCurrentPresetChanged; }
    void SetCurrentPresetChanged(bool changed) { mCurrentPresetChanged = changed; }
    bool IsInfoPanelEditing() const { return mInfoPanelEditing; }
    void SetInfoPanelEditing(bool editing) { mInfoPanelEditing = editing; }
    int GetLoadedPart() const { return mLoadedPart; }
    int GetCurrentPartIndex() const { return mCurrentPartIndex; }
    const std::string& GetPresetRoot() const { return mPresetRoot; }
    void SetPresetRoot(std::string root) { mPresetRoot = std::move(root); }
    void SetBrowserRefreshDeferred(bool deferred) { mBrowserRefreshDeferred = deferred; }
    bool IsBrowserRefreshDeferred() const { return mBrowserRefreshDeferred; }
    const PresetDataId& GetSelectedPartIdentity() const { return mSelectedPartIdentity; }
    int GetSelectedPart() const { return mSelectedPart; }
    int GetSelectedSubPart() const { return mSelectedSubPart; }
    PresetLoader& GetPresetLoader() const { return *mLoader; }
    // The part being edited: slot n-1 of a multi-part record when the current
    // part index n is 1 to its slot count, else the record itself; its
    // children are group n-1 or the record's slots.
    const PresetDataId& GetEditedIdentity() const;

    // A part of a multi-part preset is being edited.
    bool IsEditingPart() const;

protected:
    PresetDataId& EditedIdentity();
    std::vector<PresetDataId>& EditedChildren();
    // Writes the record as tmp/[bank/]name below the presets folder.
    bool WriteTmp(std::string& outPath, bool inBankFolder, PresetData& record);

private:
    std::pair<std::string, bool> SavePresetFile(const PresetData& preset, int part, bool skipVersionRefresh,
                                                bool replace);
    std::string mBankImageFileName{JuceOndrelLib::kBankImageName};
    std::set<IListener*> mListeners;
    std::unique_ptr<IPresetManagerMessageListener> mMessageListener;
    std::string mPresetRoot = "./";
    std::unique_ptr<PresetBrowserController> mBrowser;
    std::unique_ptr<PresetLoader> mLoader;
    PresetData mCurrentPreset;
    std::string mCurrentPresetPath;
    std::string mLastSaveFailure;
    bool mLastSaveTaken = false;
    WrittenFile mLastSavedFile;
    std::string mBrowserAbsence;
    int mLoadedPart = 0;
    int mCurrentPartIndex = 0;
    std::unique_ptr<IPresetParamWrapper> mWrapper;
    bool mBrowserRefreshDeferred = false;
    bool mInfoPanelEditing = false;
    bool mCurrentPresetChanged = false;
    PresetDataId mSelectedPartIdentity;
    int mSelectedPart = 0;
    int mSelectedSubPart = -1;
    uint8_t mLoadRequestId = 0;
    std::string mResourcesFolder;
};

// A copy of the manager's current preset holding the wrapper's values of `part`.
PresetData MakePresetDataFromWrapper(IPresetManager& manager, IPresetParamWrapper& wrapper, int part, int recordSet);
// Copies the sound of child `from` of a part to its child `to`.
bool ApplyPresetPartToSlot(IPresetManager& manager, IPresetParamWrapper& wrapper, int from, int to, int part,
                           int recordSet);

} // namespace Ondrel
