#include "PresetBrowserController.h"

#include "files/FileReplacement.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Json/TagFile.h"
#include "files/PathUtils.h"
#include "files/Resources.h"
#include "xml/XMLReader.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/database/recovery/AsideCarryOver.h"
#include "PresetBrowser/database/recovery/DataRootRebase.h"
#include "PresetBrowser/database/recovery/DatabaseRecovery.h"
#include "PresetBrowser/database/recovery/FillOwnership.h"
#include "PresetBrowser/database/recovery/UserFilesAgreement.h"
#include "IPresetBrowserPage.h"
#include "IPresetView.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "SharedIdlePoll.h"
#include "FileCheckMemo.h"
#include "files/StaleTemporaryFile.h"
#include "PresetRemoval.h"
#include "DatabaseNoticeBoard.h"
#include "PresetBrowser/filters/TagsController.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/database/connection/RowText.h"
#include "PresetBrowser/database/connection/UnixSeconds.h"

#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

constexpr const char* kUpdateRow = "DBUpdate";
constexpr const char* kCounterRow = "UpdateCounter";
// How many fillings were begun on the database, counted in each filling's claim.
constexpr const char* kFillsBegunRow = "FillsBegun";
// The factory folder of the last filling: a bundle that runs from elsewhere fills again at once.
constexpr const char* kFactoryFolderRow = "FactoryFolder";
// Preset files were written before the database recorded them (FilesAheadMark): a start that finds
// it reads every file again.
constexpr const char* kFilesAheadRow = "FilesAhead";
// Bounded: the folders come from outside.
constexpr size_t kMaxSweptEntries = 100000;
// The file set aside at a start, until a filling has carried over what only it held.
constexpr const char* kCarryFromRow = "CarryFrom";
// A "1" younger than this belongs to an instance that is still filling.
constexpr uint64_t kFillingSeconds = 121;
// A "0" younger than this: the database was filled a moment ago.
constexpr uint64_t kJustFilledSeconds = 10;
constexpr size_t kResultRowRoom = 10000;
// Bounded: a factory folder from outside may hold anything.
constexpr size_t kMaxFactoryFolders = 1000;

uint64_t NowSeconds()
{
    return static_cast<uint64_t>(UnixSeconds());
}

uint64_t AgeOf(uint64_t time, uint64_t now)
{
    return now > time ? now - time : time - now;
}

SmartFilledControllerSettings Row(const char* name, const char* column, const char* displayName,
                                  const char* shortName, bool sort, bool multiSelect)
{
    SmartFilledControllerSettings settings;
    settings.name = name;
    settings.column = column;
    settings.displayName = displayName;
    settings.shortName = shortName;
    settings.sort = sort;
    settings.multiSelect = multiSelect;
    return settings;
}

// When an instance of this process last found the database held by another program: the next
// instances of the same start (a host makes several) do not wait for it again.
std::mutex gHeldLock;
std::map<std::string, std::chrono::steady_clock::time_point> gHeldSince;
constexpr auto kHeldMemory = std::chrono::seconds(5);

bool HeldRecently(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(gHeldLock);
    const auto found = gHeldSince.find(path);
    return found != gHeldSince.end() && std::chrono::steady_clock::now() - found->second < kHeldMemory;
}

void NoteHeld(const std::string& path, bool held)
{
    const std::lock_guard<std::mutex> lock(gHeldLock);
    if (held)
        gHeldSince[path] = std::chrono::steady_clock::now();
    else
        gHeldSince.erase(path);
}

// The databases an instance of this process fills now (how many fillings each): their writer's lock
// is this plug-in's own.
std::map<std::string, int> gFillingHere;

bool FillsHere(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(gHeldLock);
    return gFillingHere.count(path) != 0;
}

class FillingMark {
public:
    explicit FillingMark(std::string path) : mPath(std::move(path))
    {
        const std::lock_guard<std::mutex> lock(gHeldLock);
        ++gFillingHere[mPath];
    }
    ~FillingMark()
    {
        const std::lock_guard<std::mutex> lock(gHeldLock);
        if (--gFillingHere[mPath] <= 0)
            gFillingHere.erase(mPath);
    }
    FillingMark(const FillingMark&) = delete;
    FillingMark& operator=(const FillingMark&) = delete;

private:
    std::string mPath;
};

// The database file's folder is made when missing: a fresh install has no
// preset folder yet.
const std::string& WithFolder(const std::string& databasePath)
{
    std::error_code error;
    const fs::path folder = fs::path(databasePath).parent_path();
    if (!folder.empty())
        fs::create_directories(folder, error);
    return databasePath;
}

// The names in their first order, each once: a GUI file may repeat a name,
// and each costs database writes and a folder scan.
std::vector<std::string> FirstOccurrences(const std::vector<std::string>& names)
{
    std::vector<std::string> unique;
    std::unordered_set<std::string> seen;
    for (const std::string& name : names)
        if (seen.insert(name).second)
            unique.push_back(name);
    return unique;
}

// The browser's category descriptions, shipped in the resources folder.
std::string ResourcesFolder()
{
    try {
        return CSingleton<Resources>::GetInstance()->GetResourcesFolder();
    } catch (const std::exception&) {
        return {};
    }
}

std::string DefaultDescriptionsFile()
{
    const std::string resources = ResourcesFolder();
    if (resources.empty())
        return {};
    std::error_code error;
    const fs::path file = fs::weakly_canonical(fs::path(resources) / "descriptions.xml", error);
    return error ? std::string() : file.string();
}

// Whether an XML file parses; the answer is kept for the process while the file keeps its size and
// time, so that further instances do not parse the same file again.
bool IsReadableXml(const std::string& path)
{
    static FileCheckMemo memo;
    return memo
        .Answer({path},
                [&path]() -> std::optional<bool> {
                    try {
                        return XMLReader(path).IsOk();
                    } catch (const std::exception&) {
                        return false;
                    }
                })
        .value_or(false);
}

// The database's own check; its answer is kept for the process while the file and its write-ahead
// log keep their sizes and times, or change only through the start-up writes of this process's
// instances (WriteKeepingCheck), so that further instances do not read the whole file again.
FileCheckMemo& DatabaseCheckMemo()
{
    static FileCheckMemo memo;
    return memo;
}

std::vector<std::string> CheckedDatabaseFiles(const std::string& path) { return {path, path + "-wal"}; }

// The database's own check: decided (passed or found faults), or SQLite's reason it could not run.
// A finding of the check that only says a page could not be read ("unable to get the page. error
// code=…", an I/O error of the disk): the check did not read every page.
bool IsReadFailureFinding(const std::string& finding)
{
    return finding.find("unable to get the page") != std::string::npos;
}

DatabaseRecovery::CheckAnswer CheckDatabase(Database& database, const std::string& path)
{
    int result = 0;
    bool diskFailed = false;
    const std::optional<bool> passed = DatabaseCheckMemo().Answer(CheckedDatabaseFiles(path), [&]() -> std::optional<bool> {
        OLOG("database", CLog::kNotice, "Checking the preset database: ", path);
        std::string answer;
        const auto firstText = [](void* user, int columns, char** texts, char**) {
            if (columns > 0 && texts[0] != nullptr && static_cast<std::string*>(user)->empty())
                *static_cast<std::string*>(user) = texts[0];
            return 0;
        };
        result = database.CheckFile(firstText, &answer, diskFailed);
        if (result == 0 && answer == "ok" && !diskFailed)
            return true;
        // Only a check that read every page decides: one the disk failed in is asked again next start.
        if (diskFailed || (result == 0 && IsReadFailureFinding(answer))) {
            diskFailed = true;
            OLOG("database", CLog::kWarning, "The preset database could not be read whole for its check now: ", path,
                 " ", answer);
            return std::nullopt;
        }
        if (result == 0 || Database::TroubleOf(result) == Database::Trouble::kDamaged) {
            OLOG("database", CLog::kError, "The preset database failed its check: ", path, " ", answer);
            return false;
        }
        OLOG("database", CLog::kWarning, "The preset database could not be checked now: ", path);
        return std::nullopt;
    });
    DatabaseRecovery::CheckAnswer answer;
    answer.decided = passed.has_value();
    answer.passed = passed.value_or(false);
    answer.result = result;
    answer.diskFailed = diskFailed;
    return answer;
}

} // namespace

static_assert(SharedIdlePoll::kPeriodMs == PresetBrowserController::kIdleTimerMs);

// Runs the controller's timer 0 on the message thread; without a message
// manager (tests, tools) nothing fires and the owner drives timerCallback.
class PresetBrowserController::Timer : public MessageLoopTimer {
public:
    explicit Timer(PresetBrowserController& owner) : mOwner(owner) {}
    ~Timer() override { End(); }
    // The idle period's poll runs on the process's shared timer, the others on this one.
    void Start(int milliseconds)
    {
        if (mEnded.load())
            return;
        if (milliseconds == kIdleTimerMs) {
            stopTimer();
            SharedIdlePoll::Join(*this);
            return;
        }
        SharedIdlePoll::Leave(*this);
        startTimer(milliseconds);
    }
    void Stop()
    {
        SharedIdlePoll::Leave(*this);
        stopTimer();
    }
    // For good, from any thread: when it returns no callback is under way on the message thread
    // (the shared poll's round or this timer's own) and none comes again. What the owner calls
    // before its members go: the callback reaches them, and the preset manager.
    void End()
    {
        mEnded.store(true);
        Stop(); // waits for a shared round under way
        stopTimerAndWait();
        Stop(); // what a callback begun before the flag started again
    }
    void timerCallback() override
    {
        if (!mEnded.load())
            mOwner.timerCallback(0);
        else
            stopTimer(); // started by a filling's end notice that passed the flag as End began
    }

private:
    PresetBrowserController& mOwner;
    std::atomic<bool> mEnded{false};
};

PresetBrowserController::PresetBrowserController(const std::string& databasePath, IPresetManager* presetManager,
                                                 const std::vector<std::string>& instrumentNames)
    : mPresetManager(presetManager),
      mCreatedFiles({databasePath, databasePath + "-wal", databasePath + "-shm", databasePath + "-journal"},
                    {TagFile::FolderOf(PathUtils::GetParentFolder(databasePath))}),
      mModel(WithFolder(databasePath), HeldRecently(databasePath) ? 0 : PresetBrowserModel::kBusyTimeoutMs),
      mDatabasePath(databasePath), mInstrumentNames(FirstOccurrences(instrumentNames)),
      mTagsController(std::make_unique<TagsController>(*this)),
      mInstrumentId(static_cast<int>(InstrumentCatalogue::kOwnInstrumentId)),
      mIsEffect(InstrumentCatalogue::IsEffect(InstrumentCatalogue::kOwnInstrumentId)),
      mOwnership(std::make_unique<FillOwnership>()), mTimer(std::make_unique<Timer>(*this))
{
    mBrowseRoot.name = "Root";
    // The browser has caught up with the manager's current preset.
    mModel.SetCurrentPresetHook([this] {
        if (mPresetManager != nullptr)
            mPresetManager->SetCurrentPresetChanged(false);
    });
    // Whatever this instance writes, the list it has read follows at once.
    mModel.GetDatabase().SetMainWriteListener([this] { mListFreshness.WriteSeen([this] { LookAtListAfterWrite(); }); });
    recoverDamagedDatabase(HeldRecently(databasePath) ? 0 : DatabaseRecovery::kStartPatienceMs);
    if (mStartDeferred)
        listInstruments(mInstrumentNames);
    else
        writeStartRows();
}

void PresetBrowserController::reserveResultRows()
{
    if (mModel.ResultRows().capacity() < kResultRowRoom)
        mModel.ResultRows().reserve(kResultRowRoom);
}

PresetBrowserController::~PresetBrowserController()
{
    EndTimer();
    StopPopulation();
    mModel.GetDatabase().SetMainWriteListener(nullptr);
    mPlaylistController.reset();
    mTagsController.reset();
}

void PresetBrowserController::EndTimer()
{
    mTimerInterval = 0;
    if (mTimer)
        mTimer->End();
}

void PresetBrowserController::StopPopulation()
{
    EndTimer();
    if (mPopulateFuture.valid()) {
        mStopRequested = true;
        // A statement of a hostile file may never end by itself: it is
        // interrupted, and the task's later statements fail at once.
        Database& database = mModel.GetDatabase();
        database.InterruptThreadConnections(true);
        mPopulateFuture.wait();
        mPopulateFuture.get(); // the task catches everything itself
        database.InterruptThreadConnections(false);
    }
}

void PresetBrowserController::WriteKeepingCheck(const std::function<void()>& write)
{
    if (mDatabasePath.empty() || !mModel.GetDatabase().IsLoaded()) {
        write();
        return;
    }
    DatabaseCheckMemo().CarryOver(CheckedDatabaseFiles(mDatabasePath), write);
}

void PresetBrowserController::addInstruments(const std::vector<std::string>& names)
{
    listInstruments(names);
    if (mModel.InstrumentKeys().empty())
        return;
    OLOG("database", CLog::kNotice, "Adding Instruments : ");
    for (const std::string& key : mModel.InstrumentKeys())
        // The catalogue's name, as every other writer of the row writes it.
        mModel.AddInstrument(static_cast<uint32_t>(std::stoul(key)));
    OLOG("database", CLog::kNotice, "-> success");
}

void PresetBrowserController::listInstruments(const std::vector<std::string>& names)
{
    mModel.InstrumentKeys().clear();
    for (const std::string& name : names) {
        uint32_t id = InstrumentCatalogue::GetIdFromFullName(name);
        if (id == 0)
            id = InstrumentCatalogue::GetIdFromName(name);
        if (id == 0) {
            OLOG("database", CLog::kNotice, "No valid instrument id found for instrument: " + name);
            continue;
        }
        if (name.empty())
            throw CException("ERROR: Instrument name is not defined", __FILE__, __LINE__);
        if (InstrumentCatalogue::GetVersion(id) == 0)
            throw CException("ERROR: Instrument major version will never be 0", __FILE__, __LINE__);
        mModel.InstrumentKeys().push_back(std::to_string(id));
    }
}

void PresetBrowserController::writeStartRows()
{
    Database& database = mModel.GetDatabase();
    WriteKeepingCheck([&] {
        if (!database.IsLoaded()) {
            addInstruments(mInstrumentNames);
            return;
        }
        // Read before the tables are looked at: a filling counted after it began after that look.
        const uint64_t fillsBefore = fillsBegun();
        PresetSchemaMend::Result schema = mModel.EnsureSchema();
        if (schema == PresetSchemaMend::Result::kUnmendable) {
            // Kept whole as the user's rows were; the preset files build a new one.
            const DatabaseRecovery::Outcome outcome = DatabaseRecovery::SetAside(database, "of another layout");
            mDatabaseNotice = outcome.notice;
            mDatabaseSetAside = outcome.state == DatabaseRecovery::State::kSetAside;
            mDatabaseOff = outcome.state == DatabaseRecovery::State::kUnusable;
            mAsidePath = outcome.asidePath;
            OLOG("database", CLog::kError, mDatabaseNotice);
            if (mDatabaseSetAside)
                DatabaseNoticeBoard::Process().Post(mDatabasePath, mDatabaseNotice);
            schema = mDatabaseOff ? schema : mModel.EnsureSchema();
        }
        // What only the old file held comes along, as far as it can be read: the rows of files that
        // are gone now, the rest once a filling (of whichever instance) has read the files in.
        if (mDatabaseSetAside && !mAsidePath.empty()) {
            AsideCarryOver carry(database);
            carry.CarryMissingPresets(mAsidePath);
            mCarryOverLost = carry.Lost();
            mModel.SetStatus(kCarryFromRow, mAsidePath);
        }
        // A table or column made now holds nothing yet: every preset file is read again; so are
        // the files of a data folder that moved.
        if (schema == PresetSchemaMend::Result::kMended) {
            mFillForNewTables = true;
            mFillsBegunBeforeTables = fillsBefore;
        }
        // Rows that could not be moved now keep every filling from reading files in: a later one moves them.
        if (!mDatabaseOff && DataRootRebase::Run(mModel, InstrumentCatalogue::GetFullName(
                                                             static_cast<uint32_t>(mInstrumentId), true))
                                     .value_or(0) > 0)
            mFillAtNextDecision = true;
        // Before the first listing: a removal that a stop cut short is finished, and what a killed
        // save or import left behind goes while every file is read again.
        if (!mDatabaseOff && !database.IsReadOnly()) {
            PresetRemoval::FinishInterrupted(mModel, GetPresetFolder());
            finishSupersededFiles();
            std::string ahead;
            uint64_t aheadTime = 0;
            const bool markedBeside = filesAheadFileExists();
            if ((mModel.GetStatus(kFilesAheadRow, ahead, aheadTime) == 0 && !ahead.empty()) || markedBeside) {
                OLOG("database", CLog::kNotice, "Preset files were written that the database may not list: all are read again");
                removeStaleTemporaryFiles();
                mFillAtNextDecision = true;
                // The mark the database could not take when the files were written is its own now.
                if (markedBeside && mModel.SetStatus(kFilesAheadRow, "1") == 0)
                    removeFilesAheadFile();
            } else {
                // A failed write whose temporary file could not be removed either may leave no mark
                // (another instance's change clears the row they share): the bank folders are swept.
                removeStaleUserTemporaryFiles();
                if (!UserFilesAgreement::Holds(
                        mModel,
                        (fs::path(GetPresetFolder()) /
                         InstrumentCatalogue::GetFullName(static_cast<uint32_t>(mInstrumentId), true))
                            .string(),
                        static_cast<uint32_t>(mInstrumentId))) {
                    // No mark, yet the user's files and rows are apart (a mark that could not be written,
                    // another instance's change cut short): every preset file is read again.
                    OLOG("database", CLog::kNotice, "User preset files and their rows are apart: all are read again");
                    mFillAtNextDecision = true;
                }
            }
        }
        addInstruments(mInstrumentNames);
        if (!mDatabaseOff && !database.IsReadOnly())
            finishInterruptedBankRename();
    });
}

void PresetBrowserController::beginFilesAhead()
{
    if (mFilesAheadDepth++ != 0)
        return;
    mFilesAheadLagging = false;
    // A database that takes no write now is marked beside it: the next start reads the files again.
    if (!DatabaseWriteRefusal().empty() || mModel.SetStatus(kFilesAheadRow, "1") != 0)
        writeFilesAheadFile();
}

void PresetBrowserController::endFilesAhead(bool caughtUp)
{
    // Files the database did not record: the mark beside it holds whatever the database could keep.
    if (!caughtUp && !mFilesAheadLagging)
        writeFilesAheadFile();
    if (!caughtUp)
        mFilesAheadLagging = true;
    if (--mFilesAheadDepth != 0 || mFilesAheadLagging)
        return;
    if (DatabaseWriteRefusal().empty())
        mModel.GetDatabase().execute("DELETE FROM Status WHERE name = ?", {std::string(kFilesAheadRow)});
}

std::string PresetBrowserController::filesAheadFilePath() const
{
    return mDatabasePath.empty() ? std::string() : mDatabasePath + ".files-ahead";
}

bool PresetBrowserController::filesAheadFileExists() const
{
    std::error_code error;
    const std::string path = filesAheadFilePath();
    return !path.empty() && fs::exists(fs::symlink_status(path, error));
}

void PresetBrowserController::writeFilesAheadFile()
{
    const std::string path = filesAheadFilePath();
    std::string why;
    if (!path.empty() && !filesAheadFileExists() && !ReplaceFileContents(path, "1\n", &why))
        OLOG("database", CLog::kError, "The mark of preset files ahead of the database could not be written: ", why);
}

void PresetBrowserController::removeFilesAheadFile()
{
    std::error_code error;
    const std::string path = filesAheadFilePath();
    if (!path.empty())
        fs::remove(path, error);
}

namespace {

// The stale temporary files below `folder`, down to `deepest` folders below it (-1: all).
void RemoveStaleTemporaryFilesBelow(const fs::path& folder, int deepest)
{
    std::error_code error;
    size_t seen = 0;
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::none, error), end;
         !error && entry != end && ++seen <= kMaxSweptEntries; entry.increment(error)) {
        if (deepest >= 0 && entry.depth() >= deepest)
            entry.disable_recursion_pending();
        if (StaleTemporaryFile::RemoveIfStale(entry->path()))
            OLOG("database", CLog::kNotice, "Removed what a killed or failed write left: ", entry->path().string());
    }
}

} // namespace

void PresetBrowserController::removeStaleTemporaryFiles()
{
    RemoveStaleTemporaryFilesBelow(
        fs::path(GetPresetFolder()) / InstrumentCatalogue::GetFullName(static_cast<uint32_t>(mInstrumentId), true), -1);
}

void PresetBrowserController::removeStaleUserTemporaryFiles()
{
    // "User" and each bank folder in it.
    RemoveStaleTemporaryFilesBelow(fs::path(GetPresetFolder()) /
                                       InstrumentCatalogue::GetFullName(static_cast<uint32_t>(mInstrumentId), true) / "User",
                                   1);
}

void PresetBrowserController::recoverDamagedDatabase(int patienceMs)
{
    Database& database = mModel.GetDatabase();
    if (mDatabasePath.empty())
        return;
    // Checked before anything writes to it: a damaged file goes aside as it was found.
    const DatabaseRecovery::Outcome outcome = DatabaseRecovery::Run(
        database, [&] { return CheckDatabase(database, mDatabasePath); }, patienceMs, [this] { return anotherInstanceFills(); });
    mDatabaseNotice = outcome.notice;
    mDatabaseSetAside = outcome.state == DatabaseRecovery::State::kSetAside;
    mDatabaseOff = outcome.state == DatabaseRecovery::State::kUnusable;
    mStartDeferred = outcome.retry;
    mDeferredByLock = outcome.state == DatabaseRecovery::State::kWaiting;
    NoteHeld(mDatabasePath, mDeferredByLock);
    // While another program holds the file, no statement of the message thread waits for it.
    database.SetMainBusyTimeout(mDeferredByLock ? 0 : PresetBrowserModel::kBusyTimeoutMs);
    if (!mDatabaseNotice.empty())
        OLOG("database", CLog::kError, mDatabaseNotice);
    // Whichever instance's panel opens first tells it.
    if (mDatabaseSetAside) {
        mAsidePath = outcome.asidePath;
        DatabaseNoticeBoard::Process().Post(mDatabasePath, mDatabaseNotice);
    }
}

bool PresetBrowserController::anotherInstanceFills()
{
    if (FillsHere(mDatabasePath))
        return true;
    std::string filling;
    std::string owner;
    uint64_t time = 0;
    return mModel.GetStatus(kUpdateRow, filling, time) == 0 && filling == "1" &&
           mModel.GetStatus(FillOwnership::kOwnerRow, owner, time) == 0 && FillOwnership::ProcessIdOf(owner) != 0 &&
           !FillOwnership::IsGone(owner, time, NowSeconds());
}

uint64_t PresetBrowserController::fillsBegun()
{
    // A file without its tables yet (a first start) has seen no filling: nothing to read, no error.
    uint64_t tables = 0;
    if (mModel.GetDatabase().execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Status'", {},
                                     Database::RowToUnsigned, &tables) != 0 ||
        tables == 0)
        return 0;
    std::string value;
    uint64_t time = 0;
    if (mModel.GetStatus(kFillsBegunRow, value, time) != 0)
        return 0;
    // The row comes from outside: no count below 0.
    const int64_t count = RowText::Integer(value.c_str());
    return count > 0 ? static_cast<uint64_t>(count) : 0;
}

int PresetBrowserController::countFillBegun()
{
    return mModel.SetStatus(kFillsBegunRow, std::to_string(fillsBegun() + 1));
}

void PresetBrowserController::carryOverIfFilled()
{
    std::string filled;
    uint64_t time = 0;
    if (mModel.GetStatus(kUpdateRow, filled, time) == 0 && filled == "0")
        carryOverAfterFill();
}

void PresetBrowserController::carryOverAfterFill()
{
    std::string aside;
    uint64_t time = 0;
    if (mModel.GetStatus(kCarryFromRow, aside, time) != 0 || aside.empty())
        return;
    AsideCarryOver carry(mModel.GetDatabase());
    carry.CarryOpenTimesAndRatings(aside);
    // Cut short by a stop (the instance closes): nothing is lost, the next start carries it.
    if (mStopRequested)
        return;
    mModel.GetDatabase().execute("DELETE FROM Status WHERE name = ?", {std::string(kCarryFromRow)});
    mCarryOverLost.insert(mCarryOverLost.end(), carry.Lost().begin(), carry.Lost().end());
    const std::string lost = AsideCarryOver::Describe(mCarryOverLost);
    if (lost.empty())
        return;
    OLOG("database", CLog::kError, lost);
    // The panel that has not told the set-aside file yet tells this with it; one that has, tells this.
    const std::string waiting = DatabaseNoticeBoard::Process().Take(mDatabasePath);
    DatabaseNoticeBoard::Process().Post(mDatabasePath, (waiting.empty() ? std::string() : waiting + " ") + lost);
}

std::string PresetBrowserController::TakePostedDatabaseNotice()
{
    return DatabaseNoticeBoard::Process().Take(mDatabasePath);
}

std::string PresetBrowserController::TakeDatabaseNotice()
{
    const std::string posted = TakePostedDatabaseNotice();
    if (!posted.empty())
        return posted;
    // What lasts (a lock, a disk that refuses, no database) is told by every panel while it lasts.
    return mStartDeferred || mDatabaseOff ? mDatabaseNotice : std::string();
}

bool PresetBrowserController::resumeDeferredStart()
{
    Database& database = mModel.GetDatabase();
    // Cheap while the lock stays: one look that does not wait.
    if (mDeferredByLock && Database::TroubleOf(database.Probe(0)) == Database::Trouble::kHeld)
        return false;
    const std::string readOnlyCause = database.ReadOnlyCause();
    std::string error;
    const auto stayReadOnly = [&] {
        if (!readOnlyCause.empty())
            database.OpenReadOnly(readOnlyCause, error);
        return false;
    };
    // A file read-only (or not open) is opened for writing again; one whose set-up a lock left
    // undone gets it now.
    if ((!readOnlyCause.empty() || !database.IsLoaded() || database.OpenFailure() != 0) && !database.Reopen(error))
        return stayReadOnly();
    const Database::Trouble trouble = Database::TroubleOf(database.Probe(0));
    if (trouble == Database::Trouble::kHeld || trouble == Database::Trouble::kStorage)
        return stayReadOnly();
    OLOG("database", CLog::kNotice, "The preset database can be written again: the start goes on");
    recoverDamagedDatabase(0);
    if (mStartDeferred)
        return false;
    writeStartRows();
    if (mStartDeferred)
        return false;
    // What was saved meanwhile reached only the files: they are read again.
    mFillAtNextDecision = true;
    if (mInitialized && decidePopulation(true, false))
        startPopulation(true);
    RefreshFiltersThroughManager();
    return true;
}

std::string PresetBrowserController::GetPresetFolder() const
{
    return PathUtils::GetParentFolder(mDatabasePath);
}

bool PresetBrowserController::CheckCriticalFiles()
{
    bool intact = true;
    Database& database = mModel.GetDatabase();
    if (database.IsLoaded() && !mDatabasePath.empty() && !mStartDeferred) {
        if (mDatabaseSetAside || DatabaseRecovery::IsDamage(CheckDatabase(database, mDatabasePath)))
            intact = false;
        // The pages the start's statements read stay cached in this connection (up to its 20 MB):
        // a copy per instance of what each seldom reads again.
        database.execute("PRAGMA shrink_memory;");
    }
    const std::string descriptions = mDescriptionsFile.empty() ? DefaultDescriptionsFile() : mDescriptionsFile;
    std::error_code error;
    if (!descriptions.empty() && fs::exists(descriptions, error)) {
        if (!IsReadableXml(descriptions)) {
            OLOG("database", CLog::kError, "The preset descriptions file cannot be read: ", descriptions);
            intact = false;
        }
    }
    mCriticalFilesIntact = intact;
    return intact;
}

void PresetBrowserController::SetFactoryFolder(const std::string& folder)
{
    mFactoryFolder = folder;
    mModel.SetFactoryFolder(folder);
}

void PresetBrowserController::SetViewKind(int kind, bool /*refresh*/)
{
    mViewKind = kind;
}

std::unique_ptr<IPlaylistController> PresetBrowserController::CreatePlaylistController()
{
    return std::make_unique<PlaylistController>(mPresetManager, this, true);
}

void PresetBrowserController::SetToolbar(IBrowserToolbar* toolbar)
{
    if (toolbar == nullptr)
        throw std::runtime_error("Failed to load toolbar browser");
    mToolbar = toolbar;
}

void PresetBrowserController::OnFilterSelectionChanged(SmartFilledController* /*category*/)
{
    filterPresetList(true, true);
}


void PresetBrowserController::LinkCharacteristics(const PresetBrowserModel::PresetCharacteristics& characteristics,
                                                  const std::string& presetKey,
                                                  PresetBrowserModel::CharacteristicLookup& lookup,
                                                  bool useTransaction)
{
    Database& database = mModel.GetDatabase();
    ScopedTransaction transaction(database);
    if (useTransaction && !database.InTransaction())
        transaction.began = database.BeginTransaction();
    mModel.LinkPresetToCharacteristics(characteristics, presetKey, lookup);
    if (transaction.began)
        transaction.committed = database.CommitTransaction();
}

void PresetBrowserController::Initialize(bool populate, bool inBackground, bool migrateFavourites)
{
    mPlaylistController.reset();
    mPlaylistController = CreatePlaylistController();
    mDatabaseUpdating = inBackground;
    // Moving favourites into the preset files is never asked for by this
    // plug-in: its presets keep their favourite flag in the file already.
    if (mStartDeferred)
        startTimer(mDeferredByLock ? kWaitingTimerMs : kIdleTimerMs);
    else if (populate && decidePopulation(inBackground, migrateFavourites))
        startPopulation(inBackground);
    else if (populate)
        carryOverIfFilled();
    initFilterControllers();
    BuildBrowseTree();
    mInitialized = true;
}

bool PresetBrowserController::decidePopulation(bool inBackground, bool migrateFavourites)
{
    Database& database = mModel.GetDatabase();
    std::string previous = "1";
    uint64_t previousTime = 0;
    std::string value;
    uint64_t time = 0;
    std::string owner;
    uint64_t ownerTime = 0;
    bool populate = false;
    int err = 0;
    WriteKeepingCheck([&] {
        // One immediate transaction: two instances starting together see
        // each other's claim, never the same old value.
        ScopedTransaction transaction(database);
        transaction.began = database.BeginTransaction();
        // No statement runs outside of the transaction: a claim written on its own could stay.
        err = transaction.began ? mModel.GetStatus(kUpdateRow, value, time) : database.LastFailureCode();
        if (err == 0) {
            mModel.GetStatus(FillOwnership::kOwnerRow, owner, ownerTime);
            std::string filledFrom;
            uint64_t filledTime = 0;
            mModel.GetStatus(kFactoryFolderRow, filledFrom, filledTime);
            // A database filled before the folder was kept has no row: nothing says it moved.
            const bool bundleMoved = !filledFrom.empty() && filledFrom != currentFactoryFolder();
            previous = value;
            previousTime = time;
            const uint64_t now = NowSeconds();
            const uint64_t age = AgeOf(previousTime, now);
            // Decided here, under the writer lock: a filling another instance began after this
            // start made its tables, and ended whole, read every file into them.
            const bool tablesFilled = previous == "0" && previousTime != 0 && fillsBegun() > mFillsBegunBeforeTables;
            if (previous.empty())
                populate = true;
            else if (previous == "0")
                populate = bundleMoved || mFillAtNextDecision || (mFillForNewTables && !tablesFilled) ||
                           !(previousTime != 0 && !migrateFavourites && inBackground && age < kJustFilledSeconds);
            else if (!owner.empty())
                // This instance's own claim, while it fills nothing: a fill of its own that could not run.
                populate = owner == mOwnership->GetId() || FillOwnership::IsGone(owner, ownerTime, now);
            else
                populate = age >= kFillingSeconds;
            // The Part's "1" then "0" for a database filled a moment ago is
            // written as its final "0" at once.
            const bool justFilled = !populate && previous == "0";
            err = mModel.SetStatus(kUpdateRow, justFilled ? "0" : "1");
            if (err == 0 && populate)
                err = mOwnership->Claim(mModel);
            if (err == 0 && populate)
                err = countFillBegun();
            if (err == 0 && populate && filledFrom != currentFactoryFolder())
                err = mModel.SetStatus(kFactoryFolderRow, currentFactoryFolder());
        }
        if (transaction.began) {
            transaction.committed = database.CommitTransaction();
            if (!transaction.committed && err == 0)
                err = 1;
        }
        database.Checkpoint(SqliteLibrary::kCheckpointPassive);
    });
    mAwaitingPopulation = true;
    if (populate && err == 0)
        mFillAtNextDecision = false;
    // Filled by this filling or by the other instance's: the new tables need none more.
    if (err == 0 && (populate || previous == "0"))
        mFillForNewTables = false;

    if (err != 0) {
        // A fill that was due and could not be decided now (the disk failed a read or the claim's
        // write) is decided again. Nothing of the decision was written: the status rows stay as
        // they were (a database part filled is never answered filled here).
        if (mFillAtNextDecision || populate)
            mFillAgain = true;
        if (value == "0")
            mDatabaseUpdating = false;
        startTimer(kWaitingTimerMs);
        return false;
    }
    if (populate) {
        if (!previous.empty() && previous != "0")
            OLOG("init", CLog::kNotice, "Taking over the preset database population from " + owner);
        return true;
    }
    if (previous == "0")
        mDatabaseUpdating = false;
    startTimer(kWaitingTimerMs);
    return false;
}

void PresetBrowserController::startPopulation(bool inBackground)
{
    if (!inBackground) {
        populateDatabase();
        return;
    }
    mStopRequested = false;
    mFillEnded = false;
    mPopulateFuture = std::async(std::launch::async, [this] {
        const juce::ScopeGuard notice{[this] { NoticeFillEnd(); }}; // whichever way the task ends
        runPopulationTask();
    });
    startTimer(kPopulationTimerMs);
}

void PresetBrowserController::NoticeFillEnd()
{
    // The filling's thread, its last step: the message thread's next tick takes the result, instead
    // of the population period's. The flag first: a tick that starts the longer period afterwards
    // reads it and starts this one again.
    mFillEnded = true;
    startTimer(kFillEndTimerMs);
}

void PresetBrowserController::runPopulationTask()
{
    Database& database = mModel.GetDatabase();
    try {
        database.OpenThreadConnection();
    } catch (const std::exception& exception) {
        OLOG("database", CLog::kError,
             std::string("Exception caught in PresetBrowserController::populateDatabase: ") + exception.what());
        mDatabaseUpdating = false;
        mFillAgain = true;
        return;
    }
    // Every transaction of this connection first checks that this instance
    // still owns the filling; a filler that lost it writes nothing more.
    // The fill's own transactions beat too: while it writes batch after batch
    // the heartbeat thread may wait long for the writer lock.
    auto lastBeat = std::chrono::steady_clock::now();
    const auto stillOwner = [this, lastBeat]() mutable {
        if (!mOwnership->IsHeld(mModel)) {
            mStopRequested = true;
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastBeat >= std::chrono::milliseconds(FillOwnership::kHeartbeatMs)) {
            mOwnership->Claim(mModel);
            lastBeat = now;
        }
        return true;
    };
    database.GuardThreadConnection(stillOwner);
    mOwnership->StartHeartbeat(mModel, [this] { mStopRequested = true; });
    try {
        populateDatabase();
    } catch (...) {
        // The task's result carries the exception to the timer; the
        // heartbeat and the connection end here all the same.
        mOwnership->StopHeartbeat();
        database.CloseThreadConnection();
        throw;
    }
    mOwnership->StopHeartbeat();
    if (database.IsThreadConnectionFenced()) {
        // Another instance took the filling over: wait for it like any other.
        OLOG("init", CLog::kWarning, "[PresetBrowserController] another instance took the population over");
        mAwaitingPopulation = true;
    } else {
        mDatabaseUpdating = false;
    }
    database.CloseThreadConnection();
}

void PresetBrowserController::populateDatabase()
{
    const FillingMark filling(mDatabasePath);
    const uint64_t fillStart = NowSeconds();
    PresetPopulation::Settings settings;
    settings.dataRoot = mModel.GetDataRoot();
    if (mDatabasePath.empty() || PathUtils::GetParentFolder(mDatabasePath).empty())
        settings.dataRoot.clear();
    settings.ownInstrumentName = InstrumentCatalogue::GetFullName(static_cast<uint32_t>(mInstrumentId), true);
    settings.instrumentId = static_cast<uint32_t>(mInstrumentId);
    settings.databaseExisted = mDatabaseExisted;
    settings.descriptionsFile = mDescriptionsFile.empty() ? DefaultDescriptionsFile() : mDescriptionsFile;
    settings.extraFolders = FactoryInstrumentFolders(settings.dataRoot);
    settings.legacyResourcesFolder = mLegacyResourcesFolder ? *mLegacyResourcesFolder : ResourcesFolder();
    PresetPopulation population(mModel, settings, mStopRequested);
    population.SetController(this);
    population.SetStepHook([this] { OnPopulationStep(); });
    population.SetVariationsRepair([this] { RepairVariations(); });
    population.SetFileHook(mPopulationFileHook);
    // Each written part of a scan: the timer's next tick refreshes the lists.
    population.SetProgressHook([this] { mRefreshPending = true; });
    population.Run();
    if (population.RefreshPending())
        mRefreshPending = true;
    if (population.Failed() && !mStopRequested)
        mFillAgain = true;
    if (population.Finished()) {
        mAwaitingPopulation = false;
        carryOverAfterFill();
        // Every file was read: the files are no longer ahead, unless a write of this instance marks
        // them again meanwhile.
        if (mFilesAheadDepth == 0 && !mStopRequested)
            mModel.GetDatabase().execute("DELETE FROM Status WHERE name = ? AND timestamp <= ?",
                                         {std::string(kFilesAheadRow), std::to_string(fillStart)});
    }
}

std::string PresetBrowserController::currentFactoryFolder() const
{
    return mFactoryFolder.empty() ? PresetFolders::GetFactoryFolder() : mFactoryFolder;
}

std::vector<std::string> PresetBrowserController::FactoryInstrumentFolders(const std::string& dataRoot) const
{
    std::vector<std::string> folders;
    const std::string factory = mFactoryFolder.empty() ? PresetFolders::GetFactoryFolder() : mFactoryFolder;
    std::error_code error;
    if (dataRoot.empty() || factory.empty() || !fs::is_directory(factory, error))
        return folders;
    if (fs::weakly_canonical(factory, error) == fs::weakly_canonical(dataRoot, error))
        return folders;
    for (fs::directory_iterator entry(factory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (folders.size() >= kMaxFactoryFolders)
            break;
        if (entry->is_directory(error) && PresetPopulation::IsInstrumentFolderName(name))
            folders.push_back(entry->path().string());
    }
    return folders;
}

void PresetBrowserController::initFilterControllers()
{
    const SmartFilledControllerSettings packs = Row("Packs", "pack", "Banks", "p", false, false);
    mPacksController.Init(packs, this);
    mTypesController.Init(Row("Types_V2", "type_v2", "Types", "t", true, false), this);
    mSubtypesController.Init(Row("Subtypes_V2", "subtype_v2", "Subtypes", "st", true, false), this);
    mVariationsController.SetUseDisplayName(true);
    mVariationsController.Init(
        Row("Variations", "instrument_variation_key_id", "Instruments", "v", true, false), this);
    const auto* variations = InstrumentCatalogue::FindVariation(mInstrumentId);
    mVariationsController.SetEnabled(variations != nullptr && variations->listVariations);
    mVariationsController.SetAvailable(mVariationsController.IsEnabled());
    mArtistsController.Init(Row("Artists", "artist", "Artists", "a", true, false), this);
    mCharacteristicsController.Init(Row("Characteristics", "", "Styles", "c", true, true), this);
    mDesignersController.Init(Row("Sound_Designers", "sound_designer", "Sound Designers", "sd", false, false), this);
    mBankListController.Init(packs, this);
}

void PresetBrowserController::takePopulationResult()
{
    mPopulateFuture.get();
    RefreshFiltersThroughManager();
    // Reload reads the tags again, posts the views' refresh and rebuilds the tag menu.
    mTagsController->Reload();
    // What the fill asked for is covered by the refresh above.
    mRefreshPending = false;
    // The fill's end may have posted what it could not carry over from a set-aside file: a panel
    // that opened before tells it now instead of at its next opening.
    if (mToolbar != nullptr)
        mToolbar->TellLateDatabaseNotice();
}

void PresetBrowserController::RefreshFiltersThroughManager()
{
    if (mPresetManager != nullptr)
        mPresetManager->RefreshBrowserFilters();
}

void PresetBrowserController::RefreshFiltersWhenBrowsingAll()
{
    if (GetBrowsingMode() == 0)
        UpdateSmartFilledControllers(1);
}

void PresetBrowserController::FinishInitialization()
{
    if (mInitialisationFinished)
        return;
    mInitialisationFinished = true;
    if (HasPopulationEnded()) {
        // The view's loading goes on whatever the fill met: it is logged as
        // the timer logs it.
        try {
            takePopulationResult();
        } catch (const std::exception& exception) {
            OLOG("database", CLog::kError,
                 std::string("Exception caught in PresetBrowserController::FinishInitialization: ") +
                     exception.what());
        }
        return;
    }
    UpdateSmartFilledControllers(1);
}

void PresetBrowserController::SetViewLoaded(bool loaded)
{
    mViewLoaded = loaded;
    if (loaded) {
        FinishInitialization();
        return;
    }
    ClearBrowserComponent();
}

void PresetBrowserController::ClearBrowserComponent()
{
    mBrowserPage = nullptr;
    // The browse tree's views are the page's buttons.
    mBrowseRoot.ForgetViews();
    for (SmartFilledController* controller : FilterCategories())
        controller->ForgetViews();
    mBankListController.ForgetViews();
    mActiveFilters.Bind(this, nullptr, nullptr);
}

void PresetBrowserController::UpdateHiddenPresetView()
{
    if (mPresetView != nullptr && !mPresetView->IsPresetViewShowing())
        mPresetView->UpdatePresetView();
}

void PresetBrowserController::FollowPlayingPresetOnView()
{
    if (mPresetView != nullptr)
        mPresetView->FollowPlayingPreset();
}

void PresetBrowserController::timerCallback(int timerId)
{
    if (timerId != 0)
        return;
    try {
        if (mStartDeferred) {
            if (!resumeDeferredStart()) {
                startTimer(mDeferredByLock ? kWaitingTimerMs : kIdleTimerMs);
                return;
            }
        }
        // While this instance fills, the lists show each part of the scan as it is written; its end is
        // taken at once (the flag read after the start: a notice meanwhile is never undone).
        startTimer(mPopulateFuture.valid() ? kPopulationTimerMs : kIdleTimerMs);
        if (mPopulateFuture.valid() && mFillEnded)
            startTimer(kFillEndTimerMs);
        if (mPopulateFuture.valid() &&
            mPopulateFuture.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready) {
            startTimer(kPopulationTimerMs); // the next tick as it came before the notice
            takePopulationResult();
            fillAgainIfFailed();
            return;
        }
        if (mRefreshPending.exchange(false)) {
            UpdateSmartFilledControllers(0);
            filterPresetList(true, true);
            return;
        }
        if (mPopulateFuture.valid())
            return;
        if (fillAgainIfFailed())
            return;
        pollStatus();
        // What another instance changed in the file, in the list the page shows.
        if (mBrowserPage != nullptr)
            RefreshListIfChanged();
    } catch (const std::exception& exception) {
        OLOG("database", CLog::kError,
             std::string("Exception caught in PresetBrowserController::timerCallback: ") + exception.what());
    } catch (...) {
        OLOG("database", CLog::kError, "Unknown Exception caught in PresetBrowserController::timerCallback");
    }
}

bool PresetBrowserController::fillAgainIfFailed()
{
    if (!mFillAgain.exchange(false) || mStopRequested || mFillsAgain >= kMostFillsAgain || mPopulateFuture.valid())
        return false;
    ++mFillsAgain;
    OLOG("database", CLog::kWarning, "The preset files are read again: the last reading failed part-way");
    mFillAtNextDecision = true;
    if (!decidePopulation(true, false))
        return false;
    startPopulation(true);
    return true;
}

void PresetBrowserController::pollStatus()
{
    std::string counter;
    uint64_t time = 0;
    // A failed read (busy, locked) counts as no change: the next tick reads again.
    const bool counterRead = mModel.GetStatus(kCounterRow, counter, time) == 0;
    if (!counterRead)
        counter.clear();
    const bool counterChanged = counterRead && counter != mLastUpdateCounter;
    bool updateRead = false;
    bool otherUpdateOver = false;
    if (mAwaitingPopulation) {
        std::string update;
        updateRead = mModel.GetStatus(kUpdateRow, update, time) == 0;
        // A "0" of the time 0 is a filling stopped before its end: it is taken over.
        otherUpdateOver = updateRead && update == "0" && time != 0;
    }
    if (counterChanged || otherUpdateOver) {
        mLastUpdateCounter = counter;
        if (otherUpdateOver) {
            mAwaitingPopulation = false;
            mDatabaseUpdating = false;
            RefreshFiltersThroughManager();
        } else {
            UpdateSmartFilledControllers(0);
        }
    } else if (updateRead) {
        tryTakeOver();
    }
    // While another instance fills, this one looks more often whether it died.
    if (mAwaitingPopulation && !mPopulateFuture.valid())
        startTimer(kOwnerWatchTimerMs);
}

bool PresetBrowserController::tryTakeOver()
{
    Database& database = mModel.GetDatabase();
    std::string owner;
    bool partFilled = false;
    {
        ScopedTransaction transaction(database);
        transaction.began = database.BeginTransaction();
        if (!transaction.began)
            return false;
        // Read again inside the transaction: of two waiting instances only
        // the first one finds the stale rows.
        std::string value;
        uint64_t time = 0;
        uint64_t ownerTime = 0;
        if (mModel.GetStatus(kUpdateRow, value, time) != 0 ||
            mModel.GetStatus(FillOwnership::kOwnerRow, owner, ownerTime) != 0)
            return false;
        const uint64_t now = NowSeconds();
        bool stale = false;
        if (value == "0")
            // A part filled database is filled again, a few times a session: on a disk that keeps
            // failing, instances would take each other's part fills over without end.
            stale = time == 0 && mFillsAgain < kMostFillsAgain;
        else if (value.empty())
            stale = true;
        else if (owner == mOwnership->GetId())
            stale = false; // this instance's own fill ended without its status rows (no data root)
        else if (!owner.empty())
            stale = FillOwnership::IsGone(owner, ownerTime, now);
        else
            stale = AgeOf(time, now) >= kFillingSeconds;
        partFilled = value == "0";
        if (!stale || mModel.SetStatus(kUpdateRow, "1") != 0 || mOwnership->Claim(mModel) != 0 ||
            countFillBegun() != 0)
            return false;
        transaction.committed = database.CommitTransaction();
        if (!transaction.committed)
            return false;
    }
    if (partFilled)
        ++mFillsAgain;
    OLOG("init", CLog::kNotice, "Taking over the preset database population from " + owner);
    mDatabaseUpdating = true;
    startPopulation(true);
    return true;
}

void PresetBrowserController::startTimer(int milliseconds)
{
    mTimerInterval = milliseconds;
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        mTimer->Start(milliseconds);
}

void PresetBrowserController::stopTimer()
{
    mTimerInterval = 0;
    if (mTimer)
        mTimer->Stop();
}

void PresetBrowserController::RestoreResultListPreferences()
{
    if (mPresetManager == nullptr && !mPreferences)
        return;
    IResultListHeader* header = mBrowserPage != nullptr ? mBrowserPage->GetResultListHeader() : nullptr;
    if (header == nullptr)
        return;
    // A reader set by the owner comes first; else the preset manager's stored preferences of part 0.
    const auto read = [this](const char* name, double& value) {
        value = 0;
        if (mPreferences)
            return mPreferences(name, value);
        float stored = 0.0f;
        if (mPresetManager == nullptr || !mPresetManager->GetSlotParameterValue(name, stored, 0))
            return false;
        value = stored;
        return true;
    };
    double value = 0;
    constexpr int kTypeColumn = 2;
    if (header->GetColumnCount() > kTypeColumn) {
        header->SetColumnType(kTypeColumn, 0);
        read("Pref_presetbrowserresultlist_column2_type", value);
        // A stored value is outside input: only a choice that exists is taken.
        if (value >= 0 && value < header->GetTypeChoiceCount(kTypeColumn))
            header->SetColumnType(kTypeColumn, static_cast<int>(value));
    }
    if (read("Pref_presetbrowserresultlist_favorites", value))
        header->SetFavoritesToggle(value > 0);
    header->SetFeaturedToggle(read("Pref_presetbrowserresultlist_featured", value) ? value > 0 : true);
}

void PresetBrowserController::SetSearchText(const std::string& text)
{
    mModel.Settings().searchText = text;
    if (!text.empty() && mPresetManager != nullptr)
        mPresetManager->AddStatisticsEvent("Filter", "Search", nlohmann::json(text), 1);
}

bool PresetBrowserController::UpdatePresetInDatabase(const PresetDataId& identity, const std::string& path,
                                                     int64_t time, bool ownTransaction)
{
    if (time == 0) {
        try {
            time = PresetPopulation::ModificationTime(path);
        } catch (const std::exception&) {
            time = static_cast<int64_t>(NowSeconds());
        }
    }
    // One change, whole or not at all: inside the caller's transaction when one is open, else one of
    // its own (nothing runs when it cannot begin). A row whose bank or key could not be read is no row.
    (void)ownTransaction;
    Database& database = mModel.GetDatabase();
    return RunInTransaction(database, [&] {
        const int key = mModel.AddOrUpdatePreset(identity, path, time);
        if (key == 0) // also when no statement failed (the file went meanwhile): nothing is recorded
            return database.LastFailureCode() != 0 ? database.LastFailureCode() : SqliteLibrary::kError;
        PresetBrowserModel::CharacteristicSets characteristics;
        for (const auto& [type, names] : identity.characteristics)
            characteristics[type].insert(names.begin(), names.end());
        mModel.AddCharacteristics(characteristics);
        PresetBrowserModel::CharacteristicLookup lookup = mModel.LoadCharacteristicKeys();
        LinkCharacteristics(identity.characteristics, std::to_string(key), lookup, false);
        return 0;
    }) == 0;
}

bool PresetBrowserController::RecordWrittenPreset(const PresetDataId& identity, const std::string& path,
                                                  const WrittenFile& file)
{
    Database& database = mModel.GetDatabase();
    if (!database.IsLoaded() || !file.Known())
        return UpdatePresetInDatabase(identity, path, 0, true);
    return RunInTransaction(database, [&] {
        if (!file.IsAt(path))
            return SqliteLibrary::kError;
        return UpdatePresetInDatabase(identity, path, 0, true) ? 0 : SqliteLibrary::kError;
    }) == 0;
}

std::string PresetBrowserController::GetDatabaseFailure()
{
    return mModel.GetDatabase().LastFailureText();
}

void PresetBrowserController::UpdateLastOpenTime(const PresetDataId& identity)
{
    const std::string path = mModel.GetPresetFilePath(identity, true);
    if (path.empty())
        return;
    // The list shows no opening time: a list as fresh as before stays so (no look lists it again).
    Database& database = mModel.GetDatabase();
    const std::optional<Database::Mark> before = database.ChangeMark();
    database.execute("UPDATE Preset_Id SET time_last_open = ? WHERE file_path = ?",
                     {std::to_string(NowSeconds()), NormalizePresetPath(path, true)});
    mListFreshness.Absorb(before, database.ChangeMark(), 1);
}

bool PresetBrowserController::PresetExists(const PresetDataId& identity, bool withFactory)
{
    return PresetKnown(identity, withFactory) == Known::kYes;
}

bool PresetBrowserController::PresetNameExists(const std::string& name)
{
    return PresetNameKnown(name) == Known::kYes;
}

bool PresetBrowserController::BankExists(const std::string& name)
{
    return BankKnown(name) == Known::kYes;
}

Known PresetBrowserController::PresetKnown(const PresetDataId& identity, bool withFactory)
{
    SqlStatement select("SELECT pi.key_id" + PresetSql::PresetOfBank + "WHERE pi.hide_in_browser = 0 AND pi.missing = 0 AND");
    select += PresetSql::NameIs("pi.name", identity.name);
    select += SqlStatement("AND pi.instrument_key = ").Bind(static_cast<int64_t>(identity.instrumentId));
    select += SqlStatement(" AND p.name = ").Bind(identity.bank);
    if (withFactory)
        select += SqlStatement(" AND p.factory = ").Bind(identity.isFactory);
    std::string key;
    if (mModel.GetDatabase().execute(select + SqlStatement(" LIMIT 1"), Database::RowToText, &key) != 0)
        return Known::kUnknown;
    return key.empty() ? Known::kNo : Known::kYes;
}

Known PresetBrowserController::PresetNameKnown(const std::string& name)
{
    std::string key;
    const SqlStatement select = SqlStatement("SELECT key_id FROM Preset_Id WHERE") + PresetSql::NameIs("name", name) +
                                SqlStatement("AND file_path <> '' LIMIT 1");
    if (mModel.GetDatabase().execute(select, Database::RowToText, &key) != 0)
        return Known::kUnknown;
    return key.empty() ? Known::kNo : Known::kYes;
}

Known PresetBrowserController::BankKnown(const std::string& name)
{
    std::string key;
    if (mModel.GetDatabase().execute("SELECT key_id FROM Packs WHERE name = ? LIMIT 1", {name}, Database::RowToText,
                                     &key) != 0)
        return Known::kUnknown;
    return key.empty() ? Known::kNo : Known::kYes;
}

std::string PresetBrowserController::GetPresetFilePathByKey(const std::string& key)
{
    std::string path;
    mModel.GetDatabase().execute("SELECT file_path FROM Preset_Id WHERE key_id = ?", {SqlValue::Key(key)},
                                 Database::RowToText, &path);
    return path;
}

void PresetBrowserController::SyncPresetVariations(int /*what*/, bool /*makeCurrent*/)
{
    RepairVariations();
}

void PresetBrowserController::RepairVariations()
{
    PresetPopulation::RepairVariations(mModel);
}

void PresetBrowserController::RemoveOrphanEntries(bool useTransaction)
{
    mModel.RemoveOrphanEntries(useTransaction);
}

std::string PresetBrowserController::GetEntryFilePath(const PresetDataId& entry)
{
    return mModel.GetPresetFilePath(entry, true);
}


} // namespace Ondrel::JuceOndrelLib
