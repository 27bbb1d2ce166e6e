// The host state: getState and setState, and applying a stored record.
#include "VST3/controller/BaseController.h"
#include "VST3/host/MessageLoopTurn.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/VstParam.h"
#include "Preset/data/IPresetParamWrapper.h"
#include "Preset/archive/PresetArchive.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "mapping/CheckedConversion.h"
#include "files/FileReplacement.h"
#include "files/Resources.h"
#include "ControllerHostState.h"
#include "ControllerPresetListener.h"
#include "VST3/controller/ControllerLog.h"
#include "VST3/host/HostComponentHandler.h"
#include "VST3/host/HostDetection.h"
#include "HostStateReader.h"
#include "VST3/host/MessageThreadRole.h"
#include "VST3/host/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

const std::string kSourceName = TraceSource(__FILE__);

constexpr char kReservedPrefix[] = "__STATE__RESERVED__";
// Bounded: a message thread held up elsewhere must not hang the host's save.
constexpr int kQueuedChangesWaitMilliseconds = 2000;
constexpr char kModifiedKey[] = "__STATE__RESERVED__MODIFIED";
constexpr char kLikedKey[] = "__STATE__RESERVED__LIKED";
constexpr char kPlaylistKey[] = "__STATE__RESERVED__PL";
constexpr char kPlaylistUuidKey[] = "__STATE__RESERVED__PL__UUID";
constexpr char kStageViewKey[] = "__STATE__RESERVED__STAGE_VIEW";
constexpr char kMidiConfigKey[] = "__STATE__RESERVED__MIDICONFIG";
constexpr char kStandaloneHost[] = "Standalone Ondrel";
constexpr int kVst3AuWrapperKind = 15;

void LogFailedCondition(int line)
{
    ControllerLog().LogArgs("state", CLog::kError, "Condition failed  => ", "false", "\n", "in file : ", kSourceName,
                            ":", line, "\n");
}

std::string ResourcesFile(const std::string& name)
{
    return CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder() + "/" + name;
}

// Diagnosis only: the record as an archive, when the "state" category traces.
void DumpStateRecord(const PresetData& record, const std::string& name)
{
    if (!ControllerLog().IsEnabled("state", CLog::kDebug))
        return;
    PresetData copy = record;
    ReplaceFileContents(ResourcesFile(name), PresetArchive::Write(copy));
}

// Diagnosis only: the received bytes unchanged; the position is kept.
void DumpStateStream(IBStream& stream, int number)
{
    if (!ControllerLog().IsEnabled("state", CLog::kDebug))
        return;
    int64 start = 0;
    int64 end = 0;
    stream.tell(&start);
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(start, IBStream::kIBSeekSet, nullptr);
    if (end == 0) {
        ControllerLog().LogArgs("state", CLog::kError, "Error when writing file to stream");
        return;
    }
    // A stream the reader refuses unread is not copied either.
    if (end - start > HostStateReader::kMaxStateBytes)
        return;
    std::string bytes(static_cast<size_t>(end > start ? end - start : 0), '\0');
    int32 read = 0;
    if (!bytes.empty())
        stream.read(bytes.data(), static_cast<int32>(bytes.size()), &read);
    stream.seek(start, IBStream::kIBSeekSet, nullptr);
    bytes.resize(static_cast<size_t>(std::max<int32>(read, 0)));
    ReplaceFileContents(ResourcesFile("debug_setStateControllerIBStream" + std::to_string(number) + ".bin"), bytes);
}

// Takes a text entry out of the map; whether it was there.
bool TakeEntry(std::map<std::string, std::string>& entries, const std::string& key, std::string* value = nullptr)
{
    const auto found = entries.find(key);
    if (found == entries.end())
        return false;
    if (value != nullptr)
        *value = found->second;
    entries.erase(found);
    return true;
}

// Sets the flag for as long as it lives.
class ScopedFlag {
public:
    explicit ScopedFlag(std::atomic<bool>& flag) : mFlag(flag) { mFlag.store(true); }
    ~ScopedFlag() { mFlag.store(false); }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    std::atomic<bool>& mFlag;
};

// A state without a whole identity is named "STATE" in bank "STATE".
void NameAnonymousState(PresetDataId& identity)
{
    if (identity.name.empty() || identity.bank.empty()) {
        identity.name = "STATE";
        identity.bank = "STATE";
    }
}

} // namespace

void BaseController::HostStateDeleter::operator()(ControllerHostState* state) const
{
    delete state;
}

void BaseController::HostStateDeleter::operator()(PresetManager* manager) const
{
    delete manager;
}

void BaseController::HostStateDeleter::operator()(ControllerPresetListener* listener) const
{
    delete listener;
}

std::optional<PresetData> BaseController::PendingHostState()
{
    if (!mHostState)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(mHostState->hostStateMutex);
    if (mHostState->storedGeneration == mHostState->appliedGeneration)
        return std::nullopt;
    return mHostState->hostStateRecord;
}

void BaseController::ResetHostStateRecord()
{
    if (!mHostState)
        return;
    std::lock_guard<std::mutex> lock(mHostState->hostStateMutex);
    mHostState->hostStateRecord = PresetData();
    mHostState->appliedGeneration = mHostState->storedGeneration;
}

ControllerHostState& BaseController::HostStateData()
{
    if (!mHostState)
        mHostState.reset(new ControllerHostState);
    return *mHostState;
}

bool BaseController::IsStateBeingApplied() const
{
    return mHostState && mHostState->stateBeingApplied.load();
}

bool BaseController::HasReceivedHostState() const
{
    return mHostState && mHostState->hostStateReceived;
}

const PresetData& BaseController::GetDefaultPreset() const
{
    static const PresetData kNone;
    return mHostState ? mHostState->defaultPreset : kNone;
}

tresult PLUGIN_API BaseController::getState(IBStream* stream)
{
    // The host's call: nothing goes to the host from inside it.
    const MessageLoopTurn::HostCall hostCall;
    ControllerLog().LogArgs("state", CLog::kDebug, "In : ", kSourceName, ":", __LINE__, " [", "getState", "] ");
    try {
        if (stream == nullptr || !mPresetManager)
            throw std::runtime_error("no state to write");
        // Values the host set just before this call are still queued for the
        // message thread (with the preset's modified mark): they belong in the state.
        // The values themselves are in either way: the state holds what the host sees.
        if (IsOffMessageThread() && PluginMessageThread::IsRunning()
            && !WaitForPostedMessages(kQueuedChangesWaitMilliseconds))
            ControllerLog().LogArgs("state", CLog::kWarning, "[getState] the message thread did not take the queued "
                                    "changes within ", kQueuedChangesWaitMilliseconds,
                                    " ms: the state holds the values the host set, the preset's modified mark may lag");
        const std::optional<PresetData> pending = PendingHostState();
        PresetData record = pending ? *pending : BuildStateRecord();
        ControllerLog().LogArgs("state", CLog::kInfo, "[getState] Bank:", record.id.bank, " Preset:", record.id.name);
        const std::string text = PresetArchive::Write(record);
        // What setState would refuse is not written: the host would keep a state it cannot give back.
        PresetData readBack;
        std::string refusal;
        if (static_cast<uint64_t>(text.size()) > static_cast<uint64_t>(HostStateReader::kMaxStateBytes))
            refusal = "more than " + std::to_string(HostStateReader::kMaxStateBytes) + " bytes";
        else if (!PresetArchive::TryRead(text, readBack, refusal))
            refusal = "it does not read back: " + refusal;
        if (!refusal.empty()) {
            ControllerLog().LogArgs("state", CLog::kError, "[getState] the state of ", text.size(),
                                    " bytes is not written: ", refusal);
            return kResultFalse;
        }
        int32 written = 0;
        if (stream->write(const_cast<char*>(text.data()), static_cast<int32>(text.size()), &written) != kResultOk
            || written != static_cast<int32>(text.size())) {
            // A host keeping a cut archive would lose the state silently.
            ControllerLog().LogArgs("preset", CLog::kError, "error while writing in IBstream");
            return kResultFalse;
        }
        DumpStateRecord(record, "debug_getStateController.bin");
        // The host holds this state now: a later change of the assignments is news again.
        mHostHandler->StateSaved();
        return kResultOk;
    } catch (...) {
        LogFailedCondition(__LINE__);
        return kResultFalse;
    }
}

PresetData BaseController::BuildStateRecord()
{
    const PresetManager& manager = *mPresetManager;
    PresetData record = manager.GetCurrentPreset();
    // Reserved entries describe this moment only: none is carried over from
    // the preset the record starts from.
    for (auto entry = record.textParameters.begin(); entry != record.textParameters.end();)
        entry = entry->first.rfind(kReservedPrefix, 0) == 0 ? record.textParameters.erase(entry) : std::next(entry);

    // The parameters saved in a state, with their live values.
    record.parameters.clear();
    if (const ParameterDescriptors* descriptors =
            CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mSlotTables[0][0].mInstrumentId)) {
        SlotData slot0 = MakeSlotData(0, 0);
        const auto collect = [&](const std::vector<ParameterDescriptor>& list, bool internal) {
            for (size_t index = 0; index < list.size(); ++index) {
                if (!list[index].HasFlag(ParamFlags::kSavedInState))
                    continue;
                const ParamInterface* parameter =
                    GetParamFromId(slot0, ParamIds::Make(0, static_cast<uint32_t>(index), internal));
                // Read on the host's thread while the message thread sets values.
                const std::optional<float> value = parameter != nullptr ? parameter->PublishedFloat() : std::nullopt;
                if (!value)
                    continue;
                // A host parameter as the host sees it: a value it set may still wait for the message thread.
                const auto* host = dynamic_cast<const VstParam*>(parameter);
                record.parameters[list[index].mName] = host != nullptr ? host->GetHostFloat() : *value;
            }
        };
        collect(descriptors->GetVstDescriptors(), false);
        collect(descriptors->GetInternalDescriptors(), true);
    }

    NameAnonymousState(record.id);
    // With the versions a restore refreshes the record with: saving a restored state gives the same bytes.
    if (IPresetParamWrapper* wrapper = manager.GetPresetParamWrapper())
        PresetData::RefreshInstrumentVersions(*wrapper, record);
    // Saved in the form a restore upgrades it to, so that restoring a state
    // and saving it again gives the same bytes.
    try {
        record.id.UpgradeClassification();
        for (PresetDataId& slot : record.slots)
            slot.UpgradeClassification();
    } catch (const std::exception&) {
        // An identity the classification cannot read is saved as it is.
    }

    auto& texts = record.textParameters;
    texts[kModifiedKey] = manager.IsCurrentPresetModified() ? "1" : "0";
    // Without a browser (no GUI file) the browser's entries are left out.
    if (const PresetBrowserController* browser = manager.FindPresetBrowserController()) {
        if (browser->GetViewKind() == PresetBrowserController::kLikedView && record.id.favorite)
            texts[kLikedKey] = "1";
        if (const IPlaylistController* playlists = browser->GetPlaylistController()) {
            const std::string uuid = playlists->GetCurrentEntryUuid();
            if (!uuid.empty()) {
                texts[kPlaylistKey] = playlists->GetCurrentPlaylistName();
                texts[kPlaylistUuidKey] = uuid;
            }
        }
        if (browser->IsStageView())
            texts[kStageViewKey] = "1";
    }
    // The standalone application keeps its own configuration unless it has unsaved changes.
    if (mHostName != kStandaloneHost || GetWorkingConfig(false).mModified) {
        // The host must always be able to save: a configuration that cannot be
        // printed is left out rather than failing the whole state.
        try {
            texts[kMidiConfigKey] = GetCurrentMIDIConfigXml();
        } catch (const std::exception& error) {
            ControllerLog().LogArgs("state", CLog::kError, "MIDI configuration left out of the state: ", error.what());
            texts.erase(kMidiConfigKey);
        }
    } else {
        texts.erase(kMidiConfigKey);
        record.parameters.erase(kMidiConfigKey);
    }
    return record;
}

tresult PLUGIN_API BaseController::setState(IBStream* stream)
{
    // The host's call: nothing goes to the host from inside it.
    const MessageLoopTurn::HostCall hostCall;
    ControllerLog().LogArgs("state", CLog::kDebug, "In : ", kSourceName, ":", __LINE__, " [", "setState", "] ");
    if (stream == nullptr) {
        ControllerLog().LogArgs("state", CLog::kNotice, "Empty state");
        return kResultOk;
    }
    ControllerHostState& state = HostStateData();
    const int number = ++state.dumpCounter;
    DumpStateStream(*stream, number);

    // Parsed aside: the stored record changes only when the whole stream was read.
    PresetData parsed;
    const HostStateReader::Result result = HostStateReader::Read(stream, parsed);
    const PresetData& logged = result == HostStateReader::kRead ? parsed : state.hostStateRecord;
    ControllerLog().LogArgs("state", CLog::kInfo, "[setState] Bank:", logged.id.bank, " Preset:", logged.id.name);
    if (result != HostStateReader::kRead) {
        ControllerLog().LogArgs("state", CLog::kWarning, "setState error", static_cast<int>(result));
        return result == HostStateReader::kFailed ? kResultFalse : kResultOk;
    }
    DumpStateRecord(parsed, "debug_setStateController" + std::to_string(number) + ".bin");
    parsed.id.restoredFromHostState = true;
    if (state.componentStateFromStream) {
        for (const auto& [name, value] : state.componentStateRecord.parameters)
            parsed.parameters[name] = value;
        state.componentStateRecord = PresetData();
        state.componentStateFromStream = false;
    }
    {
        std::lock_guard<std::mutex> lock(state.hostStateMutex);
        state.hostStateRecord = std::move(parsed);
        ++state.storedGeneration;
    }
    state.hostStateReceived = true;
    mHostHandler->StateHandedOver();
    ApplyHostStateBeforeReturning();
    return kResultOk;
}

bool BaseController::RunAsMessageThreadNow(const std::function<void()>& work)
{
    if (!IsOffMessageThread()) {
        work();
        return true;
    }
    // A host's run loop that serves the plug-in's loop from another thread may
    // be waiting for this very call: blocking for its loop could hang both.
    if (PluginMessageThread::IsRunning()) {
        const MessageThreadRole::ScopedLock lock;
        if (lock.Gained()) {
            work();
            return true;
        }
    }
    return false;
}

void BaseController::ApplyHostStateBeforeReturning()
{
    // The host reads the parameters right after setState returns: the record is
    // applied now, on the message thread or under its lock.
    if (!RunAsMessageThreadNow([this] { ApplyStoredHostState(true); }))
        PostMessageToMessageQueue(kMessageApplyHostState, 2, 0xFFFFFFFFu, ParamValue::FromFloat(0.0f));
}

tresult PLUGIN_API BaseController::setComponentState(IBStream* stream)
{
    // The host's call: nothing goes to the host from inside it.
    const MessageLoopTurn::HostCall hostCall;
    if (mHostName != "VST3-AU Wrapper" || HostDetection::GetHostType() != kVst3AuWrapperKind)
        return kResultOk;
    ControllerHostState& state = HostStateData();
    PresetData parsed;
    const HostStateReader::Result result = HostStateReader::Read(stream, parsed);
    if (result == HostStateReader::kRead) {
        state.componentStateRecord = std::move(parsed);
        state.componentStateFromStream = true;
    }
    return static_cast<tresult>(result);
}

void BaseController::ApplyStoredHostState(bool inHostsCall)
{
    ControllerHostState& state = HostStateData();
    // Applied from a copy: the host may hand the next state meanwhile.
    PresetData record;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(state.hostStateMutex);
        record = state.hostStateRecord;
        generation = state.storedGeneration;
    }
    std::string midiConfig;
    const bool hasMidiConfig = TakeEntry(record.textParameters, kMidiConfigKey, &midiConfig);
    setStateFromPresetData(record, true, inHostsCall);
    {
        std::lock_guard<std::mutex> lock(state.hostStateMutex);
        state.appliedGeneration = generation;
    }
    {
        // Still part of the restore: the selection is no user's change.
        ScopedFlag applying(state.stateBeingApplied);
        // The restored controller must not switch mapping slots half-way through the restore.
        mParamMappingMgr.SetSlotSwitchBlocked(true);
        RestoreMidiControllerSelection();
        mParamMappingMgr.SetSlotSwitchBlocked(false);
        // A configuration the store refuses leaves the current one in place (the store logs why).
        // Without the key the user's default configuration becomes current (the standalone
        // application keeps its own).
        if (hasMidiConfig && SetCurrentMIDIConfigFromXml(midiConfig)) {
            // A controller moved later must find its parameter.
            GetWorkingConfig(false).EraseAssignmentsIf(
                [this](int32_t id) { return id < 0 || FindParamInterface(static_cast<uint32_t>(id)) == nullptr; });
            PublishLookup();
        }
        else if (mHostName != kStandaloneHost && !mDefaultConfig.name.empty())
            SetCurrentMidiConfigName(mDefaultConfig);
    }
    try {
        mParamMappingMgr.SetCurrentSlot(0);
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("parameters", CLog::kError, "the host state's mapping slot failed: ", error.what());
    }
    ClearUndoAfterHostState();
}

bool BaseController::setStateFromPresetData(PresetData& record, bool restoreModified, bool hostsState)
{
    ControllerLog().LogArgs("state", CLog::kInfo, "In : ", kSourceName, ":", __LINE__, " [",
                            "setStateFromPresetData", "] ");
    if (!mPresetManager)
        return false;
    mPresetManager->ClearLoadFlags();
    mTitlesChangedInState = false;
    ForgetDoubtedHostValues();
    const bool loaded = ApplyRecordSilently(record, restoreModified);
    // One notice for every applied value: none of them reached the host as an edit.
    const int32 titles = mTitlesChangedInState ? Vst::kParamTitlesChanged : 0;
    if (HostAttached() && hostsState)
        mHostHandler->restartComponent(Vst::kParamValuesChanged | titles);
    else
        NotifyHostOfOwnValueChanges(titles);
    mTitlesChangedInState = false;
    return loaded;
}

bool BaseController::ApplyRecordSilently(PresetData& record, bool restoreModified)
{
    ScopedFlag applying(HostStateData().stateBeingApplied);
    // Without a browser (no GUI file) its entries are taken out and ignored.
    PresetBrowserController* browser = mPresetManager->FindPresetBrowserController();
    auto& texts = record.textParameters;

    if (TakeEntry(texts, kLikedKey) && browser != nullptr)
        browser->SetViewKind(PresetBrowserController::kLikedView, true);

    std::string playlist;
    std::string uuid;
    const bool hasPlaylist = TakeEntry(texts, kPlaylistKey, &playlist);
    const bool hasUuid = TakeEntry(texts, kPlaylistUuidKey, &uuid);
    IPlaylistController* playlists = browser != nullptr ? browser->GetPlaylistController() : nullptr;
    if (hasPlaylist && playlists != nullptr && playlists->PlaylistExists(playlist)) {
        playlists->SetPlaylist(playlist);
        if (hasUuid && !playlists->SelectPresetByUuid(uuid))
            playlists->SelectSongPreset(0, 0, true);
    }

    std::string stageView;
    if (TakeEntry(texts, kStageViewKey, &stageView) && browser != nullptr)
        browser->SetStageView(stageView == "1");

    bool markModified = false;
    const auto modified = texts.find(kModifiedKey);
    if (restoreModified && modified != texts.end() && modified->second == "1" && mIsInitialised) {
        texts.erase(modified);
        markModified = true;
    }

    // The preset loader refuses a record without a name or bank: a state is never refused for that.
    NameAnonymousState(record.id);
    const bool loaded = CheckStateValues(record) && mPresetManager->LoadStateRecord(record);
    if (markModified)
        mPresetManager->MarkCurrentPresetModified(0);
    return loaded;
}

bool BaseController::CheckStateValues(PresetData& record) const
{
    const uint32_t instrumentId = mSlotTables[0][0].mInstrumentId;
    const auto* table = CSingleton<InstrumentParamDescArray>::GetInstance();
    // Every value is checked before any is applied: a record that holds a
    // value no parameter can take changes nothing.
    for (auto& [name, number] : record.parameters) {
        const auto id = table->FindParamIdByName(instrumentId, name);
        if (!id)
            continue; // a parameter of another version of the instrument
        const bool dataParameter = !DescriptorOfId(*id).mDefaultValue.IsFloat();
        if (!std::isfinite(number) || dataParameter) {
            ControllerLog().LogArgs("state", CLog::kError, "Preset refused: parameter ", name,
                                    dataParameter ? " holds data, not a number" : " has no finite value");
            return false;
        }
        number = ClampedNormalised(number);
    }
    return true;
}

void BaseController::ClearUndoAfterHostState()
{
    ClearUndoHistory();
}

} // namespace Ondrel::WrapperLib
