#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

#include "Catalogue/InstrumentCatalogue.h"

namespace Ondrel {

// The catalogue's storage, shared by the look-ups and the test fixture.
struct InstrumentCatalogue::Tables {
    std::array<Entry, kEntryCount> entries;
    std::set<uint32_t> unversioned;
    std::map<int32_t, VariationInfo> variations;
    // Display names that differ from the entry's name (none shipped yet).
    std::map<uint32_t, std::string> displayNames;

    Tables();
};

} // namespace Ondrel
