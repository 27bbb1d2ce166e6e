#pragma once

namespace Ondrel::JuceOndrelLib {

// The header of the browser page's result list, as the controller restores
// the user's preferences into it. Setting a toggle tells the header's
// listeners.
class IResultListHeader {
public:
    virtual ~IResultListHeader() = default;
    virtual int GetColumnCount() const = 0;
    virtual int GetTypeChoiceCount(int column) const = 0;
    // Also shows that choice's text in the column.
    virtual void SetColumnType(int column, int choice) = 0;
    virtual void SetFavoritesToggle(bool on) = 0;
    virtual void SetFeaturedToggle(bool on) = 0;
};

// TEMPORARY: what the browser controller uses of the browser page until the
// page exists; the page attaches itself and is never owned.
class IPresetBrowserPage {
public:
    virtual ~IPresetBrowserPage() = default;
    // Null when the page has no result list yet.
    virtual IResultListHeader* GetResultListHeader() = 0;
    // Rebuilds the result list from the controller's rows; with `reselect`
    // the current preset's row is selected again.
    virtual void RefreshResultList(bool /*reselect*/) {}
    // Makes that row (-1: none) the only selected row.
    virtual void SelectResultRow(int /*row*/, bool /*notify*/) {}
    // Copies the list's selected rows into the model's.
    virtual void OnSelectionChanged() {}
    virtual int GetSelectedRowCount() const { return 0; }
    // The page's message popup as a warning: "Some files are missing", on a
    // second line "Software can be used but you might miss some content.", "Ok".
    virtual void DisplayMissingFilePopup() {}
};

} // namespace Ondrel::JuceOndrelLib
