#include "Midi/MidiConfigManager.h"

#include "log/CLog.h"

#include <algorithm>
#include <memory>

namespace Ondrel::JuceOndrelLib {
namespace {

CLog& Log()
{
    return *CSingleton<CLog>::GetInstance();
}

// The internal assertion with a message: logged in "internal", thrown when that category raises.
void RaiseAssertion(const char* expression, const char* message, int line)
{
    Log().LogArgs("internal", CLog::kError, "assert fail  => ", expression, "\n", "at file : ",
                  LogDetail::BaseName(__FILE__), ":", line, "\n", message);
    Log().ThrowIfExcept("internal", expression);
}

} // namespace

const std::array<const char*, MidiConfigManager::kNbControllerModels> MidiConfigManager::kControllerDisplayOrderNames{
    "Generic MIDI Controller", "Generic 9 Knobs", "Generic 9 Knobs + 9 Faders", "Quillon",
    "Varlock VST",             "Clavero mk3",     "Clavero mkII",               "Clavero",
    "Clavero Essential mk3",   "Clavero Essential", "Petrel 3",                 "Petrel mkII",
    "Petrel",                  "Wrenlet",         "Factory",                    "Atelier"};
const std::array<const char*, MidiConfigManager::kNbLayouts> MidiConfigManager::kLayoutNames{"Generic", "Petrel 3",
                                                                                              "Clavero"};
const ConfigNameRecord MidiConfigManager::kEmptyConfigRecord{"Empty", true};
const ConfigNameRecord MidiConfigManager::kGenericConfigRecord{"Generic", true};

MidiConfigManager::MidiConfigManager()
{
    PublishLookup();
}

MidiConfigManager::~MidiConfigManager() = default;

void MidiConfigManager::AddListener(IListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void MidiConfigManager::RemoveListener(IListener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void MidiConfigManager::PublishLookup()
{
    auto snapshot = std::make_unique<MidiLookupSnapshot>();
    snapshot->current.CopyFrom(mCurrentConfig);
    snapshot->fallback.CopyFrom(mFallbackConfig);
    snapshot->configsLoaded = mConfigsLoaded;
    snapshot->defaultTakeoverMode = mDefaultTakeoverMode;
    snapshot->resetCounters = MidiLookupSnapshot::SharedCounters(mAudioResetCounters);
    mLookup.Publish(std::move(snapshot));
}

void MidiConfigManager::SetConfigsLoaded(bool loaded)
{
    mConfigsLoaded = loaded;
    PublishLookup();
}

void MidiConfigManager::SetDefaultTakeoverMode(int32_t mode)
{
    mDefaultTakeoverMode = mode;
    PublishLookup();
}

// ---- takeover -------------------------------------------------------------

int MidiConfigManager::GetControllerIndex(int controller, int channel) const
{
    if (!(controller < MidiAssignmentConfig::kNbControllersPerChannel)) {
        RaiseAssertion("inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel", "out of range CC", __LINE__);
        return -1;
    }
    if (!(channel < MidiAssignmentConfig::kNbChannels)) {
        RaiseAssertion("channel < MidiAssignmentConfig::kNbChannels", "out of range channel", __LINE__);
        return -1;
    }
    const int result = MidiAssignmentConfig::CCKey(controller, channel);
    if (!(result >= 0 && result < MidiAssignmentConfig::kNbAssignableControllers)) {
        RaiseAssertion("result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers",
                       "out of range controller index", __LINE__);
        return -1;
    }
    return result;
}

void MidiConfigManager::ResetTakeoverState(int index)
{
    if (index < 0)
        return;
    mTakeoverStates[0][static_cast<size_t>(index)] = TakeoverState{};
    ++mAudioResetCounters[static_cast<size_t>(index)];
}

void MidiConfigManager::ResetAllTakeoverStates()
{
    mTakeoverStates[0].fill(TakeoverState{});
    for (uint32_t& counter : mAudioResetCounters)
        ++counter;
    PublishLookup();
}

bool MidiConfigManager::ConvertControllerValue(int bank, int controller, int channel, int takeoverMode,
                                               float& ioParamValue, float controllerValue)
{
    if (bank == kBankAudioThread) {
        const MidiLookupPublisher::Reader snapshot(mLookup);
        for (int guard = 0; takeoverMode == kTakeoverGlobal && guard < 2; ++guard)
            takeoverMode = snapshot->defaultTakeoverMode;
        TakeoverState* state = nullptr;
        if (controller >= 0 && controller < MidiAssignmentConfig::kNbControllersPerChannel && channel >= 0 &&
            channel < MidiAssignmentConfig::kNbChannels) {
            const auto index = static_cast<size_t>(MidiAssignmentConfig::CCKey(controller, channel));
            state = &mTakeoverStates[1][index];
            if (mAudioSeenResets[index] != (*snapshot->resetCounters)[index]) {
                mAudioSeenResets[index] = (*snapshot->resetCounters)[index];
                *state = TakeoverState{};
            }
        }
        return ApplyTakeover(state, takeoverMode, ioParamValue, controllerValue);
    }
    for (int guard = 0; takeoverMode == kTakeoverGlobal && guard < 2; ++guard)
        takeoverMode = mDefaultTakeoverMode;
    if (takeoverMode == kTakeoverLegacyRelative)
        return ApplyTakeover(nullptr, takeoverMode, ioParamValue, controllerValue);
    const int index = GetControllerIndex(controller, channel);
    return ApplyTakeover(index >= 0 ? &mTakeoverStates[0][static_cast<size_t>(index)] : nullptr, takeoverMode,
                         ioParamValue, controllerValue);
}

// ---- lookup ---------------------------------------------------------------

AssignmentInfo MidiConfigManager::FindAssignment(int controller, int channel, bool useFallback) const
{
    const auto view = [&](const MidiAssignmentConfig& config) {
        return LookupView{config.FindAssignment(controller, channel), !config.mName.empty(),
                          IsGenericOrDefaultLayoutName(config.mName), config.mReadOnly};
    };
    return ResolveAssignment(view(mCurrentConfig), view(mFallbackConfig), useFallback, mConfigsLoaded,
                             mDefaultTakeoverMode);
}

AssignmentInfo MidiConfigManager::FindAudioAssignment(int controller, int channel) const
{
    const MidiLookupPublisher::Reader snapshot(mLookup);
    return snapshot->Find(controller, channel);
}

int32_t MidiConfigManager::FindAudioNumberAssignment(bool nrpn, int number, int channel) const
{
    const MidiLookupPublisher::Reader snapshot(mLookup);
    return snapshot->FindNumber(nrpn, number, channel);
}

std::vector<std::pair<int, int>> MidiConfigManager::CollectParamAssignments(const MidiAssignmentConfig& config,
                                                                            unsigned paramId,
                                                                            bool onlyNonExclusive) const
{
    std::vector<std::pair<int, int>> pairs;
    auto [first, last] = config.mParamIndex.equal_range(static_cast<int32_t>(paramId));
    for (auto it = first; it != last; ++it) {
        const ParamAssignmentRef& ref = it->second;
        if (ref.kind != kControllerCC)
            continue;
        if (onlyNonExclusive) {
            const CCAssignment* entry = config.FindCC(ref.number, ref.channel);
            if (entry == nullptr || !entry->nonExclusive)
                continue;
        }
        pairs.emplace_back(ref.number, ref.channel);
    }
    // A stable order whatever the index's: by controller index.
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return MidiAssignmentConfig::CCKey(a.first, a.second) < MidiAssignmentConfig::CCKey(b.first, b.second);
    });
    return pairs;
}

// ---- assignments ----------------------------------------------------------

MidiAssignmentConfig& MidiConfigManager::GetWorkingConfig(bool fallback)
{
    return fallback ? mFallbackConfig : mCurrentConfig;
}

const MidiAssignmentConfig& MidiConfigManager::GetWorkingConfig(bool fallback) const
{
    return fallback ? mFallbackConfig : mCurrentConfig;
}

void MidiConfigManager::NotifyConfigChanged()
{
    ForEachListener([](IListener& listener) { listener.OnMidiConfigChanged(); });
}

void MidiConfigManager::NotifyAssignmentChanged(unsigned paramId, int controller, int channel, bool fallback,
                                                float min, float max)
{
    ForEachListener(
        [&](IListener& listener) { listener.OnAssignmentChanged(paramId, controller, channel, fallback, min, max); });
}

bool MidiConfigManager::SetMIDICCAssigned(unsigned paramId, int controller, int channel, bool fallback,
                                          bool /*flag*/)
{
    Log().LogArgs("midi", CLog::kInfo, "MidiConfigManager::SetMIDICCAssigned [CC ", controller, ",Ch", channel, "]");
    MidiAssignmentConfig& config = GetWorkingConfig(fallback);
    if (controller >= 0 && controller < MidiAssignmentConfig::kNbControllersPerChannel) {
        const int index = GetControllerIndex(controller, channel);
        if (index < 0 || channel < 0)
            return false;
        config.AddCCAssignment(controller, channel, static_cast<int32_t>(paramId), false, false);
        config.SetControllerRange(controller, channel, 0.0f, 1.0f);
        UpdateConfigState(fallback);
        ResetTakeoverState(index);
        PublishLookup();
        NotifyAssignmentChanged(paramId, controller, channel, fallback, 0.0f, 1.0f);
        return true;
    }
    if (controller == -1) {
        const auto all = CollectParamAssignments(config, paramId, false);
        if (all.empty())
            return false;
        const auto kept = CollectParamAssignments(config, paramId, true);
        for (const auto& pair : all) {
            if (std::find(kept.begin(), kept.end(), pair) != kept.end())
                continue;
            config.RemoveCCAssignment(pair.first, pair.second);
            UpdateConfigState(fallback);
            ResetTakeoverState(GetControllerIndex(pair.first, pair.second));
            PublishLookup();
            NotifyAssignmentChanged(static_cast<unsigned>(-1), pair.first, pair.second, fallback, 0.0f, 0.0f);
        }
        return true;
    }
    RaiseAssertion("false", "", __LINE__);
    return false;
}

void MidiConfigManager::SetControllerRelative(bool isRelative, int controller, int channel, bool fallback)
{
    if (CCAssignment* entry = GetWorkingConfig(fallback).FindCC(controller, channel))
        entry->isRelative = isRelative ? 1 : 0;
    UpdateConfigState(fallback);
    PublishLookup();
    ForEachListener([&](IListener& listener) { listener.OnRelativeChanged(controller, fallback); });
}

void MidiConfigManager::SetControllerRange(int controller, int channel, bool fallback, float min, float max)
{
    GetWorkingConfig(fallback).SetControllerRange(controller, channel, min, max);
    UpdateConfigState(fallback);
    PublishLookup();
    ForEachListener([&](IListener& listener) { listener.OnRangeChanged(controller, channel, fallback, min, max); });
}

bool MidiConfigManager::SetControllerEditable(bool editable, int controller, int channel, bool fallback)
{
    CCAssignment* entry = GetWorkingConfig(fallback).FindCC(controller, channel);
    if (entry != nullptr)
        entry->editable = editable;
    return entry != nullptr;
}

bool MidiConfigManager::SetControllerNonExclusive(bool nonExclusive, int controller, int channel, bool fallback)
{
    CCAssignment* entry = GetWorkingConfig(fallback).FindCC(controller, channel);
    if (entry != nullptr)
        entry->nonExclusive = nonExclusive;
    return entry != nullptr;
}

void MidiConfigManager::SetRPNEditable(bool editable, int number, int channel, bool isNRPN, bool fallback)
{
    MidiAssignmentConfig& config = GetWorkingConfig(fallback);
    auto& table = isNRPN ? config.mNRPNAssignments : config.mRPNAssignments;
    const auto found = table.find(MidiAssignmentConfig::RPNKey(number, channel));
    if (found != table.end())
        found->second.editable = editable;
}

void MidiConfigManager::SetRPNNonExclusive(bool nonExclusive, int number, int channel, bool isNRPN, bool fallback)
{
    MidiAssignmentConfig& config = GetWorkingConfig(fallback);
    auto& table = isNRPN ? config.mNRPNAssignments : config.mRPNAssignments;
    const auto found = table.find(MidiAssignmentConfig::RPNKey(number, channel));
    if (found != table.end())
        found->second.nonExclusive = nonExclusive;
}

void MidiConfigManager::SetTakeoverModeForController(int takeoverMode, int controller)
{
    for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        if (CCAssignment* entry = mCurrentConfig.FindCC(controller, channel))
            entry->takeover = takeoverMode;
    PublishLookup();
    OnAssignmentsChanged();
}

void MidiConfigManager::UpdateConfigState(bool fallback)
{
    if (fallback) {
        mFallbackConfig.mModified = true;
        OnAssignmentsChanged();
        return;
    }
    if (!mCurrentConfig.mModified && mCurrentConfig.mIsFactory) {
        // The first edit of a factory layout makes it the user's, under a free name.
        std::string candidate = mCurrentConfigName;
        for (int i = 1; ConfigExists({candidate, false}); ++i)
            candidate = mCurrentConfigName + "_" + std::to_string(i);
        mCurrentConfigName = candidate;
        mCurrentConfig.SetName(candidate);
        mCurrentConfig.mIsFactory = false;
    }
    mCurrentConfig.mModified = true;
    OnAssignmentsChanged();
}

void MidiConfigManager::SaveWorkingConfig(bool fallback)
{
    MidiAssignmentConfig& working = GetWorkingConfig(fallback);
    if (!working.mModified)
        return;
    std::vector<MidiAssignmentConfig>& list = fallback ? mFallbackConfigs : mConfigs;
    // Fallback configurations carry the factory flag: looked up as the user's, an edited one would be
    // appended again at every save.
    const int index = GetConfigIndex({fallback ? mFallbackConfigName : mCurrentConfigName, working.mIsFactory}, list);
    working.mModified = false;
    if (index >= 0) {
        list[static_cast<size_t>(index)] = working;
        return;
    }
    list.push_back(working);
    Log().LogArgs("midi", CLog::kWarning, "Cannot find current midi config in list. A new one will be created.");
}

// ---- lists ----------------------------------------------------------------

int MidiConfigManager::GetConfigIndex(const ConfigNameRecord& record,
                                      const std::vector<MidiAssignmentConfig>& list) const
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].mName == record.name && list[i].mIsFactory == record.isFactory)
            return static_cast<int>(i);
    return -1;
}

bool MidiConfigManager::ConfigExistsInList(const ConfigNameRecord& record,
                                           const std::vector<MidiAssignmentConfig>& list) const
{
    return GetConfigIndex(record, list) != -1;
}

void MidiConfigManager::StoreConfigInList(const ConfigNameRecord& record, MidiAssignmentConfig& config,
                                          std::vector<MidiAssignmentConfig>& list)
{
    config.mModified = false;
    const int index = GetConfigIndex(record, list);
    if (index >= 0)
        list[static_cast<size_t>(index)] = config;
    else
        list.push_back(config);
}

void MidiConfigManager::MergeEditableAssignmentsInList(const ConfigNameRecord& record, MidiAssignmentConfig& config,
                                                       std::vector<MidiAssignmentConfig>& list)
{
    const int index = GetConfigIndex(record, list);
    if (index < 0)
        return;
    config.mModified = false;
    MidiAssignmentConfig& stored = list[static_cast<size_t>(index)];
    for (auto& [key, entry] : stored.mCCAssignments) {
        if (!entry.editable)
            continue;
        const auto source = config.mCCAssignments.find(key);
        const int32_t oldParam = entry.paramId;
        if (source != config.mCCAssignments.end()) {
            entry.paramId = source->second.paramId;
            entry.min = source->second.min;
            entry.max = source->second.max;
            entry.isRelative = source->second.isRelative == 1 ? 1 : 0;
            entry.ignore = source->second.ignore;
        } else {
            entry.paramId = -1;
            entry.min = 0;
            entry.max = 127;
            entry.isRelative = 0;
            entry.ignore = false;
        }
        if (oldParam != entry.paramId) {
            // Keep the parameter index in step with the table.
            const int controller = key % MidiAssignmentConfig::kNbControllersPerChannel;
            const int channel = key / MidiAssignmentConfig::kNbControllersPerChannel;
            auto [first, last] = stored.mParamIndex.equal_range(oldParam);
            for (auto it = first; it != last; ++it)
                if (it->second.kind == kControllerCC && it->second.number == controller &&
                    it->second.channel == channel) {
                    stored.mParamIndex.erase(it);
                    break;
                }
            if (entry.paramId != -1)
                stored.mParamIndex.emplace(entry.paramId, ParamAssignmentRef{controller, channel, kControllerCC});
        }
    }
    for (auto* tables : {&stored.mRPNAssignments, &stored.mNRPNAssignments}) {
        const auto& sources = tables == &stored.mRPNAssignments ? config.mRPNAssignments : config.mNRPNAssignments;
        for (auto& [key, entry] : *tables) {
            const auto source = sources.find(key);
            if (!entry.editable || source == sources.end())
                continue;
            entry.paramId = source->second.paramId;
            entry.min = source->second.min;
            entry.max = source->second.max;
        }
    }
}

MidiAssignmentConfig& MidiConfigManager::GetConfigFromList(const ConfigNameRecord& record,
                                                           std::vector<MidiAssignmentConfig>& list)
{
    const int index = GetConfigIndex(record, list);
    return index >= 0 ? list[static_cast<size_t>(index)] : mEmptyConfig;
}

void MidiConfigManager::StoreConfig(const ConfigNameRecord& record, MidiAssignmentConfig& config, bool fallbackList)
{
    StoreConfigInList(record, config, fallbackList ? mFallbackConfigs : mConfigs);
}

void MidiConfigManager::MergeEditableAssignments(const ConfigNameRecord& record, MidiAssignmentConfig& config,
                                                 bool fallbackList)
{
    MergeEditableAssignmentsInList(record, config, fallbackList ? mFallbackConfigs : mConfigs);
}

bool MidiConfigManager::ConfigExists(const ConfigNameRecord& record) const
{
    return ConfigExistsInList(record, mConfigs);
}

const MidiAssignmentConfig& MidiConfigManager::GetConfig(const ConfigNameRecord& record) const
{
    const int index = GetConfigIndex(record, mConfigs);
    return index >= 0 ? mConfigs[static_cast<size_t>(index)] : mEmptyConfig;
}

std::vector<std::string> MidiConfigManager::GetConfigNames(bool factory) const
{
    std::vector<std::string> names;
    for (const MidiAssignmentConfig& config : mConfigs)
        if (config.mIsFactory == factory)
            names.push_back(config.mName);
    return names;
}

unsigned MidiConfigManager::GetConfigCount() const
{
    return static_cast<unsigned>(mConfigs.size());
}

const std::string& MidiConfigManager::GetCurrentMidiConfigName() const
{
    return mCurrentConfigName;
}

void MidiConfigManager::DeleteMidiConfig(const ConfigNameRecord& record)
{
    const int index = GetConfigIndex(record, mConfigs);
    if (index >= 0) {
        mConfigs.erase(mConfigs.begin() + index);
        if (record.name == mCurrentConfigName)
            SetCurrentMidiConfigName(kEmptyConfigRecord);
    }
    if (!record.isFactory)
        for (std::string& name : mControllerDefaultConfigNames)
            if (name == record.name) {
                name.clear();
                break;
            }
}

void MidiConfigManager::SetCurrentMidiConfigName(const ConfigNameRecord& record)
{
    const bool renamed = record.name != mCurrentConfigName;
    mCurrentConfigName = record.name;
    Log().LogArgs("midi", CLog::kNotice, "SetCurrentMidiConfigName ", record.name);
    const int index = GetConfigIndex(record, mConfigs);
    if (index >= 0)
        mCurrentConfig = mConfigs[static_cast<size_t>(index)];
    else if (!mConfigs.empty())
        mCurrentConfig = mConfigs.front();
    if (renamed)
        ResetAllTakeoverStates();
    else
        PublishLookup();
}

void MidiConfigManager::SetCurrentFallbackMidiConfigName(const char* name, size_t length)
{
    const std::string requested(name != nullptr ? std::string(name, length) : std::string());
    const bool changed = requested != mFallbackConfigName;
    if (changed) {
        const int old = GetConfigIndex({mFallbackConfigName, true}, mFallbackConfigs);
        if (old >= 0)
            mFallbackConfigs[static_cast<size_t>(old)] = mFallbackConfig;
    }
    Log().LogArgs("midi", CLog::kNotice, "SetCurrentFallbackMidiConfigName ", requested);
    const int index = GetConfigIndex({requested, true}, mFallbackConfigs);
    if (index >= 0) {
        mFallbackConfigName = requested;
        mFallbackConfig = mFallbackConfigs[static_cast<size_t>(index)];
    } else {
        mFallbackConfigName.clear();
        mFallbackConfig = mEmptyConfig;
    }
    if (changed)
        ResetAllTakeoverStates();
    else
        PublishLookup();
    if (changed)
        ForEachListener([](IListener& listener) { listener.OnFallbackConfigChanged(); });
}

std::string MidiConfigManager::GetCurrentFallbackMidiConfigName() const
{
    return mFallbackConfigName;
}

bool MidiConfigManager::FallbackConfigExists(const char* name, size_t length) const
{
    return ConfigExistsInList({std::string(name, length), true}, mFallbackConfigs);
}

// ---- controller models ----------------------------------------------------

int MidiConfigManager::GetControllerModelIndex(const std::string& name) const
{
    for (size_t row = 0; row < kControllerDisplayOrderNames.size(); ++row)
        if (name == kControllerDisplayOrderNames[row])
            return static_cast<int>(row);
    if (!name.empty())
        Log().LogArgs("midi", CLog::kError, "Unknown midi controller name required ", name);
    return 0;
}

int MidiConfigManager::GetControllerLayoutIndex(const std::string& name)
{
    if (name.find("Generic") != std::string::npos)
        return 0;
    if (name.find("Petrel 3") != std::string::npos)
        return 1;
    if (name.find("Clavero") != std::string::npos)
        return 2;
    return 0;
}

void MidiConfigManager::SelectConfigForController(const std::string& controllerName)
{
    const std::string& remembered =
        mControllerDefaultConfigNames[static_cast<size_t>(GetControllerModelIndex(controllerName))];
    if (!remembered.empty())
        SetCurrentMidiConfigName({remembered, false});
    else
        SetCurrentMidiConfigName({kLayoutNames[static_cast<size_t>(GetControllerLayoutIndex(controllerName))], true});
    NotifyConfigChanged();
}

bool MidiConfigManager::IsGenericControllerName(const std::string& name)
{
    return name == "Generic 9 Knobs" || name == "Generic 9 Knobs + 9 Faders" || name == "Generic MIDI Controller";
}

} // namespace Ondrel::JuceOndrelLib
