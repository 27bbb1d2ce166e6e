// Database rows to the browser's in-memory forms and back: the look-up maps of
// a bulk update, the result rows, the current preset, the file paths of rows
// and the stored form of a preset path.
#include "PresetBrowserModel.h"

#include "files/PathUtils.h"
#include "Preset/data/PresetFolders.h"
#include "PresetSqlFragments.h"
#include "PresetTexts.h"
#include "PresetBrowser/database/connection/RowText.h"
#include "PresetBrowser/database/connection/TextColumns.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Ondrel::JuceOndrelLib {

namespace {
// The files followed at once: the current preset's, the one a load under way leaves, a few before.
constexpr size_t kMostFollowed = 4;

// A row handler that inserts (key, key_id) rows into a map; `makeKey` reads
// the natural key from the leading columns, the last column is the key_id.
template <typename Map, int Columns, typename MakeKey>
struct MapLoader {
    static int Row(void* map, int columnCount, char** texts, char** /*names*/)
    {
        if (columnCount == Columns)
            (*static_cast<Map*>(map))[MakeKey{}(texts)] = RowText::Int(texts[Columns - 1]);
        return 0;
    }
};

struct NameKey {
    std::string operator()(char** texts) const { return RowText::Text(texts[0]); }
};
struct PackKey {
    std::pair<std::string, bool> operator()(char** texts) const
    {
        return {RowText::Text(texts[0]), RowText::Flag(texts[1])};
    }
};
struct SubtypeKey {
    std::pair<std::string, int> operator()(char** texts) const { return {RowText::Text(texts[0]), RowText::Int(texts[1])}; }
};
struct CharacteristicKey {
    std::pair<std::string, std::string> operator()(char** texts) const
    {
        return {RowText::Text(texts[0]), RowText::Text(texts[1])};
    }
};

// Runs the query into a fresh map: a failed query gives an empty one.
template <typename Map, int Columns, typename MakeKey>
Map LoadMap(Database& database, const char* sql)
{
    Map map;
    database.execute(sql, &MapLoader<Map, Columns, MakeKey>::Row, &map);
    return map;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

void PresetBrowserModel::LoadLookupTables(LookupTables& tables)
{
    tables = LookupTables();
    using NameMap = std::map<std::string, int>;
    tables.packs = LoadMap<decltype(tables.packs), 3, PackKey>(mDatabase, "SELECT name, factory, key_id FROM Packs");
    tables.soundDesigners = LoadMap<NameMap, 2, NameKey>(mDatabase, "SELECT name, key_id FROM Sound_Designers");
    tables.artists = LoadMap<NameMap, 2, NameKey>(mDatabase, "SELECT name, key_id FROM Artists");
    tables.typesV2 = LoadMap<NameMap, 2, NameKey>(mDatabase, "SELECT name, key_id FROM Types_V2");
    tables.types = LoadMap<NameMap, 2, NameKey>(mDatabase, "SELECT name, key_id FROM Types");
    tables.subtypesV2 =
        LoadMap<decltype(tables.subtypesV2), 3, SubtypeKey>(mDatabase, "SELECT name, type_key, key_id FROM Subtypes_V2");
    tables.characteristics = LoadCharacteristicKeys();
}

PresetBrowserModel::CharacteristicLookup PresetBrowserModel::LoadCharacteristicKeys()
{
    return LoadMap<CharacteristicLookup, 3, CharacteristicKey>(
        mDatabase, "SELECT c.name, ct.name, c.key_id FROM Characteristics c INNER JOIN Characteristics_Types ct ON "
                   "ct.key_id = c.type_key");
}

namespace {

// One result row from the columns of SelectDistinctPresets, however they are read.
template <typename Columns>
int AppendResultRowFrom(void* model, int columnCount, const Columns& columns)
{
    using namespace PresetSql;
    if (model == nullptr || columnCount < 25 || columnCount > 28)
        return 0;
    PresetResultRow& row = static_cast<PresetBrowserModel*>(model)->ResultRows().emplace_back();
    PresetDataId& identity = row.identity;
    columns.AssignText(identity.name, kColumnName);
    columns.AssignText(identity.type, kColumnTypeName);
    columns.AssignText(identity.bank, kColumnPackName);
    row.key = columns.Int(kColumnKey);
    columns.AssignText(row.filePath, kColumnPath);
    columns.AssignText(identity.soundDesigner, kColumnSoundDesigner);
    columns.AssignText(identity.subtype, kColumnSubtypeName);
    identity.instrumentId = columns.Int(kColumnInstrumentKey);
    identity.favorite = columns.Flag(kColumnFavorite);
    identity.isFactory = columns.Flag(kColumnFactory);
    identity.mode = columns.Int(kColumnMode);
    row.featured = !columns.IsNull(kColumnFeaturedIdx);
    identity.variation = columns.Int(kColumnVariationIdx);
    identity.instrumentPart1 = columns.Int(kColumnInstrumentPart1);
    identity.instrumentPart2 = columns.Int(kColumnInstrumentPart2);
    identity.part1VariationIdx = columns.Int(kColumnVariationIdxPart1);
    identity.part2VariationIdx = columns.Int(kColumnVariationIdxPart2);
    columns.AssignText(identity.instrumentVersion, kColumnVersion);
    columns.AssignText(identity.instVersionPart1, kColumnVersionPart1);
    columns.AssignText(identity.instVersionPart2, kColumnVersionPart2);
    row.hostFactory = columns.Flag(kColumnHostFactory);
    columns.AssignText(identity.artist, kColumnArtistName);
    return 0;
}

} // namespace

int AppendResultRow(void* model, int columnCount, char** texts, char** /*names*/)
{
    return AppendResultRowFrom(model, columnCount, TextColumns(columnCount, texts));
}

int AppendTypedResultRow(void* model, const SqlRow& row)
{
    return AppendResultRowFrom(model, row.ColumnCount(), row);
}

void PresetBrowserModel::SetCurrentPreset(const PresetDataId& identity, const std::string& path, int row)
{
    if (path.empty()) {
        mCurrentPreset = PresetDataId();
        mCurrentPresetPath.clear();
        mCurrentRow = -1;
        // A pending row chosen by hardware browsing stays, and so does the preset followed: the list
        // that no longer selects it may have been read after another instance moved its row.
    } else {
        if (identity.instrumentId == 0)
            return;
        mCurrentPreset = identity;
        mCurrentPresetPath = path;
        mCurrentRow = row;
        mPendingRow = -1;
        FollowPresetAt(path, row);
    }
    if (mCurrentPresetHook)
        mCurrentPresetHook();
}

void PresetBrowserModel::FollowPresetAt(const std::string& path, int row)
{
    const auto known = std::find_if(mFollowed.begin(), mFollowed.end(),
                                    [&path](const auto& followed) { return followed.first == path; });
    // The key as the file has it now; else the key of the row read with the path (another instance
    // moved that row since), else the one already followed there.
    std::string key = GetPresetKeyFromPath(path);
    if (key.empty() && row >= 0 && static_cast<size_t>(row) < mResultRows.size() &&
        mResultRows[static_cast<size_t>(row)].filePath == path)
        key = std::to_string(mResultRows[static_cast<size_t>(row)].key);
    if (key.empty() && known != mFollowed.end())
        key = known->second;
    if (known != mFollowed.end())
        mFollowed.erase(known);
    mFollowed.insert(mFollowed.begin(), {path, std::move(key)});
    if (mFollowed.size() > kMostFollowed)
        mFollowed.pop_back();
}

std::string PresetBrowserModel::KeyOfMovedPreset(const std::string& path)
{
    const auto known = std::find_if(mFollowed.begin(), mFollowed.end(),
                                    [&path](const auto& followed) { return followed.first == path; });
    if (path.empty() || known == mFollowed.end())
        return {};
    if (std::string key = GetPresetKeyFromPath(path); !key.empty()) {
        known->second = std::move(key);
        return {};
    }
    return known->second;
}

void PresetBrowserModel::ForgetMovedPreset(const std::string& path)
{
    for (auto& followed : mFollowed)
        if (followed.first == path)
            followed.second.clear();
}

std::vector<std::string> PresetBrowserModel::GetFilePathsOfRows(const std::vector<int>& rows) const
{
    std::vector<std::string> paths;
    paths.reserve(rows.size());
    for (const int row : rows)
        if (row >= 0 && static_cast<size_t>(row) < mResultRows.size())
            paths.push_back(mResultRows[static_cast<size_t>(row)].filePath);
    return paths;
}

std::string PresetBrowserModel::GetDataRoot() const
{
    return NormalizePresetPath(PathUtils::GetParentFolder(mDatabase.GetPath()), true);
}

std::string PresetBrowserModel::ToStoredPresetPath(const std::string& path, bool keepLeadingSeparator) const
{
    const std::string full = NormalizePresetPath(path, false);
    std::string stored = PathUtils::PartBelow(full, GetDataRoot());
    if (stored.empty()) {
        const std::string factory = mFactoryFolder.empty() ? PresetFolders::GetFactoryFolder() : mFactoryFolder;
        stored = PathUtils::PartBelow(full, NormalizePresetPath(factory, true));
    }
    // A path below neither folder keeps its whole form: a stored path must
    // name its file, never an arbitrary tail of it.
    if (stored.empty())
        return full;
    return keepLeadingSeparator ? stored : stored.substr(1);
}

std::string PresetBrowserModel::ResolveStoredPresetPath(const std::string& storedPath) const
{
    const std::string relative = storedPath.empty() || storedPath.front() == '/' ? storedPath : "/" + storedPath;
    const std::string belowRoot = GetDataRoot() + relative;
    if (Exists(belowRoot))
        return belowRoot;
    const std::string factory = mFactoryFolder.empty() ? PresetFolders::GetFactoryFolder() : mFactoryFolder;
    const std::string belowFactory = NormalizePresetPath(factory, true) + relative;
    return Exists(belowFactory) ? belowFactory : belowRoot;
}

std::string PresetBrowserModel::FileOfRow(const std::string& storedPath) const
{
    const std::string resolved = ResolveStoredPresetPath(storedPath);
    // Older rows hold the full path.
    return !Exists(resolved) && !storedPath.empty() && Exists(storedPath) ? storedPath : resolved;
}

} // namespace Ondrel::JuceOndrelLib
