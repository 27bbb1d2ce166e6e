#pragma once

#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "Preset/data/PresetDataId.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IPresetRecords;
class PlaylistFile;

// Brings the preset database in step with the preset files below the data
// root: the files are the truth, the tables an index of them. Unchanged
// files are recognised by their stored modification times and never read.
class PresetPopulation {
public:
    // Stored path -> (time_last_save text, key text), taken once per run.
    using Snapshot = std::unordered_map<std::string, std::pair<std::string, std::string>>;

    struct Settings {
        std::string dataRoot;          // the folder of the database file
        std::string ownInstrumentName; // the plug-in's instrument folder, scanned first
        uint32_t instrumentId = 0;
        bool databaseExisted = true;
        // Read-only factory folders apart from the data root, scanned as well.
        std::vector<std::string> extraFolders;
        // The browser's category descriptions ("descriptions.xml"); empty: none.
        std::string descriptionsFile;
        // The folder whose "projects" holds playlists of the older format to
        // import once; empty: none.
        std::string legacyResourcesFolder;
    };

    PresetPopulation(PresetBrowserModel& model, Settings settings, const std::atomic<bool>& stopRequested);

    // The whole run; catches every exception itself and always ends with the
    // status rows cleared, except when there is no data root.
    void Run();
    // Whether the rows name the data folder the files are read from: the rows of a folder restored
    // at another path are moved to it first. No file is read in while they may not (each would be
    // listed again beside the row that names it at the old place).
    bool RowsNameTheDataFolder();

    // Id 105 (one past the catalogue) reads the rows of every instrument.
    static constexpr uint32_t kEveryInstrument = 105;
    // The paths of the rows of one instrument (or every one) with their save
    // stamps and keys; the first row of a path wins.
    void FillSnapshot(Snapshot& paths, uint32_t instrumentId = kEveryInstrument);
    // True when at least one preset was queued for an update or an insert.
    // Errors of the file system pass through.
    // In the bundle's factory folder (`factoryFolder`) a factory preset new to that folder takes
    // over the row of the same preset in a folder the bundle ran from before: one row per factory
    // preset wherever the bundle lies.
    bool ProcessPresetsFiles(const std::string& folder, Snapshot& paths, const std::string& bankFilter,
                             bool forceHidden, bool factoryFolder = false);
    void UpdatePresetFromFile(const PresetDataId& identity, const std::string& key,
                              PresetBrowserModel::LookupTables& lookups, int64_t modificationTime, bool hidden);
    int AddPresetFromFile(const PresetDataId& identity, const std::string& path,
                          PresetBrowserModel::LookupTables& lookups, int64_t modificationTime, bool hidden);
    // Deletes the rows whose file no longer exists, except a user's own presets: those are
    // marked missing, and live again once their file is back at the same path.
    void RemoveMissingPresets();
    // The one-time import of older playlists and the removal of the rows of
    // playlists whose folder is gone; needs the owning controller.
    void UpdatePlaylists();
    void IncrementUpdateCounter();
    // The featured list of the plug-in's instrument: at most
    // kMaxFeaturedItems items of "presets.featured.xml", the first one highest.
    static constexpr size_t kMaxFeaturedItems = 10000;
    void LoadFeatured();
    // Reads again the files of rows without type or subtype; a file that
    // cannot be read leaves its row as it is.
    void RepairUntypedPresets();
    void LoadDescriptions();
    // Every variation of the catalogue's instruments 0 to 104 has its row.
    void AddCatalogueVariations();
    // Marks the factory presets of instruments that have a new name and whose
    // paths still use the old folder name.
    void MarkRenamedInstruments();
    // Only the seven default tags exist.
    void DeleteUnknownTags();
    // Each default tag is loaded from its file (or its defaults), its presets
    // checked and the file written back; needs the owning controller.
    void RestoreTags();
    void SetController(IPresetRecords* controller) { mController = controller; }

    // Set when presets were added or changed (the browser refreshes its lists).
    bool RefreshPending() const { return mRefreshPending; }
    // True when the run ended by writing the status rows ("DBUpdate" "0").
    // A run stopped before its end writes its "0" with the time 0: the
    // database is not known to be filled, and the next start fills it. A run
    // that read nothing in (the rows named another folder) is not finished.
    bool Finished() const { return mFinished; }
    // True when a step failed part-way (a read or write of the disk) or nothing could be read in
    // (the rows may name another folder): rows may lack what the files hold. When a step that
    // records what the files hold failed (any of its statements, or a file it read in got no row),
    // the run is not finished either: its status rows say the database is part filled.
    bool Failed() const { return mFailed || mRowsElsewhere || mUnrecorded; }
    // Called after the main steps (the browser's own additions).
    void SetStepHook(std::function<void()> hook) { mStepHook = std::move(hook); }
    // Called before each preset file of a scan is read, on the scan's thread,
    // with the stop flag (a test holds the scan there; the hook must return
    // once the flag is set).
    void SetFileHook(std::function<void(const std::atomic<bool>&)> hook) { mFileHook = std::move(hook); }
    // Called on the scan's thread between a playlist's or tag's file read and its write-back,
    // with that file (a test edits it there as another writer would).
    void SetWriteBackHook(std::function<void(const std::string& file)> hook) { mWriteBackHook = std::move(hook); }
    // Called on the scan's thread each time a part of a scan has been written
    // to the database (the browser then shows the presets found so far).
    void SetProgressHook(std::function<void()> hook) { mProgressHook = std::move(hook); }
    // Rewrites the variation keys of rows stored with the default one.
    void SetVariationsRepair(std::function<void()> repair) { mRepairVariations = std::move(repair); }

    // The presets of instruments with variations stored with the default
    // variation key are read again and their key (and for instrument 7 their
    // mode) rewritten.
    static void RepairVariations(PresetBrowserModel& model);
    // False for the working folders of the data root that hold no instrument.
    static bool IsInstrumentFolderName(const std::string& name);

    // The status rows of a rename or move under way: "<kSupersedingPrefix><new path>" until its row
    // names the new file, "<kSupersededPrefix><old path>" until its old file went.
    static constexpr const char* kSupersedingPrefix = "Superseding:";
    static constexpr const char* kSupersededPrefix = "Superseded:";

    // Whole seconds since 1970; throws std::filesystem::filesystem_error.
    static int64_t ModificationTime(const std::filesystem::path& path);

private:
    struct ScanReferenceSets {
        std::set<uint32_t> instrumentIds;
        std::set<std::string> typesV2;
        std::set<std::string> types;
        std::set<std::pair<std::string, std::string>> subtypesV2;
        std::set<std::string> soundDesigners;
        std::set<std::string> artists;
        std::set<std::pair<std::string, bool>> packs;
        PresetBrowserModel::CharacteristicSets characteristics;

        void Add(const PresetDataId& identity, bool withParts);
        void WriteTo(PresetBrowserModel& model);
    };
    struct PendingPresetFile {
        PresetDataId identity;
        std::string keyOrPath;
        int64_t time = 0;
        bool hidden = false;
        std::string path{}; // the file read (an update's row named it when the scan began)
    };
    // A playlist the scan read, with the presets it found in each song's folders.
    struct ScannedPlaylist {
        std::string name;
        std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> songs;
        std::unique_ptr<PlaylistFile> file;
    };
    struct Scan {
        Snapshot& paths;
        std::string root; // the canonical scanned folder: no link leads out of it
        ScanReferenceSets sets;
        std::vector<PendingPresetFile> updates;
        std::vector<PendingPresetFile> inserts;
        bool forceHidden = false;
        bool factoryFolder = false;
        bool queuedAny = false; // some file was queued, flushed or not
    };

    // The file hook, then whether the scan goes on (no stop requested).
    bool beforeFile();
    // Writes the scan's sets and queued presets and empties them; a stopped
    // scan writes nothing more.
    void flushScan(Scan& scan);
    // Whether a queued file is still as the scan met it, asked inside the batch's transaction:
    // another instance may have renamed, moved, recorded or removed it since. False when the
    // database cannot say (the filling then failed: the file is read again).
    bool stillAsScanned(const PendingPresetFile& pending, bool insert);
    // The key of the row of the same factory preset left by a bundle elsewhere, now pointed at
    // path (further such rows go); empty when there is none; none when the look-up or the move
    // failed (a stop's interrupt, a busy file): then nothing is written for the file, which stays
    // new for the next filling.
    std::optional<std::string> takeOverFactoryRow(const PresetDataId& identity, const std::string& path);
    // Whether a factory row stored at `stored` is a bundle's elsewhere, not a copy in the data folder.
    bool isOtherBundlesRow(const std::string& stored) const;
    // A factory preset with rows both in `folder` and in a bundle elsewhere (a filling cut short
    // between the look-up and the move, or another writer's row) keeps the first row from elsewhere,
    // moved to the path in `folder` and read again by the scan; the others go. One transaction.
    void mergeFactoryCopies(const std::string& folder, Snapshot& paths);

    // `folder`: the canonical form of the entry's folder. Hidden files are a
    // playlist's own copies.
    bool registerPresetFile(Scan& scan, const std::filesystem::directory_entry& entry, const std::string& folder,
                            bool hidden);
    // The playlist folders of an instrument's "Playlists": each playlist is
    // loaded and its song folders' copies registered and added to it.
    void scanPlaylists(Scan& scan, const std::filesystem::path& folder, const std::string& instrumentName,
                       std::vector<ScannedPlaylist>& playlists);
    // Writes a scanned playlist back; one another writer changed since it was read is read again
    // and the scan's presets added to what it holds now, a few times at most.
    void writeBack(ScannedPlaylist& playlist, const std::string& instrumentName);
    // A new file without an author gets its file name as the author.
    bool readScannedPreset(Scan& scan, const std::string& path, const std::string& fileName, bool isNew,
                           bool inPlaylist, PresetDataId& identity);
    void scanOtherFolders(Snapshot& paths);
    void finishRun();
    void runStepHook();
    void repairVariations();

    PresetBrowserModel& mModel;
    Settings mSettings;
    const std::atomic<bool>& mStopRequested;
    bool mRefreshPending = false;
    bool mFinished = false;
    bool mRowsElsewhere = false; // the rows may name another folder: nothing was read in
    bool mFailed = false;
    bool mUnrecorded = false; // a recording step failed, or a file read in got no row
    IPresetRecords* mController = nullptr;
    std::function<void()> mStepHook;
    std::function<void(const std::atomic<bool>&)> mFileHook;
    std::function<void(const std::string&)> mWriteBackHook;
    std::function<void()> mProgressHook;
    std::function<void()> mRepairVariations;
};

} // namespace Ondrel::JuceOndrelLib
