/*
 * Joins the widgets of the browser page to the PresetBrowserController and its model. Once the
 * children are loaded, the page finds them by name, listens to them and hands itself to the
 * controller; a widget the layout lacks stays null, hence the many null checks. Header actions
 * change the model's list settings and then ask the controller to filter again. Model rows become
 * list rows in the same order, so one index is valid on both sides, and the list's selection is
 * copied back to the model. Panels and other pages are opened through the signals registered in
 * the constructor.
 */
#include "widgets/presetbrowser/PresetBrowser.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "Preset/data/ProductInfoUrl.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/presetbrowser/PageBrowseButton.h"
#include "widgets/presetbrowser/PageShownWatch.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"
#include "widgets/playlists/TagsListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kColumnTypePreference = "Pref_presetbrowserresultlist_column2_type";
constexpr const char* kFavoritesPreference = "Pref_presetbrowserresultlist_favorites";
constexpr const char* kFeaturedPreference = "Pref_presetbrowserresultlist_featured";
// Sort keys: 1 is the name, 2 the type, and 3 to 5 belong to the choices of the third column,
// whose index is 2.
constexpr int kNameKey = 1;
constexpr int kTypeKey = 2;
constexpr int kThirdColumn = 2;

// The sort key of a third-column choice: designer, bank, instrument; 0 for any other.
int ThirdColumnKey(unsigned choice)
{
    // The keys do not follow the order of the choices: choice 1, the bank, gives key 5, and choice
    // 2, the instrument, gives key 4.
    constexpr std::array<int, 3> kKeys{3, 5, 4};
    return choice < kKeys.size() ? kKeys[choice] : 0;
}

bool IsThirdColumnKey(int key)
{
    return key >= 3 && key <= 5;
}

// The featured order counts as a name order, so going between the two does not demote the primary
// key.
bool IsNameKey(int key)
{
    return key == kNameKey || key == PresetBrowserModel::kSortFeatured;
}

// The primary key and its direction become the secondary ones.
void DemotePrimaryKey(PresetBrowserModel::ListSettings& settings)
{
    // Must run before the caller writes a new sortColumn or sortDescending, or the old order is
    // lost.
    settings.secondaryColumn = settings.sortColumn;
    settings.secondaryDescending = settings.sortDescending;
}

} // namespace

// The controller pointer is set in the initializer list because ClearPanelFlags already works
// through it. The signals are registered here, before any child is looked up.
PresetBrowser::PresetBrowser(const std::string& name, IPresetManager& presetManager)
    : SmartComponent(name), mPresetManager(presetManager),
      mController(presetManager.GetPresetBrowserController())
{
    ISmartComponentListener::name = name + "_Listener";
    ClearPanelFlags();
    RegisterPageSignals();
    RegisterPageSlots();
}

PresetBrowser::~PresetBrowser()
{
    // The list and the header hold this page in their listener sets, so it has to take itself out
    // of both before it is gone.
    UnregisterFromAll();
    if (mResultList != nullptr)
        mResultList->mResultListeners.erase(this);
    if (mResultListHeader != nullptr)
        mResultListHeader->mHeaderListeners.erase(this);
    // The editor closes: the next page is wired again.
    if (mController->GetBrowserComponent() == this)
        mController->SetViewLoaded(false);
}

// Binds each signal member to the name under which it can be found. The type tag has to agree with
// the arguments the member is emitted with, such as e_void_int for the signals that carry 1 or 0
// for show and hide.
void PresetBrowser::RegisterPageSignals()
{
    using namespace DeclarativeUI;
    RegisterSignal("NewPresetToDisplay", e_void_string_int, &mNewPresetToDisplay);
    RegisterSignal("ResultListSelectionChanged", e_void_void, &mResultListSelectionChanged);
    RegisterSignal("ShowHideBanksPanel", e_void_int, &mShowHideBanksPanel);
    RegisterSignal("ShowHideSearchAndFiltersPanel", e_void_int, &mShowHideSearchAndFiltersPanel);
    RegisterSignal("SetBankName", e_void_string, &mSetBankName);
    RegisterSignal("SetBankImage", e_void_string, &mSetBankImage);
    RegisterSignal("CloseFilterPanels", e_void_void, &mCloseFilterPanels);
    RegisterSignal("OpenGuiPageLibrary", e_void_void, &mOpenGuiPageLibrary);
    RegisterSignal("OpenGuiPageExplore", e_void_void, &mOpenGuiPageExplore);
    RegisterSignal("OpenGuiPageInstrument", e_void_void, &mOpenGuiPageInstrument);
    RegisterSignal("OpenGuiPageLiked", e_void_void, &mOpenGuiPageLiked);
    RegisterSignal("ShowHideResultButton", e_void_int, &mShowHideResultButton);
    RegisterSignal("OpenSidePanelSettings", e_void_void, &mOpenSidePanelSettings);
    RegisterSignal("CloseSidePanelSettings", e_void_void, &mCloseSidePanelSettings);
    RegisterSignal("HideShowMidiAssignPanel", e_void_int, &mHideShowMidiAssignPanel);
    RegisterSignal("ChangeMidiFocusBtnState", e_void_int, &mChangeMidiFocusBtnState);
    RegisterSignal("ChangeMidiController", e_void_string, &mChangeMidiController);
    RegisterSignal("ShowLinkMidiControllerBtn", e_void_int, &mShowLinkMidiControllerBtn);
    RegisterSignal("FlashMidiLed", e_void_void, &mFlashMidiLed);
}

PresetBrowserController& PresetBrowser::Controller() const
{
    // Throws std::runtime_error when the manager has none.
    return *mPresetManager.GetPresetBrowserController();
}

// Can run more than once. The two listeners at the top and the column types at the end are set on
// every call, while the block between them is skipped once a page is wired to the controller.
void PresetBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const auto listen = [this](DeclarativeUI::SmartComponent* component) {
        if (component == nullptr)
            return;
        component->AddListener(this);
    };
    listen(FindChild("filter_button", true));
    listen(FindChild("sort_button", true));
    // SetViewLoaded(true) at the end of this block closes it for later calls. The destructor opens
    // it again for the next page, provided that the controller still points at the page being
    // destroyed.
    if (!mController->IsViewLoaded() || mController->GetBrowserComponent() == nullptr) {
        mClearSearchButton = FindChildAs<Button>("clear_searchbar_button");
        listen(mClearSearchButton);
        mResultList = FindChildAs<PresetBrowserResultList>("PRL Body");
        // The result list is the one child the page refuses to go without. The other lookups may
        // give null, and the code that uses them checks for it.
        if (mResultList == nullptr)
            throw std::runtime_error("Failed to load mandatory component PRL Body");
        mResultList->mResultListeners.insert(this);
        mResultListHeader = FindChildAs<PresetBrowserResultListHeader>("PRL Header");
        if (mResultListHeader != nullptr)
            mResultListHeader->mHeaderListeners.insert(this);
        mResultMessageButton = FindChildAs<Button>("PRL Message");
        listen(mResultMessageButton);
        mSearchBar = FindChildAs<SmartSearchBarPresetBrowser>("searchbar");
        mLikedSoundsButton = FindChildAs<Button>("Liked Sounds Button");
        mTagsList = FindChildAs<TagsListComponent>("Tags List");
        if (mLikedSoundsButton != nullptr)
            mLikedSoundsButton->SetAccessibilityInfo("Liked presets", "Opens the liked presets tab", {}, false);
        mAllSoundsButton = FindChildAs<Button>("All Sounds Button");
        mSoundBanksButton = FindChildAs<Button>("Browser Sound Banks Button");
        mHomePageButton = FindChildAs<Button>("Home Page Button");
        mHomePanel = FindChild("Home Panel", true);
        mUserFilterButton = FindChildAs<Button>("User Filter Button");
        mCurrentTagTitle = FindChild("Browse Panel Title Current Tag", true);
        mCurrentCategoryTitle = FindChild("Browse Panel Title Current Category", true);
        mGridFilterPanel = FindChild("Grid Filter Panel", true);
        mAnimatedFilterPanel = FindChild("Animated Filter Panel", true);
        listen(mGridFilterPanel);
        listen(mAnimatedFilterPanel);
        mVariationsFilterButton = FindChildAs<Button>("Variations Filter Button");
        mTypesFilterButton = FindChildAs<Button>("Types Filter Button");
        mCharacteristicsFilterButton = FindChildAs<Button>("Characteristics Filter Button");
        mPacksFilterButton = FindChildAs<Button>("Packs Filter Button");
        mArtistsFilterButton = FindChildAs<Button>("Artists Filter Button");
        mTagsViewButton = FindChildAs<Button>("Tags View Button");
        mPlaylistsViewButton = FindChildAs<Button>("Playlists View Button");
        // Holds the buttons that exist in this layout. The artists button joins them in sound
        // design mode alone, though CloseOpenFilterPanel looks at it in any mode.
        mFilterButtons.clear();
        for (Button* button : {mTypesFilterButton, mVariationsFilterButton, mCharacteristicsFilterButton,
                               mPacksFilterButton})
            if (button != nullptr)
                mFilterButtons.insert(button);
        if (mArtistsFilterButton != nullptr && mPresetManager.IsSoundDesignMode())
            mFilterButtons.insert(mArtistsFilterButton);
        // The controller gets the page before the preferences are restored and the view is marked
        // as loaded, so whatever those calls do can already reach it.
        mController->setBrowserComponent(this);
        // The watch refers to this page and is owned by it. The check inside the callback keeps a
        // page that the controller no longer points at from refreshing the list.
        mShownWatch = std::make_unique<PageShownWatch>(*this, [this] {
            if (mController->GetBrowserComponent() == this)
                mController->RefreshListIfChanged();
        });
        mController->RestoreResultListPreferences();
        mController->SetViewLoaded(true);
        SelectCurrentPresetInList();
    }
    if (mResultListHeader != nullptr) {
        const auto& columns = mResultListHeader->GetColumns();
        // The first two columns have a fixed content, so their type is put back to 0; the third
        // keeps the user's choice. A header with fewer columns ends the loop early.
        for (int column = 0; column < 2 && column < static_cast<int>(columns.size()); ++column)
            mResultListHeader->SetColumnType(column, 0);
    }
}

// Finishes the work that needs components from outside the page: the message popup is required,
// while the beauty shot is optional and skipped when absent.
void PresetBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, "MessagePopup");
    const auto beautyShot = shared.mComponents.find("Info Beauty Shot");
    if (beautyShot != shared.mComponents.end() && beautyShot->second != nullptr)
        beautyShot->second->SetImagePath("bg-image", "__SHARED__/images/gx8_images/bmp/__SIZE__/instruments/" +
                                                         InstrumentCatalogue::GetDisplayName(
                                                             InstrumentCatalogue::kOwnInstrumentId) +
                                                         ".png");
    mPresetManager.SetReservedVstParam11(1.0f);
    mController->RefreshFilterViews();
    ClearPanelFlags();
    EmitHardwareState();
    // Comes last, so that the filter refresh and the signals above cannot change the greyed look
    // afterwards.
    if (Controller().IsDatabaseOff())
        ShowDatabaseOff();
}

// Makes the browsing controls unusable and dims them to 35% opacity, then shows the controller's
// notice. Names that the layout lacks are passed over.
void PresetBrowser::ShowDatabaseOff()
{
    constexpr float kGreyed = 0.35f;
    for (const char* name : {"searchbar", "clear_searchbar_button", "Active Filters", "PRL Header", "PRL View",
                             "All Sounds Button", "Liked Sounds Button", "User Filter Button", "Packs Filter Button",
                             "Types Filter Button", "Characteristics Filter Button", "sort_button", "filter_button",
                             "Tags View Button", "Playlists View Button", "Preset Info Viewer"})
        if (DeclarativeUI::SmartComponent* control = FindChild(name, true); control != nullptr) {
            control->setEnabled(false);
            control->setAlpha(kGreyed);
        }
    if (DeclarativeUI::SmartComponent* message = FindChild("Preset Browser Off Message", true); message != nullptr) {
        message->SetText(Controller().GetDatabaseNotice());
        message->setVisible(true);
        // The false keeps the message from taking the keyboard focus as it comes to the front.
        message->toFront(false);
        message->repaint();
    }
}

// Sends the controller's present state, not a change, so it can be repeated at will.
// RefreshHardwareView uses it to bring the display up to date.
void PresetBrowser::EmitHardwareState()
{
    mChangeMidiController(mController->GetMidiOutputName());
    mShowLinkMidiControllerBtn(mController->GetBrowsingOption(6) ? 1 : 0);
    mChangeMidiFocusBtnState(mController->GetBrowsingModeDisplay());
}

void PresetBrowser::RefreshHardwareView()
{
    EmitHardwareState();
    const BrowseNode* node = mController->GetCurrentBrowseNode();
    // Without a current node the title becomes empty instead of keeping the last category.
    SetCurrentCategoryText(node != nullptr ? node->name : std::string());
}

void PresetBrowser::RefreshHardwareHighlight()
{
    // Browsing over: no button keeps the hardware's look.
    if (mController->GetCurrentBrowseNode() == nullptr)
        for (const auto& entry : mBrowseButtons)
            entry.second->SetHardwarePressed(false);
    ShowPendingRow(mController->GetModel().GetPendingRow(), 0.0f);
}

void PresetBrowser::ShowPendingRow(int row, float /*remainder*/)
{
    // The list shows whole rows: the part of a step the encoder has not made yet shows nothing.
    if (mResultList == nullptr)
        return;
    // The sign is tested before the cast to size_t, where -1 would become a huge number. With 10
    // rows, row 9 is highlighted, while 10 and -1 both clear the highlight.
    const bool inRange = row >= 0 && static_cast<size_t>(row) < mController->GetModel().ResultRows().size();
    mResultList->SetHighlightedRow(inRange ? row : -1);
}

void PresetBrowser::SetCurrentCategoryText(const std::string& text)
{
    // An unchanged text costs no repaint.
    if (mCurrentCategoryTitle == nullptr || mCurrentCategoryTitle->GetText() == text)
        return;
    mCurrentCategoryTitle->SetText(text);
    mCurrentCategoryTitle->repaint();
}

void PresetBrowser::SetPlaylistsMenuHighlight(int index)
{
    if (IPlaylistController* playlists = mController->GetPlaylistController())
        playlists->SetMenuSelection(index);
}

// Gives the same wrapper for a name on each call, which matters because the wrapper remembers
// whether the hardware has pressed it. The page keeps ownership, and the pointer stays valid while
// the map grows. A name that is not found is not stored, so a later call searches again.
IBrowseButton* PresetBrowser::FindButton(const std::string& name)
{
    const auto found = mBrowseButtons.find(name);
    if (found != mBrowseButtons.end())
        return found->second.get();
    auto* button = FindChildAs<Button>(name);
    if (button == nullptr)
        return nullptr;
    return mBrowseButtons.emplace(name, std::make_unique<PageBrowseButton>(*button)).first->second.get();
}

void PresetBrowser::ClearPanelFlags()
{
    for (int panel = 0; panel < kPanelCount; ++panel)
        PanelCategory(static_cast<FilterPanel>(panel)).SetPanelShown(false);
    // Runs once after the loop, when the flags of all panels are already off.
    mController->UpdateSmartFilledMatchingNames();
}

// Values without a case of their own, kArtists among them, give the artists controller, so a new
// panel needs its own case here.
SmartFilledController& PresetBrowser::PanelCategory(FilterPanel panel) const
{
    switch (panel) {
    case kVariations: return mController->GetVariationsController();
    case kTypes: return mController->GetTypesController();
    case kCharacteristics: return mController->GetCharacteristicsController();
    case kPacks: return mController->GetPacksController();
    case kDesigners: return mController->GetDesignersController();
    default: return mController->GetArtistsController();
    }
}

Button* PresetBrowser::PanelButton(FilterPanel panel) const
{
    switch (panel) {
    case kTypes: return mTypesFilterButton;
    case kCharacteristics: return mCharacteristicsFilterButton;
    case kPacks: return mPacksFilterButton;
    case kArtists: return mArtistsFilterButton;
    default: return nullptr; // variations and designers give the focus to no button
    }
}

// A button missing from the layout counts as off.
bool PresetBrowser::IsOn(const Button* button)
{
    return button != nullptr && button->GetToggleState();
}

// 0 serves both as the first choice, the designer, and as the answer when the header is missing or
// has fewer than three columns.
int PresetBrowser::ThirdColumnKind() const
{
    if (mResultListHeader == nullptr || mResultListHeader->GetColumnCount() <= kThirdColumn)
        return 0;
    return static_cast<int>(mResultListHeader->GetColumns()[kThirdColumn].selectedOption);
}

// Makes one list row for each model record and skips none, since clicks, selection and likes come
// back as indices into the model's rows.
std::vector<SBrowserRow> PresetBrowser::BuildResultRows() const
{
    const int kind = ThirdColumnKind();
    const std::vector<PresetResultRow>& records = mController->GetModel().ResultRows();
    std::vector<SBrowserRow> rows;
    rows.reserve(records.size());
    // Presets of one name in several banks: their rows name the bank, unless the third column does.
    std::unordered_map<std::string, int> namesakes;
    // Counts names without regard to case: "Warm Pad" in one bank and "warm pad" in another count
    // as 2, and both rows get their bank in brackets. When the third column shows the bank (kind
    // 1), neither the count nor the suffix is needed.
    if (kind != 1)
        for (const PresetResultRow& record : records)
            ++namesakes[juce::String(record.identity.name).toLowerCase().toStdString()];
    for (size_t index = 0; index < records.size(); ++index) {
        const PresetResultRow& record = records[index];
        const PresetDataId& identity = record.identity;
        SBrowserRow row;
        row.name = identity.name;
        if (kind != 1 && namesakes[juce::String(identity.name).toLowerCase().toStdString()] > 1)
            row.name += " (" + identity.bank + ")";
        row.typeLabel = PresetBrowserModel::GetTypeLabel(record);
        // The order of the choices has to match ThirdColumnKey, or the column would show one thing
        // and sort by another.
        row.column3 = kind == 1   ? identity.bank
                      : kind == 2 ? mController->GetInstrumentDisplayName(identity)
                                  : identity.soundDesigner;
        row.multi = PresetData::IsMultiOfTwoParts(identity) ? 1 : 0;
        row.liked = identity.favorite;
        row.featured = record.featured;
        // Availability is asked for by model row, so the index must be the one in the records.
        row.available = mController->IsRowAvailable(static_cast<int>(index));
        row.key = record.filePath;
        rows.push_back(std::move(row));
    }
    return rows;
}

void PresetBrowser::RefreshResultList(bool selectCurrent)
{
    if (mResultList == nullptr)
        return;
    // The rows are replaced before the selection is set, because the row looked up belongs to the
    // new list.
    mResultList->ReplaceRows(BuildResultRows());
    if (selectCurrent)
        SelectCurrentPresetInList();
}

// Finds the row of the current preset, selects it and tells the model about it. When no row fits,
// row stays -1: a single selection is cleared and the model's current preset is left alone.
void PresetBrowser::SelectCurrentPresetInList()
{
    PresetBrowserController& controller = Controller();
    PresetBrowserModel& model = controller.GetModel();
    const PresetDataId identity = controller.GetCurrentPresetId();
    const std::string path = controller.GetPresetFilePath(identity);
    // The file the database lists for the preset too: a factory preset lives in the bundle, not under
    // the user's preset folder that the built path names.
    const std::string listed = controller.GetEntryFilePath(identity);
    // The test for an empty listed path keeps a preset unknown to the database from matching a
    // record that has no path.
    const auto isPreset = [&](const PresetResultRow& record) {
        return record.filePath == path || (!listed.empty() && record.filePath == listed);
    };
    const std::vector<PresetResultRow>& records = model.ResultRows();
    const int count = static_cast<int>(records.size());
    int row = -1;
    // A preset changed in memory since the browser took it is none of the list's files.
    const bool changedInMemory = identity.partChangeMark != 0 && mPresetManager.IsCurrentPresetChanged();
    // A preset that comes from a playlist is not looked for in the list either.
    if (identity.playlistPreset == 0 && !changedInMemory) {
        // The model's current row is tried first: it saves the search and keeps the row when
        // several records name the same file. After that, selected banks that do not include the
        // preset's bank rule it out without a search; otherwise the first matching row wins.
        const int current = model.GetCurrentRow();
        const std::vector<std::string> banks = controller.GetPacksController().GetSelectedNames();
        if (current >= 0 && current < count && isPreset(records[static_cast<size_t>(current)]))
            row = current;
        else if (!banks.empty() && std::find(banks.begin(), banks.end(), identity.bank) == banks.end())
            row = -1;
        else
            for (int i = 0; i < count && row == -1; ++i)
                if (isPreset(records[static_cast<size_t>(i)]))
                    row = i;
    }
    // A range the user picked that holds the current preset stays as it is (a load it started ends
    // after a shift-click, a refresh comes in between); so do presets picked away from it while it
    // is the one the list last selected: a read that loaded nothing (another instance's change, a
    // search) keeps them.
    const std::vector<int> selection = mResultList != nullptr ? mResultList->GetSelection() : std::vector<int>{};
    // Has to be worked out before mReselectedPath takes the new path, or the comparison would
    // always succeed for a path that is not empty.
    const bool samePlaying = !mReselectedPath.empty() && mReselectedPath == path;
    mReselectedPath = path;
    const bool holdsPlaying = row != -1 && std::find(selection.begin(), selection.end(), row) != selection.end();
    // With rows 2, 3 and 4 selected and the preset in row 3, the range stays. With the preset in
    // row 9 it stays only if the path equals the one from the previous call. Fewer than two
    // selected rows are always replaced.
    const bool keepRange = selection.size() >= 2 && (samePlaying || holdsPlaying);
    if (keepRange) {
        ShowResultCount(static_cast<int>(selection.size()), count);
    } else {
        if (mResultListHeader != nullptr)
            mResultListHeader->SetCounts(0, count);
        SelectRow(row, controller.GetRowSelectionFlag());
    }
    // Storing the row lets the next call find it by the quick check of the current row.
    if (row != -1)
        model.SetCurrentPreset(identity, records[static_cast<size_t>(row)].filePath, row);
}

// -1 selects nothing. The header is updated here as well, with 1 or 0 selected out of all the
// model's rows.
void PresetBrowser::SelectRow(int row, bool scroll)
{
    std::vector<int> selection;
    if (row != -1)
        selection.push_back(row);
    if (mResultList != nullptr)
        mResultList->SetSelection(selection, scroll);
    if (mResultListHeader != nullptr)
        mResultListHeader->SetCounts(static_cast<int>(selection.size()),
                                     static_cast<int>(mController->GetModel().ResultRows().size()));
}

int PresetBrowser::GetSelectedRowCount() const
{
    return mResultList != nullptr ? static_cast<int>(mResultList->GetSelection().size()) : 0;
}

// Emits the values it is given instead of reading them from the controller, and leaves the
// browsing mode display as it is.
void PresetBrowser::EmitMidiOutputName(const std::string& name, bool option6)
{
    mChangeMidiController(name);
    mShowLinkMidiControllerBtn(option6 ? 1 : 0);
}

void PresetBrowser::Update()
{
    SelectCurrentPresetInList();
    EmitNewPresetToDisplay();
}

void PresetBrowser::SetTagsListSelectedIndex(int index)
{
    if (mTagsList != nullptr)
        mTagsList->SetSelectedIndex(index);
}

void PresetBrowser::ResultListKeyPressed(const juce::KeyPress& key)
{
    if (mResultList != nullptr)
        mResultList->keyPressed(key);
}

void PresetBrowser::ShowResultCount(int selected, int rows)
{
    if (mResultListHeader != nullptr)
        mResultListHeader->SetCounts(selected, rows);
}

// Shows the presets of one bank. The preset filter mode is switched on even if the packs have no
// view and the rest is skipped. An empty name leaves all filters cleared and the banks panel
// closed, but the list still gets the focus.
void PresetBrowser::SelectPack(const std::string& bank, bool closePanels)
{
    PresetBrowserController& controller = *mController;
    controller.SwitchToFilterModePreset(true);
    PacksController& packs = controller.GetPacksController();
    if (packs.GetFirstView() == nullptr)
        return;
    controller.SetBrowsingMode(0, false);
    controller.ClearAllFilters(false);
    if (closePanels)
        HideFilterPanels();
    // The filters were cleared: the bank becomes the only selected one (an empty name selects none).
    if (!bank.empty())
        packs.ToggleSelection(bank, false, true, true);
    // Must follow HideFilterPanels, which itself switches the banks panel off. The panel opens
    // only for a named bank when the caller also asked for the filter panels to be closed.
    ShowBanksPanel(closePanels && !bank.empty());
    if (!bank.empty()) {
        mSetBankName(bank);
        mSetBankImage(packs.GetItemImagePath(bank));
    }
    if (mResultList != nullptr) {
        mResultList->UpdateAccessibilityTitle(bank, false);
        mResultList->FocusList();
    }
}

// The banks panel and the search and filter panel exclude each other, so the two signals carry
// opposite values.
void PresetBrowser::ShowBanksPanel(bool show)
{
    mShowHideBanksPanel(show ? 1 : 0);
    mShowHideSearchAndFiltersPanel(show ? 0 : 1);
}

// Also brings the search and filter panel back through ShowBanksPanel(false). It emits its signals
// whether or not a panel is open, so it may be called at any time.
void PresetBrowser::HideFilterPanels()
{
    ShowBanksPanel(false);
    mCloseFilterPanels();
    mShowHideResultButton(0);
}

// Uses isShowing and not isVisible, so a panel inside a hidden parent does not count as shown.
bool PresetBrowser::IsFilterPanelShown() const
{
    return (mGridFilterPanel != nullptr && mGridFilterPanel->isShowing()) ||
           (mAnimatedFilterPanel != nullptr && mAnimatedFilterPanel->isShowing());
}

void PresetBrowser::ResetSearchAndFilters()
{
    if (mSearchBar != nullptr)
        mSearchBar->EmptyText();
    ActiveFiltersModel& chips = mController->GetActiveFiltersModel();
    // The chips are rebuilt after the model is cleared, so the row shows the empty state.
    chips.Clear();
    chips.Rebuild();
    ShowBanksPanel(false);
}

void PresetBrowser::ClearSearchBar()
{
    if (mSearchBar != nullptr)
        mSearchBar->ClearSearchBar();
}

void PresetBrowser::SetPresetLiked(const PresetDataId& preset, const std::string& type, const std::string& subtype,
                                   bool liked)
{
    if (mResultList != nullptr)
        mResultList->SetPresetLiked(preset, type, subtype, liked);
}

void PresetBrowser::OpenExplorePage()
{
    // Read before the signal goes out, because opening the explore page can hide the home panel
    // that the test looks at.
    mSkipNextSearchFocus = IsHomePageShown();
    mOpenGuiPageExplore();
}

// Needs both the visible panel and the button switched on; either one alone is not taken as the
// home page.
bool PresetBrowser::IsHomePageShown() const
{
    return mHomePageButton != nullptr && mHomePanel != nullptr && mHomePanel->isShowing() &&
           mHomePageButton->GetToggleState();
}

void PresetBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // The filter button is looked up by name on each click, unlike the clear button, whose pointer
    // was kept when the page was wired.
    if (component != nullptr && component == FindChild("filter_button", true)) {
        mController->filterPresetList(true, true);
        return;
    }
    if (component != nullptr && component == mClearSearchButton && mResultList != nullptr) {
        if (mSearchBar != nullptr) {
            // Ends the editing and puts the caret at the end without extending a selection, then
            // gives the keys to the result list so that the arrows can move through it.
            mSearchBar->SetEditing(false);
            if (mSearchBar->IsEditable() && mSearchBar->isEnabled()) {
                mSearchBar->GetEditor().moveCaretToEnd(false);
                mSearchBar->repaint();
            }
        }
        DeclarativeUI::KeysRecord::Give(*mResultList);
    }
}

bool PresetBrowser::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component)
{
    if (component == nullptr || (component != mGridFilterPanel && component != mAnimatedFilterPanel))
        return false;
    // A panel can be open with none of the filter buttons on. The panels are then closed directly,
    // and the key counts as used in both cases.
    if (!CloseOpenFilterPanel())
        HideFilterPanels();
    return true;
}

// Escape from anywhere on the page closes an open view first (a filter panel, the tags or the playlists),
// the topmost thing; the page itself closes on the next one.
bool PresetBrowser::keyPressed(const juce::KeyPress& key)
{
    // Just one thing closes per press, as the || stops at the first success. Escape together with
    // a modifier goes to the base class.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && !key.getModifiers().isAnyModifierKeyDown() &&
        (CloseOpenFilterPanel() || CloseOpenView()))
        return true;
    return SmartComponent::keyPressed(key);
}

bool PresetBrowser::CloseOpenView()
{
    for (Button* button : {mTagsViewButton, mPlaylistsViewButton}) {
        // A button that is on but hidden is passed over, so Escape is not used up by a view the
        // user cannot see. Tags come before playlists.
        if (!IsOn(button) || !button->isShowing())
            continue;
        // Its toggle closes its panel, and keeps the keys: nothing hidden does.
        DeclarativeUI::KeysRecord::Give(*button);
        button->SetToggleState(false);
        return true;
    }
    return false;
}

// The button that is on serves to find the open panel and to receive the focus; the closing itself
// goes through HideFilterPanels. If several are on, the first in the list gets the focus.
bool PresetBrowser::CloseOpenFilterPanel()
{
    Button* open = nullptr;
    for (Button* button :
         {mTypesFilterButton, mVariationsFilterButton, mCharacteristicsFilterButton, mPacksFilterButton,
          mArtistsFilterButton})
        if (open == nullptr && IsOn(button))
            open = button;
    if (open == nullptr)
        return false;
    // Its toggle keeps the keys: nothing hidden does.
    if (open->isShowing())
        DeclarativeUI::KeysRecord::Give(*open);
    HideFilterPanels();
    return true;
}

void PresetBrowser::StorePreference(const char* name, float value)
{
    mPresetManager.SetSlotParameterValue(name, value, false, 0);
}

// Only the third column has a choice to make. If the list is sorted by designer (key 3) and the
// user picks the bank (choice 1), the sort key becomes 5, so the list stays sorted by what the
// column shows. If the third column is just the secondary key, that one follows instead.
void PresetBrowser::OnColumnOptionSelected(int column, unsigned choice, bool refresh)
{
    if (column != kThirdColumn)
        return;
    PresetBrowserModel::ListSettings& settings = mController->GetModel().Settings();
    const int key = ThirdColumnKey(choice);
    if (IsThirdColumnKey(settings.sortColumn))
        settings.sortColumn = key;
    else if (IsThirdColumnKey(settings.secondaryColumn))
        settings.secondaryColumn = key;
    StorePreference(kColumnTypePreference, static_cast<float>(choice));
    mController->filterPresetList(refresh, true);
}

// The name and the other columns form two groups, and the primary key is demoted only when the
// click changes the group. Sorted by type, a click on the name gives name first, then type. A
// click from type to the third column replaces the primary key and keeps the secondary one.
void PresetBrowser::OnSortChanged(int column, unsigned choice, bool ascending)
{
    PresetBrowserModel::ListSettings& settings = mController->GetModel().Settings();
    if (column == 0) {
        if (!IsNameKey(settings.sortColumn))
            DemotePrimaryKey(settings);
        settings.sortColumn = kNameKey;
    } else {
        const int key = column == 1 ? kTypeKey : ThirdColumnKey(choice);
        if (IsNameKey(settings.sortColumn))
            DemotePrimaryKey(settings);
        settings.sortColumn = key;
    }
    // Set after the demotion, which has to copy the direction of the old key.
    settings.sortDescending = !ascending;
    if (mResultListHeader != nullptr) {
        // The header's listeners (this page among them) turn the featured order off and store it.
        if (settings.featuredFirst && mResultListHeader->GetFeaturedButton() != nullptr)
            mResultListHeader->SetFeaturedToggle(false);
        // Shuffle and a sorted order exclude each other: the random button is switched off to
        // match, and then the shuffle itself.
        if (mController->GetShuffle()) {
            if (Button* random = mResultListHeader->GetRandomButton())
                random->SetToggleState(false);
            mController->SetShuffle(false);
        }
    }
    // A sort chosen by the user also ends the liked-first order, before the list is filtered once
    // with all settings in place.
    settings.favoritesFirst = false;
    mController->filterPresetList(true, true);
}

void PresetBrowser::OnFavoritesToggled(bool on, bool refresh)
{
    mController->GetModel().Settings().favoritesFirst = on;
    // The filter runs before the scroll, so the view goes to the top of the newly ordered list.
    // Switching off leaves the scroll position alone.
    mController->filterPresetList(refresh, true);
    if (on && mResultList != nullptr && mResultList->GetView() != nullptr)
        mResultList->GetView()->ScrollToTopLeft();
    StorePreference(kFavoritesPreference, on ? 1.0f : 0.0f);
}

void PresetBrowser::OnFeaturedToggled(bool on, bool refresh)
{
    PresetBrowserModel::ListSettings& settings = mController->GetModel().Settings();
    if (on) {
        // Featured presets are listed on top of a name order. From a sort by type, the type
        // becomes the secondary key and the name sorts ascending; a list already sorted by name
        // keeps its direction.
        if (!IsNameKey(settings.sortColumn)) {
            DemotePrimaryKey(settings);
            settings.sortColumn = kNameKey;
            settings.sortDescending = false;
        }
        settings.featuredFirst = true;
        if (mResultListHeader != nullptr)
            mResultListHeader->ResetSortIndicators(-1);
        mController->filterPresetList(refresh, true);
        if (mResultList != nullptr && mResultList->GetView() != nullptr)
            mResultList->GetView()->ScrollToTopLeft();
    } else {
        // Switching off does not bring back the earlier sort: the name stays the primary key.
        settings.featuredFirst = false;
        mController->filterPresetList(refresh, true);
    }
    StorePreference(kFeaturedPreference, on ? 1.0f : 0.0f);
}

void PresetBrowser::OnRowClicked(int row, int kind)
{
    // Kind 0 is the second click of a double click: the first one loaded the preset.
    if (kind == 0)
        return;
    mController->LoadResultRow(row);
    // Comes after the load, since the event describes the model's current preset and not the
    // clicked row.
    mPresetManager.AddStatisticsEvent("Preset", "Clicked",
                                      MakePresetDescriptionJson(mController->GetModel().GetCurrentPreset(), false), 1);
    if (mSearchBar != nullptr)
        mSearchBar->DismissResults(true);
}

void PresetBrowser::OnSelectionChanged(const std::vector<int>& /*selection*/)
{
    // The handed-over selection is not used; the handler reads it from the list again, so it also
    // works for callers that have none at hand.
    OnResultListSelectionChanged();
}

void PresetBrowser::OnResultListSelectionChanged()
{
    PresetBrowserModel& model = mController->GetModel();
    const std::vector<int> selection = mResultList != nullptr ? mResultList->GetSelection() : std::vector<int>{};
    // The model is brought up to date before the signals go out, so that code reacting to them
    // reads the new selection.
    if (model.SelectedRows() != selection)
        model.SelectedRows() = selection;
    if (mResultListHeader != nullptr)
        mResultListHeader->SetCounts(static_cast<int>(selection.size()), static_cast<int>(model.ResultRows().size()));
    mNewPresetToDisplay(std::string(), 0);
    // True just while the signal is being emitted, which lets code called from it recognise a
    // selection change in progress.
    mInSelectionNotification = true;
    mResultListSelectionChanged();
    mInSelectionNotification = false;
}

void PresetBrowser::OnLikedChanged(const std::unordered_map<int, SBrowserRow>& rows)
{
    PresetBrowserModel& model = mController->GetModel();
    std::vector<int> indices;
    indices.reserve(rows.size());
    for (const auto& entry : rows)
        indices.push_back(entry.first);
    // The map has no order of its own; sorting makes the rows go through from top to bottom.
    std::sort(indices.begin(), indices.end());
    std::vector<std::string> keys;
    bool liked = false;
    for (const int index : indices) {
        // Skips indices that no longer fit the model's rows, for instance after the list has
        // become shorter.
        if (index < 0 || static_cast<size_t>(index) >= model.ResultRows().size())
            continue;
        liked = rows.at(index).liked;
        const std::string key = std::to_string(model.ResultRows()[static_cast<size_t>(index)].key);
        keys.push_back(key);
        // Each row passes its own liked state and whether it is the current preset. The model gets
        // all the keys in one call after the loop.
        mController->SetFavorite(key, liked, index == model.GetCurrentRow(), index, false);
    }
    model.SetFavorites(keys, liked);
    // Filtering again is needed only where a like changes the order or decides which presets are
    // listed.
    if (model.Settings().favoritesFirst || model.Settings().scope == PresetBrowserController::kLikedView)
        mController->filterPresetList(true, true);
}

void PresetBrowser::DisplayMissingFilePopup(const std::string& whatIsMissing)
{
    if (mMessagePopup == nullptr)
        return;
    // The software goes on without the file: a warning, not an error.
    mMessagePopup->SetPopupType(IMessagePopup::Warning);
    // The missing item, if named, goes on a line of its own at the end of the message.
    if (mMessagePopup->GetMessageComponent() != nullptr)
        mMessagePopup->SetMessage("Some files are missing\nSoftware can be used but you might miss some content." +
                                  (whatIsMissing.empty() ? std::string() : "\n" + whatIsMissing));
    // "Reinstall" shows only where the product names a place to reinstall from.
    const std::optional<std::string> address =
        GetProductInfoUrl(&mPresetManager, static_cast<int>(InstrumentCatalogue::kOwnInstrumentId), "ResourcesUrl");
    // The lambda holds its own copy of the address because it runs on the click, long after this
    // method has returned.
    mMessagePopup->SetButton(
        1, "Reinstall",
        [address] {
            if (address)
                juce::URL(*address).launchInDefaultBrowser();
            return true;
        },
        address.has_value(), true);
    mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    // Opened last, with type, text and both buttons in place, and through the opener that lets
    // other popups go first.
    mMissingFilesOpening.OpenAfterOtherPopups(*mMessagePopup);
}

} // namespace Ondrel::JuceOndrelLib
