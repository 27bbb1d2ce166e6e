/*
 * Maps the number of a validation kind to the texts shown for it. Titles come from a table indexed
 * by kind, except for one that is built on request and a numbered fallback for kinds outside the
 * table. Help texts come from a separate switch over the same numbers, so both must agree on the
 * numbering.
 */
#include "ValidationKindTitles.h"

#include <array>

#include "Catalogue/PresetValidation.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

// Index of the null entry in kTitles. The two must move together, or Title() would build a
// std::string from a null pointer, which is undefined.
constexpr int kForbiddenWordKind = 29;
// The position is the kind: "Invalid Styles" is 10 and "Invalid Subtype" 11, as in Help(). An
// insertion shifts every later kind. With fewer than 48 texts the array still compiles, its last
// entries null.
constexpr std::array<const char*, 48> kTitles{
    "Comment shoud start with a capital letter ",
    "Comment shoud finish with '.'",
    "[Preset] invalid [( ] instead of [(]",
    "[Preset] invalid [ )] instead of [)]",
    "[Preset] name should not contain _",
    "[Preset] All word should start with a capital letter",
    "Pack name should not contain _",
    "Invalid Instrument Variation",
    "Invalid Factory for file",
    "Invalid Favorite for file",
    "Invalid Styles",
    "Invalid Subtype",
    "Macro - invalid min or max value",
    "Macro - corrupted macro on main slot",
    "Polyvane - All parts should be ON in the studio",
    "Invalid param __STATE__RESERVED__ on the preset",
    "Preset have custom PXN control panel assignments",
    "Guideline",
    "All pack word should start with a capital letter",
    "Comment must have at least 20 characters",
    "No comments",
    "Pack name length should be",
    "Invalid Type",
    "Invalid Sound Designer",
    "Invalid Tribute Artist",
    "Invalid Pack",
    "Invalid PackName for file",
    "Invalid PresetName for file (does not match the filesystem)",
    "The sample used by the preset cannot be found on the filesystem",
    nullptr, // the forbidden word's title is built
    "Invalid char in preset name",
    "Filename Check not passed",
    "Preset name is too long",
    "Invalid char in sample name",
    "Invalid file",
    "Invalid Mode for Polyvane preset file",
    "Invalid PresetData Version for file",
    "Invalid PresetDataVersion for file",
    "Invalid Header Boost for file",
    "Invalid Metadata PlaylistPreset for file",
    "Invalid Instrument ID",
    ValidationKindTitles::kUnknownFxSelectorTitle,
    "Error in algorithm",
    "Invalid Preset Data for file",
    "Preset's comment may contain spell errors",
    "Preset's name may contain spell errors",
    "Missing or Invalid instrument version",
    "Preset contains negative parameter values",
};

} // namespace

std::string ValidationKindTitles::Title(int kind)
{
    // Tested before the table is read, because the entry there is null.
    if (kind == kForbiddenWordKind)
        return "The preset name shouldn't contain the word \"" + PresetValidation::ForbiddenWord() + "\"";
    // Keeps negative numbers from the unsigned cast below; 48 yields "Kind 48".
    if (kind < 0 || kind >= static_cast<int>(kTitles.size()))
        return "Kind " + std::to_string(kind);
    return kTitles[static_cast<size_t>(kind)];
}

// Kinds 10 to 14 lie within the range that IsFixable() accepts; the other kinds in that range get
// an empty text.
std::string ValidationKindTitles::Help(int kind)
{
    switch (kind) {
    case 10:
        return "Remove characteristics not authorized.";
    case 11:
        return "Force the type according to the subtype.";
    case 12:
        return "Reset Min-Max to 0-1 and change macro value while keeping the parameter value when it's possible";
    case 13:
        return "Reset invalid (invisible) macro on slot 0, keep existing macros on slot 1.";
    case 14:
        return "Set Parts to Active.";
    default:
        return {};
    }
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
