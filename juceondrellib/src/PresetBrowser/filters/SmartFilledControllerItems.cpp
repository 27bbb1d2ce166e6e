// A filter category's names read from the preset database: the descriptions,
// the statement of the names found among some presets, the item list it
// fills, the names that still match the other filters, and the condition on
// the selected names' keys.
#include "SmartFilledController.h"

#include "PresetBrowser/controller/PresetBrowserController.h"

#include <algorithm>
#include <cctype>

namespace Ondrel::JuceOndrelLib {
namespace {

// Case-insensitive less-than, a proper prefix first.
bool LessIgnoringCase(const std::string& left, const std::string& right)
{
    // The casts matter because std::toupper is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes. Names are compared byte by byte, so "bass" and "Bass" are
    // equal and "Bass" comes before "bass 2".
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) < std::toupper(static_cast<unsigned char>(b));
    });
}

constexpr size_t kMaxRows = SmartFilledController::kMaxRows;

int CollectFirstColumn(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto* names = static_cast<std::vector<std::string>*>(user);
    // Rows past the limit are passed over while the statement runs on to its end, so a long result
    // is cut short without counting as a failure.
    if (columnCount >= 1 && texts[0] != nullptr && names->size() < kMaxRows)
        names->emplace_back(texts[0]);
    return 0;
}

int CollectDescription(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto* descriptions = static_cast<std::map<std::string, std::string>*>(user);
    // Rows lacking a name or a description are skipped. For a repeated name the later row wins.
    if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr && descriptions->size() < kMaxRows)
        (*descriptions)[texts[0]] = texts[1];
    return 0;
}

// A key row has exactly one column; any other row stops the statement.
int CollectKey(void* user, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount != 1)
        return 1;
    auto* keys = static_cast<std::vector<std::string>*>(user);
    if (texts[0] != nullptr && keys->size() < kMaxRows)
        keys->emplace_back(texts[0]);
    return 0;
}

} // namespace

void SmartFilledController::Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner)
{
    mSettings = settings;
    mOwner = owner;
    // Descriptions are filed under the category's display name, not its table name, and are kept
    // by item name for ShowPreview.
    if (mOwner != nullptr)
        mOwner->GetModel().GetDatabase().execute(
            SqlStatement("SELECT name, description FROM Descriptions WHERE table_display_name=?;",
                         {mSettings.displayName}),
            CollectDescription, &mDescriptions);
}

void SmartFilledController::ReadNames(const SqlStatement& query, std::vector<std::string>& names) const
{
    // Names are appended to what the vector already holds; the caller clears it when needed.
    if (mOwner != nullptr)
        mOwner->GetModel().GetDatabase().execute(query, CollectFirstColumn, &names);
}

// The parts are joined as they come. Only the FROM text brings its own spaces, so joins and
// conditions must carry theirs, and a non-empty `where` must start with its own keyword.
SqlStatement SmartFilledController::NamesQueryFrame(const std::string& prefix, const std::string& select,
                                                    const SqlStatement& extraColumns, const SqlStatement& joins,
                                                    const SqlStatement& where)
{
    SqlStatement query(prefix + select);
    query += extraColumns;
    query += " FROM Preset_Id pi ";
    query += joins;
    query += where;
    return query;
}

SqlStatement SmartFilledController::BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                                            const std::string& alias,
                                                            const SqlStatement& extraColumns,
                                                            const std::string& prefix) const
{
    SqlStatement query =
        NamesQueryFrame(prefix, "SELECT DISTINCT " + alias + "." + NameColumn() + " ", extraColumns, joins, where);
    if (!mSettings.text5.empty()) {
        const char* operators[] = {" = ", " != "};
        // The extra condition opens the WHERE clause when the caller gave none, else extends it.
        // For alias "i" and a text5 of "c", value 0 compares i.c with text6 by = and value 1 by
        // !=.
        query += (where.Empty() ? " WHERE " : " AND ") + alias + "." + mSettings.text5 +
                 (mSettings.value == 0 || mSettings.value == 1 ? operators[mSettings.value] : "");
        query.Bind(mSettings.text6);
    }
    return query;
}

void SmartFilledController::UpdateItems(const SqlStatement& query, bool pruneSelection)
{
    mItems.clear();
    // "All" goes in before the rows are read, so it takes one of the kMaxRows places.
    if (ListsAll())
        mItems.push_back(kAllItem);
    ReadNames(query, mItems);
    CompleteItems(pruneSelection);
}

void SmartFilledController::CompleteItems(bool pruneSelection)
{
    // Sorting comes first because the lists are handed mItems in the order it has at the refresh.
    SortItems(mItems);
    ResetMatchingNames(mItems);
    RefreshViews();
    if (pruneSelection)
        for (auto name = mSelection.begin(); name != mSelection.end();)
            name = std::find(mItems.begin(), mItems.end(), *name) == mItems.end() ? mSelection.erase(name)
                                                                                  : std::next(name);
}

void SmartFilledController::SortItems(std::vector<std::string>& items) const
{
    // The stable sort keeps names that differ only in case in the order the query gave them.
    // Without the sort setting, the query's order stands.
    if (mSettings.sort)
        std::stable_sort(items.begin(), items.end(), LessIgnoringCase);
}

void SmartFilledController::SetItems(std::vector<std::string> items, bool hasAllItem)
{
    // Neither refreshes the lists nor prunes the selection, unlike UpdateItems.
    mItems = std::move(items);
    mHasAll = hasAllItem;
    mHideAll = false;
    ResetMatchingNames(mItems);
}

void SmartFilledController::SetMatchingNames(std::set<std::string> names)
{
    mMatching = std::move(names);
    // The "All" item is no database name, so a set of names found by a query would lack it and the
    // item would vanish from the lists.
    if (ListsAll())
        mMatching.insert(kAllItem);
    RefreshViews();
}

void SmartFilledController::ResetMatchingNames(const std::vector<std::string>& items)
{
    // Does not refresh the lists, so it can run in the middle of an update, as in CompleteItems.
    mMatching = std::set<std::string>(items.begin(), items.end());
    if (ListsAll())
        mMatching.insert(kAllItem);
}

SqlStatement SmartFilledController::FilterCategoryCondition(const std::string& separator,
                                                            std::string& /*joins*/) const
{
    // With text5 set, an empty selection goes on, but BuildKeysQuery then finds no names and the
    // condition is empty all the same.
    if (mSelection.empty() && mSettings.text5.empty())
        return {};
    return BuildKeysCondition(separator, GetSelectedNames());
}

SqlStatement SmartFilledController::BuildKeysQuery(const std::vector<std::string>& names) const
{
    SqlValues listed;
    // Empty names are left out: {"Bass", "", "Lead"} lists two values. The values are bound rather
    // than pasted into the text, so a quote in a name needs no escaping.
    for (const std::string& name : names)
        if (!name.empty())
            listed.emplace_back(name);
    if (listed.empty())
        return {};
    const bool conditioned = !mSettings.text5.empty();
    SqlStatement query("SELECT key_id FROM " + mSettings.name + " WHERE " + NameColumn() +
                       (conditioned ? " IN (" : " IN("));
    query += JoinPlaceholders(",", listed);
    query += ")";
    // Limits the keys to the rows this category covers, as a name may also occur in rows with
    // another text5 value.
    if (conditioned) {
        query += " AND " + mSettings.text5 + " = ";
        query.Bind(mSettings.text6);
    }
    return query;
}

SqlStatement SmartFilledController::BuildKeysCondition(const std::string& separator,
                                                       const std::vector<std::string>& names) const
{
    // Works in two steps: the names are turned into keys by a query of their own, then the keys
    // are written into the condition, so the preset query need not join the category's table for
    // it.
    const SqlStatement keysQuery = BuildKeysQuery(names);
    if (keysQuery.Empty() || mOwner == nullptr)
        return {};
    std::vector<std::string> keys;
    mOwner->GetModel().GetDatabase().execute(keysQuery, CollectKey, &keys);
    SqlStatement condition;
    // For column "c", separator " OR " and keys 3 and 7, the result reads (c=3 OR c=7) with both
    // keys bound. The parentheses hold the alternatives together when the caller adds other
    // conditions with AND. If several rows share a name, each key becomes an alternative.
    for (const std::string& key : keys) {
        condition += (condition.Empty() ? "(" : separator) + mSettings.column + "=";
        condition.Bind(SqlValue::Key(key));
    }
    // Without any key nothing was opened, so the result stays empty and sets no restriction.
    if (!condition.Empty())
        condition += ")";
    return condition;
}

} // namespace Ondrel::JuceOndrelLib
