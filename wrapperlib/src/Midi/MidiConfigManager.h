#pragma once

#include "Midi/IMidiConfigDimensions.h"
#include "Midi/MidiAssignmentConfig.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// TEMPORARY: the least of the MIDI configuration store that the controller's
// MIDI mapping, MIDI learn, host state and start-up use: the current and the
// hardware controller's configuration in memory, assignment look-ups and
// changes with their listeners, takeover conversion and the current
// configuration as text. Configuration files, the configuration list and
// factory configurations arrive with the MIDI learn subsystem, which replaces
// this class.
class MidiConfigManager : public IMidiConfigDimensions {
public:
    // Told about every change of the configurations, in registration order.
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnMidiConfigsChanged() {}
        virtual void OnParamSelectedForMidiLearn(int32_t /*paramId*/, bool /*flag*/) {}
        virtual void OnMidiAssignmentChanged(int32_t /*paramId*/, int /*controller*/, int /*channel*/, int /*kind*/,
                                             float /*minimum*/, float /*maximum*/) {}
        virtual void OnMidiAssignmentRangeChanged(int /*controller*/, int /*channel*/, int /*kind*/,
                                                  float /*minimum*/, float /*maximum*/) {}
        virtual void OnMidiAssignmentRelativeChanged(int /*controller*/, int /*kind*/) {}
    };

    static constexpr int kCurrentConfig = 0;
    static constexpr int kFallbackConfig = 1;
    static constexpr int kChannelCount = 16;
    static constexpr int kControllerCount = MidiAssignmentConfig::kControllersPerChannel;
    // Takeover modes.
    static constexpr int32_t kTakeoverImmediate = 0;
    static constexpr int32_t kTakeoverPickUp = 1;
    static constexpr int32_t kTakeoverScaled = 2;
    static constexpr int32_t kTakeoverRelativeEncoder = 3;
    static constexpr int32_t kTakeoverImmediateShown = 4;
    static constexpr int32_t kTakeoverGlobal = 5;

    MidiConfigManager() = default;
    ~MidiConfigManager() override = default;
    MidiConfigManager(const MidiConfigManager&) = delete;
    MidiConfigManager& operator=(const MidiConfigManager&) = delete;

    // Kind 0: the current configuration, 1: the hardware controller's. Any
    // other kind reads as 0.
    MidiAssignmentConfig& GetConfig(int kind);
    const MidiAssignmentConfig& GetConfig(int kind) const;
    // The GUI builder refuses a store whose shape differs from what it was made for.
    bool HasConfigDimensions(int channelCount, int controllersPerChannel) const override
    {
        return channelCount == kChannelCount && controllersPerChannel == kControllerCount;
    }

    // The assignment of a pair; with consultControllerConfig the hardware
    // controller's configuration answers first, unless the start-up is done
    // and the current configuration assigns the pair. A takeover mode of 0 is
    // replaced by the global one.
    MidiAssignmentRecord FindAssignment(int controller, int channel, bool consultControllerConfig) const;
    // The (controller, channel) pairs that drive the parameter, in key order;
    // with onlyNonExclusive only the non-exclusive ones.
    std::vector<std::pair<int, int>> CollectParamAssignments(int kind, int32_t paramId,
                                                             bool onlyNonExclusive = false) const;
    std::vector<std::pair<int, int>> CollectCurrentParamAssignments(uint32_t paramId,
                                                                    bool onlyNonExclusive) const override
    {
        return CollectParamAssignments(kCurrentConfig, static_cast<int32_t>(paramId), onlyNonExclusive);
    }
    // Converts a controller value into the parameter's new value (in/out
    // current) by the takeover mode; answers whether the value applies.
    bool ConvertControllerValue(int kind, int controller, int channel, int32_t mode, float& current, float target);

    // Registered once each; removal during a notification is safe.
    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);

    // Controller 0..129 assigns the pair to the parameter over the full range,
    // replacing the pair's former parameter and the parameter's other
    // assignments unless the pair or they are non-exclusive; -1 removes every
    // exclusive assignment of the parameter (false when it had none at all). Each change
    // is reported through NotifyAssignmentChanged. The store itself has no
    // host to notify: notifyHost is for the controller's override.
    virtual bool SetMIDICCAssigned(int32_t paramId, int controller, int channel, int kind, bool notifyHost);
    // The store's own assignment, whoever derives from it.
    bool SetMIDICCAssigned(int32_t paramId, int controller, int channel, int kind)
    {
        return MidiConfigManager::SetMIDICCAssigned(paramId, controller, channel, kind, false);
    }
    // Range in 0..1, stored in steps of 1/127 (halves away from zero);
    // nothing when the pair is not assigned.
    virtual void SetAssignmentRange(int controller, int channel, int kind, float minimum, float maximum);
    // Then every listener's OnMidiAssignmentRelativeChanged; nothing when the pair is not assigned.
    virtual void SetAssignmentRelative(bool relative, int controller, int channel, int kind);
    // Stores the option byte; answers whether the assignment exists. No listener is told.
    virtual bool SetAssignmentFlag(uint8_t value, int controller, int channel, int kind);
    // The non-exclusive flag of an existing assignment; answers whether it exists. No listener is told.
    bool SetControllerNonExclusive(bool nonExclusive, int controller, int channel, int kind);
    // TEMPORARY: without a configuration list only the current configuration
    // can be deleted: its assignments go and its name is emptied. False for
    // another name.
    virtual bool DeleteMidiConfig(const std::string& name);
    virtual void NotifyMidiConfigsChanged();
    virtual void NotifyAssignmentChanged(int32_t paramId, int controller, int channel, uint8_t kind, float minimum,
                                         float maximum);
    void UpdateConfigState(int kind);

    // The current configuration as the text a host state keeps.
    std::string GetCurrentMIDIConfigXml() const;
    // Makes the text's configuration current (modified, not factory) and
    // announces it; false (logged, nothing changed) for a text that is too
    // long, does not parse or holds no configuration. Assignments whose
    // parameter isKnownParam (when given) does not know are dropped.
    bool SetCurrentMIDIConfigFromXml(const std::string& text,
                                     const std::function<bool(int32_t)>& isKnownParam = nullptr);

    // TEMPORARY: the configuration files are not read yet; answers true.
    bool LoadPrefMidiFiles(bool includeOlderLocation);
    // TEMPORARY (the least a part's reload needs of the configuration files): the
    // configurations of a factory or user file join the store's list (an entry of the same
    // name and factory flag is replaced); a user file's default choice becomes current and
    // its per-controller choices are kept. A factory file's configurations get the factory
    // flag, "Default" is read as "Generic" and a name that is no factory layout ends the load
    // (false); a user file's "Empty" is not stored. False, logged, for an unreadable file or
    // one without "rootnode".
    bool LoadMIDIConfigs(const std::string& path, bool isFactory);
    // The configuration chosen for the current hardware controller becomes current: its
    // per-controller choice, else the default choice, else "Generic", else the first stored
    // one; nothing when none is stored.
    void SelectConfigForCurrentController();
    const std::vector<MidiAssignmentConfig>& GetStoredConfigs() const { return mStoredConfigs; }
    // Makes the configuration of that controller the current one.
    void GetConfigIndex(const std::string& controllerName);
    // The hardware controller the configurations are chosen for.
    void SetHardwareControllerName(std::string name) { mHardwareControllerName = std::move(name); }
    const std::string& GetHardwareControllerName() const { return mHardwareControllerName; }
    static bool IsGenericControllerName(const std::string& name);

    void SetStartUpDone(bool done) { mStartUpDone = done; }
    bool IsStartUpDone() const { return mStartUpDone; }
    void SetGlobalTakeoverMode(int32_t mode) { mGlobalTakeoverMode = mode; }
    int32_t GetGlobalTakeoverMode() const { return mGlobalTakeoverMode; }
    const std::string& GetCurrentMidiConfigName() const { return GetConfig(kCurrentConfig).mName; }
    std::string GetCurrentFallbackMidiConfigName() const { return GetConfig(kFallbackConfig).mName; }

protected:
    // Every listener in registration order, on a copy (a listener may leave meanwhile).
    template <typename Call>
    void ForEachListener(Call call) const
    {
        const std::vector<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
                call(*listener);
    }

private:
    // Where the control stood at its last message, for the catching modes.
    struct CatchState {
        float mControl = -1.0f;
    };
    using CatchTable = std::array<CatchState, kChannelCount * kControllerCount>;

    CatchState* FindCatchState(int kind, int controller, int channel);
    void ResetCatchState(int kind, int controller, int channel);
    MidiAssignment* FindStored(int controller, int channel, int kind);

    std::vector<IListener*> mListeners;
    std::array<MidiAssignmentConfig, 2> mConfigs;
    std::vector<MidiAssignmentConfig> mStoredConfigs;
    std::string mDefaultConfigName;
    std::vector<std::pair<std::string, std::string>> mControllerDefaultConfigNames;
    std::array<CatchTable, 2> mCatch{};
    int32_t mGlobalTakeoverMode = kTakeoverImmediate;
    bool mStartUpDone = false;
    std::string mHardwareControllerName;
};

} // namespace Ondrel::JuceOndrelLib
