// A filter category's items read from the preset database: the statement of
// the names found among some presets, the item list it fills, and the names
// that still match the other categories' filters.
#include "PresetBrowser/SmartFilledController.h"

#include "PresetBrowser/PresetBrowserController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {
namespace {

const std::string kAllItem = "All";
const std::string kFactoryBank = "Factory";
// Designers credited with fewer presets are left out of their list.
constexpr long kMinimumDesignerPresets = 15;

// The category's name doubles as its table name and picks the special cases below.
bool IsTable(const SmartFilledControllerSettings& settings, const char* table)
{
    return settings.name == table;
}

// Case-insensitive less-than, a proper prefix first.
bool LessIgnoringCase(const std::string& left, const std::string& right)
{
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        // toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the casts.
        return std::toupper(static_cast<unsigned char>(a)) < std::toupper(static_cast<unsigned char>(b));
    });
}

// Where CollectItem puts its rows; both pointers refer to the caller's locals, and `byType` is
// null except for characteristics.
struct ItemRows {
    std::vector<std::string>* items;
    std::map<std::string, std::vector<std::string>>* byType;
};

// (name) or, for characteristics, (name, type); rows without a name add nothing.
int CollectItem(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto* rows = static_cast<ItemRows*>(user);
    // A skipped row returns 0 as well: in the sqlite3_exec callback convention any other value
    // stops the query.
    if (columnCount < 1 || texts[0] == nullptr)
        return 0;
    rows->items->emplace_back(texts[0]);
    if (rows->byType != nullptr && columnCount >= 2 && texts[1] != nullptr)
        (*rows->byType)[texts[1]].emplace_back(texts[0]);
    return 0;
}

// Reads (name, count) rows into a vector of pairs, keeping the query's order, on which
// SortDesigners relies.
int CollectCount(void* user, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr)
        static_cast<std::vector<std::pair<std::string, long>>*>(user)->emplace_back(
            texts[0], std::strtol(texts[1], nullptr, 10));
    return 0;
}

} // namespace

SqlStatement SmartFilledController::BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                                            const std::string& alias,
                                                            const SqlStatement& extraColumns,
                                                            const std::string& prefix) const
{
    // The pieces are appended in the order of the final text, because positional placeholders take
    // their bound values in that order.
    SqlStatement query(prefix);
    if (IsTable(mSettings, "Characteristics")) {
        // The characteristics of the presets found, with their type.
        query += "SELECT DISTINCT " + alias + ".name, ct.name FROM (SELECT pi.Name AS pName, pi.key_id AS pKey ";
        query += extraColumns;
        query += " FROM Preset_Id pi ";
        query += joins;
        query += where;
        // The inner select exposes each preset's key as pKey, and the outer joins go from there to
        // all characteristics of the presets found, not just the ones that were filtered on.
        query += ") AS res JOIN Preset_Characteristics pc ON res.pKey = pc.preset_key JOIN Characteristics " + alias +
                 " ON pc.characteristic_key = " + alias + ".key_id JOIN Characteristics_Types ct ON ct.key_id = " +
                 alias + ".type_key ";
        return query;
    }
    // Banks read their name from the alias `p`, whatever `alias` is, so `joins` has to supply
    // both. In their order the comparison with "Factory" yields 0 or 1, so ascending puts that
    // bank last.
    const bool banks = IsTable(mSettings, "Packs");
    query += "SELECT DISTINCT " + (banks ? std::string("p.name AS packname") : alias + ".name") + " ";
    query += extraColumns;
    query += " FROM Preset_Id pi ";
    query += joins;
    query += where;
    // Banks are listed as they are shown: other banks before "Factory",
    // factory banks before user banks, then by name.
    if (banks)
        query += " ORDER BY packname = '" + kFactoryBank + "' ASC, LOWER(" + alias +
                 ".factory) DESC, LOWER(p.name) ASC";
    return query;
}

void SmartFilledController::UpdateItems(const SqlStatement& query, bool pruneSelection)
{
    const bool characteristics = IsTable(mSettings, "Characteristics");
    // The new lists are built in locals and moved in afterwards, so the members keep the old items
    // while the query runs.
    std::vector<std::string> items;
    std::map<std::string, std::vector<std::string>> byType;
    if (mHasAllItem)
        items.push_back(kAllItem);
    if (mOwner != nullptr) {
        ItemRows rows{&items, characteristics ? &byType : nullptr};
        mOwner->GetModel().GetDatabase().execute(query, CollectItem, &rows);
    }
    if (characteristics) {
        // The whole list keeps the query's order; each type's list is sorted.
        for (auto& entry : byType)
            SortItems(entry.second);
    } else {
        SortItems(items);
    }
    // Has to precede the reset and the pruning, which both compare against the new mItems.
    mItems = std::move(items);
    mNamesByType = std::move(byType);
    ResetMatchingNames();
    RefreshViews();
    // Pruning changes the selection without raising the notification count; a caller that needs
    // listeners told has to do so itself.
    if (pruneSelection)
        mSelected.erase(std::remove_if(mSelected.begin(), mSelected.end(),
                                       [this](const std::string& name) {
                                           return std::find(mItems.begin(), mItems.end(), name) == mItems.end();
                                       }),
                        mSelected.end());
}

void SmartFilledController::SortItems(std::vector<std::string>& items) const
{
    // Designers have their own order whatever the `sort` setting says.
    if (IsTable(mSettings, "Sound_Designers"))
        SortDesigners(items);
    else if (mSettings.sort)
        std::stable_sort(items.begin(), items.end(), LessIgnoringCase);
}

void SmartFilledController::SortDesigners(std::vector<std::string>& items) const
{
    // The counts need the owner's database; without it the list stays as it is.
    if (mOwner == nullptr)
        return;
    std::vector<std::pair<std::string, long>> counts;
    // Counts run over the whole library, not just the presets behind the current items, so a
    // designer does not drop out because a filter leaves few of their presets.
    mOwner->GetModel().GetDatabase().execute(
        "SELECT sd.name, count(pi.key_id) FROM Sound_Designers sd JOIN Preset_Id pi ON pi.sound_designer = "
        "sd.key_id GROUP BY sd.name ORDER BY count(pi.key_id) DESC;",
        CollectCount, &counts);
    const auto listed = [&items](const std::string& name) {
        return std::find(items.begin(), items.end(), name) != items.end();
    };
    std::vector<std::string> sorted;
    // The rows arrive with the highest count first, so filtering them in order already sorts the
    // list. With counts A 40, B 20, C 3 and items B, A, C, D, this loop gives A, B; C is below the
    // minimum of 15.
    for (const auto& [name, count] : counts)
        if (count >= kMinimumDesignerPresets && listed(name))
            sorted.push_back(name);
    // Items without a count row follow in their previous order, so D from that example ends the
    // list: A, B, D. If the count query gives no rows, the whole list is kept unchanged.
    for (const std::string& name : items) {
        const bool counted = std::any_of(counts.begin(), counts.end(),
                                         [&name](const auto& entry) { return entry.first == name; });
        if (!counted)
            sorted.push_back(name);
    }
    items = std::move(sorted);
}

void SmartFilledController::SetMatchingNames(std::set<std::string> names)
{
    // Replaces the whole set. "All" is added back by hand so that it matches whatever the other
    // filters leave.
    mMatching = std::move(names);
    if (mHasAllItem)
        mMatching.insert(kAllItem);
    RefreshViews();
}

void SmartFilledController::ResetMatchingNames()
{
    // Runs after every replacement of mItems, since names from an old list would otherwise still
    // count as matching. The set absorbs an "All" that is already among the items.
    mMatching = std::set<std::string>(mItems.begin(), mItems.end());
    if (mHasAllItem)
        mMatching.insert(kAllItem);
}

} // namespace Ondrel::JuceOndrelLib
