// The browser's queries of PresetBrowserModel: the sort and search clauses,
// the one-preset look-ups, the path updates, the details row and the search
// of a preset in the result list. Values are bound, never spliced.
#include "PresetBrowserModel.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "PresetSqlFragments.h"
#include "ResultListSelect.h"
#include "PresetBrowser/database/connection/RowText.h"
#include "PresetBrowser/database/connection/SqlRow.h"
#include "PresetBrowser/database/connection/TextColumns.h"

#include <algorithm>
#include <cctype>

namespace Ondrel::JuceOndrelLib {

namespace {
// The blanks on both sides let the word be joined straight onto an expression and be followed by a
// comma or more text.
std::string Direction(bool descending)
{
    return descending ? " DESC " : " ASC ";
}

// Case-insensitive order of the upper-case forms; a prefix comes first.
bool LessIgnoringCase(const std::string& left, const std::string& right)
{
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        // The cast matters for bytes above 127, such as those of UTF-8 text: where char is signed
        // they are negative, and toupper is undefined for such values.
        return std::toupper(static_cast<unsigned char>(a)) < std::toupper(static_cast<unsigned char>(b));
    });
}
} // namespace

// Gives a sort term without ORDER BY, which BuildOrderBy puts in front. The aliases used here (pi,
// t, st, sd, v1, v2, i, p, f) must exist in the select that the term is added to. Codes outside 1
// to 6 give an empty text, which BuildOrderBy takes as "no such column".
std::string PresetBrowserModel::BuildSortExpression(int column, bool descending)
{
    const std::string direction = Direction(descending);
    switch (column) {
    case 1:
        return "LOWER(pi.name)" + direction;
    case 2:
        // The direction is repeated because SQL applies it to one term only; with a single one at
        // the end the type would always sort ascending.
        return "LOWER(t.name)" + direction + ", LOWER(st.name)" + direction;
    case 3:
        return "LOWER(sd.name)" + direction;
    case 4:
        // Sorts by the first part's name when there is a first part, else by the second part's,
        // else by the instrument's own name. A NULL part key fails the != 0 test and so falls
        // through like a zero.
        return "(CASE WHEN pi.instrument_key_part1 != 0 THEN LOWER(v1.name) ELSE (CASE WHEN pi.instrument_key_part2 != "
               "0 THEN LOWER(v2.name) ELSE LOWER(i.name) END) END)" +
               direction;
    // Presets flagged polyvane_factory sort together under one fixed label instead of their own
    // bank names.
    case 5:
        // The host's name is a program constant.
        return std::string("(CASE WHEN pi.polyvane_factory > 0 THEN LOWER('") +
               InstrumentCatalogue::PresetLibraryHostName + " Factory" + "') ELSE LOWER(p.name) END)" + direction;
    case kSortFeatured:
        // Only the name follows the chosen direction; the featured index stays descending, so a
        // reversed name sort does not move the featured presets to the end.
        return "f.featured_idx DESC, LOWER(pi.name)" + direction;
    default:
        return {};
    }
}

// With favourites first, column 1 ascending, secondary column 3 ascending and no search, the order
// is favorite DESC, then LOWER(pi.name) ASC, then LOWER(sd.name) ASC. An unknown primary column
// gives an empty text, so the statement has no ORDER BY at all.
std::string PresetBrowserModel::BuildOrderBy(bool favoritesFirst, bool featuredFirst, int column, bool descending,
                                             int secondaryColumn, bool secondaryDescending, bool searchActive)
{
    // Applied to both columns: with featuredFirst, code 1 becomes 6 whether the name is the
    // primary or the secondary sort.
    const auto code = [featuredFirst](int sortColumn) { return sortColumn == 1 && featuredFirst ? kSortFeatured : sortColumn; };
    const std::string primary = BuildSortExpression(code(column), descending);
    if (primary.empty())
        return {};
    const std::string secondary = BuildSortExpression(code(secondaryColumn), secondaryDescending);
    // The primary term stands alone here; the search rank and the favourites term are added only
    // when both columns are known.
    if (secondary.empty())
        return " ORDER BY " + primary;
    // search_found exists only in a select that has the column of BuildSearchRankColumn, so
    // searchActive must be true only for a non-empty search. The rank goes before favourites: a
    // name match (1) precedes a comment match (2), favourite or not.
    return std::string(" ORDER BY ") + (searchActive ? " cast(search_found as text) ASC, " : "") +
           (favoritesFirst ? " favorite DESC, " : "") + primary + ", " + secondary;
}

std::string PresetBrowserModel::SearchPattern(const std::string& search)
{
    // The pattern is compared with LOWER(...) of a column, so it has to be lower-case as well:
    // "Warm Pad" becomes "%warm pad%".
    std::string pattern = "%" + search + "%";
    for (char& c : pattern)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return pattern;
}

// Begins with a comma because it is appended to a column list that is already there. The pattern
// is bound twice, once for each LIKE. A row matching both gets 1, as the first WHEN wins; a row
// matching neither gets NULL, there being no ELSE.
SqlStatement PresetBrowserModel::BuildSearchRankColumn(const std::string& search)
{
    if (search.empty())
        return {};
    const std::string pattern = SearchPattern(search);
    SqlStatement column(", CASE WHEN LOWER(pi.name) LIKE ");
    column.Bind(pattern);
    column += " THEN 1 WHEN LOWER(pi.comment) LIKE ";
    column.Bind(pattern);
    column += " THEN 2 END search_found ";
    return column;
}

SqlStatement PresetBrowserModel::BuildPresetListSelect(const std::string& search)
{
    return BuildResultListSelect(search, true);
}

std::string PresetBrowserModel::GetPresetKeyFromPath(const std::string& path)
{
    // Compared as plain text, so the path must be in the form the row holds.
    return readText("SELECT key_id FROM Preset_Id WHERE file_path = ?", {path});
}

bool PresetBrowserModel::IsPresetMissing(const std::string& key)
{
    // 1 is kFileAway; a row marked kFileGoing is not reported as missing.
    return readText("SELECT missing FROM Preset_Id WHERE key_id = ?", {SqlValue::Key(key)}) == "1";
}

std::vector<std::string> PresetBrowserModel::MissingPresets(int instrument, const std::string& bank)
{
    Database::TextRows rows;
    // The bank is bound twice: the first use switches the filter off when it is empty, the second
    // compares it. Two columns per row go into one flat list, so the result reads name, bank,
    // name, bank.
    mDatabase.execute("SELECT pi.name, p.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                      "WHERE pi.missing = 1 AND pi.instrument_key = ? AND (? = '' OR p.name = ?) ORDER BY pi.name",
                      {static_cast<int64_t>(instrument), bank, bank}, Database::RowsToTextList, &rows);
    return rows.texts;
}

std::string PresetBrowserModel::GetPackKey(const std::string& name, bool factory)
{
    if (name.empty())
        return {};
    // The factory flag is part of the look-up because a factory bank and a user bank may share a
    // name.
    return readText("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {name, factory});
}

std::string PresetBrowserModel::GetPresetFilePath(const PresetDataId& identity, bool matchFactory)
{
    if (identity.playlistPreset != 0)
        return {};
    SqlStatement select("SELECT file_path" + PresetSql::PresetOfBank + "WHERE");
    select += PresetSql::NameIs("pi.name", identity.name);
    select += "AND pi.instrument_key = ";
    select.Bind(identity.instrumentId);
    select += " AND p.name = ";
    select.Bind(identity.bank);
    select += " AND " + PresetSql::VisibleInBrowser;
    // Without this condition a factory and a user bank of the same name can both match, and the
    // last row read decides the path.
    if (matchFactory) {
        select += " AND p.factory = ";
        select.Bind(identity.isFactory);
    }
    std::string path; // the last row's
    mDatabase.execute(select, Database::RowToText, &path);
    return path;
}

std::string PresetBrowserModel::FindPresetFilePath(const PresetResultRow& record, bool matchFactory)
{
    return GetPresetFilePath(record.identity, matchFactory);
}

std::string PresetBrowserModel::GetTypeLabel(const PresetResultRow& record)
{
    const PresetDataId& identity = record.identity;
    return identity.subtype.empty() ? identity.type : identity.type + " > " + identity.subtype;
}

std::string PresetBrowserModel::GetSubtypeV2Key(const std::string& subtype, const std::string& type)
{
    // A subtype name identifies a row only together with its type, so the type's key is resolved
    // first.
    const std::string typeKey = GetTypeV2Key(type);
    if (subtype.empty() || typeKey.empty())
        return {};
    return readText("SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?", {subtype, SqlValue::Key(typeKey)});
}

std::vector<std::string> PresetBrowserModel::GetSubtypesOfType(const std::string& type, int catalogueId)
{
    const std::string typeKey = GetTypeV2Key(type);
    // An empty key matches no row.
    std::vector<std::string> subtypes = readTextList(SqlStatement(
        "SELECT DISTINCT(st.name) FROM Subtypes_V2 st  INNER JOIN Preset_Id pi ON pi.subtype_v2 = st.key_id  INNER "
        "JOIN Types_V2 t ON t.key_id = st.type_key  WHERE t.key_id = ?  AND st.name != ''",
        {SqlValue::Key(typeKey)}));

    // The range is tested before IsEffect is asked; an id outside the catalogue, such as -1, uses
    // the instruments' table.
    const bool effect = catalogueId >= 0 && static_cast<uint32_t>(catalogueId) < InstrumentCatalogue::kEntryCount &&
                        InstrumentCatalogue::IsEffect(static_cast<uint32_t>(catalogueId));
    const TypeSubtypeTable::Table& table = effect ? TypeSubtypeTable::Effects() : TypeSubtypeTable::Instruments();
    const auto standard = table.find(type);
    // Standard subtypes are added even when the type has no row. Duplicates are found by exact
    // comparison, so "Pad" and "pad" would both stay.
    if (standard != table.end())
        for (const std::string& subtype : standard->second)
            if (std::find(subtypes.begin(), subtypes.end(), subtype) == subtypes.end())
                subtypes.push_back(subtype);
    // Being stable, the sort keeps names that differ only in case in their merged order, those
    // from the database first.
    std::stable_sort(subtypes.begin(), subtypes.end(), LessIgnoringCase);
    return subtypes;
}

void PresetBrowserModel::UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath)
{
    mDatabase.execute("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {newPath, oldPath});
}

int PresetBrowserModel::RenamePresetEntry(const std::string& oldPath, const std::string& newName,
                                          const std::string& newPath)
{
    // One statement changes both columns, so the name and the path cannot get out of step.
    return mDatabase.execute("UPDATE Preset_Id SET name = ?, file_path = ? WHERE file_path = ?",
                             {newName, newPath, oldPath});
}

int PresetBrowserModel::FindResultRow(const PresetDataId& identity, int hint) const
{
    const auto matches = [&identity](const PresetResultRow& row) {
        return row.identity.bank == identity.bank && row.identity.name == identity.name;
    };
    // The hint is range-checked before indexing, as the rows may have changed since it was taken.
    // Trying it first also keeps the right row when several share bank and name.
    if (hint >= 0 && static_cast<size_t>(hint) < mResultRows.size() && matches(mResultRows[static_cast<size_t>(hint)]))
        return hint;
    const auto found = std::find_if(mResultRows.begin(), mResultRows.end(), matches);
    return found == mResultRows.end() ? -1 : static_cast<int>(found - mResultRows.begin());
}

std::vector<std::string> PresetBrowserModel::readTextList(const SqlStatement& statement)
{
    Database::TextRows rows;
    mDatabase.execute(statement, Database::RowsToTextList, &rows);
    // A member is not moved implicitly on return; std::move saves copying the whole list.
    return std::move(rows.texts);
}

namespace {
// One identity from a row of SelectPresetDetails, however its columns are read.
template <typename Columns>
void FillPresetIdFromDetails(PresetDataId& identity, const Columns& columns)
{
    // The numbers are column positions in SelectPresetDetails, so a change to its column order
    // must be made here too. Column 0 is not read.
    columns.AssignText(identity.name, 1);
    identity.instrumentId = columns.Int(2);
    columns.AssignText(identity.instrumentVersion, 3);
    columns.AssignText(identity.soundDesigner, 4);
    columns.AssignText(identity.type, 5);
    columns.AssignText(identity.bank, 6);
    identity.favorite = columns.Flag(7);
    identity.isFactory = columns.Flag(8);
    columns.AssignText(identity.comment, 9);
    identity.mode = columns.Int(10);
    identity.timestamp = static_cast<uint64_t>(columns.Integer(11));
    identity.variation = columns.Int(12);
    identity.playlistPreset = columns.Int(13);
    columns.AssignText(identity.subtype, 14);
    columns.AssignText(identity.artist, 15);
    identity.instrumentPart1 = columns.Int(16);
    identity.instrumentPart2 = columns.Int(17);
}
} // namespace

void FillPresetIdFromDetailsRow(PresetDataId& identity, int columnCount, char** texts)
{
    FillPresetIdFromDetails(identity, TextColumns(columnCount, texts));
}

int AppendPresetIdRow(void* identities, int columnCount, char** texts, char** /*names*/)
{
    if (identities == nullptr)
        return 0;
    auto& list = *static_cast<std::vector<PresetDataId>*>(identities);
    // The new entry is filled in place, so fields the row does not supply keep their defaults.
    FillPresetIdFromDetails(list.emplace_back(), TextColumns(columnCount, texts));
    return 0;
}

int AppendTypedPresetIdRow(void* identities, const SqlRow& row)
{
    if (identities == nullptr)
        return 0;
    auto& list = *static_cast<std::vector<PresetDataId>*>(identities);
    // The typed row offers the same accessors as TextColumns, so both handlers share one column
    // mapping.
    FillPresetIdFromDetails(list.emplace_back(), row);
    return 0;
}

} // namespace Ondrel::JuceOndrelLib
