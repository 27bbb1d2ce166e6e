#pragma once

#include <map>
#include <string>
#include <vector>

namespace Ondrel {

// TEMPORARY: the variation table of the instrument catalogue, as the preset
// record needs it (instrument id -> variation parameter name and variation
// names). Replace with the catalogue once it exists. Filled at start-up,
// read-only afterwards; empty by default (this instrument has no variations).
class InstrumentVariationTable {
public:
    struct Entry {
        std::string parameterName;
        std::vector<std::string> names;
    };

    static InstrumentVariationTable& Get();

    // Null when the instrument has no variation entry.
    const Entry* Find(int instrumentId) const;
    void Set(int instrumentId, Entry entry);
    void Clear();

private:
    std::map<int, Entry> mEntries;
};

} // namespace Ondrel
