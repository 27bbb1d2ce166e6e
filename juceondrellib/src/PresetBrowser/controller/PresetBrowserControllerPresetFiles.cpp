// The information panel's edits applied to one preset: its file (renamed or
// moved to its new bank) and its row are rewritten together.
#include "PresetBrowserController.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "SelectedPresetsInfo.h"
#include "SelectedPresetsInfoModel.h"
#include "PresetBrowser/filters/TagsController.h"
#include "PresetBrowser/database/connection/UnixSeconds.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "FilesAheadMark.h"
#include "Json/StoredPath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// The status row of a renamed or moved preset's old file: "<prefix><old path>" = new path; of its
// new file until its row is recorded: "<prefix><new path>" = old path.
constexpr const char* kSupersededPrefix = PresetPopulation::kSupersededPrefix;
constexpr const char* kSupersedingPrefix = PresetPopulation::kSupersedingPrefix;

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
void RefuseOtherPresetFile(const fs::path& ownFile, const fs::path& target)
{
    std::error_code error;
    if (target != ownFile && fs::exists(target, error) && !fs::equivalent(target, ownFile, error))
        throw std::runtime_error("another preset's file is already there: " + target.string());
}

// Marks read a page at a time, in name order, each page after the last one read: a mark kept for
// a later start is not read twice. A start settles at most kMostMarks of each kind.
constexpr int kMarksPerPage = 1000;
constexpr int kMostMarks = 100 * kMarksPerPage;

// Calls settle(mark, path after the prefix) for each mark of the kind; settle answers whether the
// mark is settled (and goes) or stays for a later start.
template <typename Settle>
void ForEachMark(Database& database, const char* prefix, Settle&& settle)
{
    std::string after = prefix;
    for (int read = 0; read < kMostMarks;) {
        std::vector<std::string> names;
        if (database.execute("SELECT name FROM Status WHERE name LIKE ? AND name > ? ORDER BY name LIMIT " +
                                 std::to_string(kMarksPerPage),
                             {std::string(prefix) + "%", after}, Database::RowsToNameList, &names) != 0 ||
            names.empty())
            return;
        // Each under the writer lock: a rename of another instance records its row only while its
        // new file is there, so no start takes that file between its check and its row.
        for (const std::string& name : names)
            RunInTransaction(database, [&] {
                return settle(name, name.substr(std::string(prefix).size()))
                           ? database.execute("DELETE FROM Status WHERE name = ?", {name})
                           : 0;
            });
        read += static_cast<int>(names.size());
        after = names.back();
        if (names.size() < static_cast<size_t>(kMarksPerPage))
            return;
    }
}

// Whether a file is there; unknown when the disk cannot say.
enum class FilePresence { kThere, kGone, kUnknown };
FilePresence PresenceOf(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
        return FilePresence::kGone;
    return error || !fs::status_known(status) ? FilePresence::kUnknown : FilePresence::kThere;
}

// Removes a rename's leftover file; false (logged) when it stays.
bool RemoveLeftover(const std::string& path, const char* why)
{
    std::error_code error;
    if (fs::remove(path, error) || !error)
        return true;
    OLOG("database", CLog::kError, why, path, ": ", error.message());
    return false;
}

// Each type's names in order, types without any left out.
SelectedPresetsInfoModel::Characteristics
SortedCharacteristics(SelectedPresetsInfoModel::Characteristics characteristics)
{
    for (auto it = characteristics.begin(); it != characteristics.end();) {
        std::sort(it->second.begin(), it->second.end());
        it = it->second.empty() ? characteristics.erase(it) : std::next(it);
    }
    return characteristics;
}

} // namespace

bool PresetBrowserController::UpdatePresetFileFromInfo(const SelectedPresetsInfo& newInfo, const std::string& key,
                                                       bool writeCharacteristics)
{
    mLastEditOrigin.clear();
    const SelectedPresetsInfo stored(ParsePresetKey(key), *this);
    mLastEditOrigin = stored.filePath;
    std::error_code missing;
    const bool asStored = fs::exists(stored.filePath, missing);
    const fs::path originalPath =
        fs::canonical(asStored ? stored.filePath : mModel.ResolveStoredPresetPath(stored.filePath));
    const fs::path path = originalPath;
    // A user preset's row may still name the data folder's old place (a folder restored elsewhere
    // whose rows a failing disk kept from being moved): nothing is written or removed there.
    if (!stored.factory && !IsPathBelow(originalPath.string(), GetPresetFolder()))
        throw std::runtime_error("its row names a file outside the data folder, which is left as it is: " +
                                 originalPath.string());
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
        RefuseOtherPresetFile(path, renamedPath);
    if (moved)
        RefuseOtherPresetFile(path, folder / name);

    identity.name = name;
    if (!newInfo.soundDesigner.empty())
        identity.soundDesigner = newInfo.soundDesigner;
    if (newInfo.artistCleared)
        identity.artist.clear();
    else if (!newInfo.artist.empty())
        identity.artist = newInfo.artist;
    else if (!multiple)
        identity.artist.clear();
    // A type given alone has no subtype; a subtype comes with its type.
    if (!newInfo.typeName.empty()) {
        identity.type = newInfo.typeName;
        identity.subtype = newInfo.subtypeName;
    } else if (!newInfo.subtypeName.empty()) {
        identity.subtype = newInfo.subtypeName;
    }
    if (writeCharacteristics)
        identity.characteristics = GetPresetIdentityByKey(key).characteristics;
    identity.timestamp = static_cast<uint64_t>(UnixSeconds());
    const bool writeComment = !multiple || !newInfo.comment.empty();
    if (writeComment)
        identity.comment = newInfo.comment;
    if (!newInfo.packName.empty())
        identity.bank = newInfo.packName;

    // The new file first, whole, beside the old one; the row follows it in one transaction; the old
    // file goes last. A stop or a failure in between leaves the old preset listed and loadable (or
    // both files, which the next start lists), never a row without its file.
    fs::path target = renamed ? renamedPath : fs::weakly_canonical(path);
    if (moved) {
        fs::create_directories(folder);
        target = folder / identity.name;
    }
    FilesAheadMark filesAhead(this);
    const bool elsewhere = target != originalPath;
    std::error_code same;
    const bool ownFileThere = elsewhere && fs::equivalent(target, originalPath, same) && !same;
    // A new file that a stop leaves unrecorded is no preset: the mark has the next start remove it.
    const std::string supersedingMark = kSupersedingPrefix + target.string();
    if (elsewhere && !ownFileThere && mModel.SetStatus(supersedingMark, originalPath.string()) != 0)
        throw std::runtime_error("the preset database could not record it: " + mModel.GetDatabase().LastFailureText());
    // A new place is written only where nothing is: a file that appeared there since the check above
    // (another instance's) stays. What the take-back may remove is the file written here, nothing else.
    const bool written = elsewhere && !ownFileThere ? PresetData::WriteNewPresetFile(target.string(), record)
                                                    : PresetData::WritePresetFile(target.string(), record);
    if (!written && elsewhere && !ownFileThere)
        mModel.GetDatabase().execute("DELETE FROM Status WHERE name = ?", {supersedingMark});
    if (!written && PresetData::LastWriteFoundTaken())
        throw std::runtime_error("another preset's file is already there: " + target.string());
    if (!written)
        throw std::runtime_error("its file could not be written: " + PresetData::LastWriteFailure());
    const WrittenFile newFile = PresetData::LastWritten();
    if (mFileEditStepHook && elsewhere && !ownFileThere)
        mFileEditStepHook("written");
    const std::string targetText = NormalizePresetPath(target.string(), true);
    Database& database = mModel.GetDatabase();
    // Set when another instance changed the row since it was read here: its change stands.
    bool changedMeanwhile = false;
    bool newFileTaken = false;
    const int recorded = RunInTransaction(database, [&] {
        // Read again under the writer lock: a row another instance renamed, moved or removed since
        // (or is removing) is not written over with what this one read before.
        std::string storedNow;
        if (const int code = database.execute("SELECT file_path FROM Preset_Id WHERE key_id = ? AND missing <> ?",
                                              {SqlValue::Key(key), static_cast<int64_t>(PresetBrowserModel::kFileGoing)},
                                              Database::RowToText, &storedNow);
            code != 0)
            return code;
        if (storedNow != stored.filePath) {
            changedMeanwhile = true;
            return SqliteLibrary::kError;
        }
        // Another instance's start may have taken the new file for a cut-short rename's leftover:
        // no row names a file that went.
        if (elsewhere && !ownFileThere && !newFile.IsAt(target.string())) {
            newFileTaken = true;
            return SqliteLibrary::kError;
        }
        PresetBrowserModel::PresetRowUpdate update;
        update.secondsSaved = PresetPopulation::ModificationTime(target);
        update.soundDesigner = std::to_string(
            mModel.GetOrAddSoundDesigner(newInfo.soundDesigner.empty() ? stored.soundDesigner : newInfo.soundDesigner));
        if (newInfo.artistCleared)
            update.artist = "0";
        else
            update.artist = std::to_string(mModel.GetOrAddArtist(
                !newInfo.artist.empty() ? newInfo.artist : multiple ? stored.artist : std::string()));
        update.setFavorite = !multiple;
        update.favorite = newInfo.favorite == "1";
        update.setComment = writeComment;
        update.comment = newInfo.comment;
        update.mode = std::to_string(identity.mode);
        update.typeV2 = newInfo.typeKey;
        update.subtypeV2 = newInfo.subtypeKey;
        update.pack = newInfo.packKey;
        // The bank's row is read by its name here, under the lock: the key the panel read may name
        // a bank another instance removed since (or a bank made after that took its key).
        if (!identity.bank.empty() && identity.playlistPreset == 0) {
            const int pack = mModel.GetOrAddPack(identity.bank, identity.isFactory);
            if (pack == 0)
                return SqliteLibrary::kError;
            update.pack = std::to_string(pack);
        }
        update.variation = newInfo.spareText;
        update.name = identity.name;
        update.path = targetText;
        update.hide = identity.playlistPreset != 0;
        update.instrument = static_cast<uint32_t>(identity.instrumentId);
        update.instrumentPart1 = static_cast<uint32_t>(identity.instrumentPart1);
        update.instrumentPart2 = static_cast<uint32_t>(identity.instrumentPart2);
        update.variationPart1 = mModel.GetOrAddVariation(identity.part1VariationIdx, update.instrumentPart1, false);
        update.variationPart2 = mModel.GetOrAddVariation(identity.part2VariationIdx, update.instrumentPart2, false);
        if (const int code = mModel.UpdatePresetRow(key, update); code != 0)
            return code;
        // The old file is no preset from now on: a stop before it goes has the next start remove it.
        if (elsewhere && !ownFileThere) {
            if (const int code = mModel.SetStatus(kSupersededPrefix + originalPath.string(), target.string()); code != 0)
                return code;
            if (const int code = database.execute("DELETE FROM Status WHERE name = ?", {supersedingMark}); code != 0)
                return code;
        }
        // Read back in the transaction: a key given by the panel that names no row changed nothing.
        return GetPresetFilePathByKey(key) == targetText ? 0 : SqliteLibrary::kError;
    });
    // A failure told after the row went in is no failure: the row read back decides. A row that
    // cannot be read back leaves both files and the marks: the next start settles which one stays.
    std::string nowStored;
    const int readBack = recorded != 0 && elsewhere ? database.execute("SELECT file_path FROM Preset_Id WHERE key_id = ?",
                                                                       {SqlValue::Key(key)}, Database::RowToText,
                                                                       &nowStored)
                                                    : 0;
    if (recorded != 0 && elsewhere && !ownFileThere && readBack != 0) {
        throw std::runtime_error("the preset database could not say whether it recorded it (" +
                                 database.LastFailureText() + "): the next start keeps the one it recorded");
    } else if (recorded != 0 && elsewhere && nowStored == targetText) {
        OLOG("preset", CLog::kWarning, "The preset database told a failure, yet recorded the rename");
    } else if (recorded != 0) {
        const std::string why = changedMeanwhile ? std::string("another instance changed this preset meanwhile")
                                : newFileTaken   ? "its new file " + target.string() + " went meanwhile"
                                                 : database.LastFailureText();
        // The old preset stays as it was: the new file goes again.
        std::string left;
        if (elsewhere && newFile.RemoveFrom(target.string(), left))
            database.execute("DELETE FROM Status WHERE name = ?", {supersedingMark});
        else if (!elsewhere)
            filesAhead.CaughtUp(); // the same file, rewritten: the next start reads it again all the same
        throw std::runtime_error("the preset database could not record it: " + why);
    }
    mLastEditNote.clear();
    if (mFileEditStepHook && elsewhere && !ownFileThere)
        mFileEditStepHook("recorded");
    if (elsewhere && !ownFileThere) {
        std::error_code error;
        // The old file stays when it cannot go: the next start removes it (its mark stays).
        if (fs::remove(originalPath, error) || !error) {
            database.execute("DELETE FROM Status WHERE name = ?", {kSupersededPrefix + originalPath.string()});
            filesAhead.CaughtUp();
        } else {
            mLastEditNote = "its old file " + originalPath.string() + " could not be removed (" + error.message() +
                            "): it is removed at the next start";
            OLOG("preset", CLog::kError, "The preset's old file could not be removed: ", mLastEditNote);
        }
    } else {
        filesAhead.CaughtUp();
    }
    if (isCurrent)
        FollowCurrentPreset(identity, targetText);

    // The tag files follow the file wherever it went, a rename alone too:
    // they name presets by path.
    if (fs::path(targetText) != originalPath)
        for (const std::string& tag : mModel.GetPresetTags(targetText))
            mTagsController->RenamePresetInTag(originalPath.string(), targetText, tag);
    return true;
}

void PresetBrowserController::finishSupersededFiles()
{
    Database& database = mModel.GetDatabase();
    const std::string dataFolder = GetPresetFolder();
    // No row names the path (and the database could say so).
    const auto unnamed = [&](const std::string& path) {
        const uint64_t failures = database.FailureCount();
        return mModel.GetPresetKeyFromPath(path).empty() && database.FailureCount() == failures;
    };
    // New files of renames cut short before their rows were recorded: the row decides which file
    // is the preset, the other one goes. A mark stays for a later start while the database or the
    // disk cannot say, or the file cannot go.
    ForEachMark(database, kSupersedingPrefix, [&](const std::string& name, const std::string& newPath) {
        std::string oldPath;
        uint64_t time = 0;
        if (mModel.GetStatus(name, oldPath, time) != 0)
            return false;
        const uint64_t failures = database.FailureCount();
        const bool recorded = !mModel.GetPresetKeyFromPath(newPath).empty();
        if (database.FailureCount() != failures)
            return false;
        const FilePresence newFile = PresenceOf(newPath), oldFile = PresenceOf(oldPath);
        if (newFile == FilePresence::kUnknown || oldFile == FilePresence::kUnknown)
            return false;
        // Recorded after all (a failure told once the commit was written): the old file goes.
        if (recorded) {
            if (IsPathBelow(oldPath, dataFolder) && newFile == FilePresence::kThere && oldFile == FilePresence::kThere) {
                if (!RemoveLeftover(oldPath, "A rename's old file cannot go yet: "))
                    return false;
                if (const std::string key = mModel.GetPresetKeyFromPath(oldPath); !key.empty())
                    mModel.DeletePresetRows({key});
            }
            return true;
        }
        // Only while no row names the new one (no one else's preset is there), and the old file
        // is there or its preset went on without it (another instance renamed or deleted it): the
        // new file would list it twice, or bring it back.
        if (IsPathBelow(newPath, dataFolder) && newFile == FilePresence::kThere &&
            (oldFile == FilePresence::kThere || unnamed(oldPath))) {
            if (!RemoveLeftover(newPath, "A cut-short rename's new file cannot go yet: "))
                return false;
            OLOG("database", CLog::kNotice, "A rename cut short before it was recorded is undone: removed ", newPath);
        }
        return true;
    });
    ForEachMark(database, kSupersededPrefix, [&](const std::string& name, const std::string& oldPath) {
        std::string newPath;
        uint64_t time = 0;
        if (mModel.GetStatus(name, newPath, time) != 0)
            return false;
        const FilePresence newFile = PresenceOf(newPath), oldFile = PresenceOf(oldPath);
        if (newFile == FilePresence::kUnknown || oldFile == FilePresence::kUnknown)
            return false;
        // Only a file below the data folder goes, and only once its successor is there, or went on
        // (another instance renamed or deleted it since: no row names it).
        if (IsPathBelow(oldPath, dataFolder) && oldFile == FilePresence::kThere &&
            (newFile == FilePresence::kThere || unnamed(newPath))) {
            if (!RemoveLeftover(oldPath, "A renamed preset's old file cannot go yet: "))
                return false;
            // A start in between may have listed it again.
            if (const std::string key = mModel.GetPresetKeyFromPath(oldPath); !key.empty())
                mModel.DeletePresetRows({key});
            OLOG("database", CLog::kNotice, "A rename cut short is finished: removed ", oldPath);
        }
        return true;
    });
}

void PresetBrowserController::FollowCurrentPreset(const PresetDataId& identity, const std::string& path)
{
    mModel.SetCurrentPreset(identity, path, -1);
    if (mBrowserPage != nullptr && mPresetManager != nullptr)
        mPresetManager->SetCurrentPresetId(identity, InstrumentCatalogue::kOwnInstrumentId);
}

bool PresetBrowserController::followCurrentPresetMovedElsewhere()
{
    if (GetPresetFolder().empty())
        return false;
    // The list's current preset; else (the list no longer selects it, or a load under way leaves it
    // playing) the preset that plays.
    const std::string& currentPath = mModel.GetCurrentPresetPath();
    if (!currentPath.empty() && followMovedPreset(mModel.GetCurrentPreset(), currentPath))
        return true;
    if (mPresetManager == nullptr)
        return false;
    const PresetDataId playing = mPresetManager->GetCurrentPreset().id;
    if (playing.name.empty())
        return false;
    const std::string playingPath = NormalizePresetPath(GetPresetFilePath(playing), true);
    return playingPath != currentPath && followMovedPreset(playing, playingPath);
}

bool PresetBrowserController::followMovedPreset(const PresetDataId& current, const std::string& from)
{
    if (current.isFactory || current.playlistPreset != 0)
        return false;
    const std::string key = mModel.KeyOfMovedPreset(from);
    if (key.empty())
        return false;
    // The row on its key now: the preset's name and bank there. A look that failed says nothing.
    Database::TextRows row;
    if (mModel.GetDatabase().execute("SELECT pi.name, p.name FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack "
                                     "WHERE pi.key_id = ? AND p.factory = 0 AND pi.hide_in_browser = 0",
                                     {SqlValue::Key(key)}, Database::RowsToTextList, &row) != 0)
        return false;
    PresetDataId moved = current;
    if (row.texts.size() == 2) {
        moved.name = row.texts[0];
        moved.bank = row.texts[1];
    }
    const bool named = row.texts.size() == 2 && PresetFolders::IsSafePathComponent(moved.name) &&
                       PresetFolders::IsSafePathComponent(moved.bank);
    // Only the file the row names now; a key a deleted row freed may hold another preset since, which
    // keeps neither the name nor the sound of the one on the panel.
    const std::string path = named ? NormalizePresetPath(GetPresetFilePath(moved), true) : std::string();
    if (!named || mModel.GetPresetKeyFromPath(path) != key ||
        (moved.name != current.name && !holdsLoadedSound(path))) {
        mModel.ForgetMovedPreset(from);
        return false;
    }
    mLastMove = {from, moved.name, moved.bank};
    // The list's current preset goes with it, unless it is another (a load under way).
    if (mModel.GetCurrentPresetPath().empty() || mModel.GetCurrentPresetPath() == from)
        mModel.SetCurrentPreset(moved, path, -1);
    else
        mModel.FollowPresetAt(path, -1);
    // The preset that plays follows whether or not the page shows: a refresh while it is closed
    // leaves nothing for a later one to follow.
    followPlayingPreset();
    return true;
}

std::string PresetBrowserController::followPlayingPreset()
{
    if (mPresetManager == nullptr || mLastMove.from.empty())
        return {};
    PresetDataId playing = mPresetManager->GetCurrentPreset().id;
    // Only while no row names the file it left: a preset saved there since is another.
    if (playing.isFactory || playing.playlistPreset != 0 ||
        NormalizePresetPath(GetPresetFilePath(playing), true) != mLastMove.from ||
        !mModel.GetPresetKeyFromPath(mLastMove.from).empty())
        return {};
    playing.name = mLastMove.name;
    playing.bank = mLastMove.bank;
    mLastMove = {};
    mPresetManager->SetCurrentPresetId(playing, InstrumentCatalogue::kOwnInstrumentId);
    return NormalizePresetPath(GetPresetFilePath(playing), true);
}

bool PresetBrowserController::followStoredFields()
{
    if (mPresetManager == nullptr || GetPresetFolder().empty())
        return false;
    PresetDataId playing = mPresetManager->GetCurrentPreset().id;
    if (playing.name.empty() || playing.isFactory || playing.playlistPreset != 0)
        return false;
    const std::string key = mModel.GetPresetKeyFromPath(NormalizePresetPath(GetPresetFilePath(playing), true));
    if (key.empty())
        return false;
    const SelectedPresetsInfo stored(ParsePresetKey(key), *this);
    if (stored.keys.empty() || stored.name != playing.name)
        return false;
    const auto take = [](std::string& field, const std::string& value) {
        const bool differs = field != value;
        field = value;
        return differs;
    };
    bool changed = take(playing.comment, stored.comment);
    changed = take(playing.soundDesigner, stored.soundDesigner) || changed;
    changed = take(playing.artist, stored.artist) || changed;
    changed = take(playing.type, stored.typeName) || changed;
    changed = take(playing.subtype, stored.subtypeName) || changed;
    // The characteristics as sets: the row lists them by name, the file in its own order.
    SelectedPresetsInfoModel links(*this);
    links.Info().keys = stored.keys;
    SelectedPresetsInfoModel::Characteristics linked;
    links.GetCharacteristics(linked, -1);
    if (SortedCharacteristics(playing.characteristics) != SortedCharacteristics(linked)) {
        playing.characteristics = std::move(linked);
        changed = true;
    }
    if (changed)
        mPresetManager->SetCurrentPresetId(playing, InstrumentCatalogue::kOwnInstrumentId);
    return changed;
}

bool PresetBrowserController::holdsLoadedSound(const std::string& path) const
{
    if (mPresetManager == nullptr)
        return false;
    PresetData record;
    return PresetData::ReadPresetFile(path, record, kCheckFileSystem) &&
           record.HasSameSoundAs(mPresetManager->GetCurrentPreset());
}

} // namespace Ondrel::JuceOndrelLib
