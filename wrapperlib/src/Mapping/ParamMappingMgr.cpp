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
    mActions.push_back("toggle " + std::to_string(paramId));
}

void ParamMappingMgr::SelectMappingSource(uint32_t paramId)
{
    mActions.push_back("source " + std::to_string(paramId));
}

void ParamMappingMgr::SetMacroPanelOpenParam(bool open)
{
    mMacroPanelOpen = open;
    mActions.push_back(open ? "panel 1" : "panel 0");
}

void ParamMappingMgr::SetCurrentSlot(uint32_t slot)
{
    mSwitchingSlot = true;
    mCurrentSlot = slot;
    mActions.push_back("slot " + std::to_string(slot));
    mSwitchingSlot = false;
}

void ParamMappingMgr::ProcessHwSelectSlotEvent(int32_t current, int32_t next)
{
    mActions.push_back("hw select " + std::to_string(current) + " " + std::to_string(next));
}

void ParamMappingMgr::SetCurrentPart(int32_t part)
{
    mCurrentPart = part;
    mActions.push_back("part " + std::to_string(part));
}

bool ParamMappingMgr::FixMappings(int32_t mode, int32_t part)
{
    mActions.push_back("fix " + std::to_string(mode) + " " + std::to_string(part));
    return false;
}

void ParamMappingMgr::SetGuiOpen(bool open)
{
    mGuiOpen = open;
    mActions.push_back(open ? "gui 1" : "gui 0");
}

void ParamMappingMgr::LoadCurrentSlot(int32_t mode, bool notify, bool refresh, int32_t first, int32_t index,
                                      std::optional<float> value)
{
    std::string action = "load " + std::to_string(mode) + " " + std::to_string(notify ? 1 : 0) + " "
                         + std::to_string(refresh ? 1 : 0) + " " + std::to_string(first) + " " + std::to_string(index);
    if (value)
        action += " " + std::to_string(*value);
    mActions.push_back(std::move(action));
}

void ParamMappingMgr::GenerateMacro(int32_t index)
{
    mActions.push_back("generate " + std::to_string(index));
}

} // namespace Ondrel::WrapperLib
