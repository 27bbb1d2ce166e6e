// Mapping labels and macro names: the selectors of each mappable parameter show the
// name of what it drives, and each macro shows the name its name parameter holds.
#include "Mapping/ParamMappingMgr.h"

#include "Mapping/IMappingSelector.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

// The text a name parameter holds: its bytes up to the first NUL; "" for none or a number.
std::string NameHeldBy(const ParamValue* value)
{
    if (value == nullptr || value->IsFloat() || value->GetData() == nullptr || value->GetSize() == 0)
        return {};
    const char* bytes = static_cast<const char*>(value->GetData());
    // The scan is bounded by the stored size, so text that fills its buffer without a closing NUL
    // is still read within bounds; eight bytes holding "Lead" and four NULs give "Lead".
    return std::string(bytes, strnlen(bytes, value->GetSize()));
}

} // namespace

// An id of -1 stands for "no parameter". It is turned away before the cast, which would otherwise
// make it the largest unsigned id and hand that to the slot lookup.
bool ParamMappingMgr::SlotOfParam(int32_t id, uint32_t& slot)
{
    return id != -1 && SlotOfId(static_cast<uint32_t>(id), slot);
}

// Lists the mappings of the working slot as source, destination, the destination's own destination
// and index, with -1 wherever there is none. The direct family is left out, and a working slot out
// of range gives an empty list.
std::vector<MappedDestinationEntry> ParamMappingMgr::CollectMappedDestinations() const
{
    std::vector<MappedDestinationEntry> entries;
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<int32_t>(kSlotCount))
        return entries;
    // Folds "no source" and "not mapped" into -1, so that calls can be chained to follow a source
    // through its destination to whatever that one drives.
    const auto destinationOf = [this](int32_t source) {
        int32_t destination = -1;
        if (source == -1 || !GetMappedDestinationParamId(static_cast<uint32_t>(source), destination))
            return -1;
        return destination;
    };
    for (const auto& [name, model] : mSlots[static_cast<std::size_t>(mWorkingSlot)].mModels) {
        if (name == MappedParameterModel::kMappedName)
            continue;
        if (name == MappedParameterModel::kHardwareMappedName) {
            // Consecutive positions of one source are its successive mappings.
            int32_t run = 0;
            for (std::size_t p = 0; p < model.mSourceIds.size(); ++p) {
                const int32_t source = model.mSourceIds[p];
                // Sources 7, 7, 9, 9, 9 give indexes 0, 1, 0, 1, 2. An empty position restarts the
                // count, so two neighbouring -1 entries are not taken for mappings of one source.
                run = source == -1 || p == 0 || source != model.mSourceIds[p - 1] ? 0 : run + 1;
                const int32_t first = destinationOf(source);
                entries.push_back({source, first, first == -1 ? -1 : destinationOf(first), run});
            }
            continue;
        }
        // The two lists are read in parallel, so the shorter one sets the limit.
        const std::size_t count = std::min(model.mSourceIds.size(), model.mModelParamIds.size());
        for (std::size_t i = 0; i < count; ++i) {
            const int32_t source = model.mSourceIds[i];
            const int32_t stored = ReadStoredDestination(model.mModelParamIds[i]);
            // A stored number is relative to the family's destination slot: shown as the id it names.
            const MappableInfo* entry = source == -1 ? nullptr : FindOwnMappable(source);
            // Without a source, or when the source has no mappable entry, there is no family to
            // resolve against and the stored number is passed on as it is.
            const int32_t destination = entry ? ResolveStoredDestination(*entry, stored) : stored;
            entries.push_back({source, destination, -1, static_cast<int32_t>(i)});
        }
    }
    return entries;
}

// Brings the selectors of one mappable parameter in line with its destination. A destination of -1
// clears them, and the index picks which of the parameter's mappings is shown. Ids that are not
// mappable, or have no selectors, are ignored.
void ParamMappingMgr::RefreshMappingDisplay(int32_t id, int32_t destination, int32_t index)
{
    uint32_t slot = 0;
    if (!SlotOfParam(id, slot))
        return;
    MappingSlotData& record = mSlots[slot];
    const auto info = record.mMappables.find(id);
    if (info == record.mMappables.end())
        return;
    std::string label;
    std::string prefix;
    uint32_t destinationSlot = 0;
    // For a destination of -1 this test fails and the label stays empty; that emptiness is what
    // later blanks the text and reports "no mapping" to the selector.
    if (SlotOfParam(destination, destinationSlot)) {
        if (info->second.mFamily)
            prefix = info->second.mFamily->mSlotPrefixes[destinationSlot];
        GetParamNameParts(static_cast<uint32_t>(destination), label, prefix);
    }
    const auto widgets = record.mMappingWidgets.find(id);
    if (widgets == record.mMappingWidgets.end() || widgets->second.empty())
        return;
    const uint64_t nbMapping = info->second.mNbMapping;
    // With no destination the parameter itself is examined, so a macro refreshed on its own still
    // reports whether it has destinations.
    const ParameterDescriptor* shown = DescriptorOfId(destination != -1 ? destination : id);
    MappableInfo macro;
    // A parameter with two or more mappings is treated as a macro; only the two fields filled in
    // below are set for the query about its mapped state.
    const bool shownIsMacro = shown && shown->mNbMapping >= 2;
    if (shownIsMacro) {
        macro.mMappingParam = shown->mMappingParamName;
        macro.mNbMapping = shown->mNbMapping;
    }
    // A selector's signal may change the list: the selectors of this refresh are those listed now.
    const std::vector<IMappingSelector*> selectors = widgets->second;
    for (IMappingSelector* selector : selectors) {
        const int32_t selectorIndex = selector->GetMappingIndex();
        if (selectorIndex == -1 && nbMapping > 1) {
            // A macro's own selector always shows the macro's name, whatever index is refreshed.
            selector->SetTextWithoutNotification(MacroDisplayName(id));
        } else if (selectorIndex == index || (selectorIndex == -1 && nbMapping == 1)) {
            if (selector->ShowsPrefix()) {
                selector->SetTextWithoutNotification(label.empty() ? std::string() : prefix + label);
                selector->RepaintWholeArea();
            } else {
                selector->SetTextWithoutNotification(label);
            }
            selector->SetHasMapping(!label.empty());
            selector->EmitMappingOverlay(!label.empty());
        }
        // Sent to each selector in the list, including those whose text this refresh left alone.
        if (shownIsMacro)
            NotifyMappedState(macro, [selector](bool mapped) { selector->EmitMacroHasDestinations(mapped); });
    }
}

// Prefers the name cached for the macro in the working slot and falls back to the descriptor's
// display name when the macro is not listed there or its cached name is empty. An unknown id gives
// "".
std::string ParamMappingMgr::MacroDisplayName(int32_t macroId) const
{
    // The working slot can be negative, so it is clamped before it is used as an index.
    const int32_t working = std::clamp(mWorkingSlot, 0, static_cast<int32_t>(kSlotCount) - 1);
    const MappingSlotData& record = mSlots[static_cast<std::size_t>(working)];
    const auto found = std::find(record.mMacroParamIds.begin(), record.mMacroParamIds.end(), macroId);
    const auto position = static_cast<std::size_t>(found - record.mMacroParamIds.begin());
    if (found != record.mMacroParamIds.end() && position < record.mMacroNames.size()
        && !record.mMacroNames[position].empty())
        return record.mMacroNames[position];
    const ParameterDescriptor* descriptor = DescriptorOfId(macroId);
    return descriptor ? descriptor->mDisplayName : std::string();
}

// Takes over a new macro name and passes it on to whatever displays it. It does nothing while
// mGuiOpen is set, nor for a parameter whose descriptor lacks the macro-name flag.
void ParamMappingMgr::OnMacroNameParamChanged(int32_t paramId)
{
    uint32_t slot = 0;
    if (!SlotOfParam(paramId, slot) || mGuiOpen)
        return;
    const ParameterDescriptor* descriptor = DescriptorOfId(paramId);
    if (!descriptor || (descriptor->mMappingFlags & MappingFlags::kMacroNameParam) == 0)
        return;
    MappingSlotData& record = mSlots[slot];
    const auto found = std::find(record.mMacroNameParamIds.begin(), record.mMacroNameParamIds.end(), paramId);
    const auto k = static_cast<std::size_t>(found - record.mMacroNameParamIds.begin());
    // The name parameters, names and macro ids are parallel lists, so one position must exist in
    // all three before it is used.
    if (found == record.mMacroNameParamIds.end() || k >= record.mMacroNames.size()
        || k >= record.mMacroParamIds.size())
        return;
    mMappingModified = true;
    record.mMacroNames[k] = NameHeldBy(ReadParamValue(static_cast<uint32_t>(paramId)));
    const int32_t macro = record.mMacroParamIds[k];
    // The cached name has to be written first, because this refresh reads it back through
    // MacroDisplayName for selectors without an index.
    RefreshMappingDisplay(macro, -1, -1);
    RefreshSourceNames(static_cast<uint32_t>(macro));
    // The controls mapped to the macro show its name too, and so do the ones mapped to them.
    DestinationMappingList mappings;
    CollectDestinationMappings(macro, mappings);
    for (const DestinationMapping& mapping : mappings) {
        RefreshMappingDisplay(mapping.mSourceId, macro, -1);
        const std::vector<int32_t> upstream = GetSourcesOfDestination(static_cast<uint32_t>(mapping.mSourceId));
        if (!upstream.empty())
            RefreshMappingDisplay(upstream.front(), mapping.mSourceId, -1);
    }
}

void ParamMappingMgr::SetGuiOpen(bool open)
{
    // The flag must change before the name loop at the end, since OnMacroNameParamChanged tests
    // it.
    mGuiOpen = open;
    for (const MappedDestinationEntry& entry : CollectMappedDestinations())
        RefreshMappingDisplay(entry.mSource, entry.mDestination, entry.mIndex);
    // Nothing while the build runs; once it ends every macro name is read again.
    const std::vector<int32_t> nameIds = mSlots[std::min<uint32_t>(mCurrentSlot, kSlotCount - 1)].mMacroNameParamIds;
    // Walks a copy of the ids, so the loop does not depend on the slot record staying unchanged
    // during the refreshes it sets off.
    for (const int32_t id : nameIds)
        OnMacroNameParamChanged(id);
}

// Clears only the text; the selectors' has-mapping state and overlay stay as they were until the
// next RefreshMappingDisplay.
void ParamMappingMgr::BlankMappingLabels(MappingSlotData& record)
{
    for (const auto& [id, selectors] : record.mMappingWidgets)
        for (IMappingSelector* selector : selectors) {
            selector->SetTextWithoutNotification({});
            selector->RepaintWholeArea();
        }
}

// Selectors are kept as plain pointers that are not owned here, so each must be passed to
// ForgetParamSelector before it is destroyed. Registering one twice for a parameter has no effect,
// which keeps it from being updated twice per refresh.
void ParamMappingMgr::RecordParamSelector(int32_t paramId, IMappingSelector* selector)
{
    uint32_t slot = 0;
    if (selector == nullptr || !SlotOfParam(paramId, slot))
        return;
    std::vector<IMappingSelector*>& selectors = mSlots[slot].mMappingWidgets[paramId];
    if (std::find(selectors.begin(), selectors.end(), selector) == selectors.end())
        selectors.push_back(selector);
}

// Only the selector is given, not its parameter, so each list is searched. Lists that become empty
// stay in the map, and RefreshMappingDisplay treats them like missing ones.
void ParamMappingMgr::ForgetParamSelector(IMappingSelector* selector)
{
    // Staging records too: an exchange would bring a forgotten selector back.
    for (auto* records : {&mSlots, &mPendingSlots})
        for (MappingSlotData& record : *records)
            for (auto& [id, selectors] : record.mMappingWidgets)
                selectors.erase(std::remove(selectors.begin(), selectors.end(), selector), selectors.end());
}

} // namespace Ondrel::WrapperLib
