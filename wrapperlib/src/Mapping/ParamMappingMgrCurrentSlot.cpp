// The current slot: which part's mappings are live after a preset load, the
// slot tab, the hardware part buttons and map-assign mode.
#include "Mapping/ParamMappingMgr.h"

#include "Mapping/IMacroPanel.h"

#include "log/CLog.h"
#include "Mapping/IMappingSelector.h"
#include "Midi/OutputHWManager.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "Preset/data/PresetData.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

// Decides which slot's mappings are live and keeps the slot tab, the hardware part buttons and
// map-assign mode in step with it. Changes enter through ParamChangedNotification, which compares
// the id with reserved parameter names and hands it to one handler after another until one
// consumes it. A change of "MidiControllerName" leads to SetCurrentSlot, which picks the slots,
// loads each and writes the tab; a tab change loads just the slot it names. mCurrentSlot is the
// slot shown and mWorkingSlot the one being processed, so code that moves one usually has to move
// the other. The source tags decide which writes are answered, which keeps display writes from
// coming back as edits.
constexpr int32_t kTagWrite = 2;
constexpr int32_t kTagPresetLoad = 4;
// Shares its number with kTagPresetLoad, so a tab change arriving with the preset-load tag also
// passes the restore test in OnSlotTabChanged and is swallowed there.
constexpr uint32_t kTagRestore = 4;
constexpr uint32_t kTagHardware = 5;
constexpr int32_t kTagDisplay = 8;
constexpr uint32_t kTagEdit = 11;
// The float nearest 1/3: the tab value of slot 1.
constexpr float kSlotStep = 0.33333334f;

// Cuts the range 0 to 1 into thirds by truncation. The tab values written for slots 1 and 2 are
// 0.33333334 and 0.6666667, which times 3 round to 1.0 and 2.0 and so come back as the same slots.
// A value of 1.0 gives 3, which the clamp turns into 2.
uint32_t TabSlotOf(float value)
{
    return static_cast<uint32_t>(std::clamp(static_cast<int>(value * 3.0f), 0, 2));
}

bool IsMultiPartHost(int32_t instrument)
{
    return instrument == 1 || instrument == PresetData::kPolyvaneInstrumentId;
}

} // namespace

// Reserved parameters are looked up in slot 0 on each call. The result can be -1 when the name is
// unknown, which callers test before they use it as an id.
int32_t ParamMappingMgr::ReservedId(const char* name) const
{
    return SlotParamId(0, name);
}

// A value that holds data is logged and read as 0, so the handlers here treat it as "off" or as
// slot 0 instead of failing.
float ParamMappingMgr::FloatOf(const ParamValue& value) const
{
    if (value.IsFloat())
        return value.GetFloat();
    OLOG("internal", CLog::kError, "GetFloat called on a ParamValue containing data.");
    return 0.0f;
}

const PresetData* ParamMappingMgr::CurrentPreset() const
{
    return mPresetManager ? &mPresetManager->GetCurrentPreset() : nullptr;
}

// The result tells SetMappedParameterModel whether to remember the id as listened to. A false
// leaves it out of the set, so the next mapping to that destination tries again. Without a
// controller there is nothing to register with, and a readable value is enough.
bool ParamMappingMgr::ListenToDestination(int32_t id)
{
    if (mController == nullptr)
        return ReadParamValue(static_cast<uint32_t>(id)) != nullptr;
    if (mController->FindParamInterface(static_cast<uint32_t>(id)) == nullptr)
        return false;
    mController->GetParamInterface(static_cast<uint32_t>(id), this);
    return true;
}

void ParamMappingMgr::MirrorSourceValue(int32_t sourceId, float value)
{
    if (sourceId != -1 && mController && !mController->IsInitialMapping())
        mController->GetSlotValues().Write(static_cast<uint32_t>(sourceId), value);
}

JuceOndrelLib::IUndoSystem* ParamMappingMgr::UndoSystem() const
{
    return mController ? &mController->GetUndoSystem() : nullptr;
}

bool ParamMappingMgr::IsPresetLoadInProgress() const
{
    return mPresetManager && mPresetManager->IsPresetLoading();
}

// Without a controller the "nothing selected" state is written straight to the parameter as -1.
void ParamMappingMgr::NotifyNoMidiAssignSelection()
{
    if (mController)
        mController->ClearLastSelectedParameterId();
    else
        WriteFloat(kTagWrite, ReservedId("CurrentParamIdSelectedForMidiCCAssignment"), -1.0f);
}

void ParamMappingMgr::NotifyCurrentPartChanged()
{
    if (OutputHWManager* hardware = mController ? mController->GetOutputHWManager() : nullptr) {
        // Without a preset browser controller the controller's display stays as it is.
        try {
            // Just std::runtime_error is absorbed here. Other standard exceptions travel on to the
            // catch in ParamChangedNotification when the call came from a tab change.
            hardware->OnCurrentPartChanged();
        } catch (const std::runtime_error& error) {
            OLOG("controllers", CLog::kWarning, error.what());
        }
    }
}

// The member is set before the parameter is written, so whoever reacts to the write already sees
// the new state. ParamChangedNotification answers a change of this parameter with
// OnMapAssignModeChanged.
void ParamMappingMgr::SetMacroPanelOpenParam(bool open)
{
    mMacroPanelOpen = open;
    WriteFloat(kTagWrite, ReservedId("MapAssignModeOn"), open ? 1.0f : 0.0f);
    if (mMacroPanel)
        mMacroPanel->RepaintAssignButton();
}

void ParamMappingMgr::SetMapAssignTargetParam(int32_t id)
{
    WriteFloat(kTagWrite, ReservedId("CurrentMapAssignTargetParamId"), id == -1 ? -1.0f : static_cast<float>(id));
}

void ParamMappingMgr::SetSplitPointModeParam(bool on)
{
    WriteFloat(kTagWrite, ReservedId("SplitPointMode"), on ? 1.0f : 0.0f);
}

// Clears the cached destination ids but keeps the length of each list, because later code checks
// an index against that length before it stores an id. The stored destination parameters are not
// touched.
void ParamMappingMgr::ResetForPresetLoad()
{
    const PublishScope publish(*this);
    MarkMappingsChanged();
    for (MappingSlotData& record : mSlots)
        for (auto& [name, model] : record.mModels)
            std::fill(model.mDestinationIds.begin(), model.mDestinationIds.end(), -1);
}

// Fills in the slots to load, in loading order, and usually sets mCurrentSlot too. A host without
// parts gets slot 0 alone. A whole preset (part 0) with fewer than two parts in use gets the one
// part that has an instrument. If the part being loaded is empty, the other part is chosen.
// Otherwise all three are loaded, and slot 0 must stay last because SetCurrentSlot can take the
// last entry as the current slot.
void ParamMappingMgr::ChooseSlots(uint32_t part, bool partEmpty, std::vector<uint32_t>& slots)
{
    const PresetData* preset = CurrentPreset();
    const PresetDataId identity = preset ? preset->id : PresetDataId();
    if (!IsMultiPartHost(identity.instrumentId)) {
        mCurrentSlot = 0;
        slots = {0};
        return;
    }
    // Slot 0 counts as a layer of its own only when the mode is 1 and both parts hold an
    // instrument.
    const bool multi = identity.mode == 1 && identity.instrumentPart1 != 0 && identity.instrumentPart2 != 0;
    if (part == 0 && !multi) {
        mCurrentSlot = identity.instrumentPart1 == 0 ? 2 : 1;
        slots = {mCurrentSlot};
    } else if (part == 2 && partEmpty) {
        mCurrentSlot = 1;
        slots = {1};
    } else if (part == 1 && partEmpty) {
        mCurrentSlot = 2;
        slots = {2};
    } else {
        slots = {1, 2, 0};
        if (multi)
            mCurrentSlot = 0;
    }
}

// Runs after a preset load; part 0 means the whole preset, 1 or 2 a single part. The order
// matters: slots are chosen, each is loaded with mWorkingSlot pointing at it, macros are generated
// from the loaded mappings, and only then are the final slot and the tab settled.
void ParamMappingMgr::SetCurrentSlot(uint32_t part)
{
    if (!mSlotSwitchEnabled || mSlotSwitchBlocked)
        return;
    const PublishScope publish(*this);
    const FlagScope loading(mLoadingSlots);
    const FlagScope changing(mSwitchingSlot);
    const PresetData* preset = CurrentPreset();
    // Part numbers start at 1 while the preset's list starts at 0, hence part - 1. A part that the
    // list doesn't reach counts as not empty.
    const bool partEmpty =
        part != 0 && preset != nullptr && preset->slots.size() >= part && preset->slots[part - 1].instrumentId == 0;
    std::vector<uint32_t> slots;
    ChooseSlots(part, partEmpty, slots);
    // Declared outside the loop, unlike the three load flags, so it is carried from slot to slot
    // and ends up in mMappingModified.
    bool modified = false;
    for (uint32_t slot : slots) {
        mWorkingSlot = static_cast<int32_t>(slot);
        bool loadMappings = false;
        bool loadMacros = false;
        bool loadSecondary = false;
        if (preset != nullptr)
            GetPresetPartMacroUsage(*preset, static_cast<int>(part), slot, loadMappings, loadMacros, modified,
                                    loadSecondary);
        LoadCurrentSlot(kTagPresetLoad, loadMappings, loadMacros, loadSecondary, slot);
    }
    // Macros are generated for a single part that holds an instrument. GenerateMacro puts
    // mCurrentSlot and mWorkingSlot back before it returns.
    const bool generated = part != 0 && !partEmpty;
    if (generated)
        GenerateMacro(static_cast<int32_t>(part), 0, false);
    bool changed = false;
    const int32_t tab = ReservedId("MapControllerTab");
    // The preset record keeps no part-tab flag: the tab's own value never picks the slot here.
    constexpr bool kPartTabFlag = false;
    if (tab != -1 && kPartTabFlag) {
        const uint32_t s = TabSlotOf(ReadFloat(tab));
        changed = s != mCurrentSlot;
        mCurrentSlot = s;
    }
    mWorkingSlot = static_cast<int32_t>(mCurrentSlot);
    // After all slots were loaded and macros generated, the slot picked by ChooseSlots is kept and
    // loaded again without the three load flags. In the other cases the last slot of the list
    // becomes current: a two-part preset loaded whole has the list 1, 2, 0 and ends on slot 0. For
    // an empty part ChooseSlots has already set the slot.
    if (slots.size() > 1 && (generated || changed)) {
        LoadCurrentSlot(kTagPresetLoad, false, false, false, 0);
    } else if (!partEmpty) {
        mCurrentSlot = slots.back();
        mWorkingSlot = static_cast<int32_t>(slots.back());
    }
    // Written with the display tag, which ParamChangedNotification drops, so the tab doesn't start
    // another slot change. Slot 2 is written as 0.6666667.
    WriteFloat(kTagDisplay, tab, static_cast<float>(mCurrentSlot) * kSlotStep);
    // Has to come after GenerateMacro, since the mapping edits made there set mMappingModified to
    // true through SetMappedParameterModel.
    mMappingModified = modified;
    if (mMacroPanel)
        mMacroPanel->UpdateMacroKnobs();
}

// Works out which parameter the next assignment will land on and returns it. Passing -1 looks in
// slot 0, finds no such mappable and clears the target. An id that belongs to no slot leaves the
// target as it was and publishes nothing.
int32_t ParamMappingMgr::SelectMapAssignTarget(int32_t paramId, bool publish)
{
    uint32_t slot = 0;
    if (paramId != -1 && !SlotOfId(paramId, slot))
        return mMapAssignTarget;
    const auto& mappables = mSlots[slot].mMappables;
    const auto info = mappables.find(paramId);
    if (info == mappables.end()) {
        mMapAssignTarget = -1;
    } else {
        const ParameterDescriptor* descriptor = DescriptorOfId(paramId);
        const uint64_t flags = descriptor ? descriptor->mMappingFlags : 0;
        int32_t mapped = -1;
        // Only a parameter with exactly one mapping can lead to a target; one with several, such
        // as a macro, gives -1.
        if ((flags & MappingFlags::kMappable) == 0 || info->second.mNbMapping != 1) {
            mMapAssignTarget = -1;
        } else if ((flags & MappingFlags::kMapAssignable) != 0) {
            // An assignable parameter is its own target. Any other is followed to the parameter it
            // drives, and if it drives none, the loop below finds it a free one.
            mMapAssignTarget = paramId;
        } else if (GetMappedDestinationParamIdAt(static_cast<uint32_t>(paramId), mapped, 0)) {
            mMapAssignTarget = mapped;
        } else {
            // Takes the first assignable parameter, in map order, that belongs to the current slot
            // and drives nothing yet, then maps paramId to it. If each one is taken, the target
            // keeps its previous value.
            for (const auto& [candidate, entry] : mappables) {
                const ParameterDescriptor* other = DescriptorOfId(candidate);
                int32_t taken = -1;
                if (other == nullptr || (other->mMappingFlags & MappingFlags::kMappable) == 0
                    || (other->mMappingFlags & MappingFlags::kMapAssignable) == 0
                    || other->mMappedSlot != static_cast<int32_t>(mCurrentSlot)
                    || GetMappedDestinationParamIdAt(static_cast<uint32_t>(candidate), taken, 0))
                    continue;
                mMapAssignTarget = candidate;
                SetMappedParameterModel(static_cast<uint32_t>(paramId), static_cast<uint32_t>(candidate), 0);
                break;
            }
        }
    }
    const int32_t published = ReservedId("CurrentMapAssignTargetParamId");
    if (publish && published != -1) {
        const int32_t target = mMapAssignTarget;
        // What gets published is the destination behind the target, not the target itself. It is
        // -1 when the target drives nothing or paramId has more than one mapping.
        int32_t w = -1;
        if (target != -1 && info != mappables.end() && info->second.mNbMapping <= 1)
            GetMappedDestinationParamIdAt(static_cast<uint32_t>(target), w, 0);
        WriteFloat(kTagWrite, published, w == -1 ? -1.0f : static_cast<float>(w));
    }
    return mMapAssignTarget;
}

void ParamMappingMgr::OnMapAssignModeChanged(const ParamValue& value)
{
    const bool on = FloatOf(value) > 0.0f;
    // Map-assign and MIDI assign exclude each other. Switching this one on writes 0 to "MIDI
    // Assign", whose handler closes map-assign only for values above 0, so the two don't keep
    // switching each other.
    if (on) {
        WriteFloat(kTagWrite, ReservedId("MIDI Assign"), 0.0f);
        NotifyNoMidiAssignSelection();
        SelectMapAssignTarget(-1, true);
    }
    mMapAssignMode = on;
    // In assign mode every shown mapping is overlaid; outside it, only the mapped ones.
    const MappingSlotData& record = mSlots[std::min<uint32_t>(mCurrentSlot, kSlotCount - 1)];
    for (const MappedDestinationEntry& entry : CollectMappedDestinations()) {
        const auto widgets = record.mMappingWidgets.find(entry.mSource);
        if (widgets == record.mMappingWidgets.end())
            continue;
        // The list is copied, so the loop stays valid if a selector changes the registered widgets
        // while it emits.
        const std::vector<IMappingSelector*> selectors = widgets->second;
        for (IMappingSelector* selector : selectors)
            selector->EmitMappingOverlay(mMapAssignMode || selector->HasMapping());
    }
}

// Returns true when the id is the tab, even if nothing is done, so that no later handler sees it.
bool ParamMappingMgr::OnSlotTabChanged(uint32_t id, const ParamValue& value, uint32_t source)
{
    if (static_cast<int32_t>(id) != ReservedId("MapControllerTab"))
        return false;
    if (source == kTagRestore || mGuiOpen)
        return true;
    const float v = FloatOf(value);
    // From the hardware the value is a button state rather than a slot: above 0.5 means held. It
    // goes to slot 0's flag, and the current slot stays.
    if (source == kTagHardware) {
        SetSplitPointModeParam(v > 0.5f);
        mSlots[0].mPartButtonHeld = v > 0.5f;
        return true;
    }
    const uint32_t s = TabSlotOf(v);
    if (s == mCurrentSlot)
        return true;
    mCurrentSlot = s;
    mWorkingSlot = static_cast<int32_t>(s);
    // While a preset load is in progress the slot numbers move but the mappings are not loaded
    // from here.
    if (mPresetManager && !IsPresetLoadInProgress())
        LoadCurrentSlot(kTagWrite, false, false, false, s);
    if (mMacroPanel)
        mMacroPanel->UpdateMappingRows();
    SetMacroPanelOpenParam(false);
    NotifyCurrentPartChanged();
    return true;
}

// Handles the run of kSlotCount consecutive ids that starts at "ControllerTabSelect1". A part is
// selected on release, not on press, so that holding a button can serve other actions. Returns
// true once the id is recognised.
bool ParamMappingMgr::OnPartButtonChanged(uint32_t id, const ParamValue& value)
{
    const int32_t tab = ReservedId("MapControllerTab");
    const int32_t first = ReservedId("ControllerTabSelect1");
    if (tab == -1 || first == -1 || !value.IsFloat() || id < static_cast<uint32_t>(first)
        || id - static_cast<uint32_t>(first) >= kSlotCount)
        return false;
    // Can't wrap around, because ids below the first one were rejected above.
    const uint32_t k = id - static_cast<uint32_t>(first);
    const auto noneHeld = [this] {
        return std::none_of(mSlots.begin(), mSlots.end(), [](const MappingSlotData& r) { return r.mPartButtonHeld; });
    };
    const float v = value.GetFloat();
    if (mMapAssignMode) {
        OLOG("gui", CLog::kNotice, "Cannot process hw event to select slot : mapping in progress");
    } else if (v == 1.0f) {
        mSlots[k].mPartButtonHeld = true;
        SetSplitPointModeParam(true);
        if (mSlots[1].mPartButtonHeld && mSlots[2].mPartButtonHeld)
            mPartButtonChord = true;
    } else if (v == 0.0f) {
        // A release without a recorded press is consumed and selects nothing.
        if (!mSlots[k].mPartButtonHeld)
            return true;
        mSlots[k].mPartButtonHeld = false;
        SetSplitPointModeParam(false);
        mSlotTransferIds.clear();
        // After a chord no release selects a slot. Press 1, press 2, release 1: button 2 is still
        // held, so the chord stays. Release 2: none is held, the chord ends, and the next single
        // press and release selects again. An edit made while a button was held blocks the
        // selection in the same way.
        if (mPartButtonChord) {
            if (noneHeld())
                mPartButtonChord = false;
        } else if (mHwPartEdited) {
            if (noneHeld())
                mHwPartEdited = false;
        } else {
            ProcessHwSelectSlotEvent(static_cast<int32_t>(mCurrentSlot), static_cast<int32_t>(k));
        }
    }
    WriteFloat(kTagWrite, tab, ReadFloat(tab));
    return true;
}

// The entry point for parameter changes. Source 6 and display writes are dropped first, which
// keeps the manager's own display updates from being handled as edits.
void ParamMappingMgr::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    if (source == 6 || source == static_cast<uint32_t>(kTagDisplay))
        return;
    // What the audio thread evaluates follows once the notification is handled.
    const PublishScope publish(*this);
    // A notification never lets an exception reach the setter's caller.
    try {
        const auto is = [this, id](const char* name) { return static_cast<int32_t>(id) == ReservedId(name); };
        if (is("MidiControllerName")) {
            if (source != kTagRestore && !mGuiOpen)
                SetCurrentSlot(0);
            return;
        }
        if (is("MapAssignModeOn")) {
            OnMapAssignModeChanged(value);
            return;
        }
        // There is no return here: the change goes on to the handlers below. SelectMacro writes
        // with kTagEdit and so passes this test.
        if (is("Macro Edited") && source >= kTagEdit) {
            WriteFloat(kTagWrite, ReservedId("CurrentMapAssignTargetParamId"), -1.0f);
            if (mMacroPanel)
                mMacroPanel->UpdateMappingRows();
        }
        if (is("MIDI Assign")) {
            if (FloatOf(value) > 0.0f)
                SetMacroPanelOpenParam(false);
            if (mMacroPanel)
                mMacroPanel->UpdateMacroKnobs();
            return;
        }
        if (OnSlotTabChanged(id, value, source) || OnPartButtonChanged(id, value))
            return;
        // Reached for each id that no handler above consumed, and for "Macro Edited" as well.
        OnOtherParamChanged(id, value, source);
    } catch (const std::exception& error) {
        OLOG("parameters", CLog::kError, "[ParamMappingMgr] ", id, ": ", error.what());
    }
}

} // namespace Ondrel::WrapperLib
