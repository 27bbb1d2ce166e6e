/*
 * Holds the open playlist as a flat list of rows, where a song's header is followed by its
 * presets, and keeps two positions in it: mSelectedIndex, which navigation moves, and
 * mCurrentIndex, the loaded entry. SetPlaylist looks up the playlist and has the rows rebuilt from
 * the database; the selection methods then work on these rows alone. LoadEntry brings the two
 * positions together and tells the views, the hardware and the preset manager, while mBusy keeps
 * loads from nesting. Menu updates are posted. Further methods turn imported projects into
 * playlists and clear away what deletions and renames left behind.
 */
#include "PlaylistController.h"

#include "PresetBrowser/controller/PresetRemoval.h"

#include "log/CLog.h"
#include "files/FilePresence.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Json/PlaylistFile.h"
#include "Json/StoredPath.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "IPlaylistsMenu.h"
#include "PlaylistRowReaders.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/connection/RowText.h"

#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// The own instrument's number as text, the form in which the model calls and the queries here take
// it.
const std::string kInstrumentKey = std::to_string(InstrumentCatalogue::kOwnInstrumentId);

// Walking from `from` by `step`: the first entry of the nearest song other
// than `song` that has entries (songs without entries are passed over); -1
// for none.
// The target of a song step from `from` in direction `step`, passing over
// entries and headers of the song named `song`: the header of the first other
// song, or with `toFirstPreset` the first preset of the first other song with
// presets; -1 when there is none.
int SongStepTarget(const std::vector<PlaylistItem>& items, int from, int step, const std::string& song,
                   bool toFirstPreset)
{
    // Take the rows A, a1, a2, B, C, c1 with song B empty, starting at row 2 in song A with step
    // 1. For a header the answer is row 3 (B). With `toFirstPreset` B is passed over, because row
    // 4 is another header, and the answer is row 5 (c1).
    for (int at = from; at >= 0 && at < static_cast<int>(items.size()); at += step) {
        const PlaylistItem& item = items[static_cast<size_t>(at)];
        // Songs are told apart by name, so neighbouring songs of the same name are stepped over as
        // one.
        if (!item.isSong || item.songName == song)
            continue;
        if (!toFirstPreset)
            return at;
        const size_t first = static_cast<size_t>(at) + 1;
        if (first < items.size() && !items[first].isSong)
            return static_cast<int>(first);
    }
    return -1;
}

} // namespace

PlaylistController::PlaylistController(IPresetManager* presetManager, PresetBrowserController* browser,
                                       bool localCopies)
    : mPresetManager(presetManager), mBrowser(browser), mLocalCopies(localCopies)
{
    if (browser == nullptr)
        throw std::runtime_error("Creating a PlaylistController without a PresetBrowserController is not allowed !");
    LoadPlaylistList();
}

PlaylistController::~PlaylistController()
{
    // Its poll reaches this controller on the message thread: it ends, and a poll under way returns.
    if (mImportTimer != nullptr)
        mImportTimer->stopTimerAndWait();
    // The task uses this controller's browser until it returns: it is asked
    // to stop first, so that closing waits for one step of it at most.
    CancelImport();
    // Without an import there is no task to wait for, and waiting on an invalid one is not
    // allowed.
    if (mImportTask.valid())
        mImportTask.wait();
}

std::string PlaylistController::InstrumentKey()
{
    return kInstrumentKey;
}

std::string PlaylistController::InstrumentName()
{
    return InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true);
}

bool PlaylistController::PlaylistExists(const std::string& name) const
{
    // The model's key lookup doubles as the test: an empty key means there is no such playlist for
    // this instrument.
    return mBrowser != nullptr && !mBrowser->GetModel().GetPlaylistKey(name, kInstrumentKey).empty();
}

std::vector<std::string> PlaylistController::GetPlaylistNames() const
{
    return mBrowser != nullptr ? mBrowser->GetModel().GetPlaylistNames(kInstrumentKey) : std::vector<std::string>();
}

void PlaylistController::SetPlaylist(const std::string& name)
{
    // Recorded before the early return, so choosing the open playlist again counts too.
    if (mPresetManager != nullptr)
        mPresetManager->AddStatisticsEvent("Playlist", "Set", nlohmann::json(name), 1);
    // Outside playlist mode the same name goes on, so that the playlists view is opened again
    // below.
    if (mPlaylistMode && name == mCurrentPlaylist)
        return;
    // The loaded index and the rows belong to the former playlist and go together. The uuid stays,
    // so that the entry can be looked for in the new rows.
    if (name != mCurrentPlaylist) {
        mCurrentPlaylist = name;
        mCurrentPlaylistKey.clear();
        mCurrentIndex = -1;
        mItems.clear();
        mSongs.clear();
    }
    // An empty key is looked up again even for an unchanged name, so a playlist that had no row at
    // the last call can be found now.
    if (mCurrentPlaylistKey.empty() && !mCurrentPlaylist.empty() && mBrowser != nullptr)
        mCurrentPlaylistKey = mBrowser->GetModel().GetPlaylistKey(mCurrentPlaylist, kInstrumentKey);
    // During a load the rows stay as they are: LoadEntry holds a reference into mItems, which a
    // rebuild would leave dangling.
    if (!mCurrentPlaylist.empty() && !mBusy) {
        BuildItems();
        for (IView* view : mViews)
            view->Refresh();
        // Finds the entry's new row without loading its preset again; if this playlist does not
        // hold it, no entry is marked as loaded.
        if (!mCurrentUuid.empty())
            SelectPresetByUuid(mCurrentUuid);
    }
    // The state is read when the work runs, not now.
    Post([](PlaylistController& self) {
        if (self.mMenu == nullptr)
            return;
        if (!self.mCurrentPlaylist.empty()) {
            self.mMenu->OpenPlaylistsView();
            // Switched on when the posted work runs, so until then IsPlaylistMode keeps its former
            // answer. Without a menu the mode is not switched on here.
            self.mPlaylistMode = true;
        }
        self.mMenu->RefreshPlaylists(false);
    });
}

// Rows are added to `songs`, which is not emptied here; BuildItems does that first. True means
// that the query ran: a playlist without songs also gives true and adds nothing.
bool PlaylistController::GetSongs(const std::string& playlist, std::vector<PlaylistSong>& songs) const
{
    if (mBrowser == nullptr || playlist.empty())
        return false;
    PlaylistRowReaders::SongRows rows{*this, playlist, songs};
    return mBrowser->GetModel().GetDatabase().execute(
               "SELECT ps.idx, ps.name, ps.key_id FROM Playlist_Songs ps INNER JOIN Playlists_V2 p ON "
               "p.key_id = ps.playlist_key WHERE p.name = ? AND p.instrument_key = ? ORDER BY ps.idx ASC",
               {playlist, SqlValue::Key(kInstrumentKey)}, PlaylistRowReaders::ReadSongRow, &rows) == 0;
}

// The playlist's name and instrument are matched besides the song's key, so a key from another
// playlist gives an empty list.
std::vector<PlaylistPresetEntry> PlaylistController::GetSongPresets(const std::string& playlist, int songKey) const
{
    // Outer joins: an entry whose preset has no type or subtype is still listed.
    return QuerySongPresets(SqlStatement(
        "SELECT pp.idx, pi.name, pi.file_path, t.name, st.name, pi.instrument_key, ps.idx, ps.name, pp.uuid, "
        "pi.instrument_key_part1, pi.instrument_key_part2, pi.instrument_version, pi.instrument_version_part1, "
        "pi.instrument_version_part2 FROM Preset_Id pi "
        "INNER JOIN Playlist_Presets pp ON pp.preset_key = pi.key_id "
        "INNER JOIN Playlists_V2 p ON p.key_id = pp.playlist_key "
        "INNER JOIN Playlist_Songs ps ON ps.key_id = pp.song_key "
        "LEFT OUTER JOIN Types_V2 t ON t.key_id = pi.type_v2 "
        "LEFT OUTER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 "
        "WHERE p.name = ? AND p.instrument_key = ? AND ps.key_id = ? ORDER BY pp.idx",
        {playlist, SqlValue::Key(kInstrumentKey), songKey}));
}

// Any query may be passed, but its rows go to one fixed reader, so it must select the columns in
// the order that GetSongPresets does.
std::vector<PlaylistPresetEntry> PlaylistController::QuerySongPresets(const SqlStatement& query) const
{
    std::vector<PlaylistPresetEntry> entries;
    if (mBrowser == nullptr)
        return entries;
    PlaylistRowReaders::PresetRows rows{mBrowser, entries};
    // The result is not looked at: after a failed query the caller gets the rows read until then,
    // possibly none.
    mBrowser->GetModel().GetDatabase().execute(query, PlaylistRowReaders::ReadPresetRow, &rows);
    return entries;
}

bool PlaylistController::PresetPathExists(const std::string& relativePath) const
{
    if (mBrowser == nullptr || relativePath.empty())
        return false;
    // Normalising first brings a hidden way up to the front: "a/../../b" becomes "../b" and is
    // refused, while "a/../b" becomes "b" and is looked up.
    const fs::path relative = fs::path(relativePath).lexically_normal();
    // Only what lies below the folder: no root, no way up out of it.
    if (relative.has_root_path() || relative.empty() || *relative.begin() == "..")
        return false;
    // A path that cannot be looked at counts as missing instead of throwing.
    std::error_code error;
    return fs::exists(fs::path(mBrowser->GetModel().GetDataRoot()) / relative, error);
}

// A song with two presets followed by an empty one gives four rows: header, preset, preset,
// header. Row numbers used by the views and the selection methods are positions in this list.
void PlaylistController::BuildItems(const std::string& playlist, std::vector<PlaylistSong>& songs,
                                    std::vector<PlaylistItem>& items) const
{
    items.clear();
    songs.clear();
    GetSongs(playlist, songs);
    for (const PlaylistSong& song : songs) {
        PlaylistItem header;
        header.isSong = true;
        header.songName = song.name;
        header.songIdx = song.idx;
        items.push_back(std::move(header));
        for (const PlaylistPresetEntry& entry : song.presets) {
            PlaylistItem item;
            // The song's name and number are repeated on the preset rows, so a row can be read
            // without its header.
            item.songName = song.name;
            item.songIdx = song.idx;
            item.entry = entry;
            items.push_back(std::move(item));
        }
    }
}

int PlaylistController::GetSongCount() const
{
    return static_cast<int>(std::count_if(mItems.begin(), mItems.end(), [](const auto& item) { return item.isSong; }));
}

bool PlaylistController::IsPresetItem(int index) const
{
    // False for -1 and for an index past the end, so callers may pass a stored position unchecked
    // before using it.
    return index >= 0 && static_cast<size_t>(index) < mItems.size() && !mItems[static_cast<size_t>(index)].isSong;
}

int PlaylistController::SongHeaderOf(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mItems.size())
        return -1;
    // Rows follow their header, so the nearest header upwards is the song's; a header's own row
    // gives itself.
    for (int at = index; at >= 0; --at)
        if (mItems[static_cast<size_t>(at)].isSong)
            return at;
    return -1;
}

bool PlaylistController::SelectPresetByUuid(const std::string& uuid)
{
    if (uuid.empty())
        return false;
    const auto found = std::find_if(mItems.begin(), mItems.end(),
                                    [&uuid](const PlaylistItem& item) { return !item.isSong && item.entry.uuid == uuid; });
    if (found == mItems.end())
        return false;
    // Marks the entry as loaded without reading its file. True means that the uuid was found:
    // LoadEntry may still have ignored the request while busy.
    LoadEntry(static_cast<int>(found - mItems.begin()), true);
    return true;
}

bool PlaylistController::SelectSongPreset(int song, int entry, bool selectOnly)
{
    if (song < 0 || entry < 0)
        return false;
    const auto header = std::find_if(mItems.begin(), mItems.end(),
                                     [song](const PlaylistItem& item) { return item.isSong && item.songIdx == song; });
    if (header == mItems.end())
        return false;
    // With the song's header at row 4 and two presets, entry 1 gives row 6. Entry 2 gives row 7,
    // the next song's header, and entry 3 gives row 8 below that header; both are refused.
    const int first = static_cast<int>(header - mItems.begin()) + 1;
    const int target = first + entry;
    // The entry must belong to that song.
    if (!IsPresetItem(target) || SongHeaderOf(target) != first - 1)
        return false;
    return LoadEntry(target, selectOnly);
}

std::string PlaylistController::GetCurrentEntryFilePath() const
{
    return IsPresetItem(mCurrentIndex) ? mItems[static_cast<size_t>(mCurrentIndex)].entry.path : std::string();
}

std::string PlaylistController::MakeUniqueSongName() const
{
    const std::string word = PlaylistFile::kDefaultSongName;
    // Tries the numbers in turn with one lookup each: with "Song 1" and "Song 3" present the
    // answer is "Song 2". A playlist has a finite number of songs, so a free number is reached.
    for (int number = 1;; ++number) {
        const std::string name = word + " " + std::to_string(number);
        if (mBrowser == nullptr || mCurrentPlaylist.empty() ||
            !mBrowser->GetModel().SongExists(mCurrentPlaylist, kInstrumentKey, name))
            return name;
    }
}

void PlaylistController::SetPlaylistMode(bool on)
{
    mPlaylistMode = on;
    // Leaving is shown by the menu only; without one nothing is posted.
    if (on || mMenu == nullptr)
        return;
    Post([](PlaylistController& self) {
        if (self.mMenu != nullptr)
            self.mMenu->RefreshPlaylists(false);
    });
}

void PlaylistController::SetCurrentEntryIndex(int index, bool notify)
{
    // Moves the selection alone; the loaded entry in mCurrentIndex stays.
    mSelectedIndex = index;
    if (notify)
        TellViewsSelected(index);
}

void PlaylistController::TellViewsSelected(int index)
{
    // All views get the selection before any is scrolled. They are told of -1 too, but no view is
    // asked to scroll to it.
    for (IView* view : mViews)
        view->SelectItem(index);
    if (index >= 0 && static_cast<size_t>(index) <= mItems.size())
        for (IView* view : mViews)
            view->ScrollToItem(index);
}

bool PlaylistController::LoadEntry(int index, bool selectOnly)
{
    // -1 is accepted as the request to clear. The busy check stops a view or the browser from
    // starting a second load from within this one.
    if (index < -1 || index >= static_cast<int>(mItems.size()) || mBusy)
        return false;
    mBusy = true;
    // Clearing ends with these two members: the block for the views and the hardware further down
    // is skipped when there is no loaded entry.
    if (index == -1) {
        mCurrentIndex = -1;
        mCurrentUuid.clear();
    } else if (!mItems[static_cast<size_t>(index)].isSong) {
        const PlaylistPresetEntry& entry = mItems[static_cast<size_t>(index)].entry;
        if (selectOnly) {
            // The entry counts as the loaded one from here on although no preset file was read,
            // which suits a preset that is already in place.
            mCurrentIndex = index;
            mCurrentUuid = entry.uuid;
        } else {
            // Kept before anything changes: a failed load leaves the entry as it was.
            const int previousIndex = mCurrentIndex;
            const std::string previousUuid = mCurrentUuid;
            if (mPresetManager != nullptr) {
                // Cleared before the undo record begins, so code reached from there finds no uuid;
                // the new one is set just below.
                if (mPresetManager->GetCurrentPreset().id.mode == 0)
                    mCurrentUuid.clear();
                mPresetManager->BeginPresetUndoRecord(0);
            }
            // Set before the load, so code that the browser calls during it already sees the new
            // entry.
            mCurrentIndex = index;
            mCurrentUuid = entry.uuid;
            if (mBrowser == nullptr || !mBrowser->LoadPresetFromPath(1, 0, entry.path, 2)) {
                mCurrentIndex = previousIndex;
                mCurrentUuid = previousUuid;
                // Has to be released on this way out as well, or every later load would be
                // refused.
                mBusy = false;
                return false;
            }
        }
    }
    // A header row changes nothing above, so the entry that was loaded before is shown again here.
    if (mCurrentIndex != -1) {
        if (mCurrentIndex >= 0 && static_cast<size_t>(mCurrentIndex) <= mItems.size())
            for (IView* view : mViews)
                view->ScrollToItem(mCurrentIndex);
        if (static_cast<size_t>(mCurrentIndex) < mItems.size()) {
            mSelectedIndex = mCurrentIndex;
            TellViewsSelected(mSelectedIndex);
        }
        // Comes after the selection was moved: the display name compares both positions, and the
        // song name is taken from the selected row.
        if (mPresetManager != nullptr && IsPresetItem(mSelectedIndex)) {
            IOutputHWManager* hardware = mPresetManager->GetOutputHWManager();
            if (hardware != nullptr && hardware->ShowsPlaylists())
                hardware->SetPlaylistPosition(
                    GetPresetDisplayName(mItems[static_cast<size_t>(mSelectedIndex)].entry, true),
                    GetCurrentSongName());
        }
        for (IView* view : mViews)
            view->HighlightItem(mCurrentIndex);
        if (mPresetManager != nullptr)
            mPresetManager->SetReservedVstParam12Index(mCurrentIndex);
    }
    mBusy = false;
    return true;
}

void PlaylistController::SelectFirstPreset()
{
    // A loaded preset keeps the selection as it is, wherever that stands.
    if (mItems.empty() || (IsPresetItem(mCurrentIndex) && mItems[static_cast<size_t>(mCurrentIndex)].entry.idx != -1))
        return;
    // Row 0 is a header when the list starts with a song, so the row after it is selected. A list
    // of a single row gives row 0. Nothing is loaded.
    SelectEntry(mItems.size() > 1 && mItems.front().isSong ? 1 : 0);
}

std::string PlaylistController::GetCurrentSongName() const
{
    // Follows the selection, whereas GetCurrentPresetName follows the loaded entry; the two can
    // name different songs.
    const int header = SongHeaderOf(mSelectedIndex);
    return header >= 0 ? mItems[static_cast<size_t>(header)].songName : std::string();
}

void PlaylistController::SelectNextSong(bool toFirstPreset)
{
    // The header of the last song: nothing follows a selection at or after it.
    const int songs = GetSongCount();
    // Relies on songs being numbered from 0 without gaps: with three songs the last header carries
    // 2. If no header has that number, the selection stays.
    const auto last = std::find_if(mItems.begin(), mItems.end(), [songs](const PlaylistItem& item) {
        return item.isSong && item.songIdx == songs - 1;
    });
    if (mItems.empty() || last == mItems.end() || mSelectedIndex >= static_cast<int>(last - mItems.begin()))
        return;
    const int target = SongStepTarget(mItems, mSelectedIndex + 1, 1, GetCurrentSongName(), toFirstPreset);
    if (target < 0 && toFirstPreset)
        return;
    mSelectedIndex = target;
    TellViewsSelected(target);
}

void PlaylistController::SelectEntry(int index)
{
    // A negative index is ignored here, while SetCurrentEntryIndex stores it and so can clear the
    // selection.
    if (index < 0)
        return;
    mSelectedIndex = index;
    TellViewsSelected(index);
}

void PlaylistController::SelectPreviousSong(bool toFirstPreset)
{
    if (mSelectedIndex < 2)
        return;
    // Upwards, a song's header comes after its presets. In the rows A, a1, B, b1 with b1 selected,
    // the walk starts at B, passes it for its name, passes a1 and reaches A; with `toFirstPreset`
    // the answer is row 1.
    const int target = SongStepTarget(mItems, mSelectedIndex - 1, -1, GetCurrentSongName(), toFirstPreset);
    if (target < 0 && toFirstPreset)
        return;
    mSelectedIndex = target;
    TellViewsSelected(target);
}

void PlaylistController::JumpToAdjacentSong(bool next)
{
    const int songs = static_cast<int>(mSongs.size());
    if (songs < 2)
        return;
    const int header = SongHeaderOf(mCurrentIndex);
    // Starts from the loaded entry's song, not from the selected one. Without a loaded entry it is
    // -1, which makes the next song number 0 and the previous one, by way of -2, the last.
    const int from = header >= 0 ? mItems[static_cast<size_t>(header)].songIdx : -1;
    const int step = next ? 1 : -1;
    // With three songs, 3 becomes 0 and -1 becomes 2. The result indexes mSongs, so song numbers
    // must match positions there.
    const auto wrap = [songs](int song) { return song >= songs ? 0 : (song < 0 ? songs - 1 : song); };
    int song = wrap(from + step);
    // Each song is looked at once at most: without a loaded entry `from`
    // never comes round again.
    for (int visited = 0; song != from && mSongs[static_cast<size_t>(song)].presets.empty(); ++visited) {
        if (visited >= songs)
            return;
        song = wrap(song + step);
    }
    // The walk came round to its start: no other song has presets, and the loaded entry stays.
    if (song == from)
        return;
    const auto found = std::find_if(mItems.begin(), mItems.end(),
                                    [song](const PlaylistItem& item) { return item.isSong && item.songIdx == song; });
    // The song was found to have presets, so the row after its header is its first one.
    if (found != mItems.end())
        LoadEntry(static_cast<int>(found - mItems.begin()) + 1, false);
}

std::pair<std::string, std::string> PlaylistController::GetCurrentPresetName() const
{
    const int header = SongHeaderOf(mCurrentIndex);
    if (header < 0)
        return {};
    // The song's number is used as its position in mSongs, hence the range check before the
    // access.
    const int song = mItems[static_cast<size_t>(header)].songIdx;
    if (song < 0 || static_cast<size_t>(song) >= mSongs.size())
        return {};
    const PlaylistSong& record = mSongs[static_cast<size_t>(song)];
    const PlaylistItem& current = mItems[static_cast<size_t>(mCurrentIndex)];
    if (current.isSong || current.entry.idx < 0)
        return {record.name, "No preset"};
    // The entry's number serves as its position among the song's presets; a number past the end
    // gives the song with an empty preset name.
    const size_t position = static_cast<size_t>(current.entry.idx);
    return {record.name, position < record.presets.size() ? record.presets[position].name : std::string()};
}

std::string PlaylistController::GetSelectedPresetDisplayName(bool withNumber) const
{
    return IsPresetItem(mSelectedIndex)
               ? GetPresetDisplayName(mItems[static_cast<size_t>(mSelectedIndex)].entry, withNumber)
               : std::string();
}

bool PlaylistController::SelectPresetByProgram(int program)
{
    const int songs = GetSongCount();
    if (program < 0 || mProgramChangeSong >= songs)
        return false;
    // -1 stands for no pending song and is replaced by the first song, which stays pending for
    // later calls.
    if (mProgramChangeSong == -1)
        mProgramChangeSong = 0;
    int header = -1;
    for (size_t at = 0; at < mItems.size(); ++at)
        if (mItems[at].isSong && mItems[at].songIdx == mProgramChangeSong) {
            header = static_cast<int>(at);
            break;
        }
    // The number counts entries from the pending song on, song headers passed over.
    int headers = 0;
    // The limit grows with each header counted, so one pass is enough. Take the rows A, a1, a2, B,
    // b1 with song A pending: program 0 counts one header and gives row 1, while program 2 counts
    // A and B and gives row 4, so the numbers run on into the next song.
    for (size_t at = 0; at < mItems.size(); ++at)
        if (mItems[at].isSong && static_cast<int>(at) >= header && static_cast<int>(at) <= program + header + headers)
            ++headers;
    const int target = program + header + headers;
    if (target >= static_cast<int>(mItems.size()))
        return false;
    if (header == -1)
        return true;
    LoadEntry(target, false);
    // Says that the number led to a row; whether the load succeeded is not passed on.
    return true;
}

std::string PlaylistController::GetPresetDisplayName(const PlaylistPresetEntry& entry, bool withNumber) const
{
    const IOutputHWManager* hardware = mPresetManager != nullptr ? mPresetManager->GetOutputHWManager() : nullptr;
    const bool essential = hardware != nullptr && hardware->IsEssentialController();
    const bool petrel = hardware != nullptr && hardware->IsPetrel3();
    const bool loadedIsBrowsed = mCurrentIndex == mSelectedIndex;
    // The Petrel 3 shows the mark first; the essential controller none in numbered texts.
    std::string text = loadedIsBrowsed && petrel ? "*" : "";
    if (!withNumber)
        return text + entry.name;
    // With the loaded entry selected, number index 2 and the name "Pad", the text is "3 *Pad" by
    // default, "*3 Pad" on the Petrel 3 and "3 Pad" on the essential controller.
    return text + std::to_string(entry.idx + 1) + " " + (loadedIsBrowsed && !essential && !petrel ? "*" : "") +
           entry.name;
}

void PlaylistController::SetMenuSelection(int index)
{
    if (mMenu != nullptr)
        mMenu->SetHighlightedPlaylist(index);
}

void PlaylistController::AddView(IView* view)
{
    // A view attached twice is kept once, so it is not told twice. The list holds plain pointers,
    // so a view must be removed before it goes.
    if (view != nullptr && std::find(mViews.begin(), mViews.end(), view) == mViews.end())
        mViews.push_back(view);
}

void PlaylistController::RemoveView(IView* view)
{
    mViews.erase(std::remove(mViews.begin(), mViews.end(), view), mViews.end());
}

void PlaylistController::Post(std::function<void(PlaylistController&)> work)
{
    mPoster.Post([this, work = std::move(work)] { work(*this); });
}

void PlaylistController::CreateLegacyPlaylists(const Legacy::LegacyProjects& projects)
{
    if (mBrowser == nullptr)
        return;
    const std::string instrument = InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true);
    for (const auto& [project, playlists] : projects) {
        // Caught per project: one that fails is logged and the remaining projects are still
        // created.
        try {
            PlaylistFile playlist(project, instrument, mBrowser, &mBrowser->GetModel(), mLocalCopies, false);
            for (const Legacy::LegacyPlaylist& legacy : playlists) {
                // Only the copies made inside the new playlist's folder are
                // taken: an entry that could not be read keeps its old,
                // relative path and stays out.
                std::vector<std::pair<std::string, std::string>> items;
                for (const Legacy::LegacyPlaylistPreset& entry : legacy.presets)
                    if (IsPathBelow(entry.path, playlist.GetSongFolder(legacy.name)))
                        items.emplace_back(entry.id, entry.path);
                playlist.ProcessPresets(legacy.name, items);
            }
            // Saved once, after all its songs were processed; an exception before this point skips
            // the save.
            playlist.Save(false);
        } catch (const std::exception& error) {
            OLOG("playlists", CLog::kError,
                 "[PlaylistController::CreateLegacyPlaylists] " + project + " : " + error.what());
        }
    }
}

void PlaylistController::RemoveMissingPlaylists()
{
    if (mBrowser == nullptr)
        return;
    PresetBrowserModel& model = mBrowser->GetModel();
    // The rows are read in full first, so the deletions at the end do not change the table under a
    // running query.
    std::vector<PlaylistFileCheck> rows;
    model.GetDatabase().execute("SELECT key_id, name, instrument_key FROM Playlists_V2",
                                PlaylistRowReaders::ReadFileCheckRow, &rows);
    const fs::path root = model.GetDataRoot();
    // What a playlist's deletion moved aside and a stop kept from removing goes now.
    std::set<std::string> instruments;
    for (const PlaylistFileCheck& row : rows)
        instruments.insert(row.instrumentName);
    // The own instrument is added even when it has no rows, so leftovers in its folder are cleared
    // after its last playlist went.
    instruments.insert(InstrumentName());
    for (const std::string& instrument : instruments) {
        std::error_code error;
        const fs::path folder = root / instrument / PlaylistFile::kFolderName;
        // A missing or unreadable folder sets the error code and ends the loop without an
        // exception; the other instruments are still visited.
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            std::error_code ignored;
            if (PresetRemoval::IsAsideName(entry->path().filename().string())) {
                // A failed removal is passed over: the name still marks the folder, so the next
                // call tries again.
                fs::remove_all(entry->path(), ignored);
                continue;
            }
            // The other record a rename cut short left beside a playlist's own.
            if (entry->is_symlink(ignored) || !entry->is_directory(ignored))
                continue;
            // Links were passed over above, so this looks only into real folders and does not
            // follow a link to records kept elsewhere.
            for (fs::directory_iterator file(entry->path(), ignored), last; !ignored && file != last;
                 file.increment(ignored))
                if (PlaylistFile::IsRenameLeftover(file->path())) {
                    // Has its own error code because `ignored` steers the loop: a failed removal
                    // must not end the search.
                    std::error_code kept;
                    if (fs::remove(file->path(), kept); kept)
                        OLOG("playlists", CLog::kError, "A cut-short rename's record stays: " + file->path().string() +
                                                            ": " + kept.message());
                }
        }
    }
    for (const PlaylistFileCheck& row : rows) {
        // An empty name would make the path below point at the folder of all playlists, which says
        // nothing about this row.
        if (row.key.empty() || row.name.empty())
            continue;
        const fs::path folder = root / row.instrumentName / PlaylistFile::kFolderName / row.name;
        // Only a folder that is not there is gone: one the disk cannot answer for keeps its playlist.
        const FilePresence presence = FilePresence::Of(folder.string(), true);
        if (presence.Gone())
            model.DeletePlaylist(row.key);
        else if (presence.Unknown())
            OLOG("playlists", CLog::kWarning, "A playlist's folder could not be looked at, the playlist stays: " +
                                                  folder.string() + ": " + presence.Why());
    }
}

} // namespace Ondrel::JuceOndrelLib
