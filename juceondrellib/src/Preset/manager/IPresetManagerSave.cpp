// Saving presets: the manager's save of the edited preset and the common
// save path that writes the file and lets the browser update its row.
#include <filesystem>

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "IPresetManager.h"
#include "Preset/data/IPresetParamWrapper.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "PresetBrowser/controller/FilesAheadMark.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

namespace Ondrel {
namespace {

// Both save paths call this first, so a record without a name or a bank is logged and refused
// before any file is touched. `operation` only labels the log entry with the calling function.
bool HasNameAndBank(const PresetData& record, const char* operation)
{
    if (!record.id.name.empty() && !record.id.bank.empty())
        return true;
    CSingleton<CLog>::GetInstance()->LogArgs(
        "preset", CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, operation},
        "can not save a preset that has no pack nor preset name : ", record.id.ToLogString());
    return false;
}

// The variation index from the instrument's variation parameter; instrument
// 7 follows it with its mode, unless the parameter is missing.
void UpdateVariationForSave(PresetData& record)
{
    PresetDataId& id = record.id;
    // Reset first, so an instrument without a catalogue entry, or a record lacking the parameter,
    // is saved with variation 0 rather than an old index.
    id.variation = 0;
    const InstrumentCatalogue::VariationInfo* info = InstrumentCatalogue::FindVariation(id.instrumentId);
    if (info != nullptr) {
        const auto value = record.parameters.find(info->parameterName);
        if (value == record.parameters.end())
            return;
        const int count = static_cast<int>(info->variationNames.size());
        if (count >= 1) {
            // The parameter value is scaled by the number of variations and truncated. With 4
            // variations, 0.6 gives 2.4 and so index 2, while 1.0 gives 4, which the clamp below
            // brings back to 3, the last valid index.
            const int index = static_cast<int>(static_cast<float>(count) * value->second);
            id.variation = std::max(0, std::min(count - 1, index));
        }
    }
    if (id.instrumentId == 7)
        id.mode = id.variation != 0 ? 1 : 0;
}

} // namespace

// Name and bank go into the path, so each must pass as a single path component before the path is
// built. Returns false on a refused record as well as on a failed write.
bool PresetData::SaveToFile(PresetData& record, const std::string& root, bool replace)
{
    if (!HasNameAndBank(record, "SaveToFile"))
        return false;
    if (!PresetFolders::IsSafePathComponent(record.id.name) || !PresetFolders::IsSafePathComponent(record.id.bank)) {
        OLOG("preset", CLog::kError,
             "can not save a preset whose name or bank is not a file name : ", record.id.ToLogString());
        return false;
    }
    const std::string path = PresetFolders::BuildPresetFilePath(record.id, root, record.id.isFactory);
    return replace ? WritePresetFile(path, record) : WriteNewPresetFile(path, record);
}

// Here the caller supplies the path, so name and bank are required but not checked as path
// components. An empty path is refused.
bool PresetData::SaveToFileFromFullPath(PresetData& record, const std::string& path)
{
    if (!HasNameAndBank(record, "SaveToFileFromFullPath"))
        return false;
    if (path.empty()) {
        OLOG("preset", CLog::kError, "can not save a preset with an empty path");
        return false;
    }
    return WritePresetFile(path, record);
}

// Builds the record from the wrapper's values but takes identity, slots and slot groups from
// `preset`. Throws when no wrapper is installed. The current preset changes only after a
// successful save with `makeCurrent`.
bool IPresetManager::SavePreset(const PresetData& preset, int part, bool makeCurrent)
{
    CheckPresetParamWrapper();
    IPresetParamWrapper& wrapper = *GetPresetParamWrapper();
    wrapper.SelectContextPresetSave();
    PresetData record = MakePresetDataFromWrapper(*this, wrapper, part, 0);
    record.id = preset.id;
    if (PresetBrowserController* browser = FindPresetBrowserController())
        browser->OnBeforePresetSave(record);
    // Assigned after the browser's hook, so the slots and groups written are those of `preset`,
    // whatever the record held by then.
    record.slots = preset.slots;
    record.slotGroups = preset.slotGroups;
    const auto [path, saved] = SavePresetFileAndUpdatePresetList(record, part, false, makeCurrent);
    if (saved && makeCurrent) {
        const PresetDataId& current = GetCurrentPreset().id;
        // Compared before SetCurrentPreset, because `current` refers to the manager's own preset
        // and could no longer show the old identity afterwards. Saving again under the same name,
        // bank and instrument opens no undo record.
        const bool identityChanged = record.id.name != current.name || record.id.bank != current.bank ||
                                     record.id.instrumentId != current.instrumentId;
        if (identityChanged)
            BeginPresetUndoRecord(0);
        SetCurrentPreset(record, path, static_cast<unsigned>(part));
        if (identityChanged)
            CommitPresetUndoRecord();
    }
    return saved;
}

std::pair<std::string, bool> IPresetManager::SavePresetFileAndUpdatePresetList(const PresetData& preset, int part,
                                                                               bool skipVersionRefresh,
                                                                               bool /*makeCurrent*/)
{
    return SavePresetFile(preset, part, skipVersionRefresh, true);
}

std::pair<std::string, bool> IPresetManager::SaveNewPresetFileAndUpdatePresetList(const PresetData& preset, int part,
                                                                                  bool skipVersionRefresh)
{
    return SavePresetFile(preset, part, skipVersionRefresh, false);
}

// Common path of both public saves. It works on a copy, so the caller's record does not receive
// the conversion, variation or version changes made here. A failed save returns an empty path and
// false.
std::pair<std::string, bool> IPresetManager::SavePresetFile(const PresetData& preset, int part,
                                                            bool skipVersionRefresh, bool replace)
{
    PresetData record = preset;
    // Comes first because the steps below read the instrument id and parameters of the record in
    // the form in which it will be written.
    record.ConvertPolyvaneSlotToPluginSingle(static_cast<unsigned>(part), false);
    UpdateVariationForSave(record);
    SetSlotInstrumentFields(record);
    if (!skipVersionRefresh) {
        CheckPresetParamWrapper();
        PresetData::RefreshInstrumentVersions(*GetPresetParamWrapper(), record);
    }
    PresetBrowserController* browser = FindPresetBrowserController();
    std::string path;
    bool saved = false;
    // Clears the previous outcome so that the getters describe this save alone. The wrapper check
    // above can throw before this point, and then the earlier outcome stays.
    mLastSaveFailure.clear();
    mLastSaveTaken = false;
    mLastSavedFile = WrittenFile();
    // The file is written before its row: a stop in between has the next start read the files again.
    JuceOndrelLib::FilesAheadMark filesAhead(browser);
    if (record.id.playlistPreset == 0) {
        const std::string folder =
            (std::filesystem::path(GetPresetRoot()) / PresetFolders::InstrumentFolder(record.id.instrumentId)).string();
        saved = PresetData::SaveToFile(record, folder, replace);
        // The path of the file actually written (its identity's kind), which
        // the database row and the current preset then point at.
        path = PresetFolders::BuildPresetFilePath(record.id, folder, record.id.isFactory);
    } else {
        const IPlaylistController* playlists = browser != nullptr ? browser->GetPlaylistController() : nullptr;
        // A playlist preset is written to its current entry's file. Without a browser or playlist
        // controller the path is empty, which SaveToFileFromFullPath refuses, so the save fails.
        path = playlists != nullptr ? playlists->GetCurrentEntryFilePath() : std::string();
        saved = PresetData::SaveToFileFromFullPath(record, path);
    }
    if (!saved) {
        OLOG("preset", CLog::kError, "could not save to file ", record.id.ToLogString());
        mLastSaveFailure = PresetData::LastWriteFailure();
        mLastSaveTaken = PresetData::LastWriteFoundTaken();
        return {std::string(), false};
    }
    mLastSavedFile = PresetData::LastWritten();
    // A row that could not be recorded does not fail the save: the file exists, so the result is
    // still (path, true) and only GetLastSaveFailure tells. CaughtUp is then not called, since
    // files and database differ.
    if (browser != nullptr && !browser->RecordWrittenPreset(record.id, path, mLastSavedFile)) {
        mLastSaveFailure = "the preset database did not record it: " + browser->GetDatabaseFailure();
        OLOG("preset", CLog::kError, "saved ", path, " but ", mLastSaveFailure);
    } else {
        filesAhead.CaughtUp();
    }
    if (!IsBrowserRefreshDeferred() && browser != nullptr) {
        browser->UpdateSmartFilledControllers(0);
        browser->SyncPresetVariations(1, true);
    }
    // The deferral covers one successful save. A failed save returns earlier and leaves it set for
    // the next one.
    SetBrowserRefreshDeferred(false);
    return {path, true};
}

} // namespace Ondrel
