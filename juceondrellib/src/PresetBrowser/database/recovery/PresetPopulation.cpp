#include "PresetPopulation.h"

#include "log/CLog.h"
#include "files/FilePresence.h"
#include "files/StaleTemporaryFile.h"
#include "log/CTiming.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "log/CException.h"
#include "Json/DefaultTags.h"
#include "Json/PlaylistFile.h"
#include "Json/StoredPath.h"
#include "Json/TagFile.h"
#include "files/PathUtils.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/database/queries/IPresetRecords.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "DataRootRebase.h"
#include "UserPresets/PlaylistLegacyImporter.h"
#include "xml/XMLReader.h"
#include "DeclarativeUI/builder/SharedConstants.h"

#include <rapidxml/rapidxml.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// Each batch of a scan stays short so that other connections get their turn.
constexpr int kPresetsPerCommit = 33;
// A scan writes what it has read after this many queued files, so that the
// browser shows a large library filling in rather than nothing until its end.
constexpr size_t kQueuedFilesPerFlush = 500;
constexpr int kRepairsPerCommit = 31;
constexpr size_t kMaxDescriptionValues = 30000;
// How often a scan reads a playlist or tag again that another writer changed since it read it.
constexpr int kWriteBackAttempts = 3;
const char* const kDefaultTagNames[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"};
const char* const kExcludedFolders[] = {"FactoryEdit", "tmp", "Shared"};

// The stored time read as an unsigned decimal number; false when the text
// does not start with one (leading blanks are skipped).
bool ParseStoredTime(const std::string& text, int64_t& seconds)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || text[i] < '0' || text[i] > '9')
        return false;
    seconds = 0;
    // Bounded: a text from the database may hold any number of digits.
    for (int digits = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        if (digits == 18)
            return false;
        seconds = seconds * 10 + (text[i] - '0');
    }
    return true;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A folder the scan may enter. A linked folder is never entered: it could
// lead out of the scanned folder to files the fill would read and correct.
bool IsScannedFolder(const fs::directory_entry& entry)
{
    std::error_code error;
    return !entry.is_symlink(error) && entry.is_directory(error);
}

// Whether a user preset's row names the bank its file's folder is (no bank at all, or another
// bank, is read again from its file however old the row).
bool FiledUnderItsFolder(const std::string& path, const char* bank)
{
    const fs::path file(path);
    if (file.parent_path().parent_path().filename() != "User")
        return true; // a factory bank or a playlist's copy: its folder does not name its bank
    return bank != nullptr && file.parent_path().filename() == bank;
}

int FillPathsAndStamps(void* user, int columnCount, char** texts, char**)
{
    if (columnCount != 4 || texts[0] == nullptr || texts[0][0] == '\0')
        return 0;
    auto& paths = *static_cast<PresetPopulation::Snapshot*>(user);
    const std::string path = texts[0];
    try {
        // A time no file has: the file is read again and its row filed under its folder's bank.
        const std::string stamp = !FiledUnderItsFolder(path, texts[3]) ? "0" : texts[1] != nullptr ? texts[1] : "";
        paths.try_emplace(path, stamp, texts[2] != nullptr ? texts[2] : "");
    } catch (const std::exception&) {
        OLOG("database", CLog::kError, "[FillPathsAndStamps] Failed to get data for preset with file_path -> " + path);
    }
    return 0;
}

// Commits the open batch and begins the next one after every `limit` rows. `onBegin` runs at the
// start of each batch, inside it: what a batch files rows under is read while no other instance
// can change it. Once a batch could not begin (or its commit failed), Open() is false: no
// statement of the batch may run, it would commit on its own, outside of any batch.
class BatchedTransaction {
public:
    BatchedTransaction(Database& database, int limit, std::function<void()> onBegin = {})
        : mTransaction(database), mLimit(limit), mOnBegin(std::move(onBegin))
    {
        mTransaction.began = database.BeginTransaction();
        if (mTransaction.began && mOnBegin)
            mOnBegin();
    }
    ~BatchedTransaction()
    {
        if (mTransaction.began)
            mTransaction.committed = mTransaction.database.CommitTransaction();
    }
    bool Open() const { return mTransaction.began; }
    void Count()
    {
        if (++mCount < mLimit)
            return;
        mCount = 0;
        if (mTransaction.began) {
            mTransaction.database.CommitAndBeginTransaction();
            mTransaction.began = mTransaction.database.InTransaction();
            if (mTransaction.began && mOnBegin)
                mOnBegin();
        }
    }

private:
    ScopedTransaction mTransaction;
    int mLimit;
    int mCount = 0;
    std::function<void()> mOnBegin;
};

// Runs `work` in one transaction: every write of a population goes through
// one, so that a filler that lost the filling (its connection guarded)
// writes nothing.
template <typename Work>
void InTransaction(Database& database, Work work)
{
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    work();
    if (transaction.began)
        transaction.committed = database.CommitTransaction();
}

} // namespace

PresetPopulation::PresetPopulation(PresetBrowserModel& model, Settings settings, const std::atomic<bool>& stopRequested)
    : mModel(model), mSettings(std::move(settings)), mStopRequested(stopRequested)
{
}

int64_t PresetPopulation::ModificationTime(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw fs::filesystem_error("cannot read the modification time", path,
                                   std::error_code(errno, std::generic_category()));
    return static_cast<int64_t>(status.st_mtime);
}

void PresetPopulation::ScanReferenceSets::Add(const PresetDataId& identity, bool withParts)
{
    instrumentIds.insert(static_cast<uint32_t>(identity.instrumentId));
    // Multi-part presets also name the instruments of their parts.
    const bool multi = identity.instrumentId == 1 || identity.instrumentId == 50 || identity.instrumentId == 60;
    if (withParts && multi) {
        if (identity.instrumentPart1 != 0)
            instrumentIds.insert(static_cast<uint32_t>(identity.instrumentPart1));
        if (identity.instrumentPart2 != 0)
            instrumentIds.insert(static_cast<uint32_t>(identity.instrumentPart2));
    }
    typesV2.insert(identity.type);
    types.insert(identity.category);
    subtypesV2.emplace(identity.subtype, identity.type);
    soundDesigners.insert(identity.soundDesigner);
    artists.insert(identity.artist);
    packs.emplace(identity.bank, identity.isFactory);
    for (const auto& [type, names] : identity.characteristics)
        characteristics[type].insert(names.begin(), names.end());
}

void PresetPopulation::ScanReferenceSets::WriteTo(PresetBrowserModel& model)
{
    Database& database = model.GetDatabase();
    ScopedTransaction transaction(database);
    if (!database.InTransaction())
        transaction.began = database.BeginTransaction(); // else inside the batch that files the rows
    model.AddInstruments(instrumentIds);
    model.AddTypesV2(typesV2);
    model.AddTypes(types);
    model.AddSubtypesV2(subtypesV2);
    model.AddSoundDesigners(soundDesigners);
    model.AddArtists(artists);
    model.AddPacks(packs);
    model.AddCharacteristics(characteristics);
    if (transaction.began)
        transaction.committed = database.CommitTransaction();
}

void PresetPopulation::FillSnapshot(Snapshot& paths, uint32_t instrumentId)
{
    // A row the list cannot show (its designer, type or subtype row gone, or written as 0) gets a
    // time no file has: its file is read again.
    SqlStatement select("SELECT pi.file_path, CASE WHEN sd.key_id IS NULL OR t.key_id IS NULL OR st.key_id IS NULL "
                        "THEN '0' ELSE COALESCE(pi.time_last_save, '') END, pi.key_id, p.name FROM Preset_Id pi "
                        "LEFT JOIN Packs p ON p.key_id = pi.pack AND p.factory = 0 "
                        "LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
                        "LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2 LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2");
    if (instrumentId != kEveryInstrument) {
        select += " WHERE pi.instrument_key = ";
        select.Bind(instrumentId);
    }
    if (mModel.GetDatabase().execute(select, FillPathsAndStamps, &paths) != 0)
        throw std::runtime_error("the rows of the preset files could not be read"); // part read: no file is read in
}

bool PresetPopulation::readScannedPreset(Scan& scan, const std::string& path, const std::string& fileName,
                                         bool isNew, bool inPlaylist, PresetDataId& identity)
{
    // A playlist's copy lies in its entry folder, not in a bank folder: the
    // file system has nothing to say about its bank.
    if (!PresetData::ReadPresetId(path, identity, inPlaylist ? kUpgrade : kCheckFileSystem | kUpgrade))
        return false;
    if (isNew && identity.soundDesigner.empty())
        identity.soundDesigner = fileName;
    scan.sets.Add(identity, true);
    return true;
}

bool PresetPopulation::registerPresetFile(Scan& scan, const fs::directory_entry& entry, const std::string& folder,
                                          bool hidden)
{
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    // The stored form of the path: the folder was made canonical once; only a
    // file that is a link of its own needs resolving. A linked file is judged
    // by its target, and followed only while that stays inside the scan.
    const bool linked = entry.is_symlink(error);
    const std::string path = linked ? NormalizePresetPath(entry.path().string(), true)
                                    : folder + "/" + entry.path().filename().string();
    if (linked && (path == entry.path().string() || !IsPathBelow(path, scan.root)))
        return false;
    const std::string name = fs::path(path).filename().string();
    // What a killed save left behind goes; a save still running keeps its file.
    if (!linked && StaleTemporaryFile::RemoveIfStale(path)) {
        OLOG("database", CLog::kNotice, "Removed a temporary file left by an earlier session: " + path);
        return false;
    }
    if (PathUtils::IsHiddenName(name))
        return false;
    // Another instance may have renamed, moved or deleted it since the folder was listed.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            // One file the disk cannot answer for stops no scan: its row stays as it is, and a file
            // without one is read by the next filling.
            if (scan.paths.count(path) == 0)
                mUnrecorded = true;
            OLOG("database", CLog::kWarning, "A preset file could not be looked at, left for the next filling: " + path +
                                                 ": " + std::strerror(errno));
        }
        return false;
    }
    const int64_t time = static_cast<int64_t>(status.st_mtime);

    const auto found = scan.paths.find(path);
    PresetDataId identity;
    if (found != scan.paths.end()) {
        int64_t stored = 0;
        if (!ParseStoredTime(found->second.first, stored))
            return false;
        if (stored == time)
            return true;
        if (!readScannedPreset(scan, path, name, false, hidden, identity)) {
            scan.paths.erase(found);
            return false;
        }
        scan.updates.push_back({std::move(identity), found->second.second, time, hidden, path});
        return true;
    }
    if (!readScannedPreset(scan, path, name, true, hidden, identity))
        return false;
    scan.inserts.push_back({std::move(identity), path, time, hidden, path});
    return true;
}

bool PresetPopulation::ProcessPresetsFiles(const std::string& folder, Snapshot& paths, const std::string& bankFilter,
                                           bool forceHidden, bool factoryFolder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        OLOG("preset", CLog::kError, "[processPresetsFiles] [DIR NOT FOUND] Cannot process presets " + folder);
        return false;
    }
    if (mStopRequested)
        return false;

    Scan scan{paths, NormalizePresetPath(folder, true), {}, {}, {}};
    scan.forceHidden = forceHidden;
    scan.factoryFolder = factoryFolder;
    std::vector<ScannedPlaylist> playlists;
    const std::string instrumentName = fs::path(folder).filename().string();
    // A stop request is honoured between two files: the release of the
    // plug-in waits for the file being read, never for the rest of the scan.
    for (const auto& kind : fs::directory_iterator(folder)) {
        if (mStopRequested)
            break;
        if (!IsScannedFolder(kind))
            continue;
        if (kind.path().filename() == PlaylistFile::kFolderName) {
            scanPlaylists(scan, kind.path(), instrumentName, playlists);
            continue;
        }
        for (const auto& bank : fs::directory_iterator(kind.path())) {
            if (mStopRequested)
                break;
            if (!IsScannedFolder(bank))
                continue;
            if (!bankFilter.empty() && !SameNameIgnoringCase(bank.path().filename().string(), bankFilter))
                continue;
            const std::string bankFolder = NormalizePresetPath(bank.path().string(), true);
            for (const auto& file : fs::directory_iterator(bank.path())) {
                if (!beforeFile())
                    break;
                registerPresetFile(scan, file, bankFolder, false);
                if (scan.updates.size() + scan.inserts.size() >= kQueuedFilesPerFlush)
                    flushScan(scan);
            }
        }
    }
    flushScan(scan);
    if (!mStopRequested)
        for (ScannedPlaylist& playlist : playlists)
            writeBack(playlist, instrumentName);
    return scan.queuedAny;
}

bool PresetPopulation::beforeFile()
{
    if (mFileHook && !mStopRequested)
        mFileHook(mStopRequested);
    return !mStopRequested;
}

void PresetPopulation::flushScan(Scan& scan)
{
    if (scan.updates.empty() && scan.inserts.empty())
        return;
    scan.queuedAny = true;
    if (!mStopRequested) {
        // The banks and names of the rows are written and read again in each batch: another
        // instance may have removed a bank's row since the last one (its key then names no bank,
        // or a bank made later).
        PresetBrowserModel::LookupTables lookups;
        const auto readLookups = [&] {
            scan.sets.WriteTo(mModel);
            mModel.LoadLookupTables(lookups);
        };
        BatchedTransaction transaction(mModel.GetDatabase(), kPresetsPerCommit, readLookups);
        // A row moved to another bank takes the bank it left away with its last preset: the banks
        // are written and read again before a later file of the batch names it.
        uint64_t droppedBanks = mModel.DroppedBanks();
        const auto followDroppedBanks = [&] {
            if (mModel.DroppedBanks() == droppedBanks)
                return;
            droppedBanks = mModel.DroppedBanks();
            readLookups();
        };
        for (const PendingPresetFile& pending : scan.updates) {
            if (mStopRequested || !transaction.Open())
                break;
            if (!stillAsScanned(pending, false))
                continue;
            UpdatePresetFromFile(pending.identity, pending.keyOrPath, lookups, pending.time,
                                 pending.hidden || scan.forceHidden);
            followDroppedBanks();
            transaction.Count();
        }
        for (const PendingPresetFile& pending : scan.inserts) {
            if (mStopRequested || !transaction.Open())
                break;
            if (!stillAsScanned(pending, true))
                continue;
            const std::optional<std::string> moved = scan.factoryFolder && pending.identity.isFactory
                                                         ? takeOverFactoryRow(pending.identity, pending.keyOrPath)
                                                         : std::string();
            if (!moved)
                continue; // a row of its own would list the preset twice
            if (!moved->empty())
                UpdatePresetFromFile(pending.identity, *moved, lookups, pending.time,
                                     pending.hidden || scan.forceHidden);
            else
                AddPresetFromFile(pending.identity, pending.keyOrPath, lookups, pending.time,
                                  pending.hidden || scan.forceHidden);
            transaction.Count();
        }
    }
    scan.updates.clear();
    scan.inserts.clear();
    scan.sets = {};
    if (!mStopRequested && mProgressHook)
        mProgressHook();
}

bool PresetPopulation::stillAsScanned(const PendingPresetFile& pending, bool insert)
{
    Database& database = mModel.GetDatabase();
    // Outside a transaction another instance could change the row between the look and the write.
    if (!database.InTransaction()) {
        mFailed = true;
        return false;
    }
    std::string answer;
    int code = 0;
    if (insert) {
        // A row recorded since (another instance's save, copy, rename or move: its row stands), a
        // rename's new file not recorded yet, or its old file once its row went to the new one.
        code = database.execute("SELECT (SELECT count(*) FROM Preset_Id WHERE file_path = ?) + "
                                "(SELECT count(*) FROM Status WHERE name IN (?, ?))",
                                {pending.path, kSupersedingPrefix + pending.path, kSupersededPrefix + pending.path},
                                Database::RowToText, &answer);
        if (code == 0 && answer != "0")
            return false;
    } else {
        // The row still names the file read: one renamed, moved or removed since, or a key another
        // preset took, is not written over with this file.
        // Nor a row being removed: its remover's.
        code = database.execute("SELECT file_path FROM Preset_Id WHERE key_id = ? AND missing <> ?",
                                {SqlValue::Key(pending.keyOrPath), static_cast<int64_t>(PresetBrowserModel::kFileGoing)},
                                Database::RowToText, &answer);
        if (code == 0 && answer != pending.path)
            return false;
    }
    if (code != 0) {
        mFailed = true;
        return false;
    }
    // A file removed since it was read (a rename's old file, a deleted preset) gets no row.
    std::error_code error;
    const bool there = fs::is_regular_file(pending.path, error);
    if (error && error != std::errc::no_such_file_or_directory)
        mFailed = true;
    return there;
}

void PresetPopulation::scanPlaylists(Scan& scan, const fs::path& folder, const std::string& instrumentName,
                                     std::vector<ScannedPlaylist>& playlists)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (mStopRequested)
            return;
        std::error_code error;
        if (entry.is_symlink(error))
            continue; // neither entered nor removed: its target is not ours
        // A file beside the playlists' folders is not the plug-in's (a user's archive, a note): it stays.
        if (!entry.is_directory(error) || PathUtils::IsHiddenName(entry.path().filename().string()))
            continue;
        if (mController == nullptr)
            continue;
        std::unique_ptr<PlaylistFile> playlist;
        try {
            playlist = std::make_unique<PlaylistFile>(entry.path().filename().string(), instrumentName, mController,
                                                      &mModel, true, false);
        } catch (const CException& error) {
            OLOG("playlists", CLog::kError, std::string("[processPresetsFiles] ") + error.what());
            continue;
        }
        ScannedPlaylist scanned{entry.path().filename().string(), {}, nullptr};
        try {
            for (const auto& song : fs::directory_iterator(entry.path())) {
                if (!IsScannedFolder(song))
                    continue;
                std::vector<std::pair<std::string, std::string>> items;
                for (const auto& uuid : fs::directory_iterator(song.path())) {
                    if (!IsScannedFolder(uuid))
                        continue;
                    const std::string uuidFolder = NormalizePresetPath(uuid.path().string(), true);
                    for (const auto& file : fs::directory_iterator(uuid.path())) {
                        if (!beforeFile())
                            return;
                        if (registerPresetFile(scan, file, uuidFolder, true))
                            items.emplace_back(uuid.path().filename().string(), file.path().string());
                    }
                }
                playlist->ProcessPresets(song.path().filename().string(), items);
                scanned.songs.emplace_back(song.path().filename().string(), std::move(items));
            }
        } catch (const fs::filesystem_error& error) {
            // A playlist the disk cannot list whole is left as it is (its file is not written again).
            OLOG("playlists", CLog::kWarning, std::string("A playlist could not be read whole, left as it is: ") + error.what());
            continue;
        }
        scanned.file = std::move(playlist);
        playlists.push_back(std::move(scanned));
    }
}

void PresetPopulation::writeBack(ScannedPlaylist& playlist, const std::string& instrumentName)
{
    for (int attempt = 1;; ++attempt) {
        if (mWriteBackHook)
            mWriteBackHook(playlist.file->GetFilePath());
        playlist.file->SaveBack();
        if (!playlist.file->ChangedSinceRead())
            return;
        if (attempt == kWriteBackAttempts || mStopRequested) {
            OLOG("playlists", CLog::kWarning,
                 "The playlist " + playlist.name + " kept changing elsewhere while it was scanned: left as it is");
            return;
        }
        try {
            playlist.file =
                std::make_unique<PlaylistFile>(playlist.name, instrumentName, mController, &mModel, true, false);
        } catch (const CException& error) {
            OLOG("playlists", CLog::kError, std::string("[processPresetsFiles] ") + error.what());
            return;
        }
        // What the other writer removed or moved meanwhile is not brought back.
        for (auto& [song, items] : playlist.songs) {
            std::error_code error;
            if (!fs::is_directory(playlist.file->GetSongFolder(song), error))
                continue;
            std::erase_if(items, [](const auto& item) {
                std::error_code gone;
                return !fs::is_regular_file(item.second, gone);
            });
            playlist.file->ProcessPresets(song, items);
        }
    }
}

namespace {

// Keys of the identity's reference rows from the look-up maps; a name the
// maps do not hold gets 0 (and is remembered with 0).
// The rows of a factory preset (instrument, factory bank, name) stored at another path.
int KeysAndPaths(void* user, int columnCount, char** texts, char**)
{
    if (columnCount == 2 && texts[0] != nullptr && texts[1] != nullptr)
        static_cast<std::vector<std::pair<std::string, std::string>>*>(user)->emplace_back(texts[0], texts[1]);
    return 0;
}

struct ReferenceKeys {
    ReferenceKeys(const PresetDataId& identity, PresetBrowserModel::LookupTables& lookups)
        : pack(lookups.packs[{identity.bank, identity.isFactory}]),
          soundDesigner(lookups.soundDesigners[identity.soundDesigner]), artist(lookups.artists[identity.artist]),
          typeV2(lookups.typesV2[identity.type]), type(lookups.types[identity.category]),
          subtypeV2(lookups.subtypesV2[{identity.subtype, typeV2}])
    {
    }
    // Whether every row the identity names was read: a bank, designer, type or subtype that the
    // batch wrote just before and yet reads as 0 is a look-up that failed (a row filed under it
    // would be one the list cannot show).
    bool Read(const PresetDataId& identity) const
    {
        return (pack != 0 || identity.bank.empty()) && (soundDesigner != 0 || identity.soundDesigner.empty()) &&
               (typeV2 != 0 || identity.type.empty()) && (subtypeV2 != 0 || identity.subtype.empty());
    }
    int pack, soundDesigner, artist, typeV2, type, subtypeV2;
};

} // namespace

bool PresetPopulation::isOtherBundlesRow(const std::string& stored) const
{
    // A copy in the data folder that is still there is a preset of its own; what lay in another
    // bundle (gone or not) belongs to the one scanned now.
    const std::string resolved = mModel.ResolveStoredPresetPath(stored);
    const FilePresence atStored = FilePresence::Of(stored, true);
    const FilePresence atResolved = atStored.There() ? atStored : FilePresence::Of(resolved, true);
    // A row whose file the disk cannot answer for is no other bundle's: it stays as it is.
    if (!atStored.There() && !atResolved.There() && (atStored.Unknown() || atResolved.Unknown()))
        return false;
    const std::string location = atStored.There() ? stored : atResolved.There() ? resolved : "";
    return location.empty() || !IsPathBelow(NormalizePresetPath(location, false), mSettings.dataRoot);
}

std::optional<std::string> PresetPopulation::takeOverFactoryRow(const PresetDataId& identity, const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> rows;
    SqlStatement select("SELECT pi.key_id, pi.file_path" + PresetSql::PresetOfBank + "WHERE p.factory = 1 AND p.name = ? AND",
                        {identity.bank});
    select += PresetSql::NameIs("pi.name", identity.name);
    select += SqlStatement("AND pi.instrument_key = ? AND pi.file_path <> ? ORDER BY pi.key_id",
                           {static_cast<int64_t>(identity.instrumentId), path});
    if (mModel.GetDatabase().execute(select, KeysAndPaths, &rows) != 0)
        return std::nullopt;
    std::string taken;
    for (const auto& [key, stored] : rows) {
        if (!isOtherBundlesRow(stored))
            continue;
        if (!taken.empty()) {
            mModel.DeletePreset(key, false);
            continue;
        }
        if (mModel.GetDatabase().execute("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?",
                                         {path, SqlValue::Key(key)}) != 0)
            return std::nullopt;
        taken = key;
    }
    if (!taken.empty())
        OLOG("database", CLog::kNotice, "Factory preset " + identity.ToLogString() + " now read from " + path);
    return taken;
}

void PresetPopulation::mergeFactoryCopies(const std::string& folder, Snapshot& paths)
{
    const std::string prefix = NormalizePresetPath(folder, true) + "/";
    struct Pair {
        std::string key, path, otherKey, otherPath;
    };
    std::vector<Pair> pairs;
    const auto readPair = [](void* user, int columnCount, char** texts, char**) -> int {
        if (columnCount == 4 && texts[0] != nullptr && texts[1] != nullptr && texts[2] != nullptr && texts[3] != nullptr)
            static_cast<std::vector<Pair>*>(user)->push_back({texts[0], texts[1], texts[2], texts[3]});
        return 0;
    };
    const auto length = static_cast<int64_t>(prefix.size());
    // A failed look-up (a stop) merges nothing: the next filling looks again.
    if (mModel.GetDatabase().execute(
            "SELECT n.key_id, n.file_path, o.key_id, o.file_path FROM Preset_Id n JOIN Packs p ON p.key_id = n.pack "
            "JOIN Preset_Id o ON o.pack = n.pack AND o.name = n.name AND o.instrument_key = n.instrument_key "
            "AND o.key_id <> n.key_id WHERE p.factory = 1 AND substr(n.file_path, 1, ?) = ? "
            "AND substr(o.file_path, 1, ?) <> ? ORDER BY n.key_id, o.key_id",
            {length, prefix, length, prefix}, readPair, &pairs) != 0 ||
        pairs.empty())
        return;
    InTransaction(mModel.GetDatabase(), [&] {
        for (auto pair = pairs.begin(); pair != pairs.end();) {
            // The rows of one preset in `folder` and elsewhere.
            const auto end = std::find_if(pair, pairs.end(), [&](const Pair& next) { return next.key != pair->key; });
            std::vector<std::string> others;
            for (auto other = pair; other != end; ++other)
                if (isOtherBundlesRow(other->otherPath))
                    others.push_back(other->otherKey);
            const std::string key = pair->key;
            const std::string path = pair->path;
            pair = end;
            if (others.empty())
                continue;
            // The row from before the bundle moved keeps its key, and with it its likes, tags and plays.
            const std::string kept = others.front();
            for (auto other = others.begin() + 1; other != others.end(); ++other)
                mModel.DeletePreset(*other, false);
            mModel.DeletePreset(key, false);
            mModel.GetDatabase().execute("UPDATE Preset_Id SET file_path = ?, time_last_save = '0' WHERE key_id = ?",
                                         {path, SqlValue::Key(kept)});
            paths.insert_or_assign(path, std::make_pair(std::string("0"), kept));
            OLOG("database", CLog::kNotice, "Factory preset listed twice, its rows merged: " + path);
        }
    });
}

void PresetPopulation::UpdatePresetFromFile(const PresetDataId& identity, const std::string& key,
                                            PresetBrowserModel::LookupTables& lookups, int64_t modificationTime,
                                            bool hidden)
{
    try {
        const ReferenceKeys keys(identity, lookups);
        if (!keys.Read(identity)) {
            mUnrecorded = true;
            return; // a row it names could not be read: the row stays as it is, the next filling reads it again
        }
        const auto instrument = static_cast<uint32_t>(identity.instrumentId);
        const auto part1 = static_cast<uint32_t>(identity.instrumentPart1);
        const auto part2 = static_cast<uint32_t>(identity.instrumentPart2);
        PresetBrowserModel::PresetRowUpdate update;
        update.secondsSaved = modificationTime;
        update.soundDesigner = std::to_string(keys.soundDesigner);
        update.artist = std::to_string(keys.artist);
        update.typeV2 = std::to_string(keys.typeV2);
        update.subtypeV2 = std::to_string(keys.subtypeV2);
        update.pack = std::to_string(keys.pack);
        update.variation = std::to_string(mModel.GetOrAddVariation(identity.variation, instrument, false));
        update.mode = std::to_string(identity.mode);
        update.setComment = true;
        update.comment = identity.comment;
        update.setFavorite = true;
        update.favorite = identity.favorite;
        update.hide = hidden;
        update.instrument = instrument;
        update.instrumentPart1 = part1;
        update.instrumentPart2 = part2;
        update.variationPart1 = mModel.GetOrAddVariation(identity.part1VariationIdx, part1, false);
        update.variationPart2 = mModel.GetOrAddVariation(identity.part2VariationIdx, part2, false);
        update.version = identity.instrumentVersion;
        update.versionPart1 = identity.instVersionPart1;
        update.versionPart2 = identity.instVersionPart2;
        update.updateMetadata = true;
        update.metadata = identity.metadata;
        mModel.UpdatePresetRow(key, update);
        mModel.LinkPresetToCharacteristics(identity.characteristics, key, lookups.characteristics);
        mModel.SetPresetProductIds(key, identity.storeProductIds);
    } catch (const std::exception&) {
        mUnrecorded = true;
        OLOG("database", CLog::kError, "Error on updatePresetFromFile " + identity.ToLogString());
    }
}

int PresetPopulation::AddPresetFromFile(const PresetDataId& identity, const std::string& path,
                                        PresetBrowserModel::LookupTables& lookups, int64_t modificationTime,
                                        bool hidden)
{
    Database& database = mModel.GetDatabase();
    // Inside a scan's batch the batch owns the transaction.
    ScopedTransaction transaction(database);
    if (!database.InTransaction())
        transaction.began = database.BeginTransaction();
    try {
        const ReferenceKeys keys(identity, lookups);
        if (!keys.Read(identity)) {
            mUnrecorded = true;
            return 0; // never a row under no bank or designer: the next filling reads the file again
        }
        PresetBrowserModel::PresetRow row;
        row.name = identity.name;
        row.path = path;
        row.pathStored = true;
        row.secondsSaved = modificationTime;
        row.type = keys.type;
        row.typeV2 = keys.typeV2;
        row.subtypeV2 = keys.subtypeV2;
        row.instrument = static_cast<uint32_t>(identity.instrumentId);
        row.instrumentPart1 = static_cast<uint32_t>(identity.instrumentPart1);
        row.instrumentPart2 = static_cast<uint32_t>(identity.instrumentPart2);
        row.soundDesigner = keys.soundDesigner;
        row.artist = keys.artist;
        row.pack = keys.pack;
        row.variation = mModel.GetOrAddVariation(identity.variation, row.instrument, false);
        row.variationPart1 = mModel.GetOrAddVariation(identity.part1VariationIdx, row.instrumentPart1, false);
        row.variationPart2 = mModel.GetOrAddVariation(identity.part2VariationIdx, row.instrumentPart2, false);
        row.comment = identity.comment;
        row.mode = identity.mode;
        row.favorite = identity.favorite;
        row.hide = hidden;
        row.version = identity.instrumentVersion;
        row.versionPart1 = identity.instVersionPart1;
        row.versionPart2 = identity.instVersionPart2;
        const int key = mModel.InsertPresetRow(row, identity.storeProductIds, identity.metadata);
        if (key != 0)
            mModel.LinkPresetToCharacteristics(identity.characteristics, std::to_string(key), lookups.characteristics);
        if (transaction.began)
            transaction.committed = database.CommitTransaction();
        return key;
    } catch (const std::exception&) {
        mUnrecorded = true;
        OLOG("database", CLog::kError, "Error on addPresetFromFile " + identity.ToLogString());
        return -1; // the transaction's guard rolls back
    }
}

void PresetPopulation::RemoveMissingPresets()
{
    struct Row {
        std::string key, path;
        bool kept = false;    // a user's own preset, shown in the browser
        bool missing = false; // marked missing by an earlier run
    };
    std::vector<Row> rows;
    const auto readRow = [](void* user, int columnCount, char** texts, char**) -> int {
        if (columnCount == 4 && texts[0] != nullptr && texts[1] != nullptr)
            static_cast<std::vector<Row>*>(user)->push_back(
                {texts[0], texts[1], texts[2] != nullptr && std::string(texts[2]) == "1",
                 texts[3] != nullptr && std::string(texts[3]) != "0"});
        return 0;
    };
    // The presets of the plug-in's instruments (every row when none is set); rows being removed are
    // their remover's (or the next start's).
    std::string sql = "SELECT pi.key_id, pi.file_path, p.factory = 0 AND pi.hide_in_browser = 0, pi.missing "
                      "FROM Preset_Id pi LEFT JOIN Packs p ON p.key_id = pi.pack WHERE pi.missing <> " +
                      std::to_string(PresetBrowserModel::kFileGoing);
    SqlValues values;
    for (const std::string& key : mModel.InstrumentKeys()) {
        sql += values.empty() ? " AND pi.instrument_key IN (?" : ", ?";
        values.push_back(SqlValue::Key(key));
    }
    if (!values.empty())
        sql += ")";
    mModel.GetDatabase().execute(sql, values, readRow, &rows);
    std::vector<std::string> gone, missing, back;
    for (const Row& row : rows) {
        // Only a file that is not there is gone: one the disk cannot answer for keeps its row as it
        // is, and the next filling looks again.
        const FilePresence resolved = FilePresence::Of(mModel.ResolveStoredPresetPath(row.path), true);
        const FilePresence stored = resolved.There() ? resolved : FilePresence::Of(row.path, true);
        if (!resolved.There() && !stored.There() && (resolved.Unknown() || stored.Unknown())) {
            OLOG("database", CLog::kWarning, "A preset file could not be looked at, its row left as it is: " + row.path +
                                                 ": " + (resolved.Unknown() ? resolved : stored).Why());
            continue;
        }
        const bool exists = resolved.There() || stored.There();
        if (exists && row.missing)
            back.push_back(row.key);
        else if (!exists && !row.kept)
            gone.push_back(row.key);
        else if (!exists && !row.missing) {
            missing.push_back(row.key);
            OLOG("database", CLog::kWarning, "User preset file missing, its row kept: " + row.path);
        }
    }
    if (!gone.empty() || !missing.empty() || !back.empty()) {
        // Their link rows go too: a new row may get a deleted row's key. A user's preset keeps its
        // row, its likes and tags while its file is away.
        // Only rows that still name the file looked at: another instance may have renamed or moved
        // one since (its row names its new file), or a new preset taken a freed key; nor one another
        // instance marked going since (its removal ends it).
        const int64_t going = PresetBrowserModel::kFileGoing;
        const std::map<std::string, std::string> looked = [&] {
            std::map<std::string, std::string> paths;
            for (const Row& row : rows)
                paths.emplace(row.key, row.path);
            return paths;
        }();
        Database& database = mModel.GetDatabase();
        InTransaction(database, [&] {
            if (!database.InTransaction())
                return;
            for (const std::string& key : gone) {
                std::string now;
                if (database.execute("SELECT file_path FROM Preset_Id WHERE key_id = ? AND missing <> ?",
                                     {SqlValue::Key(key), going}, Database::RowToText, &now) == 0 &&
                    now == looked.at(key))
                    mModel.DeletePreset(key, false);
            }
            for (const auto& [keys, mark] : {std::pair{&missing, 1}, std::pair{&back, 0}})
                for (const std::string& key : *keys)
                    database.execute("UPDATE Preset_Id SET missing = ? WHERE key_id = ? AND file_path = ? AND missing <> ?",
                                     {static_cast<int64_t>(mark), SqlValue::Key(key), looked.at(key), going});
        });
    }
    // A user bank whose last preset went goes with it; other instances
    // learn that the presets changed.
    mModel.RemoveOrphanEntries(true);
    IncrementUpdateCounter();
}

void PresetPopulation::UpdatePlaylists()
{
    IPlaylistController* playlists = mController != nullptr ? mController->GetPlaylistController() : nullptr;
    if (playlists == nullptr || mSettings.dataRoot.empty())
        return;
    if (!mStopRequested) {
        Legacy::LegacyProjects projects;
        PlaylistLegacyImporter importer(mSettings.legacyResourcesFolder, mSettings.dataRoot);
        if (!importer.ImportLegacyPXN(projects))
            OLOG("init", CLog::kError, "[PresetBrowserController::populateDatabase] Couldn't parse legacy playlists");
        else if (!projects.empty())
            playlists->CreateLegacyPlaylists(projects);
    }
    playlists->RemoveMissingPlaylists();
}

void PresetPopulation::IncrementUpdateCounter()
{
    InTransaction(mModel.GetDatabase(), [this] {
        std::string value;
        uint64_t timestamp = 0;
        if (mModel.GetStatus("UpdateCounter", value, timestamp) != 0)
            return;
        int64_t counter = 0;
        // Bounded: a counter from outside that does not fit starts again.
        if (!ParseStoredTime(value, counter) || counter < 0 || counter > (int64_t{1} << 53))
            mModel.SetStatus("UpdateCounter", "0");
        else
            mModel.SetStatus("UpdateCounter", std::to_string(counter + 1));
    });
    mModel.GetDatabase().Checkpoint(0);
}

void PresetPopulation::LoadFeatured()
{
    const fs::path file = fs::path(mSettings.dataRoot) / mSettings.ownInstrumentName / "presets.featured.xml";
    std::error_code error;
    if (!fs::exists(file, error))
        return;
    XMLReader reader(file.string());
    if (!reader.IsOk())
        return;
    Database& database = mModel.GetDatabase();
    // Built in document order then reversed (inserting at the front made a
    // long list quadratic); the file comes from outside, so only its first
    // items count.
    std::vector<std::pair<std::string, bool>> items;
    for (auto* item = reader.Root()->first_node("item"); item != nullptr && items.size() < kMaxFeaturedItems;
         item = item->next_sibling("item")) {
        const auto* pathAttribute = item->first_attribute("path");
        const auto* ignoreAttribute = item->first_attribute("ignore-not-existing");
        const std::string ignore = ignoreAttribute != nullptr ? ignoreAttribute->value() : "";
        // Paths are below the data root, written with or without their leading separator.
        std::string_view below = pathAttribute != nullptr ? pathAttribute->value() : "";
        if (below.starts_with('/'))
            below.remove_prefix(1);
        items.emplace_back(PathUtils::WithTrailingSlash(mSettings.dataRoot) + std::string(below),
                           ignore == "true" || ignore == "1");
    }
    std::reverse(items.begin(), items.end());
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    database.execute("DELETE FROM Featured WHERE instrument_key = ?", {static_cast<int64_t>(mSettings.instrumentId)});
    int idx = 1;
    for (const auto& [path, ignore] : items) {
        if (mStopRequested)
            return; // the transaction is rolled back: the earlier rows stay
        std::string key;
        database.execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {NormalizePresetPath(path, true)},
                         Database::RowToText, &key);
        if (!key.empty())
            database.execute("INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (?, ?, ?);",
                             {static_cast<int64_t>(mSettings.instrumentId), SqlValue::Key(key), idx});
        else if (!ignore)
            OLOG("database", CLog::kError, "Preset " + path + " from presets.featured.xml not found in db.");
        ++idx;
    }
    if (transaction.began)
        transaction.committed = database.CommitTransaction();
}

void PresetPopulation::RepairUntypedPresets()
{
    struct UntypedRow {
        std::string key;
        std::string path;
        bool hidden = false;
        PresetDataId identity;
        bool read = false;
    };
    std::vector<UntypedRow> rows;
    const auto collect = [](void* user, int columnCount, char** texts, char**) -> int {
        if (columnCount >= 3 && texts[0] != nullptr && texts[1] != nullptr) {
            auto& list = *static_cast<std::vector<UntypedRow>*>(user);
            list.push_back({texts[0], texts[1], texts[2] != nullptr && std::string(texts[2]) == "1", {}, false});
        }
        return 0;
    };
    mModel.GetDatabase().execute(
        "SELECT pi.key_id, pi.file_path, pi.hide_in_browser FROM Preset_Id pi  WHERE (pi.type_v2 = 0 OR pi.subtype_v2 = 0)",
        collect, &rows);
    if (rows.empty())
        return;
    ScanReferenceSets sets;
    for (UntypedRow& row : rows) {
        row.read = PresetData::ReadPresetId(row.path, row.identity, kCheckFileSystem | kUpgrade);
        if (row.read)
            sets.Add(row.identity, false);
    }
    sets.WriteTo(mModel);
    PresetBrowserModel::LookupTables lookups;
    mModel.LoadLookupTables(lookups);
    BatchedTransaction transaction(mModel.GetDatabase(), kRepairsPerCommit);
    for (const UntypedRow& row : rows) {
        if (!transaction.Open())
            break;
        if (!row.read)
            continue;
        UpdatePresetFromFile(row.identity, row.key, lookups, ModificationTime(row.path), row.hidden);
        transaction.Count();
    }
}

void PresetPopulation::AddCatalogueVariations()
{
    constexpr uint32_t kLastCatalogueId = 104;
    Database& database = mModel.GetDatabase();
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    for (uint32_t id = 0; id <= kLastCatalogueId; ++id) {
        const auto* variations = InstrumentCatalogue::FindVariation(static_cast<int32_t>(id));
        const size_t count = variations != nullptr ? variations->variationNames.size() : 0;
        for (size_t index = 0; index < std::max<size_t>(count, 1); ++index)
            mModel.GetOrAddVariation(static_cast<int>(index), id, true);
    }
    if (transaction.began)
        transaction.committed = database.CommitTransaction();
}

void PresetPopulation::LoadDescriptions()
{
    std::error_code error;
    if (mSettings.descriptionsFile.empty() || !fs::exists(mSettings.descriptionsFile, error))
        return;
    XMLReader reader(mSettings.descriptionsFile);
    if (!reader.IsOk())
        return;
    Database& database = mModel.GetDatabase();
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    std::string rows;
    SqlValues values;
    const auto insertRows = [&] {
        if (!rows.empty())
            database.execute(
                "INSERT OR IGNORE INTO Descriptions (table_display_name, name, description) VALUES " + rows, values);
        rows.clear();
        values.clear();
    };
    const auto attribute = [](const rapidxml::xml_node<char>* node, const char* name) {
        const auto* found = node->first_attribute(name);
        return std::string(found != nullptr ? found->value() : "");
    };
    for (auto* item = reader.Root()->first_node("item"); item != nullptr; item = item->next_sibling("item")) {
        const std::string tableName = attribute(item, "table_display_name");
        const std::string name = attribute(item, "name");
        const std::string text = attribute(item, "description");
        std::string key;
        database.execute("SELECT key_id FROM Descriptions WHERE table_display_name=? AND name=?", {tableName, name},
                         Database::RowToText, &key);
        if (!key.empty()) {
            database.execute("UPDATE Descriptions SET description =? WHERE table_display_name = ? AND name = ?",
                             {text, tableName, name});
            continue;
        }
        rows += rows.empty() ? "(?, ?, ?) " : ", (?, ?, ?) ";
        values.insert(values.end(), {tableName, name, text});
        // A file from outside may hold any number of items: one statement
        // takes at most SQLite's number of bound values.
        if (values.size() >= kMaxDescriptionValues)
            insertRows();
    }
    insertRows();
    if (transaction.began)
        transaction.committed = database.CommitTransaction();
}

void PresetPopulation::RestoreTags()
{
    if (mController == nullptr)
        return;
    fs::create_directories(TagFile::FolderOf(mSettings.dataRoot));
    for (const JsonData::Tag& defaults : DefaultTags()) {
        // Loading reads the file, then writes the tag's row; no transaction is held while a file
        // from outside is parsed. An edit of the tag since it was read (this instance's or another
        // one's) stays: the tag is read again, a few times at most.
        for (int attempt = 1; attempt <= kWriteBackAttempts && !mStopRequested; ++attempt) {
            const auto tag = std::make_unique<TagFile>(defaults.name, *mController);
            if (mWriteBackHook)
                mWriteBackHook(tag->GetFilePath());
            if (tag->WriteLocked([&tag] { return tag->CheckPresets(); }, true) || !tag->ChangedSinceRead())
                break;
            OLOG("preset", CLog::kInfo,
                 "The tag " + defaults.name + " changed elsewhere since it was read: read again");
        }
    }
}

void PresetPopulation::MarkRenamedInstruments()
{
    std::string terms;
    SqlValues values;
    for (const auto& [oldName, fullName] : InstrumentCatalogue::RenameMap()) {
        const uint32_t id = InstrumentCatalogue::GetIdFromFullName(fullName);
        const std::vector<std::string>& banks = InstrumentCatalogue::GetFactoryBankNames(id);
        if (banks.empty())
            continue; // an empty bank list matches no preset
        std::string placeholders;
        for (const std::string& bank : banks) {
            placeholders += placeholders.empty() ? "?" : ",?";
            values.emplace_back(bank);
        }
        values.insert(values.begin() + static_cast<std::ptrdiff_t>(values.size() - banks.size()),
                      static_cast<int64_t>(id));
        values.emplace_back("%preset/" + oldName + "/Factory/%");
        terms += std::string(terms.empty() ? "" : " OR ") +
                 "(instrument_key=? AND pack IN (SELECT key_id FROM Packs p WHERE p.name IN (" + placeholders +
                 ")) AND file_path LIKE ?)";
    }
    if (!terms.empty())
        InTransaction(mModel.GetDatabase(), [&] {
            mModel.GetDatabase().execute("UPDATE Preset_Id SET instrument_renamed = 1 WHERE " + terms, values);
        });
}

void PresetPopulation::DeleteUnknownTags()
{
    SqlValues names(std::begin(kDefaultTagNames), std::end(kDefaultTagNames));
    mModel.GetDatabase().execute("DELETE FROM Tags_V2 WHERE name NOT IN (?, ?, ?, ?, ?, ?, ?)", names);
}

void PresetPopulation::scanOtherFolders(Snapshot& paths)
{
    bool anyChanged = false;
    const auto scanFolder = [&](const std::string& folder, bool factoryFolder) {
        if (!ProcessPresetsFiles(folder, paths, "", false, factoryFolder))
            return;
        anyChanged = true;
        if (!mSettings.databaseExisted) {
            mRefreshPending = true;
            IncrementUpdateCounter();
        }
    };
    for (const auto& entry : fs::directory_iterator(mSettings.dataRoot)) {
        if (mStopRequested)
            break;
        const std::string name = entry.path().filename().string();
        if (name == mSettings.ownInstrumentName || !IsScannedFolder(entry) || !IsInstrumentFolderName(name))
            continue;
        scanFolder(entry.path().string(), false);
    }
    for (const std::string& folder : mSettings.extraFolders) {
        if (mStopRequested)
            break;
        mergeFactoryCopies(folder, paths);
        scanFolder(folder, true);
    }
    if (anyChanged) {
        mRefreshPending = true;
        if (mSettings.databaseExisted)
            IncrementUpdateCounter();
    }
}

void PresetPopulation::Run()
{
    CTiming timing("populateDatabase", CLog::kNotice, true, "timing");
    // The steps that record what the files hold: any of their statements that fails (a full disk,
    // an I/O error, a lock held too long) leaves rows without what their files hold, and the
    // filling is then not answered done. The steps after them (featured list, descriptions, tags)
    // list no preset.
    bool recorded = false;
    const auto recording = [this](const std::function<void()>& step) {
        const uint64_t failuresBefore = mModel.GetDatabase().FailureCount();
        step();
        if (mModel.GetDatabase().FailureCount() != failuresBefore)
            mUnrecorded = true;
    };
    if (!mStopRequested) {
        try {
            if (!RowsNameTheDataFolder()) {
                mRowsElsewhere = true;
                finishRun();
                return;
            }
            // A row of a gone file these leave is marked by the next filling: they record nothing read.
            UpdatePlaylists();
            RemoveMissingPresets();
            if (mSettings.dataRoot.empty())
                return;
            AddCatalogueVariations();
            Snapshot paths;
            const fs::path own = fs::path(mSettings.dataRoot) / mSettings.ownInstrumentName;
            std::error_code error;
            bool ownChanged = false;
            recording([&] {
                FillSnapshot(paths);
                ownChanged = fs::is_directory(own, error) && ProcessPresetsFiles(own.string(), paths, "", false);
            });
            if (fs::is_directory(own, error)) {
                if (ownChanged) {
                    IncrementUpdateCounter();
                    mRefreshPending = true;
                }
                repairVariations();
                runStepHook();
            }
            recording([&] { scanOtherFolders(paths); });
            // Stopped: what is left is the next start's to do; the release waits for none of it.
            if (mStopRequested) {
                finishRun();
                return;
            }
            MarkRenamedInstruments();
            recording([this] { RepairUntypedPresets(); });
            recorded = true;
            LoadFeatured();
            repairVariations();
            LoadDescriptions();
            RestoreTags();
            InTransaction(mModel.GetDatabase(), [this] {
                DeleteUnknownTags();
                mModel.GetDatabase().execute("UPDATE Types_V2 SET name = 'Lead' WHERE name = 'Synth Lead'");
            });
            runStepHook();
        } catch (const std::exception& exception) {
            mFailed = true;
            mUnrecorded = mUnrecorded || !recorded;
            OLOG("database", CLog::kError,
                 std::string("Exception caught in PresetBrowserController::populateDatabase: ") + exception.what());
        } catch (...) {
            mFailed = true;
            mUnrecorded = mUnrecorded || !recorded;
            OLOG("database", CLog::kError, "Unknown Exception caught in PresetBrowserController::populateDatabase");
        }
    }
    if (mUnrecorded)
        OLOG("database", CLog::kWarning,
             "Not all the preset files read could be recorded: the database is left part filled for a later filling");
    finishRun();
}

bool PresetPopulation::RowsNameTheDataFolder()
{
    return DataRootRebase::Run(mModel, mSettings.ownInstrumentName).has_value();
}

void PresetPopulation::finishRun()
{
    Database& database = mModel.GetDatabase();
    // A stop interrupts the statement running at that moment, which may be one
    // of these: the rows are written again, so a stopped filling still ends
    // with them (a fenced filler's writes fail every time and change nothing).
    constexpr int kAttempts = 3;
    bool finished = false;
    for (int attempt = 0; attempt < kAttempts && !finished; ++attempt) {
        // One transaction: a filler that lost the filling to another instance
        // (its connection fenced) writes none of them.
        ScopedTransaction transaction(database);
        transaction.began = database.BeginTransaction();
        // A stopped run (a host that scans the plug-in ends an instance at
        // once), or one that could not record all it read, leaves the database part filled: not
        // "filled a moment ago", so the next decision (another instance's take-over, the next
        // start) fills it.
        const bool partFilled = mStopRequested || mRowsElsewhere || mUnrecorded;
        // Nothing is written outside of the transaction: the claim stays as it was.
        if (!transaction.began)
            continue;
        const int update = partFilled ? mModel.SetStatus("DBUpdate", "0", 0) : mModel.SetStatus("DBUpdate", "0");
        const bool written = update == 0 && mModel.SetStatus("UpdateCounter", "0") == 0;
        if (written)
            transaction.committed = database.CommitTransaction();
        finished = written && transaction.committed;
    }
    mFinished = finished && !mRowsElsewhere && !mUnrecorded;
    // Status rows that could not be written leave the claim as it was: a later filling takes it up
    // (not when another instance took the filling over, its connection fenced).
    if (!finished && !database.IsThreadConnectionFenced())
        mFailed = true;
    database.Checkpoint(0);
}

void PresetPopulation::runStepHook()
{
    if (mStepHook)
        mStepHook();
}

void PresetPopulation::repairVariations()
{
    if (mRepairVariations)
        mRepairVariations();
    else
        RepairVariations(mModel);
}

bool PresetPopulation::IsInstrumentFolderName(const std::string& name)
{
    return std::find(std::begin(kExcludedFolders), std::end(kExcludedFolders), name) == std::end(kExcludedFolders);
}

void PresetPopulation::RepairVariations(PresetBrowserModel& model)
{
    constexpr uint32_t kLastCatalogueId = 104;
    constexpr int kModeInstrument = 7;
    Database& database = model.GetDatabase();
    for (uint32_t id = 0; id <= kLastCatalogueId; ++id) {
        if (InstrumentCatalogue::FindVariation(static_cast<int32_t>(id)) == nullptr)
            continue;
        Database::TextRows paths;
        database.execute("SELECT file_path FROM Preset_Id WHERE instrument_key = ? AND instrument_variation_key_id = '1'",
                         {static_cast<int64_t>(id)}, Database::RowsToTextList, &paths);
        if (paths.texts.empty())
            continue;
        ScopedTransaction transaction(database);
        transaction.began = database.BeginTransaction();
        for (const std::string& path : paths.texts) {
            PresetData record;
            if (!PresetData::ReadPresetFile(path, record, kCheckFileSystem | kUpgrade))
                continue;
            // The variation parameter decides; a preset without it has the first variation.
            const int fileMode = record.id.mode;
            record.id.variation = 0;
            record.id.instrumentId = static_cast<int32_t>(id);
            const bool hasParameter = record.UpdateVariationFromParameter(0);
            const int index = hasParameter ? record.id.variation : 0;
            const int key = model.GetOrAddVariation(index, id, false);
            database.execute("UPDATE Preset_Id SET instrument_variation_key_id = ? WHERE file_path = ?",
                             {std::to_string(key), path});
            if (static_cast<int>(id) == kModeInstrument) {
                const bool mode = hasParameter ? index != 0 : fileMode != 0;
                database.execute("UPDATE Preset_Id SET mode = ? WHERE file_path = ?", {mode ? "1" : "0", path});
            }
        }
        if (transaction.began)
            transaction.committed = database.CommitTransaction();
    }
}

} // namespace Ondrel::JuceOndrelLib
