#pragma once

#include "Mapping/MappingEvaluation.h"
#include "Mapping/MappingSlotData.h"
#include "OndrelProcessor/content/IParamMappingMgr.h"
#include "Mapping/ParamMappingInstrumentData.h"
#include "Params/IParamListener.h"
#include "xml/XmlForward.h"

#include <array>
#include <atomic>
#include <unordered_map>
#include <utility>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
class PresetData;
namespace JuceOndrelLib {
class IUndoSystem;
}
}

namespace Ondrel::WrapperLib {

class BaseController;
class IMacroPanel;
class ParamValue;
class SlotValueArrays;

// The parameter a mapping destination resolves to, with its curve.
struct ResolvedDestination {
    std::string mName;
    MappingCurveDesc mCurve;
};
class ParameterDescriptors;
struct ParameterDescriptor;


// The macro and parameter-mapping manager of one plug-in instance: the mapping
// description, and for each of the three slots its macros, mappable parameters
// and mapping models. Message thread only, except the evaluation for the processor
// host (IParamMappingMgr), which the audio thread calls.
//
// The part the macro panel edits (SetCurrentPart) is recorded here as well, so
// that callers can check it.
// A destination's stored base value: overwritten, or appended.
void SetBaseValue(std::vector<std::pair<int32_t, float>>& values, int32_t id, float value);
float GetOrAddBaseValue(std::vector<std::pair<int32_t, float>>& values, int32_t id, float defaultValue);

class ParamMappingMgr : public IParamListener, public IParamMappingMgr {
public:
    static constexpr uint32_t kSlotCount = 3;
    using MappableTable = WrapperLib::MappableTable;

    ParamMappingMgr();
    // The models point into the manager's own families: never copied.
    ParamMappingMgr(const ParamMappingMgr&) = delete;
    ParamMappingMgr& operator=(const ParamMappingMgr&) = delete;
    ~ParamMappingMgr() override;

    // ---- Evaluation for the processor host (audio thread) ----
    // The message thread publishes a snapshot of what the evaluation reads whenever the
    // mappings or the values it copies change; the audio thread takes the newest at the
    // start of each parameter block and reads only that snapshot and the engine value
    // tables, in caches of fixed capacity: nothing here allocates or locks.
    // True once after each mapping change; the caches are emptied then.
    bool TakeResetFlag() override;
    // Asks for the lines TakeResetFlag reads.
    void PrefetchResetFlag() const;
    bool IsMappingSource(uint32_t id) const override;
    // A direct source's destination with its value; nothing for other parameters.
    std::optional<std::pair<uint32_t, float>> TranslateParam(uint32_t slot, uint32_t id, float value) override;
    bool GetMappedDestinationParamIdAt(uint32_t source, uint32_t& destination, uint32_t n) const override;
    float GetDestinationValue(uint32_t destination) const override;
    // Appends the snapshot's base values to out, element by element.
    void CopyBaseValues(MappingValueList& out) const;
    // A source change turned into destination values (appended to changes), with the
    // sources' values from tables when given, the base values of bases (read and extended).
    void ProcessSourceChangeForProcessor(int32_t sourceId, const ParamValue& value, const SlotValueArrays* tables,
                                         MappingValueList& changes, MappingValueList& bases,
                                         DestinationMappingsCache& mappingsCache,
                                         SourceDestinationsCache& destinationsCache) const;
    // The current MIDI configuration assigns a controller to source (message thread).
    virtual bool SourceHasMidiController(int32_t source) const;

    // Message thread: publishes the snapshot now, as a mapping change (logs the caches'
    // overflows since the last time).
    void PublishEvaluationSnapshot();
    // Destinations and mappings the audio thread's fixed tables could not hold.
    uint64_t GetEvaluationOverflowCount() const;
    // The controller whose parameters the manager reads and writes (not owned).
    void SetController(BaseController* controller) { mController = controller; }

    // Once: slot 0's macros, the description file and slot 0's mappable
    // parameters. False when the description exists but cannot be read.
    bool Init(IPresetManager* presetManager, int32_t instrumentId);
    // Clears every slot's mappings, stops listening to every parameter and
    // forgets the preset manager.
    void Terminate();
    // The parameters the manager listens to (its reserved ones and the model parameters).
    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;
    // Removes every mapping whose destination lies in slot, and slot's own tables.
    bool ClearSlotMappings(uint32_t slot, bool clearMacroMappings);

    bool InitMacroParameters(MappingSlotData& record, uint32_t slot, int32_t instrumentId, int32_t expected);
    void InitMappableParameters(MappingSlotData& record, uint32_t slot, int32_t instrumentId,
                                const std::vector<MappingFamily>& families);
    // Builds the staging tables of slot for instrumentId (0 with slot 0: this
    // product's own instrument); description errors throw Ondrel::CException.
    bool InitializeSlot(uint32_t slot, int32_t instrumentId);
    // Makes the staging tables of slot live (and the live ones staging).
    void ExchangeSlot(uint32_t slot);
    // (type, destination slot) of a family; throws when there is none.
    std::pair<int32_t, int32_t> GetMappingFamily(const std::string& name, uint32_t slot);
    static bool FindMappableParamByName(const MappableTable& table, const std::string& name, int32_t slot,
                                        int32_t& out);
    static bool FindMappableParamInSlot(const MappableTable& table, const std::string& name, int32_t& out,
                                        int32_t slot, int32_t defaultSlot);
    // The page of a family type for the working slot; throws std::out_of_range for another type.
    uint32_t GetCurrentMappingPage(int32_t type) const;
    int32_t GetWorkingSlot() const { return mWorkingSlot; }

    // The n-th destination of a source (resolved to an id); false when it has none.
    bool GetNthDestinationOfMapping(uint32_t source, const MappableInfo& entry, int32_t& out, uint64_t n) const;
    bool GetMappedDestinationParamIdAt(uint32_t source, int32_t& out, uint64_t n) const;
    // Only a source with a single mapping index has a single destination.
    bool GetMappedDestinationParamId(uint32_t source, int32_t& out) const;
    // Every source reaching destination, once per mapping index that does.
    std::vector<int32_t> GetSourcesOfDestination(uint32_t destination) const;
    bool MappedDestinationIsMacro(uint32_t source) const;
    bool MappedDestinationIsEditable(uint32_t source) const;
    // The 1-based macro a parameter is, or its mapped chain ends at.
    bool GetMacroNumberOfParam(uint32_t id, uint32_t& out) const;
    // What a parameter is called where mappings show it: a display or names row,
    // a macro's name, or (for a direct source) its destination's name after the
    // family's slot prefixes.
    void GetParamNameParts(uint32_t id, std::string& name, std::string& prefix) const;
    // Empty for -1; with prefixes, prefix + name (empty when the name is).
    std::string GetParamDisplayName(uint32_t id, bool withPrefixes) const;
    // Stores destId as the destination of a model's mapping index (relative to
    // destSlot unless that is -2 or 0); the stored number, or none when destId
    // lies outside destSlot (logged, nothing changed).
    std::optional<int32_t> SetMappingDestination(uint32_t modelParamId, int32_t destSlot, int32_t destId,
                                                 MappedParameterModel& model, std::size_t index);
    // The first variant of dest whose tests pass (or its else parameter), else dest itself.
    ResolvedDestination SelectDestinationVariant(const MappingDestination& dest, int32_t instrumentId,
                                                 int32_t slot) const;
    bool HasMappingsChanged() const { return mMappingsChanged.load(); }
    bool TakeMappingsChanged() { return mMappingsChanged.exchange(false); }

    bool IsMapAssignMode() const { return mMapAssignMode; }
    void SetMapAssignMode(bool on) { mMapAssignMode = on; }
    // -1: no macro is being edited.
    int32_t GetEditedMacro() const { return mEditedMacro; }
    void SetEditedMacro(int32_t macro) { mEditedMacro = macro; }
    // The parameter of the current slot's macro (0-based); -1 when there is no such macro.
    uint32_t GetMacroParamId(int32_t macro) const;
    // The macro's parameter drives a single destination whose value is one of several items.
    bool MappedDestinationHasItems(int32_t macro) const;
    // Appends, after what out holds, the mappings id drives as a source in the current slot.
    void OnSourceParamChanged(uint32_t id, SourceMappingList& out) const;
    // The n-th mapping index of source in the working slot: its model parameter, the mapping
    // as its destination sees it, and where it lives.
    bool GetMappingEntryOfSource(uint32_t source, uint64_t n, int32_t& outModelParamId, DestinationMapping& out,
                                 MappingModelPosition& outPosition) const;
    // What hardware control hardwareIndex reaches in the working slot through slot 0's
    // hardware mappings (two hops); -1 when nothing.
    int32_t GetHardwareMappedDestination(int32_t hardwareIndex) const;
    // Every source of every model of the three slots.
    void CollectAllSourceIds(std::set<int32_t>& out) const;
    // Tells signal whether any mapping index of entry's model parameters holds a destination.
    void NotifyMappedState(const MappableInfo& entry, const std::function<void(bool)>& signal) const;
    // Renames id (and the direct sources driving it) after what mappings show it as.
    void RefreshSourceNames(uint32_t id);
    // The destinations the menus offer for paramName in the working slot.
    std::vector<SelectableDestination> GetSelectableDestinations(const std::string& paramName, bool withPrefixes);
    // A developer's view of a parameter's mapping, on standard output.
    void DumpParamMapping(uint32_t id) const;

    // Value propagation: a destination's value is its base value plus the contribution
    // of every mapping reaching it (the source through the mapping's envelope, scaled
    // by its bipolar amount), clamped to 0..1.
    // Appends the mappings that reach destId (logged once when they do not all fit).
    void CollectDestinationMappings(int32_t destId, DestinationMappingList& out) const;
    float ComputeMappingContribution(const DestinationMapping& mapping, int32_t destId) const;
    // Stores base as destId's base value and writes its total.
    void ApplyDestinationValue(int32_t tag, int32_t destId, float base);
    // destId was set to value directly: its base value absorbs the contributions.
    void ApplyDestinationTotal(int32_t tag, int32_t destId, float value);
    void WriteDestinationValue(const DestinationMappingList& list, int32_t destId, float base, float total);
    void UpdateMappingDisplayParams(const DestinationMappingList& list, int32_t destId, float base, float total);
    // A macro (a source with several mapping indices) changed.
    void PropagateMacroValue(int32_t sourceId, float value);
    // A source with a single mapping index changed.
    void OnDirectSourceChanged(int32_t tag, int32_t sourceId, float value);
    // The instrument's link rows whose parameter is destId.
    void ApplyLinkRows(int32_t tag, int32_t destId);
    // An amount, amount-envelope, minimum or maximum display parameter changed.
    void OnMappingRangeParamChanged(int32_t tag, int32_t paramId, float value);
    bool GetDestinationOfMappableParam(const std::string& mappableParamName, int32_t& outDestId,
                                       uint64_t mappingIndex) const;
    const std::vector<std::pair<int32_t, float>>& GetBaseValues() const { return mBaseValues; }
    bool IsMappingModified() const { return mMappingModified; }
    void SetMappingModified(bool modified) { mMappingModified = modified; }
    // Set while the controller restores the MIDI controller of a host state.
    void SetSlotSwitchBlocked(bool blocked) { mSlotSwitchBlocked = blocked; }

    // Maps paramId to the first free trailing position of the macro being edited, or makes
    // it the assignment target when the macro already drives it.
    void AssignParamToCurrentMacro(uint32_t paramId);
    // Makes paramId the map-assign source, publishing its target when asked; the new target.
    int32_t SelectMapAssignTarget(int32_t paramId, bool publish);
    // Writes "MapAssignModeOn".
    void SetMacroPanelOpenParam(bool open);
    bool IsMacroPanelOpen() const { return mMacroPanelOpen; }

    // After a load of part (0: the whole preset) the current preset's mappings and macros
    // are restored and the current slot chosen; the switching flag is set meanwhile (the
    // setter marks no preset modified). Nothing before slot switching is enabled or while
    // it is blocked.
    void SetCurrentSlot(uint32_t part);
    uint32_t GetCurrentSlot() const { return mCurrentSlot; }
    bool IsSwitchingSlot() const { return mSwitchingSlot; }
    // The part the macro panel edits.
    void SetCurrentPart(int32_t part);
    int32_t GetCurrentPart() const { return mCurrentPart; }

    // The parts SetCurrentPart was given, in order ("part 1").
    const std::vector<std::string>& GetRecordedActions() const { return mActions; }
    void ClearRecordedActions();
    // The editor's GUI is being built (true) or has been built (false): labels and
    // macro names are refreshed once the build ends.
    void SetGuiOpen(bool open);
    bool IsGuiOpen() const { return mGuiOpen; }
    // Turns the stored model parameters of the working slot (of slot, when macroIndex is
    // given) back into live mappings: repairs old and impossible destinations, optionally
    // loads the description's defaults (hardware and direct mappings, macros, or only the
    // odd secondary indices below 8) and re-applies every value. Tag 4 (a preset load)
    // also restores the base values. Range errors of the description leave as exceptions.
    void LoadCurrentSlot(int32_t tag, bool loadMappings, bool loadMacros, bool loadSecondaryMappings, uint32_t slot,
                         std::optional<uint64_t> macroIndex = std::nullopt);
    // A macro of the current slot drives at least one destination.
    bool AnyMacroHasDestination() const;
    // A macro of the current slot drives an internal parameter.
    bool AnyMacroHasSpecialDestination() const;
    // Default macros of slot 0 (one when single); false, logged, for a single index without macro.
    bool GenerateMacro(int32_t mode, std::size_t index, bool single);
    // The hardware asks to select part next (0..2) while current is selected; the
    // preset browser controller decides. Throws std::runtime_error while there is none.
    void ProcessHwSelectSlotEvent(int32_t current, int32_t next);

    // ---- Slot loading, slot switching and mapping edits ----
    // The controller allows slot switching once its start-up is done.
    void EnableSlotSwitching(bool enabled) { mSlotSwitchEnabled = enabled; }
    bool IsSlotSwitchEnabled() const { return mSlotSwitchEnabled; }
    bool IsLoadingSlots() const { return mLoadingSlots; }
    // A preset load of the whole preset starts from no live mapping.
    void ResetForPresetLoad();
    // The controller applied a hardware part edit: the next part-button release selects nothing.
    void SetHwPartEdited() { mHwPartEdited = true; }
    int32_t GetMapAssignTarget() const { return mMapAssignTarget; }
    // Makes slot the current and the working slot without loading it.
    void MakeSlotCurrent(uint32_t slot)
    {
        mCurrentSlot = slot;
        mWorkingSlot = static_cast<int32_t>(slot);
    }
    // Write "CurrentMapAssignTargetParamId" (-1.0 for -1) and "SplitPointMode".
    void SetMapAssignTargetParam(int32_t id);
    void SetSplitPointModeParam(bool on);
    // Maps (destId) or unmaps (-1) mapping index index of sourceId, with one undo step;
    // index -1 means 0 for a source of a single index and is refused otherwise.
    void SetMappedParameterModel(uint32_t sourceId, uint32_t destId, int32_t index);
    void SetMappedParameterModelAndMarkModified(uint32_t sourceId, uint32_t destId, int32_t index);
    // Fits range, amount and envelope of a newly mapped index of a macro so that its
    // destination keeps its value; -1: the macro "Macro Edited" selects.
    void InitMappingRange(int32_t macroIndex, uint32_t index);
    // Adds a point at (x, y) unless an active segment already passes through it.
    bool FitEnvelopeToPoint(const EnvelopeParamIds& envelope, float x, float y);
    // One straight segment from (0, 0) to (1, 1), a neutral amount and range.
    void ResetMappingDisplayParams(const DestinationMapping& mapping);
    // The repair pass after a load: remaps indices whose range is out of 0..1; true when it did.
    bool FixMacroMapping(uint32_t slot, uint32_t macroIndex);
    void SelectMacro(int32_t macroIndex);
    void AssignParamToMapAssignTarget(int32_t paramId);
    // Maps sourceName's index to destName (after up to hops mapped destinations); whether
    // destName was found.
    bool MapByNames(const std::string& sourceName, const std::string& destName, int32_t index, int32_t hops);


    // The names of the known hardware MIDI controllers, which the description may name.
    void SetControllerNames(std::vector<std::string> names) { mControllerNames = std::move(names); }
    // Reads the mapping description file of the resources folder (and, for the
    // multi-part hosts, the per-instrument files); true when there is none or it
    // was read completely, false (logged) when it failed.
    bool LoadConfig();
    // The families, default macros and hints read from element's children.
    bool LoadMappedParams(const rapidxml::xml_node<char>* element, const std::string& prefix, int32_t blockIndex);

    const std::vector<MappingFamily>& GetFamilies() const { return mFamilies; }
    const DefaultMacroTable& GetDefaultMacros() const { return mDefaultMacros; }
    const InstrumentInfoTable& GetInstrumentInfos() const { return mInstrumentInfos; }
    // The staging tables of a slot (0..2), which the controller makes live by an exchange.
    MappingSlotData& GetPendingSlot(uint32_t slot) { return mPendingSlots.at(slot); }
    const MappingSlotData& GetSlot(uint32_t slot) const { return mSlots.at(slot); }
    MappingSlotData& GetSlot(uint32_t slot) { return mSlots.at(slot); }

    // Description files are hostile input: these bound the work one can cause.
    static constexpr std::size_t kMaxMappingFileBytes = 16u << 20;
    static constexpr int32_t kMaxBlockDepth = 16;
    static constexpr long kMaxBlockCount = 1024;
    static constexpr std::size_t kMaxFamilies = 65536;
    static constexpr long kMaxSlotPages = 64;
    static constexpr std::size_t kMaxBlockPasses = 65536;

    // Mapping labels and macro names: the selectors of a mappable parameter show what
    // it is mapped to; each macro shows the name its name parameter holds.
    // The mapped destinations of the working slot, model by model in key order.
    std::vector<MappedDestinationEntry> CollectMappedDestinations() const;
    // id's selectors show destination (-1: none) for the mapping index given.
    void RefreshMappingDisplay(int32_t id, int32_t destination, int32_t index);
    // A macro-name parameter changed (ignored while the GUI is being built).
    void OnMacroNameParamChanged(int32_t paramId);
    // A selector showing paramId's mapping (not owned: it is forgotten before it goes).
    void RecordParamSelector(int32_t paramId, IMappingSelector* selector);
    void ForgetParamSelector(IMappingSelector* selector);

    // What the parameter selectors ask of the manager.
    // The id of name in the first part's instrument; -1 when it has none.
    int32_t FirstPartParamId(const std::string& name) const { return SlotParamId(0, name); }
    // A selector of the first part's paramName; an unknown name is logged and registers nothing.
    void RecordParamSelector(const std::string& paramName, IMappingSelector* selector);
    void ForgetParamSelector(const std::string& paramName, IMappingSelector* selector);
    // source drives a single destination whose value is one of several items.
    bool SourceDestinationHasItems(uint32_t source) const;
    // A click on a selector leaves assign mode; false when the click ends there (a
    // single-index assign source that does not drive an item list).
    bool LeaveAssignModeForSelector();
    // paramName of the first part is a macro: leaves assign mode and selects it for editing.
    bool OpenMacroTab(const std::string& paramName);
    // "Assign" picked on a selector of paramName: assign mode with its target selected.
    void StartAssignFromSelector(const std::string& paramName);
    // The GUI's macro panel (not owned: it is forgotten before it goes); null without one.
    void SetMacroPanel(IMacroPanel* panel) { mMacroPanel = panel; }
    IMacroPanel* GetMacroPanel() const { return mMacroPanel; }

    // What the macro panel asks of the manager (its writes carry tag 2).
    // The 0-based macro "Macro Edited" selects; none when the parameter does not exist.
    std::optional<uint64_t> GetEditedMacroIndex() const { return EditedMacroIndex(); }
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    // "MIDI Assign" is above 0; none when the parameter is missing.
    std::optional<bool> ReadMidiLearnOn() const;
    // "CurrentMapAssignTargetParamId" truncated; -1 when it is -1 or missing.
    int32_t ReadMapAssignTargetParam() const;
    // Writes {destination, flag} to "MacroAssignedParamIdChanged" when it exists.
    void WriteMacroAssignedRecord(int32_t destination, int32_t flag);
    // Some mapping parameter of the current slot's 0-based macro holds a destination.
    bool MacroOfCurrentSlotHasDestination(uint64_t macroIndex) const;
    // The edit gesture (tag 11) around a press in a macro envelope editor, on id.
    void BeginPanelEdit(int32_t id);
    void EndPanelEdit(int32_t id);
    // The preset manager's current part becomes the current slot (when there is one).
    void MakeCurrentSlotThePresetPart();
    // The current preset is a multi of two parts whose parts are both set.
    bool ShowsPartPrefixes() const;

    // Macro usage and hardware part selection.
    // Which defaults loading slot of preset needs (part: the part asked for); sets modified
    // when the preset uses macros, never clears it.
    void GetPresetPartMacroUsage(const PresetData& preset, int32_t part, uint32_t slot, bool& loadMappings,
                                 bool& loadMacros, bool& modified, bool& loadSecondaryMappings) const;
    // The model of the 0-based macro in record; null when there is none.
    static MappedParameterModel* FindMacroModel(MappingSlotData& record, uint64_t macroIndex);
    static const MappedParameterModel* FindMacroModel(const MappingSlotData& record, uint64_t macroIndex);
    // A copy of the model of the macro "Macro Edited" selects, in slot 0 or in the current slot.
    bool GetEditedMacroModel(MappedParameterModel& out) const;
    bool GetEditedMacroModelOfCurrentSlot(MappedParameterModel& out) const;
    // True when id was already listed; lists it otherwise.
    bool AddUniqueId(int32_t id);
    const std::vector<int32_t>& GetSlotTransferIds() const { return mSlotTransferIds; }
    void ClearSlotTransferIds() { mSlotTransferIds.clear(); }
    // Set while the preset browser controller is asked to select a part.
    bool IsHwSlotSelectPending() const { return mHwSlotSelectPending; }

private:
    // The labels of a slot's selectors are blanked before they are refreshed.
    static void BlankMappingLabels(MappingSlotData& record);
    // After a slot load: the working slot's selectors show their target's discretisation
    // and bipolar display, and take clicks again.
    void UpdateSelectorDisplays();
    // A source a load leaves without a destination: its selectors show "-".
    void ShowUnmappedLabel(int32_t source);
    // The slot of a parameter id held as an int (internal ids read negative); false for -1.
    static bool SlotOfParam(int32_t id, uint32_t& slot);
    // A macro's name, or its parameter's display name while the name is empty.
    std::string MacroDisplayName(int32_t macroId) const;
    // The id of a parameter of a slot's instrument; none when it has no such parameter.
    std::optional<int32_t> SlotParamId(const std::string& name, uint32_t slot) const;
    // The 0-based macro "Macro Edited" selects; none when the parameter does not exist.
    std::optional<uint64_t> EditedMacroIndex() const;
    template <typename Found>
    bool AnyMacroDestination(Found found) const;

    bool mHwSlotSelectPending = false;
    std::vector<int32_t> mSlotTransferIds;
    IMacroPanel* mMacroPanel = nullptr;

protected:
    // The destination number a model parameter holds (-1 for none), and its write with tag 2.
    virtual int32_t ReadStoredDestination(int32_t modelParamId) const;
    virtual void WriteStoredDestination(int32_t modelParamId, int32_t stored);
    // A parameter's current value; null when there is no such parameter.
    virtual const ParamValue* ReadParamValue(uint32_t id) const;
    // Sets an existing parameter through the controller's setter (nothing otherwise).
    virtual void WriteParamValue(int32_t tag, int32_t id, const ParamValue& value);
    // Opens an edit gesture (tag 11) on id when none is open; whether it did.
    virtual bool OpenEditGesture(int32_t id);
    virtual void CloseEditGesture(int32_t id);
    // Tells the preset manager that id's part was edited.
    virtual void MarkPartModified(int32_t id);
    // Whether the controller's undo system is applying an undo or redo step.
    virtual bool IsUndoApplying() const;
    // The controller's reaction to its specially named parameters after a mapped change.
    virtual void RunSpecialParamHook(int32_t tag, int32_t id, float value, bool secondVariant);
    // The engine value tables the audio thread reads the sources' values from (null: none).
    virtual const SlotValueArrays* EngineValueTables() const;

    // ---- Slot loading and mapping edits: the controller's side ----
    // The current preset of the preset manager (null without one).
    virtual const PresetData* CurrentPreset() const;
    // Registers the manager on destination id; false when there is no such parameter.
    virtual bool ListenToDestination(int32_t id);
    // Stores a source's value straight into the engine value tables (not at start-up).
    virtual void MirrorSourceValue(int32_t sourceId, float value);
    // The undo system, when there is one.
    virtual JuceOndrelLib::IUndoSystem* UndoSystem() const;
    // A load is running in the preset manager.
    virtual bool IsPresetLoadInProgress() const;
    // The controller tells its MIDI-assignment listeners that nothing is selected.
    virtual void NotifyNoMidiAssignSelection();
    // The hardware's part display follows the current slot.
    virtual void NotifyCurrentPartChanged();
    // Tells the preset manager that the preset was edited (part 0).
    virtual void MarkPresetEdited();

private:
    // ---- Evaluation for the processor host ----
    struct AudioEvaluation;
    // Marks a mapping change: published (and the audio thread told) at once, or when the
    // outermost publishing scope ends.
    void MarkMappingsChanged();
    // Holds publishing back until the outermost scope ends, then publishes what changed.
    class PublishScope {
    public:
        explicit PublishScope(ParamMappingMgr& manager);
        ~PublishScope();
        PublishScope(const PublishScope&) = delete;
        PublishScope& operator=(const PublishScope&) = delete;

    private:
        ParamMappingMgr& mManager;
    };
    // watched: the copied values whose change publishes again (amounts, minimums, envelopes).
    std::unique_ptr<MappingEvaluationSnapshot>
    BuildEvaluationSnapshot(std::vector<std::pair<int32_t, float>>& watched) const;
    // mappingsChanged: the audio thread empties its caches when it takes the snapshot.
    void PublishSnapshot(bool mappingsChanged);
    // A value or base value the published snapshot copied has changed since.
    bool PublishedValuesChanged() const;
    void PublishIfChanged();
    float EvaluateDestination(const MappingEvaluationSnapshot& snapshot, int32_t destination, int32_t source,
                              float value, const SlotValueArrays* tables, MappingValueList* bases,
                              DestinationMappingsCache& mappingsCache, float* baseOut) const;
    const SourceDestinationList& DestinationsOf(const MappingEvaluationSnapshot& snapshot, int32_t source,
                                                SourceDestinationsCache& cache) const;
    DestinationMappingList& MappingsOf(const MappingEvaluationSnapshot& snapshot, int32_t destination,
                                       const SlotValueArrays* tables, DestinationMappingsCache& cache) const;
    void ProcessSourceChange(const MappingEvaluationSnapshot& snapshot, int32_t sourceId, float value,
                             const SlotValueArrays* tables, MappingValueList& changes, MappingValueList& bases,
                             DestinationMappingsCache& mappingsCache, SourceDestinationsCache& destinationsCache,
                             int depth) const;

    std::unique_ptr<AudioEvaluation> mAudio;
    int mPublishDepth = 0;
    bool mEvaluationStale = false;
    std::vector<std::pair<int32_t, float>> mPublishedBaseValues;
    std::vector<std::pair<int32_t, float>> mPublishedValues;
    uint64_t mLoggedOverflows = 0;

    void Record(std::string action);
    // Registers the manager on an existing parameter of the controller (nothing otherwise).
    void ListenTo(uint32_t id);
    // The ids of slot 0's reserved parameters the manager follows.
    std::vector<uint32_t> ReservedListenedIds() const;
    bool LoadMappedParams(const rapidxml::xml_node<char>* element, const std::string& prefix, int32_t blockIndex,
                          int32_t depth);
    bool LoadFamily(const rapidxml::xml_node<char>* param, const std::string& name, int32_t blockIndex);
    bool LoadSlotPages(const rapidxml::xml_node<char>* param, MappingFamily& family);
    void LoadInstrumentDefaultMacros(const std::string& resourcesFolder);
    void AddMacroFamilies(std::size_t macroCount);
    void CheckControllerNames() const;
    static const ParameterDescriptors* DescriptorsOf(int32_t instrumentId);
    static std::size_t MacroEditedItemCount(int32_t instrumentId);
    void AddModelParameter(MappingSlotData& record, uint32_t slot, int32_t id, const ParameterDescriptor& descriptor);
    bool IsMacroParam(int32_t id) const;
    struct TestedParam {
        bool mFound = false;
        float mValue = 0.0f;
        float mItem = 0.0f;
        bool mHoldsSample = false;
    };
    TestedParam FindTestedParam(const std::string& name, int32_t instrumentId, int32_t slot) const;
    const MappableInfo* FindOwnMappable(int32_t id) const;
    // The slot of an id, logged when out of range.
    static bool SlotOfId(int64_t id, uint32_t& slot);
    // The slot a mapping entry's models live in (the working slot for "any"); -1 outside the slots.
    int32_t ModelSlotOf(const MappableInfo& entry) const;
    // The position of the n-th mapping index of source in model.
    static std::optional<std::size_t> FindSourcePosition(const MappedParameterModel& model, int32_t source,
                                                         uint64_t n);
    // A stored destination number as a parameter id (-1 stays -1).
    int32_t ResolveStoredDestination(const MappableInfo& entry, int32_t stored) const;
    const ParameterDescriptor* DescriptorOfId(int32_t id) const;
    void RefreshSourceNames(uint32_t id, int depth);
    bool IsMappableParam(int32_t id) const;
    void GetParamNameParts(uint32_t id, std::string& name, std::string& prefix, int depth) const;
    // A model parameter of a slot record changed: its model follows the stored destination.
    void OnModelParamChanged(uint32_t id, const ParamValue& value);
    // A parameter's float value (0 for none or for data, logged).
    float ReadFloat(int32_t id) const;
    void WriteFloat(int32_t tag, int32_t id, float value);
    void WriteFloatIfChanged(int32_t tag, int32_t id, float value);
    // Slot switching, a blocked switch or a slot load under way.
    bool IsBusy() const { return mSwitchingSlot || mSlotSwitchBlocked || mLoadingSlots; }
    bool IsListenedInCurrentSlot(int32_t destId) const;
    float SumContributions(const DestinationMappingList& list, int32_t destId) const;
    // Applies the current base values to every destination of a source with several indices.
    void ReapplyDestinationsOf(int32_t sourceId, uint64_t nbMapping);
    // The id of name in the working slot's instrument; -1 when it has none.
    int32_t WorkingSlotParamId(const std::string& name) const;
    bool DisplayConditionHolds(const ParamDisplayEntry& row, const ParameterDescriptors& descriptors,
                               uint32_t slot) const;

    // ---- Slot loading, slot switching and mapping edits ----
    // Sets a flag for as long as it lives, then gives it back its previous value (also
    // when an exception leaves the scope).
    class FlagScope {
    public:
        explicit FlagScope(bool& flag) : mFlag(flag), mPrevious(flag) { mFlag = true; }
        ~FlagScope() { mFlag = mPrevious; }
        FlagScope(const FlagScope&) = delete;
        FlagScope& operator=(const FlagScope&) = delete;

    private:
        bool& mFlag;
        bool mPrevious;
    };
    struct LoadEntry {
        int32_t mSource = -1;
        int32_t mDestination = -1;
        uint64_t mRun = 0;
    };
    struct LegacyRules {
        bool mBefore520 = false;
        bool mBefore520With22 = false;
        bool mBefore585 = false;
        int32_t mInstrumentPart1 = 0;
        int32_t mInstrumentPart2 = 0;
    };
    LegacyRules LegacyRulesFor(uint32_t slot) const;
    void LoadModel(const std::string& name, MappedParameterModel& model, const LegacyRules& legacy,
                   bool loadMappings, bool loadMacros, bool loadSecondaryMappings,
                   std::optional<uint64_t> macroIndex, std::vector<LoadEntry>& loads);
    int32_t RepairStoredDestination(const std::string& name, MappedParameterModel& model, std::size_t k,
                                    int32_t fs, int32_t d, const LegacyRules& legacy);
    // Each answers the destination the index ends with; false: the index registers nothing.
    bool LoadHardwareIndex(MappedParameterModel& model, std::size_t k, const MappingPage& page, int32_t fs,
                           bool apply, int32_t& d);
    bool LoadDirectIndex(const MappingFamily& family, MappedParameterModel& model, std::size_t k,
                         const MappingPage& page, int32_t fs, bool apply, int32_t& d);
    void LoadMacroIndex(const MappingFamily& family, MappedParameterModel& model, std::size_t k, int32_t fs,
                        int32_t& d, std::vector<LoadEntry>& loads);
    void UnmapSharedDestination(int32_t d, const MappingFamily& family, std::size_t k, std::vector<LoadEntry>& loads);
    void WriteMacroDisplayParams(const MappingFamily& family, MappedParameterModel& model, std::size_t k,
                                 int32_t d, const MappingCurveDesc& curve);
    int32_t DefaultsInstrumentOf(uint32_t slot) const;
    std::string CurrentMidiControllerName() const;
    void RestoreBaseValues();
    void ReapplyLoadedValues(int32_t tag, const std::vector<LoadEntry>& loads);
    void WriteDataIfChanged(int32_t tag, int32_t id, const std::string& text);
    void UnmapStored(MappedParameterModel& model, std::size_t k);
    // The parameter of name in slot's instrument; -1 when it has none.
    int32_t SlotParamId(uint32_t slot, const std::string& name) const;
    // The id of one of slot 0's reserved names; -1 when the instrument lacks it.
    int32_t ReservedId(const char* name) const;
    int32_t ActivePointIndex(const EnvelopeParamIds& envelope) const;
    MappedParameterModel* FindModel(uint32_t slot, const std::string& name);
    void ChooseSlots(uint32_t part, bool partEmpty, std::vector<uint32_t>& slots);
    bool OnSlotTabChanged(uint32_t id, const ParamValue& value, uint32_t source);
    bool OnPartButtonChanged(uint32_t id, const ParamValue& value);
    void OnMapAssignModeChanged(const ParamValue& value);
    void RefreshAfterEdit(uint32_t source, int32_t dest, int32_t index);
    void UnmapFromOtherMacros(uint32_t source, int32_t dest, int32_t index);
    void InitTwoStateRange(MappedParameterModel& model, uint32_t index);
    float FloatOf(const ParamValue& value) const;
    // Any parameter other than the reserved ones the notification handles itself.
    void OnOtherParamChanged(uint32_t id, const ParamValue& value, uint32_t source);

    bool mSlotSwitchEnabled = false;
    bool mPartButtonChord = false;
    bool mHwPartEdited = false;

    BaseController* mController = nullptr;
    IPresetManager* mPresetManager = nullptr;
    int32_t mWorkingSlot = 0;
    std::vector<std::pair<int32_t, float>> mBaseValues;
    bool mMappingModified = false;
    bool mSlotSwitchBlocked = false;
    bool mLoadingSlots = false;
    std::atomic<bool> mMappingsChanged{false};
    // Raised after each snapshot publication, taken by the audio side before it looks at the exchange.
    std::atomic<bool> mSnapshotPublished{false};
    // The family look-ups of one InitializeSlot call.
    std::unordered_map<std::string, std::pair<int32_t, int32_t>> mFamilyCache;

    std::vector<std::string> mControllerNames;
    std::size_t mBlockPasses = 0;
    std::vector<MappingFamily> mFamilies;
    std::array<MappingSlotData, 3> mSlots;
    std::array<MappingSlotData, 3> mPendingSlots;
    DefaultMacroTable mDefaultMacros;
    InstrumentInfoTable mInstrumentInfos;

    bool mMapAssignMode = false;
    int32_t mEditedMacro = -1;
    int32_t mMapAssignTarget = -1;
    std::vector<std::string> mActions;
    // Guards the record; a copy of the manager gets a lock of its own.
    struct ActionsLock {
        ActionsLock() = default;
        ActionsLock(const ActionsLock&) {}
        ActionsLock& operator=(const ActionsLock&) { return *this; }
        std::mutex mutex;
    };
    ActionsLock mActionsLock;
    bool mMacroPanelOpen = false;
    uint32_t mCurrentSlot = 0;
    bool mSwitchingSlot = false;
    int32_t mCurrentPart = 0;
    bool mGuiOpen = false;
};

} // namespace Ondrel::WrapperLib
