// Records built from and applied through the preset parameter wrapper.
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "IPresetParamWrapper.h"
#include "PresetData.h"

namespace Ondrel {

// Fills a default record with record set 0 of one group and part; only parameters are stored here,
// so the caller must supply the identity.
PresetData PresetData::ExtractPart(IPresetParamWrapper& wrapper, int group, int part)
{
    PresetData record;
    for (const unsigned id : wrapper.FilterParamIds(group, part, 0))
        wrapper.StoreParameterInPreset(record, id, 0);
    return record;
}

void PresetData::RefreshInstrumentVersions(IPresetParamWrapper& wrapper, PresetData& record)
{
    const auto refresh = [&](PresetDataId& identity) {
        identity.instrumentVersion = wrapper.GetInstrumentVersion(identity.instrumentId);
    };
    refresh(record.id);
    // The first two slots also pass their versions to the record's identity. A record with fewer
    // slots leaves the matching instVersionPart field as it was.
    for (size_t i = 0; i < record.slots.size(); ++i) {
        refresh(record.slots[i]);
        if (i == 0)
            record.id.instVersionPart1 = record.slots[i].instrumentVersion;
        else if (i == 1)
            record.id.instVersionPart2 = record.slots[i].instrumentVersion;
    }
    for (std::vector<PresetDataId>& group : record.slotGroups)
        for (PresetDataId& identity : group)
            refresh(identity);
}

PresetData MakePresetDataFromWrapper(IPresetManager& manager, IPresetParamWrapper& wrapper, int part, int recordSet)
{
    // Works on a copy, so whatever the wrapper does not overwrite keeps the current preset's
    // value.
    PresetData copy = manager.GetCurrentPreset();
    wrapper.PreparePresetRecord(copy, part, recordSet);
    for (const unsigned id : wrapper.GetParamIds(part, recordSet))
        wrapper.StoreParameterInPreset(copy, id, recordSet);
    return copy;
}

bool ApplyPresetPartToSlot(IPresetManager& manager, IPresetParamWrapper& wrapper, int from, int to, int part,
                           int recordSet)
{
    PresetData child = PresetData::ExtractPart(wrapper, from, part);
    if (part != 0) {
        child.id.instrumentId = 5;
        child.slots.clear();
        child.slotGroups.clear();
        // The identity and slots set above serve this conversion only; the edited identity
        // replaces them straight after. Part 0 needs none of this.
        child.ConvertPolyvaneSlotToPluginSingle(static_cast<unsigned>(part), false);
    }
    child.id = manager.GetEditedIdentity();
    child.ConvertPresetChildXToChildY(from, to);
    child.ConvertPresetToPolyvaneSlot(static_cast<unsigned>(part), 2);
    // Filtered by the destination group, because the child has just been renumbered from the
    // source group to it.
    const std::vector<unsigned> ids = wrapper.FilterParamIds(to, part, recordSet);
    wrapper.ApplyParameterList(ids, child, part, recordSet);
    // Runs as a second pass, so deferred parameters are handled only after the whole list has been
    // applied.
    for (const unsigned id : ids)
        wrapper.ApplyDeferredParameter(child, id, recordSet);
    return true;
}

} // namespace Ondrel
