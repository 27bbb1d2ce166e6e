#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The text of the column browser's user-folder list ({"user-folders": [paths]}) read into its
// folders through JUCE's JSON parser. The text comes from outside: one nested more deeply than
// the list needs (in any quoting the parser takes) or holding a number longer than a double's
// digits is refused before the parser sees it, and at most kMaxFolders folders are taken.
class UserFolderList {
public:
    static constexpr size_t kMaxFolders = 1000;
    static constexpr size_t kMaxDepth = 4;

    // The folders in the list's order (entries that are not text skipped); false, with the
    // reason ("is nested too deeply", ...), for a refused text. A text without the list gives none.
    static bool Parse(std::string_view text, std::vector<std::string>& folders, std::string& refusal);
};

} // namespace Ondrel::JuceOndrelLib
