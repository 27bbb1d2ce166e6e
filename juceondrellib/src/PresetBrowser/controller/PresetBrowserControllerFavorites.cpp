// Favourite (liked) presets, the browser's filter views and screen-reader
// texts, and the controller's small answers about saving and selection.
#include "PresetBrowserController.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/component/ClickComponent.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "PresetBrowser/database/connection/DatabaseError.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "IPresetBrowserPage.h"
#include "PresetBrowser/filters/TagsController.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

// View numbers given to SetBrowsingMode. The favourites one is also compared with the stored scope
// in SetFavorite.
constexpr int kFavoritesView = 1;
constexpr int kTagView = 2;

// For these instruments SetCurrentPresetFavorite may apply the like to the preset in the first
// slot instead of the outer one.
bool IsHostOrMultiInstrument(int32_t id)
{
    return id == 1 || id == 50 || id == PresetData::kPolyvaneInstrumentId;
}

} // namespace

// Carries a like through in a fixed order: preset file, database, result rows in memory, browser
// page, then the plugin's current preset and toolbar. It returns false for an empty key or a file
// that cannot be read or written, before any of the later steps. A database failure throws
// instead, since the file has already changed by then.
bool PresetBrowserController::SetFavorite(const std::string& key, bool liked, bool notify, int row,
                                          bool updateDatabase)
{
    CTiming timing("SetFavorite", CLog::kDebug, true, "timing");
    if (key.empty())
        return false;
    const std::string path = GetPresetFilePathByKey(key);
    PresetData record;
    if (!PresetData::ReadPresetFile(path, record, kCheckFileSystem | kUpgrade)) {
        OLOG("preset", CLog::kError, "[PresetBrowserController::SetFavorite] Cannot read preset " + path);
        return false;
    }
    // A reference into the record, so setting the flag here also changes what WritePresetFile
    // saves below.
    PresetDataId& identity = record.id;
    identity.favorite = liked;
    if (mPresetManager != nullptr)
        mPresetManager->AddStatisticsEvent("Preset", liked ? "Liked" : "Unliked",
                                           MakePresetDescriptionJson(identity, false), 1);
    bool written = false;
    // A factory preset passes only its identity to a separate writer, while a user preset has its
    // whole record written back. An exception from either is turned into the same false result as
    // an ordinary failure.
    try {
        written = identity.isFactory ? PresetData::WriteFactoryModified(path, identity)
                                     : PresetData::WritePresetFile(path, record);
    } catch (const std::exception&) {
        written = false; // the side file's writer throws
    }
    if (!written) {
        OLOG("preset", CLog::kError, "[PresetBrowserController::SetFavorite] Cannot write preset " + path);
        return false;
    }
    // The file already holds the flag: a row that could not follow is the
    // caller's to know.
    if (updateDatabase)
        if (const int code = mModel.SetFavorites({key}, liked); code != 0)
            throw DatabaseError("SetFavorite could not update preset " + key, code);

    // The rows are changed in place, so the list shows the new flag without another query.
    std::vector<PresetResultRow>& rows = mModel.ResultRows();
    // A row in range is flagged without comparing its key, so the caller must pass the row that
    // belongs to this key. Any other value, such as -1, or 3 with three rows, falls back to a
    // search by key.
    if (row >= 0 && row < static_cast<int>(rows.size())) {
        rows[static_cast<size_t>(row)].identity.favorite = liked;
    } else {
        // The key must be a decimal number here, because std::stoi throws on other text.
        const int wanted = std::stoi(key);
        for (PresetResultRow& resultRow : rows)
            if (resultRow.key == wanted) {
                resultRow.identity.favorite = liked;
                break;
            }
    }
    if (mBrowserPage != nullptr)
        mBrowserPage->SetPresetLiked(identity, identity.type, identity.subtype, liked);
    // The caller sets notify when the changed preset is the one the plugin has loaded. Otherwise
    // the manager's copy, the toolbar and the hardware are left alone.
    if (notify && mPresetManager != nullptr) {
        mPresetManager->SetCurrentPresetFavorite(liked);
        if (mToolbar != nullptr)
            mToolbar->SetFavoriteToggle(liked);
        // The toolbar's manager's browser is this controller: one refresh.
        SendCurrentPresetToHardware(false);
    }
    Announce(identity.name + " : " + (liked ? "Liked" : "Unliked"));
    // The list is filtered again only where a like can change its order or its members: favourites
    // first, or the favourites view. It comes last because it may replace the rows edited above.
    // Without a database update the query would not see the new flag.
    if (updateDatabase && (mModel.Settings().favoritesFirst || mModel.Settings().scope == kFavoritesView))
        filterPresetList(true, true);
    return true;
}

void PresetBrowserController::SetCurrentPresetFavorite(bool liked)
{
    if (mPresetManager == nullptr)
        return;
    const PresetData& current = mPresetManager->GetCurrentPreset();
    // A copy, so that the slot's identity can take its place without altering the manager's
    // preset.
    PresetDataId identity = current.id;
    // The like goes to the first slot only when mode is 0 and there is a slot. With an empty slot
    // list the outer preset is used.
    if (IsHostOrMultiInstrument(identity.instrumentId) && identity.mode == 0 && !current.slots.empty())
        identity = current.slots.front();
    const std::string path = GetEntryFilePath(identity);
    if (path.empty())
        return;
    // The row is not known here, so -1 makes SetFavorite search by key.
    SetFavorite(mModel.GetPresetKeyFromPath(path), liked, true, -1, true);
}

// Flips the like of the browser's current preset and returns the new state. False also comes back
// when there is no current preset path, in which case nothing is changed.
bool PresetBrowserController::ToggleCurrentPresetFavorite()
{
    const int pending = mModel.GetPendingRow();
    const std::vector<PresetResultRow>& rows = mModel.ResultRows();
    // A pending row becomes the current preset first, so the like lands on it. The range check
    // covers a row number that no longer fits the result list, and the pending mark is cleared in
    // either case.
    if (pending >= 0 && pending < static_cast<int>(rows.size()))
        mModel.SetCurrentPreset(rows[static_cast<size_t>(pending)].identity,
                                rows[static_cast<size_t>(pending)].filePath, pending);
    mModel.SetPendingRow(-1);
    const std::string path = mModel.GetCurrentPresetPath();
    if (path.empty())
        return false;
    const PresetDataId identity = GetPresetIdentityByPath(path);
    const std::string key = mModel.GetPresetKeyFromPath(path);
    bool isPluginsCurrent = false;
    if (mPresetManager != nullptr) {
        const PresetDataId& current = mPresetManager->GetCurrentPreset().id;
        // The browser's current preset need not be the one the plugin has loaded. The two are
        // compared by the file paths built from their identities, and only a match lets
        // SetFavorite update the toolbar and hardware.
        isPluginsCurrent = PresetFolders::BuildPresetFilePath(current, "", current.isFactory) ==
                           PresetFolders::BuildPresetFilePath(mModel.GetCurrentPreset(), "",
                                                              mModel.GetCurrentPreset().isFactory);
    }
    const bool liked = !identity.favorite;
    SetFavorite(key, liked, isPluginsCurrent, mModel.GetCurrentRow(), true);
    return liked;
}

// Does nothing for effects. The view, the tag name and the list selection are all set before the
// final filtering, so that the query sees the finished state.
void PresetBrowserController::ShowLikedPresets()
{
    if (mIsEffect)
        return;
    if (mToolbar != nullptr)
        mToolbar->ClickLibraryButton();
    SetBrowsingMode(kFavoritesView, true);
    if (mBrowserPage != nullptr && mBrowserPage->HasTagsList()) {
        DeclarativeUI::ClickComponent(mBrowserPage->FindComponent("Liked Sounds Button"));
        mTagsController->SetCurrentTagName(std::string(kLikedTag));
        mBrowserPage->SetTagsListSelectedIndex(-1);
    }
    filterPresetList(true, true);
}

// Follows the same steps as ShowLikedPresets, but selects a row of the tags list. The index is
// passed on unchecked.
void PresetBrowserController::ShowTag(int index)
{
    if (mIsEffect)
        return;
    if (mToolbar != nullptr)
        mToolbar->ClickLibraryButton();
    SetBrowsingMode(kTagView, true);
    if (mBrowserPage != nullptr && mBrowserPage->HasTagsList())
        mBrowserPage->SetTagsListSelectedIndex(index);
    filterPresetList(true, true);
}

void PresetBrowserController::RefreshFilterViews()
{
    // The casts give the braced list a single pointer type, which the loop needs to deduce it.
    // Each category is set to the state it already has, so none is switched on or off: the call is
    // made for the refresh that comes with it.
    for (SmartFilledController* category :
         {static_cast<SmartFilledController*>(&mCharacteristicsController),
          static_cast<SmartFilledController*>(&mTypesController), static_cast<SmartFilledController*>(&mSubtypesController),
          static_cast<SmartFilledController*>(&mVariationsController),
          static_cast<SmartFilledController*>(&mDesignersController), static_cast<SmartFilledController*>(&mPacksController),
          &mArtistsController, static_cast<SmartFilledController*>(&mBankListController)})
        category->SetEnabled(category->IsEnabled());
}

// Speaks the category prefix only when it differs from the last one. Moving from one item to the
// next in the same category therefore announces just the item.
void PresetBrowserController::AnnounceBrowsingState(const BrowsingAnnouncement& announcement)
{
    std::string prefix = "Browsing " + announcement.category + ", ";
    // For these node kinds the result count is part of the prefix, so a changed count makes the
    // whole prefix be spoken again.
    if (mCurrentNode != nullptr && (mCurrentNode->kind == 5 || mCurrentNode->kind == 7 || mCurrentNode->kind == 8))
        prefix += std::to_string(mModel.ResultRows().size()) + "presets, ";
    std::string text;
    if (prefix != mLastAnnouncedPrefix) {
        mLastAnnouncedPrefix = prefix;
        text = prefix;
    }
    Announce(text + announcement.item);
}

// Sound design mode allows overwriting before the preset is looked at. Outside it, a factory
// preset is refused unless its playlistPreset is non-zero, and without a manager the answer is no.
bool PresetBrowserController::CanOverwriteCurrentPreset()
{
    if (mPresetManager == nullptr)
        return false;
    if (mPresetManager->IsSoundDesignMode())
        return true;
    const PresetDataId& current = mPresetManager->GetCurrentPreset().id;
    return !current.isFactory || current.playlistPreset != 0;
}

// No page and no selected rows both count as single, so false means at least two rows are
// selected.
bool PresetBrowserController::IsSingleSelection() const
{
    return mBrowserPage == nullptr || mBrowserPage->GetSelectedRowCount() <= 1;
}

} // namespace Ondrel::JuceOndrelLib
