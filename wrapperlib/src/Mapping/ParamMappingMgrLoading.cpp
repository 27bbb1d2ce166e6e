// Loading a slot: the stored model parameters become live mappings again, old
// presets are repaired, defaults are loaded on request and values re-applied.
#include "Mapping/ParamMappingMgr.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "Preset/data/PresetData.h"
#include "files/VersionNumber.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace Ondrel::WrapperLib {

namespace {

// These tags go with each parameter write. The load also compares its own tag with kTagPresetLoad
// to decide whether base values are rebuilt.
constexpr int32_t kTagReevaluation = 2;
constexpr int32_t kTagPresetLoad = 4;
constexpr int32_t kTagDisplay = 8;
constexpr int32_t kTagDestination = 9;
// A signed copy, because ids are signed here with -1 for "none" and are added to slot offsets.
constexpr int32_t kStride = static_cast<int32_t>(ParamIds::kPartStride);
// Old presets counted 60000 ids per slot.
constexpr uint32_t kOldStride = 60000;
// Three slots of the old stride, 3 * 60000; ids from here up are not converted.
constexpr uint32_t kOldIdLimit = 180000;
// Instruments whose internal macro ids moved with 5.8.5.
constexpr std::array<int32_t, 8> kMovedMacroInstruments{71, 77, 78, 82, 84, 86, 96, 101};

uint32_t SlotOf(int32_t id)
{
    return ParamIds::GetPart(static_cast<uint32_t>(id));
}

// A preset without a version counts as older than any limit. The limit itself is not older.
bool IsOlderThan(const std::string& version, const VersionNumber& limit)
{
    return version.empty() || VersionNumber(version) < limit;
}

bool HasMovedMacros(int32_t instrument)
{
    return std::find(kMovedMacroInstruments.begin(), kMovedMacroInstruments.end(), instrument)
           != kMovedMacroInstruments.end();
}

// The id lists of a model may be shorter than its list of model parameters; a missing position
// reads as -1, the same as an unset one.
int32_t IdAt(const std::vector<int32_t>& ids, std::size_t index)
{
    return index < ids.size() ? ids[index] : -1;
}

const char* Bit(bool flag)
{
    return flag ? "1" : "0";
}

} // namespace

int32_t ParamMappingMgr::SlotParamId(uint32_t slot, const std::string& name) const
{
    return name.empty() ? -1 : SlotParamId(name, slot).value_or(-1);
}

// Writes only when the parameter already holds a value that differs from the text. An id of -1 or
// a parameter with nothing to read is left alone.
void ParamMappingMgr::WriteDataIfChanged(int32_t tag, int32_t id, const std::string& text)
{
    const ParamValue* current = id == -1 ? nullptr : ReadParamValue(static_cast<uint32_t>(id));
    const ParamValue value = ParamValue::FromData(text.data(), text.size());
    if (current && *current != value)
        WriteParamValue(tag, id, value);
}

// Clears one mapping both in the stored model parameter and in the cached destination, which must
// agree. The cache may be shorter than the model list, but k has to be a valid position in
// mModelParamIds.
void ParamMappingMgr::UnmapStored(MappedParameterModel& model, std::size_t k)
{
    const PublishScope publish(*this);
    MarkMappingsChanged();
    if (k < model.mDestinationIds.size())
        model.mDestinationIds[k] = -1;
    WriteStoredDestination(model.mModelParamIds[k], -1);
}

// Decides which repairs an old preset needs. The default rules, with no repair asked for, are
// returned unless slot 0 is loaded from a mode 1 preset that was not converted from a single.
ParamMappingMgr::LegacyRules ParamMappingMgr::LegacyRulesFor(uint32_t slot) const
{
    LegacyRules rules;
    const PresetData* preset = CurrentPreset();
    if (slot != 0 || preset == nullptr || preset->id.mode != 1 || preset->id.convertedFromSingle != 0)
        return rules;
    const PresetDataId& identity = preset->id;
    rules.mInstrumentPart1 = identity.instrumentPart1;
    rules.mInstrumentPart2 = identity.instrumentPart2;
    rules.mBefore520 = IsOlderThan(identity.polyvaneVersionLast, VersionNumber(5, 2, 0));
    rules.mBefore520With22 = rules.mBefore520 && (identity.instrumentPart1 == 22 || identity.instrumentPart2 == 22);
    // One affected part is enough: with version 5.8.4, instrument 77 in either part turns the rule
    // on. RepairStoredDestination later checks the part that the destination really lies in.
    rules.mBefore585 = IsOlderThan(identity.polyvaneVersionLast, VersionNumber(5, 8, 5))
                       && (HasMovedMacros(identity.instrumentPart1) || HasMovedMacros(identity.instrumentPart2));
    return rules;
}

// Runs in a fixed order: labels are blanked, all models are loaded, values are re-applied, then
// names and hardware sources follow. Without a macro index the current working slot is loaded, and
// the slot argument serves only the log and the legacy rules.
void ParamMappingMgr::LoadCurrentSlot(int32_t tag, bool loadMappings, bool loadMacros, bool loadSecondaryMappings,
                                      uint32_t slot, std::optional<uint64_t> macroIndex)
{
    CTiming timing("LoadCurrentSlot " + std::to_string(slot) + " Mappings (" + Bit(loadMappings) + ") and macros ("
                       + Bit(loadMacros) + ")",
                   CLog::kNotice, true, "timing");
    // Published once, when the load is done.
    const PublishScope publish(*this);
    // Destinations of a slot other than the current one are written while it loads.
    const FlagScope loading(mLoadingSlots);
    const int32_t previousWorkingSlot = mWorkingSlot;
    // Loading a single macro may aim at another slot, so the working slot is switched for the
    // duration of the load and put back at the end.
    if (macroIndex) {
        if (slot >= kSlotCount) {
            OLOG("internal", CLog::kError, "out of range slot id ", slot, " ", kSlotCount);
            return;
        }
        mWorkingSlot = static_cast<int32_t>(slot);
    }
    MappingSlotData& record = mSlots.at(static_cast<std::size_t>(mWorkingSlot));
    BlankMappingLabels(record);
    const LegacyRules legacy = LegacyRulesFor(slot);
    // Collects what each position ended up mapped to. The values are applied only after all models
    // are loaded, since a later macro can still take a destination away from an earlier one.
    std::vector<LoadEntry> loads;
    for (auto& [name, model] : record.mModels)
        LoadModel(name, model, legacy, loadMappings, loadMacros, loadSecondaryMappings, macroIndex, loads);
    // Has to come before ReapplyLoadedValues, which looks up base values and adds the current
    // value as the base where none is known.
    if (tag == kTagPresetLoad)
        RestoreBaseValues();
    ReapplyLoadedValues(tag, loads);
    for (int32_t id : record.mMacroNameParamIds)
        if (id != -1)
            OnMacroNameParamChanged(id);
    // Hardware controls take over the value of what they drive. This comes last, so they copy the
    // values left by the re-apply step and not those from before it.
    if (const MappedParameterModel* hardware = FindModel(static_cast<uint32_t>(mWorkingSlot),
                                                         MappedParameterModel::kHardwareMappedName))
        for (int32_t source : hardware->mSourceIds) {
            int32_t destination = -1;
            if (source == -1 || !GetMappedDestinationParamId(static_cast<uint32_t>(source), destination))
                continue;
            if (const ParamValue* value = ReadParamValue(static_cast<uint32_t>(destination)))
                WriteParamValue(kTagDestination, source, *value);
        }
    UpdateSelectorDisplays();
    if (macroIndex)
        mWorkingSlot = previousWorkingSlot;
}

// Takes each position of a model through the same steps: read the stored destination, make it an
// absolute id, repair it, load defaults if asked, listen to the destination and queue it for
// ReapplyLoadedValues.
void ParamMappingMgr::LoadModel(const std::string& name, MappedParameterModel& model, const LegacyRules& legacy,
                                bool loadMappings, bool loadMacros, bool loadSecondaryMappings,
                                std::optional<uint64_t> macroIndex, std::vector<LoadEntry>& loads)
{
    const auto found = std::find_if(mFamilies.begin(), mFamilies.end(),
                                    [&name](const MappingFamily& family) { return family.mName == name; });
    if (found == mFamilies.end()) {
        OLOG("parameters", CLog::kNotice, "Can't find mapping family ", name);
        return;
    }
    const MappingFamily& family = *found;
    // A family slot of -1 means the working slot: with working slot 2, fs is 2. A value of -2
    // stays and marks numbers stored without any slot offset.
    const int32_t fs = family.mDestSlot == -1 ? mWorkingSlot : family.mDestSlot;
    const uint32_t page = GetCurrentMappingPage(family.mType);
    // The page depends on the family's type. If there is none for the current selection, the model
    // is left untouched and only a log line is written.
    if (page >= family.mPages.size()) {
        std::string suffix;
        if (family.mType == kMappingTypeInstrument)
            suffix = " in instrument " + (page < kMappingInstrumentCount ? InstrumentCatalogue::GetName(page) : "");
        else if (family.mType == kMappingTypeSlot)
            suffix = " in slot " + std::to_string(page);
        OLOG("parameters", CLog::kError, "No mapping for param ", name, suffix);
        return;
    }
    const MappingPage& destinations = family.mPages[page];
    // A load of one macro turns off both special cases, so these two models get no defaults from
    // their pages then.
    const bool hardware = name == MappedParameterModel::kHardwareMappedName && !macroIndex;
    const bool direct = name == MappedParameterModel::kMappedName && !macroIndex;
    uint64_t run = 0;
    for (std::size_t k = 0; k < model.mModelParamIds.size(); ++k) {
        const int32_t modelId = model.mModelParamIds[k];
        const int32_t src = IdAt(model.mSourceIds, k);
        // Counts successive positions with the same source: 12, 12, 12, 15 gives 0, 1, 2, 0.
        // ReapplyLoadedValues uses the count to find the right mapping of that source again.
        run = (k > 0 && src != -1 && IdAt(model.mSourceIds, k - 1) == src) ? run + 1 : 0;
        int32_t d = ReadStoredDestination(modelId);
        // A stored 300 with fs 1 becomes kStride + 300. The -1 must not be shifted, or an empty
        // mapping would look like a real id.
        if (d != -1 && fs != -2)
            d += fs * kStride;
        // The cache is filled before the repair, which overwrites both the cache and the stored
        // value when it changes something.
        if (k < model.mDestinationIds.size())
            model.mDestinationIds[k] = d;
        d = RepairStoredDestination(name, model, k, fs, d, legacy);
        // The secondary option applies defaults only to positions 1, 3, 5 and 7.
        const bool apply = loadMappings || (loadSecondaryMappings && k < 8 && k % 2 == 1);
        bool registers = true;
        if (hardware)
            registers = LoadHardwareIndex(model, k, destinations, fs, apply, d);
        else if (direct)
            registers = LoadDirectIndex(family, model, k, destinations, fs, apply, d);
        else if (loadMacros || (macroIndex && static_cast<int64_t>(*macroIndex) == family.mBlockIndex))
            LoadMacroIndex(family, model, k, fs, d, loads);
        if (!registers)
            continue;
        MappingSlotData& record = mSlots[static_cast<std::size_t>(mWorkingSlot)];
        // A destination shared by several positions is listened to once.
        if (d != -1 && record.mListenedDestinationIds.count(d) == 0) {
            if (!ListenToDestination(d)) {
                OLOG("common", CLog::kError, "Mapped Param Id not found ", d);
                // The mapping is cleared in the model and the position is not queued, so nothing
                // is later applied to a parameter that does not exist.
                SetMappingDestination(static_cast<uint32_t>(modelId), fs, -1, model, k);
                continue;
            }
            // Recorded only after listening succeeded, so a destination that failed is tried again
            // by a later load.
            record.mListenedDestinationIds.insert(d);
        }
        // Queued even when d is -1: the source then gets its label cleared and its names
        // refreshed.
        loads.push_back({src, d, run});
    }
}

// Returns the destination to use, after up to three repairs in order: an impossible slot is
// unmapped, old slot strides are converted, and moved macro ids are redirected. Each repair also
// updates the stored value.
int32_t ParamMappingMgr::RepairStoredDestination(const std::string& name, MappedParameterModel& model, std::size_t k,
                                                 int32_t fs, int32_t d, const LegacyRules& legacy)
{
    const int32_t modelId = model.mModelParamIds[k];
    if (d == -1)
        return d;
    if (SlotOf(d) >= kSlotCount) {
        OLOG("common", CLog::kError, "Incorrect mapped id ", d, " on slot ", mWorkingSlot, " mapping_family ", name,
             " idx ", k);
        UnmapStored(model, k);
        return -1;
    }
    // Only for fs 0, where the stored number is already the absolute id; this is also why the
    // result is written back without subtracting an offset.
    if (legacy.mBefore520 && fs == 0) {
        const auto id = static_cast<uint32_t>(d);
        const uint32_t plain = ParamIds::WithoutInternalFlag(id);
        if (plain < kOldIdLimit) {
            // The old slot number times the growth of the stride is added, which keeps the index:
            // 61180 lies in old slot 1 at index 1180 and becomes kPartStride + 1180.
            const uint32_t shifted = id + (plain / kOldStride) * (ParamIds::kPartStride - kOldStride);
            // The slot was worked out without the internal flag, so the flag is put back for ids
            // that carried it.
            const uint32_t moved = ParamIds::IsInternal(id) ? (shifted | ParamIds::kInternalFlag) : shifted;
            d = static_cast<int32_t>(moved);
            MarkMappingsChanged();
            if (k < model.mDestinationIds.size())
                model.mDestinationIds[k] = d;
            WriteStoredDestination(modelId, d);
        }
    }
    if (mWorkingSlot != 0)
        return d;
    const uint32_t s = SlotOf(d);
    // Slots 1 and 2 hold the two parts. Other slots get 0, which matches none of the instruments
    // tested below.
    const int32_t partInstrument = s == 1 ? legacy.mInstrumentPart1 : (s == 2 ? legacy.mInstrumentPart2 : 0);
    const auto moveMacro = [&](int32_t index) {
        const ParameterDescriptors* descriptors = DescriptorsOf(partInstrument);
        const auto macro = descriptors ? descriptors->FindParamId("__Macro1") : std::nullopt;
        if (!macro)
            return;
        // Relies on the macros having consecutive ids after __Macro1: old index 1182 gives 2 and
        // lands on the third one. If the instrument has no such parameter, d is left unchanged.
        d = static_cast<int32_t>(s) * kStride + static_cast<int32_t>(*macro) + index;
        SetMappingDestination(static_cast<uint32_t>(modelId), fs, d, model, k);
    };
    // Taken after the stride conversion, because the ranges below compare indexes within the
    // current slot layout.
    const auto index = static_cast<int32_t>(ParamIds::GetIndex(static_cast<uint32_t>(d)));
    if (legacy.mBefore520With22 && partInstrument == 22 && !ParamIds::IsInternal(static_cast<uint32_t>(d))
        && index >= 1180 && index <= 1183)
        moveMacro(index - 1180);
    else if (legacy.mBefore585 && HasMovedMacros(partInstrument) && ParamIds::IsInternal(static_cast<uint32_t>(d))
             && index >= 142 && index <= 145)
        moveMacro(index - 142);
    return d;
}

// Turns the parameter's 0 to 1 value into an item name. A missing parameter throws, whereas an
// empty item list gives "".
std::string ParamMappingMgr::CurrentMidiControllerName() const
{
    const int32_t id = SlotParamId(0, "MIDI Controller");
    const ParameterDescriptor* descriptor = DescriptorOfId(id);
    if (id == -1 || descriptor == nullptr)
        throw std::out_of_range("ParamInterface for reserved internal MIDI Controller not found");
    if (descriptor->mItemList == nullptr || descriptor->mItemList->mItemNames.empty())
        return {};
    const auto& items = descriptor->mItemList->mItemNames;
    const auto count = static_cast<int64_t>(items.size());
    const auto scaled = static_cast<int64_t>(ReadFloat(id) * static_cast<float>(count));
    // With 4 items, 0.5 selects item 2, while 1.0 scales to 4 and is clamped to the last item, 3.
    const auto item = std::clamp<int64_t>(scaled, 0, count - 1);
    return items[static_cast<std::size_t>(item)];
}

// Gives one hardware position its default destination and returns true in each case, so the
// position is always registered. Without apply, the stored destination is simply set again.
bool ParamMappingMgr::LoadHardwareIndex(MappedParameterModel& model, std::size_t k, const MappingPage& page,
                                        int32_t fs, bool apply, int32_t& d)
{
    const auto modelId = static_cast<uint32_t>(model.mModelParamIds[k]);
    if (!apply) {
        SetMappingDestination(modelId, fs, d, model, k);
        return true;
    }
    std::string name;
    if (k < page.size()) {
        name = page[k].mName;
        const std::string controller = CurrentMidiControllerName();
        // The entry's own name is the default and a layout for the selected controller replaces
        // it. The loop runs to the end, so the last matching layout wins.
        for (const DestinationLayout& layout : page[k].mLayouts)
            if (layout.mControllerName == controller)
                name = layout.mParam;
    }
    // A negative fs cannot name a slot and must not reach the unsigned conversion. When nothing is
    // found, d keeps the stored destination.
    const int32_t found = fs < 0 ? -1 : SlotParamId(static_cast<uint32_t>(fs), name);
    if (found == -1) {
        if (!name.empty())
            OLOG("parameters", CLog::kError, "ParamMappingMgr: Can't find parameter '", name, "' in slot ", fs);
        return true;
    }
    d = found;
    SetMappingDestination(modelId, fs, d, model, k);
    // The source takes the destination's current value, so mapping the control does not make the
    // parameter jump.
    MirrorSourceValue(IdAt(model.mSourceIds, k), ReadFloat(d));
    return true;
}

// Gives one position of the direct family its default destination. A false result tells LoadModel
// to neither listen to nor queue the position.
bool ParamMappingMgr::LoadDirectIndex(const MappingFamily& family, MappedParameterModel& model, std::size_t k,
                                      const MappingPage& page, int32_t fs, bool apply, int32_t& d)
{
    const auto modelId = static_cast<uint32_t>(model.mModelParamIds[k]);
    if (!apply) {
        // A stored destination that the page does not offer is kept, and its name is added to the
        // model's extra destinations.
        const ParameterDescriptor* descriptor = DescriptorOfId(d);
        if (d != -1 && descriptor != nullptr
            && std::none_of(page.begin(), page.end(),
                            [descriptor](const MappingDestination& entry) { return entry.mName == descriptor->mName; }))
            model.mExtraDestinationNames.insert(descriptor->mName);
        return true;
    }
    if (!family.mDefaultMapping || k >= page.size()) {
        ShowUnmappedLabel(IdAt(model.mSourceIds, k));
        return false;
    }
    // From here the stored destination no longer counts; if no default can be resolved, the
    // position is queued as unmapped.
    d = -1;
    const std::string name =
        SelectDestinationVariant(page[k], mSlots[static_cast<std::size_t>(mWorkingSlot)].mInstrumentId, mWorkingSlot)
            .mName;
    // An empty name is a valid choice meaning "no destination", so the stored mapping is cleared
    // without an error.
    if (name.empty()) {
        UnmapStored(model, k);
        return true;
    }
    const int32_t found = fs < 0 ? -1 : SlotParamId(static_cast<uint32_t>(fs), name);
    if (found == -1) {
        OLOG("parameters", CLog::kError, "ParamMappingMgr: Can't find parameter '", name, "' in slot ", fs);
        return true;
    }
    d = found;
    SetMappingDestination(modelId, fs, d, model, k);
    return true;
}

// Tells whose default macros apply. Slot 0 uses the preset's own instrument and later slots count
// from 1, so slot 2 reads slots[1] and needs at least two entries. Without a preset, the slot
// record decides.
int32_t ParamMappingMgr::DefaultsInstrumentOf(uint32_t slot) const
{
    const PresetData* preset = CurrentPreset();
    if (preset == nullptr)
        return mSlots[slot].mInstrumentId;
    if (slot == 0)
        return preset->id.instrumentId;
    if (preset->slots.size() < slot) {
        OLOG("preset", CLog::kInfo, "Cannot get instrument on slot ", slot, " - only ", preset->slots.size(),
             " slots availables");
        return 0;
    }
    return preset->slots[slot - 1].instrumentId;
}

// Gives one macro position its default destination, then sets up the macro's name and its range. d
// is changed only when the position is unmapped or a parameter is found.
void ParamMappingMgr::LoadMacroIndex(const MappingFamily& family, MappedParameterModel& model, std::size_t k,
                                     int32_t fs, int32_t& d, std::vector<LoadEntry>& loads)
{
    const auto w = static_cast<uint32_t>(mWorkingSlot);
    MappingSlotData& record = mSlots[w];
    const int32_t instrument = DefaultsInstrumentOf(w);
    // A negative number would be converted to a huge index; throwing here gives the same exception
    // type as at() does for one that is too large.
    if (instrument < 0)
        throw std::out_of_range("array::at");
    const std::vector<DefaultMappingMacro>& defaults = mDefaultMacros.at(static_cast<std::size_t>(instrument));
    const DefaultMappingMacro* macro =
        family.mBlockIndex >= 0 && static_cast<std::size_t>(family.mBlockIndex) < defaults.size()
            ? &defaults[static_cast<std::size_t>(family.mBlockIndex)]
            : nullptr;
    std::optional<ResolvedDestination> resolved;
    if (macro != nullptr && k < macro->mPage.size())
        resolved = SelectDestinationVariant(macro->mPage[k], record.mInstrumentId, mWorkingSlot);
    // Covers a missing macro, a position past the end of its page and an empty name alike. The
    // first position also stands for the macro as a whole, so an empty one sets the macro's value
    // to 0.
    if (!resolved || resolved->mName.empty()) {
        UnmapStored(model, k);
        d = -1;
        if (k == 0)
            WriteFloatIfChanged(kTagDisplay, record.mMacroParamIds.at(static_cast<std::size_t>(family.mBlockIndex)),
                                0.0f);
        return;
    }
    const int32_t found = SlotParamId(w, resolved->mName);
    if (found == -1) {
        OLOG("parameters", CLog::kError, "ParamMappingMgr: Can't find parameter '", resolved->mName, "' in slot ",
             mWorkingSlot);
        return;
    }
    d = found;
    // Other macros must let go of the destination before it is assigned here, so that two macros
    // do not drive one parameter.
    UnmapSharedDestination(d, family, k, loads);
    SetMappingDestination(static_cast<uint32_t>(model.mModelParamIds[k]), fs, d, model, k);
    // The name belongs to the macro and not to a position, so it is written once, with the first.
    // macro cannot be null here, since a resolved destination came from it.
    if (k == 0 && static_cast<std::size_t>(family.mBlockIndex) < record.mMacroNameParamIds.size()) {
        std::string name = macro->mName;
        const int32_t display = SlotParamId(w, macro->mDisplayParamName);
        // Text held by the macro's display parameter takes precedence over the default name; a
        // numeric value is ignored.
        if (const ParamValue* value = display == -1 ? nullptr : ReadParamValue(static_cast<uint32_t>(display)))
            if (!value->IsFloat())
                name.assign(static_cast<const char*>(value->GetData()), value->GetSize());
        WriteDataIfChanged(kTagReevaluation, record.mMacroNameParamIds[static_cast<std::size_t>(family.mBlockIndex)],
                           name);
    }
    WriteMacroDisplayParams(family, model, k, d, resolved->mCurve);
}

// Searches the macro models of all slots for the given destination and unmaps what it finds,
// leaving out the position being loaded. The number of macros searched follows the instrument of
// slot 0.
void ParamMappingMgr::UnmapSharedDestination(int32_t d, const MappingFamily& family, std::size_t k,
                                             std::vector<LoadEntry>& loads)
{
    const std::size_t macros = MacroEditedItemCount(mSlots[0].mInstrumentId);
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        for (std::size_t i = 1; i <= macros; ++i) {
            MappedParameterModel* other = FindModel(slot, "Macro" + std::to_string(i) + "_Mapped");
            if (other == nullptr)
                continue;
            for (std::size_t j = 0; j < other->mModelParamIds.size(); ++j) {
                if (j == k && static_cast<int32_t>(i) - 1 == family.mBlockIndex)
                    continue;
                const int32_t stored = ReadStoredDestination(other->mModelParamIds[j]);
                // Stored numbers are relative to their slot: 300 found in slot 2 is compared as 2
                // * kStride + 300.
                if (stored == -1 || stored + static_cast<int32_t>(slot) * kStride != d)
                    continue;
                OLOG("macro", CLog::kError,
                     "Safety handling of parameters shared between multiple macros - should never happen");
                const int32_t source = IdAt(other->mSourceIds, j);
                SetMappedParameterModel(static_cast<uint32_t>(source), ParamIds::kInvalid, static_cast<int32_t>(j));
                // Positions loaded earlier may already be queued with this destination. Clearing
                // them keeps ReapplyLoadedValues from treating the removed mapping as live.
                for (LoadEntry& entry : loads)
                    if (entry.mSource == source)
                        entry.mDestination = -1;
            }
        }
}

// Fills the parameters that describe a macro mapping: its total value, envelope points and range.
// The curve's limits are formulas in which _CUR_ stands for the destination's current value.
void ParamMappingMgr::WriteMacroDisplayParams(const MappingFamily& family, MappedParameterModel& model,
                                              std::size_t k, int32_t d, const MappingCurveDesc& curve)
{
    const float cur = ReadFloat(d);
    WriteFloat(kTagDisplay, IdAt(model.mTotalValueParamIds, k), cur);
    const std::map<std::string, double> vars{{"_CUR_", cur}};
    const auto eval = [&vars](const std::string& text, float fallback) {
        return EvaluateMappingFormula(text, vars, fallback);
    };
    if (k < model.mEnvelopes.size()) {
        const EnvelopeParamIds& envelope = model.mEnvelopes[k];
        const std::size_t n = envelope.mPointXCount;
        const std::size_t points = std::min(envelope.mPointXCount, envelope.mPointYCount);
        // Writes one envelope point, or returns false without writing when the envelope has no
        // room for it in both coordinates.
        const auto point = [&](std::size_t p, float x, float y) {
            if (p >= points)
                return false;
            WriteFloatIfChanged(kTagDisplay, envelope.mPointXParamIds[p], x);
            WriteFloatIfChanged(kTagDisplay, envelope.mPointYParamIds[p], y);
            return true;
        };
        if (n > 0 && points >= 2) {
            // The index of the last active point is stored as a fraction of the capacity: two
            // points end at index 1, so with 8 points this is 0.125.
            WriteFloatIfChanged(kTagDisplay, envelope.mLastActivePointIndexParamId, 1.0f / static_cast<float>(n));
            point(0, 0.0f, eval(curve.mEnvYMin, 0.0f));
            point(1, 1.0f, eval(curve.mEnvYMax, 1.0f));
            // A middle point takes precedence over steps; when a curve has both, its steps are not
            // used.
            if (!curve.mEnvYMid.empty()) {
                FitEnvelopeToPoint(envelope, eval(curve.mEnvXMid, 0.5f), eval(curve.mEnvYMid, 0.5f));
            } else if (!curve.mEnvSteps.empty()) {
                std::vector<std::string> steps = curve.mEnvSteps;
                // The last step is repeated to close the final segment: 4 steps need 5 points, at
                // x 0, 0.25, 0.5, 0.75 and 1, and the last two share one height.
                steps.push_back(steps.back());
                const std::size_t s = curve.mEnvSteps.size();
                bool fits = true;
                for (std::size_t p = 0; p <= s && fits; ++p)
                    fits = point(p, static_cast<float>(p) / static_cast<float>(s), eval(steps[p], 0.0f));
                // Only a complete set of steps extends the active range, to 4 / 8 = 0.5 for 4
                // steps in 8 points. If the envelope is too small, the two-point index written
                // above stays.
                if (fits)
                    WriteFloatIfChanged(kTagDisplay, envelope.mLastActivePointIndexParamId,
                                        static_cast<float>(s) / static_cast<float>(n));
                else
                    OLOG("parameters", CLog::kError, "capacity exceeded: envelope points");
            }
        }
    }
    const float lo = eval(curve.mMin, 0.0f);
    const float hi = eval(curve.mMax, 1.0f);
    // The range is widened to include the current value and keeps its direction. Limits 0.2 and
    // 0.6 with a current 0.8 become 0.2 and 0.8; reversed limits 0.9 and 0.3 with 0.1 become 0.9
    // and 0.1.
    const float minimum = lo <= hi ? std::min(lo, cur) : std::max(lo, cur);
    const float maximum = lo <= hi ? std::max(hi, cur) : std::min(hi, cur);
    WriteFloatIfChanged(kTagDisplay, IdAt(model.mMinValueParamIds, k), minimum);
    WriteFloatIfChanged(kTagDisplay, IdAt(model.mMaxValueParamIds, k), maximum);
    InitMappingRange(family.mBlockIndex, static_cast<uint32_t>(k));
    const int32_t src = IdAt(model.mSourceIds, k);
    MirrorSourceValue(src, ReadFloat(src));
}

// Rebuilds base values from the stored macro mappings of all slots, not only the working one,
// because macros elsewhere can have their own destinations.
void ParamMappingMgr::RestoreBaseValues()
{
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        MappingSlotData& record = mSlots[slot];
        for (std::size_t i = 1; i <= record.mMacroParamIds.size(); ++i) {
            const MappedParameterModel* model = FindModel(slot, "Macro" + std::to_string(i) + "_Mapped");
            if (model == nullptr)
                continue;
            for (std::size_t j = 0; j < model->mModelParamIds.size(); ++j) {
                const int32_t stored = ReadStoredDestination(model->mModelParamIds[j]);
                if (stored == -1)
                    continue;
                const int32_t dest = stored + (slot > 0 ? static_cast<int32_t>(slot) * kStride : 0);
                // The mapping's minimum serves as the destination's base value, but only where the
                // position has a base value parameter.
                if (IdAt(model->mBaseValueParamIds, j) != -1)
                    SetBaseValue(mBaseValues, dest, ReadFloat(IdAt(model->mMinValueParamIds, j)));
                const int32_t amount = IdAt(model->mAmountParamIds, j);
                const float current = ReadFloat(amount);
                // Only an amount of exactly 0.5 or 1.0 is recomputed; other values are kept. The
                // signed width of the range is moved from -1..1 to 0..1: minimum 0.2 and maximum
                // 0.6 give 0.7, and equal limits give 0.5.
                if (amount != -1 && (current == 0.5f || current == 1.0f))
                    WriteFloat(kTagDisplay, amount,
                               ((ReadFloat(IdAt(model->mMaxValueParamIds, j)) + 1.0f)
                                - ReadFloat(IdAt(model->mMinValueParamIds, j)))
                                   * 0.5f);
            }
        }
    }
}

// Works through the queued positions once all mappings are in place: it applies destination
// values, refreshes labels, then updates the names of the sources.
void ParamMappingMgr::ReapplyLoadedValues(int32_t tag, const std::vector<LoadEntry>& loads)
{
    std::set<int32_t> handled;
    std::set<int32_t> sources;
    for (const LoadEntry& entry : loads) {
        if (entry.mSource == -1)
            continue;
        int32_t modelId = -1;
        DestinationMapping mapping;
        MappingModelPosition position;
        const bool found = GetMappingEntryOfSource(static_cast<uint32_t>(entry.mSource), entry.mRun, modelId,
                                                   mapping, position);
        // A mapping that ended up without a destination must not keep the amount and range of its
        // former one.
        if (found && mapping.mAmountParamId != -1 && ReadStoredDestination(modelId) == -1)
            ResetMappingDisplayParams(mapping);
        const int32_t d = entry.mDestination;
        // Several sources can share a destination. Its value is applied for the first of them
        // only, while labels are still refreshed for each.
        if (d != -1 && handled.insert(d).second) {
            if (ReadParamValue(static_cast<uint32_t>(d)) == nullptr) {
                OLOG("common", CLog::kError, "Mapped Param Id not found ", d);
                // The stored mapping is cleared when its entry was found, and the position is
                // skipped, so its label stays blank as left by BlankMappingLabels.
                if (found)
                    WriteStoredDestination(modelId, -1);
                continue;
            }
            const float cur = ReadFloat(d);
            const ParameterDescriptor* descriptor = DescriptorOfId(d);
            const std::size_t items =
                descriptor && descriptor->mItemList ? descriptor->mItemList->mItemNames.size() : 0;
            if (found && mapping.mMinValueParamId != -1 && mapping.mMaxValueParamId != -1) {
                const float a = ReadFloat(mapping.mMinValueParamId);
                const float b = ReadFloat(mapping.mMaxValueParamId);
                // Limits outside 0 to 1 cannot serve as a normalized range, so the first one is
                // applied as a plain value instead of the current total.
                if (a < 0.0f || a > 1.0f || b < 0.0f || b > 1.0f)
                    ApplyDestinationValue(tag, d, a);
                else
                    ApplyDestinationTotal(tag, d, cur);
            } else if (items < 2) {
                // Parameters with fewer than two list items are handled as continuous ones; the
                // branch below is for real lists.
                ApplyDestinationTotal(tag, d, cur);
            } else {
                if (found && mapping.mSourceId != -1) {
                    // The source shows the base value, and so do the controls mapped to that
                    // source, which keeps the whole chain in step.
                    const float base = GetOrAddBaseValue(mBaseValues, d, cur);
                    WriteFloatIfChanged(kTagDisplay, mapping.mSourceId, base);
                    for (int32_t other : GetSourcesOfDestination(static_cast<uint32_t>(mapping.mSourceId)))
                        WriteFloatIfChanged(kTagDisplay, other, base);
                }
                PropagateMacroValue(d, cur);
            }
        }
        RefreshMappingDisplay(entry.mSource, d, static_cast<int32_t>(entry.mRun));
        sources.insert(entry.mSource);
    }
    // Done once per source at the end, so a macro with several destinations is not refreshed for
    // each of them.
    for (int32_t source : sources)
        RefreshSourceNames(static_cast<uint32_t>(source));
}

// Returns null for a slot out of range or an unknown name and never creates a model, so callers
// can probe names such as "Macro3_Mapped" freely.
MappedParameterModel* ParamMappingMgr::FindModel(uint32_t slot, const std::string& name)
{
    if (slot >= kSlotCount)
        return nullptr;
    const auto found = mSlots[slot].mModels.find(name);
    return found == mSlots[slot].mModels.end() ? nullptr : &found->second;
}

} // namespace Ondrel::WrapperLib
