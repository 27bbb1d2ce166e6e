#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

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
    // What the three actions above were asked, in order ("toggle 12", "source 12", "panel 0").
    const std::vector<std::string>& GetRecordedActions() const { return mActions; }

private:
    bool mMapAssignMode = false;
    int32_t mEditedMacro = -1;
    std::vector<std::pair<int32_t, uint32_t>> mMacroParams;
    std::set<int32_t> mMacrosWithItems;
    std::vector<std::string> mActions;
};

} // namespace Ondrel::WrapperLib
