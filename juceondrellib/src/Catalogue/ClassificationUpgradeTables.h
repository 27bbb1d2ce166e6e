#pragma once

#include <map>
#include <set>
#include <string>

namespace Ondrel {

// The tables that turn the older category and tags of a preset into its Type,
// Subtype and characteristics, and the renames of Types, Subtypes and tags.
// Exact, case-sensitive keys.
class ClassificationUpgradeTables {
public:
    using TextMap = std::map<std::string, std::string>;

    // Tag -> Subtype for "Bass", "Lead", "Pad", "SFX" and "Strings"; null for
    // any other table name.
    static const TextMap* TagSubtypes(const std::string& table);
    static const TextMap& TypeRenames();
    // Type -> (old Subtype -> new Subtype), applied to factory presets.
    static const std::map<std::string, TextMap>& SubtypeRenamesByType();
    // Factory tag renames; the dropped tags are listed apart.
    static const TextMap& TagRenames();
    static const std::set<std::string>& DroppedTags();
    // Instruments whose Brass & Winds presets keep the acoustic subtypes.
    static bool KeepsAcousticBrassWinds(int instrumentId);
};

} // namespace Ondrel
