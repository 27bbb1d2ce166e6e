#pragma once

#include <string>

namespace juce {
class KeyPress;
} // namespace juce

namespace Ondrel {
class PresetDataId;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
} // namespace DeclarativeUI
class SmartFilledController;

// The header of the browser page's result list, as the controller restores
// the user's preferences into it. Setting a toggle tells the header's
// listeners.
class IBrowseButton;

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

// What the browser controller uses of its page (the preset browser widget,
// or a test's own page): the page attaches itself and is never owned.
class IPresetBrowserPage {
public:
    virtual ~IPresetBrowserPage() = default;
    // Null when the page has no result list yet.
    virtual IResultListHeader* GetResultListHeader() = 0;
    // Rebuilds the result list from the controller's rows; with `reselect`
    // the current preset's row is selected again.
    virtual void RefreshResultList(bool /*reselect*/) {}
    // Makes that row (-1: none) the only selected row; with `scroll` the list scrolls to it.
    virtual void SelectResultRow(int /*row*/, bool /*scroll*/) {}
    // Copies the list's selected rows into the model's.
    virtual void OnSelectionChanged() {}
    virtual int GetSelectedRowCount() const { return 0; }
    // The page's message popup as a warning: "Some files are missing", on a
    // second line "Software can be used but you might miss some content.", then
    // the line naming what is missing and what to do (when given), "Ok".
    virtual void DisplayMissingFilePopup(const std::string& /*whatIsMissing*/ = {}) {}

    // The result count text: selected rows of all rows.
    virtual void ShowResultCount(int /*selected*/, int /*rows*/) {}
    // Hardware browsing: the page's browsing view, its highlight, the
    // pending row with the encoder's remainder, the category browsed.
    virtual void RefreshHardwareView() {}
    virtual void RefreshHardwareHighlight() {}
    // One of its two browse views is showing in hardware mode.
    virtual bool IsBrowseViewShowing() const { return false; }
    virtual void ShowPendingRow(int /*row*/, float /*remainder*/) {}
    virtual void SetCurrentCategoryText(const std::string& /*text*/) {}
    // The highlighted playlist of the playlists menu (-1: none).
    virtual void SetPlaylistsMenuHighlight(int /*index*/) {}
    // Empties the search bar.
    virtual void ClearSearchBar() {}
    virtual void Update() {}
    // The page's filter button of that name; null when it has none.
    virtual IBrowseButton* FindButton(const std::string& /*name*/) { return nullptr; }
    // The display signals: the MIDI output's name with browsing option 6,
    // the browsing mode, and the one without arguments.
    virtual void EmitMidiOutputName(const std::string& /*name*/, bool /*option6*/) {}
    virtual void EmitBrowsingMode(int /*mode*/) {}
    virtual void EmitNotify() {}

    // The filter side of the page.
    // The page's component of that name anywhere below it; null when none.
    virtual DeclarativeUI::SmartComponent* FindComponent(const std::string& /*name*/) { return nullptr; }
    // Closes the filter panels (the signals of ending filter browsing).
    virtual void HideFilterPanels() {}
    // Either filter panel is shown; the search and filter panel opened.
    virtual bool IsFilterPanelShown() const { return false; }
    virtual void OpenFilterPanel() {}
    // The signal "ShowHideResultButton": the result button shows while several names are picked.
    virtual void EmitShowHideResultButton(bool /*show*/) {}
    // The preview of a filter item beside it: its description and image.
    virtual void ShowFilterPreview(float /*offset*/, SmartFilledController* /*category*/, int /*centreX*/,
                                   int /*centreY*/, const std::string& /*name*/,
                                   DeclarativeUI::SmartComponent* /*item*/, const std::string& /*description*/,
                                   const std::string& /*imagePath*/, bool /*firstInRow*/, bool /*lastInRow*/)
    {
    }
    // Empties the search bar, drops the chips and shows the search and filter panel.
    virtual void ResetSearchAndFilters() {}
    // The result list's row of that preset (same name and type label) shows
    // its favourite mark in that state; no row changes when none shows it.
    virtual void SetPresetLiked(const PresetDataId& /*preset*/, const std::string& /*type*/,
                                const std::string& /*subtype*/, bool /*liked*/)
    {
    }
    // The hardware's liked and explore buttons: the page's "OpenGuiPageLiked" and
    // "OpenGuiPageExplore" signals.
    virtual void OpenLikedPage() {}
    virtual void OpenExplorePage() {}
    // The page has its tag list.
    virtual bool HasTagsList() const { return false; }
    // The tag list's selected entry: -1 its "Liked Sounds Button", else the tag at that index,
    // which becomes the current tag (an index beyond the list changes nothing).
    virtual void SetTagsListSelectedIndex(int /*index*/) {}

    // The toolbar's side: the current preset's row becomes the selected one,
    // then the page tells "NewPresetToDisplay" (an empty name and 0).
    virtual void SelectCurrentPresetInList() {}
    virtual void EmitNewPresetToDisplay() {}
    // A command key of the toolbar (command + a digit) for the result list.
    virtual void ResultListKeyPressed(const juce::KeyPress& /*key*/) {}
    // The bank filter shows that bank.
    virtual void SelectPack(const std::string& /*bank*/, bool /*flag*/) {}
};

} // namespace Ondrel::JuceOndrelLib
