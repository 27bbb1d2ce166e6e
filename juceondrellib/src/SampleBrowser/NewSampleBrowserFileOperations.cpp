// The browser's file operations: copies into the banks, the registered user
// folders, and deletions. Failures are logged, never shown; deletions act only
// on the lists' own rows, inside the samples root or a registered folder.
#include "log/CLog.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/data/ToolModeFlags.h"
#include "SampleBrowser/NewSampleBrowser.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "SampleBrowser/UserFolderFile.h"
#include "text/StringUtils.h"

#include <algorithm>
#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace fs = std::filesystem;

namespace {

// Whether path lies strictly below folder, both absolute, compared without resolving links.
bool IsBelow(const std::string& path, const std::string& folder)
{
    // Normalising first folds "." and ".." parts, so "/s/User/../../x" is compared as "/x" and
    // can't pass as lying below "/s".
    const fs::path child = fs::path(path).lexically_normal();
    const fs::path parent = fs::path(folder).lexically_normal();
    // A relative path on either side counts as not below, so an empty or relative samples root
    // never lets a deletion through by this test.
    if (!child.is_absolute() || !parent.is_absolute())
        return false;
    // For the folder "/s", "/s/User/a.wav" gives "User/a.wav" and passes, "/s" itself gives "."
    // and fails, and "/sx/a.wav" gives "../sx/a.wav" and fails, which a plain prefix comparison
    // would have let through.
    const fs::path relative = child.lexically_relative(parent);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// A folder's name even when the path ends with a separator.
std::string FolderName(const std::string& path)
{
    fs::path folder(path);
    // "/a/Kicks/" has an empty last element, so its parent "/a/Kicks" is taken and the result is
    // "Kicks".
    if (!folder.has_filename())
        folder = folder.parent_path();
    return folder.filename().string();
}

} // namespace

// Compares the lower-cased extension for equality with the sample list's own extensions; without a
// sample list nothing is accepted.
bool NewSampleBrowser::AcceptsExtension(const std::string& path) const
{
    if (mSampleList == nullptr)
        return false;
    const auto& extensions = mSampleList->GetExtensions();
    const std::string extension = DeclarativeUI::UIBuilderUtils::GetLowerCaseExtension(path);
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// Copies one file into the browsed bank or registered folder, then optionally loads the copy, not
// the source, and refills the sample list.
void NewSampleBrowser::AddSample(const std::string& source, bool refresh, bool select)
{
    const std::string fileName = fs::path(source).filename().string();
    // Outside sound design mode an import never goes to a factory bank: browsing moves to the
    // default user bank first. This must precede the composition of bankFolder below, which reads
    // the browsed bank.
    if (!mFolderMode && !GetSoundDesignMode().soundDesignMode && mBrowsedBankFolder == BankFolder(true))
        SetBrowsedBank(false, mSettings.defaultUserBank);
    std::string bankFolder;
    if (mFolderMode) {
        // Imports into a registered folder go to the folder itself, browsed by reference.
        const auto folders = UserFolderFile::ReadFolders(mSettings.sampleRoot);
        // In folder mode mBrowsedBankName holds the folder's whole path, and it must equal a
        // registered entry exactly.
        if (std::find(folders.begin(), folders.end(), mBrowsedBankName) == folders.end()) {
            OLOG("sample", CLog::kError, "Cannot import " + source + ": no registered folder is shown.");
            return;
        }
        bankFolder = mBrowsedBankName;
    } else {
        bankFolder = mSettings.sampleRoot + "/" + mBrowsedBankFolder + "/" + mBrowsedBankName;
    }
    std::error_code exists;
    // The error_code overload reports failure as false instead of throwing. If the directory can't
    // be created, the code still goes on, and the copy below fails and is logged in its turn.
    if (!fs::exists(bankFolder, exists)) {
        try {
            fs::create_directories(bankFolder);
        } catch (const fs::filesystem_error& failure) {
            OLOG("sample", CLog::kError, "Cannot create directory " + bankFolder + ": " + failure.what());
        }
    }
    // copy_file without options throws when the target exists, so the name has to be a free one in
    // that folder.
    const std::string target = (fs::path(bankFolder) / SampleFolderListing::FreeFileName(bankFolder, fileName)).string();
    try {
        fs::copy_file(source, target);
        // Inside the try block, so that a failed copy is never loaded.
        if (select)
            LoadSample(target, false, 0);
    } catch (const fs::filesystem_error& failure) {
        OLOG("sample", CLog::kError, "Cannot copy file " + source + " to " + target + ": " + failure.what());
    }
    if (refresh)
        UpdateLists(false, true, true, false);
}

void NewSampleBrowser::AddSamples(const std::string& list)
{
    std::vector<std::string> paths;
    StringUtils::Split(list, paths, ";", false); // empty pieces dropped
    // Only a lone file is loaded after its import: "a.wav;" counts as one piece and is loaded,
    // "a.wav;b.wav" as two and neither is.
    const bool single = paths.size() == 1;
    for (const std::string& path : paths)
        AddSample(path, single, single);
    UpdateLists(false, true, true, false);
}

// Takes a mixed list of folders and files. Unlike AddSamples it drops files whose extension the
// sample list doesn't accept, and anything that is neither a folder nor a regular file.
void NewSampleBrowser::AddMultipleSamples(const std::string& list)
{
    std::size_t start = 0;
    // The bound includes list.size() because a trailing ";" leaves start there: "a;" ends with
    // start 2 and size 2, where substr still validly returns an empty piece.
    while (start <= list.size()) {
        const std::size_t end = list.find(';', start);
        const bool last = end == std::string::npos;
        const std::string piece = list.substr(start, last ? std::string::npos : end - start);
        std::error_code error;
        if (!piece.empty() && fs::is_directory(piece, error))
            AddFolder(piece, false);
        else if (!piece.empty() && fs::is_regular_file(piece, error) && AcceptsExtension(piece))
            AddSample(piece, false, last);
        if (last)
            break;
        start = end + 1;
    }
    // The bank list is refreshed too, since folders in the list may have added banks.
    UpdateLists(true, true, true, false);
}

// In folder mode the folder is registered by reference and nothing is copied; otherwise its sample
// files are copied into a new user bank, which then becomes the browsed one.
void NewSampleBrowser::AddFolder(const std::string& path, bool refresh)
{
    if (mFolderMode && mSampleList != nullptr) {
        mSampleList->SetFolder(path, refresh, false, false);
        UserFolderFile::Register(mSettings.sampleRoot, path);
        // The whole path serves as the bank name here; AddSample looks it up among the registered
        // folders.
        mBrowsedBankName = path;
        UpdateLists(true, true, false, false);
        return;
    }
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        OLOG("sample", CLog::kError, path + " is not a valid folder path.");
        return;
    }
    const std::string banks = UserBanksFolder();
    const std::string bankName = SampleFolderListing::FreeFolderName(banks, FolderName(path));
    const fs::path destination = fs::path(banks) / bankName;
    try {
        fs::create_directories(destination);
    } catch (const fs::filesystem_error& failure) {
        OLOG("sample", CLog::kError, "Cannot create directory " + destination.string() + ": " + failure.what());
        return;
    }
    const std::vector<std::string> extensions =
        mSampleList != nullptr ? mSampleList->GetExtensions() : std::vector<std::string>();
    // Only the folder's own files: its sub-folders are not copied.
    for (const std::string& file : SampleFolderListing::SampleFiles(path, extensions)) {
        const fs::path target = destination / fs::path(file).filename();
        // Each file has its own try block, so one failed copy is logged and the rest still go
        // through.
        try {
            fs::copy_file(file, target);
        } catch (const fs::filesystem_error& failure) {
            OLOG("sample", CLog::kError, "Cannot copy " + file + " to " + target.string() + ": " + failure.what());
        }
    }
    SetBrowsedBank(false, bankName);
    if (refresh)
        UpdateLists(true, true, true, false);
}

bool NewSampleBrowser::IsDeletableUserBank(const std::string& name) const
{
    // The name is appended to the user banks' folder and deleted recursively, so separators, "."
    // and ".." are refused: ".." would point at the parent folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || mBankLists[0] == nullptr)
        return false;
    const auto& banks = mBankLists[0]->GetItems();
    // Protected rows never match, even when their name is equal.
    return std::any_of(banks.begin(), banks.end(), [&](const auto& bank) {
        return !bank->mProtected && bank->GetItemName() == name;
    });
}

bool NewSampleBrowser::IsDeletableSample(const std::string& path) const
{
    if (mSampleList == nullptr)
        return false;
    const auto& rows = mSampleList->GetItems();
    // The path must equal a row's name exactly; the clear row and folder rows don't count.
    const bool listed = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return !row->mClearFlag && !row->mIsFolder && row->GetItemName() == path;
    });
    if (!listed)
        return false;
    if (IsBelow(path, mSettings.sampleRoot))
        return true;
    const auto folders = UserFolderFile::ReadFolders(mSettings.sampleRoot);
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) { return IsBelow(path, folder); });
}

void NewSampleBrowser::OnBankDeleted(const std::string& name)
{
    if (mFolderMode) {
        // A registered folder is forgotten; nothing on disk is touched.
        if (UserFolderFile::Unregister(mSettings.sampleRoot, name))
            EmitText(mRemovedFolder, name);
        if (name.empty() || mBrowsedBankName.find(name) != std::string::npos)
            mBrowsedBankName.clear();
        UpdateLists(true, true, true, false);
        // Runs after UpdateLists, so that the emptiness test sees the list without the removed
        // folder.
        if (mCurrentBankList != nullptr && (name == mLoadedBankName || mCurrentBankList->GetItems().empty()))
            mLoadedBankName.clear();
        return;
    }
    if (!IsDeletableUserBank(name)) {
        OLOG("sample", CLog::kError, "The bank " + name + " is no user bank of the list: nothing deleted.");
        return;
    }
    const juce::File folder(UserBanksFolder() + "/" + name + "/");
    std::error_code error;
    // The conditions run in order, so deletion starts only once the path is known to lie below the
    // user banks and to exist. If any of them fails, the browsed and loaded state stays as it was
    // and no signal goes out.
    if (!IsBelow(folder.getFullPathName().toStdString(), UserBanksFolder()) ||
        !fs::exists(folder.getFullPathName().toStdString(), error) || !folder.deleteRecursively())
        return;
    if (name == mBrowsedBankName)
        SetBrowsedBank(true, mSettings.defaultBank);
    // The loaded bank falls back to the default factory bank with no sample path, so nothing keeps
    // pointing into the deleted folder.
    if (name == mLoadedBankName) {
        mLoadedBankFolder = BankFolder(true);
        mLoadedBankName = mSettings.defaultBank;
        mLoadedSamplePath.clear();
    }
    // JUCE takes ownership of the posted message and delivers it later from the message loop.
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::BankDeleted));
    EmitText(mRemovedFolder, folder.getFullPathName().toStdString());
}

void NewSampleBrowser::RemoveSample(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !fs::exists(path, error))
        return;
    // Checked after existence, so a path that is already gone returns silently while an existing
    // but unlisted one is logged.
    if (!IsDeletableSample(path)) {
        OLOG("sample", CLog::kError, "The sample " + path + " is no sample of the list: nothing deleted.");
        return;
    }
    // Folder rows were excluded above, so this is expected to remove a single file; on failure
    // neither the message nor the signal is sent.
    if (!juce::File(path).deleteRecursively())
        return;
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::SampleDeleted));
    EmitText(mRemovedSample, path);
}

} // namespace Ondrel::JuceOndrelLib
