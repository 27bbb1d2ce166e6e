/*
 * Builds two helpers on the virtual calls: one picks parameter ids by group, the other pushes
 * chosen ids from a preset into the plug-in.
 */
#include "IPresetParamWrapper.h"

#include "PresetData.h"

namespace Ondrel {

std::vector<unsigned> IPresetParamWrapper::FilterParamIds(int group, int part, int recordSet)
{
    std::vector<unsigned> filtered;
    for (const unsigned id : GetParamIds(part, recordSet))
        if (GetParamGroup(id) == group)
            filtered.push_back(id);
    return filtered;
}

void IPresetParamWrapper::ApplyParameterList(const std::vector<unsigned>& ids, PresetData& preset, int part,
                                             int recordSet)
{
    // Part n uses slot n - 1; part 0 or a part beyond the slots skips this check and is still
    // applied.
    if (part != 0 && static_cast<size_t>(part) <= preset.slots.size()) {
        const PresetDataId& slot = preset.slots[static_cast<size_t>(part) - 1];
        if (slot.name.empty() || slot.bank.empty())
            return;
    }
    for (const unsigned id : ids)
        ApplyParameterFromPreset(preset, id, recordSet);
    ApplyPartFromPreset(preset, part, recordSet);
    PresetData::RefreshInstrumentVersions(*this, preset);
}

} // namespace Ondrel
