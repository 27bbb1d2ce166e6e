#pragma once

#include <map>
#include <string>
#include <vector>

namespace Ondrel {

class PresetData;
class PresetDataId;

// Tidies one preset record before it is saved or shipped: macro and
// hardware-mapping entries, default and normalised macro names, characteristic
// values the catalogue does not allow, the Type derived from the Subtype, and
// host-state entries that do not belong in a preset.
class PresetRecordCleanUp {
public:
    // Type -> subtypes, or characteristic type -> values.
    using NameTable = std::map<std::string, std::vector<std::string>>;

    static constexpr unsigned kMacroCount = 4;
    static constexpr int kMappingSlots = 36;
    static constexpr int kCurvePoints = 32;
    static constexpr int kHardwareMappings = 20;

    // The macros of a part (all four, or macro index + 1 alone): with
    // `keepMapped` only the mapping slots that map nothing lose their
    // entries; else everything of the macro, and with all four the
    // hardware mappings too. False when nothing was removed or the index is
    // refused.
    static bool RemoveMacrosParameters(PresetData& record, int part, bool keepMapped, unsigned index, bool oneMacro);
    // Writes the default names ("Brightness", "Timbre", "Time", "Movement").
    static bool ResetMacroNames(PresetData& record, unsigned index, bool oneMacro);
    // Lower case with a capital first letter; "fx" in any case becomes "FX".
    static bool NormaliseMacroNames(PresetData& record);
    // Keeps of each characteristic type the table knows only its allowed
    // values; unknown types stay as they are.
    static bool FilterCharacteristics(PresetDataId& identity, const NameTable& characteristics);
    static bool RemoveStateReservedParameters(PresetData& record);
    // The first other type (in table order) listing the Subtype becomes the
    // Type; false when none does.
    static bool DeriveTypeFromSubtype(PresetDataId& identity, const NameTable& types);
    // The part whose macro names a record shows, and its key prefix.
    static int MacroNamePart(const PresetData& record);
};

} // namespace Ondrel
