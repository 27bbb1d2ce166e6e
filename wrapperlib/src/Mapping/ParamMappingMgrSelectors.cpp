// What the parameter selectors ask of the manager: their registration by name, the
// macro tabs, and leaving and entering assign mode from a selector's click.
#include "Mapping/ParamMappingMgr.h"

#include "log/CLog.h"
#include "Mapping/IMacroPanel.h"
#include "Mapping/IMappingSelector.h"
#include "Midi/MidiConfigManager.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Preset/manager/IPresetManager.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

constexpr int32_t kTagWrite = 2;

void LogUnknownSelectorParam(const std::string& paramName)
{
    OLOG("parameters", CLog::kError, "ParamMappingMgr::RecordParamSelector : No ParamId found for parameter: ",
         paramName);
}

} // namespace

void ParamMappingMgr::RecordParamSelector(const std::string& paramName, IMappingSelector* selector)
{
    const int32_t id = FirstPartParamId(paramName);
    if (id == -1) {
        LogUnknownSelectorParam(paramName);
        return;
    }
    RecordParamSelector(id, selector);
}

void ParamMappingMgr::ForgetParamSelector(const std::string& paramName, IMappingSelector* selector)
{
    if (FirstPartParamId(paramName) == -1)
        LogUnknownSelectorParam(paramName);
    // Forgotten wherever it is listed: a dangling entry would be called after the selector went.
    ForgetParamSelector(selector);
}

bool ParamMappingMgr::SourceDestinationHasItems(uint32_t source) const
{
    int32_t destination = -1;
    if (source == ParamIds::kInvalid || !GetMappedDestinationParamId(source, destination))
        return false;
    const ParameterDescriptor* descriptor = DescriptorOfId(destination);
    return descriptor && descriptor->mItemList && descriptor->mItemList->mItemNames.size() > 1;
}

bool ParamMappingMgr::LeaveAssignModeForSelector()
{
    const int32_t modeId = ReservedId("MapAssignModeOn");
    const ParamValue* mode = modeId == -1 ? nullptr : ReadParamValue(static_cast<uint32_t>(modeId));
    if (mode == nullptr || FloatOf(*mode) <= 0.0f)
        return true;
    if (mMapAssignTarget != -1) {
        const ParameterDescriptor* descriptor = DescriptorOfId(mMapAssignTarget);
        if (descriptor && descriptor->mNbMapping < 2
            && !SourceDestinationHasItems(static_cast<uint32_t>(mMapAssignTarget))) {
            SetMacroPanelOpenParam(false);
            return false;
        }
    }
    if (mMacroPanel)
        mMacroPanel->EmitCloseMacroPanel();
    SetMacroPanelOpenParam(false);
    return true;
}

bool ParamMappingMgr::OpenMacroTab(const std::string& paramName)
{
    const int32_t id = FirstPartParamId(paramName);
    uint32_t slot = 0;
    if (!SlotOfParam(id, slot))
        return false;
    const std::vector<int32_t>& macros = mSlots[slot].mMacroParamIds;
    const auto found = std::find(macros.begin(), macros.end(), id);
    if (found == macros.end())
        return false;
    SetMacroPanelOpenParam(false);
    if (mMacroPanel) {
        mMacroPanel->EmitOpenEditViewPanel(mCurrentPart);
        mMacroPanel->EmitOpenMacroPanel();
    }
    SelectMacro(static_cast<int32_t>(found - macros.begin()));
    return true;
}

void ParamMappingMgr::StartAssignFromSelector(const std::string& paramName)
{
    if (mPresetManager)
        mPresetManager->SetCurrentPartIndex(mCurrentPart);
    if (mMacroPanel)
        mMacroPanel->EmitOpenEditViewPanel(mCurrentPart);
    const int32_t assigned = ReservedId("MacroAssignedParamIdChanged");
    if (assigned != -1) {
        const std::array<int32_t, 2> none{-1, 0};
        WriteParamValue(kTagWrite, assigned, ParamValue::FromData(none.data(), sizeof(none)));
    }
    const int32_t id = FirstPartParamId(paramName);
    if (id == -1)
        return;
    SetMacroPanelOpenParam(true);
    int32_t target = SelectMapAssignTarget(id, true);
    int32_t destination = -1;
    if (SourceDestinationHasItems(static_cast<uint32_t>(id))) {
        mMapAssignTarget = -1;
        target = -1;
    } else if (MappedDestinationIsEditable(static_cast<uint32_t>(id))
               && GetMappedDestinationParamIdAt(static_cast<uint32_t>(id), destination, 0)) {
        mMapAssignTarget = id;
        target = destination;
        SetMapAssignTargetParam(destination);
    }
    if (target != -1)
        WriteFloat(kTagWrite, ReservedId("CurrentParamIdSelectedForMidiCCAssignment"), static_cast<float>(target));
}

void ParamMappingMgr::UpdateSelectorDisplays()
{
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<int32_t>(kSlotCount))
        return;
    const MappingSlotData& record = mSlots[static_cast<std::size_t>(mWorkingSlot)];
    const int32_t instrument = record.mInstrumentId;
    const bool hasInfo = instrument >= 0 && static_cast<std::size_t>(instrument) < kMappingInstrumentCount;
    for (const MappedDestinationEntry& entry : CollectMappedDestinations()) {
        const auto widgets = record.mMappingWidgets.find(entry.mSource);
        if (widgets == record.mMappingWidgets.end())
            continue;
        // A signal may change the list: the selectors of this pass are those listed now.
        const std::vector<IMappingSelector*> selectors = widgets->second;
        for (IMappingSelector* selector : selectors) {
            selector->EmitNbDiscretizationSteps(0);
            selector->EmitBipolar(0);
        }
        if (!hasInfo || entry.mSecondDestination == -1 || !SourceHasMidiController(entry.mSource))
            continue;
        const ParameterDescriptor* second = DescriptorOfId(entry.mSecondDestination);
        if (second == nullptr)
            continue;
        const std::vector<std::string>& bipolar = mInstrumentInfos[static_cast<std::size_t>(instrument)].mBipolarParams;
        const bool isBipolar = std::find(bipolar.begin(), bipolar.end(), second->mName) != bipolar.end();
        const bool twoStates = second->mItemList && second->mItemList->mItemNames.size() == 2;
        for (IMappingSelector* selector : selectors) {
            if (isBipolar)
                selector->EmitBipolar(1);
            if (twoStates)
                selector->EmitNbDiscretizationSteps(2);
        }
    }
    // Every selector of the record, whatever it shows: a load may have left clicks off.
    std::vector<IMappingSelector*> all;
    for (const auto& [id, selectors] : record.mMappingWidgets)
        all.insert(all.end(), selectors.begin(), selectors.end());
    for (IMappingSelector* selector : all)
        selector->EnableClickAfterLoad();
}

void ParamMappingMgr::ShowUnmappedLabel(int32_t source)
{
    if (source == -1 || mWorkingSlot < 0 || mWorkingSlot >= static_cast<int32_t>(kSlotCount))
        return;
    const MappingSlotData& record = mSlots[static_cast<std::size_t>(mWorkingSlot)];
    const auto widgets = record.mMappingWidgets.find(source);
    if (widgets == record.mMappingWidgets.end())
        return;
    for (IMappingSelector* selector : widgets->second) {
        selector->SetTextWithoutNotification("-");
        selector->RepaintWholeArea();
    }
}

bool ParamMappingMgr::SourceHasMidiController(int32_t source) const
{
    if (mController == nullptr || source == -1)
        return false;
    const JuceOndrelLib::MidiConfigManager& configs = mController->GetMidiConfigManager();
    return !configs.CollectParamAssignments(configs.GetWorkingConfig(false), static_cast<unsigned>(source), false)
                .empty();
}

} // namespace Ondrel::WrapperLib
