// The playlist controller's list of playlists and its editing operations:
// every change opens the playlist's file, changes it (the file keeps its
// rows in step) and saves it, then the lists and views follow.
#include "PlaylistController.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Json/PlaylistFile.h"
#include "Preset/manager/IPresetManager.h"
#include "IPlaylistsMenu.h"
#include "Preset/data/PresetFolders.h"
#include "MoveToPosition.h"
#include "PlaylistRowReaders.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// -1 is accepted besides the existing positions: with 3 entries, -1 to 2 pass and 3 is refused.
// With an empty list just -1 passes. Callers check this before MoveToPosition reorders anything.
bool IsValidTarget(int target, size_t size)
{
    return target >= -1 && target < static_cast<int>(size);
}

// The name's check as the error text for `kind`; empty when valid.
std::string NameError(const std::string& kind, const std::string& name)
{
    const int check = ValidateName(name);
    return check == kNameValid ? std::string() : GetNameErrorMessage(kind, check);
}

// Renames inside an opened playlist file and saves it: a name the file refuses is reported as
// reserved, a failure of the file as the item missing (logged under the operation's name).
template <class Rename>
bool RenameInFile(PlaylistFile* file, Rename rename, const std::string& word, const char* operation,
                  const char* missing, std::string& error)
{
    // Handlers are tried in order, so a RenameRefusal reaches the user with its own text, while
    // other exceptions go to the log and the user reads `missing`.
    try {
        // The null test comes first, so `rename` is not called without a file; a null file gets
        // the same message as a refused name.
        if (file == nullptr || !rename(*file)) {
            error = GetNameErrorMessage(word, kNameReserved);
            return false;
        }
    } catch (const PlaylistFile::RenameRefusal& refusal) {
        error = std::string("Nothing was renamed: ") + refusal.what() + ".";
        return false;
    } catch (const std::exception& exception) {
        OLOG("playlists", CLog::kError, std::string("[PlaylistController::") + operation + "] " + exception.what());
        error = missing;
        return false;
    }
    file->Save(false);
    return true;
}

} // namespace

// Opens a playlist that must already exist. Null means failure, so callers test the result before
// they touch the file.
std::unique_ptr<PlaylistFile> PlaylistController::OpenFile(const std::string& name) const
{
    return openFile(name, true);
}

// Unlike OpenFile, this may start a new playlist; CreatePlaylist uses it once the name has been
// checked.
std::unique_ptr<PlaylistFile> PlaylistController::StartFile(const std::string& name) const
{
    return openFile(name, false);
}

// Turns the exceptions of the PlaylistFile constructor into a null result plus a reason in
// mOpenFailure and mOpenFoundGone. A successful open does not clear those two, so they describe
// the latest caught failure and mean nothing after a file was returned.
std::unique_ptr<PlaylistFile> PlaylistController::openFile(const std::string& name, bool existing) const
{
    if (mBrowser == nullptr)
        return nullptr;
    try {
        return std::make_unique<PlaylistFile>(name, InstrumentName(), mBrowser, &mBrowser->GetModel(), mLocalCopies,
                                              IsFixedLayout(),
                                              existing ? PlaylistFile::Opening::kExisting
                                                       : PlaylistFile::Opening::kOrCreate);
    } catch (const PlaylistFile::Unavailable& unavailable) {
        OLOG("playlists", CLog::kError, std::string("[PlaylistController] ") + name + ": " + unavailable.what());
        mOpenFailure = unavailable.what();
        // DeletePlaylist reads this flag to tell a playlist that is already gone, which counts as
        // deleted, from one that exists but cannot be opened.
        mOpenFoundGone = unavailable.gone;
        return nullptr;
    } catch (const std::exception& error) {
        OLOG("playlists", CLog::kError, std::string("[PlaylistController] ") + error.what());
        mOpenFailure = GetNameErrorMessage(GetPlaylistWord(false), kNameReserved);
        // Other exceptions do not prove that the playlist is gone, so the flag is reset and a
        // deletion stops instead of carrying on.
        mOpenFoundGone = false;
        return nullptr;
    }
}

std::string PlaylistController::SaveFailureText(const PlaylistFile& file)
{
    return "The playlist \"" + file.Data().name + "\" could not be saved: " + file.LastSaveFailure() + ".";
}

// Save reports through LastSaveFailure, where an empty text means success. A failure is logged and
// then told in one place: through `error` when the caller passes it, otherwise on the toolbar if
// there is one.
bool PlaylistController::SaveEdit(PlaylistFile& file, bool checkPresets, std::string* error) const
{
    file.Save(checkPresets);
    if (file.LastSaveFailure().empty())
        return true;
    const std::string text = SaveFailureText(file);
    OLOG("playlists", CLog::kError, text);
    if (error != nullptr)
        *error = text;
    else if (IBrowserToolbar* toolbar = mBrowser != nullptr ? mBrowser->GetToolbar() : nullptr)
        toolbar->TellFailure(text);
    return false;
}

// Checks that the current playlist still stands in the database and follows it when it was renamed
// elsewhere. Returns true when it stands, perhaps under a new name, and false when none is current
// or it had to be closed. A query that fails also returns true: it proves nothing, so the playlist
// stays open.
bool PlaylistController::FollowCurrentPlaylist()
{
    if (mBrowser == nullptr || mCurrentPlaylist.empty())
        return false;
    Database& database = mBrowser->GetModel().GetDatabase();
    std::string key;
    if (database.execute("SELECT key_id FROM Playlists_V2 WHERE name = ? AND instrument_key = ?",
                         {mCurrentPlaylist, SqlValue::Key(InstrumentKey())}, Database::RowToText, &key) != 0)
        return true;
    // The name alone is not enough: a playlist may have been deleted and another created under its
    // name, which shows as a different key. A key not yet remembered is adopted here, so later
    // calls can recognise a rename.
    if (!key.empty() && (mCurrentPlaylistKey.empty() || key == mCurrentPlaylistKey)) {
        mCurrentPlaylistKey = key;
        return true;
    }
    std::string renamed;
    // Without a remembered key there is nothing to search by, so `renamed` stays empty and the
    // playlist ends up closed below.
    if (!mCurrentPlaylistKey.empty() &&
        database.execute("SELECT name FROM Playlists_V2 WHERE key_id = ? AND instrument_key = ?",
                         {SqlValue::Key(mCurrentPlaylistKey), SqlValue::Key(InstrumentKey())}, Database::RowToText,
                         &renamed) != 0)
        return true;
    // A key a deleted row freed may name another playlist since: a rename keeps the songs.
    std::vector<PlaylistSong> songs;
    const auto sameSongs = [this, &songs] {
        // The sizes are compared first because this form of std::equal reads as many elements of
        // mSongs as `songs` has. Song names and their order count; the presets inside them do not.
        return songs.size() == mSongs.size() &&
               std::equal(songs.begin(), songs.end(), mSongs.begin(),
                          [](const PlaylistSong& a, const PlaylistSong& b) { return a.name == b.name; });
    };
    // If "Live" with songs A and B is now "Tour" with A and B under the same key, it is followed.
    // If the row with that key lists A and C, it is taken for another playlist and the current one
    // is closed.
    if (!renamed.empty() && GetSongs(renamed, songs) && sameSongs()) {
        OLOG("playlists", CLog::kInfo, "The playlist " + mCurrentPlaylist + " was renamed " + renamed);
        // The new name is set before the rows are built and the views refreshed, so views that ask
        // for the current name get the new one.
        mCurrentPlaylist = renamed;
        BuildItems();
        ShowItems();
        return true;
    }
    OLOG("playlists", CLog::kInfo, "The playlist " + mCurrentPlaylist + " is gone");
    CloseGonePlaylist();
    return false;
}

// Clears the current playlist, refreshes the views, then asks the menu to leave if the playlists
// view was showing.
void PlaylistController::CloseGonePlaylist()
{
    // Only the playlists view leaves: a user on another view stays there.
    const bool shown = mPlaylistMode;
    SetPlaylist("");
    for (IView* view : mViews)
        view->Refresh();
    if (shown)
        Post([](PlaylistController& self) {
            if (self.mMenu != nullptr)
                self.mMenu->LeaveGonePlaylist();
        });
}

// Turns a name the caller still holds into the one to open. A name other than the current
// playlist's comes back untouched. If the current "Live" was renamed "Tour" elsewhere, "Live"
// gives "Tour"; if it is gone, "Live" comes back. The argument is taken by value because callers
// pass mCurrentPlaylist itself, which can change during the call.
std::string PlaylistController::EditedName(std::string playlist)
{
    if (playlist.empty() || playlist != mCurrentPlaylist)
        return playlist;
    const bool kept = FollowCurrentPlaylist();
    // A changed current name means mPlaylists, the menu and the playlists node may still show the
    // old one, so they are reloaded too.
    if (mCurrentPlaylist != playlist)
        ReloadPlaylists();
    return kept ? mCurrentPlaylist : playlist;
}

// `rebuild` is captured by value, so the posted function does not depend on this call's argument.
// The menu pointer is tested inside it, when it runs.
void PlaylistController::PostMenuRefresh(bool rebuild)
{
    Post([rebuild](PlaylistController& self) {
        if (self.mMenu != nullptr)
            self.mMenu->RefreshPlaylists(rebuild);
    });
}

void PlaylistController::LoadPlaylistList()
{
    // Cleared before the browser check, so without a browser the list is empty instead of
    // outdated. The query sorts by idx, which makes the position in mPlaylists the playlist's
    // place.
    mPlaylists.clear();
    if (mBrowser == nullptr)
        return;
    mBrowser->GetModel().GetDatabase().execute(
        "SELECT p.name, p.idx FROM Playlists_V2 p WHERE instrument_key = ? ORDER BY p.idx",
        {SqlValue::Key(InstrumentKey())}, PlaylistRowReaders::ReadPlaylistRow, &mPlaylists);
}

// Following the current playlist comes before the menu refresh and the node rebuild, because it
// can rename or close that playlist and both should show the outcome.
void PlaylistController::ReloadPlaylists()
{
    LoadPlaylistList();
    FollowCurrentPlaylist();
    PostMenuRefresh(true);
    if (mBrowser != nullptr)
        mBrowser->RebuildPlaylistsNode();
}

PlaylistEntry PlaylistController::GetPlaylist(int position) const
{
    if (position < 0 || static_cast<size_t>(position) >= mPlaylists.size()) {
        OLOG("playlists", CLog::kError,
             "[PlaylistController] Error : GetPlaylist() called with argument " + std::to_string(position) +
                 " when there is only " + std::to_string(mPlaylists.size()) + " playlists.");
        // A position outside the list gives an entry with an empty name and index -1, so callers
        // can test for it instead of handling an exception.
        return {"", -1};
    }
    return mPlaylists[static_cast<size_t>(position)];
}

std::string PlaylistController::MakeNewPlaylistName() const
{
    // Takes the lowest free number, so gaps are filled: with numbers 1 and 3 in use the result
    // ends in 2.
    for (int number = 1;; ++number) {
        const std::string name = GetPlaylistWord(false) + " " + std::to_string(number);
        if (!PlaylistExists(name))
            return name;
    }
}

// Builds a line such as a song count, the song word and the time of the last change. It opens the
// playlist's file for this, so it costs more than reading the rows in memory.
std::string PlaylistController::GetCurrentPlaylistInfo() const
{
    if (mCurrentPlaylist.empty())
        return {};
    const std::unique_ptr<PlaylistFile> file = OpenFile(mCurrentPlaylist);
    if (file == nullptr)
        return {};
    const size_t songs = file->Data().songs.size();
    // The plural is chosen for any count but 1, so 0 songs also takes the plural word.
    std::string info = std::to_string(songs) + " " + GetSongWord(songs != 1) + " - Last updated on ";
    try {
        // stoll throws when the stored time is empty or not a number. The handler below logs that,
        // and the text is returned ending at "Last updated on ".
        const std::time_t seconds =
            static_cast<std::time_t>(std::stoll(mBrowser->GetModel().GetPlaylistLastChange(file->GetPlaylistKey())));
        std::tm local{};
        char text[64] = {};
        // localtime_r fills the local struct, not a buffer shared between threads. strftime
        // returns 0 when the text does not fit; a date such as "31/12/2024 - 23:59" takes 18 of
        // the 64 characters.
        if (localtime_r(&seconds, &local) == nullptr || std::strftime(text, sizeof(text), "%d/%m/%Y - %H:%M", &local) == 0)
            throw std::runtime_error("the time cannot be shown");
        info += text;
    } catch (const std::exception& error) {
        OLOG("playlists", CLog::kError,
             std::string("[PlaylistController] Error : GetCurrentPlaylistInfo() could not get the right time ") +
                 error.what());
    }
    return info;
}

// TouchPlaylist is called for whichever name is given, shown or not, while the rows are rebuilt
// just for the current playlist and not while mBusy is set. False therefore need not mean failure:
// it also comes back when no preset was selected again.
bool PlaylistController::RefreshPlaylist(const std::string& name)
{
    if (mBrowser != nullptr)
        mBrowser->GetModel().TouchPlaylist(name);
    if (name != mCurrentPlaylist || mBusy)
        return false;
    BuildItems();
    return ShowItems();
}

bool PlaylistController::ShowItems()
{
    for (IView* view : mViews)
        view->Refresh();
    // Rows may have moved, so the current preset is found again by its uuid and not by its old row
    // number.
    return !mCurrentUuid.empty() && SelectPresetByUuid(mCurrentUuid);
}

// Brings the list, the current playlist and its rows in line with the database, in that order.
// Each part is compared first, so views and selection are left alone when nothing changed.
void PlaylistController::FollowDatabase()
{
    // An import writes from its own thread: its rows are looked at once it is done.
    if (mBrowser == nullptr || mBusy || IsImporting())
        return;
    // LoadPlaylistList clears mPlaylists, so the old list has to be copied before it for the
    // comparison.
    const std::vector<PlaylistEntry> before = mPlaylists;
    LoadPlaylistList();
    const auto samePlaylist = [](const PlaylistEntry& a, const PlaylistEntry& b) {
        return a.name == b.name && a.idx == b.idx;
    };
    if (!std::equal(before.begin(), before.end(), mPlaylists.begin(), mPlaylists.end(), samePlaylist)) {
        PostMenuRefresh(true);
        mBrowser->RebuildPlaylistsNode();
    }
    // When FollowCurrentPlaylist switches to a new name it has already rebuilt and shown the rows,
    // so a name that differs from this copy ends the method.
    const std::string shown = mCurrentPlaylist;
    if (mCurrentPlaylist.empty() || !FollowCurrentPlaylist() || mCurrentPlaylist != shown)
        return;
    std::vector<PlaylistSong> songs;
    std::vector<PlaylistItem> items;
    // Built into local lists, so the rows on screen stay as they are until a difference is found.
    BuildItems(mCurrentPlaylist, songs, items);
    // What the rows show and load; the marks the editing keeps in memory are not the file's.
    const auto sameItem = [](const PlaylistItem& a, const PlaylistItem& b) {
        const PlaylistPresetEntry& x = a.entry;
        const PlaylistPresetEntry& y = b.entry;
        return a.isSong == b.isSong && a.songName == b.songName && a.songIdx == b.songIdx && x.uuid == y.uuid &&
               x.name == y.name && x.path == y.path && x.type == y.type && x.subtype == y.subtype && x.idx == y.idx &&
               x.songIdx == y.songIdx && x.songName == y.songName && x.instrumentId == y.instrumentId &&
               x.available == y.available;
    };
    // This form of std::equal also compares the lengths, so an added or removed row counts as a
    // change.
    if (std::equal(items.begin(), items.end(), mItems.begin(), mItems.end(), sameItem))
        return;
    // Songs and rows are replaced together because GetSongOfItem looks up a row's songIdx in
    // mSongs; a mix of old and new would give the wrong song.
    mSongs = std::move(songs);
    mItems = std::move(items);
    ShowItems();
}

void PlaylistController::RefreshCurrentPlaylist()
{
    // The current name must also be in mPlaylists, so a playlist the loaded list does not know is
    // not refreshed.
    const bool listed = std::any_of(mPlaylists.begin(), mPlaylists.end(),
                                    [this](const PlaylistEntry& entry) { return entry.name == mCurrentPlaylist; });
    if (!mCurrentPlaylist.empty() && listed)
        RefreshPlaylist(mCurrentPlaylist);
}

// Goes from a row to the header row of its song, then finds the song by idx. The idx is compared,
// not used as a position: a header with songIdx 2 gives the song whose idx is 2, wherever it
// stands in mSongs. A row without a header or a matching song gives an empty PlaylistSong.
PlaylistSong PlaylistController::GetSongOfItem(int index) const
{
    const int header = SongHeaderOf(index);
    if (header < 0)
        return {};
    const int songIdx = mItems[static_cast<size_t>(header)].songIdx;
    const auto song =
        std::find_if(mSongs.begin(), mSongs.end(), [songIdx](const PlaylistSong& entry) { return entry.idx == songIdx; });
    return song != mSongs.end() ? *song : PlaylistSong{};
}

// Yields one song per valid index in ascending row order, so two rows of the same song give that
// song twice. Indices outside the rows are skipped.
std::vector<PlaylistSong> PlaylistController::GetSongsOfItems(const std::set<int>& indices) const
{
    std::vector<PlaylistSong> songs;
    for (const int index : indices)
        if (index >= 0 && static_cast<size_t>(index) < mItems.size())
            songs.push_back(GetSongOfItem(index));
    return songs;
}

// Song rows are not filtered out: their entry is returned like that of a preset row.
std::vector<PlaylistPresetEntry> PlaylistController::GetEntriesOfItems(const std::set<int>& indices) const
{
    std::vector<PlaylistPresetEntry> entries;
    for (const int index : indices)
        if (index >= 0 && static_cast<size_t>(index) < mItems.size())
            entries.push_back(mItems[static_cast<size_t>(index)].entry);
    return entries;
}

// Replaces the earlier copy, even when no index names a preset. The rows are stored by value, so
// later changes to mItems do not alter them, and the set's ascending order is the order they are
// pasted in.
void PlaylistController::CopyItems(const std::set<int>& indices)
{
    mCopiedFromPlaylist = mCurrentPlaylist;
    mCopiedItems.clear();
    for (const int index : indices)
        if (IsPresetItem(index))
            mCopiedItems.push_back(mItems[static_cast<size_t>(index)]);
}

// `name` goes both ways: with makeUnique it returns the name really used. The checks come before
// StartFile, so a refused name opens no file, and the lists are reloaded once the save has
// succeeded.
bool PlaylistController::CreatePlaylist(std::string& name, std::string& error, bool makeUnique,
                                        const std::vector<std::string>& presetPaths)
{
    error = NameError(GetPlaylistWord(false), name);
    if (!error.empty())
        return false;
    if (PlaylistExists(name)) {
        if (!makeUnique) {
            error = GetNameErrorMessage(GetPlaylistWord(false), kNameExists);
            return false;
        }
        // The number is added to the requested name, not to the last attempt: "Live" leads to
        // "Live (1)", then "Live (2)", and not to "Live (1) (2)".
        const std::string requested = name;
        for (int number = 1; PlaylistExists(name); ++number)
            name = requested + " (" + std::to_string(number) + ")";
    }
    const std::unique_ptr<PlaylistFile> file = StartFile(name);
    if (file == nullptr) {
        error = GetNameErrorMessage(GetPlaylistWord(false), kNameReserved);
        return false;
    }
    if (mPresetManager != nullptr)
        mPresetManager->AddStatisticsEvent("Playlist", "Add", nlohmann::json(name), 1);
    for (const std::string& path : presetPaths)
        file->AddPresetToLastSong(path);
    // Passing `error` hands the failure text to the caller and keeps SaveEdit from also showing it
    // on the toolbar.
    if (!SaveEdit(*file, true, &error))
        return false;
    ReloadPlaylists();
    return true;
}

bool PlaylistController::DuplicatePlaylist(const std::string& shownSource, const std::string& newName,
                                           std::string& error)
{
    const std::string source = EditedName(shownSource);
    // The first condition that applies gives the message. Each branch assigns `error`, and
    // NameError assigns an empty text for a valid name, so nothing from an earlier call is left in
    // it.
    if (newName == source)
        error = "You must select a different name";
    else if (!PlaylistExists(source))
        error = "This playlist you try to duplicate does not exist";
    else if (PlaylistExists(newName))
        error = "This playlist already exists";
    else
        error = NameError(GetPlaylistWord(false), newName);
    if (!error.empty())
        return false;
    const std::unique_ptr<PlaylistFile> file = OpenFile(source);
    if (file == nullptr) {
        error = mOpenFailure;
        return false;
    }
    // The new name has to be usable as a single path component, so this is settled before the copy
    // is constructed.
    if (!PresetFolders::IsSafePathComponent(newName)) {
        error = GetNameErrorMessage(GetPlaylistWord(false), kNameReserved);
        return false;
    }
    try {
        PlaylistFile copy(*file, newName);
        if (!SaveEdit(copy, true, &error))
            return false;
    } catch (const std::exception& exception) {
        OLOG("playlists", CLog::kError, std::string("[PlaylistController::DuplicatePlaylist] ") + exception.what());
        error = "This playlist you try to duplicate does not exist";
        return false;
    }
    // The list is reloaded before the copy becomes current, so its name is already listed when
    // SetPlaylist runs.
    ReloadPlaylists();
    SetPlaylist(newName);
    return true;
}

// Renames the playlist's file, then reloads the lists and keeps the playlist current if it was so
// before.
bool PlaylistController::RenamePlaylist(const std::string& shownName, const std::string& newName, std::string& error)
{
    const std::string oldName = EditedName(shownName);
    error.clear();
    // An unchanged name skips the checks; otherwise the playlist would be refused because its own
    // name already exists.
    if (oldName != newName) {
        if (!PlaylistExists(oldName))
            error = "This playlist does not exist";
        else if (PlaylistExists(newName))
            error = "This playlist already exists";
        else
            error = NameError(GetPlaylistWord(false), newName);
    }
    if (!error.empty())
        return false;
    const std::unique_ptr<PlaylistFile> file = OpenFile(oldName);
    if (file == nullptr) {
        error = mOpenFailure;
        // A playlist that cannot be opened may mean that the list shown is out of date, so it is
        // read again.
        ReloadPlaylists();
        return false;
    }
    if (!RenameInFile(
            file.get(), [&newName](PlaylistFile& opened) { return opened.Rename(newName); },
            GetPlaylistWord(false), "RenamePlaylist", "This playlist does not exist", error))
        return false;
    // mBrowser needs no test here: openFile returns null without it, and that case has already
    // left the method.
    mBrowser->GetModel().TouchPlaylist(newName);
    // Noted before ReloadPlaylists, which follows the current playlist and may already set
    // mCurrentPlaylist to the new name; the comparison with oldName would then fail.
    const bool current = oldName == mCurrentPlaylist;
    ReloadPlaylists();
    if (current)
        SetPlaylist(newName);
    return true;
}

// Deletes the playlist's file, closes it if it was current, then moves the later playlists up one
// place. When the playlist cannot be removed, mLastDeleteFailure holds the reason and the places
// stay unchanged.
bool PlaylistController::DeletePlaylist(const std::string& name)
{
    if (mBrowser == nullptr)
        return false;
    PresetBrowserModel& model = mBrowser->GetModel();
    const auto found =
        std::find_if(mPlaylists.begin(), mPlaylists.end(), [&name](const PlaylistEntry& entry) { return entry.name == name; });
    // Index -1 with an empty name marks "not found". An empty name with a real index is a listed
    // playlist without a name, handled by the second branch below.
    PlaylistEntry entry{"", -1};
    if (found != mPlaylists.end())
        entry = *found;
    else
        OLOG("playlists", CLog::kError,
             "[PlaylistController] Error : GetPlaylist() called with argument " + name + " which does not exist.");
    mLastDeleteFailure.clear();
    if (!entry.name.empty()) {
        const std::unique_ptr<PlaylistFile> file = OpenFile(entry.name);
        // Gone already (another instance deleted or renamed it): nothing of it is left to delete here.
        if (file == nullptr && !mOpenFoundGone) {
            // Told after "stays: ".
            mLastDeleteFailure = mOpenFailure;
            // The text must not be empty before its first character is touched. The cast matters
            // because tolower is undefined for negative char values, which non-ASCII bytes can be.
            if (!mLastDeleteFailure.empty())
                mLastDeleteFailure[0] =
                    static_cast<char>(std::tolower(static_cast<unsigned char>(mLastDeleteFailure[0])));
            ReloadPlaylists();
            return false;
        }
        // Delete returns the reason for a failure and an empty text on success. No file at this
        // point means the playlist was gone already, which counts as success, so the remaining
        // places are still closed up.
        mLastDeleteFailure = file != nullptr ? file->Delete() : std::string();
        if (!mLastDeleteFailure.empty()) {
            OLOG("playlists", CLog::kError, "The playlist " + name + " stays: " + mLastDeleteFailure);
            ReloadPlaylists();
            return false;
        }
    } else if (entry.idx != -1) {
        OLOG("playlists", CLog::kWarning, "Cleaning an empty playlist. That should not be possible.");
        // An unnamed playlist is not opened as a file: its database row is removed by key, and its
        // file, which without a name is just ".json", by path.
        model.DeletePlaylist(model.GetPlaylistKey("", InstrumentKey()));
        const fs::path orphan = fs::path(model.GetDataRoot()) / InstrumentName() / PlaylistFile::kFolderName / ".json";
        std::error_code error;
        if (fs::exists(orphan, error))
            fs::remove(orphan);
    } else {
        OLOG("playlists", CLog::kWarning, "Error: The playlist " + name + " does not exist");
        return false;
    }
    if (name == mCurrentPlaylist)
        CloseGonePlaylist();
    // Read again before the places are changed, so the loop works on the list as the database now
    // holds it.
    LoadPlaylistList();
    for (PlaylistEntry& later : mPlaylists) {
        // Closes the gap left behind: after deleting index 1 from 0, 1, 2, 3, the playlists at 2
        // and 3 become 1 and 2, and the one at 0 is skipped.
        if (later.idx <= entry.idx)
            continue;
        --later.idx;
        if (const std::unique_ptr<PlaylistFile> file = OpenFile(later.name)) {
            // The place is kept both in the file and in the database, so both are set; otherwise
            // the order would depend on which one is read.
            file->Data().idx = later.idx;
            model.SetPlaylistIndex(file->GetPlaylistKey(), later.idx);
            SaveEdit(*file, false);
        }
    }
    ReloadPlaylists();
    return true;
}

// `idx` names the playlist to move by its stored index, while `target` is a position in the list.
// The list is reordered in memory first, and the new places are then written from that order.
void PlaylistController::MovePlaylist(int idx, int target)
{
    if (!IsValidTarget(target, mPlaylists.size())) {
        OLOG("playlists", CLog::kError, "Trying to move playlist to invalid index " + std::to_string(target));
        return;
    }
    MoveToPosition(mPlaylists, target, [idx](const PlaylistEntry& entry) { return entry.idx == idx; });
    // A playlist another instance renamed or deleted meanwhile keeps no place.
    int place = 0;
    // `place` advances just for playlists that could be opened, so no number is left out: if B of
    // A, B, C is gone, A gets 0 and C gets 1.
    for (const PlaylistEntry& entry : mPlaylists)
        if (const std::unique_ptr<PlaylistFile> file = OpenFile(entry.name)) {
            file->Data().idx = place;
            mBrowser->GetModel().SetPlaylistIndex(file->GetPlaylistKey(), place);
            SaveEdit(*file, false);
            ++place;
        }
    ReloadPlaylists();
}

// Reorders the caller's `items` directly, before the file is opened, then rebuilds the file from
// them. An invalid target returns before anything is moved.
void PlaylistController::MovePresets(const std::string& shownName, std::vector<PlaylistItem>& items,
                                     const std::vector<PlaylistPresetEntry>& moved, int target)
{
    const std::string playlist = EditedName(shownName);
    OLOG("playlists", CLog::kInfo, "Order Presets in playlist " + playlist + " moving to index " + std::to_string(target));
    if (!IsValidTarget(target, items.size())) {
        OLOG("playlists", CLog::kError, "Trying to move presets to invalid index " + std::to_string(target));
        return;
    }
    // Entries are matched by uuid because the same preset name can occur more than once in a
    // playlist. Song rows are left out, so a header is not picked as a moved preset.
    MoveToPosition(items, target, [&moved](const PlaylistItem& item) {
        return !item.isSong && std::any_of(moved.begin(), moved.end(), [&item](const PlaylistPresetEntry& entry) {
                   return entry.uuid == item.entry.uuid;
               });
    });
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr)
        return;
    // The rows shown are the whole playlist: an older copy of it is never written back.
    if (!file->IsShownBy(items)) {
        OLOG("playlists", CLog::kWarning, "The playlist " + playlist + " changed meanwhile: nothing was moved");
        RefreshPlaylist(playlist);
        return;
    }
    file->RebuildFromItems(items);
    SaveEdit(*file, true);
}

// Reorders the caller's `songs` directly and renumbers them from 0, so their position and idx
// agree afterwards.
void PlaylistController::MoveSongs(const std::string& shownName, std::vector<PlaylistSong>& songs,
                                   const std::vector<PlaylistSong>& moved, int target)
{
    const std::string playlist = EditedName(shownName);
    if (!IsValidTarget(target, songs.size())) {
        OLOG("playlists", CLog::kError, "Trying to move songs to invalid index " + std::to_string(target));
        return;
    }
    // Both idx and keyId have to match. This must run before the renumbering below, which
    // overwrites the idx values that `moved` is compared with.
    MoveToPosition(songs, target, [&moved](const PlaylistSong& song) {
        return std::any_of(moved.begin(), moved.end(), [&song](const PlaylistSong& entry) {
            return entry.idx == song.idx && entry.keyId == song.keyId;
        });
    });
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr)
        return;
    // The new place goes to the caller's song, the file's song and the database row. A song the
    // file does not have is renumbered in the caller's list alone. The file's songs are then
    // sorted by idx, so their order in the file follows the numbers.
    for (size_t position = 0; position < songs.size(); ++position) {
        songs[position].idx = static_cast<int>(position);
        if (JsonData::Song* song = file->FindSong(songs[position].name)) {
            song->idx = static_cast<int32_t>(position);
            mBrowser->GetModel().SetSongIndex(file->GetPlaylistKey(), song->name, song->idx);
        }
    }
    // The file lists its songs in their order.
    std::stable_sort(file->Data().songs.begin(), file->Data().songs.end(),
                     [](const JsonData::Song& left, const JsonData::Song& right) { return left.idx < right.idx; });
    SaveEdit(*file, false);
}

// Checks the name, finds a free one if asked to, respects the song limit of a fixed layout, then
// saves and refreshes. The first obstacle ends the method with its message in `error`.
bool PlaylistController::AddSong(const std::string& shownName, const std::string& songName, std::string& error,
                                 bool makeUnique)
{
    const std::string playlist = EditedName(shownName);
    error = NameError(GetSongWord(false), songName);
    if (!error.empty() || mBrowser == nullptr)
        return false;
    PresetBrowserModel& model = mBrowser->GetModel();
    std::string name = songName;
    if (model.SongExists(playlist, InstrumentKey(), name)) {
        if (!makeUnique) {
            error = GetNameErrorMessage(GetSongWord(false), kNameExists);
            return false;
        }
        // With "Intro" and "Intro (1)" in the playlist, the new song becomes "Intro (2)"; the
        // number is added to songName, not to the last attempt.
        for (int number = 1; model.SongExists(playlist, InstrumentKey(), name); ++number)
            name = songName + " (" + std::to_string(number) + ")";
    }
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr) {
        error = mOpenFailure;
        return false;
    }
    // 0 stands for no limit. With a limit of 8, a playlist of 7 songs takes one more and a
    // playlist of 8 refuses.
    const int songLimit = IsFixedLayout() ? GetFixedSongCount() : 0;
    if (songLimit > 0 && file->Data().songs.size() >= static_cast<size_t>(songLimit)) {
        error = "This " + GetPlaylistWord(false) + " cannot hold more than " + std::to_string(songLimit) + " " +
                GetSongWord(songLimit != 1) + ".";
        return false;
    }
    // A null result means the file did not take the song, which is reported as a reserved name and
    // leaves the file unsaved.
    if (file->AddSong(name, -1) == nullptr) {
        error = GetNameErrorMessage(GetSongWord(false), kNameReserved);
        return false;
    }
    // The refresh follows a successful save, so the views do not show a song that was not stored.
    if (!SaveEdit(*file, false, &error))
        return false;
    RefreshPlaylist(playlist);
    return true;
}

// Unchanged names count as success without opening the file. Otherwise the old song must exist and
// the new name must be free and valid before the file is changed.
bool PlaylistController::RenameSong(const std::string& shownName, const std::string& oldName,
                                    const std::string& newName, std::string& error)
{
    const std::string playlist = EditedName(shownName);
    error.clear();
    if (oldName == newName)
        return true;
    if (mBrowser == nullptr)
        return false;
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr) {
        error = mOpenFailure;
        return false;
    }
    PresetBrowserModel& model = mBrowser->GetModel();
    if (!model.SongExists(playlist, InstrumentKey(), oldName))
        error = "This song does not exist";
    else if (model.SongExists(playlist, InstrumentKey(), newName))
        error = "This song already exists";
    else
        error = NameError(GetSongWord(false), newName);
    if (!error.empty())
        return false;
    if (!RenameInFile(
            file.get(), [&oldName, &newName](PlaylistFile& opened) { return opened.RenameSong(oldName, newName); },
            GetSongWord(false), "RenameSong", "This song does not exist", error))
        return false;
    RefreshPlaylist(playlist);
    return true;
}

// The entry is found by uuid, since names may repeat in a playlist; oldName serves just to notice
// that nothing changes.
bool PlaylistController::RenamePreset(const std::string& shownName, const std::string& oldName,
                                      const std::string& uuid, const std::string& newName, std::string& error)
{
    const std::string playlist = EditedName(shownName);
    error.clear();
    if (oldName == newName)
        return true;
    error = NameError("Preset", newName);
    if (!error.empty())
        return false;
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr) {
        error = mOpenFailure;
        return false;
    }
    bool renamed = false;
    // An exception is logged and leaves `renamed` false, so it ends in the same message as an
    // entry that was not found.
    try {
        renamed = file->RenamePreset(uuid, newName);
    } catch (const std::exception& exception) {
        OLOG("playlists", CLog::kError, std::string("[PlaylistController::RenamePreset] ") + exception.what());
    }
    if (!renamed) {
        error = "This preset does not exist.";
        return false;
    }
    if (!SaveEdit(*file, false, &error))
        return false;
    RefreshPlaylist(playlist);
    // Runs after the save and the refresh, so listeners told about the new name find the rows
    // already renamed.
    FollowRenamedEntry(uuid, newName);
    return true;
}

// Applies when the renamed entry is the selected one and the current preset is a playlist entry.
// The non-empty test matters: with nothing selected, an empty uuid would otherwise equal the empty
// mCurrentUuid.
void PlaylistController::FollowRenamedEntry(const std::string& uuid, const std::string& newName)
{
    // The loaded entry's copy is the current preset: it takes the new name, and what shows it follows.
    if (mPresetManager == nullptr || uuid.empty() || uuid != mCurrentUuid ||
        mPresetManager->GetCurrentPreset().id.playlistPreset == 0)
        return;
    PresetDataId identity = mPresetManager->GetCurrentPreset().id;
    identity.name = newName;
    mPresetManager->SetCurrentPresetId(identity, InstrumentCatalogue::kOwnInstrumentId);
    // A copy of the set is walked, so a listener that adds or removes listeners during the call
    // does not disturb the loop.
    const std::set<IPresetManager::IListener*> listeners = mPresetManager->GetListeners();
    for (IPresetManager::IListener* listener : listeners)
        listener->OnCurrentPresetChanged();
}

// Deletes the songs by name from one opened file and saves once after the last one.
void PlaylistController::DeleteSongs(const std::string& shownName, const std::vector<std::string>& names)
{
    const std::string playlist = EditedName(shownName);
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr)
        return;
    for (const std::string& name : names)
        file->DeleteSong(name);
    SaveEdit(*file, true);
    RefreshPlaylist(playlist);
}

// A song has room unless the layout is fixed and has an enabled limit per song. With a limit of 4,
// a song of 3 presets has room and one of 4 has none. A negative count is raised to 0, because the
// cast to size_t would turn it into a huge limit.
bool PlaylistController::SongHasRoom(const JsonData::Song& song) const
{
    const FixedPresetsPerSong perSong = GetFixedPresetsPerSong();
    return !IsFixedLayout() || !perSong.enabled || song.presets.size() < static_cast<size_t>(std::max(perSong.count, 0));
}

// Places the files in consecutive slots from `position`, which must not be negative because it is
// cast to size_t. With 4 presets per song and position 6, three files go to slots 6, 7 and 8:
// places 2 and 3 of song 1, then place 0 of song 2.
void PlaylistController::AddPresetsAtSlots(PlaylistFile& file, const std::vector<std::string>& presetPaths,
                                           int position) const
{
    std::vector<JsonData::Song>& songs = file.Data().songs;
    const FixedPresetsPerSong perSong = GetFixedPresetsPerSong();
    // The count must be positive because it is the divisor below. Without a limit per song, the
    // slots are places in the last song.
    const bool bySong = perSong.enabled && perSong.count > 0;
    // The test for songs keeps `songs.size() - 1` from wrapping around on an empty list.
    for (size_t at = 0; at < presetPaths.size() && !songs.empty(); ++at) {
        // A slot counts through the songs' slots, or those of the last song.
        const size_t slot = static_cast<size_t>(position) + at;
        const size_t songIndex = bySong ? slot / static_cast<size_t>(perSong.count) : songs.size() - 1;
        const size_t place = bySong ? slot % static_cast<size_t>(perSong.count) : slot;
        // Slots rise with `at`, so once one lies past the last song the remaining files do too,
        // and the loop can end.
        if (songIndex >= songs.size())
            break;
        JsonData::Song& song = songs[songIndex];
        const bool taken = std::any_of(song.presets.begin(), song.presets.end(), [place](const auto& entry) {
            return entry.idx == static_cast<int32_t>(place);
        });
        // A taken slot or a full song drops that file; it is not shifted to the next slot, so the
        // other files keep the slots counted for them.
        if (!taken && SongHasRoom(song))
            file.InsertPreset(presetPaths[at], song, static_cast<int>(place));
    }
}

// Position -1 adds to the last song, and positions from 0 count slots in a fixed layout. Other
// combinations add no preset.
void PlaylistController::AddPresets(const std::vector<std::string>& presetPaths, const std::string& shownName,
                                    int position)
{
    const std::string playlist = EditedName(shownName);
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr)
        return;
    if (position == -1) {
        for (const std::string& path : presetPaths)
            if (file->Data().songs.empty() || SongHasRoom(file->Data().songs.back()))
                file->AddPresetToLastSong(path);
    } else if (position >= 0 && IsFixedLayout()) {
        AddPresetsAtSlots(*file, presetPaths, position);
    }
    SaveEdit(*file, true);
    RefreshCurrentPlaylist();
}

// Takes row indices, but removes by the entries they stand for, so the removal does not depend on
// row numbers in the file.
void PlaylistController::DeletePresetItems(const std::set<int>& indices)
{
    // Read again first: the rows a rename elsewhere moved are taken at their new place.
    const std::string playlist = EditedName(mCurrentPlaylist);
    const std::vector<PlaylistPresetEntry> entries = GetEntriesOfItems(indices);
    // Deleted entries also leave the copied ones: a paste copies from the entry's own file path,
    // which may no longer exist after the deletion. Song rows among the copies are kept.
    for (const PlaylistPresetEntry& entry : entries)
        std::erase_if(mCopiedItems,
                      [&entry](const PlaylistItem& copied) { return !copied.isSong && copied.entry.uuid == entry.uuid; });
    const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
    if (file == nullptr)
        return;
    file->RemovePresets(entries);
    SaveEdit(*file, true);
}

} // namespace Ondrel::JuceOndrelLib
