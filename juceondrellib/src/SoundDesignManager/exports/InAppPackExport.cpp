/*
 * Builds a dated folder for a pack on disk, fills it and packs it as a zip. For each preset the
 * file is found, read, rewritten when its archive version asks for it, converted in memory when it
 * is a host single, and copied with its samples. The converted records are collected on the way
 * and go into one bank archive after the loop. Problems with single presets are gathered in the
 * controller's error results, which are shared under its validation mutex and decide the final
 * status. A missing sample, a cancel or an exception ends the run early and leaves what was
 * already written in place.
 */
#include "InAppPackExport.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/archive/FileToExport.h"
#include "files/ReplacedFileStream.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetMetadataValidator.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "ExportFiles.h"
#include "SoundDesignManager/validation/RecommendationData.h"
#include "PresetBatchEdit.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/validation/ValidationKindTitles.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace fs = std::filesystem;

namespace {

// Filed both for a preset that cannot be read and for one whose rewrite fails.
constexpr int kUnreadableKind = 43;
constexpr int kHostId = 60;

std::string SlugOf(int32_t id)
{
    // A negative id is turned away before the cast, which would make a huge unsigned number of it.
    // An unknown id gives an empty slug, so the copies then land directly in the kind's folder.
    const InstrumentCatalogue::Entry* entry =
        id < 0 ? nullptr : InstrumentCatalogue::GetEntry(static_cast<uint32_t>(id));
    return entry == nullptr ? std::string() : entry->urlSlug;
}

std::string DisplayPath(const PresetDataId& identity)
{
    return std::string(identity.isFactory ? "Factory/" : "User/") + identity.bank + "/" + identity.name;
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// A folder for an instrument's copies: its slug below the kind's folder.
std::string KindFolder(const std::string& datedFolder, const char* kind, int32_t instrumentId)
{
    const std::string folder = datedFolder + "/" + kind + "/" + SlugOf(instrumentId);
    fs::create_directories(folder);
    return folder;
}

void CopyWhenAbsent(const std::string& source, const std::string& destination)
{
    // The first copy wins. Presets often share a sample, and copy_file without options throws when
    // the destination exists.
    if (!fs::exists(destination))
        fs::copy_file(source, destination);
}

} // namespace

InAppPackExport::InAppPackExport(SoundDesignerModeController& controller, PathFinder finder)
    : mController(controller), mFinder(std::move(finder))
{
    // An empty std::function tests false, so the browser look-up steps in when no finder was
    // given. The lambda holds this: the object has to stay in place for as long as the finder is
    // used.
    if (!mFinder)
        mFinder = [this](const PresetDataId& identity) {
            return PresetBatchEdit::ListedPresetPath(mController, identity);
        };
}

std::string InAppPackExport::DatedFolderName(std::time_t moment)
{
    std::tm local{};
    // localtime_r fails when the year does not fit. The fields are then zeroed, which gives
    // "19000100_00h00".
    if (localtime_r(&moment, &local) == nullptr) {
        local = std::tm{};
        local.tm_year = 0;
        local.tm_mday = 0;
    }
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become "2024" and "01". The minute
    // is the finest part: two exports of a pack within one minute share a folder name.
    return std::to_string(local.tm_year + 1900) + TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_mday) + "_" +
           TwoDigits(local.tm_hour) + "h" + TwoDigits(local.tm_min);
}

void InAppPackExport::ZipFolder(const std::string& folder, const std::string& zipPath)
{
    ReplacedFileStream stream(zipPath);
    if (!stream.Writable())
        throw std::runtime_error("Cannot create " + zipPath);
    // The stream is declared seekable, and Zip64 is not forced.
    Poco::Zip::Compress compress(stream, true, false);
    // The last argument leaves the root folder out, so entry names start below it.
    compress.addRecursive(Poco::Path(folder).makeDirectory(), Poco::Zip::ZipCommon::CM_DEFLATE,
                          Poco::Zip::ZipCommon::CL_MAXIMUM, true);
    // Closing writes the zip's central directory, so it has to come before the commit.
    compress.close();
    std::string reason;
    if (!stream.Commit(&reason))
        throw std::runtime_error("Cannot write " + zipPath + ": " + reason);
}

void InAppPackExport::Run()
{
    mController.SetStatus("Exporting to In App", Warning);
    const std::vector<PresetDataId> presets = mController.GetSelectedPresets();
    Export(presets);
}

bool InAppPackExport::CopyPresetFiles(const std::string& datedFolder, const std::string& presetPath,
                                      const PresetDataId& identity, PresetData& record)
{
    // The folder follows the record's instrument, which for a converted host single is the
    // plug-in's and not the host's. The file name follows the listed identity.
    const std::string presetsFolder = KindFolder(datedFolder, "presets", record.id.instrumentId);
    CopyWhenAbsent(presetPath, presetsFolder + "/" + ExportFiles::SafeName(identity.name));
    std::vector<FileToExport> files;
    mController.GetPresetManager().ExportPresetSamples(record, files, true);
    for (const FileToExport& file : files) {
        // The last element of the base folder names the instrument of the sample folder.
        fs::path baseFolder = fs::path(file.label).lexically_normal();
        if (!baseFolder.has_filename())
            baseFolder = baseFolder.parent_path();
        // Id 0 means the folder name is no known instrument; the sample then goes below the
        // preset's own instrument.
        const uint32_t id = InstrumentCatalogue::GetIdFromFullName(baseFolder.stem().string());
        const int32_t sampleInstrument = id == 0 ? record.id.instrumentId : static_cast<int32_t>(id);
        const std::string samplesFolder = KindFolder(datedFolder, "samples", sampleInstrument);
        // One missing sample ends the whole export. The final status is set here because the
        // caller just returns on false.
        if (!fs::exists(file.sourcePath)) {
            mController.SetProgress(1.0);
            mController.SetStatus("Error ! The sample " + file.sourcePath + " doesn't exist", Error);
            return false;
        }
        CopyWhenAbsent(file.sourcePath, samplesFolder + "/" + fs::path(file.sourcePath).filename().string());
    }
    return true;
}

void InAppPackExport::WriteInvalidList(const std::string& datedFolder) const
{
    ReplacedFileStream out(datedFolder + "/" + kInvalidListName);
    {
        // The lock covers the reading of the results and is released before the commit.
        const std::lock_guard<std::mutex> lock(mController.ValidationMutex());
        for (const auto& [kind, entries] : mController.ErrorResults().Entries())
            for (const PresetValidationReport::Entry& entry : entries)
                out << ValidationKindTitles::Title(kind) << ": " << entry.message << '\n';
    }
    out.Commit();
}

void InAppPackExport::Export(const std::vector<PresetDataId>& presets)
{
    const TaskInputs inputs = mController.Inputs();
    const std::string& pack = inputs.pack;
    IPresetManager& manager = mController.GetPresetManager();
    try {
        const std::string packFolder = ExportFiles::PathInFolder(inputs.exportFolder, pack, "_InApp");
        // Creates one level only, so the export folder itself must exist; otherwise this throws
        // and the run ends in the catch below.
        fs::create_directory(packFolder);
        const auto now = std::chrono::system_clock::now();
        const std::string datedName = DatedFolderName(std::chrono::system_clock::to_time_t(now));
        const std::string datedFolder = packFolder + "/" + datedName;
        fs::create_directories(datedFolder);

        // The preset loop fills half the bar: 4 presets add 0.125 each. An empty scope gets 0 in
        // place of a division by zero.
        const double step = presets.empty() ? 0.0 : 0.5 / static_cast<double>(presets.size());
        std::vector<PresetData> exportList;
        for (const PresetDataId& identity : presets) {
            if (mController.IsCancelRequested())
                return;
            const std::string path = mFinder(identity);
            PresetData record;
            // An unreadable preset is filed and skipped, and the others are still exported. The
            // entry turns the final status into an error.
            if (!PresetData::ReadPresetFile(path, record, kUpgrade)) {
                const std::lock_guard<std::mutex> lock(mController.ValidationMutex());
                mController.ErrorResults().AddEntry(kUnreadableKind, DisplayPath(identity), record);
                continue;
            }
            int version = 0;
            {
                // Reading the version is given the shared results, so it needs the lock as well.
                const std::lock_guard<std::mutex> lock(mController.ValidationMutex());
                version = PresetMetadataValidator::ReadArchiveVersion(mController.ErrorResults(), path);
            }
            // Rewritten from the record as read: a host preset stays one in its file.
            if (version == 8 || version == 9) {
                // The write gets a copy, so whatever it does to its argument does not reach the
                // record used below.
                PresetData asRead = record;
                if (!PresetData::WritePresetFile(path, asRead)) {
                    const std::lock_guard<std::mutex> lock(mController.ValidationMutex());
                    mController.ErrorResults().AddEntry(kUnreadableKind, DisplayPath(identity) + " - write failed",
                                                        record);
                    continue;
                }
            }
            // This changes the record in memory, after the file was rewritten. The archive and the
            // choice of folder see the converted single, while the copied preset file still holds
            // the host preset.
            if (record.id.instrumentId == kHostId && record.id.mode == 0)
                record.ConvertPolyvaneSlotToPluginSingle(1, false);
            // The list takes its copy before the sample export is handed the record by reference.
            exportList.push_back(record);
            if (!CopyPresetFiles(datedFolder, path, identity, record))
                return;
            mController.SetProgress(mController.GetProgress() + step);
        }

        const std::string extension = mController.RequireBrowserController().GetPresetExtension();
        mController.SetStatus("Exporting to " + extension + "... (may take some time)", Warning);
        // The result is kept and judged at the end, so a failed archive still gets its
        // recommendation data and its zip.
        const PresetArchiveTransfer::ExportResult archive = PresetArchiveTransfer::Export(
            ExportFiles::PathInFolder(datedFolder, pack, "." + extension), exportList,
            [&manager](PresetData& preset, std::vector<FileToExport>& files) {
                manager.ExportPresetSamples(preset, files, true);
            });
        mController.SetProgress(mController.GetProgress() + 0.25);
        // The archive step can take long, so a cancel is looked at again before the next steps
        // start.
        if (mController.IsCancelRequested()) {
            mController.SetProgress(1.0);
            mController.SetStatus("...", Warning);
            return;
        }
        fs::create_directories(datedFolder + "/recommendation");
        if (!RecommendationData(mController).Generate(datedFolder)) {
            mController.SetStatus("Error - Recommendation generation failed", Error);
            return;
        }
        mController.SetStatus("Compressing to zip... (may take some time)", Warning);
        mController.SetProgress(0.8);
        // The zip lies beside the dated folder and not in it, so it cannot pick itself up while
        // the folder is walked.
        ZipFolder(datedFolder, datedFolder + ".zip");
        mController.SetProgress(1.0);
        if (mController.IsCancelRequested()) {
            mController.SetStatus("Cancelling...", Warning);
            return;
        }
        bool hasErrors = false;
        {
            const std::lock_guard<std::mutex> lock(mController.ValidationMutex());
            // Nothing in this method clears the results, so entries filed before the run count as
            // errors too.
            hasErrors = !mController.ErrorResults().IsEmpty();
        }
        if (!archive.success || hasErrors) {
            // Written after the zip was made, so the list is found in the dated folder but not in
            // the archive.
            WriteInvalidList(datedFolder);
            mController.SetStatus("Error " + pack + " : Check " + kInvalidListName, Error);
            return;
        }
        mController.SetStatus("Successfully exported " + pack + " to InApp", Success);
    } catch (const std::exception& error) {
        // File system errors and the exceptions of ZipFolder end here as a status, so they do not
        // leave the task.
        mController.SetStatus(std::string("Error - ") + error.what(), Error);
    }
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
