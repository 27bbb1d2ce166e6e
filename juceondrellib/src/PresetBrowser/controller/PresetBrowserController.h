#pragma once

#include "PresetBrowser/filters/ActiveFiltersModel.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "BrowsingDisplay.h"
#include "CreatedFilesGuard.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/database/queries/IPresetRecords.h"
#include "PresetBrowser/filters/FilterCharacteristicsController.h"
#include "PresetBrowser/filters/FilterDesignersController.h"
#include "PresetBrowser/filters/FilterSubtypesController.h"
#include "PresetBrowser/filters/FilterTypesController.h"
#include "PresetBrowser/filters/FilterVariationsController.h"
#include "PresetBrowser/filters/PacksController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "Preset/archive/WrittenFile.h"
#include "PresetRemoval.h"
#include "ResultListFreshness.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Known.h"

namespace juce {
class KeyPress;
}

namespace Ondrel {
class IPresetManager;
class PresetData;
class PresetDataId;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib {

class FillOwnership;
class IBrowserToolbar;
class IOutputHWManager;
class IPresetBrowserPage;
class IPresetView;
class MessagePopup;
struct MenuSection;
struct SaveRequest;
struct SelectedPresetsInfo;
class TextInputPopup;
class TagsController;

// The one object behind the preset browser, one per plug-in instance. It owns
// the preset database model and keeps the database in step with the preset
// files: the instances that share the database file agree through the status
// rows which one fills it, and that one scans the preset folders on a worker
// thread with its own connection while the message thread keeps browsing.
class PresetBrowserController : public IPresetRecords {
public:
    static constexpr int kLikedView = 1;
    static constexpr int kPopulationTimerMs = 1000;
    // The period the timer takes when a filling of this instance ends: its result is taken at once.
    static constexpr int kFillEndTimerMs = 1;
    static constexpr int kWaitingTimerMs = 500;
    // While another instance fills, this one looks this often whether it died.
    static constexpr int kOwnerWatchTimerMs = 2000;
    static constexpr int kIdleTimerMs = 5000;

    // Opens and prepares the database on the calling (message) thread and
    // registers the instruments; throws CException or DatabaseError.
    PresetBrowserController(const std::string& databasePath, IPresetManager* presetManager,
                            const std::vector<std::string>& instrumentNames);
    // Without a preset manager.
    PresetBrowserController(const std::string& databasePath, const std::vector<std::string>& instrumentNames)
        : PresetBrowserController(databasePath, nullptr, instrumentNames)
    {
    }
    virtual ~PresetBrowserController();
    PresetBrowserController(const PresetBrowserController&) = delete;
    PresetBrowserController& operator=(const PresetBrowserController&) = delete;

    // Decides through the status row "DBUpdate" whether this instance fills
    // the database, and starts that filling (on a worker thread when asked).
    void Initialize(bool populate, bool inBackground, bool migrateFavourites);
    void FinishInitialization();
    virtual void SetViewLoaded(bool loaded);
    // Timer 0 completes a finished population, serves the fill's refresh
    // request and watches the status rows other instances write; other ids
    // do nothing.
    virtual void timerCallback(int timerId);
    // The filter lists are read again when all presets are browsed; the
    // preset manager calls it once a population has ended.
    virtual void RefreshFiltersWhenBrowsingAll();
    // The interval the controller's timer runs at now; 0 when stopped.
    int GetTimerInterval() const { return mTimerInterval; }
    // Stops the timer for good, from any thread, and waits for a callback under way on the message
    // thread: an owner that goes on another thread (the host's, at the plug-in's release) calls it
    // before its own members go, since the callback reaches them.
    void EndTimer();

    // The browser page, once it has built its children: its filter lists
    // are attached to the categories, its chips list to the active filters,
    // and the browse tree is built again over its buttons. Throws
    // std::runtime_error for a null page and CException when the page has no
    // bank or no type list (the page and the chips are then already bound).
    void setBrowserComponent(IPresetBrowserPage* page);
    // The page goes: its lists and chips list are forgotten with it.
    void ClearBrowserComponent();
    IPresetBrowserPage* GetBrowserComponent() const { return mBrowserPage; }
    // The information panel, while it exists; it clears itself when it goes.
    void SetPresetView(IPresetView* view) { mPresetView = view; }
    IPresetView* GetPresetView() const { return mPresetView; }
    // A panel that is not showing reads the moved selection again.
    void UpdateHiddenPresetView();
    // The panel, shown or not, shows the preset that plays as it is now (after a refresh that may
    // have taken another instance's change of it, whatever the list selects).
    void FollowPlayingPresetOnView();
    // The page reported itself wired (SetViewLoaded with true) and no editor closed since.
    bool IsViewLoaded() const { return mViewLoaded; }
    // Back from playlist browsing to the filtered list; with `hidePanels` the
    // page's filter panels close. The current preset's identity.
    PresetDataId SwitchToFilterModePreset(bool hidePanels);
    // The connected hardware controller shows the browser again.
    void RefreshHardwareBrowser();
    void RestoreResultListPreferences();
    // How the preferences of the result list are read (slot 0 of the preset
    // manager's slot parameters); without one none exist.
    using PreferenceReader = std::function<bool(const std::string& name, double& value)>;
    void SetPreferenceReader(PreferenceReader reader) { mPreferences = std::move(reader); }
    void SetSearchText(const std::string& text);

    // Preset rows kept in step with the files that the plug-in writes and loads.
    bool UpdatePresetInDatabase(const PresetDataId& identity, const std::string& path, int64_t time,
                                bool ownTransaction) override;
    // The same for a file just written (`file`): looked at under the writer lock, one another
    // instance removed since (its bank deleted) or wrote over gets no row.
    bool RecordWrittenPreset(const PresetDataId& identity, const std::string& path, const WrittenFile& file);
    // Why the calling thread's last database statement failed, in the user's words.
    std::string GetDatabaseFailure();
    virtual void UpdateLastOpenTime(const PresetDataId& identity);
    // Applies the information panel's edits to one preset (key: decimal text, else
    // std::invalid_argument): writes its new file (renamed or moved to its new bank), then its row,
    // then removes the old file. False (logged) when the file cannot be read; nothing is changed
    // then. A new name or bank that would land on another preset's file, a new file that cannot be
    // written and a row that cannot be recorded raise std::runtime_error with the reason in the
    // user's words, and leave the preset as it was.
    virtual bool UpdatePresetFileFromInfo(const SelectedPresetsInfo& newInfo, const std::string& key,
                                          bool writeCharacteristics);
    // What the last UpdatePresetFileFromInfo that went through left undone (its old file, when it
    // could not be removed); empty when nothing.
    const std::string& GetLastEditNote() const { return mLastEditNote; }
    // The file the last UpdatePresetFileFromInfo started from (its row's path as read then; another
    // instance may have renamed the preset since the caller listed it); empty before any.
    const std::string& GetLastEditOrigin() const { return mLastEditOrigin; }
    // The rows of the lookup tables that no preset refers to any more (user
    // banks only: empty factory banks stay); in a transaction of its own when
    // asked and none is open on the calling thread. Throws DatabaseError.
    void RemoveOrphanEntries(bool useTransaction);
    // The preset's rows and its file, together (PresetRemoval), a user bank left without a preset
    // with them; false, with the reason in GetLastDeleteFailure, when the preset stays or the
    // database could not record that it went.
    bool DeletePreset(const std::string& key, const std::string& path) override;
    // Deletes the selected rows' presets and lists again. When the loaded preset was among them,
    // the row now at its index (or the one before when it was the last) is loaded, and
    // GetLastDeleteNote says so. A user bank whose last preset went goes with it, as at the next
    // filling. False, with the reason in GetLastDeleteFailure, when one of them stays.
    bool DeleteSelectedPresets();
    // The same for the presets of those files (the rows a menu was opened on).
    bool DeletePresets(const std::vector<std::string>& paths);
    const std::string& GetLastDeleteFailure() const { return mLastDeleteFailure; }
    // What the last DeleteSelectedPresets tells the user beside a failure: the loaded preset went,
    // and which one plays now (empty when the loaded preset stayed).
    const std::string& GetLastDeleteNote() const { return mLastDeleteNote; }
    // The identity of a row found by key or by path, with its variation
    // index, characteristics and metadata; the default identity when none.
    virtual PresetDataId GetPresetIdentityByKey(const std::string& key);
    PresetDataId GetPresetIdentityByPath(const std::string& path);
    // The variation filter by the variation's name ("" clears it); the lists
    // follow when the name changed.
    void SelectVariation(const std::string& name);
    const std::string& GetCurrentVariationName() const { return mCurrentVariationName; }
    virtual int CountPresets();
    // The presets of the browser's instruments.
    virtual int CountListedPresets();
    virtual std::string GetDefaultPresetName() const { return "Default"; }
    virtual std::string GetFactoryDefaultPresetPath() const;
    // A visible preset of the identity's name, instrument and bank (and, with
    // `withFactory`, of its factory flag) is in the database.
    virtual bool PresetExists(const PresetDataId& identity, bool withFactory);
    // Some preset of that name with a file, whatever its instrument or bank.
    virtual bool PresetNameExists(const std::string& name);
    // A user or factory bank of that name.
    virtual bool BankExists(const std::string& name);
    // The same questions, unknown when the database could not answer (the bool forms read that as no).
    Known PresetKnown(const PresetDataId& identity, bool withFactory);
    Known PresetNameKnown(const std::string& name);
    Known BankKnown(const std::string& name);
    std::string GetPresetFilePathByKey(const std::string& key);
    virtual void SyncPresetVariations(int what, bool makeCurrent);
    void RepairVariations();
    virtual void OnPopulationStep() {}
    // The preset manager's hooks: nothing to do in this product.
    virtual void OnPresetLoaded(const PresetData& /*preset*/) {}
    // The loader's result goes to the toolbar (when there is one).
    virtual void OnPresetLoadResult(int code);
    virtual void OnPresetLoadedInPart(const PresetData& /*preset*/, int /*part*/) {}
    virtual void OnBeforePresetSave(PresetData& /*preset*/) {}
    // The preset file of a browser entry; empty when unknown.
    virtual std::string GetEntryFilePath(const PresetDataId& entry);
    // Reads every filter category's items again (the full lists, which the
    // other categories' selections do not narrow); with `refilter` nonzero the
    // result list follows. Nothing before the initialisation has finished
    // (PresetBrowserControllerFilterRefresh.cpp).
    virtual void UpdateSmartFilledControllers(int refilter);
    virtual std::unique_ptr<IPlaylistController> CreatePlaylistController();
    // The condition on the presets' instruments for the browser's queries:
    // (WITH prefix, condition); two empty texts for no ids. Ids that are not
    // decimal numbers are left out (they never reach the statement).
    // With `superseded` nonzero, instruments a newer one replaces do not restrict.
    virtual std::pair<std::string, std::string> BuildInstrumentCondition(const std::vector<std::string>& ids,
                                                                         int superseded) const;
    virtual std::string GetVisibilityCondition() const { return PresetSql::VisibleInBrowser; }
    // The visibility condition the browser's statements use; a derived
    // browser may list more presets (with `ignoreStore` false).
    virtual SqlStatement GetHiddenPresetsClause(bool /*ignoreStore*/) const
    {
        return SqlStatement(GetVisibilityCondition());
    }
    // Links a preset to its characteristics, in a transaction of its own when
    // asked and none is open on the calling thread.
    void LinkCharacteristics(const PresetBrowserModel::PresetCharacteristics& characteristics,
                             const std::string& presetKey, PresetBrowserModel::CharacteristicLookup& lookup,
                             bool useTransaction);
    // The playlist controller is in playlist mode.
    bool IsPlaylistActive() const;
    // While a playlist is active, up and down step its current entry to the
    // previous or next preset entry and load it; true when the key was taken
    // (even with no entry to step to).
    bool HandlePlaylistKey(const juce::KeyPress& key);
    // Whether the result row can be loaded here; every row of this browser can.
    virtual bool IsRowAvailable(int /*row*/) const { return true; }
    // Whether a preset of that identity (instrument, part instruments and
    // their versions) can be loaded with what is installed; this browser
    // lists only its own instrument, which is always there.
    virtual bool IsPresetAvailable(const PresetDataId& /*identity*/) const { return true; }
    // A click on a result row that is not available; nothing here.
    virtual void OnUnavailableRowClicked(int /*row*/) {}
    // An encoder's movement: whole steps and a fraction kept until it makes one.
    struct EncoderMovement {
        int32_t steps = 0;
        float fraction = 0.0f;
        // The hardware's packed form: the step count in the low half, the
        // fraction's float bits in the high half.
        static EncoderMovement FromPacked(uint64_t packed);
    };

    // The result list and the other preset lists (PresetBrowserControllerResults.cpp).
    // The pieces of the result-list statement: the eight category conditions in
    // the order of the WHERE text, the WITH prefix, the extra joins and the base
    // conditions (visibility, scope, variation) already in WHERE form.
    struct FilterClauses {
        static constexpr size_t kCategoryCount = 8;
        std::array<SqlStatement, kCategoryCount> categories;
        std::string with;
        std::string joins;
        SqlStatement where;
    };
    // For the full item lists (`forMatchingNames`) only the visibility, the
    // variation and the instruments: no category, no scope.
    FilterClauses BuildFilterClauses(const std::string& search, bool forMatchingNames = false);
    // The result list's statement; `where` receives its condition.
    SqlStatement BuildResultListStatement(SqlStatement& where);
    // Rebuilds the result list from the filters, the scope, the variation, the
    // search text and the sort order; does nothing while one already runs.
    void filterPresetList(bool refreshResults, bool reselectCurrent);
    // The result list again after an edit that changed only the rows of
    // `editedKeys` (their names, comments or files, no category): the other
    // rows are kept and put in the new order, the edited ones read again. Any
    // other difference from the list held falls back to filterPresetList.
    void RefilterEditedPresets(const std::vector<std::string>& editedKeys, bool reselectCurrent);
    virtual void RefilterAll() { filterPresetList(true, true); }
    // The list (and the filter lists) read again when the database changed since the list was
    // read, by this instance or another one on the same file; true when it was. While a page is
    // attached every write of this instance brings it here, and the timer now and then; the page
    // calls it as it shows, previous and next before they step. Nothing before the list was first
    // read, nor while another thread's transaction on the shared connection is open.
    bool RefreshListIfChanged();
    // Tests without a message loop run the looks that writes post themselves.
    ResultListFreshness& GetListFreshness() { return mListFreshness; }
    // The look a write posts: RefreshListIfChanged, or, while another thread's transaction on the
    // shared connection is open, the same look a little later.
    void LookAtListAfterWrite();
    void Refilter() { filterPresetList(true, true); }
    // Puts the rows in random order with the engine (every order alike).
    static void ShuffleRows(std::vector<PresetResultRow>& rows, std::mt19937& engine);
    bool SelectPresetByPath(const std::string& path);
    void ClearCurrentPreset();
    std::vector<PresetDataId> GetPresets(int mode, int instrument);
    std::vector<PresetDataId> GetPresetsByTypesAndPacks(int mode, const std::string& bankName, int bankKind,
                                                        const std::string& typeName, int instrument,
                                                        const std::string& subtypeName,
                                                        const std::vector<std::string>& characteristics,
                                                        bool useInstrumentList, int* listResult = nullptr);
    std::vector<std::string> GetTypeNames(int mode, const std::string& bankName, int bankKind, int instrument);
    // The search box's name suggestions for what the user typed, over one of
    // its own (table, column) pairs; nothing for any other pair.
    std::optional<SqlStatement> BuildNameSuggestionQuery(const std::string& typed, const std::string& table,
                                                         const std::string& column) const;
    virtual bool UserBankExists(const std::string& name);
    // Bank names in creation order, also of banks without presets (kind 0
    // factory, 1 user, 2 both).
    std::vector<std::string> GetBankNames(int bankKind);
    std::vector<std::string> GetVisibleBankNames(int bankKind, int mode, int instrument);
    // What the save dialogs' combo boxes offer (PresetBrowserControllerChoices.cpp).
    // The banks that visible presets use, by lower-case name: factory 0 factory
    // banks only, 1 user banks only, 2 both; mode 2 and instrument 105 any.
    virtual std::vector<std::string> GetPackNames(int factory, int mode, int instrument);
    // The standard types of this plug-in's kind, in the order the type filter lists them.
    static std::vector<std::string> GetTypeNames();
    // Characteristic names by type: those the presets of this plug-in's kind
    // carry, then the standard ones not among them (PresetBrowserControllerLists.cpp).
    using CharacteristicsByType = std::map<std::string, std::vector<std::string>>;
    virtual CharacteristicsByType GetCharacteristicsByType();
    virtual std::vector<std::string> GetCharacteristicNames();

    // The tree a hardware controller browses and what its screen shows
    // (PresetBrowserControllerBrowseTree.cpp).
    virtual void BuildBrowseTree();
    void RebuildFavoritesNode();
    void RebuildPlaylistsNode();
    BrowseNode* AddBrowseNode(BrowseNode& parent, const std::string& name, int kind, SmartFilledController* category,
                              const std::string& viewName);
    BrowseNode& FindOrAddRootNode(const std::string& name, int kind);
    // The hardware's command to browse the top-level category of that kind.
    void SetCurrentFilterCategory(int kind, bool resetMode);
    virtual BrowsingDisplay GetBrowsingDisplay();
    virtual void SelectPreviousFromHardware(bool force);
    virtual void SelectNextFromHardware(bool force);
    // The type buttons (the same button again clears the choice); always true.
    virtual bool SelectTypeFromHardware(int previousButton, int button);
    virtual bool HandleBrowseKey(int keyCode);
    void ApplySelectedItem();
    int GetBrowseItemCount(const BrowseNode& node) const { return node.GetItemCount(); }
    void ClickNodeView(BrowseNode& node);
    virtual void BrowseSoundBanks();
    virtual void ResetHardwareBrowsing();
    // Forwards to the hardware controllers' output manager, when there is one.
    virtual void SendCurrentPresetToHardware(bool flag);
    virtual void SelectHardwarePart(int part);
    virtual void ForwardFirstHardwareCommand();
    virtual void ForwardSecondHardwareCommand();
    virtual void SendPresetToHardware(const PresetDataId& identity);
    virtual void SendBrowsingDisplayToHardware(const BrowsingDisplay& display);
    virtual std::string SetMidiOutputName(const std::string& name);
    virtual void SetBrowsingModeDisplay(int mode);
    virtual void NotifyPage();
    const std::string& GetMidiOutputName() const { return mMidiOutputName; }
    int GetBrowsingModeDisplay() const { return mBrowsingModeDisplay; }

    // Walking the tree with an encoder, its press and a back button
    // (PresetBrowserControllerNavigation.cpp).
    virtual BrowsingDisplay BrowseTurn(EncoderMovement movement, bool wrap);
    virtual BrowsingDisplay BrowsePress(bool applySelection);
    virtual PresetDataId ResetBrowsing(bool refreshPage);
    // The hardware leaves the browse tree (its position, encoder remainder and back press
    // forgotten); the filters and the selection stay.
    void LeaveHardwareFilterMode();
    // The hardware walks a filter category's values.
    bool IsHardwareFilterMode() const;
    // The hardware's position has a list above it.
    bool IsBelowTopBrowseList() const;
    // The editor's browser page (through the toolbar's library button) and its filter panel,
    // each opened when it is not shown; nothing without a toolbar or a page.
    void ShowBrowserPage();
    void ShowFilterPanel();
    virtual void BrowseBack();
    void MoveInBrowseNode(int steps, int mode, bool wrap);
    void EnterBrowseNode(int mode, bool applySelection);
    void LeaveBrowseNode(bool resetScope);
    void RefreshBrowseViews();
    BrowseNode& GetBrowseRoot() { return mBrowseRoot; }
    BrowseNode* GetCurrentBrowseNode() const { return mCurrentNode; }
    void SetCurrentBrowseNode(BrowseNode* node) { mCurrentNode = node; }
    // The hardware's browsing position moves one level up (when it has a parent).
    void MoveBrowsePositionUp()
    {
        if (mCurrentNode != nullptr && mCurrentNode->parent != nullptr)
            mCurrentNode = mCurrentNode->parent;
    }
    // The options of the attached hardware controller (0 to 6).
    static constexpr size_t kBrowsingOptionCount = 7;
    void SetBrowsingOption(size_t option, bool on);
    bool GetBrowsingOption(size_t option) const;
    bool IsBackPressed() const { return mBackPressed; }
    void SetBackPressed(bool pressed) { mBackPressed = pressed; }
    ActiveFiltersModel& GetActiveFiltersModel() { return mActiveFilters; }
    // Texts for screen readers go through this one place (the plug-in
    // posts them while its announcement flag is on).
    using Announcer = std::function<void(const std::string&)>;
    void SetAnnouncer(Announcer announcer) { mAnnouncer = std::move(announcer); }
    // Through the announcer, when one is set; the widgets announce their changes here.
    void Announce(const std::string& text);
    // Choosing and loading presets (PresetBrowserControllerLoading.cpp).
    virtual bool LoadResultRow(int row);
    virtual bool LoadPresetFromPath(int asynchronous, int part, const std::string& path, int readOptions);
    virtual void NotifyPresetLoaded(int part);
    virtual PresetDataId MovePresetSelection(EncoderMovement movement);
    // The preset the hardware browsing shows: the one the encoder moved to, or
    // during a playlist the loaded one; empty until the hardware browses.
    void SetShownPreset(const PresetDataId& preset) { mShownPreset = preset; }
    const PresetDataId& GetShownPreset() const { return mShownPreset; }
    virtual void LoadSelectedPreset();
    void MoveAndLoadPreset(EncoderMovement movement);
    PresetDataId GetSelectedPresetId();
    void EnsurePresetSelection();
    void SelectFirstResult();
    // Program changes and the playlist and song controller messages.
    virtual bool SelectPlaylistPresetByProgram(int program);
    virtual bool SelectPlaylistByIndex(int index);
    virtual bool SelectSongByIndex(int index);
    virtual PresetDataId GetLoadedPresetId() const { return GetCurrentPresetId(); }
    virtual std::string GetInstrumentDisplayName(const PresetDataId& identity) const;
    virtual std::string GetInstrumentDisplayName(int instrument) const;
    // The file of a preset of the database's own folders.
    std::string GetPresetFilePath(const PresetDataId& identity);
    virtual bool IsToolbarPopupShowing() const;
    // The preset toolbar once it has built its children; throws
    // std::runtime_error for a null toolbar.
    void SetToolbar(IBrowserToolbar* toolbar);
    // The toolbar goes: forgotten when it is the one attached.
    void ClearToolbar(const IBrowserToolbar* toolbar)
    {
        if (mToolbar == toolbar)
            mToolbar = nullptr;
    }
    IBrowserToolbar* GetToolbar() const { return mToolbar; }
    // What the controller passes as the scroll flag when the page selects a row.
    virtual bool GetRowSelectionFlag() const { return true; }
    // A filter category's selection changed: the list is filtered again.
    virtual void OnFilterSelectionChanged(SmartFilledController* category);
    // The previous (next) preset of the result list, wrapping with `force`.
    virtual int SelectPreviousInList(bool force) { return SelectPreviousPreset(force); }
    virtual int SelectNextInList(bool force) { return SelectNextPreset(force); }

    // Favourites (PresetBrowserControllerFavorites.cpp). Writes the flag into
    // the preset's file (a factory preset's side file), the row when asked,
    // the result rows and the page's heart; with `notify` also the manager's
    // flag, the toolbar's button and the hardware display. `row` -1: found by
    // key. False (logged) when the file cannot be read or written; a row
    // update that fails throws DatabaseError (the file holds the flag then).
    bool SetFavorite(const std::string& key, bool liked, bool notify, int row, bool updateDatabase);
    // The plug-in's current preset (the first slot of a single of the host).
    void SetCurrentPresetFavorite(bool liked);
    // Flips the browser's current preset's flag; the new state, false
    // without a current preset.
    bool ToggleCurrentPresetFavorite();
    // The browser shows the liked presets (nothing in an effect).
    void ShowLikedPresets();
    // The browser shows the presets of the page's tag at index (nothing in an effect; an index
    // beyond the tag list leaves the current tag).
    void ShowTag(int index);
    // Previous and next preset of the result list, or of a playing playlist
    // (then -1 whatever was done); the new current row, -1 when none was
    // selected (PresetBrowserControllerPresetSteps.cpp).
    virtual int SelectNextPreset(bool wrap);
    virtual int SelectPreviousPreset(bool wrap);
    // Each filter category gets its own enabled flag again.
    void RefreshFilterViews();
    struct BrowsingAnnouncement {
        std::string item;
        std::string category;
    };
    // What a screen reader says while a hardware controller browses: the
    // "Browsing ..." prefix only when it changed.
    void AnnounceBrowsingState(const BrowsingAnnouncement& announcement);
    virtual bool CanSaveCurrentPreset() { return CanOverwriteCurrentPreset(); }
    // The current preset may be saved over: a user preset, a playlist copy,
    // anything in sound-design mode; never without a preset manager.
    virtual bool CanOverwriteCurrentPreset();
    // No page, or at most one selected row.
    virtual bool IsSingleSelection() const;
    virtual void SetBrowsingMode(int mode, bool clearFilters);
    // Empties the search text and every filter selection; with `all` the bank
    // list too, and the list is filtered again.
    virtual void ClearAllFilters(bool all);
    virtual PresetDataId GetCurrentPresetId() const;
    float GetEncoderRemainder() const { return mEncoderRemainder; }
    // The WHERE text (with its GROUP BY tail) of the last full result-list query.
    const SqlStatement& GetCurrentFilterCondition() const { return mCurrentFilterCondition; }
    // The view is narrowed by filters: two or more types, any other
    // category's selection, or a search text (one type alone does not count).
    bool HasActiveFilters() const;
    // As HasActiveFilters, the types left out.
    bool HasActiveFiltersExceptTypes() const;
    // The list's scope (1 favourites and 2 a tag narrow it too).
    int GetListMode() const { return mModel.Settings().scope; }
    void SetShuffle(bool on) { mShuffle = on; }
    bool GetShuffle() const { return mShuffle; }
    const std::optional<int>& GetVariationFilter() const { return mVariationFilter; }
    void SetVariationFilter(std::optional<int> key) { mVariationFilter = key; }
    // For each category whose filter panel is shown, the names that still find
    // presets under every other category's filter, the scope and the search.
    virtual void UpdateSmartFilledMatchingNames();
    int GetMatchingNamesUpdateCount() const { return mMatchingNamesUpdates; }
    // Checks of renames, bank moves and saves (PresetBrowserControllerSaveChecks.cpp).
    // Whether the presets of the old values may take the new name and bank;
    // the message says why not. Changes nothing.
    virtual bool ChangePresetsNameAndBank(const SelectedPresetsInfo& newInfo, const SelectedPresetsInfo& oldInfo,
                                          std::string& message);
    // The identity a save of the current preset writes; the request turns
    // into a save-as when the preset may not be saved over.
    PresetDataId PrepareSaveCurrentPreset(SaveRequest& request);
    // False without a name or a bank: nothing is saved.
    bool SavePresetWithIdentity(const PresetDataId& identity, unsigned part);
    // The preset toolbar's "extension" and "backup-extension".
    void SetPresetFileExtensions(std::string extension, std::string backupExtension);
    // Builds the file choosers' wildcard from the two extensions.
    void GetPresetFileWildcard();
    const std::string& GetPresetFileWildcardText() const { return mPresetFileWildcard; }
    const std::string& GetPresetExtension() const { return mPresetExtension; }
    const std::string& GetBackupExtension() const { return mBackupExtension; }
    // The remote console's look-ups; instrument 0: every listed one, an
    // instrument the browser does not list finds nothing. The prefixes keep
    // the LIKE meaning of "%" and "_".
    void FindPresetFiles(std::vector<std::pair<std::string, int>>& out, const std::string& name,
                         const std::string& bank, int instrument);
    void CompletePresetNames(std::vector<std::string>& out, const std::string& prefix, const std::string& bank,
                             int instrument);
    void CompleteBankNames(std::vector<std::string>& out, const std::string& prefix, const std::string& name,
                           int instrument);
    void CompleteInstrumentNames(std::vector<std::string>& out, const std::string& prefix, const std::string& name,
                                 const std::string& bank);
    // Banks as a whole (PresetBrowserControllerBanks.cpp). A bank name that is
    // not one path component is refused (logged): it would reach outside
    // the bank folders.
    // A user bank gets a new name: the rename is recorded, its folders of
    // every instrument and its picture move, then its rows' paths and its
    // Packs row follow in one transaction with the record: a rename cut short
    // is finished at the next start. False when refused (why in
    // GetLastBankFailure when the database could not record it); a database
    // that could not follow is told in GetLastBankNote.
    virtual bool RenameBank(const std::string& from, const std::string& to);
    // Why RenameBank would refuse (a message for the user); empty when it
    // would rename: only a user bank, to a valid name no bank has.
    std::string BankRenameRefusal(const std::string& from, const std::string& to);
    // The plug-in's own presets in the bank go with their files (PresetRemoval), its Packs row once
    // no preset refers to it, then its empty folders and, once none of its presets stays, its
    // description file, picture and shared folder. False when the bank is unknown or protected.
    // False, with the reason in GetLastBankFailure, when the bank or one of its presets stays (a
    // bank that is not there: false, no reason).
    virtual bool DeleteBank(const std::string& bank);
    const std::string& GetLastBankFailure() const { return mLastBankFailure; }
    // After a bank delete that was done: what the preset database could not follow (mended at the
    // next start); empty when it followed.
    const std::string& GetLastBankNote() const { return mLastBankNote; }
    // Why the database takes no write now (read-only, held by another program, off); empty when it does.
    std::string DatabaseWriteRefusal();
    // Copies of the preset files as presets of the bank (user presets of a
    // user bank); a preset of the same name, instrument and factory flag
    // already there is left alone, as is one the database cannot say is not
    // there and any file already at a copy's place. Each file is written only
    // where nothing is, under a files-ahead mark: a copy not recorded is
    // listed at the next start. False, with what it copied and why not the
    // rest in GetLastBankFailure, unless every preset was copied; a copy the
    // database did not record is then told in GetLastBankNote.
    bool CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths);
    // The copy, and what it did not do told in the message popup.
    void CopyAndTell(const std::string& bank, const std::vector<std::string>& paths, MessagePopup& messagePopup);
    // The menus' "Copy To Bank" sub-menu (PresetBrowserControllerCopyMenu.cpp):
    // the user banks, then "+ New Bank", which asks for the name in the text
    // popup and reports a refusal in the message popup; both outlive the
    // menu. Each entry copies the paths given here.
    MenuSection GetBanksSubMenu(const std::vector<std::string>& paths, MessagePopup& messagePopup,
                                TextInputPopup& textInputPopup);
    // The new bank's name check: refused (reported) names make nothing; a
    // new name gets its folder and row, then the copies.
    bool AcceptNewBank(const std::string& name, const std::vector<std::string>& paths, MessagePopup& messagePopup);
    // What a derived controller adds to the menus; empty here.
    virtual MenuSection GetExtraMenuSection(int unused);
    // Removes a file or an empty folder; a failure is only logged.
    static void RemoveFileQuietly(const std::string& path);
    // The installation's critical files were found intact (unless set otherwise).
    bool AreCriticalFilesIntact() const { return mCriticalFilesIntact; }
    // What the start found wrong with the preset database and did about it, in one sentence for
    // the user; empty when the database was usable as it was.
    const std::string& GetDatabaseNotice() const { return mDatabaseNotice; }
    // The notice a panel shows as it opens, once: a set-aside file's (from whichever instance of the
    // process found it), or what lasts (a lock, a refusing disk, no database); empty when none.
    std::string TakeDatabaseNotice();
    // Only a notice posted for the database file (none of what lasts), taken; empty when none.
    std::string TakePostedDatabaseNotice();
    // No usable preset database: the browser page is off, its notice says why.
    bool IsDatabaseOff() const { return mDatabaseOff; }
    // The start's writes wait: another program holds the database, or its storage refuses writing.
    // The timer tries again; once it can, the start goes on and the browser fills.
    bool IsStartDeferred() const { return mStartDeferred; }
    void SetCriticalFilesIntact(bool intact) { mCriticalFilesIntact = intact; }
    // Reads the files the browser cannot do without: the preset database must
    // answer SQLite's quick check, and the factory descriptions file, when
    // installed, must parse. Sets and returns the critical-files state.
    bool CheckCriticalFiles();
    PacksController& GetPacksController() { return mPacksController; }
    FilterTypesController& GetTypesController() { return mTypesController; }
    FilterSubtypesController& GetSubtypesController() { return mSubtypesController; }
    FilterCharacteristicsController& GetCharacteristicsController() { return mCharacteristicsController; }
    SmartFilledController& GetArtistsController() { return mArtistsController; }
    FilterDesignersController& GetDesignersController() { return mDesignersController; }
    PacksController& GetBankListController() { return mBankListController; }
    IPresetManager* GetPresetManager() const { return mPresetManager; }

    PresetBrowserModel& GetModel() override { return mModel; }
    const std::string& GetDatabasePath() const { return mDatabasePath; }
    // The data root: the folder of the database file.
    std::string GetPresetFolder() const;
    const std::vector<std::string>& GetInstrumentNames() const { return mInstrumentNames; }
    void SetDatabaseExisted(bool existed) { mDatabaseExisted = existed; }
    bool GetDatabaseExisted() const { return mDatabaseExisted; }
    // When this controller is destroyed, the database files and the tag files
    // that it created are removed (an owner whose start-up failed).
    void DiscardCreatedFiles() { mCreatedFiles.Discard(); }
    bool IsInitialized() const { return mInitialized; }
    bool IsDatabaseUpdating() const { return mDatabaseUpdating; }
    bool IsAwaitingPopulation() const { return mAwaitingPopulation; }
    bool IsRefreshPending() const { return mRefreshPending; }
    bool IsPopulating() const { return mPopulateFuture.valid(); }
    // The task has ended and its result waits for the timer.
    bool HasPopulationEnded() const
    {
        return mPopulateFuture.valid() &&
               mPopulateFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The read-only factory folder apart from the data root scanned as well
    // (a read-only installation); empty: none.
    void SetFactoryFolder(const std::string& folder);
    // Called by the population before each preset file it reads (see
    // PresetPopulation::SetFileHook); set before Initialize.
    using PopulationFileHook = std::function<void(const std::atomic<bool>& stopRequested)>;
    void SetPopulationFileHook(PopulationFileHook hook) { mPopulationFileHook = std::move(hook); }
    // Called between the steps of a rename or move of the information panel, or of a copy to a bank
    // (a test meets another instance's work there): "written" once its new file is there, its row
    // not recorded yet; "recorded" once its row names the new file, its old file not removed yet.
    // And of a bank delete: "bank rows marked", "bank rows dropped" (its files gone with them),
    // "bank folder removed".
    using FileEditStepHook = std::function<void(const std::string& step)>;
    void SetFileEditStepHook(FileEditStepHook hook) { mFileEditStepHook = std::move(hook); }
    // The browser's category descriptions file; empty: none.
    void SetDescriptionsFile(const std::string& file) { mDescriptionsFile = file; }
    // The folder whose "projects" the population imports older playlists
    // from (the resources folder unless set; empty: none).
    void SetLegacyResourcesFolder(const std::string& folder) { mLegacyResourcesFolder = folder; }
    TagsController& GetTagsController() { return *mTagsController; }
    FilterVariationsController& GetVariationsController() { return mVariationsController; }
    int GetInstrumentId() const { return mInstrumentId; }
    bool IsEffect() const { return mIsEffect; }

    // Kept for the host state and the hardware controller choice.
    int GetViewKind() const { return mViewKind; }
    void SetViewKind(int kind, bool refresh);
    // The stage view does not exist in this product.
    bool IsStageView() const { return false; }
    void SetStageView(bool /*shown*/) {}
    int GetBrowsingMode() const { return mModel.Settings().scope; }
    void SetHardwareControllerName(std::string name) { mHardwareControllerName = std::move(name); }
    const std::string& GetHardwareControllerName() const { return mHardwareControllerName; }
    // The hardware side of the browser page and its filter panel: this base browser keeps their
    // state and its operations do nothing (refusing where they answer); derived browsers give
    // them their behaviour.
    // The hardware's Live, Part 1 and Part 2 buttons (0-2); others are ignored.
    static constexpr int kHardwareButtonCount = 3;
    void SetHardwareButton(int button, bool pressed)
    {
        if (button >= 0 && button < kHardwareButtonCount)
            mHardwareButtons[static_cast<size_t>(button)] = pressed;
    }
    bool IsHardwareButtonPressed(int button) const
    {
        return button >= 0 && button < kHardwareButtonCount && mHardwareButtons[static_cast<size_t>(button)];
    }
    // The controller definition's capability that the filter panel takes.
    void SetFilterPanelCapability(bool on) { mFilterPanelCapability = on; }
    bool GetFilterPanelCapability() const { return mFilterPanelCapability; }
    void SetStartPage(int page) { mStartPage = page; }
    int GetStartPage() const { return mStartPage; }
    // A MIDI event reached the plug-in (counted).
    virtual void OnMidiEvent() { ++mMidiEvents; }
    int GetMidiEventCount() const { return mMidiEvents; }
    // The filter panel's multi-filter selection; false when refused.
    virtual bool SelectMultiFilter(bool /*pressed*/) { return false; }
    // The filter panel's entry at index selected for a snapshot number.
    virtual void SelectFilterEntry(int /*index*/, int /*snapshot*/) {}
    virtual void ApplyCategoryFilter() {}
    // The preset toolbar's save (a save-as with the shift held); nothing
    // without a toolbar.
    virtual void SavePresetShortcut(bool saveAs);
    // Non-zero when the hardware may not leave the part now; the base browser has no parts.
    virtual int QueryHardwarePart(int /*part*/) { return 0; }
    virtual void SwitchHardwarePart(int part) { mHardwarePart = part; }
    // The hardware asks to select the part of button index while currentSlot is selected;
    // true when the browser takes the selection (this product's browser declines).
    virtual bool SelectHardwareSlot(int /*currentSlot*/, int /*index*/) { return false; }
    int GetHardwarePart() const { return mHardwarePart; }
    // May be absent.
    IPlaylistController* GetPlaylistController() const override;
    void SetPlaylistController(std::unique_ptr<IPlaylistController> playlists)
    {
        mPlaylistController = std::move(playlists);
    }

protected:
    // What the last bank operation answers (GetLastBankFailure, GetLastBankNote).
    void SetLastBankAnswer(std::string failure, std::string note)
    {
        mLastBankFailure = std::move(failure);
        mLastBankNote = std::move(note);
    }
    // Hooks of derived browsers; nothing to do in this product.
    virtual void ReservedHook96(const std::string& /*path*/) {}
    virtual void ReservedHook99(int /*mode*/) {}
    virtual void ReservedHook100() {}
    virtual void ReservedHook101() {}
    // One population run on the calling thread's connection; catches every
    // exception itself.
    virtual void populateDatabase();
    // Ends the timer (EndTimer), asks a running population to stop and waits for it. A
    // derived class whose overrides the population calls runs it first in its
    // own destructor, while its members still exist.
    void StopPopulation();
    // A running population asks for the filter lists and the result list to
    // be read again on the message thread.
    void RequestRefresh() { mRefreshPending = true; }

private:
    friend class FilesAheadMark;
    void beginFilesAhead();
    void endFilesAhead(bool caughtUp);
    // Removes the old files of renames and moves that a stop cut short after their rows were
    // recorded; at the start, before the first listing.
    void finishSupersededFiles();
    // A bank rename's moves (again, where a stop left them) and its rows; the transaction's result.
    int finishBankRename(const std::string& from, const std::string& to);
    // A bank rename that a stop cut short, finished; at the start, before the first listing.
    void finishInterruptedBankRename();
    // The files-ahead mark kept beside the database file when the database takes no write.
    std::string filesAheadFilePath() const;
    bool filesAheadFileExists() const;
    void writeFilesAheadFile();
    void removeFilesAheadFile();
    // What a killed save or import left behind in the own instrument's folders (its temporary files).
    void removeStaleTemporaryFiles();
    // What a write that failed could not remove in the user bank folders: a listing, no file read.
    void removeStaleUserTemporaryFiles();
    // What a removal of `asked` presets did not do, and why, in the user's words (empty when it did
    // all): "2 of the 5 presets stay, …" (whose: "the" or "its").
    static std::string DescribeRemoval(const PresetRemoval::Outcome& outcome, size_t asked, const char* whose);
    // The bank's empty folders; with whole, also its description, picture and shared folder.
    void removeBankFolders(const std::string& bank, bool whole);
    class Timer;

    // The page shows the result rows again (after a list refresh).
    void RefreshPageResults(bool reselectCurrent, bool multiSelection);
    // The preset on the panel now has this identity and file (moved or renamed with its bank).
    void FollowCurrentPreset(const PresetDataId& identity, const std::string& path);
    // The user preset on the panel that another instance renamed, moved to another bank or whose
    // bank it renamed: its row kept its key, and the panel follows it to the name, bank and file the
    // row holds now: the list's current preset, else (the list no longer selects it, a load under
    // way) the preset that plays. Whether it moved.
    bool followCurrentPresetMovedElsewhere();
    // The same for that preset, last known at that file.
    bool followMovedPreset(const PresetDataId& current, const std::string& from);
    // Whether the preset file holds the sound the panel loaded (its identity aside).
    bool holdsLoadedSound(const std::string& path) const;
    // The preset that plays, still named at the file the list's current preset last moved from (a
    // load under way as another instance moved it), named where the move took it: its new file, or
    // empty when it is not that preset.
    std::string followPlayingPreset();
    // The banks the filter names, as the database holds them now: one renamed (here or in another
    // instance) stays the filter under its new name, one gone leaves it; the chips follow. Whether
    // the filter changed.
    bool followFilterBanks();
    // Before a list is read: a filter bank changed meanwhile is followed first, and the filter lists
    // read again, so that the list, the chips and the lit tiles name one filter.
    void followFilterBanksBeforeListing();
    // DeletePresets but the banks: `removed` tells whether any row went.
    bool deleteRows(const std::vector<std::string>& paths, bool& removed);
    // The user preset that plays takes what its row stores of its comment, type, sound designer,
    // artist and characteristics (another instance edited them): the panel shows them and a save
    // here keeps them. Whether any changed.
    bool followStoredFields();
    // What following the file changed.
    struct FileFollowed {
        bool playingPreset = false; // the preset that plays was moved, renamed or its fields edited
        bool filterChanged = false; // a bank of the filter was renamed or went
    };
    // Everything but the list follows the file as it is now, at the change mark read first: the
    // preset that plays, the filter categories' lists, the filter's banks.
    FileFollowed followFile();
    // Before the list is read: the mark it is read at (read first), everything else followed to the
    // file before when another connection changed it since it last was, so that no list read takes
    // in a change the rest has not followed (`playingFollowed`: the preset that plays changed).
    std::optional<Database::Mark> markAfterFollowingFile(bool& playingFollowed);
    // Whatever names the preset that plays names it anew (it followed the file): the toolbar and the
    // other listeners, and the panel.
    void tellPlayingPresetFollowed();
    // The last move followed: the file it left, the name and bank it went to.
    struct PresetMove {
        std::string from;
        std::string name;
        std::string bank;
    };
    PresetMove mLastMove;
    // Puts the held rows in the order of `statement`, the edited ones read
    // again; false when the held list does not match the database.
    bool ReorderResultRowsAfterEdit(const SqlStatement& statement, const std::vector<std::string>& editedKeys);

    void addInstruments(const std::vector<std::string>& names);
    // The instruments' database keys, written nowhere.
    void listInstruments(const std::vector<std::string>& names);
    // A database that fails its check is moved aside and a new one opened; one that cannot be
    // used leaves the notice that says why; one that cannot be written now defers the start.
    void recoverDamagedDatabase(int patienceMs);
    // Whether the status says a filling runs and names its instance with a fresh heartbeat (any process's).
    bool anotherInstanceFills();
    // The start's writes: the schema checked and mended, the instruments' rows.
    void writeStartRows();
    // Room for the result list, made when it is first filled (an instance whose browser is never
    // used keeps none).
    void reserveResultRows();
    // A deferred start tried again; true when it went on.
    bool resumeDeferredStart();
    // Once the population has filled a new file: what only the set-aside one held, carried over.
    // A carry-over that an instance stopped in before it ended, taken up by a start that fills nothing.
    void carryOverIfFilled();
    // The count of fillings begun on this database (its status row; 0 when it has none).
    uint64_t fillsBegun();
    // Counts a filling this instance begins now (inside the transaction of its claim).
    int countFillBegun();
    void carryOverAfterFill();
    std::string currentFactoryFolder() const;
    // A write of the start-up to the database; a passing start check stays valid past it.
    void WriteKeepingCheck(const std::function<void()>& write);
    // The instrument folders of a factory folder apart from the data root.
    std::vector<std::string> FactoryInstrumentFolders(const std::string& dataRoot) const;
    void initFilterControllers();
    // The categories of the browser's filter panels (the bank tiles left out):
    // banks, types, subtypes, characteristics, instruments, artists, designers.
    std::array<SmartFilledController*, 7> FilterCategories()
    {
        return {&mPacksController,      &mTypesController,   &mSubtypesController, &mCharacteristicsController,
                &mVariationsController, &mArtistsController, &mDesignersController};
    }
    bool decidePopulation(bool inBackground, bool migrateFavourites);
    void startPopulation(bool inBackground);
    void runPopulationTask();
    // The filling's thread, as its task ends: asks the message thread for a tick at once.
    void NoticeFillEnd();
    void takePopulationResult();
    PresetDataId readPresetIdentity(const SqlStatement& condition);
    // " AND" the presets' instrument (0: the listed ones).
    SqlStatement instrumentTerm(int instrument);
    bool listsInstrument(int instrument);
    // The row becomes the browser's current preset when it has a file.
    bool makeRowCurrent(int row);
    // The playlist's current entry walks to the next (previous) preset entry
    // and loads it.
    void stepPlaylist(int direction);
    int countRows(const SqlStatement& statement);
    void RefreshFiltersThroughManager();
    void pollStatus();
    // A fill that failed part-way started again (see mFillAgain); true when one started.
    bool fillAgainIfFailed();
    bool tryTakeOver();
    void startTimer(int milliseconds);
    void stopTimer();
    // The encoder's fraction added to the remainder; the steps it makes.
    int ApplyEncoderMovement(EncoderMovement movement);
    // Playlist mode: the current entry moves to the next (previous) preset entry.
    void StepPlaylistEntry(int direction);
    // The loaded entry moves to the next (previous) preset entry and loads it.
    void StepLoadedPlaylistEntry(int direction);
    // Without a current playlist entry the first preset entry becomes current.
    void EnsurePlaylistEntry();
    // The loaded playlist entry becomes the current one.
    void FollowLoadedPlaylistEntry();
    void SelectNeighbourFromHardware(int direction, bool force);
    // With the back button pressed, previous and next step to the
    // neighbouring item of the category one level up.
    void StepSideways(int direction);
    // The playlist's display: its song and the current entry.
    BrowsingDisplay PlaylistDisplay(bool withNumber);
    void LeavePlaylistMode();
    // The node current while its subtree is rebuilt is forgotten.
    void ForgetCurrentNodeBelow(const BrowseNode& node);
    IOutputHWManager* HardwareOutput() const;

    IPresetManager* mPresetManager;
    // Made before the database is opened, destroyed after it is closed.
    CreatedFilesGuard mCreatedFiles;
    PresetBrowserModel mModel;
    PacksController mPacksController;
    FilterTypesController mTypesController;
    FilterSubtypesController mSubtypesController;
    FilterCharacteristicsController mCharacteristicsController;
    FilterVariationsController mVariationsController;
    SmartFilledController mArtistsController;
    FilterDesignersController mDesignersController;
    // The browser's bank tiles.
    PacksController mBankListController;
    IPresetBrowserPage* mBrowserPage = nullptr;
    IPresetView* mPresetView = nullptr;
    std::string mDatabasePath;
    std::vector<std::string> mInstrumentNames;
    bool mViewLoaded = false;
    bool mInitialisationFinished = false;
    bool mInitialized = false;
    std::atomic<bool> mDatabaseUpdating{false};
    std::future<void> mPopulateFuture;
    // Set by the filling's thread as it ends (see NoticeFillEnd).
    std::atomic<bool> mFillEnded{false};
    std::atomic<bool> mRefreshPending{false};
    std::atomic<bool> mStopRequested{false};
    std::string mLastUpdateCounter = "0";
    std::atomic<bool> mAwaitingPopulation{false};
    std::atomic<bool> mDatabaseExisted{true};
    std::unique_ptr<TagsController> mTagsController;
    std::unique_ptr<IPlaylistController> mPlaylistController;
    int mInstrumentId;
    bool mIsEffect;
    std::unique_ptr<FillOwnership> mOwnership;
    std::string mFactoryFolder;
    std::string mDescriptionsFile;
    std::optional<std::string> mLegacyResourcesFolder;
    PopulationFileHook mPopulationFileHook;
    FileEditStepHook mFileEditStepHook;
    PreferenceReader mPreferences;
    std::unique_ptr<Timer> mTimer;
    std::atomic<int> mTimerInterval{0};
    int mViewKind = 0;
    float mEncoderRemainder = 0.0f;
    bool mSuppressPageRefresh = false;
    bool mFiltering = false;
    bool mShuffle = false;
    std::optional<int> mVariationFilter;
    std::string mCurrentVariationName;
    std::string mLastAnnouncedPrefix;
    PresetDataId mShownPreset;
    std::string mPresetExtension;
    std::string mBackupExtension;
    std::string mPresetFileWildcard;
    // The instrument keeps its factory presets in one folder per variation.
    bool mVariationBanks = false;
    SqlStatement mCurrentFilterCondition;
    int mMatchingNamesUpdates = 0;
    std::string mHardwareControllerName;
    IBrowserToolbar* mToolbar = nullptr;
    bool mCriticalFilesIntact = true;
    bool mDatabaseSetAside = false;
    bool mDatabaseOff = false;
    bool mStartDeferred = false;
    bool mDeferredByLock = false;
    // The next decision fills the database whenever it was filled last (writes were missed).
    bool mFillAtNextDecision = false;
    // Tables this instance's start made or mended hold nothing yet: a filling is due unless one that
    // another instance began after this start's look at the tables (the count of fillings begun
    // was mFillsBegunBeforeTables then) has ended whole meanwhile.
    bool mFillForNewTables = false;
    uint64_t mFillsBegunBeforeTables = 0;
    // A fill of this instance that failed part-way (the disk failed under it) is run again from the
    // idle timer, a few times a session: until then rows may lack what their files hold. The same
    // count bounds the take-overs of a part filled database (this instance's or another's).
    static constexpr int kMostFillsAgain = 3;
    std::atomic<bool> mFillAgain{false};
    int mFillsAgain = 0;
    // FilesAheadMark's nesting on this instance, and whether a write in its time was not recorded.
    std::atomic<int> mFilesAheadDepth{0};
    bool mFilesAheadLagging = false;
    std::string mDatabaseNotice;
    std::string mLastBankFailure;
    std::string mLastBankNote;
    // The file set aside at this start, and what of it could not be carried over.
    std::string mAsidePath;
    std::vector<std::string> mCarryOverLost;
    std::string mLastDeleteFailure; // why the last DeletePreset failed
    std::string mLastDeleteNote;
    std::string mLastEditNote;
    std::string mLastEditOrigin;
    BrowseNode mBrowseRoot;
    BrowseNode* mCurrentNode = nullptr;
    bool mBackPressed = false;
    std::array<bool, kBrowsingOptionCount> mBrowsingOptions{};
    ActiveFiltersModel mActiveFilters;
    ResultListFreshness mListFreshness;
    // The change mark read before everything but the list last followed the file.
    std::optional<Database::Mark> mFollowedAt;
    Announcer mAnnouncer;
    std::string mMidiOutputName;
    int mBrowsingModeDisplay = 0;
    std::array<bool, kHardwareButtonCount> mHardwareButtons{};
    bool mFilterPanelCapability = false;
    int mStartPage = 0;
    int mMidiEvents = 0;
    int mHardwarePart = 0;
};

} // namespace Ondrel::JuceOndrelLib

namespace Ondrel {
using JuceOndrelLib::PresetBrowserController;
} // namespace Ondrel
