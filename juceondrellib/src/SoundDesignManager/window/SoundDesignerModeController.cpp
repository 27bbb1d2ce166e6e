#include "SoundDesignerModeController.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Catalogue/PresetValidation.h"
#include "files/PathUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetSpellChecker.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/Resources.h"
#include "ISoundDesignStatusDisplay.h"
#include "ObserverSoundDesigner.h"
#include "SoundDesignManager/validation/PackValidationRun.h"
#include "SoundDesignManager/validation/PresetFixes.h"
#include "TaskMessageLock.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr int kHostInstrumentId = 60;
constexpr int kAnyInstrument = 105;
constexpr int kOwnInstrumentId = 5;
constexpr int kAnyFilter = 2;
constexpr int kFactoryOnly = 0;

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error) && !error;
}

// Two spellings of one file (a doubled or trailing separator, a link) are the same file.
bool IsSameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    if (std::filesystem::equivalent(first, second, error) && !error)
        return true;
    return std::filesystem::path(first).lexically_normal() == std::filesystem::path(second).lexically_normal();
}

std::string FindResource(const char* name)
{
    std::string path;
    if (!CSingleton<Resources>::GetInstance()->FindFile(name, path, true))
        path.clear();
    return path;
}

std::unique_ptr<PresetSpellChecker> LoadSpellChecker()
{
    const std::string affix = FindResource("dictionary/en_US.aff");
    const std::string dictionary = FindResource("dictionary/en_US.dic");
    const std::string ownWords = FindResource("dictionary/en_US_ondrel.dic");
    if (!FileExists(affix) || !FileExists(dictionary))
        return nullptr;
    auto checker = std::make_unique<PresetSpellChecker>(affix, dictionary);
    if (!checker->IsLoaded())
        return nullptr;
    checker->AddDictionary(ownWords);
    return checker;
}

} // namespace

SoundDesignerModeController::SoundDesignerModeController(IPresetManager& presetManager, const int& instrumentId)
    : mPresetManager(presetManager), mInstrumentId(instrumentId),
      mErrorResults(presetManager.GetPresetsFolder()), mWarningResults(presetManager.GetPresetsFolder()),
      mSpellChecker(LoadSpellChecker())
{
    mValidatorConfiguration.forbiddenWord = PresetValidation::ForbiddenWord();
    // Without any accepted author no preset could pass the designer rule.
    mValidatorConfiguration.authors = {kHouseSoundDesigner};
}

SoundDesignerModeController::~SoundDesignerModeController()
{
    RequestCancel();
    JoinWorker();
}

void SoundDesignerModeController::RequestCancel()
{
    mTaskState = CancelRequested;
    const std::lock_guard<std::mutex> lock(mCancelWakerMutex);
    if (mCancelWaker)
        mCancelWaker();
}

void SoundDesignerModeController::SetCancelWaker(std::function<void()> waker)
{
    const std::lock_guard<std::mutex> lock(mCancelWakerMutex);
    mCancelWaker = std::move(waker);
}

void SoundDesignerModeController::AdditionalPresetChecks(PresetValidationReport&, PresetValidationReport&,
                                                         const PresetData&)
{
}

void SoundDesignerModeController::JoinWorker()
{
    if (mWorker.joinable())
        mWorker.join();
}

void SoundDesignerModeController::RunTask(const Task& task, bool onWorkerThread)
{
    // A task that throws would end the host: its text becomes an error status.
    const auto guarded = [this](const Task& body) {
        try {
            body();
        } catch (const std::exception& error) {
            SetStatus(error.what(), Error);
        } catch (...) {
            SetStatus("Unknown error", Error);
        }
    };
    if (!onWorkerThread) {
        // A worker task may still read the inputs: the two never overlap.
        if (mTaskHoldsInputs) {
            SetStatus(kTaskRunningText, Warning);
            ShowProgress();
            return;
        }
        TakeInputs();
        mProgress = 0.0;
        mTaskState = Running;
        ShowProgress();
        guarded(task);
        NotifyTaskFinished();
        mTaskState = Idle;
        mTaskHoldsInputs = false;
        return;
    }
    switch (mTaskState.load()) {
    case Idle:
        break;
    case Running:
        SetStatus(kTaskRunningText, Warning);
        ShowProgress();
        return;
    default:
        // Cancellation or wind-up pending: dropped.
        return;
    }
    JoinWorker();
    TakeInputs();
    mProgress = 0.0;
    mTaskState = Running;
    ShowProgress();
    try {
        mWorker = std::thread([this, guarded, task] {
            guarded(task);
            mTaskState = Finished;
        });
    } catch (const std::system_error&) {
        SetStatus("Unable to start the task", Error);
        mTaskState = Idle;
        mTaskHoldsInputs = false;
    }
}


bool SoundDesignerModeController::WindUpFinishedTask()
{
    if (mTaskState != Finished)
        return false;
    NotifyTaskFinished();
    mTaskState = Idle;
    mTaskHoldsInputs = false;
    return true;
}

void SoundDesignerModeController::TakeInputs()
{
    mTaskInputs = CurrentChoice();
    mExportFolder = mTaskInputs.exportFolder;
    mTaskHoldsInputs = true;
}

void SoundDesignerModeController::NotifyTaskFinished()
{
    for (ObserverSoundDesigner* observer : mObservers)
        observer->OnTaskFinished(mCurrentTab);
}

void SoundDesignerModeController::NotifySelectionChanged()
{
    for (ObserverSoundDesigner* observer : mObservers)
        observer->OnSelectionChanged();
}

void SoundDesignerModeController::ShowProgress()
{
    if (mInfoBar != nullptr)
        mInfoBar->RestartDisplay();
}

void SoundDesignerModeController::SetStatus(std::string text, int kind)
{
    if (mStatusTrace)
        mStatusTrace(text, kind);
    const std::lock_guard<std::mutex> lock(mStatusMutex);
    mStatusText = std::move(text);
    mStatusKind = kind;
}

std::pair<std::string, int> SoundDesignerModeController::GetStatus() const
{
    const std::lock_guard<std::mutex> lock(mStatusMutex);
    return {mStatusText, mStatusKind};
}

PresetBrowserController& SoundDesignerModeController::RequireBrowserController() const
{
    PresetBrowserController* browser = mPresetManager.FindPresetBrowserController();
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowserText);
    return *browser;
}

int SoundDesignerModeController::GetQueryInstrumentId() const
{
    return mInstrumentId == kHostInstrumentId ? kAnyInstrument : mInstrumentId;
}

TaskInputs SoundDesignerModeController::CurrentChoice() const
{
    TaskInputs inputs;
    inputs.pack = mSelectedPack;
    inputs.useResultList = mUseResultList;
    inputs.useResultListSelection = mUseResultListSelection;
    inputs.singleInstrumentSelection = mSingleInstrumentSelection;
    inputs.hostInstrumentSelection = mHostInstrumentSelection;
    inputs.exportFolder = ExportFolderPreference();
    inputs.importFilePath = mImportFilePath;
    inputs.importBankName = mImportBankName;
    return inputs;
}

TaskInputs SoundDesignerModeController::Inputs() const
{
    return mTaskHoldsInputs ? mTaskInputs : CurrentChoice();
}

std::vector<PresetDataId> SoundDesignerModeController::GetSelectedPresets()
{
    const TaskInputs inputs = Inputs();
    std::vector<PresetDataId> presets;
    if (inputs.useResultList) {
        std::vector<std::string> paths;
        {
            const TaskMessageLock lock(*this);
            if (!lock.IsHeld())
                return presets;
            PresetBrowserController& browser = RequireBrowserController();
            if (inputs.useResultListSelection) {
                if (browser.GetBrowserComponent() == nullptr) {
                    SetStatus("Unable to get presets from the result list selection", Error);
                    return presets;
                }
                paths = browser.GetModel().GetFilePathsOfRows(browser.GetModel().SelectedRows());
            } else {
                for (const PresetResultRow& row : browser.GetModel().ResultRows())
                    paths.push_back(row.filePath);
            }
        }
        // The files are read without holding the message thread.
        for (const std::string& path : paths) {
            PresetDataId identity;
            if (PresetData::ReadPresetId(path, identity, kCheckFileSystem | kUpgrade))
                presets.push_back(std::move(identity));
        }
        return presets;
    }
    if (inputs.pack.empty()) {
        SetStatus("Please select a pack", Error);
        return presets;
    }
    const TaskMessageLock lock(*this);
    if (!lock.IsHeld())
        return presets;
    return RequireBrowserController().GetPresetsByTypesAndPacks(kAnyFilter, inputs.pack, kAnyFilter, "",
                                                                GetQueryInstrumentId(), "", {}, true);
}

std::vector<PresetDataId> SoundDesignerModeController::GetAllPresets()
{
    SetStatus("Getting all presets... ", Warning);
    std::vector<PresetDataId> presets;
    const TaskMessageLock lock(*this);
    if (!lock.IsHeld())
        return presets;
    PresetBrowserController& browser = RequireBrowserController();
    std::vector<std::string> packs = browser.GetPackNames(kAnyFilter, kAnyFilter, kOwnInstrumentId);
    std::sort(packs.begin(), packs.end());
    for (const std::string& pack : packs) {
        std::vector<PresetDataId> ofPack = browser.GetPresetsByTypesAndPacks(kAnyFilter, pack, kFactoryOnly, "",
                                                                             GetQueryInstrumentId(), "", {}, true);
        presets.insert(presets.end(), std::make_move_iterator(ofPack.begin()), std::make_move_iterator(ofPack.end()));
    }
    return presets;
}

void SoundDesignerModeController::ValidatePack() { PackValidationRun(*this).Run(); }

bool SoundDesignerModeController::ApplyPresetFix(PresetValidationReport::Entry& result)
{
    return PresetFixes::Apply(mPresetManager, result);
}

bool SoundDesignerModeController::RefuseWhileTaskRuns()
{
    if (mTaskState == Idle)
        return false;
    SetStatus(kTaskRunningText, Warning);
    ShowProgress();
    return true;
}

bool SoundDesignerModeController::CommitPresetFix(PresetValidationReport::Entry& result, bool showStatus)
{
    PresetBrowserController& browser = RequireBrowserController();
    // Saved first: a failed save keeps the old preset and its file.
    const auto [savedPath, saved] = mPresetManager.SavePresetFileAndUpdatePresetList(result.record, 0, true, true);
    if (saved && FileExists(result.fileCopy) && !IsSameFile(savedPath, result.fileCopy)) {
        browser.DeletePreset(browser.GetModel().GetPresetKeyFromPath(result.fileCopy), result.fileCopy);
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(result.fileCopy).parent_path();
        if (std::filesystem::is_empty(folder, error) && !error)
            std::filesystem::remove(folder, error);
    }
    PresetValidationReport::ResolveEntry(mWarningResults, result);
    PresetValidationReport::ResolveEntry(mErrorResults, result);
    browser.RemoveOrphanEntries(true);
    browser.UpdateSmartFilledControllers(false);
    browser.filterPresetList(true, true);
    if (showStatus) {
        const std::string& name = result.record.id.name;
        SetStatus(saved ? "Fixed " + name : "Error when trying to fix " + name, saved ? Success : Error);
        ShowProgress();
        NotifyTaskFinished();
    }
    return saved;
}

void SoundDesignerModeController::SetExportFolder(std::string path)
{
    mPresetManager.SetSlotText(kExportFolderKey, path, false, 0);
    std::string folder;
    if (!mPresetManager.GetSlotText(kExportFolderKey, folder, 0))
        PathUtils::GetSpecialFolder(3, folder);
    mExportFolder = folder;
    SetStatus("New path : " + mExportFolder, Success);
    ShowProgress();
}

std::string SoundDesignerModeController::BuildConversionSummary(const int& created, const int& replaced,
                                                                const std::vector<PresetDataId>& presets)
{
    const uint64_t left = static_cast<uint64_t>(presets.size()) - static_cast<uint64_t>(static_cast<int64_t>(created)) -
                          static_cast<uint64_t>(static_cast<int64_t>(replaced));
    return "(Presets :" + std::to_string(created) + " created, " + std::to_string(replaced) + " replaced, " +
           std::to_string(left) + " left)";
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
