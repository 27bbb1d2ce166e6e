#pragma once

#include "Mapping/ParamMappingMgr.h"
#include "memory/HugePageResident.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Params/IParamManager.h"
#include "Params/InstanceParamMetadata.h"
#include "GUI/StandaloneHostNotifier.h"
#include "BaseControllerInitFirst.h"
#include "VST3/midi/EncoderTickScaler.h"
#include "VST3/midi/EngineValueFollower.h"
#include "VST3/midi/LatestCalls.h"
#include "OndrelProcessor/content/ReservedParameters.h"
#include "VST3/host/HostComponentHandler.h"
#include "VST3/parameters/HostGestureTable.h"
#include "IBaseController.h"
#include "VST3/host/NksPages.h"
#include "VST3/host/RestingHostBlocks.h"
#include "VST3/parameters/ReservedParamIds.h"
#include "VST3/SdkAdditions/SingleComponentEffect.h"
#include "VST3/state/SlotData.h"
#include "VST3/state/SlotRecord.h"
#include "VST3/state/SlotValueArrays.h"
#include "VST3/editor/EditorProbe.h"
#include "VST3/editor/StandaloneHostLink.h"
#include "Params/ParamListenerTable.h"
#include "VST3/midi/ProgramChangeSides.h"
#include "VST3/parameters/HostValuesDuringLoad.h"
#include "VST3/parameters/ReservedParamSubscriber.h"
#include "Undo/IUndoSystem.h"
#include "Undo/IUndoSystemGetter.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <atomic>
#include <map>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace juce {
class PopupMenu;
}

namespace Ondrel::JuceOndrelLib::Performance {
class PerformanceManagerImpl;
}
namespace Ondrel::JuceOndrelLib {
struct RpnMessage;
class MidiConfigManager;
}
namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
class SmartComponent;
}

namespace Ondrel::JuceOndrelLib {
class PresetBrowserController;
}

namespace Ondrel {
using JuceOndrelLib::PresetBrowserController;
class IPresetManager;
class PresetData;
}

namespace Ondrel::WrapperLib {

class BaseControllerMessageListener;
struct GuiBrowserSettings;
struct HostControllerValue;
class BaseParameter;
struct SlotBindingContext;
class JucedBaseView;
class JucedUIBuilder;
class RemoteController;
class OutputHWManager;
struct StandalonePortSettings;
class JucedViewComp;
class NKSHostNotifier;
class ContentLoader;
struct ControllerHostState;
class ControllerPresetListener;
class IParamListener;
class OutputMidiManager;
class ParamInterface;
class MidiHelperParameters;
struct ParameterDescriptor;
class PlugInsManager;
class PresetManager;
class VersionnedPresetConverter;

// The one object a host creates from the instrument class: processor and edit
// controller in one (a single-component effect). Every host call of an
// instance passes through it.
class BaseController : public BaseControllerInitFirst,
                       public Steinberg::Vst::SingleComponentEffect,
                       public Steinberg::Vst::IMidiMapping,
                       public IBaseController,
                       public JuceOndrelLib::IMidiAssignmentManager,
                       public IParamManager,
                       public JuceOndrelLib::StandaloneHostNotifier,
                       public JuceOndrelLib::IStandaloneHostListener,
                       public nks::INKS1Plugin,
                       public IStandaloneHostLink,
                       public IEditorProbe,
                       public JuceOndrelLib::IUndoSystemGetter,
                       public HugePageResident {
public:
    static constexpr int kSlotCount = 3;
    static constexpr uint32_t kOwnInstrumentId = 5;

    // The factory's create function: a new controller as its IEditController
    // pointer holding the only reference. The context is ignored.
    static Steinberg::FUnknown* CreateInstance(void* context);
    // The factory's creator: as CreateInstance, but an instance whose engine library is unusable
    // (missing, empty, not a library, truncated) is refused (none) with one line on the standard
    // error naming the file and the reason. In a fresh process no contents file has named the
    // library yet: initialize refuses it then, the same way.
    static Steinberg::FUnknown* CreateHostInstance(void* context);
    // Whether the main engine's library, as the contents file read names it, is unusable; if so
    // the line above is written.
    static bool RefusesUnusableEngine();

    BaseController();
    ~BaseController() override;

    //---IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    //---IEditController
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;
    // The parameter objects, then the MIDI CC helpers, which have none (MidiHelperParameters).
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID tag, Steinberg::Vst::TChar* string,
                                                        Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue plainValue) override;

    //---IEditController2
    Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool onlyCheck) override;

    //---IUnitInfo
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 busIndex, Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) override;

    //---IMidiMapping
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;

    //---IAudioProcessor
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

    //---IBaseController
    void LoadDescriptionFiles(const std::string& moduleName) override;

    const std::string& GetParamXML() const { return mParamXML; }
    const std::string& GetActionsXML() const { return mActionsXML; }
    const std::string& GetControllersPrefMidiXML() const { return mControllersPrefMidiXML; }
    const std::string& GetGUIXML() const { return mGUIXML; }
    const std::string& GetAccessibilityStatePath() const { return mAccessibilityStatePath; }
    const std::string& GetHostName() const { return mHostName; }
    const std::string& GetDescriptionVersion() const { return mDescriptionVersion; }
    const std::string& GetWorkingFolder() const { return mWorkingFolder; }
    int32_t GetPanicParamId() const { return mPanicParamId; }
    INksHost* GetNksHost() const { return mNksHostPlain; }
    const ReservedParamIds& GetReservedIds(int table) const { return mReservedIds[static_cast<size_t>(table)]; }
    const ReservedParamSubscriber& GetReservedSubscriber() const { return mReservedSubscriber; }

    // Parameter creation of one slot from its instrument's descriptors (0 empties the slot).
    bool AddParameters(SlotData& slotData, ReservedParamIds& reserved, uint32_t instrumentId);
    // The slot's parameter table set up for an instrument in a slot table (kept when it already holds it).
    bool AddSlotParameters(int table, int slot, uint32_t instrumentId);
    // A preset's value into the parameter of id in the record context, its
    // listeners told with the change kind; refused (false, nothing changed) for
    // a value of the wrong kind or too long for the descriptor.
    bool SetParamValueFromPreset(SlotData& context, const ParameterDescriptor& descriptor, int32_t changeKind,
                                 uint32_t id, ParamValue& value);
    // The converter the preset parameter wrapper runs on each part of a loaded preset.
    VersionnedPresetConverter& GetPresetConverter() const;
    // The lookup context of a slot in a slot table.
    SlotData MakeSlotData(int table, int slot);
    // The parameter object of an id in a slot context; null when there is none.
    ParamInterface* GetParamFromId(SlotData& slotData, uint32_t id);

    // Lookups of the current slot table. GetParamInterface throws std::out_of_range
    // "ParamInterface <id> not found" when the id has no parameter;
    // FindParamInterface answers null instead.
    ParamInterface* GetParamInterface(uint32_t id);
    ParamInterface* FindParamInterface(uint32_t id);
    ParamInterface* GetCommonParamInterface(int index, int part);
    ParamInterface* GetReservedInternalParamInterface(int index, int part);
    ParamInterface* GetReservedVstParamInterface(int index, int part);
    // One 64-bit word: the id in the low 32 bits, bit 32 set when found.
    uint64_t GetCommonParamId(int index, int part) const;
    uint64_t GetReservedVstParamId(int index, int part) const;
    uint64_t GetReservedInternalParamId(int index, int part) const;
    bool HasReservedInternalParam(int index, int part) const;
    bool HasReservedVstParam(int index, int part) const;
    // -1.0 for the id -1, a missing parameter and a data value.
    float GetParamNormalizedValue(uint32_t id);
    // Stores the slot's preference parameters and saves its file.
    bool SaveSlotPreferences(int slot);
    // The slot's preference store; null for a slot out of range.
    Preferences* FindSlotPreferences(int slot);
    // Part 1 or 2: its instrument's parameter file read again; whether it parsed (false for part 0).
    bool ReloadPartParamFile(int part);
    // A named GUI number of the slot's preference file; false for a slot out of range or a name not stored.
    bool GetSlotGuiValue(int slot, const std::string& name, float& value) const;
    // Stores the number and saves the file; a slot out of range is ignored.
    void SetSlotGuiValue(int slot, const std::string& name, float value);
    // A named GUI text of the slot's preference file; false for a slot out of range or a name not stored.
    bool GetSlotGuiString(int slot, const std::string& name, std::string& text) const;
    // Stores the text, saving the file only when asked; a slot out of range is ignored.
    void SetSlotGuiString(int slot, const std::string& name, const std::string& text, bool save);

    // The NKS groups and pages of slot 0's host parameters.
    std::vector<NksGroup> BuildNksPages() const;
    // Root unit, per-channel program units with their lists, NKS units.
    void BuildUnits();
    void ClearUnitsAndProgramLists();
    bool IsInitialised() const { return mIsInitialised; }
    const SlotRecord& GetSlot(int table, int slot) const { return mSlotTables[table][slot]; }
    JuceOndrelLib::Performance::PerformanceManagerImpl* GetPerformanceManager() const;

    // Name -> id resolver of a slot: slot x 1000000 + the id of the name in the
    // slot's instrument, 0xFFFFFFFF when unknown. Resolves afresh on each call;
    // it must not outlive the controller.
    std::function<uint32_t(const std::string&)> GetFunParamNameToId(uint32_t slot) const;

    // The part of path after its last separator (one of the count characters
    // of separators); the whole path when it has none.
    static std::string SourceFileName(const std::string& path, const char* separators, size_t count);

    // The base name of the module that holds this code: its file name without
    // a leading "lib".
    static std::string ModuleName();
    // The module name without its extension ("Orvex V3").
    static std::string ProductName();

    // ---- actions: begin
    // Reads the part's actions file and builds its actions: for part 0 the
    // file found with the description files, for another part the
    // description name + "_actions.xml" after its earlier actions went (its
    // poly limiter and engine cache stay). Errors are logged, then thrown.
    void CreateAndAddAllParamActions(SlotData& slotData, const std::string& descriptionName);
    // The actions declared by the children of node, control elements expanded;
    // includes resolve against folder (the top-level file's).
    virtual void BuildActionsNode(SlotData& slotData, rapidxml::xml_node<char>* node,
                                  JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& folder);
    // A product's own action for a tag the table lacks; none in this product.
    virtual std::unique_ptr<IParamAction> CreateProductAction(SlotData& slotData, rapidxml::xml_node<char>* node,
                                                              JuceOndrelLib::DeclarativeUI::SShared& shared,
                                                              const ParamNameToId& nameToId);
    // After a preset load of part (0: every part): each preset parameter lock
    // writes its values back; true when one of them wrote.
    bool ReapplyPresetLocks(uint32_t part);
    // After the locks of a preset load of part (0: every part): each linked group takes its members' values again.
    void ReapplyLinkedParams(uint32_t part);
    // Slot of id (always written), logged and false when the controller has no such slot.
    bool CheckSlotOfParamId(uint32_t id, uint32_t& slot) const;
    // ---- actions: end
    // ---- samples: begin
    // The sample export rules of an instrument: the own instrument's or a
    // slot's samples manager, else its actions file; false without rules.
    bool GetSampleExportRules(uint32_t instrumentId, SampleExportHelper& rules);
    // A preset's sample files follow it on export and import (the preset
    // manager's hooks); nothing without rules.
    void ExportPresetSamples(PresetData& preset, std::vector<FileToExport>& files, bool inApp);
    void ImportPresetSamples(PresetData& preset, std::vector<FileToImport>& files, bool flag);
    // The preset converted (when asked) and its sample references rewritten
    // for a hardware unit, the files to send listed.
    void PrepareToSendToHardware(PresetData& preset, std::vector<FileToExport>& files, bool convert);
    // After step 2 of a preset load: the part's samples (every part's for part 0) load again.
    void ReloadSamples(uint32_t part);
    // A new source tag for a writer of parameters that is no GUI widget.
    int32_t TakeSourceTag() { return mNextSourceTag++; }
    // ---- samples: end
    // ---- audio: begin
    //---IAudioProcessor and IComponent, audio side
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    // The latency is told to each new handler: some hosts (JUCE's hosting among them) read it only
    // when processing is set up or when told it changed, and compensate nothing until then.
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // Start-up: buses, processor host and the engine of slot 0; false when a step failed.
    virtual bool InitProcessing();
    // Whether slot 0 holds the main engine; if not, one line on the standard error names the
    // library and why it did not load.
    bool HasMainEngine();
    // The parameter whose edit tells a host without setDirty that its session changed (once the
    // parameters exist).
    void SetDirtyMarkParameter();
    // The engine values reported since the last tick into the parameters (processor host's timer).
    void RefreshFromEngineValues();
    // The slot's stream buffers handed to the instrument's stream parameters, and taken back.
    void EngineStreamTransfer(uint32_t instrumentId, uint32_t slot);
    void ResetEngineStreams(uint32_t instrumentId, uint32_t slot);
    // Engine slots and engine swaps.
    bool IsSlotGuiVisible(uint32_t slot) const;
    void SetSlotGuiVisible(uint32_t slot, bool visible);
    bool HasSlotEngine(uint32_t slot) const;
    uint32_t GetSlotEngineId(uint32_t slot) const;
    void SetEngineChangePending(int table, uint32_t slot, bool pending);
    // Some part of either slot table still waits for its newly loaded engine.
    bool IsEngineChangePending() const;
    void RequestEngineSwap(const std::array<uint32_t, kSlotCount>& ids, int table);
    void RequestSlotEngineSwap(uint32_t slot, uint32_t id, int table);
    void ReleaseProcessorSlots();
    void LockProcessorSlot(bool lock, uint32_t slot);
    // Recycles the processors of finished swaps; true while a swap still runs.
    bool CompleteEngineSwaps();
    // Restarts the processor host's exchange timer when it rests.
    void WakeExchange();
    // Whether a block ran since the last call (read and clear).
    bool IsAudioRunning();
    class ControllerAudioPath* GetAudioPath() const { return mAudio.get(); }
    // ---- audio: end
    // ---- preset loading: begin
    // Flags the preset manager writes: a load is being applied (step 2 until its
    // end) and step 1 runs. While loading, host automation is ignored and the
    // engine-message drain is idle.
    // While a preset loads the host's values are kept and applied once the preset's are in (see
    // HostValuesDuringLoad); its end applies those kept after that and tells the host.
    void SetPresetLoadingFlag(bool loading);
    // The kept host values applied (message thread), the newest of each parameter unless a newer one
    // came; with stop, none is kept any more. Answers how many were applied.
    size_t ApplyHostValuesKeptDuringLoad(bool stop);
    bool IsPresetLoadingFlag() const { return mPresetLoading.load(); }
    void SetPresetLoadStep1Flag(bool running) { mPresetLoadStep1.store(running); }
    bool IsPresetLoadStep1Flag() const { return mPresetLoadStep1.load(); }
    // The processor host has an engine in slot 0.
    bool HasProcessor() const;
    // An engine exists and a block ran since the last call (read and clear).
    bool IsProcessorRunning();
    // A part's fade word shared with the audio thread; null without a processor host.
    std::atomic<int32_t>* GetFadeWord(uint32_t part);
    // After a request in a fade word: a resting instance runs its whole path at the next block.
    void WakeRestingAudio();
    // Some part is in an engine transition.
    bool IsPartTransitionActive() const;
    // A part of a slot table set up for an instrument; the engine change is then pending.
    bool ReloadParameters(uint32_t part, uint32_t instrumentId, int table);
    // Worker side of an asynchronous load: the load-target table holds the live parts' instruments.
    void PrepareLoadTargets();
    // Step 2 of an asynchronous load: the preset values written into the load-target
    // records become the live values (changed ones marked); part 0 covers every part.
    void RefreshParamsAfterPresetLoad(uint32_t part);
    // A part's content change after a load: listener registrations made meanwhile join the live table.
    void ApplySlotChange(uint32_t part, bool asynchronous);
    // The host re-reads every parameter value (after what it handed over itself: it may have read back).
    void NotifyHostParamValuesChanged();
    // The host re-reads every parameter value after the plug-in moved values by itself, whatever it
    // read meanwhile (HostComponentHandler::TellOwnValueChanges), with the other restart flags given.
    void NotifyHostOfOwnValueChanges(Steinberg::int32 also = 0);
    // ---- preset loading: end
    // ---- setter: begin
    // Source tags of SetParamValue (any larger tag is one registered GUI widget).
    static constexpr int32_t kSourceHost = 0;
    static constexpr int32_t kSourceStoreOnly = 1;
    static constexpr int32_t kSourceController = 2;
    static constexpr int32_t kSourceEngine = 3;
    static constexpr int32_t kSourceLockedRestore = 4;
    static constexpr int32_t kSourceMidi = 5;
    static constexpr int32_t kSourceDisplayOnly = 6;
    static constexpr int32_t kSourcePropagation = 8;
    static constexpr int32_t kSourceMappingManager = 9;
    static constexpr int32_t kSourceSingleShotEdit = 10;
    static constexpr int32_t kFirstGuiSource = 13;
    // Kinds of the controller's posted messages.
    enum MessageKind : int32_t {
        kMessageSetParam = 0,
        kMessageSetParamIfChanged = 1,
        kMessageApplyHostState = 2,
        kMessageRefreshPendingSlots = 3,
        kMessageSampleRateUnsupported = 4,
        kMessageLoadMonoStereoDefault = 5,
        // A host value stored at once on the host's thread (arg1: its mark, VstParam::StoreHostValue).
        kMessageSetHostParam = 6,
    };

    // Every change of a parameter value passes through here. On the message
    // thread it validates, stores, notifies and forwards; from any other thread
    // it posts the change (value moved) and answers true.
    virtual bool SetParamValue(int32_t sourceTag, uint32_t id, ParamValue& value);
    // As SetParamValue, but an equal value changes nothing (answers true).
    bool SetParamValueIfChanged(int32_t sourceTag, uint32_t id, ParamValue& value);
    // Host gestures on the host parameter that stands for id.
    void BeginEdit(uint32_t id) { BeginEdit(kSourceController, id); }
    void EndEdit(uint32_t id) { EndEdit(kSourceController, id); }
    virtual void BeginEdit(int32_t sourceTag, uint32_t id);
    virtual void EndEdit(int32_t sourceTag, uint32_t id);
    // Runs the job on the message thread: posted from other threads, at once on it.
    void PostMessageToMessageQueue(int32_t kind, int32_t arg1, uint32_t arg2, ParamValue&& value);
    // Hands a value to the engine's queue of the processor host (caughtUpHelper: see
    // ProcessDataManager::PushParamDataToProcessorFromUIThread).
    virtual void SendParamDataToProcessor(uint32_t id, const ParamValue& value, int32_t caughtUpHelper = -1);
    // A posted job or a timer tick; the message listener runs them on the message thread.
    virtual void HandleControllerMessage(int32_t kind, int32_t arg1, uint32_t arg2, ParamValue& value);
    virtual void HandleControllerTimer(int timerId);
    // Other parameters that follow a float change (id, value); none in this instrument.
    virtual void GetLinkedParamChanges(uint8_t slot, uint32_t id, std::vector<std::pair<uint32_t, float>>& changes,
                                       float value);
    // Rows of the host MIDI-controller table the setter asks about.
    static constexpr int kMidiControllerPitchBend = 0;
    static constexpr int kMidiControllerModWheel = 6;
    // Whether id is the controller parameter of the kind or one of its 16 channel parameters.
    bool IsMidiControllerParam(uint32_t id, int kind) const;
    // Whether id is one of the host MIDI-controller parameters of any kind (the processor host asks).
    bool IsHostMidiControllerParam(uint32_t id) const;

    // The hardware MIDI controller: selects the "MIDI Controller" item of that
    // name (a size between spaces ignored, case ignored; none: item 0).
    void SelectDiscreteItemByName(const std::string& name);
    // The browser's mode (0, 1, 2); mode 2 locks the MIDI controller selection.
    void SetBrowsingMode(int32_t mode);
    // Kept in slot 0's preferences and given to the browser.
    void SetMidiControllerName(const std::string& name);
    // The output manager made that controller current: its name for the host state, the
    // browser's hardware side started again with it, and the hardware-controller manager told.
    void OnCurrentControllerChanged(const std::string& name);
    std::string GetCurrentFallbackMidiConfigName();

    // The parameter object of an id in the active slot table; null for none.
    BaseParameter* GetParameter(uint32_t id);
    // The lookup context of a slot in the active slot table.
    SlotData GetSlotRecord(uint32_t slot);
    // Start-up: the values of the slot's preference store become its parameters' values.
    void ApplyPreferenceValues(uint32_t slot);
    // Writes the accessibility state file ("1" or "0") and sets the process-wide flag.
    void WriteStateFlagFile(bool state);
    static bool IsAccessibilityEnabled();
    // The float of a parameter; none for a missing parameter or a data value.
    virtual std::optional<float> GetParamFloatValue(uint32_t id, SlotData& slotData);
    // A relative change from a hardware encoder, in steps of 1/127 (at least one item).
    struct EncoderDelta {
        int steps = 0;
        float fraction = 0.0f;
    };
    void NudgeParamValue(uint32_t id, EncoderDelta delta);
    // Raw encoder ticks as steps for the connected controller model.
    int ScaleEncoderTicks(int ticks);
    // The slot-0 host parameter whose host gesture was opened last and is still open (-1: none).
    uint32_t GetEditedParamId() const { return mHostGestures.MostRecent(); }
    // The id whose host gesture stands for a gesture on id: a single-destination source's
    // destination, a range parameter's destination, a part's direct target; else id itself.
    uint32_t ResolveGestureParamId(uint32_t id) const;
    // A mapping source with exactly one free destination (its host edits go to the destination).
    static bool IsSingleDestinationSource(const ParameterDescriptor& descriptor);
    // Whether a host gesture of the slot-0 host parameter id is open.
    bool IsUnderHostGesture(uint32_t id) const;
    // Ends at the host every gesture still open (the editor closes, the plug-in ends).
    void EndOpenHostGestures();
    // The reaction to specially named parameters after a mapped change (tag 5 or above 10);
    // the base controller has none.
    virtual void HandleSpecialParamChange(int32_t /*sourceTag*/, uint32_t /*id*/, float /*value*/,
                                          bool /*secondVariant*/)
    {
    }
    // The values the processor host and the mapping manager store per slot (any thread).
    SlotValueArrays& GetSlotValues() { return mSlotValues; }
    const SlotValueArrays& GetSlotValues() const { return mSlotValues; }
    // GUI widget bindings: each registration answers a new source tag (13 on).
    virtual uint32_t RegisterController(uint32_t id, IParamListener* listener);
    virtual void UnregisterController(uint32_t id, IParamListener* listener);
    // Moves a registration; the listener keeps its tag.
    virtual void ChangeRegisteredController(IParamListener* listener, uint32_t oldId, uint32_t newId);
    // A controller job (kind 3: argument = source; others: argument and value).
    virtual void PostControllerMessage(int32_t kind, int32_t argument, float value);
    // The host refused the rate: latency change reported to the host.
    void NotifySamplerateUnsupported();

    // Timers of the controller, ticking on the message thread.
    enum ControllerTimer : int {
        kTimerEngineTransitions = 0, // 10 ms
        kTimerPresetLiked = 1,       // 1000 ms
        kTimerEditorFocus = 2,       // 50 ms
        kTimerHardwareLongPress = 3, // 1000 ms
        kTimerAudioPreview = 4,      // 50 ms
    };
    void StartControllerTimer(int timerId, int intervalMs);
    void StopControllerTimer(int timerId);
    bool IsControllerTimerRunning(int timerId) const;

    // Host categories that change the setter's rules.
    static constexpr int32_t kHostCategoryFruityLoops = 3;
    static constexpr int32_t kHostCategoryProTools = 7;
    static constexpr int32_t kHostCategoryReaper = 10;
    int32_t GetHostCategory() const { return mHostCategory; }
    void SetHostCategory(int32_t category) { mHostCategory = category; }
    // ---- setter: end
    // ---- midimap: begin
    //---IEditController: the parameter's own value, 0 for an unknown id.
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID tag) override;
    // What getParamNormalized answers, for the plug-in's own use (the host takes nothing from it).
    Steinberg::Vst::ParamValue CurrentHostValue(Steinberg::Vst::ParamID tag);
    // Some parameter's value differs from what the host holds of it (VstParam::HeldByHost; a listed
    // parameter's advertised default until then): only then does a values-changed restart tell the
    // host anything. The helpers are left out: their values come from the host alone.
    bool HostCopyMayBeStale();
    bool IsProgramChangeParameter(uint32_t tag) const;
    // A program-change parameter's value selects a preset of the current
    // playlist song; false when tag is no program-change parameter or the
    // global input channel does not listen to its channel.
    // side: whether the host called the edit controller or gave the change to the processor.
    bool HandleProgramChange(uint32_t tag, int globalInputChannel, float value,
                             ProgramChangeSides::Side side = ProgramChangeSides::Side::kHost);
    // The target of a complete RPN/NRPN message in the hardware controller's
    // configuration and its value; false when it has none.
    virtual bool HandleRpnNrpn(uint32_t& id, ParamValue& value, const JuceOndrelLib::RpnMessage& message);
    // The host parameter object of id in the current slot table; null for none.
    VstParam* FindVstParameter(uint32_t id);
    struct ParamValueRecord {
        const void* mData = nullptr;
        size_t mSize = 0;
    };
    // The bytes of a data-valued parameter; none for a float or a missing one.
    std::optional<ParamValueRecord> GetParamValueRecord(uint32_t id);

    // MIDI learn: a controller moved while learn mode is on is assigned to the
    // parameter selected for learning.
    void LearnMidiController(int controller, int channel);
    // The parameter a working configuration assigns to the pair, -1 for none.
    uint32_t GetParamForController(int controller, int channel, bool fallback);
    bool IsControllerLearnable(int controller, int channel) const;
    // The configuration store is this object.
    JuceOndrelLib::MidiConfigManager& GetMidiConfigManager() { return *this; }
    ParamMappingMgr& GetParamMappingMgr() { return mParamMappingMgr; }
    OutputMidiManager* GetOutputMidiManager() const { return mOutputMidiManager.get(); }

    //---IParamManager: MIDI learn from the widgets
    const ParameterDescriptor& GetParamDescriptor(uint32_t id) const override;
    void SetLastSelectedParameterId(uint32_t param, bool remove, bool toggleLearn) override;
    void ClearLastSelectedParameterId() override;
    uint32_t MIDICCAssignmentParamChanged() override;

    //---MidiConfigManager: every change is published to the host, the GUI and the hardware
    void DeleteMidiConfig(const JuceOndrelLib::ConfigNameRecord& record) override;
    void SetControllerRelative(bool relative, int controller, int channel, bool fallback) override;
    void SetControllerRange(int controller, int channel, bool fallback, float minimum, float maximum) override;
    bool SetControllerEditable(bool editable, int controller, int channel, bool fallback) override;
    // Assigns (controller -1: removes) and publishes the change to the
    // assignment parameter and, with notifyHost, to the host.
    bool SetMIDICCAssigned(unsigned param, int controller, int channel, bool fallback, bool notifyHost) override;
    void NotifyConfigChanged() override;
    void OnAssignmentsChanged() override;
    void NotifyAssignmentChanged(unsigned param, int controller, int channel, bool fallback, float minimum,
                                 float maximum) override;
    //---IMidiAssignmentManager
    bool IsAftertouchController(int controller) const override { return controller == 128; }
    bool IsPitchBendController(int controller) const override { return controller == 129; }
    bool IsCompatibleLayout(int channelCount, int controllersPerChannel) const override
    {
        return channelCount == 16 && controllersPerChannel == 130;
    }
    bool IsMidiLearnActive() override;
    void SetMidiLearnActive(bool on) override;
    uint32_t GetParamSelectedForMidiLearn() override { return MIDICCAssignmentParamChanged(); }
    void SelectParamForMidiLearn(uint32_t param, bool flag) override;
    uint32_t GetMidiAssignParamId() override;
    uint32_t GetAssignmentChangedParamId() override;
    std::string GetParamName(uint32_t id) override;

    // 0: every MIDI channel drives the instrument, k: MIDI channel k only.
    int32_t GetGlobalInputMidiChannel() const;
    void SetGlobalInputMidiChannel(int32_t channel);
    // The host kind the start-up detected, and the host category it stands for.
    int32_t GetHostKind() const;
    // The host kind as if detected (hosts that run the plug-in under another name, tests).
    void SetHostKind(int32_t kind);
    static int32_t HostCategoryOfKind(int32_t kind);
    // Whether the engine's MIDI output reaches the host's output events.
    bool IsEngineMidiOutputForwarded() const;
    // The MIDI controller the plug-in talks to: the only connected known one;
    // with none, a stored generic choice or "Generic MIDI Controller"; with
    // several, the first (no stored choice) or the definitions' default.
    static std::string ChooseMidiControllerName(const std::vector<std::string>& connected,
                                                const std::string& preference, const std::string& defaultName);
    // The name chosen at start-up (empty without a "MIDI Controller" parameter).
    std::string GetChosenMidiControllerName() const;
    // ---- midimap: end
    // ---- state: begin
    //---IComponent and IEditController: one host state serves both sides.
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    // Applies a record through the preset manager; its reserved entries are
    // taken out of it. False without a preset manager or when the load failed.
    // The host's own state (hostsState) is in place when its call returns: it may read the values back.
    bool setStateFromPresetData(PresetData& record, bool restoreModified, bool hostsState = false);
    // The state message's work: applies the record the last setState parsed, within the host's call
    // (inHostsCall: the host may read the values back when it returns) or later.
    void ApplyStoredHostState(bool inHostsCall);
    // setState's apply: at once where the call may block, posted where it may not.
    void ApplyHostStateBeforeReturning();
    // Runs work on the message thread's behalf before returning: at once on the
    // message thread, or under its lock while the plug-in's own message thread
    // serves the loop. False (nothing run) where blocking could hang a host.
    bool RunAsMessageThreadNow(const std::function<void()>& work);
    // After a host state: the MIDI controller saved in it is selected again.
    void RestoreMidiControllerSelection();
    void ApplySlotPreferencesLocked();
    // Start-up: the controller listens to the reserved parameters that part 0 has.
    void SubscribeToReservedParams();
    // The id of a preference entry's parameter in the slot; none when unknown or not kept there.
    std::optional<uint32_t> PreferenceParamId(uint32_t slot, uint32_t instrumentId, const std::string& name) const;
    // Start-up: the accessibility setting from its state file, or the file from the setting.
    void RestoreAccessibilityState();
    // Throws std::runtime_error when the preset manager has no browser controller.
    PresetBrowserController& RequireBrowserController() const;
    // setStateFromPresetData's work while the state-being-applied flag is set.
    bool ApplyRecordSilently(PresetData& record, bool restoreModified);
    bool IsStateBeingApplied() const;
    // The state the host saves changed in a way no edit of a parameter tells it (the patch, the MIDI
    // assignments, the macros' mappings): its project is marked changed, on its own thread. Nothing
    // while a state is restored or the instance starts up: the host has that state already.
    void MarkHostProjectChanged();
    bool HasReceivedHostState() const;
    // Null before the start-up made it.
    PresetManager* GetPresetManager() const { return mPresetManager.get(); }
    // The controller's listener in the preset manager's set; null before the start-up.
    const ControllerPresetListener* GetPresetListener() const { return mPresetListener.get(); }
    // Set while the start-up makes the first mapping slot current: no change marks the preset modified.
    bool IsInitialMapping() const { return mInitialMapping; }
    // Reads the default preset of a bank ("" at start-up) into the
    // default-preset record; false when none was found or read.
    bool InitDefaultPreset(const std::string& bank);
    const PresetData& GetDefaultPreset() const;
    // Creates the preset browser controller and hands it to the preset manager.
    void CreatePresetBrowserController(const std::string& databasePath, const std::vector<std::string>& names,
                                       bool storeFlag);
    // Binds the engines of the request's part (every part for slot 0) with
    // their voice limits; true without a processor host.
    bool ApplyPolyLimits(const SlotData& request);
    // The poly-limit step: each part's limiter applies its part's instrument
    // (multi when parts 1 and 2 both hold one); a limiter whose configuration
    // fails is logged and stays detached.
    void ApplyVoiceLimits();
    void ApplyVoiceLimit(uint32_t part, int instrumentId, bool multi);
    // What the engine takes for id instead of the parameter's own value: its part's limited voices.
    std::optional<float> GetVoiceLimitedValue(uint32_t id) const;
    // The part limiter's effective (id, value) pairs, for an engine bound afresh.
    std::vector<std::pair<uint32_t, float>> GetVoiceLimitValues(uint32_t part) const;
    // Terminate: every limiter lets go of its parameters.
    void DetachPolyLimiters();
    // Processing initialisation: part 0's engine cache settings become the host's.
    void ApplyEngineCacheSettings(PlugInsManager& manager);
    // Sets the "SlotActive" parameter of part 1 or 2: 1.0 for a non-zero instrument id, else 0.0.
    void SetSlotActive(unsigned part, int32_t active);
    // ---- state: end
    // ---- undo: begin
    // The setter's undo-recording step, before the value is stored.
    void RecordParamChangeForUndo(int32_t sourceTag, uint32_t id, const ParamValue& newValue);
    // Runs after a change was handed to the undo history; nothing in this product.
    virtual void OnParamValueRecorded(int32_t sourceTag, uint32_t id, const ParamValue& newValue);
    // The undo side of BeginEdit and EndEdit: changes under a gesture form one step.
    void BeginUndoGesture(int32_t sourceTag, uint32_t id);
    void EndUndoGesture(int32_t sourceTag, uint32_t id);
    // Empties the undo history (a host state restore).
    void ClearUndoHistory();
    // Off: nothing is recorded; clearWhenOff also empties the history.
    void SetUndoRecording(bool on, bool clearWhenOff);
    bool IsUndoRecording() const;
    // The preset manager brackets a preset load with these: the load is one undo step.
    void BeginPresetLoadCapture(int32_t part);
    void EndPresetLoadCapture();
    // IUndoSystemGetter: the instance's undo history, for the undo-history display and the editors' undo.
    JuceOndrelLib::IUndoSystem& GetUndoSystem() override;
    void AddUndoSystemListener(JuceOndrelLib::IUndoSystem::Listener* listener) override;
    void RemoveUndoSystemListener(JuceOndrelLib::IUndoSystem::Listener* listener) override;

    // Re-sends each parameter's current value of a slot to its listeners (values unchanged).
    void NotifySlotParameters(uint32_t slot, int32_t sourceTag, const std::function<void()>& callback = {});
    // Refreshes the flagged slots (slot 0 or 0xFFFFFFFF: all of them), each followed by the callback.
    void RefreshPendingSlots(uint32_t slot, int32_t sourceTag, const std::function<void()>& callback = {});
    // Flags the slot (slot 0: all three) and refreshes at once.
    virtual void RefreshSlotParameters(uint32_t slot, int32_t sourceTag,
                                       const std::function<void()>& callback = {});
    // Any thread: every slot is refreshed by the next RefreshPendingSlots.
    void FlagAllSlotsForRefresh();
    bool IsSlotRefreshPending(uint32_t slot) const;
    // ---- undo: end
    // ---- lookups: begin
    // Lookup with registration: the listener is told about changes of id from
    // now on (registered once per id). Throws as GetParamInterface.
    ParamInterface* GetParamInterface(uint32_t id, IParamListener* listener);
    // Listening by reserved index: null when the index names no parameter of
    // the part (nothing registered); throws when the id has no parameter.
    ParamInterface* ListenToInternalParam(int index, int part, IParamListener* listener);
    ParamInterface* ListenToCommonParam(int index, int part, IParamListener* listener);
    // False when the index names no parameter of the part.
    bool StopListeningToInternalParam(int index, int part, IParamListener* listener);
    bool StopListeningToCommonParam(int index, int part, IParamListener* listener);

    // 1 while the preset loader's thread prepares a preset in slot table 1.
    int GetCurrentSlotTable() const;
    // As GetParamNormalizedValue, but a data value answers 0.0 (logged); the
    // changed mark is written only when the parameter exists.
    float GetParamFloatValueAndChangedMark(uint32_t id, bool& changed);
    // The bytes of an internal parameter (a float as its 4 bytes), owned by the
    // parameter; size 0 and null when there is none.
    void GetInternalParamData(uint32_t id, int& size, const void*& data);
    // The same, answering the parameter's changed mark.
    bool GetInternalParamDataAndChangedMark(uint32_t id, int& size, const void*& data, bool& changed);

    // Parameter metadata. Ids without parameter object change no object; the
    // mapping and the units are also kept as this instance's own, beside the
    // shared descriptor, and read back with GetParamMapping and GetParamUnit.
    void SetParamDisplayName(uint32_t id, const std::string& name);
    void SetParamDefaultValue(uint32_t id, float value);
    void SetParamMapping(uint32_t id, const MappingTools::PotardMappingVariant& mapping);
    void SetParamUnits(uint32_t id, const std::string& units);
    const MappingTools::PotardMappingVariant& GetParamMapping(uint32_t id) const override;
    std::string GetParamUnit(uint32_t id) const override;

    // Descriptor queries by parameter name of an instrument.
    bool ParamNameExists(const std::string& name, uint32_t instrumentId) const override;
    // Whether the descriptor has flag; a float default is written to defaultValue
    // when it is given. kSavedInPreset answers false under kSavedInPresetOnMacroChange.
    bool TestParamFlagByName(const std::string& name, uint64_t flag, float* defaultValue,
                             uint32_t instrumentId) const;
    bool IsOptimizedSaveParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const override;
    bool IsSavedInStateParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const override;
    bool IsSavedInPresetParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const override;
    bool IsResetOnLoadParam(const std::string& name, uint32_t instrumentId) const override;

    // The host-visible parameter of id in the current slot table.
    bool GetVstParamInfo(uint32_t id, uint8_t& flags, int64_t& itemCount, std::string& name) override;
    // A slot's GUI is being built, parameters are being bound or a state is applied.
    bool IsBusy() const;
    int32_t GetLoadRequestId() const;
    bool IsAaxWrapper() const;
    // Mirrors an MPE parameter of part 0 into the MPE settings; true when a setting changed.
    bool UpdateMpeSetting(uint32_t id);
    bool IsMpeEnabled() const { return mMpeEnabled; }
    int32_t GetMpeGlobalChannel() const { return mMpeGlobalChannel; }
    int32_t GetMpeNoteChannelCount() const { return mMpeNoteChannelCount; }
    int32_t GetMpeSlideController() const { return mMpeSlideController; }
    // Stores one preference parameter of the slot and saves its file.
    bool SaveSlotPreferences(int slot, uint32_t id);
    // ---- lookups: end

    // ---- editor: begin
    class NKSColorUpdaterTimer;
    //---IEditController: the editor (any view name). Null when no view could be made.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;
    void editorAttached(Steinberg::Vst::EditorView* editor) override;
    void editorRemoved(Steinberg::Vst::EditorView* editor) override;
    void editorDestroyed(Steinberg::Vst::EditorView* editor) override;
    // Builds the GUI once (later views reuse it) and makes a new editor view over it.
    JucedBaseView* CreateEditorView();
    // The size of the editor that shows why the GUI could not be built.
    static constexpr int kErrorViewWidth = 600;
    static constexpr int kErrorViewHeight = 360;
    // Slot 0's GUI from the instrument's GUI description, then the light GUIs of slots 1 and 2.
    bool BuildGui(bool checkFileNames);
    bool BuildLightGui(unsigned slot);
    // ---- slot views (BaseControllerSlotViews.cpp): begin
    // A part's own GUI ("<name>_gui.xml") inside the main GUI's "Slot <n> View", its
    // toolbars and settings panel moved into the main GUI's places. False when the
    // view could not be built or a toolbar does not fit its place.
    virtual bool BuildSlotView(unsigned slot, const std::string& name, bool light, bool checkFileNames);
    // The moved parts go back, the main GUI's connections to the view go, the view goes.
    virtual void CloseSlotView(unsigned slot, bool resetGuiVisible);
    // The preset manager's current part changed: its view follows the part's instrument.
    void UpdateSlotView(unsigned part);
    // The name of the instrument a part's view shows (empty: none).
    const std::string& GetSlotViewName(unsigned slot) const;
    // ---- slot views: end
    // ---- slot reload (BaseControllerSlotReload.cpp): begin
    struct ParamFileResult {
        bool ok = false;
        std::string path;
    };
    // Reads the parameter file of an instrument ("<full name>.xml") into the
    // process-wide descriptors; the resources folder is as before on every path.
    ParamFileResult ReloadParamFile(uint32_t instrumentId);
    // A part's previous content goes: preferences saved, the part out of the
    // current preset, its view closed, its actions destroyed.
    void ReleaseSlotContent(unsigned slot);
    // A part's preference folder as its instrument's reload sets it (empty before one).
    const std::string& GetSlotPreferencesFolder(unsigned slot) const;
    // A part's MIDI controller table: 14 rows (the VST 3 controllers in their reserved
    // order), cell 0 for every channel, cells 1-16 for one channel each.
    struct MidiControllerCell {
        int32_t id = 0;
        bool valid = false;
    };
    static constexpr int kMidiControllerCells = 17;
    static constexpr int kMidiControllerRows = 14;
    using MidiControllerTable = std::array<std::array<MidiControllerCell, kMidiControllerCells>, kMidiControllerRows>;
    // Read by the slot's owner thread only (tests, the reload itself); the host's
    // mapping queries read the tables under their lock.
    const MidiControllerTable& GetSlotMidiControllerTable(unsigned slot) const;
    // ---- slot reload: end
    // The editor's rebuild; 0 without an editor.
    int RebuildGui();
    // The editor view's rebuild steps around the build; the build's result.
    bool RebuildGuiForView(JucedBaseView& view);
    // The editor reports whether its window is visible ("GUI Visible", source 2).
    void SetGuiVisible(bool visible);
    bool SetMonoIo(bool monoIn, bool monoOut);
    // This product is an instrument, never an effect.
    bool IsEffectPlugin() const;
    // A new GUI host component (the previous one deleted) and a slot's UI builder over a root.
    JucedViewComp* CreateViewComponent();
    // The slot's builder (the previous one destroyed); throws std::bad_cast when the
    // preset manager is not the plug-in's own. MakeUIBuilder hands the new one over instead.
    JucedUIBuilder* CreateUIBuilder(int slot, JuceOndrelLib::DeclarativeUI::SmartComponent* root);
    std::unique_ptr<JucedUIBuilder, UIBuilderDeleter> MakeUIBuilder(int slot,
                                                                   JuceOndrelLib::DeclarativeUI::SmartComponent* root);
    JucedViewComp* GetViewComponent() const;
    JucedBaseView* GetEditorView() const;
    // Throws std::runtime_error "No UI builder available for this slot idx: <slot>" when the slot has none.
    JucedUIBuilder* GetUIBuilder(int slot) const;
    // The slot's builder, null when it has none.
    JucedUIBuilder* FindUIBuilder(int slot) const;
    // The preset manager the UI builders are made with (a product or a test may hand another).
    virtual IPresetManager* GetBuilderPresetManager() const;
    // The controller option the preset manager asks about; this plug-in has it off.
    virtual bool IsControllerOptionSet() const { return false; }
    // Work that needs the GUI, run in order at the next createView (message thread).
    void PostGuiTask(std::function<void(BaseController&)> task);
    size_t PendingGuiTaskCount() const;
    // The browser's missing-file popup, shown at the next createView; whatIsMissing names the file
    // and what the user can do.
    void DisplayMissingFilePopup(const std::string& whatIsMissing = {});
    // ---- editor hooks (BaseControllerEditorHooks.cpp): begin
    // Writes the names of the slot instrument's parameters; an empty path writes
    // "<full name>_ParamNames.xml" on the desktop. False for a slot above 2.
    bool WriteParamNamesFile(const std::string& path, int slot);
    // "MIDI Controller" back to its first item (source 2) when it is declared.
    void ResetInternalParam7();
    bool AnyMacroHasDestination();
    bool AnyMacroHasSpecialDestination();
    void GenerateMacro(int index);
    // The default macros of a part (macro index + 1 alone when single); the mapping manager's answer.
    bool GenerateMacro(int part, std::size_t index, bool single);
    // The mapping manager reloads slot's mappings (tag 2, no defaults); with a macro index
    // only that macro's defaults, in that slot.
    void ReloadCurrentMapping(unsigned slot, std::optional<uint64_t> macroIndex = std::nullopt);
    // The preset being edited with its live values; a default record without a preset manager.
    PresetData GetEditedPresetData();
    // The preset manager's notifications: the hardware controller's modified mark, screen and like LED follow.
    void OnCurrentPresetChanged();
    void OnCurrentPartChanged();
    // The hardware controllers' output manager (null before the start-up).
    OutputHWManager* GetOutputHWManager() const { return mOutputHWManager.get(); }
    // The editor's message panel shows the text, an empty text clears it; nothing without a GUI
    // that has one.
    void ShowEditorMessagePanel(const std::string& text);
    // ---- editor hooks: end
    // ---- hardware port (BaseControllerHardwarePort.cpp): begin
    // Selects the named hardware controller for MIDI output; a single-instance controller
    // whose port could not be opened gets the port popup (now with a GUI, else at the next createView).
    void TryOpenMidiPort(const std::string& controllerName);
    // The popup telling that the current port could not be opened, with Cancel and Retry.
    void ShowPortFailurePopup(const std::string& controllerName);
    // What the delayed release of the hardware controller runs: the current output port unlocked.
    void ReleaseMidiControllerPort();
    // The port lock asked again: the lock mode is 2 ("MIDI Controller Lock" on) when the current
    // port takes it, else 0.
    void UpdateControllerLock();
    // UpdateControllerLock, only when the current port can speak.
    void RelockIfPortCanSpeak();
    // Work run later on the message thread only while this controller still exists.
    std::function<void()> WhileAlive(std::function<void(BaseController&)> work) const;
    // The resting value of the hardware's relative knobs (64 of 127).
    static constexpr float kEncoderRest = 64.0f / 127.0f;
    // A hardware control movement as an encoder step (-1, 0, +1, or the fine encoder's steps).
    int ComputeEncoderStep(uint32_t id, float value);
    // A hardware button's value, turned into a toggle for the "Wrenlet" in Bitwig Studio.
    static float ApplyButtonToggle(const OutputMidiManager& manager, uint32_t id, float value);
    // The remote console of the standalone application ("Orvex V3.control").
    virtual std::unique_ptr<RemoteController> CreateRemoteController();
    // ---- hardware port: end
    // ---- hardware part commands and NKS layout (BaseControllerPartCommands.cpp, BaseControllerNksDump.cpp): begin
    // The port release above, 50 ms later on the message thread (nothing once the controller is gone).
    void ReleaseMidiControllerLater();
    // A screen-reader announcement (medium priority) while accessibility is on; the texts are kept for tests.
    void AnnounceForAccessibility(const std::string& text);
    const std::vector<std::string>& GetAccessibilityAnnouncements() const;
    // Set by the hardware part commands.
    bool IsChangedFromHardware() const;
    // A part's (1 or 2) transposition ("Slot<n>_Transpose", or "Slot<n>_TransposeOctave") stepped by delta.
    void StepPartTranspose(int part, int delta, bool transpose);
    // A part's (1 or 2) "Slot<n>_MidiChannel" moved by steps items, kept within its items.
    void StepPartMidiChannel(int part, int steps);
    // The key-range bound the hardware manager's field selects (part 1 low, high, part 2 low,
    // high) moved by steps items; nothing without the manager.
    void StepPartKeyRange(int steps);
    // The part button: the next of parts 0, 1, 2 becomes the edited one ("MapControllerTab").
    void SelectNextPart();
    // A mapping slot's transfer switch ("SlotTransfer<slot>_<name>") flipped once per key.
    struct SlotTransferRequest {
        std::string slotName;
        int slot = 0;
        std::string key;
        float value = 0.0f; // out: the value written
        bool done = false;  // out: set when it was written
    };
    void ToggleSlotTransferParam(SlotTransferRequest& request);
    // The keys handled so far are forgotten: each may flip its switch again.
    void ClearSlotTransferKeys();
    // Hardware preset browsing: the browser's selection moved by step (and the fraction of a step an
    // encoder gives) and announced (0: the browser's start-up is completed, nothing else). Throws std::runtime_error without a browser controller.
    void BrowsePresetFromHardware(int step, float fraction = 0.0f);
    // The hardware's validate button: a press starts the long-press timer (1); a release loads the
    // selection and announces it, unless the long press acted meanwhile.
    void ValidatePresetFromHardware(bool pressed);
    // Hardware filter browsing: the browser's filter cursor moved by step (with wrapping when asked)
    // and its description sent to the hardware; a zero step does nothing.
    void BrowseFilterFromHardware(int step, bool wrap);
    // The filter validate button: a press starts timer 1; a release validates the filter under the
    // browser's cursor, announces the result and sends it to the hardware.
    void ValidateBrowserFilterFromHardware(bool pressed);
    // The browser's current browsing state announced and sent to the hardware (nothing when it has no text).
    void ShowBrowserSelection();
    // The hardware starts filter browsing: the editor's preset browser page and its filter panel
    // open when they are not shown (nothing without an editor). Throws std::runtime_error
    // without a browser controller; nothing without a preset manager.
    void OpenPresetBrowserFilters();
    // The hardware's shift button and the previous and next preset buttons, as last written.
    bool IsHardwareShiftHeld() const;
    bool IsHardwarePresetStepPressed(bool next) const;
    // Set by the long press of the validate button (timer 1), cleared by the release.
    bool IsLikePending() const;
    // Likes or unlikes the preset highlighted in the preset browser controller (the
    // validate button's long press passes true: its release then validates nothing).
    // Throws std::runtime_error without a browser controller; nothing without a preset manager.
    void SetCurrentPresetLiked(bool fromLongPress);
    // The hardware manager shows the browser's state again (nothing without a browser controller).
    void SyncHardwareWithBrowser();
    void MarkLikePending();
    struct PerformanceParameter {
        uint32_t id = 0;
        std::string name;
    };
    // What the "Petrel 3" configuration puts on the controllers 74, 71, 76, 77, 93, 18, 19, 16 (at most 8).
    std::vector<PerformanceParameter> GetPerformanceParameters() const;
    // Writes "<instrument>_NKS2.txt" on the desktop and shows the layout as a popup menu.
    virtual void DumpNksParameters();
    // The dump's text and menu: the performance knobs, then each group's sections. Menu item ids count on
    // across the submenus; a group of one section lists its parameters in the group's own submenu.
    static void WriteNksDump(std::ostream& file, juce::PopupMenu& menu,
                             const std::vector<PerformanceParameter>& performance,
                             const std::vector<NksGroup>& groups);
    // The NKS description (performance, groups, special displays) packed into the stream: 0, or 1 on failure.
    virtual Steinberg::tresult WriteNksMetadata(Steinberg::IBStream* stream);
    // name without prefix and the blanks after it, unless that leaves nothing or starts with a digit.
    static std::string StripNamePrefix(const std::string& name, const std::string& prefix);
    // ---- hardware part commands and NKS layout: end
    // The 500 ms colour refresh of NKS hosts (null when none was started).
    NKSColorUpdaterTimer* GetNksColourTimer() const;
    // The light-guide colours of the keys sent to an NKS host after a change of
    // paramId, or all of them for -1 (BaseControllerKeyColours.cpp); the calls are counted.
    void UpdateKeyColours(int paramId);
    int GetKeyColourUpdateCount() const;
    // The channel to an NKS host (key states, colours, the host's vendor queries).
    NKSHostNotifier& GetNksNotifier() const;
    void SetNksViewSizeChanged();
    bool TakeNksViewSizeChanged();
    // ---- reserved-parameter reactions (BaseControllerReservedParams.cpp): begin
    // The controller's listener on its reserved parameters of part 0: MIDI learn, channel,
    // GUI options, restarts and hardware controls. Message thread.
    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source);
    // Whether a hardware control's change with this source is to be ignored; throws
    // std::runtime_error when a preset manager has no browser controller.
    bool IsHardwareEventIgnored(uint32_t source);
    bool IsMidiLearnModeOn() const { return mMidiLearnMode.load(); }
    int32_t GetMidiChannelIndex() const { return mGlobalMidiChannelIndex; }
    bool IsMultiCoreOn() const { return mMultiCore.load(); }
    // ---- reserved-parameter reactions: end
    // Timer 2's tick: true while the GUI host component still has to take the keyboard focus.
    bool GiveKeyboardFocusToGui();
    // The popup asking for a supported sample rate (through the deferred GUI calls).
    void ShowSampleRateUnsupportedPopup();
    // Its "Ok": in the standalone application with an editor open, the application gets the
    // supported range and the request to open its audio settings. Always true (the popup closes).
    bool OnUnsupportedSampleRateOk();
    // "Orvex V3" with its version, for file names.
    std::string GetFullProductNameWithVersion() const;
    // The instrument version this build carries: "major.minor.patch.build".
    static std::string InstrumentVersion();
    // The standalone application: its listener gets the pending notifications,
    // then the MIDI port settings and the engine's sample-rate range.
    void SetListener(JuceOndrelLib::IStandaloneNotificationListener* listener) override;
    void OnStandaloneMessage(int32_t type, const void* data) override;
    // Notifications 17 and 18: the engine's sample-rate range in whole hertz.
    void SendSampleRateRange();
    StandalonePortSettings& GetStandalonePortSettings();
    const RemoteController* GetRemoteConsole() const;
    RemoteController* GetRemoteConsole();
    // The standalone application as another process reaches it (IStandaloneHostLink).
    Steinberg::tresult PLUGIN_API setStandaloneListener(JuceOndrelLib::IStandaloneNotificationListener* listener) override;
    Steinberg::tresult PLUGIN_API sendStandaloneMessage(Steinberg::int32 type, const void* data) override;
    // A named component of the open editor as a test host reads it back (IEditorProbe).
    Steinberg::tresult PLUGIN_API describeComponent(const char* name, char* text, Steinberg::int32 capacity) override;
    // The folder under which the maker's per-instrument folders ("Ondrel/<name>") lie.
    virtual std::string GetProgramDataFolder() const;
    // A plain value of id as its normalised value (the host parameter's conversion, else its range).
    float PlainToNormalised(uint32_t id, float plain);
    // ---- editor: end

    // An NKS host's vendor query, answered by the NKS host notifier: 1 when handled.
    Steinberg::int32 PLUGIN_API vendorSpecific(Steinberg::int32 code, Steinberg::int64 value, void* pointer,
                                               float option) override;

    OBJ_METHODS(BaseController, SingleComponentEffect)
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(SingleComponentEffect)

private:
    // The first member: a block at rest reads this line alone of the instance (RestingHostBlocks).
    RestingHostBlocks mRest;

protected:
    // The editor view while the host shows one (not owned).
    Steinberg::IPlugView* mPlugView = nullptr;

private:
    struct PerformanceRecorderDeleter {
        void operator()(JuceOndrelLib::Performance::PerformanceManagerImpl* recorder) const;
    };
    // Lets the boot measurement posted to the message thread find out whether
    // its controller still exists.
    struct BootMeasurementGuard;

    // The slot table a lookup from the calling thread sees.
    int LookupSlotTable() const;
    // The start-up after the repeated-call check; kResultFalse on a failed step.
    Steinberg::tresult RunStartUp(Steinberg::FUnknown* context);
    void AttachNksHost(Steinberg::FUnknown* context);
    void PrepareWorkingFolder();
    Steinberg::tresult LoadParameterDescription();
    // Everything of the start-up taken down in the shut-down's order; throws
    // from a failing step after the host-facing part is down.
    void TearDown();
    void ReleaseEngines();
    void ReleaseSlots();
    // The host-facing base and the live-instance entry: what must go in any case.
    void TearDownHostFacing();
    void LeaveLiveInstances();
    void ReleaseNksHost();
    uint64_t ReadReservedId(int which, int index, int part) const;
    void PostBootMeasurement();
    // Arena chunks that filled up become huge pages on the message thread, after the host's call.
    static void CollapseFilledArenaChunksLater();
    // GetSampleExportRules, with the samples manager that gave the rules (null for a file's).
    bool FindSampleExportRules(uint32_t instrumentId, SampleExportHelper& rules, SamplesManager*& provider);
    void BuildIncludedActions(SlotData& slotData, const rapidxml::xml_node<char>& include,
                              JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& folder);
    // Into the record of the part the limiter names; a part that has one keeps it.
    void KeepPolyLimiter(std::unique_ptr<PolyLimiter> limiter);
    // The actions files being read, outermost first (an include of one of them is refused).
    std::vector<std::string> mOpenActionFiles;
    // Start-up: product, version, host and controller of this session, merged
    // into the preset manager's session statistics (nothing without a manager).
    void RecordSessionStatistics();
    void ReadHostName(Steinberg::FUnknown* context);

    std::atomic<bool> mPresetLoading{false};
    HostValuesDuringLoad mHostValuesDuringLoad;
    std::atomic<bool> mPresetLoadStep1{false};
    // The engine of one part bound to its parameters (preset lists or state lists).
    bool BindSlotEngine(uint32_t part, bool usePresetLists);
    // The binding context of a part of the live table, its host parameters gathered into visible
    // (which must outlive the context); none when the part's instrument has no descriptors.
    std::optional<SlotBindingContext> MakeBindingContext(uint32_t part, std::vector<BaseParameter*>& visible);
    // Data of the parameters-modifier side. Read on the host's threads too.
    std::atomic<bool> mIsInitialised{false};
    std::atomic<bool> mTerminating{false};

    std::unique_ptr<JuceOndrelLib::Performance::PerformanceManagerImpl, PerformanceRecorderDeleter> mPerformance;
    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersPrefMidiXML;
    std::string mGUIXML;
    std::string mAccessibilityStatePath;
    // Two slot tables of three: the live slots and the preset loader's view.
    std::array<std::array<SlotRecord, kSlotCount>, 2> mSlotTables;
    std::string mHostName;
    uint32_t mOwnInstrumentId = 0;
    // Set from the first start-up step until the shut-down is done: the
    // destructor then still has something to take down.
    bool mStartUpBegun = false;
    // Made by the factory for a host: initialize refuses it without its main engine (an instance
    // made otherwise, such as a test's, runs on without one).
    bool mForHost = false;
    ParamListenerTable mListenerRegistry;
    // After the registry: it leaves the registry while the registry still exists.
    ReservedParamSubscriber mReservedSubscriber;
    std::unique_ptr<OutputMidiManager> mOutputMidiManager;
    std::unique_ptr<OutputHWManager> mOutputHWManager;
    ParamMappingMgr mParamMappingMgr;
    std::unique_ptr<ContentLoader> mContentLoader;
    std::vector<std::string> mControllerNames;
    std::array<ReservedParamIds, 2> mReservedIds;
    // Host parameter list of slot table 1 (the preset loader's); table 0 uses the host's container.
    Steinberg::Vst::ParameterContainer mPreparedVstParameters;
    // The host's NKS interface (a reference held) and its plain copy for the editor.
    INksHost* mNksHost = nullptr;
    INksHost* mNksHostPlain = nullptr;
    std::string mWorkingFolder;
    std::string mDescriptionVersion;
    int32_t mPanicParamId = -1;
    std::shared_ptr<BootMeasurementGuard> mBootGuard;

    // ---- audio (private): begin
    friend class ControllerEngineLink;
    struct AudioPathDeleter {
        void operator()(class ControllerAudioPath* audio) const;
    };
    struct EngineLinkDeleter {
        void operator()(class ControllerEngineLink* link) const;
    };
    bool LoadEngineOfSlot0();
    void AddEngineBuses();
    bool ProcessEngine(Steinberg::Vst::ProcessData& data);
    // One block of at most the mixer's length: rendered, or silenced.
    // The id of a reserved parameter of part 0 by table and index; ParamIds::kInvalid when not declared.
    uint32_t ReservedIdOf(int table, int index) const;
    void ReactToReservedParam(uint32_t id, const ParamValue& value, uint32_t source);
    bool ApplyReservedRule(uint32_t id, const ParamValue& value, uint32_t source);
    bool ApplyReservedTailRule(uint32_t id, const ParamValue& value, uint32_t source);
    // The rows of the hardware's browse, filter, shift and preset-step controls.
    bool ApplyHardwareBrowsingRule(uint32_t id, const ParamValue& value, uint32_t source);
    // The rows of the hardware's filter panel buttons (multi filter, snapshots, active filters).
    bool ApplyHardwareFilterRule(uint32_t id, const ParamValue& value, uint32_t source);
    // The rows of the controller choice, part, display, save and back controls.
    bool ApplyHardwareControlRule(uint32_t id, const ParamValue& value, uint32_t source);
    // "MIDI Controller": the chosen controller's port, name, notifications and browser switches.
    void ApplyMidiControllerChoice(uint32_t id, float value, uint32_t source);
    // "MidiControllerName", kept in the host state, cut to what its parameter holds.
    void RecordMidiControllerName(const std::string& name, uint32_t source);
    // The octave and transpose buttons: the parts the hardware selects are stepped.
    void StepSelectedParts(const char* event, int delta, bool transpose);
    // "MapControllerTab": the part button's press, long press and release.
    void ApplyPartButton(float value);
    // With a controller whose shift swaps preset and filter browsing, the browse and validate
    // rows are read as their counterparts while the shift is (not) held.
    uint32_t RemapShiftedBrowsing(uint32_t id);
    // A slot parameter moved by steps items within its items (source 2); the new index.
    int StepSlotParamItems(uint32_t id, int steps);
    // A hardware button's value (toggled where the controller asks for it).
    float HardwareButtonValue(uint32_t id, float value) const;
    // A usage event of the hardware controls ("HW"); nothing without a preset manager.
    void RecordHardwareUsage(const char* event);
    void RecordHardwareUsage(const char* event, const std::string& content);
    void RecordHardwareUsage(const char* event, int content);
    // "GUI Size": the resolution of the item, and the open editor resized to it.
    void ApplyGuiSize(int index);
    void SendKeyStateToNksHost(int note, float value, uint32_t source);
    std::atomic<bool> mMidiLearnMode{false};
    int32_t mGlobalMidiChannelIndex = 0;
    bool mLatencyUpdated = false;
    void AdvertiseStartUpValuesAsDefaults();
    // The latency the host last read or was told of: a host that has not asked shows none (JUCE's
    // hosting does until it is told or activates the plug-in).
    std::atomic<uint32_t> mLatencyHostKnows{0};
    // The latency as the engine reports it now.
    Steinberg::uint32 CurrentLatency();
    // A latency-changed restart when the latency differs from the one the host knows.
    void AnnounceLatencyChange();
    // What the controller's code calls the component handler: the host's, told in the plug-in's turn.
    const std::shared_ptr<HostComponentHandler> mHostHandler = std::make_shared<HostComponentHandler>();
    // Whether a host handler is set, as the plug-in's own threads may ask: the SDK's handler member is
    // the host's to write (setComponentHandler, terminate) while the message thread reads.
    bool HostAttached() const { return mHostHandler->HasHost(); }
    // True when the block's first output bus is known to hold +0 throughout.
    bool RenderBlock(Steinberg::Vst::ProcessData& data);
    // After a block that ran: whether the next may be answered at rest (RestingHostBlocks).
    void ArmRest(const Steinberg::Vst::ProcessData& data, bool silent);
    // Passes the blocks answered at rest down to the engine, before the block about to run.
    void PassRestedBlocks();
    // Asks for the lines a block reads (no effect on results).
    void PrefetchBlock() const;
    void RunTransitionStep();
    void RunFadeStep(int32_t frames);
    void ApplyNoteActivity();
    void StopProcessorHost();

    std::unique_ptr<class ControllerAudioPath, AudioPathDeleter> mAudio;
    std::unique_ptr<class ControllerEngineLink, EngineLinkDeleter> mEngineLink;
    SlotValueArrays mSlotValues;
    std::atomic<bool> mMultiCore{false};
    std::array<std::atomic<uint8_t>, kSlotCount> mSlotGuiVisible{};
    // Engine-change pending flags of the two slot tables, set when a slot is prepared for another instrument.
    std::array<std::array<bool, kSlotCount>, 2> mEngineChangePending{};
    // ---- audio (private): end
    // ---- setter (private): begin
    struct MessageListenerDeleter {
        void operator()(BaseControllerMessageListener* listener) const;
    };
    friend class BaseControllerMessageListener;
    // The setter's core, message thread only.
    bool ApplyParamValue(int32_t sourceTag, uint32_t id, ParamValue& value, ParamInterface* parameter, uint32_t slot);
    // Whether the caller must post instead of acting (another thread than the message thread).
    static bool IsOffMessageThread();
    // Off the message thread, while the plug-in's own thread runs the loop: returns once
    // every job posted before the call has run (false when it timed out or could not wait).
    static bool WaitForPostedMessages(int timeoutMilliseconds);
    // Runs work on the message thread and waits for it, from a worker thread, whoever serves
    // the loop (the private thread or the host's). The wait gives up, the work then never
    // running, once the controller's shut-down has begun (the host's thread may be waiting for
    // the worker). False when the work did not run; its exception reaches the caller.
    bool RunOnMessageThreadAndWait(std::function<void()> work);
    // A listener's registration for id removed when it has one (the caller names itself).
    void RemoveRegistration(uint32_t id, IParamListener* listener, const char* idName, int line,
                            const char* function);
    void LoadMonoStereoDefaultPreset(const ParamValue& value);
    void CreateMessageListener();
    // Later messages and ticks are dropped (the shut-down has begun).
    void DetachMessageListener();

    // Off the message thread posts the call (answer true) and returns false; on it, false
    // (answer false) for an id without slot, true with the slot to go on with.
    bool EnterSetter(int32_t kind, int32_t sourceTag, uint32_t id, ParamValue& value, uint32_t& slot, bool& answer);
    // The descriptor of any id: its slot's instrument's, or the default record.
    const ParameterDescriptor& DescriptorOfId(uint32_t id) const;
    ParamInterface* FindParamForSetter(uint32_t id, uint32_t slot);
    // The descriptor of id in its slot's instrument; a default record for ids without one.
    const ParameterDescriptor& SetterDescriptorOf(uint32_t id, uint32_t slot) const;
    // Kind and size of a value against its descriptor (logged when refused).
    bool ValidateParamValue(const ParamValue& value, const ParameterDescriptor& descriptor) const;
    bool ShouldForward(int32_t sourceTag, uint32_t id, const ParameterDescriptor& descriptor) const;
    // Step 8 of the setter: the current preset is marked modified by a user's change.
    void MarkPresetModifiedByChange(int32_t sourceTag, const ParamInterface& parameter, const ParamValue& value,
                                    const ParameterDescriptor& descriptor, uint32_t slot);
    // A user's change of a value the host's state holds and no host parameter shows (a cable, a data
    // value): the host hears that its project changed (MarkHostProjectChanged).
    void TellHostOfUnseenChange(int32_t sourceTag, uint32_t id, const ParamInterface& parameter,
                                const ParamValue& value, const ParameterDescriptor& descriptor);
    void ApplyLinkedParamChanges(int32_t sourceTag, uint32_t id, uint32_t slot, float value);
    // The mapping manager's reactions to a change of a parameter with mapping roles.
    void ApplyMappingHooks(int32_t sourceTag, uint32_t id, const ParameterDescriptor& descriptor,
                           const ParamValue& value);
    // A GUI change of the MIDI channel switches off what sounds.
    void ApplyMidiChannelChange(uint32_t id);
    // The stored value to the host (slot-0 host parameters) or to the engine.
    void ForwardParamValue(int32_t sourceTag, uint32_t id, ParamInterface& parameter,
                           const ParameterDescriptor& descriptor, uint32_t slot);

    std::unique_ptr<BaseControllerMessageListener, MessageListenerDeleter> mMessageListener;
    // The host parameter the host automates right now (-1: none).
    uint32_t mParamIdAutomation = 0xFFFFFFFFu;
    int32_t mHostCategory = 0;
    int32_t mNextSourceTag = kFirstGuiSource;
    std::vector<std::pair<uint32_t, float>> mLinkedChanges;
    EncoderTickScaler mEncoderTicks;
    void EndHostGesture(uint32_t host);
    HostGestureTable mHostGestures;
    // ---- setter (private): end
    // ---- midimap (private): begin
    struct ControllerMidiState;
    struct MidiStateDeleter {
        void operator()(ControllerMidiState* state) const;
    };
    // Created on first use: hosts ask for MIDI mappings before the start-up too.
    ControllerMidiState& MidiState();
    const ControllerMidiState* MidiStateIfAny() const;
    // A value the audio path applied, handed back by the host on its own thread: told it as an edit.
    void TellHostOfAudioMove(uint32_t tag, double value);
    // setParamNormalized's work, inside the host's call.
    Steinberg::tresult SetHostValue(Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value);
    // setParamNormalized's two paths: a MIDI CC helper, any other parameter.
    // feedsNumbers: the RPN controllers go to the controller's own RPN collector (values the host
    // gives the edit controller alone).
    Steinberg::tresult HandleHelperValue(uint32_t tag, double value, uint32_t firstHelper, bool feedsNumbers = true);
    // The value a host reads back for a MIDI CC helper (an atomic store: any thread).
    void StoreHelperValue(uint32_t tag, double value);
    // A value the processor passed: a newer one the host handed the edit controller stays.
    void StoreProcessorHelperValue(uint32_t tag, double value);
    // A host value handed over while a preset loads: kept (the host reads it back), false when no load runs.
    bool KeepHostValueDuringLoad(uint32_t tag, double value);
    Steinberg::tresult HandleAssignedController(uint32_t tag, double value, int controller, int channel);
    // Each open editor's parameter tooltip hidden and its parameter message cleared at once.
    void HideEditorParameterTexts();
    Steinberg::tresult HandleHostValue(uint32_t tag, double value, uint32_t firstHelper);
    // A value of tag's the processor told the host, handed back (or, reported, taken from the block's
    // report in the host's turn): true when it was one (the host then hears the newest told value as
    // an edit).
    bool TakeToldValueBack(uint32_t tag, float value, bool reported = false);
    // The host parameter object of a host value's tag (slot 0 from the host's container).
    VstParam* HostValueParameter(uint32_t tag);
    // A posted host value runs the setter unless a newer value has replaced it meanwhile.
    void ApplyPostedHostValue(uint32_t tag, uint32_t mark, ParamValue& value);
    // Stores a host value at once (the host reads back what it set) and has its setter run: here on
    // the message thread, else posted there, the parameter itself left to that thread meanwhile.
    void HandHostValueOver(VstParam& parameter, uint32_t tag, double value);
    // The first MIDI CC helper of slot 0's instrument, 0xFFFFFFFF when it has none.
    uint32_t FirstMidiHelper() const;
    // What a controller that no MIDI-learn assignment takes drives: the instrument's own parameter
    // of that controller (slot 0's controller table: the pitch wheel, channel pressure, the mod
    // wheel, the pedals), over its whole range and at once; not found when the instrument has none.
    // Any thread (the audio side's controllers too): no lock, no allocation.
    JuceOndrelLib::AssignmentInfo InstrumentControllerAssignment(int controller, int channel) const;
    // Start-up: host category, MIDI configurations and controller choice
    // (step 28), the filter display (step 29), the host's MIDI output rule (step 36).
    void SetUpMidiAndHardware();
    // The MIDI output manager with its port factory (the shared library's, else JUCE's) and its hooks.
    void CreateOutputMidiManager();
    // The hardware controllers' definitions of the controllers file; a definition error is logged.
    void LoadControllerDefinitions();
    std::string ControllerDefinitionsExtraFile() const;
    // The factory, user and controller files, in that order, then the user's controller edits.
    void LoadMidiConfigurations();
    // Sets "MIDI Controller" to the chosen controller and selects its configuration.
    void ChooseMidiController(const std::vector<std::string>& connected, const std::string& defaultName);
    void ResetHardwareFilterDisplay();
    void ApplyHostMidiOutputRule();

    // A MIDI CC helper value the processor passed on (message thread). Once the processor passes
    // helpers, they are taken from there alone: every value, in order; the host's setParamNormalized
    // of a helper is then not applied again. One the audio side applied is followed
    // (FollowProcessorController), any other learnt, picked up and applied here.
    void TakeProcessorHelperValue(const HostControllerValue& passed);
    // The host hears of the parameters the run moved (TellHostOfMidiMoves).
    void ProcessorHelperValuesTaken();
    // The host's hand-overs doubted after a report's edit that the blocks since settle (message thread).
    // A state or preset sets every value itself: the hand-overs doubted before it are settled by it.
    void ForgetDoubtedHostValues();
    void SettleDoubtedHostValues();
    // The controller's copy, the shown position and the hardware display follow a controller value
    // the engine already plays: the parameter takes it unless something else moved it meanwhile.
    Steinberg::tresult FollowProcessorController(const HostControllerValue& passed, uint32_t firstHelper);
    Steinberg::tresult FollowProcessorNumber(const HostControllerValue& passed);
    // The parameter follows a value the engine plays unless something else moved it since
    // (EngineValueFollower); current is the parameter's value.
    void FollowEngine(const HostControllerValue& passed, float current);
    // The host handed back a controller's value the processor told it (an output parameter change):
    // the parameter takes it as a host value.
    void TakeEngineValueFromHost(uint32_t tag, double value);
    void SetFollowedValue(uint32_t target, float value);
    EngineValueFollower mEngineFollower;
    // Set while a value the engine already plays is stored: it is not sent to the engine again.
    bool mEngineHoldsValue = false;
    // While a helper's value from the host's call is applied late (its index, -1 otherwise).
    int32_t mCatchingUpHelper = -1;
    // While a helper's value is applied late: one more than the host's hand-overs counted at its call
    // (0 otherwise). A value the host handed its target after the call is newer and stays.
    uint64_t mHelperCalledAt = 0;
    // Slot 0's host parameters a MIDI controller moved since the host last heard of them (message
    // thread): NoteMidiMove collects them, TellHostOfMidiMoves edits each once, with its last value.
    void NoteMidiMove(uint32_t id, const ParameterDescriptor& descriptor);
    void TellHostOfMidiMoves();
    std::vector<uint32_t> mMidiMoves;
    // The value such an edit carries as it reaches the host (its thread); the processor then expects it back.
    double MidiEditValue(uint32_t id);
    // Whether the processor has had helper values from the host (setParamNormalized's then wait for them).
    bool HelpersReachProcessor() const;
    bool HostGaveHelper(uint32_t index) const;
    std::unique_ptr<ControllerMidiState, MidiStateDeleter> mMidiState;
    // Slot 0's MIDI CC helpers: the host's ids past the parameter objects, with their values.
    std::shared_ptr<MidiHelperParameters> mMidiHelpers;
    bool mHelpersFromProcessor = false;
    // Per helper, the values setParamNormalized applied before the processor passed any (at most
    // kHelperCatchUpValues, the latest kept): the processor's values among them are not applied again,
    // and its first value not among them ends the catch-up. A host may pass the processor only the last
    // value of each block, so the processor's are a part of the host's, not all of them.
    static constexpr std::size_t kHelperCatchUpValues = 512;
    std::map<uint32_t, std::vector<double>> mHostHelperCatchUp;
    // Per helper, the host's newest setParamNormalized (any thread); set while an older one's value is
    // applied late: it is played, but what the host reads stays the newer call's value.
    LatestCalls mHelperCalls{static_cast<std::size_t>(ReservedParameters::kMidiHelperCount)};
    bool mHelperCallOutdated = false;
    ProgramChangeSides mProgramChangeSides;
    // ---- midimap (private): end
    // ---- state (private): begin
    struct HostStateDeleter {
        void operator()(ControllerHostState* state) const;
        void operator()(PresetManager* manager) const;
        void operator()(ControllerPresetListener* listener) const;
    };
    // The host state's records and flags.
    std::unique_ptr<ControllerHostState, HostStateDeleter> mHostState;
    // Before the manager: it outlives the manager that holds it in its listener set.
    std::unique_ptr<ControllerPresetListener, HostStateDeleter> mPresetListener;
    std::unique_ptr<PresetManager, HostStateDeleter> mPresetManager;
    bool mInitialMapping = false;
    // Created on first use: a host may hand a state before the start-up.
    ControllerHostState& HostStateData();
    // The stored host state while the state message has not applied it yet.
    std::optional<PresetData> PendingHostState();
    // Termination: the stored record goes (nothing is pending any more).
    void ResetHostStateRecord();
    // Start-up steps of the preset side.
    void CreatePresetManager();
    // The mapping manager's start-up: description, slot 0's tables made live; false refuses the instance.
    bool InitMacroMappings(uint32_t instrumentId);
    // A part's mapping tables built for its new instrument and made live.
    void RebuildSlotMappings(uint32_t part, uint32_t instrumentId);
    void ConfigurePresetBrowser(const GuiBrowserSettings& settings);
    void ApplyDefaultPresetOrBindParts();
    // The state record: the current preset with the live values of the
    // parameters saved in a state, and the reserved entries.
    PresetData BuildStateRecord();
    // The record's numbers for the instrument's parameters clamped to 0..1; false
    // (logged, nothing changed) when one is not finite or names a data parameter.
    bool CheckStateValues(PresetData& record) const;
    // A restored state is not undoable: the undo history starts again from it.
    void ClearUndoAfterHostState();
    // ---- state (private): end
    // ---- undo (private): begin
    struct UndoState;
    struct UndoStateDeleter {
        void operator()(UndoState* state) const;
    };
    UndoState* NewUndoState();
    // Created with the controller and never replaced: the history lives as long as it does.
    std::unique_ptr<UndoState, UndoStateDeleter> mUndo{NewUndoState()};
    void NotifyInternalParameters(SlotRecord& record, uint32_t slot, int32_t sourceTag);
    void NotifyHostParameters(uint32_t slot, int32_t sourceTag);
    std::array<std::atomic<bool>, kSlotCount> mSlotRefreshPending{};
    // ---- undo (private): end
    // ---- editor (private): begin
    struct EditorState;
    struct EditorStateDeleter {
        void operator()(EditorState* state) const;
    };
    EditorState& Editor() const;
    // Steps of createView inside its exception guard.
    void RunCreateViewSteps(bool& viewMade);
    void RunGuiTasks();
    void ApplyGuiSizePreference();
    // While the editor fits its size to the display, the size it takes is no choice of the user's.
    bool mFittingGuiSize = false;
    // The user's stored "GUI Size" while the editor shows a size fitted to a smaller display: the
    // preferences keep it until the user picks a size.
    std::optional<float> mKeptGuiSize;
    void StartNksColourTimer();
    // The GUI-build-in-progress flag of a slot and the mapping manager's GUI flag.
    void BeginGuiBuild(int slot);
    void EndGuiBuildIfAny();
    // Terminate's steps 9-10: the slots' UI builders and the GUI host component.
    void ReleaseGui();
    void ReleaseGuiOnGuiThread();
    JucedBaseView* CreateEditorViewOnGuiThread();
    // The editor of a GUI whose build threw: an empty GUI of a fixed size that shows the error.
    void MakeErrorView(const std::string& error);
    bool IsBusyBuildingGui() const;
    // BuildSlotView's steps once the holder is found; the result so far in, the result out.
    bool BuildSlotViewInHolder(unsigned slot, const std::string& name, const std::string& path, bool light,
                               bool checkFileNames, JuceOndrelLib::DeclarativeUI::SmartComponent& holder);
    // The slot view's toolbars and settings panel into the main GUI's places; false when one does not fit.
    bool PlaceSlotViewParts(unsigned slot, bool light);
    void ReturnSlotViewParts(unsigned slot);
    // Links the part view's preset toolbar to the main GUI's (main null: unlinks).
    static void LinkSlotPresetToolbar(JucedUIBuilder& slotBuilder, JucedUIBuilder* main);
    std::unique_ptr<EditorState, EditorStateDeleter> mEditor;
    // The slot reload's message-thread part: the part's previous content and view go.
    void ReleaseSlotContentOnGuiThread(unsigned slot);
    // Table 0 writes the live part; table 1 (an asynchronous load's target) keeps the result until
    // the load's step 2 makes the part live (TakeLoadedSlotSettings).
    void RebuildSlotMidiControllerTable(int table, unsigned slot, uint32_t instrumentId, const std::string& name);
    // The reload's engine steps: engine-cache mode, slot 0's processor put again, a part's
    // processor taken out and put in (the swap of a preset load's step 2 brings it in).
    bool IsEngineCacheMode() const;
    void ReloadSlot0Engine(int table, uint32_t instrumentId);
    // The processor index of the slot's engine entry (-1 when it holds none); false without a processor host.
    bool GetSlotEngineEntry(uint32_t slot, int32_t& processorIndex) const;
    void PutSlotProcessor(uint32_t slot, int32_t processorIndex, uint32_t instrumentId);
    // The reload's parameter steps of a part whose instrument is read again.
    void ReloadSlotParameters(uint32_t part, uint32_t instrumentId, int table, const std::string& name);
    // This product has no preset preview mode (no preview state, no preview records):
    // a reload always runs outside it.
    bool IsPreviewActive() const { return false; }
    // Cell 0 of a part's MIDI controller row when the part's instrument does not name the
    // controller: slot 0's parameter of that name, its controller number in slot 0's helper
    // table, and the part's MIDI configuration file's assignment of that number.
    std::optional<int32_t> FindFallbackControllerParam(uint32_t instrumentId, const std::string& controller,
                                                       const JuceOndrelLib::MidiConfigManager& partStore) const;
    void SetSlotPreferencesFolder(int table, unsigned slot, const std::string& name, const std::string& paramFile);
    // An asynchronous load's part becoming live: its preference folder and MIDI controller table too.
    void TakeLoadedSlotSettings(unsigned slot);
    // A part's rebuilt table replaces the old one whole: the preset loader writes, the host's queries read.
    void StoreSlotMidiControllerTable(int table, unsigned slot, const MidiControllerTable& cells);
    // The parameter a part's table gives a (controller, channel 0-15) pair: the channel's cell, else cell 0.
    std::optional<int32_t> FindPartMidiController(int controller, int channel) const;
    std::array<MidiControllerTable, kSlotCount> mSlotMidiControllers{};
    std::array<MidiControllerTable, kSlotCount> mLoadedSlotMidiControllers{};
    mutable std::mutex mSlotMidiControllersLock;
    // ---- editor (private): end
    // ---- lookups (private): begin
    enum class ReservedTable { kCommon, kVst, kInternal };
    ParamInterface* ListenToReservedParam(ReservedTable table, int index, int part, IParamListener* listener);
    bool StopListeningToReservedParam(ReservedTable table, int index, int part, IParamListener* listener);
    // The parameter object of id in the current slot table; null for -1 and parts beyond the slots.
    BaseParameter* FindCurrentParameter(uint32_t id);
    // Tells the host that the title or units of its parameter id changed.
    void AnnounceNewTitles(uint32_t id);
    // The shared descriptor of id in its part's instrument; null (logged) for a part beyond the slots.
    // Read only: it is every instance's.
    const ParameterDescriptor* FindPartDescriptor(uint32_t id);
    // The instrument of id's part in the current slot table; 0 for a part beyond the slots.
    uint32_t InstrumentOfPart(uint32_t id) const;
    // The knob mappings and units this instance gave its parameters.
    InstanceParamMetadata mParamMetadata;
    // The report of a descriptor update or query whose id names no slot.
    static void LogOutOfRangePart(uint32_t id, uint32_t part);
    // The descriptor's index within its instrument: the id without its part, bit 31 kept.
    static uint32_t DescriptorIndex(uint32_t id);
    // Stores one preference parameter into the slot's store (not saved yet).
    void StoreSlotPreference(int slot, uint32_t id, const ParameterDescriptor& descriptor, bool onlyWhenChanged);

    // Set while parameters are bound to their engines: the controller is busy meanwhile.
    bool mBindingParameters = false;
    // A host parameter's title or units changed while a state was applied: told with the state's end.
    bool mTitlesChangedInState = false;
    // MPE settings mirrored from their parameters (UpdateMpeSetting).
    bool mMpeEnabled = false;
    int32_t mMpeGlobalChannel = 0;
    int32_t mMpeSlideController = 74;
    int32_t mMpeNoteChannelCount = 15;
    // ---- lookups (private): end
};

} // namespace Ondrel::WrapperLib
