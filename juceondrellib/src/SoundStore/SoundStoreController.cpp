/*
 * Runs the sound store on top of the preset browser: it fills the pack and genre lists, follows
 * the selected pack, and loads presets as previews until the store closes. A change in a genre
 * filter rebuilds the lists, while a change in a pack list updates the pack information, the
 * preset rows and the demo song. mCurrentPackController names the list whose selection counts, and
 * mStoreOpen decides between store behaviour and that of the base browser. Page and information
 * view are optional plain pointers, tested before use. Restoring the earlier preset, loading a
 * stepped-to row and showing pack information are delayed by one-shot timers.
 */
#include "SoundStore/SoundStoreController.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"
#include "files/Resources.h"
#include "SoundStore/IPackGrid.h"
#include "SoundStore/IPackInfoView.h"
#include "SoundStore/ISoundStorePage.h"
#include "SoundStore/StorePackQueries.h"
#include "text/StringUtils.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>

namespace Ondrel::JuceOndrelLib {

namespace fs = std::filesystem;

namespace {

template <typename... Parts>
void Log(const char* category, int level, const Parts&... parts)
{
    CSingleton<CLog>::GetInstance()->LogArgs(category, level, parts...);
}

// A random name that is already taken is drawn again, a bounded number of times.
constexpr int kMaxTemporaryNameDraws = 64;

// The last two arguments end up in text5 and text6. Pack lists pass "instrument_id" and the
// instrument's number there; the genre and subgenre filters pass empty strings.
SmartFilledControllerSettings Settings(const char* table, const char* keyColumn, const char* displayName,
                                       const char* alias, std::string conditionColumn, std::string conditionValue)
{
    SmartFilledControllerSettings settings;
    settings.name = table;
    settings.column = keyColumn;
    settings.displayName = displayName;
    settings.shortName = alias;
    settings.text5 = std::move(conditionColumn);
    settings.text6 = std::move(conditionValue);
    settings.value = 0;
    return settings;
}

// The resources folder without trailing separators, joined with "tmp".
fs::path TemporaryBase()
{
    std::string folder = CSingleton<Resources>::GetInstance()->GetResourcesFolder();
    // The size test keeps a lone "/" from becoming empty: "/data/res//" is cut to "/data/res",
    // while "/" stays.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return fs::path(folder).lexically_normal() / "tmp";
}

} // namespace

// The store's one-shot timers, apart from the base's population timer.
class SoundStoreController::StoreTimers : public juce::MultiTimer {
public:
    explicit StoreTimers(SoundStoreController& owner) : mOwner(owner) {}
    ~StoreTimers() override
    {
        // Stopped while mOwner is still usable; the controller destroys this object first in its
        // own destructor for the same reason.
        for (int id : {kRestorePresetTimer, kLoadFocusedRowTimer, kShowPackInfoTimer})
            stopTimer(id);
    }
    void timerCallback(int timerId) override { mOwner.timerCallback(timerId); }

private:
    SoundStoreController& mOwner;
};

// The catalogue takes the model and instrument id from the base, which is already constructed at
// that point.
SoundStoreController::SoundStoreController(const std::string& databasePath, IPresetManager* presetManager,
                                           const std::vector<std::string>& instrumentNames)
    : PresetBrowserController(databasePath, presetManager, instrumentNames),
      mCatalogue(GetModel(), GetInstrumentId()), mTimers(std::make_unique<StoreTimers>(*this))
{
    InitListControllers();
    ChooseTemporaryDirectory();
    // Other methods dereference this pointer without a test, so it must point to a list from the
    // start.
    mCurrentPackController = &mAllPacksController;
}

SoundStoreController::~SoundStoreController()
{
    // Timers go first, so a pending one cannot call into a controller under destruction.
    // StartStoreTimer and its companions test for null and do nothing from here on.
    mTimers.reset();
    // The population's overrides reach this object: it ends while the members exist.
    StopPopulation();
    // Comes after the population has ended, so that work no longer runs while the folder is
    // deleted.
    RemoveTemporaryDirectory(mTemporaryDirectory);
}

void SoundStoreController::InitListControllers()
{
    const std::string instrument = std::to_string(GetInstrumentId());
    // The three lists read the same table with the same settings; the mode alone separates them,
    // and BuildMatchingNamesQuery reads it later.
    const std::pair<PurchasablePacksController*, PurchasablePacksController::ListMode> lists[] = {
        {&mPromotionsController, PurchasablePacksController::ListMode::Promos},
        {&mAllPacksController, PurchasablePacksController::ListMode::All},
        {&mFreePacksController, PurchasablePacksController::ListMode::Free}};
    for (const auto& [list, mode] : lists) {
        list->Init(Settings("Purchasable_Packs", "", "Banks", "pp", "instrument_id", instrument), this);
        list->SetEnabled(false);
        list->SetListMode(mode);
    }
    mGenresController.Init(Settings("Genres", "sg.genre_id", "Genres", "g", "", ""), this);
    mSubgenresController.Init(Settings("SubGenres", "ppg.subgenre_id", "Sub-Genres", "sg", "", ""), this);
}

void SoundStoreController::ChooseTemporaryDirectory()
{
    try {
        // Just picks a free name. The folder itself is made by CreateTemporaryDirectory at the
        // first opening, so a session that never opens the store leaves nothing on disk from here.
        const fs::path base = TemporaryBase();
        for (int draw = 0; draw < kMaxTemporaryNameDraws; ++draw) {
            const fs::path candidate = base / StringUtils::RandomHexString(kTemporaryFolderModel);
            if (!fs::exists(fs::status(candidate))) {
                mTemporaryDirectory = candidate.string();
                return;
            }
        }
    } catch (const std::exception& error) {
        Log("soundstore", CLog::kError, "SoundStoreController: failed to get temporary directory path: ",
            error.what());
    }
    // Reached after 64 taken names or an exception. The empty path means "no folder", and the
    // methods that create, use or remove the folder test for it.
    mTemporaryDirectory.clear();
}

void SoundStoreController::CreateTemporaryDirectory()
{
    if (mTemporaryDirectory.empty())
        return;
    try {
        // A failure is logged and the path is kept, so later code cannot take the folder's
        // existence for granted; GetHiddenPresetsClause checks it again.
        if (!fs::exists(mTemporaryDirectory))
            fs::create_directories(mTemporaryDirectory);
    } catch (const std::exception& error) {
        Log("init", CLog::kError, "SoundStoreController: failed to create temporary directory: ", error.what());
    }
}

void SoundStoreController::RemoveTemporaryDirectory(const std::string& path)
{
    if (path.empty())
        return;
    try {
        // Removes the folder with everything in it, including the packs' files below it.
        if (fs::exists(path))
            fs::remove_all(path);
    } catch (const std::exception& error) {
        Log("exit", CLog::kError, "SoundStoreController: failed to delete temporary directory: ", error.what());
    }
}

std::string SoundStoreController::GetCurrentPackTemporaryPath() const
{
    // Without a folder there is nowhere to put a pack's files: a relative
    // path would land in the working directory.
    if (mTemporaryDirectory.empty())
        return {};
    return (fs::path(mTemporaryDirectory) / GetPackName(mCurrentPackInfo.productId)).string();
}

SqlStatement SoundStoreController::GetHiddenPresetsClause(bool ignoreStore) const
{
    // While the store is open, presets below the temporary folder are let through even when hidden
    // from the browser; missing ones stay out. With the folder absent, or after an exception,
    // control falls through to the base's clause.
    if (mStoreOpen && !ignoreStore && !mTemporaryDirectory.empty()) {
        try {
            if (fs::exists(mTemporaryDirectory)) {
                SqlStatement clause("((pi.hide_in_browser = 0 OR pi.file_path LIKE ?) AND pi.missing = 0)");
                // canonical() throws for a path that does not exist, hence the test above. The
                // resolved folder is bound as a prefix pattern: "/res/tmp/ab" becomes
                // "/res/tmp/ab%".
                return SqlStatement(clause.Text(), {fs::canonical(mTemporaryDirectory).string() + "%"});
            }
        } catch (const std::exception& error) {
            Log("soundstore", CLog::kError, "SoundStoreController: temporary directory error: ", error.what());
        }
    }
    return PresetBrowserController::GetHiddenPresetsClause(ignoreStore);
}

// --- Binding ---

void SoundStoreController::BindView(DeclarativeUI::SmartComponent* component, SmartFilledController& controller)
{
    // The cast also absorbs a component that was not found, so callers pass lookup results
    // straight in.
    auto* view = dynamic_cast<SmartFilledComponent*>(component);
    if (view == nullptr)
        return;
    // Both directions are needed: the view reads its items from the controller, and the controller
    // must know the view to refresh it.
    view->SetController(&controller);
    controller.RegisterView(view);
}

void SoundStoreController::SetSoundStore(ISoundStorePage* page)
{
    // Passing null drops the page reference alone; the lists' views are forgotten in
    // ClearSoundStore and SetViewLoaded.
    mPage = page;
    if (page == nullptr)
        return;
    BindView(page->FindPageComponent("Sound Banks Promos List"), mPromotionsController);
    BindView(page->FindPageComponent("Sound Banks List"), mAllPacksController);
    // This list belongs to the browser and not to the store page, yet it shares the all-packs
    // controller. A pack can therefore be selected in it while the store is closed.
    if (IPresetBrowserPage* browser = GetBrowserComponent())
        BindView(browser->FindComponent("Home Store Preview Banks List"), mAllPacksController);
    BindView(page->FindPageComponent("Free Banks List"), mFreePacksController);
    BindView(page->FindPageComponent("Store Genres Filter"), mGenresController);
    BindView(page->FindPageComponent("Store Subgenres Filter"), mSubgenresController);
}

void SoundStoreController::ClearSoundStore(const ISoundStorePage* page)
{
    // A page that is no longer the current one is ignored, so its late destruction does not unbind
    // its successor.
    if (page == nullptr || page != mPage)
        return;
    mPage = nullptr;
    mPackInfoView = nullptr;
    // The page's lists go with it.
    for (SmartFilledController* controller : std::initializer_list<SmartFilledController*>{
             &mPromotionsController, &mAllPacksController, &mFreePacksController, &mGenresController,
             &mSubgenresController})
        controller->ForgetViews();
    // InitAfterAllGUILoaded returns at once while this is set, so it must be cleared for the next
    // page to bind.
    mViewsBound = false;
}

void SoundStoreController::SetViewLoaded(bool loaded)
{
    PresetBrowserController::SetViewLoaded(loaded);
    if (loaded)
        return;
    // The GUI is rebuilt: the store's browsing state goes with its widgets.
    StopStoreTimer(kLoadFocusedRowTimer);
    // The restore timer is not stopped here, so a preset waiting to be restored still comes back.
    StopStoreTimer(kShowPackInfoTimer);
    for (SmartFilledController* controller : std::initializer_list<SmartFilledController*>{
             &mPromotionsController, &mAllPacksController, &mFreePacksController, &mGenresController,
             &mSubgenresController}) {
        // The widgets may be going already: they are forgotten before anything refreshes them.
        controller->ForgetViews();
        controller->SetSelectedNames({}, false);
        controller->SetCurrentIndex(-1);
    }
    mCurrentPackController = &mAllPacksController;
    // Also clears the pack name, so choosing the same pack in the rebuilt GUI reads its
    // information anew.
    SetPackViewState(0);
}

bool SoundStoreController::IsStorePageShowing() const
{
    return mStoreOpen && mPage != nullptr && mPage->IsPageShowing();
}

BrowsingDisplay SoundStoreController::BrowseStoreFilter(int step, bool wrap)
{
    PurchasablePacksController& list = *mCurrentPackController;
    BrowsingDisplay display;
    display.category = "Banks";
    // Moves the list's current index without selecting the pack. If no move is possible the label
    // stays empty; otherwise isCurrent tells whether the item reached is the pack now shown.
    const int index = list.MoveIndex(list.GetCurrentIndex(), step, wrap);
    if (index < 0)
        return display;
    list.SetCurrentIndex(index);
    display.label = list.GetItemName(index);
    display.isCurrent = display.label == mCurrentPackName;
    return display;
}

// --- Opening and closing ---

void SoundStoreController::SetStoreOpened(bool open)
{
    // Closing is put off: mStoreOpen stays true until the timer runs RestoreRememberedPreset, and
    // opening again before that cancels the restore.
    if (!open) {
        StartStoreTimer(kRestorePresetTimer, kRestorePresetDelayMs);
        return;
    }
    StopStoreTimer(kRestorePresetTimer);
    mStoreOpen = true;
    // Set before the refresh below, because RefreshStoreLists stops after the all-packs list until
    // the store has been opened once.
    if (!mOpenedOnce) {
        mOpenedOnce = true;
        CreateTemporaryDirectory();
    }
    RefreshStoreLists(true);
    // Taken during opening, before a click in the store can replace the loaded preset.
    RememberCurrentPreset();
    const uint64_t packCount = mCatalogue.CountStorePacks();
    if (IPresetManager* manager = GetPresetManager(); manager != nullptr && GetBrowserComponent() != nullptr)
        manager->SetSlotParameterValue(kPacksViewedPreference, static_cast<float>(packCount), false, 0);
    // Sent after the refresh, whose own signal followed the database update state; this one
    // reports whether there are packs at all.
    if (mPage != nullptr)
        mPage->EmitStoreInitializing(packCount == 0 ? 1 : 0);
    // A pack left selected from an earlier visit is dropped, so the store does not reopen on it.
    if (mCurrentPackController->GetSelectedCount() != 0)
        mCurrentPackController->ClearSelection(true);
    if (IPresetManager* manager = GetPresetManager())
        manager->AddStatisticsEvent("Store", "Open", 1);
}

void SoundStoreController::RememberCurrentPreset()
{
    IPresetManager* manager = GetPresetManager();
    mRememberedPresetWasPart = false;
    mRememberedPart = 0;
    // The whole preset's path is the fallback: it stands when there is no manager, no part is
    // being edited, or saving the part fails or throws.
    mRememberedPresetPath = GetModel().GetCurrentPresetPath();
    if (manager == nullptr || !manager->IsEditingPart())
        return;
    try {
        std::string path;
        // An edited part is written to a temporary file, and that file is remembered together with
        // the part's index.
        if (manager->SavePartToTmp(path, 0)) {
            mRememberedPresetPath = path;
            mRememberedPresetWasPart = true;
            mRememberedPart = manager->GetCurrentPartIndex();
        }
    } catch (const std::exception& error) {
        Log("soundstore", CLog::kError, "SoundStoreController: the edited part could not be kept: ", error.what());
    }
}

void SoundStoreController::RestoreRememberedPreset()
{
    // The store's previews end with the store: the preset of before comes back.
    mStoreOpen = false;
    // mStoreOpen is already false here, so the store counts as closed even when there is nothing
    // to load back.
    if (mRememberedPresetPath.empty())
        return;
    // If part 3 was being edited, its saved file is loaded with 3; a whole preset is loaded with
    // 0.
    LoadPresetFromPath(1, mRememberedPresetWasPart ? mRememberedPart : 0, mRememberedPresetPath, 2);
}

// --- Lists ---

void SoundStoreController::HideFreeLabelsOfFreeGrids()
{
    // Runs at every refresh, so a grid bound since the last one is covered. Views that are not
    // pack grids are passed over by the cast.
    for (SimpleFilledComponent* view : mFreePacksController.GetViews())
        if (auto* grid = dynamic_cast<IPackGrid*>(view))
            grid->SetFreeLabelShown(false);
}

void SoundStoreController::RefreshStoreLists(bool fromOpen)
{
    mCatalogue.RebuildPackMap();
    HideFreeLabelsOfFreeGrids();
    const bool populating = IsDatabaseUpdating();
    bool pageShowing = false;
    if (mPage != nullptr) {
        mPage->EmitStoreInitializing(populating ? 1 : 0);
        pageShowing = mPage->IsPageShowing();
    }
    const bool genreFilter = mGenresController.GetSelectedCount() != 0 || mSubgenresController.GetSelectedCount() != 0;
    const bool searching = !mSearchText.empty();
    const std::string order = searching ? " search_found ASC" : "";
    // The prefix refers to the rank column built below, so both depend on the same search text.
    // Promotions get no prefix here and keep their date order during a search.
    mAllPacksController.SetOrderPrefix(order);
    mFreePacksController.SetOrderPrefix(order);

    const SqlStatement rank = StorePackQueries::BuildPackSearchRankColumn("pp", mSearchText);
    const SqlStatement search = StorePackQueries::BuildPackSearchCondition(mSearchText);
    std::string unusedJoins;
    // Two conditions are used from here on. `filtered` adds the genre condition and narrows all
    // packs and promotions; `search` alone goes to the free packs and both genre filters, so
    // choosing a genre does not shrink the list it was chosen from.
    SqlStatement filtered = search;
    AppendSqlCondition(filtered, mGenresController.FilterCategoryCondition(" OR ", unusedJoins));

    const SqlStatement none;
    // This list is updated on every path, even before the first opening and during a database
    // update, because the browser's home preview shows it as well.
    mAllPacksController.UpdateItems(mAllPacksController.BuildMatchingNamesQuery(none, filtered, "pp", rank, ""),
                                    false);
    // Before the first opening, the new-pack badges are the one other thing that needs refreshing.
    if (!mOpenedOnce) {
        if (mPage != nullptr)
            mPage->UpdateNewPacksCounts();
        return;
    }
    // During a database update the promotions and the collection are hidden, and the remaining
    // lists and preset rows stay as they were.
    if (populating) {
        if (mPage != nullptr) {
            mPage->EmitShowPromos(0);
            mPage->EmitShowCollection(0);
            mPage->EmitCollectionTitle("LATEST BANKS");
        }
        return;
    }
    // With the page off screen these four lists are skipped, except while opening, when the page
    // may not be showing yet. The preset rows below are refreshed either way.
    if (pageShowing || fromOpen) {
        mPromotionsController.UpdateItems(
            mPromotionsController.BuildMatchingNamesQuery(none, filtered, "pp", rank, ""), true);
        mFreePacksController.UpdateItems(mFreePacksController.BuildMatchingNamesQuery(none, search, "pp", rank, ""),
                                         true);
        mGenresController.UpdateItems(mGenresController.BuildMatchingNamesQuery(none, search, "g", rank, ""), true);
        mSubgenresController.UpdateItems(mSubgenresController.BuildMatchingNamesQuery(none, search, "sg", rank, ""),
                                         true);
        if (mPage != nullptr) {
            const bool allListed = !mAllPacksController.GetItems().empty();
            mPage->EmitShowPromos(!searching && !genreFilter && !mPromotionsController.GetItems().empty() ? 1 : 0);
            // With nothing listed, a search hides the collection and shows the no-results message,
            // while a genre filter keeps the collection visible and shows no message.
            mPage->EmitShowCollection((searching ? allListed : genreFilter || allListed) ? 1 : 0);
            mPage->EmitCollectionTitle(searching ? "SEARCH RESULTS" : "LATEST BANKS");
            mPage->SetNoResults(searching && !allListed, mSearchText);
            mPage->UpdateNewPacksCounts();
        }
    }
    RefreshPackPresets();
}

std::string SoundStoreController::BuildPresetOrder() const
{
    // The index is the header's column number; one outside 0 to 3 falls back to the name. Column 2
    // descending gives " ORDER BY i.name DESC".
    static const char* const kColumns[] = {"pi.name", "sd.name", "i.name", "t.name"};
    const char* column = mSortColumn >= 0 && mSortColumn < 4 ? kColumns[mSortColumn] : kColumns[0];
    return std::string(" ORDER BY ") + column + " " + (mSortAscending ? "ASC" : "DESC");
}

std::optional<SqlStatement> SoundStoreController::BuildPackPresetsQuery()
{
    // No selection is reported as no query, which lets the caller empty the list instead of
    // running a query without a pack condition.
    if (mCurrentPackController->GetSelectedCount() == 0)
        return std::nullopt;
    // FilterCategoryCondition returns the condition and also fills `joins`, so it runs before the
    // assembly. The pieces are then appended in the order SQL requires: select, joins, where,
    // order.
    std::string joins;
    const SqlStatement selection = mCurrentPackController->FilterCategoryCondition(" OR ", joins);
    SqlStatement where;
    AppendSqlCondition(where, selection);
    AppendSqlCondition(where, GetHiddenPresetsClause(false));
    SqlStatement query = PresetBrowserModel::BuildPresetListSelect("");
    query += SqlStatement(PresetSql::PresetListJoins, {GetInstrumentId()});
    query += joins;
    query += where;
    query += BuildPresetOrder();
    return query;
}

void SoundStoreController::RefreshPackPresets()
{
    // Leaves the rows on screen untouched while the database is being updated.
    if (IsDatabaseUpdating())
        return;
    const std::optional<SqlStatement> query = BuildPackPresetsQuery();
    const bool hasList = mPage != nullptr && mPage->HasStoreResultList();
    if (!query) {
        if (hasList)
            mPage->SetStoreRows({});
        return;
    }
    StoreRowReaders::StorePresetRows rows;
    // The row reader knows instrument numbers only through this callback, which turns them into
    // display names. It captures `this` and is used within the execute call below.
    rows.instrumentName = [this](int instrument) { return GetInstrumentDisplayName(instrument); };
    GetModel().GetDatabase().execute(*query, StoreRowReaders::ReadStorePresetRow, &rows);
    if (hasList)
        mPage->SetStoreRows(std::move(rows.rows));
}

// --- Packs ---

bool SoundStoreController::IsPackList(const SmartFilledController* category) const
{
    return category == &mPromotionsController || category == &mAllPacksController ||
           category == &mFreePacksController;
}

void SoundStoreController::OnFilterSelectionChanged(SmartFilledController* category)
{
    // A genre change alters which packs are listed, so the lists are rebuilt; that refresh ends by
    // updating the preset rows.
    if (category == &mGenresController || category == &mSubgenresController) {
        RefreshStoreLists(false);
        return;
    }
    if (!IsPackList(category)) {
        PresetBrowserController::OnFilterSelectionChanged(category);
        return;
    }
    CTiming timing("[SoundStore] PurchasablePackSelected", CLog::kInfo, true, "timing");
    // The static cast is valid because IsPackList has just matched the pointer against the three
    // pack lists.
    OnPackSelectionChanged(*static_cast<PurchasablePacksController*>(category));
}

void SoundStoreController::OnPackSelectionChanged(PurchasablePacksController& sender)
{
    if (sender.GetSelectedCount() == 0) {
        RefreshPackPresets();
        SetPackViewState(0);
        return;
    }
    // One pack list holds the selection at a time. The pointer moves before the code below reads
    // the selection, since the pack information and preset query both go through it.
    if (mCurrentPackController != &sender) {
        mCurrentPackController->ClearSelection(false);
        mCurrentPackController = &sender;
    }
    // The browser's home preview can select a pack while the store is closed; such a selection is
    // taken back.
    if (!mStoreOpen) {
        sender.ClearSelection(false);
        return;
    }
    // The first selected pack names the page, while the preset query covers all the selected ones.
    // front() is valid because an empty selection returned above.
    const std::string name = sender.GetSelectedNames().front();
    // For the pack already shown, its information is still current: the rows are read again and
    // the demo restarts, without a new statistics event.
    if (name == mCurrentPackName) {
        RefreshPackPresets();
        ShowPackAndPlayDemo();
        return;
    }
    mCurrentPackName = name;
    if (IPresetManager* manager = GetPresetManager())
        manager->AddStatisticsEvent("Store", "Selected", nlohmann::json(name), 1);
    // Runs before the view is told, so the view finds the new pack's information when the state
    // changes.
    InitCurrentPresetPackInfo();
    // Going from one pack to another leaves the state at 1, so the view is not notified here; the
    // information timer updates it.
    if (mPackViewState != 1) {
        mPackViewState = 1;
        if (mPackInfoView != nullptr)
            mPackInfoView->OnPackViewStateChanged(1);
    }
    // The rows must be those of the new pack before ShowPackAndPlayDemo selects and loads the
    // first of them.
    RefreshPackPresets();
    ShowPackAndPlayDemo();
}

void SoundStoreController::InitCurrentPresetPackInfo()
{
    CTiming timing("[SoundStore] InitCurrentPresetPackInfo", CLog::kInfo, true, "timing");
    // Reset first, so an empty selection does not leave the previous pack's data behind.
    mCurrentPackInfo = PresetPackInfo();
    const std::vector<std::string> selected = mCurrentPackController->GetSelectedNames();
    if (!selected.empty())
        mCurrentPackInfo = mCatalogue.ReadPackInfo(selected.front());
    // Starting a running timer restarts its delay, so quick changes of pack lead to one update of
    // the view, for the last pack.
    StartStoreTimer(kShowPackInfoTimer, kShowPackInfoDelayMs);
}

void SoundStoreController::ShowPackAndPlayDemo()
{
    if (mPage != nullptr) {
        // The order matters: ShowPackPage clears the selection, which would undo SelectFirstPreset
        // if it came second.
        mPage->ShowPackPage();
        mPage->SelectFirstPreset();
    }
    PlayPackDemoSong();
}

void SoundStoreController::SetPackViewState(int state)
{
    if (state == mPackViewState)
        return;
    mPackViewState = state;
    // Clearing the name matters for the next selection: the same pack then no longer matches
    // mCurrentPackName and is read in full again.
    if (state == 0) {
        mCurrentPackInfo = PresetPackInfo();
        mCurrentPackName.clear();
    }
    if (mPackInfoView != nullptr)
        mPackInfoView->OnPackViewStateChanged(state);
}

void SoundStoreController::PlayPackDemoSong()
{
    // Uses the product id in mCurrentPackInfo, so InitCurrentPresetPackInfo must have run for the
    // pack first.
    if (IPresetManager* manager = GetPresetManager())
        manager->PlayPreviewFile(mCatalogue.GetDemoSongUrl(mCurrentPackInfo.productId));
}

void SoundStoreController::OpenPackPage(const std::string& name)
{
    if (mPage == nullptr)
        return;
    // Brings the lists up to date before the name is looked up in them. The current search and
    // genre filter still apply.
    RefreshStoreLists(false);
    mPage->EmitOpenStore();
    // The all-packs list is tried first, so a pack that is also free or promoted is selected
    // there. If no list has the name, the store opens without a selection.
    for (PurchasablePacksController* list : {&mAllPacksController, &mPromotionsController, &mFreePacksController})
        if (list->IndexOfItem(name) >= 0) {
            list->SetSelectedNames({name}, true);
            return;
        }
}

void SoundStoreController::SetAllPacksNewFlag(int isNew)
{
    mCatalogue.SetAllPacksNewFlag(isNew);
    // After the flag has changed, since the badges count the flagged packs in the database.
    if (mPage != nullptr)
        mPage->UpdateNewPacksCounts();
}

uint64_t SoundStoreController::CountNewPacks(bool freeOnly)
{
    // DISTINCT counts a product once even when several of its rows are flagged as new.
    std::string text = "SELECT COUNT(DISTINCT pp.product_id) FROM Purchasable_Packs pp WHERE pp.is_new=1";
    if (freeOnly)
        text += " AND pp.is_free=1";
    uint64_t count = 0;
    GetModel().GetDatabase().execute(SqlStatement(text), Database::RowToUnsigned, &count);
    return count;
}

// --- Navigation ---

int SoundStoreController::StepStoreRow(int direction)
{
    if (mPage == nullptr || !mPage->HasStoreResultList())
        return -1;
    const int count = mPage->GetStoreRowCount();
    const int current = mPage->GetCurrentStoreRow();
    // There is no wrapping. With 5 rows, a step down goes from no row to 0 and from 3 to 4, but
    // stays put at 4; a step up stays put at 0 or without a current row.
    int chosen = -1;
    if (direction > 0)
        chosen = current < 0 ? (count > 0 ? 0 : -1) : (current + 1 < count ? current + 1 : -1);
    else if (current > 0)
        chosen = current - 1;
    if (chosen < 0)
        return -1;
    mPage->FocusStoreRow(chosen);
    mPage->OnHoveredRowChanged(chosen);
    // Each step restarts the delay, so holding an arrow key moves through the rows and loads the
    // one it stops on.
    StartStoreTimer(kLoadFocusedRowTimer, kLoadFocusedRowDelayMs);
    // The result is -1 even after a move, because no preset has been loaded yet.
    return -1;
}

int SoundStoreController::SelectNextPreset(bool wrap)
{
    // `wrap` matters to the base browser alone; the store's list stops at its ends.
    return mStoreOpen ? StepStoreRow(1) : PresetBrowserController::SelectNextPreset(wrap);
}

int SoundStoreController::SelectPreviousPreset(bool wrap)
{
    return mStoreOpen ? StepStoreRow(-1) : PresetBrowserController::SelectPreviousPreset(wrap);
}

int SoundStoreController::SelectPreviousInList(bool force)
{
    // In the store, stepping in the list is the same as stepping through presets, and `force` has
    // no effect.
    return mStoreOpen ? SelectPreviousPreset(false) : PresetBrowserController::SelectPreviousInList(force);
}

int SoundStoreController::SelectNextInList(bool force)
{
    return mStoreOpen ? SelectNextPreset(false) : PresetBrowserController::SelectNextInList(force);
}

void SoundStoreController::LoadFocusedRow()
{
    if (mPage == nullptr || !mPage->HasStoreResultList())
        return;
    // The row is read when the timer fires and not when it was started, so the load follows the
    // latest position.
    const int row = mPage->GetCurrentStoreRow();
    if (row >= 0)
        LoadPresetFromPath(1, 0, mPage->GetStoreRow(row).filePath, 2);
}

void SoundStoreController::ShowLoadedPackInfo()
{
    // The view fetches the information from the controller itself, so mCurrentPackInfo must be
    // filled by now.
    if (mPackInfoView != nullptr)
        mPackInfoView->UpdatePackInfo();
}

// --- Timers ---

void SoundStoreController::StartStoreTimer(int timerId, int milliseconds)
{
    // Null once the destructor has begun, which turns late calls into no-ops.
    if (mTimers != nullptr)
        mTimers->startTimer(timerId, milliseconds);
}

void SoundStoreController::StopStoreTimer(int timerId)
{
    if (mTimers != nullptr)
        mTimers->stopTimer(timerId);
}

bool SoundStoreController::IsStoreTimerRunning(int timerId) const
{
    return mTimers != nullptr && mTimers->isTimerRunning(timerId);
}

void SoundStoreController::timerCallback(int timerId)
{
    switch (timerId) {
    case kRestorePresetTimer:
        // JUCE timers repeat until stopped. Stopping before the action makes this a single shot
        // and leaves the action free to start the timer again.
        StopStoreTimer(timerId);
        RestoreRememberedPreset();
        return;
    case kLoadFocusedRowTimer:
        StopStoreTimer(timerId);
        LoadFocusedRow();
        return;
    case kShowPackInfoTimer:
        StopStoreTimer(timerId);
        ShowLoadedPackInfo();
        return;
    default:
        // Other ids belong to the base, such as its population timer, so the store's ids must
        // differ from the base's.
        PresetBrowserController::timerCallback(timerId);
    }
}

} // namespace Ondrel::JuceOndrelLib
