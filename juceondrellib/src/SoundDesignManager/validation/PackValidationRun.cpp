/*
 * Validates the selected presets one after another and collects what it finds in the controller's
 * error and warning reports. Run takes the list of presets, then ValidateOne looks up each file,
 * reads it and passes the record through the metadata, name, spelling and guideline checks.
 * Cancellation is polled between presets, and both ways of ending set a closing status. The
 * look-ups go through Sources, so a caller can supply presets and paths without the browser.
 */
#include "PackValidationRun.h"

#include <mutex>

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/manager/PresetMetadataValidator.h"
#include "Preset/manager/PresetValidationReport.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetGuidelines.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/TaskMessageLock.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

// Highest id that IsEffectRecord passes on to the catalogue.
constexpr uint32_t kLastCatalogueId = 104;

// The database and the browser's rows are the message thread's: each look-up
// holds its lock (nothing when the task is cancelled while it waits).
PackValidationRun::Sources BrowserSources(SoundDesignerModeController& controller)
{
    // Both functions keep a reference to the controller, which must outlive the run. Without the
    // lock they answer an empty list or an empty path, and the callers then ask whether a cancel
    // was the cause.
    return {[&controller] {
                const TaskMessageLock lock(controller);
                return lock.IsHeld() ? controller.GetSelectedPresets() : std::vector<PresetDataId>();
            },
            [&controller](const PresetDataId& identity) {
                const TaskMessageLock lock(controller);
                return lock.IsHeld() ? controller.RequireBrowserController().GetPresetFilePath(identity)
                                     : std::string();
            }};
}

// Ids below 0 or above the last catalogue id count as instruments and are never looked up.
bool IsEffectRecord(const PresetData& record)
{
    const int32_t id = record.id.instrumentId;
    return id >= 0 && static_cast<uint32_t>(id) <= kLastCatalogueId &&
           InstrumentCatalogue::IsEffect(static_cast<uint32_t>(id));
}

} // namespace

PackValidationRun::PackValidationRun(SoundDesignerModeController& controller)
    : PackValidationRun(controller, BrowserSources(controller))
{
}

PackValidationRun::PackValidationRun(SoundDesignerModeController& controller, Sources sources)
    : mController(controller), mSources(std::move(sources))
{
}

// Old results are cleared and the pack name recorded before the first preset, so the reports
// belong to this run.
void PackValidationRun::Run()
{
    // The pack the run started with, whatever is chosen meanwhile.
    mPack = mController.Inputs().pack;
    const std::string& pack = mPack;
    mController.SetStatus("Validating Pack " + pack, Warning);
    mController.ErrorResults().Clear();
    mController.WarningResults().Clear();
    mController.SetResultsPack(pack);
    const std::vector<PresetDataId> presets = mSources.presets();
    // The cancel check comes first because a cancelled look-up also gives an empty list, and the
    // user should then see the cancellation message.
    if (StoppedByCancel() || presets.empty())
        return;
    bool changed = false;
    // The presets share 0.75 of the progress bar: with 4 presets each adds 0.1875. The end of the
    // run then sets it to 1.
    const double step = 0.75 / static_cast<double>(presets.size());
    for (const PresetDataId& identity : presets) {
        if (StoppedByCancel())
            return;
        // Held for one preset at a time, so others waiting for the reports get a turn between
        // presets.
        const std::lock_guard<std::mutex> lock(mController.ValidationMutex());
        ValidateOne(identity, changed);
        mController.SetProgress(mController.GetProgress() + step);
    }
    mController.SetProgress(1.0);
    if (!mController.ErrorResults().IsEmpty() || !mController.WarningResults().IsEmpty())
        mController.SetStatus(pack + " is not valid", Warning);
    else
        mController.SetStatus(pack + " is valid !", Success);
}

bool PackValidationRun::StoppedByCancel()
{
    if (!mController.IsCancelRequested())
        return false;
    mController.SetProgress(1.0);
    mController.SetStatus("Validation cancelled", Warning);
    return true;
}

// Checks one preset and adds its findings to both reports. The record is a local copy read from
// the file; rules that repair parameters change this copy, and nothing is written back here.
void PackValidationRun::ValidateOne(const PresetDataId& identity, bool& changed)
{
    PresetValidationReport& errors = mController.ErrorResults();
    PresetValidationReport& warnings = mController.WarningResults();
    PresetData record;
    const std::string path = mSources.filePath(identity);
    // A look-up given up for a cancel is no unreadable file.
    if (path.empty() && mController.IsCancelRequested())
        return;
    const bool read = !path.empty() && PresetData::ReadPresetFile(path, record, kUpgrade);
    const int32_t instrument = record.id.instrumentId;
    const std::string presetPath = PresetFolders::BuildPresetFilePath(identity, "", identity.isFactory);
    // A negative instrument id has no catalogue name, so the path then starts with the slash.
    const std::string displayPath =
        (instrument < 0 ? std::string() : InstrumentCatalogue::GetFullName(static_cast<uint32_t>(instrument), true)) +
        "/" + presetPath;
    // An unreadable file gets a single error and skips the remaining checks, which need a filled
    // record.
    if (!read) {
        errors.AddEntry(kUnreadableKind, displayPath, record);
        mController.SetStatus("Can't read " + displayPath, Error);
        return;
    }
    // An archive version of 8 or more is reported, but the preset still goes through the other
    // checks.
    if (PresetMetadataValidator::ReadArchiveVersion(errors, path) >= kFirstNewerVersion)
        errors.AddEntry(kNewerVersionKind, presetPath + kNewerVersionNotice, record);

    // Effects and instruments have separate type and characteristic tables, so this choice decides
    // which values count as known.
    const bool effect = IsEffectRecord(record);
    const PresetMetadataValidator validator(mController.ValidatorConfiguration());
    validator.ValidatePresetMetadata(errors, warnings, record,
                                     effect ? TypeSubtypeTable::Effects() : TypeSubtypeTable::Instruments(),
                                     effect ? CharacteristicsTable::Effects() : CharacteristicsTable::Instruments(),
                                     {mPack}, changed, true);
    PresetMetadataValidator::ValidatePresetName(record, errors, identity.name, true);
    // The spelling check is skipped when the controller has no spell checker.
    if (const PresetSpellChecker* speller = mController.GetSpellChecker())
        PresetMetadataValidator::SpellCheckPresetComment(warnings, record, *speller);
    CheckPresetGuidelines(errors, warnings, record, changed);
    mController.AdditionalPresetChecks(errors, warnings, record);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
