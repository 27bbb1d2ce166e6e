#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "dialogs/DeferredPopupOpening.h"
#include "widgets/presetbrowser/PresetsResultList.h"
#include "widgets/presetbrowser/PresetsResultListHeader.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Ondrel {
class IPresetManager;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib {

class Button;
class MessagePopup;
class PageBrowseButton;
class PageShownWatch;
class PresetBrowserController;
class SmartFilledController;
class SmartSearchBarPresetBrowser;
class TagsListComponent;

// The preset browser page of the GUI XML (tag "presetbrowser"): it finds its
// children by name once they are built, attaches itself to the browser
// controller, turns the controller's records into the result list's rows,
// follows the list and its header, and offers the named signals and slots the
// GUI XML connects to its buttons and panels. The children belong to the
// component tree; the pointers below only refer to them. Message thread only.
class PresetBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public PresetsResultListHeader::IListener,
                      public PresetsResultList::IListener,
                      public IPresetBrowserPage {
public:
    // The six categories that have a filter panel, in the order of their slots.
    enum FilterPanel : int { kVariations, kTypes, kCharacteristics, kPacks, kDesigners, kArtists, kPanelCount };

    // Throws std::runtime_error without the manager's browser controller.
    PresetBrowser(const std::string& name, IPresetManager& presetManager);
    ~PresetBrowser() override;

    // Finds the children and wires the page to the controller; throws
    // std::runtime_error "Failed to load mandatory component PRL Body".
    void UpdateAfterChildrenLoading() override;
    // Throws the look-up's CException without the shared "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;

    // ISmartComponentListener.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    // Escape on a filter panel closes the panels (true); false for anything else.
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // The header: the third column's kind, a column sort, the two toggles.
    void OnColumnOptionSelected(int column, unsigned choice, bool refresh) override;
    void OnSortChanged(int column, unsigned choice, bool descending) override;
    void OnFavoritesToggled(bool on, bool refresh) override;
    void OnFeaturedToggled(bool on, bool refresh) override;

    // The result list: a click loads the row (kind 0, the double click, does nothing).
    void OnRowClicked(int row, int kind) override;
    void OnSelectionChanged(const std::vector<int>& selection) override;
    void OnLikedChanged(const std::unordered_map<int, SBrowserRow>& rows) override;

    // IPresetBrowserPage.
    IResultListHeader* GetResultListHeader() override { return mResultListHeader; }
    void RefreshResultList(bool selectCurrent) override;
    void SelectResultRow(int row, bool scroll) override { SelectRow(row, scroll); }
    void OnSelectionChanged() override { OnResultListSelectionChanged(); }
    int GetSelectedRowCount() const override;
    void DisplayMissingFilePopup(const std::string& whatIsMissing = {}) override;
    void ShowResultCount(int selected, int rows) override;
    DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override { return FindChild(name, true); }
    bool HasTagsList() const override { return mTagsList != nullptr; }
    void SetTagsListSelectedIndex(int index) override;
    void HideFilterPanels() override;
    bool IsFilterPanelShown() const override;
    // The search and filter panel in place of the banks panel.
    void OpenFilterPanel() override { ShowBanksPanel(false); }
    void EmitShowHideResultButton(bool show) override { mShowHideResultButton(show ? 1 : 0); }
    void ResetSearchAndFilters() override;
    void ClearSearchBar() override;
    void SetPresetLiked(const PresetDataId& preset, const std::string& type, const std::string& subtype,
                        bool liked) override;
    // The hardware controller's display signals: "ChangeMidiController" and "ShowLinkMidiControllerBtn",
    // "ChangeMidiFocusBtnState", "FlashMidiLed".
    void EmitMidiOutputName(const std::string& name, bool option6) override;
    void EmitBrowsingMode(int mode) override { mChangeMidiFocusBtnState(mode); }
    void EmitNotify() override { mFlashMidiLed(); }
    bool IsBrowseViewShowing() const override { return isShowing(); }
    // The current preset's row again, and "NewPresetToDisplay".
    void Update() override;
    // Hardware browsing: the display signals and the browsed category again; the pending row highlighted.
    void RefreshHardwareView() override;
    void RefreshHardwareHighlight() override;
    void ShowPendingRow(int row, float remainder) override;
    void SetCurrentCategoryText(const std::string& text) override;
    void SetPlaylistsMenuHighlight(int index) override;
    // The button of that name as a view of the browse tree; the page keeps it until it goes.
    IBrowseButton* FindButton(const std::string& name) override;

    // What the toolbar asks of the page.
    void SelectCurrentPresetInList() override;
    void EmitNewPresetToDisplay() override { mNewPresetToDisplay(std::string(), 0); }
    // Command + a digit on the toolbar: the result list's tag keys.
    void ResultListKeyPressed(const juce::KeyPress& key) override;
    void SelectPack(const std::string& bank, bool closePanels) override;

    // The page's own operations.
    // Row -1 clears the selection; with scroll the list shows the row.
    void SelectRow(int row, bool scroll);
    virtual void ShowBanksPanel(bool show);
    virtual void OnResultListSelectionChanged();
    void OpenExplorePage() override;
    void OpenLikedPage() override { mOpenGuiPageLiked(); }
    bool IsHomePageShown() const;
    // The rows of the controller's records, as the list shows them.
    std::vector<SBrowserRow> BuildResultRows() const;
    // Opening (visible) or closing one category's filter panel.
    void SetFilterPanelVisible(FilterPanel panel, bool visible);

    // The children, not owned; each may be null but the result list.
    PresetBrowserResultList* mResultList = nullptr;
    PresetBrowserResultListHeader* mResultListHeader = nullptr;
    Button* mResultMessageButton = nullptr;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    // Null when the page's GUI has no "Tags List".
    TagsListComponent* mTagsList = nullptr;
    Button* mClearSearchButton = nullptr;
    DeclarativeUI::SmartComponent* mCurrentTagTitle = nullptr;
    DeclarativeUI::SmartComponent* mGridFilterPanel = nullptr;
    DeclarativeUI::SmartComponent* mAnimatedFilterPanel = nullptr;
    Button* mVariationsFilterButton = nullptr;
    Button* mTypesFilterButton = nullptr;
    Button* mCharacteristicsFilterButton = nullptr;
    Button* mPacksFilterButton = nullptr;
    Button* mArtistsFilterButton = nullptr;
    Button* mTagsViewButton = nullptr;
    Button* mPlaylistsViewButton = nullptr;
    Button* mLikedSoundsButton = nullptr;
    Button* mAllSoundsButton = nullptr;
    Button* mSoundBanksButton = nullptr;
    Button* mHomePageButton = nullptr;
    Button* mUserFilterButton = nullptr;
    DeclarativeUI::SmartComponent* mHomePanel = nullptr;
    // The category a hardware controller browses.
    DeclarativeUI::SmartComponent* mCurrentCategoryTitle = nullptr;
    // The filter buttons whose visibility follows the browser tab.
    std::unordered_set<DeclarativeUI::SmartComponent*> mFilterButtons;
    bool mInSelectionNotification = false;
    // The file of the preset that plays as the list last selected it.
    std::string mReselectedPath;
    bool mSkipNextSearchFocus = false;

    DeclarativeUI::NamedSignal<void(const std::string&, int)> mNewPresetToDisplay;
    DeclarativeUI::NamedSignal<void()> mResultListSelectionChanged;
    DeclarativeUI::NamedSignal<void(int)> mShowHideBanksPanel;
    DeclarativeUI::NamedSignal<void(int)> mShowHideSearchAndFiltersPanel;
    DeclarativeUI::NamedSignal<void(const std::string&)> mSetBankName;
    DeclarativeUI::NamedSignal<void(const std::string&)> mSetBankImage;
    DeclarativeUI::NamedSignal<void()> mCloseFilterPanels;
    DeclarativeUI::NamedSignal<void()> mOpenGuiPageLibrary;
    DeclarativeUI::NamedSignal<void()> mOpenGuiPageExplore;
    DeclarativeUI::NamedSignal<void()> mOpenGuiPageInstrument;
    DeclarativeUI::NamedSignal<void()> mOpenGuiPageLiked;
    DeclarativeUI::NamedSignal<void(int)> mShowHideResultButton;
    DeclarativeUI::NamedSignal<void()> mOpenSidePanelSettings;
    DeclarativeUI::NamedSignal<void()> mCloseSidePanelSettings;
    DeclarativeUI::NamedSignal<void(int)> mHideShowMidiAssignPanel;
    DeclarativeUI::NamedSignal<void(int)> mChangeMidiFocusBtnState;
    DeclarativeUI::NamedSignal<void(const std::string&)> mChangeMidiController;
    DeclarativeUI::NamedSignal<void(int)> mShowLinkMidiControllerBtn;
    DeclarativeUI::NamedSignal<void()> mFlashMidiLed;

private:
    // Without a usable preset database the page's controls are off and greyed, and the notice
    // (the file and the reason) stands over the result list.
    void ShowDatabaseOff();
    void RegisterPageSignals();
    void RegisterPageSlots();
    // The controller again from the manager; throws std::runtime_error without one.
    PresetBrowserController& Controller() const;
    SmartFilledController& PanelCategory(FilterPanel panel) const;
    Button* PanelButton(FilterPanel panel) const;
    // Every panel-shown flag cleared; the matching names then refresh nothing.
    void ClearPanelFlags();
    template <class T>
    T* FindChildAs(const std::string& name) const
    {
        return dynamic_cast<T*>(FindChild(name, true));
    }
    // Stores the list preference of part 0 without notification.
    void StorePreference(const char* name, float value);
    // The third column's kind of the header (0 without one of three columns).
    int ThirdColumnKind() const;
    void LoadRow(int row);
    // The hardware state the controller keeps: "ChangeMidiController", "ShowLinkMidiControllerBtn",
    // "ChangeMidiFocusBtnState".
    void EmitHardwareState();
    void FocusSearchBar(int startEditing);
    void HandleTabSwitch(int tab);
    void SetCurrentTag(const std::string& tag);
    void ToggleUserMode(int on);
    static bool IsOn(const Button* button);
    // Closes the filter panel that is open, its toggle taking the keys while it shows; false when none is.
    bool CloseOpenFilterPanel();
    // Switches the open view off (the tags or the playlists), its toggle taking the keys; false when none is.
    bool CloseOpenView();

    IPresetManager& mPresetManager;
    PresetBrowserController* mController;
    MessagePopup* mMessagePopup = nullptr;
    // The missing-files notice waits for the popup the user is answering (the welcome prompt).
    DeferredPopupOpening mMissingFilesOpening;
    // The views handed to the browse tree by FindButton, by button name.
    std::unordered_map<std::string, std::unique_ptr<PageBrowseButton>> mBrowseButtons;
    // As the page shows, its list follows what the folder holds now (another instance's changes too).
    std::unique_ptr<PageShownWatch> mShownWatch;
};

} // namespace Ondrel::JuceOndrelLib
