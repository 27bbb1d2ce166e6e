// The filter categories' lists: every category's full item list read again
// after the database changed, and, for the categories whose panel is open,
// the names that still find presets under the other filters.
#include "PresetBrowserController.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"

#include <set>
#include <vector>

namespace Ondrel::JuceOndrelLib {
namespace {

// The positions of FilterClauses::categories.
enum Category : size_t {
    kPacks = 0,
    kTypes = 1,
    kCharacteristics = 2,
    kInstruments = 3,
    kVariations = 4,
    kArtists = 5,
    kDesigners = 6,
    kSearch = 7,
};

SqlStatement WithConditions(const SqlStatement& base, const PresetBrowserController::FilterClauses& clauses,
                            const std::vector<Category>& categories)
{
    SqlStatement where = base;
    for (const Category category : categories)
        AppendSqlCondition(where, clauses.categories[category]);
    return where;
}

int CollectName(void* user, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount >= 1 && texts[0] != nullptr)
        static_cast<std::set<std::string>*>(user)->insert(texts[0]);
    return 0;
}

} // namespace

void PresetBrowserController::UpdateSmartFilledControllers(int refilter)
{
    if (!mInitialisationFinished)
        return;
    CTiming timing(refilter != 0 ? "UpdateSmartFilledControllers + Refilter" : "UpdateSmartFilledControllers",
                   CLog::kNotice, true, "timing");
    const FileFollowed followed = followFile();
    if (refilter != 0 || followed.filterChanged || followed.playingPreset)
        filterPresetList(true, true);
    // Whatever names the preset that plays names it where its row is now, from the list just read;
    // the panel too, whether the list holds that preset or not and whenever it followed.
    if (followed.playingPreset)
        tellPlayingPresetFollowed();
    else
        FollowPlayingPresetOnView();
}

PresetBrowserController::FileFollowed PresetBrowserController::followFile()
{
    mFollowedAt = mModel.GetDatabase().ChangeMark();
    FileFollowed followed;
    const bool moved = followCurrentPresetMovedElsewhere();
    followed.playingPreset = followStoredFields() || moved;
    const FilterClauses clauses = BuildFilterClauses("", true);
    const SqlStatement& base = clauses.where;
    const SqlStatement withInstruments = WithConditions(base, clauses, {kInstruments});
    const SqlStatement noColumns;
    struct Refresh {
        SmartFilledController& category;
        std::string joins;
        const SqlStatement& where;
        const char* alias;
        bool pruneSelection;
    };
    using namespace PresetSql;
    const Refresh refreshes[] = {
        {mTypesController, JoinTypes + JoinPacks + JoinVariations, withInstruments, "t", true},
        {mSubtypesController, JoinTypes + JoinSubtypes + JoinPacks, base, "st", true},
        {mCharacteristicsController, JoinPacks + JoinVariations, withInstruments, "c", false},
        {mVariationsController, JoinVariations + JoinPacks, withInstruments, "v", true},
        {mDesignersController, JoinSoundDesigners + JoinPacks + JoinVariations, withInstruments, "sd", true},
        {mArtistsController, JoinArtists + JoinPacks + JoinVariations, withInstruments, "a", true},
        {mPacksController, JoinPacks + JoinVariations, withInstruments, "p", false},
        {mBankListController, JoinPacks + JoinVariations, withInstruments, "p", false},
    };
    for (const Refresh& refresh : refreshes) {
        const SqlStatement joins(refresh.joins + clauses.joins);
        refresh.category.UpdateItems(
            refresh.category.BuildMatchingNamesQuery(joins, refresh.where, refresh.alias, noColumns, clauses.with),
            refresh.pruneSelection);
    }
    followed.filterChanged = followFilterBanks();
    return followed;
}

std::optional<Database::Mark> PresetBrowserController::markAfterFollowingFile(bool& playingFollowed)
{
    // A change the mark does not show yet shows at the next look, which follows it then.
    const std::optional<Database::Mark> mark = mModel.GetDatabase().ChangeMark();
    playingFollowed = false;
    if (!mInitialisationFinished || (mark && mark == mFollowedAt))
        return mark;
    // This instance's own writes alone: what wrote them follows them (a filling, say, on its ticks).
    if (mark && mFollowedAt && mark->fileVersion == mFollowedAt->fileVersion) {
        mFollowedAt = mark;
        return mark;
    }
    playingFollowed = followFile().playingPreset;
    // The playlists are rows of the same file: what shows them follows another instance's change too.
    if (mPlaylistController != nullptr)
        mPlaylistController->FollowDatabase();
    return mark;
}

void PresetBrowserController::tellPlayingPresetFollowed()
{
    if (mPresetManager != nullptr)
        mPresetManager->NotifyListeners(IPresetManager::kCurrentPresetChanged);
    FollowPlayingPresetOnView();
}

bool PresetBrowserController::followFilterBanks()
{
    // A bank renamed in another instance stays the filter under its new name and chip; one the file
    // no longer holds filters nothing: it leaves the filter and its chip goes, rather than a chip
    // naming it over every preset.
    const bool packsForgot = mPacksController.FollowSelectedRows();
    const bool forgot = mBankListController.FollowSelectedRows() || packsForgot;
    if (forgot)
        mActiveFilters.Rebuild();
    return forgot;
}

void PresetBrowserController::followFilterBanksBeforeListing()
{
    // The selected banks' keys make the list's condition: a name no row holds any more would filter
    // nothing under its chip and lit tile. The filter lists read again also list the bank's new name.
    if (!mFiltering && mInitialisationFinished && followFilterBanks())
        UpdateSmartFilledControllers(0);
}

void PresetBrowserController::UpdateSmartFilledMatchingNames()
{
    CTiming timing("Time to UpdateSmartFilledMatchingNames", CLog::kInfo, true, "timing");
    ++mMatchingNamesUpdates;
    const auto open = [](const SmartFilledController& category) {
        return category.IsAvailable() && category.IsPanelShown();
    };
    if (!open(mCharacteristicsController) && !open(mVariationsController) && !open(mArtistsController) &&
        !open(mTypesController) && !open(mPacksController) && !open(mDesignersController))
        return;
    const std::string& search = mModel.Settings().searchText;
    const FilterClauses clauses = BuildFilterClauses(search);
    SqlStatement joins(PresetSql::PresetListJoins, {mInstrumentId});
    joins += clauses.joins;
    const SqlStatement searchColumn = PresetBrowserModel::BuildSearchRankColumn(search);
    const auto update = [&](SmartFilledController& category, const SqlStatement& where, const char* alias) {
        std::set<std::string> names;
        mModel.GetDatabase().execute(category.BuildMatchingNamesQuery(joins, where, alias, searchColumn, clauses.with),
                                     CollectName, &names);
        category.SetMatchingNames(std::move(names));
    };
    // Each category leaves out its own condition (artists also the
    // designers'); the characteristics take the result list's condition.
    struct Pass {
        const char* log;
        SmartFilledController& category;
        std::vector<Category> conditions;
        const char* alias;
    };
    const Pass passes[] = {
        {"Update Variations.", mVariationsController,
         {kPacks, kTypes, kCharacteristics, kInstruments, kDesigners, kArtists, kSearch}, "v"},
        {"Update Types & Subtypes.", mTypesController,
         {kPacks, kCharacteristics, kInstruments, kVariations, kDesigners, kArtists, kSearch}, "t"},
        {"Update Packs.", mPacksController,
         {kTypes, kCharacteristics, kInstruments, kVariations, kDesigners, kArtists, kSearch}, "p"},
        {"Update Designers.", mDesignersController,
         {kPacks, kTypes, kCharacteristics, kInstruments, kVariations, kArtists, kSearch}, "sd"},
        {"Update Artists.", mArtistsController,
         {kPacks, kTypes, kCharacteristics, kInstruments, kVariations, kSearch}, "a"},
    };
    if (open(mCharacteristicsController)) {
        OLOG("timing", CLog::kInfo, "Update Characteristics.");
        update(mCharacteristicsController, mCurrentFilterCondition, "c");
    }
    for (const Pass& pass : passes) {
        if (!open(pass.category))
            continue;
        OLOG("timing", CLog::kInfo, pass.log);
        const SqlStatement where = WithConditions(clauses.where, clauses, pass.conditions);
        // The subtypes follow the types' list, under the same conditions.
        if (&pass.category == &mTypesController && mSubtypesController.IsAvailable())
            update(mSubtypesController, where, "st");
        update(pass.category, where, pass.alias);
    }
    if (IOutputHWManager* hardware = HardwareOutput())
        hardware->NotifyFiltersChanged();
}

} // namespace Ondrel::JuceOndrelLib
