/*
 * Turns a numeric result code into text for people through two constant maps: what failed and, for
 * some codes, what the repair does. The functions return references to function-local statics, so
 * each object is built once, on the first call that needs it, and then shared. Building the
 * messages calls ForbiddenWord(), which makes its string on demand, so the functions can be called
 * in any order. A code may be missing from either map, and a const map has no operator[], so a
 * caller has to use find.
 */
#include "Catalogue/PresetValidation.h"

namespace Ondrel {

const std::string& PresetValidation::ForbiddenWord()
{
    static const std::string word = "test";
    return word;
}

// Message 29 is joined while the map is built and, with the present word, ends in "test" in
// quotes. The codes are keys and not positions, so the gap at 41 needs no placeholder; the
// unordered map gives no code order when iterated.
const PresetValidation::Texts& PresetValidation::Messages()
{
    // The texts are shown to sound designers as they are, spelling included.
    static const Texts messages{
        {0, "Comment shoud start with a capital letter "},
        {1, "Comment shoud finish with '.'"},
        {2, "[Preset] invalid [( ] instead of [(]"},
        {3, "[Preset] invalid [ )] instead of [)]"},
        {4, "[Preset] name should not contain _"},
        {5, "[Preset] All word should start with a capital letter"},
        {6, "Pack name should not contain _"},
        {7, "Invalid Instrument Variation"},
        {8, "Invalid Factory for file"},
        {9, "Invalid Favorite for file"},
        {10, "Invalid Styles"},
        {11, "Invalid Subtype"},
        {12, "Macro - invalid min or max value"},
        {13, "Macro - corrupted macro on main slot"},
        {14, "Polyvane - All parts should be ON in the studio"},
        {15, "Invalid param __STATE__RESERVED__ on the preset"},
        {16, "Preset have custom PXN control panel assignments"},
        {17, "Guideline"},
        {18, "All pack word should start with a capital letter"},
        {19, "Comment must have at least 20 characters"},
        {20, "No comments"},
        {21, "Pack name length should be"},
        {22, "Invalid Type"},
        {23, "Invalid Sound Designer"},
        {24, "Invalid Tribute Artist"},
        {25, "Invalid Pack"},
        {26, "Invalid PackName for file"},
        {27, "Invalid PresetName for file (does not match the filesystem)"},
        {28, "The sample used by the preset cannot be found on the filesystem"},
        {29, "The preset name shouldn't contain the word \"" + ForbiddenWord() + "\""},
        {30, "Invalid char in preset name"},
        {31, "Filename Check not passed"},
        {32, "Preset name is too long"},
        {33, "Invalid char in sample name"},
        {34, "Invalid file"},
        {35, "Invalid Mode for Polyvane preset file"},
        {36, "Invalid PresetData Version for file"},
        {37, "Invalid PresetDataVersion for file"},
        {38, "Invalid Header Boost for file"},
        {39, "Invalid Metadata PlaylistPreset for file"},
        {40, "Invalid Instrument ID"},
        {42, "Error in algorithm"},
        {43, "Invalid Preset Data for file"},
        {44, "Preset's comment may contain spell errors"},
        {45, "Preset's name may contain spell errors"},
        {46, "Missing or Invalid instrument version"},
        {47, "Preset contains negative parameter values"},
    };
    return messages;
}

// The keys here are a subset of those in Messages(): code 12 has both texts, while code 9 has a
// message and no entry here.
const PresetValidation::Texts& PresetValidation::Fixes()
{
    static const Texts fixes{
        {10, "Remove characteristics not authorized."},
        {11, "Force the type according to the subtype."},
        {12, "Reset Min-Max to 0-1 and change macro value while keeping the parameter value when it's possible"},
        {13, "Reset invalid (invisible) macro on slot 0, keep existing macros on slot 1."},
        {14, "Set Parts to Active."},
    };
    return fixes;
}

} // namespace Ondrel
