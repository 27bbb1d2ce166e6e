#pragma once

#include "PresetBrowser/controller/MessageThreadPoster.h"
#include "IPlaylistController.h"
#include "PresetBrowser/database/connection/SqlStatement.h"
#include "Utils/MessageLoopTimer.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace juce {
class Timer;
}

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class IPlaylistsMenu;
class PlaylistFile;
namespace JsonData {
struct Song;
}
class PresetBrowserController;

// The browser's playlists: the list of the instrument's playlists, the
// current playlist flattened into songs and entries, the loaded entry (the
// playlist preset loaded last) and the selected (browsed) entry, the playlist
// mode, loading an entry, the program-change selection and the hardware texts;
// the population's steps (the legacy import's playlists, the removal of
// playlists whose folder is gone); the editing operations, each through the
// playlist's file (open, change, save), and the clipboard of copied entries.
class PlaylistController : public IPlaylistController {
public:
    // `localCopies`: the playlists keep copies of their presets of their own.
    // Throws std::runtime_error without a browser.
    PlaylistController(IPresetManager* presetManager, PresetBrowserController* browser, bool localCopies);
    ~PlaylistController() override;

    static std::string GetPlaylistWord(bool plural) { return plural ? "Playlists" : "Playlist"; }
    static std::string GetSongWord(bool plural) { return plural ? "Songs" : "Song"; }
    // The extension of playlist archives.
    static std::string GetPlaylistFileExtension() { return ".oplst"; }
    // "The playlist "<name>" could not be saved: <why>."
    static std::string SaveFailureText(const PlaylistFile& file);

    // The instrument's playlists in their order, as read last.
    const std::vector<PlaylistEntry>& GetPlaylists() const { return mPlaylists; }
    // A copy of the listed playlist; {"", -1} (logged) for a bad position.
    PlaylistEntry GetPlaylist(int position) const;
    void LoadPlaylistList();
    // Reads the list again; the menu rebuilds later on the message thread.
    void ReloadPlaylists();
    // "Playlist " followed by the first number no playlist uses.
    std::string MakeNewPlaylistName() const;
    // "<n> Song(s) - Last updated on dd/mm/yyyy - HH:MM"; empty without a
    // current playlist.
    std::string GetCurrentPlaylistInfo() const;
    // Touches the playlist and, when it is the current one, rebuilds the
    // lists and finds the remembered entry again.
    bool RefreshPlaylist(const std::string& name);
    void RefreshCurrentPlaylist();
    void FollowDatabase() override;
    const std::vector<PlaylistSong>& GetSongs() const { return mSongs; }
    // Appends the playlist's songs, each with its entries, in their order;
    // false for an empty name or a failed query.
    bool GetSongs(const std::string& playlist, std::vector<PlaylistSong>& songs) const;
    // The entries of the song (by its key) in their order.
    std::vector<PlaylistPresetEntry> GetSongPresets(const std::string& playlist, int songKey) const;
    // Entries from a query of the columns pp.idx, pi.name, pi.file_path,
    // t.name, st.name, pi.instrument_key, ps.idx, ps.name, pp.uuid and the
    // instrument's key parts and versions, in that order.
    std::vector<PlaylistPresetEntry> QuerySongPresets(const SqlStatement& query) const;
    // The song holding the item; `idx` -1 when there is none.
    PlaylistSong GetSongOfItem(int index) const;
    std::vector<PlaylistSong> GetSongsOfItems(const std::set<int>& indices) const;
    // Every index must be an item's.
    std::vector<PlaylistPresetEntry> GetEntriesOfItems(const std::set<int>& indices) const;

    // The clipboard: copies of the listed entries (song headers are never copied).
    void CopyItems(const std::set<int>& indices);
    const std::vector<PlaylistItem>& GetCopiedItems() const { return mCopiedItems; }

    // --- Editing. Names are checked first; a refusal is answered in `error`
    // with false and changes nothing. ---
    // With `makeUnique` an existing name becomes "<name> (n)" and `name`
    // receives it. The preset files go to the last song.
    bool CreatePlaylist(std::string& name, std::string& error, bool makeUnique,
                        const std::vector<std::string>& presetPaths);
    bool DuplicatePlaylist(const std::string& source, const std::string& newName, std::string& error);
    bool RenamePlaylist(const std::string& oldName, const std::string& newName, std::string& error);
    // False, with the reason in GetLastDeleteFailure (the user's words), when the playlist stays.
    bool DeletePlaylist(const std::string& name);
    const std::string& GetLastDeleteFailure() const { return mLastDeleteFailure; }
    // Moves the playlist with `idx` after the one at `target` (-1: first);
    // every playlist file is rewritten with its new place.
    void MovePlaylist(int idx, int target);
    // The moved entries (by uuid) after item `target`, the order written to
    // the playlist's file; `items` is reordered in place.
    void MovePresets(const std::string& playlist, std::vector<PlaylistItem>& items,
                     const std::vector<PlaylistPresetEntry>& moved, int target);
    void MoveSongs(const std::string& playlist, std::vector<PlaylistSong>& songs,
                   const std::vector<PlaylistSong>& moved, int target);
    // Appends a song; with `makeUnique` a taken name gets " (n)". A fixed
    // layout refuses a song beyond its number of songs.
    bool AddSong(const std::string& playlist, const std::string& songName, std::string& error, bool makeUnique);
    bool RenameSong(const std::string& playlist, const std::string& oldName, const std::string& newName,
                    std::string& error);
    bool RenamePreset(const std::string& playlist, const std::string& oldName, const std::string& uuid,
                      const std::string& newName, std::string& error);
    void DeleteSongs(const std::string& playlist, const std::vector<std::string>& names);
    // Position -1 appends to the last song. Only a fixed layout inserts at a
    // position, a slot counted through its songs' slots (those of the last
    // song without a number per song); a taken slot stays as it is. A song
    // of a fixed layout takes no more presets than its slots.
    void AddPresets(const std::vector<std::string>& presetPaths, const std::string& playlist, int position);
    // Deletes the entries of the current playlist, from the clipboard too.
    void DeletePresetItems(const std::set<int>& indices);

    // --- Paste, archives and preset files ---
    // The clipboard's entries, as new copies of their files with new uuids,
    // after item `target` of the playlist (-2: at the end; an empty name:
    // the current playlist). False when there is nothing to paste, no such
    // place, or a copy fails (the copies made before it stay).
    bool PasteCopiedElements(int target, const std::string& playlist);
    // The playlist's folder as an archive under `rootName`; false (logged)
    // on failure, and an earlier archive at that path is kept then.
    // False, with the reason in GetLastExportFailure (the user's words), when no archive was written.
    bool Export(const std::string& playlist, const std::string& archivePath, const std::string& rootName);
    const std::string& GetLastExportFailure() const { return mLastExportFailure; }
    void AddPresetFiles(const std::vector<std::string>& presetPaths, const std::string& playlist) override;
    // To the song of that name (the last song when there is none).
    void AddPresetFileToSong(const std::string& presetPath, const std::string& playlist, const std::string& song);
    // (path, position in the song) pairs; one save and one refresh.
    void AddPresetFilesToSong(const std::vector<std::pair<std::string, int>>& presets, const std::string& playlist,
                              const std::string& song);
    // By uuid; the caller refreshes.
    void RemovePresetEntries(const std::string& playlist, const std::vector<PlaylistPresetEntry>& entries);
    // The hardware browser filters again.
    void RefreshHardwareBrowser();
    // Whether the path, relative to the user preset folder, names a file or
    // a folder below it; false for a path that leaves it.
    bool PresetPathExists(const std::string& relativePath) const;

    // --- Import of playlist archives (also of the older concert format) ---
    // Starts the import on a thread of its own and returns at once; a
    // message-thread timer then waits for it without blocking, reloads the
    // playlists on success and calls `completion` with the result there. A
    // failure, also an exception of the task (logged), gives false. False
    // without starting while an import runs.
    using ImportCompletion = std::function<void(bool)>;
    bool Import(const std::string& archivePath, ImportCompletion completion);
    bool IsImporting() const { return mImportTask.valid(); }
    // The name the last import gave its playlist (a free one: it may differ from the archive's);
    // empty while it runs and after a failure. Read on the message thread once it has completed.
    const std::string& GetImportedName() const { return mImportedName; }
    void OnPlaylistImported(const std::string& name) override { mImportedName = name; }
    // Asks the running import to stop: it ends at its next step (each entry
    // and block of the archive, each step after), imports nothing, and its
    // completion is called with false. Closing the browser cancels it too.
    void CancelImport() { mImportCancelled = true; }
    // Called on the import's thread between its steps, with the cancel flag
    // (a test holds the import there; the hook must return once it is set).
    using ImportStepHook = std::function<void(const std::atomic<bool>& cancelled)>;
    void SetImportStepHook(ImportStepHook hook) { mImportStepHook = std::move(hook); }
    // One look at the running import, as the timer does; true once it has
    // finished and the completion was called.
    bool PollImport();
    // Without the timer the caller polls (tests drive it).
    void SetImportTimerEnabled(bool enabled) { mImportTimerEnabled = enabled; }
    // The task: the archive into a folder of its own below "tmp", checked,
    // moved under a free name into the playlists, its presets scanned. An
    // exception reaches the reader of the task's result.
    virtual bool ImportInNewThread(const std::string& archivePath);
    // The step hook, then whether the import was cancelled.
    bool importCancelled();
    // A legacy playlist folder (".oplst") becomes one playlist `name` (made
    // unique), a song per legacy playlist; false when nothing could be taken.
    bool ImportLegacy(const std::string& name, const std::string& legacyFolder);
    // The archive's playlist file, read and checked before anything is extracted; throws why not.
    void checkPlaylistFile(const std::string& archivePath, const std::string& entry);
    // The instrument's preset folder scanned into the database.
    bool ProcessPresetsFromImport();
    void noteImportFailure(const std::string& reason);
    // What an import may extract: its most entries as presets of about 7 KB each (the factory
    // bank's size), with room to spare.
    static constexpr uintmax_t kMaxImportBytes = 256U * 1024U * 1024U;
    static constexpr size_t kMaxImportEntries = 20000;
    // The largest entry a playlist needs: its playlist file (a preset copy is far smaller).
    static constexpr uintmax_t kMaxImportEntryBytes = 16U * 1024U * 1024U;
    // Why the last import's archive was refused, naming it; empty when it was not (read once the
    // import's task has ended).
    const std::string& GetLastImportFailure() const { return mLastImportFailure; }

    std::string GetCurrentPlaylistName() const override { return mCurrentPlaylist; }
    std::string GetCurrentEntryUuid() const override { return mCurrentUuid; }
    bool PlaylistExists(const std::string& name) const override;
    // Opens the playlist (its items are read again when it changes) and
    // finds the remembered entry by uuid; the playlist mode is entered later,
    // on the message thread, when a playlists menu is attached.
    void SetPlaylist(const std::string& name) override;
    // Selects (without loading) the first entry with that uuid.
    bool SelectPresetByUuid(const std::string& uuid) override;
    // Entry `entry` of song `song` (positions), through LoadEntry; false
    // when there is none.
    bool SelectSongPreset(int song, int entry, bool selectOnly) override;
    std::string GetCurrentEntryFilePath() const override;
    std::string MakeUniqueSongName() const override;
    bool KeepsLocalCopies() const { return mLocalCopies; }
    PresetBrowserController* GetBrowser() const { return mBrowser; }
    void CreateLegacyPlaylists(const Legacy::LegacyProjects& projects) override;
    void RemoveMissingPlaylists() override;

    bool IsPlaylistMode() const override { return mPlaylistMode; }
    // Leaving refreshes the playlists menu later on the message thread.
    void SetPlaylistMode(bool on) override;
    // The instrument's playlists as the database lists them now.
    std::vector<std::string> GetPlaylistNames() const override;
    const std::vector<PlaylistItem>& GetItems() const override { return mItems; }
    int GetSongCount() const override;
    int GetCurrentEntryIndex() const override { return mSelectedIndex; }
    void SetCurrentEntryIndex(int index, bool notify) override;
    int GetLoadedEntryIndex() const override { return mCurrentIndex; }
    void SetLoadedEntryIndex(int index) override { mCurrentIndex = index; }
    int GetCurrentSongIndex() const override { return mProgramChangeSong; }
    void SetCurrentSongIndex(int index) override { mProgramChangeSong = index; }
    // -1 clears the loaded entry; a song header changes nothing; a preset
    // entry is loaded through the browser (or only marked with `selectOnly`).
    // False for an index outside the items, while an entry is loading, and
    // when the load fails (the loaded entry is then kept).
    bool LoadEntry(int index, bool selectOnly) override;
    void SelectFirstPreset() override;
    void SelectNextSong(bool toFirstPreset = true) override;
    void SelectPreviousSong(bool toFirstPreset = true) override;
    void JumpToAdjacentSong(bool next) override;
    std::pair<std::string, std::string> GetCurrentPresetName() const override;
    // The display name of the selected entry; empty when it is no preset entry.
    std::string GetSelectedPresetDisplayName(bool withNumber) const;
    bool SelectPresetByProgram(int program) override;
    std::string GetCurrentSongName() const override;
    // Numbered: the entry's position plus one and a blank first; "*" before
    // the name when the browsed entry is the loaded one.
    std::string GetPresetDisplayName(const PlaylistPresetEntry& entry, bool withNumber) const override;
    void SetMenuSelection(int index) override;

    void AddView(IView* view);
    void RemoveView(IView* view);
    void SetMenu(IPlaylistsMenu* menu) { mMenu = menu; }
    // Work for the message thread; by default JUCE's message queue. The
    // posted work finds nothing once the controller is gone.
    using Poster = MessageThreadPoster::Poster;
    void SetPoster(Poster poster) { mPoster.SetPoster(std::move(poster)); }

private:
    // The catalogue id as decimal text and the full name of this instrument.
    static std::string InstrumentKey();
    static std::string InstrumentName();
    // The file of an existing playlist for one change, read again; null (logged) when it is gone
    // (another instance renamed or deleted it) or no file can have the name.
    std::unique_ptr<PlaylistFile> OpenFile(const std::string& name) const;
    // The file of a new playlist.
    std::unique_ptr<PlaylistFile> StartFile(const std::string& name) const;
    std::unique_ptr<PlaylistFile> openFile(const std::string& name, bool existing) const;
    // Saves the edited file; a save that wrote nothing is told in `error`, or without one in the
    // panel's error popup. False then.
    bool SaveEdit(PlaylistFile& file, bool checkPresets, std::string* error = nullptr) const;
    // The name an edit of `playlist` writes under: the current playlist as the database names it now
    // (another instance's rename followed); the lists follow when it is gone.
    std::string EditedName(std::string playlist);
    // The current playlist looked up by its key: renamed by another instance it takes the new name,
    // deleted it is left. False when it is gone; a failed look-up changes nothing.
    bool FollowCurrentPlaylist();
    void PostMenuRefresh(bool rebuild);
    // The open playlist is gone, here or elsewhere: none is open, the views show so and the page
    // leaves it.
    void CloseGonePlaylist();
    // The playlist's songs and its items in display order.
    void BuildItems(const std::string& playlist, std::vector<PlaylistSong>& songs,
                    std::vector<PlaylistItem>& items) const;
    void BuildItems() { BuildItems(mCurrentPlaylist, mSongs, mItems); }
    // The views redrawn from the rows, the remembered entry found again; whether it was.
    bool ShowItems();
    // After a rename of the entry: when it is the loaded one, the current preset takes the name.
    void FollowRenamedEntry(const std::string& uuid, const std::string& newName);
    // False once a song of a fixed layout holds a preset per slot.
    bool SongHasRoom(const JsonData::Song& song) const;
    void AddPresetsAtSlots(PlaylistFile& file, const std::vector<std::string>& presetPaths, int position) const;
    // The song header of the item (walking back), -1 for none.
    int SongHeaderOf(int index) const;
    bool IsPresetItem(int index) const;
    void TellViewsSelected(int index);
    // A new selection (nothing for -1), told to the views.
    void SelectEntry(int index);
    // Runs `work` with this controller on the message thread, later.
    void Post(std::function<void(PlaylistController&)> work);

    IPresetManager* mPresetManager;
    PresetBrowserController* mBrowser;
    bool mLocalCopies;
    IPlaylistsMenu* mMenu = nullptr;
    std::vector<IView*> mViews;
    std::vector<PlaylistEntry> mPlaylists;
    std::vector<PlaylistSong> mSongs;
    std::vector<PlaylistItem> mItems;
    std::vector<PlaylistItem> mCopiedItems;
    std::string mCopiedFromPlaylist;
    std::string mCurrentPlaylist;
    std::string mCurrentPlaylistKey; // its row's key, which a rename keeps
    std::string mCurrentUuid;
    int mCurrentIndex = -1;
    int mSelectedIndex = -1;
    int mProgramChangeSong = -1;
    bool mPlaylistMode = false;
    bool mBusy = false;
    std::future<bool> mImportTask;
    std::atomic<bool> mImportCancelled{false};
    std::string mLastImportFailure; // written by the import's task only while it runs
    std::string mImportPath;        // the running import's archive, set before its task starts
    std::string mLastExportFailure;
    std::string mLastDeleteFailure;
    mutable std::string mOpenFailure; // why the last OpenFile gave none, in the user's words
    mutable bool mOpenFoundGone = false; // and whether the playlist was gone
    ImportStepHook mImportStepHook;
    ImportCompletion mImportCompletion;
    std::string mImportedName; // written by the import's task before it ends, read after
    std::unique_ptr<MessageLoopTimer> mImportTimer;
    bool mImportTimerEnabled = true;
    MessageThreadPoster mPoster;
};

} // namespace Ondrel::JuceOndrelLib
