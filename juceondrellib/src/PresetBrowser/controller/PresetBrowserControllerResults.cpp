// The browser's result list (the filters, scope, variation, search text and
// sort order composed into one statement) and its other preset lists: the
// presets of a mode, of a bank, type and characteristics, the type and bank
// names and the search box's name suggestions. Every name reaches SQL as a
// bound value; only program numbers and fragments are written into the text.
#include "PresetBrowserController.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"
#include "PresetBrowser/database/queries/ResultListSelect.h"
#include "PresetBrowser/database/connection/RowText.h"
#include "PresetBrowser/filters/TagsController.h"
#include "PresetBrowser/playlists/IPlaylistController.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Ondrel::JuceOndrelLib {
namespace {

constexpr int kAnyInstrument = 105;
constexpr int kInstrumentList = 60;
constexpr int kAllModes = 2;

// Clears a flag on every way out of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~FlagScope() { mFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
};

// A uniform draw from 0 to limit - 1 over the engine's 32-bit outputs: the
// outputs of the last incomplete block are drawn again (no modulo bias).
uint32_t UniformBelow(std::mt19937& engine, uint32_t limit)
{
    const uint64_t range = uint64_t{std::numeric_limits<uint32_t>::max()} + 1;
    const uint64_t usable = range - range % limit;
    for (;;) {
        const uint64_t value = engine();
        if (value < usable)
            return static_cast<uint32_t>(value % limit);
    }
}

// The presets' identities of a details statement, read as typed rows (no
// number goes through its text), with room made first by the count
// statement when that answers one number: an identity is copied, not moved,
// when the list regrows.
// `listResult`, when given, gets the listing's result code: an empty list of a
// query that failed (a full disk, a damaged file) is no empty bank.
std::vector<PresetDataId> ReadIdentities(Database& database, const SqlStatement& count, const SqlStatement& list,
                                         const char* logPrefix, int* listResult = nullptr)
{
    std::vector<PresetDataId> identities;
    Database::TextRows counted;
    if (database.execute(count, Database::RowsToTextList, &counted) == 0 && counted.columnCount == 1 &&
        counted.texts.size() == 1) {
        const int64_t rows = RowText::Integer(counted.texts[0].c_str());
        if (rows > 0 && rows < 1000000)
            identities.reserve(static_cast<size_t>(rows));
    }
    if (CSingleton<CLog>::GetInstance()->IsEnabled("database", CLog::kDebug))
        OLOG("database", CLog::kDebug, logPrefix, list.Text());
    const int result = database.executeTyped(list, AppendTypedPresetIdRow, &identities);
    if (listResult != nullptr)
        *listResult = result;
    return identities;
}

// A LIKE pattern for names holding the text: "%" and "_" are matched as
// themselves (escaped with "\\"), A to Z lower-cased as LOWER() does.
std::string ContainsPattern(const std::string& text)
{
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return pattern + "%";
}

std::vector<std::string> ReadTexts(Database& database, const SqlStatement& statement)
{
    Database::TextRows rows;
    database.execute(statement, Database::RowsToTextList, &rows);
    return std::move(rows.texts);
}

} // namespace

std::pair<std::string, std::string>
PresetBrowserController::BuildInstrumentCondition(const std::vector<std::string>& ids, int superseded) const
{
    constexpr const char* kMultiPartId = "26"; // its presets count only in their multi mode
    // Instruments a newer one replaces list under it: they restrict nothing.
    const auto replaced = [superseded](const std::string& id) {
        return superseded != 0 && InstrumentCatalogue::ReplacedIds().count(std::stoi(id)) != 0;
    };
    std::vector<std::string> valid;
    for (const std::string& id : ids)
        if (!id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos)
            valid.push_back(id);
    if (valid.empty())
        return {};
    const std::pair<std::string, std::string> unrestricted{"", "(0=0)"};
    if (valid.size() == 1) {
        if (replaced(valid[0]))
            return unrestricted;
        return {"", valid[0] == kMultiPartId ? "(pi.mode=1 AND pi.instrument_key=" + valid[0] + ")"
                                             : "(pi.instrument_key=" + valid[0] + ")"};
    }
    std::string any;
    std::string multi;
    for (const std::string& id : valid) {
        if (replaced(id))
            continue;
        std::string& list = id == kMultiPartId ? multi : any;
        list += (list.empty() ? "" : "),(") + id;
    }
    if (any.empty() && multi.empty())
        return unrestricted;
    std::string with;
    std::string condition = "((";
    if (!any.empty()) {
        with = "WITH insts_any AS (VALUES (" + any + ")) ";
        condition += " (pi.instrument_key IN insts_any) ";
    }
    if (!multi.empty()) {
        with += (with.empty() ? "WITH " : ", ") + std::string("insts_multi AS (VALUES (") + multi + ")) ";
        condition += (condition.size() > 2 ? "OR" : "") + std::string(" (pi.mode=1 AND pi.instrument_key IN insts_multi) ");
    }
    return {with, condition + "))"};
}

PresetBrowserController::FilterClauses PresetBrowserController::BuildFilterClauses(const std::string& search,
                                                                                   bool forMatchingNames)
{
    FilterClauses clauses;
    auto& category = clauses.categories;
    if (!forMatchingNames) {
        // The characteristics first: their joins lead the extra joins.
        category[2] = mCharacteristicsController.FilterCategoryCondition(" AND ", clauses.joins);
        category[0] = mPacksController.FilterCategoryCondition(" OR ", clauses.joins);
        // The types' condition carries the subtypes'.
        category[1] = mTypesController.FilterCategoryCondition(" OR ", clauses.joins);
    }
    const auto [with, instruments] = BuildInstrumentCondition(mModel.InstrumentKeys(), 1);
    clauses.with = with;
    category[3] = SqlStatement(instruments);
    if (!forMatchingNames) {
        if (mVariationsController.IsEnabled())
            category[4] = mVariationsController.FilterCategoryCondition(" OR ", clauses.joins);
        category[5] = mArtistsController.FilterCategoryCondition(" OR ", clauses.joins);
        category[6] = mDesignersController.FilterCategoryCondition(" OR ", clauses.joins);
    }
    if (!search.empty())
        category[7] = SqlStatement(" search_found ");

    AppendSqlCondition(clauses.where, GetHiddenPresetsClause(false));
    // The full item lists know no scope: only the result list and the
    // matching names are narrowed by it.
    switch (forMatchingNames ? 0 : mModel.Settings().scope) {
    case 1:
        AppendSqlCondition(clauses.where, SqlStatement(" (pi.favorite = 1) "));
        break;
    case 2: {
        SqlStatement tag(" (tags.name = ");
        tag.Bind(mTagsController->GetCurrentTagName());
        tag += ") ";
        AppendSqlCondition(clauses.where, tag);
        break;
    }
    case 3:
        AppendSqlCondition(clauses.where, SqlStatement(" (p.factory = 0) "));
        break;
    default:
        break;
    }
    if (mVariationFilter)
        AppendSqlCondition(clauses.where,
                           SqlStatement("pi.instrument_variation_key_id = " + std::to_string(*mVariationFilter)));
    if (!forMatchingNames && mModel.Settings().scope == 2)
        clauses.joins += PresetSql::JoinTags;
    return clauses;
}

SqlStatement PresetBrowserController::BuildResultListStatement(SqlStatement& where)
{
    const PresetBrowserModel::ListSettings& settings = mModel.Settings();
    FilterClauses clauses = BuildFilterClauses(settings.searchText);
    where = clauses.where;
    for (const SqlStatement& condition : clauses.categories)
        AppendSqlCondition(where, condition);
    const size_t characteristics = mCharacteristicsController.GetSelectedCount();
    if (!settings.firstOnly && characteristics > 0)
        where += " GROUP BY pi.key_id HAVING COUNT(pi.key_id) = " + std::to_string(characteristics) + " ";

    SqlStatement statement(clauses.with);
    // Extra joins (tags, characteristics, other categories) can repeat a preset.
    statement += BuildResultListSelect(settings.searchText, !clauses.joins.empty());
    statement += SqlStatement(PresetSql::PresetListJoins, {mInstrumentId});
    statement += clauses.joins;
    statement += where;
    statement += PresetBrowserModel::BuildOrderBy(settings.favoritesFirst, settings.featuredFirst,
                                                  settings.sortColumn, settings.sortDescending,
                                                  settings.secondaryColumn, settings.secondaryDescending,
                                                  !settings.searchText.empty());
    if (settings.firstOnly)
        statement += " LIMIT 1 ";
    if (CSingleton<CLog>::GetInstance()->IsEnabled("database", CLog::kDebug))
        OLOG("database", CLog::kDebug, "[Filter Query] ", statement.Text());
    return statement;
}

void PresetBrowserController::filterPresetList(bool refreshResults, bool reselectCurrent)
{
    if (mFiltering)
        return;
    bool followed = false;
    std::optional<Database::Mark> mark;
    if (refreshResults) {
        followFilterBanksBeforeListing();
        mark = markAfterFollowingFile(followed);
    }
    FlagScope busy(mFiltering);
    const bool multiSelection = mBrowserPage != nullptr && mBrowserPage->GetSelectedRowCount() >= 2;
    if (refreshResults) {
        // No sound-store controller exists in this product: the model's
        // scope and ordering are used as they are.
        CTiming timing("Time to filterPresetList", CLog::kInfo, true, "timing");
        SqlStatement where;
        const SqlStatement statement = BuildResultListStatement(where);
        // The mark before the rows: a change made while they are read shows at the next look.
        mListFreshness.Listed(mark);
        mModel.ResultRows().clear();
        reserveResultRows();
        mModel.SetPendingRow(-1);
        mModel.GetDatabase().executeTyped(statement, AppendTypedResultRow, &mModel);
        if (mShuffle)
            ShuffleRows(mModel.ResultRows(), mModel.RandomEngine());
        if (!mModel.Settings().firstOnly) {
            mCurrentFilterCondition = std::move(where);
            UpdateSmartFilledMatchingNames();
        }
    }
    RefreshPageResults(reselectCurrent, multiSelection);
    if (followed)
        tellPlayingPresetFollowed();
}

void PresetBrowserController::LookAtListAfterWrite()
{
    // Without a page nothing shows the list: previous and next look themselves before they step.
    if (mBrowserPage == nullptr)
        return;
    // A transaction of another thread on the shared connection shows its rows half written: the
    // look waits for its end.
    if (mModel.GetDatabase().InTransaction()) {
        mListFreshness.LookAgainLater([this] { LookAtListAfterWrite(); });
        return;
    }
    RefreshListIfChanged();
}

bool PresetBrowserController::RefreshListIfChanged()
{
    if (mFiltering || !mListFreshness.WasListed() || mModel.GetDatabase().InTransaction() ||
        !mListFreshness.IsStale(mModel.GetDatabase().ChangeMark()))
        return false;
    UpdateSmartFilledControllers(0);
    filterPresetList(true, true);
    // The playlists are rows of the same file: what shows them follows the same change.
    if (mPlaylistController != nullptr)
        mPlaylistController->FollowDatabase();
    return true;
}

void PresetBrowserController::RefreshPageResults(bool reselectCurrent, bool multiSelection)
{
    if (mBrowserPage != nullptr) {
        mBrowserPage->RefreshResultList(reselectCurrent);
        if (multiSelection)
            mBrowserPage->OnSelectionChanged();
    }
}

void PresetBrowserController::RefilterEditedPresets(const std::vector<std::string>& editedKeys, bool reselectCurrent)
{
    if (mFiltering)
        return;
    followFilterBanksBeforeListing();
    bool followed = false;
    const std::optional<Database::Mark> mark = markAfterFollowingFile(followed);
    bool reused = false;
    // Only this instance's own edits since the list was read: the rows it did not edit are as listed.
    if (!mShuffle && !mModel.Settings().firstOnly && !mModel.ResultRows().empty() &&
        !mListFreshness.ChangedElsewhere(mark)) {
        FlagScope busy(mFiltering);
        const bool multiSelection = mBrowserPage != nullptr && mBrowserPage->GetSelectedRowCount() >= 2;
        CTiming timing("Time to refilter edited presets", CLog::kInfo, true, "timing");
        SqlStatement where;
        const SqlStatement statement = BuildResultListStatement(where);
        reused = ReorderResultRowsAfterEdit(statement, editedKeys);
        if (reused) {
            mListFreshness.Listed(mark);
            mCurrentFilterCondition = std::move(where);
            UpdateSmartFilledMatchingNames();
            RefreshPageResults(reselectCurrent, multiSelection);
        }
    }
    if (!reused)
        filterPresetList(true, reselectCurrent);
    if (followed)
        tellPlayingPresetFollowed();
}

bool PresetBrowserController::ReorderResultRowsAfterEdit(const SqlStatement& statement,
                                                         const std::vector<std::string>& editedKeys)
{
    // The new order, keys alone: the list's own statement as a subquery, so
    // that SQLite sorts keys instead of whole rows.
    SqlStatement order("SELECT pKey FROM (");
    order += statement;
    order += ")";
    std::vector<int> keys;
    const auto appendKey = [](void* user, const SqlRow& row) {
        static_cast<std::vector<int>*>(user)->push_back(row.Int(0));
        return 0;
    };
    if (mModel.GetDatabase().executeTyped(order, appendKey, &keys) != SqliteLibrary::kOk)
        return false;

    std::unordered_set<int> edited;
    for (const std::string& key : editedKeys)
        edited.insert(RowText::Int(key.c_str()));
    std::vector<PresetResultRow> previous = std::move(mModel.ResultRows());
    std::unordered_map<int, size_t> previousIndex;
    for (size_t index = 0; index < previous.size(); ++index)
        if (!previousIndex.emplace(previous[index].key, index).second)
            return false;
    std::vector<PresetResultRow>& rows = mModel.ResultRows();
    rows.clear();
    rows.reserve(keys.size());
    mModel.SetPendingRow(-1);
    std::vector<bool> taken(previous.size(), false);
    for (const int key : keys) {
        if (edited.count(key) != 0) {
            // An edited row is read again, through the same statement.
            SqlStatement one("SELECT * FROM (");
            one += statement;
            one += ") WHERE pKey = ";
            one.Bind(key);
            const size_t before = rows.size();
            mModel.GetDatabase().executeTyped(one, AppendTypedResultRow, &mModel);
            if (rows.size() != before + 1)
                return false;
            continue;
        }
        // Any other row must be the one the list already holds: otherwise the
        // database changed behind the list and only a full read is right.
        const auto found = previousIndex.find(key);
        if (found == previousIndex.end() || taken[found->second])
            return false;
        taken[found->second] = true;
        rows.push_back(std::move(previous[found->second]));
    }
    return true;
}

void PresetBrowserController::ShuffleRows(std::vector<PresetResultRow>& rows, std::mt19937& engine)
{
    if (rows.size() < 2)
        return;
    for (size_t index = 0; index + 1 < rows.size(); ++index) {
        const uint32_t step = UniformBelow(engine, static_cast<uint32_t>(rows.size() - index));
        if (step != 0)
            std::swap(rows[index], rows[index + step]);
    }
}

bool PresetBrowserController::SelectPresetByPath(const std::string& path)
{
    const std::vector<PresetResultRow>& rows = mModel.ResultRows();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&path](const PresetResultRow& row) { return row.filePath == path; });
    if (found == rows.end()) {
        ClearCurrentPreset();
        return false;
    }
    const int index = static_cast<int>(found - rows.begin());
    mModel.SetCurrentPreset(found->identity, found->filePath, index);
    if (mBrowserPage != nullptr)
        mBrowserPage->SelectResultRow(index, true);
    return true;
}

void PresetBrowserController::ClearCurrentPreset()
{
    mModel.SetCurrentPreset(PresetDataId(), "", -1);
    if (mBrowserPage != nullptr) {
        mBrowserPage->SelectResultRow(-1, false);
        mBrowserPage->ShowResultCount(mBrowserPage->GetSelectedRowCount(),
                                      static_cast<int>(mModel.ResultRows().size()));
    }
}

std::vector<PresetDataId> PresetBrowserController::GetPresets(int mode, int instrument)
{
    std::string with;
    SqlStatement instrumentCondition;
    if (instrument == kInstrumentList) {
        auto [prefix, condition] = BuildInstrumentCondition(mModel.InstrumentKeys(), 0);
        with = std::move(prefix);
        instrumentCondition = SqlStatement(std::move(condition));
    } else if (instrument != kAnyInstrument) {
        instrumentCondition = SqlStatement(" pi.instrument_key =" + std::to_string(instrument));
    }
    SqlStatement where;
    if (mode != kAllModes)
        AppendSqlCondition(where, SqlStatement("  pi.mode =" + std::to_string(mode)));
    if (mVariationFilter)
        AppendSqlCondition(where,
                           SqlStatement(" pi.instrument_variation_key_id = " + std::to_string(*mVariationFilter)));
    AppendSqlCondition(where, SqlStatement(PresetSql::VisibleInBrowser));
    AppendSqlCondition(where, instrumentCondition);

    const PresetBrowserModel::ListSettings& settings = mModel.Settings();
    // The conditions name Preset_Id's columns only: its rows alone bound the
    // list's length, counted through its index without the joins.
    SqlStatement count(with + "SELECT COUNT(*)" + PresetSql::PresetDetailsFrom);
    count += where;
    SqlStatement list(with + PresetSql::SelectPresetDetails);
    list += where;
    list += PresetBrowserModel::BuildOrderBy(settings.favoritesFirst, false, settings.sortColumn,
                                             settings.sortDescending, settings.secondaryColumn,
                                             settings.secondaryDescending, false);
    return ReadIdentities(mModel.GetDatabase(), count, list, "[GetPresets] ");
}

std::vector<PresetDataId> PresetBrowserController::GetPresetsByTypesAndPacks(
    int mode, const std::string& bankName, int bankKind, const std::string& typeName, int instrument,
    const std::string& subtypeName, const std::vector<std::string>& characteristics, bool useInstrumentList,
    int* listResult)
{
    std::string with;
    SqlStatement instrumentCondition;
    if (instrument == kInstrumentList && useInstrumentList) {
        auto [prefix, condition] = BuildInstrumentCondition(mModel.InstrumentKeys(), 0);
        with = std::move(prefix);
        instrumentCondition = SqlStatement(std::move(condition));
    } else if (instrument != kAnyInstrument) {
        instrumentCondition = SqlStatement(" pi.instrument_key =" + std::to_string(instrument));
    }
    const auto bound = [](const char* before, const std::string& value, const char* after) {
        SqlStatement condition(before);
        condition.Bind(value);
        condition += after;
        return condition;
    };
    SqlStatement where;
    if (!bankName.empty())
        AppendSqlCondition(where, bound(" p.name = ", bankName, ""));
    if (bankKind == 0 || bankKind == 1)
        AppendSqlCondition(where, SqlStatement(bankKind == 0 ? " p.factory = 1" : " p.factory = 0"));
    if (!typeName.empty())
        AppendSqlCondition(where, bound("t.name = ", typeName, " "));
    if (!subtypeName.empty())
        AppendSqlCondition(where, bound("st.name = ", subtypeName, " "));
    if (!characteristics.empty()) {
        SqlStatement names("c.name IN ( ");
        names += JoinPlaceholders(" , ", SqlValues(characteristics.begin(), characteristics.end()));
        names += " )";
        AppendSqlCondition(where, names);
    }
    if (mode != kAllModes)
        AppendSqlCondition(where, SqlStatement("  pi.mode =" + std::to_string(mode)));
    if (mVariationFilter)
        AppendSqlCondition(where,
                           SqlStatement(" pi.instrument_variation_key_id = " + std::to_string(*mVariationFilter)));
    AppendSqlCondition(where, SqlStatement(PresetSql::VisibleInBrowser));
    AppendSqlCondition(where, instrumentCondition);

    SqlStatement tail(characteristics.empty() ? std::string() : ", COUNT(DISTINCT c.name) AS nbCharacs ");
    tail += PresetSql::PresetDetailsFrom + PresetSql::PresetDetailsJoins;
    if (!characteristics.empty())
        tail += PresetSql::JoinPresetCharacteristics;
    tail += where;
    if (!characteristics.empty())
        tail += " GROUP BY pi.name HAVING nbCharacs = " + std::to_string(characteristics.size());

    const PresetBrowserModel::ListSettings& settings = mModel.Settings();
    SqlStatement count(with + "SELECT COUNT(pi.key_id) ");
    count += tail;
    SqlStatement list(with + PresetSql::PresetDetailsSelect);
    list += tail;
    list += PresetBrowserModel::BuildOrderBy(settings.favoritesFirst, false, settings.sortColumn,
                                             settings.sortDescending, settings.secondaryColumn,
                                             settings.secondaryDescending, false);
    return ReadIdentities(mModel.GetDatabase(), count, list, "[GetPresetsByTypesAndPacks] ", listResult);
}

std::vector<std::string> PresetBrowserController::GetTypeNames(int mode, const std::string& bankName, int bankKind,
                                                               int instrument)
{
    SqlStatement where;
    if (!bankName.empty()) {
        SqlStatement bank(" p.name = ");
        bank.Bind(bankName);
        AppendSqlCondition(where, bank);
    }
    if (bankKind == 1 || bankKind == 0)
        AppendSqlCondition(where, SqlStatement(bankKind == 1 ? " p.factory = 0" : " p.factory = 1"));
    if (mode != kAllModes)
        AppendSqlCondition(where, SqlStatement("  pi.mode =" + std::to_string(mode)));
    if (instrument != kAnyInstrument)
        AppendSqlCondition(where, SqlStatement(" pi.instrument_key =" + std::to_string(instrument)));
    if (mVariationFilter)
        AppendSqlCondition(where,
                           SqlStatement(" pi.instrument_variation_key_id = " + std::to_string(*mVariationFilter)));
    AppendSqlCondition(where, SqlStatement(PresetSql::VisibleInBrowser));
    AppendSqlCondition(where, SqlStatement(" pi.type_v2 = t.key_id "));
    // Each type asks whether one visible preset uses it (through the type
    // index, stopping at the first), instead of joining every preset and
    // dropping the repeated names afterwards.
    SqlStatement statement("SELECT DISTINCT(t.name) FROM Types_V2 t WHERE EXISTS (SELECT 1 FROM Preset_Id pi "
                           "INNER JOIN Packs p ON pi.pack = p.key_id ");
    if (instrument != kAnyInstrument)
        statement += " " + PresetSql::JoinInstruments;
    statement += where;
    statement += ") ORDER BY LOWER(t.name) ASC";
    return ReadTexts(mModel.GetDatabase(), statement);
}

std::optional<SqlStatement> PresetBrowserController::BuildNameSuggestionQuery(const std::string& typed,
                                                                              const std::string& table,
                                                                              const std::string& column) const
{
    // Table and column name the statement's structure: only the search box's
    // own pairs are accepted, never a text from elsewhere.
    static const std::array<std::pair<const char*, const char*>, 7> kPairs = {{
        {"Preset_Id", "key_id"},
        {"Packs", "pack"},
        {"Types_V2", "type_v2"},
        {"Subtypes_V2", "subtype_v2"},
        {"Sound_Designers", "sound_designer"},
        {"Artists", "artist"},
        {"Characteristics", "characteristic_key"},
    }};
    const bool known = std::any_of(kPairs.begin(), kPairs.end(), [&](const auto& pair) {
        return table == pair.first && column == pair.second;
    });
    if (!known) {
        OLOG("database", CLog::kError, "[BuildNameSuggestionQuery] unknown table and column: ", table, " ", column);
        return std::nullopt;
    }
    // The names are few and the presets many: the names matching the text are
    // read first, and each is kept when one visible preset uses it.
    SqlStatement statement("SELECT DISTINCT(t.name) FROM " + table + " t WHERE LOWER(t.name) LIKE ");
    // What was typed is matched as it is: a quote or "%" is a character, not SQL.
    statement.Bind(ContainsPattern(typed));
    statement += " ESCAPE '\\' AND EXISTS (SELECT 1 FROM ";
    if (table == "Characteristics")
        statement += "Preset_Characteristics pc INNER JOIN Preset_Id pi ON pi.key_id = pc.preset_key WHERE pc." +
                     column + " = t.key_id";
    else
        statement += "Preset_Id pi WHERE pi." + column + " = t.key_id";
    statement += " AND " + PresetSql::VisibleInBrowser + " AND pi.instrument_key = " +
                 std::to_string(InstrumentCatalogue::kOwnInstrumentId);
    if (mVariationFilter)
        statement += " AND pi.instrument_variation_key_id = " + std::to_string(*mVariationFilter);
    statement += ")";
    return statement;
}

bool PresetBrowserController::UserBankExists(const std::string& name)
{
    const std::vector<std::string> banks = GetBankNames(1);
    return std::find(banks.begin(), banks.end(), name) != banks.end();
}

std::vector<std::string> PresetBrowserController::GetBankNames(int bankKind)
{
    std::string conditions;
    if (bankKind == 1) {
        conditions = " p.factory = 0";
    } else {
        if (bankKind == 0)
            conditions = " p.factory = 1";
        conditions += std::string(conditions.empty() ? "" : " AND ") +
                      " (pi.instrument_key IS NULL OR NOT(pi.instrument_key = 26 AND pi.mode = 0))";
    }
    if (mIsEffect) {
        std::string ids;
        for (const std::string& id : InstrumentCatalogue::GetEffectIds())
            ids += (ids.empty() ? "" : ",") + id;
        conditions += std::string(conditions.empty() ? "" : " AND ") + " pi.instrument_key IN (" + ids + ")";
        if (mVariationFilter)
            conditions += " AND pi.instrument_variation_key_id = " + std::to_string(*mVariationFilter);
    }
    SqlStatement statement("SELECT DISTINCT(p.name) FROM Packs p LEFT OUTER JOIN Preset_Id pi ON pi.pack = p.key_id ");
    if (!conditions.empty())
        statement += " WHERE " + conditions;
    statement += " ORDER BY p.key_id";
    return ReadTexts(mModel.GetDatabase(), statement);
}

std::vector<std::string> PresetBrowserController::GetVisibleBankNames(int bankKind, int mode, int instrument)
{
    SqlStatement where;
    if (mode != kAllModes)
        AppendSqlCondition(where, SqlStatement(" pi.mode =" + std::to_string(mode)));
    AppendSqlCondition(where, SqlStatement(PresetSql::VisibleInBrowser));
    if (instrument != kAnyInstrument)
        AppendSqlCondition(where, SqlStatement(" pi.instrument_key =" + std::to_string(instrument)));
    if (bankKind == 0 || bankKind == 1)
        AppendSqlCondition(where, SqlStatement(std::string("t.factory = ") + (bankKind == 0 ? "1" : "0")));
    SqlStatement statement("SELECT DISTINCT(t.name) FROM Packs t  INNER JOIN Preset_Id pi ON pi.pack = t.key_id ");
    statement += where;
    statement += " ORDER BY LOWER(t.name) ASC";
    return ReadTexts(mModel.GetDatabase(), statement);
}

} // namespace Ondrel::JuceOndrelLib
