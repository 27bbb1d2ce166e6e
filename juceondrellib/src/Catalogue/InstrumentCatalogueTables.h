#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Catalogue/InstrumentCatalogue.h"

namespace Ondrel {

// The catalogue's storage, shared by the look-ups and the test fixture.
struct InstrumentCatalogue::Tables {
    std::array<Entry, kEntryCount> entries;
    std::set<uint32_t> unversioned;
    std::map<int32_t, VariationInfo> variations;
    // Display names that differ from the entry's name (none shipped yet).
    std::map<uint32_t, std::string> displayNames;
    // Folder name of older preset paths -> the instrument's current full name
    // (TEMPORARY: ships with the catalogue's rows).
    std::map<std::string, std::string> renames;
    // Factory bank names: ids with lists of their own, then the effects' and
    // the instruments' lists (TEMPORARY: ship with the catalogue's rows).
    std::map<uint32_t, std::vector<std::string>> factoryBanks;
    std::vector<std::string> effectFactoryBanks;
    std::vector<std::string> instrumentFactoryBanks;

    Tables();
};

} // namespace Ondrel
