#pragma once

#include <set>
#include <string>

namespace Ondrel {

// The data the preset validator consults beyond the catalogue: the accepted
// authors and tribute artists, the older pack names three instruments may
// still use, and the one word preset names must not contain with the names
// exempt from it. The shipped values are the maker's data and not known
// here: the default is empty; the sound-design tools fill their own.
struct PresetValidatorConfiguration {
    std::set<std::string> authors;
    std::set<std::string> tributeArtists;
    // Upper-case bank names of instrument 26's single presets.
    std::set<std::string> legacyPacks26;
    std::set<std::string> legacyPacks22;
    std::set<std::string> legacyPacks66;
    // Lower case; empty: no such word. The tools set the shipped one,
    // PresetValidation::ForbiddenWord(), which message 29 names too.
    std::string forbiddenWord;
    std::set<std::string> forbiddenWordExemptNames;
};

} // namespace Ondrel
