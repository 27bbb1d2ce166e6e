/*
 * Carries a preset load through two steps and answers the interface's questions about the current
 * preset. Load runs step 1 under mLock on the calling thread, which may be the loader's worker,
 * and fills the parameter tables. RunStep2 then swaps engines, makes the values live, replaces the
 * current preset and tells the browser and listeners; it is posted when Load was called off the
 * message thread. mLoadInProgress covers the gap between the steps and mStep2Running covers step 2
 * itself. Many of the remaining methods forward to the controller and give a neutral answer when
 * there is none.
 */
#include "PresetManager/PresetManager.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "files/FileReplacement.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Midi/OutputHWManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptors.h"
#include "Params/Preferences.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "Preset/data/ToolModeFlags.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/AsyncPresetLoader.h"
#include "PresetManager/PresetParamWrapper.h"
#include "PresetManager/SavedValueConversion.h"
#include "PresetManager/UsageStatistics.h"
#include "files/Resources.h"
#include "GUI/JucedUIBuilder.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/MessageThreadRole.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include "log/CTiming.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Ondrel::WrapperLib {
namespace {

// Reserved parameters of part 0 the manager writes (the common table holds the internal names).
constexpr int kPresetLoadingIndex = 4;
constexpr int kMultiModeIndex = 5;
constexpr int kInternal13Index = 13;
constexpr int kInternal56Index = 56;
constexpr int kVst11Index = 11;
constexpr int kVst12Index = 12;
// The multi-part instrument whose single presets become multis when a part is edited.
constexpr int32_t kConvertingInstrument = 60;

// The base class is built with this loader, and GetAsyncLoader casts it back with a static_cast.
// Another loader type returned here would make that cast invalid.
std::unique_ptr<PresetLoader> MakeLoader(BaseController* controller)
{
    return std::make_unique<AsyncPresetLoader>(controller);
}

// The message thread, or a thread that holds its lock (a host state applied
// from the host's thread): both may run step 2 at once. The worker knows it
// is neither.
bool OnMessageThread()
{
    return MessageThreadRole::ActsForMessageThread();
}

bool HasMessageThread()
{
    // Asks without creating a message manager. When there is none, Load runs step 2 directly on
    // its own thread, since a posted step would have nobody to run it.
    return juce::MessageManager::getInstanceWithoutCreating() != nullptr;
}

std::string SixDecimals(float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f", static_cast<double>(value));
    return text;
}

// Divides the range 0 to 1 into equal bands, one for each item. With four items 0.5 gives index 2,
// while 1.0 scales to 4 and is held at the last index, 3.
std::string ItemAt(const ItemList* items, float value)
{
    if (items == nullptr || items->mItemNames.empty())
        return {};
    const size_t count = items->mItemNames.size();
    const double scaled = static_cast<double>(count) * static_cast<double>(value);
    // Zero, negative and NaN values fail the comparison and take the first item. The inner minimum
    // bounds the number before it is cast, so a huge or infinite value cannot overflow size_t.
    const size_t index = scaled > 0.0 ? std::min(count - 1, static_cast<size_t>(std::min(scaled, double(count)))) : 0;
    return items->mItemNames[index];
}

} // namespace

// mAlive holds a pointer to this manager behind a shared token; posted work keeps a weak reference
// to it and so can tell whether the manager still exists.
PresetManager::PresetManager(BaseController* controller)
    : IPresetManager(MakeLoader(controller)),
      mController(controller),
      mSessionStart(std::chrono::system_clock::now()),
      mStatistics(std::make_unique<UsageStatistics>()),
      mAlive(std::make_shared<PresetManager*>(this))
{
    // The loader calls the poster on its worker thread, so the result code is posted on to the
    // message thread before the browser hears of it. The browser is looked up only then, because
    // it may not exist.
    GetAsyncLoader().SetResultPoster([this](int code) {
        PostToMessageThread([code](PresetManager& manager) {
            if (PresetBrowserController* browser = manager.FindPresetBrowserController())
                browser->OnPresetLoadResult(code);
        });
    });
    SetPresetParamWrapper(std::make_unique<PresetParamWrapper>(this, controller));
    const ToolModeFlags modes = GetSoundDesignMode();
    mSoundDesignToolAvailable = modes.soundDesignToolAvailable;
    mSoundDesignMode = modes.soundDesignMode;
    mValidatorMode = modes.validatorMode;
    // Before anything is loaded the current preset already names the plug-in's own instrument.
    GetCurrentPreset().id.instrumentId = static_cast<int32_t>(BaseController::kOwnInstrumentId);
}

PresetManager::~PresetManager()
{
    // Raised first because the worker may be waiting inside Load: that loop tests this flag, and
    // the loader's Stop joins the worker, so it could otherwise wait on a load that never ends.
    mShuttingDown.store(true);
    // The browser's timer calls back into this manager on the message thread, which runs on while
    // the host's thread takes the instance down: it ends, and a callback under way returns, first.
    if (PresetBrowserController* browser = FindPresetBrowserController())
        browser->EndTimer();
    // The worker calls back into this manager: it stops before any member goes.
    GetAsyncLoader().Stop();
    // Work still queued by PostToMessageThread finds its weak reference expired from here on and
    // does nothing.
    mAlive.reset();
}

AsyncPresetLoader& PresetManager::GetAsyncLoader() const
{
    return static_cast<AsyncPresetLoader&>(GetPresetLoader());
}

// Queues work for the message thread and returns without waiting for it. The weak reference is
// turned into a strong one only when the work runs, so a queued call does not keep the token
// alive.
void PresetManager::PostToMessageThread(std::function<void(PresetManager&)> work)
{
    std::weak_ptr<PresetManager*> alive = mAlive;
    juce::MessageManager::callAsync([alive, work = std::move(work)] {
        if (const std::shared_ptr<PresetManager*> manager = alive.lock())
            work(**manager);
    });
}

void PresetManager::MergeStatistics(const nlohmann::json& patch)
{
    mStatistics->Merge(patch);
}

void PresetManager::AddStatisticsEvent(const std::string& category, const std::string& event,
                                       const nlohmann::json& content, int revision)
{
    mStatistics->AddEvent(category, event, content, revision);
}

void PresetManager::AddStatisticsEvent(const std::string& category, const std::string& event, int revision)
{
    mStatistics->AddEvent(category, event, nullptr, revision);
}

nlohmann::json PresetManager::GetSessionStatistics() const
{
    return mStatistics->Document();
}

// Reports how long the outgoing preset was in use, so it must run before the current preset is
// replaced. The first call on an initialised controller only starts the clock, as there is nothing
// to report yet.
void PresetManager::RecordPresetUsage()
{
    if (mController == nullptr || !mController->IsInitialised())
        return;
    const auto now = std::chrono::steady_clock::now();
    const PresetDataId& current = GetCurrentPreset().id;
    if (mUsageStarted && current.instrumentId != 0) {
        // The cast drops the fraction: 59.9 seconds of use is reported as "59".
        const auto used = std::chrono::duration_cast<std::chrono::seconds>(now - mUsageStart).count();
        // A negative instrument id has no catalogue name and is reported with an empty one; id 0
        // was already left out by the test above.
        const std::string instrument =
            current.instrumentId < 0 ? std::string() : InstrumentCatalogue::GetName(static_cast<uint32_t>(current.instrumentId));
        AddStatisticsEvent("Preset", "Loaded",
                           {{"instrument_name", instrument},
                            {"preset_name", current.name},
                            {"type_name", current.type},
                            {"time_used_s", std::to_string(used)}},
                           2);
    }
    mUsageStart = now;
    mUsageStarted = true;
}

void PresetManager::AddSessionSummary()
{
    MergeStatistics({{"session_data", UsageStatistics::MakeSessionSummary(mSessionStart)}});
}

// Updates the mode in memory and stores it in the program-data folder as "1" or "0".
void PresetManager::SetSoundDesignMode(bool on)
{
    mSoundDesignMode = on;
    const std::string path =
        CSingleton<Resources>::GetInstance()->GetProgramDataFolder() + "/Ondrel/sounddesignmode.txt";
    ReplaceFileContents(path, on ? "1" : "0");
}

JuceOndrelLib::DeclarativeUI::UIBuilder* PresetManager::GetControllerObject()
{
    return mController != nullptr ? mController->FindUIBuilder(0) : nullptr;
}

std::unique_ptr<JuceOndrelLib::DeclarativeUI::UIBuilder>
PresetManager::CreateUIBuilder(int slot, JuceOndrelLib::DeclarativeUI::SmartComponent* root)
{
    if (mController == nullptr)
        return nullptr;
    // Releases the controller's pointer and wraps it again under the interface's type; ownership
    // passes to the caller.
    return std::unique_ptr<JuceOndrelLib::DeclarativeUI::UIBuilder>(mController->MakeUIBuilder(slot, root).release());
}

bool PresetManager::IsStateRestoring()
{
    return mController != nullptr && mController->IsStateBeingApplied();
}

void PresetManager::RefreshBrowserFilters()
{
    if (mController != nullptr)
        GetPresetBrowserController()->RefreshFiltersWhenBrowsingAll();
}

bool PresetManager::IsPresetLoadStep1Running()
{
    return mController != nullptr && mController->IsPresetLoadStep1Flag();
}

bool PresetManager::IsPresetLoading()
{
    return mController != nullptr && mController->IsPresetLoadingFlag();
}

void PresetManager::SetPresetLoadStep1Running(bool running)
{
    if (mController != nullptr)
        mController->SetPresetLoadStep1Flag(running);
}

bool PresetManager::IsPartTransitionActive()
{
    return mController != nullptr && mController->IsPartTransitionActive();
}

// Writes a reserved parameter with the controller as its source. The id is an optional one: an
// instrument that lacks the parameter yields an id that is not found, and the write is then
// skipped silently.
void PresetManager::SetReservedValue(uint64_t reservedId, float value)
{
    if (mController == nullptr || !OptionalParamId::IsFound(reservedId))
        return;
    ParamValue written = ParamValue::FromFloat(value);
    mController->SetParamValue(BaseController::kSourceController,
                               static_cast<uint32_t>(OptionalParamId::IdOf(reservedId)), written);
}

// Opens and closes the loading phase around step 2. Each call with true must be followed by one
// with false, which ends the undo capture and tells the listeners; RunStep2 does this even after
// an exception it caught.
void PresetManager::SetPresetLoading(bool loading, int part)
{
    if (mController == nullptr)
        return;
    mController->SetPresetLoadingFlag(loading);
    // The parameter announces whole-preset loads only. A single part's load or a host state
    // restore changes the controller's flag but leaves the parameter alone.
    if (part == 0 && !IsStateRestoring()) {
        const uint64_t id = mController->GetCommonParamId(kPresetLoadingIndex, 0);
        if (OptionalParamId::IsFound(id)) {
            OLOG("audio_engine", CLog::kNotice, "[Controller] set param PresetLoading to ", loading ? 1 : 0);
            SetReservedValue(id, loading ? 1.0f : 0.0f);
        }
    }
    if (loading) {
        // The capture opens before any value of the preset is written, so that the whole load
        // falls inside it.
        BeginPresetUndoRecord(0);
        return;
    }
    CommitPresetUndoRecord();
    for (IListener* listener : GetListeners())
        listener->OnPresetLoadFinished();
}

// Writes 1 when the part's mode is 1 and 0 for every other mode. Part 1 reads slots[0] and part 2
// reads slots[1]; part 0, or a part beyond the slot list, uses the whole preset's mode.
void PresetManager::SetMultiModeParameter(int part)
{
    if (mController == nullptr || part < 0)
        return;
    const PresetData& current = GetCurrentPreset();
    int mode = current.id.mode;
    if (part >= 1 && static_cast<size_t>(part) <= current.slots.size())
        mode = current.slots[static_cast<size_t>(part) - 1].mode;
    SetReservedValue(mController->GetCommonParamId(kMultiModeIndex, part), mode == 1 ? 1.0f : 0.0f);
}

void PresetManager::SetCurrentPreset(const PresetData& preset, const std::string& path, unsigned part)
{
    // Must come before the base call, which replaces the identity that the usage report reads.
    RecordPresetUsage();
    IPresetManager::SetCurrentPreset(preset, path, part);
    const PresetData& current = GetCurrentPreset();
    const bool singleOnMultiPart = InstrumentCatalogue::IsMultiPart(current.id.instrumentId) && current.id.mode == 0;
    // A single preset on a multi-part instrument, loaded as a whole, sets the parameter of part 1
    // instead of part 0. In the other cases the loaded part's own parameter is written.
    SetMultiModeParameter(part == 0 && singleOnMultiPart ? 1 : static_cast<int>(part));
}

// Asks the audio side to fade the part out and blocks until it has, or until kFadeWait has passed.
// The caller must have checked the controller, and a part without a fade word returns at once.
void PresetManager::WaitForFade(int part)
{
    std::atomic<int32_t>* fade = mController->GetFadeWord(static_cast<uint32_t>(part));
    if (fade == nullptr)
        return;
    int32_t idle = 0;
    // Only an idle word, 0, becomes a request, 1. A fade already under way keeps its state and is
    // simply waited for.
    fade->compare_exchange_strong(idle, 1);
    // Audio that is resting would not look at the word, and the loop below would then run to its
    // time limit.
    mController->WakeRestingAudio();
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        const int32_t word = fade->load();
        // The words 1 and 2 mean the fade is still pending or running; any other value ends the
        // wait.
        if ((word != 1 && word != 2) || std::chrono::steady_clock::now() - start > kFadeWait)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Set back to idle after a timeout too, so the next load can ask for a fade again.
    fade->store(0);
}

// Brings earlier engine changes to rest before step 1 writes into the parameter tables. Without
// running audio there is nothing to settle.
void PresetManager::SettleTransitions(int part, bool audioRunning)
{
    if (!audioRunning)
        return;
    mController->ReleaseProcessorSlots();
    // A state restore skips the fade and its wait.
    if (!IsStateRestoring())
        WaitForFade(part);
    if (!mController->CompleteEngineSwaps())
        mController->StopControllerTimer(BaseController::kTimerEngineTransitions);
}

// Runs step 1 here and hands over to step 2. True does not prove that the preset is live: it is
// also returned for an abandoned load and for a step 2 that was only posted. False means the
// request was dropped, failed, or needs an unsupported preset version.
bool PresetManager::Load(PresetData& preset, const PresetLoader::PresetToLoadInfo& info)
{
    // 1: a second load asked on the message thread while one waits for step 2 is dropped, and says so.
    if (HasMessageThread() && OnMessageThread() && (mLoadInProgress.load() || mStep2Running.load())) {
        // Waiting is no option here: the pending step 2 runs on this very thread, so
        // mLoadInProgress would never be lowered while it is blocked.
        OLOG("preset", CLog::kWarning, "[Load] another preset load is finishing, request dropped: \"", info.path, "\"");
        return false;
    }
    // 2: wait for the running load; a worker whose queue is being dropped gives up too.
    const bool onWorker = AsyncPresetLoader::IsLoaderThread();
    while (mLoadInProgress.load()) {
        // The wait needs these ways out because both the destructor and a synchronous request wait
        // for the worker, which may be the thread looping here.
        if (mShuttingDown.load() || (onWorker && GetAsyncLoader().IsStopping()))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (mController == nullptr)
        return false;
    std::unique_lock<std::mutex> lock(mLock);
    // 4
    const bool audioRunning = mController->IsProcessorRunning();
    // Done under the lock and before the step 1 flag goes up, so the values are not written while
    // an earlier transition is still settling.
    SettleTransitions(info.partIndex, audioRunning);
    // 5-6
    SetPresetLoadStep1Running(true);
    int result = PresetLoader::kFailed;
    try {
        CheckPresetParamWrapper();
        result = GetPresetLoader().ApplyLoadedPreset(preset, info, GetPresetParamWrapper());
    } catch (...) {
        // The flag is lowered before the exception goes on to the caller; left up, it would report
        // a step 1 that is no longer running.
        SetPresetLoadStep1Running(false);
        throw;
    }
    SetPresetLoadStep1Running(false);
    if (result == PresetLoader::kFailed)
        return false;
    // An abandoned load, for example one overtaken by a newer request, is not an error: it ends
    // here without step 2, and the current preset stays as it was.
    if (result == PresetLoader::kAbandoned)
        return true;
    // 7
    if (!IsPresetVersionSupported(preset, static_cast<int>(BaseController::kOwnInstrumentId)))
        return false;
    // 8
    mLoadInProgress.store(true);
    // The flag goes up while the lock is still held, so later requests see a load waiting for step
    // 2. The lock is then released because RunStep2 takes it itself, possibly on this same thread.
    lock.unlock();
    Step2Request request{preset, info.path, info.partIndex, info.notifyListeners, info.asynchronous != 0};
    // 9
    if (HasMessageThread() && !OnMessageThread()) {
        // The answer is given before step 2 has run, so its outcome does not reach this caller.
        PostToMessageThread([request = std::move(request)](PresetManager& manager) { manager.RunStep2(request); });
        return true;
    }
    // Already on the message thread, or in a process without one: step 2 runs at once and its
    // answer is returned.
    return RunStep2(request);
}

// Makes the values prepared by step 1 live. The answer is that of ApplyPolyLimits, or true for a
// step that a newer request has made obsolete.
bool PresetManager::RunStep2(const Step2Request& request)
{
    // 1-2; a step posted before the controller's shut-down finds nothing to do.
    if (mStep2Running.load() || mShuttingDown.load()) {
        // Each early exit taken here must lower the flag, or every later load would wait for it or
        // be refused.
        mLoadInProgress.store(false);
        return false;
    }
    // The loader's current request tells whether this step is still wanted: a different path means
    // another request has taken its place. Paths are compared in normal form, so "a/./b.pref" and
    // "a/b.pref" are the same preset.
    const std::string& current = GetPresetLoader().GetCurrentRequest().path;
    if (mController == nullptr ||
        std::filesystem::path(request.path).lexically_normal() != std::filesystem::path(current).lexically_normal()) {
        mLoadInProgress.store(false);
        return true;
    }
    // 3-4
    if (mStep2Running.exchange(true))
        return false;
    CTiming timing("Load '" + request.preset.id.name + "' Step 2", CLog::kNotice, true, "timing");
    const auto started = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mLock);
    // From here mStep2Running and mLock stand for the load. A request waiting in Load leaves its
    // loop now but still has to obtain mLock.
    mLoadInProgress.store(false);
    const int part = request.part;
    const auto slot = static_cast<uint32_t>(part);
    bool answer = false;
    // Tells the exception handler whether the slot lock is held and must be given back.
    bool locked = false;
    try {
        // 5: engines swap only for another instrument (the pending flags say which).
        const bool audioRunning = mController->IsProcessorRunning();
        // Table 1 holds the load targets that the worker filled, table 0 the live records. This
        // has to match the table chosen in ApplyLoadedPreset.
        const int table = request.asynchronous ? 1 : 0;
        bool swapped = false;
        if (audioRunning) {
            const uint32_t instrument = static_cast<uint32_t>(
                part == 0 ? request.preset.id.instrumentId : GetSlotInstrumentId(request.preset, slot));
            // A whole preset of a multi-part instrument swaps three engines in one request: the
            // main one and those of parts 1 and 2. Otherwise only the engine of the loaded slot is
            // concerned.
            if (part == 0 && InstrumentCatalogue::IsMultiPart(request.preset.id.instrumentId))
                mController->RequestEngineSwap({instrument,
                                                static_cast<uint32_t>(GetSlotInstrumentId(request.preset, 1)),
                                                static_cast<uint32_t>(GetSlotInstrumentId(request.preset, 2))},
                                               table);
            else
                mController->RequestSlotEngineSwap(slot, instrument, table);
            mController->ReleaseProcessorSlots();
            // Remembered because a requested swap leaves the fade word alone further down; without
            // a swap, that word is set back to idle there.
            swapped = true;
        } else if (!mController->HasProcessor() && !IsStateRestoring()) {
            WaitForFade(part);
        }
        // 6-7
        SetPresetLoading(true, part);
        // Taken after the undo capture has opened and before the first live value changes. It is
        // held until the mappings are restored, so the steps between run with the slot locked.
        mController->LockProcessorSlot(true, slot);
        locked = true;
        // 8: the values the worker wrote become the live ones.
        if (request.asynchronous)
            mController->RefreshParamsAfterPresetLoad(slot);
        // 9: a whole preset starts from no live mapping.
        if (part == 0)
            mController->GetParamMappingMgr().ResetForPresetLoad();
        // 10
        if (!swapped)
            if (std::atomic<int32_t>* fade = mController->GetFadeWord(slot))
                fade->store(0);
        // 11-13: the locks write the user's values back over the preset's.
        mController->ApplySlotChange(slot, request.asynchronous);
        // The answer is kept because values written back by the user's locks make the current
        // preset differ from the stored one; an asynchronous load then marks it as modified.
        const bool locksWrote = mController->ReapplyPresetLocks(slot);
        mController->ReapplyLinkedParams(slot);
        mController->ReloadSamples(slot);
        // Kept as the result of the whole step, though the remaining work still follows.
        answer = mController->ApplyPolyLimits(mController->MakeSlotData(0, part));
        // 14
        SetCurrentPreset(request.preset, request.path, slot);
        // 15: the loaded part's mappings and macros come back from the preset.
        RestoreMappings(slot, request.preset.id.instrumentId);
        // 16
        mController->LockProcessorSlot(false, slot);
        locked = false;
        // 17
        if (PresetBrowserController* browser = FindPresetBrowserController())
            browser->OnPresetLoaded(request.preset);
        // 18
        mController->RefreshSlotParameters(slot, 4);
        // 20: what the host handed over meanwhile goes over the preset's values first.
        mController->ApplyHostValuesKeptDuringLoad(false);
        // The host is told about changed values only outside a state restore, when the change did
        // not come from its own state.
        if (!IsStateRestoring())
            mController->NotifyHostOfOwnValueChanges();
        // 21
        if (request.asynchronous) {
            // These marks go on the current preset, so they must come after SetCurrentPreset,
            // which installs the loaded record.
            if (locksWrote)
                GetCurrentPreset().modified = true;
            if (request.notifyListeners) {
                GetCurrentPreset().modified = true;
                NotifyCurrentPresetChangedNow();
            }
            if (PresetBrowserController* browser = FindPresetBrowserController())
                browser->OnPresetLoadedInPart(request.preset, part);
        }
    } catch (const std::exception& failure) {
        // The failure is logged and goes no further, so the closing steps below still run. The
        // answer stays false unless the exception came after ApplyPolyLimits had answered.
        OLOG("preset", CLog::kError, "[Load] step 2 failed: ", failure.what());
        if (locked)
            mController->LockProcessorSlot(false, slot);
    }
    // 22: the load is over, also when it failed on the way.
    SetPresetLoading(false, part);
    // The clock was started before mLock was taken, so the figure includes the time spent waiting
    // for it.
    mLastStep2Microseconds.store(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    // Lowered last, after the listeners were called: a load that one of them asks for on the
    // message thread is still refused by Load.
    mStep2Running.store(false);
    return answer;
}

// Saves a copy whose store product ids and extra information are cleared, in the preset's identity
// and in each slot's. The caller's record keeps them.
bool PresetManager::SavePreset(const PresetData& preset, int part, bool makeCurrent)
{
    PresetData copy = preset;
    const auto clear = [](PresetDataId& identity) {
        identity.storeProductIds.clear();
        identity.extraInfo.clear();
    };
    clear(copy.id);
    for (PresetDataId& slot : copy.slots)
        clear(slot);
    return IPresetManager::SavePreset(copy, part, makeCurrent);
}

// The worker reads the load-target table, 1, and other threads the live table, 0, so a running
// load sees the instrument it is about to install. A part out of range gets the plug-in's own
// instrument.
std::string PresetManager::GetInstrumentFullName(int part)
{
    uint32_t instrument = BaseController::kOwnInstrumentId;
    if (mController != nullptr && part >= 0 && part < BaseController::kSlotCount)
        instrument = mController->GetSlot(AsyncPresetLoader::IsLoaderThread() ? 1 : 0, part).mInstrumentId;
    return InstrumentCatalogue::GetFullName(instrument, true);
}

// Refused while a load is in progress, since both would change the current preset. The loader's
// flag is lowered again after the base conversion.
bool PresetManager::ConvertToMulti()
{
    if (GetPresetLoader().IsLoadInProgress()) {
        OLOG("preset", CLog::kWarning, "Cannot convert to multi during a preset load");
        return false;
    }
    IPresetManager::ConvertToMulti();
    GetPresetLoader().SetLoadInProgress(false);
    return true;
}

// Returns the current preset to single mode and names it after the part that stays. The slot
// records themselves are not erased here.
bool PresetManager::ConvertToSingle(int slot)
{
    if (GetPresetLoader().IsLoadInProgress()) {
        OLOG("preset", CLog::kWarning, "Cannot come back to single during a preset load");
        return false;
    }
    OLOG("preset", CLog::kNotice, "Turn Multi to Single By removing slot ", slot);
    PresetData& current = GetCurrentPreset();
    current.id.mode = 0;
    current.id.partChangeMark = 1;
    // With both slots present, removing slot 2 takes the name of slots[0] and any other argument
    // takes that of slots[1].
    if (current.slots.size() == 2)
        current.id.name = current.slots[slot == 2 ? 0 : 1].name;
    SetCurrentPresetChanged(true);
    NotifyListeners(kCurrentPresetChanged);
    GetPresetLoader().SetLoadInProgress(false);
    return true;
}

bool PresetManager::SetStateFromPresetData(const PresetData& preset)
{
    if (mController == nullptr)
        return false;
    // The controller receives a local record, so the caller's constant one stays as it is.
    PresetData record = preset;
    return mController->setStateFromPresetData(record, true);
}

int PresetManager::GenerateMacro(int part, unsigned long index, bool single)
{
    if (mController == nullptr)
        return 0;
    return mController->GenerateMacro(part, static_cast<std::size_t>(index), single) ? 1 : 0;
}

bool PresetManager::ReloadMacroMapping(int part, unsigned long index, bool single)
{
    if (mController == nullptr)
        return false;
    // One macro's defaults when single, else the part's mappings as stored.
    mController->ReloadCurrentMapping(static_cast<unsigned>(part),
                                      single ? std::optional<uint64_t>(index) : std::nullopt);
    return true;
}

PresetData PresetManager::GetCurrentPresetData()
{
    if (mController == nullptr)
        return {};
    return GetEditedPresetData();
}

void PresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool copyParameters)
{
    IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(copyParameters);
    // The conversion changes the mode, so the parameter of the part being edited is written again
    // to match.
    SetMultiModeParameter(GetCurrentPartIndex());
}

// Returns the display name and the value as text, using the item names that belonged to the
// preset's version, so an old preset reads as it did when it was saved.
std::pair<std::string, std::string> PresetManager::GetParameterValueText(int instrumentId, const std::string& name,
                                                                         float value, const std::string& version)
{
    const ParameterDescriptors* descriptors =
        instrumentId <= 0 ? nullptr
                          : CSingleton<InstrumentParamDescArray>::GetInstance()->Find(static_cast<uint32_t>(instrumentId));
    const std::optional<uint32_t> id = descriptors != nullptr ? descriptors->FindParamId(name) : std::nullopt;
    // An unknown instrument or parameter is shown by its raw name and number: 0.5 gives
    // "0.500000".
    if (!id)
        return {name, SixDecimals(value)};
    const ParameterDescriptor& descriptor = descriptors->GetDescriptor(*id);
    if (descriptor.mHasItemList || descriptor.mItemList != nullptr) {
        const ItemList* items = descriptor.mItemList;
        const auto& entries = descriptor.mVersionedDefinitions;
        const VersionNumber wanted(version);
        // The versioned lists are consulted only if the newest entry is not older than the wanted
        // version. With entries for 1.0 and 2.0, version 3.0 keeps the current list while 1.5 goes
        // through the lookup, which falls back to the first entry when it finds none.
        if (!entries.empty() && !(entries.back().mVersion < wanted)) {
            const VersionedDefinition* entry = FindVersionedEntry(descriptor, wanted);
            const ItemList* list = entry != nullptr ? entry->mItemList : entries.front().mItemList;
            // An entry without item names does not displace the current list.
            if (list != nullptr && !list->mItemNames.empty())
                items = list;
        }
        return {descriptor.mDisplayName, ItemAt(items, value)};
    }
    // A continuous value is converted from its normalized position to the parameter's own range
    // and printed in the stream's default format.
    std::ostringstream text;
    text << descriptor.mMapping.PositionToValue(value);
    return {descriptor.mDisplayName, text.str()};
}

// Falls back to the given name when the instrument or the parameter is unknown, so the caller has
// something to show.
std::string PresetManager::GetParameterDisplayName(int instrumentId, const std::string& name)
{
    const ParameterDescriptors* descriptors =
        instrumentId <= 0 ? nullptr
                          : CSingleton<InstrumentParamDescArray>::GetInstance()->Find(static_cast<uint32_t>(instrumentId));
    const std::optional<uint32_t> id = descriptors != nullptr ? descriptors->FindParamId(name) : std::nullopt;
    return id ? descriptors->GetDescriptor(*id).mDisplayName : name;
}

std::string PresetManager::GetMappedIdName(int32_t id)
{
    if (mController == nullptr || id < 0)
        return {};
    return mController->GetParamMappingMgr().GetParamDisplayName(static_cast<uint32_t>(id), true);
}

bool PresetManager::LoadInstrumentParameterFile(int instrumentId)
{
    // Only this plug-in's own instrument has its descriptions (its contents file) at hand.
    if (instrumentId != static_cast<int>(InstrumentCatalogue::kOwnInstrumentId))
        return false;
    return CSingleton<InstrumentParamDescArray>::GetInstance()->Find(static_cast<uint32_t>(instrumentId)) != nullptr;
}

// Goes from a display name back to the internal name, using the instrument of part 0. The result
// is empty when nothing matches.
std::string PresetManager::GetParamDescriptorByName(const std::string& displayName)
{
    if (mController == nullptr)
        return {};
    const int table = AsyncPresetLoader::IsLoaderThread() ? 1 : 0;
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mController->GetSlot(table, 0).mInstrumentId);
    if (descriptors == nullptr)
        return {};
    // Internal parameters are searched before the VST ones, so a display name found in both lists
    // gives the internal one.
    for (const auto* list : {&descriptors->GetInternalDescriptors(), &descriptors->GetVstDescriptors()})
        for (const ParameterDescriptor& descriptor : *list)
            if (descriptor.mDisplayName == displayName)
                return descriptor.mName;
    return {};
}

IUndoSystem* PresetManager::GetUndoSystem()
{
    return mController != nullptr ? &mController->GetUndoSystem() : nullptr;
}

IUndoSystemGetter* PresetManager::GetUndoSystemGetter()
{
    return mController;
}

JuceOndrelLib::IOutputHWManager* PresetManager::GetOutputHWManager()
{
    return mController != nullptr ? mController->GetOutputHWManager() : nullptr;
}

void PresetManager::SendTextToHardware(const std::string& text)
{
    if (mController != nullptr)
        if (OutputHWManager* hardware = mController->GetOutputHWManager())
            hardware->SendText(text, true);
}

void PresetManager::SelectDiscreteItemByName(const std::string& name)
{
    if (mController != nullptr)
        mController->SelectDiscreteItemByName(name);
}

bool PresetManager::LoadMappingSlot()
{
    if (mController == nullptr)
        return false;
    // An exception from the mapping manager is logged and turned into false, so it does not reach
    // the caller.
    try {
        mController->GetParamMappingMgr().LoadCurrentSlot(2, true, true, false, 0);
    } catch (const std::exception& error) {
        OLOG("internal", CLog::kError, "[PresetManager] the mappings were not loaded: ", error.what());
        return false;
    }
    return true;
}

bool PresetManager::ReloadPartParamFile(int part)
{
    return mController != nullptr && mController->ReloadPartParamFile(part);
}

// Preferences are stored as floats and rounded here to the nearest integer, halves away from zero:
// 2.5 gives 3. A missing, infinite or NaN value answers false and leaves the output untouched.
bool PresetManager::GetPartPreferenceInt(const std::string& key, int& value, int part)
{
    float stored = 0.0f;
    if (!GetSlotParameterValue(key, stored, part) || !std::isfinite(stored))
        return false;
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    // The limit is applied before rounding so that the result fits an int: a stored 1e12 becomes
    // 2147483520.
    value = static_cast<int>(std::lround(std::clamp(stored, -kLimit, kLimit)));
    return true;
}

void PresetManager::SetPartPreferenceInt(const std::string& key, int value, bool save, int part)
{
    StorePartPreference(part, save, [&](Preferences& preferences) {
        // A float holds whole numbers exactly up to 16777216; 16777217 would be stored as
        // 16777216.
        preferences.SetGuiValue(key, static_cast<float>(value));
    });
}

bool PresetManager::GetPartPreferenceString(const std::string& key, std::string& text, int part)
{
    return GetSlotText(key, text, part);
}

void PresetManager::SetPartPreferenceString(const std::string& key, const std::string& text, bool save, int part)
{
    StorePartPreference(part, save, [&](Preferences& preferences) { preferences.SetGuiString(key, text); });
}

void PresetManager::SetPartPreferenceData(const std::string& key, const std::vector<uint8_t>& data, bool save,
                                          int part)
{
    StorePartPreference(part, save,
                        [&](Preferences& preferences) { preferences.SetDataValue(key, data.data(), data.size()); });
}

// The common path of the three part preference setters: it finds the part's preferences, lets the
// callback change them and writes them out only when save is set. The callback is not called when
// the part has none.
void PresetManager::StorePartPreference(int part, bool save, const std::function<void(Preferences&)>& set)
{
    Preferences* preferences = mController != nullptr ? mController->FindSlotPreferences(part) : nullptr;
    if (preferences == nullptr)
        return;
    set(*preferences);
    if (save)
        mController->SaveSlotPreferences(part);
}

bool PresetManager::GetSlotParameterValue(const std::string& name, float& value, int slot) const
{
    return mController != nullptr && mController->GetSlotGuiValue(slot, name, value);
}

// Nobody listens to these values: the notification has nothing to reach.
void PresetManager::SetSlotParameterValue(const std::string& name, float value, bool /*notify*/, int slot)
{
    if (mController != nullptr)
        mController->SetSlotGuiValue(slot, name, value);
}

bool PresetManager::GetSlotText(const std::string& key, std::string& text, int slot) const
{
    return mController != nullptr && mController->GetSlotGuiString(slot, key, text);
}

void PresetManager::SetSlotText(const std::string& key, const std::string& text, bool store, int slot)
{
    if (mController != nullptr)
        mController->SetSlotGuiString(slot, key, text, store);
}

void PresetManager::SelectMidiController(const std::string& name)
{
    if (mController != nullptr)
        mController->SetMidiControllerName(name);
}

void PresetManager::BeginPresetUndoRecord(int part)
{
    if (mController != nullptr)
        mController->BeginPresetLoadCapture(part);
}

void PresetManager::CommitPresetUndoRecord()
{
    if (mController != nullptr)
        mController->EndPresetLoadCapture();
}

void PresetManager::CancelPresetUndoRecord()
{
    // The capture keeps no snapshot apart from its transaction: ending it is the cancel.
    CommitPresetUndoRecord();
}

void PresetManager::SetReservedVstParam11(float value)
{
    if (mController != nullptr)
        SetReservedValue(mController->GetReservedVstParamId(kVst11Index, 0), value);
}

// Selects an item of the parameter by its index, written as a normalized value.
void PresetManager::SetReservedVstParam12Index(int index)
{
    if (mController == nullptr)
        return;
    const uint64_t id = mController->GetReservedVstParamId(kVst12Index, 0);
    if (!OptionalParamId::IsFound(id))
        return;
    const ParamInterface* parameter = mController->GetParamInterface(static_cast<uint32_t>(OptionalParamId::IdOf(id)));
    const size_t count = parameter != nullptr ? parameter->GetItemCount() : 0;
    // The first item maps to 0 and the last to 1: index 2 of five items gives 2 / 4 = 0.5. A
    // parameter with one item or none gets 0, which avoids dividing by zero.
    SetReservedValue(id, count <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1));
}

void PresetManager::SetReservedInternalParam13(float value)
{
    if (mController != nullptr)
        SetReservedValue(mController->GetCommonParamId(kInternal13Index, 0), value);
}

float PresetManager::GetReservedInternalParam13()
{
    if (mController == nullptr)
        return 0.0f;
    const uint64_t id = mController->GetCommonParamId(kInternal13Index, 0);
    if (!OptionalParamId::IsFound(id))
        return 0.0f;
    const float value = mController->GetParamNormalizedValue(static_cast<uint32_t>(OptionalParamId::IdOf(id)));
    // A negative answer is reported as 0, the same as a missing parameter.
    return value < 0.0f ? 0.0f : value;
}

void PresetManager::ResetReservedInternalParam56()
{
    if (mController != nullptr)
        SetReservedValue(mController->GetCommonParamId(kInternal56Index, 0), 0.0f);
}

void PresetManager::StopPreview()
{
    ResetReservedInternalParam56();
}

// Works only on a preset that has both a name and a bank. The index is tested for a negative value
// before the cast, which would turn it into a huge one.
bool PresetManager::RemoveCurrentPresetSlot(int index)
{
    PresetData& current = GetCurrentPreset();
    if (current.id.name.empty() || current.id.bank.empty() || index < 0)
        return false;
    return current.RemoveSlot(static_cast<unsigned>(index));
}

bool PresetManager::IsControllerOptionSet() const
{
    return mController != nullptr && mController->IsControllerOptionSet();
}

// Loads the record of a host state through the same two steps as any preset.
bool PresetManager::LoadStateRecord(PresetData& record)
{
    // Flags left by an earlier load are cleared first; otherwise Load would refuse this record on
    // the message thread or wait for that load elsewhere.
    ClearLoadFlags();
    GetAsyncLoader().ResetRequestState();
    PresetLoader::PresetToLoadInfo info;
    info.targetInstrumentId = static_cast<int32_t>(BaseController::kOwnInstrumentId);
    return Load(record, info);
}

void PresetManager::ClearLoadFlags()
{
    mStep2Running.store(false);
    mLoadInProgress.store(false);
}

void PresetManager::MarkCurrentPresetModified(int part)
{
    SelectWholePresetPart(part);
}

void PresetManager::MarkParameterModified(uint32_t /*id*/, int part, int subPart)
{
    // The interface's selection: the part (or its sub-part entry) becomes the edited one.
    // No refresh of a part of instrument 60: this product edits no such preset.
    IPresetManager::SelectPart(part, subPart);
}

// Makes the part the edited one and, for a single preset of the converting instrument, turns it
// into a multi unless the parameter's descriptor says to keep it.
void PresetManager::SelectPart(int part, int subPart)
{
    IPresetManager::SelectPart(part, subPart);
    const PresetData& current = GetCurrentPreset();
    if (current.id.instrumentId != kConvertingInstrument || current.id.mode != 0)
        return;
    // The part read as a parameter id of part 0.
    const auto id = static_cast<uint32_t>(part);
    // Only ids that belong to part 0 are looked at further.
    if (ParamIds::GetPart(id) != 0)
        return;
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(static_cast<uint32_t>(kConvertingInstrument));
    // Without a table the default descriptor answers.
    uint64_t flags = ParameterDescriptor().mFlags;
    if (descriptors == nullptr || descriptors->GetVstDescriptors().empty())
        OLOG("internal", CLog::kError, "out of range param id ", part, ". Deduced slot id :", 0);
    else
        flags = descriptors->GetDescriptor(ParamIds::GetIndex(id) | (id & ParamIds::kInternalFlag)).mFlags;
    // A descriptor whose first flag is set keeps the single (this model has no kind 4).
    if ((flags & 1u) == 0)
        ConvertToMulti();
}

void PresetManager::SetCurrentPartIndex(int part)
{
    IPresetManager::SetCurrentPartIndex(part);
    if (mController == nullptr)
        return;
    ParamMappingMgr& mappings = mController->GetParamMappingMgr();
    mappings.SetCurrentPart(part);
    // Going back to the whole preset closes an open macro panel.
    if (part == 0 && mappings.IsMacroPanelOpen())
        mappings.SetMacroPanelOpenParam(false);
    // The part's view follows; a missing browser controller must not reach the GUI's caller.
    try {
        mController->UpdateSlotView(static_cast<unsigned>(part));
    } catch (const std::exception& error) {
        OLOG("internal", CLog::kError, "[PresetManager] the part's view was not updated: ", error.what());
    }
}

// Repairs three macro mappings and answers whether any of them changed.
bool PresetManager::FixMacroMappings()
{
    if (mController == nullptr)
        return false;
    ParamMappingMgr& mappings = mController->GetParamMappingMgr();
    // The parts' first macros, then the main part's fourth.
    bool changed = mappings.FixMacroMapping(1, 0);
    // The call stands before "|| changed" on purpose: the other way round, a first repair would
    // short-circuit the expression and skip this one. The return line follows the same order.
    changed = mappings.FixMacroMapping(2, 0) || changed;
    return mappings.FixMacroMapping(0, 3) || changed;
}

void PresetManager::RestoreMappings(uint32_t part, int32_t instrumentId)
{
    // A failed restore leaves the load itself standing: it is logged, never thrown on.
    try {
        ParamMappingMgr& mappings = mController->GetParamMappingMgr();
        // The slot is selected before the macros are repaired, so the repair works on the mappings
        // of the part just loaded.
        mappings.SetCurrentSlot(part);
        if (instrumentId == PresetData::kPolyvaneInstrumentId)
            FixMacroMappings();
    } catch (const std::exception& error) {
        OLOG("parameters", CLog::kError, "[Load] the mappings were not restored: ", error.what());
    }
}

void PresetManager::ImportPresets(const std::string& /*file*/, std::vector<PresetData>& /*presets*/,
                                  const std::string& /*bankName*/)
{
}

void PresetManager::WriteNks2Description()
{
    if (mController != nullptr)
        mController->DumpNksParameters();
}


void PresetManager::ExportPresetSamples(PresetData& preset, std::vector<FileToExport>& files, bool inApp)
{
    mController->ExportPresetSamples(preset, files, inApp);
}

void PresetManager::ImportPresetSamples(PresetData& preset, std::vector<FileToImport>& files, bool flag)
{
    mController->ImportPresetSamples(preset, files, flag);
}

} // namespace Ondrel::WrapperLib
