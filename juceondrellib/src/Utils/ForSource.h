#pragma once

#include "xml/XmlForward.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class BasicShared;
namespace DeclarativeUI {
struct UIBuilderSubstitutions;
}
} // namespace Ondrel::JuceOndrelLib

namespace XMLUtils {

// One variable of a <for> loop: a range of integers or letters, or a list.
struct ForSource {
    std::string name;
    std::string from;
    std::string to;
    std::string current; // empty before the first iteration
    bool descending = false;
    bool inclusive = true;
    int step = 1;
    bool numeric = false;
    std::vector<std::string> values; // the items of a list source
    std::size_t position = 0;        // values given so far
    std::size_t count = 0;           // values the source gives at most
    bool letters = false;
};

// A loop with more values than this is refused: the values come from files.
inline constexpr std::size_t kMaxLoopValues = 100000;

// The sources of a <for> node ("src", "src2", ... and "index"). Defines no constant.
std::vector<ForSource> ReadForNode(const rapidxml::xml_node<char>* node, Ondrel::JuceOndrelLib::BasicShared& shared);

// Moves source to its next value and defines its constants (string, and
// numeric too when asked and the source is numeric); when the source has no
// value left, removes them and returns false.
bool AdvanceForSource(ForSource& source, Ondrel::JuceOndrelLib::BasicShared& shared, bool numericConstants);
// Removes the constants of a source (a loop left before its end).
void RemoveConstants(const ForSource& source, Ondrel::JuceOndrelLib::BasicShared& shared, bool numericConstants);

// The constants of a <with> scope, and their removal.
void AddSubstitutions(const Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderSubstitutions& substitutions,
                      Ondrel::JuceOndrelLib::BasicShared& shared);
void RemoveSubstitutions(const Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderSubstitutions& substitutions,
                         Ondrel::JuceOndrelLib::BasicShared& shared);

} // namespace XMLUtils
