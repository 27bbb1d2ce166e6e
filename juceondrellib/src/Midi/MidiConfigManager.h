#pragma once

#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiLookupPublisher.h"
#include "Midi/TakeoverState.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The plug-in's named MIDI configurations: the main list (factory and user
// configurations) with the current configuration that MIDI learn edits, and
// the fallback list (one configuration per hardware controller model) with the
// connected controller's fallback configuration, looked up first.
// Everything runs on the message thread except FindAudioAssignment and
// ConvertControllerValue with bank 1, which read a published snapshot.
class MidiConfigManager {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnMidiConfigChanged() = 0;
        virtual void OnLearnTargetChanged(int paramId, bool fallback) = 0;
        virtual void OnAssignmentChanged(unsigned paramId, int controller, int channel, bool fallback, float min,
                                         float max) = 0;
        virtual void OnRangeChanged(int controller, int channel, bool fallback, float min, float max) = 0;
        virtual void OnRelativeChanged(int controller, bool fallback) = 0;
        virtual void OnSpareNotification() = 0;
        virtual void OnFallbackConfigChanged() = 0;
    };

    // A parameter name to its id, -1 when unknown; may be empty.
    using ParamNameResolver = std::function<int32_t(const std::string&)>;
    // Where the configurations are read from and saved to.
    struct FilePaths {
        std::string factoryFile;
        std::string userFile;
        std::string userFallbackFile;
        // Fallback configurations of this instrument in the Shared folder; empty: none.
        std::string sharedInstrumentFile;
    };

    static constexpr int kNbControllerModels = 16;
    static constexpr int kNbLayouts = 3;
    static constexpr int kBankMessageThread = 0;
    static constexpr int kBankAudioThread = 1;
    static const std::array<const char*, kNbControllerModels> kControllerDisplayOrderNames;
    static const std::array<const char*, kNbLayouts> kLayoutNames;
    static const ConfigNameRecord kEmptyConfigRecord;
    static const ConfigNameRecord kGenericConfigRecord;

    MidiConfigManager();
    virtual ~MidiConfigManager();
    MidiConfigManager(const MidiConfigManager&) = delete;
    MidiConfigManager& operator=(const MidiConfigManager&) = delete;

    virtual void DeleteMidiConfig(const ConfigNameRecord& record);
    virtual void StoreConfig(const ConfigNameRecord& record, MidiAssignmentConfig& config, bool fallbackList);
    virtual void MergeEditableAssignments(const ConfigNameRecord& record, MidiAssignmentConfig& config,
                                          bool fallbackList);
    virtual bool ConfigExists(const ConfigNameRecord& record) const;
    virtual const MidiAssignmentConfig& GetConfig(const ConfigNameRecord& record) const;
    virtual std::vector<std::string> GetConfigNames(bool factory) const;
    virtual unsigned GetConfigCount() const;
    // Callers that change the configuration through it call PublishLookup afterwards.
    virtual MidiAssignmentConfig& GetWorkingConfig(bool fallback);
    const MidiAssignmentConfig& GetWorkingConfig(bool fallback) const;
    virtual const std::string& GetCurrentMidiConfigName() const;
    virtual void SetCurrentMidiConfigName(const ConfigNameRecord& record);

    virtual bool SaveMIDIConfigs(const std::string& path, bool isFallback);
    virtual bool SaveAllMIDIConfigs();
    virtual bool SaveMIDIConfigOnFile(MidiAssignmentConfig& config, const std::string& path, bool toFallbackList);
    virtual bool SaveMIDIConfig(MidiAssignmentConfig& config, bool toFactoryFile);
    virtual bool LoadAllMIDIConfigs(bool withFactory);
    virtual bool LoadMIDIConfigs(const std::string& path, bool isFactory);
    virtual std::string GetCurrentMIDIConfigXml() const;
    // False (logged, nothing changed) for a text that is too long, does not
    // parse or holds no configuration.
    virtual bool SetCurrentMIDIConfigFromXml(const std::string& text);
    virtual bool ExportCurrentMIDIConfigOnFile(const std::string& path, const std::string& name);
    virtual bool ImportMIDIConfigFromFile(const std::string& path, std::string& name);

    virtual void SetCurrentFallbackMidiConfigName(const char* name, size_t length);
    void SetCurrentFallbackMidiConfigName(const std::string& name)
    {
        SetCurrentFallbackMidiConfigName(name.data(), name.size());
    }
    virtual std::string GetCurrentFallbackMidiConfigName() const;
    virtual bool LoadFallbackMIDIConfigs(const std::string& path, const ParamNameResolver& resolver, bool isUserFile);
    virtual bool FallbackConfigExists(const char* name, size_t length) const;

    virtual void SetControllerRelative(bool isRelative, int controller, int channel, bool fallback);
    virtual void SetControllerRange(int controller, int channel, bool fallback, float min, float max);
    // Whether the entry exists. No modified flag, no notification.
    virtual bool SetControllerEditable(bool editable, int controller, int channel, bool fallback);
    virtual void SetRPNEditable(bool editable, int number, int channel, bool isNRPN, bool fallback);
    // Whether the entry exists. No modified flag, no notification.
    virtual bool SetControllerNonExclusive(bool nonExclusive, int controller, int channel, bool fallback);
    virtual void SetRPNNonExclusive(bool nonExclusive, int number, int channel, bool isNRPN, bool fallback);
    // Controller 0..129 assigns, -1 removes the parameter's exclusive CC
    // assignments (false when it has none at all). The store ignores flag.
    virtual bool SetMIDICCAssigned(unsigned paramId, int controller, int channel, bool fallback, bool flag);
    virtual void NotifyConfigChanged();
    // Any edit of the assignments, or a configuration loaded from its text (nothing by default).
    virtual void OnAssignmentsChanged() {}
    virtual void NotifyAssignmentChanged(unsigned paramId, int controller, int channel, bool fallback, float min,
                                         float max);

    virtual int GetConfigIndex(const ConfigNameRecord& record, const std::vector<MidiAssignmentConfig>& list) const;
    virtual bool ConfigExistsInList(const ConfigNameRecord& record,
                                    const std::vector<MidiAssignmentConfig>& list) const;
    virtual void StoreConfigInList(const ConfigNameRecord& record, MidiAssignmentConfig& config,
                                   std::vector<MidiAssignmentConfig>& list);
    virtual void MergeEditableAssignmentsInList(const ConfigNameRecord& record, MidiAssignmentConfig& config,
                                                std::vector<MidiAssignmentConfig>& list);
    virtual MidiAssignmentConfig& GetConfigFromList(const ConfigNameRecord& record,
                                                    std::vector<MidiAssignmentConfig>& list);
    // The loader behind the two above: kind 0 configurations, 1 fallback.
    virtual bool LoadMIDIConfigs(const std::string& path, int kind, const ParamNameResolver& resolver,
                                 bool isUserFile);

    // Message thread.
    AssignmentInfo FindAssignment(int controller, int channel, bool useFallback) const;
    // Audio thread: the published snapshot's answer; any controller above 129
    // or channel above 15 is not assigned. Neither allocates nor locks.
    AssignmentInfo FindAudioAssignment(int controller, int channel) const;
    // Audio thread: the parameter the hardware controller's configuration gives an RPN or NRPN
    // number on a channel, -1 for none (as the published snapshot holds it).
    int32_t FindAudioNumberAssignment(bool nrpn, int number, int channel) const;
    // Bank 0 on the message thread, bank 1 on the audio thread only.
    bool ConvertControllerValue(int bank, int controller, int channel, int takeoverMode, float& ioParamValue,
                                float controllerValue);
    std::vector<std::pair<int, int>> CollectParamAssignments(const MidiAssignmentConfig& config, unsigned paramId,
                                                             bool onlyNonExclusive) const;
    void UpdateConfigState(bool fallback);
    void SaveWorkingConfig(bool fallback);
    // -1 (after the internal assertion) for a controller or channel out of range.
    int GetControllerIndex(int controller, int channel) const;
    int GetControllerModelIndex(const std::string& name) const;
    static int GetControllerLayoutIndex(const std::string& name);
    void SelectConfigForController(const std::string& controllerName);
    void SetTakeoverModeForController(int takeoverMode, int controller);
    static bool IsGenericControllerName(const std::string& name);

    // Every pick-up state of both banks back to unknown (the audio bank at its next value).
    void ResetAllTakeoverStates();
    // Hands the audio thread what the message thread changed.
    void PublishLookup();

    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);

    void SetFilePaths(FilePaths paths) { mPaths = std::move(paths); }
    const FilePaths& GetFilePaths() const { return mPaths; }
    const std::string& GetFactoryMidiConfigPath() const { return mPaths.factoryFile; }
    const std::string& GetUserMidiConfigPath() const { return mPaths.userFile; }
    const std::string& GetUserFallbackMidiConfigPath() const { return mPaths.userFallbackFile; }

    void SetConfigsLoaded(bool loaded);
    bool AreConfigsLoaded() const { return mConfigsLoaded; }
    void SetDefaultTakeoverMode(int32_t mode);
    int32_t GetDefaultTakeoverMode() const { return mDefaultTakeoverMode; }
    const std::vector<MidiAssignmentConfig>& GetConfigs() const { return mConfigs; }
    const std::vector<MidiAssignmentConfig>& GetFallbackConfigs() const { return mFallbackConfigs; }
    const TakeoverState& GetTakeoverState(int bank, int index) const { return mTakeoverStates[bank][index]; }

    // Per controller model: the user configuration to use with it; empty: its factory layout.
    std::array<std::string, kNbControllerModels> mControllerDefaultConfigNames;
    ConfigNameRecord mDefaultConfig;

protected:
    template <typename Call>
    void ForEachListener(Call call) const
    {
        const std::vector<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
                call(*listener);
    }
    void ResetTakeoverState(int index);

private:
    bool ReadConfigFile(const std::string& path, int kind, const ParamNameResolver& resolver, bool isUserFile);
    void StoreLoadedConfigs(std::vector<MidiAssignmentConfig>& configs, int kind, bool isUserFile,
                            bool isFactoryFile);

    MidiAssignmentConfig mEmptyConfig;
    std::string mCurrentConfigName;
    std::vector<MidiAssignmentConfig> mConfigs;
    MidiAssignmentConfig mCurrentConfig;
    MidiAssignmentConfig mFallbackConfig;
    std::string mFallbackConfigName;
    std::vector<MidiAssignmentConfig> mFallbackConfigs;
    bool mConfigsLoaded = false;
    int32_t mDefaultTakeoverMode = kTakeoverNone;
    std::array<std::array<TakeoverState, MidiAssignmentConfig::kNbAssignableControllers>, 2> mTakeoverStates{};
    // Bumped per controller index when the audio bank is to forget its state.
    std::array<uint32_t, MidiAssignmentConfig::kNbAssignableControllers> mAudioResetCounters{};
    std::array<uint32_t, MidiAssignmentConfig::kNbAssignableControllers> mAudioSeenResets{};
    MidiLookupPublisher mLookup;
    std::vector<IListener*> mListeners;
    FilePaths mPaths;
};

} // namespace Ondrel::JuceOndrelLib
