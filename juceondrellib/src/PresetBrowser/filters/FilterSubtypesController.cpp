/*
 * Reads the subtypes together with their types and feeds both the per-type lists and the common
 * list. UpdateItems adds a type column to the browser's query and fills mSubtypesByType, from
 * which GetSubtypesOfType serves the views and the navigation. Once a type is selected, indices
 * count within that type's subtypes and not within mItems, so the index methods here have to agree
 * on that list. The types controller supplies the selected types, reached through the owner, which
 * may be null.
 */
#include "FilterSubtypesController.h"

#include "FilterTypesController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/TypeOfSubtype.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <algorithm>
#include <map>
#include <set>

namespace Ondrel::JuceOndrelLib {
namespace {

using Groups = std::vector<std::pair<std::string, std::vector<std::string>>>;

// State shared by the row callbacks of one query; the pointers refer to the controller's own
// members, so it must not outlive the UpdateItems call.
struct SubtypeRows {
    std::vector<std::string>* items;
    // Starts with the names already in the items, so a row equal to the "All" entry does not add
    // it again.
    std::set<std::string> seen;
    Groups* groups;
    // The place of each type's group.
    std::map<std::string, size_t> groupOf;
    // Counts rows with a subtype, repeated ones too, so the limit bounds the rows handled and not
    // just the distinct names.
    size_t read = 0;
};

// (subtype, type): each subtype once among the items, and in its type's group.
int CollectSubtypeOfType(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto* rows = static_cast<SubtypeRows*>(user);
    if (columnCount < 1 || texts[0] == nullptr || ++rows->read > SmartFilledController::kMaxRows)
        return 0;
    if (rows->seen.insert(texts[0]).second)
        rows->items->emplace_back(texts[0]);
    if (columnCount < 2 || texts[1] == nullptr)
        return 0;
    Groups& groups = *rows->groups;
    // Stores a place, not a pointer, because growing the groups may move them. With two groups
    // present, a new type gets place 2 and the line below creates it; a known type keeps its old
    // place.
    const auto [group, added] = rows->groupOf.emplace(texts[1], groups.size());
    if (added)
        groups.emplace_back(texts[1], std::vector<std::string>());
    // A subtype read under two types goes into both groups, although the items hold it once.
    groups[group->second].second.emplace_back(texts[0]);
    return 0;
}

} // namespace

std::string FilterSubtypesController::FirstSelectedType() const
{
    PresetBrowserController* owner = GetOwner();
    return owner != nullptr ? owner->GetTypesController().GetFirstSelectedType() : std::string();
}

std::vector<std::string> FilterSubtypesController::GetSubtypesOfType(const std::string& type) const
{
    const auto group = std::find_if(mSubtypesByType.begin(), mSubtypesByType.end(),
                                    [&type](const auto& entry) { return entry.first == type; });
    if (group == mSubtypesByType.end())
        return {};
    // Works on a copy, so that "All" is added for the caller and never enters the stored group.
    std::vector<std::string> subtypes = group->second;
    if (HasAllItem())
        subtypes.insert(subtypes.begin(), kAllItem);
    return subtypes;
}

void FilterSubtypesController::AddTypeView(const std::string& typeName, SimpleFilledComponent* view)
{
    mTypeViews.emplace_back(typeName, view);
}

SimpleFilledComponent* FilterSubtypesController::ReplaceTypeView(const std::string& typeName,
                                                                 SimpleFilledComponent* view)
{
    SimpleFilledComponent* previous = nullptr;
    const auto entry = std::find_if(mTypeViews.begin(), mTypeViews.end(),
                                    [&typeName](const auto& e) { return e.first == typeName; });
    if (entry != mTypeViews.end()) {
        previous = entry->second;
        mTypeViews.erase(entry);
    }
    mTypeViews.emplace_back(typeName, view);
    return previous;
}

void FilterSubtypesController::DetachView(SimpleFilledComponent* view)
{
    const auto entry =
        std::find_if(mTypeViews.begin(), mTypeViews.end(), [view](const auto& entry) { return entry.second == view; });
    // The entry now holds null, so code that walks mTypeViews must check the pointer before using
    // it.
    if (entry != mTypeViews.end())
        entry->second = nullptr;
}

void FilterSubtypesController::ForgetViews()
{
    SmartFilledController::ForgetViews();
    mTypeViews.clear();
}

void FilterSubtypesController::UpdateItems(const SqlStatement& query, bool pruneSelection)
{
    // The browser's item queries always read from Preset_Id pi, with the type
    // table as t: one query reads each subtype with its type.
    const std::string marker = " FROM Preset_Id pi";
    const size_t at = query.Text().find(marker);
    PresetBrowserController* owner = GetOwner();
    // Without the marker there is no place to add the type column. The base class then reads the
    // names alone, and with no groups GetSubtypesOfType returns an empty list for every type.
    if (owner == nullptr || at == std::string::npos) {
        mSubtypesByType.clear();
        SmartFilledController::UpdateItems(query, pruneSelection);
        return;
    }
    mItems.clear();
    mSubtypesByType.clear();
    if (ListsAll())
        mItems.push_back(kAllItem);
    std::string text = query.Text();
    // Goes in right before FROM and so becomes the last column: "SELECT x FROM Preset_Id pi" turns
    // into "SELECT x , t.name  FROM Preset_Id pi". The callback expects the subtype first and the
    // type second, so the incoming query must select a single column. No placeholder is added, so
    // the bound values still fit.
    text.insert(at, " , t.name ");
    SubtypeRows rows{&mItems, {mItems.begin(), mItems.end()}, &mSubtypesByType, {}, 0};
    owner->GetModel().GetDatabase().execute(SqlStatement(text, query.Values()), CollectSubtypeOfType, &rows);
    for (auto& group : mSubtypesByType)
        SortItems(group.second);
    CompleteItems(pruneSelection);
}

void FilterSubtypesController::RefreshViews()
{
    CountViewRefresh();
    PresetBrowserController* owner = GetOwner();
    if (owner == nullptr)
        return;
    const FilterTypesController& typesController = owner->GetTypesController();
    for (const std::string& type : typesController.GetItems()) {
        // Passing over null lists inside the search lets a later entry of the same type be found
        // after an earlier one was detached.
        const auto entry = std::find_if(mTypeViews.begin(), mTypeViews.end(), [&type](const auto& entry) {
            return entry.first == type && entry.second != nullptr;
        });
        if (entry != mTypeViews.end())
            entry->second->SetItemNames(GetSubtypesOfType(type), false, true);
    }
    // The selected types, then the types the selected subtypes belong to.
    std::vector<std::string> types = typesController.GetSelectedNames();
    for (const std::string& subtype : mSelection) {
        const TypeOfSubtype owning = GetTypeOfSubtype(static_cast<int>(owner->GetInstrumentId()), subtype);
        // The type is added only when absent, so several selected subtypes of one type do not
        // repeat its whole group in the shown list.
        if (owning.found && std::find(types.begin(), types.end(), owning.type) == types.end())
            types.push_back(owning.type);
    }
    std::vector<std::string> shown;
    for (const std::string& type : types) {
        const std::vector<std::string> subtypes = GetSubtypesOfType(type);
        shown.insert(shown.end(), subtypes.begin(), subtypes.end());
    }
    for (SimpleFilledComponent* view : mViews)
        view->SetItemNames(shown, false, true);
}

void FilterSubtypesController::SetCurrentIndex(int index)
{
    SmartFilledController::SetCurrentIndex(index);
    if (mTypeViews.empty())
        return;
    const std::string type = FirstSelectedType();
    const auto entry =
        std::find_if(mTypeViews.begin(), mTypeViews.end(), [&type](const auto& entry) { return entry.first == type; });
    // The index is a place among the first selected type's subtypes, so only that type's list gets
    // the highlight.
    if (entry != mTypeViews.end() && entry->second != nullptr)
        entry->second->HighlightItem(index);
}

std::vector<int> FilterSubtypesController::GetShownIndices() const
{
    if (GetOwner() == nullptr)
        return {};
    const std::string type = FirstSelectedType();
    if (type.empty())
        return SmartFilledController::GetShownIndices();
    const std::vector<std::string> subtypes = GetSubtypesOfType(type);
    std::vector<int> shown;
    // Collects places in the type's own list, with "All" at 0 while offered. For "All", A and B
    // with A hidden the result is 0 and 2.
    for (size_t index = 0; index < subtypes.size(); ++index)
        if (IsItemShown(subtypes[index], AllowsEmpty()))
            shown.push_back(static_cast<int>(index));
    return shown;
}

int FilterSubtypesController::GetNextShownIndex(int from, int step, bool unitStep) const
{
    const std::string type = FirstSelectedType();
    return type.empty() ? WalkToShown(mItems, from, step, unitStep)
                        : WalkToShown(GetSubtypesOfType(type), from, step, unitStep);
}

std::string FilterSubtypesController::GetItemAt(int index) const
{
    const std::string type = FirstSelectedType();
    if (type.empty())
        return SmartFilledController::GetItemAt(index);
    const std::vector<std::string> subtypes = GetSubtypesOfType(type);
    // Must come before the clamp, whose upper bound would be -1 for an empty list, which
    // std::clamp does not allow. With three subtypes, index 7 gives the last one and -1 the first.
    if (subtypes.empty())
        return {};
    return subtypes[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(subtypes.size()) - 1))];
}

} // namespace Ondrel::JuceOndrelLib
