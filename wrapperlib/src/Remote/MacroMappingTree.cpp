/*
 * Writes a parameter and, recursively, the parameters it drives as indented text, reading them
 * through the callbacks of Source.
 */
#include "Remote/MacroMappingTree.h"

#include <algorithm>
#include <vector>

namespace Ondrel::WrapperLib {

void MacroMappingTree::Append(std::string& text, const Source& source, std::uint32_t id, int depth, const std::string& indent)
{
    // Each level passes on depth - 1, so a cycle ends too: A and B driving each other print A, B,
    // A at depth 2.
    depth = std::min(depth, kMaxDepth);
    text += source.displayName(id) + " (" + std::to_string(source.normalizedValue(id)) + "n)";
    if (depth <= 0) {
        text += "\n";
        return;
    }
    std::vector<std::uint32_t> destinations;
    for (int index = 0; index < kMaxDestinations; ++index) {
        const std::optional<std::uint32_t> destination = source.destinationAt(id, index);
        if (!destination)
            break;
        destinations.push_back(*destination);
    }
    if (destinations.empty())
        text += " -> empty";
    text += "\n";
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        // No bar is drawn below the last child; both continuations are six characters wide, which
        // keeps the columns aligned.
        const bool last = i + 1 == destinations.size();
        text += indent + "  |-> ";
        Append(text, source, destinations[i], depth - 1, indent + (last ? "      " : "  |   "));
    }
}

} // namespace Ondrel::WrapperLib
