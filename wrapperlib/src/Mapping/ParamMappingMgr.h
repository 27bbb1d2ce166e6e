#pragma once

#include "Mapping/ParamMappingInstrumentData.h"
#include "XmlForward.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The tables of one slot (part) of the instrument.
struct MappingSlotData {
    int32_t mSlotIndex = 3; // 3 before the manager is initialised
    int32_t mInstrumentId = 0;
    std::vector<int32_t> mMacroParamIds;
    std::vector<int32_t> mMacroNameParamIds;
    std::vector<std::string> mMacroNames;
};

// TEMPORARY: the macro mapping manager's side that MIDI learn consults (map-
// assign mode, the macro being edited and its destinations), until the macros
// and parameter mapping subsystem brings the manager. Its actions are only
// recorded, so that callers can be checked.
class ParamMappingMgr {
public:
    bool IsMapAssignMode() const { return mMapAssignMode; }
    void SetMapAssignMode(bool on) { mMapAssignMode = on; }
    // -1: no macro is being edited.
    int32_t GetEditedMacro() const { return mEditedMacro; }
    void SetEditedMacro(int32_t macro) { mEditedMacro = macro; }
    // The parameter that stands for a macro; -1 when unknown.
    uint32_t GetMacroParamId(int32_t macro) const;
    void SetMacroParamId(int32_t macro, uint32_t paramId);
    bool MappedDestinationHasItems(int32_t macro) const { return mMacrosWithItems.count(macro) != 0; }
    void SetMappedDestinationHasItems(int32_t macro) { mMacrosWithItems.insert(macro); }

    void ToggleMacroDestination(uint32_t paramId);
    void SelectMappingSource(uint32_t paramId);
    void SetMacroPanelOpenParam(bool open);
    bool IsMacroPanelOpen() const { return mMacroPanelOpen; }

    // The mapping slot whose mappings are current; the switching flag is set while it changes
    // (the setter marks no preset modified meanwhile).
    void SetCurrentSlot(uint32_t slot);
    uint32_t GetCurrentSlot() const { return mCurrentSlot; }
    bool IsSwitchingSlot() const { return mSwitchingSlot; }
    // The part the macro panel edits.
    void SetCurrentPart(int32_t part);
    int32_t GetCurrentPart() const { return mCurrentPart; }
    // The fix-up of a part's mappings in one mode; true when it changed something
    // (never: the stand-in holds no mappings).
    bool FixMappings(int32_t mode, int32_t part);

    // What the actions above were asked, in order ("toggle 12", "source 12", "panel 0",
    // "slot 0", "part 1", "fix 0 2").
    const std::vector<std::string>& GetRecordedActions() const { return mActions; }
    // The editor's GUI build brackets (recorded as "gui 1" / "gui 0").
    void SetGuiOpen(bool open);
    bool IsGuiOpen() const { return mGuiOpen; }
    // Reloads the current part's mappings, recorded with all its arguments:
    // "load <mode> <notify> <refresh> <first> <index>" and " <value>" when one is given.
    void LoadCurrentSlot(int32_t mode, bool notify, bool refresh, int32_t first, int32_t index,
                         std::optional<float> value = std::nullopt);
    // The macros of the current slot (recorded as "generate <index>"); the stand-in has none.
    bool AnyMacroHasDestination() const { return false; }
    bool AnyMacroHasSpecialDestination() const { return false; }
    void GenerateMacro(int32_t index);
    // A part taking another instrument: its mapping row applied to its parameters (recorded as
    // "row <slot> <empty>"), and its macros and mappings built again from the mapping description
    // for its engine in a slot table ("init <slot> <engine> <table>").
    void ApplyMappingRow(uint32_t slot, bool isEmpty);
    void InitializeSlot(uint32_t slot, uint32_t engineId, int table);
    // The hardware asks to move from one part's mappings to another's (recorded as "hw select <from> <to>").
    void ProcessHwSelectSlotEvent(int32_t current, int32_t next);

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

    // Description files are hostile input: these bound the work one can cause.
    static constexpr std::size_t kMaxMappingFileBytes = 16u << 20;
    static constexpr int32_t kMaxBlockDepth = 16;
    static constexpr long kMaxBlockCount = 1024;
    static constexpr std::size_t kMaxFamilies = 65536;
    static constexpr long kMaxSlotPages = 64;

private:
    void Record(std::string action);
    bool LoadMappedParams(const rapidxml::xml_node<char>* element, const std::string& prefix, int32_t blockIndex,
                          int32_t depth);
    bool LoadFamily(const rapidxml::xml_node<char>* param, const std::string& name, int32_t blockIndex);
    bool LoadSlotPages(const rapidxml::xml_node<char>* param, MappingFamily& family);
    void LoadInstrumentDefaultMacros(const std::string& resourcesFolder);
    void AddMacroFamilies(std::size_t macroCount);
    void CheckControllerNames() const;

    std::vector<std::string> mControllerNames;
    std::vector<MappingFamily> mFamilies;
    std::array<MappingSlotData, 3> mSlots;
    std::array<MappingSlotData, 3> mPendingSlots;
    DefaultMacroTable mDefaultMacros;
    InstrumentInfoTable mInstrumentInfos;

    bool mMapAssignMode = false;
    int32_t mEditedMacro = -1;
    std::vector<std::pair<int32_t, uint32_t>> mMacroParams;
    std::set<int32_t> mMacrosWithItems;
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
