// The controller's single-preset rows and files: identities by key or path,
// deletion, the variation filter and the counts.
#include "PresetBrowserController.h"

#include "Json/StoredPath.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/database/PresetSqlFragments.h"
#include "PresetBrowser/database/PresetTexts.h"
#include "PresetBrowser/database/RowText.h"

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
    try {
        // Only a file of the current data folder goes, whatever a row says; the row goes once its
        // file has, so that a file that stays keeps its row.
        std::error_code error;
        const bool exists = !path.empty() && fs::exists(fs::symlink_status(path, error));
        if (exists && !IsPathBelow(path, GetPresetFolder()))
            throw std::runtime_error(path + " is outside the data folder " + GetPresetFolder());
        if (exists && !fs::remove(path, error) && error)
            throw fs::filesystem_error("remove", path, error);
        // A transaction of its own unless the calling connection has one open.
        mModel.DeletePreset(key, !mModel.GetDatabase().InTransaction());
    } catch (const std::runtime_error& error) {
        mLastDeleteFailure = error.what();
        OLOG("preset", CLog::kError, "Failed to remove preset " + key + " with error : " + error.what());
        return false;
    }
    return true;
}

void PresetBrowserController::DeleteSelectedPresets()
{
    const std::vector<std::string> paths = mModel.GetFilePathsOfRows(mModel.SelectedRows());
    if (paths.empty())
        return;
    int row = mModel.GetCurrentRow();
    for (const std::string& path : paths)
        DeletePreset(mModel.GetPresetKeyFromPath(path), path);
    filterPresetList(true, true);
    const int rows = static_cast<int>(mModel.ResultRows().size());
    if (row == rows)
        --row;
    if (row < 0 || row >= rows)
        return;
    if (mBrowserPage != nullptr)
        mBrowserPage->SelectResultRow(row, GetRowSelectionFlag());
    LoadResultRow(row);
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
