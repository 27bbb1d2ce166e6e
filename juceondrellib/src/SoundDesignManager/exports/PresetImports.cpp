#include "PresetImports.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "ExportFiles.h"
#include "SoundDesignManager/validation/PresetSampleCheck.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/TaskMessageLock.h"
#include "files/BoundedFileStream.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace fs = std::filesystem;

namespace {

constexpr int kImportHostId = 60;

std::string FullName(int32_t id)
{
    return id < 0 ? std::string() : InstrumentCatalogue::GetFullName(static_cast<uint32_t>(id), true);
}

// A path of the comments file must name a preset below the preset folder.
bool IsRelativeInside(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return false;
    for (const fs::path& element : fs::path(path))
        if (element == "..")
            return false;
    return true;
}

} // namespace

PresetImports::PresetImports(SoundDesignerModeController& controller, const PresetSampleCheck& sampleCheck)
    : mController(controller), mSampleCheck(sampleCheck)
{
}

std::string PresetImports::TargetPath(const PresetData& preset) const
{
    const std::string root =
        mController.GetPresetManager().GetPresetsFolder() + "/" + FullName(preset.id.instrumentId);
    return PresetFolders::BuildPresetFilePath(preset.id, root, preset.id.isFactory);
}

bool PresetImports::ReadArchive(std::vector<PresetData>& presets)
{
    IPresetManager& manager = mController.GetPresetManager();
    // A folder or a device is no archive (the reader would take it for an empty one).
    std::error_code error;
    if (!fs::is_regular_file(mController.Inputs().importFilePath, error))
        return false;
    const TaskMessageLock lock(mController);
    if (!lock.IsHeld())
        return false;
    std::vector<PresetDataId> failed;
    try {
        if (!PresetArchiveTransfer::Import(manager, mController.Inputs().importFilePath, presets, failed))
            return false;
    } catch (const std::exception&) {
        // Not an archive at all.
        return false;
    }
    PresetArchiveTransfer::AddPresetsToDataBase(manager, presets, true);
    return true;
}

void PresetImports::ReportUnreadArchive() const
{
    // A cancellation may have ended the wait for the lock before anything was read.
    if (mController.IsCancelRequested())
        mController.SetStatus("Import cancelled", Warning);
    else
        mController.SetStatus(ExportFiles::kOpenError, Error);
}

bool PresetImports::WriteTarget(PresetData& preset) const
{
    if (!PresetFolders::IsSafePathComponent(preset.id.name) || !PresetFolders::IsSafePathComponent(preset.id.bank) ||
        FullName(preset.id.instrumentId).empty())
        return false;
    const std::string path = TargetPath(preset);
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    return !error && PresetData::WritePresetFile(path, preset);
}

bool PresetImports::CheckSamples(PresetData& preset, bool& samplesMissing) const
{
    bool modified = false;
    if (!mSampleCheck.CheckPresetSamples(preset, modified).empty())
        samplesMissing = true;
    return modified;
}

void PresetImports::ImportAsDefault()
{
    // The default preset always goes into the bank "Factory".
    mController.SetStatus("Importing as default bank Factory", Info);
    std::vector<PresetData> presets;
    if (!ReadArchive(presets)) {
        ReportUnreadArchive();
        return;
    }
    if (presets.size() != 1) {
        mController.SetStatus("Should have only one preset", Error);
        return;
    }
    PresetData& preset = presets.front();
    preset.id.favorite = false;
    preset.id.isFactory = true;
    preset.id.name = "Default";
    preset.id.bank = "Factory";
    preset.id.type = "Template";
    preset.id.subtype.clear();
    preset.id.characteristics.clear();
    if (WriteTarget(preset))
        mController.SetStatus("Successfully imported as Default preset", Success);
    else
        mController.SetStatus("Cannot write Default preset", Error);
}

void PresetImports::ImportAsFactory()
{
    const std::string bank = mController.Inputs().importBankName;
    mController.SetStatus("Importing as factory bank " + bank, Info);
    std::vector<PresetData> presets;
    if (!ReadArchive(presets)) {
        ReportUnreadArchive();
        return;
    }
    bool samplesMissing = false;
    for (PresetData& preset : presets) {
        if (preset.id.instrumentId == kImportHostId) {
            for (unsigned slot = 1; slot <= 2; ++slot) {
                PresetData single = preset;
                if (!single.ConvertPolyvaneSlotToPluginSingle(slot, false)) {
                    mController.SetStatus("Invalid Slot " + std::to_string(slot) + "  for preset " + preset.id.name,
                                          Error);
                    return;
                }
                if (CheckSamples(single, samplesMissing))
                    preset.ReplacePolyvaneSlotWithPluginSingle(single, slot);
            }
        } else {
            CheckSamples(preset, samplesMissing);
        }
        preset.id.favorite = false;
        preset.id.isFactory = true;
        preset.id.bank = bank;
        WriteTarget(preset);
        if (mController.IsCancelRequested()) {
            mController.SetProgress(1.0);
            mController.SetStatus("Import cancelled", Warning);
            return;
        }
        mController.SetProgress(mController.GetProgress() + 1.0 / static_cast<double>(presets.size()));
    }
    if (samplesMissing)
        mController.SetStatus("Samples not found in imported presets, please check the logs", Warning);
    else
        mController.SetStatus("Successfully imported as Factory", Success);
}

void PresetImports::ImportComments()
{
    mController.SetStatus("Importing comments into presets", Info);
    const std::string path = mController.Inputs().importFilePath;
    BoundedFileStream in(path, kMaxCommentsFileBytes);
    if (!in) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    const std::string presetsFolder = mController.GetPresetManager().GetPresetsFolder();
    std::string line;
    size_t count = 0;
    for (; count < kMaxCommentsLines && std::getline(in, line); ++count) {
        if (mController.IsCancelRequested())
            return;
        const size_t separator = line.find_first_of(",;");
        if (separator == std::string::npos) {
            mController.SetStatus("Bad formatted: " + line, Error);
            return;
        }
        const std::string relative = line.substr(0, separator);
        std::string comment = line.substr(separator + 1);
        if (comment.size() >= 2 && comment.front() == '"' && comment.back() == '"')
            comment = comment.substr(1, comment.size() - 2);
        PresetData preset;
        const std::string presetPath = presetsFolder + "/" + relative;
        if (!IsRelativeInside(relative) || !PresetData::ReadPresetFile(presetPath, preset, kUpgrade)) {
            mController.SetStatus("Cannot load preset " + line, Error);
            return;
        }
        preset.id.comment = comment;
        if (!PresetData::WritePresetFile(presetPath, preset)) {
            mController.SetStatus("Cannot write comment for " + line, Error);
            return;
        }
    }
    // A file longer than the bound is not imported whole: said, not hidden.
    if (count == kMaxCommentsLines && std::getline(in, line)) {
        mController.SetStatus("Comments imported from the first " + std::to_string(kMaxCommentsLines) +
                                  " lines only: the rest of the file was not read",
                              Warning);
        return;
    }
    mController.SetStatus("Successfully import comments into presets", Success);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
