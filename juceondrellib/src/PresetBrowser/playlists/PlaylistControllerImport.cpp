// The playlist controller's import of playlist archives: the task runs on a
// thread of its own and the message thread only looks at it from a timer.
// Archives come from outside: their size and entry count are bounded, an
// entry that would leave the extraction folder refuses the whole archive,
// and every name that becomes a folder must be one path component.
#include "PlaylistController.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "Json/JsonNesting.h"
#include "Json/PlaylistFile.h"
#include "files/PathUtils.h"
#include "Preset/data/PresetFolders.h"
#include "PlaylistArchive.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "UserPresets/LegacyArchiveExtractor.h"
#include "UserPresets/PlaylistLegacyImporter.h"
#include "files/BoundedFile.h"
#include "text/StringUtils.h"

#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// A tick that finds the task still running costs one wait of zero seconds, so the interval can be
// this short.
constexpr int kImportPollMilliseconds = 10;

// Lets a lambda serve as the timer's callback. The tick that Import hands over captures the
// controller by its raw pointer, so the timer must not fire once the controller is gone.
class ImportTimer : public MessageLoopTimer {
public:
    explicit ImportTimer(std::function<void()> tick) : mTick(std::move(tick)) {}
    void timerCallback() override { mTick(); }

private:
    std::function<void()> mTick;
};

// An entry name that stays inside the extraction folder.
bool StaysInside(const std::string& name)
{
    // The backslash is refused on every platform: Windows treats it as a separator and others as a
    // plain character, so the split into parts below would not see the same folders everywhere. A
    // name with a null character would end early in calls that take C strings.
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos ||
        name.front() == '/')
        return false;
    // Whole parts are compared: "a/../b" is refused although it would resolve to a place inside,
    // while "a..b/c" passes.
    for (const fs::path& part : fs::path(name))
        if (part == "..")
            return false;
    return true;
}

std::string FirstComponent(const std::string& name)
{
    // "Set/Song/x.json" gives "Set", a bare "Set" gives itself, and an empty name gives an empty
    // string.
    const fs::path path(name);
    return path.begin() != path.end() ? path.begin()->string() : std::string();
}

// Removes the import's own extraction folder, and "tmp" when nothing else is left in it.
void ClearTemporary(const fs::path& folder)
{
    PlaylistLegacyImporter::ClearPath(folder.string());
    std::error_code error;
    // This remove is not recursive: it fails on a folder that still holds another import's files,
    // and that failure is ignored on purpose.
    fs::remove(folder.parent_path(), error);
}

// Removes a folder on every way out, an exception's too, unless kept.
struct FolderCleanup {
    fs::path folder;
    bool keep = false;
    ~FolderCleanup()
    {
        std::error_code error;
        // The existence test lets a caller clear the folder itself before it returns; the
        // destructor then finds nothing to do. Its error code overload doesn't throw, which
        // matters while an exception unwinds.
        if (!keep && fs::exists(folder, error))
            PlaylistLegacyImporter::ClearPath(folder.string());
    }
};

// Returns true or throws; there is no false result. The size is bounded while reading and the
// nesting is checked on the raw text, both before the parser builds a tree from it. When it
// throws, value is unchanged.
bool ReadJson(const fs::path& path, nlohmann::json& value)
{
    std::string text;
    if (const BoundedFile::Status status = BoundedFile::Read(path.string(), PlaylistFile::kMaxFileBytes, text);
        status != BoundedFile::Status::kRead)
        throw std::runtime_error(BoundedFile::Refusal(path.string(), status, PlaylistFile::kMaxFileBytes));
    if (!JsonNestingWithin(text, PlaylistFile::kMaxDepth))
        throw std::runtime_error("nested too deeply");
    value = nlohmann::json::parse(text);
    return true;
}

} // namespace

bool PlaylistController::Import(const std::string& archivePath, ImportCompletion completion)
{
    // The future stays valid until PollImport takes its result, so a finished import that nobody
    // has polled yet still blocks the next one. On this refusal the completion is neither stored
    // nor called.
    if (mImportTask.valid())
        return false;
    mImportCompletion = std::move(completion);
    mImportCancelled = false;
    mImportedName.clear();
    mImportPath = archivePath;
    // The members above are set before the thread starts, because the task reads them, for
    // instance mImportPath when it notes a failure. The path is captured by value, as the caller's
    // string may be gone before the task ends.
    mImportTask = std::async(std::launch::async, [this, archivePath] { return ImportInNewThread(archivePath); });
    // With the timer disabled, whoever started the import has to call PollImport for the result
    // and the completion to arrive.
    if (mImportTimerEnabled) {
        mImportTimer = std::make_unique<ImportTimer>([this] { PollImport(); });
        mImportTimer->startTimer(kImportPollMilliseconds);
    }
    return true;
}

// Returns true just for the call that collects a finished import; while the task runs, or with no
// task, it returns false without blocking.
bool PlaylistController::PollImport()
{
    if (!mImportTask.valid() || mImportTask.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    // Stopped before the completion runs: stopping afterwards could halt the timer of an import
    // which the completion has started.
    if (mImportTimer != nullptr)
        mImportTimer->stopTimer();
    bool result = false;
    try {
        // Rethrows what escaped the task and leaves the future invalid, which is what lets Import
        // accept another archive. It therefore has to come before the completion.
        result = mImportTask.get();
    } catch (const std::exception& error) {
        OLOG("playlists", CLog::kError, std::string("[PlaylistController::Import] ") + error.what());
        // The task has ended: its failure is this thread's to write now.
        if (mLastImportFailure.empty())
            mLastImportFailure = mImportPath + ": " + error.what();
    }
    // Done ahead of the completion, so that the completion already finds the new playlist loaded.
    if (result)
        ReloadPlaylists();
    // The completion may start the next import.
    ImportCompletion completion = std::move(mImportCompletion);
    // Cleared before the call: an import started inside the completion stores its own callback
    // here, and clearing afterwards would lose it.
    mImportCompletion = nullptr;
    if (completion)
        completion(result);
    return true;
}

bool PlaylistController::importCancelled()
{
    // The hook receives the flag itself, so it can cancel at a chosen step. Once the flag is set
    // the hook is no longer called. This runs on the import's thread.
    if (mImportStepHook && !mImportCancelled)
        mImportStepHook(mImportCancelled);
    return mImportCancelled;
}

// Reads one entry straight from the archive, so that a wrong playlist is refused before anything
// is extracted. It reports by throwing; the catch in ImportInNewThread turns that into the logged
// and stored reason.
void PlaylistController::checkPlaylistFile(const std::string& archivePath, const std::string& entry)
{
    const std::string text = PlaylistArchive::ReadEntry(archivePath, entry, kMaxImportEntries, PlaylistFile::kMaxFileBytes);
    if (!JsonNestingWithin(text, PlaylistFile::kMaxDepth))
        throw std::runtime_error("its playlist file " + entry + " is nested too deeply");
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text);
    } catch (const std::exception& error) {
        throw std::runtime_error("its playlist file " + entry + " is no JSON file: " + error.what());
    }
    if (!value.is_object() || !value.contains("instrument"))
        throw std::runtime_error("its playlist file " + entry + " is no playlist");
    // Compared as JSON values: an instrument that is a number or null is simply unequal, where
    // converting it to a string would throw.
    if (value["instrument"] != nlohmann::json(InstrumentName()))
        throw std::runtime_error("its playlist file " + entry + " is a playlist of another instrument");
}

// The first reason a step of the running import gives, after the archive's path.
void PlaylistController::noteImportFailure(const std::string& reason)
{
    // Steps such as ImportLegacy and ProcessPresetsFromImport report through here, and a later,
    // more general failure doesn't hide the first cause. The refuse lambda in ImportInNewThread
    // overwrites instead.
    if (mLastImportFailure.empty())
        mLastImportFailure = mImportPath + ": " + reason;
}

// Works in stages: check the entry list, extract into a temporary folder, choose the playlist's
// folder, then either hand it to ImportLegacy or move it under a free name into the playlists
// folder, renew its uuids if renamed, and scan the presets. It returns true once the playlist is
// in place and its presets are processed. An exception that leaves it is held by the future until
// PollImport.
bool PlaylistController::ImportInNewThread(const std::string& archivePath)
{
    // noteImportFailure keeps the first reason it finds, so one left by an earlier import would
    // mask this one's.
    mLastImportFailure.clear();
    // Each refusal is logged and kept for the one who asked for the import.
    const auto refuse = [this, &archivePath](const std::string& reason) {
        OLOG("playlists", CLog::kError, "[PlaylistController::Import] " + archivePath + ": " + reason);
        mLastImportFailure = archivePath + ": " + reason;
    };
    if (mBrowser == nullptr)
        return false;
    // A connection of this task's own: its transactions never take in the
    // message thread's statements.
    Database& database = mBrowser->GetModel().GetDatabase();
    database.OpenThreadConnection();
    // Closes the connection on each way out. Locals are destroyed in reverse order, so the folder
    // cleanups declared further down run while it is still open.
    const struct ConnectionCloser {
        Database& database;
        ~ConnectionCloser() { database.CloseThreadConnection(); }
    } closer{database};
    const fs::path root = mBrowser->GetModel().GetDataRoot();
    const fs::path playlists = root / InstrumentName() / PlaylistFile::kFolderName;
    std::error_code made;
    fs::create_directories(playlists, made);
    if (made) {
        refuse("the playlists folder " + playlists.string() + " cannot be made: " + made.message());
        return false;
    }
    // A folder of this import's own: two instances importing at once never
    // delete each other's files.
    const fs::path temporary = root / "tmp" / PlaylistFile::MakeUuid();
    // Declared before the folder is made, so a creation that fails halfway is cleaned up too.
    const FolderCleanup temporaryCleanup{temporary};
    std::string firstEntry;
    try {
        fs::create_directories(temporary);
        const std::vector<PlaylistArchive::Entry> entries = PlaylistArchive::ListEntries(archivePath, kMaxImportEntries);
        // Every name is checked before extraction begins, so one bad entry at the end of the list
        // leaves no files from those before it.
        for (const PlaylistArchive::Entry& entry : entries)
            if (!StaysInside(entry.name))
                throw std::runtime_error("the entry " + entry.name + " leaves the extraction folder");
        // Without its playlist file an archive is no playlist, and one whose playlist file is not
        // this instrument's is none to take: nothing of it is extracted.
        const auto endsWith = [](const std::string& name, const std::string& end) {
            return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
        };
        const auto named = [&](const std::string& wanted) {
            return std::any_of(entries.begin(), entries.end(),
                               [&](const PlaylistArchive::Entry& entry) { return !entry.directory && entry.name == wanted; });
        };
        // Two folders are tried, the archive's own name first. For "Gig (1).zip" with first entry
        // "Gig/Song/a", "Gig (1)/Gig (1).json" is not listed, so "Gig/Gig.json" is looked for
        // next. This covers an archive file that was renamed.
        const std::string stem = fs::path(archivePath).stem().string();
        const std::string top = entries.empty() ? std::string() : FirstComponent(entries.front().name);
        std::string playlistFile;
        for (const std::string& folder : {stem, top})
            if (playlistFile.empty() && !folder.empty() && named(folder + "/" + folder + ".json"))
                playlistFile = folder + "/" + folder + ".json";
        // The legacy file may lie at any depth below a folder; the leading slash keeps out names
        // that merely end in the same letters, and also a file at the archive's top level.
        const bool legacy = std::any_of(entries.begin(), entries.end(), [&](const PlaylistArchive::Entry& entry) {
            return !entry.directory && endsWith(entry.name, "/" + std::string(LegacyPlaylist::kConcertFile));
        });
        if (playlistFile.empty() && !legacy)
            throw std::runtime_error("the archive holds no playlist file among its " + std::to_string(entries.size()) +
                                     " entries");
        // An archive recognised just by its legacy file has no JSON to check here; ImportLegacy
        // parses that file after extraction.
        if (!playlistFile.empty())
            checkPlaylistFile(archivePath, playlistFile);
        // The archive lists no entry for its top folder: its first entry names it.
        if (!entries.empty())
            firstEntry = FirstComponent(entries.front().name);
        // Thrown rather than returned, so that a cancel takes the same way out as a failure:
        // reason stored, temporary folder removed.
        if (importCancelled())
            throw std::runtime_error("the import was cancelled");
        LegacyArchiveExtractor(kMaxImportBytes, kMaxImportEntries, &mImportCancelled, kMaxImportEntryBytes)
            .Extract(archivePath, temporary.string());
        // Catches a cancel that came during extraction when the extractor returned normally.
        if (importCancelled())
            throw std::runtime_error("the import was cancelled");
    } catch (const std::exception& error) {
        // The log line carries what(), while the stored reason uses the plain Message() when the
        // exception is the program's own type.
        const CException* own = dynamic_cast<const CException*>(&error);
        OLOG("playlists", CLog::kError, "[PlaylistController::Import] Couldn't unzip : " + archivePath + " to " +
                                             temporary.string() + " : " + error.what());
        mLastImportFailure = archivePath + ": " + (own != nullptr ? own->Message() : std::string(error.what()));
        ClearTemporary(temporary);
        return false;
    }

    std::string name = fs::path(archivePath).stem().string();
    fs::path dest = temporary / name;
    std::error_code error;
    // The folder is searched in this order: the archive's name, that name with the legacy
    // extension, then the first entry's folder. For "Set2.zip" holding "Set/Set.json" the first
    // two don't exist, so the playlist is imported as "Set". The component test comes before
    // is_directory, because a name like "." would be found as a directory: the extraction folder
    // itself.
    if (!PresetFolders::IsSafePathComponent(name) || !fs::is_directory(dest, error)) {
        const fs::path legacy = temporary / (name + GetPlaylistFileExtension());
        if (PresetFolders::IsSafePathComponent(name) && fs::is_directory(legacy, error)) {
            const bool result = ImportLegacy(name, legacy.string());
            ClearTemporary(temporary);
            return result;
        }
        dest = temporary / firstEntry;
        if (!PresetFolders::IsSafePathComponent(firstEntry) || !fs::is_directory(dest, error)) {
            refuse("the archive holds no folder of the playlist " + name + " nor one of its first entry " + firstEntry);
            ClearTemporary(temporary);
            return false;
        }
        OLOG("playlists", CLog::kWarning,
             "[PlaylistController::Import] Playlist filename has been changed from " + firstEntry + " to " + name);
        name = firstEntry;
        // A legacy folder can also be found by way of the first entry, when the archive file was
        // renamed. Its extension is cut off to give the playlist's name.
        if (PathUtils::GetExtension(name) == GetPlaylistFileExtension()) {
            const bool result = ImportLegacy(PathUtils::RemoveExtension(name), dest.string());
            ClearTemporary(temporary);
            return result;
        }
    }
    // The JSON seen in the listing may belong to another folder than the one chosen: a folder with
    // the archive's name wins as soon as it exists, even if the listed file was in the first
    // entry's folder.
    if (!fs::is_regular_file(dest / (name + ".json"), error)) {
        refuse("the archive holds no playlist file " + name + "/" + name + ".json");
        ClearTemporary(temporary);
        return false;
    }

    std::string newName = name;
    // Changes newName in place when the name is taken; a difference from name is what the rest of
    // the import treats as a rename.
    PlaylistLegacyImporter("", root.string()).MakeProjectNameUnique(newName);
    const bool renamed = newName != name;
    // Song folder -> old uuid folder -> new uuid, in name order.
    std::map<std::string, std::map<std::string, std::string>> renewals;
    // Only collects the pairs, two levels deep, while the playlist is still in the temporary
    // folder. The keys are bare folder names, so they still hold after the move, when UpdateUUID
    // applies them. Without a rename the map stays empty and the archived uuids are kept.
    if (renamed)
        for (const fs::directory_entry& song : fs::directory_iterator(dest))
            if (song.is_directory())
                for (const fs::directory_entry& entry : fs::directory_iterator(song.path()))
                    if (entry.is_directory())
                        renewals[song.path().filename().string()][entry.path().filename().string()] =
                            PlaylistFile::MakeUuid();

    const fs::path target = playlists / newName;
    // Up to here nothing of this playlist lies in the playlists folder, so removing the temporary
    // folder undoes the import.
    if (importCancelled()) {
        ClearTemporary(temporary);
        return false;
    }
    fs::rename(dest, target, error);
    if (error || !fs::exists(target)) {
        refuse("the playlist could not be moved into " + target.string() + ": " +
               (error ? error.message() : std::string("it is not there after the move")));
        ClearTemporary(temporary);
        return false;
    }
    ClearTemporary(temporary);
    // Declared after the move has succeeded, so from here on an exception removes the moved
    // playlist as well. The returns below that clear the folder themselves leave it nothing to do.
    FolderCleanup targetCleanup{target};

    const fs::path oldJson = target / (name + ".json");
    const fs::path newJson = target / (newName + ".json");
    // The file must bear its folder's name. Without a rename both paths are the same, and renaming
    // a file to itself has no effect.
    fs::rename(oldJson, newJson, error);
    if (error || !fs::exists(newJson)) {
        refuse("its playlist file could not be renamed to " + newJson.string() + ": " +
               (error ? error.message() : std::string("it is not there after the rename")));
        PlaylistLegacyImporter::ClearPath(target.string());
        return false;
    }
    nlohmann::json value;
    try {
        // The content is checked again on the file now in place, since the check inside the
        // archive may have read another folder's JSON or, for an archive with a legacy file, none.
        ReadJson(newJson, value);
    } catch (const std::exception& exception) {
        refuse("its playlist file " + newJson.filename().string() + " could not be read: " + exception.what());
        PlaylistLegacyImporter::ClearPath(target.string());
        return false;
    }
    // The order matters: the index operator below throws on a value that is no object or null, and
    // would insert a null for a missing key.
    if (!value.is_object() || !value.contains("instrument")) {
        refuse("its playlist file " + newJson.filename().string() + " is no playlist");
        PlaylistLegacyImporter::ClearPath(target.string());
        return false;
    }
    const nlohmann::json& instrument = value["instrument"];
    if (instrument != nlohmann::json(InstrumentName())) {
        // A value that is no string is shown as JSON text, so the number 7 appears as 7 instead of
        // making the conversion throw.
        const std::string shown = instrument.is_string() ? instrument.get<std::string>() : instrument.dump();
        refuse("its playlist file " + newJson.filename().string() + " is a playlist of another instrument (" + shown + ")");
        PlaylistLegacyImporter::ClearPath(target.string());
        return false;
    }
    if (renamed) {
        // Moved in just now: its row is made here.
        const std::unique_ptr<PlaylistFile> file = StartFile(newName);
        if (file == nullptr) {
            refuse("the playlist record of " + newName + " could not be opened: " + mOpenFailure);
            PlaylistLegacyImporter::ClearPath(target.string());
            return false;
        }
        for (const auto& [song, uuids] : renewals)
            for (const auto& [oldUuid, newUuid] : uuids)
                if (!file->UpdateUUID(song, oldUuid, newUuid)) {
                    refuse("the presets of its song " + song + " could not be given their new folders");
                    PlaylistLegacyImporter::ClearPath(target.string());
                    return false;
                }
        // Saved once, after all the pairs have been replaced.
        file->Save(false);
    }
    // The last point at which a cancel is noticed. It is asked first, so a cancelled import
    // doesn't start the preset scan.
    if (importCancelled() || !ProcessPresetsFromImport()) {
        PlaylistLegacyImporter::ClearPath(target.string());
        return false;
    }
    // Set before the announcement, so that an exception from there no longer removes the finished
    // playlist.
    targetCleanup.keep = true;
    // Only now: a playlist removed again on the way is never announced.
    OnPlaylistImported(newName);
    return true;
}

// Imports a legacy folder by copying its presets into the data folder, then creating playlists for
// them. The source lies in the temporary folder, which the caller clears whatever the result, so
// nothing created here may depend on it afterwards.
bool PlaylistController::ImportLegacy(const std::string& name, const std::string& legacyFolder)
{
    const std::string xml = (fs::path(legacyFolder) / std::string(LegacyPlaylist::kPlaylist) /
                             std::string(LegacyPlaylist::kConcertFile))
                                .string();
    std::vector<Legacy::LegacyPlaylist> playlists;
    // A file that parses but lists nothing is refused like one that can't be parsed.
    if (!PlaylistLegacyImporter::ParseFromFile(xml, playlists) || playlists.empty()) {
        OLOG("playlists", CLog::kError, "[PlaylistController::ImportLegacy] Couldn't parse : " + xml);
        noteImportFailure("its playlist file " + std::string(LegacyPlaylist::kConcertFile) + " lists no playlist that can be read");
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    const PlaylistLegacyImporter importer("", mBrowser->GetModel().GetDataRoot());
    std::string newName = name;
    // The free name has to be settled first, because the presets' destinations are worked out with
    // it.
    importer.MakeProjectNameUnique(newName);
    std::vector<Legacy::PresetToMove> moves;
    const std::string presets = (fs::path(legacyFolder) / std::string(LegacyPlaylist::kPlaylist)).string();
    // Fills the list of moves and leaves the copying to CopyPlaylists, so a preset that can't be
    // placed ends the import before that copying starts.
    if (!importer.UpdatePathPresetToMove(presets, newName, playlists, moves)) {
        OLOG("playlists", CLog::kError, "[PlaylistController::ImportLegacy] Couldn't UpdatePathPresetToMove : " + xml);
        noteImportFailure("the presets its playlist lists could not be placed in the data folder");
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    if (!PlaylistLegacyImporter::CopyPlaylists(moves)) {
        OLOG("playlists", CLog::kError, "[PlaylistController::ImportLegacy] Couldn't CopyPlaylists : " + xml);
        noteImportFailure("the presets its playlist lists could not be copied into the data folder");
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    // Comes after the copy, so playlists are created just for presets whose copying succeeded.
    CreateLegacyPlaylists({{newName, playlists}});
    if (!ProcessPresetsFromImport()) {
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    // The playlists are reloaded on the message thread when the import's
    // completion runs: waiting for that thread here could hang its wait for
    // this task.
    return true;
}

// Shared last step of both kinds of import: brings the preset database up to date with the files
// now on disk. It stores its own reason when it fails, so callers only have to clean up.
bool PlaylistController::ProcessPresetsFromImport()
{
    if (mBrowser == nullptr)
        return false;
    PresetBrowserModel& model = mBrowser->GetModel();
    try {
        // The population takes a stop flag, but this one stays false: cancelling the import
        // doesn't reach into this step.
        const std::atomic<bool> stop{false};
        PresetPopulation::Settings settings;
        settings.dataRoot = model.GetDataRoot();
        settings.ownInstrumentName = InstrumentName();
        settings.instrumentId = InstrumentCatalogue::kOwnInstrumentId;
        PresetPopulation population(model, settings, stop);
        population.SetController(mBrowser);
        // Asked before the scan, so no files are processed against a database that doesn't match
        // this data folder.
        if (!population.RowsNameTheDataFolder()) {
            noteImportFailure("the preset database could not be brought to this data folder: " +
                              mBrowser->GetDatabaseFailure());
            return false;
        }
        PresetPopulation::Snapshot known;
        population.FillSnapshot(known, InstrumentCatalogue::kOwnInstrumentId);
        // Scans the instrument's whole folder, not just the new playlist, and is given the
        // snapshot of what the database held beforehand.
        population.ProcessPresetsFiles((fs::path(settings.dataRoot) / InstrumentName()).string(), known, "", false);
    } catch (const fs::filesystem_error& error) {
        OLOG("playlists", CLog::kError,
             std::string("[PlaylistController::Import] Failed to processPresetsFiles : ") + error.what());
        noteImportFailure(std::string("its presets could not be listed: ") + error.what());
        return false;
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
