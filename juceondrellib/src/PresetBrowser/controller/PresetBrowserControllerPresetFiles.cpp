// The information panel's edits applied to one preset: its file (renamed or
// moved to its new bank) and its row are rewritten together.
#include "PresetBrowserController.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/database/PresetPopulation.h"
#include "PresetBrowser/database/PresetTexts.h"
#include "SelectedPresetsInfo.h"
#include "PresetBrowser/filters/TagsController.h"
#include "PresetBrowser/database/UnixSeconds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// A key of the panel: decimal digits only, else std::invalid_argument.
int ParsePresetKey(const std::string& text)
{
    const bool decimal = !text.empty() && text.size() < 10 &&
                         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!decimal)
        throw std::invalid_argument("preset key is not a decimal number: " + text);
    return std::stoi(text);
}

// Writing onto `target` would lose another preset's file.
void RefuseOtherPresetFile(const char* operation, const fs::path& ownFile, const fs::path& target)
{
    std::error_code error;
    if (target != ownFile && fs::exists(target, error) && !fs::equivalent(target, ownFile, error))
        throw fs::filesystem_error(operation, ownFile, target, std::make_error_code(std::errc::file_exists));
}

} // namespace

bool PresetBrowserController::UpdatePresetFileFromInfo(const SelectedPresetsInfo& newInfo, const std::string& key,
                                                       bool writeCharacteristics)
{
    const SelectedPresetsInfo stored(ParsePresetKey(key), *this);
    std::error_code missing;
    const bool asStored = fs::exists(stored.filePath, missing);
    const fs::path originalPath =
        fs::canonical(asStored ? stored.filePath : mModel.ResolveStoredPresetPath(stored.filePath));
    fs::path path = originalPath;
    const std::string designerKey = std::to_string(
        mModel.GetOrAddSoundDesigner(newInfo.soundDesigner.empty() ? stored.soundDesigner : newInfo.soundDesigner));
    PresetData record;
    if (!PresetData::ReadPresetFile(path.string(), record, kCheckFileSystem)) {
        OLOG("Preset", CLog::kError, "Error Can't read preset File " + path.string());
        return false;
    }
    PresetDataId& identity = record.id;
    if (mPresetManager != nullptr && mPresetManager->IsSoundDesignMode())
        identity.isFactory = true;
    const bool multiple = mBrowserPage != nullptr && mBrowserPage->GetSelectedRowCount() > 1;
    bool isCurrent = false;
    if (identity.playlistPreset == 0) {
        std::error_code error;
        const std::string& current = mModel.GetCurrentPresetPath();
        isCurrent = !current.empty() && fs::canonical(current, error) == path && !error;
        // The loaded preset need not be the list's current row (a preset just saved as): its file tells.
        if (!isCurrent && mPresetManager != nullptr) {
            const PresetDataId& loaded = mPresetManager->GetCurrentPreset().id;
            isCurrent = !loaded.name.empty() && fs::equivalent(GetPresetFilePath(loaded), path, error) && !error;
        }
    } else if (mPlaylistController != nullptr && mPlaylistController->IsPlaylistMode()) {
        const std::string entry = mPlaylistController->GetCurrentEntryFilePath();
        isCurrent = !entry.empty() && fs::path(NormalizePresetPath(entry, true)) == path;
    }

    // Where the file goes, settled before anything changes: a rename or a
    // move onto another preset's file would replace that preset.
    const bool renamed = !newInfo.name.empty() && newInfo.name != stored.name;
    const fs::path renamedPath = renamed ? path.parent_path() / newInfo.name : path;
    const std::string name = renamed ? newInfo.name : identity.name;
    const bool bankChanged = !newInfo.packName.empty() && newInfo.packName != identity.bank;
    const bool moved = identity.playlistPreset == 0 && bankChanged;
    const fs::path folder = fs::path(GetPresetFolder()) /
                            InstrumentCatalogue::GetFullName(static_cast<uint32_t>(identity.instrumentId), true) /
                            (identity.isFactory ? "Factory" : "User") / newInfo.packName;
    if (renamed)
        RefuseOtherPresetFile("rename", path, renamedPath);
    if (moved)
        RefuseOtherPresetFile("write", path, folder / name);

    if (renamed && renamedPath != path) {
        fs::rename(path, renamedPath);
        path = renamedPath;
    }
    identity.name = name;
    if (!newInfo.soundDesigner.empty())
        identity.soundDesigner = newInfo.soundDesigner;
    std::string artistKey;
    if (newInfo.artistCleared) {
        identity.artist.clear();
        artistKey = "0";
    } else if (!newInfo.artist.empty()) {
        identity.artist = newInfo.artist;
        artistKey = std::to_string(mModel.GetOrAddArtist(newInfo.artist));
    } else if (multiple) {
        artistKey = std::to_string(mModel.GetOrAddArtist(stored.artist));
    } else {
        identity.artist.clear();
        artistKey = std::to_string(mModel.GetOrAddArtist(""));
    }
    if (!newInfo.typeName.empty())
        identity.type = newInfo.typeName;
    if (!newInfo.subtypeName.empty())
        identity.subtype = newInfo.subtypeName;
    if (writeCharacteristics)
        identity.characteristics = GetPresetIdentityByKey(key).characteristics;
    identity.timestamp = static_cast<uint64_t>(UnixSeconds());
    const bool writeComment = !multiple || !newInfo.comment.empty();
    if (writeComment)
        identity.comment = newInfo.comment;
    if (!newInfo.packName.empty())
        identity.bank = newInfo.packName;

    fs::path target = fs::weakly_canonical(path);
    if (moved) {
        fs::create_directories(folder);
        target = folder / identity.name;
    }
    // Written atomically: a crash leaves the old file, never a broken one.
    if (!PresetData::WritePresetFile(target.string(), record))
        throw fs::filesystem_error("write", target, std::make_error_code(std::errc::io_error));
    std::error_code error;
    if (bankChanged && fs::exists(target) && !fs::equivalent(target, path, error))
        fs::remove(path);
    const std::string targetText = NormalizePresetPath(target.string(), true);
    if (isCurrent)
        FollowCurrentPreset(identity, targetText);

    PresetBrowserModel::PresetRowUpdate update;
    update.secondsSaved = PresetPopulation::ModificationTime(target);
    update.soundDesigner = designerKey;
    update.setFavorite = !multiple;
    update.favorite = newInfo.favorite == "1";
    update.setComment = writeComment;
    update.comment = newInfo.comment;
    update.mode = std::to_string(identity.mode);
    update.typeV2 = newInfo.typeKey;
    update.subtypeV2 = newInfo.subtypeKey;
    update.pack = newInfo.packKey;
    // A bank the panel named without its key gets its row: the preset's row
    // would otherwise keep the old bank while its file moved.
    if (update.pack.empty() && bankChanged)
        update.pack = std::to_string(mModel.GetOrAddPack(identity.bank, identity.isFactory));
    update.artist = artistKey;
    update.variation = newInfo.spareText;
    update.name = identity.name;
    update.path = targetText;
    update.hide = identity.playlistPreset != 0;
    update.instrument = static_cast<uint32_t>(identity.instrumentId);
    update.instrumentPart1 = static_cast<uint32_t>(identity.instrumentPart1);
    update.instrumentPart2 = static_cast<uint32_t>(identity.instrumentPart2);
    update.variationPart1 = mModel.GetOrAddVariation(identity.part1VariationIdx, update.instrumentPart1, false);
    update.variationPart2 = mModel.GetOrAddVariation(identity.part2VariationIdx, update.instrumentPart2, false);
    mModel.UpdatePresetRow(key, update);

    // The tag files follow the file wherever it went, a rename alone too:
    // they name presets by path.
    if (fs::path(targetText) != originalPath)
        for (const std::string& tag : mModel.GetPresetTags(targetText))
            mTagsController->RenamePresetInTag(originalPath.string(), targetText, tag);
    return true;
}

void PresetBrowserController::FollowCurrentPreset(const PresetDataId& identity, const std::string& path)
{
    mModel.SetCurrentPreset(identity, path, -1);
    if (mBrowserPage != nullptr && mPresetManager != nullptr)
        mPresetManager->SetCurrentPresetId(identity, InstrumentCatalogue::kOwnInstrumentId);
}

} // namespace Ondrel::JuceOndrelLib
