#pragma once

#include <map>
#include <string>
#include <vector>

namespace Ondrel {

// The standard characteristics, styles and genres of presets, one table for
// instruments and one for effects.
class CharacteristicsTable {
public:
    // Characteristic type name (ordered) -> allowed values.
    using Table = std::map<std::string, std::vector<std::string>>;

    static const Table& Instruments();
    static const Table& Effects();
    // The table of this plug-in's own kind (effects when its catalogue type is
    // 9).
    static const Table& ForOwnKind();
};

} // namespace Ondrel
