#pragma once

#include "SmartFilledControllerSettings.h"
#include "PresetBrowser/database/connection/SqlStatement.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
} // namespace DeclarativeUI

class PresetBrowserController;
class SimpleFilledComponent;

// One filter category of the preset browser (banks, types, artists, ...):
// its names read from the preset database, the names the user selected, the
// names that still find presets under the other filters, and the short
// descriptions of the names. It feeds its filter lists (never owned) and
// turns its selection into its part of the browser's preset query. The
// artists use this class as it is; the other categories derive from it.
// Message thread only.
class SmartFilledController {
public:
    static constexpr const char* kAllItem = "All";
    // The rows of a hostile database file cannot grow a category's lists
    // without bound: a query's rows past this many are not read.
    static constexpr size_t kMaxRows = 20000;

    SmartFilledController() = default;
    virtual ~SmartFilledController();
    SmartFilledController(const SmartFilledController&) = delete;
    SmartFilledController& operator=(const SmartFilledController&) = delete;

    // Copies the settings; with an owner, reads the category's descriptions.
    virtual void Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner);
    virtual void DetachView(SimpleFilledComponent* /*view*/) {}
    // Forgets every list and the home list.
    virtual void ForgetViews();
    // The names of the category found among the presets that `joins` and
    // `where` give: the WITH `prefix`, the select of the name column (with
    // `extraColumns`), " FROM Preset_Id pi ", the joins and the conditions.
    virtual SqlStatement BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                                 const std::string& alias, const SqlStatement& extraColumns,
                                                 const std::string& prefix) const;
    // Replaces the items by the first column of the query's rows (nothing is
    // read without an owner), orders them, makes every item match and, with
    // `pruneSelection`, drops selected names that are no longer items.
    virtual void UpdateItems(const SqlStatement& query, bool pruneSelection);
    virtual void SortItems(std::vector<std::string>& items) const;
    // The first image one of the lists has for the name; empty when none.
    virtual std::string GetItemImagePath(const std::string& name);
    // After a click on an item: a plain click closes the filter panels
    // (with `closePanels`); the page shows its result button while several
    // names are being picked.
    virtual void OnItemClicked(bool closePanels);
    // The page's preview of an item: its description and image beside it.
    virtual void ShowPreview(DeclarativeUI::SmartComponent* item, bool firstInRow, bool lastInRow, float offset);
    virtual void ClearSelection(bool notify);
    // Every list and then the home list get the items again.
    virtual void RefreshViews();
    // The owner filters its preset list again.
    virtual void NotifyFilterChanged();
    // The item highlighted by keyboard or hardware navigation.
    virtual void SetCurrentIndex(int index);
    virtual void ToggleCurrentItem();
    virtual std::vector<int> GetShownIndices() const;
    virtual std::vector<std::string> GetShownNames() const;
    virtual std::vector<int> GetMatchingIndices() const;
    // The nearest shown item `step` items on (one by one with `unitStep`);
    // see WalkToShown.
    virtual int GetNextShownIndex(int from, int step, bool unitStep) const;
    // Empty outside the items.
    virtual std::string GetItemAt(int index) const;
    // A plain click replaced the selection.
    virtual void OnSingleSelection() {}
    // -1 when absent.
    virtual int IndexOfItem(const std::string& name) const;
    // The preset query's condition on this category: empty without a
    // selection; else the keys of the selected names, as alternatives joined
    // with `separator` over the category's key column. Categories with joins
    // of their own append them to `joins`.
    virtual SqlStatement FilterCategoryCondition(const std::string& separator, std::string& joins) const;
    // The items a hardware controller browses (every item here).
    virtual const std::vector<std::string>& GetBrowsedItems() const { return mItems; }

    // Registers the list once and gives it the items; a null list is ignored.
    void RegisterView(SimpleFilledComponent* view);
    const std::vector<SimpleFilledComponent*>& GetViews() const { return mViews; }
    SimpleFilledComponent* GetFirstView() const { return mViews.empty() ? nullptr : mViews.front(); }
    // The browser's home page list: refreshed with the others, never registered.
    void SetHomeView(SimpleFilledComponent* view) { mHomeView = view; }
    SimpleFilledComponent* GetHomeView() const { return mHomeView; }
    // A disabled category shows only its selected names, and hides its lists
    // while nothing is selected.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    // Offers (or withdraws) the "All" item; with `hideAll` it is not listed.
    void SetAllEntry(bool hasAll, bool hideAll);
    bool HasAllItem() const { return mHasAll; }
    // Replaces the selection; a list holding "All" clears it when the
    // category offers "All". With `notify` the owner filters again. An empty
    // list on an empty selection changes nothing.
    void SetSelectedNames(const std::vector<std::string>& names, bool notify = false);
    // Selects an unselected name (a single-selection category drops the
    // others unless `keepOthers`), deselects a selected one.
    void ToggleSelection(const std::string& name, bool keepOthers, bool notify, bool rebuildChips);
    // A selected name that is renamed keeps its place in the selection.
    // Returns whether it was selected.
    bool RenameSelected(const std::string& from, const std::string& to);
    // Checks the selected names against the category's table: a name whose
    // row was renamed (here or in another instance) is selected under its new
    // name, one no row holds any more leaves the selection. Returns whether
    // the selection changed.
    bool FollowSelectedRows();
    // In set order.
    std::vector<std::string> GetSelectedNames() const { return {mSelection.begin(), mSelection.end()}; }
    bool IsSelected(const std::string& name) const { return mSelection.count(name) != 0; }
    size_t GetSelectedCount() const { return mSelection.size(); }
    void SetMatchingNames(std::set<std::string> names);
    const std::set<std::string>& GetMatchingNames() const { return mMatching; }
    // The matching names become exactly these items (and "All" when listed).
    void ResetMatchingNames(const std::vector<std::string>& items);
    // Selected names are shown; others while the category is enabled and they match.
    bool IsItemShown(const std::string& name, bool allowEmpty) const;
    // The condition on the keys of the named rows of the category table,
    // alternatives joined with `separator`; empty when no name has a row.
    SqlStatement BuildKeysCondition(const std::string& separator, const std::vector<std::string>& names) const;
    // The query of the keys of the named rows (the names bound, in the given
    // order); empty when no name is left once empty ones are dropped.
    SqlStatement BuildKeysQuery(const std::vector<std::string>& names) const;

    const std::vector<std::string>& GetItems() const { return mItems; }
    const SmartFilledControllerSettings& GetSettings() const { return mSettings; }
    PresetBrowserController* GetOwner() const { return mOwner; }
    const std::map<std::string, std::string>& GetDescriptions() const { return mDescriptions; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    // The category exists for this product (false: never refreshed nor offered).
    bool IsAvailable() const { return mAvailable; }
    void SetAvailable(bool available) { mAvailable = available; }
    // The category's filter panel is on screen: its matching names are kept
    // up to date. The page opens the panels, so none is open without it.
    bool IsPanelShown() const { return mPanelShown; }
    void SetPanelShown(bool shown) { mPanelShown = shown; }
    bool AllowsEmpty() const { return mAllowEmpty; }
    void SetAllowEmpty(bool allow) { mAllowEmpty = allow; }
    bool UsesDisplayName() const { return mUseDisplayName; }
    void SetUseDisplayName(bool use) { mUseDisplayName = use; }
    // How often the lists were given the items again.
    int GetViewRefreshCount() const { return mViewRefreshes; }

    // What hardware browsing uses (over GetBrowsedItems).
    std::string GetItemName(int index) const;
    // The index `steps` items away from `index` among the browsed items:
    // around the ends with `wrap`, else held at them; -1 without items.
    int MoveIndex(int index, int steps, bool wrap) const;
    // The name is selected, or a browsed item that still matches the other filters.
    bool AcceptsName(const std::string& name) const;
    // The categories whose filter list runs around its ends.
    bool WrapsAround() const { return mWrapAround; }
    void SetWrapAround(bool wrap) { mWrapAround = wrap; }
    // Sets the items directly, every one matching (lists the database does not hold).
    void SetItems(std::vector<std::string> items, bool hasAllItem);

protected:
    // The column the category's names are read from.
    const char* NameColumn() const { return mUseDisplayName ? "display_name" : "name"; }
    bool ListsAll() const { return mHasAll && !mHideAll; }
    // Walks from+step, from+2*step, ... to the first shown item of `list`
    // (or "All" while offered). Leaving the list: `from` when its item is
    // shown, else the last candidate held within the list.
    int WalkToShown(const std::vector<std::string>& list, int from, int step, bool unitStep) const;
    // prefix + select + extraColumns + " FROM Preset_Id pi " + joins + where:
    // the frame of every category's names query.
    static SqlStatement NamesQueryFrame(const std::string& prefix, const std::string& select,
                                        const SqlStatement& extraColumns, const SqlStatement& joins,
                                        const SqlStatement& where);
    // After the items were read: sorts them, makes every one match, refreshes
    // the lists and, with `pruneSelection`, drops selected names that are gone.
    void CompleteItems(bool pruneSelection);
    // The first column of each row, nulls left out.
    void ReadNames(const SqlStatement& query, std::vector<std::string>& names) const;
    // Runs the action on every registered list, then on the home list.
    template <class Action>
    void ForEachView(Action action) const
    {
        for (SimpleFilledComponent* view : mViews)
            action(*view);
        if (mHomeView != nullptr)
            action(*mHomeView);
    }
    void CountViewRefresh() { ++mViewRefreshes; }

    std::vector<std::string> mItems;
    std::set<std::string> mSelection;
    std::set<std::string> mMatching;
    std::map<std::string, std::string> mDescriptions;
    std::vector<SimpleFilledComponent*> mViews;
    SimpleFilledComponent* mHomeView = nullptr;

private:
    // A selected name's row as last seen: its key, and one preset under it
    // ("key/name"), which tells a renamed row from a new one on a freed key.
    struct SelectedRow {
        std::string key;
        std::string preset;
    };
    // The row now holding the traced one's key and preset: its name, empty
    // when none.
    std::string RenamedName(const SelectedRow& row) const;
    // The first column of the statement's first row; false when the look failed.
    bool ReadText(const SqlStatement& query, std::string& text) const;
    // The name's row now (no key when none holds it); false when the look failed.
    bool ReadRow(const std::string& name, SelectedRow& row) const;
    // Remembers the rows of the selected names, for FollowSelectedRows.
    void TraceSelection();

    std::map<std::string, SelectedRow> mSelectedRows;
    SmartFilledControllerSettings mSettings;
    PresetBrowserController* mOwner = nullptr;
    bool mAvailable = true;
    bool mEnabled = true;
    bool mPanelShown = false;
    bool mAllowEmpty = true;
    bool mHasAll = false;
    bool mHideAll = false;
    bool mUseDisplayName = false;
    bool mWrapAround = false;
    int mCurrentIndex = -1;
    int mViewRefreshes = 0;
};

} // namespace Ondrel::JuceOndrelLib
