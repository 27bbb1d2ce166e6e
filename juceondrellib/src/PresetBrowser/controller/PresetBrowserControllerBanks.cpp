// Banks as a whole: copies of presets into a bank, deleting a bank with its
// files, folders and picture, and giving a user bank a new name.
#include "PresetBrowserController.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "images/OndrelImageManager.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"
#include "PresetBrowser/database/connection/UnixSeconds.h"
#include "FilesAheadMark.h"
#include "PresetRemoval.h"
#include "text/StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <stdexcept>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

constexpr int kAllModes = 2;
constexpr int kBothBankKinds = 2;
constexpr int kUserBanksOnly = 1;
constexpr int kAnyInstrument = 105;
constexpr const char* kFactoryBank = "Factory";
// A bank rename under way ("from\nto"), until its rows followed its folders.
constexpr const char* kBankRenameRow = "BankRename";

// The preset-library host's factory bank: its name followed by " Factory".
bool IsHostFactoryBank(const std::string& bank)
{
    const std::string_view host = InstrumentCatalogue::PresetLibraryHostName;
    constexpr std::string_view suffix = " Factory";
    return bank.size() == host.size() + suffix.size() && bank.compare(0, host.size(), host) == 0 &&
           bank.compare(host.size(), suffix.size(), suffix) == 0;
}

// A bank name becomes a folder and a file name: one path component only.
bool IsUsableBankName(const std::string& bank, const char* operation)
{
    if (PresetFolders::IsSafePathComponent(bank))
        return true;
    OLOG("preset", CLog::kError, std::string(operation) + ": refused bank name `" + bank + "`");
    return false;
}

// The bank's picture; empty when there is no shared folder.
fs::path BankPicture(const std::string& bank)
{
    try {
        return fs::path(PresetArchiveTransfer::PacksImagesFolder()) / (bank + ".png");
    } catch (const std::runtime_error&) {
        return {};
    }
}

void LogRemoveFailure(const fs::path& path, const std::error_code& error)
{
    OLOG("preset", CLog::kError, "Failed to remove:`" + path.string() + "` with error:`" + error.message() + "`");
}

} // namespace

void PresetBrowserController::RemoveFileQuietly(const std::string& path)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error)))
        return;
    if (!fs::remove(path, error) && error)
        LogRemoveFailure(path, error);
}

bool PresetBrowserController::CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths)
{
    mLastBankFailure.clear();
    mLastBankNote.clear();
    // Copies go into a user bank only (the menu offers no other): whatever the database says
    // now, or another instance just removed, never under the factory folders.
    if (bank == kFactoryBank || IsHostFactoryBank(bank) || !IsUsableBankName(bank, "CopyPresetsToBank")) {
        mLastBankFailure = "nothing was copied: this bank name is not allowed";
        return false;
    }
    // The copies' files are written before their rows: a stop in between has the next start list them.
    FilesAheadMark filesAhead(this);
    size_t copied = 0;
    size_t unrecorded = 0;
    std::vector<std::pair<std::string, std::string>> left; // (name, why) of each preset not copied
    std::string failure;
    for (const std::string& path : paths) {
        PresetData copy;
        const std::string name = fs::path(path).filename().string();
        if (!PresetData::ReadPresetFile(path, copy, kCheckFileSystem | kUpgrade)) {
            left.emplace_back(name, PresetData::LastReadFailure().empty() ? std::string("its file cannot be read")
                                                                          : PresetData::LastReadFailure());
            continue;
        }
        copy.id.bank = bank;
        copy.id.isFactory = false;
        if (!PresetFolders::IsSafePathComponent(copy.id.name)) {
            left.emplace_back(name, "its name is no file name");
            continue;
        }
        // An existing preset is never overwritten, nor one the database cannot say is not there.
        const Known there = PresetKnown(copy.id, true);
        if (there == Known::kYes) {
            left.emplace_back(copy.id.name, "the bank already holds it");
            continue;
        }
        if (there == Known::kUnknown) {
            left.emplace_back(copy.id.name, "the preset database could not say whether the bank holds it: " +
                                                mModel.GetDatabase().LastFailureText());
            continue;
        }
        const std::string target = GetPresetFilePath(copy.id);
        std::error_code error;
        fs::create_directories(fs::path(target).parent_path(), error);
        // Only where nothing is: a file there that the database does not know stays.
        if (!PresetData::WriteNewPresetFile(target, copy)) {
            if (PresetData::LastWriteFoundTaken()) {
                left.emplace_back(copy.id.name, "another file is already there");
                continue;
            }
            failure = "the copy of " + copy.id.name + " could not be written: " + PresetData::LastWriteFailure();
            break;
        }
        ++copied;
        if (mFileEditStepHook)
            mFileEditStepHook("written");
        if (!UpdatePresetInDatabase(copy.id, target, UnixSeconds(), true))
            ++unrecorded;
    }
    if (unrecorded == 0)
        filesAhead.CaughtUp();
    UpdateSmartFilledControllers(1);
    mActiveFilters.Rebuild();
    filterPresetList(true, true);

    std::string told = std::to_string(copied) + " of the " + std::to_string(paths.size()) + " presets copied";
    if (!left.empty())
        told += "; not copied: " + StringUtils::NamesWithReasons(left);
    if (unrecorded != 0)
        told += "; " + std::to_string(unrecorded) +
                " of the copies could not be recorded in the preset database and are listed at the next start";
    // Done only when every preset is copied; a note then says what the database did not follow.
    if (!failure.empty() || !left.empty()) {
        mLastBankFailure = failure.empty() ? told : told + "; " + failure;
        return false;
    }
    if (unrecorded != 0)
        mLastBankNote = told;
    return true;
}

bool PresetBrowserController::DeleteBank(const std::string& bank)
{
    mLastBankFailure.clear();
    mLastBankNote.clear();
    if (bank == kFactoryBank) {
        mLastBankFailure = "the factory bank cannot be deleted";
        return false;
    }
    if (!IsUsableBankName(bank, "DeleteBank"))
        return false;
    // Nothing is deleted that the database could not follow: its rows would name files gone.
    if (const std::string refusal = DatabaseWriteRefusal(); !refusal.empty()) {
        mLastBankFailure = "nothing was deleted: " + refusal;
        return false;
    }
    // Known, and read as such: a look that failed is no bank that is not there.
    std::string key;
    if (mModel.GetDatabase().execute("SELECT key_id FROM Packs WHERE name = ? LIMIT 1", {bank}, Database::RowToText,
                                     &key) != 0) {
        mLastBankFailure = "nothing was deleted: the preset database could not be read: " +
                           mModel.GetDatabase().LastFailureText();
        return false;
    }
    if (key.empty())
        return false;
    // Only the presets of the plug-in's own instrument go; those of others stay with their bank. They
    // are read as they are marked: a preset another instance records in the bank after that is its own.
    PresetRemoval removal(mModel, GetPresetFolder());
    std::string readFailure;
    removal.SetReader([&](std::vector<PresetBrowserModel::PresetFileRow>& presets) {
        const int code = mModel.BankPresetFiles(bank, InstrumentCatalogue::kOwnInstrumentId, presets);
        if (code != 0)
            readFailure = mModel.GetDatabase().LastFailureText();
        return code;
    });
    if (mFileEditStepHook)
        removal.SetStepHook([this](const std::string& step) { mFileEditStepHook("bank " + step); });
    Database& database = mModel.GetDatabase();
    const PresetRemoval::Outcome outcome = removal.Run([&] {
        // The bank's row goes with its last preset, and with it the rows nothing refers to any more.
        if (const int code = database.execute(
                "DELETE FROM Packs WHERE name = ? AND key_id NOT IN (SELECT pack FROM Preset_Id)", {bank});
            code != 0)
            return code;
        return mModel.RemoveOrphanRows();
    });
    if (!readFailure.empty()) {
        mLastBankFailure = "nothing was deleted: its presets could not be read from the preset database: " + readFailure;
        return false;
    }
    const std::vector<PresetBrowserModel::PresetFileRow>& presets = removal.Presets();
    if (!outcome.refusal.empty()) {
        mLastBankFailure = DescribeRemoval(outcome, presets.size(), "its");
        return false;
    }
    removeBankFolders(bank, outcome.kept.empty());
    if (mFileEditStepHook)
        mFileEditStepHook("bank folder removed");
    UpdateSmartFilledControllers(1);
    mActiveFilters.Rebuild();
    filterPresetList(true, true);
    // Every file went: the bank is deleted, even when the database could not follow (the next start
    // mends the list), and the answer says done with that note ("the bank is deleted, but ...").
    if (outcome.kept.empty()) {
        if (!outcome.unrecorded.empty())
            mLastBankNote = "the preset database could not record it (" + outcome.unrecorded +
                            "): the list is mended at the next start";
        return true;
    }
    mLastBankFailure = DescribeRemoval(outcome, presets.size(), "its");
    return false;
}

void PresetBrowserController::removeBankFolders(const std::string& bank, bool whole)
{
    const fs::path root(GetPresetFolder());
    const std::string instrument = InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true);
    // Each goes only when it is empty by now: a file the database does not know stays with its folder.
    RemoveFileQuietly((root / instrument / "Factory" / bank).string());
    RemoveFileQuietly((root / instrument / "User" / bank).string());
    if (!whole)
        return;
    // The rest of the bank once no preset of it stays: its description, picture and shared folder.
    RemoveFileQuietly((root / (bank + ".json")).string());
    const fs::path picture = BankPicture(bank);
    if (!picture.empty()) {
        // No image manager yet: nothing is cached.
        if (OndrelImageManager::Exists())
            OndrelImageManager::GetInstance()->ForgetImage(picture.string());
        RemoveFileQuietly(picture.string());
    }
    const fs::path shared = root.parent_path() / "Shared" / bank;
    std::error_code error;
    if (fs::exists(shared, error) && fs::remove_all(shared, error) == static_cast<std::uintmax_t>(-1))
        LogRemoveFailure(shared, error);
}

std::string PresetBrowserController::DatabaseWriteRefusal()
{
    Database& database = mModel.GetDatabase();
    if (!database.IsLoaded())
        return database.UnusableReason().empty() ? std::string("the preset database is not open")
                                                 : database.UnusableReason();
    if (database.IsReadOnly())
        return "the preset database is read-only: " + database.ReadOnlyCause();
    if (mDeferredByLock && mStartDeferred)
        return "the preset database is locked by another program";
    if (mDatabaseOff || mStartDeferred)
        return mDatabaseNotice;
    return {};
}

std::string PresetBrowserController::BankRenameRefusal(const std::string& from, const std::string& to)
{
    if (from == kFactoryBank || IsHostFactoryBank(from) || !IsUsableBankName(from, "RenameBank") ||
        !UserBankExists(from))
        return "Only a user bank can be renamed.";
    if (const int code = ValidateName(to); code != kNameValid)
        return GetNameErrorMessage("bank", code);
    if (to == kFactoryBank || IsHostFactoryBank(to) || !IsUsableBankName(to, "RenameBank"))
        return "This bank name is not allowed.";
    // Also a factory bank's name: the two banks would share their folders and picture.
    const std::vector<std::string> banks = GetBankNames(kBothBankKinds);
    if (std::find(banks.begin(), banks.end(), to) != banks.end())
        return "A bank named " + to + " already exists.";
    return {};
}

bool PresetBrowserController::RenameBank(const std::string& from, const std::string& to)
{
    mLastBankFailure.clear();
    mLastBankNote.clear();
    if (!BankRenameRefusal(from, to).empty())
        return false;
    if (GetPresetFolder().empty())
        return false;
    // The rename is recorded before anything moves: one cut short is finished at the next start.
    if (const std::string refusal = DatabaseWriteRefusal(); !refusal.empty()) {
        mLastBankFailure = "nothing was renamed: " + refusal;
        return false;
    }
    if (mModel.SetStatus(kBankRenameRow, from + "\n" + to) != 0) {
        mLastBankFailure = "nothing was renamed: the preset database could not record it: " +
                           mModel.GetDatabase().LastFailureText();
        return false;
    }
    if (finishBankRename(from, to) != 0)
        mLastBankNote = "the preset database could not follow (" +
                        mModel.GetDatabase().LastFailureText() + "): the rename is finished at the next start";
    // The preset on the panel goes with its bank: its next save lands under the new name.
    if (mPresetManager != nullptr) {
        PresetDataId current = mPresetManager->GetCurrentPreset().id;
        if (!current.isFactory && current.bank == from && current.playlistPreset == 0) {
            current.bank = to;
            FollowCurrentPreset(current, NormalizePresetPath(GetPresetFilePath(current), true));
        }
    }
    // A list filtered by the bank stays filtered by it, under its new name and chip.
    mPacksController.RenameSelected(from, to);
    mBankListController.RenameSelected(from, to);
    UpdateSmartFilledControllers(1);
    mActiveFilters.Rebuild();
    filterPresetList(true, true);
    return true;
}

int PresetBrowserController::finishBankRename(const std::string& from, const std::string& to)
{
    const fs::path root(GetPresetFolder());
    const auto moveFolder = [](const fs::path& oldDir, const fs::path& newDir) {
        std::error_code error;
        if (!fs::exists(oldDir, error))
            return;
        // Never onto a folder that exists: its files would be lost.
        if (fs::exists(newDir, error)) {
            OLOG("preset", CLog::kError,
                 "RenameBank: `" + newDir.string() + "` exists, `" + oldDir.string() + "` is left in place");
            return;
        }
        fs::rename(oldDir, newDir);
    };
    // The picture goes with the name, also for a bank without presets.
    try {
        const fs::path oldPicture = BankPicture(from);
        if (!oldPicture.empty() && fs::exists(oldPicture) && !fs::exists(BankPicture(to)))
            fs::rename(oldPicture, BankPicture(to));
    } catch (const std::exception& exception) {
        OLOG("preset", CLog::kDebug, std::string("No image found for this preset bank. error : ") + exception.what());
    }
    // The folders move first (again, where a stop left them), then every row follows in one
    // transaction that also takes the rename's record away: never rows under two banks.
    const std::vector<PresetDataId> rows =
        GetPresetsByTypesAndPacks(kAllModes, from, kUserBanksOnly, "", kAnyInstrument, "", {}, false);
    std::vector<std::pair<std::string, std::string>> movedPaths; // (old, new) stored paths
    for (const PresetDataId& row : rows) {
        const fs::path instrumentFolder =
            root / InstrumentCatalogue::GetFullName(static_cast<uint32_t>(row.instrumentId), true) / "User";
        const fs::path oldDir = instrumentFolder / from;
        const fs::path newDir = instrumentFolder / to;
        moveFolder(oldDir, newDir);
        movedPaths.emplace_back(NormalizePresetPath((oldDir / row.name).string(), false),
                                NormalizePresetPath((newDir / row.name).string(), true));
    }
    // The own instrument's folder moves even when no row named it: files
    // the database does not know yet stay with the bank.
    const fs::path ownUser = root / InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true) / "User";
    moveFolder(ownUser / from, ownUser / to);
    Database& database = mModel.GetDatabase();
    return RunInTransaction(database, [&] {
        for (const auto& [oldPath, newPath] : movedPaths)
            if (const int code =
                    database.execute("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {newPath, oldPath});
                code != 0)
                return code;
        if (const int code = database.execute("UPDATE Packs SET name = ? WHERE name = ? AND factory = 0", {to, from});
            code != 0)
            return code;
        return database.execute("DELETE FROM Status WHERE name = ?", {std::string(kBankRenameRow)});
    });
}

void PresetBrowserController::finishInterruptedBankRename()
{
    std::string value;
    uint64_t time = 0;
    if (mModel.GetStatus(kBankRenameRow, value, time) != 0 || value.empty() || GetPresetFolder().empty())
        return;
    const size_t split = value.find('\n');
    const std::string from = value.substr(0, split);
    const std::string to = split == std::string::npos ? std::string() : value.substr(split + 1);
    // The row comes from the file: only two bank names, each one path component.
    if (!PresetFolders::IsSafePathComponent(from) || !PresetFolders::IsSafePathComponent(to)) {
        mModel.GetDatabase().execute("DELETE FROM Status WHERE name = ?", {std::string(kBankRenameRow)});
        return;
    }
    OLOG("preset", CLog::kNotice, "The rename of bank " + from + " to " + to + " that a stop cut short is finished");
    try {
        finishBankRename(from, to);
    } catch (const std::exception& error) {
        OLOG("preset", CLog::kError, std::string("The rename of a bank stays unfinished: ") + error.what());
    }
}

} // namespace Ondrel::JuceOndrelLib
