/*
 * Carries a load request through two stages that share the member mCurrentRequest and the flag
 * mLoadInProgress. InitPresetToLoad stores the request, raises the flag, then fills and converts
 * the record; LoadInitializedPreset hands that record to the manager and lowers the flag. Each
 * exit that gives up lowers the flag too, so it stays up only between a kReady answer and the
 * second stage. The static LoadPreset stands apart: it touches neither member and applies a record
 * through a parameter wrapper.
 */
#include "PresetLoader.h"

#include <filesystem>
#include <stdexcept>

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/IPresetParamWrapper.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowserController.h"

namespace Ondrel {

// The && order matters: InitPresetToLoad fills mCurrentRequest before it is passed on as the
// request of the second stage.
bool PresetLoader::LoadPresetFromInfo(const PresetToLoadInfo& info)
{
    PresetData record;
    return InitPresetToLoad(info, record, true) == kReady && LoadInitializedPreset(mCurrentRequest, record);
}

// The base version does not use the wrapper, and it answers kLoaded or kFailed, never kAbandoned.
int PresetLoader::ApplyLoadedPreset(PresetData& record, const PresetToLoadInfo& info, IPresetParamWrapper*)
{
    return mManager->Load(record, info) ? kLoaded : kFailed;
}

int PresetLoader::Refuse(PresetData& record, int code)
{
    record = PresetData();
    mLoadInProgress.store(false);
    return code;
}

// The record may be the manager's current preset itself, which the part-emptying branch allows
// for. On kReady the flag is still raised, and LoadInitializedPreset has to follow to lower it.
int PresetLoader::InitPresetToLoad(const PresetToLoadInfo& info, PresetData& record, bool openUndo)
{
    mLoadInProgress.store(false);
    mCurrentRequest = info;
    mLoadInProgress.store(true);
    if (openUndo)
        mManager->BeginPresetUndoRecord(info.partIndex);
    std::error_code error;
    // The error_code overload reports a failed lookup instead of throwing, and such a failure
    // counts as a missing file.
    const bool exists = std::filesystem::exists(info.path, error) && !error;
    const unsigned part = static_cast<unsigned>(info.partIndex);
    // A missing file means two things: for a part it is the request to empty that part, for the
    // whole preset it is an error. An empty path takes the same way.
    if (info.partIndex != 0 && !exists) {
        // Emptying part n of the current preset.
        PresetData& current = mManager->GetCurrentPreset();
        // Only these four containers and the id are taken over; when the record already is the
        // current preset there is nothing to copy.
        if (&record != &current) {
            record.parameters = current.parameters;
            record.textParameters = current.textParameters;
            record.slots = current.slots;
            record.slotGroups = current.slotGroups;
        }
        record.id = current.id;
        // LoadInitializedPreset turns down a record without a name, so an unnamed current preset
        // gets a placeholder.
        if (record.id.name.empty())
            record.id.name = "Tmp";
        record.id.mode = 1;
        record.RemoveSlot(part);
        mManager->SelectWholePresetPart(info.partIndex);
        return kReady;
    }
    if (!exists) {
        OLOG("preset", CLog::kError, "Error preset file does not exist at path: \"", info.path, "\"");
        // Nothing has been read yet, so the record is left as the caller gave it, unlike in
        // Refuse.
        mLoadInProgress.store(false);
        return kFileMissing;
    }
    if (!PresetData::ReadPresetFile(info.path, record, info.readFlags)) {
        OLOG("preset", CLog::kError, "Error could not read preset file");
        return Refuse(record, kRefused);
    }
    const std::string& version = record.id.instrumentVersion;
    // Only the major number counts: "3.1" gives 3 and is refused when the catalogue answers 2,
    // while "2.9" passes. A version without a dot is not checked at all.
    if (const size_t dot = version.find('.'); dot != std::string::npos) {
        int major = 0;
        try {
            // stoi throws on text with no leading number, such as the empty text before the dot in
            // ".5", and on a number too large for int; both end in a refusal.
            major = std::stoi(version.substr(0, dot));
        } catch (const std::exception& failure) {
            OLOG("preset", CLog::kError,
                 "Error while checking if the current plugin's version is compatible with the preset's version",
                 failure.what());
            return Refuse(record, kRefused);
        }
        const int32_t id = record.id.instrumentId;
        // A negative id is not looked up and allows only major 0.
        const int allowed = id < 0 ? 0 : static_cast<int>(InstrumentCatalogue::GetVersion(static_cast<uint32_t>(id)));
        if (major > allowed) {
            OLOG("preset", CLog::kError, "Error instrument preset version mismatch: ", major, " > ", allowed);
            return Refuse(record, kRefused);
        }
    }
    if (record.id.playlistPreset != 0 && !InstrumentCatalogue::IsMultiPart(info.targetInstrumentId) &&
        InstrumentCatalogue::IsMultiPart(record.id.instrumentId)) {
        OLOG("preset", CLog::kWarning,
             "Loading a playlist Polyvane preset into a single product: automatic conversion done");
        record.ConvertPolyvaneSlotToPluginSingle(1, false);
        // The conversion leaves the id of the instrument found in the slot, which may still differ
        // from the target.
        if (record.id.instrumentId != info.targetInstrumentId) {
            OLOG("preset", CLog::kError, "Preset converted coming from instrument ", record.id.instrumentId);
            return Refuse(record, kRefused);
        }
    }
    // Runs before the conversions into a slot below, so they work on an upgraded record.
    if (!PresetData::TryPostLoadUpgrade(record))
        return Refuse(record, kRefused);
    // A part load ends here, so the browser's last open time is updated only for whole presets.
    if (info.partIndex != 0) {
        record.ConvertPresetToPolyvaneSlot(part, 1);
        mManager->SelectWholePresetPart(info.partIndex);
        return kReady;
    }
    // A single-instrument preset loaded whole into a multi-part instrument goes into slot 1.
    if (InstrumentCatalogue::IsMultiPart(info.targetInstrumentId) &&
        !InstrumentCatalogue::IsMultiPart(record.id.instrumentId)) {
        record.ConvertPresetToPolyvaneSlot(1, 0);
        PresetData::SetFxSelectorsFromSlots(record);
    }
    if (PresetBrowserController* browser = mManager->FindPresetBrowserController())
        browser->UpdateLastOpenTime(record.id);
    return kReady;
}

bool PresetLoader::LoadInitializedPreset(const PresetToLoadInfo& info, PresetData& record)
{
    // A part request may come without a path, since that is how a part is emptied; a whole preset
    // needs one.
    if (record.id.name.empty() || record.id.bank.empty() || (info.partIndex == 0 && info.path.empty())) {
        // Nothing is loading any more: the conversions must not stay refused.
        mLoadInProgress.store(false);
        return false;
    }
    if (info.partIndex == 0)
        mLastLoadedPath = info.path;
    const bool loaded = mManager->Load(record, info);
    mLoadInProgress.store(false);
    // An asynchronous request skips the notification and the browser hook below.
    if (info.asynchronous != 0)
        return loaded;
    if (info.notifyListeners) {
        mManager->GetCurrentPreset().modified = true;
        mManager->NotifyCurrentPresetChangedNow();
    }
    // The browser's after-load hook (whole preset or part); the manager's
    // Load has already called its preset-loaded hook. Without a browser (no
    // GUI file) there is nobody to tell.
    if (PresetBrowserController* browser = mManager->FindPresetBrowserController())
        browser->OnPresetLoadedInPart(record, info.partIndex);
    return loaded;
}

bool PresetLoader::LoadPreset(PresetData& record, int part, IPresetParamWrapper& wrapper, bool restoringState,
                              bool asynchronous)
{
    // The context is chosen before the record is checked, so it changes even when the record is
    // then turned down.
    if (restoringState)
        wrapper.SelectContextStateRestore();
    else
        wrapper.SelectContextPresetLoad();
    if (record.id.bank.empty() || record.id.name.empty()) {
        OLOG("preset", CLog::kError,
             "can not load a preset that has no bank nor preset name : ", record.id.ToLogString());
        return false;
    }
    // Lives until the return, so its scope covers ApplyPreset.
    CTiming timing("PresetLoader::LoadPreset " + record.ToLogString(), CLog::kInfo, true, "timing");
    return wrapper.ApplyPreset(record, part, asynchronous ? 1 : 0);
}

} // namespace Ondrel
