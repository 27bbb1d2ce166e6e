#pragma once

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundStore/FilterGenresController.h"
#include "SoundStore/FilterSubgenresController.h"
#include "SoundStore/PurchasablePacksController.h"
#include "SoundStore/StoreCatalogue.h"
#include "SoundStore/StoreRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IPackInfoView;
class ISoundStorePage;

// The preset browser controller of the sound store: the pack lists and genre
// filters over the store tables, the pack search, the pack shown with its
// presets, and a temporary folder whose presets stay visible while the store
// is open. The store page binds to it after the GUI is built. Message thread
// only; it shares only the base's population flag with the population task.
class SoundStoreController : public PresetBrowserController {
public:
    // Timer ids: the remembered preset comes back after closing, the focused
    // row loads after keyboard navigation, the pack view shows the loaded pack.
    static constexpr int kRestorePresetTimer = 1;
    static constexpr int kLoadFocusedRowTimer = 5;
    static constexpr int kShowPackInfoTimer = 6;
    static constexpr int kRestorePresetDelayMs = 20;
    static constexpr int kLoadFocusedRowDelayMs = 1000;
    static constexpr int kShowPackInfoDelayMs = 200;
    static constexpr const char* kPacksViewedPreference = "Pref_SoundStore_PacksViewedCount";
    static constexpr const char* kTemporaryFolderModel = "%%%%-%%%%-%%%%-%%%%";

    SoundStoreController(const std::string& databasePath, IPresetManager* presetManager,
                         const std::vector<std::string>& instrumentNames);
    // Stops the timers, cancels and waits for a running population, then
    // removes the temporary folder.
    ~SoundStoreController() override;

    // --- Binding of the page ---
    // Set by the page when it starts binding; its badges wait for it.
    bool AreViewsBound() const { return mViewsBound; }
    void SetViewsBound(bool bound) { mViewsBound = bound; }
    void SetPackInfoViewer(IPackInfoView* view) { mPackInfoView = view; }
    IPackInfoView* GetPackInfoViewer() const { return mPackInfoView; }
    // Keeps the page and binds its pack grids and genre filters by name.
    void SetSoundStore(ISoundStorePage* page);
    ISoundStorePage* GetSoundStore() const { return mPage; }
    // The page goes (when it is the one bound): its references, the pack
    // view's and the views-bound flag are cleared, so a later page binds again.
    void ClearSoundStore(const ISoundStorePage* page);

    // --- The store ---
    void SetStoreOpened(bool open);
    bool IsStoreOpen() const { return mStoreOpen; }
    bool WasOpenedOnce() const { return mOpenedOnce; }
    // Rebuilds the pack map and refills the lists (and the preset list).
    void RefreshStoreLists(bool fromOpen);
    // Refills the store preset list for the selected pack.
    void RefreshPackPresets();
    // Shows the store on the pack of that name (nothing without a page).
    void OpenPackPage(const std::string& name);
    // 0: no pack shown (the current pack is forgotten); 1: a pack is shown.
    void SetPackViewState(int state);
    int GetPackViewState() const { return mPackViewState; }
    // The current pack's demo song URL (empty without one) to the preview player.
    void PlayPackDemoSong();

    // --- Search and sort of the store ---
    void SetStoreSearchText(const std::string& text) { mSearchText = text; }
    const std::string& GetStoreSearchText() const { return mSearchText; }
    // 0 name, 1 sound designer, 2 instrument, 3 type (any other: the name).
    void SetSortColumn(int column) { mSortColumn = column; }
    int GetSortColumn() const { return mSortColumn; }
    void SetSortAscending(bool ascending) { mSortAscending = ascending; }
    bool IsSortAscending() const { return mSortAscending; }
    // " ORDER BY <column> ASC|DESC" of the store preset list.
    std::string BuildPresetOrder() const;
    // The store preset list's statement for the selected pack; nullopt while
    // no pack is selected (no preset query runs then).
    std::optional<SqlStatement> BuildPackPresetsQuery();

    // --- The pack shown ---
    const std::string& GetCurrentPackName() const { return mCurrentPackName; }
    const PresetPackInfo& GetCurrentPackInfo() const { return mCurrentPackInfo; }

    // --- The temporary folder ---
    // Empty when it could not be chosen.
    const std::string& GetTemporaryDirectory() const { return mTemporaryDirectory; }
    // The temporary folder joined with the current pack's name.
    std::string GetCurrentPackTemporaryPath() const;
    // Removes the folder tree; a file-system error is logged, never thrown.
    static void RemoveTemporaryDirectory(const std::string& path);
    // The visibility condition of the browser's statements: with the store
    // open (and `ignoreStore` false) presets under the temporary folder are
    // listed although hidden.
    SqlStatement GetHiddenPresetsClause(bool ignoreStore) const override;

    // --- The remembered preset (current when the store opened) ---
    const std::string& GetRememberedPresetPath() const { return mRememberedPresetPath; }
    bool WasRememberedPresetPart() const { return mRememberedPresetWasPart; }

    // --- Catalogue look-ups (from the pack map, no query) ---
    std::string GetPackName(int32_t productId) const { return mCatalogue.GetPackName(productId); }
    int32_t GetPackProductId(const std::string& name) const { return mCatalogue.GetPackProductId(name); }
    bool PackIsFree(int32_t productId) const { return mCatalogue.PackIsFree(productId); }
    PresetPackShortInfo GetPresetPackShortInfo(const std::string& name) const
    {
        return mCatalogue.GetPresetPackShortInfo(name);
    }
    const PackMap& GetPacks() const { return mCatalogue.GetPacks(); }
    bool IsUpdating() const { return mCatalogue.IsUpdating(); }
    // --- Catalogue queries ---
    std::string GetPresetComment(const std::string& path) { return mCatalogue.GetPresetComment(path); }
    std::optional<std::string> GetGenreOfSubgenre(const std::string& subgenre)
    {
        return mCatalogue.GetGenreOfSubgenre(subgenre);
    }
    std::vector<std::string> GetSubgenresOfGenre(const std::string& genre)
    {
        return mCatalogue.GetSubgenresOfGenre(genre);
    }
    // Every pack's `is_new`; the page's badges follow.
    void SetAllPacksNewFlag(int isNew);
    // The distinct new packs (of the free ones with `freeOnly`); 0 when the query fails.
    uint64_t CountNewPacks(bool freeOnly);
    StoreCatalogue& GetCatalogue() { return mCatalogue; }

    // --- The list and filter controllers ---
    PurchasablePacksController& GetPromotionsController() { return mPromotionsController; }
    PurchasablePacksController& GetAllPacksController() { return mAllPacksController; }
    PurchasablePacksController& GetFreePacksController() { return mFreePacksController; }
    FilterGenresController& GetGenresController() { return mGenresController; }
    FilterSubgenresController& GetSubgenresController() { return mSubgenresController; }
    // The pack list whose selection is shown; the all-packs list at first.
    PurchasablePacksController* GetCurrentPackController() const { return mCurrentPackController; }

    // --- Overrides of the browser ---
    // Timers 1, 5 and 6 are the store's; the others the base's.
    void timerCallback(int timerId) override;
    bool IsStoreTimerRunning(int timerId) const;
    // With the store open they move the store preset list's focus (and
    // answer -1); otherwise the browser's.
    int SelectNextPreset(bool wrap) override;
    int SelectPreviousPreset(bool wrap) override;
    int SelectPreviousInList(bool force) override;
    int SelectNextInList(bool force) override;
    void OnFilterSelectionChanged(SmartFilledController* category) override;
    // The browser's GUI goes: the store forgets its browsing state.
    void SetViewLoaded(bool loaded) override;
    // While the store page shows, the hardware's filter browsing walks the
    // store's pack list; the display it answers.
    BrowsingDisplay BrowseStoreFilter(int step, bool wrap);
    bool IsStorePageShowing() const;

private:
    class StoreTimers;

    void InitListControllers();
    void ChooseTemporaryDirectory();
    void CreateTemporaryDirectory();
    void RememberCurrentPreset();
    void RestoreRememberedPreset();
    void LoadFocusedRow();
    void ShowLoadedPackInfo();
    void OnPackSelectionChanged(PurchasablePacksController& sender);
    void InitCurrentPresetPackInfo();
    void ShowPackAndPlayDemo();
    // The page's pack grids of the free list show no "Free".
    void HideFreeLabelsOfFreeGrids();
    void BindView(DeclarativeUI::SmartComponent* component, SmartFilledController& controller);
    bool IsPackList(const SmartFilledController* category) const;
    // Moves the store preset list's focus; -1 whatever was done.
    int StepStoreRow(int direction);
    void StartStoreTimer(int timerId, int milliseconds);
    void StopStoreTimer(int timerId);

    bool mViewsBound = false;
    ISoundStorePage* mPage = nullptr;
    IPackInfoView* mPackInfoView = nullptr;
    PurchasablePacksController mPromotionsController;
    PurchasablePacksController mAllPacksController;
    PurchasablePacksController mFreePacksController;
    FilterGenresController mGenresController;
    FilterSubgenresController mSubgenresController;
    PurchasablePacksController* mCurrentPackController = nullptr;
    bool mStoreOpen = false;
    bool mOpenedOnce = false;
    std::string mSearchText;
    std::string mRememberedPresetPath;
    bool mRememberedPresetWasPart = false;
    // The part index the remembered part goes back into.
    int mRememberedPart = 0;
    std::string mCurrentPackName;
    PresetPackInfo mCurrentPackInfo;
    StoreCatalogue mCatalogue;
    int mPackViewState = 0;
    int mSortColumn = 0;
    bool mSortAscending = true;
    std::string mTemporaryDirectory;
    std::unique_ptr<StoreTimers> mTimers;
};

} // namespace Ondrel::JuceOndrelLib
