/*
 * Ties MIDI controllers to parameters through two working configurations, a current and a fallback
 * one, beside a list of stored ones. FindAssignment answers which parameter a controller drives,
 * and ConvertControllerValue turns the control's position into a parameter value by takeover mode,
 * using the last position kept in a catch table. Loading files fills the stored list first;
 * SelectConfigForCurrentController then copies one entry over the current configuration. Replacing
 * the current configuration this way, by text or by deletion also clears its catch table and tells
 * the listeners.
 */
#include "Midi/MidiConfigManager.h"

#include "CLog.h"
#include "Midi/MidiConfigXml.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

namespace Ondrel::JuceOndrelLib {
namespace {

constexpr float kSteps = 127.0f;
// A control this close to the parameter has caught it.
constexpr float kCatchDistance = 1.0f / 128.0f;

bool IsValidChannel(int channel)
{
    return channel >= 0 && channel < MidiConfigManager::kChannelCount;
}

// Values outside 0..1 end at the nearest limit, and halves round up: 0.5 gives 63.5 and is stored
// as 64.
uint8_t ToStep(float value)
{
    return static_cast<uint8_t>(std::clamp(std::round(value * kSteps), 0.0f, kSteps));
}

// The value a relative encoder's message stands for: one step up per count
// below 64, one step down per count above.
float RelativeEncoderValue(float target)
{
    // Scaling by 128 and truncating recovers the 7-bit count from count/127: 1/127 gives 1.008, so
    // 1, while 127/127 gives 128 and is limited to 127. The results are 65/127 and 1/127; counts 0
    // and 64 both give the resting value 64/127.
    const int v = std::clamp(static_cast<int>(std::trunc(target * 128.0f)), 0, 127);
    if (v < 64)
        return static_cast<float>(v + 64) / kSteps;
    if (v == 64)
        return 64.0f / kSteps;
    return static_cast<float>(128 - v) / kSteps;
}

} // namespace

// A kind other than kFallbackConfig selects the current configuration; unknown kinds are not
// refused.
MidiAssignmentConfig& MidiConfigManager::GetConfig(int kind)
{
    return mConfigs[kind == kFallbackConfig ? 1 : 0];
}

const MidiAssignmentConfig& MidiConfigManager::GetConfig(int kind) const
{
    return mConfigs[kind == kFallbackConfig ? 1 : 0];
}

MidiAssignmentRecord MidiConfigManager::FindAssignment(int controller, int channel, bool consultControllerConfig) const
{
    const int32_t key = MidiAssignmentConfig::Key(controller, channel);
    // An entry whose parameter is -1 counts as absent, so the search moves on to the other
    // configuration.
    const auto live = [key](const MidiAssignmentConfig& config) -> const MidiAssignment* {
        const auto found = config.mAssignments.find(key);
        return found != config.mAssignments.end() && found->second.mParamId != -1 ? &found->second : nullptr;
    };
    const MidiAssignment* assignment = nullptr;
    // Until start-up is done the fallback configuration wins when it has a live entry. Afterwards
    // it is used only where the current one has none for this pair.
    if (consultControllerConfig && !(mStartUpDone && live(GetConfig(kCurrentConfig)) != nullptr))
        assignment = live(GetConfig(kFallbackConfig));
    if (assignment == nullptr)
        assignment = live(GetConfig(kCurrentConfig));
    // Keys of out-of-range pairs can coincide with valid ones: controller 130 on channel 0 has the
    // key of controller 0 on channel 1. Such a hit is dropped here.
    if (assignment == nullptr || !IsValidChannel(channel) || controller < 0 || controller >= kControllerCount)
        return {};

    MidiAssignmentRecord record;
    record.mParamId = assignment->mParamId;
    record.mFound = true;
    record.mMin = static_cast<float>(assignment->mMin) / kSteps;
    record.mMax = static_cast<float>(assignment->mMax) / kSteps;
    // An assignment stored as immediate follows the global takeover mode instead; other modes are
    // handed on as stored.
    record.mTakeoverMode = assignment->mTakeoverMode == kTakeoverImmediate ? mGlobalTakeoverMode
                                                                            : assignment->mTakeoverMode;
    record.mRelative = assignment->mRelative;
    record.mOption = assignment->mOption;
    record.mSkipUnchanged = assignment->mOnlyIfChanged;
    return record;
}

std::vector<std::pair<int, int>> MidiConfigManager::CollectParamAssignments(int kind, int32_t paramId,
                                                                            bool onlyNonExclusive) const
{
    std::vector<int32_t> keys;
    for (const auto& [key, assignment] : GetConfig(kind).mAssignments)
        if (assignment.mParamId == paramId && (!onlyNonExclusive || assignment.mNonExclusive))
            keys.push_back(key);
    // The map has no fixed order, so sorting makes the result repeatable: by channel, then by
    // controller.
    std::sort(keys.begin(), keys.end());
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(keys.size());
    // This undoes Key, so kControllerCount has to equal kControllersPerChannel: key 135 becomes
    // controller 5 on channel 1. The pairs are copies, which lets SetMIDICCAssigned erase entries
    // while looping over them.
    for (const int32_t key : keys)
        pairs.emplace_back(key % kControllerCount, key / kControllerCount);
    return pairs;
}

// Null means the pair is out of range; callers then carry on without a remembered position.
MidiConfigManager::CatchState* MidiConfigManager::FindCatchState(int kind, int controller, int channel)
{
    if (!IsValidChannel(channel) || controller < 0 || controller >= kControllerCount)
        return nullptr;
    return &mCatch[kind == kFallbackConfig ? 1 : 0][static_cast<size_t>(channel * kControllerCount + controller)];
}

void MidiConfigManager::ResetCatchState(int kind, int controller, int channel)
{
    if (CatchState* state = FindCatchState(kind, controller, channel))
        *state = CatchState{};
}

// False means the control has not caught the parameter yet or did not move, and current is left as
// it was.
bool MidiConfigManager::ConvertControllerValue(int kind, int controller, int channel, int32_t mode, float& current,
                                               float target)
{
    if (mode == kTakeoverGlobal)
        mode = mGlobalTakeoverMode;
    CatchState* state = FindCatchState(kind, controller, channel);
    // A negative value stands for no known earlier position.
    const float previous = state != nullptr ? state->mControl : -1.0f;
    // Stored before the mode is applied, so a movement that gets ignored still serves as the
    // starting point of the next one.
    if (state != nullptr)
        state->mControl = target;

    switch (mode) {
    case kTakeoverRelativeEncoder:
        current = RelativeEncoderValue(target);
        return true;
    case kTakeoverPickUp: {
        // Fast moves can jump over the parameter without landing near it. With current at 0.5,
        // going from 0.3 to 0.8 counts as caught and sets 0.8. A first message has no earlier
        // position and must land within kCatchDistance.
        const bool crossed = previous >= 0.0f && ((previous <= current && target >= current) ||
                                                  (previous >= current && target <= current));
        if (!crossed && std::abs(target - current) > kCatchDistance)
            return false;
        current = target;
        return true;
    }
    // Example: the control goes from 0.5 to 0.75, half of its way to 1, so a parameter at 0.2 also
    // covers half of its way and lands on 0.6.
    case kTakeoverScaled:
        if (std::abs(target - current) <= kCatchDistance) {
            current = target;
            return true;
        }
        // Without an earlier position there is no direction to follow. Past this test, controls
        // within 0..1 cannot cause a division by zero: moving up needs previous below 1, moving
        // down needs it above 0.
        if (previous < 0.0f || previous == target)
            return false;
        // Move by the control's share of the way left, so both reach the end together.
        if (target > previous)
            current += (target - previous) * (1.0f - current) / (1.0f - previous);
        else
            current -= (previous - target) * current / previous;
        current = std::clamp(current, 0.0f, 1.0f);
        return true;
    // Takes the immediate mode and also modes that have no case of their own.
    default:
        current = target;
        return true;
    }
}

// Unlike FindAssignment, this also returns entries whose parameter is -1. The setters take null as
// nothing to change and do not create an entry.
MidiAssignment* MidiConfigManager::FindStored(int controller, int channel, int kind)
{
    auto& assignments = GetConfig(kind).mAssignments;
    const auto found = assignments.find(MidiAssignmentConfig::Key(controller, channel));
    return found == assignments.end() ? nullptr : &found->second;
}

// Listeners are kept as bare pointers, so one must be removed before it is destroyed. Adding null
// or the same listener twice changes nothing.
void MidiConfigManager::AddListener(IListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void MidiConfigManager::RemoveListener(IListener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void MidiConfigManager::NotifyMidiConfigsChanged()
{
    ForEachListener([](IListener& listener) { listener.OnMidiConfigsChanged(); });
}

void MidiConfigManager::NotifyAssignmentChanged(int32_t paramId, int controller, int channel, uint8_t kind,
                                                float minimum, float maximum)
{
    ForEachListener([&](IListener& listener) {
        listener.OnMidiAssignmentChanged(paramId, controller, channel, kind, minimum, maximum);
    });
}

// A controller of -1 removes the parameter's exclusive assignments on whatever channel they are,
// ignoring the channel argument. Other numbers assign that controller to the parameter.
bool MidiConfigManager::SetMIDICCAssigned(int32_t paramId, int controller, int channel, int kind,
                                          bool /*notifyHost*/)
{
    CSingleton<CLog>::GetInstance()->LogArgs("midi", CLog::kInfo, "MidiConfigManager::SetMIDICCAssigned [CC ",
                                             controller, ",Ch", channel, "]");
    auto& assignments = GetConfig(kind).mAssignments;
    if (controller == -1) {
        // Non-exclusive assignments stay: they were made to live beside others.
        const auto all = CollectParamAssignments(kind, paramId);
        for (const auto& [controllerNumber, channelNumber] : all) {
            const int32_t key = MidiAssignmentConfig::Key(controllerNumber, channelNumber);
            if (assignments.at(key).mNonExclusive)
                continue;
            assignments.erase(key);
            UpdateConfigState(kind);
            ResetCatchState(kind, controllerNumber, channelNumber);
            // Parameter -1 tells the listeners that this controller is now free.
            NotifyAssignmentChanged(-1, controllerNumber, channelNumber, static_cast<uint8_t>(kind), 0.0f, 1.0f);
        }
        // True when the parameter had an assignment, even if it was non-exclusive and therefore
        // stayed.
        return !all.empty();
    }
    // Controller numbers stop at 129: a 130th would share the key of the next
    // channel's controller 0.
    if (controller < 0 || controller >= kControllerCount || !IsValidChannel(channel)) {
        CSingleton<CLog>::GetInstance()->LogArgs("internal", CLog::kError, "Condition failed  => ",
                                                 "controller and channel in range", "\n", "in file : ",
                                                 LogDetail::BaseName(__FILE__), ":", __LINE__, "\n", "[CC ",
                                                 controller, ",Ch", channel, "] cannot be assigned");
        return false;
    }
    const int32_t newKey = MidiAssignmentConfig::Key(controller, channel);
    const auto existing = assignments.find(newKey);
    // Read before the entry is overwritten below, because the flag has to survive the new
    // assignment.
    const bool nonExclusive = existing != assignments.end() && existing->second.mNonExclusive;
    // At most one exclusive assignment per parameter: a non-exclusive new one
    // leaves the others, and non-exclusive ones survive an exclusive new one.
    if (!nonExclusive)
        for (const auto& [controllerNumber, channelNumber] : CollectParamAssignments(kind, paramId)) {
            const int32_t key = MidiAssignmentConfig::Key(controllerNumber, channelNumber);
            // Example: a parameter sits on controller 20 and, non-exclusively, on 21. Giving it
            // controller 22 removes 20 and keeps 21.
            if (key != newKey && !assignments.at(key).mNonExclusive)
                assignments.erase(key);
        }
    // Starting from a fresh entry puts range, takeover mode, relative flag and option back to
    // their defaults, so a caller must set those after assigning. The full range reported to the
    // listeners matches this.
    MidiAssignment assignment;
    assignment.mParamId = paramId;
    assignment.mNonExclusive = nonExclusive; // the pair's own flag stays with it
    assignments[newKey] = assignment;
    UpdateConfigState(kind);
    ResetCatchState(kind, controller, channel);
    NotifyAssignmentChanged(paramId, controller, channel, static_cast<uint8_t>(kind), 0.0f, 1.0f);
    return true;
}

// Limits are stored as 1/127 steps, and a minimum above the maximum is kept in that order.
void MidiConfigManager::SetAssignmentRange(int controller, int channel, int kind, float minimum, float maximum)
{
    if (MidiAssignment* assignment = FindStored(controller, channel, kind)) {
        assignment->mMin = ToStep(minimum);
        assignment->mMax = ToStep(maximum);
        UpdateConfigState(kind);
    }
}

void MidiConfigManager::SetAssignmentRelative(bool relative, int controller, int channel, int kind)
{
    if (MidiAssignment* assignment = FindStored(controller, channel, kind)) {
        assignment->mRelative = relative;
        UpdateConfigState(kind);
        ForEachListener([&](IListener& listener) { listener.OnMidiAssignmentRelativeChanged(controller, kind); });
    }
}

// The byte comes back unchanged as mOption in FindAssignment's record; false means the pair has no
// entry.
bool MidiConfigManager::SetAssignmentFlag(uint8_t value, int controller, int channel, int kind)
{
    MidiAssignment* assignment = FindStored(controller, channel, kind);
    if (assignment == nullptr)
        return false;
    assignment->mOption = value;
    return true;
}

// Changes the flag alone. Other assignments of the parameter are untouched until the next
// SetMIDICCAssigned call takes the flag into account.
bool MidiConfigManager::SetControllerNonExclusive(bool nonExclusive, int controller, int channel, int kind)
{
    MidiAssignment* assignment = FindStored(controller, channel, kind);
    if (assignment == nullptr)
        return false;
    assignment->mNonExclusive = nonExclusive;
    return true;
}

// Works on the current configuration and only when its name matches, leaving an empty, unnamed one
// in its place.
bool MidiConfigManager::DeleteMidiConfig(const std::string& name)
{
    MidiAssignmentConfig& current = GetConfig(kCurrentConfig);
    if (name != current.mName)
        return false;
    current = MidiAssignmentConfig();
    mCatch[0] = CatchTable{};
    NotifyMidiConfigsChanged();
    return true;
}

std::string MidiConfigManager::GetCurrentMIDIConfigXml() const
{
    return MidiConfigXml::Write(GetConfig(kCurrentConfig));
}

bool MidiConfigManager::SetCurrentMIDIConfigFromXml(const std::string& text,
                                                     const std::function<bool(int32_t)>& isKnownParam)
{
    std::string error;
    // Parsed and filtered in a separate object first, so refused text leaves the current
    // configuration and its catch table as they were.
    std::optional<MidiAssignmentConfig> read = MidiConfigXml::Read(text, error);
    if (!read) {
        CSingleton<CLog>::GetInstance()->LogArgs("midi", CLog::kError, "MIDI configuration text refused: ", error);
        return false;
    }
    // A controller moved later must find its parameter.
    if (isKnownParam) {
        std::erase_if(read->mAssignments, [&](const auto& entry) { return !isKnownParam(entry.second.mParamId); });
        std::erase_if(read->mRpnTargets, [&](const auto& entry) { return !isKnownParam(entry.second); });
        std::erase_if(read->mNrpnTargets, [&](const auto& entry) { return !isKnownParam(entry.second); });
    }
    // Configurations set from text count as changed and as the user's own, whatever the reader put
    // in these flags.
    read->mFactory = false;
    read->mModified = true;
    GetConfig(kCurrentConfig) = std::move(*read);
    mCatch[0] = CatchTable{};
    NotifyMidiConfigsChanged();
    return true;
}

void MidiConfigManager::UpdateConfigState(int kind)
{
    MidiAssignmentConfig& config = GetConfig(kind);
    config.mModified = true;
    // A changed factory configuration becomes the user's (no user configuration list yet to rename against).
    config.mFactory = false;
}

bool MidiConfigManager::LoadPrefMidiFiles(bool /*includeOlderLocation*/)
{
    return true;
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& path, bool isFactory)
{
    CLog& log = *CSingleton<CLog>::GetInstance();
    const auto fail = [&] {
        if (isFactory)
            log.LogArgs("midi", CLog::kError, "Failed to load factory MIDI Config on file ", path);
        return false;
    };
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) {
        // One byte more than the reader takes: a longer file is refused, not cut.
        text.resize(MidiConfigXml::kMaxTextBytes + 1);
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Reading a shorter file stops early, so gcount gives the real length. An unopened or
        // empty file leaves the text empty and fails below without being parsed.
        text.resize(static_cast<size_t>(file.gcount()));
    }
    std::string error;
    std::optional<MidiConfigFileContents> contents =
        text.empty() ? std::nullopt : MidiConfigXml::ReadFile(text, error);
    if (!contents) {
        log.LogArgs("midi", CLog::kError, " Error on opening XML file : filename_plug_prefmidi = ", path,
                    error.empty() ? "" : " : ", error);
        return fail();
    }
    for (MidiAssignmentConfig& config : contents->configs) {
        if (isFactory) {
            config.mFactory = true;
            if (config.mName == "Default")
                config.mName = "Generic";
            // Checked after the renaming, so a factory configuration called Default passes as
            // Generic.
            if (config.mName != "Generic" && config.mName != "Petrel 3" && config.mName != "Clavero") {
                log.LogArgs("midi", CLog::kError, "The factory midi config ", config.mName,
                            " is not recognized as one of the expected layout");
                return fail();
            }
        } else if (config.mName == "Empty") {
            continue;
        }
        config.mModified = false;
        // Name and origin together identify an entry, so a factory and a user configuration may
        // share a name. Loading one again replaces it in place and keeps its position in the list.
        const auto same = std::find_if(mStoredConfigs.begin(), mStoredConfigs.end(), [&](const auto& stored) {
            return stored.mName == config.mName && stored.mFactory == config.mFactory;
        });
        if (same != mStoredConfigs.end())
            *same = std::move(config);
        else
            mStoredConfigs.push_back(std::move(config));
    }
    // The default name comes from user files alone, while per-controller choices are merged from
    // factory files too, a later load overriding an earlier one.
    if (!isFactory && contents->defaultName)
        mDefaultConfigName = *contents->defaultName;
    for (auto& choice : contents->controllerDefaults) {
        const auto same = std::find_if(mControllerDefaultConfigNames.begin(), mControllerDefaultConfigNames.end(),
                                       [&](const auto& entry) { return entry.first == choice.first; });
        if (same != mControllerDefaultConfigNames.end())
            same->second = std::move(choice.second);
        else
            mControllerDefaultConfigNames.push_back(std::move(choice));
    }
    // Runs last because the selection reads the stored list and both kinds of default filled
    // above.
    if (!isFactory && contents->defaultName)
        SelectConfigForCurrentController();
    return true;
}

void MidiConfigManager::SelectConfigForCurrentController()
{
    // Looks at the name alone; when a factory and a user entry share it, the one earlier in the
    // list wins.
    const auto stored = [this](const std::string& name) {
        const auto found = std::find_if(mStoredConfigs.begin(), mStoredConfigs.end(),
                                        [&](const MidiAssignmentConfig& config) { return config.mName == name; });
        return found != mStoredConfigs.end() ? &*found : nullptr;
    };
    // Candidates are tried in order: the choice for the connected hardware, the default name,
    // Generic, then the first stored entry. A name without a stored configuration yields null and
    // falls through to the next. With an empty list the current configuration stays.
    const MidiAssignmentConfig* chosen = nullptr;
    for (const auto& [controller, config] : mControllerDefaultConfigNames)
        if (controller == mHardwareControllerName && !mHardwareControllerName.empty())
            chosen = stored(config);
    if (chosen == nullptr && !mDefaultConfigName.empty())
        chosen = stored(mDefaultConfigName);
    if (chosen == nullptr)
        chosen = stored("Generic");
    if (chosen == nullptr && !mStoredConfigs.empty())
        chosen = &mStoredConfigs.front();
    if (chosen == nullptr)
        return;
    // This is a copy, so later edits to the current configuration do not reach the stored entry.
    GetConfig(kCurrentConfig) = *chosen;
    mCatch[0] = CatchTable{};
    NotifyMidiConfigsChanged();
}

// Gives the current configuration a new name and keeps its assignments. The generic controller
// names, matched exactly, share the name Generic.
void MidiConfigManager::GetConfigIndex(const std::string& controllerName)
{
    GetConfig(kCurrentConfig).mName = IsGenericControllerName(controllerName) ? "Generic" : controllerName;
    NotifyMidiConfigsChanged();
}

bool MidiConfigManager::IsGenericControllerName(const std::string& name)
{
    return name == "Generic 9 Knobs" || name == "Generic 9 Knobs + 9 Faders" || name == "Generic MIDI Controller";
}

} // namespace Ondrel::JuceOndrelLib
