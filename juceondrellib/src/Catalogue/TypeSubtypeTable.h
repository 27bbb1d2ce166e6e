#pragma once

#include <map>
#include <string>
#include <vector>

namespace Ondrel {

// The standard preset types and their subtypes, one table for instruments
// and one for effects.
class TypeSubtypeTable {
public:
    // Type name (ordered) -> allowed subtype names in order; exact,
    // case-sensitive look-ups.
    using Table = std::map<std::string, std::vector<std::string>>;

    static const Table& Instruments();
    static const Table& Effects();
    // The table of this plug-in's own kind (effects when its catalogue type is
    // 9).
    static const Table& ForOwnKind();
};

} // namespace Ondrel
