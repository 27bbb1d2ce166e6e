// The controller's single-preset rows and files: identities by key or path,
// deletion, the variation filter and the counts.
#include "PresetBrowserController.h"

#include "Json/StoredPath.h"

#include "log/CLog.h"
#include "files/FilePresence.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/connection/RowText.h"
#include "PresetRemoval.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

struct IdentityRow {
    PresetDataId& identity;
    std::string key;
};

int ReadIdentityRow(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto& row = *static_cast<IdentityRow*>(user);
    if (columnCount < 1 || !row.key.empty())
        return 0; // the first row only
    RowText::Assign(row.key, texts[0]);
    FillPresetIdFromDetailsRow(row.identity, columnCount, texts);
    return 0;
}

int AppendCharacteristic(void* user, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount == 2 && texts[0] != nullptr && texts[1] != nullptr)
        (*static_cast<std::map<std::string, std::vector<std::string>>*>(user))[texts[1]].emplace_back(texts[0]);
    return 0;
}

int InsertMetadata(void* user, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount == 2 && texts[0] != nullptr)
        static_cast<std::map<std::string, std::string>*>(user)->try_emplace(texts[0], RowText::Text(texts[1]));
    return 0;
}

} // namespace

PresetDataId PresetBrowserController::readPresetIdentity(const SqlStatement& condition)
{
    PresetDataId identity;
    IdentityRow row{identity, {}};
    Database& database = mModel.GetDatabase();
    SqlStatement select(PresetSql::SelectPresetDetails + " WHERE ");
    select += condition;
    database.execute(select, ReadIdentityRow, &row);
    if (row.key.empty())
        return PresetDataId{};
    std::string index;
    database.execute("SELECT variation_idx FROM Variations WHERE key_id = ?", {identity.variation},
                     Database::RowToText, &index);
    identity.variation = RowText::Int(index.c_str());
    const SqlValue key = SqlValue::Key(row.key);
    database.execute("SELECT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON "
                     "ct.key_id = c.type_key WHERE c.key_id IN (SELECT characteristic_key FROM "
                     "Preset_Characteristics WHERE preset_key = ?)",
                     {key}, AppendCharacteristic, &identity.characteristics);
    database.execute("SELECT name, value FROM Preset_Metadata WHERE preset_key = ?", {key}, InsertMetadata,
                     &identity.metadata);
    return identity;
}

PresetDataId PresetBrowserController::GetPresetIdentityByKey(const std::string& key)
{
    return readPresetIdentity(SqlStatement("pi.key_id = ").Bind(SqlValue::Key(key)));
}

PresetDataId PresetBrowserController::GetPresetIdentityByPath(const std::string& path)
{
    return readPresetIdentity(SqlStatement("pi.file_path = ").Bind(NormalizePresetPath(path, true)));
}

bool PresetBrowserController::DeletePreset(const std::string& key, const std::string& path)
{
    mLastDeleteFailure.clear();
    Database& database = mModel.GetDatabase();
    // Inside a transaction of the caller's (a batch of its own), only the rows can go with it: a file
    // goes once its row's removal committed, never before.
    if (database.InTransaction()) {
        const FilePresence presence = FilePresence::Of(path);
        if (!path.empty() && !presence.Gone()) {
            mLastDeleteFailure =
                presence.Unknown() ? "its file could not be looked at (" + presence.Why() + ")" : "its file is still there";
            OLOG("preset", CLog::kError, "Not removed inside a transaction: ", path);
            return false;
        }
        if (const int code = mModel.DeletePresetRows({key}); code != 0) {
            mLastDeleteFailure = database.LastFailureText();
            return false;
        }
        return true;
    }
    PresetDataId identity = GetPresetIdentityByKey(key);
    PresetRemoval removal(mModel, GetPresetFolder());
    removal.Add({key, path, identity.name.empty() ? fs::path(path).filename().string() : identity.name});
    const PresetRemoval::Outcome outcome = removal.Run();
    mLastDeleteFailure = DescribeRemoval(outcome, 1, "its");
    return mLastDeleteFailure.empty();
}

std::string PresetBrowserController::DescribeRemoval(const PresetRemoval::Outcome& outcome, size_t asked,
                                                     const char* whose)
{
    if (!outcome.refusal.empty())
        return "nothing was deleted: the preset database could not record it: " + outcome.refusal;
    std::string text;
    if (!outcome.kept.empty()) {
        const size_t kept = outcome.kept.size();
        // A preset stays only once its row is listed again; rows the database could not list again
        // stay marked for deletion, which the next start finishes.
        const bool finishedLater = !outcome.unrecorded.empty();
        if (finishedLater)
            text = asked == 1 ? std::string("its file could not be deleted now: ")
                              : std::to_string(kept) + " of " + whose + " " + std::to_string(asked) +
                                    " presets could not be deleted now: ";
        else if (asked == 1)
            text = "the preset stays, its file could not be deleted: ";
        else if (kept == 1)
            text = "1 of " + std::string(whose) + " " + std::to_string(asked) + " presets stays, its file could not be deleted: ";
        else
            text = std::to_string(kept) + " of " + whose + " " + std::to_string(asked) +
                   " presets stay, their files could not be deleted: ";
        text += PresetRemoval::Describe(outcome.kept);
        if (outcome.removed == 1)
            text += "; the other one was deleted";
        else if (outcome.removed > 1)
            text += "; the other " + std::to_string(outcome.removed) + " were deleted";
        if (finishedLater)
            return text + "; the preset database could not record it (" + outcome.unrecorded +
                   (kept == 1 ? "): it is deleted at the next start" : "): they are deleted at the next start");
    }
    if (!outcome.unrecorded.empty())
        text += (text.empty() ? std::string(asked == 1 ? "its file was deleted" : "the files were deleted") +
                                    ", but the preset database could not record it ("
                              : std::string("; the preset database could not record what was deleted (")) +
                outcome.unrecorded + "): the list is mended at the next start";
    return text;
}

bool PresetBrowserController::DeleteSelectedPresets()
{
    return DeletePresets(mModel.GetFilePathsOfRows(mModel.SelectedRows()));
}

bool PresetBrowserController::DeletePresets(const std::vector<std::string>& paths)
{
    bool removed = false;
    const bool whole = deleteRows(paths, removed);
    // Once what plays now is settled from the list the delete left: the banks no preset uses go, and
    // the bank lists (and a filter by such a bank) read again.
    if (removed) {
        try {
            RemoveOrphanEntries(true);
        } catch (const std::exception& error) {
            OLOG("preset", CLog::kError, "After a delete: ", error.what());
        }
        UpdateSmartFilledControllers(0);
    }
    return whole;
}

bool PresetBrowserController::deleteRows(const std::vector<std::string>& paths, bool& removed)
{
    mLastDeleteFailure.clear();
    mLastDeleteNote.clear();
    if (paths.empty())
        return true;
    if (const std::string refusal = DatabaseWriteRefusal(); !refusal.empty()) {
        mLastDeleteFailure = "nothing was deleted: " + refusal;
        return false;
    }
    int row = mModel.GetCurrentRow();
    const std::string loadedPath = mModel.GetCurrentPresetPath();
    const std::string loadedName = mModel.GetCurrentPreset().name;
    // The list as the user saw it: what plays next is taken from what it keeps, also when a bank it
    // was filtered by went with its last preset (the list then filters by it no more).
    std::vector<std::string> shown;
    shown.reserve(mModel.ResultRows().size());
    for (const PresetResultRow& listed : mModel.ResultRows())
        shown.push_back(listed.filePath);
    PresetRemoval removal(mModel, GetPresetFolder());
    for (const std::string& path : paths) {
        // A look that failed is no preset that is gone: nothing is deleted, and the answer says why.
        std::string key;
        if (mModel.GetDatabase().execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {path},
                                         Database::RowToText, &key) != 0) {
            mLastDeleteFailure =
                "nothing was deleted: the preset database could not be read: " + mModel.GetDatabase().LastFailureText();
            return false;
        }
        if (key.empty())
            continue;
        const PresetDataId identity = GetPresetIdentityByKey(key);
        removal.Add({key, path, identity.name.empty() ? fs::path(path).filename().string() : identity.name});
    }
    const PresetRemoval::Outcome outcome = removal.Run();
    // Every file went: the presets are deleted, even when the database could not follow (the next
    // start mends the list), and the note says so.
    (outcome.refusal.empty() && outcome.kept.empty() ? mLastDeleteNote : mLastDeleteFailure) =
        DescribeRemoval(outcome, paths.size(), "the");
    removed = outcome.removed > 0 && outcome.unrecorded.empty();
    filterPresetList(true, true);
    // The loaded preset stays loaded unless it went; then the row now at its place plays, and the
    // user is told which.
    // Its file is what tells: a row the database could not drop yet stays until the next start.
    std::error_code error;
    const bool loadedWent = !loadedPath.empty() && outcome.refusal.empty() &&
                            std::find(paths.begin(), paths.end(), loadedPath) != paths.end() &&
                            !fs::exists(fs::symlink_status(loadedPath, error));
    if (!loadedWent)
        return mLastDeleteFailure.empty();
    // The row now at its place in what the list keeps of its rows, found in the list read again.
    std::vector<std::string> kept;
    for (const std::string& path : shown) {
        std::error_code gone;
        if (std::find(paths.begin(), paths.end(), path) == paths.end() || fs::exists(fs::symlink_status(path, gone)))
            kept.push_back(path);
    }
    const int rows = static_cast<int>(mModel.ResultRows().size());
    if (row >= 0 && !kept.empty()) {
        const std::string& next = kept[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(kept.size()) - 1))];
        const auto& listed = mModel.ResultRows();
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&next](const PresetResultRow& now) { return now.filePath == next; });
        row = found == listed.end() ? -1 : static_cast<int>(found - listed.begin());
    } else {
        row = -1;
    }
    if (row >= 0 && row < rows) {
        if (mBrowserPage != nullptr)
            mBrowserPage->SelectResultRow(row, GetRowSelectionFlag());
        LoadResultRow(row);
        mLastDeleteNote += (mLastDeleteNote.empty() ? "" : "; ") + ("\"" + loadedName + "\" was deleted: \"" +
                           mModel.ResultRows()[static_cast<size_t>(row)].identity.name + "\" plays now.");
    } else {
        mLastDeleteNote += (mLastDeleteNote.empty() ? "" : "; ") +
                           ("\"" + loadedName + "\" was deleted: its sound plays on until you pick another preset.");
    }
    return mLastDeleteFailure.empty();
}

void PresetBrowserController::SelectVariation(const std::string& name)
{
    const bool changed = name != mCurrentVariationName;
    mCurrentVariationName = name;
    mVariationFilter.reset();
    if (!name.empty()) {
        std::string key;
        mModel.GetDatabase().execute("SELECT key_id FROM Variations WHERE name = ? AND instrument_id = ?",
                                     {name, mInstrumentId}, Database::RowToText, &key);
        if (key.empty())
            OLOG("preset", CLog::kError, "Could not find variation " + name + " in database !");
        else
            mVariationFilter = RowText::Int(key.c_str());
    }
    if (!changed)
        return;
    UpdateSmartFilledControllers(1);
    filterPresetList(true, true);
}

int PresetBrowserController::countRows(const SqlStatement& statement)
{
    std::string count;
    mModel.GetDatabase().execute(statement, Database::RowToText, &count);
    return RowText::Int(count.c_str());
}

int PresetBrowserController::CountPresets()
{
    return countRows(SqlStatement("SELECT COUNT(key_id) FROM Preset_Id"));
}

int PresetBrowserController::CountListedPresets()
{
    const auto [with, condition] = BuildInstrumentCondition(mModel.InstrumentKeys(), 1);
    if (condition.empty())
        return 0;
    return countRows(SqlStatement(with + "SELECT COUNT(pi.key_id) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = "
                                         "pi.pack WHERE " + condition));
}

std::string PresetBrowserController::GetFactoryDefaultPresetPath() const
{
    const std::string root = mPresetManager != nullptr ? mPresetManager->GetPresetsFolder()
                                                       : PresetFolders::GetPresetsFolder();
    const std::string bank = mVariationBanks && !mCurrentVariationName.empty() ? mCurrentVariationName : "Factory";
    return (fs::path(root) / InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true) /
            "Factory" / bank / GetDefaultPresetName())
        .string();
}

} // namespace Ondrel::JuceOndrelLib
