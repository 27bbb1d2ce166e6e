#include "Mapping/ParamMappingMgr.h"

namespace Ondrel::WrapperLib {

uint32_t ParamMappingMgr::GetMacroParamId(int32_t macro) const
{
    for (const auto& [index, paramId] : mMacroParams)
        if (index == macro)
            return paramId;
    return 0xFFFFFFFFu;
}

void ParamMappingMgr::SetMacroParamId(int32_t macro, uint32_t paramId)
{
    for (auto& entry : mMacroParams)
        if (entry.first == macro) {
            entry.second = paramId;
            return;
        }
    mMacroParams.emplace_back(macro, paramId);
}

void ParamMappingMgr::ToggleMacroDestination(uint32_t paramId)
{
    Record("toggle " + std::to_string(paramId));
}

void ParamMappingMgr::SelectMappingSource(uint32_t paramId)
{
    Record("source " + std::to_string(paramId));
}

void ParamMappingMgr::SetMacroPanelOpenParam(bool open)
{
    mMacroPanelOpen = open;
    Record(open ? "panel 1" : "panel 0");
}

void ParamMappingMgr::SetCurrentSlot(uint32_t slot)
{
    mSwitchingSlot = true;
    mCurrentSlot = slot;
    Record("slot " + std::to_string(slot));
    mSwitchingSlot = false;
}

void ParamMappingMgr::ApplyMappingRow(uint32_t slot, bool isEmpty)
{
    Record("row " + std::to_string(slot) + (isEmpty ? " 1" : " 0"));
}

void ParamMappingMgr::InitializeSlot(uint32_t slot, uint32_t engineId, int table)
{
    Record("init " + std::to_string(slot) + " " + std::to_string(engineId) + " " + std::to_string(table));
}

void ParamMappingMgr::Record(std::string action)
{
    // A part's reload reaches the manager from the preset loader's thread.
    const std::lock_guard<std::mutex> lock(mActionsLock.mutex);
    mActions.push_back(std::move(action));
}

void ParamMappingMgr::ProcessHwSelectSlotEvent(int32_t current, int32_t next)
{
    Record("hw select " + std::to_string(current) + " " + std::to_string(next));
}

void ParamMappingMgr::SetCurrentPart(int32_t part)
{
    mCurrentPart = part;
    Record("part " + std::to_string(part));
}

bool ParamMappingMgr::FixMappings(int32_t mode, int32_t part)
{
    Record("fix " + std::to_string(mode) + " " + std::to_string(part));
    return false;
}

void ParamMappingMgr::SetGuiOpen(bool open)
{
    mGuiOpen = open;
    Record(open ? "gui 1" : "gui 0");
}

void ParamMappingMgr::LoadCurrentSlot(int32_t mode, bool notify, bool refresh, int32_t first, int32_t index,
                                      std::optional<float> value)
{
    std::string action = "load " + std::to_string(mode) + " " + std::to_string(notify ? 1 : 0) + " "
                         + std::to_string(refresh ? 1 : 0) + " " + std::to_string(first) + " " + std::to_string(index);
    if (value)
        action += " " + std::to_string(*value);
    Record(std::move(action));
}

void ParamMappingMgr::GenerateMacro(int32_t index)
{
    Record("generate " + std::to_string(index));
}

} // namespace Ondrel::WrapperLib
