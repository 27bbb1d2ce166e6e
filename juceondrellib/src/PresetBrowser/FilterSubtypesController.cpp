/*
 * Keeps the subtypes grouped by type and feeds them to the views. UpdateItems lets the base class
 * load the flat item list, runs the same query again with the type name added to build the groups,
 * then refreshes the views. While a type is selected, indices refer to the list of the first
 * selected type; otherwise the base class's flat list is used. Index methods must therefore agree
 * on that list, which GetSubtypesOfType builds.
 */
#include "PresetBrowser/FilterSubtypesController.h"

#include "PresetBrowser/FilterTypesController.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/TypeOfSubtype.h"
#include "widgets/presets/SimpleFilledComponent.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {
namespace {

using Groups = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Called once per row with the subtype in column 0 and its type in column 1. Rows lacking either
// are skipped, and returning 0 lets the query go on.
int CollectSubtypeOfType(void* user, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount < 2 || texts[0] == nullptr || texts[1] == nullptr)
        return 0;
    auto* groups = static_cast<Groups*>(user);
    auto group = std::find_if(groups->begin(), groups->end(), [&](const auto& entry) { return entry.first == texts[1]; });
    // A new group goes to the end, so types keep the order in which the rows first name them.
    if (group == groups->end())
        group = groups->insert(groups->end(), {texts[1], {}});
    group->second.emplace_back(texts[0]);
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
    std::vector<std::string> subtypes = group->second;
    // The extra item shifts the rest by one: with subtypes A and B, index 0 is kAllItem and index
    // 1 is A. It goes into the copy, so the stored group stays as queried.
    if (HasAllItem())
        subtypes.insert(subtypes.begin(), kAllItem);
    return subtypes;
}

void FilterSubtypesController::AddTypeView(const std::string& typeName, SimpleFilledComponent* view)
{
    mTypeViews.emplace_back(typeName, view);
}

void FilterSubtypesController::DetachView(SimpleFilledComponent* view)
{
    const auto entry =
        std::find_if(mTypeViews.begin(), mTypeViews.end(), [view](const auto& entry) { return entry.second == view; });
    // The entry stays with a null view, which RefreshViews passes over when it looks for a type's
    // view.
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
    SmartFilledController::UpdateItems(query, pruneSelection);
    // The query callback only appends, so old groups must go first.
    mSubtypesByType.clear();
    // The browser's item queries always read from Preset_Id pi, with the type table as t.
    const std::string marker = " FROM Preset_Id pi";
    std::string text = query.Text();
    const size_t at = text.find(marker);
    PresetBrowserController* owner = GetOwner();
    if (owner != nullptr && at != std::string::npos) {
        // Inserted before the first FROM marker, this adds a second column: "SELECT s.name FROM
        // Preset_Id pi" becomes "SELECT s.name , t.name  FROM Preset_Id pi". It brings no
        // placeholder, so the query's bound values still fit.
        text.insert(at, " , t.name ");
        owner->GetModel().GetDatabase().execute(SqlStatement(text, query.Values()), CollectSubtypeOfType,
                                                &mSubtypesByType);
    }
    for (auto& group : mSubtypesByType)
        SortItems(group.second);
    // Comes last because the views are filled from the groups just built and sorted.
    RefreshViews();
}

void FilterSubtypesController::RefreshViews()
{
    CountViewRefresh();
    PresetBrowserController* owner = GetOwner();
    if (owner == nullptr)
        return;
    const FilterTypesController& typesController = owner->GetTypesController();
    for (const std::string& type : typesController.GetItems()) {
        const auto entry = std::find_if(mTypeViews.begin(), mTypeViews.end(), [&type](const auto& entry) {
            return entry.first == type && entry.second != nullptr;
        });
        if (entry != mTypeViews.end())
            entry->second->SetItemNames(GetSubtypesOfType(type), false, true);
    }
    // The selected types, then the types the selected subtypes belong to.
    std::vector<std::string> types = typesController.GetSelectedNames();
    // A selected subtype brings in its type even when that type is not selected. With type X
    // selected and a subtype of Y, the views list the subtypes of X, then those of Y; a type
    // already in the list is not added twice.
    for (const std::string& subtype : mSelection) {
        const TypeOfSubtype owning = GetTypeOfSubtype(static_cast<int>(owner->GetInstrumentId()), subtype);
        if (owning.found && std::find(types.begin(), types.end(), owning.type) == types.end())
            types.push_back(owning.type);
    }
    std::vector<std::string> shown;
    for (const std::string& type : types) {
        const std::vector<std::string> subtypes = GetSubtypesOfType(type);
        shown.insert(shown.end(), subtypes.begin(), subtypes.end());
    }
    // These views show the combined list, unlike the type views above, which each get one type's
    // subtypes.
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
    // The index counts within the first selected type's list, so only that type's view is
    // highlighted.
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
    // Collects positions in the type's list, not in mItems, so that GetItemAt can turn them back
    // into names.
    for (size_t index = 0; index < subtypes.size(); ++index)
        if (IsItemShown(subtypes[index], AllowsEmpty()))
            shown.push_back(static_cast<int>(index));
    return shown;
}

int FilterSubtypesController::GetNextShownIndex(int from, int step, bool unitStep) const
{
    const std::string type = FirstSelectedType();
    // Walks the same list that GetShownIndices and GetItemAt use for the current type.
    return type.empty() ? WalkToShown(mItems, from, step, unitStep)
                        : WalkToShown(GetSubtypesOfType(type), from, step, unitStep);
}

std::string FilterSubtypesController::GetItemAt(int index) const
{
    const std::string type = FirstSelectedType();
    if (type.empty())
        return SmartFilledController::GetItemAt(index);
    const std::vector<std::string> subtypes = GetSubtypesOfType(type);
    // Must precede the clamp, whose upper bound would be -1 for an empty list, below the lower
    // bound of 0.
    if (subtypes.empty())
        return {};
    // Out-of-range indices land on the nearest end: with three subtypes, -1 gives the first and 7
    // the third.
    return subtypes[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(subtypes.size()) - 1))];
}

} // namespace Ondrel::JuceOndrelLib
