// Single presets in and out of the parts of a multi-part host record.
#include <cstdint>
#include <optional>

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "MacroDestinations.h"
#include "PresetData.h"

namespace Ondrel {
namespace {

// Sizes both `slots` and `slotGroups` of a host record; parts are numbered from 1, so part p sits
// at index p - 1.
constexpr unsigned kHostParts = 2;
constexpr std::string_view kHardwareMapping = "__HW_Mapped__";
// Hardware mappings of part 2 are stored shifted, apart from part 1's.
constexpr int32_t kPart2MappingOffset = 20;

std::string HostPartPrefix(unsigned part)
{
    return InstrumentCatalogue::GetPartPrefixAndName(part, InstrumentCatalogue::kPolyvaneId).first;
}

bool StartsWith(std::string_view key, std::string_view prefix)
{
    return key.size() >= prefix.size() && key.compare(0, prefix.size(), prefix) == 0;
}

// Hardware mappings hold a signed id in the layout of macro mappings.
int32_t MappingValue(const std::string& bytes)
{
    // Bytes that ReadId cannot read count as 0. The signed cast lets a stored -1 come back as -1,
    // which the conversion to a single tests for.
    return static_cast<int32_t>(MacroDestinations::ReadId(bytes).value_or(0));
}

std::string MappingBytes(int32_t value)
{
    return MacroDestinations::IdBytes(static_cast<uint32_t>(value));
}

// Rebuilds a map: each entry becomes what `change` answers, or goes.
template <typename V, typename Change>
void Rekey(std::map<std::string, V>& entries, Change&& change)
{
    // A second map is filled because keys cannot be changed in place. When two entries end up with
    // the same key, insert keeps the first, which is the one whose old key sorts lower.
    std::map<std::string, V> rebuilt;
    for (auto& [key, value] : entries)
        if (std::optional<std::pair<std::string, V>> kept = change(key, value))
            rebuilt.insert(std::move(*kept));
    entries = std::move(rebuilt);
}

// Mirrors a part's identity into the host's own fields. Part numbers other than 1 and 2 change
// nothing.
void SetPartFields(PresetDataId& id, unsigned part, int32_t instrument, int32_t variation, const std::string& version)
{
    if (part == 1) {
        id.instrumentPart1 = instrument;
        id.part1VariationIdx = variation;
        id.instVersionPart1 = version;
    } else if (part == 2) {
        id.instrumentPart2 = instrument;
        id.part2VariationIdx = variation;
        id.instVersionPart2 = version;
    }
}

// Overwrites the version of the identity it is given, so a single's own version has to be saved
// before its record becomes a host.
void StampHostVersion(PresetDataId& id, const char* operation)
{
    CSingleton<CLog>::GetInstance()->LogArgs(
        "preset", CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, operation}, "VERSION_STRING not defined !");
    id.instrumentVersion = std::to_string(InstrumentCatalogue::GetVersion(InstrumentCatalogue::kPolyvaneId));
}

void LogInfo(const PresetDataId& id, const std::string& message)
{
    CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kInfo, message, id.ToLogString());
}

// The checks shared by the operations that create or replace a part; the
// refusal names the operation.
bool IsHostPartNumber(const PresetDataId& id, unsigned part, const char* operation)
{
    // Callers index with part - 1, so 0 would wrap round to a huge index and anything above 2
    // would run past the two slots.
    if (part == 0) {
        LogInfo(id, "Cannot load a preset on slot 0 ");
        return false;
    }
    if (part > kHostParts) {
        CSingleton<CLog>::GetInstance()->LogArgs(
            "preset", CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, operation},
            "Cannot convert on slot bigger than 2 (polyvane slots nb)", id.ToLogString());
        return false;
    }
    return true;
}

} // namespace

// Turns the record into a host in place: its old identity becomes one slot, its old slots become
// that slot's group, and its parameters move under the part's prefix. The other slot is left with
// a default identity. Name and bank stay on the host as well as on the slot.
bool PresetData::ConvertPresetToPolyvaneSlot(unsigned part, int mode)
{
    if (!IsHostPartNumber(id, part, "ConvertPresetToPolyvaneSlot"))
        return false;
    // A copy, because `id` is rewritten below while the slot and the part fields still need the
    // old values.
    const PresetDataId single = id;
    // The children are moved out before `slots` is reset to two empty parts, or they would be
    // lost.
    std::vector<PresetDataId> children = std::move(slots);
    slots.assign(kHostParts, PresetDataId{});
    slotGroups.assign(kHostParts, {});
    slots[part - 1] = single;
    slotGroups[part - 1] = std::move(children);
    SetPartFields(id, part, single.instrumentId, single.variation, single.instrumentVersion);
    id.instrumentId = kPolyvaneInstrumentId;
    id.mode = mode;
    StampHostVersion(id, "ConvertPresetToPolyvaneSlot");

    const std::string prefix = HostPartPrefix(part);
    Rekey(parameters, [&](const std::string& key, float value) {
        return std::optional<std::pair<std::string, float>>({prefix + key, value});
    });
    Rekey(textParameters, [&](const std::string& key, const std::string& value) {
        using Entry = std::optional<std::pair<std::string, std::string>>;
        // Part 2's hardware ids are raised by 20: a stored 5 becomes 25, and
        // ConvertPolyvaneSlotToPluginSingle brings it back to 5. An entry too short to hold an id
        // is dropped.
        if (part == 2 && StartsWith(key, kHardwareMapping)) {
            if (value.size() < sizeof(int32_t))
                return Entry();
            return Entry({prefix + key, MappingBytes(MappingValue(value) + kPart2MappingOffset)});
        }
        return Entry({prefix + key, value});
    });
    return true;
}

// The reverse of ConvertPresetToPolyvaneSlot: one part becomes the whole record and everything
// belonging to the other is discarded. The refusals come before the first change, so a false
// result leaves the record as it was.
bool PresetData::ConvertPolyvaneSlotToPluginSingle(unsigned part, bool keepOwnName)
{
    if (part == 0) {
        LogInfo(id, "Cannot convert slot 0 (Not supported) - ");
        return false;
    }
    if (!InstrumentCatalogue::IsMultiPart(id.instrumentId)) {
        OLOG("preset", CLog::kError, "Can convert ONLY polyvane - ", id.ToLogString());
        return false;
    }
    // With mode 0, part 1 is the one part that can be taken out.
    if (part != 1 && id.mode == 0) {
        OLOG("preset", CLog::kError, "Cannot convert slot ", part, " as the current slot is a Single - ",
             id.ToLogString());
        return false;
    }
    if (slots.size() < part) {
        OLOG("preset", CLog::kError, "Trying to extract slot ", part, " to single when preset only has ", slots.size(),
             " children - ", id.ToLogString());
        return false;
    }
    // The host's name and bank must be saved now, because the slot's identity overwrites `id`
    // below.
    std::optional<std::pair<std::string, std::string>> ownName;
    if (keepOwnName && !IsMultiOfTwoParts(id))
        ownName.emplace(id.name, id.bank);

    // Copied out before `slots` is replaced by the part's children.
    id = slots[part - 1];
    // A record without a group for the part has no children to give back.
    std::vector<PresetDataId> children;
    if (part <= slotGroups.size())
        children = std::move(slotGroups[part - 1]);
    slots = std::move(children);
    // Keeps one group entry per slot after the children have become the slots.
    slotGroups.resize(slots.size());
    if (ownName) {
        // An empty host name or bank does not replace the text the part brought along.
        if (!ownName->first.empty())
            id.name = ownName->first;
        if (!ownName->second.empty())
            id.bank = ownName->second;
    }

    const std::string prefix = HostPartPrefix(part);
    Rekey(parameters, [&](const std::string& key, float value) {
        using Entry = std::optional<std::pair<std::string, float>>;
        // Entries without the part's prefix are dropped, among them the host's own; the rest lose
        // the prefix and so regain their names as a single.
        return StartsWith(key, prefix) ? Entry({key.substr(prefix.size()), value}) : Entry();
    });
    Rekey(textParameters, [&](const std::string& key, const std::string& value) {
        using Entry = std::optional<std::pair<std::string, std::string>>;
        if (!StartsWith(key, prefix))
            return Entry();
        std::string single = key.substr(prefix.size());
        // Takes the 20 off again, so 25 becomes 5. A value of -1 or one too short to hold an id is
        // passed through unchanged.
        if (part == 2 && StartsWith(single, kHardwareMapping) && value.size() >= sizeof(int32_t) &&
            MappingValue(value) != -1)
            return Entry({std::move(single), MappingBytes(MappingValue(value) - kPart2MappingOffset)});
        return Entry({std::move(single), value});
    });
    return true;
}

// Swaps one part of a host in multi mode and leaves the other part's slot and entries alone.
// `single` cannot be this same record, since one has to be a host and the other must not be.
bool PresetData::ReplacePolyvaneSlotWithPluginSingle(const PresetData& single, unsigned part)
{
    if (!IsHostPartNumber(id, part, "ReplacePolyvaneSlotWithPluginSingle"))
        return false;
    if (id.instrumentId != kPolyvaneInstrumentId) {
        OLOG("preset", CLog::kError, "Cannot replace a slot in a preset that is not an polyvane preset.",
             id.ToLogString());
        return false;
    }
    if (single.id.instrumentId == kPolyvaneInstrumentId) {
        OLOG("preset", CLog::kError,
             "Must replace an polyvane slot with a single instrument preset data "
             "source.",
             id.ToLogString());
        return false;
    }
    if (id.mode != 1) {
        OLOG("preset", CLog::kError, "Polyvane presets must have eMode_Multi.", id.ToLogString());
        return false;
    }
    // A record with fewer than two entries is grown so that the indexing below stays in range;
    // larger lists are not cut.
    if (slots.size() < kHostParts)
        slots.resize(kHostParts);
    if (slotGroups.size() < kHostParts)
        slotGroups.resize(kHostParts);
    slots[part - 1] = single.id;
    slotGroups[part - 1] = single.slots;
    SetPartFields(id, part, single.id.instrumentId, single.id.variation, single.id.instrumentVersion);
    StampHostVersion(id, "ReplacePolyvaneSlotWithPluginSingle");

    const std::string prefix = HostPartPrefix(part);
    // The keys are collected first because erasing from a map while a range-for walks it would
    // invalidate the loop's iterator.
    std::vector<std::string> floatKeys;
    std::vector<std::string> textKeys;
    for (const auto& [key, value] : parameters)
        if (StartsWith(key, prefix))
            floatKeys.push_back(key);
    for (const auto& [key, value] : textParameters)
        if (StartsWith(key, prefix))
            textKeys.push_back(key);
    // The old part's entries go before the new ones are copied, otherwise parameters the new
    // single lacks would linger from the previous one.
    RemoveParameters(floatKeys, textKeys);
    for (const auto& [key, value] : single.parameters)
        parameters[prefix + key] = value;
    for (const auto& [key, value] : single.textParameters)
        textParameters[prefix + key] = value;
    return true;
}

// Empties the part and keeps its place in `slots`, so the other part keeps its number. The emptied
// slot has instrument id 0, which UpgradePart takes as a reason to skip it.
bool PresetData::RemoveSlot(unsigned part)
{
    if (part == 0) {
        OLOG("preset", CLog::kError, "This preset is a Single - cannot remove slot - ", id.ToLogString());
        return false;
    }
    if (!InstrumentCatalogue::IsMultiPart(id.instrumentId)) {
        OLOG("preset", CLog::kError, "Can remove slot ONLY on polyvane - ", id.ToLogString());
        return false;
    }
    if (slots.size() < part) {
        OLOG("preset", CLog::kError, "Trying to remove slot ", part, " when preset only has ", slots.size(),
             " children - ", id.ToLogString());
        return false;
    }
    SetPartFields(id, part, 0, -1, {});
    slots[part - 1] = PresetDataId{};
    if (part <= slotGroups.size())
        slotGroups[part - 1].clear();
    const std::string prefix = HostPartPrefix(part);
    std::erase_if(parameters, [&](const auto& entry) { return StartsWith(entry.first, prefix); });
    std::erase_if(textParameters, [&](const auto& entry) { return StartsWith(entry.first, prefix); });
    return true;
}

// Moves parameters from one part's prefix to another's. Entries outside the source prefix are
// dropped, including those already at the destination; `id` and `slots` do not change.
void PresetData::ConvertPresetChildXToChildY(int sourceChild, int destinationChild)
{
    if (sourceChild == destinationChild) {
        LogInfo(id, "Do not convert when src and dest are identical");
        return;
    }
    const auto prefixOf = [&](int index) {
        return InstrumentCatalogue::GetPartPrefixAndName(static_cast<uint32_t>(index),
                                                         static_cast<uint32_t>(id.instrumentId))
            .first;
    };
    // The negative test comes first, so prefixOf does not cast a negative instrument id to
    // unsigned.
    if (id.instrumentId < 0 || prefixOf(0).empty()) {
        OLOG("preset", CLog::kError, "Cannot convert slot when no instrument specified - ", id.ToLogString());
        return;
    }
    // Children count from 0 while part prefixes count from 1: child 0 uses the prefix of part 1.
    const std::string source = prefixOf(sourceChild + 1);
    const std::string destination = prefixOf(destinationChild + 1);
    const auto move = [&](auto& entries) {
        using Value = typename std::decay_t<decltype(entries)>::mapped_type;
        Rekey(entries, [&](const std::string& key, const Value& value) {
            using Entry = std::optional<std::pair<std::string, Value>>;
            return StartsWith(key, source) ? Entry({destination + key.substr(source.size()), value}) : Entry();
        });
    };
    move(parameters);
    move(textParameters);
}

// Missing keys are ignored, and the result is true as soon as one entry was removed.
bool PresetData::RemoveParameters(const std::vector<std::string>& floatKeys, const std::vector<std::string>& textKeys)
{
    size_t removed = 0;
    for (const std::string& key : floatKeys)
        removed += parameters.erase(key);
    for (const std::string& key : textKeys)
        removed += textParameters.erase(key);
    return removed != 0;
}

// The record's own id comes first, then the slots in order. Duplicates stay, and an emptied slot
// contributes 0.
std::vector<int32_t> PresetData::GetInstrumentIds(const PresetData& record)
{
    std::vector<int32_t> ids{record.id.instrumentId};
    for (const PresetDataId& slot : record.slots)
        ids.push_back(slot.instrumentId);
    return ids;
}

bool PresetData::SetFxSelectorsFromSlots(PresetData& record)
{
    if (record.id.instrumentId != kPolyvaneInstrumentId || record.slots.empty())
        return false;
    // A negative id cannot serve as an unsigned index, so kEntryCount is passed in its place. The
    // slot list was checked for emptiness above.
    const int32_t first = record.slots[0].instrumentId;
    const auto [fx1, fx2] = InstrumentCatalogue::GetDefaultEffectPair(first < 0 ? InstrumentCatalogue::kEntryCount
                                                                                : static_cast<uint32_t>(first));
    // The selectors step through twelve effects.
    constexpr float kStep = 1.0F / 12.0F;
    // The effect number becomes a fraction of twelve: 9 is stored as 0.75. An existing selector
    // value is overwritten.
    record.parameters["FX1_SELECTOR"] = static_cast<float>(fx1) * kStep;
    record.parameters["FX2_SELECTOR"] = static_cast<float>(fx2) * kStep;
    return true;
}

} // namespace Ondrel
