#pragma once

#include "SoundStore/StoreRecords.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
} // namespace DeclarativeUI

// What the store controller asks of the store page: its signals, its preset
// list and the components it binds. The page implements it; the controller
// keeps a plain reference, set when the page binds and cleared when it goes.
// Message thread only.
class ISoundStorePage {
public:
    virtual ~ISoundStorePage() = default;

    // The page's signals of the same names.
    virtual void EmitStoreInitializing(int initializing) = 0;
    virtual void EmitShowPromos(int show) = 0;
    virtual void EmitShowCollection(int show) = 0;
    virtual void EmitCollectionTitle(const std::string& title) = 0;
    virtual void EmitOpenStore() = 0;

    // The page's no-results display for that search text.
    virtual void SetNoResults(bool noResults, const std::string& searchText) = 0;
    virtual void ShowPackPage() = 0;
    // Focuses the preset list and loads its first row, when it has one.
    virtual void SelectFirstPreset() = 0;
    virtual void UpdateNewPacksCounts() = 0;
    // Shows the comment of that row (-1: the mouse left the list).
    virtual void OnHoveredRowChanged(int row) = 0;
    // The page is on screen.
    virtual bool IsPageShowing() const = 0;
    // The component of that name anywhere below the page; null when none.
    virtual DeclarativeUI::SmartComponent* FindPageComponent(const std::string& name) = 0;

    // The store preset list; the operations below do nothing without one.
    virtual bool HasStoreResultList() const = 0;
    // Replaces every row and tells the list that its rows changed.
    virtual void SetStoreRows(std::vector<StoreResultListRow> rows) = 0;
    virtual int GetStoreRowCount() const = 0;
    // The list's row at that index; the empty row out of range.
    virtual StoreResultListRow GetStoreRow(int row) const = 0;
    // The focused row, else the first selected row, else -1.
    virtual int GetCurrentStoreRow() const = 0;
    // Makes the row the focused one, scrolled into view.
    virtual void FocusStoreRow(int row) = 0;
};

} // namespace Ondrel::JuceOndrelLib
