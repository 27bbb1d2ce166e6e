// Choosing and loading presets from the browser: a result row or a file path
// becomes one request to the preset manager; the row of the loaded preset
// becomes current when the manager reports the load; the encoder and keys move
// a pending row through the results; the browsing mode switches the scope.
#include "PresetBrowserController.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "IPresetBrowserPage.h"
#include "PresetLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace {

// ApplyEncoderMovement takes a whole step off the remainder here. At 0.55 that leaves -0.45, still
// 0.1 short of a step back. A threshold of 0.5 would leave -0.5, and the next call would step back
// even without a movement.
constexpr float kStepThreshold = 0.55f;
// Bit that LoadPresetFromPath strips from its caller's read options: 3 reaches the manager as 1,
// and 2 as 0.
constexpr unsigned kUpgradeReadOption = 2;

} // namespace

// Unpacks a movement sent as one integer: the low 32 bits are the signed whole steps, the high 32
// bits the bit pattern of a float fraction. 0x3F000000FFFFFFFF gives steps -1 and fraction 0.5.
PresetBrowserController::EncoderMovement PresetBrowserController::EncoderMovement::FromPacked(uint64_t packed)
{
    EncoderMovement movement;
    movement.steps = static_cast<int32_t>(static_cast<uint32_t>(packed & 0xFFFFFFFFu));
    const auto bits = static_cast<uint32_t>(packed >> 32);
    std::memcpy(&movement.fraction, &bits, sizeof(movement.fraction));
    // A NaN added to mEncoderRemainder would stay there and fail both threshold comparisons, so no
    // later fraction would count until something set the remainder back to zero.
    if (!std::isfinite(movement.fraction))
        movement.fraction = 0.0f; // hostile bits make no movement
    return movement;
}

// Makes the row current in the model, then asks the manager to load it as part 0. True means that
// the request was handed over; whether the load succeeds is not reported here, and
// NotifyPresetLoaded sets the current row again from what the manager then holds. A row outside
// the list or without a file path changes nothing.
bool PresetBrowserController::LoadResultRow(int row)
{
    std::vector<PresetResultRow>& rows = mModel.ResultRows();
    if (row < 0 || static_cast<size_t>(row) >= rows.size() || rows[static_cast<size_t>(row)].filePath.empty())
        return false;
    const PresetResultRow& chosen = rows[static_cast<size_t>(row)];
    // Must come before the request, which reads its path back from the model. The row stays
    // current even when there is no manager and the method returns false.
    mModel.SetCurrentPreset(chosen.identity, chosen.filePath, row);
    if (mPresetManager == nullptr)
        return false;
    mPresetManager->BeginPresetUndoRecord(0);
    PresetLoader::PresetToLoadInfo request;
    request.path = mModel.GetCurrentPresetPath();
    request.partIndex = 0;
    request.targetInstrumentId = mInstrumentId;
    request.readFlags = 1;
    request.notifyListeners = false;
    request.asynchronous = 1;
    // A whole preset replaces whatever the playlist had loaded.
    if (mPlaylistController != nullptr)
        mPlaylistController->LoadEntry(-1, false);
    ReservedHook96(request.path);
    mPresetManager->LoadPresetFromInfo(request);
    if (mPlaylistController != nullptr)
        mPlaylistController->LoadEntry(-1, false);
    return true;
}

// Loads a file that need not be in the result list. Unlike LoadResultRow it leaves the model's
// current preset alone, begins no undo record and returns the manager's own answer. An empty path
// is refused for part 0 only; for another part it goes to the manager as it is.
bool PresetBrowserController::LoadPresetFromPath(int asynchronous, int part, const std::string& path,
                                                 int readOptions)
{
    if (part == 0 && path.empty())
        return false;
    CTiming timing("LoadPresetFromPath", CLog::kInfo, true, "timing");
    if (mPresetManager != nullptr && mPresetManager->IsInfoPanelEditing()) {
        OLOG("preset", CLog::kWarning, "Do not load the preset when we changed its info through the info panel");
        return false;
    }
    std::string resolved = path;
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be checked counts as missing and
    // is resolved through the model like one whose file is gone.
    if (!path.empty() && !std::filesystem::exists(path, error))
        resolved = mModel.ResolveStoredPresetPath(path);
    if (mPresetManager == nullptr)
        return false;
    PresetLoader::PresetToLoadInfo request;
    request.path = resolved;
    request.partIndex = part;
    request.targetInstrumentId = mInstrumentId;
    request.readFlags = static_cast<unsigned>(readOptions) & ~kUpgradeReadOption;
    request.notifyListeners = false;
    request.asynchronous = asynchronous;
    if (part == 0 && mPlaylistController != nullptr)
        mPlaylistController->LoadEntry(-1, false);
    ReservedHook96(request.path);
    if (!mPresetManager->LoadPresetFromInfo(request)) {
        OLOG("preset", CLog::kError, "The preset could not be loaded: \"", request.path, "\"");
        return false;
    }
    return true;
}

// Brings the browser in line with what the manager now plays. Only part 0 can change the current
// row; a load into another part just refreshes the displays. The path is settled first, because
// the rows and the named presets below are both searched by exact string comparison.
void PresetBrowserController::NotifyPresetLoaded(int part)
{
    CTiming timing("NotifyPresetLoaded", CLog::kInfo, true, "timing");
    if (part == 0 && mPresetManager != nullptr) {
        std::error_code error;
        const std::string& managerPath = mPresetManager->GetCurrentPresetPath();
        // The canonical form removes differences in spelling that would make the comparison with a
        // row's path fail. On an error the result is empty, so the manager's own path is put back
        // below.
        std::string path = managerPath.empty() ? std::string()
                                               : std::filesystem::weakly_canonical(managerPath, error).string();
        if (error)
            path = managerPath;
        // A load under way as another instance moved the preset: it plays where the move took it.
        if (const std::string moved = followPlayingPreset(); !moved.empty())
            path = moved;
        // One that ends on a file no row holds any more: another instance moved its row since, and
        // the list, read before, is read again.
        else if (mModel.GetPresetKeyFromPath(path).empty() && followCurrentPresetMovedElsewhere()) {
            path = NormalizePresetPath(GetPresetFilePath(mPresetManager->GetCurrentPreset().id), true);
            filterPresetList(true, false);
        }
        // A preset that belongs to a playlist gets no row and no named index, even if a row has
        // the same path.
        if (mPresetManager->GetCurrentPreset().id.playlistPreset != 0) {
            ClearCurrentPreset();
            mModel.NamedPresetIndex() = -1;
        } else {
            const std::vector<PresetResultRow>& rows = mModel.ResultRows();
            const auto found = std::find_if(rows.begin(), rows.end(),
                                            [&path](const PresetResultRow& row) { return row.filePath == path; });
            if (found != rows.end())
                mModel.SetCurrentPreset(found->identity, found->filePath, static_cast<int>(found - rows.begin()));
            else
                ClearCurrentPreset();
            // The named presets are searched apart from the rows, so a preset that the present
            // filters hide can still have its named index; -1 stands for none.
            const auto& named = mModel.NamedPresetPaths();
            const auto entry = std::find_if(named.begin(), named.end(),
                                            [&path](const auto& pair) { return pair.second == path; });
            mModel.NamedPresetIndex() = entry != named.end() ? static_cast<int>(entry - named.begin()) : -1;
        }
    }
    if (mBrowserPage != nullptr)
        mBrowserPage->RefreshResultList(true);
    if (mToolbar != nullptr)
        mToolbar->RefreshPresetDisplay();
    FollowPlayingPresetOnView();
}

// Adds the fraction to what earlier calls left and turns it into at most one extra step per call.
// Two movements of 0.3 give 0 steps, then 1, and leave a remainder of -0.4. Each call consumes its
// fraction, so the same movement must not be passed through here twice.
int PresetBrowserController::ApplyEncoderMovement(EncoderMovement movement)
{
    int steps = movement.steps;
    mEncoderRemainder += movement.fraction;
    if (mEncoderRemainder >= kStepThreshold) {
        ++steps;
        mEncoderRemainder -= 1.0f;
    } else if (mEncoderRemainder <= -kStepThreshold) {
        --steps;
        mEncoderRemainder += 1.0f;
    }
    return steps;
}

bool PresetBrowserController::IsPlaylistActive() const
{
    return mPlaylistController != nullptr && mPlaylistController->IsPlaylistMode();
}

// Moves the pending row without loading it; LoadSelectedPreset does that. An empty movement
// settles on the row already pending or current, which is how other methods make sure that a row
// is selected.
PresetDataId PresetBrowserController::MovePresetSelection(EncoderMovement movement)
{
    if (IsPlaylistActive()) {
        // One entry whatever the count.
        if (movement.steps == 0)
            mPlaylistController->SelectFirstPreset();
        else
            StepPlaylistEntry(movement.steps > 0 ? 1 : -1);
        return GetSelectedPresetId();
    }
    const int steps = ApplyEncoderMovement(movement);
    const std::vector<PresetResultRow>& rows = mModel.ResultRows();
    if (rows.empty())
        return PresetDataId();
    // Successive turns go on from the pending row. Without one the walk starts at the current
    // preset's row, or at row 0 when the list does not hold that preset.
    int start = mModel.GetPendingRow();
    if (start < 0) {
        start = mModel.FindResultRow(mModel.GetCurrentPreset(), mModel.GetCurrentRow());
        if (start < 0)
            start = 0;
    }
    const auto count = static_cast<int64_t>(rows.size());
    const int before = mModel.GetPendingRow();
    PresetDataId selected;
    // Rows with instrument id 0 are passed over by taking the same stride again, at most once per
    // row, so a list of nothing but such rows ends back at the start. With zero steps the first
    // try is kept whatever its id.
    for (int64_t k = 1; k <= count; ++k) {
        // The remainder of a negative number is negative in C++, hence the added count. In 10
        // rows, 3 steps from row 8 give row 1, and -3 steps from row 1 give -2, then 8.
        const auto index = static_cast<int>(((start + (k * steps) % count) % count + count) % count);
        mModel.SetPendingRow(index);
        selected = rows[static_cast<size_t>(index)].identity;
        if (selected.instrumentId != 0 || steps == 0)
            break;
    }
    if (mBrowserPage != nullptr) {
        mBrowserPage->RefreshHardwareHighlight();
        mBrowserPage->SelectResultRow(mModel.GetPendingRow(), false);
        mBrowserPage->ShowPendingRow(mModel.GetPendingRow(), mEncoderRemainder);
        if (mPresetManager != nullptr)
            mPresetManager->SetReservedVstParam11(1.0f);
        if (mToolbar != nullptr)
            mToolbar->RefreshPresetDisplay();
    }
    // Going from no pending row to the current one counts as a change too.
    if (mModel.GetPendingRow() != before)
        ReservedHook100();
    return selected;
}

// Loads the pending row, or the current row again when none is pending. In playlist mode it loads
// the current entry instead, unless that is a song.
void PresetBrowserController::LoadSelectedPreset()
{
    if (IsPlaylistActive()) {
        const int index = mPlaylistController->GetCurrentEntryIndex();
        const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
        if (index >= 0 && static_cast<size_t>(index) < items.size() && !items[static_cast<size_t>(index)].isSong)
            mPlaylistController->LoadEntry(index, false);
        return;
    }
    try {
        const int pending = mModel.GetPendingRow();
        if (pending < 0) {
            if (mModel.GetCurrentRow() != -1)
                LoadResultRow(mModel.GetCurrentRow());
        } else if (static_cast<size_t>(pending) < mModel.ResultRows().size()) {
            // The pending mark is cleared before the load, so it is gone even if the load throws.
            // A pending row beyond the end, left from a longer list, is dropped in the last branch
            // and nothing loads.
            const PresetResultRow& row = mModel.ResultRows()[static_cast<size_t>(pending)];
            mModel.SetCurrentPreset(row.identity, row.filePath, pending);
            mModel.SetPendingRow(-1);
            LoadResultRow(pending);
        } else {
            mModel.SetPendingRow(-1);
        }
        if (!mSuppressPageRefresh && mBrowserPage != nullptr)
            mBrowserPage->RefreshHardwareView();
    } catch (const std::exception& error) {
        // An exception stops here; the manager's loading state is ended by hand, since the load
        // that would have ended it broke off.
        OLOG("preset", CLog::kError, "Error during preset loading ! ", error.what());
        if (mPresetManager != nullptr)
            mPresetManager->SetPresetLoading(false, 0);
    } catch (...) {
        OLOG("preset", CLog::kError, "Error during preset loading !");
        if (mPresetManager != nullptr)
            mPresetManager->SetPresetLoading(false, 0);
    }
}

// Dropping the remainder first makes the step depend on this movement alone, not on an earlier
// turn of the encoder.
void PresetBrowserController::MoveAndLoadPreset(EncoderMovement movement)
{
    mEncoderRemainder = 0.0f;
    MovePresetSelection(movement);
    LoadSelectedPreset();
}

// Looks up the row as MovePresetSelection does, pending before current before row 0, but leaves
// the pending row as it is. An empty list gives an empty identity.
PresetDataId PresetBrowserController::GetSelectedPresetId()
{
    if (IsPlaylistActive()) {
        const int index = mPlaylistController->GetCurrentEntryIndex();
        const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
        PresetDataId identity;
        if (index > 0 && static_cast<size_t>(index) < items.size()) {
            const PlaylistPresetEntry& entry = items[static_cast<size_t>(index)].entry;
            identity.name = entry.name;
            identity.instrumentId = entry.instrumentId;
        }
        return identity;
    }
    const std::vector<PresetResultRow>& rows = mModel.ResultRows();
    int index = mModel.GetPendingRow();
    if (index < 0) {
        index = mModel.FindResultRow(mModel.GetCurrentPreset(), mModel.GetCurrentRow());
        if (index < 0)
            index = 0;
    }
    if (static_cast<size_t>(index) >= rows.size())
        return PresetDataId();
    return rows[static_cast<size_t>(index)].identity;
}

void PresetBrowserController::EnsurePresetSelection()
{
    if (IsPlaylistActive()) {
        mPlaylistController->SelectFirstPreset();
        return;
    }
    // Row 0 is made pending so that the empty movement has a row to settle on and show; a list
    // that already has a current row is left alone.
    if (mModel.GetCurrentRow() == -1) {
        if (!mModel.ResultRows().empty())
            mModel.SetPendingRow(0);
        MovePresetSelection({});
    }
}

void PresetBrowserController::SelectFirstResult()
{
    if (mModel.ResultRows().empty())
        return;
    // Keeps LoadSelectedPreset from refreshing the page's hardware view during this load.
    mSuppressPageRefresh = true;
    mModel.SetPendingRow(0);
    LoadSelectedPreset();
    mSuppressPageRefresh = false;
}

// With all false the bank selection stays and the list is not read again, so the caller has to
// filter it, as SetBrowsingMode does.
void PresetBrowserController::ClearAllFilters(bool all)
{
    // Read before the filters go, because selecting the single current row further down replaces a
    // selection of several rows.
    const bool multiSelection = mBrowserPage != nullptr && mBrowserPage->GetSelectedRowCount() >= 2;
    mModel.Settings().searchText.clear();
    for (SmartFilledController* category : FilterCategories())
        category->SetSelectedNames({}, false);
    if (all)
        mBankListController.SetSelectedNames({}, false);
    if (mBrowserPage != nullptr)
        mBrowserPage->ResetSearchAndFilters();
    if (all)
        filterPresetList(true, true);
    if (mBrowserPage != nullptr) {
        mBrowserPage->SelectResultRow(mModel.GetCurrentRow(), GetRowSelectionFlag());
        if (multiSelection)
            mBrowserPage->OnSelectionChanged();
    }
}

// Does nothing when the mode is already set. Mode 3 keeps the filters, and so does going from 3
// back to 0. Any other mode but 0 clears them except the banks, whatever clearFilters says. Going
// from 1 or 2 to 0 with clearFilters set clears the banks as well.
void PresetBrowserController::SetBrowsingMode(int mode, bool clearFilters)
{
    const int previous = mModel.Settings().scope;
    if (mode == previous)
        return;
    mModel.Settings().scope = mode;
    if (mode == 3) {
        filterPresetList(true, true);
    } else if (mode != 0) {
        ClearAllFilters(false);
        filterPresetList(true, true);
    } else if (previous != 3 && clearFilters) {
        ClearAllFilters(true);
    } else {
        filterPresetList(true, true);
    }
    IOutputHWManager* hardware = HardwareOutput();
    // The hardware hears of the liked mode only when it begins or ends: 1 to 0 sends false, 2 to 0
    // sends nothing.
    if (hardware != nullptr && (previous == 1 || mode == 1))
        hardware->SetLikedMode(mode == 1);
    if (mCurrentNode != nullptr) {
        // The new mode may no longer offer the node's selected item. If it does, the node's view
        // is clicked again; if not, the selection moves one step back.
        const bool valid = mCurrentNode->itemsFromCategory
                               ? mCurrentNode->category != nullptr &&
                                     mCurrentNode->category->AcceptsName(
                                         mCurrentNode->GetItemName(mCurrentNode->selectedIndex))
                               : mCurrentNode->ChildAt(mCurrentNode->selectedIndex) != nullptr;
        if (valid)
            ClickNodeView(*mCurrentNode);
        else
            MoveInBrowseNode(-1, 2, true);
    }
    SendBrowsingDisplayToHardware(GetBrowsingDisplay());
    SelectPresetByPath(mModel.GetCurrentPresetPath());
}

PresetDataId PresetBrowserController::GetCurrentPresetId() const
{
    return mPresetManager != nullptr ? mPresetManager->GetCurrentPreset().id : PresetDataId();
}

bool PresetBrowserController::SelectPlaylistPresetByProgram(int program)
{
    if (mPlaylistController == nullptr || mPlaylistController->GetItems().empty())
        return false;
    return mPlaylistController->SelectPresetByProgram(program);
}

// An index outside the names returns false before anything changes. Otherwise the playlist is set
// first and its song index then becomes -1, which is no song.
bool PresetBrowserController::SelectPlaylistByIndex(int index)
{
    if (mPlaylistController == nullptr)
        return false;
    const std::vector<std::string> playlists = mPlaylistController->GetPlaylistNames();
    if (index < 0 || static_cast<size_t>(index) >= playlists.size())
        return false;
    mPlaylistController->SetPlaylist(playlists[static_cast<size_t>(index)]);
    mPlaylistController->SetCurrentSongIndex(-1);
    return true;
}

bool PresetBrowserController::SelectSongByIndex(int index)
{
    if (mPlaylistController == nullptr || index < 0 || index >= mPlaylistController->GetSongCount())
        return false;
    mPlaylistController->SetCurrentSongIndex(index);
    return true;
}

std::string PresetBrowserController::GetInstrumentDisplayName(const PresetDataId& identity) const
{
    return GetInstrumentDisplayName(identity.instrumentId);
}

std::string PresetBrowserController::GetInstrumentDisplayName(int instrument) const
{
    // Cast to unsigned, -1 would become 4294967295 and be looked up as an id.
    if (instrument < 0)
        return {};
    return InstrumentCatalogue::GetDisplayName(static_cast<uint32_t>(instrument));
}

// Gives the path in the same canonical form that NotifyPresetLoaded compares with the rows. The
// file need not exist; if the form cannot be worked out, the path as built is returned.
std::string PresetBrowserController::GetPresetFilePath(const PresetDataId& identity)
{
    const std::filesystem::path instrumentFolder =
        std::filesystem::path(GetPresetFolder()) / PresetFolders::InstrumentFolder(identity.instrumentId);
    const std::string path = PresetFolders::BuildPresetFilePath(identity, instrumentFolder.string(), identity.isFactory);
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

void PresetBrowserController::OnPresetLoadResult(int code)
{
    if (mToolbar != nullptr)
        mToolbar->ShowPresetLoadStatus(code);
}

bool PresetBrowserController::IsToolbarPopupShowing() const
{
    return mToolbar != nullptr && mToolbar->IsPopupShowing();
}

// Null without a manager, and possibly with one, so callers test the result before use.
IOutputHWManager* PresetBrowserController::HardwareOutput() const
{
    return mPresetManager != nullptr ? mPresetManager->GetOutputHWManager() : nullptr;
}

void PresetBrowserController::Announce(const std::string& text)
{
    if (mAnnouncer)
        mAnnouncer(text);
}

} // namespace Ondrel::JuceOndrelLib
