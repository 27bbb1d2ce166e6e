// The named slots through which the GUI XML drives the preset browser page.
#include "widgets/presetbrowser/PresetBrowser.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/signals/SignalType.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "widgets/buttons/Button.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"
#include "widgets/lists/ZoomableComponent.h"

#include <functional>

namespace Ondrel::JuceOndrelLib {

// Binds each slot name to a handler; the type tag beside the name has to agree with the
// std::function signature passed with it. The handlers run later, when a connected signal fires,
// so those that use optional children test the pointers at call time rather than here. mController
// is dereferenced at once and must therefore be set before this call.
void PresetBrowser::RegisterPageSlots()
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    using Text = std::function<void(const std::string&)>;
    // Lambdas capturing this reference bind to the controller object, not to the local name, so
    // they remain valid after the function returns for as long as the controller lives.
    PresetBrowserController& controller = *mController;
    // The text argument is ignored; the row alone picks the preset. Filter mode is switched on
    // before the row is loaded.
    RegisterSlot("SetSelectedPreset", e_void_string_int,
                 std::function<void(const std::string&, int)>([this](const std::string&, int row) {
                     mController->SwitchToFilterModePreset(true);
                     mController->LoadResultRow(row);
                 }));
    RegisterSlot("ClearAllFilters", e_void_void, Void([this] {
                     mController->SwitchToFilterModePreset(false);
                     mController->ClearAllFilters(true);
                     // Scrolling comes after the filters are cleared, so it acts on the unfiltered
                     // list. Both the list and its inner view may be null.
                     if (mResultList != nullptr && mResultList->GetView() != nullptr)
                         mResultList->GetView()->ScrollToTopLeft();
                     // The controller's announcer posts it only while announcements are on.
                     mController->Announce("Clear all filters");
                 }));
    // The page closing: a filter panel open on it closes too, so that the page opens again as it first does.
    RegisterSlot("CloseOpenFilterPanel", e_void_void, Void([this] { CloseOpenFilterPanel(); }));
    RegisterSlot("UpdateSearchBar", e_void_void, Void([this] {
                     mController->SetSearchText(mSearchBar != nullptr ? mSearchBar->GetText() : std::string());
                     mController->filterPresetList(true, true);
                     // Row -1 stands for no row: the highlight is dropped once the new search has
                     // been applied.
                     if (mResultList != nullptr)
                         mResultList->SetHighlightedRow(-1);
                 }));
    RegisterSlot("UpdateResultListToCurrentPreset", e_void_void, Void([this] {
                     // A connection from "ResultListSelectionChanged" back here cannot loop.
                     if (mInSelectionNotification)
                         return;
                     SelectCurrentPresetInList();
                     mNewPresetToDisplay(std::string(), 0);
                 }));
    RegisterSlot("SelectPackInBrowser", e_void_string, Text([this](const std::string& bank) { SelectPack(bank, true); }));
    RegisterSlot("SelectVariation", e_void_string,
                 Text([&controller](const std::string& name) { controller.SelectVariation(name); }));
    // The current row is read when the slot fires, not at registration. A value of -1 would clear
    // the selection, as SelectRow defines it.
    RegisterSlot("ScrollToCurrentPresetOnResultList", e_void_void,
                 Void([this] { SelectRow(mController->GetModel().GetCurrentRow(), true); }));
    // Zero and negative values turn shuffle off. The flag is set before the list is filtered
    // again, so that pass already sees the new state.
    RegisterSlot("SetRandomPresetMode", e_void_int, Int([&controller](int value) {
                     controller.SetShuffle(value > 0);
                     controller.filterPresetList(true, true);
                 }));
    RegisterSlot("SwitchToFilterModePreset", e_void_void,
                 Void([&controller] { controller.SwitchToFilterModePreset(true); }));
    // Shared by the mode slots, which copy it because this local ends with the function; the copy
    // holds just the page pointer.
    const auto browse = [this](int mode, bool clearFilters) {
        HideFilterPanels();
        mController->SetBrowsingMode(mode, clearFilters);
    };
    RegisterSlot("SetHomeMode", e_void_void, Void([browse] { browse(0, true); }));
    // Unlike "SetHomeMode", this leaves the mode alone while the home button is on, and clears the
    // filters only if the sound banks button is on.
    RegisterSlot("SetExploreMode", e_void_void, Void([this] {
                     HideFilterPanels();
                     if (!IsOn(mHomePageButton))
                         mController->SetBrowsingMode(0, IsOn(mSoundBanksButton));
                 }));
    RegisterSlot("SetLikedMode", e_void_void, Void([browse] { browse(PresetBrowserController::kLikedView, true); }));
    RegisterSlot("SetTagsMode", e_void_void, Void([browse] { browse(2, true); }));
    RegisterSlot("ToggleUserMode", e_void_int, Int([this](int on) { ToggleUserMode(on); }));
    RegisterSlot("SelectFirstPreset", e_void_void, Void([&controller] {
                     controller.SwitchToFilterModePreset(true);
                     controller.LoadResultRow(0);
                 }));
    // The list is filtered before it takes the focus, so the keys land on up-to-date rows.
    RegisterSlot("FocusResultList", e_void_void, Void([this] {
                     mController->filterPresetList(true, true);
                     if (mResultList != nullptr)
                         mResultList->FocusList();
                 }));
    RegisterSlot("FocusSearchBar", e_void_int, Int([this](int startEditing) { FocusSearchBar(startEditing); }));
    RegisterSlot("HandleTabSwitch", e_void_int, Int([this](int tab) { HandleTabSwitch(tab); }));
    // Builds one handler per panel. The panel is captured by value, since the parameter is gone by
    // the time the slot fires; any nonzero argument opens.
    const auto panelSlot = [this](FilterPanel panel) {
        return Int([this, panel](int visible) { SetFilterPanelVisible(panel, visible != 0); });
    };
    RegisterSlot("SetVariationsFilterVisible", e_void_int, panelSlot(kVariations));
    RegisterSlot("SetTypesFilterVisible", e_void_int, panelSlot(kTypes));
    RegisterSlot("SetCharacteristicsFilterVisible", e_void_int, panelSlot(kCharacteristics));
    RegisterSlot("SetPacksFilterVisible", e_void_int, panelSlot(kPacks));
    RegisterSlot("SetDesignersFilterVisible", e_void_int, panelSlot(kDesigners));
    RegisterSlot("SetArtistsFilterVisible", e_void_int, panelSlot(kArtists));
    RegisterSlot("SetCurrentTag", e_void_string, Text([this](const std::string& tag) { SetCurrentTag(tag); }));
    // The manager is asked for at each call, and a null one makes the slot do nothing.
    RegisterSlot("SelectMidiController", e_void_string, Text([&controller](const std::string& name) {
                     if (IPresetManager* manager = controller.GetPresetManager())
                         manager->SelectMidiController(name);
                 }));
}

// Nonzero selects browsing mode 3 and zero returns to mode 0; filters are cleared both ways. The
// button is optional: without it the mode still changes and only the accessibility text is
// skipped.
void PresetBrowser::ToggleUserMode(int on)
{
    HideFilterPanels();
    mController->SetBrowsingMode(on != 0 ? 3 : 0, true);
    if (mUserFilterButton == nullptr)
        return;
    mUserFilterButton->SetAccessibilityInfo(
        on != 0 ? "User Filter: On. Currently filters only the user's presets. Press Enter to filter all presets."
                : "User Filter: Off. Currently filters all presets. Press Enter to filter only the user's presets.",
        {}, {}, true);
}

void PresetBrowser::FocusSearchBar(int startEditing)
{
    // The skip flag swallows a single request. It is also reset when the home page is what blocks
    // the focus, so it cannot linger and suppress a later one. Open filter panels stay open on
    // this path.
    if (mSkipNextSearchFocus || IsOn(mHomePageButton)) {
        mSkipNextSearchFocus = false;
        return;
    }
    HideFilterPanels();
    // JUCE's isShowing also takes the parents' visibility into account, so a bar inside a hidden
    // panel is left alone. The filter panels are already closed by then.
    if (mSearchBar == nullptr || !mSearchBar->isShowing())
        return;
    // Zero hands over the keys without starting an edit.
    if (startEditing != 0)
        mSearchBar->StartEditing();
    else
        DeclarativeUI::KeysRecord::Give(*mSearchBar);
}

// Tab numbers shift with the optional home button. With it, 0 is home, 1 the result list and 2 the
// banks; without it, 0 is the list and 1 the banks. So tab 1 hides the list only on a page that
// has a banks button but no home button.
void PresetBrowser::HandleTabSwitch(int tab)
{
    const bool hasHomeTab = mHomePageButton != nullptr;
    const int banksTab = hasHomeTab ? 2 : 1;
    const bool home = hasHomeTab && tab == 0;
    const bool banks = mSoundBanksButton != nullptr && tab == banksTab;
    const auto show = [](juce::Component* component, bool visible) {
        if (component != nullptr)
            component->setVisible(visible);
    };
    show(mResultList, !home && !banks);
    for (DeclarativeUI::SmartComponent* button : mFilterButtons)
        show(button, !home && !banks);
    // The search bar stays visible on the home tab, where the list and the filter buttons are
    // hidden.
    show(mSearchBar, !banks);
}

// Opening is exclusive, closing touches just the given category. On closing, the panel's toggle
// button, if there is one, takes the keys before the shown flag drops, and no matching names are
// computed.
void PresetBrowser::SetFilterPanelVisible(FilterPanel panel, bool visible)
{
    SmartFilledController& category = PanelCategory(panel);
    if (!visible) {
        if (Button* button = PanelButton(panel))
            DeclarativeUI::KeysRecord::Give(*button);
        category.SetPanelShown(false);
        return;
    }
    // Every other panel closes; only this category's matching names are computed again.
    ClearPanelFlags();
    // This must stand between the clearing and the update: set earlier, the flag would be wiped;
    // set later, the update would find no shown panel and refresh nothing.
    category.SetPanelShown(true);
    mController->UpdateSmartFilledMatchingNames();
}

// The title component is the precondition for the whole slot: without it neither the filtering nor
// the hardware refresh runs.
void PresetBrowser::SetCurrentTag(const std::string& tag)
{
    if (mCurrentTagTitle == nullptr)
        return;
    // The comparison is exact: "Liked" is shown as "Liked Presets", while a tag such as "liked" or
    // "Bass" appears unchanged.
    mCurrentTagTitle->SetText(tag == "Liked" ? tag + " Presets" : tag);
    mCurrentTagTitle->repaint();
    // In list modes other than 2 the rows are not filtered again; the title and the hardware
    // browser still follow the tag.
    if (mController->GetListMode() == 2)
        mController->filterPresetList(true, true);
    mController->RefreshHardwareBrowser();
}

} // namespace Ondrel::JuceOndrelLib
