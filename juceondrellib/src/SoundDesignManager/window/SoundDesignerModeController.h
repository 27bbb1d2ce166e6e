#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Preset/data/PresetDataId.h"
#include "Preset/manager/PresetValidationReport.h"
#include "Preset/manager/PresetValidatorConfiguration.h"
#include "TaskInputs.h"

namespace Ondrel {
class IPresetManager;
class PresetSpellChecker;
namespace JuceOndrelLib {
class PresetBrowserController;
}
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class ObserverSoundDesigner;
class ISoundDesignStatusDisplay;

enum StatusKind : int { Error = 0, Success = 1, Warning = 2, Info = 3, Help = 4 };
enum TaskState : int { Idle = 0, CancelRequested = 1, Running = 2, Finished = 3 };

// The state the sound-design window's parts share and the runner of its
// long operations: one task at a time on one worker thread. Tasks report
// only through the status text and kind, the progress and the task state,
// which the status line polls on the message thread.
class SoundDesignerModeController {
public:
    using Task = std::function<void()>;

    static constexpr const char* kTaskRunningText = "A task is running. Wait or cancel it";
    static constexpr const char* kNoBrowserText = "The preset Browser Controller hasn't been created yet";
    static constexpr const char* kPresetNotLoadedText = "The preset could not be loaded";
    static constexpr const char* kFullResultList = "Full Result List";
    static constexpr const char* kExportFolderKey = "SoundDesign_export_folder_path";
    // The author of the house's own presets (the factory bank's): an accepted sound designer.
    static constexpr const char* kHouseSoundDesigner = "Ondrel";

    SoundDesignerModeController(IPresetManager& presetManager, const int& instrumentId);
    // Cancels and joins a running task before the members go.
    virtual ~SoundDesignerModeController();
    SoundDesignerModeController(const SoundDesignerModeController&) = delete;
    SoundDesignerModeController& operator=(const SoundDesignerModeController&) = delete;

    // A product's own checks after the validation run's (none here).
    virtual void AdditionalPresetChecks(PresetValidationReport& errors, PresetValidationReport& warnings,
                                        const PresetData& preset);

    // On the worker thread (refused while one runs) or synchronously on the
    // calling thread (refused while a worker task is active). A task that
    // throws shows its text as an error and still ends. The task's inputs
    // are copied first (Inputs).
    void RunTask(const Task& task, bool onWorkerThread);
    // The running task's inputs, as they were when it started; with no task
    // started (or once it is wound up), those a task would start with now.
    TaskInputs Inputs() const;
    // The status line's tick: a finished task is announced to the observers
    // and the state goes back to idle. True when one was wound up.
    bool WindUpFinishedTask();
    // Also wakes a task that waits for the message thread (TaskMessageLock).
    void RequestCancel();
    // Called by a cancel while set; a task sets it while it waits for the message thread.
    void SetCancelWaker(std::function<void()> waker);
    // Waits for the worker of the last task (after RequestCancel when it runs).
    void JoinTask() { JoinWorker(); }
    bool IsCancelRequested() const { return mTaskState == CancelRequested; }
    // True while a task runs or waits to be wound up.
    bool IsTaskActive() const { return mTaskState != Idle; }
    void ShowProgress();
    // OnSelectionChanged on every observer, in registration order.
    void NotifySelectionChanged();
    void RegisterObserver(ObserverSoundDesigner* observer) { mObservers.push_back(observer); }
    void SetStatusDisplay(ISoundDesignStatusDisplay* display) { mInfoBar = display; }
    ISoundDesignStatusDisplay* GetStatusDisplay() const { return mInfoBar; }

    // May set an error status; throws std::runtime_error(kNoBrowserText)
    // when the browser controller is needed and absent. Of the task's
    // inputs; the browser is read under the TaskMessageLock (nothing when a
    // cancel ends the wait).
    std::vector<PresetDataId> GetSelectedPresets();
    std::vector<PresetDataId> GetAllPresets();
    // The validation task of the selected pack (PackValidationRun).
    void ValidatePack();
    // The fix of the result's kind on its record (PresetFixes).
    bool ApplyPresetFix(PresetValidationReport::Entry& result);
    // Saves the repaired record; only after a successful save is a file at
    // another old path deleted with its rows. The result leaves both
    // containers; with showStatus the status says so and the observers hear.
    bool CommitPresetFix(PresetValidationReport::Entry& result, bool showStatus);
    // True, with the refusal message, while a task runs.
    bool RefuseWhileTaskRuns();
    void SetExportFolder(std::string path);
    static std::string BuildConversionSummary(const int& created, const int& replaced,
                                              const std::vector<PresetDataId>& presets);

    // Status text and kind change together.
    void SetStatus(std::string text, int kind);
    // Told every status that is set, on the setting thread (a trace of the texts a task shows).
    using StatusTrace = std::function<void(const std::string& text, int kind)>;
    void SetStatusTrace(StatusTrace trace) { mStatusTrace = std::move(trace); }
    std::pair<std::string, int> GetStatus() const;
    void SetProgress(double progress) { mProgress = progress; }
    double GetProgress() const { return mProgress; }
    int GetTaskState() const { return mTaskState; }
    void SetTaskState(int state) { mTaskState = state; }

    IPresetManager& GetPresetManager() const { return mPresetManager; }
    PresetBrowserController& RequireBrowserController() const;
    int GetInstrumentId() const { return mInstrumentId; }
    // The instrument the preset queries ask for: the host's id means any.
    int GetQueryInstrumentId() const;
    const PresetSpellChecker* GetSpellChecker() const { return mSpellChecker.get(); }

    PresetValidationReport& ErrorResults() { return mErrorResults; }
    PresetValidationReport& WarningResults() { return mWarningResults; }
    const PresetValidationReport& ErrorResults() const { return mErrorResults; }
    const PresetValidationReport& WarningResults() const { return mWarningResults; }
    // The pack the results above were made for: the validation run's copy of the choice.
    const std::string& ResultsPack() const { return mResultsPack; }
    void SetResultsPack(const std::string& pack) { mResultsPack = pack; }
    std::mutex& ValidationMutex() { return mValidationMutex; }
    // The accepted authors and names the metadata rules consult.
    PresetValidatorConfiguration& ValidatorConfiguration() { return mValidatorConfiguration; }

    // Written by the toolbar and the tabs on the message thread; a task
    // reads the copy it started with (Inputs).
    bool mSingleInstrumentSelection = false;
    bool mHostInstrumentSelection = false;
    bool mUseResultList = false;
    bool mUseResultListSelection = false;
    std::string mSelectedPack;
    std::string mExportFolder;
    std::string mImportFilePath;
    std::string mImportBankName;
    int mCurrentTab = 0;

    // OnTaskFinished with the current tab on every observer.
    void NotifyTaskFinished();

    // --- The export tab's tasks (bodies in their own classes) ---
    // mExportFolder from the stored preference, else the desktop folder (message thread).
    void ResolveExportFolder();
    // The stored preference, else the desktop folder.
    std::string ExportFolderPreference() const;
    void ExportPresetsToCsv();
    void ExportParamsToCsv(const std::string& path, bool difference);
    void ExportComments();
    void ExportArtists();
    void ExportSpellIssues();
    void ImportAsDefault();
    void ImportAsFactory();
    void ImportComments();
    bool GenerateRecommendationData(const std::string& folder);
    void ExportPackToInAppFormat();
    void ExportPackToYaml();

private:
    void JoinWorker();
    // The live choices, with the export folder from its preference.
    TaskInputs CurrentChoice() const;
    // Copies the live choices for the task that starts (message thread).
    void TakeInputs();

    IPresetManager& mPresetManager;
    const int mInstrumentId;
    std::vector<ObserverSoundDesigner*> mObservers;
    ISoundDesignStatusDisplay* mInfoBar = nullptr;
    PresetValidationReport mErrorResults;
    PresetValidationReport mWarningResults;
    std::string mResultsPack;
    mutable std::mutex mStatusMutex;
    std::string mStatusText;
    int mStatusKind = Success;
    StatusTrace mStatusTrace;
    std::mutex mValidationMutex;
    std::mutex mCancelWakerMutex;
    std::function<void()> mCancelWaker;
    std::atomic<int> mTaskState{Idle};
    std::atomic<double> mProgress{0.0};
    // Written on the message thread only while no task holds them (the flag
    // is set from a task's start until it is wound up).
    TaskInputs mTaskInputs;
    std::atomic<bool> mTaskHoldsInputs{false};
    std::unique_ptr<PresetSpellChecker> mSpellChecker;
    PresetValidatorConfiguration mValidatorConfiguration;
    // Last: joined (in the destructor) before anything a task reads goes.
    std::thread mWorker;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
