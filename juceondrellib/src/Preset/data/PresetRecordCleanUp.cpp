/*
 * Edits preset records in place: strips macro mappings and reserved state, restores or tidies
 * macro names, and corrects an identity's type and characteristics. Macro parameters are found
 * purely by key text, built from a part prefix, a macro number and a slot number. Removals gather
 * their keys first and hand them to the record in one call. Macro naming first asks which part
 * owns the names, then builds the keys with that part's prefix.
 */
#include "PresetRecordCleanUp.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "MacroDestinations.h"
#include "PresetData.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Ondrel {
namespace {

constexpr std::array<const char*, PresetRecordCleanUp::kMacroCount> kDefaultMacroNames = {"Brightness", "Timbre",
                                                                                          "Time", "Movement"};

std::string PartPrefix(int part, int32_t instrumentId)
{
    if (part < 0 || instrumentId < 0)
        return {};
    return InstrumentCatalogue::GetPartPrefixAndName(static_cast<uint32_t>(part), static_cast<uint32_t>(instrumentId))
        .first;
}

// Macro numbers in keys start at 1: an empty prefix and macro 2 give "__Macro2_Name".
std::string MacroNameKey(const std::string& prefix, unsigned macro)
{
    return prefix + "__Macro" + std::to_string(macro) + "_Name";
}

// The mapping slot maps something: its value holds an id other than none.
bool MapsSomething(const PresetData& record, const std::string& key)
{
    const auto entry = record.textParameters.find(key);
    if (entry == record.textParameters.end())
        return false;
    // A missing entry or text that yields no id counts as unmapped, just like the explicit "none"
    // id.
    const auto id = MacroDestinations::ReadId(entry->second);
    return id && *id != MacroDestinations::kNoDestination;
}

} // namespace

bool PresetRecordCleanUp::RemoveMacrosParameters(PresetData& record, int part, bool keepMapped, unsigned index,
                                                 bool oneMacro)
{
    const std::string prefix = part == 0 ? std::string() : PartPrefix(part, record.id.instrumentId);
    if (oneMacro && index >= kMacroCount) {
        OLOG("preset", CLog::kError, "Cannot remove macro at index ", index);
        return false;
    }
    // The caller's index starts at 0 and the keys at 1, so index 2 handles only Macro3. Without
    // oneMacro the index is ignored and all macros are covered.
    const unsigned first = oneMacro ? index + 1 : 1;
    const unsigned last = oneMacro ? index + 1 : kMacroCount;
    std::vector<std::string> floatKeys;
    std::vector<std::string> textKeys;
    for (unsigned k = first; k <= last; ++k) {
        const std::string macro = prefix + "Macro" + std::to_string(k);
        // When mapped slots are to be kept, the macro's own value and name stay too; only unused
        // slots are cleared.
        if (!keepMapped) {
            floatKeys.push_back(prefix + "__Macro" + std::to_string(k));
            textKeys.push_back(MacroNameKey(prefix, k));
        }
        for (int i = 1; i <= kMappingSlots; ++i) {
            const std::string slot = std::to_string(i);
            const std::string mapped = macro + "_Mapped" + slot;
            // Skipping here spares the slot's amounts and curve together with its destination, so
            // a kept mapping stays complete.
            if (keepMapped && MapsSomething(record, mapped))
                continue;
            textKeys.push_back(mapped);
            // The slot number follows the field name: macro 1, slot 2 gives "Macro1_Amount2",
            // while its curve keys begin with "Macro1_Env2".
            for (const char* field : {"_Amount", "_MinValue", "_MaxValue", "_BaseValue", "_TotalValue"})
                floatKeys.push_back(macro + field + slot);
            const std::string curve = macro + "_Env" + slot;
            floatKeys.push_back(curve + "_LastActivePointIndex");
            for (int j = 1; j <= kCurvePoints; ++j) {
                floatKeys.push_back(curve + "_PointX" + std::to_string(j));
                floatKeys.push_back(curve + "_PointY" + std::to_string(j));
            }
        }
    }
    // These keys carry no macro number, so they go only when every macro is fully cleared. They
    // count from 0, unlike macros and slots.
    if (!oneMacro && !keepMapped) {
        for (int h = 0; h < kHardwareMappings; ++h) {
            textKeys.push_back(prefix + "__HW_Mapped__" + std::to_string(h));
            textKeys.push_back(prefix + "__Mapped__" + std::to_string(h));
        }
    }
    return record.RemoveParameters(floatKeys, textKeys);
}

// Picks the part whose prefix the macro names carry. Single instruments and multis of two parts
// use 0; other multis use the first occupied part, or 0 if none is.
int PresetRecordCleanUp::MacroNamePart(const PresetData& record)
{
    const PresetDataId& identity = record.id;
    if (!InstrumentCatalogue::IsMultiPart(identity.instrumentId) || PresetData::IsMultiOfTwoParts(identity))
        return 0;
    if (identity.instrumentPart1 != 0)
        return 1;
    if (identity.instrumentPart2 != 0)
        return 2;
    // Slots are consulted only when the identity names no part instrument, and only if both exist.
    if (record.slots.size() >= 2) {
        if (record.slots[0].instrumentId != 0)
            return 1;
        if (record.slots[1].instrumentId != 0)
            return 2;
    }
    return 0;
}

bool PresetRecordCleanUp::ResetMacroNames(PresetData& record, unsigned index, bool oneMacro)
{
    const std::string prefix = PartPrefix(MacroNamePart(record), record.id.instrumentId);
    // An index beyond the last macro matches no k and changes nothing. Assigning through the map
    // also creates names the record lacked.
    for (unsigned k = 1; k <= kMacroCount; ++k)
        if (!oneMacro || k == index + 1)
            record.textParameters[MacroNameKey(prefix, k)] = kDefaultMacroNames[k - 1];
    return true;
}

bool PresetRecordCleanUp::NormaliseMacroNames(PresetData& record)
{
    const std::string prefix = PartPrefix(MacroNamePart(record), record.id.instrumentId);
    for (unsigned k = 1; k <= kMacroCount; ++k) {
        const auto entry = record.textParameters.find(MacroNameKey(prefix, k));
        // Unlike a reset, this does not add names that are absent.
        if (entry == record.textParameters.end())
            continue;
        std::string& name = entry->second;
        // Lower-casing first lets any spelling of "fx" match below; "LOW CUT" becomes "Low cut".
        // The unsigned char casts matter because these functions are undefined for negative
        // values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == "fx")
            name = "FX";
        else if (!name.empty())
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return true;
}

bool PresetRecordCleanUp::FilterCharacteristics(PresetDataId& identity, const NameTable& characteristics)
{
    for (auto& [type, values] : identity.characteristics) {
        const auto allowed = characteristics.find(type);
        // A characteristic type the table does not know keeps its values; a known one may end up
        // with an empty list but is not removed.
        if (allowed == characteristics.end())
            continue;
        const std::vector<std::string>& names = allowed->second;
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&names](const std::string& value) {
                                        return std::find(names.begin(), names.end(), value) == names.end();
                                    }),
                     values.end());
    }
    return true;
}

bool PresetRecordCleanUp::RemoveStateReservedParameters(PresetData& record)
{
    std::vector<std::string> keys;
    // Keys are copied out first, since erasing from the map during this loop could invalidate its
    // iterator. The marker may stand anywhere in the key.
    for (const auto& [key, value] : record.textParameters)
        if (key.find("__STATE__RESERVED__") != std::string::npos)
            keys.push_back(key);
    return record.RemoveParameters({}, keys);
}

bool PresetRecordCleanUp::DeriveTypeFromSubtype(PresetDataId& identity, const NameTable& types)
{
    for (const auto& [type, subtypes] : types) {
        // Looks only for a different type listing the subtype. The first match in table order
        // wins; false means the type was left unchanged.
        if (type == identity.type)
            continue;
        if (std::find(subtypes.begin(), subtypes.end(), identity.subtype) != subtypes.end()) {
            identity.type = type;
            return true;
        }
    }
    return false;
}

} // namespace Ondrel
