// A filter category's selection, its lists and the navigation over its items.
#include "SmartFilledController.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Ondrel::JuceOndrelLib {

// Edits the names picked in one filter category and passes each change on to the lists and the
// owner. SetSelectedNames and ToggleSelection share one path: change mSelection, let
// TraceSelection note the database row behind each name, refresh the lists, then notify the owner
// if asked. The noted rows later let FollowSelectedRows tell a renamed row from a deleted one.
// Navigation rests on IsItemShown, which weighs the selection, mMatching and mEnabled. Without an
// owner from Init, the database looks and notifications are skipped.
SmartFilledController::~SmartFilledController() = default;

void SmartFilledController::RegisterView(SimpleFilledComponent* view)
{
    if (view == nullptr || std::find(mViews.begin(), mViews.end(), view) != mViews.end())
        return;
    mViews.push_back(view);
    view->SetItemNames(mItems, false, true);
}

void SmartFilledController::ForgetViews()
{
    // The lists are not owned, so a pointer kept here would dangle once its list is destroyed.
    mViews.clear();
    mHomeView = nullptr;
}

void SmartFilledController::RefreshViews()
{
    // Counts once per call, however many lists are registered.
    CountViewRefresh();
    ForEachView([this](SimpleFilledComponent& view) { view.SetItemNames(mItems, false, true); });
}

void SmartFilledController::SetSelectedNames(const std::vector<std::string>& names, bool notify)
{
    // Clearing what is already clear also skips the notification, so the owner does not filter
    // again for nothing.
    if (names.empty() && mSelection.empty())
        return;
    mSelection = std::set<std::string>(names.begin(), names.end());
    // "All" stands for no restriction, so it wins over names beside it: {"All", "Bass"} leaves an
    // empty selection.
    if (mHasAll && mSelection.count(kAllItem) != 0)
        mSelection.clear();
    TraceSelection();
    RefreshViews();
    if (notify)
        NotifyFilterChanged();
}

bool SmartFilledController::RenameSelected(const std::string& from, const std::string& to)
{
    if (from == to || mSelection.erase(from) == 0)
        return false;
    mSelection.insert(to);
    // The traced row moves along with the name; otherwise a later FollowSelectedRows would have no
    // row to look up for the new name.
    if (const auto row = mSelectedRows.find(from); row != mSelectedRows.end()) {
        mSelectedRows[to] = row->second;
        mSelectedRows.erase(from);
    }
    RefreshViews();
    return true;
}

// Success with an empty text means that no row was found, while false means that the query was
// empty or failed. FollowSelectedRows depends on that difference. mOwner is used unchecked, so
// callers test it first.
bool SmartFilledController::ReadText(const SqlStatement& query, std::string& text) const
{
    text.clear();
    return !query.Empty() && mOwner->GetModel().GetDatabase().execute(query, Database::RowToText, &text) == 0;
}

std::string SmartFilledController::RenamedName(const SelectedRow& row) const
{
    // The preset by its key ("key/name"), not every preset of the row.
    const size_t slash = row.preset.find('/');
    // The split is at the first slash, so a preset name may hold slashes itself: "12/A/B" gives
    // key 12 and name "A/B". Without a traced preset there is no slash, and the row cannot be
    // followed.
    if (row.key.empty() || slash == std::string::npos || mSettings.column.empty())
        return {};
    // The row must still have the same key and still own the traced preset. A key match alone
    // could be a new row that took over a freed key.
    SqlStatement query("SELECT t." + std::string(NameColumn()) + " FROM " + mSettings.name +
                       " t JOIN Preset_Id pi ON pi." + mSettings.column + " = t.key_id WHERE t.key_id = ");
    query.Bind(SqlValue::Key(row.key));
    query += " AND pi.key_id = ";
    query.Bind(SqlValue::Key(row.preset.substr(0, slash)));
    query += " AND pi.name = ";
    query.Bind(row.preset.substr(slash + 1));
    if (!mSettings.text5.empty()) {
        query += " AND t." + mSettings.text5 + " = ";
        query.Bind(mSettings.text6);
    }
    std::string name;
    return ReadText(query + SqlStatement(" LIMIT 1"), name) ? name : std::string();
}

bool SmartFilledController::ReadRow(const std::string& name, SelectedRow& row) const
{
    // An empty name gives an empty query and so counts as a failed look, not as a missing row.
    row = {};
    if (!ReadText(BuildKeysQuery({name}), row.key))
        return false;
    if (!row.key.empty() && !mSettings.column.empty()) {
        // Ordering by key makes repeated looks pick the same preset as long as the presets are
        // unchanged. A failure here is ignored: the row keeps its key, but RenamedName cannot
        // follow it.
        SqlStatement first("SELECT key_id || '/' || name FROM Preset_Id WHERE " + mSettings.column + " = ");
        first.Bind(SqlValue::Key(row.key));
        ReadText(first + SqlStatement(" ORDER BY key_id LIMIT 1"), row.preset);
    }
    return true;
}

void SmartFilledController::TraceSelection()
{
    if (mOwner == nullptr)
        return;
    std::map<std::string, SelectedRow> traced;
    for (const std::string& name : mSelection) {
        SelectedRow row;
        // A name that no row holds now keeps its earlier trace, which is what FollowSelectedRows
        // needs to find its new name. The map is rebuilt from scratch, so traces of deselected
        // names disappear.
        if (ReadRow(name, row) && !row.key.empty())
            traced[name] = row;
        else if (const auto known = mSelectedRows.find(name); known != mSelectedRows.end())
            traced[name] = known->second;
    }
    mSelectedRows = std::move(traced);
}

// Each name ends in one of three ways: kept when its row is found or the look failed, replaced
// when RenamedName finds the traced row under another name, or dropped. The owner is not notified
// here; the return value tells the caller.
bool SmartFilledController::FollowSelectedRows()
{
    if (mOwner == nullptr)
        return false;
    std::map<std::string, SelectedRow> seen;
    std::set<std::string> selection;
    for (const std::string& name : mSelection) {
        SelectedRow row;
        if (!ReadRow(name, row)) {
            // A look that failed is no name that is gone.
            selection.insert(name);
            if (const auto traced = mSelectedRows.find(name); traced != mSelectedRows.end())
                seen[name] = traced->second;
            continue;
        }
        if (!row.key.empty()) {
            selection.insert(name);
            seen[name] = row;
            continue;
        }
        const auto traced = mSelectedRows.find(name);
        const std::string renamed = traced == mSelectedRows.end() ? std::string() : RenamedName(traced->second);
        // When the new name is already selected, the old one is simply dropped, and the other
        // entry keeps its own trace.
        if (!renamed.empty() && mSelection.count(renamed) == 0) {
            selection.insert(renamed);
            seen[renamed] = traced->second;
        }
    }
    // Stored even when the selection stays the same, since a row may now be traced by a different
    // preset.
    mSelectedRows = std::move(seen);
    if (selection == mSelection)
        return false;
    mSelection = std::move(selection);
    RefreshViews();
    return true;
}

void SmartFilledController::ClearSelection(bool notify)
{
    SetSelectedNames({}, notify);
}

void SmartFilledController::ToggleSelection(const std::string& name, bool keepOthers, bool notify, bool rebuildChips)
{
    if (mSelection.count(name) == 0) {
        // With {Bass} selected in a single-selection category, toggling Lead gives {Lead}, or
        // {Bass, Lead} with keepOthers. Toggling Bass itself gives an empty selection.
        if (!mSettings.multiSelect && !keepOthers) {
            mSelection.clear();
            OnSingleSelection();
        }
        mSelection.insert(name);
        // Only selecting is counted in the statistics; deselecting is not.
        if (mOwner != nullptr)
            if (IPresetManager* manager = mOwner->GetPresetManager())
                manager->AddStatisticsEvent("Filter", mSettings.displayName, nlohmann::json(name), 1);
    } else {
        mSelection.erase(name);
    }
    TraceSelection();
    RefreshViews();
    if (notify)
        NotifyFilterChanged();
    // Independent of notify, so the chips can follow the selection while filtering is left to the
    // caller.
    if (rebuildChips && mOwner != nullptr)
        mOwner->GetActiveFiltersModel().Rebuild();
}

void SmartFilledController::NotifyFilterChanged()
{
    if (mOwner != nullptr)
        mOwner->OnFilterSelectionChanged(this);
}

bool SmartFilledController::IsItemShown(const std::string& name, bool allowEmpty) const
{
    // Tested before the selection, so an empty name stays hidden even when it is selected.
    if (!allowEmpty && name.empty())
        return false;
    if (mSelection.count(name) != 0)
        return true;
    return mEnabled && mMatching.count(name) != 0;
}

std::vector<int> SmartFilledController::GetShownIndices() const
{
    std::vector<int> shown;
    for (size_t index = 0; index < mItems.size(); ++index)
        if (IsItemShown(mItems[index], mAllowEmpty))
            shown.push_back(static_cast<int>(index));
    return shown;
}

std::vector<std::string> SmartFilledController::GetShownNames() const
{
    std::vector<std::string> names;
    // Goes through the virtual GetShownIndices and GetItemAt, so a derived class that overrides
    // either one changes this result too.
    for (const int index : GetShownIndices())
        names.push_back(GetItemAt(index));
    return names;
}

std::vector<int> SmartFilledController::GetMatchingIndices() const
{
    std::vector<int> matching;
    if (mOwner == nullptr)
        return matching;
    // Unlike GetShownIndices, this ignores the selection and mEnabled.
    for (size_t index = 0; index < mItems.size(); ++index)
        if (mMatching.count(mItems[index]) != 0)
            matching.push_back(static_cast<int>(index));
    return matching;
}

int SmartFilledController::WalkToShown(const std::vector<std::string>& list, int from, int step, bool unitStep) const
{
    // A zero step would never leave the loop below, and an empty list would give std::clamp an
    // upper bound below its lower one.
    if (step == 0 || list.empty())
        return from;
    if (unitStep)
        step = step > 0 ? 1 : -1;
    const auto count = static_cast<int64_t>(list.size());
    const auto shownAt = [&](int64_t index) {
        // A start outside the list, such as the initial current index -1, is judged as an empty
        // name.
        if (index < 0 || index >= count)
            return IsItemShown({}, mAllowEmpty);
        const std::string& name = list[static_cast<size_t>(index)];
        return IsItemShown(name, mAllowEmpty) || (mHasAll && name == kAllItem);
    };
    // With five items, from 1 and step 2, index 3 is tried, then 5 leaves the list. If 3 is
    // hidden, the result is 1 when item 1 is shown, else 5 held to 4, whether or not item 4 is
    // shown. The 64-bit sum cannot overflow.
    int64_t candidate = static_cast<int64_t>(from) + step;
    for (; candidate >= 0 && candidate < count; candidate += step)
        if (shownAt(candidate))
            return static_cast<int>(candidate);
    if (shownAt(from))
        return from;
    return static_cast<int>(std::clamp<int64_t>(candidate, 0, count - 1));
}

int SmartFilledController::GetNextShownIndex(int from, int step, bool unitStep) const
{
    return WalkToShown(mItems, from, step, unitStep);
}

std::string SmartFilledController::GetItemAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mItems.size())
        return {};
    return mItems[static_cast<size_t>(index)];
}

int SmartFilledController::IndexOfItem(const std::string& name) const
{
    const auto found = std::find(mItems.begin(), mItems.end(), name);
    return found == mItems.end() ? -1 : static_cast<int>(found - mItems.begin());
}

void SmartFilledController::SetCurrentIndex(int index)
{
    mCurrentIndex = index;
    // The home list is not highlighted, and only the first registered list scrolls.
    for (SimpleFilledComponent* view : mViews)
        view->HighlightItem(index);
    if (!mViews.empty())
        mViews.front()->ScrollToItem(index);
}

void SmartFilledController::ToggleCurrentItem()
{
    // The index is stored unchecked and the items may have been replaced since, so it is tested
    // here.
    if (mCurrentIndex < 0 || static_cast<size_t>(mCurrentIndex) >= mItems.size())
        return;
    const int current = mCurrentIndex;
    // The chips are rebuilt, but the owner is not asked to filter.
    ToggleSelection(mItems[static_cast<size_t>(current)], false, false, true);
    ForEachView([current](SimpleFilledComponent& view) { view.UpdateItem(current); });
}

void SmartFilledController::SetEnabled(bool enabled)
{
    // Set before the lists update, because IsItemShown reads it.
    mEnabled = enabled;
    const bool anySelected = !mSelection.empty();
    ForEachView([&](SimpleFilledComponent& view) {
        // A list that is itself disabled and ignores the mouse in that state is left exactly as it
        // is.
        if (!view.isEnabled() && !view.mReactToMouseWhenDisabled)
            return;
        view.OpenOrClose(enabled ? 1 : 0);
        view.setVisible(enabled || anySelected);
        view.mShowSelectedOnly = !enabled && anySelected;
        for (size_t slot = 0; slot < view.GetItemSlotCount(); ++slot)
            view.UpdateItem(slot);
        view.Reorganize();
        view.repaint();
    });
}

void SmartFilledController::SetAllEntry(bool hasAll, bool hideAll)
{
    if (hasAll == mHasAll)
        return;
    // With hideAll the category still offers "All", as HasAllItem reports, but the name is kept
    // out of the items.
    if (hasAll && !hideAll) {
        mItems.insert(mItems.begin(), kAllItem);
        mMatching.insert(kAllItem);
    } else {
        if (!mItems.empty() && mItems.front() == kAllItem)
            mItems.erase(mItems.begin());
        mMatching.erase(kAllItem);
    }
    mHasAll = hasAll;
    mHideAll = hideAll;
    RefreshViews();
}

std::string SmartFilledController::GetItemImagePath(const std::string& name)
{
    for (SimpleFilledComponent* view : mViews) {
        std::string path = view->GetItemImagePath(name, false, true);
        if (!path.empty())
            return path;
    }
    return {};
}

void SmartFilledController::OnItemClicked(bool closePanels)
{
    IPresetBrowserPage* page = mOwner != nullptr ? mOwner->GetBrowserComponent() : nullptr;
    if (page == nullptr)
        return;
    // Command on macOS, Ctrl elsewhere: holding it keeps the panels open for another pick, even in
    // a single-selection category.
    const bool keep = mSettings.multiSelect || juce::ModifierKeys::currentModifiers.isCommandDown();
    if (!keep && closePanels)
        page->HideFilterPanels();
    page->EmitShowHideResultButton(keep);
}

void SmartFilledController::ShowPreview(DeclarativeUI::SmartComponent* item, bool firstInRow, bool lastInRow,
                                        float offset)
{
    IPresetBrowserPage* page = mOwner != nullptr ? mOwner->GetBrowserComponent() : nullptr;
    if (item == nullptr || page == nullptr)
        return;
    // The page gets the centre in the top-level component's coordinates: an 80 by 40 item starts
    // from its local point (40, 20).
    const juce::Component* top = item->getTopLevelComponent();
    const juce::Point<int> centre =
        top->getLocalPoint(item, juce::Point<int>(item->getWidth() / 2, item->getHeight() / 2));
    // The item shows an alias, while descriptions and images are looked up by the real name.
    const std::string name = InstrumentCatalogue::GetNameFromAlias(item->GetText());
    const auto description = mDescriptions.find(name);
    page->ShowFilterPreview(offset, this, centre.x, centre.y, name, item,
                            description == mDescriptions.end() ? std::string() : description->second,
                            GetItemImagePath(name), firstInRow, lastInRow);
}

std::string SmartFilledController::GetItemName(int index) const
{
    const std::vector<std::string>& items = GetBrowsedItems();
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return {};
    return items[static_cast<size_t>(index)];
}

int SmartFilledController::MoveIndex(int index, int steps, bool wrap) const
{
    const auto count = static_cast<int64_t>(GetBrowsedItems().size());
    if (count == 0)
        return -1;
    // With five items, one step back from 0 gives -1: wrapping makes it (-1 + 5) % 5 = 4, holding
    // makes it 0. The second remainder is needed because % keeps the sign in C++.
    const int64_t moved = static_cast<int64_t>(index) + steps;
    if (wrap)
        return static_cast<int>((moved % count + count) % count);
    return static_cast<int>(std::clamp<int64_t>(moved, 0, count - 1));
}

bool SmartFilledController::AcceptsName(const std::string& name) const
{
    // A selected name is accepted even when it no longer matches or is not among the browsed
    // items.
    if (mSelection.count(name) != 0)
        return true;
    const std::vector<std::string>& items = GetBrowsedItems();
    return mMatching.count(name) != 0 && std::find(items.begin(), items.end(), name) != items.end();
}

} // namespace Ondrel::JuceOndrelLib
